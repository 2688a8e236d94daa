#!/usr/bin/env bash
# Sources quorvane-cli's bash completion and completes command lines the way bash does on Tab:
# subcommands, flags of the subcommand in use, method names, and file names.
#   bash_completion.sh <completion script>
set -uo pipefail
source "$1" || { echo "FAIL: the script does not source"; exit 1; }
complete -p quorvane-cli >/dev/null || { echo "FAIL: no completion for quorvane-cli"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && touch report.txt report.crp 'two words.crp'

status=0
# expect "<command line up to the cursor>" <candidate>...: exactly these candidates, in any order.
expect() {
  local line=$1
  shift
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _quorvane_cli quorvane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local got want
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ')
  want=$(printf '%s\n' "$@" | sort | paste -sd' ')
  if [ "$got" = "$want" ]; then
    echo "ok: '$line' -> $got"
  else
    echo "FAIL: '$line' -> '$got', expected '$want'"
    status=1
  fi
}

expect 'quorvane-cli ' check decrypt encrypt options stats
expect 'quorvane-cli de' decrypt
expect 'quorvane-cli --v' --version
expect 'quorvane-cli decrypt --k' --keep
expect 'quorvane-cli decrypt -q --pass' --password-fd --password-file
expect 'quorvane-cli check --' --help --password-fd --password-file --quiet
expect 'quorvane-cli encrypt --no-' --no-crp --no-hidden --no-wipe
expect 'quorvane-cli encrypt -m M' Maximum
expect 'quorvane-cli stats --' --help --json
# Flags of one subcommand are not offered for another.
expect 'quorvane-cli stats --k'
# After the subcommand, words that are not flags are files.
expect 'quorvane-cli decrypt report.c' report.crp
expect 'quorvane-cli check --quiet t' 'two words.crp'
expect 'quorvane-cli encrypt -o r' report.crp report.txt
exit $status
