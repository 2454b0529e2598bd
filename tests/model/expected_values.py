#!/usr/bin/env python3
"""The long expectations of the model's and the time-series table's unit tests, computed again.

    python3 tests/model/expected_values.py           # prints each value beside the test stating it
    python3 tests/model/expected_values.py --check   # and checks that the test states it

The values are those of tests/model/thrust_model_test.cc, reconstruction_test.cc,
case_summary_test.cc and tests/reports/time_series_table_test.cc, worked out from the written
relations (the correlations, the nozzle relations, the secant iteration of the chamber pressure,
the trapezoid integrals of the window, the embarked masses, the table's fields) by the
independent calculation of the whole-run cases, tests/cases/expected_run.py: Python's IEEE
doubles, with the correctly rounded log10 and pow worked out there in decimal arithmetic. Each
value is printed with 17 significant digits, as the tests write it. --check finds each printed
literal in its test file and checks that the test's value agrees with the one computed here to
the tolerance of the test's expect_close (1e-13 of the value, or the looser one the test gives
with its reason); it exits with 1 naming every value that is not found or does not agree.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(ROOT / 'tests' / 'cases'))
import expected_run as x  # noqa: E402

PA = 101325.0
DG = 0.010
AG = 0.7853981633974483 * DG * DG


def case(expansao, De=0.02):
    """The nozzle of the tests: propellant 0, pa = 101325 Pa, Dg = 10 mm; the solve's
    tolerance 1e-6, relax 1, itmax 100, dP0 = 1000 Pa."""
    return {'propellant': 0, 'pa': PA, 'expansao': expansao, 'Dg': DG, 'De': De, 'tol': 1e-6,
            'itmax': 100, 'dP0': 1000.0, 'relax': 1.0}


def exit_mach(Mopt, Ds, Dg, De, G, tol):
    """The exit Mach number of a fixed exit diameter smaller than the optimum: Newton's method on
    the area ratio from the start the written rule gives; (start, iterations, Me)."""
    Ef = (De / Dg) * (De / Dg)
    Me = start = Mopt * Ef / ((Ds / Dg) * (Ds / Dg))
    a, b, h, k = (G - 1) / 2, 2 / (G + 1), (G + 1) / 2, (G + 1) / (2 * (G - 1))
    n = 0
    for n in range(1, 10001):
        Q = 1 + a * (Me * Me)
        W = x.pw(b * Q, k)
        delta = (W / Me - Ef) / (h * W / Q - W / (Me * Me))
        Me = Me - delta
        if abs(delta) < tol:
            break
    return start, n, Me


def properties(P):
    return (x.poly(x.GAMMA, 0, P), x.poly(x.T0, 0, P), x.poly(x.R, 0, P))


def thrust(expansao, P, De=0.02, start=False):
    s = x.Model()
    x.thrust_model(case(expansao, De), AG, P, start, s)
    return s


def window(expansao, Fs, dt=0.01, It=0.75, M=0.0015):
    """The reconstruction of a window of samples Fs (all in the window), as the run does it: the
    per-sample fm, P0, FP, c_inst and FQML and the window's integrals."""
    c = case(expansao)
    s = x.Model()
    P = PA + 100.0
    out = {k: [] for k in ('fm', 'P0', 'FP', 'c_inst', 'FQML')}
    for F in Fs:
        if F <= 0:
            P = PA
            for k in out:
                out[k].append(PA if k == 'P0' else 0.0)
            continue
        _, P = x.iterate_sample(c, AG, F, P, s)
        FP = (s.pe - PA) * AG
        for k, v in (('fm', s.mdot), ('P0', P), ('FP', FP), ('c_inst', s.V + FP / s.mdot),
                     ('FQML', s.mdot * s.V)):
            out[k].append(v)
    tq = dt * (len(Fs) - 1)
    sfm = sc = sth = 0.0
    fm, ci = out['fm'], out['c_inst']
    for i in range(1, len(Fs)):
        sfm += dt * 0.5 * (fm[i - 1] + fm[i])
        sc += dt * 0.5 * (ci[i - 1] + ci[i])
        sth += dt * 0.5 * (fm[i - 1] * ci[i - 1] + fm[i] * ci[i])
    if tq > 0:
        out['fm_num'], out['c_num'], out['It_num'] = sfm / tq, sc / tq, sth
        out['EIt'] = (It - sth) * 100 / It
    return out


