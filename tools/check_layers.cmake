# The layering of src/: every folder includes only itself and the folders below it, in this order
# (highest first; app/ stands above them all):
#   devtools > modes > lobby > title > platform > skills > battle > net > data > core > proto > engine
# An include is read from `#include "top/..."`; a top folder that is not a folder of src/ (a
# library's header) is not checked. Fails with every include that runs back up, and with a folder
# of src/ that has no place in the order.
#
#   cmake -DSRC=<path to src> -P tools/check_layers.cmake
set(order devtools modes lobby title platform skills battle net data core proto engine)

file(GLOB tops RELATIVE ${SRC} ${SRC}/*)
set(unplaced "")
foreach(top ${tops})
  if(IS_DIRECTORY ${SRC}/${top})
    list(FIND order ${top} at)
    if(at EQUAL -1)
      list(APPEND unplaced ${top})
    endif()
  endif()
endforeach()
if(unplaced)
  list(JOIN unplaced ", " text)
  message(FATAL_ERROR "layering: folders of src/ without a place in the order: ${text}")
endif()

set(bad "")
set(checked 0)
list(LENGTH order count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET order ${i} layer)
  # This folder and every folder after it in the order.
  list(SUBLIST order ${i} -1 allowed)
  file(GLOB_RECURSE files ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
  foreach(f ${files})
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(l ${lines})
      string(REGEX MATCH "\"([^\"/]+)/" m "${l}")
      if(m)
        set(top "${CMAKE_MATCH_1}")
        list(FIND allowed ${top} ok)
        if(ok EQUAL -1 AND (IS_DIRECTORY ${SRC}/${top} OR top STREQUAL "app"))
          file(RELATIVE_PATH rel ${SRC} ${f})
          string(STRIP "${l}" l)
          list(APPEND bad "${rel}: ${l}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "layering: includes that run back up the order:\n  ${text}")
endif()
message(STATUS "layering: ${checked} files, every include runs down the order")
