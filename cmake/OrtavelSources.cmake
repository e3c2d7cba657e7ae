# Sources are gathered by folder: each subsystem folder holds core files, and its ui/
# subfolder holds the only files that may include Qt.
set(ORTAVEL_SUBSYSTEMS base platform config link archive programs supervision notes reports
                       remote colour service)

function(ortavel_core_sources out)
  set(sources)
  foreach(subsystem IN LISTS ORTAVEL_SUBSYSTEMS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${subsystem}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(ortavel_ui_sources out)
  set(sources)
  foreach(subsystem IN LISTS ORTAVEL_SUBSYSTEMS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${subsystem}/ui/*.cpp
         ${CMAKE_SOURCE_DIR}/src/${subsystem}/ui/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
