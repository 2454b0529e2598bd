#!/usr/bin/env python3
"""Expected files of a whole run, computed independently of the program.

    python3 tests/cases/expected_run.py CASE_FOLDER

Reads CASE_FOLDER/entrada/ and writes CASE_FOLDER/expected/: the run log, the summary report, the
time-series table, the impulse listing, the certification report, the RASP motor file and
RockSim's engine file (named after caso), the measured-pressure report when every record line has
a third number, the uncertainty budget's text and CSV when entrada/korvel_incerteza.txt exists,
and console.txt. Everything is computed here by the written rules of the system, in Python's IEEE
doubles (math.sqrt is correctly rounded by IEEE 754; log10 and pow are the correctly rounded
ones, worked out below in decimal arithmetic, not the C library's), and every field is rendered
from the exact binary value with decimal arithmetic. Where the rules leave a choice, this follows
the system's own:
window samples without thrust (F <= 0) are not iterated (P0 = pa, no flow, trial count 0), a
trial at or below pa goes half way from the current pressure down to pa, and an expansao
outside 0..2 uses the throat exit. Only runs without plots (graficos != 1) are covered.
"""

import math
import os
import sys
from decimal import Decimal, Inexact, ROUND_HALF_EVEN, getcontext, localcontext

getcontext().prec = 1200

# --- record rendering ----------------------------------------------------------------------


def special(x, w):
    if math.isnan(x):
        s = 'NaN'
    else:
        s = '-Infinity' if x < 0 else 'Infinity'
        if len(s) > w:
            s = '-Inf' if x < 0 else 'Inf'
    return s.rjust(w) if len(s) <= w else '*' * w


def E(x, w, d):
    """1P,Ew.d"""
    if not math.isfinite(x):
        return special(x, w)
    D = Decimal(x)
    if D == 0:
        s = '0.' + '0' * d + 'E+00'
    else:
        e = abs(D).adjusted()
        q = abs(D).scaleb(-e).quantize(Decimal(1).scaleb(-d), rounding=ROUND_HALF_EVEN)
        if q >= 10:
            e += 1
            q = abs(D).scaleb(-e).quantize(Decimal(1).scaleb(-d), rounding=ROUND_HALF_EVEN)
        sign = '-' if e < 0 else '+'
        exp = ('E%s%02d' % (sign, abs(e))) if abs(e) <= 99 else ('%s%03d' % (sign, abs(e)))
        s = ('-' if D < 0 else '') + format(q, 'f') + exp
    return s.rjust(w) if len(s) <= w else '*' * w


def F(x, w, d):
    """Fw.d"""
    if not math.isfinite(x):
        return special(x, w)
    q = abs(Decimal(x)).quantize(Decimal(1).scaleb(-d), rounding=ROUND_HALF_EVEN)
    s = format(q, 'f')
    if x < 0 and q != 0:
        s = '-' + s
    if len(s) > w and s.lstrip('-').startswith('0.'):
        s = s.replace('0.', '.', 1)
    return s.rjust(w) if len(s) <= w else '*' * w


def I(v, w):
    s = str(v)
    return s.rjust(w) if len(s) <= w else '*' * w


def L(x):
    """A list-directed real: 24 columns."""
    if not math.isfinite(x):
        return special(x, 24)
    if x != 0:
        D = abs(Decimal(x))
        e = D.adjusted()
        q = D.scaleb(-e).quantize(Decimal('1e-14'), rounding=ROUND_HALF_EVEN)
        if q >= 10:
            e += 1
        if -1 <= e <= 14:
            digits = 14 - e if e >= 0 else 15
            v = D.quantize(Decimal(1).scaleb(-digits), rounding=ROUND_HALF_EVEN)
            return (('-' if x < 0 else '') + format(v, 'f')).rjust(19) + ' ' * 5
    if x == 0:
        return '0.000000000000000E+000'.rjust(24)
    D = abs(Decimal(x))
    e = D.adjusted()
    q = D.scaleb(-e).quantize(Decimal('1e-15'), rounding=ROUND_HALF_EVEN)
    if q >= 10:
        e += 1
        q = D.scaleb(-e).quantize(Decimal('1e-15'), rounding=ROUND_HALF_EVEN)
    s = ('-' if x < 0 else '') + format(q, 'f') + 'E%s%03d' % ('-' if e < 0 else '+', abs(e))
    return s.rjust(24)


def message(text):
    """A list-directed record of one text: a blank, then at most 79 characters a record."""
    return [' ' + text[k:k + 79] for k in range(0, len(text), 79)]


def place(fields, length=0):
    line = [' '] * max(length, 300)
    end = 0
    for col, s in fields:
        line[col - 1:col - 1 + len(s)] = s
        end = max(end, col - 1 + len(s))
    return ''.join(line[:max(end, length)])


# --- inputs --------------------------------------------------------------------------------


def values(path):
    """The first list-directed value of every non-blank line."""
    out = []
    for line in open(path, encoding='cp1252'):
        line = line.strip()
        if not line:
            continue
        if line[0] in '\'"':
            end = line.index(line[0], 1)
            out.append(line[1:end])
        else:
            out.append(line.replace(',', ' ').replace('/', ' ').split()[0])
    return out


def read_case(root):
    p = values(os.path.join(root, 'entrada', 'param.txt'))
    g = values(os.path.join(root, 'entrada', 'korvel_dados_geral.txt'))
    c = values(os.path.join(root, 'entrada', g[0]))
    keys = ['original', 'ti', 'tf', 'Fcor', 'M', 'w', 'nmax', 'torig', 'graficos', 'reservado',
            'Dg', 'pa', 'expansao', 'De', 'propellant', 'caso', 'titulo']
    ints = {'w', 'nmax', 'torig', 'graficos', 'reservado', 'expansao', 'propellant'}
    case = {k: (int(v) if k in ints else v if k in ('original', 'caso', 'titulo') else float(v))
            for k, v in zip(keys, c)}
    case.update(tol=float(p[0]), relax=float(p[1]), itmax=float(p[2]), dP0=float(p[3]),
                automatico=int(g[1]), tolIt=float(g[2]), tqmin=float(g[3]), Fzero=float(g[4]))
    return case


# --- the chamber model ---------------------------------------------------------------------

# clang-format off-like tables: [property][propellant] = c0..c9
GAMMA = [
    [3.0951085090637207, -3.4778828620910645, 2.6858901977539062, -1.1923353672027588, 0.3334450125694275, -0.06088471785187721, 0.007254336029291153, -0.000543620262760669, 2.3250284357345663e-05, -4.326831231082906e-07],
    [5.780921936035156, -9.311753273010254, 8.132986068725586, -4.100998878479004, 1.3157116174697876, -0.2784004807472229, 0.0388294979929924, -0.0034395474940538406, 0.00017540490080136806, -3.918674792657839e-06],
    [-0.6110431551933289, 2.9805846214294434, -2.2556471824645996, 0.967756450176239, -0.26021435856819153, 0.045441921800374985, -0.005153776612132788, 0.0003664505493361503, -1.4849616491119377e-05, 2.6184491730418813e-07],
    [2.111311435699463, -1.488726019859314, 1.0257176160812378, -0.40453729033470154, 0.09825971722602844, -0.015103557147085667, 0.001446905662305653, -8.090744086075574e-05, 2.241350330223213e-06, -1.8414542779510157e-08]]
T0 = [
    [-13788.8994140625, 26326.9765625, -20374.232421875, 9024.4873046875, -2508.43505859375, 453.32403564453125, -53.19257736206055, 3.9042181968688965, -0.1626724898815155, 0.002935070311650634],
    [-181135.953125, 363202.96875, -318593.4375, 161107.078125, -51730.3046875, 10932.9677734375, -1520.11083984375, 134.00152587890625, -6.791175842285156, 0.1506340056657791],
    [-39383.36328125, 71517.640625, -55424.83203125, 24694.140625, -6960.7177734375, 1287.000732421875, -155.98483276367188, 11.938520431518555, -0.5231148600578308, 0.009992992505431175],
    [-2476.449951171875, 4225.3466796875, -1603.15576171875, -48.09706115722656, 241.31954956054688, -88.37486267089844, 16.143117904663086, -1.6543493270874023, 0.09063035994768143, -0.002067981055006385]]
R = [
    [393.261962890625, -278.2614440917969, 221.73182678222656, -100.20726013183594, 27.432138442993164, -4.676416397094727, 0.48689132928848267, -0.028765134513378143, 0.0008000618545338511, -5.3290418691176455e-06],
    [-46181.6640625, 92608.9375, -81266.3515625, 41105.6875, -13202.7763671875, 2791.28515625, -388.2447509765625, 34.23963165283203, -1.736152172088623, 0.03853312134742737],
    [6717.326171875, -11388.037109375, 8769.4951171875, -3873.748291015625, 1080.9486083984375, -197.57717895507812, 23.6492977142334, -1.7869077920913696, 0.07731503248214722, -0.0014594004023820162],
    [247.64588928222656, 116.17353820800781, -208.988525390625, 146.93975830078125, -57.33583068847656, 13.629064559936523, -2.0238094329833984, 0.18326911330223083, -0.009247303009033203, 0.00019903923384845257]]
XC = [
    [-20.479965209960938, 36.211334228515625, -27.72914695739746, 12.14668083190918, -3.3493685722351074, 0.6026535034179688, -0.07072203606367111, 0.0052187638357281685, -0.00021983037004247308, 4.030904165119864e-06],
    [72.60435485839844, -144.0593719482422, 126.2074203491211, -63.71779251098633, 20.421571731567383, -4.306771278381348, 0.5973218679428101, -0.05250300467014313, 0.0026518418453633785, -5.85854759265203e-05],
    [16.24602699279785, -27.693092346191406, 20.763996124267578, -8.858360290527344, 2.3709816932678223, -0.41269123554229736, 0.046733904629945755, -0.0033243007492274046, 0.00013501015200745314, -2.3895811409602175e-06],
    [1.9983717203140259, -4.703224182128906, 4.668919563293457, -2.549468517303467, 0.8563768267631531, -0.18434806168079376, 0.025520581752061844, -0.0021947696805000305, 0.0001065096294041723, -2.224949639639817e-06]]


