# Sourced first by the end-to-end scripts that read the program through the
# accessibility layer: e2e_own_bus "$0" "$@" runs the script again inside a
# session bus of its own, whose accessibility bus keeps its socket in a folder
# of its own. With the caller's HOME and no runtime folder (CI, as root) every
# test's bus would put it at ~/.cache/at-spi/bus, where another run replaces
# it or its end removes it.
e2e_own_bus() {
  if [ -z "${KORVANEL_E2E_BUS:-}" ]; then
    local bus_dir rc
    bus_dir="$(mktemp -d)"; chmod 0700 "$bus_dir"
    unset XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME
    KORVANEL_E2E_BUS=1 HOME="$bus_dir" XDG_RUNTIME_DIR="$bus_dir" dbus-run-session -- "$@"
    rc=$?; rm -rf "$bus_dir"; exit $rc
  fi
  # GTK 3 talks to the accessibility bus by itself, as in a desktop session.
  unset NO_AT_BRIDGE
}
