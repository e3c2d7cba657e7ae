# The operator's guide as the program opens it: docs/guida.html becomes help/index.html beside
# the program, its pictures help/images/, so the build tree runs like an installed program.
# Copied by their own rule, so that editing the guide refreshes it without relinking.

# The pictures the guide shows (its src="images/..."), read anew whenever the guide changes.
function(ortavel_guide_pictures out)
  set(guide ${CMAKE_SOURCE_DIR}/docs/guida.html)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${guide})
  file(READ ${guide} page)
  string(REGEX MATCHALL "src=\"images/[^\"]+\"" shown "${page}")
  set(pictures)
  foreach(picture IN LISTS shown)
    string(REGEX REPLACE "^src=\"images/(.*)\"$" "${CMAKE_SOURCE_DIR}/docs/images/\\1" picture
                         "${picture}")
    list(APPEND pictures ${picture})
  endforeach()
  list(REMOVE_DUPLICATES pictures)
  set(${out} ${pictures} PARENT_SCOPE)
endfunction()

function(ortavel_help_beside target)
  set(help_folder $<TARGET_FILE_DIR:${target}>/help)
  ortavel_guide_pictures(pictures)
  add_custom_target(${target}_help
                    COMMAND ${CMAKE_COMMAND} -E make_directory ${help_folder}/images
                    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/docs/guida.html
                            ${help_folder}/index.html
                    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${pictures} ${help_folder}/images
                    COMMENT "The operator's guide beside ${target}" VERBATIM)
  add_dependencies(${target} ${target}_help)
endfunction()
