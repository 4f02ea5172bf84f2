# The Debian package, made from the install rules: `cpack -G DEB` in the build folder gives
# qv418n_<version>_<arch>.deb.

set(QV_MAINTAINER "QV418N developers <qv418n@example.org>"
    CACHE STRING "Maintainer of the Debian package, \"Name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qv418n)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QV418N developers")
set(CPACK_PACKAGE_CONTACT "${QV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control program for the QV418N audio processor")
set(CPACK_PACKAGE_DESCRIPTION
    "QV418N reads the complete state of a two-input, two-output digital audio\n"
    "processor, shows it on three pages and writes every change back to the\n"
    "processor: per-output equalisers, crossovers and limiters, input routing,\n"
    "the feedback suppressor, mode memories and presets kept on the computer.\n"
    "It links over USB, a serial or Bluetooth serial port, or Wi-Fi.\n"
    "\n"
    "The package holds the desktop program (qv418n), a command-line client\n"
    "(qv418n-cli) and a virtual processor for trying them without hardware\n"
    "(qv418n-sim), with a udev rule that lets the logged-in user open the\n"
    "processor's USB device.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The libraries (Qt 6 widgets and network, hidapi, the C++ runtime) come from dpkg-shlibdeps;
# what the programs load or draw with at run time is named here: Qt's platform plugins (only
# recommended by Qt itself) and the fonts the skin's font names are mapped onto.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
