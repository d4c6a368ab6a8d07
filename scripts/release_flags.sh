# Sourced by the scripts that build what users run: Debian's build flags with
# all its hardening (stack protector, fortified functions, read-only
# relocations bound at load time), so the tested build and the package's are
# built alike. CMake's Release flags come after these, so -O3 stands.
KORVANEL_CXXFLAGS="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS) $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)"
KORVANEL_LDFLAGS="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
