# The Debian package (cpack -G DEB in the build folder; scripts/package.sh). Installed under /usr:
# the programs in bin, the module in ZANTO_INSTALL_MODULE_DIR (where the client looks for it), the
# sounds in share/zanto/sons, the manual pages, the desktop entry and the icon. The translations
# are inside the module; the demo database is created on first use, as from the build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zanto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zanto ERP maintainers <erp@zanto.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pH entry module of the plant ERP, with its client shell and tools")
set(CPACK_PACKAGE_DESCRIPTION "The pH entry module of a meat-packing plant's ERP, the desktop client that loads it, \
the reference database tool, a technician's device tool, simulated devices and a capture label printer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the programs link (Qt, SQLite, libsodium, CUPS, libpq, libzint) are found by
# dpkg-shlibdeps; the SQL drivers are plug-ins that Qt loads by name, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql")
# Qt's own texts (standard buttons) in Portuguese and Spanish.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
