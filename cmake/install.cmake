# cmake --install BUILD --prefix P puts the program in P/lib/zephyr, its data
# folder in P/share/zephyr, a launcher P/bin/zephyr that runs the program
# inside the data folder (the program reads only its working directory), a
# desktop entry and an icon.
set(ZEPHYR_PROGRAM_DIR lib/zephyr)
set(ZEPHYR_SHARE_DIR share/zephyr)
if(NOT ZEPHYR_DATA_DIR)
  set(ZEPHYR_DATA_DIR ${CMAKE_BINARY_DIR}/data)
endif()

install(TARGETS zephyr RUNTIME DESTINATION ${ZEPHYR_PROGRAM_DIR})
install(DIRECTORY ${ZEPHYR_DATA_DIR}/ DESTINATION ${ZEPHYR_SHARE_DIR})

configure_file(${CMAKE_SOURCE_DIR}/data-src/zephyr-launcher.sh.in ${CMAKE_BINARY_DIR}/zephyr-launcher.sh @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/zephyr-launcher.sh DESTINATION bin RENAME zephyr)
install(FILES ${CMAKE_SOURCE_DIR}/data-src/zephyr.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data-src/zephyr.svg DESTINATION share/icons/hicolor/scalable/apps)
