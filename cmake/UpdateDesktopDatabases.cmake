# Run by `cmake --install` once the desktop files are in place, with QUORVANE_INSTALLED_SHARE
# set to the installed data folder. Straight into a prefix (no DESTDIR) it brings that prefix's
# MIME database and desktop-entry cache up to date when the desktop's tools are there, so that
# a crypt is typed and opens with the program as soon as the install ends. A staged install
# (DESTDIR, as for packaging) leaves them alone: the package manager's triggers update them
# where the package is installed.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
function(quorvane_update tool folder)
  find_program(quorvane_tool ${tool} NO_CACHE)
  if(NOT quorvane_tool)
    return()
  endif()
  message(STATUS "Updating: ${folder}")
  # Quiet unless it fails: update-mime-database remarks on every prefix that is not in
  # XDG_DATA_DIRS at install time.
  execute_process(COMMAND "${quorvane_tool}" "${folder}"
                  RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed)
    message(WARNING "${tool} ${folder} failed: ${said}")
  endif()
endfunction()

quorvane_update(update-mime-database "${QUORVANE_INSTALLED_SHARE}/mime")
quorvane_update(update-desktop-database "${QUORVANE_INSTALLED_SHARE}/applications")
