#!/usr/bin/env python3
"""Turns the measured thrust records of a realdata folder into korvel case folders.

    tools/realdata_cases.py OUT [--realdata DIR] [--korvel BINARY] [--only NAME ...]

For every record it writes OUT/<name>/ with entrada/ (param.txt, korvel_dados_geral.txt,
caso.txt and the load-cell record registro.txt), resultados/ and gnu/. With --korvel it runs
the program in each folder and prints the class, designation and total impulse of its summary
report, with the peak thrust and burn time that korvel found.

Records come in three kinds, each turned into one sample per line, "t F", at a fixed rate:
  - curves (RASP .eng files and the manufacturer's reference table): knots from ignition to a
    final zero, resampled by linear interpolation from (0, 0) at 1 kHz, with 0.5 s of quiet
    (zero) samples before and after;
  - fixed-rate records ("t,F" at a steady step): copied as they are; a header line is dropped;
  - irregular records (steps that vary, gaps): resampled by linear interpolation at a fixed
    rate over their own span, offsets, noise and tails kept as measured;
  - the raw one-column stand record in lbf: converted to N (x 4.4482216) with a time column.
Every case uses the automatic definition of the burn (ti, tf only seed it), optimum expansion
(the fixed exit diameter where the source gives one), propellant set 0, pa = 101325 Pa.
Where the source gives no propellant mass or throat, they are estimated from the curve itself:
M = It / (g0 * 200 s) and a throat for about 40 bar, Ag = Fmed / (1.4 * 4.0e6 Pa); the title
says so.
"""

import argparse
import math
import os
import re
import subprocess
import sys

G0 = 9.80665
ISP_ESTIMATE = 200.0  # s, for a mass that the source does not give
CF_ESTIMATE, P_ESTIMATE = 1.4, 4.0e6  # thrust coefficient and chamber pressure [Pa] for Dg
LBF = 4.4482216  # N per lbf
QUIET = 0.5  # s of zero thrust before and after a curve


# --- reading the sources -------------------------------------------------------------------

def read_eng(path):
    """RASP .eng: comment lines (;), one header line, then "t F" knots."""
    header, knots = None, []
    for line in open(path, encoding='latin-1'):
        line = line.strip()
        if not line or line.startswith(';'):
            continue
        if header is None:
            header = line.split()
            continue
        t, f = line.split()[:2]
        knots.append((float(t), float(f)))
    # name diameter[mm] length[mm] delays propellant-mass[kg] total-mass[kg] maker
    return {'knots': knots, 'M': float(header[4]), 'label': header[6] + ' ' + header[0]}


def read_pairs(path):
    """Lines "t,F[,...]"; lines that do not start with a number (headers) are passed over."""
    rows, skipped = [], 0
    for line in open(path, encoding='latin-1'):
        parts = line.strip().split(',')
        try:
            rows.append((float(parts[0]), float(parts[1])))
        except (ValueError, IndexError):
            skipped += 1
    return rows, skipped


def read_column(path):
    return [float(line) for line in open(path) if line.strip()]


# --- making a fixed-rate record ------------------------------------------------------------

def interpolate(knots, t):
    """Linear interpolation, 0 outside the knots."""
    if t < knots[0][0] or t > knots[-1][0]:
        return 0.0
    lo, hi = 0, len(knots) - 1
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if knots[mid][0] <= t:
            lo = mid
        else:
            hi = mid
    (t0, f0), (t1, f1) = knots[lo], knots[hi]
    return f0 if t1 == t0 else f0 + (f1 - f0) * (t - t0) / (t1 - t0)


def resample(knots, w, start, end):
    n = int(round((end - start) * w)) + 1
    return [interpolate(knots, start + k / w) for k in range(n)]


def curve_record(knots, w):
    """A curve from ignition: (0, 0) first, quiet samples before and after."""
    if knots[0][0] > 0:
        knots = [(0.0, 0.0)] + knots
    shifted = [(t + QUIET, f) for t, f in knots]
    return resample(shifted, w, 0.0, knots[-1][0] + 2 * QUIET)


def record_lines(forces, w):
    return ''.join('%.6f %.9g\n' % (k / w, f) for k, f in enumerate(forces))


# --- estimates for what a source does not give --------------------------------------------

