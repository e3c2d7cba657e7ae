# The operator's guide as the program opens it: docs/guida.html becomes help/index.html beside
# the program, its pictures help/images/, so the build tree runs like an installed program.
# Copied by their own rule, so that editing the guide refreshes it without relinking.

function(ortavel_help_beside target)
  set(help_folder $<TARGET_FILE_DIR:${target}>/help)
  file(GLOB pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/images/*.png)
  add_custom_target(${target}_help
                    COMMAND ${CMAKE_COMMAND} -E make_directory ${help_folder}/images
                    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/docs/guida.html
                            ${help_folder}/index.html
                    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${pictures} ${help_folder}/images
                    COMMENT "The operator's guide beside ${target}" VERBATIM)
  add_dependencies(${target} ${target}_help)
endfunction()
