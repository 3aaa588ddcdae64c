# Installs the built libraries into a scratch prefix, then builds and runs the
# consumer against them; then builds it again with add_subdirectory.
set(work "${BUILD_DIR}/consumer-check")
file(REMOVE_RECURSE "${work}")
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed:\n${out}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()
run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${work}/prefix" --component vcal)
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}/tests/consumer" -B "${work}/installed" -G Ninja
    "-DCMAKE_PREFIX_PATH=${work}/prefix")
run(${CMAKE_COMMAND} --build "${work}/installed")
run("${work}/installed/consumer")
if(NOT last_output STREQUAL "Hello 1.2.0.0\n")
  message(FATAL_ERROR "unexpected output: ${last_output}")
endif()
run(${CMAKE_COMMAND} -S "${SOURCE_DIR}/tests/consumer" -B "${work}/subdir" -G Ninja
    "-DEVLORA_SOURCE_DIR=${SOURCE_DIR}")
run(${CMAKE_COMMAND} --build "${work}/subdir")
run("${work}/subdir/consumer")
