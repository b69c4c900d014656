# cmake --install: the programs and the sysop's helpers into bin/, the game
# files (screens, instructions, sample company list) into share/qxjorvo/, the
# guide and the scheduling examples into share/doc/qxjorvo/.
foreach(program QXJORVO QXMAINT QXSETUP QXREPORT qxjorvo-sysop-log)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(PROGRAMS ${CMAKE_BINARY_DIR}/tools/install/qxjorvo-new-market DESTINATION ${CMAKE_INSTALL_BINDIR})

file(GLOB qx_game_files ${PROJECT_SOURCE_DIR}/data/QXOPEN ${PROJECT_SOURCE_DIR}/data/QXOPENG
     ${PROJECT_SOURCE_DIR}/data/QXCLOSE ${PROJECT_SOURCE_DIR}/data/QXCLOSEG ${PROJECT_SOURCE_DIR}/data/QXHELP.doc
     ${PROJECT_SOURCE_DIR}/data/QXSETUP.ini)
install(FILES ${qx_game_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/qxjorvo)

install(FILES ${PROJECT_SOURCE_DIR}/docs/sysop-guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
