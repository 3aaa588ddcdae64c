# The man page, and the two Debian packages that CPack builds from the install
# rules (scripts/package): "evlora", the program with its window module,
# desktop entry, icon and man page; "libvcal-dev", the calendar component's
# static libraries, headers, CMake package files and vcal.pc.
set(EVLORA_MAINTAINER "Evlora developers <evlora@example.org>")

# Compresses `source` into `output` when building, as Debian wants for manual
# pages and changelogs (-n leaves out name and time: reproducible bytes).
function(evlora_gzip source output)
  add_custom_command(OUTPUT "${output}"
    COMMAND gzip -9n -c "${source}" > "${output}"
    DEPENDS "${source}" VERBATIM)
  get_filename_component(name "${output}" NAME)
  string(MAKE_C_IDENTIFIER "${name}" target)
  add_custom_target(evlora_${target} ALL DEPENDS "${output}")
endfunction()

set(doc_build_dir "${PROJECT_BINARY_DIR}/doc")
if(EVLORA_BUILD_APP)
  configure_file("${PROJECT_SOURCE_DIR}/docs/evlora.1.in" "${doc_build_dir}/evlora.1" @ONLY)
  evlora_gzip("${doc_build_dir}/evlora.1" "${doc_build_dir}/evlora.1.gz")
  install(FILES "${doc_build_dir}/evlora.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()

if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

# The changelog is dated by the last commit, so that configuring again does
# not change the packages; outside a git checkout by the current time.
execute_process(COMMAND git log -1 --format=%cD
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" RESULT_VARIABLE git_result
  OUTPUT_VARIABLE EVLORA_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT git_result EQUAL 0 OR EVLORA_CHANGELOG_DATE STREQUAL "")
  string(TIMESTAMP EVLORA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in" "${doc_build_dir}/changelog" @ONLY)
evlora_gzip("${doc_build_dir}/changelog" "${doc_build_dir}/changelog.gz")
# Copyright and changelog, which every Debian package carries; installed only
# with their package's component, never by a plain install.
foreach(component_package IN ITEMS "evlora;evlora" "vcal;libvcal-dev")
  list(GET component_package 0 component)
  list(GET component_package 1 package)
  install(FILES "${CMAKE_CURRENT_LIST_DIR}/debian/copyright" "${doc_build_dir}/changelog.gz"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${package}"
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME evlora)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${EVLORA_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# Each package's description starts with its own synopsis line.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_COMPONENTS_ALL vcal)

if(EVLORA_BUILD_APP AND EVLORA_BUILD_QT)
  list(APPEND CPACK_COMPONENTS_ALL evlora)
  set(CPACK_DEBIAN_EVLORA_PACKAGE_NAME evlora)
  set(CPACK_DEBIAN_EVLORA_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_EVLORA_DESCRIPTION [[
vCalendar and iCalendar to RTF event sheet converter
Evlora turns the first event of a vCalendar 1.0 or iCalendar 2.0 file into a
short RTF event sheet (title, description, place, start and end, with
Norwegian labels) and shows it in a window, or converts quietly for scripts
and batch jobs.

Quiet conversion needs no display and no Qt; the window module uses the
recommended Qt 6 libraries.]])
endif()

set(CPACK_DEBIAN_VCAL_PACKAGE_NAME libvcal-dev)
set(CPACK_DEBIAN_VCAL_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_VCAL_PACKAGE_SOURCE evlora)
set(CPACK_DEBIAN_VCAL_PACKAGE_DEPENDS libpugixml-dev)
set(CPACK_DEBIAN_VCAL_DESCRIPTION [[
vCalendar and iCalendar component for C++20 - development files
TvCalendar reads and writes vCalendar 1.0 and iCalendar 2.0 text into a model
of events and a time zone, and carries the time zone as XML.

This package holds its static libraries, its headers, the CMake package files
for find_package(vCal) and the pkg-config file vcal.pc.]])

# Computes the program's dependencies from its binaries; gives vcal.pc its prefix.
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/DebianPreBuild.cmake")
include(CPack)
