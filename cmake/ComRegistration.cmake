# tovari_register_com_library(<target>): a COM server library (a filter library) registers itself after each
# build: the registration tool calls its DllRegisterServer with the program folder's registry, so
# build/bin/registry/ lists its classes and filters as an installed copy would. A failed registration fails
# the build with the tool's message.
function(tovari_register_com_library target)
  add_dependencies(${target} RegisterServer)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env TOVARI_PROGRAM_DIR=${TOVARI_BIN_DIR}
            $<TARGET_FILE:RegisterServer> $<TARGET_FILE:${target}>
    COMMENT "Registering ${target} in ${TOVARI_BIN_DIR}/registry"
    VERBATIM)
endfunction()
