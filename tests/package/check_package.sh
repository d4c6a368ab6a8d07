#!/bin/bash
# Packs the Debian package from this build tree, as scripts/package.sh does
# from its own, and checks it as Debian and a desktop would: the control
# fields, the file list, lintian, the fonts it depends on, and the unpacked
# programs, MIME type and menu entry.
# Usage: check_package.sh BUILD_DIR VERSION
set -u
BUILD="$1"; VERSION="$2"
FAILS=0
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }
pass() { echo "ok: $*"; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export HOME="$WORK/home"; mkdir -p "$HOME"

(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1) \
  || { cat "$WORK/cpack.log"; echo "FAIL: cpack"; exit 1; }
DEB="$WORK/out/korvanel_${VERSION}_amd64.deb"
[ -f "$DEB" ] || { ls "$WORK/out"; echo "FAIL: no korvanel_${VERSION}_amd64.deb"; exit 1; }
pass "cpack wrote $(basename "$DEB")"

# Control fields.
field() { dpkg-deb -f "$DEB" "$1"; }
expect_field() {
  local got; got=$(field "$1")
  [ "$got" = "$2" ] && pass "$1: $2" || fail "$1 is '$got', want '$2'"
}
expect_field Package korvanel
expect_field Version "$VERSION"
expect_field Architecture amd64
expect_field Section electronics
expect_field Priority optional
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] && pass "Maintainer: $(field Maintainer)" \
  || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
depends=$(field Depends)
for dep in "libc6 (>= " "libgtkmm-3.0-1v5 (>= " "libgtk-3-0 (>= " "libcairo2 (>= " "libstdc++6 (>= " "libsndfile1 (>= " \
    fonts-liberation fonts-dejavu-core; do
  [[ "$depends" == *"$dep"* ]] || fail "Depends lacks '$dep': $depends"
done
# Nothing of GTK 2 is left: distributions are removing it.
[[ "$depends" =~ gtk2|gtkmm-2|gail ]] && fail "Depends still names GTK 2: $depends"
pass "Depends: $depends"
# The fonts it depends on, alone, as on a fresh minimal machine: fontconfig's
# "sans", which GTK's texts use, must be a sans-serif face. With Liberation
# alone it is Liberation Mono, and every label comes out monospaced.
font_dirs=""
for font in $(grep -o 'fonts-[a-z0-9.+-]*' <<<"$depends"); do
  dirs=$(dpkg -L "$font" 2>/dev/null | grep -E '\.(ttf|otf)$' | xargs -r -n1 dirname | sort -u)
  [ -n "$dirs" ] || fail "$font, which the package depends on, is not installed here (scripts/deps.sh installs it)"
  font_dirs="$font_dirs $dirs"
done
{
  echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd"><fontconfig>'
  for d in $font_dirs; do echo "<dir>$d</dir>"; done
  echo "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include><cachedir>$WORK/fontconfig</cachedir></fontconfig>"
} >"$WORK/fonts.conf"
sans=$(FONTCONFIG_FILE="$WORK/fonts.conf" fc-match -f '%{family[0]}|%{spacing}' sans)
# spacing 100 is fontconfig's monospace; a proportional face has none.
[ -n "$font_dirs" ] && [ "${sans#*|}" != 100 ] && [[ "${sans%%|*}" != *Mono* ]] \
  && pass "with the package's fonts alone, sans is ${sans%%|*}" \
  || fail "with the package's fonts alone, sans is '${sans%%|*}' (spacing '${sans#*|}'), not a sans-serif face"
description=$(field Description)
[ "$(head -1 <<<"$description")" = "bass section designer for active loudspeakers" ] \
  && [ "$(wc -l <<<"$description")" -ge 5 ] && pass "Description: synopsis and extended text" \
  || fail "Description: $description"