def trials(expansao, samples):
    """The trial pressures of each sample, the pressure carried from one to the next."""
    c = case(expansao)
    s = x.Model()
    P = PA + 100.0
    found = []
    for Fm in samples:
        t = []
        k, P = x.iterate_sample(c, AG, Fm, P, s, t)
        found.append((k, t))
    return found


def thrust_model_values():
    v = []
    G, P = 1.2, 5.0e6
    Mopt = x.mach_number(P, PA, G)
    Ds = x.sqrt(DG * DG * x.area_ratio(Mopt, G))
    for De, what in ((0.025, 'wide'), (0.015, 'narrow')):
        start, n, Me = exit_mach(Mopt, Ds, DG, De, G, 1e-6)
        v += [(f'{what}.start', start), (f'{what}.iterations', n), (f'{what}.Me', Me),
              (f'{what} exit pressure', P * x.pressure_ratio(Me, G))]
    _, n, Me = exit_mach(Mopt, Ds, DG, 0.025, G, 0.0)
    v += [('never.iterations', n), ('never.Me', Me)]
    P = 2.0e6
    G0, T0, R0 = properties(P)
    Mopt = x.mach_number(P, PA, G0)
    throat = thrust(0, P)
    v += [('throat.Gamma', G0), ('throat.T0', T0), ('throat.R', R0), ('throat.Mopt', Mopt),
          ('throat.mdot', throat.mdot), ('throat.V', throat.V), ('throat.pe', throat.pe),
          ('throat.F_calc', throat.F_calc), ('optimum.V', thrust(1, P).V)]
    Ee = x.area_ratio(Mopt, G0)
    Ds = x.sqrt(DG * DG * Ee)
    fixed = thrust(2, P, 0.02)
    v += [('fixed.Ee', Ee), ('fixed.Ds', Ds), ('fixed.Me', exit_mach(Mopt, Ds, DG, 0.02, G0,
                                                                       1e-6)[2]),
          ('fixed.V', fixed.V), ('fixed.pe', fixed.pe), ('fixed.F_calc', fixed.F_calc)]
    P = 101676.81446463655
    sub = thrust(0, P)
    v += [('subsonic.Mopt', x.mach_number(P, PA, properties(P)[0])), ('subsonic.V', sub.V)]
    return v


def reconstruction_values():
    v = []
    for expansao in (0, 1):
        for j, (k, t) in enumerate(trials(expansao, [50, 100])):
            v.append((f'expansao {expansao}, sample {j + 1}: trials', k))
            v += [(f'expansao {expansao}, sample {j + 1}, trial {n + 1}', p)
                  for n, p in enumerate(t)]
    v.append(('start evaluation F_calc', thrust(1, PA + 100.0, start=True).F_calc))
    for expansao, what in ((0, 'throat exit'), (1, 'optimum expansion')):
        w = window(expansao, [50, 100])
        for i in range(2):
            v += [(f'{what}: {k}({i + 1})', w[k][i])
                  for k in ('P0', 'fm', 'c_inst', 'FP', 'FQML')
                  if not (k == 'FP' and expansao == 1)]
        if expansao == 0:
            v += [(f'{what}: {k}', w[k]) for k in ('fm_num', 'c_num', 'It_num', 'EIt')]
    sub = window(1, [0.05])
    v += [('subsonic sample: P0(1)', sub['P0'][0]), ('subsonic sample: c_inst(1)',
                                                      sub['c_inst'][0])]
    quiet = window(0, [0, 50, 100])
    v += [('after a quiet sample: P0(2)', quiet['P0'][1]),
          ('after a quiet sample: fm(2)', quiet['fm'][1]),
          ('after a quiet sample: P0(3)', quiet['P0'][2])]
    low = trials(0, [1e-5])[0]
    v += [('half way to pa: trials', low[0]), ('half way to pa: trial 6', low[1][5])]
    return v


