#!/usr/bin/env python3
"""Reads back every file of resultados/submissao/ and applies the thrust-curve library's rules.

    python3 tests/reports/submission_check.py KORVEL_BINARY

Runs the real binary in a temporary folder on the demo (without a motor file, and with one that
gives every field), on the sample stand files of examples/bancada/ made into cases by `korvel
importar`, on two committed cases (tests/cases/hanaro_pressure, whose record starts burning, and
tests/cases/full_run) and, where KORVEL_REALDATA names the public records, on the certification
stand's nar_AT-F67.DAT. For every submission folder:

- each .eng by the library's parser rules: the first non-comment line of exactly 7 fields (name,
  diameter and length >= 1 mm, delays d-d-d or P, propellant >= 0.0001 kg, total >= 0.001 kg,
  maker), exactly 2 numbers per data line, the first time > 0, each time more than 1e-5 s after
  the one before, thrust >= 0, the last 0, nothing but comments after the data, every number a
  plain decimal; the reduced file of at most 32 points keeps the impulse of the complete one
  (trapezoids from the implied (0, 0)) within 1 % and its peak within 3 %, with the same header;
- the .rse as XML: the root engine-database with exactly one child engine-list holding one
  engine, which holds only data and comments; dia, len >= 1, initWt >= 1, propWt >= 0.1, Type
  single-use, reloadable or hybrid, throatDia, and exitDia when the case gives De; each eng-data t more than 5e-5 s
  after the one before, f >= 0, m the propellant left: propWt down to 0 in proportion to the
  impulse delivered; the points those of the reduced .eng with (0, 0) before them;
- the .DAT: 30 header rows, the count of row 16 equal to the thrust rows and to points per second
  (row 26) times the test length (row 27), one plain decimal per row, and each point of the
  complete .eng the thrust of the row at its time (tini of the certification report plus the
  point's time) or, beyond the record, a zero of the padding;
  `korvel importar` reads it back as a stand file, the rate from its header;
- ficha.csv read by the csv module: It, Fmed, Fmax and tq5 those of the certification report;
- MANIFESTO.txt: the SHA-256 of every other file of the folder, each listed once, and of the
  stand file.
"""

import csv
import hashlib
import io
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from readback import (SOURCE, certification, committed_case, delivered_impulse,  # noqa: E402
                      demo, first_value)
PLAIN = re.compile(r'-?(\d+\.?\d*|\.\d+)$')


def plain(text):
    return PLAIN.match(text) is not None


def eng_rules(text, name):
    """The header fields and the points, or raises ValueError naming the rule broken."""
    header = None
    points = []
    for number, line in enumerate(text.splitlines(), 1):
        fields = line.split()
        if not fields or fields[0].startswith(';'):
            continue
        where = f'{name} line {number}'
        if header is None:
            if len(fields) != 7:
                raise ValueError(f'{where}: header of {len(fields)} fields')
            for k in (1, 2, 4, 5):
                if not plain(fields[k]):
                    raise ValueError(f'{where}: {fields[k]} is not a plain decimal')
            if not re.fullmatch(r'P|\d+(-\d+)*', fields[3]):
                raise ValueError(f'{where}: delays {fields[3]}')
            if float(fields[1]) < 1 or float(fields[2]) < 1:
                raise ValueError(f'{where}: diameter or length below 1 mm')
            if float(fields[4]) < 0.0001 or float(fields[5]) < 0.001:
                raise ValueError(f'{where}: masses below the least')
            header = fields
            continue
        if len(fields) != 2 or not all(plain(f) for f in fields):
            raise ValueError(f'{where}: not two plain decimals: {line!r}')
        t, F = float(fields[0]), float(fields[1])
        if not points and not t > 0:
            raise ValueError(f'{where}: first time {t}')
        if points and not t - points[-1][0] > 1e-5:
            raise ValueError(f'{where}: time {t} after {points[-1][0]}')
        if F < 0:
            raise ValueError(f'{where}: thrust {F}')
        points.append((t, F))
    if header is None or not points:
        raise ValueError(f'{name}: no header or no points')
    if points[-1][1] != 0:
        raise ValueError(f'{name}: last thrust {points[-1][1]}')
    return header, points


def impulse(points):
    total, t0, f0 = 0.0, 0.0, 0.0
    for t, f in points:
        total += 0.5 * (f0 + f) * (t - t0)
        t0, f0 = t, f
    return total


