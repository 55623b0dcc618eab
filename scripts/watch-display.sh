# Sourced by the scripts that take --watch: the windows need a display to show on.

# How long the display is given to answer, in seconds: one that accepts the
# connection and never answers must not hold the script.
display_answer_wait=5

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
  local status=0
  timeout --kill-after=1 "$display_answer_wait" xdpyinfo >/dev/null 2>&1 || status=$?
  case $status in
  0) return 0 ;;
  124 | 137) echo "$1: --watch needs a display that answers: the display \"$DISPLAY\" did not answer within $display_answer_wait seconds" >&2 ;;
  *) echo "$1: --watch needs a display that answers: the display \"$DISPLAY\" does not answer" >&2 ;;
  esac
  exit 2
}