def impulse(forces, w):
    return sum(0.5 * (a + b) for a, b in zip(forces, forces[1:])) / w


def burn_time(forces, w):
    """Time with thrust above 5 % of the peak."""
    peak = max(forces)
    return sum(1 for f in forces if f > 0.05 * peak) / w


def estimated_mass(forces, w):
    return impulse([max(f, 0.0) for f in forces], w) / (G0 * ISP_ESTIMATE)


def estimated_throat(forces, w):
    positive = [max(f, 0.0) for f in forces]
    Fmed = impulse(positive, w) / burn_time(forces, w)
    return math.sqrt(Fmed / (CF_ESTIMATE * P_ESTIMATE) / 0.7853981633974483)


# --- the cases -----------------------------------------------------------------------------

def eng_case(src, name):
    eng = read_eng(os.path.join(src, name))
    w = 1000
    forces = curve_record(eng['knots'], w)
    return {'record': record_lines(forces, w), 'forces': forces, 'w': w, 'M': eng['M'],
            'Dg': estimated_throat(forces, w), 'title': eng['label'] + ' (curva .eng, Dg estimado)'}


def fixed_rate_case(src, name, w, M, Dg, title, De=None):
    """Used as it stands; only a header line is dropped."""
    raw = open(os.path.join(src, name), 'rb').read().decode('latin-1')
    lines = raw.splitlines(keepends=True)
    rows, skipped = read_pairs(os.path.join(src, name))
    if skipped:
        lines = [l for l in lines if re.match(r'\s*[-+.0-9]', l)]
    steps = [b[0] - a[0] for a, b in zip(rows, rows[1:])]
    assert max(abs(s * w - 1) for s in steps) < 1e-6, name + ' is not at a fixed rate'
    forces = [f for _, f in rows]
    return {'record': ''.join(lines), 'forces': forces, 'w': w, 'M': M, 'Dg': Dg, 'De': De,
            'title': title}


def irregular_case(src, name, w, M, Dg, title):
    rows, _ = read_pairs(os.path.join(src, name))
    forces = resample(rows, w, rows[0][0], rows[-1][0])
    if M is None:
        M = estimated_mass(forces, w)
        title += ', M estimada'
    if Dg is None:
        Dg = estimated_throat(forces, w)
        title += ', Dg estimado'
    return {'record': record_lines(forces, w), 'forces': forces, 'w': w, 'M': M, 'Dg': Dg,
            'title': title}


def olemiss_raw_case(src, name):
    w = 2000
    forces = [f * LBF for f in read_column(os.path.join(src, name))]
    return {'record': record_lines(forces, w), 'forces': forces, 'w': w,
            'M': estimated_mass(forces, w), 'Dg': estimated_throat(forces, w),
            'title': 'AeroTech L1420R, registro bruto em lbf (M e Dg estimados)'}


def olemiss_reference_case(src, name):
    rows, _ = read_pairs(os.path.join(src, name))
    w = 1000
    forces = curve_record(rows, w)
    return {'record': record_lines(forces, w), 'forces': forces, 'w': w,
            'M': estimated_mass(forces, w), 'Dg': estimated_throat(forces, w),
            'title': 'AeroTech L1420R, curva de referencia (M e Dg estimados)'}


def all_cases(src):
    cases = {}
    for name in sorted(os.listdir(src)):
        if name.endswith('.eng'):
            cases[name[:-4]] = eng_case(src, name)
    cases['vetor_ii'] = fixed_rate_case(src, 'vetor_ii_static_1khz.csv', 1000, 0.32, 0.010,
                                        'Vetor II, ensaio estatico a 1 kHz', De=0.020)
    cases['hanaro_knsb'] = fixed_rate_case(src, 'hanaro_knsb_250220_thrust_100hz.csv', 100, 4.996,
                                           0.020, 'Hanaro KNSB 250220, 100 Hz')
    cases['keron'] = irregular_case(src, 'keron_static.csv', 100, 1.41, 0.016,
                                    'Keron, ensaio estatico reamostrado a 100 Hz')
    cases['mandioca'] = irregular_case(src, 'mandioca_static.csv', 100, 8.17, 0.0228,
                                       'Mandioca, ensaio estatico reamostrado a 100 Hz')
    cases['andromeda_m2020'] = irregular_case(src, 'andromeda_m2020_static.csv', 1000, None, None,
                                              'Andromeda M2020 a 1 kHz')
    cases['openmotor_n2950'] = irregular_case(src, 'openmotor_n2950_static_force_pressure.csv',
                                              100, None, 0.02604, 'openMotor N2950 a 100 Hz')
    cases['olemiss_l1420r'] = olemiss_raw_case(src, 'olemiss_l1420r_test2_force_lbf_2khz.csv')
    cases['olemiss_l1420r_ref'] = olemiss_reference_case(
        src, 'olemiss_ref_AeroTech_L1420R_thrustcurve.csv')
    return cases


