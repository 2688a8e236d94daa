#!/usr/bin/env bash
# Throughput of quorvane-cli and its peers against a plain copy.
#
# Times each command on a 1 GiB page-cached file against `dd bs=1M` copying the same input, in
# alternating pairs, and prints per command the median times, the median ratio of the two, the
# peak memory and the 1-minute load average when it was measured: every classic method (encrypt
# and decrypt; Trashed only encrypts), Strong both ways, and the peers age (`age -r` and
# `age -d -i` with a key file from age-keygen, so no passphrase work), `openssl enc` and `gpg`.
# Then Strong again on a disk folder, against `dd conv=fsync`. The ratios go to a data file that
# bench/plot_throughput.sh draws as a bar chart (run at the end when gnuplot is installed).
#
#   bench/cli_throughput.sh [path/to/quorvane-cli]
#
# Environment:
#   QUORVANE_CLI   the program (default: the argument, else build/src/cli/quorvane-cli)
#   BENCH_DIR      where the files go (default /dev/shm: a page-cache file system; the CLI flushes
#                  its output to the disk as the file layer requires, which a tmpfs makes free, so
#                  the copy and the CLI are compared on the work they both do. On a disk folder
#                  dd runs with conv=fsync so that both pay for the same flush.)
#   DISK_DIR       the disk folder of the second part (default: the build folder); DISK_DIR=
#                  (empty) leaves that part out
#   BENCH_MIB      size of the input in MiB (default 1024)
#   ROUNDS         pairs per measurement (default 5)
#   METHODS        the methods to time (default: Quick Secure Maximum Trashed Strong)
#   PEERS=0        leave the peers out
#   RESULTS        the data file for the chart (default build/cli_throughput.dat; the chart goes
#                  beside it as a .png)
#   STRICT=1       exit with status 1 when a target is missed
#
# On a busy machine the figures show the load more than the program: look at the load column.
#
# Targets: Quick, Secure, Maximum at most 1.25 x the copy's time in both directions, Trashed at
# most 2 x, peak memory under 16 MiB. Strong at most 1.2 x, not counting its key derivation
# (a Strong encryption of an empty file, timed in each round just before and taken off), and at
# least 1.5 times as fast as `age -r`;
# on disk at most 1.25 x `dd conv=fsync`; peak memory the derivation's 256 MiB plus under 16 MiB.
# The peers are timed for comparison only (gpg without compression, which would otherwise spend
# its time failing to compress random bytes; openssl's and gpg's times include their own
# passphrase work, which is small).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
cli="${QUORVANE_CLI:-${1:-$here/build/src/cli/quorvane-cli}}"
size_mib="${BENCH_MIB:-1024}"
rounds="${ROUNDS:-5}"
methods="${METHODS:-Quick Secure Maximum Trashed Strong}"
base="${BENCH_DIR:-/dev/shm}"
disk_base="${DISK_DIR-$here/build}"
results="${RESULTS:-$here/build/cli_throughput.dat}"

