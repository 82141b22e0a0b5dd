# Every library and tool the build needs is found through sprintova_require,
# so that a configure which cannot find one names the Debian package to
# install, not only the CMake module that looked:
#   sprintova_require(DEBIAN_PACKAGE COMMAND NAME ARGS...)
# COMMAND is find_package, pkg_check_modules, find_library, find_path or
# find_program, called with NAME ARGS... (without REQUIRED); NAME is the
# package or prefix, or the cache variable of the find_ commands.
# scripts/setup.sh installs every package named here.
macro(sprintova_require debian_package command name)
  cmake_language(CALL ${command} ${name} ${ARGN})
  if("${command}" STREQUAL "find_package" OR "${command}" STREQUAL "pkg_check_modules")
    set(sprintova_require_found "${${name}_FOUND}")
  else()
    set(sprintova_require_found "${${name}}")
  endif()
  if(NOT sprintova_require_found)
    string(REPLACE ";" " " sprintova_require_args "${name};${ARGN}")
    string(STRIP "${sprintova_require_args}" sprintova_require_args)
    message(FATAL_ERROR "Install the Debian package ${debian_package}: ${command}("
                        "${sprintova_require_args}) found nothing (scripts/setup.sh installs "
                        "every package that the build needs).")
  endif()
  unset(sprintova_require_found)
endmacro()
