#!/usr/bin/env python3
"""Expected files of `korvel taxa` on the firing folders of a case, computed independently of
the program.

    python3 tests/cases/expected_taxa.py CASE_FOLDER          writes CASE_FOLDER/expected/
    python3 tests/cases/expected_taxa.py --check CASE_FOLDER  compares with it

CASE_FOLDER holds one folder per firing (each with its entrada/), reduced in the order of their
names as `korvel taxa NAME1 NAME2 ...` run in CASE_FOLDER does. expected/ gets, for each firing,
NAME/resultados/ (<caso>_taxa.txt, <caso>_taxa.csv, <caso>_taxa_lei.csv, propelente.yaml) and
NAME/gnu/korvel_taxa.gnu; with several firings also taxa.txt, taxa_lei.csv, propelente.yaml and
taxa.gnu; and console.txt, the standard output. Everything follows the written rules of the
burn-rate law (README, "A lei de queima do propelente") in Python's IEEE doubles, with the
correctly rounded log10 and pow of expected_run.py, every sum in the order of the samples; the
CSV and YAML numbers are the shortest decimals that read back as the same double, in the form of
C++'s std::to_chars. With --check, the files are made in a temporary folder and compared byte for
byte in both directions; exits with 1 naming each file that differs, is missing or is extra.
"""

import filecmp
import math
import os
import pathlib
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from expected_run import E, I, GAMMA, R, T0, log10, plain, pw, read_case, third_number, values, version  # noqa: E402

QUARTER_PI = 0.7853981633974483
PI = 4 * QUARTER_PI
LN10 = 2.302585092994046
UNIVERSAL_GAS = 8314.462618


# --- numbers -------------------------------------------------------------------------------


def to_chars(x):
    """std::to_chars(double): the shortest round-trip digits, fixed or scientific, whichever is
    shorter (fixed on a tie)."""
    if math.isnan(x):
        return 'nan'
    if math.isinf(x):
        return '-inf' if x < 0 else 'inf'
    sign = '-' if math.copysign(1.0, x) < 0 else ''
    if x == 0:
        return sign + '0'
    s = repr(abs(x))
    mant, exp = (s.split('e') + ['0'])[:2]
    exp = int(exp)
    ip, fp = (mant.split('.') + [''])[:2]
    if ip == '0':
        zeros = len(fp) - len(fp.lstrip('0'))
        digits, point = fp[zeros:], exp - zeros
    else:
        digits, point = ip + fp, len(ip) + exp
    digits = digits.rstrip('0')
    k, e = len(digits), point - 1
    sci = digits[0] + ('.' + digits[1:] if k > 1 else '') + 'e' + ('-' if e < 0 else '+') + '%02d' % abs(e)
    if point <= 0:
        fixed = '0.' + '0' * -point + digits
    elif point >= k:
        fixed = digits + '0' * (point - k)
    else:
        fixed = digits[:point] + '.' + digits[point:]
    return sign + (fixed if len(fixed) <= len(sci) else sci)


def yaml_number(x):
    if math.isnan(x):
        return '.nan'
    if math.isinf(x):
        return '-.inf' if x < 0 else '.inf'
    s = to_chars(x)
    e = s.find('e')
    head = s if e < 0 else s[:e]
    if '.' not in head:
        s = s + '.0' if e < 0 else s[:e] + '.0' + s[e:]
    return s


def yaml_quoted(text):
    out = '"'
    for ch in text:
        if ch in '"\\':
            out += '\\' + ch
        elif ord(ch) < 0x20 or ord(ch) == 0x7F:
            out += '\\x%02X' % ord(ch)
        else:
            out += ch
    return out + '"'


def gnuplot_quoted(text):
    out, j = '', 0
    while j < len(text):
        if text[j] != "'":
            out += '?' if text[j] == '\0' else text[j]
            j += 1
            continue
        end = j
        while end < len(text) and text[end] == "'":
            end += 1
        out += "'.\"" + text[j:end] + "\".'"
        j = end
    return out


def div(a, b):
    return a / b if b != 0 else (math.nan if a == 0 or math.isnan(a) else math.copysign(math.inf, a) * math.copysign(1.0, b))


# --- the reduction -------------------------------------------------------------------------


def quoted_texts(path):
    """The first value of every non-blank line, a quoted text with its doubled marks undone."""
    out = []
    for line in open(path, encoding='cp1252'):
        line = line.strip()
        if not line:
            continue
        if line[0] not in '\'"':
            out.append(line.replace(',', ' ').replace('/', ' ').split()[0])
            continue
        mark, j, text = line[0], 1, ''
        while j < len(line):
            if line[j] == mark and line[j + 1:j + 2] == mark:
                text, j = text + mark, j + 2
            elif line[j] == mark:
                break
            else:
                text, j = text + line[j], j + 1
        out.append(text)
    return out


