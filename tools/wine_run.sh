#!/usr/bin/env bash
# Runs a Windows program under Wine, as CTest does for the tests of the windows preset:
# tools/wine_run.sh PROGRAM.exe ARGS... The Wine prefix is $WINEPREFIX, by default
# build/windows/wine beside this repository's build; it is made on first use (a lock keeps two
# first uses from making it together). Wine's own messages are silenced.
#
# Now and then Wine fails to start a program: it ends at once with a failure and writes nothing
# (a test program always writes, and korvel.exe writes a line on every failure). Where the output
# is not a terminal, such a start is tried twice more and then reported as a start failure
# (status 125), not as the program's own failure; the output of the try that started is passed on
# when it ends.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# Wine gives its programs the code page of the locale: C.UTF-8 gives Windows-1252, the code page
# of the names and reports korvel's tests expect, on every machine whatever its own locale.
export LC_ALL=C.UTF-8
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "wine64 is not installed (apt-get install wine64)" >&2; exit 1; }
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine" wineboot -i >/dev/null 2>&1
      "$(dirname "$wine")/wineserver" -w 2>/dev/null || wineserver -w 2>/dev/null || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi
[ -t 1 ] && exec "$wine" "$@"
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
for try in 1 2 3; do
  status=0
  "$wine" "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ]; then
    cat "$out"
    cat "$err" >&2
    exit "$status"
  fi
  echo "wine_run.sh: $1 ended at once with status $status and no output (try $try of 3)" >&2
done
echo "wine_run.sh: $1 did not start under Wine" >&2
exit 125
