#!/usr/bin/env bash
# Runs a Windows program under Wine, as CTest does for the tests of the windows preset:
# tools/wine_run.sh PROGRAM.exe ARGS... The Wine prefix is $WINEPREFIX, by default
# build/windows/wine beside this repository's build; it is made on first use (a lock keeps two
# first uses from making it together). Wine's own messages are silenced.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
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
exec "$wine" "$@"
