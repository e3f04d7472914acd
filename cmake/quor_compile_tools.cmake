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
# The optimised build with debug information keeps line tables and function names (backtraces,
# the sanitizers' reports and profiles by line) but not the variables' descriptions, which cost
# about a quarter of each file's compile time (GCC 12, -g against -g1). QUOR_DEBUG_INFO=-g gives a
# debugger everything.
set(QUOR_DEBUG_INFO "-g1" CACHE STRING "Debug information of the RelWithDebInfo build (-g1 or -g)")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 ${QUOR_DEBUG_INFO} -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 ${QUOR_DEBUG_INFO} -DNDEBUG")