[ -x "$cli" ] || { echo "cli_throughput: no program at $cli (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "cli_throughput: needs /usr/bin/time (Debian package 'time')" >&2; exit 2; }

work="$(mktemp -d "$base/quorvane-bench-XXXXXX")"
disk_work=""
trap 'rm -rf "$work" ${disk_work:+"$disk_work"}' EXIT
export XDG_CONFIG_HOME="$work/config"  # a private, empty profile: the defaults

load() { cut -d' ' -f1 /proc/loadavg; }
now() { date +%s.%N; }
wants() { [[ " $methods " == *" $1 "* ]]; }
peers() { [ "${PEERS:-1}" != 0 ]; }

printf 'benchmark\n' >"$work/pw"

# make_input FOLDER: a random input of BENCH_MIB MiB there, in the page cache.
make_input() {
  echo "cli_throughput: making a ${size_mib} MiB input in $1" >&2
  head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$1/input.bin"
  cat "$1/input.bin" >/dev/null
}

# Runs a command under /usr/bin/time; prints "seconds peak_kib". The output file named by $1 is
# removed first, outside the timing.
timed() {
  local out="$1"
  shift
  rm -f "$out"
  local t0 t1
  t0=$(now)
  /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>"$work/err" || {
    echo "cli_throughput: failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  t1=$(now)
  echo "$(echo "$t1 - $t0" | bc -l) $(tail -n 1 "$work/rss")"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

status=0
printf '# %s, %s, %s MiB, %s pairs, load at the start %s\n' "$(date '+%F %R')" "$(uname -n)" \
  "$size_mib" "$rounds" "$(cut -d' ' -f1-3 /proc/loadavg)" >"$results"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-20s %9s %9s %7s %7s %10s  %-7s %s\n' command "dd s" "cmd s" ratio target "peak MiB" \
  verdict load

# measure LABEL GROUP INPUT OUTPUT LIMIT -- COMMAND...
# Times COMMAND against dd copying INPUT (with DD_FLAGS), prints the row and adds the ratio to the
# results as GROUP (classic, strong, peer, disk). LIMIT is the target ratio, - for none. When
# OFFSET names a command, it runs in each round just before COMMAND and the seconds it prints are
# taken off COMMAND's time (so a drift of the load hits both alike); the offsets' median is left
# in last_offset. PEAK_MIB is the memory limit. Leaves the medians in last_seconds and
# last_ratio.
measure() {
  local label="$1" group="$2" input="$3" output="$4" limit="$5"
  local peak_limit="${PEAK_MIB:-16}"
  shift 6
  local ratios=() dds=() cmds=() offsets=() peak=0 copy
  copy="$(dirname "$output")/copy"
  for ((i = 0; i < rounds; i++)); do
    local d c offset=0
    [ -n "${OFFSET:-}" ] && offset=$($OFFSET)
    offsets+=("$offset")
    if ((i % 2 == 0)); then
      d=$(timed "$copy" dd if="$input" of="$copy" bs=1M "${DD_FLAGS[@]}")
      c=$(timed "$output" "$@")
    else
      c=$(timed "$output" "$@")
      d=$(timed "$copy" dd if="$input" of="$copy" bs=1M "${DD_FLAGS[@]}")
    fi
    local dt=${d% *} ct rss=${c#* }
    ct=$(echo "${c% *} - $offset" | bc -l)
    dds+=("$dt")
    cmds+=("$ct")
    ratios+=("$(echo "$ct / $dt" | bc -l)")
    ((rss > peak)) && peak=$rss
  done
  rm -f "$copy"
  local dd_med peak_mib verdict=ok now_load
  last_ratio=$(printf '%s\n' "${ratios[@]}" | median)
  last_seconds=$(printf '%s\n' "${cmds[@]}" | median)
  last_offset=$(printf '%s\n' "${offsets[@]}" | median)
  dd_med=$(printf '%s\n' "${dds[@]}" | median)
  peak_mib=$(echo "$peak / 1024" | bc -l)
  if [ "$limit" = - ]; then
    verdict=peer
  elif [ "$(echo "$last_ratio > $limit || $peak_mib >= $peak_limit" | bc -l)" = 1 ]; then
    verdict=MISSED
    status=1
  fi
  now_load=$(load)
  printf '%-20s %9.3f %9.3f %7.3f %7s %10.1f  %-7s %s\n' "$label" "$dd_med" "$last_seconds" \
    "$last_ratio" "${limit/#-/}" "$peak_mib" "$verdict" "$now_load"
  printf '"%s" %.4f %s %s\n' "$label" "$last_ratio" "$group" "$now_load" >>"$results"
}

# The key derivation with start-up: a Strong encryption of an empty file, in seconds.
strong_derivation() {
  local t
  t=$(timed "$work/empty.crp" "$cli" encrypt -q -m Strong --password-file "$work/pw" \
    -o "$work/empty.crp" "$work/empty")
  echo "${t% *}"
}

# strong_both_ways FOLDER GROUP SUFFIX LIMIT: Strong encrypt and decrypt of FOLDER/input.bin, each
# less a key derivation timed just before it.
strong_both_ways() {
  local folder="$1" group="$2" suffix="$3" limit="$4"
  local crypt="$folder/input.crp" plain="$folder/plain.bin"
  : >"$work/empty"
  OFFSET=strong_derivation PEAK_MIB=$((256 + 16)) measure "Strong encrypt$suffix" "$group" \
    "$folder/input.bin" "$crypt" "$limit" -- \
    "$cli" encrypt -q -m Strong --password-file "$work/pw" -o "$crypt" "$folder/input.bin"
  strong_encrypt_seconds=$last_seconds
  local derive=$last_offset
  OFFSET=strong_derivation PEAK_MIB=$((256 + 16)) measure "Strong decrypt$suffix" "$group" \
    "$crypt" "$plain" "$limit" -- \
    "$cli" decrypt -q --keep --password-file "$work/pw" -o "$plain" "$crypt"
  strong_decrypt_seconds=$last_seconds
  printf '%-20s %9s %9.3f %9.3f  (the median key derivations taken off the Strong rows above)\n' \
    "Strong derivation$suffix" "" "$derive" "$last_offset"
  cmp -s "$folder/input.bin" "$plain" || {
    echo "cli_throughput: Strong did not round-trip" >&2
    exit 1
  }
  rm -f "$crypt" "$plain" "$work/empty" "$work/empty.crp"
}

DD_FLAGS=()
[ "$(stat -f -c %T "$work")" != tmpfs ] && DD_FLAGS=(conv=fsync)
make_input "$work"
src="$work/input.bin"

for method in Quick Secure Maximum Trashed; do
  wants "$method" || continue
  limit=1.25
  [ "$method" = Trashed ] && limit=2
  crypt="$work/input.crp"
  measure "$method encrypt" classic "$src" "$crypt" "$limit" -- \
    "$cli" encrypt -q --yes -m "$method" --password-file "$work/pw" -o "$crypt" "$src"
  [ "$method" = Trashed ] && { rm -f "$crypt"; continue; }
  cat "$crypt" >/dev/null
  plain="$work/plain.bin"
  measure "$method decrypt" classic "$crypt" "$plain" "$limit" -- \
    "$cli" decrypt -q --keep --password-file "$work/pw" -o "$plain" "$crypt"
  cmp -s "$src" "$plain" || { echo "cli_throughput: $method did not round-trip" >&2; exit 1; }
  rm -f "$crypt" "$plain"
done

strong_encrypt_seconds=""
if wants Strong; then
  strong_both_ways "$work" strong "" 1.2
fi

# The peers, for comparison.
crypt="$work/input.crp"
if peers && command -v age >/dev/null && command -v age-keygen >/dev/null; then
  age-keygen -o "$work/age.key" 2>/dev/null
  recipient=$(age-keygen -y "$work/age.key")
  measure "age -r" peer "$src" "$crypt" - -- age -r "$recipient" -o "$crypt" "$src"
  age_encrypt_seconds=$last_seconds
  plain="$work/plain.bin"
  measure "age -d -i" peer "$crypt" "$plain" - -- age -d -i "$work/age.key" -o "$plain" "$crypt"
  age_decrypt_seconds=$last_seconds
  rm -f "$crypt" "$plain"
  if [ -n "$strong_encrypt_seconds" ]; then
    speedup=$(echo "$age_encrypt_seconds / $strong_encrypt_seconds" | bc -l)
    verdict=ok
    if [ "$(echo "$speedup < 1.5" | bc -l)" = 1 ]; then verdict=MISSED status=1; fi
    printf 'Strong encrypt is %.2f times as fast as age -r (target 1.5): %s\n' "$speedup" "$verdict"
    printf 'Strong decrypt is %.2f times as fast as age -d\n' \
      "$(echo "$age_decrypt_seconds / $strong_decrypt_seconds" | bc -l)"
  fi
fi
if peers && command -v openssl >/dev/null; then
  measure "openssl enc" peer "$src" "$crypt" - -- \
    openssl enc -aes-256-ctr -pbkdf2 -pass "file:$work/pw" -in "$src" -out "$crypt"
  rm -f "$crypt"
fi
if peers && command -v gpg >/dev/null; then
  export GNUPGHOME="$work/gnupg"
  mkdir -m 700 -p "$GNUPGHOME"
  measure "gpg -c" peer "$src" "$crypt" - -- \
    gpg --batch --yes --quiet --symmetric --compress-algo none --passphrase-file "$work/pw" \
    -o "$crypt" "$src"
  rm -f "$crypt"
fi
rm -f "$src"

# Strong on a disk folder, against a copy that flushes as the CLI does.
if wants Strong && [ -n "$disk_base" ]; then
  disk_work="$(mktemp -d "$disk_base/quorvane-bench-XXXXXX")"
  if [ "$(stat -f -c %T "$disk_work")" = tmpfs ]; then
    echo "cli_throughput: $disk_base is not on a disk; set DISK_DIR" >&2
  else
    DD_FLAGS=(conv=fsync)
    make_input "$disk_work"
    strong_both_ways "$disk_work" disk " (disk)" 1.25
  fi
fi

echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "cli_throughput: ratios written to $results"
if command -v gnuplot >/dev/null; then "$here/bench/plot_throughput.sh" "$results"; fi

[ "${STRICT:-0}" = 1 ] && exit "$status"
exit 0
