// Resource number of the splash picture (app/splash.rc, drawn by app/art at build time).
#pragma once
#define TORVANE_SPLASH_BITMAP 200
