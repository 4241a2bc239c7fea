# Debug information of the program's own code: line tables (-g1) instead of the build type's full -g. A stack,
# a crash's backtrace, a sanitizer's report and gdb's `bt` name each frame's function, file and line from them; the
# types and variables of full debug info made every compile a quarter longer and are only for stepping through
# the code in a debugger, which TOVARI_FULL_DEBUG_INFO=ON brings back.
option(TOVARI_FULL_DEBUG_INFO "The build type's full debug info for the program's own code, for a debugger" OFF)
if(NOT TOVARI_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()
