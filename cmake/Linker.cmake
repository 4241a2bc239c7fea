# The linker: lld where the compiler can drive it. It links the same binaries (RUNPATH $ORIGIN, the same symbol
# rules and flags) in less time than the default linker; the links are never cached, so on a run whose compiles
# all come from the compiler cache they are much of what is left. TOVARI_LINKER=default keeps the toolchain's own.
set(TOVARI_LINKER lld CACHE STRING "The linker the compiler drives: lld, gold or default")
set_property(CACHE TOVARI_LINKER PROPERTY STRINGS lld gold default)
if(NOT TOVARI_LINKER STREQUAL "default")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=${TOVARI_LINKER} TOVARI_LINKER_WORKS_${TOVARI_LINKER})
  if(TOVARI_LINKER_WORKS_${TOVARI_LINKER})
    add_link_options(-fuse-ld=${TOVARI_LINKER})
  else()
    message(STATUS "The compiler cannot link with ${TOVARI_LINKER}: the toolchain's own linker links the build")
  endif()
endif()
