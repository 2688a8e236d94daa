# What the two programs install, each file in the component of its Debian package: "cli" for
# quorvane-cli (the console program, nothing of Qt or X), "gui" for quorvane (the window and
# its desktop files). A plain `cmake --install` installs both.

# A program, stripped of the compiler's .comment notes too when the install strips (as
# `cpack` does), as Debian's own packaging tools strip it.
function(quorvane_install_program target component)
  install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT ${component})
  if(CMAKE_STRIP)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()" COMPONENT ${component})
  endif()
endfunction()

# A manual page of section 1 from its template (the version and release date filled in),
# compressed as Debian installs manual pages: gzip at its best, without name or time stamp, so
# that the same page always gives the same bytes.
function(quorvane_install_man_page template component)
  get_filename_component(name "${template}" NAME_WLE)
  set(page "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  configure_file("${template}" "${page}" @ONLY)
  add_custom_command(
    OUTPUT "${page}.gz"
    COMMAND gzip -9 -n -c "${page}" > "${page}.gz"
    DEPENDS "${page}"
    VERBATIM)
  add_custom_target(man_${name} ALL DEPENDS "${page}.gz")
  install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT ${component})
endfunction()
