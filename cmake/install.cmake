# One layout for `cmake --install BUILD --prefix P` and for the Debian
# package (P = /usr): the launcher P/games/zephyr, as Debian puts games;
# the program P/libexec/zephyr/zephyr, which is not meant to be started by
# hand; its data folder P/share/zephyr, and in it a race/ folder that shows
# the same files with the race settings as Zephyr.ini (the program reads only
# its working directory). Then the desktop entry, icons, AppStream metainfo,
# manual page, copyright and changelog where Debian expects them. The other
# flying sites lie in P/share/zephyr/sites/NAME, each with its own race/.
set(ZEPHYR_LAUNCHER_DIR games)
set(ZEPHYR_PROGRAM_DIR libexec/zephyr)
set(ZEPHYR_SHARE_DIR share/zephyr)
set(ZEPHYR_RACE_DIR ${ZEPHYR_SHARE_DIR}/race)
set(ZEPHYR_DOC_DIR share/doc/zephyr)
# Placeholders on a reserved domain until the project has a home of its own.
set(ZEPHYR_HOMEPAGE https://zephyr.example)
set(ZEPHYR_MAINTAINER "Zephyr developers <dev@zephyr.example>")
if(NOT ZEPHYR_DATA_DIR)
  set(ZEPHYR_DATA_DIR ${CMAKE_BINARY_DIR}/data)
endif()

install(TARGETS zephyr RUNTIME DESTINATION ${ZEPHYR_PROGRAM_DIR})
list(TRANSFORM ZEPHYR_DATA_FILES PREPEND ${ZEPHYR_DATA_DIR}/ OUTPUT_VARIABLE zephyr_data_paths)
install(FILES ${zephyr_data_paths} DESTINATION ${ZEPHYR_SHARE_DIR})

# The race folder holds only relative links, so it stays right wherever the
# prefix is and costs no space. It is made inside the build's data folder,
# so the race can be flown from the build tree the same way before installing.
set(zephyr_race_links ${ZEPHYR_DATA_DIR}/race)
file(REMOVE_RECURSE ${zephyr_race_links})
file(MAKE_DIRECTORY ${zephyr_race_links})
foreach(file IN LISTS ZEPHYR_DATA_FILES)
  if(file STREQUAL "Zephyr.ini")
    file(CREATE_LINK ../Zephyr-race.ini ${zephyr_race_links}/Zephyr.ini SYMBOLIC)
  elseif(NOT file STREQUAL "Zephyr-race.ini")
    file(CREATE_LINK ../${file} ${zephyr_race_links}/${file} SYMBOLIC)
  endif()
endforeach()
install(DIRECTORY ${zephyr_race_links}/ DESTINATION ${ZEPHYR_RACE_DIR})

# Every other site: its own ground, sky and Site.txt, links to the delivered
# aircraft and settings, and a race folder of its own made the same way.
foreach(site IN LISTS ZEPHYR_SITES)
  set(site_folder ${ZEPHYR_DATA_DIR}/sites/${site})
  file(MAKE_DIRECTORY ${site_folder})
  foreach(file IN LISTS ZEPHYR_SHARED_FILES)
    file(CREATE_LINK ../../${file} ${site_folder}/${file} SYMBOLIC)
  endforeach()
  file(REMOVE_RECURSE ${site_folder}/race)
  file(MAKE_DIRECTORY ${site_folder}/race)
  foreach(file IN LISTS ZEPHYR_SITE_FILES ZEPHYR_SHARED_FILES)
    if(file STREQUAL "Zephyr.ini")
      file(CREATE_LINK ../Zephyr-race.ini ${site_folder}/race/Zephyr.ini SYMBOLIC)
    elseif(NOT file STREQUAL "Zephyr-race.ini")
      file(CREATE_LINK ../${file} ${site_folder}/race/${file} SYMBOLIC)
    endif()
  endforeach()
endforeach()
install(DIRECTORY ${ZEPHYR_DATA_DIR}/sites/ DESTINATION ${ZEPHYR_SHARE_DIR}/sites)

# The launcher reaches the program and the data by paths relative to itself,
# so a moved installation still works.
file(RELATIVE_PATH ZEPHYR_LAUNCHER_TO_PREFIX /prefix/${ZEPHYR_LAUNCHER_DIR} /prefix)
configure_file(${CMAKE_SOURCE_DIR}/data-src/zephyr-launcher.sh.in ${CMAKE_BINARY_DIR}/zephyr-launcher.sh @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/zephyr-launcher.sh DESTINATION ${ZEPHYR_LAUNCHER_DIR} RENAME zephyr)

install(FILES ${CMAKE_SOURCE_DIR}/data-src/zephyr.desktop DESTINATION share/applications RENAME ${ZEPHYR_APP_ID}.desktop)
install(FILES ${CMAKE_SOURCE_DIR}/data-src/zephyr.svg DESTINATION share/icons/hicolor/scalable/apps)
# Menus and docks that take no SVG get the icon drawn at the usual sizes.
set(zephyr_icon_files)
foreach(side 48 64 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/${side}x${side}/zephyr.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${side}x${side}
    COMMAND ${ZEPHYR_RSVG_CONVERT} -w ${side} -h ${side} -o ${icon} ${CMAKE_SOURCE_DIR}/data-src/zephyr.svg
    DEPENDS ${CMAKE_SOURCE_DIR}/data-src/zephyr.svg
    VERBATIM)
  install(FILES ${icon} DESTINATION share/icons/hicolor/${side}x${side}/apps)
  list(APPEND zephyr_icon_files ${icon})
endforeach()
add_custom_target(zephyr_icons ALL DEPENDS ${zephyr_icon_files})
configure_file(${CMAKE_SOURCE_DIR}/data-src/zephyr.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ZEPHYR_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${ZEPHYR_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The manual page and the changelog go in compressed, without a time stamp
# in the gzip header, so that two builds of one source give the same package.
# The changelog's entry names the release it is built on (bookworm, trixie).
find_program(ZEPHYR_GZIP gzip REQUIRED)
configure_file(${CMAKE_SOURCE_DIR}/data-src/zephyr.6.in ${CMAKE_BINARY_DIR}/zephyr.6.in @ONLY)
# The KEYS section comes from the key table the program itself reads.
add_executable(zephyr_make_manual ${CMAKE_SOURCE_DIR}/tools/make_manual.cpp ${CMAKE_SOURCE_DIR}/game/key_table.cpp)
target_include_directories(zephyr_make_manual PRIVATE ${CMAKE_SOURCE_DIR})
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zephyr.6
  COMMAND zephyr_make_manual ${CMAKE_BINARY_DIR}/zephyr.6.in ${CMAKE_BINARY_DIR}/zephyr.6
  DEPENDS zephyr_make_manual ${CMAKE_BINARY_DIR}/zephyr.6.in
  COMMENT "Writing the manual page's keys from the key table"
  VERBATIM)
set(ZEPHYR_DISTRIBUTION UNRELEASED)
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release zephyr_codename REGEX "^VERSION_CODENAME=")
  string(REGEX REPLACE "^VERSION_CODENAME=\"?([a-z]+)\"?$" "\\1" zephyr_codename "${zephyr_codename}")
  if(zephyr_codename MATCHES "^[a-z]+$")
    set(ZEPHYR_DISTRIBUTION ${zephyr_codename})
  endif()
endif()
configure_file(${CMAKE_SOURCE_DIR}/data-src/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
set(zephyr_compressed ${CMAKE_BINARY_DIR}/zephyr.6.gz ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/zephyr.6.gz
  COMMAND ${ZEPHYR_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/zephyr.6 > ${CMAKE_BINARY_DIR}/zephyr.6.gz
  DEPENDS ${CMAKE_BINARY_DIR}/zephyr.6
  COMMENT "Compressing the manual page")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${ZEPHYR_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(zephyr_docs ALL DEPENDS ${zephyr_compressed})
install(FILES ${CMAKE_BINARY_DIR}/zephyr.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/data-src/copyright DESTINATION ${ZEPHYR_DOC_DIR})

if(ZEPHYR_TESTS)
  # The launcher's choice of folder and its passing on of arguments, against
  # a program that reports what it was given.
  add_test(NAME launcher COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/launcher_test.sh
    ${CMAKE_BINARY_DIR}/zephyr-launcher.sh ${ZEPHYR_LAUNCHER_DIR} ${ZEPHYR_PROGRAM_DIR} ${ZEPHYR_SHARE_DIR} ${ZEPHYR_RACE_DIR})
  set_tests_properties(launcher PROPERTIES LABELS package TIMEOUT 60)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
