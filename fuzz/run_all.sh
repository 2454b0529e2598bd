#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on a copy of its seed corpus; fails on any finding.
# Usage: fuzz/run_all.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target" | sed 's/^fuzz_//')
  mkdir -p "$work/$name"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/$name/"
  echo "== fuzz $name for ${seconds}s"
  if ! (cd "$work" && "$OLDPWD/$target" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" "$name" 2>"$work/$name.log"); then
    status=1
    tail -50 "$work/$name.log"
    mkdir -p fuzz/findings && cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* fuzz/findings/ 2>/dev/null || true
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$work/$name.log" | tail -2 || true
done
exit $status