def read_firing(root):
    c = read_case(root)
    general = values(os.path.join(root, 'entrada', 'korvel_dados_geral.txt'))
    texts = quoted_texts(os.path.join(root, 'entrada', general[0]))
    c['caso'], c['titulo'] = texts[15], texts[16]
    g = values(os.path.join(root, 'entrada', 'korvel_grao.txt'))
    c['grain'] = {'N': int(g[0]), 'D': float(g[1]), 'd0': float(g[2]), 'L0': float(g[3]),
                  'rho': float(g[4]), 'E': int(g[5])}
    text = open(os.path.join(root, 'entrada', c['original'].strip()), 'rb').read().decode('cp1252')
    lines = text.split('\n')
    if lines[-1] == '':
        lines.pop()
    c['P'] = [third_number(line) for line in lines]
    assert all(p is not None for p in c['P'])
    c['dt'] = 1.0 / float(c['w'])
    return c


def web_of(g):
    radial = (g['D'] - g['d0']) / 2
    return radial if g['E'] >= 2 else min(radial, g['L0'] / float(2 - g['E']))


def mass_of(g):
    return g['rho'] * (float(g['N']) * QUARTER_PI * (g['D'] * g['D'] - g['d0'] * g['d0']) * g['L0'])


def burning_area(g, s):
    d = g['d0'] + 2 * s
    ends = float(2 - g['E'])
    return float(g['N']) * (PI * d * (g['L0'] - ends * s) + ends * QUARTER_PI * (g['D'] * g['D'] - d * d))


def above(P, level):
    first = 0
    while first + 1 < len(P) and not P[first] > level:
        first += 1
    last = first
    for k in range(first, len(P)):
        if P[k] > level:
            last = k
    return first, last


def fit_law(P, r):
    f = {'points': len(P)}
    for key in ('a', 'n', 'a_SI', 'u_a', 'u_n', 'r2'):
        f[key] = math.nan
    x = [log10(p) - 6 for p in P]
    y = [log10(v) + 3 for v in r]
    f['p_min'], f['p_max'] = min(P), max(P)
    sx = sy = 0.0
    for k in range(len(P)):
        sx += x[k]
        sy += y[k]
    N = float(len(P))
    xm, ym = sx / N, sy / N
    Sxx = Sxy = Syy = 0.0
    for k in range(len(P)):
        dx, dy = x[k] - xm, y[k] - ym
        Sxx += dx * dx
        Sxy += dx * dy
        Syy += dy * dy
    f['n'] = Sxy / Sxx
    b = ym - f['n'] * xm
    SSE = 0.0
    for k in range(len(P)):
        e = y[k] - (b + f['n'] * x[k])
        SSE += e * e
    f['a'] = pw(10.0, b)
    f['a_SI'] = f['a'] * 1e-3 / pw(1e6, f['n'])
    f['r2'] = 1 - div(SSE, Syy)
    if len(P) > 2:
        s2 = SSE / (N - 2)
        f['u_n'] = math.sqrt(s2 / Sxx)
        f['u_a'] = f['a'] * LN10 * math.sqrt(s2 * (1 / N + xm * xm / Sxx))
    return f


def law_rate(f, P):
    return f['a'] * pw(P / 1e6, f['n'])


def products(pairs):
    """Means of T0, R and Gamma over (propellant, P) pairs, and the molar mass."""
    t = r = k = n = 0.0
    for prop, P in pairs:
        x = log10(P)
        row = lambda table: table[prop] if 0 <= prop <= 3 else [0.0] * 10
        vals = []
        for table in (GAMMA, T0, R):
            c = row(table)
            v = c[9]
            for j in range(8, -1, -1):
                v = v * x + c[j]
            vals.append(v)
        k, t, r, n = k + vals[0], t + vals[1], r + vals[2], n + 1
    out = {'T0': t / n, 'R': r / n, 'Gamma': k / n}
    out['m'] = UNIVERSAL_GAS / out['R']
    return out


