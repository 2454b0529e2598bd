#!/usr/bin/env python3
"""Certification figures of korvel beside those of certified motors.

    tools/certification_table.py KORVEL_BINARY DIR [--out DIR]

Every RASP .eng file of the folder DIR (certified commercial motors) becomes a korvel case
by `korvel importar FILE --pasta DIR --garganta DG`: the curve resampled at 1 kHz by linear
interpolation from (0, 0), 0.5 s of quiet samples before and after. The throat, which the file
cannot give and the figures here do not depend on, is sized for about 40 bar from the curve's
own average thrust. The program runs in each case folder and the
table shows, per motor, the class letter of resultados/<caso>_certificacao.txt beside the letter
of the file name and of the header's designation, its average thrust beside the designation
numbers of both, and its total impulse beside the impulse that the file's comments give (where
they give one) and the impulse of the file's own curve (trapezoids over its points from (0, 0)).
The average thrust is also computed here from the file's own curve, by the same 5 %-of-peak rule
on the straight lines between its points: korvel must agree with that within 1 %. Exit status 1
when a class letter disagrees or korvel's average thrust is farther than that from the curve's.
The designation number of a motor is its maker's label: it may lie farther from the curve (the
Estes motors carry numbers from before their present certification).
"""

import argparse
import math
import os
import re
import subprocess
import sys
import tempfile

TOLERANCE = 1.0  # percent, korvel's average thrust against the curve's own
CF_ESTIMATE, P_ESTIMATE = 1.4, 4.0e6  # thrust coefficient and chamber pressure [Pa] for Dg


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
    return {'knots': knots, 'label': header[6] + ' ' + header[0]}


def designation_parts(text):
    """'1281-K360-WH-13A' -> ('K', 360); 'G78' -> ('G', 78); 'H999N' -> ('H', 999)."""
    m = re.search(r'(1/[248]A|[A-Z])(\d+)', text)
    return (m.group(1), int(m.group(2))) if m else ('?', None)


def comment_impulse(path):
    """The total impulse that the comments state: '136 N-sec', '@TI: 133.2', '1281-K360'."""
    found = []
    for line in open(path, encoding='latin-1'):
        if not line.startswith(';'):
            continue
        for pattern in (r'([\d.]+)\s*N-?sec', r'@TI:\s*([\d.]+)', r'\b(\d+)-[A-Z]\d+'):
            found += [float(v) for v in re.findall(pattern, line)]
    return found


def curve_impulse(knots):
    if knots[0][0] > 0:
        knots = [(0.0, 0.0)] + knots
    return sum((t1 - t0) * (f0 + f1) / 2 for (t0, f0), (t1, f1) in zip(knots, knots[1:]))


def curve_average(knots):
    """The 5 %-of-peak average thrust of the piecewise-linear curve from (0, 0)."""
    if knots[0][0] > 0:
        knots = [(0.0, 0.0)] + knots
    level = 0.05 * max(f for _, f in knots)

    def crossing(a, b):
        (t0, f0), (t1, f1) = a, b
        return t0 + (level - f0) * (t1 - t0) / (f1 - f0)

    first = next(k for k, (_, f) in enumerate(knots) if f > level)
    last = max(k for k, (_, f) in enumerate(knots) if f > level)
    start = crossing(knots[first - 1], knots[first]) if first > 0 else knots[0][0]
    end = crossing(knots[last + 1], knots[last]) if last + 1 < len(knots) else knots[-1][0]
    inside = [(start, level)] + knots[first:last + 1] + [(end, level)]
    impulse = sum((t1 - t0) * (f0 + f1) / 2 for (t0, f0), (t1, f1) in zip(inside, inside[1:]))
    return impulse / (end - start)


def certification_of(root, name):
    text = open(os.path.join(root, 'resultados', name + '_certificacao.txt'), 'rb').read()
    text = text.decode('cp1252')

    def value(label):
        m = re.search(re.escape(label) + r'\s*(\S+)', text)
        return m.group(1) if m else '?'

    return {'classe': value('classe do motor pelo impulso Itc ='),
            'Favg': float(value('empuxo m\u00e9dio = It5/tq5 (N) =')),
            'It': float(value('impulso total da curva inteira (Ns) =')),
            'tb': float(value('tempo de queima = t5f - t5i (s) =')),
            'designacao': value('designa\u00e7\u00e3o com o impulso total =')}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('korvel', help='the korvel binary')
    parser.add_argument('realdata', metavar='DIR', help='the folder of .eng files')
    parser.add_argument('--out', help='keep the case folders here (default: a temporary folder)')
    args = parser.parse_args()
    out = args.out or tempfile.mkdtemp(prefix='korvel_cert_')

    print('%-16s %-3s %-4s %-4s %8s %8s %6s %6s %7s %9s %9s %14s %6s  %s' % (
        'motor', 'cl', 'nome', 'cab.', 'Fmed5', 'curva', 'nome', 'cab.', 'dif%', 'Itc',
        'It curva', 'It comentarios', 'tq5', 'designacao'))
    bad = 0
    for file in sorted(f for f in os.listdir(args.realdata) if f.endswith('.eng')):
        name = file[:-4]
        path = os.path.join(args.realdata, file)
        knots = read_eng(path)['knots']
        own = curve_average(knots)
        Dg = math.sqrt(own / (CF_ESTIMATE * P_ESTIMATE) / (math.pi / 4))
        root = os.path.join(out, name)
        korvel = os.path.abspath(args.korvel)
        run = subprocess.run([korvel, 'importar', path, '--pasta', root, '--garganta', '%.4g' % Dg,
                              '--substituir'], stdin=subprocess.DEVNULL, capture_output=True)
        if run.returncode == 0:
            run = subprocess.run([korvel, root], stdin=subprocess.DEVNULL, capture_output=True)
        if run.returncode != 0:
            print('%-18s status %d: %s' % (name, run.returncode, run.stderr.decode().strip()))
            bad += 1
            continue
        c = certification_of(root, name)
        header = read_eng(path)['label'].split()[-1]
        name_letter, name_number = designation_parts(name.split('_')[-1])
        head_letter, head_number = designation_parts(header)
        dif = (c['Favg'] - head_number) * 100 / head_number
        stated = ', '.join('%g' % v for v in comment_impulse(path)) or '-'
        print('%-16s %-3s %-4s %-4s %8.2f %8.2f %6d %6d %7.2f %9.2f %9.2f %14s %6.3f  %s' % (
            name, c['classe'], name_letter, head_letter, c['Favg'], own, name_number,
            head_number, dif, c['It'], curve_impulse(knots), stated, c['tb'], c['designacao']))
        if not (c['classe'] == name_letter == head_letter):
            bad += 1
        if abs(c['Favg'] - own) * 100 / own > TOLERANCE:
            bad += 1
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
