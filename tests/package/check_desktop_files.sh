#!/bin/bash
# The desktop entry, the AppStream metainfo, the MIME type and the manual
# pages, checked with the tools that desktops and Debian read them with; and
# each program's manual documents every option its --help lists.
# Usage: check_desktop_files.sh DATA_SOURCE_DIR DATA_BUILD_DIR KORVANEL KORVANEL_CLI
set -u
SRC="$1"; BIN="$2"; APP="$3"; CLI="$4"
FAILS=0
fail() { echo "FAIL: $*"; FAILS=$((FAILS + 1)); }
pass() { echo "ok: $*"; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
ID=org.korvanel.Korvanel
TYPE=application/x-korvanel-param

out=$(desktop-file-validate "$SRC/$ID.desktop" 2>&1)
[ $? -eq 0 ] && [ -z "$out" ] && pass "desktop-file-validate" || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$SRC/$ID.metainfo.xml" 2>&1) && pass "appstreamcli validate" \
  || fail "appstreamcli validate: $out"

# Double-clicking a parameter file needs the three to name one type.
grep -qx "MimeType=$TYPE;" "$SRC/$ID.desktop" && grep -q '^Exec=korvanel %f$' "$SRC/$ID.desktop" \
  && grep -q "<mediatype>$TYPE</mediatype>" "$SRC/$ID.metainfo.xml" \
  && grep -q "<mime-type type=\"$TYPE\">" "$SRC/korvanel-param.xml" \
  && pass "entry, metainfo and MIME type name $TYPE" || fail "the files name different types"
# shared-mime-info's own compiler takes the type and its glob.
mkdir -p "$WORK/mime/packages"
cp "$SRC/korvanel-param.xml" "$WORK/mime/packages/"
out=$(XDG_DATA_DIRS="$WORK" update-mime-database "$WORK/mime" 2>&1)
if [ -z "$out" ] && grep -qx "$TYPE" "$WORK/mime/types" && grep -q ":$TYPE:\*\.param$" "$WORK/mime/globs2"; then
  pass "update-mime-database compiles $TYPE for *.param"
else
  fail "update-mime-database: $out"
fi

# The manuals: no warnings from man; the sections a user looks for; every
# option of --help as an item of its own.
options_of_help() { "$1" --help | grep -oE '^  --[a-z-]+' | sed 's/^  //' | sort -u; }
options_of_page() {
  MANWIDTH=200 man --nh --nj -E UTF-8 -l "$1" 2>/dev/null | grep -oE '^ {7}--[a-z-]+' | sed 's/^ *//' | sort -u
}
for page in korvanel korvanel-cli; do
  file="$BIN/man/$page.1"
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] && pass "$page.1: man --warnings is silent" || fail "$page.1: $warnings"
  text=$(MANWIDTH=200 man -E UTF-8 -l "$file" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "$page.1 has no section $section"
  done
  program="$APP"; [ "$page" = korvanel-cli ] && program="$CLI"
  missing=$(comm -23 <(options_of_help "$program") <(options_of_page "$file") | tr '\n' ' ')
  [ -z "$missing" ] && pass "$page.1 documents every option of --help" || fail "$page.1 lacks: $missing"
done
# And nothing the program does not take.
extra=$(comm -13 <(options_of_help "$CLI") <(options_of_page "$BIN/man/korvanel-cli.1") | tr '\n' ' ')
[ -z "$extra" ] && pass "korvanel-cli.1 documents no option --help lacks" || fail "korvanel-cli.1 has extra: $extra"

[ "$FAILS" -eq 0 ] || { echo "$FAILS failure(s)"; exit 1; }
