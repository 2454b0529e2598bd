#!/usr/bin/env python3
"""Checks that the includes of src/ point down the layers.

    python3 tools/check_layers.py [SRC_FOLDER]

Every folder of src/ is a subsystem on a layer; a file may include its own folder and the
folders listed for it below, nothing else. Prints every include that breaks the rule and exits
with 1; exits with 0 when there is none. The build keeps the same edges (each layer's library
sees only these folders), so this check names the offending line where the build would only
fail to find a header.
"""

import pathlib
import re
import sys

# Folder -> the folders its files may include besides their own. main is src/main.cc.
ALLOWED = {
    'numeric': set(),
    'core': set(),
    'cli': {'core'},
    'text': {'numeric', 'core'},
    'input': {'numeric', 'core', 'text'},
    'analysis': {'numeric', 'core', 'text'},
    'model': {'numeric', 'core', 'text'},
    'thermo': {'numeric', 'core', 'cli', 'text', 'model'},
    'reports': {'numeric', 'core', 'text', 'input', 'analysis', 'model'},
    'importer': {'numeric', 'core', 'cli', 'text', 'input', 'analysis', 'model', 'thermo'},
    'calibration': {'numeric', 'core', 'cli', 'text', 'input', 'analysis', 'model', 'thermo',
                    'reports', 'importer'},
    'plots': {'numeric', 'core', 'text'},
    'burnrate': {'numeric', 'core', 'cli', 'text', 'input', 'analysis', 'model', 'thermo',
                 'reports', 'plots'},
    'run': {'numeric', 'core', 'text', 'input', 'analysis', 'model', 'thermo', 'reports', 'importer',
            'plots'},
    'campaign': {'numeric', 'core', 'text', 'input', 'analysis', 'model', 'thermo', 'reports',
                 'importer', 'plots', 'run'},
    'main': {'numeric', 'core', 'cli', 'text', 'thermo', 'run', 'importer', 'calibration',
             'burnrate', 'campaign'},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"', re.M)


def layer_of(src, path):
    rel = path.relative_to(src)
    return 'main' if len(rel.parts) == 1 else rel.parts[0]


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else 'src')
    faults = []
    for path in sorted(src.rglob('*')):
        if path.suffix not in ('.h', '.cc'):
            continue
        layer = layer_of(src, path)
        if layer not in ALLOWED:
            faults.append(f'{path}: folder {layer} is on no layer (add it to tools/check_layers.py)')
            continue
        text = path.read_text(encoding='latin-1')
        for m in INCLUDE.finditer(text):
            target = m.group(1)
            if target != layer and target not in ALLOWED[layer]:
                line = text.count('\n', 0, m.start()) + 1
                faults.append(f'{path}:{line}: {layer} includes {target}/, '
                              f'which is not below it')
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} include(s) point up or sideways')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
