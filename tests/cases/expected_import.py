#!/usr/bin/env python3
"""The notes `korvel importar` leaves beside the record of a golden import case, computed
independently of the program.

    python3 tests/cases/expected_import.py CASE_FOLDER          writes them into CASE_FOLDER/expected/
    python3 tests/cases/expected_import.py --check CASE_FOLDER  compares with it

CASE_FOLDER is one of the cases of CASES below, imported as ImportGolden imports it (the stand
file and the options there). Written: expected/entrada/korvel_origem.txt (the stand file's name,
its size and its SHA-256), expected/entrada/korvel_incerteza.txt, expected/entrada/korvel_grao.txt
(with a grain), the note lines of the import report (the block after the tare's lines, before the
record's line) and the AVISO of the propellant mass in console.txt. The rest of the expected files
is taken as it stands.

The rules, in Python's IEEE doubles with every sum in the order of the samples:
- the baseline is the one the report states (its times times w, the spikes it lists); the noise is
  that of the expected record's forces over it, the spikes left out: the mean, the standard
  deviation (divided by n - 1), the lag-one autocorrelation rho (the products of neighbours that
  are both kept, over the sum of squares) and the tare's uncertainty sd sqrt(v), v the variance of
  the mean of n samples correlated by rho^k: (1 + 2 rho/(1 - rho) (1 - (1 - rho^n)/(n (1 - rho))))/n,
  rho^n correctly rounded;
- the tare is the mean of the stand file's forces, in N, over the same samples: as the file gives
  them when the report says they are kept, linearly interpolated onto the grid t0 + k/w (repeated
  times first merged into their mean) when it says they are interpolated;
- the resolution is the smallest step between two distinct forces of the stand file in N, the rows
  passed over left out; 0 for a published curve, which has no baseline either (its noise, rho, tare
  and uncertainty 0);
- numbers of the files are the shortest decimals that read back as the same double (C++'s
  std::to_chars), those of the report six significant digits (the tare nine).
With --check, exits with 1 naming each file that differs from what is computed.
"""

import hashlib
import math
import os
import pathlib
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from expected_run import plain, shortest  # noqa: E402

QUARTER_PI = 0.7853981633974483

# The golden cases: the stand file, the case's name, how its table is read (delimiter, decimal
# comma, column and factor to N of the force), and the options that reach the notes.
CASES = {
    'import_board': {'source': 'bancada_kgf.csv', 'name': 'bancada_kgf', 'delimiter': ';',
                     'comma': True, 'fields': 2, 'force': (1, 9.80665), 'time': 0.001,
                     'relogio': 20.0, 'u_massa': 0.5, 'u_carga': 0.3},
    'import_pressure_drift': {'source': 'hotfire.csv', 'name': 'quente', 'delimiter': ',',
                              'comma': False, 'fields': 3, 'force': (1, 1.0),
                              'grain': (1, 0.03, 0.01, 0.1, 1800.0, 0), 'M': 0.12},
    'import_eng_curve': {'source': 'motor.eng', 'name': 'motor', 'curve': True},
}


def line(value, comment):
    """A line of an input file: the value, blanks to column 22 (two at least), the comment."""
    return value + ' ' * max(2, 21 - len(value)) + comment + '\r\n'


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def rows(case, source):
    """(time, force in N) of each row of numbers, the others passed over."""
    out = []
    for text in source.read_bytes().decode('ascii').splitlines():
        fields = text.split(case['delimiter'])
        if len(fields) != case['fields']:
            continue
        try:
            numbers = [float(f.replace(',', '.') if case['comma'] else f) for f in fields]
        except ValueError:
            continue
        if any(math.isnan(x) for x in numbers):
            continue
        column, factor = case['force']
        out.append((numbers[0] * case.get('time', 1.0) + 0.0, numbers[column] * factor + 0.0))
    return out


def number(x):
    """A number of the report: six digits, the exponent form far from 1 (as %g writes it)."""
    a = abs(x)
    return plain(x) if a == 0 or (1e-6 <= a < 1e15) else '%.6g' % x


def knots(source):
    """(time, force) of a .eng curve's knots, with (0, 0) before a first knot after 0."""
    out = []
    for text in source.read_bytes().decode('ascii').splitlines():
        fields = text.split()
        if text.startswith(';') or len(fields) != 2:
            continue
        out.append((float(fields[0]), float(fields[1])))
    if out[0][0] > 0:
        out.insert(0, (0.0, 0.0))
    return out