def reduce(c):
    P, dt, pa, g = c['P'], c['dt'], c['pa'], c['grain']
    Pmax = max(P)
    assert Pmax > pa
    first, last = above(P, pa + 0.05 * (Pmax - pa))
    i0 = first - 1 if first > 0 else 0
    i1 = last + 1 if last + 1 < len(P) else last
    total = 0.0
    for k in range(i0, i1 + 1):
        total += P[k]
    IP = total * dt
    At = QUARTER_PI * c['Dg'] * c['Dg']
    cstar = At * IP / c['M']
    web = web_of(g)
    q = At / (g['rho'] * cstar)
    low, high, level = 0.05 * web, 0.95 * web, 0.5 * Pmax
    s = 0.0
    steps, sP, sr = [], [], []
    for k in range(i0, i1 + 1):
        t = float(k) * dt
        Ab = burning_area(g, min(s, web))
        r = q * P[k] / Ab
        steady = P[k] > level and low <= s <= high
        if steady:
            assert P[k] > pa
            sP.append(P[k])
            sr.append(r)
        steps.append((t, P[k], s, Ab, Ab / At, r, steady))
        s += r * dt
    assert len(sP) >= 20
    res = {'c': c, 'Pmax': Pmax, 'i0': i0, 'i1': i1, 'IP': IP, 'At': At, 'cstar': cstar, 'web': web,
           'closure': 100 * s / web, 'steps': steps, 'sP': sP, 'sr': sr, 'fit': fit_law(sP, sr)}
    # the average method
    first, last = above(P, level)
    t_of = lambda k: float(k) * dt
    t_rise = 0.0 if first == 0 else t_of(first - 1) + (level - P[first - 1]) / (P[first] - P[first - 1]) * dt
    t_fall = t_of(last) if last + 1 == len(P) else t_of(last) + (P[last] - level) / (P[last] - P[last + 1]) * dt
    integral = (level + P[first]) / 2 * (t_of(first) - t_rise)
    for k in range(first, last):
        integral += (P[k] + P[k + 1]) / 2 * dt
    integral += (P[last] + level) / 2 * (t_fall - t_of(last))
    t_web = t_fall - t_rise
    res['average'] = {'t_rise': t_rise, 't_fall': t_fall, 't_web': t_web, 'Pmed': integral / t_web,
                      'rmed': web / t_web}
    res['products'] = products([(c['propellant'], p) for p in sP])
    return res


def line_fit(x, y):
    """Least squares y on x in the points' order: slope, its standard error, R^2, the lag-1
    autocorrelation of the residuals and the standard error widened for it."""
    N = float(len(x))
    xm, ym = sum(x) / N, sum(y) / N
    Sxx = sum((a - xm) ** 2 for a in x)
    Syy = sum((b - ym) ** 2 for b in y)
    Sxy = sum((a - xm) * (b - ym) for a, b in zip(x, y))
    slope = Sxy / Sxx
    e = [(b - ym) - slope * (a - xm) for a, b in zip(x, y)]
    SSE = sum(v * v for v in e)
    u = math.sqrt(SSE / (N - 2) / Sxx)
    rho1 = sum(e[k] * e[k + 1] for k in range(len(e) - 1)) / SSE
    rho = max(0.0, rho1)
    return {'slope': slope, 'u': u, 'r2': Sxy * Sxy / (Sxx * Syy), 'rho1': rho1,
            'effective': N * (1 - rho) / (1 + rho),
            'widened': u * math.sqrt((1 + rho) / (1 - rho))}


def law_check(res):
    """Kn and P over the steady samples, the share of log P that log Kn explains, u(n) widened
    for the residuals' correlation (of the fit, and of n = 1 - 1/beta from log P on log Kn, and
    at least the difference of the two n), and
    the law run forward from the web of the first steady sample by the design simulator's rule,
    ten steps per sample, each receding the grain by the rate of the last step's pressure
    P = (Kn rho a c*)^(1/(1-n)), compared over the steady samples (RMS in % of Pmax)."""
    steady = [k for k, st in enumerate(res['steps']) if st[6]]
    Kn = [res['steps'][k][4] for k in steady]
    P = [res['steps'][k][1] for k in steady]
    fit_r = line_fit([log10(p) - 6 for p in P], [log10(res['steps'][k][5]) + 3 for k in steady])
    by_Kn = line_fit([log10(v) for v in Kn], [log10(p) - 6 for p in P])
    u_Kn = by_Kn['widened'] / (by_Kn['slope'] * by_Kn['slope'])
    out = {'Kn_min': min(Kn), 'Kn_max': max(Kn), 'P_min': min(P), 'P_max': max(P),
           'explained': by_Kn['r2'], 'u_fit': fit_r['widened'], 'effective': fit_r['effective'],
           'rho1': fit_r['rho1'], 'n_Kn': 1 - 1 / by_Kn['slope'],
           'u_Kn': u_Kn}
    out['u_n'] = max(fit_r['widened'], u_Kn, abs(res['fit']['n'] - out['n_Kn']))
    c, g, f = res['c'], res['c']['grain'], res['fit']
    web, At, pa, dt = res['web'], res['At'], c['pa'], c['dt']

    def grain_area(s):
        # The design simulator's BATES grain: the core and each free end, N segments.
        ends = 2 - g['E']
        length, core = g['L0'] - ends * s, g['d0'] + 2 * s
        one = PI * core * length + ends * (QUARTER_PI * g['D'] * g['D'] - QUARTER_PI * core * core)
        return sum(one for _ in range(g['N']))

    def law_pressure(s):
        if not s < web:
            return 0.0
        Kn = grain_area(s) / At
        return pw(Kn * g['rho'] * f['a_SI'] * res['cstar'], 1 / (1 - f['n']))

    first, last = steady[0], steady[-1]
    s = res['steps'][first][2]
    P = law_pressure(s)
    model = []
    for k in range(first, last + 1):
        model.append(max(pa, P))
        for _ in range(10):
            if not s < web:
                break
            # Each step recedes the grain by the rate of the last step's pressure.
            s += f['a_SI'] * pw(P, f['n']) * (dt / 10)
            P = law_pressure(s)
    sq = [(model[k - first] - res['steps'][k][1]) ** 2 for k in steady]
    out['rms'] = 100 * math.sqrt(sum(sq) / len(sq)) / res['Pmax']
    return out


