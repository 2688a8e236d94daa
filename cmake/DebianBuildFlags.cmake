# Release builds take Debian's hardening flags from dpkg-buildflags, as a Debian package build
# would: fortified functions, the stack protector, format checks, and read-only relocations with
# immediate binding (PIE is the compiler's default). Stack clash and control-flow protection,
# which hardening-check also looks for and later dpkg versions add, are added where the compiler
# has them. The build type keeps its own optimisation and debug flags.
option(QUORVANE_DEBIAN_HARDENING "Release builds use the hardening flags of dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)

if(QUORVANE_DEBIAN_HARDENING AND DPKG_BUILDFLAGS)
  set(quorvane_hardening_compile)
  set(quorvane_hardening_link)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              "${DPKG_BUILDFLAGS}" --get ${kind}
      OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # Optimisation and debug information are the build type's; the prefix maps would name
    # the folder dpkg-buildflags ran in.
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|f[a-z]*-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
      list(APPEND quorvane_hardening_link ${flags})
    else()
      list(APPEND quorvane_hardening_compile ${flags})
    endif()
  endforeach()
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "QUORVANE_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      list(APPEND quorvane_hardening_compile ${flag})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES quorvane_hardening_compile)
  message(STATUS "Release hardening: ${quorvane_hardening_compile} ${quorvane_hardening_link}")
  add_compile_options("$<$<CONFIG:Release>:${quorvane_hardening_compile}>")
  add_link_options("$<$<CONFIG:Release>:${quorvane_hardening_link}>")
endif()
