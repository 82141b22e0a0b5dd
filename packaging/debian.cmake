# `cpack -G DEB` in the build folder: a Debian package of everything that
# `cmake --install` installs, its dependencies computed from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sprintova)
set(CPACK_PACKAGE_VENDOR "Sprintova")
set(CPACK_PACKAGE_CONTACT "Sprintova <${SPRINTOVA_CONTACT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "From two elapsed times of one drag-strip run, Sprintova estimates the\n\
whole pass: times and speeds at 60 ft, 330 ft, 1/8 mile, 1000 ft and 1/4 mile,\n\
trap speeds, times from rest to 15..140 mph and G at 60 mph. sprintova is the\n\
interactive full-screen program; sprintova-slips does the same for a whole log\n\
of time slips.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# which cpack runs on the binaries: file to tell them apart, dpkg-shlibdeps
# for the libraries they need.
sprintova_require(file find_program SPRINTOVA_FILE_PROGRAM file)
sprintova_require(dpkg-dev find_program SPRINTOVA_DPKG_SHLIBDEPS dpkg-shlibdeps)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
