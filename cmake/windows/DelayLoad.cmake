# Links a target against system DLLs through delay-import libraries: a DLL is
# loaded when one of its functions is first called, not when the program
# starts. A quiet conversion never calls the window's DLLs, and loading
# user32 and the DLLs that come with it costs a start-up more than the whole
# conversion does under Wine.
#
# Each delay-import library is made from the system's import library: its
# exported names (nm) into a module definition, then dlltool -y.
find_program(EVLORA_DLLTOOL NAMES ${CMAKE_CXX_COMPILER_TARGET}-dlltool x86_64-w64-mingw32-dlltool
  REQUIRED)
find_program(EVLORA_NM NAMES x86_64-w64-mingw32-nm REQUIRED)

function(evlora_delay_load target)
  foreach(dll IN LISTS ARGN)
    find_library(import_${dll} NAMES ${dll} REQUIRED)
    set(def "${CMAKE_CURRENT_BINARY_DIR}/delay/${dll}.def")
    set(lib "${CMAKE_CURRENT_BINARY_DIR}/delay/lib${dll}-delay.a")
    add_custom_command(OUTPUT "${lib}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/delay"
      COMMAND sh -c "{ echo 'LIBRARY ${dll}.dll'; echo EXPORTS; \
'${EVLORA_NM}' -g '${import_${dll}}' | sed -n 's/^.* I __imp_//p' | sort -u; } > '${def}'"
      COMMAND "${EVLORA_DLLTOOL}" --input-def "${def}" --output-delaylib "${lib}"
              --dllname ${dll}.dll
      DEPENDS "${import_${dll}}"
      COMMENT "Delay-import library of ${dll}.dll"
      VERBATIM)
    add_custom_target(${target}_${dll}_delay DEPENDS "${lib}")
    add_dependencies(${target} ${target}_${dll}_delay)
    target_link_libraries(${target} PRIVATE "${lib}")
  endforeach()
endfunction()
