# One helper per kind of test: labels, environment and timeouts are set here and nowhere else.
# Every test executable links tovari_test_main (platform/testing), which pins the C numeric locale and gives
# the process its own named-object suffix, so tests that ctest runs side by side never share a name.
include(GoogleTest)

# The program folder of test libraries and programs (plug-ins, COM servers registered for tests, the peer
# programs tests start by name), kept apart from build/bin/ so a program run from there never meets them and
# the program folder holds only what a user runs. Tests point TOVARI_PROGRAM_DIR here where they need them.
set(TOVARI_TEST_PROGRAM_DIR ${CMAKE_BINARY_DIR}/tests/programdir)

option(TOVARI_TESTS_FULL_DEBUG_INFO "Test programs with the build type's optimisation and full debug info" OFF)

# Leaks of outside libraries that LeakSanitizer reports in the sanitizer builds and that are none of ours.
set(TOVARI_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/lsan.supp)

# Real windows: each xvfb test program runs on a display of its own (xvfb-run -a, 1280 x 1024 x 24, no window
# manager) on Qt's xcb platform; screenshots go to build/screenshots/. A program registered WINDOW_MANAGER runs a
# second time with openbox managing its windows (scripts/run-with-window-manager), its tests named "wm.<case>"
# and its screenshots in build/screenshots/wm/: for the programs whose windows a window manager changes (the main
# window, dialogs, tooltips, keys it takes for itself). WINDOW_MANAGER_ONLY: only the run under openbox, for a
# program that drives the program as a user's desktop has it.
set(TOVARI_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
set(TOVARI_WINDOW_MANAGER_RUNNER ${PROJECT_SOURCE_DIR}/scripts/run-with-window-manager)

# add_unit_tests(<name> SOURCES ... LIBS ... [PROGRAM_DIR <folder>] [RUN_SERIAL]): one gtest executable
# labelled "unit", run with the program folder build/bin/ or, with PROGRAM_DIR, another one (the test program
# folder). RUN_SERIAL: the tests run alone, for runs of the program itself in build/bin/, whose log every test that
# starts the engine there writes too.
# add_gui_tests / add_xvfb_tests / add_e2e_tests / add_slow_tests: the same with their label; add_xvfb_tests
# also takes WINDOW_MANAGER and WINDOW_MANAGER_ONLY (see above) and SCREEN <width>x<height>, a display of another
# size than 1280 x 1024 (windows drawn at a scale factor above 1 need a bigger one).

function(_tovari_add_tests name label timeout)
  cmake_parse_arguments(ARG "RUN_SERIAL;WINDOW_MANAGER;WINDOW_MANAGER_ONLY" "PROGRAM_DIR;SCREEN" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 1280x1024)
  endif()
  if(NOT ARG_PROGRAM_DIR)
    set(ARG_PROGRAM_DIR ${TOVARI_BIN_DIR})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tovari_test_main GTest::gtest GTest::gmock Threads::Threads)
  # Tests are half of the build's compiling, and nearly all of a test source's compile is code generation for its
  # expanded assertions: full debug info made it half as long again, each level of optimisation a fifth or more.
  # The code under test is built as it ships, so it is what the tests' run time is spent in; a test's own code only
  # drives and compares, unoptimised it runs as fast to within the noise, and a failing test's stack and a
  # sanitizer's report need only the file and line of each frame, which line tables give.
  # TOVARI_TESTS_FULL_DEBUG_INFO keeps the build type's optimisation and gives full debug info, for a debugger.
  if(NOT TOVARI_TESTS_FULL_DEBUG_INFO)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0> $<$<CONFIG:RelWithDebInfo,Debug>:-g1>)
  else()
    # After the line tables the program's own code takes (cmake/DebugInfo.cmake), so this one wins.
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g>)
  endif()
  set(qpa_platform offscreen)
  if(label STREQUAL "xvfb")
    set(qpa_platform xcb)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(env
    "TOVARI_PROGRAM_DIR=${ARG_PROGRAM_DIR}"
    "TOVARI_MSGBOX_ANSWERS="
    "QT_QPA_PLATFORM=${qpa_platform}"
    "SDL_AUDIODRIVER=dummy"
    "LC_ALL=C.UTF-8"
    "LSAN_OPTIONS=suppressions=${TOVARI_LSAN_SUPPRESSIONS}"
    # Undefined behaviour only prints by default, and a test that printed it would still pass.
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  # The environment comes through `cmake -E env` in front of the test: gtest_discover_tests writes a list-valued
  # ENVIRONMENT property as separate values, so only its first variable would reach the tests.
  set(emulator "${CMAKE_COMMAND};-E;env;${env}")
  if(label STREQUAL "xvfb")
    set(emulator "xvfb-run;-a;-s;-screen 0 ${ARG_SCREEN}x24;${TOVARI_WINDOW_MANAGER_RUNNER};${emulator}")
    target_compile_definitions(${name} PRIVATE TOVARI_SCREENSHOT_DIR="${TOVARI_SCREENSHOT_DIR}")
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
  set(properties LABELS ${label} TIMEOUT ${timeout})
  if(ARG_RUN_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  if(NOT ARG_WINDOW_MANAGER_ONLY)
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties})
  endif()
  if(ARG_WINDOW_MANAGER OR ARG_WINDOW_MANAGER_ONLY)
    # The one variable the runner reads; a single ENVIRONMENT value reaches the test whole.
    gtest_discover_tests(${name}
      TEST_PREFIX "wm."
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties} ENVIRONMENT "TOVARI_WINDOW_MANAGER=openbox")
  endif()
endfunction()

function(add_unit_tests name)
  _tovari_add_tests(${name} unit 120 ${ARGN})
endfunction()
function(add_gui_tests name)
  _tovari_add_tests(${name} gui 300 ${ARGN})
endfunction()
function(add_xvfb_tests name)
  _tovari_add_tests(${name} xvfb 300 ${ARGN})
endfunction()
function(add_e2e_tests name)
  _tovari_add_tests(${name} e2e 900 ${ARGN})
endfunction()
function(add_slow_tests name)
  _tovari_add_tests(${name} slow 1800 ${ARGN})
endfunction()
