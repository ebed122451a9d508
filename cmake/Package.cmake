# The Debian package: `cpack -G DEB` in the build folder makes zelkra15puzzle_<version>_<arch>.deb,
# which installs what cmake/Install.cmake lists under /usr, so FFmpeg, melt, GStreamer, Kdenlive and
# Shotcut from Debian find the effect with no further step. Its dependencies come from
# dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME zelkra15puzzle)
set(CPACK_PACKAGE_VENDOR Zelkra15puzzle)
set(CPACK_PACKAGE_CONTACT "Zelkra15puzzle <zelkra15puzzle@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sliding-tile puzzle video effect for FFmpeg, MLT, Kdenlive, Shotcut and GStreamer")
set(CPACK_PACKAGE_DESCRIPTION
    "The Zelkra15puzzle effect as frei0r modules (a filter and a two-input mixer) with their descriptions for MLT, Kdenlive and Shotcut, and fxhost, the command line that renders the After Effects plug-in.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