def check_console(ch):
    return ['  janela estavel: Kn de ' + plain(ch['Kn_min'], 4) + ' a ' + plain(ch['Kn_max'], 4) + ', P de ' +
            plain(ch['P_min'] / 1e6, 4) + ' a ' + plain(ch['P_max'] / 1e6, 4) + ' MPa; a variacao de Kn explica ' +
            plain(100 * ch['explained'], 3) + ' % da de P',
            '  u(n) = ' + plain(ch['u_n'], 3) + ' (residuos correlacionados: ' + plain(ch['u_fit'], 3) + ', ' +
            plain(ch['effective'], 3) + ' amostras independentes; pela variacao de Kn: ' + plain(ch['u_Kn'], 3) +
            ', com n = ' + plain(ch['n_Kn'], 4) + '); a lei simulada difere da pressao medida em ' + plain(ch['rms'], 3) + ' % de Pmax (RMS)']


# --- the files -----------------------------------------------------------------------------
# --- the files -----------------------------------------------------------------------------


def header(c):
    return ['#', '#  Sa\xedda do programa KORVEL, vers\xe3o de 11 Nov 2015', '#',
            '#  Caso   = ' + c['caso'].strip(), '#', '#  T\xedtulo = ' + c['titulo'].strip(), '#']


def firing_text(res):
    c, g, f, a, p = res['c'], res['c']['grain'], res['fit'], res['average'], res['products']
    mg = mass_of(g)
    L = header(c)
    L += ['', '', ' ---------- GR\xc3O ----------', '', '',
          '   N    = n\xfamero de segmentos = ' + I(g['N'], 8), '',
          '   D    = di\xe2metro externo (mm) = ' + E(1000 * g['D'], 15, 6), '',
          '   d0   = di\xe2metro do n\xfacleo (mm) = ' + E(1000 * g['d0'], 15, 6), '',
          '   L0   = comprimento de cada segmento (mm) = ' + E(1000 * g['L0'], 15, 6), '',
          '   E    = faces inibidas em cada segmento = ' + I(g['E'], 8), '',
          '   rho  = densidade do propelente (kg/m3) = ' + E(g['rho'], 15, 6), '',
          '   alma = espessura queimada at\xe9 o fim do segmento (mm) = ' + E(1000 * res['web'], 15, 6), '',
          '   mg   = massa da geometria = rho N pi/4 (D**2 - d0**2) L0 (g) = ' + E(1000 * mg, 15, 6), '',
          '   M    = massa de propelente do caso (g) = ' + E(1000 * c['M'], 15, 6), '',
          '   M/mg = ' + E(c['M'] / mg, 15, 6)]
    L += ['', '', ' ---------- M\xc9TODO DE c* ----------', '', '',
          '   Pmax  = press\xe3o medida m\xe1xima (MPa) = ' + E(res['Pmax'] / 1e6, 15, 6), '',
          '   tq0   = in\xedcio da queima (s) = ' + E(res['steps'][0][0], 15, 7), '',
          '   tq1   = fim da queima (s) = ' + E(res['steps'][-1][0], 15, 7), '',
          '   IP    = integral de P dt entre tq0 e tq1 (MPa.s) = ' + E(res['IP'] / 1e6, 15, 6), '',
          '   At    = \xe1rea da garganta = pi Dg**2/4 (mm2) = ' + E(1e6 * res['At'], 15, 6), '',
          '   c*    = At * IP / M (m/s) = ' + E(res['cstar'], 15, 6), '',
          '   fecho = soma de ds / alma (%) = ' + E(res['closure'], 15, 6), '',
          '   np    = pontos est\xe1veis = ' + I(f['points'], 8), '',
          '   Pemin = menor press\xe3o dos pontos est\xe1veis (MPa) = ' + E(f['p_min'] / 1e6, 15, 6), '',
          '   Pemax = maior press\xe3o dos pontos est\xe1veis (MPa) = ' + E(f['p_max'] / 1e6, 15, 6), '',
          '   a     = coeficiente de r = a P**n (mm/s, P em MPa) = ' + E(f['a'], 15, 6), '',
          '   u(a)  = incerteza padr\xe3o de a (mm/s) = ' + E(f['u_a'], 15, 6), '',
          '   n     = expoente de press\xe3o = ' + E(f['n'], 15, 6), '',
          '   u(n)  = incerteza padr\xe3o de n = ' + E(f['u_n'], 15, 6), '',
          '   r2    = coeficiente de determina\xe7\xe3o = ' + E(f['r2'], 15, 6), '',
          '   a_SI  = a em m/s com P em Pa = a 1e-3 / 1e6**n = ' + E(f['a_SI'], 15, 6)]
    ch = law_check(res)
    L += ['', '', ' ---------- O QUE ESTE ENSAIO DETERMINA DA LEI ----------', '', '',
          '   Knmin = menor Kn dos pontos est\xe1veis = ' + E(ch['Kn_min'], 15, 6), '',
          '   Knmax = maior Kn dos pontos est\xe1veis = ' + E(ch['Kn_max'], 15, 6), '',
          '   R2Kn  = parte da varia\xe7\xe3o de log P explicada pela de log Kn = ' + E(ch['explained'], 15, 6), '',
          '   rho1  = autocorrela\xe7\xe3o dos res\xedduos vizinhos do ajuste = ' + E(ch['rho1'], 15, 6), '',
          '   Nef   = amostras independentes = np (1 - rho1)/(1 + rho1) = ' + E(ch['effective'], 15, 6), '',
          '   u(n)r = u(n) com os res\xedduos correlacionados = ' + E(ch['u_fit'], 15, 6), '',
          '   nKn   = n de log P contra log Kn = 1 - 1/beta = ' + E(ch['n_Kn'], 15, 6), '',
          '   u(n)K = incerteza de nKn, res\xedduos correlacionados = ' + E(ch['u_Kn'], 15, 6), '',
          '   u(n)d = incerteza de n que os dados sustentam = maior de u(n)r, u(n)K e |n - nKn| = ' + E(ch['u_n'], 15, 6), '',
          '   RMS   = lei simulada contra a press\xe3o medida (% de Pmax) = ' + E(ch['rms'], 15, 6)]
    L += ['', '', ' ---------- M\xc9TODO DA M\xc9DIA ----------', '', '',
          '   tw0   = tempo em que P sobe acima de Pmax/2 (s) = ' + E(a['t_rise'], 15, 7), '',
          '   tw1   = tempo em que P cai abaixo de Pmax/2 (s) = ' + E(a['t_fall'], 15, 7), '',
          '   tw    = tempo de queima da alma = tw1 - tw0 (s) = ' + E(a['t_web'], 15, 7), '',
          '   Pmed  = press\xe3o m\xe9dia entre tw0 e tw1 (MPa) = ' + E(a['Pmed'] / 1e6, 15, 6), '',
          '   rmed  = alma / tw (mm/s) = ' + E(1000 * a['rmed'], 15, 6)]
    L += ['', '', ' ---------- PROPELENTE PARA SIMULADORES DE MOTOR (propelente.yaml) ----------', '', '',
          '   T0    = temperatura de combust\xe3o (K) = ' + E(p['T0'], 15, 6), '',
          '   R     = constante do g\xe1s (J/(kg.K)) = ' + E(p['R'], 15, 6), '',
          '   Gamma = raz\xe3o de calores espec\xedficos = ' + E(p['Gamma'], 15, 6), '',
          '   m     = massa molar = 8314.462618 / R (g/mol) = ' + E(p['m'], 15, 6)]
    L += ['', '',
          '   Defini\xe7\xf5es: press\xf5es absolutas; queima de tq0 a tq1, da amostra antes da primeira '
          'subida de P acima de pa + 5 % de (Pmax - pa) \xe0 amostra depois da \xfaltima descida; em '
          'cada amostra ds = At P dt / (rho c* Ab(s)), Ab da geometria BATES; pontos est\xe1veis: P '
          'acima de Pmax/2 e s entre 5 % e 95 % da alma; ajuste de m\xednimos quadrados de log10 r '
          'contra log10 P, incertezas da regress\xe3o; T0, R e Gamma: m\xe9dias das correla\xe7\xf5es do '
          'conjunto de propelente ' + str(c['propellant']) + ' nos pontos est\xe1veis']
    if not abs(res['closure'] - 100) <= 20:
        L.append('   AVISO: o fecho da alma difere de 100 % em mais de 20 %: verifique a massa de '
                 'propelente M e as dimens\xf5es do gr\xe3o')
    return L


