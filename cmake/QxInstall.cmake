# cmake --install: the programs and the sysop's helpers into bin/, the game
# files (screens, instructions, sample company list) into share/qxjorvo/, the
# guide and the scheduling examples into share/doc/qxjorvo/.
foreach(program QXJORVO QXMAINT QXSETUP QXREPORT qxjorvo-sysop-log)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(PROGRAMS ${CMAKE_BINARY_DIR}/tools/install/qxjorvo-new-market ${CMAKE_BINARY_DIR}/qxjorvo-node
        DESTINATION ${CMAKE_INSTALL_BINDIR})

file(GLOB qx_game_files ${PROJECT_SOURCE_DIR}/data/QXOPEN ${PROJECT_SOURCE_DIR}/data/QXOPENG
     ${PROJECT_SOURCE_DIR}/data/QXCLOSE ${PROJECT_SOURCE_DIR}/data/QXCLOSEG ${PROJECT_SOURCE_DIR}/data/QXHELP.doc
     ${PROJECT_SOURCE_DIR}/data/QXSETUP.ini)
install(FILES ${qx_game_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/qxjorvo)

install(FILES ${PROJECT_SOURCE_DIR}/docs/sysop-guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The examples name the installed programs: @QX_BIN_DIR@ in them becomes the
# bin/ folder of the prefix installed to (cmake --install --prefix included).
set(qx_example_files crontab qxmaint.service qxmaint.timer qxjorvo-node1.cfg)
set(qx_example_programs qxjorvo-door.sh)
set(qx_examples_built ${CMAKE_BINARY_DIR}/examples)
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(qx_bin_dir_code "set(QX_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")")
else()
  set(qx_bin_dir_code "set(QX_BIN_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")")
endif()
install(CODE "
  ${qx_bin_dir_code}
  foreach(example ${qx_example_files} ${qx_example_programs})
    configure_file(\"${PROJECT_SOURCE_DIR}/docs/examples/\${example}\" \"${qx_examples_built}/\${example}\" @ONLY)
  endforeach()
")
list(TRANSFORM qx_example_files PREPEND ${qx_examples_built}/)
list(TRANSFORM qx_example_programs PREPEND ${qx_examples_built}/)
install(FILES ${qx_example_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(PROGRAMS ${qx_example_programs} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
