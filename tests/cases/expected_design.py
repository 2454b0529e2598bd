#!/usr/bin/env python3
"""The quasi-steady simulation of a motor design worked out anew, against `korvel projeto`.

    python3 tests/cases/expected_design.py KORVEL MOTOR.ric

Reads the motor file (block-style YAML of BATES grains and one burn-rate range, as
examples/projeto/motor_exemplo.ric has it; read line by line here, without a YAML library),
simulates it as the design tool does, runs `KORVEL projeto MOTOR.ric --saida` in a temporary
folder and compares every figure of the CSV and every point of the curve, each within 1e-9 of
its value here. Exit status 1 at a difference, 77 (skipped) when korvel reads no .ric files.

The simulation: steps of dt; at each, every grain whose web left is above the burnout threshold
recedes by a P^n dt at the last pressure; Kn is the burning area over the throat's; the pressure
(Kn rho a c*)^(1/(1-n)), c* = sqrt(R T / (M k)) / (2/(k+1))^((k+1)/(2(k-1))); the thrust
Cf At P with Cf = (1 + cos a)/2 (0.99 - 0.0333 Lt/Dt) eta (0.99 Cf_ideal + 0.01), Cf_ideal of the
exit's Mach number (bisection on the area ratio) against the ambient pressure; zero thrust at
ignition; the burn ends when no grain burns or the thrust falls under its threshold (% of the
peak). Impulse: each step's thrust over the step.
"""

import csv
import math
import os
import subprocess
import sys
import tempfile

R = 8314.462618


def read_ric(path):
    """The values of the block-style file: config, nozzle, the grains' properties, the tab."""
    section, grains, tab, values = None, [], {}, {}
    for raw in open(path, encoding='utf-8'):
        line = raw.rstrip('\n')
        stripped = line.strip()
        if not stripped or ':' not in stripped:
            continue
        key, _, value = stripped.lstrip('- ').partition(':')
        value = value.strip()
        indent = len(line) - len(line.lstrip(' '))
        if section == 'grains' and stripped.startswith('- properties'):
            grains.append({})
            continue
        if indent == 2 and not value:
            section = key
            continue
        if section == 'grains':
            if key != 'type':
                grains[-1][key] = value
            continue
        if section == 'propellant' and indent >= 4 and (stripped.startswith('- ') or indent == 6):
            tab[key] = float(value)
            continue
        values[(section, key)] = value
    return values, grains, tab