# --- the case folder -----------------------------------------------------------------------

def write_case(root, name, case):
    for d in ('entrada', 'resultados', 'gnu'):
        os.makedirs(os.path.join(root, d), exist_ok=True)
    nc = case['record'].count('\n') + (0 if case['record'].endswith('\n') else 1)
    duration = (nc - 1) / case['w']
    peak = max(case['forces'])
    Fzero = max(0.5, 0.01 * peak)  # zero threshold: 1 % of the peak thrust
    expansao, De = (2, case['De']) if case.get('De') else (1, 0.0)
    files = {
        'param.txt': '1.0E-6\n1.0\n200\n1.0E+4\n',
        'korvel_dados_geral.txt': "'caso.txt'\n1\n0.01\n0.05\n%.6g\n" % Fzero,
        'caso.txt': ("'registro.txt'\n0.0\n%.6f\n%.6g\n%.6g\n%d\n%d\n0\n0\n0\n%.6g\n101325.0\n"
                     "%d\n%.6g\n0\n'%s'\n'%s'\n") % (
                         duration, 0.5 * peak, case['M'], case['w'], nc + 100, case['Dg'],
                         expansao, De, name, case['title'][:90]),
    }
    for file, text in files.items():
        with open(os.path.join(root, 'entrada', file), 'w', newline='\n') as f:
            f.write(text)
    with open(os.path.join(root, 'entrada', 'registro.txt'), 'w', newline='') as f:
        f.write(case['record'])


def summary_of(root, name):
    """Class, designation and It from the summary report; Fmax and tq too."""
    text = open(os.path.join(root, 'resultados', name + '_saida_A.txt'), 'rb').read()
    text = text.decode('cp1252')

    def value(label):
        m = re.search(re.escape(label) + r'\s*(\S+)', text)
        return m.group(1) if m else '?'

    m = re.search(r'classe = classifica\u00e7\u00e3o do motor =   (.*)\r\n', text)
    line = m.group(1) if m else '?'
    klass, number = line[:-5], line[-5:].strip()
    stats = re.search(r'F real \[N\] \.+\s+(\S+)\s+(\S+)', text)
    return {'classe': klass, 'numero': number, 'It': value('impulso total real (Ns) ='),
            'tq': value('tempo de queima (s) ='), 'Fmax': stats.group(2) if stats else '?',
            'pmax': value('press\u00e3o m\u00e1xima (Bar) =')}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('out', help='folder that receives one case folder per record')
    parser.add_argument('--realdata', default=os.path.join(here, '..', '..', 'shared', 'realdata'),
                        help='the realdata folder (default: ../shared/realdata beside the repository)')
    parser.add_argument('--korvel', help='run this korvel binary in every case folder')
    parser.add_argument('--only', nargs='*', help='the case names to write (default: all)')
    args = parser.parse_args()

    cases = all_cases(args.realdata)
    failed = 0
    for name, case in cases.items():
        if args.only and name not in args.only:
            continue
        root = os.path.join(args.out, name)
        write_case(root, name, case)
        if not args.korvel:
            print(root)
            continue
        run = subprocess.run([os.path.abspath(args.korvel)], cwd=root, stdin=subprocess.DEVNULL,
                             capture_output=True)
        if run.returncode != 0:
            failed += 1
            print('%-20s status %d: %s' % (name, run.returncode, run.stderr.decode().strip()))
            continue
        s = summary_of(root, name)
        print('%-20s classe %-4s %5s  It = %s N.s  tq = %s s  Fmax = %s N  pmax = %s bar' % (
            name, s['classe'], s['numero'], s['It'], s['tq'], s['Fmax'], s['pmax']))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
