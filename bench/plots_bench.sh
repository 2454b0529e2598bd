#!/usr/bin/env bash
# Plots benchmark: the 1,000,000-sample case (bench/make_case.py) run with its ten plots against
# the same case without them, and with its plots drawn from the whole table (KORVEL_REDUCAO set
# above the table's rows, as before the tables were reduced). The target is a run with plots of
# at most 1.25 times its time without them, the runs interleaved on the same machine; each figure
# is the median of the runs. Then one more run with each plotter under /usr/bin/time gives the
# largest plotter's peak memory, reduced and whole; the target is at most 60 MiB. Every image must
# be a whole PNG.
#
# Usage: bench/plots_bench.sh [runs] [samples]
#   KORVEL=path/to/korvel (default build/release/korvel), KORVEL_BENCH_DIR (default
#   /tmp/korvel-plots-bench); gnuplot on the PATH and /usr/bin/time.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
samples=${2:-1000000}
korvel=$(realpath "${KORVEL:-build/release/korvel}")
work=${KORVEL_BENCH_DIR:-/tmp/korvel-plots-bench}
mkdir -p "$work"
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2 ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2)}'; }
now() { date +%s.%N; }
seconds() {  # the time of the command given, in its folder $1
  local dir=$1 start
  shift
  start=$(now)
  (cd "$dir" && "$@" >/dev/null 2>&1)
  echo "$(now) - $start" | bc -l
}

with=$work/with
without=$work/without
[ -f "$with/entrada/registro.txt" ] || python3 bench/make_case.py --graficos "$with" "$samples"
[ -f "$without/entrada/registro.txt" ] || python3 bench/make_case.py "$without" "$samples"
whole=1000000000000  # KORVEL_REDUCAO: no table is reduced

: >"$work/with.txt"
: >"$work/without.txt"
: >"$work/whole.txt"
for r in $(seq "$runs"); do
  seconds "$with" "$korvel" >>"$work/with.txt"
  seconds "$without" "$korvel" >>"$work/without.txt"
  seconds "$with" env KORVEL_REDUCAO=$whole "$korvel" >>"$work/whole.txt"
done
w=$(median <"$work/with.txt")
o=$(median <"$work/without.txt")
a=$(median <"$work/whole.txt")

# The peak memory of every plotter run, through a plotter that is gnuplot under /usr/bin/time.
plotter=$work/gnuplot_timed.sh
printf '#!/bin/sh\nexec /usr/bin/time -a -o "$KORVEL_BENCH_MEMORY" -f %%M gnuplot "$@"\n' >"$plotter"
chmod +x "$plotter"
peak() {  # the largest peak of the plotters of one run with plots, in KiB
  local memory=$work/memory.txt
  : >"$memory"
  (cd "$with" && env KORVEL_BENCH_MEMORY="$memory" "$@" "$korvel" --gnuplot "$plotter" >/dev/null 2>&1)
  sort -g "$memory" | tail -1
}
m=$(peak env)
mw=$(peak env KORVEL_REDUCAO=$whole)

status=0
for image in "$with"/resultados/*.png; do
  head -c 8 "$image" | cmp -s - <(printf '\x89PNG\r\n\x1a\n') &&
    tail -c 8 "$image" | cmp -s - <(printf 'IEND\xaeB`\x82') || {
    echo "FAIL: $image is not a whole PNG"
    status=1
  }
done
printf '%d samples, %d cores, median of %d runs; %s\n' "$samples" "$(nproc)" "$runs" "$(uptime)"
printf 'with plots %.3f s, without %.3f s, with plots from the whole tables %.3f s\n' "$w" "$o" "$a"
printf 'with / without %.2f (target <= 1.25); whole tables / without %.2f\n' \
  "$(echo "$w / $o" | bc -l)" "$(echo "$a / $o" | bc -l)"
printf 'largest plotter %.1f MiB (target <= 60); from the whole tables %.1f MiB\n' \
  "$(echo "$m / 1024" | bc -l)" "$(echo "$mw / 1024" | bc -l)"
exit $status
