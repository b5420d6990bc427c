# The Debian package for a lab's computers: `cpack -G DEB` in the build tree
# makes testarion_<version>_<arch>.deb with the editor and its modules
# (installed beside it by app/CMakeLists.txt), the runner, the scan tool when
# it is built, their launchers and the type of .test files, put under /usr
# as the install rules lay them out.

# The scan tool, when this build has one, goes beside the other programs.
if(TARGET testarion-scan)
    install(TARGETS testarion-scan RUNTIME DESTINATION lib/testarion)
    install(CODE [[
        file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
        file(CREATE_LINK ../lib/testarion/testarion-scan
             "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/testarion-scan" SYMBOLIC)
    ]])
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME testarion)
set(CPACK_PACKAGE_VENDOR Testarion)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Testarion <testarion@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Testarion: tests for school, prepared and taken on a computer")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Testarion – program do przygotowywania zestawów testowych.\n"
    "A teacher prepares single-choice tests (.test files) in the editor, prints\n"
    "them or has students take them on the lab's computers in the test runner,\n"
    "which keeps the results in a CSV file beside the test.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps, which reads the modules too (and
# so names OpenCV, Poppler and Qt Charts); what is loaded at run time, and so
# unseen by it, is named here: Qt's platform plugins, the Polish texts of
# Qt's own dialogs, a typeface with the Polish letters, and the type database.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-open-sans | fonts-dejavu-core, shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, desktop-file-utils, xdg-utils")
# The runner is the only program that declares the type of .test files, so
# the desktop opens them with it. The package ships no mimeapps.list: that
# file is the administrator's (dpkg would replace one made by hand), so the
# install rule that sets the default there is left out of the package.
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
# The debugging symbols stay in the build; the lab gets lean programs.
set(CPACK_STRIP_FILES ON)
include(CPack)