def correctly_rounded(f):
    """The double nearest the exact value that f() gives in decimal, ties to even: f() at 40
    significant digits and more until the value and 100 units of its last digit either side
    round to the same double (decimal's log10 is correctly rounded and its power within one unit),
    or f() is exact. A result exactly half-way between two doubles that decimal does not find
    exact (a power with a fractional exponent) raises; the cases have none."""
    for prec in (40, 80, 160, 320, 1200):
        with localcontext() as ctx:
            ctx.prec = prec
            ctx.clear_flags()
            v = f()
            if not ctx.flags[Inexact]:
                return float(v)
            eps = abs(v).scaleb(-(prec - 2))
            lo, hi = float(v - eps), float(v + eps)
        if lo == hi:
            return lo
    raise ArithmeticError('no precision decides the rounding')


def log10(P):
    if P > 0:
        return P if math.isinf(P) else correctly_rounded(lambda: Decimal(P).log10())
    return -math.inf if P == 0 else math.nan


def poly(table, propellant, P):
    c = table[propellant] if 0 <= propellant <= 3 else [0.0] * 10
    x = log10(P)
    y = c[9]
    for k in range(8, -1, -1):
        y = y * x + c[k]
    return y


def pw(a, b):
    if a > 0 and math.isfinite(a) and math.isfinite(b):
        return 1.0 if b == 0 or a == 1 else correctly_rounded(lambda: Decimal(a) ** Decimal(b))
    try:
        return math.pow(a, b)
    except (ValueError, OverflowError):
        return math.nan if a < 0 or math.isnan(a) or math.isnan(b) else math.inf


def div(a, b):
    """a / b with the IEEE results for a zero divisor."""
    if b != 0:
        return a / b
    if a == 0 or math.isnan(a):
        return math.nan
    return math.copysign(math.inf, a) * math.copysign(1.0, b)


def sqrt(a):
    return math.sqrt(a) if a >= 0 else math.nan


def mach_number(P, p, G):
    return sqrt((pw(P / p, (G - 1) / G) - 1) * 2 / (G - 1))


def mass_flow(prop, M, A, P, G, Rg, T, Xc):
    q = 1 + 0.5 * (G - 1) * (M * M)
    w = pw(q, (1 + G) / (G - 1))
    return M * A * P / sqrt(Rg * T / G * w) * (1 + Xc)


def gas_velocity(M, G, Rg, T, Xc):
    q = 1 + 0.5 * (G - 1) * (M * M)
    return M * sqrt(G * Rg * T / q) * (1 - Xc)


def pressure_ratio(M, G):
    return pw(1 + (G - 1) / 2 * (M * M), G / (1 - G))


def area_ratio(M, G):
    return pw((1 + (G - 1) / 2 * (M * M)) / ((G + 1) / 2), (G + 1) / (2 * (G - 1))) / M


class Model:
    """The latest thrust-model evaluation."""
    mdot = V = pe = F_calc = 0.0


def thrust_model(c, Ag, P, start, s):
    prop = c['propellant']
    G, T, Rg = poly(GAMMA, prop, P), poly(T0, prop, P), poly(R, prop, P)
    Mopt = mach_number(P, c['pa'], G)
    if math.isnan(Mopt):
        return
    Xc = poly(XC, prop, P)
    pa = c['pa']

    def exit_at(M, pe):
        s.V = gas_velocity(M, G, Rg, T, Xc)
        s.pe = pe
        s.F_calc = s.mdot * s.V + (s.pe - pa) * Ag

    if Mopt <= 1:
        s.mdot = mass_flow(prop, Mopt, Ag, P, G, Rg, T, Xc)
        s.V = gas_velocity(Mopt, G, Rg, T, Xc)
        s.pe = pa
        s.F_calc = s.mdot * s.V
        return
    s.mdot = mass_flow(prop, 1.0, Ag, P, G, Rg, T, Xc)
    if not start and c['expansao'] == 1:
        exit_at(Mopt, pa)
    elif not start and c['expansao'] == 2:
        Dg, De = c['Dg'], c['De']
        Ee = area_ratio(Mopt, G)
        Ds = sqrt(Dg * Dg * Ee)
        if De >= Ds:
            exit_at(Mopt, pa)
        elif Ds > De:
            Ef = (De / Dg) * (De / Dg)
            Me = Mopt * Ef / ((Ds / Dg) * (Ds / Dg))
            a, b, h, k = (G - 1) / 2, 2 / (G + 1), (G + 1) / 2, (G + 1) / (2 * (G - 1))
            for _ in range(10000):
                Q = 1 + a * (Me * Me)
                W = pw(b * Q, k)
                delta = (W / Me - Ef) / (h * W / Q - W / (Me * Me))
                Me = Me - delta
                if abs(delta) < c['tol']:
                    break
            exit_at(Me, P * pressure_ratio(Me, G))
        else:
            exit_at(1.0, P * pressure_ratio(1.0, G))
    else:
        exit_at(1.0, P * pressure_ratio(1.0, G))


class NotConverged(Exception):
    pass


def iterate_sample(c, Ag, Fm, P, s, trials=None):
    """The trials of one sample (each trial pressure appended to trials when it is a list)."""
    N = int(c['itmax']) if c['itmax'] >= 1 else 0
    thrust_model(c, Ag, P, True, s)
    P_prev, F_prev, step = P, s.F_calc, c['dP0']
    for k in range(1, N + 1):
        P_trial = P + step
        if not P_trial > c['pa']:
            P_trial = c['pa'] + 0.5 * (P - c['pa'])
        P = P_trial
        if trials is not None:
            trials.append(P_trial)
        thrust_model(c, Ag, P_trial, False, s)
        F_trial = s.F_calc
        try:
            step = ((P_prev - P_trial) / (F_prev - F_trial)) * c['relax'] * (Fm - F_trial)
        except ZeroDivisionError:
            num = (P_prev - P_trial) * c['relax'] * (Fm - F_trial)
            step = math.nan if num == 0 or math.isnan(num) else math.copysign(math.inf, num)
        if abs(step / P_trial) < c['tol']:
            return k, P
        P_prev, F_prev = P_trial, F_trial
    raise NotConverged()


# --- certification figures and the motor file ---------------------------------------------

G0 = 9.80665


def plain(x, p=6):
    """A plain decimal of p significant digits, without trailing zeros."""
    if x == 0:
        return '0'
    D = Decimal(x)
    e = D.adjusted()
    unit = Decimal(1).scaleb(-(p - 1))
    q = D.scaleb(-e).quantize(unit, rounding=ROUND_HALF_EVEN)
    if abs(q) >= 10:
        e += 1
        q = D.scaleb(-e).quantize(unit, rounding=ROUND_HALF_EVEN)
    s = format(q.scaleb(e), 'f')
    if '.' in s:
        s = s.rstrip('0').rstrip('.')
    return s


def ascii_text(text):
    plain_letters = ('AAAAAAACEEEEIIIIDNOOOOO?OUUUUY?saaaaaaaceeeeiiiidnooooo?ouuuuy?y')
    out = ''
    for ch in text:
        b = ch.encode('cp1252')[0]
        out += plain_letters[b - 0xC0] if b >= 0xC0 else ch if 32 <= b < 127 else '?'
    return out


def half_away(x):
    return math.trunc(x + 0.5 if x >= 0 else x - 0.5) if math.isfinite(x) else None


def certification(F, dt, M):
    """F[0] is sample 1. The 5 %-of-peak burn, its impulses, class and band."""
    nan = math.nan
    c = dict(burn=False, t_rise=nan, t_fall=nan, tb=nan, It=nan, Iw=nan, Favg=nan, Is=nan,
             classe='-', lower=nan, upper=nan, in_band=nan, start=0, end=0, t10i=nan,
             t10f=nan, ta10=nan, ejection=False, t_ej=nan, delay=nan, noise_sd=nan,
             noise_pp=nan)
    p = 0
    for k, f in enumerate(F):
        if f > F[p]:
            p = k
    c.update(peak=p, Fpk=F[p], tpk=float(p) * dt)
    if not F[p] > 0:
        return c
    n = len(F)
    level = 0.05 * F[p]
    rise = next(k for k in range(n) if F[k] > level)
    fall = next(k for k in range(n - 1, -1, -1) if F[k] > level)

    def up(k, lv):
        return 0.0 if k == 0 else float(k - 1) * dt + (lv - F[k - 1]) / (F[k] - F[k - 1]) * dt

    def down(k, lv):
        return float(n - 1) * dt if k == n - 1 else (
            float(k) * dt + (F[k] - lv) / (F[k] - F[k + 1]) * dt)

    # An ejection charge: what stands above 5 % after the burn that holds the peak, when it
    # lasts at most 0.5 s and begins at least 1 s after the burn ends; the burn goes on across a
    # dropout below 5 % shorter than 1 s.
    above = [k for k in range(p, fall + 1) if F[k] > level]
    gaps = [(a, b) for a, b in zip(above, above[1:]) if float(b - a) * dt >= 1.0]
    end_limit = n - 1
    if gaps:
        spike = gaps[0][1]
        if float(fall - spike + 1) * dt <= 0.5:
            c.update(ejection=True, t_ej=up(spike, level))
            fall = max(k for k in range(spike) if F[k] > level)
            end_limit = spike - 1
    t_rise = up(rise, level)
    t_fall = down(fall, level)

    def trapezoids(a, b):
        total = 0.0
        for k in range(a + 1, b + 1):
            total += (F[k - 1] + F[k]) * (0.5 * dt)
        return total

    Iw = trapezoids(rise, fall)
    if rise > 0:
        Iw += (float(rise) * dt - t_rise) * (0.5 * (level + F[rise]))
    if fall < n - 1:
        Iw += (t_fall - float(fall) * dt) * (0.5 * (F[fall] + level))
    start = max([k for k in range(rise) if F[k] <= 0], default=0)
    end = min([k for k in range(fall, end_limit + 1) if F[k] <= 0], default=end_limit)
    if c['ejection']:
        c['delay'] = c['t_ej'] - t_fall
    level10 = 0.10 * F[p]
    rise10 = next(k for k in range(n) if F[k] > level10)
    fall10 = max(k for k in range(fall + 1) if F[k] > level10)
    c.update(t10i=up(rise10, level10), t10f=down(fall10, level10))
    c['ta10'] = c['t10f'] - c['t10i']
    if start >= 2:
        total = 0.0
        for k in range(start):
            total += F[k]
        mean = total / float(start)
        squares = 0.0
        for k in range(start):
            squares += (F[k] - mean) * (F[k] - mean)
        c.update(noise_sd=math.sqrt(squares / float(start - 1)),
                 noise_pp=max(F[:start]) - min(F[:start]))
    It = trapezoids(start, end)
    tb = t_fall - t_rise
    c.update(burn=True, t_rise=t_rise, t_fall=t_fall, tb=tb, It=It, Iw=Iw, Favg=div(Iw, tb),
             Is=It / (M * G0), start=start, end=end, rise=rise, fall=fall)
    lower, upper = 0.0, 0.3125
    for name in ['1/8A', '1/4A', '1/2A'] + [chr(ord('A') + k) for k in range(26)]:
        if lower < It <= upper:
            c.update(classe=name, lower=lower, upper=upper,
                     in_band=(It - lower) / (upper - lower) * 100)
        lower, upper = upper, 2 * upper
    return c


