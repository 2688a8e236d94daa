# The Debian packages: `cpack -G DEB` in a build folder makes two, from the install components.
#   quorvane-cli  the console program, its manual page and completions: nothing of Qt or X
#   quorvane      the window program, its manual page, the desktop entry, the AppStream
#                 metainfo, the MIME package, the icons, the user guide and the file
#                 managers' actions
# The window does not use the console program, so neither package depends on the other. Each
# depends on the libraries its program links, as dpkg-shlibdeps (dpkg-dev) finds them.

# Who made the packages, with an address, as Debian's tools take it: the packager's own
# DEBFULLNAME and DEBEMAIL when set, otherwise the project's name at an address that names no
# real mail host (the project has no mail address of its own).
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(maintainer "Quorvane developers <developers@quorvane.invalid>")
endif()
set(QUORVANE_PACKAGE_MAINTAINER "${maintainer}" CACHE STRING
    "The Maintainer field of the Debian packages: a name and an address")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quorvane")
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${QUORVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli gui)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The first packaging of this version: Debian revision 1, which its changelog names.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(QUORVANE_DEBIAN_VERSION "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
set(CPACK_DEBIAN_PACKAGE_SOURCE "quorvane")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The descriptions: the synopsis, then paragraphs of lines within 80 columns.
set(methods_paragraph "\n\
Its Strong method derives a key from the password with Argon2id and seals\n\
the file with XChaCha20-Poly1305 in authenticated chunks. The classic\n\
methods Quick, Secure, Maximum and Trashed remain for crypts made by and\n\
for the original program: they are keyless, and their header's signature\n\
gives the password away.\n")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME "quorvane-cli")
set(CPACK_DEBIAN_CLI_DESCRIPTION "encrypt files with a password, from a terminal\n\
quorvane-cli encrypts a file with a password into a crypt (extension .CRP)\n\
and turns a crypt back into its file, from a terminal or a script. It also\n\
checks a crypt's password, lists what a crypt's header records, and\n\
upgrades classic crypts to Strong.\n\
${methods_paragraph}\n\
This package holds the console program alone, without Qt or X; the window\n\
is in the package quorvane.")

set(CPACK_DEBIAN_GUI_PACKAGE_NAME "quorvane")
set(CPACK_DEBIAN_GUI_DESCRIPTION "encrypt files with a password, in a window\n\
Quorvane encrypts a file with a password into a crypt (extension .CRP) and\n\
turns a crypt back into its file: from its Qt window, from a file dropped\n\
on it, from a crypt opened in the file manager, or from the actions it adds\n\
to the context menus of GNOME Files, Dolphin, Nemo, Thunar and Caja.\n\
${methods_paragraph}\n\
The console program is in the package quorvane-cli.")
# The file type and the icons reach the desktop through these; the program runs without them.
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS
    "shared-mime-info, desktop-file-utils, hicolor-icon-theme, qt6-translations-l10n")
# nautilus-python loads the GNOME Files extension; caja-actions reads Caja's actions.
set(CPACK_DEBIAN_GUI_PACKAGE_SUGGESTS "quorvane-cli, python3-nautilus, caja-actions")

include(CPack)

# What Debian asks of every package besides the programs: the copyright in the machine-readable
# format, the changelog compressed at its best, and the reasons for the tags lintian is told to
# leave. A plain `cmake --install` leaves them out (EXCLUDE_FROM_ALL); each package has its own.
set(debian "${PROJECT_BINARY_DIR}/debian")
execute_process(COMMAND date -u -R -d "${QUORVANE_RELEASE_DATE}"
                OUTPUT_VARIABLE QUORVANE_RELEASE_TIME OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(data/debian/copyright.in "${debian}/copyright" @ONLY)
configure_file(data/debian/changelog.in "${debian}/changelog.Debian" @ONLY)
add_custom_command(
  OUTPUT "${debian}/changelog.Debian.gz"
  COMMAND gzip -9 -n -c "${debian}/changelog.Debian" > "${debian}/changelog.Debian.gz"
  DEPENDS "${debian}/changelog.Debian"
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS "${debian}/changelog.Debian.gz")
foreach(component_package IN ITEMS "cli;quorvane-cli" "gui;quorvane")
  list(GET component_package 0 component)
  list(GET component_package 1 package)
  install(FILES "${debian}/copyright" "${debian}/changelog.Debian.gz"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}"
          COMPONENT ${component} EXCLUDE_FROM_ALL)
  set(overrides "${PROJECT_SOURCE_DIR}/data/debian/${package}.lintian-overrides")
  if(EXISTS "${overrides}")
    install(FILES "${overrides}" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
            RENAME ${package} COMPONENT ${component} EXCLUDE_FROM_ALL)
  endif()
endforeach()
