#!/usr/bin/env bash
# Kills korvel at ten moments of a run on a 1,000,000-sample case, after a complete earlier run,
# and tells for each what was left in resultados/: no file may be half-written under its real
# name (each is the earlier run's or a whole new one), and the log shows how far the run came.
# Usage: bench/kill_matrix.sh BUILD/korvel [FOLDER]
set -euo pipefail
korvel=$(realpath "$1")
dir=${2:-$(mktemp -d)}
here=$(dirname "$0")
python3 "$here/make_case.py" "$dir" 1000000
cd "$dir"
"$korvel" >/dev/null
declare -A whole
for f in resultados/* resultados/submissao/*; do
  [ -f "$f" ] && whole[$f]=$(sha256sum <"$f" | cut -d' ' -f1)
done
start=$(date +%s.%N)
"$korvel" >/dev/null
full=$(echo "$(date +%s.%N) - $start" | bc)
echo "complete run: ${full} s"
printf '%-8s %-6s %-60s %s\n' moment status "last log message" "files (old/new/partial)"
bad=0
for k in 1 2 3 4 5 6 7 8 9 10; do
  # Back to the complete earlier run.
  "$korvel" >/dev/null
  delay=$(echo "$full * ($k - 0.5) / 10" | bc -l)
  "$korvel" >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null || true
  status=0
  wait "$pid" 2>/dev/null || status=$?
  last=$(grep -a '^ [A-Za-z]' resultados/bench_saida_H.txt | tail -1 | tr -d '\r' | iconv -f cp1252 -t utf-8 | cut -c1-60)
  report=""
  for f in resultados/* resultados/submissao/*; do
    [ -f "$f" ] || continue
    h=$(sha256sum <"$f" | cut -d' ' -f1)
    name=$(basename "$f")
    if [ "$name" = bench_saida_H.txt ]; then continue; fi
    if [ "${whole[$f]:-}" = "$h" ]; then report+="$name=inteiro "; else report+="$name=DIFERENTE "; bad=1; fi
  done
  hidden=$(ls -A resultados resultados/submissao 2>/dev/null | grep '^\.' | tr '\n' ' ' || true)
  printf '%-8s %-6s %-60s %s %s\n' "$(printf '%.2fs' "$delay")" "$status" "$last" "$report" "${hidden:+ocultos: $hidden}"
done
exit $bad