def designations(c):
    n, total = half_away(c['Favg']), half_away(c['It'])
    if c['classe'] == '-':
        return '-', '-'
    short = c['classe'] + ('' if n is None else str(n))
    return short, (short if total is None else str(total) + short)


def curve_points(F, dt, c, most=200):
    """Points of the whole curve after (0, 0): the peak and the ends, then the farthest samples."""
    if not c['burn']:
        return [(dt, 0.0)]
    start, end = c['start'], c['end']
    y = ([0.0] if F[start] > 0 else []) + F[start:end + 1]
    y[0] = 0.0
    peak = c['peak'] - start + (1 if F[start] > 0 else 0)
    if F[end] > 0:
        y.append(0.0)
    else:
        y[-1] = 0.0
    last = len(y) - 1
    if last <= most:
        kept = list(range(1, last + 1))
    else:
        def measure(a, b):
            split, far, total = 0, 0.0, 0.0
            for k in range(a + 1, b):
                d = abs(y[k] - (y[a] + (y[b] - y[a]) * (float(k - a) / float(b - a))))
                total += d
                if d > far:
                    split, far = k, d
            return [a, b, split, far, total]

        parts = [measure(0, last)] if peak in (0, last) else [measure(0, peak),
                                                              measure(peak, last)]
        while len(parts) < most:
            worst = 0
            for k, part in enumerate(parts):
                if part[4] > parts[worst][4]:
                    worst = k
            a, b, split, _, _ = parts[worst]
            if not max(part[3] for part in parts) > 1e-4 * y[peak] or split == 0:
                break
            parts[worst:worst + 1] = [measure(a, split), measure(split, b)]
        kept = [part[1] for part in parts]
    return [(float(j) * dt, y[j]) for j in kept]


def version(root):
    here = os.path.dirname(os.path.abspath(__file__))
    text = open(os.path.join(here, '..', '..', 'CMakeLists.txt')).read()
    return text.split('project(korvel VERSION ')[1].split()[0]


def motor_file(root, M):
    path = os.path.join(root, 'entrada', 'korvel_motor.txt')
    if not os.path.exists(path):
        return None
    v = values(path)
    return {'diameter': float(v[0]), 'length': float(v[1]), 'mass': float(v[2]),
            'delays': v[3], 'maker': v[4]}


def certification_report(header, c, dt, It, Fmed, tq, budget=None):
    short, full = designations(c)
    certainty = [] if budget is None else [
        '', '   U     = incerteza expandida de Itc, k = 2 (Ns) = ' + E(budget['Itc']['U'], 15, 6),
        '', '   classe com a incerteza = classe de Itc - U a Itc + U =   ' + budget['classe']]
    if budget is not None and budget['Itc']['missing']:
        classe = budget['classe']
        certainty = [
            '', '   U     = incerteza expandida de Itc: incompleta, sem ' +
            missing_text(budget['Itc']), '', '   classe com a incerteza = ' +
            ('n\xe3o pode ser dada sem U' if classe == '-' else
             classe + ' (Itc \xb1 U parcial j\xe1 atravessa um limite)')]
    t_start = float(c['start']) * dt if c['burn'] else math.nan
    t_end = float(c['end']) * dt if c['burn'] else math.nan
    return list(header) + [
        '', '', ' ---------- CERTIFICA\xc7\xc3O: QUEIMA ENTRE 5 % DO EMPUXO M\xc1XIMO ----------', '', '',
        '   Fpico = empuxo m\xe1ximo (N) = ' + E(c['Fpk'], 15, 6), '',
        '   tpico = tempo original do empuxo m\xe1ximo (s) = ' + E(c['tpk'], 15, 7), '',
        '   t5i   = tempo original em que o empuxo sobe acima de 5 % do m\xe1ximo (s) = ' +
        E(c['t_rise'], 15, 7), '',
        '   t5f   = tempo original em que o empuxo cai abaixo de 5 % do m\xe1ximo (s) = ' +
        E(c['t_fall'], 15, 7), '',
        '   tq5   = tempo de queima = t5f - t5i (s) = ' + E(c['tb'], 15, 7),
        '', '', ' ---------- IMPULSO E EMPUXO M\xc9DIO ----------', '', '',
        '   tini  = tempo original do in\xedcio da curva inteira (s) = ' + E(t_start, 15, 7), '',
        '   tfim  = tempo original do fim da curva inteira (s) = ' + E(t_end, 15, 7), '',
        '   Itc   = impulso total da curva inteira (Ns) = ' + E(c['It'], 15, 6), '',
        '   It5   = impulso entre t5i e t5f (Ns) = ' + E(c['Iw'], 15, 6), '',
        '   Fmed5 = empuxo m\xe9dio = It5/tq5 (N) = ' + E(c['Favg'], 15, 6), '',
        '   Is    = impulso espec\xedfico = Itc/(M go) (s) = ' + E(c['Is'], 15, 6),
        '', '', ' ---------- CLASSIFICA\xc7\xc3O ----------', '', '',
        '   classe = classe do motor pelo impulso Itc =   ' + c['classe'], '',
        '   Imin  = limite inferior da classe, exclu\xeddo (Ns) = ' + E(c['lower'], 15, 6), '',
        '   Imax  = limite superior da classe, inclu\xeddo (Ns) = ' + E(c['upper'], 15, 6), '',
        '   pos   = posi\xe7\xe3o na classe = (Itc - Imin)/(Imax - Imin) (%) = ' +
        E(c['in_band'], 15, 6), '',
        '   designa\xe7\xe3o = ' + short, '',
        '   designa\xe7\xe3o com o impulso total = ' + full] + certainty + [
        '', '', ' ---------- COMPARA\xc7\xc3O COM A SA\xcdDA A ----------', '', '',
        '   It    = impulso total da sa\xedda A (Ns) = ' + E(It, 15, 6), '',
        '   Fmed  = empuxo m\xe9dio da sa\xedda A (N) = ' + E(Fmed, 15, 6), '',
        '   tq    = tempo de queima da sa\xedda A (s) = ' + E(tq, 15, 7), '',
        '   dFmed = (Fmed - Fmed5)*100/Fmed5 (%) = ' + E(div((Fmed - c['Favg']) * 100, c['Favg']),
                                                         15, 6),
        '', '', ' ---------- TEMPO DE A\xc7\xc3O, EJE\xc7\xc3O E RU\xcdDO ----------', '', '',
        '   t10i  = tempo original em que o empuxo sobe acima de 10 % do m\xe1ximo (s) = ' +
        E(c['t10i'], 15, 7), '',
        '   t10f  = tempo original em que o empuxo cai abaixo de 10 % do m\xe1ximo (s) = ' +
        E(c['t10f'], 15, 7), '',
        '   ta10  = tempo de a\xe7\xe3o = t10f - t10i (s) = ' + E(c['ta10'], 15, 7), ''] + (
        ['   tej   = tempo original da carga de eje\xe7\xe3o, acima de 5 % do m\xe1ximo (s) = ' +
         E(c['t_ej'], 15, 7), '',
         '   tret  = retardo da eje\xe7\xe3o = tej - t5f (s) = ' + E(c['delay'], 15, 7)]
        if c['ejection'] else ['   carga de eje\xe7\xe3o depois da queima: nenhuma']) + [
        '', '   sF0   = desvio padr\xe3o do empuxo antes de tini (N) = ' + E(c['noise_sd'], 15, 6),
        '', '   ppF0  = pico a pico do empuxo antes de tini (N) = ' + E(c['noise_pp'], 15, 6)]


def eng_file(root, case, c, points, dt):
    motor = motor_file(root, case['M'])
    lines = ['; ' + ascii_text(case['titulo'].strip()), '; caso ' + ascii_text(case['caso'].strip()),
             '; korvel %s: curva de empuxo do ensaio estatico, %d pontos' % (version(root),
                                                                            len(points))]
    if not c['burn']:
        lines.append('; o registro nao tem empuxo positivo: a curva e nula')
    if motor is None:
        lines.append('; diametro, comprimento, massa total, retardos e fabricante sao valores '
                     'padrao: os valores reais vem de ./entrada/korvel_motor.txt')
        motor = {'diameter': 0.0, 'length': 0.0, 'mass': case['M'], 'delays': 'P',
                 'maker': 'korvel'}
    lines.append(' '.join([designations(c)[0], plain(motor['diameter']), plain(motor['length']),
                           motor['delays'], plain(case['M']), plain(motor['mass']),
                           motor['maker']]))
    d, step = 3, 1e-3
    while d < 9 and step > dt * (1 + 1e-9):
        d, step = d + 1, step / 10
    lines += [' ' + F(t, d + 6, d) + F(f, 12, 3) for t, f in points]
    return lines


def xml_text(text):
    return (ascii_text(text).replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
            .replace('"', '&quot;').replace("'", '&#39;'))


