# Sourced by the tests that serve on the suite's server port 28410. This
# checkout's tests take the port in turn, so a bind to it that fails means
# that another program holds it: one on the machine that is no part of this
# build (a second checkout's tests, a server a user started) skips the test,
# saying so; a program of this build (a server an earlier test left running)
# fails it.

# The exit code that ctest takes as a skip.
readonly port_held_skip=77
readonly port_held_text='bind to port 28410: Address already in use'

# The listeners on 28410 as ss shows them, with their programs where this
# user may see them.
port_holders() {
  if command -v ss >/dev/null; then ss -Hltnp 'sport = :28410' 2>/dev/null; fi
}

# Ends with 0 where a program of the build's folder given, or a copy of one,
# holds the port, and says which.
port_held_by_this_build() {
  local bin=$1 pid program
  for pid in $(port_holders | grep -o 'pid=[0-9]*' | cut -d= -f2 | sort -u); do
    for program in "$bin"/*; do
      [ -f "$program" ] && [ -x "$program" ] || continue
      if cmp -s "/proc/$pid/exe" "$program"; then
        echo "process $pid, a copy of this build's $program, holds port 28410: a run before left it" >&2
        return 0
      fi
    done
  done
  return 1
}

# Where the output in the file says the bind to 28410 failed: fails the test
# where a program of the build's folder given holds the port, else skips it.
skip_where_port_held() {
  local said=$1 bin=$2
  grep -q "$port_held_text" "$said" || return 0
  port_held_by_this_build "$bin" && exit 1
  local holder
  holder=$(port_holders | head -n 1)
  echo "skipped: another program on this machine holds port 28410${holder:+: $holder}"
  exit "$port_held_skip"
}
