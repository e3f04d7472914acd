# The compiler cache and the linker, for the main build and the fuzz build alike.
find_program(QUOR_CCACHE ccache)
if(QUOR_CCACHE)
  # ccache caches the files built on a precompiled header only with this sloppiness.
  set(QUOR_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${QUOR_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${QUOR_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QUOR_LAUNCHER})
endif()
# lld links the programs (each with its full debug information) several times faster than ld.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld QUOR_HAVE_LLD)
if(QUOR_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
