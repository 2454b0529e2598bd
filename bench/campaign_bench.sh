#!/usr/bin/env bash
# Campaign benchmark: 64 folders of 20,000 samples each, run one after another (64 runs of
# `korvel PASTA`) and as one campaign (`korvel PASTA1 ... PASTA64`, one job per core), and the
# ratio of the campaign's time to the serial time divided by the cores, the medians of a few
# runs of each, interleaved. The target is a ratio of at most 1.3. It also reports the cores the
# campaign kept busy (its CPU time, with every run and plotter, over its wall time) and the ratio
# of its wall time to its CPU time divided by the cores (the campaign's idle share; the target
# with plots is at most 1.5). Every folder's reports of the campaign are checked against the
# serial run's. Under `taskset -c 0,1` it measures two cores.
#
# Usage: bench/campaign_bench.sh [--graficos] [folders] [samples] [runs]
#   --graficos: the folders draw their ten plots (and the campaign its overlays); the campaign
#   of the issue's target is `bench/campaign_bench.sh --graficos 32`.
#   KORVEL=path/to/korvel (default build/release/korvel), KORVEL_BENCH_DIR (default
#   /tmp/korvel-campaign-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
graficos=""
if [ "${1:-}" = "--graficos" ]; then graficos=--graficos; shift; fi
folders=${1:-64}
samples=${2:-20000}
runs=${3:-3}
korvel=$(realpath "${KORVEL:-build/release/korvel}")
work=${KORVEL_BENCH_DIR:-/tmp/korvel-campaign-bench}
cores=$(nproc)
mkdir -p "$work"
now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2 ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2)}'; }

prefix=f
[ -z "$graficos" ] || prefix=g
names=()
for k in $(seq 1 "$folders"); do
  name=$(printf "%s%02d" "$prefix" "$k")
  names+=("$name")
  [ -f "$work/$name/entrada/registro.txt" ] ||
    python3 bench/make_case.py $graficos "$work/$name" "$samples"
done

cd "$work"
serial_times=()
campaign_times=()
cpu_times=()
for r in $(seq 1 "$runs"); do
  sync  # each timing starts with no earlier run's pages waiting to be written
  start=$(now)
  for n in "${names[@]}"; do "$korvel" --sem-html --sem-submissao "$n" >/dev/null; done
  serial_times+=("$(echo "$(now) - $start" | bc -l)")
  if [ "$r" = 1 ]; then
    mkdir -p serial
    for n in "${names[@]}"; do
      mkdir -p "serial/$n"
      cp "$n"/resultados/*_saida_?.txt "$n"/resultados/*.eng "$n"/resultados/*.rse "serial/$n/"
    done
  fi
  sync
  start=$(now)
  /usr/bin/time -f "%U %S" -o campaign.cpu "$korvel" --sem-html --sem-submissao "${names[@]}" >campaign.out
  campaign_times+=("$(echo "$(now) - $start" | bc -l)")
  cpu_times+=("$(awk '{print $1 + $2}' campaign.cpu)")
done
serial=$(printf "%s\n" "${serial_times[@]}" | median)
campaign=$(printf "%s\n" "${campaign_times[@]}" | median)
cpu=$(printf "%s\n" "${cpu_times[@]}" | median)

for n in "${names[@]}"; do
  for f in serial/"$n"/*; do cmp -s "$f" "$n/resultados/$(basename "$f")" || {
    echo "differs: $n/resultados/$(basename "$f")"
    exit 1
  }; done
done
ratio=$(echo "$campaign / ($serial / $cores)" | bc -l)
printf "folders %d x %d samples, %d cores, median of %d runs\n" "$folders" "$samples" "$cores" \
  "$runs"
printf "one after another %.3f s, campaign %.3f s, ratio %.2f (target <= 1.3)\n" \
  "$serial" "$campaign" "$ratio"
printf "campaign CPU %.3f s: %.1f of %d cores busy; wall / (CPU / cores) %.2f%s\n" "$cpu" \
  "$(echo "$cpu / $campaign" | bc -l)" "$cores" "$(echo "$campaign / ($cpu / $cores)" | bc -l)" \
  "${graficos:+ (target <= 1.5)}"