def rse_rules(text, name, reduced, De):
    root = ET.fromstring(text.encode('utf-8'))
    if root.tag != 'engine-database' or [c.tag for c in root] != ['engine-list']:
        raise ValueError(f'{name}: root {root.tag} with {[c.tag for c in root]}')
    engines = list(root[0])
    if [e.tag for e in engines] != ['engine']:
        raise ValueError(f'{name}: engine-list holds {[e.tag for e in engines]}')
    e = engines[0]
    if sorted(c.tag for c in e) != ['comments', 'data']:
        raise ValueError(f'{name}: engine holds {[c.tag for c in e]}')
    a = e.attrib
    for key, least in (('dia', 1), ('len', 1), ('initWt', 1), ('propWt', 0.1)):
        if not plain(a[key]) or float(a[key]) < least:
            raise ValueError(f'{name}: {key} = {a[key]}')
    for key in ('Itot', 'avgThrust', 'peakThrust', 'burn-time', 'Isp', 'throatDia', 'exitDia'):
        if key == 'exitDia' and key not in a and not De > 0:
            continue  # an exit not known is left out, never written as 0
        if not plain(a[key]):
            raise ValueError(f'{name}: {key} = {a[key]}')
    if a['Type'] not in ('single-use', 'reloadable', 'hybrid'):
        raise ValueError(f'{name}: Type {a["Type"]}')
    rows = [(p.get('t'), p.get('f'), p.get('m')) for p in e.find('data')]
    if not all(plain(x) for r in rows for x in r):
        raise ValueError(f'{name}: a number of the points is not a plain decimal')
    t = [float(r[0]) for r in rows]
    f = [float(r[1]) for r in rows]
    m = [float(r[2]) for r in rows]
    if any(not b - a_ > 5e-5 for a_, b in zip(t, t[1:])) or min(f) < 0:
        raise ValueError(f'{name}: times closer than 5e-5 s or a negative thrust')
    if list(zip(t, f)) != [(0.0, 0.0)] + reduced:
        raise ValueError(f'{name}: the points are not those of the reduced .eng')
    delivered = delivered_impulse(t, f)
    prop = float(a['propWt'])
    for k in range(len(t)):
        want = prop * (1 - delivered[k] / delivered[-1]) if delivered[-1] > 0 else prop
        if abs(m[k] - want) > 6e-4:
            raise ValueError(f'{name}: m = {m[k]} at t = {t[k]}, the propellant left is {want}')


def dat_rules(text, name, complete, tini):
    rows = text.splitlines()
    header, data = rows[:30], rows[30:]
    count, rate, length = int(header[15]), int(header[25]), int(header[26])
    if count != len(data) or count != rate * length:
        raise ValueError(f'{name}: {count} points, {len(data)} rows, {rate} per s for {length} s')
    for k, row in enumerate(data):
        if not plain(row.strip()):
            raise ValueError(f'{name}: row {k + 31} {row!r}')
    first = round(tini * rate)
    for t, F in complete:
        k = first + round(t * rate)
        got = float(data[k]) if k < len(data) else None
        if got != F:
            raise ValueError(f'{name}: the point ({t}, {F}) reads {got} in row {k + 31}')


def check(folder, stand):
    results = folder / 'resultados'
    sub = results / 'submissao'
    caso = next(results.glob('*_certificacao.txt')).name[:-len('_certificacao.txt')]
    stem = caso.split('/')[-1].replace(' ', '_')
    cert = certification(results / f'{caso}_certificacao.txt')
    names = sorted(p.name for p in sub.iterdir())
    want = sorted([f'{stem}.eng', f'{stem}_completo.eng', f'{stem}.rse', f'{stem}.DAT',
                   'ficha.txt', 'ficha.csv', 'MANIFESTO.txt'])
    if names != want:
        raise ValueError(f'{folder.name}: {names}')
    head, reduced = eng_rules((sub / f'{stem}.eng').read_text('ascii'), f'{stem}.eng')
    head_c, complete = eng_rules((sub / f'{stem}_completo.eng').read_text('ascii'),
                                 f'{stem}_completo.eng')
    if head != head_c or len(reduced) > 32:
        raise ValueError(f'{folder.name}: headers {head} {head_c}, {len(reduced)} points')
    i_full, i_reduced = impulse(complete), impulse(reduced)
    if abs(i_reduced - i_full) > 0.01 * i_full:
        raise ValueError(f'{folder.name}: impulse {i_reduced} against {i_full}')
    p_full, p_reduced = max(f for _, f in complete), max(f for _, f in reduced)
    if abs(p_reduced - p_full) > 0.03 * p_full:
        raise ValueError(f'{folder.name}: peak {p_reduced} against {p_full}')
    if abs(i_full - float(cert['Itc'])) > 1e-3 * float(cert['Itc']):
        raise ValueError(f'{folder.name}: the complete curve gives {i_full}, Itc {cert["Itc"]}')
    case = folder / 'entrada' / first_value(folder / 'entrada' / 'korvel_dados_geral.txt')
    De = float(case.read_bytes().decode('cp1252').splitlines()[13].split()[0])
    rse_rules((sub / f'{stem}.rse').read_text('utf-8'), f'{stem}.rse', reduced, De)
    dat_rules((sub / f'{stem}.DAT').read_text('ascii'), f'{stem}.DAT', complete,
              float(cert['tini']))
    sheet = {row['grandeza']: row for row in
             csv.DictReader(io.StringIO((sub / 'ficha.csv').read_text('utf-8'), newline=''))}
    for key, figure in (('It', 'Itc'), ('Fmed', 'Fmed5'), ('Fmax', 'Fpico'), ('tq5', 'tq5')):
        if abs(float(sheet[key]['valor']) - float(cert[figure])) > 1e-6 * abs(float(cert[figure])):
            raise ValueError(f'{folder.name}: ficha {key} {sheet[key]["valor"]}, {figure} '
                             f'{cert[figure]}')
    manifest = (sub / 'MANIFESTO.txt').read_text('ascii').splitlines()
    listed = {}
    for line in manifest:
        m = re.fullmatch(r'  ([0-9a-f]{64})  (\S+)', line)
        if m:
            listed[m.group(2)] = m.group(1)
    for n in want:
        if n == 'MANIFESTO.txt':
            continue
        if listed.get(n) != hashlib.sha256((sub / n).read_bytes()).hexdigest():
            raise ValueError(f'{folder.name}: the manifest does not hold the SHA-256 of {n}')
    digest = hashlib.sha256(stand.read_bytes()).hexdigest()
    if f'  {digest}' not in manifest:
        raise ValueError(f'{folder.name}: the manifest lacks the stand file\'s SHA-256')
    return len(reduced), len(complete)


