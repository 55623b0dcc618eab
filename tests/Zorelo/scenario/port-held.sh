# Sourced by the tests that serve on the suite's server port 28410. This
# checkout's tests take the port in turn, so a bind to it that fails means
# that another program on the machine holds it (a second checkout's tests, a
# server a user started): the test is skipped, saying so.

# The exit code that ctest takes as a skip.
readonly port_held_skip=77

# Skips the test where the output in the file says the bind to 28410 failed.
skip_where_port_held() {
  grep -q 'bind to port 28410: Address already in use' "$1" || return 0
  local holder=
  if command -v ss >/dev/null; then holder=$(ss -Hltnp 'sport = :28410' 2>/dev/null | head -n 1); fi
  echo "skipped: another program on this machine holds port 28410${holder:+: $holder}"
  exit "$port_held_skip"
}
