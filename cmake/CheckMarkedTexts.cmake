# Fails when code below the windows hands a person a text that is not marked with QUORVANE_TEXT:
# a string literal as the text of Message(...) or ConfirmTrashed(...). The translation template
# is read from the marks, so an unmarked text would reach the window untranslated.
#   cmake -DSOURCE_DIR=<src> -P CheckMarkedTexts.cmake
set(core_folders platform format settings methods services ops)
set(found "")
foreach(folder IN LISTS core_folders)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(READ "${source}" text)
    string(REGEX MATCHALL "(Message|ConfirmTrashed)\\([ \t\r\n]*\"[^\"]*" hits "${text}")
    foreach(hit IN LISTS hits)
      list(APPEND found "${source}: ${hit}")
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "unmarked texts handed to a person:\n  ${lines}")
endif()
message(STATUS "every text the core hands a person is marked")
