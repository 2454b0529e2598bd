#!/usr/bin/env python3
"""Reruns the independent calculation on a case and compares it with the case's expected files.

    python3 tests/cases/check_expected.py CASE_FOLDER

Copies CASE_FOLDER/entrada/ to a temporary folder, runs expected_run.py there and compares every
file it writes with CASE_FOLDER/expected/, byte for byte, in both directions. Exits with 1 and
names each file that differs, is missing or is extra.
"""

import filecmp
import pathlib
import shutil
import subprocess
import sys
import tempfile


def main():
    case = pathlib.Path(sys.argv[1]).resolve()
    script = pathlib.Path(__file__).resolve().parent / 'expected_run.py'
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp) / case.name
        shutil.copytree(case / 'entrada', work / 'entrada')
        subprocess.run([sys.executable, str(script), str(work)], check=True)
        made = {p.name for p in (work / 'expected').iterdir()}
        kept = {p.name for p in (case / 'expected').iterdir()}
        faults = [f'{n}: not made by the calculation' for n in sorted(kept - made)]
        faults += [f'{n}: made but not among the expected files' for n in sorted(made - kept)]
        for name in sorted(made & kept):
            if not filecmp.cmp(work / 'expected' / name, case / 'expected' / name, shallow=False):
                faults.append(f'{name}: differs from the expected file')
    for fault in faults:
        print(f'{case.name}/expected/{fault}')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
