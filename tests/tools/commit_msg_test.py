#!/usr/bin/env python3
"""tools/hooks/commit-msg takes a subject of at most 72 characters and refuses a longer one."""

import pathlib
import subprocess
import sys
import tempfile

HOOK = pathlib.Path(__file__).resolve().parent.parent.parent / 'tools' / 'hooks' / 'commit-msg'

# (what, the message, its status)
ROWS = [
    ('a short subject', 'The fit in named steps\n\nWhy it is so.\n', 0),
    ('72 characters', 'x' * 72 + '\n', 0),
    ('72 letters with accents', '\u00e7' * 72 + '\n', 0),
    ('73 characters', 'x' * 73 + '\n', 1),
    ('a long body under a short subject', 'Short\n\n' + 'y' * 200 + '\n', 0),
]


def main():
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        message = pathlib.Path(tmp) / 'COMMIT_EDITMSG'
        for what, text, status in ROWS:
            message.write_text(text, encoding='utf-8')
            done = subprocess.run(['sh', str(HOOK), str(message)], capture_output=True, text=True,
                                  env={'LC_ALL': 'C.UTF-8', 'PATH': '/usr/bin:/bin'})
            if done.returncode != status:
                faults.append(f'{what}: status {done.returncode}, {status} expected '
                              f'({done.stderr.strip()})')
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
