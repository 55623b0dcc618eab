# Sourced by the script tests that need an X server of their own: a virtual
# one on the first free display number, on a local socket only.

# Starts it, its log in the folder given; sets private_display (":N") and
# private_display_pid, which the caller ends. Returns 1 when it does not start.
start_private_display() {
  local folder=$1
  # Xvfb names its display on the pipe once it takes connections; a server
  # that ends first closes the pipe unnamed.
  mkfifo "$folder/display-number"
  Xvfb -displayfd 3 -nolisten tcp 3>"$folder/display-number" >"$folder/xvfb.log" 2>&1 &
  private_display_pid=$!
  local number
  if ! read -r number <"$folder/display-number"; then
    echo "no virtual X server started:" >&2
    cat "$folder/xvfb.log" >&2
    return 1
  fi
  private_display=:$number
}
