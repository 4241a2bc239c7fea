# Compiles the pictures the resource generator drew for one binary ("<name>.qrc" in TOVARI_EMBEDDED_RESOURCE_DIR)
# into `target` as Qt resources ":/<name>/<resource>", which the binary registers at start-up.
function(tovari_embed_resources target name)
  find_package(Qt6 REQUIRED COMPONENTS Core)
  set(qrc ${TOVARI_EMBEDDED_RESOURCE_DIR}/${name}.qrc)
  set(compiled ${CMAKE_CURRENT_BINARY_DIR}/qrc_${name}.cpp)
  add_custom_command(OUTPUT ${compiled}
    COMMAND Qt6::rcc --name ${name} --output ${compiled} ${qrc}
    DEPENDS ${qrc}
    COMMENT "Compiling in the pictures of ${name}")
  target_sources(${target} PRIVATE ${compiled})
  add_dependencies(${target} generated_resources)
  target_link_libraries(${target} PUBLIC Qt6::Core)
endfunction()
