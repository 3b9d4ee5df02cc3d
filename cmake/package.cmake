# The Debian package, made by `cpack -G DEB` from a build configured with
# the prefix /usr (scripts/package.sh does both): zephyr_VERSION_amd64.deb.
# It takes the configured prefix, which the manual page names too.
set(CPACK_PACKAGE_NAME zephyr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zephyr developers")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZEPHYR_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZEPHYR_HOMEPAGE})
# The libraries come from the binary; the font the text is drawn in and the
# OpenGL driver are loaded at run time, so nothing links against them. The
# font is Liberation Sans 2, packaged as fonts-liberation from Debian 13 on and
# as fonts-liberation2 before (on 13 an empty package that pulls in the other).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation (>= 1:2) | fonts-liberation2, libgl1-mesa-dri")
# The message boxes are drawn in the X core fonts; without them a box becomes
# a line on standard error, which a start from the menu never shows.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-base")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "radio-controlled flying wing simulator
Zephyr lets you fly a small radio-controlled model flying wing with the
keyboard or a joystick (a USB transmitter shows up as one), seen from beside
the runway, from the field or from its nose, over a rolling landscape with a
mown flying field.
.
Every flight ends in a judged landing, or in a crash with its cause. In the
pylon race you round two pylons ten times against the clock; touching one
ends the race.")

include(CPack)
