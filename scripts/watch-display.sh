# Sourced by the scripts that take --watch: the windows need a display to show on.

# How long the display is given to answer, in seconds: one that accepts the
# connection and never answers must not hold the script.
display_answer_wait=5

# Ends the script named with status 2 and says why when no display is named,
# or when the display named does not answer: an X display is asked with
# xdpyinfo; a Wayland display, named alone, must take a connection on its
# socket (asked with perl, which every Debian system has).
refuse_watch_without_a_display() {
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "$1: --watch needs a display (DISPLAY or WAYLAND_DISPLAY)" >&2
    exit 2
  fi
  local display ask socket=
  if [ -n "${DISPLAY:-}" ]; then
    display=$DISPLAY
    if ! command -v xdpyinfo >/dev/null; then
      echo "$1: --watch cannot check that the display \"$display\" answers: xdpyinfo is missing (install x11-utils, as scripts/setup does)" >&2
      exit 2
    fi
    ask=(xdpyinfo)
  else
    display=$WAYLAND_DISPLAY
    socket=$display
    if [[ $socket != /* ]]; then
      if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        echo "$1: --watch cannot find the display \"$display\": XDG_RUNTIME_DIR, the folder of its socket, is not set" >&2
        exit 2
      fi
      socket=$XDG_RUNTIME_DIR/$display
    fi
    ask=(perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Peer => $ARGV[0]) or exit 1' "$socket")
  fi
  local status=0
  timeout --kill-after=1 "$display_answer_wait" "${ask[@]}" >/dev/null 2>&1 || status=$?
  case $status in
  0) return 0 ;;
  124 | 137) echo "$1: --watch needs a display that answers: the display \"$display\" did not answer within $display_answer_wait seconds" >&2 ;;
  *) echo "$1: --watch needs a display that answers: the display \"$display\" does not answer${socket:+ (nothing takes a connection at $socket)}" >&2 ;;
  esac
  exit 2
}
