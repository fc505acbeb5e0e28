# The Debian package: the three programs, the menu entry, the icon and the udev rule, installed
# under /usr; the libraries it needs are found from the programs themselves (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnel-controller)
set(CPACK_PACKAGE_VENDOR "Varnel Controller developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Desktop and command-line controller for the VRN10-TH USB temperature and humidity logger")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varnel Controller developers")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Japanese text on screen and the toolkit's own dialogs in Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n")
# Only what the programs need at run time: the tests and benchmarks install nothing.
set(CPACK_STRIP_FILES ON)
include(CPack)
