# nickname_version_resource(TARGET DESCRIPTION): gives a Windows program a version resource
# (file and product version from the project's version, product name, description and file
# name), so the file's properties show them.
function(nickname_version_resource target description)
  set(VERSION_DESCRIPTION "${description}")
  set(VERSION_INTERNAL_NAME "${target}")
  set(VERSION_FILE_NAME "${target}.exe")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/assets/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
