# Generates one C++ source that holds every file under DIR as a byte array, registered by
# name (the file name without its extension, upper case). The path goes to OUT_VAR; the
# source belongs in an object library so that its registration is always linked.
function(embed_resources out_var dir)
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*)
  set(out ${CMAKE_BINARY_DIR}/generated/embedded_resources.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} "-DOUT=${out}" "-DFILES=${files}" -P ${CMAKE_SOURCE_DIR}/cmake/WriteResources.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/WriteResources.cmake
    COMMENT "Embedding resources"
    VERBATIM)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
