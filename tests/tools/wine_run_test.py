#!/usr/bin/env python3
"""tools/wine_run.sh tries again a program that Wine did not start, and says so.

A stand-in wine64 on the PATH fails a given number of times at once without output (as Wine
does when it cannot start a program), then runs; or it fails with output, as a program's own
failure. Each row gives the stand-in's behaviour and what wine_run.sh must do.
"""

import os
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent

STAND_IN = '''#!/bin/sh
count_file="$WINE_STAND_IN_COUNT"
n=$(cat "$count_file" 2>/dev/null || echo 0)
n=$((n + 1))
echo "$n" > "$count_file"
if [ "$n" -le "$WINE_STAND_IN_SILENT" ]; then exit 53; fi
if [ "$WINE_STAND_IN_FAILS" = 1 ]; then echo "falhou" >&2; exit 3; fi
echo "rodou"
exit 0
'''

# (what, silent failures first, then fails with output, status, stdout, tries, stderr holds)
ROWS = [
    ('starts at once', 0, False, 0, 'rodou\n', 1, ''),
    ('starts at the second try', 1, False, 0, 'rodou\n', 2, 'try 1 of 3'),
    ('starts at the third try', 2, False, 0, 'rodou\n', 3, 'try 2 of 3'),
    ('never starts', 5, False, 125, '', 3, 'did not start under Wine'),
    ('fails on its own', 0, True, 3, '', 1, 'falhou'),
]


def main():
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        (tmp / 'bin').mkdir()
        wine = tmp / 'bin' / 'wine64'
        wine.write_text(STAND_IN)
        wine.chmod(0o755)
        prefix = tmp / 'prefix'
        prefix.mkdir()
        (prefix / 'system.reg').write_text('')
        for what, silent, fails, status, out, tries, err in ROWS:
            count = tmp / f'count_{silent}_{fails}'
            env = dict(os.environ, PATH=f'{tmp / "bin"}:{os.environ["PATH"]}',
                       WINEPREFIX=str(prefix), WINE_STAND_IN_COUNT=str(count),
                       WINE_STAND_IN_SILENT=str(silent), WINE_STAND_IN_FAILS='1' if fails else '0')
            done = subprocess.run([str(ROOT / 'tools' / 'wine_run.sh'), 'programa.exe'], env=env,
                                  stdin=subprocess.DEVNULL, capture_output=True, text=True)
            ran = int(count.read_text())
            if (done.returncode, done.stdout, ran) != (status, out, tries) or err not in done.stderr:
                faults.append(f'{what}: status {done.returncode}, output {done.stdout!r}, {ran} '
                              f'tries, errors {done.stderr!r}; expected {status}, {out!r}, '
                              f'{tries} tries, errors holding {err!r}')
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