def law_row(method, f, cstar, closure):
    return ','.join([method] + [to_chars(v) for v in (
        f['a'], f['n'], f['a_SI'], f['p_min'] / 1e6, f['p_max'] / 1e6, f['u_a'], f['u_n'], f['r2'],
        cstar, closure)]) + '\r\n'


LAW_COLUMNS = 'metodo,a_mm_s_MPa,n,a_SI,p_min_MPa,p_max_MPa,u_a_mm_s_MPa,u_n,r2,cstar_m_s,fecho_alma_pct\r\n'


def propellant_yaml(comment, name, rho, f, p):
    return ('# ' + comment + '\n' + 'name: ' + yaml_quoted(name) + '\n' +
            'density: ' + yaml_number(rho) + '\n' + 'tabs:\n' +
            '  - minPressure: ' + yaml_number(f['p_min']) + '\n' +
            '    maxPressure: ' + yaml_number(f['p_max']) + '\n' +
            '    a: ' + yaml_number(f['a_SI']) + '\n' + '    n: ' + yaml_number(f['n']) + '\n' +
            '    t: ' + yaml_number(p['T0']) + '\n' + '    m: ' + yaml_number(p['m']) + '\n' +
            '    k: ' + yaml_number(p['Gamma']) + '\n')


def plot_head(image, title):
    return ('set encoding utf8\nset term png nocrop enhanced size 1280, 720\n'
            "set out '" + gnuplot_quoted(image) + "'\nset logscale xy\n"
            'set key left top box noenhanced\n'
            "set xlabel 'press\u00e3o da c\u00e2mara (MPa)'\n"
            "set ylabel 'taxa de queima (mm/s)'\nset grid\nset format xy '%g'\n"
            "set title '" + gnuplot_quoted(title) + "' noenhanced\n")