def clock(times):
    """The stand file's clock: 1/median interval, 1/the longest interval that is not a gap (over
    three median intervals), the standard deviation of 1/interval over all of them (n - 1), the
    gaps and the longest."""
    h = [b - a for a, b in zip(times, times[1:])]
    v = sorted(h)
    n = len(v)
    median = v[n // 2] if n % 2 else 0.5 * (v[n // 2 - 1] + v[n // 2])
    gaps = [x for x in h if x > 3 * median]
    rest = [x for x in h if not x > 3 * median]
    total = 0.0
    for x in h:
        total += 1 / x
    mean = total / n
    squares = 0.0
    for x in h:
        squares += (1 / x - mean) * (1 / x - mean)
    return {'median': 1 / median, 'lowest': 1 / max(rest), 'sd': math.sqrt(squares / (n - 1)),
            'gaps': len(gaps), 'longest': max(gaps) if gaps else 0.0}


def resolution(forces):
    v = sorted(forces)
    step = 0.0
    for a, b in zip(v, v[1:]):
        d = b - a
        if d > 0 and (step == 0 or d < step):
            step = d
    return step


def merged(samples):
    """Samples of one time become one, the mean of their forces."""
    out = []
    k = 0
    while k < len(samples):
        j, F = k + 1, samples[k][1]
        while j < len(samples) and samples[j][0] == samples[k][0]:
            F += samples[j][1]
            j += 1
        out.append((samples[k][0], F / (j - k)))
        k = j
    return out


def on_grid(samples, w, indices):
    """The forces interpolated linearly at t0 + k/w for each k of indices (ascending)."""
    t = [s[0] for s in samples]
    F = [s[1] for s in samples]
    out, j = {}, 0
    for k in indices:
        at = t[0] + k / w
        while j + 2 < len(t) and t[j + 1] <= at:
            j += 1
        a = min(max((at - t[j]) / (t[j + 1] - t[j]), 0.0), 1.0) if t[j + 1] > t[j] else 0.0
        out[k] = F[j] + (F[j + 1] - F[j]) * a
    return out


def report_lines(path):
    return path.read_bytes().decode('cp1252').split('\r\n')


def baseline(report):
    """w, the baseline's samples [begin, end), its spikes, and whether the samples were kept."""
    w = begin = end = None
    spikes, in_spikes, kept = [], False, None
    for text in report:
        if text.startswith('frequ\xeancia escrita = w = '):
            w = int(text.split('=')[2].split()[0])
            kept = 'mantidas como est\xe3o' in text
        elif text.startswith('linha de base = de t = '):
            words = text.split()
            begin, end = round(float(words[7]) * w), round(float(words[12]) * w)
        elif text.startswith('amostras isoladas fora da linha de base'):
            in_spikes = True
        elif in_spikes and text.startswith('  t = '):
            spikes.append(round(float(text.split()[2]) * w))
        else:
            in_spikes = False
    return w, begin, end, spikes, kept


def record_forces(path):
    return [float(r.split()[1]) for r in path.read_bytes().decode('ascii').split('\r\n') if r]


def noise(F, kept):
    """sd, rho and the uncertainty of the mean of F over the indices kept (ascending)."""
    n = len(kept)
    mean = 0.0
    for k in kept:
        mean += F[k]
    mean /= n
    inside = set(kept)
    squares = lagged = 0.0
    for k in kept:
        d = F[k] - mean
        squares += d * d
        if k + 1 in inside:
            lagged += d * (F[k + 1] - mean)
    sd = math.sqrt(squares / (n - 1))
    rho = lagged / squares
    rest = (1 - float(Fraction(rho) ** n)) / (n * (1 - rho))
    v = (1 + 2 * rho / (1 - rho) * (1 - rest)) / n
    return sd, rho, sd * math.sqrt(v)


def notes(folder, case):
    """{file under expected/: its text}, the report's note lines, the console's mass line."""
    source = folder / case['source']
    expected = folder / 'expected'
    data = source.read_bytes()
    files = {'korvel_origem.txt': line(quoted(case['source']), 'arquivo de origem da bancada') +
             line(str(len(data)), 'tamanho do arquivo de origem (bytes)') +
             line(hashlib.sha256(data).hexdigest(), 'SHA-256 do arquivo de origem')}
    report = report_lines(expected / 'entrada' / (case['name'] + '_importacao.txt'))
    # What neither the record nor the options give is not known: NaN here, 'nao informada' in
    # the file; a published curve has no baseline and no readings.
    nan = math.nan
    ruido = rho = u_tara = res = nan
    tara = 0.0
    block = ['origem = entrada/korvel_origem.txt: SHA-256 ' + hashlib.sha256(data).hexdigest()]
    if case.get('curve'):
        times = [t for t, _ in knots(source)]
    else:
        samples = rows(case, source)
        times = [t for t, _ in merged(samples)]
        res = resolution([F for _, F in samples])
        w, begin, end, spikes, kept_as_read = baseline(report)
        kept = [k for k in range(begin, end) if k not in spikes]
        ruido, rho, u_tara = noise(record_forces(expected / 'entrada' / (case['name'] + '.txt')),
                                   kept)
        raw = ({k: samples[k][1] for k in kept} if kept_as_read else
               on_grid(merged(samples), w, kept))
        tara = 0.0
        for k in kept:
            tara += raw[k]
        tara /= len(kept)
    ppm, mass, scale = case.get('relogio', nan), case.get('u_massa', nan), case.get('u_carga', nan)
    k = clock(times)

    def value(x):
        return "'nao informada'" if math.isnan(x) else shortest(x)

    def said(x, unit, digits=6):
        return 'n\xe3o informada' if math.isnan(x) else plain(x, digits) + unit

    files['korvel_incerteza.txt'] = ''.join([
        line(value(ruido), 'ruido - desvio padrao do ruido da linha de base (N)'),
        line(value(rho), 'rho - autocorrelacao do ruido entre amostras vizinhas'),
        line(shortest(tara), 'tara - tara subtraida do registro (N)'),
        line(value(u_tara), 'u_tara - incerteza padrao da tara (N)'),
        line(value(res), 'resolucao - passo da leitura (N)'),
        line(value(ppm), 'relogio - incerteza padrao do intervalo entre amostras (ppm)'),
        line(value(mass), 'u_massa - incerteza padrao da massa de propelente (g)'),
        line(value(scale), 'u_carga - incerteza padrao relativa da escala sem calibracao (%)'),
        line("''", "arquivo_cal - calibracao (.cal) em entrada/, '' sem"),
        line(value(k['median']), 'taxa_mediana - 1/intervalo mediano das amostras da origem (Hz)'),
        line(value(k['lowest']), 'taxa_minima - 1/maior intervalo fora das lacunas (Hz)'),
        line(value(k['sd']), 'taxa_desvio - desvio padrao de 1/intervalo (Hz)'),
        line(str(k['gaps']), 'lacunas - intervalos maiores que 3 intervalos medianos'),
        line(value(k['longest']), 'maior_lacuna - o maior deles (s), 0 sem lacunas')])
    block.append('incerteza = entrada/korvel_incerteza.txt: ru\xeddo = %s; rho = %s; tara = %s N; '
                 'u_tara = %s; resolu\xe7\xe3o = %s' % (said(ruido, ' N'), said(rho, ''),
                                                      plain(tara, 9), said(u_tara, ' N'),
                                                      said(res, ' N')))
    block.append('incerteza: rel\xf3gio = %s; massa = %s; escala = %s' %
                 (said(ppm, ' ppm'), said(mass, ' g'), said(scale, ' %')))
    if case.get('curve'):
        block.append('incerteza: curva publicada, sem linha de base nem leituras: ru\xeddo, rho, '
                     'u_tara e resolu\xe7\xe3o n\xe3o informados')
    if math.isnan(scale):
        block.append('incerteza da escala: n\xe3o informada; --incerteza-carga PCT ou --calibracao '
                     'ARQ.cal a d\xe1; sem ela as figuras de for\xe7a n\xe3o t\xeam U completa')
    if math.isnan(ppm):
        block.append('incerteza do rel\xf3gio: n\xe3o informada; o or\xe7amento sup\xf5e 100 ppm, a de '
                     'um rel\xf3gio de quartzo (--incerteza-relogio PPM a d\xe1)')
    if math.isnan(mass):
        block.append('incerteza da massa: n\xe3o informada; --incerteza-massa G a d\xe1; sem ela Is '
                     'n\xe3o tem U completa')
    block.append('amostragem da origem: taxa mediana = %s Hz; taxa mais baixa (1/maior intervalo '
                 'fora das lacunas) = %s Hz; desvio padr\xe3o da taxa = %s Hz' %
                 (number(k['median']), number(k['lowest']), number(k['sd'])))
    block.append('lacunas da origem (intervalo maior que 3 intervalos medianos) = ' +
                 ('%d; a maior = %s s' % (k['gaps'], number(k['longest'])) if k['gaps'] else '0'))
    # The burn on the stand file's own samples (the curve's knots), about the tare: from the
    # first to the last above 5 % of their peak.
    forces = [F for _, F in (knots(source) if case.get('curve') else merged(samples))]
    lifted = [F - tara for F in forces]
    top = max(lifted)
    above = [k for k, F in enumerate(lifted) if F > 0.05 * top]
    inside = above[-1] - above[0] + 1 if above else 0
    sampling = None
    if inside < 20:
        sampling = ('AVISO: a queima (entre os 5 %% do maximo) tem so %d amostras do arquivo de '
                    'origem, a %s Hz (taxa mediana): menos de 20, o impulso e o pico dependem da '
                    'interpolacao entre elas' % (inside, plain(k['median'])))
        block.append(sampling)
    warning = None
    if 'grain' in case:
        N, D, d0, L0, density, E = case['grain']
        files['korvel_grao.txt'] = ''.join([
            line(str(N), 'N - numero de segmentos do grao BATES'),
            line(shortest(D), 'D - diametro externo dos segmentos (m)'),
            line(shortest(d0), 'd0 - diametro do nucleo (m)'),
            line(shortest(L0), 'L0 - comprimento de cada segmento (m)'),
            line(shortest(density), 'rho - densidade do propelente (kg/m3)'),
            line(str(E), 'E - faces inibidas em cada segmento: 0, 1 ou 2')])
        mg = density * (N * QUARTER_PI * (D * D - d0 * d0) * L0)
        block.append('gr\xe3o = entrada/korvel_grao.txt: N = %d; D = %s m; d0 = %s m; L0 = %s m; '
                     'rho = %s kg/m3; E = %d' % (N, plain(D), plain(d0), plain(L0), plain(density),
                                                 E))
        block.append('massa de propelente da geometria do gr\xe3o = %s g' % plain(1000 * mg))
        M = case['M']
        block.append('massa de propelente M = %s g (--massa)' % plain(1000 * M))
        difference = (M - mg) / mg
        if abs(difference) > 0.02:
            warning = ('AVISO: a massa de propelente M = %s g difere %s %% da massa da geometria do '
                       'grao, %s g (verifique a massa e as dimensoes do grao)' %
                       (plain(1000 * M), plain(100 * difference, 3), plain(1000 * mg)))
            block.append(warning)
    return files, block, warning, sampling


def expected_texts(folder):
    """{path under the case folder: bytes} of every file the notes touch."""
    case = CASES[folder.name]
    expected = folder / 'expected'
    files, block, warning, sampling = notes(folder, case)
    out = {pathlib.Path('expected/entrada') / name: text.encode('cp1252')
           for name, text in files.items()}
    report_path = pathlib.Path('expected/entrada') / (case['name'] + '_importacao.txt')
    report = report_lines(folder / report_path)
    at = next(k for k, text in enumerate(report) if text.startswith('registro = entrada/'))
    start = next((k for k, text in enumerate(report) if text.startswith('origem = ')), at)
    report = report[:start] + block + [''] + report[at:]
    out[report_path] = '\r\n'.join(report).encode('cp1252')
    console = (expected / 'console.txt').read_text(encoding='ascii').split('\n')
    console = [c for c in console if not c.startswith('  AVISO: a massa de propelente') and
               not c.startswith('  AVISO: a queima (entre os 5 %')]
    if sampling:  # after the samples' lines, before the tare's
        at = next(k for k, text in enumerate(console) if text.startswith("  tara "))
        console.insert(at, '  ' + sampling)
    if warning:
        at = next(k for k, text in enumerate(console) if text.startswith('  caso: ')) + 1
        console.insert(at, '  ' + warning)
    out[pathlib.Path('expected/console.txt')] = '\n'.join(console).encode('ascii')
    return out


def main():
    args = sys.argv[1:]
    check = '--check' in args
    folder = pathlib.Path([a for a in args if a != '--check'][0]).resolve()
    faults = 0
    for path, data in expected_texts(folder).items():
        target = folder / path
        if check:
            if not target.exists() or target.read_bytes() != data:
                print(f'{folder.name}/{path}: differs from the independent calculation')
                faults += 1
        else:
            target.write_bytes(data)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
