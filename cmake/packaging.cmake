# The Debian package, built by CPack from the install rules: both programs
# and the desktop files of data/. scripts/package.sh builds it; the tests
# build it from their own tree and check it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvanel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korvanel developers")
set(CPACK_PACKAGE_CONTACT "Korvanel maintainers <maintainers@users.noreply.c-seed-3a390d5a.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Whatever the umask of the machine that builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The graph's and the windows' text is laid out for Liberation Sans. DejaVu
# gives fontconfig's "sans", which GTK uses, a sans-serif face: with
# Liberation alone it resolves to Liberation Mono.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bass section designer for active loudspeakers")
# CPack puts the summary on the first line, this text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Korvanel tunes the bass section of an active loudspeaker: a woofer in a
closed box, a Low-Up shelving filter and a gyrator-based compensator in
front of the power amplifier, and a Zobel network across the speaker.
The designer types the driver's and the networks' values, sees the derived
values at once and gets twelve amplitude and phase curves on a logarithmic
graph, with a cursor readout, a reference design, FRD and ZMA measurements,
a driver fit to a measured impedance and an optimiser for the networks'
component values.
.
The command-line program korvanel-cli computes the same designs without a
window.")
include(CPack)