def dat_read_back(korvel, folder, work):
    """The .DAT imported by korvel importar as a stand file: its header gives the rate."""
    dat = next((folder / 'resultados' / 'submissao').glob('*.DAT'))
    rows = dat.read_text('ascii').splitlines()
    back = work / (folder.name + '_dat')
    r = subprocess.run([korvel, 'importar', str(dat), '--pasta', str(back), '--massa', '100',
                        '--garganta', '0.01', '--sem-graficos'], capture_output=True, text=True)
    if r.returncode != 0:
        raise ValueError(f'{dat.name} does not import: {r.stderr}')
    case = back / 'entrada' / first_value(back / 'entrada' / 'korvel_dados_geral.txt')
    values = [line.split()[0] for line in case.read_text('cp1252').splitlines()]
    if int(values[5]) != int(rows[25]):
        raise ValueError(f'{dat.name} imports at {values[5]} Hz, its header says {rows[25]}')


def run(command, folder):
    env = dict(os.environ, SOURCE_DATE_EPOCH='1700000000')
    r = subprocess.run(command, cwd=folder, capture_output=True, text=True, timeout=300, env=env)
    if r.returncode != 0:
        raise SystemExit(f'{command} failed in {folder}: {r.stdout}{r.stderr}')


MOTOR = ('54 diametro\n236 comprimento\n1.232 massa total\n6-10-14 retardos\nEquipe fabricante\n'
         "'Jo\u00e3o da Silva' operador\nC54-3G estojo\nKNSB propelente\n2026-05-14 data\n"
         '14:05:00 hora\n850 altitude\n22.5 temperatura\n0.41 massa final\n90.1 pressao local\n'
         'reloadable tipo\n')


def main():
    korvel = os.path.abspath(sys.argv[1])
    checked = []
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        folders = []
        for name, motor in (('demo', None), ('demo_motor', MOTOR)):
            f = demo(work, name, motor)
            run([korvel], f)
            folders.append((f, f / 'entrada' / 'demo_registro.txt'))
        bancada = SOURCE / 'examples' / 'bancada'
        for stand, extra in (('ensaio_kgf.csv', []), ('ensaio_contagens.txt', ['--fator', '0.0005']),
                             ('ensaio_pressao.csv', ['--pressao-relativa'])):
            f = work / stand.replace('.', '_')
            run([korvel, 'importar', str(bancada / stand), '--pasta', str(f), '--massa', '250',
                 '--garganta', '0.010', '--sem-graficos'] + extra, work)
            run([korvel], f)
            folders.append((f, bancada / stand))
        for case in ('hanaro_pressure', 'full_run'):
            f = committed_case(work, case)
            run([korvel], f)
            folders.append((f, None))
        realdata = os.environ.get('KORVEL_REALDATA')
        if realdata and (pathlib.Path(realdata) / 'nar_AT-F67.DAT').exists():
            stand = pathlib.Path(realdata) / 'nar_AT-F67.DAT'
            f = work / 'nar'
            run([korvel, 'importar', str(stand), '--pasta', str(f), '--massa', '31.6',
                 '--garganta', '0.0039', '--sem-graficos'], work)
            run([korvel], f)
            folders.append((f, stand))
        faults = []
        for f, stand in folders:
            if stand is None:  # the record the case file names
                case = first_value(f / 'entrada' / 'korvel_dados_geral.txt')
                stand = f / 'entrada' / first_value(f / 'entrada' / case)
            try:
                checked.append((f.name,) + check(f, stand))
                dat_read_back(korvel, f, work)
            except (ValueError, KeyError, ET.ParseError) as e:
                faults.append(str(e))
    for name, reduced, complete in checked:
        print(f'{name}: {reduced} points of {complete}')
    if faults:
        print('\n'.join(faults))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
