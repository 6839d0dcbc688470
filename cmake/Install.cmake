# What running needs, for ./run: the programs and every data file the tools/ builders make,
# without the tests and benchmarks that a full build adds.
add_custom_target(programs)
file(GLOB tool_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tools/*)
foreach(dir ${tool_dirs})
  if(NOT IS_DIRECTORY ${dir} OR NOT EXISTS ${dir}/CMakeLists.txt)
    continue()
  endif()
  get_property(dir_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${dir_targets})
    get_target_property(type ${target} TYPE)
    # The data files (custom targets) and vellicor-tool; not the builders themselves, which
    # the data files pull in.
    if(type STREQUAL "UTILITY" OR target STREQUAL "vellicor-tool")
      add_dependencies(programs ${target})
    endif()
  endforeach()
endforeach()
if(TARGET vellicor)
  add_dependencies(programs vellicor)
endif()

# cmake --install: the programs, their data files in share/vellicor (where an installed
# program looks for them), a desktop entry with its icon and launcher, and the man pages.
include(GNUInstallDirs)
foreach(program vellicor vellicor-tool)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${VELLICOR_DATA_OUT}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vellicor
        FILES_MATCHING PATTERN "*.dat" PATTERN "*.bmp" PATTERN "manual.*"
        PATTERN "tips.*" PATTERN "Vellic.cfg.example")
install(PROGRAMS ${CMAKE_SOURCE_DIR}/data/desktop/vellicor-desktop
        DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vellicor)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/vellicor.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/vellicor.1
              ${CMAKE_SOURCE_DIR}/data/desktop/vellicor-tool.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The entry names its launcher by the prefix given at install time (cmake --install --prefix).
install(CODE "
  set(VELLICOR_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/vellicor/vellicor-desktop\")
  configure_file(\"${CMAKE_SOURCE_DIR}/data/desktop/vellicor.desktop.in\"
                 \"${CMAKE_BINARY_DIR}/vellicor.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
       TYPE FILE FILES \"${CMAKE_BINARY_DIR}/vellicor.desktop\")
")
