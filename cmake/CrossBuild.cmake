# What a cross build (Windows, with cmake/mingw-w64-x86_64.cmake) takes from
# elsewhere than the target's own packages.

# The generators run on the build machine: a build of cmake/host-tools with
# the host's compiler, made before anything that needs its output. The
# imported target stands where the native build has the generator itself.
include(ExternalProject)
set(host_tools_dir ${PROJECT_BINARY_DIR}/host-tools)
set(host_gen ${host_tools_dir}/evlora_gen_regional_data)
ExternalProject_Add(evlora_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/host-tools
  BINARY_DIR ${host_tools_dir}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=c++
             -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
  BUILD_BYPRODUCTS ${host_gen}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
add_executable(evlora_gen_regional_data IMPORTED GLOBAL)
set_target_properties(evlora_gen_regional_data PROPERTIES IMPORTED_LOCATION ${host_gen})
add_dependencies(evlora_gen_regional_data evlora_host_tools)

# pugixml compiled from its sources (Debian's source package, fetched by
# scripts/windows-deps), for the component only.
set(EVLORA_PUGIXML_SOURCE_DIR "" CACHE PATH "pugixml's src/ folder (pugixml.cpp, pugixml.hpp)")
if(NOT EXISTS "${EVLORA_PUGIXML_SOURCE_DIR}/pugixml.cpp")
  message(FATAL_ERROR "pugixml.cpp not found in EVLORA_PUGIXML_SOURCE_DIR "
    "(\"${EVLORA_PUGIXML_SOURCE_DIR}\"): run scripts/windows-deps")
endif()
add_library(pugixml STATIC ${EVLORA_PUGIXML_SOURCE_DIR}/pugixml.cpp)
target_include_directories(pugixml PUBLIC $<BUILD_INTERFACE:${EVLORA_PUGIXML_SOURCE_DIR}>)
add_library(pugixml::pugixml ALIAS pugixml)
# The component's static library names pugixml among its link dependencies.
install(TARGETS pugixml EXPORT vCalTargets COMPONENT vcal ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