def rse_file(root, case, c, points, dt):
    """RockSim's engine XML: the .eng points after an explicit (0, 0), the motor's mass [g] from
    initWt down to initWt - propWt in proportion to the impulse of the points delivered so far."""
    motor = motor_file(root, case['M'])
    given = motor is not None
    if motor is None:
        motor = {'diameter': 0.0, 'length': 0.0, 'mass': case['M'], 'delays': 'P',
                 'maker': 'korvel'}
    propWt = case['M'] * 1000
    light = motor['mass'] * 1000 < propWt
    initWt = propWt if light else motor['mass'] * 1000
    d, step = 3, 1e-3
    while d < 9 and step > dt * (1 + 1e-9):
        d, step = d + 1, step / 10
    shown = [('0', '0')] + [(F(t, d + 6, d).strip(), F(f, 12, 3).strip()) for t, f in points]
    shown = [shown[0]] + [p for p in shown[1:] if float(p[0]) > 0]
    delivered = [0.0]
    for (t0, f0), (t1, f1) in zip(shown, shown[1:]):
        delivered.append(delivered[-1] + 0.5 * (float(f0) + float(f1)) *
                         (float(t1) - float(t0)))
    total = delivered[-1]
    attributes = [('mfg', xml_text(motor['maker'])), ('code', xml_text(designations(c)[0])),
                  ('dia', plain(motor['diameter'], 7)), ('len', plain(motor['length'], 7)),
                  ('initWt', plain(initWt, 7)), ('propWt', plain(propWt, 7)),
                  ('delays', xml_text(motor['delays'].replace('-', ','))),
                  ('Itot', plain(c['It'], 7)), ('avgThrust', plain(c['Favg'], 7)),
                  ('peakThrust', plain(c['Fpk'], 7)), ('burn-time', plain(c['tb'], 8)),
                  ('Isp', plain(c['Is'], 7)), ('throatDia', plain(case['Dg'] * 1000, 7)),
                  ('auto-calc-mass', '0'), ('auto-calc-cg', '0')]
    comments = (xml_text(case['titulo'].strip()) + '; caso ' + xml_text(case['caso'].strip()) +
                '; korvel %s: curva de empuxo do ensaio estatico, %d pontos' % (version(root),
                                                                                len(shown)))
    if not given:
        comments += ('; diametro, comprimento, massa total, retardos e fabricante sao valores '
                     'padrao: os valores reais vem de ./entrada/korvel_motor.txt')
    if light:
        comments += ('; a massa total carregada do arquivo do motor e menor que a massa de '
                     'propelente: initWt e a massa de propelente')
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<engine-database>', '  <engine-list>',
             '    <engine' + ''.join(' %s="%s"' % a for a in attributes) + '>',
             '      <comments>' + comments + '</comments>', '      <data>']
    cg = motor['length'] / 2
    for (t, f), done in zip(shown, delivered):
        m = initWt - propWt * (done / total if total > 0 else 0.0)
        lines.append('        <eng-data t="%s" f="%s" m="%s" cg="%s"/>' %
                     (t, f, F(m, 40, 3).strip(), F(cg, 40, 3).strip()))
    return lines + ['      </data>', '    </engine>', '  </engine-list>', '</engine-database>']



# --- the uncertainty budget -----------------------------------------------------------------


def uncertainty_inputs(root):
    """entrada/korvel_incerteza.txt and the .cal it names, or None without the file."""
    path = os.path.join(root, 'entrada', 'korvel_incerteza.txt')
    if not os.path.exists(path):
        return None
    v = values(path)
    # A value neither measured nor given is 'nao informada': NaN here.
    number = lambda x: math.nan if x == 'nao informada' else float(x)  # noqa: E731
    keys = ['ruido', 'rho', 'tara', 'u_tara', 'resolucao', 'relogio', 'u_massa', 'u_carga']
    u = {k: number(x) for k, x in zip(keys, v)}
    u['arquivo_cal'] = v[8] if len(v) > 8 else ''
    # The stand file's clock, written by imports that found it (older files end above).
    clock = ['taxa_mediana', 'taxa_minima', 'taxa_desvio', 'lacunas', 'maior_lacuna']
    u.update({k: number(x) for k, x in zip(clock, v[9:14])})
    for k in clock:
        u.setdefault(k, math.nan)
    u['cal'] = None
    if u['arquivo_cal']:
        cal = {}
        for line in open(os.path.join(root, 'entrada', u['arquivo_cal']), encoding='ascii'):
            line = line.strip()
            if line and not line.startswith('#'):
                key, value = (x.strip() for x in line.split('=', 1))
                cal[key] = [float(x) for x in value.split()]
        u['cal'] = cal
    return u


def centred_reading_of_force(cal, F):
    """Newton's method on sum a_k z^k = F from the straight line's root."""
    a = cal['coeficientes_centrados']
    line = div(F - a[0], a[1])
    z = line
    for _ in range(50):
        p = dp = 0.0
        for k in range(len(a) - 1, -1, -1):
            dp = dp * z + p
            p = p * z + a[k]
        dz = div(p - F, dp)
        if not math.isfinite(dz):
            break
        z -= dz
        if not abs(dz) > 1e-15 * (1 + abs(z)):
            break
    return z if math.isfinite(z) else line


def sensitivities(F, dt, c):
    """dFigure/dF_j as {'first': j0, 'g': [...]} for Itc, Fpico, It5, tq5 and Fmed5."""
    last = len(F) - 1
    start, end, rise, fall, peak = c['start'], c['end'], c['rise'], c['fall'], c['peak']

    def over(lo, hi):
        return {'first': lo, 'g': [0.0] * (hi - lo + 1)}

    def add(s, j, g):
        s['g'][j - s['first']] += g

    def trapezoids(s, a, b):
        h = 0.5 * dt
        for k in range(a + 1, b + 1):
            add(s, k - 1, h)
            add(s, k, h)

    Itc = over(start, end)
    trapezoids(Itc, start, end)
    Fpico = over(peak, peak)
    add(Fpico, peak, 1.0)
    lo = rise - 1 if rise > 0 else rise
    hi = fall + 1 if fall < last else fall
    It5, tq5 = over(lo, hi), over(lo, hi)
    trapezoids(It5, rise, fall)
    L = 0.05 * c['Fpk']
    It5_L = tq5_L = 0.0
    if rise > 0:
        a, r = rise - 1, rise
        D = F[r] - F[a]
        dphi_a, dphi_r, dphi_L = -(F[r] - L) / (D * D), -(L - F[a]) / (D * D), 1 / D
        tau = float(r) * dt - c['t_rise']
        m = 0.5 * (L + F[r])
        add(It5, a, -dt * dphi_a * m)
        add(It5, r, -dt * dphi_r * m + 0.5 * tau)
        It5_L += -dt * dphi_L * m + 0.5 * tau
        add(tq5, a, -dt * dphi_a)
        add(tq5, r, -dt * dphi_r)
        tq5_L += -dt * dphi_L
    if fall < last:
        f, b = fall, fall + 1
        D = F[f] - F[b]
        dpsi_f, dpsi_b, dpsi_L = (L - F[b]) / (D * D), (F[f] - L) / (D * D), -1 / D
        tau = c['t_fall'] - float(f) * dt
        m = 0.5 * (F[f] + L)
        add(It5, f, dt * dpsi_f * m + 0.5 * tau)
        add(It5, b, dt * dpsi_b * m)
        It5_L += dt * dpsi_L * m + 0.5 * tau
        add(tq5, f, dt * dpsi_f)
        add(tq5, b, dt * dpsi_b)
        tq5_L += dt * dpsi_L
    add(It5, peak, 0.05 * It5_L)
    add(tq5, peak, 0.05 * tq5_L)
    Fmed5 = over(lo, hi)
    Fmed5['g'] = [(x - c['Favg'] * y) / c['tb'] for x, y in zip(It5['g'], tq5['g'])]
    return Itc, Fpico, Fmed5, tq5


QUARTZ_PPM = 100.0  # the clock's standard uncertainty taken when none is given
SUPPLY = {'ruido': 'uma linha de base quieta no registro',
          'zero': 'uma linha de base quieta no registro',
          'escala': '--incerteza-carga PCT ou --calibracao ARQ.cal',
          'resolucao': 'as leituras do registro', 'relogio': '--incerteza-relogio PPM',
          'massa': '--incerteza-massa G'}


def figure_budget(value, s, clock, mass, F, u, M, scale=True):
    """The parts of the sources; one not known (NaN) that moves the figure is NaN and missing,
    one that does not move it 0. scale: the scale moves the figure (not tq5: a curve scaled by a
    factor crosses 5 % of its peak at the same times)."""
    g, first = s['g'], s['first']
    parts, missing = [], []

    def part(name, matters, source, value_of):
        if not math.isnan(source):
            parts.append(value_of())
        elif matters:
            missing.append(name)
            parts.append(math.nan)
        else:
            parts.append(0.0)

    def noise():
        S, A = 0.0, 0.0
        for j in range(len(g)):
            if j > 0:
                A = u['rho'] * (A + g[j - 1])
            S += g[j] * (g[j] + 2 * A)
        return u['ruido'] * math.sqrt(S)

    def zero():
        total = 0.0
        for x in g:
            total += x
        return u['u_tara'] * abs(total)

    part('ruido', True, math.nan if math.isnan(u['rho']) else u['ruido'], noise)
    part('zero', True, u['u_tara'], zero)
    cal = u['cal']
    if cal is not None:
        n = int(cal['grau'][0]) + 1
        sk = [0.0] * n
        z0 = centred_reading_of_force(cal, u['tara'])
        for j in range(len(g)):
            z = centred_reading_of_force(cal, F[first + j] + u['tara'])
            zk = z0k = 1.0
            for k in range(1, n):
                zk *= z
                z0k *= z0
                sk[k] += g[j] * (zk - z0k)
        var = shift = 0.0
        cov, shifts = cal['covariancia_centrada'], cal.get('u_cargas_centrado')
        for i in range(n):
            for j in range(n):
                var += sk[i] * cov[i * n + j] * sk[j]
            if shifts is not None:
                shift += sk[i] * shifts[i]
        parts += [math.sqrt(var), abs(shift)]
    else:
        def weighted():
            w = 0.0
            for j in range(len(g)):
                w += g[j] * F[first + j]
            return u['u_carga'] / 100 * abs(w)
        part('escala', scale, u['u_carga'], weighted)

    def resolution():
        squares = 0.0
        for x in g:
            squares += x * x
        return u['resolucao'] / math.sqrt(12.0) * math.sqrt(squares)

    part('resolucao', True, u['resolucao'], resolution)
    ppm = QUARTZ_PPM if math.isnan(u['relogio']) else u['relogio']
    part('relogio', clock != 0, ppm, lambda: ppm * 1e-6 * abs(clock))
    part('massa', mass != 0, u['u_massa'],
         lambda: 0.0 if mass == 0 else u['u_massa'] / 1000 / M * abs(mass))
    total = 0.0
    for x in parts:
        if not math.isnan(x):
            total += x * x
    uc = math.sqrt(total)
    return {'value': value, 'parts': parts, 'u': uc, 'U': 2.0 * uc, 'missing': missing,
            'bound': math.nan}


def missing_text(f):
    return ', '.join(m + ' (' + SUPPLY[m] + ')' for m in f['missing'])


