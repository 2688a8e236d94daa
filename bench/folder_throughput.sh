#!/usr/bin/env bash
# A folder sealed into a Strong crypt and restored, against tar through dd.
#
# Makes a folder of FILES random files (BENCH_MIB MiB in all) in a page-cache folder and times,
# in alternating pairs, `tar -cf - DIR | dd of=X bs=1M` against `quorvane-cli encrypt -o X.crp DIR`
# and `dd if=X bs=1M | tar -xf -` against `quorvane-cli decrypt -o OUT X.crp`; prints the median
# times, their ratio, the peak memory of the CLI and the load average. The CLI's key derivation
# (a Strong encryption of an empty file, timed in each round) is also given and taken off in the
# next column; the CLI's CPU time less the derivation's shows its own work on a busy machine.
#
#   bench/folder_throughput.sh [path/to/quorvane-cli]
#
# Environment: BENCH_DIR (default /dev/shm), BENCH_MIB (default 1024), FILES (default 1000),
# ROUNDS (default 3).
# Targets: sealing at most 1.5 x tar | dd, restoring at most 1.5 x dd | tar; memory at most the
# derivation's 256 MiB plus 64 MiB.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
cli="${QUORVANE_CLI:-${1:-$here/build/src/cli/quorvane-cli}}"
size_mib="${BENCH_MIB:-1024}"
files="${FILES:-1000}"
rounds="${ROUNDS:-3}"
base="${BENCH_DIR:-/dev/shm}"

[ -x "$cli" ] || { echo "folder_throughput: no program at $cli (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "folder_throughput: needs /usr/bin/time (Debian package 'time')" >&2; exit 2; }

work="$(mktemp -d "$base/quorvane-folder-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"  # a private, empty profile: the defaults
printf 'kestrel-quiet-harbour-41\n' >"$work/pw"

echo "folder_throughput: making $files files, $size_mib MiB in all, in $work/tree" >&2
mkdir -p "$work/tree"
per_file=$((size_mib * 1024 * 1024 / files))
for i in $(seq 1 "$files"); do
  sub="$work/tree/part-$((i % 10))"
  mkdir -p "$sub"
  head -c "$per_file" /dev/urandom >"$sub/file-$i.bin"
done
: >"$work/empty"

now() { date +%s.%N; }
# seconds, peak KiB and CPU seconds (user and system) of a command run under /usr/bin/time; a failure ends the run (through
# the exit status of the substitution, checked by `got`)
timed() {
  local t0 t1
  t0=$(now)
  /usr/bin/time -f '%M %U %S' -o "$work/peak" bash -c "$1" >/dev/null 2>"$work/err" ||
    { cat "$work/err" >&2; exit 1; }
  t1=$(now)
  local peak user sys
  read -r peak user sys <"$work/peak"
  echo "$(echo "$t1 - $t0" | bc -l) $peak $(echo "$user + $sys" | bc -l)"
}
got() { [ -n "$1" ] || { echo "folder_throughput: a command failed" >&2; exit 1; }; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

enc="$cli encrypt -q --password-file $work/pw --no-wipe"
dec="$cli decrypt -q --password-file $work/pw --keep"
tar_seal=() cli_seal=() tar_restore=() cli_restore=() derive=() peak_seal=0 peak_restore=0
cli_seal_cpu=() cli_restore_cpu=() derive_cpu=()
for round in $(seq 1 "$rounds"); do
  rm -f "$work/d.crp"
  read -r t _ c <<<"$(timed "$enc -o $work/d.crp $work/empty")"
  got "$t"
  derive+=("$t")
  derive_cpu+=("$c")
  rm -f "$work/d.crp" "$work/x.tar"
  read -r t _ <<<"$(timed "cd $work && tar -cf - tree | dd of=$work/x.tar bs=1M status=none")"
  got "$t"
  tar_seal+=("$t")
  read -r t p c <<<"$(timed "$enc -o $work/t.crp $work/tree")"
  got "$t"
  cli_seal+=("$t"); cli_seal_cpu+=("$c"); peak_seal=$((p > peak_seal ? p : peak_seal))
  rm -rf "$work/out-tar" "$work/out-cli"
  mkdir "$work/out-tar"
  read -r t _ <<<"$(timed "dd if=$work/x.tar bs=1M status=none | tar -xf - -C $work/out-tar")"
  got "$t"
  tar_restore+=("$t")
  read -r t p c <<<"$(timed "$dec -o $work/out-cli $work/t.crp")"
  got "$t"
  cli_restore+=("$t"); cli_restore_cpu+=("$c"); peak_restore=$((p > peak_restore ? p : peak_restore))
  rm -f "$work/t.crp"
  echo "folder_throughput: round $round of $rounds done (load $(cut -d' ' -f1 /proc/loadavg))" >&2
done

m() { printf '%s\n' "$@" | median; }
d=$(m "${derive[@]}")
dc=$(m "${derive_cpu[@]}")
report() {  # name, tar median, cli median, peak, cli CPU median
  local ratio less
  ratio=$(echo "$3 / $2" | bc -l)
  less=$(echo "($3 - $d) / $2" | bc -l)
  printf '%-8s  tar %6.2f s  quorvane %6.2f s  ratio %5.2f  less derivation %5.2f  ' \
    "$1" "$2" "$3" "$ratio" "$less"
  printf 'CPU less derivation %5.2f s  peak %s KiB\n' "$(echo "$5 - $dc" | bc -l)" "$4"
}
echo "folder of $files files, $size_mib MiB, $rounds rounds, derivation $d s ($dc s CPU), load $(cut -d' ' -f1 /proc/loadavg)"
report seal "$(m "${tar_seal[@]}")" "$(m "${cli_seal[@]}")" "$peak_seal" "$(m "${cli_seal_cpu[@]}")"
report restore "$(m "${tar_restore[@]}")" "$(m "${cli_restore[@]}")" "$peak_restore" "$(m "${cli_restore_cpu[@]}")"
