# Installs the built libraries into a scratch prefix, then builds and runs the
# consumer against them, once with find_package and once with the compiler
# flags of `pkg-config --cflags --libs vcal`; then builds it again with
# add_subdirectory.
set(work "${BUILD_DIR}/consumer-check")
file(REMOVE_RECURSE "${work}")
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed:\n${out}${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()
function(expect_greeting program)
  run("${program}")
  if(NOT last_output STREQUAL "Hello 1.2.0.0\n")
    message(FATAL_ERROR "${program}: unexpected output: ${last_output}")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${work}/prefix" --component vcal)
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}/tests/consumer" -B "${work}/installed" -G Ninja
    "-DCMAKE_PREFIX_PATH=${work}/prefix")
run(${CMAKE_COMMAND} --build "${work}/installed")
expect_greeting("${work}/installed/consumer")

file(GLOB pc_file "${work}/prefix/*/pkgconfig/vcal.pc" "${work}/prefix/*/*/pkgconfig/vcal.pc")
if(NOT pc_file)
  message(FATAL_ERROR "vcal.pc is not installed with the component")
endif()
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
run(${CMAKE_COMMAND} -E env "PKG_CONFIG_PATH=${pc_dir}" pkg-config --cflags --libs vcal)
separate_arguments(pc_flags UNIX_COMMAND "${last_output}")
run("${CXX}" -std=c++20 "${SOURCE_DIR}/tests/consumer/main.cpp" ${pc_flags}
    -o "${work}/pkg-config-consumer")
expect_greeting("${work}/pkg-config-consumer")

run(${CMAKE_COMMAND} -S "${SOURCE_DIR}/tests/consumer" -B "${work}/subdir" -G Ninja
    "-DEVLORA_SOURCE_DIR=${SOURCE_DIR}")
run(${CMAKE_COMMAND} --build "${work}/subdir")
expect_greeting("${work}/subdir/consumer")