def sampling_bounds(F, dt, c, h, b):
    """What sampling at the longest interval h may miss: of Itc, the trapezoids at dt and at 2 dt
    over the curve's samples from its first, (h/dt)^2 |I(dt) - I(2 dt)| / 3 (the error of a sum
    of trapezoids grows as the square of the step); of Fpico, |F''| h^2 / 8, F'' the second
    difference of the samples m = round(h/dt) (1 at least) either side of the peak."""
    first, last = c['start'], c['end']
    if last >= first + 2:
        even_last = last - (last - first) % 2
        fine = coarse = 0.0
        for j in range(first + 1, even_last + 1):
            fine += 0.5 * dt * (F[j - 1] + F[j])
        for j in range(first + 2, even_last + 1, 2):
            coarse += dt * (F[j - 2] + F[j])
        r = h / dt
        b['Itc']['bound'] = r * r * abs(fine - coarse) / 3
    m = max(1, round(h / dt))
    p = c['peak']
    if p >= m and p + m < len(F):
        step = m * dt
        curvature = (F[p - m] - 2 * F[p] + F[p + m]) / (step * step)
        b['Fpico']['bound'] = abs(curvature) * h * h / 8


def class_of(It):
    lower, upper = 0.0, 0.3125
    for name in ['1/8A', '1/4A', '1/2A'] + [chr(ord('A') + k) for k in range(26)]:
        if lower < It <= upper:
            return name
        lower, upper = upper, 2 * upper
    return '-'


def uncertainty_budget(F, dt, M, c, u):
    """F[0] is sample 1; c the certification figures of F, which has a burn."""
    sources = (['ruido', 'zero', 'calibracao', 'cargas'] if u['cal'] is not None else
               ['ruido', 'zero', 'escala']) + ['resolucao', 'relogio', 'massa']
    Itc, Fpico, Fmed5, tq5 = sensitivities(F, dt, c)
    Is = {'first': Itc['first'], 'g': [x / (M * G0) for x in Itc['g']]}
    b = {'sources': sources, 'has_Is': M > 0,
         'Itc': figure_budget(c['It'], Itc, c['It'], 0, F, u, M),
         'Fpico': figure_budget(c['Fpk'], Fpico, 0, 0, F, u, M),
         'Fmed5': figure_budget(c['Favg'], Fmed5, 0, 0, F, u, M),
         'tq5': figure_budget(c['tb'], tq5, c['tb'], 0, F, u, M, scale=False),
         'Is': figure_budget(c['Is'], Is, c['Is'], c['Is'], F, u, M)}
    # Not linear in the noise: another sample within two ruido below the peak, or of the 5 %
    # level but the four around the crossings.
    p, rise, fall, L = c['peak'], c['rise'], c['fall'], 0.05 * c['Fpk']
    b['Fpico']['step'] = min((F[p] - F[j] for j in range(len(F)) if j != p), default=math.inf)
    b['tq5']['step'] = b['Fmed5']['step'] = min(
        (abs(F[j] - L) for j in range(len(F)) if j not in (rise - 1, rise, fall, fall + 1)),
        default=math.inf)
    noise = math.nan if math.isnan(u['rho']) else u['ruido']
    for name in ('Fpico', 'tq5', 'Fmed5'):
        b[name]['nonlinear'] = b[name]['step'] <= 2 * noise
    b['relogio'] = QUARTZ_PPM if math.isnan(u['relogio']) else u['relogio']
    b['h'] = math.nan
    if u['taxa_minima'] > 0:
        b['h'] = max(dt, 1 / u['taxa_minima'])
        sampling_bounds(F, dt, c, b['h'], b)
    Itc_b = b['Itc']
    lower, upper = class_of(Itc_b['value'] - Itc_b['U']), class_of(Itc_b['value'] + Itc_b['U'])
    b['certain'] = lower == upper
    b['classe'] = lower if b['certain'] else lower + '/' + upper
    # A partial U that does not reach across a bound tells nothing of the class.
    if Itc_b['missing'] and b['certain']:
        b['certain'], b['classe'] = False, '-'
    return b


FIGURES = [('Itc', 'IMPULSO TOTAL DA CURVA INTEIRA', 'Ns', 'N.s'),
           ('Fpico', 'EMPUXO M\xc1XIMO', 'N', 'N'),
           ('Fmed5', 'EMPUXO M\xc9DIO ENTRE t5i E t5f', 'N', 'N'),
           ('tq5', 'TEMPO DE QUEIMA ENTRE 5 % DO EMPUXO M\xc1XIMO', 's', 's'),
           ('Is', 'IMPULSO ESPEC\xcdFICO', 's', 's')]
SOURCE_TEXT = {'ruido': 'ru\xeddo', 'calibracao': 'calibra\xe7\xe3o', 'resolucao': 'resolu\xe7\xe3o',
               'relogio': 'rel\xf3gio'}


NOT_KNOWN = 'n\xe3o informada'


def source_line(label, x, tail=''):
    return ['', '   ' + label + ('  ' + NOT_KNOWN if math.isnan(x) else E(x, 15, 6)) + tail]


def uncertainty_report(header, u, b):
    out = list(header) + [
        '', '', ' ---------- INCERTEZA DOS RESULTADOS DA CERTIFICA\xc7\xc3O ----------', '', '',
        '   incertezas padr\xe3o de primeira ordem, combinadas pela raiz da soma dos quadrados;',
        '   U = k u, k = 2 (cerca de 95 %)', '', '', ' ---------- FONTES ----------', '']
    noise = math.nan if math.isnan(u['rho']) else u['ruido']
    out += source_line('ru\xeddo     = desvio padr\xe3o do ru\xeddo da linha de base (N) = ', noise,
                       ' (uma linha de base quieta no registro o d\xe1)' if math.isnan(noise) else '')
    out += source_line('rho       = autocorrela\xe7\xe3o do ru\xeddo entre amostras vizinhas = ',
                       u['rho'])
    out += source_line('u_tara    = incerteza padr\xe3o da tara, a mesma em toda a curva (N) = ',
                       u['u_tara'])
    cal = u['cal']
    if cal is not None:
        out += ['', '   arquivo   = calibra\xe7\xe3o entrada/' + u['arquivo_cal'] + ', grau ' +
                str(int(cal['grau'][0])) + ', ' + str(int(cal['pontos'][0])) + ' pontos', '',
                '   desvio    = desvio residual da calibra\xe7\xe3o (N) = ' +
                E(cal['desvio_residual'][0], 15, 6), '',
                '   cargas    = incerteza das cargas de refer\xeancia: ' +
                ('as do arquivo de pontos' if 'u_cargas_centrado' in cal else 'sem')]
    else:
        out += source_line('u_carga   = incerteza padr\xe3o relativa da escala (%) = ', u['u_carga'],
                           ' (--incerteza-carga PCT ou --calibracao ARQ.cal a d\xe1)'
                           if math.isnan(u['u_carga']) else '')
    out += source_line('resolu\xe7\xe3o = passo da leitura (N); u = resolu\xe7\xe3o/raiz(12) = ',
                       u['resolucao'])
    out += source_line('rel\xf3gio   = incerteza padr\xe3o do intervalo entre amostras (ppm) = ',
                       b['relogio'], ' (suposta: a de um rel\xf3gio de quartzo; --incerteza-relogio '
                       'PPM a d\xe1)' if math.isnan(u['relogio']) else '')
    out += source_line('u_M       = incerteza padr\xe3o da massa de propelente (g) = ', u['u_massa'],
                       ' (--incerteza-massa G a d\xe1)' if math.isnan(u['u_massa']) else '')
    if not math.isnan(u['taxa_mediana']) or not math.isnan(u['taxa_minima']):
        out += source_line('taxa      = taxa mediana das amostras da origem (Hz) = ',
                           u['taxa_mediana'])
        out += source_line('taxa_min  = taxa mais baixa, 1/maior intervalo fora das lacunas (Hz) = ',
                           u['taxa_minima'])
        out += source_line('dtaxa     = desvio padr\xe3o da taxa (Hz) = ', u['taxa_desvio'])
        out += source_line('lacunas   = intervalos maiores que 3 intervalos medianos = ',
                           u['lacunas'])
        out += source_line('lacuna    = a maior lacuna (s) = ', u['maior_lacuna'])
    for name, title, unit, _ in FIGURES:
        if name == 'Is' and not b['has_Is']:
            continue
        f = b[name]
        out += ['', '', ' ---------- ' + name + ' = ' + title + ' (' + unit + ') ----------', '', '',
                '   ' + name + ' = ' + E(f['value'], 15, 6), '',
                place([(1, '   fonte'), (22, 'u (' + unit + ')'), (34, 'parcela de u\xb2 (%)')])]
        squares = f['u'] * f['u']
        for source, p in zip(b['sources'], f['parts']):
            label = '   ' + SOURCE_TEXT.get(source, source)
            if math.isnan(p):
                out.append(place([(1, label), (14, NOT_KNOWN + ': ' + SUPPLY[source])]))
            else:
                out.append(place([(1, label), (14, E(p, 15, 6)),
                                  (32, F(div(p * p, squares) * 100, 15, 2))]))
        out.append(place([(1, '   parcial' if f['missing'] else '   combinada'), (14, E(f['u'], 15, 6)),
                          (32, F(100.0, 15, 2))]))
        if f['missing']:
            out += ['', '   U parcial = k u = ' + E(f['U'], 15, 6) + ' ' + unit + ' (k = 2): sem ' +
                    missing_text(f) + '; n\xe3o \xe9 a incerteza de ' + name]
        else:
            out += ['', '   U = k u = ' + E(f['U'], 15, 6) + ' ' + unit + ' (k = 2)']
        if not math.isnan(f['bound']):
            out += ['', '   amostragem: o que a taxa mais baixa da origem pode perder de ' + name +
                    ' (limite, fora de u; intervalo ' + E(b['h'], 15, 6) + ' s) = ' +
                    E(f['bound'], 15, 6) + ' ' + unit]
        if f.get('nonlinear'):
            out += ['', '   n\xe3o linear: outra amostra fica a menos de dois ru\xeddos de onde ' + name +
                    ' \xe9 lido (a ' + E(f['step'], 15, 6) + ' N); u de primeira ordem n\xe3o o '
                    'descreve']
    Itc = b['Itc']
    verdict = ('a classe \xe9 certa: Itc - U e Itc + U est\xe3o na mesma classe' if b['certain'] else
               'a classe n\xe3o \xe9 certa: Itc \xb1 U atravessa um limite de classe')
    partial = ' parcial' if Itc['missing'] else ''
    if Itc['missing'] and b['classe'] == '-':
        verdict = 'a classe com a incerteza n\xe3o pode ser dada: U de Itc \xe9 parcial'
    out += ['', '', ' ---------- CLASSE ----------', '', '',
            '   Itc - U' + partial + ' (Ns) = ' + E(Itc['value'] - Itc['U'], 15, 6), '',
            '   Itc + U' + partial + ' (Ns) = ' + E(Itc['value'] + Itc['U'], 15, 6), '',
            '   classe = classe de Itc - U a Itc + U =   ' + b['classe'], '', '   ' + verdict]
    return out


