#!/usr/bin/env bash
# End-to-end benchmark: the whole program on large realistic records against the time it takes
# to write the same bytes, the 10x scaling, the peak memory and the output digests; then the
# heavy case (tol 1e-8, the exit-Mach Newton in nearly every trial) against the same build with
# the two-thread solve switched off (KORVEL_ESPECULACAO=0), the runs interleaved.
#
# Usage: bench/run_e2e.sh [--update-digests] [runs]
#   KORVEL=path/to/korvel (default build/release/korvel), KORVEL_BENCH_DIR (default /tmp/korvel-bench)
# Fails when an output differs from bench/digests.txt or bench/digests_heavy.txt (the outputs of
# the plain build).
set -euo pipefail
cd "$(dirname "$0")/.."
update=0
if [ "${1:-}" = "--update-digests" ]; then update=1; shift; fi
runs=${1:-5}
korvel=$(realpath "${KORVEL:-build/release/korvel}")
work=${KORVEL_BENCH_DIR:-/tmp/korvel-bench}
mkdir -p "$work"

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2 ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2)}'; }
now() { date +%s.%N; }

make_case() {  # folder samples [--heavy]
  [ -f "$1/entrada/registro.txt" ] || python3 bench/make_case.py ${3:-} "$1" "$2"
}

# Seconds of one korvel run in the folder, with the environment settings given after it; the
# peak resident set (kB) goes to $1.rss. Without the HTML report (--sem-html), which shows the
# date of the run: the digests are those of every other output.
time_korvel() {
  local dir=$1 start end
  shift
  start=$(now)
  (cd "$dir" && env "$@" /usr/bin/time -f "%M" -o "$dir/.rss" "$korvel" --timing --sem-html --sem-submissao \
     >/dev/null 2>"$dir/.timing")
  end=$(now)
  echo "$end - $start" | bc -l
}

# Seconds to write new files of the same sizes as the run's outputs, in the same folder (korvel
# too removes an old report before it writes the new one).
time_floor() {
  local dir=$1 start end f
  local -a sizes=()
  for f in "$dir"/resultados/*; do sizes+=("$(stat -c %s "$f")"); done
  start=$(now)
  for k in "${!sizes[@]}"; do
    dd if=/dev/zero of="$dir/resultados/.floor_$k" bs=1M count="${sizes[$k]}" \
       iflag=count_bytes status=none
  done
  end=$(now)
  rm -f "$dir"/resultados/.floor_*
  echo "$end - $start" | bc -l
}

one_million=$work/m1
ten_million=$work/m10
make_case "$one_million" 1000000
make_case "$ten_million" 10000000

echo "== 1,000,000 samples, $runs runs"
: >"$work/k.txt"
: >"$work/f.txt"
for r in $(seq "$runs"); do
  time_korvel "$one_million" >>"$work/k.txt"
  time_floor "$one_million" >>"$work/f.txt"
done
k1=$(median <"$work/k.txt")
f1=$(median <"$work/f.txt")
bytes=$(cat "$one_million"/resultados/* | wc -c)
rss1=$(cat "$one_million/.rss")
printf 'korvel %.3f s, write floor %.3f s (%d bytes), ratio %.2f (target <= 1.6)\n' \
  "$k1" "$f1" "$bytes" "$(echo "$k1 / $f1" | bc -l)"
printf 'peak memory %d kB = %.1f bytes per sample (target <= 120 + 20 MB)\n' \
  "$rss1" "$(echo "($rss1 * 1024 - 20 * 1048576) / 1000000" | bc -l)"
echo "per phase (last run):"
sed 's/^/  /' "$one_million/.timing"

echo "== 10,000,000 samples"
k10=$(time_korvel "$ten_million")
rss10=$(cat "$ten_million/.rss")
f10=$(time_floor "$ten_million")
printf 'korvel %.3f s, scaling %.2f (target <= 11)\n' "$k10" "$(echo "$k10 / $k1" | bc -l)"
printf 'write floor %.3f s, its own scaling %.2f (the disk: page-cache writeback)\n' \
  "$f10" "$(echo "$f10 / $f1" | bc -l)"
sed 's/^/  /' "$ten_million/.timing"
printf 'peak memory %d kB = %.1f bytes per sample\n' \
  "$rss10" "$(echo "($rss10 * 1024 - 20 * 1048576) / 10000000" | bc -l)"

heavy=$work/h1
make_case "$heavy" 1000000 --heavy
echo "== heavy case, 1,000,000 samples, $runs runs each, interleaved"
: >"$work/hk.txt"
: >"$work/hs.txt"
: >"$work/hf.txt"
for r in $(seq "$runs"); do
  time_korvel "$heavy" >>"$work/hk.txt"
  cp "$heavy/.timing" "$work/h.timing"
  time_korvel "$heavy" KORVEL_ESPECULACAO=0 >>"$work/hs.txt"
  time_floor "$heavy" >>"$work/hf.txt"
done
hk=$(median <"$work/hk.txt")
hs=$(median <"$work/hs.txt")
hf=$(median <"$work/hf.txt")
spread() { sort -g | awk '{a[NR]=$1} END {printf "%.3f..%.3f", a[1], a[NR]}'; }
printf 'korvel %.3f s (%s), one-thread solve %.3f s (%s), ratio %.2f (target <= 0.82)\n' \
  "$hk" "$(spread <"$work/hk.txt")" "$hs" "$(spread <"$work/hs.txt")" "$(echo "$hk / $hs" | bc -l)"
printf 'write floor %.3f s, ratio %.2f\n' "$hf" "$(echo "$hk / $hf" | bc -l)"
echo "per phase (last run as the run chooses):"
sed 's/^/  /' "$work/h.timing"

status=0
for c in "$one_million:digests.txt" "$heavy:digests_heavy.txt"; do
  dir=${c%%:*}
  file=${c##*:}
  echo "== output digests ($(basename "$dir"))"
  (cd "$dir/resultados" && sha256sum ./*) >"$work/$file"
  if [ "$update" = 1 ]; then
    cp "$work/$file" "bench/$file"
    echo "bench/$file updated"
  elif ! diff -u "bench/$file" "$work/$file"; then
    echo "FAIL: the outputs differ from bench/$file"
    status=1
  else
    echo "every output byte as before"
  fi
done
exit $status
