# Sourced by the scripts before they change folder: a script's usage is its
# opening comment, read from the script itself.

script_file=$(cd "$(dirname "$0")" && pwd)/${0##*/}

# The opening comment of the running script, less its '#' marks.
usage() { sed -n '1d; /^#/!q; s/^# \{0,1\}//p' "$script_file"; }

# Ends the script with status 2, saying what was wrong, then its usage, on
# standard error.
refuse_arguments() {
  echo "${script_file##*/}: $1" >&2
  usage >&2
  exit 2
}

# Answers an argument that the script does not take: --help with the usage
# and status 0, anything else with a refusal.
answer_other_argument() {
  case "$1" in
  --help) usage; exit 0 ;;
  -*) refuse_arguments "unknown option $1" ;;
  *) refuse_arguments "unexpected argument $1" ;;
  esac
}