def simulate(values, grains, tab):
    num = lambda s, k: float(values[(s, k)])
    density = num('propellant', 'density')
    dt = num('config', 'timestep')
    web_floor = num('config', 'burnoutWebThres')
    thrust_floor = num('config', 'burnoutThrustThres') / 100
    pa = num('config', 'ambPressure')
    Dt, De = num('nozzle', 'throat'), num('nozzle', 'exit')
    eta, div = num('nozzle', 'efficiency'), num('nozzle', 'divAngle')
    Lt = num('nozzle', 'throatLength')
    a, n, k, T, M = tab['a'], tab['n'], tab['k'], tab['t'], tab['m']
    ends = {'Neither': 2, 'Top': 1, 'Bottom': 1, 'Both': 0}
    g = [(float(x['diameter']), float(x['coreDiameter']), float(x['length']),
          ends[x['inhibitedEnds']]) for x in grains]

    def state(grain, x):
        D, c, L, e = grain
        length = L - e * x
        core = c + 2 * x
        wall = (D - core) / 2
        if length <= 0 or wall <= 0:
            return 0.0, 0.0, 0.0
        web = min(wall, length / e) if e else wall
        area = math.pi * core * length + e * math.pi / 4 * (D * D - core * core)
        return area, math.pi / 4 * (D * D - core * core) * length, web

    At = math.pi / 4 * Dt * Dt
    cstar = math.sqrt(R / M * T / k) / (2 / (k + 1)) ** ((k + 1) / (2 * (k - 1)))
    eps = De * De / (Dt * Dt)
    ratio = lambda m: (2 / (k + 1) * (1 + (k - 1) / 2 * m * m)) ** ((k + 1) / (2 * (k - 1))) / m
    lo, hi = 1.0, 50.0
    for _ in range(200):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if ratio(mid) < eps else (lo, mid)
    mach = (lo + hi) / 2
    pr = (1 + (k - 1) / 2 * mach * mach) ** (-k / (k - 1))
    momentum = math.sqrt(2 * k * k / (k - 1) * (2 / (k + 1)) ** ((k + 1) / (k - 1)) *
                         (1 - pr ** ((k - 1) / k)))
    losses = (1 + math.cos(math.radians(div))) / 2 * (0.99 - 0.0333 * Lt / Dt) * eta

    def pressure(kn):
        return (kn * density * a * cstar) ** (1 / (1 - n)) if kn > 0 else 0.0

    reg = [0.0] * len(g)
    burning = [state(x, 0)[2] > web_floor for x in g]
    kn = sum(state(x, 0)[0] for x, b in zip(g, burning) if b) / At
    P = pressure(kn)
    mass0 = sum(state(x, 0)[1] for x in g) * density
    t, F, Ps = [0.0], [0.0], [P]
    Fmax, It, steps = 0.0, 0.0, 0
    while any(burning) and (steps == 0 or F[-1] > thrust_floor * Fmax):
        steps += 1
        r = a * P ** n if P > 0 else 0.0
        for i, x in enumerate(g):
            if burning[i]:
                reg[i] += r * dt
                burning[i] = state(x, reg[i])[2] > web_floor
        kn = sum(state(x, reg[i])[0] for i, x in enumerate(g) if burning[i]) / At
        P = pressure(kn)
        cf = losses * (0.99 * (momentum + (pr * P - pa) / P * eps) + 0.01) if P > 0 else 0.0
        force = max(0.0, cf * At * P)
        It += force * dt
        Fmax = max(Fmax, force)
        t.append(steps * dt)
        F.append(force)
        Ps.append(P)
    tq = t[-1]
    figures = {'It': It, 'Isp': It / (mass0 * 9.80665), 'tq': tq, 'M': mass0,
               'Pmax': max(Ps) / 1e6, 'Pmed': sum(Ps) / len(Ps) / 1e6, 'Fmax': Fmax,
               'Fmed': It / tq}
    return figures, (t, F, Ps)


def close(a, b):
    return abs(a - b) <= 1e-9 * max(abs(a), abs(b), 1e-300)


def main():
    korvel, motor = sys.argv[1], os.path.abspath(sys.argv[2])
    figures, curve = simulate(*read_ric(motor))
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, 'f.csv')
        done = subprocess.run([korvel, 'projeto', motor, '--saida', out],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if 'feita sem yaml-cpp' in done.stderr:
            print('korvel was built without yaml-cpp: skipped')
            return 77
        if done.returncode != 0:
            print(done.stderr)
            return 1
        rows = list(csv.reader(open(out, newline='', encoding='utf-8')))
        points = list(csv.reader(open(os.path.join(work, 'f_curva.csv'), newline='',
                                      encoding='utf-8')))
    faults = []
    if rows[0] != ['grandeza', 'valor', 'unidade']:
        faults.append('header %r' % rows[0])
    for name, value, _ in rows[1:]:
        if not close(figures[name], float(value)):
            faults.append('%s: korvel %s, here %r' % (name, value, figures[name]))
    if len(points) - 1 != len(curve[0]):
        faults.append('curve: %d rows, here %d' % (len(points) - 1, len(curve[0])))
    else:
        for i, row in enumerate(points[1:]):
            for j in range(3):
                if not close(curve[j][i], float(row[j])):
                    faults.append('curve row %d column %d: %s, here %r' % (i, j, row[j],
                                                                          curve[j][i]))
                    break
    for f in faults[:10]:
        print(f)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