def log_axis(axis, values):
    lo, hi = min(values) / 1.25, max(values) * 1.25
    if not hi / lo >= 3:
        centre = math.sqrt(lo * hi)
        lo, hi = centre / 1.7320508075688772, centre * 1.7320508075688772
    tics = []
    for k in range(-3, 5):
        for m in '123456789':
            text = m + '0' * k if k >= 0 else '0.' + '0' * (-k - 1) + m
            if lo <= float(text) <= hi:
                tics.append(text)
    return ('set %srange [%s:%s]\n' % (axis, to_chars(lo), to_chars(hi)) +
            'set %stics (%s)\n' % (axis, ', '.join(tics)))


def axes(P, r, laws):
    x = [p / 1e6 for p in P] + [p / 1e6 for f in laws for p in (f['p_min'], f['p_max'])]
    y = [1000 * v for v in r] + [law_rate(f, p) for f in laws for p in (f['p_min'], f['p_max'])]
    return log_axis('x', x) + log_axis('y', y)


def points_block(name, P, r):
    return '$' + name + ' << EOD\n' + ''.join(
        to_chars(p / 1e6) + ' ' + to_chars(1000 * v) + '\n' for p, v in zip(P, r)) + 'EOD\n'


def law_block(name, f):
    return '$' + name + ' << EOD\n' + ''.join(
        to_chars(p / 1e6) + ' ' + to_chars(law_rate(f, p)) + '\n' for p in (f['p_min'], f['p_max'])) + 'EOD\n'


def law_title(method, f):
    return 'r = a P^n (' + method + '): a = ' + plain(f['a'], 4) + ' mm/s, n = ' + plain(f['n'], 4)


def firing_plot(res):
    c = res['c']
    s = plot_head('./resultados/' + c['caso'].strip() + '_taxa.png', c['titulo'].strip())
    s += axes(res['sP'], res['sr'], [res['fit']])
    s += points_block('pontos', res['sP'], res['sr']) + law_block('lei', res['fit'])
    s += "plot $pontos using 1:2 with points pt 7 ps 0.5 title 'pontos est\u00e1veis', \\\n"
    s += "     $lei using 1:2 with lines lw 2 title '" + law_title('c*', res['fit']) + "'\n"
    return s + 'set out\n'


def law_line(method, f):
    return ('  ' + method + ': a = ' + plain(f['a'], 4) + ' mm/s, n = ' + plain(f['n'], 4) +
            ' (P em MPa), de ' + plain(f['p_min'] / 1e6, 4) + ' a ' + plain(f['p_max'] / 1e6, 4) +
            ' MPa, ' + str(f['points']) + ' pontos, r2 = ' + plain(f['r2'], 4))


