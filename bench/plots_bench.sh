#!/usr/bin/env bash
# Plots benchmark: the 1,000,000-sample case (bench/make_case.py) run with its ten plots against
# the same case without them, and the slowest of its plots drawn alone (gnuplot on one of the
# run's scripts, in the run's folder). The plots are drawn side by side, so the target is a run
# with plots of at most its time without them plus 1.3 times its slowest single plot, on a
# machine with at least as many cores as images. The runs are interleaved; each figure is the
# median of the runs. Every image must be a whole PNG.
#
# Usage: bench/plots_bench.sh [runs] [samples]
#   KORVEL=path/to/korvel (default build/release/korvel), KORVEL_BENCH_DIR (default
#   /tmp/korvel-plots-bench); gnuplot on the PATH.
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

: >"$work/with.txt"
: >"$work/without.txt"
: >"$work/slowest.txt"
for r in $(seq "$runs"); do
  seconds "$with" "$korvel" >>"$work/with.txt"
  seconds "$without" "$korvel" >>"$work/without.txt"
  slowest=0
  for script in "$with"/gnu/korvel_curva_F-t*.gnu; do
    t=$(seconds "$with" gnuplot "./gnu/$(basename "$script")")
    slowest=$(echo "if ($t > $slowest) $t else $slowest" | bc -l)
  done
  echo "$slowest" >>"$work/slowest.txt"
done
w=$(median <"$work/with.txt")
o=$(median <"$work/without.txt")
s=$(median <"$work/slowest.txt")
status=0
for image in "$with"/resultados/*.png; do
  head -c 8 "$image" | cmp -s - <(printf '\x89PNG\r\n\x1a\n') &&
    tail -c 8 "$image" | cmp -s - <(printf 'IEND\xaeB`\x82') || {
    echo "FAIL: $image is not a whole PNG"
    status=1
  }
done
printf '%d samples, %d cores, median of %d runs\n' "$samples" "$(nproc)" "$runs"
printf 'with plots %.3f s, without %.3f s, slowest plot alone %.3f s\n' "$w" "$o" "$s"
printf '(with - without) / slowest %.2f (target <= 1.3)\n' "$(echo "($w - $o) / $s" | bc -l)"
exit $status
