# Sourced by the scripts that take --watch: the windows need a display to show on.

# Ends the script named with status 2 and says why when no display is named.
refuse_watch_without_a_display() {
  [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 0
  echo "$1: --watch needs a display (DISPLAY or WAYLAND_DISPLAY)" >&2
  exit 2
}
