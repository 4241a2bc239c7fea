# tovari_register_com_library(<target> [DESTINATION <program folder>]): a COM server library (a filter library)
# registers itself after each build: the registration tool calls its DllRegisterServer with that program
# folder's registry, so <program folder>/registry/ lists its classes and filters as an installed copy would.
# The default is the program folder, build/bin/, whose registry holds only the program's own libraries; test
# libraries name the test program folder, TOVARI_TEST_PROGRAM_DIR, and are also taken out of the program
# folder's registry, where a build tree may still hold them. A failed registration fails the build with the
# tool's message. `cmake --install` registers the program folder's libraries again, in the installed folder
# (cmake/Install.cmake).
function(tovari_register_com_library target)
  cmake_parse_arguments(ARG "" "DESTINATION" "" ${ARGN})
  if(NOT ARG_DESTINATION)
    set(ARG_DESTINATION ${TOVARI_BIN_DIR})
  endif()
  set(keep_out_of_program_folder)
  if(ARG_DESTINATION STREQUAL TOVARI_BIN_DIR)
    set_property(GLOBAL APPEND PROPERTY TOVARI_PROGRAM_COM_LIBRARIES ${target})
  else()
    set(keep_out_of_program_folder
      COMMAND ${CMAKE_COMMAND} -E env TOVARI_PROGRAM_DIR=${TOVARI_BIN_DIR}
              $<TARGET_FILE:RegisterServer> /u $<TARGET_FILE:${target}>)
  endif()
  add_dependencies(${target} RegisterServer)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env TOVARI_PROGRAM_DIR=${ARG_DESTINATION}
            $<TARGET_FILE:RegisterServer> $<TARGET_FILE:${target}>
    ${keep_out_of_program_folder}
    COMMENT "Registering ${target} in ${ARG_DESTINATION}/registry"
    VERBATIM)
endfunction()
