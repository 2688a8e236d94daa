# Reads every #include "folder/..." of the .h and .cpp files under SOURCE_DIR and fails when a
# folder includes one that is not below it in LAYERS.
#
#   cmake -DSOURCE_DIR=<src> -DLAYERS=<levels> -P CheckLayering.cmake
#
# LAYERS lists the levels from the bottom up, separated by "|"; the folders of one level stand
# side by side, separated by ",", and include neither each other nor anything above them.
# A folder that LAYERS does not name fails too, so that every new folder is placed.

if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<dir> -DLAYERS=<levels> -P CheckLayering.cmake")
endif()

string(REPLACE "|" ";" levels "${LAYERS}")
set(rank 0)
foreach(level IN LISTS levels)
  string(REPLACE "," ";" folders "${level}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "no .h or .cpp file under ${SOURCE_DIR}")
endif()
set(faults "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(NOT DEFINED rank_${folder})
    string(APPEND faults "\n  ${file}: its folder ${folder}/ is in no layer")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" target "${header}")
    if(target STREQUAL folder)
      continue()
    endif()
    if(NOT DEFINED rank_${target})
      string(APPEND faults "\n  ${file} includes ${header}: ${target}/ is in no layer")
    elseif(NOT rank_${target} LESS rank_${folder})
      string(APPEND faults "\n  ${file} includes ${header}: ${target}/ is not below ${folder}/")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes against the layers (${LAYERS}):${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} files, every include points down")
