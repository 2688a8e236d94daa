# The Debian package: `cpack -G DEB` in a build folder. Both programs, their man pages, the
# desktop entry, the AppStream metainfo, the MIME package, the icons, the shell completions and
# the guide, installed under /usr.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quorvane")
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The project has no mail address or web site of its own: the fields name who made it and
# nothing else (no Homepage field, no address that reaches nobody).
set(CPACK_PACKAGE_CONTACT "Quorvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "encrypt files with a password")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvane encrypts a file with a password into a crypt (extension .CRP) and\n\
turns a crypt back into its file. It has a Qt window (quorvane) and a console\n\
program (quorvane-cli).\n\
Its Strong method derives a key from the password with Argon2id and seals the\n\
file with XChaCha20-Poly1305 in authenticated chunks. The classic methods\n\
Quick, Secure, Maximum and Trashed remain for crypts made by and for the\n\
original program: they are keyless, and their header's signature gives the\n\
password away.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the programs link come from dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The file type and the icons reach the desktop through these; the program runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "shared-mime-info, desktop-file-utils, hicolor-icon-theme, qt6-translations-l10n")

include(CPack)
