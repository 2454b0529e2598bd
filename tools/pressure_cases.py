#!/usr/bin/env python3
"""Turns the real records with a measured chamber pressure into korvel case folders whose record
carries the pressure as the third number of every line (Pa, absolute), for tests and checks.

    tools/pressure_cases.py OUT [--realdata DIR] [--graficos] [--only NAME ...]

Writes OUT/<name>/ as tools/realdata_cases.py does, the record lines "t F P":
  - hanaro_knsb_p: the thrust and pressure files of the same firing, both at 100 Hz on the same
    sample times; pressure in bar absolute, times 1e5;
  - olympus_knsb_p: the DAQ export, its converted columns time (s), force (N) and pressure (MPa),
    resampled at the integer rate nearest its median step; the pressure sits on an offset at
    rest, so its mean before the force first rises above 1 % of its peak is taken off and pa
    put in its place;
  - openmotor_n2950_p: time (s), force (N), pressure (Pa), resampled at 100 Hz; the record starts
    and ends burning, so the pressure is used as it stands.
Masses the sources do not give are estimated from the impulse with a specific impulse typical of
the propellant (130 s for KNSB, 200 s for ammonium perchlorate); the title says so.
"""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import realdata_cases as rc  # noqa: E402

PA = 101325.0


def rows_of(path, columns):
    """The numeric rows of a delimited file, the given 0-based columns; other rows passed over."""
    rows = []
    for line in open(path, encoding='latin-1'):
        parts = line.strip().split(',')
        try:
            rows.append(tuple(float(parts[k]) for k in columns))
        except (ValueError, IndexError):
            continue
    return rows


def resample(rows, w):
    """Linear interpolation of every column after the first onto a grid at w Hz."""
    t0, t1 = rows[0][0], rows[-1][0]
    n = int((t1 - t0) * w) + 1
    out, j = [], 0
    for k in range(n):
        t = t0 + k / w
        while j + 2 < len(rows) and rows[j + 1][0] <= t:
            j += 1
        a, b = rows[j], rows[j + 1]
        u = 0.0 if b[0] == a[0] else (t - a[0]) / (b[0] - a[0])
        out.append(tuple(x + u * (y - x) for x, y in zip(a[1:], b[1:])))
    return out


def record_lines(samples, w):
    return ''.join('%.6f %r %r\n' % (k / w, f, p) for k, (f, p) in enumerate(samples))


def case_of(samples, w, M, Dg, title, isp=None):
    forces = [f for f, _ in samples]
    if M is None:
        M = rc.impulse([max(f, 0.0) for f in forces], w) / (rc.G0 * isp)
        title += ', M estimada (Is %g s)' % isp
    return {'record': record_lines(samples, w), 'forces': forces, 'w': w, 'M': M, 'Dg': Dg,
            'title': title}


def hanaro(src):
    thrust = rows_of(os.path.join(src, 'hanaro_knsb_250220_thrust_100hz.csv'), (0, 1))
    pressure = rows_of(os.path.join(src, 'hanaro_knsb_250220_pressure_100hz.csv'), (0, 1))
    assert len(thrust) == len(pressure)
    assert all(abs(a[0] - b[0]) < 1e-6 for a, b in zip(thrust, pressure))
    samples = [(f, p * 1e5) for (_, f), (_, p) in zip(thrust, pressure)]
    return case_of(samples, 100, 4.996, 0.020, 'Hanaro KNSB 250220, 100 Hz, com pressao medida')


def olympus(src):
    # time (s), force (N), pressure (MPa); the psi column too, so that the half-empty last row
    # (no psi) is passed over
    rows = rows_of(os.path.join(src, 'olympus_knsb_hotfire1_thrust_pressure.csv'), (8, 9, 11, 10))
    rows = [r[:3] for r in rows]
    steps = sorted(b[0] - a[0] for a, b in zip(rows, rows[1:]) if b[0] > a[0])
    w = int(round(1.0 / statistics.median(steps)))
    samples = resample(rows, w)
    peak = max(f for f, _ in samples)
    first = next(k for k, (f, _) in enumerate(samples) if f > 0.01 * peak)
    rest = [p for _, p in samples[:max(first, 1)]]
    offset = sum(rest) / len(rest) * 1e6
    samples = [(f, p * 1e6 - offset + PA) for f, p in samples]
    return case_of(samples, w, None, 0.037, 'Olympus KNSB hot fire 1, pressao tarada a pa',
                   isp=130.0)


def openmotor(src):
    rows = rows_of(os.path.join(src, 'openmotor_n2950_static_force_pressure.csv'), (0, 1, 2))
    return case_of(resample(rows, 100), 100, None, 0.02604, 'openMotor N2950 a 100 Hz',
                   isp=200.0)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('out')
    parser.add_argument('--realdata', default=os.path.join(here, '..', '..', 'shared', 'realdata'))
    parser.add_argument('--graficos', action='store_true', help='graficos = 1 in the case file')
    parser.add_argument('--only', nargs='*')
    args = parser.parse_args()
    cases = {'hanaro_knsb_p': hanaro, 'olympus_knsb_p': olympus, 'openmotor_n2950_p': openmotor}
    for name, make in cases.items():
        if args.only and name not in args.only:
            continue
        root = os.path.join(args.out, name)
        rc.write_case(root, name, make(args.realdata))
        if args.graficos:
            path = os.path.join(root, 'entrada', 'caso.txt')
            lines = open(path).read().split('\n')
            lines[8] = '1'
            open(path, 'w', newline='\n').write('\n'.join(lines))
        print(root)
    return 0


if __name__ == '__main__':
    sys.exit(main())
