#!/usr/bin/env python3
"""Runs the Linux build and the Windows build (under Wine) on the same folders and compares
every file they leave, their console output and their exit status, byte for byte.

    python3 tools/windows_same_bytes.py SET --linux build/release --windows build/windows
                                        [--realdata DIR]

SET is one of:
  demo      examples/demo without plots, then with plots drawn by a stand-in plotter, each run
            twice (the second replaces the first run's files); the Windows build is given the
            folder as a Windows path (drive letter, backslashes)
  cases     every golden case of tests/cases (its entrada/ alone)
  imports   four stand files made here (a CSV in ms and kgf with a pressure in psi and a grain, a
            RASP .eng curve, a one-column record in lbf, raw counts with the .cal that
            `korvel calibra` fits to points made here) through `korvel importar`, then the run
  realdata  three measured records of --realdata through `korvel importar`, then the run
            (exit status 77, a skip, when the folder is absent)
  campaign  `korvel campanha LISTA` on three copies of the demo and a folder that fails, one at a
            time, plots by the stand-in
  campaign_paths
            `korvel campanha` on two copies of the demo named in the list by absolute paths, the
            list itself named so too: on Windows with a drive letter and backslashes

Each build draws with the stand-in plotter of its own build folder
(tests/korvel_stand_in_plotter). Prints each difference and exits with 1 when there is one.
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
WINE_RUN = ROOT / 'tools' / 'wine_run.sh'
SKIP = 77


def windows_path(path):
    """The path as a Windows program under Wine sees it (drive Z: is the root)."""
    return 'Z:' + str(pathlib.Path(path).resolve()).replace('/', '\\')


class Builds:
    def __init__(self, linux, windows):
        self.linux = pathlib.Path(linux).resolve()
        self.windows = pathlib.Path(windows).resolve()
        for p in (self.linux / 'korvel', self.windows / 'korvel.exe',
                  self.linux / 'tests' / 'korvel_stand_in_plotter',
                  self.windows / 'tests' / 'korvel_stand_in_plotter.exe'):
            if not p.exists():
                sys.exit(f'{p} is missing: build the release and windows presets first')

    def plotter(self, side):
        if side == 'linux':
            return str(self.linux / 'tests' / 'korvel_stand_in_plotter')
        return windows_path(self.windows / 'tests' / 'korvel_stand_in_plotter.exe')

    def run(self, side, cwd, args):
        """Runs korvel with the arguments in cwd, standard input empty."""
        if side == 'linux':
            command = [str(self.linux / 'korvel')] + args
        else:
            command = [str(WINE_RUN), str(self.windows / 'korvel.exe')] + args
        # One date of the run for both sides, which the HTML report shows.
        env = dict(os.environ, SOURCE_DATE_EPOCH='1767225600')
        done = subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=600, env=env)
        return done.returncode, done.stdout, done.stderr


def tree(root):
    return sorted(str(p.relative_to(root)) for p in pathlib.Path(root).rglob('*'))


def first_difference(a, b):
    for k, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return k
    return min(len(a), len(b))


class Comparison:
    def __init__(self):
        self.faults = []
        self.files = 0

    def same_bytes(self, what, a, b):
        if a != b:
            k = first_difference(a, b)
            self.faults.append(f'{what}: differ at byte {k} (Linux {a[k:k + 40]!r}, '
                               f'Windows {b[k:k + 40]!r})')

    def runs(self, what, linux, windows, status=0):
        """Both runs end with the status they should (0 unless told), and say the same."""
        status_l, out_l, err_l = linux
        status_w, out_w, err_w = windows
        for side, got in (('Linux', status_l), ('Windows', status_w)):
            if got != status:
                self.faults.append(f'{what}: exit status {got} on {side}, {status} expected')
        if status_l != status_w:
            self.faults.append(f'{what}: exit status {status_l} on Linux, {status_w} on Windows')
        self.same_bytes(f'{what}: standard output', out_l, out_w)
        self.same_bytes(f'{what}: standard error', err_l, err_w)

    def folders(self, what, linux, windows, marked=lambda side, data: data):
        """The same files with the same bytes; marked(side, bytes) gives what is compared."""
        names_l, names_w = tree(linux), tree(windows)
        if names_l != names_w:
            self.faults.append(f'{what}: files only on Linux '
                               f'{sorted(set(names_l) - set(names_w))}, only on Windows '
                               f'{sorted(set(names_w) - set(names_l))}')
        for name in names_l:
            a, b = pathlib.Path(linux) / name, pathlib.Path(windows) / name
            if a.is_file() and b.is_file():
                self.files += 1
                self.same_bytes(f'{what}: {name}', marked('linux', a.read_bytes()),
                                marked('windows', b.read_bytes()))


def set_line(path, n, text):
    lines = path.read_bytes().split(b'\n')
    lines[n - 1] = text.encode()
    path.write_bytes(b'\n'.join(lines))


def case_folder(source, to):
    """The inputs of a case, with empty resultados/ and gnu/."""
    shutil.copytree(source / 'entrada', to / 'entrada')
    (to / 'resultados').mkdir()
    (to / 'gnu').mkdir()


def both(work, make):
    """The same starting folder for each build: work/linux and work/windows."""
    for side in ('linux', 'windows'):
        (work / side).mkdir()
        make(work / side)


def compare_demo(builds, work, cmp):
    def make(side_root):
        for name, graficos in (('sem_graficos', '0'), ('com_graficos', '1')):
            case_folder(ROOT / 'examples' / 'demo', side_root / name)
            set_line(side_root / name / 'entrada' / 'demo_caso.txt', 9, graficos)
    both(work, make)
    for name in ('sem_graficos', 'com_graficos'):
        for turn in ('first run', 'second run'):
            results = {}
            for side in ('linux', 'windows'):
                folder = work / side / name
                target = str(folder) if side == 'linux' else windows_path(folder)
                results[side] = builds.run(side, work / side,
                                           ['--gnuplot', builds.plotter(side), target])
            cmp.runs(f'demo {name}, {turn}', results['linux'], results['windows'])
            cmp.folders(f'demo {name}, {turn}', work / 'linux' / name, work / 'windows' / name)


def compare_cases(builds, work, cmp):
    cases = sorted(p for p in (ROOT / 'tests' / 'cases').iterdir() if (p / 'entrada').is_dir())
    both(work, lambda side_root: [case_folder(c, side_root / c.name) for c in cases])
    for c in cases:
        results = {side: builds.run(side, work / side / c.name, []) for side in ('linux', 'windows')}
        cmp.runs(f'case {c.name}', results['linux'], results['windows'])
        cmp.folders(f'case {c.name}', work / 'linux' / c.name, work / 'windows' / c.name)


def burn(t):
    """A thrust curve: a rise, a regressive plateau and a tail off (N)."""
    if t < 0.5 or t > 2.3:
        return 0.0
    if t < 0.6:
        return 2500.0 * (t - 0.5)
    if t < 2.0:
        return 250.0 - 40.0 * (t - 0.6)
    return 194.0 * (2.3 - t) / 0.3


def stand_files(folder):
    """Three stand files and the options each needs."""
    rows = ['Tempo (ms);Empuxo (kgf);Pressao (psi)']
    for k in range(3000):
        t = k / 1000
        f = burn(t) / 9.80665 + 0.05 * ((k * 37) % 11 - 5) / 5
        p = 14.7 + burn(t) * 2.2
        rows.append(f'{k};{f:.4f};{p:.3f}'.replace('.', ','))
    (folder / 'bancada.csv').write_text('\r\n'.join(rows) + '\r\n')
    points = [(0.05, 120.0), (0.1, 240.0), (0.5, 230.0), (1.0, 215.0), (1.4, 200.0), (1.6, 90.0),
              (1.7, 0.0)]
    (folder / 'curva.eng').write_text('; curva de teste\nX215 38 250 0 0.2 0.4 teste\n' +
                                      ''.join(f'{t} {f}\n' for t, f in points))
    column = [f'{burn(k / 500) / 4.448222 + 0.1 * ((k * 13) % 7 - 3) / 3:.3f}' for k in range(1500)]
    (folder / 'celula.txt').write_text('\n'.join(column) + '\n')
    # A cell of 2e-4 N per count bent by 1 % at 400 N, its points and a record of its counts.
    def counts(F):
        return 3e5 + F / 2e-4 * (1 - 0.01 * F / 400)
    (folder / 'pontos.csv').write_text('leitura,carga (N)\n' + ''.join(
        f'{round(counts(40.0 * k)) + (k * 7) % 5 - 2},{40.0 * k}\n' for k in range(11)))
    (folder / 'contagens.csv').write_text('t,forca_adc\n' + ''.join(
        f'{k / 1000},{round(counts(burn(k / 1000)) + (k * 37) % 9 - 4)}\n' for k in range(3000)))
    return [
        ['bancada.csv', '--pasta', 'bancada', '--massa', '320', '--garganta', '0.010',
         '--graos', '2', '--diametro-grao', '0.05', '--nucleo', '0.02', '--comprimento-grao',
         '0.1', '--densidade', '1750', '--incerteza-carga', '0.4'],
        ['curva.eng', '--pasta', 'curva', '--garganta', '0.0095'],
        ['celula.txt', '--pasta', 'celula', '--frequencia', '500', '--unidade-empuxo', 'lbf',
         '--massa', '250', '--garganta', '0.009', '--saida', '0.018'],
        ['contagens.csv', '--pasta', 'contagens', '--calibracao', 'celula.cal', '--massa', '250',
         '--garganta', '0.009', '--incerteza-relogio', '30', '--incerteza-massa', '1'],
    ]


def import_and_run(builds, work, cmp, imports, what):
    for args in imports:
        folder = args[args.index('--pasta') + 1]
        results = {side: builds.run(side, work / side, ['importar'] + args)
                   for side in ('linux', 'windows')}
        cmp.runs(f'{what} importar {args[0]}', results['linux'], results['windows'])
        # An imported case draws its plots: both builds draw them with the stand-in plotter.
        results = {side: builds.run(side, work / side, ['--gnuplot', builds.plotter(side), folder])
                   for side in ('linux', 'windows')}
        cmp.runs(f'{what} run of {folder}', results['linux'], results['windows'])
        cmp.folders(f'{what} {folder}', work / 'linux' / folder, work / 'windows' / folder)


def compare_imports(builds, work, cmp):
    imports = []
    both(work, lambda side_root: imports.__setitem__(slice(None), stand_files(side_root)))
    calibra = ['calibra', 'pontos.csv', '--saida', 'celula.cal']
    results = {side: builds.run(side, work / side, calibra) for side in ('linux', 'windows')}
    cmp.runs('korvel calibra pontos.csv', results['linux'], results['windows'])
    import_and_run(builds, work, cmp, imports, 'stand file')


# Three measured records, imported as README's table of the measured records does.
REALDATA = [
    ['keron_static.csv', '--pasta', 'keron', '--massa', '1410', '--garganta', '0.016'],
    ['hanaro_knsb_250220_thrust_100hz.csv', '--pasta', 'hanaro', '--arquivo-pressao',
     'hanaro_knsb_250220_pressure_100hz.csv', '--unidade-pressao', 'bar', '--massa', '4996',
     '--garganta', '0.020'],
    ['nar_AT-F67.DAT', '--pasta', 'nar_F67', '--massa', '31.6', '--garganta', '0.0039'],
    ['vetor_ii_static_1khz.csv', '--pasta', 'vetor_ii', '--massa', '320', '--garganta', '0.010',
     '--saida', '0.020'],
]


def compare_realdata(builds, work, cmp, realdata):
    if realdata is None or not realdata.is_dir():
        print(f'no measured records in {realdata}: skipped')
        sys.exit(SKIP)

    # Every record named is there: a misnamed one is a fault, not a record left out.
    named = [name for args in REALDATA
             for name in [args[0]] + [args[k + 1] for k, a in enumerate(args)
                                      if a == '--arquivo-pressao']]
    for name in named:
        if not (realdata / name).is_file():
            cmp.faults.append(f'{name}: no such record in {realdata}')

    def make(side_root):
        for name in named:
            if (realdata / name).is_file():
                shutil.copy(realdata / name, side_root / name)
    both(work, make)
    import_and_run(builds, work, cmp, REALDATA, 'measured record')


def compare_campaign(builds, work, cmp):
    def make(side_root):
        for k in (1, 2, 3):
            case_folder(ROOT / 'examples' / 'demo', side_root / f'ensaio{k}')
            set_line(side_root / f'ensaio{k}' / 'entrada' / 'demo_caso.txt', 9, '1')
        (side_root / 'vazio' / 'entrada').mkdir(parents=True)
        (side_root / 'lista.txt').write_text('# tres ensaios e uma pasta vazia\r\n'
                                             'ensaio1\r\nensaio2\r\nvazio\r\nensaio3\r\n')
    both(work, make)
    results = {side: builds.run(side, work / side, ['--trabalhos', '1', '--gnuplot',
                                                     builds.plotter(side), 'campanha',
                                                     'lista.txt'])
               for side in ('linux', 'windows')}
    cmp.runs('campaign', results['linux'], results['windows'], status=1)  # vazio fails
    cmp.folders('campaign', work / 'linux', work / 'windows')


def compare_campaign_paths(builds, work, cmp):
    """A campaign whose list and folders are named as each system names them: on Windows by a
    drive letter and backslashes, on Linux by absolute paths. Each side's outputs are compared
    with its own names replaced by the same marks; the Linux folders sit in a folder whose name
    is longer by what the Windows names add (Z: and 'windows' for 'linux'), so that the scripts
    the stand-in plotter counts have the same size."""
    folder = {'linux': 'pastas_lnx', 'windows': 'pastas'}

    def make(side_root):
        for name in ('a1', 'sub/a2'):
            path = side_root / folder[side_root.name] / name
            case_folder(ROOT / 'examples' / 'demo', path)
            set_line(path / 'entrada' / 'demo_caso.txt', 9, '1')
        (side_root / 'lista').mkdir()
    both(work, make)
    names = {}
    for side in ('linux', 'windows'):
        paths = [work / side / folder[side] / 'a1', work / side / folder[side] / 'sub' / 'a2']
        entries = [str(p) if side == 'linux' else windows_path(p) for p in paths]
        (work / side / 'lista' / 'lista.txt').write_text('\r\n'.join(entries) + '\r\n')
        names[side] = []
        for k, e in enumerate(entries):
            mark = f'<PASTA{k + 1}>'.encode()
            # as written, and with its backslashes escaped (JSON in the HTML page)
            names[side] += [(e.replace('\\', '\\\\').encode(), mark), (e.encode(), mark)]
    results = {}
    for side in ('linux', 'windows'):
        listing = work / side / 'lista' / 'lista.txt'
        target = str(listing) if side == 'linux' else windows_path(listing)
        results[side] = builds.run(side, work / side, ['--trabalhos', '1', '--gnuplot',
                                                       builds.plotter(side), 'campanha', target])

    def marked(side, data):
        for name, mark in names[side]:
            data = data.replace(name, mark)
        return data
    marked_runs = {side: (r[0], marked(side, r[1]), marked(side, r[2]))
                   for side, r in results.items()}
    what = 'campaign over Windows paths'
    cmp.runs(what, marked_runs['linux'], marked_runs['windows'])
    cmp.folders(what, work / 'linux' / 'lista', work / 'windows' / 'lista', marked)
    cmp.folders(what, work / 'linux' / folder['linux'], work / 'windows' / folder['windows'],
                marked)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('set', choices=['demo', 'cases', 'imports', 'realdata', 'campaign',
                                        'campaign_paths'])
    parser.add_argument('--linux', default=str(ROOT / 'build' / 'release'))
    parser.add_argument('--windows', default=str(ROOT / 'build' / 'windows'))
    realdata = os.environ.get('KORVEL_REALDATA')
    parser.add_argument('--realdata', type=pathlib.Path,
                        default=pathlib.Path(realdata) if realdata else None)
    o = parser.parse_args()
    builds = Builds(o.linux, o.windows)
    cmp = Comparison()
    with tempfile.TemporaryDirectory(prefix='korvel_windows_') as tmp:
        work = pathlib.Path(tmp)
        if o.set == 'demo':
            compare_demo(builds, work, cmp)
        elif o.set == 'cases':
            compare_cases(builds, work, cmp)
        elif o.set == 'imports':
            compare_imports(builds, work, cmp)
        elif o.set == 'realdata':
            compare_realdata(builds, work, cmp, o.realdata)
        elif o.set == 'campaign':
            compare_campaign(builds, work, cmp)
        else:
            compare_campaign_paths(builds, work, cmp)
    for fault in cmp.faults:
        print(fault)
    print(f'{o.set}: {cmp.files} files compared, {len(cmp.faults)} differences')
    return 1 if cmp.faults or cmp.files == 0 else 0


if __name__ == '__main__':
    sys.exit(main())
