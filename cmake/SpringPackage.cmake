# The Debian package of the host with the spring library: everything `cmake --install` lays under the
# prefix, installed under /usr. Library dependencies are read from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tvhost)
set(CPACK_PACKAGE_VENDOR "Torsion spring design")
set(CPACK_PACKAGE_CONTACT "Torsion spring design <springs@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "CAD host with the torsion spring design library")
set(CPACK_PACKAGE_DESCRIPTION
  "A small CAD host (drawings, part models, DXF, SVG and PDF export) with an add-on library that designs\n\
and checks cylindrical torsion springs: calculation wizard, calculation report, drawings and part model.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The host's own modules are found through $ORIGIN; dpkg-shlibdeps is told where they lie in the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-Linux/usr/${SPRING_INSTALL_ROOT}/host)
# Loaded at run time rather than linked: Qt's Russian texts, the fonts of the sheets and drawings, and the
# desktop's caches of document types and applications (their triggers pick up our files).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
# A root run from the installation leaves the exchange file and the dictionary there; removing the package
# takes them too.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/install/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