def shortest(x):
    """A double as C++'s to_chars writes it: the shortest digits that read back, in the fixed
    or the exponent form, whichever is shorter (fixed on a tie; a whole number's fixed form is
    its exact value)."""
    if math.isnan(x):
        return 'nan'
    if math.isinf(x):
        return '-inf' if x < 0 else 'inf'
    if x == 0:
        return '-0' if math.copysign(1.0, x) < 0 else '0'
    sign = '-' if x < 0 else ''
    mantissa, _, exponent = repr(abs(x)).replace('e', 'E').partition('E')
    whole, _, fraction = mantissa.partition('.')
    digits = (whole + fraction).lstrip('0')
    point = len(whole) + (int(exponent) if exponent else 0)  # digits before the point
    point -= len(whole + fraction) - len((whole + fraction).lstrip('0'))
    digits = digits.rstrip('0') or '0'
    e = point - 1
    scientific = digits[0] + ('.' + digits[1:] if len(digits) > 1 else '') + (
        'e%s%02d' % ('-' if e < 0 else '+', abs(e)))
    if point <= 0:
        fixed = '0.' + '0' * (-point) + digits
    elif point >= len(digits):
        fixed = str(int(abs(x)))  # a whole number in the fixed form is written exactly
    else:
        fixed = digits[:point] + '.' + digits[point:]
    return sign + (fixed if len(fixed) <= len(scientific) else scientific)


def uncertainty_csv(b):
    rows = ['grandeza,fonte,valor,unidade,u,U,k']
    for name, _, _, unit in FIGURES:
        if name == 'Is' and not b['has_Is']:
            continue
        f = b[name]
        for source, p in zip(b['sources'], f['parts']):
            if math.isnan(p):
                rows.append(','.join([name, source, shortest(f['value']), unit,
                                      'nao informada: ' + SUPPLY[source], '', '2']))
            else:
                rows.append(','.join([name, source, shortest(f['value']), unit, shortest(p),
                                      shortest(2.0 * p), '2']))
        rows.append(','.join([name, 'parcial' if f['missing'] else 'combinada',
                              shortest(f['value']), unit, shortest(f['u']), shortest(f['U']), '2']))
        if not math.isnan(f['bound']):
            rows.append(','.join([name, 'amostragem (limite)', shortest(f['value']), unit,
                                  shortest(f['bound']), '', '2']))
    rows.append('classe,Itc,' + b['classe'] + ',,,,2')
    return rows

# --- the run -------------------------------------------------------------------------------

# --- the measured chamber pressure ---------------------------------------------------------


def third_number(line):
    """The third value of a record line (blanks, tabs and commas between values, a slash ends
    them) when it reads as a real, else None."""
    line = line.rstrip('\r').split('/')[0]
    fields = [f for f in line.replace('\t', ' ').replace(',', ' ').split(' ') if f]
    if len(fields) < 3:
        return None
    text = fields[2].replace('D', 'E').replace('d', 'e')
    if not all(ch in '0123456789+-.eE' for ch in text):
        return None
    try:
        x = float(text)
    except ValueError:
        return None
    return x if math.isfinite(x) else None


