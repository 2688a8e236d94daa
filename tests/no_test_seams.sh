#!/usr/bin/env bash
# Fails when a program carries code that only tests use: a ...ForTesting function or anything of
# the tests' own namespace. The hooks the tests install stay, as null pointers.
#   no_test_seams.sh <program>...
set -euo pipefail
status=0
for program in "$@"; do
  symbols=$(nm -C "$program")
  # A program whose symbols cannot be read would pass unseen.
  grep -q 'quorvane::SetFileFaultHook' <<<"$symbols" || { echo "FAIL: no symbols in $program"; exit 1; }
  if seams=$(grep -E 'ForTesting|quorvane::test::' <<<"$symbols"); then
    echo "FAIL: $program carries test code:"
    echo "$seams"
    status=1
  fi
done
exit $status
