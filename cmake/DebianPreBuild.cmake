# Run by CPack on the staged files, before the packages are built.

# The evlora package's dependencies, from its binaries (dpkg-shlibdeps): the
# libraries of the programs in bin/ become Depends, those of the Qt window
# module only Recommends, since the program loads the module, and Qt with it,
# only when it shows a window. The C library reads tzdata's zoneinfo to show
# times in the reader's zone.
set(stage "${CPACK_TEMPORARY_DIRECTORY}/evlora")
if(IS_DIRECTORY "${stage}")
  set(programs "")
  set(modules "")
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${stage}/*")
  foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
      continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      if(file MATCHES "/bin/[^/]+$")
        list(APPEND programs "${file}")
      else()
        list(APPEND modules "${file}")
      endif()
    endif()
  endforeach()

  # dpkg-shlibdeps wants to run in a source tree with a control file.
  set(work "${CPACK_TEMPORARY_DIRECTORY}/shlibdeps")
  file(MAKE_DIRECTORY "${work}/debian")
  file(TOUCH "${work}/debian/control")
  execute_process(
    COMMAND dpkg-shlibdeps -O -dDepends ${programs} -dRecommends ${modules}
    WORKING_DIRECTORY "${work}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  file(REMOVE_RECURSE "${work}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps failed:\n${errors}")
  endif()
  foreach(field IN ITEMS Depends Recommends)
    string(TOUPPER "${field}" upper)
    if(output MATCHES "shlibs:${field}=([^\n]*)")
      set(CPACK_DEBIAN_EVLORA_PACKAGE_${upper} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  string(APPEND CPACK_DEBIAN_EVLORA_PACKAGE_DEPENDS ", tzdata")
endif()

# The packaged vcal.pc names its prefix instead of finding it from its own
# place, so that pkg-config prints plain flags and leaves out the system's
# include and library folders.
file(GLOB_RECURSE pc_files "${CPACK_TEMPORARY_DIRECTORY}/vcal/*/vcal.pc")
foreach(pc IN LISTS pc_files)
  file(READ "${pc}" text)
  string(REGEX REPLACE "(^|\n)prefix=[^\n]*" "\\1prefix=${CPACK_PACKAGING_INSTALL_PREFIX}"
    text "${text}")
  file(WRITE "${pc}" "${text}")
endforeach()
