#!/usr/bin/env bash
# Speed of the wipe against three passes of dd writing zeros.
#
# Times `quorvane-cli encrypt --wipe` against `encrypt --no-wipe` of the same file on a disk
# (not a tmpfs, where a flush is free); the difference is the wipe's share: the read-back of the
# crypt, three passes of zeros each flushed to the disk, and the delete. It is compared with three
# passes of `dd if=/dev/zero bs=1M conv=notrunc,fsync` over a file of the same length. The three
# runs of a round take turns in order (wipe, no wipe, dd; then dd, no wipe, wipe), and the medians
# of the rounds are printed.
#
#   bench/wipe_throughput.sh [path/to/quorvane-cli]
#
# Environment:
#   QUORVANE_CLI   the program (default: the argument, else build/src/cli/quorvane-cli)
#   BENCH_DIR      a folder on a disk for the files (default: the build folder)
#   BENCH_MIB      size of the file in MiB (default 256)
#   ROUNDS         rounds per measurement (default 5)
#   STRICT=1       exit with status 1 when the target is missed
#
# Target: the wipe's share at most 1.25 x the time of the three dd passes.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
cli="${QUORVANE_CLI:-${1:-$here/build/src/cli/quorvane-cli}}"
size_mib="${BENCH_MIB:-256}"
rounds="${ROUNDS:-5}"
base="${BENCH_DIR:-$here/build}"
limit=1.25

[ -x "$cli" ] || { echo "wipe_throughput: no program at $cli (build it first)" >&2; exit 2; }
command -v bc >/dev/null || { echo "wipe_throughput: needs bc" >&2; exit 2; }

work="$(mktemp -d "$base/quorvane-wipe-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
if [ "$(stat -f -c %T "$work")" = tmpfs ]; then
  echo "wipe_throughput: $work is on a tmpfs; set BENCH_DIR to a folder on a disk" >&2
  exit 2
fi
export XDG_CONFIG_HOME="$work/config"  # a private, empty profile: the defaults

printf 'benchmark\n' >"$work/pw"
source_file="$work/source.bin"
echo "wipe_throughput: making a ${size_mib} MiB file in $work" >&2
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$source_file"
sync "$source_file"

now() { date +%s.%N; }

# A fresh original, on the disk and in the page cache, and no crypt: outside every timing.
fresh_original() {
  rm -f "$work/original.bin" "$work/original.crp"
  cp "$source_file" "$work/original.bin"
  sync "$work/original.bin"
}

# Seconds one encryption takes, with --wipe or --no-wipe as $1.
encrypt_seconds() {
  fresh_original
  local t0 t1
  t0=$(now)
  "$cli" encrypt -q "$1" -m Secure --password-file "$work/pw" -o "$work/original.crp" \
    "$work/original.bin" 2>"$work/err" || {
    echo "wipe_throughput: encrypt $1 failed" >&2
    cat "$work/err" >&2
    exit 1
  }
  t1=$(now)
  if [ "$1" = --wipe ] && [ -e "$work/original.bin" ]; then
    echo "wipe_throughput: the original was not wiped and deleted" >&2
    exit 1
  fi
  echo "$t1 - $t0" | bc -l
}

# Seconds three dd passes of zeros take over a file of the same length.
dd_seconds() {
  fresh_original
  local t0 t1
  t0=$(now)
  for _ in 1 2 3; do
    dd if=/dev/zero of="$work/original.bin" bs=1M count="$size_mib" conv=notrunc,fsync \
      status=none
  done
  t1=$(now)
  echo "$t1 - $t0" | bc -l
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

wipes=() keeps=() dds=() shares=() ratios=()
for ((i = 0; i < rounds; i++)); do
  if ((i % 2 == 0)); then
    w=$(encrypt_seconds --wipe)
    k=$(encrypt_seconds --no-wipe)
    d=$(dd_seconds)
  else
    d=$(dd_seconds)
    k=$(encrypt_seconds --no-wipe)
    w=$(encrypt_seconds --wipe)
  fi
  share=$(echo "$w - $k" | bc -l)
  wipes+=("$w") keeps+=("$k") dds+=("$d") shares+=("$share")
  ratios+=("$(echo "$share / $d" | bc -l)")
done

wipe_med=$(printf '%s\n' "${wipes[@]}" | median)
keep_med=$(printf '%s\n' "${keeps[@]}" | median)
dd_med=$(printf '%s\n' "${dds[@]}" | median)
share_med=$(printf '%s\n' "${shares[@]}" | median)
ratio=$(printf '%s\n' "${ratios[@]}" | median)
verdict=ok
status=0
if [ "$(echo "$ratio > $limit" | bc -l)" = 1 ]; then
  verdict=MISSED
  status=1
fi

printf '%s MiB, %s rounds (medians)\n' "$size_mib" "$rounds"
printf '%-28s %8.3f s\n' "encrypt --wipe" "$wipe_med" "encrypt --no-wipe" "$keep_med" \
  "wipe's share" "$share_med" "three dd passes" "$dd_med"
printf '%-28s %8.3f x (target %sx)  %s\n' "share / dd" "$ratio" "$limit" "$verdict"

[ "${STRICT:-0}" = 1 ] && exit "$status"
exit 0
