#!/bin/bash
# The program natively under Wayland, with no X server: a headless weston of
# its own at output scale 1, then at scale 2, and the program on it with
# GDK_BACKEND=wayland and no DISPLAY. Driven as a person would: the pointer
# and keyboard of the seat that weston_input.so gives the compositor, the
# accessibility layer to find the widgets and read them, weston's
# screenshooter for the pictures.
# Usage: wayland_e2e.sh KORVANEL_BINARY WESTON_INPUT_MODULE SHOT_DIR
set -u
APP="$1"; export WESTON_INPUT_MODULE="$2"; SHOTS="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
# The session bus, and the accessibility bus that it starts, live in our own
# work folder: their environment is the one dbus-run-session starts with.
# With the caller's HOME and no runtime folder (CI, as root), every test's
# accessibility bus would have its socket at ~/.cache/at-spi/bus, where
# another test's bus replaces it or its end removes it.
if [ -z "${KORVANEL_E2E_BUS:-}" ]; then
  WORK="$(mktemp -d)"
  mkdir -p "$WORK/home" "$WORK/xdg" && chmod 0700 "$WORK/xdg"
  unset XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME
  KORVANEL_E2E_BUS="$WORK" HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/xdg" exec dbus-run-session -- "$0" "$@"
fi
WORK="$KORVANEL_E2E_BUS"
. "$HERE/e2e_lib.sh"
. "$HERE/weston.sh"
# GTK 3 carries its own accessibility bridge: no GTK 2 modules, and nothing
# from the caller's environment that turns the bridge off.
unset GTK_MODULES NO_AT_BRIDGE
export GDK_BACKEND=wayland
TITLE="Korvanel V 1.0 .... Defaults"

mkdir -p "$SHOTS"; : >"$SHOTS/a11y.log"
APP_PID=""; WESTON_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
  stop_weston
  rm -rf "$WORK"
}
trap cleanup EXIT
cd "$WORK" || exit 1
print_logs() { tail -40 "$WORK/app.log"; tail -20 "$WORK/pass/weston.log"; }

a11y() { /usr/bin/python3 "$HERE/a11y_drive.py" "$@" 2>>"$SHOTS/a11y.log"; }
input() { /usr/bin/python3 "$HERE/weston_input.py" "$@"; }
# The compositor's "ID X Y" of the window of size $1 x $2 titled $3.
wl_window() {
  input windows | while read -r id x y w h t; do
    [ "$w $h" = "$1 $2" ] && [ "$t" = "$3" ] && { echo "$id $x $y"; break; }
  done
}
# Clicks the middle of the widget named $1 with the pointer ($2: the button);
# --width N first picks the window whose contents are N wide. The pointer
# then goes to the output's corner, off every window: the plot draws a
# cursor under it, and buttons light up.
press() {
  local sel=() px py pw ph ptitle wid wx wy
  if [ "$1" = --width ]; then sel=(--width "$2"); shift 2; fi
  read -r px py pw ph ptitle <<<"$(a11y "${sel[@]}" point "$1")"
  [ -n "${ptitle:-}" ] || return 1
  read -r wid wx wy <<<"$(wl_window "$pw" "$ph" "$ptitle")"
  [ -n "${wid:-}" ] || return 1
  input click $((wx + px)) $((wy + py)) "${2:-left}"
  input motion $((WESTON_W - 1)) $((WESTON_H - 1))
}
# Polls for up to $1 seconds until the command after it succeeds.
within() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -ge $deadline ] && return 1; sleep 0.2; done
}
# The plot, from the output, in device pixels.
plot_shot() { weston_shot "$SHOTS/$1.png" $((GX + PX)) $((GY + PY)) "$PW" "$PH"; }
magenta_shown() { plot_shot "$1"; [ "$(count_color "$1" FF00FF)" -gt $((500 * S * S)) ]; }
pictures_differ() {
  plot_shot "$2"
  local d; d=$(compare -metric AE "$SHOTS/$1.png" "$SHOTS/$2.png" null: 2>&1)
  [ "${d%% *}" -gt 50 ] 2>/dev/null
}
both_windows() {
  [ "$(a11y --width 378 windows | awk '{print $3 "x" $4}')" = 378x688 ] &&
    a11y --width 1000 windows | awk '$4 > 700 {ok = 1} END {exit !ok}'
}
entry_is() { [ "$(a11y text "$1")" = "$2" ]; }
menu_has() { a11y list "menu item" | grep -qxF "$1"; }
menu_closed() { [ -z "$(a11y list "menu item")" ]; }
app_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
main_window_or_end() { app_ended || a11y wait-window "^Korvanel V 1\.0 \.\.\.\. Defaults$" 1 >/dev/null; }
# The program is a client of our compositor's socket: a connection accepted
# on it (local address the socket's path) whose other end is the program's.
on_our_socket() {
  local peers mine
  peers=$(ss -xpH | awk -v p="$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" '$5 == p {print $8}')
  mine=$(ss -xpH | awk -v pid="pid=$APP_PID," 'index($0, pid) {print $6}')
  [ -n "$peers" ] && [ -n "$(comm -12 <(sort <<<"$peers") <(sort <<<"$mine"))" ]
}

