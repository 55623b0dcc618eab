# Sourced by the script tests: a script's usage as it should print it, its
# opening comment less the '#' marks.
script_usage() { awk 'NR == 1 { next } !/^#/ { exit } { sub(/^# ?/, ""); print }' "$1"; }
