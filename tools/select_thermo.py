#!/usr/bin/env python3
"""Writes korvel's copy of the NASA Glenn thermodynamic data: the product records of thermo.inp
whose elements are all among those korvel's equilibrium knows, unchanged, in the file's order.

    python3 tools/select_thermo.py /path/to/thermo.inp > third_party/nasa_thermo/thermo.inp

Ions (the electron among their elements) and the reactants-only records (after END PRODUCTS) are
left out. The head of the file (its comments, the line "thermo" and the line of the default
temperature ranges) is kept as it stands.
"""

import sys

ELEMENTS = {'C', 'H', 'O', 'N', 'K', 'NA', 'CL', 'AL', 'MG', 'FE', 'S'}


def main():
    lines = open(sys.argv[1], encoding='ascii').read().split('\n')
    i = 0
    out = []
    while not lines[i].startswith('thermo'):
        out.append(lines[i])
        i += 1
    out += lines[i:i + 2]
    i += 2
    while not lines[i].startswith('END PRODUCTS'):
        intervals = int(lines[i + 1][0:2])
        size = 2 + 3 * intervals if intervals > 0 else 3
        head = lines[i + 1]
        elements = set()
        for k in range(5):
            symbol = head[10 + 8 * k:12 + 8 * k].strip().upper()
            if symbol and float(head[12 + 8 * k:18 + 8 * k]) != 0:
                elements.add(symbol)
        if elements <= ELEMENTS:
            out += lines[i:i + size]
        i += size
    out.append(lines[i])
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
