#!/usr/bin/env bash
# The solve's choice of one thread or two, stretch by stretch, against both forced settings
# (KORVEL_ESPECULACAO=0 and =1) on three generated cases of 1,000,000 samples: light, heavy
# (bench/make_case.py --heavy) and light then heavy (--light-then-heavy: the first half of the
# burn never runs the exit-Mach Newton, the second half nearly always does). The runs of the
# three settings are interleaved; each figure is the median of the runs of the time of the
# pressure phase (korvel --timing) and of the whole run. The target: the choice within 5 % of
# the better forced setting on each case. Every setting must write the same bytes.
#
# Usage: bench/solve_choice_bench.sh [runs]
#   KORVEL=path/to/korvel (default build/release/korvel), KORVEL_BENCH_DIR (default
#   /tmp/korvel-choice-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
korvel=$(realpath "${KORVEL:-build/release/korvel}")
work=${KORVEL_BENCH_DIR:-/tmp/korvel-choice-bench}
mkdir -p "$work"
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2 ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2)}'; }
now() { date +%s.%N; }

# One line of figures: the medians of the three settings for a case and a measure (solve: the
# pressure phase; run: the whole run).
report() {
  local a z o best
  a=$(median <"$work/$1.auto.$2")
  z=$(median <"$work/$1.0.$2")
  o=$(median <"$work/$1.1.$2")
  best=$(echo "if ($z < $o) $z else $o" | bc -l)
  printf '%-17s %-5s choice %.3f s, one thread %.3f s, two %.3f s, ratio %.3f%s\n' "$1" "$2:" \
    "$a" "$z" "$o" "$(echo "$a / $best" | bc -l)" "$3"
}

status=0
for c in "light:" "heavy:--heavy" "light-then-heavy:--light-then-heavy"; do
  name=${c%%:*}
  flag=${c##*:}
  dir=$work/$name
  [ -f "$dir/entrada/registro.txt" ] || python3 bench/make_case.py $flag "$dir" 1000000
  for s in auto 0 1; do : >"$work/$name.$s.solve"; : >"$work/$name.$s.run"; done
  for r in $(seq "$runs"); do
    for s in auto 0 1; do
      start=$(now)
      if [ "$s" = auto ]; then
        (cd "$dir" && env -u KORVEL_ESPECULACAO "$korvel" --timing --sem-submissao >/dev/null 2>.timing)
      else
        (cd "$dir" && KORVEL_ESPECULACAO=$s "$korvel" --timing --sem-submissao >/dev/null 2>.timing)
      fi
      echo "$(now) - $start" | bc -l >>"$work/$name.$s.run"
      awk '/pressao de estagnacao/ {print $(NF-1)}' "$dir/.timing" >>"$work/$name.$s.solve"
      (cd "$dir/resultados" && sha256sum ./*) >"$work/$name.$s.sha"
    done
  done
  for s in 0 1; do
    cmp -s "$work/$name.auto.sha" "$work/$name.$s.sha" || {
      echo "FAIL: $name: KORVEL_ESPECULACAO=$s writes other bytes"
      status=1
    }
  done
  report "$name" solve " (target <= 1.05)"
  report "$name" run ""
done
exit $status
