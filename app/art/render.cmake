# Draws the splash picture: cmake -DCONVERT=<ImageMagick convert> -DMVG=<drawing> -DOUT=<bmp>
# -P render.cmake. The drawing's primitives go to -draw as one text (comment lines left
# out), over a night-blue gradient; the result is a 24-bit BMP for the resource compiler.
file(STRINGS "${MVG}" lines)
set(primitives "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^#")
    string(APPEND primitives "${line} ")
  endif()
endforeach()
execute_process(COMMAND "${CONVERT}" -size 480x300 "gradient:#0a0e22-#1f3470" -draw "${primitives}" "BMP3:${OUT}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "drawing the splash picture failed (${result})")
endif()
