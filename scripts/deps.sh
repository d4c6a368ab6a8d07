#!/bin/sh
# Installs the Debian packages Korvanel needs, only those that are missing.
# Usage: scripts/deps.sh [build|package|test]
set -e
PKGS="cmake g++ make pkg-config libgtest-dev libbenchmark-dev libeigen3-dev nlohmann-json3-dev libsndfile1-dev libgtkmm-3.0-dev libcairo2-dev fonts-liberation fonts-dejavu-core"
# The package: Debian's build flags and dpkg-shlibdeps, file for CPack, the
# icon's converter.
if [ "$1" = package ] || [ "$1" = test ]; then
  PKGS="$PKGS dpkg-dev file librsvg2-bin"
fi
# The tests also check the package and the desktop files with Debian's and
# freedesktop.org's own checkers.
if [ "$1" = test ]; then
  PKGS="$PKGS lintian desktop-file-utils appstream man-db shared-mime-info fontconfig"
  # ngspice runs the netlist decks korvanel-cli writes.
  PKGS="$PKGS ngspice"
  PKGS="$PKGS xvfb xdotool x11-utils imagemagick clang libclang-rt-14-dev dbus at-spi2-core python3-gi gir1.2-atspi-2.0 libatk-adaptor"
  # The desktop program natively under Wayland: a headless weston, and its
  # headers for the module that gives that weston a pointer and keyboard.
  PKGS="$PKGS weston libweston-10-dev"
fi
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "== Installing the Debian packages Korvanel needs; on a fresh machine this takes a few minutes:"
echo "  $missing"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y $missing
echo "== Packages installed"