# Every file, owned by root, programs executable and nothing else.
expected="./usr/bin/korvanel
./usr/bin/korvanel-cli
./usr/share/applications/org.korvanel.Korvanel.desktop
./usr/share/doc/korvanel/changelog.gz
./usr/share/doc/korvanel/copyright
./usr/share/icons/hicolor/128x128/apps/korvanel.png
./usr/share/icons/hicolor/48x48/apps/korvanel.png
./usr/share/icons/hicolor/scalable/apps/korvanel.svg
./usr/share/man/man1/korvanel-cli.1.gz
./usr/share/man/man1/korvanel.1.gz
./usr/share/metainfo/org.korvanel.Korvanel.metainfo.xml
./usr/share/mime/packages/korvanel.xml"
listing=$(dpkg-deb -c "$DEB")
files=$(awk '$1 ~ /^-/ {print $6}' <<<"$listing" | sort)
[ "$files" = "$(sort <<<"$expected")" ] && pass "the package holds the 12 files expected" \
  || fail "file list differs:"$'\n'"$(diff <(sort <<<"$expected") <(echo "$files"))"
odd=$(awk '$2 != "root/root" || ($1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x") ||
           ($1 ~ /^d/ && $1 != "drwxr-xr-x") {print}' <<<"$listing")
[ -z "$odd" ] && pass "owners and modes" || fail "owners or modes: $odd"
exec_files=$(awk '$1 == "-rwxr-xr-x" {print $6}' <<<"$listing" | sort | tr '\n' ' ')
[ "$exec_files" = "./usr/bin/korvanel ./usr/bin/korvanel-cli " ] && pass "only the programs are executable" \
  || fail "executable: $exec_files"

# lintian: no error; what it still says is printed for the record.
lintian --allow-root --fail-on error --display-info "$DEB" >"$WORK/lintian.log" 2>&1
rc=$?
sed 's/^/  lintian: /' "$WORK/lintian.log"
[ $rc -eq 0 ] && pass "lintian reports no error" || fail "lintian exit status $rc"

# The unpacked programs run, and a desktop given the package's share folder
# opens a parameter file with Korvanel.
ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
# The first line is the version; the second names the sweep's kernel.
got=$("$ROOT/usr/bin/korvanel-cli" --version | head -n 1)
[ "$got" = "korvanel-cli $VERSION" ] && pass "unpacked korvanel-cli --version: $got" || fail "korvanel-cli --version: '$got'"
needed=$(objdump -p "$ROOT/usr/bin/korvanel" | awk '$1 == "NEEDED" {print $2}' | tr '\n' ' ')
[[ "$needed" == *libgtk-3.so.0* && "$needed" == *libgtkmm-3.0.so* && ! "$needed" =~ gtk-x11-2|gtkmm-2|gdk-x11-2 ]] \
  && pass "korvanel links GTK 3 and nothing of GTK 2" || fail "korvanel links: $needed"
got=$(DISPLAY= "$ROOT/usr/bin/korvanel" --version)
[ "$got" = "korvanel $VERSION" ] && pass "unpacked korvanel --version: $got" || fail "korvanel --version: '$got'"
"$ROOT/usr/bin/korvanel-cli" --set Bl=12.5 --derived | grep -q $'^Qtc\t' && pass "unpacked korvanel-cli computes" \
  || fail "unpacked korvanel-cli --derived"
for page in korvanel korvanel-cli; do
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$ROOT/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] && pass "installed $page.1.gz reads without warnings" || fail "$page.1.gz: $warnings"
done
update-mime-database "$ROOT/usr/share/mime" >/dev/null 2>&1
update-desktop-database "$ROOT/usr/share/applications" >/dev/null 2>&1
opener=$(PATH="$ROOT/usr/bin:$PATH" XDG_DATA_DIRS="$ROOT/usr/share" XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" \
  /usr/bin/python3 -c '
from gi.repository import Gio
kind, _ = Gio.content_type_guess("design.param", None)
app = Gio.AppInfo.get_default_for_type(kind, False)
print(kind, app.get_id() if app else "-", app.get_commandline() if app else "-")' 2>&1)
[ "$opener" = "application/x-korvanel-param org.korvanel.Korvanel.desktop korvanel %f" ] \
  && pass "design.param opens with: $opener" || fail "design.param: $opener"

[ "$FAILS" -eq 0 ] || { echo "$FAILS failure(s)"; exit 1; }
