# Helpers shared by every subsystem's CMakeLists.

# Our own code builds without warnings. -Wconversion catches a value narrowed without a cast,
# which differs between the 32- and 64-bit builds wherever a size or a pointer-sized value
# meets a fixed-size one.
function(torvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-missing-field-initializers -Werror)
endfunction()

# Two kinds of library. A logic library holds window-free code: standard C++ only, no
# Windows header, linking only other logic libraries. It is built into the Windows build
# and, by tools/native-test.sh, with the machine's own g++ under AddressSanitizer and
# UndefinedBehaviorSanitizer (TORVANE_NATIVE), where no Windows library exists.
#   torvane_logic_library(core_logic a.cpp b.cpp)
#   target_link_libraries(core_logic PUBLIC base)
function(torvane_logic_library name)
  add_library(${name} STATIC ${ARGN})
  torvane_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A Windows library of one subsystem (Windows build only). In a folder's CMakeLists the
# logic library and its tests come first, then `if(TORVANE_NATIVE) return() endif()`,
# then the Windows side.
function(torvane_library name)
  add_library(${name} STATIC ${ARGN})
  torvane_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A GoogleTest program run by ctest under the emulator. Every test of it becomes a ctest
# test; one more test checks that the program really lists its tests, so a binary that
# cannot run (a 32-bit program under a Wine without 32-bit support prints nothing and
# exits 0) fails instead of vanishing.
#   torvane_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [TIMEOUT seconds] [LOCK name] [SERIAL]
#                [SERIAL_TESTS gtest-filter])
# Programs given the same LOCK never run their tests at the same time (real popup menus:
# the display has one menu mode, so two programs opening menus at once close each other's).
# SERIAL tests run while no other test runs: for a test that needs the keyboard focus and
# the pointer to stay with it (another program's window or click takes them), or the order
# of the windows on the screen (another program's window that closes hands the activation
# on). SERIAL_TESTS makes only the program's tests the filter names so.
# Does nothing in the native build.
function(torvane_test name)
  if(NOT TORVANE_TESTS OR TORVANE_NATIVE)
    return()
  endif()
  cmake_parse_arguments(T "SERIAL" "TIMEOUT;LOCK;SERIAL_TESTS" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  set(exclusive "")
  if(T_SERIAL)
    list(APPEND exclusive RUN_SERIAL TRUE)
  endif()
  if(T_LOCK)
    list(APPEND exclusive RESOURCE_LOCK ${T_LOCK})
  endif()
  add_executable(${name} ${T_SOURCES})
  torvane_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} torvane_testmain)
  target_link_options(${name} PRIVATE -municode)
  set(filter "")
  if(T_SERIAL_TESTS)
    set(filter TEST_FILTER "-${T_SERIAL_TESTS}")
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      TEST_FILTER "${T_SERIAL_TESTS}"
      PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "TORVANE_WATCHDOG_SECONDS=${T_TIMEOUT}" ${exclusive} RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    ${filter}
    PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "TORVANE_WATCHDOG_SECONDS=${T_TIMEOUT}" ${exclusive})
  add_test(NAME ${name}.lists COMMAND ${name} --gtest_list_tests)
  set_tests_properties(${name}.lists PROPERTIES PASS_REGULAR_EXPRESSION "\\.\r?\n" TIMEOUT 120)
endfunction()

# A GoogleTest program of logic libraries only: run under Wine in the Windows build and
# natively, with the sanitizers, in the native build. Same arguments as torvane_test.
function(torvane_logic_test name)
  if(NOT TORVANE_TESTS)
    return()
  endif()
  if(NOT TORVANE_NATIVE)
    torvane_test(${name} ${ARGN})
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${name} ${T_SOURCES})
  torvane_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} gmock_main)
  # One ctest test a program: each starts in a blink, so the whole set takes seconds.
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()

# Lab peers and helper programs a test program starts: built before it. Nothing happens
# when the test program is not built (tests off, or the native build).
function(torvane_test_uses name)
  if(TARGET ${name})
    add_dependencies(${name} ${ARGN})
  endif()
endfunction()

# A type library compiled from an IDL file of this folder by widl, IUnknown and IDispatch
# taken from the system's stdole2.tlb (Wine's copy on the build machine):
#   torvane_typelib(popup_typelib popup.idl ${CMAKE_CURRENT_BINARY_DIR}/Popup.tlb)
# The target builds the file.
function(torvane_typelib name idl output)
  find_program(TORVANE_WIDL NAMES ${TORVANE_TRIPLE}-widl widl REQUIRED)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(widl_arch --win64)
    set(stdole_hints /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows)
  else()
    set(widl_arch --win32)
    set(stdole_hints /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows)
  endif()
  find_path(TORVANE_STDOLE2_DIR stdole2.tlb HINTS ${stdole_hints}
    PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/i386-linux-gnu/wine/i386-windows
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  get_filename_component(file ${output} NAME)
  add_custom_command(OUTPUT ${output}
    COMMAND ${TORVANE_WIDL} ${widl_arch} -t -L ${TORVANE_STDOLE2_DIR} -o ${output} ${CMAKE_CURRENT_SOURCE_DIR}/${idl}
    DEPENDS ${idl}
    COMMENT "Type library ${file}")
  add_custom_target(${name} DEPENDS ${output})
endfunction()
