#!/usr/bin/env bash
# Sources quorvane-cli's bash completion and completes command lines the way bash does on Tab:
# subcommands, flags of the subcommand in use, method names, and file names.
# With the program, the long flags offered for each subcommand are exactly those its --help
# lists, so the completion cannot fall behind the program.
#   bash_completion.sh <completion script> [quorvane-cli]
set -uo pipefail
program=${2:+$(realpath "$2")}
source "$1" || { echo "FAIL: the script does not source"; exit 1; }
complete -p quorvane-cli >/dev/null || { echo "FAIL: no completion for quorvane-cli"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && touch report.txt report.crp 'two words.crp' && mkdir 'Tax papers'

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

expect 'quorvane-cli ' check decrypt encrypt options stats upgrade
expect 'quorvane-cli de' decrypt
expect 'quorvane-cli --v' --version
expect 'quorvane-cli decrypt --k' --keep
expect 'quorvane-cli decrypt -q --pass' --password-fd --password-file
expect 'quorvane-cli check --' --allow-costly-crypt --ask-each --help --password-fd --password-file --quiet
expect 'quorvane-cli encrypt --no-' --no-crp --no-hidden --no-wipe
expect 'quorvane-cli encrypt -m M' Maximum
expect 'quorvane-cli encrypt -m S' Secure Strong
expect 'quorvane-cli upgrade --new' --new-password-fd --new-password-file
expect 'quorvane-cli decrypt -' -o -f -q --allow-costly-crypt --ask-each --delete --force --help --keep --output --password-fd --password-file --quiet --to-recorded-path
expect 'quorvane-cli stats --' --help --json
# Flags of one subcommand are not offered for another.
expect 'quorvane-cli stats --k'
# After the subcommand, words that are not flags are files.
expect 'quorvane-cli decrypt report.c' report.crp
expect 'quorvane-cli check --quiet t' 'two words.crp'
expect 'quorvane-cli encrypt -o r' report.crp report.txt
# A folder is a source to encrypt, and the name a folder crypt restores to.
expect 'quorvane-cli encrypt T' 'Tax papers'
expect 'quorvane-cli decrypt -o T' 'Tax papers'

if [ -n "$program" ]; then
  for command in encrypt decrypt check upgrade stats options; do
    read -ra COMP_WORDS <<<"quorvane-cli $command --"
    COMP_CWORD=2
    COMPREPLY=()
    _quorvane_cli quorvane-cli -- "$command"
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort -u | paste -sd' ')
    listed=$("$program" "$command" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u | paste -sd' ')
    if [ "$offered" = "$listed" ]; then
      echo "ok: $command offers what its --help lists"
    else
      echo "FAIL: $command offers '$offered', its --help lists '$listed'"
      status=1
    fi
  done
fi
exit $status