def combined(names, results):
    n = float(len(results))
    cstar = closure = rho = 0.0
    for r in results:
        cstar += r['cstar']
        closure += r['closure']
        rho += r['c']['grain']['rho']
    law = {'cstar': cstar / n, 'closure': closure / n, 'rho': rho / n,
           'pooled': fit_law([p for r in results for p in r['sP']], [v for r in results for v in r['sr']]),
           'average': fit_law([r['average']['Pmed'] for r in results], [r['average']['rmed'] for r in results]),
           'products': products([(r['c']['propellant'], p) for r in results for p in r['sP']])}
    ver = version(None)
    x = lambda v: E(v, 15, 6)
    left = lambda t, w: t.ljust(w)
    right = lambda t, w: t.rjust(w)
    T = ['#', '#  Lei de queima do programa KORVEL, vers\xe3o ' + ver, '#',
         '#  Ensaios completos = %d de %d pastas' % (len(results), len(results)), '#']
    T += ['', '', ' ---------- ENSAIOS ----------', '', '']
    T.append(left('   n', 8) + ''.join(right(h, 15) for h in (
        'Pmed (MPa)', 'rmed (mm/s)', 'a (mm/s)', 'n', 'fecho (%)', 'c* (m/s)')) + '   caso / pasta')
    for j, (name, r) in enumerate(zip(names, results)):
        T.append(left('   %d' % (j + 1), 8) + x(r['average']['Pmed'] / 1e6) + x(1000 * r['average']['rmed']) +
                 x(r['fit']['a']) + x(r['fit']['n']) + x(r['closure']) + x(r['cstar']) + '   ' +
                 r['c']['caso'].strip() + ' / ' + name)
    T += ['', '', ' ---------- LEI DE QUEIMA r = a P**n (mm/s, P em MPa) ----------', '', '']
    T.append(left('   m\xe9todo', 14) + ''.join(right(h, 15) for h in (
        'a', 'u(a)', 'n', 'u(n)', 'r2', 'Pmin (MPa)', 'Pmax (MPa)')) + right('pontos', 9))
    for label, f in (('   c*', law['pooled']), ('   m\xe9dia', law['average'])):
        T.append(left(label, 14) + ''.join(x(v) for v in (
            f['a'], f['u_a'], f['n'], f['u_n'], f['r2'], f['p_min'] / 1e6, f['p_max'] / 1e6)) +
            right(str(f['points']), 9))
    T += ['', '   a_SI (m/s, P em Pa) = ' + x(law['pooled']['a_SI']) + ' (c*),' +
          x(law['average']['a_SI']) + ' (m\xe9dia)']
    p = law['products']
    T += ['', '', ' ---------- PROPELENTE PARA SIMULADORES DE MOTOR (propelente.yaml) ----------', '', '',
          '   lei do m\xe9todo da m\xe9dia; rho = densidade m\xe9dia (kg/m3) = ' + x(law['rho']), '',
          '   T0    = temperatura de combust\xe3o (K) = ' + x(p['T0']), '',
          '   R     = constante do g\xe1s (J/(kg.K)) = ' + x(p['R']), '',
          '   Gamma = raz\xe3o de calores espec\xedficos = ' + x(p['Gamma']), '',
          '   m     = massa molar = 8314.462618 / R (g/mol) = ' + x(p['m']), '', '',
          '   Defini\xe7\xf5es: c*: os pontos est\xe1veis de todos os ensaios reunidos num ajuste; '
          'm\xe9dia: rmed = alma / tw contra Pmed, um ponto por ensaio; incertezas da regress\xe3o '
          '(NaN com menos de tr\xeas pontos); T0, R e Gamma: m\xe9dias das correla\xe7\xf5es nos pontos '
          'est\xe1veis de todos os ensaios']
    files = {'taxa.txt': ''.join(t + '\r\n' for t in T).encode('cp1252'),
             'taxa_lei.csv': (LAW_COLUMNS + law_row('cstar', law['pooled'], law['cstar'], law['closure']) +
                              law_row('media', law['average'], law['cstar'], law['closure'])).encode()}
    casos = ' + '.join(r['c']['caso'].strip() for r in results)
    files['propelente.yaml'] = propellant_yaml(
        'korvel %s: propelente para o openMotor, lei de queima r = a P^n de %d ensaios pelo metodo '
        'da media (a em m/s, P em Pa)' % (ver, len(results)), casos, law['rho'], law['average'],
        law['products']).encode()
    s = plot_head('taxa.png', 'Lei de queima de %d ensaios' % len(results))
    s += axes([p for r in results for p in r['sP']] + [r['average']['Pmed'] for r in results],
              [v for r in results for v in r['sr']] + [r['average']['rmed'] for r in results],
              [law['pooled'], law['average']])
    for j, r in enumerate(results):
        s += points_block('ensaio%d' % (j + 1), r['sP'], r['sr'])
    s += '$medias << EOD\n' + ''.join(to_chars(r['average']['Pmed'] / 1e6) + ' ' +
                                      to_chars(1000 * r['average']['rmed']) + '\n' for r in results) + 'EOD\n'
    s += law_block('lei_cstar', law['pooled']) + law_block('lei_media', law['average'])
    for j, name in enumerate(names):
        s += ('plot ' if j == 0 else '     ') + '$ensaio%d using 1:2 with points pt 7 ps 0.5 title \'%s\', \\\n' % (
            j + 1, gnuplot_quoted(name))
    s += "     $medias using 1:2 with points pt 5 ps 2 title 'Pmed, rmed de cada ensaio', \\\n"
    s += "     $lei_cstar using 1:2 with lines lw 2 title '" + law_title('c*', law['pooled']) + "', \\\n"
    s += "     $lei_media using 1:2 with lines lw 2 dt 2 title '" + law_title('m\u00e9dia', law['average']) + "'\n"
    files['taxa.gnu'] = (s + 'set out\n').encode()
    console = ['korvel taxa: %d ensaios: taxa.txt, taxa_lei.csv, propelente.yaml' % len(results),
               law_line('metodo de c* (pontos estaveis reunidos)', law['pooled']),
               law_line('metodo da media', law['average'])]
    return files, console