def case_summary_values():
    # Six samples, P0 = 0, 10, 20, 30, 20, 0 bar; fm_num = 0.04 kg/s over tq = 2 s.
    pm = (0 + 1e6 + 2e6 + 3e6 + 2e6 + 0) / 6
    Xc = x.poly(x.XC, 0, pm)
    mg = 0.04 * (2 * 1000)
    return [('Xc at the mean pressure', Xc), ('mc', Xc * mg / (1 - Xc)), ('mp', mg / (1 - Xc))]


def time_series_values():
    """The fields of the three rows (samples 3, 4 and 5) as the table writes them."""
    F = [0, 40, 60, 30, 10]
    fm = [0, 0, 0.05, 0.025, 0.01]
    ci = [0, 0, 1200, 1200, 1000]
    P0 = [0, 0, 3e6, 1.2e5, 5e4]
    FP = [0, 0, 6, 0, 0]
    FQML = [0, 0, 54, 30, 10]
    dt, ti = 0.5, 0.5
    rows = []
    for i in (2, 3, 4):
        G, T, Rg = properties(P0[i])
        Mopt = x.mach_number(P0[i], PA, G)
        if Mopt > 1:
            Ee = x.pw((0.5 * Mopt * Mopt * (G - 1) + 1) / (0.5 * (1 + G)),
                      (1 + G) / ((G - 1) * 2)) / Mopt
            Ds = x.sqrt((DG * Ee) * DG)
        else:
            Ee, Ds = 1.0, x.sqrt(DG * DG)
        vals = [F[i], 1000 * fm[i], ci[i], P0[i] / 100000, FP[i], FQML[i], x.div(FQML[i], fm[i]),
                x.div(FP[i], fm[i]), x.div(x.div(F[i], AG), P0[i]), Ee, 1000 * Ds,
                (F[i] + F[i - 1]) * (0.5 * dt), G, T, Rg, 0.0]
        rows.append([x.F(dt * i - ti, 12, 7)] + [x.E(val, 15, 6) for val in vals])
    return [(f'row {r + 1}, field {k + 1}', field) for r, row in enumerate(rows)
            for k, field in enumerate(row)]


TESTS = [
    ('tests/model/thrust_model_test.cc', thrust_model_values),
    ('tests/model/reconstruction_test.cc', reconstruction_values),
    ('tests/model/case_summary_test.cc', case_summary_values),
    ('tests/reports/time_series_table_test.cc', time_series_values),
]

# The values the tests state with fewer digits or a looser tolerance, with the tolerance they use.
LOOSER = {'throat exit: EIt': 1e-4, 'Xc at the mean pressure': 1e-15 / 0.3863198374251908,
          'mc': 1e-12 / 50.361065712707955, 'mp': 1e-12 / 130.36106571270795}


def literal(value):
    if isinstance(value, str):
        return '"' + value + '"'
    if isinstance(value, int):
        return str(value)
    return f'{value:.17g}'


def stated(text, value, relative):
    """True when the test's text holds a number that agrees with the value: the literal itself,
    or one written with other digits within the tolerance."""
    if literal(value) in text:
        return True
    if isinstance(value, (str, int)):
        return False
    for m in re.finditer(r'(?<![\w.])-?\d+\.\d+(?:e[-+]?\d+)?', text):
        if abs(float(m.group(0)) - value) <= relative * abs(value):
            return True
    return False


def main():
    check = sys.argv[1:] == ['--check']
    faults = []
    for path, values in TESTS:
        text = (ROOT / path).read_text(encoding='latin-1')
        print(path)
        for name, value in values():
            print(f'  {name}: {literal(value)}')
            if check and not stated(text, value, LOOSER.get(name, 1e-13)):
                faults.append(f'{path}: {name} = {literal(value)} is not what the test states')
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
