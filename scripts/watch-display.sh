# Sourced by the scripts that take --watch: the windows need a display to show on.

# Ends the script named with status 2 and says why when no display is named,
# or when the X display named does not answer (asked with xdpyinfo).
refuse_watch_without_a_display() {
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "$1: --watch needs a display (DISPLAY or WAYLAND_DISPLAY)" >&2
    exit 2
  fi
  [ -n "${DISPLAY:-}" ] || return 0
  if ! command -v xdpyinfo >/dev/null; then
    echo "$1: --watch cannot check that the display \"$DISPLAY\" answers: xdpyinfo is missing (install x11-utils, as scripts/setup does)" >&2
    exit 2
  fi
  xdpyinfo >/dev/null 2>&1 && return 0
  echo "$1: --watch needs a display that answers: the display \"$DISPLAY\" does not answer" >&2
  exit 2
}
