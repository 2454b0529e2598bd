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
                     'comma': True, 'fields': 2, 'force': (1, 9.80665),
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
        out.append((numbers[0], numbers[column] * factor + 0.0))
    return out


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
    ruido = rho = tara = u_tara = res = 0.0
    block = ['origem = entrada/korvel_origem.txt: SHA-256 ' + hashlib.sha256(data).hexdigest()]
    if not case.get('curve'):
        samples = rows(case, source)
        res = resolution([F for _, F in samples])
        w, begin, end, spikes, kept_as_read = baseline(report)
        kept = [k for k in range(begin, end) if k not in spikes]
        ruido, rho, u_tara = noise(record_forces(expected / 'entrada' / (case['name'] + '.txt')),
                                   kept)
        raw = ({k: samples[k][1] for k in kept} if kept_as_read else
               on_grid(merged(samples), w, kept))
        for k in kept:
            tara += raw[k]
        tara /= len(kept)
    clock, mass, scale = case.get('relogio', 0.0), case.get('u_massa', 0.0), case.get('u_carga', 0.0)
    files['korvel_incerteza.txt'] = ''.join([
        line(shortest(ruido), 'ruido - desvio padrao do ruido da linha de base (N)'),
        line(shortest(rho), 'rho - autocorrelacao do ruido entre amostras vizinhas'),
        line(shortest(tara), 'tara - tara subtraida do registro (N)'),
        line(shortest(u_tara), 'u_tara - incerteza padrao da tara (N)'),
        line(shortest(res), 'resolucao - passo da leitura (N)'),
        line(shortest(clock), 'relogio - incerteza padrao do intervalo entre amostras (ppm)'),
        line(shortest(mass), 'u_massa - incerteza padrao da massa de propelente (g)'),
        line(shortest(scale), 'u_carga - incerteza padrao relativa da escala sem calibracao (%)'),
        line("''", "arquivo_cal - calibracao (.cal) em entrada/, '' sem")])
    block.append('incerteza = entrada/korvel_incerteza.txt: ru\xeddo = %s N; rho = %s; tara = %s N; '
                 'u_tara = %s N; resolu\xe7\xe3o = %s N' % (plain(ruido), plain(rho), plain(tara, 9),
                                                          plain(u_tara), plain(res)))
    block.append('incerteza: rel\xf3gio = %s ppm; massa = %s g; escala = %s %%' %
                 (plain(clock), plain(mass), plain(scale)))
    if case.get('curve'):
        block.append('incerteza: curva publicada, sem linha de base nem leituras: ru\xeddo, rho, '
                     'u_tara e resolu\xe7\xe3o valem 0')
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
    return files, block, warning


def expected_texts(folder):
    """{path under the case folder: bytes} of every file the notes touch."""
    case = CASES[folder.name]
    expected = folder / 'expected'
    files, block, warning = notes(folder, case)
    out = {pathlib.Path('expected/entrada') / name: text.encode('cp1252')
           for name, text in files.items()}
    report_path = pathlib.Path('expected/entrada') / (case['name'] + '_importacao.txt')
    report = report_lines(folder / report_path)
    at = next(k for k, text in enumerate(report) if text.startswith('registro = entrada/'))
    start = next((k for k, text in enumerate(report) if text.startswith('origem = ')), at)
    report = report[:start] + block + [''] + report[at:]
    out[report_path] = '\r\n'.join(report).encode('cp1252')
    console = (expected / 'console.txt').read_text(encoding='ascii').split('\n')
    console = [c for c in console if not c.startswith('  AVISO: a massa de propelente')]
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