for S in 1 2; do
  echo "== output scale $S"
  rm -rf "$WORK/pass"; mkdir -p "$WORK/pass"
  start_weston "$WORK/pass" "$S" || { fail "scale $S: weston did not start"; continue; }
  : >"$WORK/app.log"
  start_app
  if ! within 30 main_window_or_end || app_ended; then
    fail "scale $S: no main window"; print_logs
    kill "$APP_PID" 2>/dev/null; wait "$APP_PID"; APP_PID=""; stop_weston; continue
  fi
  tr '\0' '\n' <"/proc/$APP_PID/environ" | grep -q '^DISPLAY=' && fail "scale $S: the program has a DISPLAY"
  within 5 on_our_socket && pass "scale $S: a Wayland client of our compositor" \
    || fail "scale $S: the program is not connected to $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
  # The graph window takes its size after the first grid.
  if within 10 both_windows; then
    pass "scale $S: main window 378 x 688, graph window 1000 wide with its strip"
  else
    fail "scale $S: windows $(a11y windows | tr '\n' ';')"
  fi
  # Side by side, the plot in full view.
  read -r _ _ _ _ MW MH _ <<<"$(a11y --width 378 windows)"
  read -r _ _ _ _ GW GH _ <<<"$(a11y --width 1000 windows)"
  read -r MAIN _ _ <<<"$(wl_window "${MW:-0}" "${MH:-0}" "$TITLE")"
  read -r GRAPH _ _ <<<"$(wl_window "${GW:-0}" "${GH:-0}" "$TITLE")"
  if [ -z "${MAIN:-}" ] || [ -z "${GRAPH:-}" ]; then
    fail "scale $S: the compositor's windows: $(input windows | tr '\n' ';')"; print_logs
    kill "$APP_PID" 2>/dev/null; wait "$APP_PID"; APP_PID=""; stop_weston; continue
  fi
  input move "$MAIN" $((WESTON_W - MW - 10)) 10
  input move "$GRAPH" 10 10
  input motion $((WESTON_W - 1)) $((WESTON_H - 1))
  read -r _ GX GY <<<"$(wl_window "$GW" "$GH" "$TITLE")"
  read -r PX PY PW PH <<<"$(a11y --width 1000 box Graph)"
  [ "$PW $PH" = "1000 700" ] && pass "scale $S: plot 1000 x 700" || fail "scale $S: plot $PW x $PH"

  weston_shot "$SHOTS/s${S}_desktop.png"
  [ "$(identify -format %wx%h "$SHOTS/s${S}_desktop.png")" = "$((WESTON_W * S))x$((WESTON_H * S))" ] \
    && pass "scale $S: screenshot in device pixels" || fail "scale $S: screenshot $(identify -format %wx%h "$SHOTS/s${S}_desktop.png")"
  plot_shot "s${S}_start"
  # Black background, white decade line at x 343; a line one unit wide is
  # $S device pixels wide.
  expect_pixel "s${S}_start" $((100 * S)) $((5 * S)) 000000 "scale $S: background black"
  expect_pixel "s${S}_start" $((343 * S)) $((300 * S)) FFFFFF "scale $S: frequency line x=343"
  expect_pixel "s${S}_start" $((343 * S + S - 1)) $((300 * S)) FFFFFF "scale $S: frequency line $S device pixel(s) wide"

  # Ticking "Z Spkr in Air" with the pointer draws magenta traces.
  press --width 378 "Z Spkr in Air"
  if within 5 magenta_shown "s${S}_zspkr"; then
    pass "scale $S: magenta traces ($(count_color "s${S}_zspkr" FF00FF) device pixels)"
  else
    fail "scale $S: magenta traces: $(count_color "s${S}_zspkr" FF00FF) pixels"
  fi
  a11y state "Z Spkr in Air" | grep -qw checked && pass "scale $S: Z Spkr in Air checked" \
    || fail "scale $S: Z Spkr in Air: $(a11y state "Z Spkr in Air")"

  # Typing a voice-coil resistance and pressing "ReCalculate" changes the picture.
  press --width 378 TbxRe
  input key ctrl+a
  input type 6.5
  within 5 entry_is TbxRe 6.5 && pass "scale $S: typed 6.5 into TbxRe" || fail "scale $S: TbxRe reads '$(a11y text TbxRe)'"
  plot_shot "s${S}_before_recalc"
  press --width 378 ReCalculate
  if within 5 pictures_differ "s${S}_before_recalc" "s${S}_recalc"; then
    pass "scale $S: recalculated picture differs"
  else
    fail "scale $S: picture unchanged after ReCalculate"
  fi

  # "More..." pops the plot's menu up; Escape closes it.
  press --width 1000 "More..."
  if within 5 menu_has "Hold as Reference"; then
    menu_has "Save Picture As..." && pass "scale $S: the plot's menu by More..." \
      || fail "scale $S: menu items: $(a11y list "menu item" | tr '\n' ';')"
    weston_shot "$SHOTS/s${S}_menu.png"
    input key Escape
    within 5 menu_closed && pass "scale $S: Escape closes the menu" || fail "scale $S: menu still open after Escape"
  else
    fail "scale $S: no menu after More...: $(a11y list "menu item" | tr '\n' ';')"
  fi

  # Until a dialog has come and gone, the toolkit logs no criticals; after
  # one, GTK 3.24's accessibility bridge logs some of its own whenever a new
  # accessibility client loads the program's objects.
  n=$(grep -c CRITICAL "$WORK/app.log")
  [ "$n" = 0 ] && pass "scale $S: no criticals" || fail "scale $S: $n criticals:"$'\n'"$(grep -m5 CRITICAL "$WORK/app.log")"

  # An accelerator: Ctrl+E on the graph window (focused by a click on its
  # title bar) opens "Export Curves As...".
  input click $((GX + GW / 2)) $((GY + 8))
  input key ctrl+e
  if a11y wait-window "^Export Curves As" 10 >/dev/null; then
    pass "scale $S: Ctrl+E opens Export Curves As"
    input key Escape
    a11y wait-gone "^Export Curves As" 10 && pass "scale $S: Escape cancels it" || fail "scale $S: export dialog still open"
  else
    fail "scale $S: Ctrl+E opened no export dialog"
  fi

  # "Open..." on the design typed into asks first; after "Discard Changes"
  # it brings up the file chooser; its Cancel button closes it.
  press --width 378 "Open..."
  if a11y wait-window "^Korvanel$" 10 >/dev/null; then
    pass "scale $S: Open... on a changed design asks first"
    press "Discard Changes"
  else
    fail "scale $S: no question before Open..."
  fi
  if a11y wait-window "^Open$" 10 >/dev/null; then
    pass "scale $S: Open... opens the file chooser"
    sleep 0.5  # its file list fills in; only for the picture
    weston_shot "$SHOTS/s${S}_open.png"
    press Cancel
    a11y wait-gone "^Open$" 10 && pass "scale $S: Cancel closes it" || fail "scale $S: file chooser still open"
  else
    fail "scale $S: no file chooser"
  fi

  # The main window's close button in its title bar asks about the changed
  # design; "Close without Saving" ends the program.
  press --width 378 Close
  if a11y wait-window "^Korvanel$" 10 >/dev/null; then
    press "Close without Saving"
  else
    fail "scale $S: no question before closing"
  fi
  if within 10 app_ended; then
    # The exit status also carries a sanitizer's report in the sanitizer build.
    wait "$APP_PID"; APP_STATUS=$?; APP_PID=""
    [ "$APP_STATUS" = 0 ] && pass "scale $S: program ended" || fail "scale $S: status $APP_STATUS:"$'\n'"$(tail -30 "$WORK/app.log")"
  else
    fail "scale $S: program still running after its close button"
    kill "$APP_PID"; wait "$APP_PID" 2>/dev/null; APP_PID=""
  fi
  cp "$WORK/app.log" "$SHOTS/s${S}_app.log"
  stop_weston
done
echo "$FAILS failure(s); screenshots in $SHOTS"
[ "$FAILS" = 0 ]
