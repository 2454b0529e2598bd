#!/usr/bin/env python3
"""Reads korvel's RockSim engine files back as XML, as OpenRocket reads them, and checks them.

    python3 tests/reports/rse_file_check.py KORVEL_BINARY

Runs the real binary in a temporary folder on the demo (without a motor file, with one, and with
one whose loaded mass is below the propellant mass) and on two imported records
(tests/cases/hanaro_pressure and openmotor_pressure, whose record starts burning). Each
resultados/<caso>.rse must be well-formed XML with one <engine> whose attributes are those the
loader requires (mfg, code, dia, len, initWt, propWt with propWt <= initWt, delays, Itot,
avgThrust, peakThrust, burn-time, auto-calc-mass="0", auto-calc-cg="0"), with the values of
entrada/korvel_motor.txt and of the certification report; one <data> of <eng-data t f m cg>
points whose times rise strictly from (0, 0), whose last thrust is 0 and which are the points of
the .eng file; whose mass goes from initWt down to initWt - propWt in proportion to the impulse
the points have delivered (worked out here by trapezoids, as the loader does when it computes
the mass itself); and whose impulse is Itc within 1 %.
"""

import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from readback import certification, committed_case, delivered_impulse, demo, values  # noqa: E402

REQUIRED = ['mfg', 'code', 'dia', 'len', 'initWt', 'propWt', 'delays', 'Itot', 'avgThrust',
            'peakThrust', 'burn-time', 'auto-calc-mass', 'auto-calc-cg']


def eng_points(path):
    points = []
    for line in path.read_text(encoding='ascii').splitlines():
        if line.startswith(';') or not line.strip():
            continue
        fields = line.split()
        if len(fields) == 2:
            points.append((float(fields[0]), float(fields[1])))
    return points


def check(folder, caso, motor):
    """motor: diameter, length, loaded mass [kg], delays, maker, or None for the defaults."""
    faults = []
    results = folder / 'resultados'
    case = values(next((folder / 'entrada').glob('*caso*.txt')))
    M = float(case[4])
    cert = certification(results / f'{caso}_certificacao.txt')
    root = ET.parse(results / f'{caso}.rse').getroot()
    engines = root.findall('./engine-list/engine')
    if root.tag != 'engine-database' or len(engines) != 1:
        return [f'{caso}: {root.tag} with {len(engines)} engines']
    e = engines[0]
    a = e.attrib
    missing = [k for k in REQUIRED if k not in a]
    if missing:
        return [f'{caso}: attributes missing: {missing}']
    num = {k: float(a[k]) for k in REQUIRED if k not in ('mfg', 'code', 'delays')}
    diameter, length, loaded, delays, maker = motor or (0.0, 0.0, M, 'P', 'korvel')
    want = {'dia': diameter, 'len': length, 'initWt': max(loaded, M) * 1000,
            'propWt': M * 1000, 'Itot': float(cert['Itc']), 'peakThrust': float(cert['Fpico']),
            'burn-time': float(cert['tq5']), 'avgThrust': float(cert['Fmed5']),
            'auto-calc-mass': 0, 'auto-calc-cg': 0}
    for k, v in want.items():
        if abs(num[k] - v) > 1e-6 * max(1.0, abs(v)):
            faults.append(f'{caso}: {k} = {a[k]}, expected {v}')
    if not num['propWt'] <= num['initWt']:
        faults.append(f'{caso}: propWt {a["propWt"]} above initWt {a["initWt"]}')
    if a['mfg'] != maker or a['delays'] != delays.replace('-', ','):
        faults.append(f'{caso}: mfg {a["mfg"]!r}, delays {a["delays"]!r}')
    for d in a['delays'].split(','):
        if d != 'P' and not d.isdigit():
            faults.append(f'{caso}: the delay {d!r} is not a number')
    designation = cert['designa\u00e7\u00e3o']
    if a['code'] != designation:
        faults.append(f'{caso}: code {a["code"]}, designation {designation}')

    data = e.findall('data')
    if len(data) != 1:
        return faults + [f'{caso}: {len(data)} data elements']
    rows = [(float(p.get('t')), float(p.get('f')), float(p.get('m')), float(p.get('cg')))
            for p in data[0].findall('eng-data')]
    t = [r[0] for r in rows]
    f = [r[1] for r in rows]
    m = [r[2] for r in rows]
    if rows[0][:2] != (0.0, 0.0) or any(b <= a_ for a_, b in zip(t, t[1:])):
        faults.append(f'{caso}: the times do not rise strictly from (0, 0)')
    if f[-1] != 0 or min(f) < 0:
        faults.append(f'{caso}: last thrust {f[-1]}, smallest {min(f)}')
    if list(zip(t[1:], f[1:])) != eng_points(results / f'{caso}.eng'):
        faults.append(f'{caso}: the points are not those of the .eng file')
    if any(abs(r[3] - length / 2) > 5e-4 for r in rows):
        faults.append(f'{caso}: cg is not at half the length')
    delivered = delivered_impulse(t, f)
    total = delivered[-1]
    init, prop = num['initWt'], num['propWt']
    for k in range(len(t)):
        expected_m = init - prop * delivered[k] / total
        if abs(m[k] - expected_m) > 6e-4:
            faults.append(f'{caso}: m at t = {t[k]} is {m[k]}, expected {expected_m:.4f}')
            break
    if any(b > a_ for a_, b in zip(m, m[1:])):
        faults.append(f'{caso}: the mass rises somewhere')
    if abs(total - float(cert['Itc'])) > 0.01 * float(cert['Itc']):
        faults.append(f'{caso}: the points deliver {total} N.s, Itc is {cert["Itc"]}')
    return faults


def run(korvel, folder):
    r = subprocess.run([korvel], cwd=folder, capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        raise SystemExit(f'korvel failed in {folder}: {r.stdout}{r.stderr}')


def main():
    korvel = str(pathlib.Path(sys.argv[1]).resolve())
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        cases = [(demo(work, 'plain'), 'demo', None),
                 (demo(work, 'motor', "54  diametro\r\n236\r\n1.232\r\n6-10-14\r\nEquipe&Cia\r\n"),
                  'demo', (54.0, 236.0, 1.232, '6-10-14', 'Equipe&Cia')),
                 (demo(work, 'light', "38\r\n150\r\n0.5\r\nP\r\nx<y\r\n"), 'demo',
                  (38.0, 150.0, 0.5, 'P', 'x<y'))]
        for name, caso in (('hanaro_pressure', 'hanaro_p'), ('openmotor_pressure', 'openmotor_p')):
            cases.append((committed_case(work, name), caso, None))
        for folder, caso, motor in cases:
            run(korvel, folder)
            faults += check(folder, caso, motor)
    for f in faults:
        print('FAULT', f)
    print(f'{len(cases)} engine files read back, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