def median(values):
    v = sorted(values)
    n = len(v)
    if n == 0:
        return math.nan
    return v[n // 2] if n % 2 else 0.5 * (v[n // 2 - 1] + v[n // 2])


def measured_pressure(c, Pm, F, P0, dt, a, b, It, Ag, cert):
    """Pm, F, P0 indexed from 1; the window a..b."""
    nc = len(Pm) - 1
    t = lambda i: float(i - 1) * dt
    m = {}

    def trap(y, lo, hi):
        total = 0.0
        for i in range(lo + 1, hi + 1):
            total += (y[i - 1] + y[i]) * (0.5 * dt)
        return total

    m['never'] = not max(Pm[1:]) > 1.5 * c['pa']
    top = max(range(a, b + 1), key=lambda i: (Pm[i], -i))
    m['Pmax'], m['tPmax'] = Pm[top], t(top)
    m['P0max'] = max(P0[a:b + 1])
    m['Pmed'] = trap(Pm, a, b) / (float(b - a) * dt)
    if cert['burn']:
        ta, tb = cert['t_rise'], cert['t_fall']

        def at(x):
            k = int(math.floor(x / dt))
            if k >= nc - 1:
                return Pm[nc]
            u = x / dt - k
            return Pm[k + 1] + u * (Pm[k + 2] - Pm[k + 1])

        knots = [ta] + [float(k) * dt for k in range(int(math.ceil(ta / dt)),
                                                     int(math.floor(tb / dt)) + 1)] + [tb]
        area = 0.0
        for x0, x1 in zip(knots, knots[1:]):
            area += (x1 - x0) * 0.5 * (at(x0) + at(x1))
        m['Pmed5'] = area / cert['tb']
    else:
        m['Pmed5'] = math.nan
    level = 0.10 * m['Pmax']
    y = Pm[1:]
    rise = next(k for k in range(nc) if y[k] > level)
    fall = next(k for k in range(nc - 1, -1, -1) if y[k] > level)
    m['t10i'] = 0.0 if rise == 0 else (
        float(rise - 1) * dt + (level - y[rise - 1]) / (y[rise] - y[rise - 1]) * dt)
    m['t10f'] = float(nc - 1) * dt if fall == nc - 1 else (
        float(fall) * dt + (y[fall] - level) / (y[fall] - y[fall + 1]) * dt)
    m['ta'] = m['t10f'] - m['t10i']
    IPm = trap(Pm, max(a - 1, 1), b)  # the intervals that It sums
    m['IPm'] = IPm
    m['cm'] = Ag * IPm / c['M']
    prop = c['propellant']
    total = 0.0
    for i in range(a, b + 1):
        P = Pm[i]
        G, T, Rg, Xc = poly(GAMMA, prop, P), poly(T0, prop, P), poly(R, prop, P), poly(XC, prop, P)
        total += P / mass_flow(prop, 1.0, 1.0, P, G, Rg, T, Xc)
    m['ct'] = total / float(b - a + 1)
    m['Ec'] = m['cm'] / m['ct']
    m['Cfm'] = It / (Ag * IPm)
    m['Cft'] = trap(F, a, b) / (Ag * trap(P0, a, b))
    m['ECf'] = m['Cfm'] / m['Cft']
    above = [i for i in range(a, b + 1) if Pm[i] > level]
    ratios = [P0[i] / Pm[i] for i in above]
    m['n'] = len(above)
    m['Cfmd'] = median([F[i] / (Pm[i] * Ag) for i in above])
    m['Cftd'] = median([F[i] / (P0[i] * Ag) for i in above])
    m['rmed'], m['rmin'], m['rmax'] = median(ratios), min(ratios), max(ratios)
    sq = 0.0
    for i in above:
        e = (P0[i] - Pm[i]) / Pm[i]
        sq += e * e
    m['rms'] = math.sqrt(sq / len(above))
    m['Pratio'] = m['P0max'] / m['Pmax']
    # the shift of Pm that brings it nearest to P0 over the window
    most = int(min((b - a) // 4, math.floor(1.0 / dt)))
    stride = max(1, int(math.ceil(float(b - a + 1) * (2.0 * most + 1) / 2e7)))

    def misfit(k):
        total, n = 0.0, 0
        for i in range(a, b + 1, stride):
            if 1 <= i + k <= nc:
                d = P0[i] - Pm[i + k]
                total += d * d
                n += 1
        return total / n if n else math.inf

    errors = {k: misfit(k) for k in range(-most, most + 1)}
    best = 0
    for k in range(-most, most + 1):
        if errors[k] < errors[best]:
            best = k
    shift = float(best)
    if -most < best < most:
        em, ep = errors[best - 1], errors[best + 1]
        curv = em - 2 * errors[best] + ep
        if curv > 0:
            shift = best + 0.5 * (em - ep) / curv
    m['lag'] = shift * dt
    m['Cf_bad'] = not 0.8 <= m['Cfm'] <= 2.2
    m['c_bad'] = not 0.5 <= m['Ec'] <= 1.15
    return m


def pressure_report(header, m):
    bar = 100000.0
    causes = (': verifique a unidade da press\xe3o (Pa, n\xe3o psi nem bar), press\xe3o relativa '
              'contra absoluta, o di\xe2metro da garganta Dg e a massa de propelente M')
    lines = list(header) + [
        '', '', ' ---------- PRESS\xc3O MEDIDA NA C\xc2MARA ----------', '', '',
        '   Pmax_m = press\xe3o medida m\xe1xima (Bar) = ' + E(m['Pmax'] / bar, 15, 6), '',
        '   tPmax  = tempo original da press\xe3o medida m\xe1xima (s) = ' + E(m['tPmax'], 15, 7), '',
        '   Pmed_m = press\xe3o medida m\xe9dia na janela de queima (Bar) = ' + E(m['Pmed'] / bar, 15, 6), '',
        '   Pmed5  = press\xe3o medida m\xe9dia entre t5i e t5f (Bar) = ' + E(m['Pmed5'] / bar, 15, 6), '',
        '   t10i   = tempo original em que a press\xe3o sobe acima de 10 % da m\xe1xima (s) = ' + E(m['t10i'], 15, 7), '',
        '   t10f   = tempo original em que a press\xe3o cai abaixo de 10 % da m\xe1xima (s) = ' + E(m['t10f'], 15, 7), '',
        '   ta     = tempo de a\xe7\xe3o da press\xe3o = t10f - t10i (s) = ' + E(m['ta'], 15, 7), '',
        '   IPm    = integral de Pm dt nos intervalos de It (Bar.s) = ' + E(m['IPm'] / bar, 15, 6),
        '', '', ' ---------- VELOCIDADE CARACTER\xcdSTICA ----------', '', '',
        '   c*m  = Ag * IPm / M (m/s) = ' + E(m['cm'], 15, 6), '',
        '   c*t  = c* do modelo nas press\xf5es medidas (m/s) = ' + E(m['ct'], 15, 6), '',
        '   Ec*  = efici\xeancia de c* = c*m / c*t = ' + E(m['Ec'], 15, 6),
        '', '', ' ---------- COEFICIENTE DE EMPUXO ----------', '', '',
        '   Cfm  = It / (Ag * IPm) = ' + E(m['Cfm'], 15, 6), '',
        '   Cfmd = mediana de F / (Pm Ag) = ' + E(m['Cfmd'], 15, 6), '',
        '   Cft  = Cf do modelo = integral de F dt / (Ag * integral de P0 dt) = ' + E(m['Cft'], 15, 6), '',
        '   Cftd = mediana de F / (P0 Ag) = ' + E(m['Cftd'], 15, 6), '',
        '   ECf  = efici\xeancia de Cf = Cfm / Cft = ' + E(m['ECf'], 15, 6),
        '', '', ' ---------- PRESS\xc3O RECONSTRU\xcdDA CONTRA A MEDIDA ----------', '', '',
        '   n      = pontos com Pm acima de 10 % de Pmax_m = ' + I(m['n'], 8), '',
        '   P0/Pm  = mediana = ' + E(m['rmed'], 15, 6),
        '            m\xednimo   = ' + E(m['rmin'], 15, 6),
        '            m\xe1ximo   = ' + E(m['rmax'], 15, 6), '',
        '   RMS    = raiz da m\xe9dia de ((P0 - Pm)/Pm)**2 = ' + E(m['rms'], 15, 6), '',
        '   Pmax   = press\xe3o reconstru\xedda m\xe1xima (Bar) = ' + E(m['P0max'] / bar, 15, 6), '',
        '   Pmax/Pmax_m = ' + E(m['Pratio'], 15, 6), '',
        '   atraso = deslocamento de Pm que melhor o alinha com P0 (s) = ' + E(m['lag'], 15, 6),
        '', '',
        '   Defini\xe7\xf5es: press\xf5es absolutas; Ag = pi Dg**2/4; janela de queima da sa\xedda A; '
        'mediana, extremos e RMS nos pontos da janela com Pm acima de 10 % de Pmax_m; c*t com o '
        'fluxo cr\xedtico na garganta do modelo, fase condensada inclu\xedda; atraso > 0: Pm vem '
        'depois de P0']
    if m['Cf_bad']:
        lines.append('   AVISO: Cfm fora de 0,8 a 2,2' + causes)
    if m['c_bad']:
        lines.append('   AVISO: efici\xeancia de c* acima de 1,15 ou abaixo de 0,5' + causes +
                     ', ou o conjunto de propelente do modelo')
    if m['never']:
        lines.append('   AVISO: a press\xe3o medida nunca passa de 1,5 pa' + causes)
    return lines


def pressure_warnings(caso, m):
    """The report's warnings as the console shows them: ASCII, the figure, where the report is."""
    causes = (': verifique a unidade da pressao (Pa, nao psi nem bar), pressao relativa contra '
              'absoluta, o diametro da garganta Dg e a massa de propelente M')
    where = ' (./resultados/' + caso + '_pressao.txt)'
    lines = []
    if m['Cf_bad']:
        lines.append(' AVISO: Cfm = %.6g fora de 0,8 a 2,2' % m['Cfm'] + causes + where)
    if m['c_bad']:
        lines.append(' AVISO: eficiencia de c* = %.6g acima de 1,15 ou abaixo de 0,5' % m['Ec'] +
                     causes + ', ou o conjunto de propelente do modelo' + where)
    if m['never']:
        lines.append(' AVISO: a pressao medida nunca passa de 1,5 pa' + causes + where)
    return lines


def run(root):
    c = read_case(root)
    assert c['graficos'] != 1, 'plots are not covered'
    caso, titulo = c['caso'].strip(), c['titulo'].strip()
    header = ['#', '#  Sa\xedda do programa KORVEL, vers\xe3o de 11 Nov 2015', '#',
              '#  Caso   = ' + caso, '#', '#  T\xedtulo = ' + titulo, '#']
    log = header + message('Leu os dados principais')
    console = []

    text = open(os.path.join(root, 'entrada', c['original'].strip()), 'rb').read().decode('cp1252')
    lines = text.split('\n')
    if lines[-1] == '':
        lines.pop()
    nc = len(lines)
    assert nc < c['nmax']
    log.append(' Numero de linhas: ' + I(nc, 12))
    log += message('Vai alocar mem\xf3ria para os vetores')
    log += message('vai come\xe7ar o c\xe1lculo de tq, fm, dt, Ag e Ae')
    dt = 1.0 / float(c['w'])
    log += message('Vai iniciar a leitura de t e F do arquivo original da c\xe9lula de carga')
    log += message(' ponto    t (s)      F (N)')
    t = [None] + [float(i - 1) * dt for i in range(1, nc + 1)]
    Fs = [None]
    ti, tf = c['ti'], c['tf']
    i_ti = i_tf = 0
    for i, line in enumerate(lines, 1):
        f = float(line.replace(',', ' ').split()[1].replace('D', 'E').replace('d', 'e'))
        Fs.append(0.0 if f < c['Fzero'] else f)
        log.append(I(i, 5) + '   ' + F(t[i], 12, 7) + E(Fs[i], 15, 7))
        if ti >= t[i]:
            i_ti = i
        if tf >= t[i]:
            i_tf = i
    log += message('Terminou a leitura de t e F do arquivo original da c\xe9lula de carga')
    thirds = [third_number(line) for line in lines]
    found = sum(1 for x in thirds if x is not None)
    Pm = [None] + thirds if nc > 0 and found == nc else None
    if 0 < found < nc:
        counts = '%d de %d' % (found, nc)
        console.append(' AVISO: o registro tem o terceiro numero (pressao da camara) em so ' +
                       counts + ' linhas; a pressao medida nao sera usada')
        log.append(' AVISO: o registro tem o terceiro n\xfamero (press\xe3o da c\xe2mara) em s\xf3 ' +
                   counts + ' linhas; a press\xe3o medida n\xe3o ser\xe1 usada')
    Fcor = c['Fcor']

    if c['automatico'] == 1:
        i_ti, i_tf = max(i_ti, 1), max(i_tf, 1)
        heading = place([(2, 'j'), (5, 'It'), (15, 'Dif(%)'), (25, 'Fcor'), (35, 'tq'),
                         (45, 'Fmed')])
        console += message('Comecara a definicao automatica da curva de empuxo') + [heading]
        log += message('Come\xe7ar\xe1 a definicao automatica da curva de empuxo') + [heading]
        Fcor = 0.5 * max(Fs[1:])
        previous, j = 0.0, 0
        while True:
            inside = False
            for i in range(1, nc + 1):
                f = Fs[i]
                if f == 0:
                    i_tf = i
                elif f >= Fcor:
                    i_tf, inside = i, True
                elif not inside:
                    i_ti = i
                elif t[i_tf] - t[i_ti] > c['tqmin']:
                    break
                else:
                    inside = False
            tq = t[i_tf] - t[i_ti]
            ti, tf = t[i_ti], t[i_tf]
            It = 0.0
            for i in range(i_ti + 1, i_tf + 1):
                It += (Fs[i - 1] + Fs[i]) * (0.5 * dt)
            j += 1
            Dif = div(abs(It - previous), It)
            row = I(j, 2) + ''.join(E(x, 10, 2) for x in (It, Dif, Fcor, tq, div(It, tq)))
            console.append(row)
            log.append(row)
            if c['tolIt'] >= Dif or c['Fzero'] >= Fcor:
                break
            previous, Fcor = It, 0.5 * Fcor
            assert j < 10000

    while True:  # zero runs inside the window
        a = b = 0
        for k in range(i_ti + 1, i_tf + 1):
            if a == 0 and Fs[k] == 0 and Fs[k - 1] != 0:
                a = k - 1
            elif a != 0 and Fs[k] != 0 and Fs[k - 1] == 0:
                b = k
                break
        if a == 0 or b == 0:
            break
        Fa, Fb = Fs[a], Fs[b]
        for m in range(a, b + 1):
            Fs[m] = ((float(m) - float(a)) / (float(b) - float(a))) * (Fb - Fa) + Fa

    window = list(range(i_ti, i_tf + 1))
    imax = min(window, key=lambda i: (-Fs[i], i))
    imin = min(window, key=lambda i: (Fs[i], i))
    Fmax, Fmin, tmax, tmin = Fs[imax], Fs[imin], t[imax], t[imin]
    M = c['M']
    log += ['fm  = fluxo de massa m\xe9dio = M/tq (g/s) = ' + E(1000 * M / (tf - ti), 15, 6),
            'Fmin = empuxo m\xednimo (N) = ' + E(Fmin, 15, 6),
            'tmin-ti = tempo corrigido do empuxo m\xednimo (s) = ' + E(tmin - ti, 15, 7),
            'tmin    = tempo original do empuxo m\xednimo (s)  = ' + E(tmin, 15, 7),
            'Fmax = empuxo m\xe1ximo (N) = ' + E(Fmax, 15, 6),
            'tmax-ti = tempo corrigido do empuxo m\xe1ximo (s) = ' + E(tmax - ti, 15, 7),
            'tmax    = tempo original do empuxo m\xe1ximo (s)  = ' + E(tmax, 15, 7),
            'nmax = n\xfamero m\xe1ximo de pontos para a curva de empuxo = ' + I(c['nmax'], 8),
            'nc = n\xfamero de pontos da curva processada = ' + I(nc, 6)]

    # Impulse and its listing
    log += message('vai come\xe7ar o c\xe1lculo de Ii e It')
    Ii = [None, 0.0] + [(Fs[i - 1] + Fs[i]) * (0.5 * dt) for i in range(2, nc + 1)]
    It = 0.0
    for i in window:
        It += Ii[i]
    listing = [L(t[i] - ti) + L(Ii[i]) for i in window]

    # Chamber pressure
    log += message('vai come\xe7ar o c\xe1lculo de c e Is')
    cm = It / M
    tq = tf - ti
    Fmed = It / tq
    log += message('vai come\xe7ar o c\xe1lculo da curva de velocidade de ejecao efetiva, fluxo de '
                   'massa e press\xe3o de estagna\xe7\xe3o')
    log += message('k, j (passos at\xe9 convergir a dada for\xe7a e ponto de for\xe7a analisado')
    Ag = 0.7853981633974483 * c['Dg'] * c['Dg']
    pa = c['pa']
    fm, P0, FP, ci, FQML = ([0.0] * (nc + 1) for _ in range(5))
    s = Model()
    P = pa + 100.0
    for i in window:
        if Fs[i] <= 0:
            P0[i], P = pa, pa
            log.append(I(i, 12) + I(0, 12))
            continue
        k, P = iterate_sample(c, Ag, Fs[i], P, s)
        log.append(I(i, 12) + I(k, 12))
        fm[i], P0[i] = s.mdot, P
        FP[i] = (s.pe - pa) * Ag
        ci[i] = s.V + FP[i] / s.mdot
        FQML[i] = s.mdot * s.V
    sfm = sc = sth = 0.0
    for i in range(i_ti + 1, i_tf + 1):
        sfm += dt * 0.5 * (fm[i - 1] + fm[i])
        sc += dt * 0.5 * (ci[i - 1] + ci[i])
        sth += dt * 0.5 * (fm[i - 1] * ci[i - 1] + fm[i] * ci[i])
    fm_num, c_num, It_num = sfm / tq, sc / tq, sth
    fm_exp, c_exp = M / tq, It / M
    EIt = (It - It_num) * 100 / It
    Efm = (fm_exp - fm_num) * 100 / fm_exp
    Ec = (c_exp - c_num) * 100 / c_exp
    log.append('Valores numericos' + ''.join(E(x, 13, 5) for x in (fm_num, c_num, It_num)))
    log.append('Valores experimentais' + ''.join(E(x, 13, 5) for x in (fm_exp, c_exp, It)))
    log.append('Erros Percentuais' + ''.join(E(x, 13, 5) for x in (Efm, Ec, EIt)))

    # Class
    log += message('vai come\xe7ar a determina\xe7\xe3o da classe do motor')
    classe, lower, upper = '-', 0.0, 0.3125
    for name in ['1/8A', '1/4A', '1/2A'] + [chr(ord('A') + n) for n in range(26)]:
        if lower < It <= upper:
            classe = name
        lower, upper = upper, 2 * upper
    n = math.trunc(Fmed + 0.5 if Fmed >= 0 else Fmed - 0.5) if math.isfinite(Fmed) else None
    number = '*****' if n is None or not -2**31 <= n < 2**31 else I(n, 5)

    # Summary report
    log += message('vai come\xe7ar a escrita da sa\xedda A')
    A = list(header)
    A += ['', '', ' ---------- DADOS ----------', '', '',
          '   original = nome do arquivo de dados originais de eMuxo versus tempo = ' +
          c['original'].strip(), '',
          '   ti = tempo original inicial (s) = ' + E(ti, 15, 7), '',
          '   tf = tempo original final (s)   = ' + E(tf, 15, 7), '',
          '   Fcor = valor de corte do empuxo da curva de empuxo (N) = ' + E(Fcor, 15, 6), '',
          '   M = massa de propelente (g) = ' + E(M * 1000, 15, 6), '',
          '   w = freq\xfc\xeancia da aquisi\xe7\xe3o de dados (Hz) = ' + I(c['w'], 6), '',
          '   dt = intervalo de tempo entre duas medidas (s) = ' + E(dt, 15, 7), '',
          '   go = acelera\xe7\xe3o gravitacional ao n\xedvel do mar (m/s2) = ' +
          E(9.80665, 15, 6), '',
          '   nmax = n\xfamero m\xe1ximo de pontos para a curva de empuxo = ' + I(c['nmax'], 8),
          '   nc = n\xfamero de pontos da curva processada = ' + I(nc, 6)]
    A += ['', '', ' ---------- RESULTADOS PRINCIPAIS ----------', '', '',
          '   It  = impulso total real (Ns) = ' + E(It, 15, 6), '',
          '   Fmed   = empuxo m\xe9dio (N) = ' + E(Fmed, 15, 6), '',
          '   tq     = tempo de queima (s) = ' + E(tq, 15, 7), '',
          '   classe = classifica\xe7\xe3o do motor =   ' + classe + number]
    A += ['', '', ' ---------- OUTROS RESULTADOS ----------', '', '',
          '   fm  = fluxo de massa m\xe9dio = M/tq (g/s) = ' + E(1000 * M / tq, 15, 6), '',
          '   c   = velocidade de exaust\xe3o efetiva m\xe9dia (m/s) = ' + E(cm, 15, 6), '',
          '   Is  = impulso espec\xedfico m\xe9dio (s) = ' + E(cm / 9.80665, 15, 6)]
    A += ['', '', ' --- vari\xe1vel ---   --- m\xe9dia -----   --- m\xe1ximo ----   --- m\xednimo ----'
          '   -- max / med --   -- min / med --', '',
          ' F real [N] .....' + ''.join('   ' + E(x, 15, 6) for x in (
              Fmed, Fmax, Fmin, Fmax / Fmed, Fmin / Fmed))]
    titles = {0: 'AT\xc9 A GARGANTA', 1: '\xd3TIMA', 2: 'AT\xc9 UM DI\xc2METRO FIXO'}
    if c['expansao'] in titles:
        total = 0.0
        largest = -sys.float_info.max
        for i in window:
            total += P0[i]
            largest = max(largest, P0[i])
        pmed = div(total, float(i_tf - i_ti)) / 100000
        A += ['', '', ' ---------- RESULTADOS ADMITINDO EXPANS\xc3O ' + titles[c['expansao']] +
              ' ----------', '', '',
              '   fm  = fluxo de massa m\xe9dio = M/tq (g/s) = ' + E(1000 * fm_num, 15, 6), '',
              '   c   = velocidade de exaust\xe3o efetiva m\xe9dia (m/s) = ' + E(c_num, 15, 6), '',
              '   It  = impulso total (N.s) = ' + E(It_num, 15, 6), '',
              '   Efm = erro do fluxo de massa (%) = ' + E(Efm, 15, 6), '',
              '   Ec  = erro da velocidade de exaust\xe3o efetiva m\xe9dia (%) = ' + E(Ec, 15, 6), '',
              '   EIt = erro do impulso total (%) = ' + E(EIt, 15, 6), '',
              '   pmed = press\xe3o m\xe9dia (Bar) = ' + E(pmed, 15, 6), '',
              '   pmax = press\xe3o m\xe1xima (Bar) = ' + E(largest / 100000, 15, 6)]
    total = 0.0
    for i in range(1, nc + 1):
        total += P0[i]
    pm = total / float(nc)
    Xc = poly(XC, c['propellant'], pm)
    mg = fm_num * (tq * 1000)
    A += ['', '', '-' * 75, '',
          E(mg, 15, 6) + ' = Massa de gases embarcada estimada (g)',
          E(Xc * mg / (1 - Xc), 15, 6) + ' = Massa de condensado embarcada estimada (g)',
          E(mg / (1 - Xc), 15, 6) + ' = Massa de propelente embarcada estimada (g)']

    # Time-series table
    log += message('vai come\xe7ar a escrita da sa\xedda B')
    B = list(header)
    B.append(place([(1, '#'), (4, 't[s]'), (16, 'F[N]'), (31, 'fm[g/s]'), (46, 'c_inst[m/s]'),
                    (61, 'P0[Bar]'), (76, 'FP[N]'), (91, 'FQML[N]'), (106, 'V_QML[m/s]'),
                    (121, 'V_Press\xe3o[m/s]'), (136, 'Cf'), (151, 'Ee'), (166, 'Ds'),
                    (181, 'Iinst'), (196, 'Gamma'), (211, 'T0'), (226, 'R'), (241, 'rq')]))
    if c['torig'] == 1:
        t = [None] + [x + ti for x in t[1:]]
    Dg = c['Dg']
    for i in range(i_ti + 1, i_tf + 1):
        prop = c['propellant']
        G, T, Rg = poly(GAMMA, prop, P0[i]), poly(T0, prop, P0[i]), poly(R, prop, P0[i])
        Mopt = mach_number(P0[i], pa, G)
        if Mopt > 1:
            Ee = pw((0.5 * Mopt * Mopt * (G - 1) + 1) / (0.5 * (1 + G)), (1 + G) / ((G - 1) * 2)) / Mopt
            Ds = sqrt((Dg * Ee) * Dg)
        else:
            Ee, Ds = 1.0, sqrt(Dg * Dg)

        vals = [Fs[i], 1000 * fm[i], ci[i], P0[i] / 100000, FP[i], FQML[i], div(FQML[i], fm[i]),
                div(FP[i], fm[i]), div(div(Fs[i], Ag), P0[i]), Ee, 1000 * Ds,
                (Fs[i] + Fs[i - 1]) * (0.5 * dt), G, T, Rg, 0.0]
        B.append(F(t[i] - ti, 12, 7) + ''.join(E(v, 15, 6) for v in vals))

    # Uncertainty budget, certification report and motor file
    cert = certification(Fs[1:], dt, M)
    unc = uncertainty_inputs(root)
    budget = None
    if unc is not None:
        assert cert['burn'], 'a budget without a burn is not covered'
        budget = uncertainty_budget(Fs[1:], dt, M, cert, unc)
        log += message('vai come\xe7ar a escrita da sa\xedda de incerteza')
    log += message('vai come\xe7ar a escrita da sa\xedda de certifica\xe7\xe3o')
    certificacao = certification_report(header, cert, dt, It, Fmed, tq, budget)
    log += message('vai come\xe7ar a escrita do arquivo do motor para simuladores (.eng)')
    points = curve_points(Fs[1:], dt, cert)
    eng = eng_file(root, c, cert, points, dt)
    rse = rse_file(root, c, cert, points, dt)
    if Pm is not None:
        log += message('vai come\xe7ar a escrita da sa\xedda de press\xe3o medida')
        m = measured_pressure(c, Pm, Fs, P0, dt, i_ti, i_tf, It, Ag, cert)
        pressao = pressure_report(header, m)
        console += pressure_warnings(caso, m)
    log += message('vai come\xe7ar a escrita do relat\xf3rio HTML')
    log += message('vai come\xe7ar a abrir os arquivos de sa\xedda')

    out = os.path.join(root, 'expected')
    os.makedirs(out, exist_ok=True)

    def save(name, records):
        with open(os.path.join(out, name), 'wb') as f:
            f.write(''.join(r + '\r\n' for r in records).encode('cp1252'))

    save(caso + '_saida_H.txt', log)
    save(caso + '_saida_A.txt', A)
    save(caso + '_saida_B.txt', B)
    save(caso + '_saida_C.txt', listing)
    save(caso + '_certificacao.txt', certificacao)
    save(caso + '.eng', eng)
    save(caso + '.rse', rse)
    if budget is not None:
        save(caso + '_incerteza.txt', uncertainty_report(header, unc, budget))
        with open(os.path.join(out, caso + '_incerteza.csv'), 'wb') as f:
            f.write(''.join(r + '\r\n' for r in uncertainty_csv(budget)).encode('utf-8'))
    if Pm is not None:
        save(caso + '_pressao.txt', pressao)
    save('console.txt', console)


if __name__ == '__main__':
    run(sys.argv[1])
