# cpack -G DEB: a Debian package of what `cmake --install` puts in place, under /usr. Its dependencies are
# read by dpkg-shlibdeps from the shared libraries the binaries actually link. Package a Release build: a
# sanitizer build would depend on the sanitizer runtimes.
set(QMT_PACKAGE_MAINTAINER "QMT_Driver developers <qmt-driver@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qmt-driver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${QMT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration and tuning tool for the QMT brushless gimbal motor driver")
# Lines of at most 80 characters, as Debian's policy asks of a package description.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "QMT_Driver talks to a QMT gimbal motor driver over a serial port, directly\n"
    "or through a Navrix stabiliser controller. It shows live telemetry, reads,\n"
    "edits and writes the driver's configuration, saves and loads backup files\n"
    "(.qmt, .qms), runs motor tests, and plots the axis rate and error of a motor\n"
    "while its gains are stepped; traces are saved as tuning files (.qtf).\n"
    "qmt-cli does the work with a driver on the command line: configuration read,\n"
    "write and backup, telemetry logs and the conversion of raw captures. The\n"
    "package also holds qmt-sim, a simulated driver on a pseudo-terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Staged through DESTDIR, so that the install step leaves the desktop's databases to the package's triggers;
# staged that way, the package's prefix is CPACK_INSTALL_PREFIX.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
