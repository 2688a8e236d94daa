#!/usr/bin/env bash
# Fails when a program carries code that only tests use: a ...ForTesting function, anything of
# the tests' own namespace, or one of the functions that moved from the programs into the tests'
# support (so that it is not put back). The hooks the tests install stay, as null pointers.
#   no_test_seams.sh <program>...
set -euo pipefail
status=0
for program in "$@"; do
  symbols=$(nm -C "$program")
  # A program whose symbols cannot be read would pass unseen.
  grep -q 'quorvane::SetFileFaultHook' <<<"$symbols" || { echo "FAIL: no symbols in $program"; exit 1; }
  retired='CFile::SetLength|HelpWindowIfOpen|strong::CryptLength\(|CryptHeader::FromBytes|SignatureSlice|VersionDigit'
  if seams=$(grep -E "ForTesting|quorvane::test::|$retired" <<<"$symbols"); then
    echo "FAIL: $program carries test code:"
    echo "$seams"
    status=1
  fi
done
exit $status