def run(case, out):
    names = sorted(d for d in os.listdir(case) if os.path.isdir(os.path.join(case, d, 'entrada')))
    results, console = [], []
    ver = version(None)
    for name in names:
        res = reduce(read_firing(os.path.join(case, name)))
        results.append(res)
        c, f = res['c'], res['fit']
        caso = c['caso'].strip()
        where = os.path.join(out, name, 'resultados')
        os.makedirs(where, exist_ok=True)
        os.makedirs(os.path.join(out, name, 'gnu'), exist_ok=True)
        with open(os.path.join(where, caso + '_taxa.txt'), 'wb') as fh:
            fh.write(''.join(t + '\r\n' for t in firing_text(res)).encode('cp1252'))
        rows = 't_s,P_Pa,s_m,Ab_m2,Kn,r_m_s,estavel\r\n' + ''.join(
            ','.join(to_chars(v) for v in st[:6]) + (',1\r\n' if st[6] else ',0\r\n') for st in res['steps'])
        with open(os.path.join(where, caso + '_taxa.csv'), 'wb') as fh:
            fh.write(rows.encode())
        with open(os.path.join(where, caso + '_taxa_lei.csv'), 'wb') as fh:
            fh.write((LAW_COLUMNS + law_row('cstar', f, res['cstar'], res['closure'])).encode())
        with open(os.path.join(where, 'propelente.yaml'), 'wb') as fh:
            fh.write(propellant_yaml('korvel %s: propelente para o openMotor, lei de queima r = a P^n do '
                                     'ensaio pelo metodo de c* (a em m/s, P em Pa)' % ver,
                                     caso, c['grain']['rho'], f, res['products']).encode())
        with open(os.path.join(out, name, 'gnu', 'korvel_taxa.gnu'), 'wb') as fh:
            fh.write(firing_plot(res).encode())
        console += ['korvel taxa: ' + name + ': lei de queima em resultados/ (_taxa.txt, _taxa.csv, '
                    '_taxa_lei.csv, propelente.yaml)', law_line('metodo de c*', f),
                    '  fecho da alma ' + plain(res['closure'], 5) + ' %, c* = ' + plain(res['cstar'], 4) +
                    ' m/s; metodo da media: rmed = ' + plain(1000 * res['average']['rmed'], 4) +
                    ' mm/s a Pmed = ' + plain(res['average']['Pmed'] / 1e6, 4) + ' MPa']
        console += check_console(law_check(res))
    if len(names) > 1:
        files, lines = combined(names, results)
        for n, b in files.items():
            with open(os.path.join(out, n), 'wb') as fh:
                fh.write(b)
        console += lines + ['Taxa: %d de %d pastas completas' % (len(names), len(names))]
    with open(os.path.join(out, 'console.txt'), 'wb') as fh:
        fh.write(''.join(t + '\n' for t in console).encode())


def check(case):
    case = pathlib.Path(case).resolve()
    with tempfile.TemporaryDirectory() as tmp:
        made = pathlib.Path(tmp) / 'expected'
        run(str(case), str(made))
        want = {p.relative_to(made) for p in made.rglob('*') if p.is_file()}
        kept = {p.relative_to(case / 'expected') for p in (case / 'expected').rglob('*') if p.is_file()}
        faults = [f'{n}: not made by the calculation' for n in sorted(kept - want)]
        faults += [f'{n}: made but not among the expected files' for n in sorted(want - kept)]
        faults += [f'{n}: differs from the expected file' for n in sorted(want & kept)
                   if not filecmp.cmp(made / n, case / 'expected' / n, shallow=False)]
    for f in faults:
        print(f'{case.name}/expected/{f}')
    return 1 if faults else 0


if __name__ == '__main__':
    if sys.argv[1] == '--check':
        sys.exit(check(sys.argv[2]))
    out = os.path.join(sys.argv[1], 'expected')
    shutil.rmtree(out, ignore_errors=True)
    run(sys.argv[1], out)
