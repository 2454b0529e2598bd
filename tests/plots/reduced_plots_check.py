#!/usr/bin/env python3
"""Every plot drawn from its reduced table is the image drawn from the whole table.

    python3 tests/plots/reduced_plots_check.py KORVEL

Runs korvel (KORVEL_REDUCAO=1280: every table of at least 1,280 rows is reduced) with a plotter
that notes, for each image, the script and the table it draws from in its drawing folder, then
runs gnuplot. Each noted script is then drawn again twice by the same gnuplot, once from the noted
table and once from the whole table of the run, its timestamp line frozen in both copies, and the
two images are compared pixel by pixel. The runs: the demo, the golden cases (their plots turned
on), the stand files of examples/bancada imported as README does, records of several shapes
(one-sample spikes, steps, noise, gaps in time, a record shorter than the image is wide), a
campaign of such folders and, with KORVEL_REALDATA, the public records. Exits with 77 (skipped) without gnuplot.

The campaign's overlay scripts carry their curves inline: the campaign (folders of several
shapes and lengths, one shorter than the image is wide, one with a noisy measured pressure) is
run again with KORVEL_REDUCAO above its rows, so that its scripts carry the whole curves; those
are checked against the folders' series files, the reduced curves must be rows of them, and the
images korvel drew both times, and those the two kept scripts draw, must be the same pixels.
"""

import concurrent.futures
import math
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from png_pixels import differing_pixels  # noqa: E402

SOURCE = pathlib.Path(__file__).resolve().parents[2]
FROZEN = b"set timestamp 'Tue Jan 05 00:00:00 2027'"

# The stand-in plotter: notes the script and the table of a drawing (one script named), then is
# gnuplot.
PLOTTER = r'''#!/usr/bin/env python3
import os, pathlib, shutil, sys, tempfile
if len(sys.argv) == 2:
    script = pathlib.Path(sys.argv[1])
    text = script.read_bytes()
    noted = pathlib.Path(tempfile.mkdtemp(dir=os.environ['KORVEL_NOTED']))
    shutil.copy(script, noted / 'script.gnu')
    (noted / 'cwd').write_text(str(pathlib.Path.cwd()))
    at = text.find(b"plot './resultados/")
    if at >= 0:
        name = text[at + 6:text.find(b"'", at + 6)]
        shutil.copy(pathlib.Path.cwd() / name.decode('latin-1'), noted / 'table.txt')
        (noted / 'table_name').write_bytes(name)
os.execvp('gnuplot', ['gnuplot'] + sys.argv[1:])
'''

RATE = 10000

# Public records (KORVEL_REALDATA) and the options README imports them with.
REAL_RECORDS = [
    ('vetor_ii_static_1khz.csv', ['--massa', '320', '--garganta', '0.010', '--saida', '0.020']),
    ('olemiss_l1420r_test2_force_lbf_2khz.csv',
     ['--frequencia', '2000', '--unidade-empuxo', 'lbf', '--massa', '2380', '--garganta', '0.018']),
    ('openmotor_n2950_static_force_pressure.csv', ['--garganta', '0.02604', '--massa', '6470']),
    ('olympus_knsb_hotfire1_thrust_pressure.csv',
     ['--garganta', '0.037', '--saida', '0.1047', '--massa', '11200']),
]


def shaped_record(shape, n):
    """Lines 't F' of a firing of n samples at 10 kHz, with the shape's feature."""
    rng = random.Random(shape)
    quiet = n // 20
    lines = []
    t = 0.0
    for i in range(n):
        t = i / RATE
        if shape == 'lacunas' and quiet < i < n - quiet and (i // 997) % 5 == 0:
            continue  # gaps in time
        if i < quiet or i >= n - quiet:
            f = rng.uniform(-1.0, 1.0)
        else:
            x = (i - quiet) / (n - 2 * quiet)
            f = 400.0 + 200.0 * math.sin(6.0 * x)
            if shape == 'picos' and i % 1499 == 0:
                f += 600.0 if (i // 1499) % 2 else -380.0  # one-sample spikes
            elif shape == 'degraus':
                f = 150.0 + 100.0 * ((i // 2503) % 4)
            elif shape == 'ruido':
                f += rng.gauss(0.0, 8.0)
        lines.append(f'{t:.4f} {f:.3f}\n')
    return ''.join(lines)


def make_shaped_case(folder, shape, n):
    for sub in ('entrada', 'resultados', 'gnu'):
        (folder / sub).mkdir(parents=True, exist_ok=True)
    (folder / 'entrada' / 'registro.txt').write_text(shaped_record(shape, n))
    (folder / 'entrada' / 'param.txt').write_text('1.0E-6\n1.0\n100\n1000.0\n')
    (folder / 'entrada' / 'korvel_dados_geral.txt').write_text('caso.txt\n1\n0.001\n0.1\n0.5\n')
    (folder / 'entrada' / 'caso.txt').write_text(
        'registro.txt\n0.0\n1.0\n0.0\n1.5\n%d\n%d\n0\n1\n0\n0.010\n101325.0\n2\n0.020\n0\n'
        "%s\n'Forma %s'\n" % (RATE, n + 1, shape, shape))


def plots_on(folder):
    """Turns on the plots of the case folder (graficos, the ninth line of the case file)."""
    general = (folder / 'entrada' / 'korvel_dados_geral.txt').read_bytes().splitlines()
    name = general[0].split()[0].strip(b"'").decode('latin-1')
    caso = folder / 'entrada' / name
    lines = caso.read_bytes().split(b'\n')
    fields = lines[8].split(maxsplit=1)
    lines[8] = b'1' + (b' ' + fields[1] if len(fields) > 1 else b'')
    caso.write_bytes(b'\n'.join(lines))
    for sub in ('resultados', 'gnu'):
        (folder / sub).mkdir(exist_ok=True)


def measured_stand_file(path, n):
    """A stand file of n samples at 10 kHz, noisy, with a chamber pressure, both holding
    one-sample spikes small enough to leave the burn window as it is."""
    rng = random.Random(n)
    quiet = n // 20
    lines = ['time (s),thrust (N),chamber pressure (bar)\n']
    for i in range(n):
        if i < quiet or i >= n - quiet:
            f, p = rng.uniform(-1.0, 1.0), rng.uniform(-0.05, 0.05)
        else:
            x = (i - quiet) / (n - 2 * quiet)
            f = 300.0 + 120.0 * math.sin(4.0 * x) + rng.gauss(0.0, 5.0)
            p = 30.0 + 12.0 * math.sin(4.0 * x) + rng.gauss(0.0, 1.5)
            if i % 2011 == 0:
                p += 25.0  # one-sample spikes
            if i % 1733 == 0:
                f -= 90.0
        lines.append(f'{i / RATE:.4f},{f:.3f},{p:.4f}\n')
    path.write_text(''.join(lines))


def run(argv, cwd, env):
    r = subprocess.run(argv, cwd=cwd, env=env, capture_output=True)
    if r.returncode != 0:
        raise RuntimeError(f'{argv} in {cwd}: status {r.returncode}\n{r.stderr.decode()}')


def draw(folder, script, table_name, table):
    """The image the frozen script draws from the table, in a folder of its own."""
    (folder / 'gnu').mkdir(parents=True)
    (folder / 'resultados').mkdir()
    text = script.replace(b'set timestamp\r\n', FROZEN + b'\r\n')
    (folder / 'gnu' / 's.gnu').write_bytes(text)
    shutil.copy(table, folder / table_name.decode('latin-1'))
    subprocess.run(['gnuplot', './gnu/s.gnu'], cwd=folder, check=True, capture_output=True)
    at = text.find(b"set out '") + 9
    return folder / text[at:text.find(b"'", at)].decode('latin-1')


def compare(noted, work):
    """A fault, or '' when the two images are the same; and whether the table was reduced."""
    if not (noted / 'table.txt').exists():
        return '', False
    script = (noted / 'script.gnu').read_bytes()
    name = (noted / 'table_name').read_bytes()
    # The plotter ran in <case>/resultados/.<image>.desenho/.
    case = pathlib.Path((noted / 'cwd').read_text()).parent.parent
    whole = case / name.decode('latin-1')
    reduced = (noted / 'table.txt').read_bytes()
    if reduced == whole.read_bytes():
        return '', False
    a = draw(work / 'reduzida', script, name, noted / 'table.txt')
    b = draw(work / 'inteira', script, name, whole)
    differ = differing_pixels(a, b)
    image = script[script.find(b"set out '") + 9:].split(b"'")[0].decode('latin-1')
    fault = f'{case.name}/{image}: {differ} pixels differ' if differ else ''
    return fault, True


OVERLAYS = ('campanha_empuxo.png', 'campanha_pressao.png')


def data_blocks(script):
    """The rows of the script's data blocks $curva1, $curva2, ..., in their order."""
    blocks = []
    lines = script.decode('utf-8').split('\n')
    for k, line in enumerate(lines):
        if line.startswith('$curva') and line.endswith(' << EOD'):
            end = lines.index('EOD', k)
            blocks.append(lines[k + 1:end])
    return blocks


def series_of(folder):
    """The rows of a folder's series file as floats: t, F, Ii, P0, ... (Pm last, if any)."""
    (path,) = (folder / 'resultados').glob('*_serie.csv')
    rows = path.read_text().splitlines()[1:]
    return [[float(x) for x in row.split(',')] for row in rows]


def whole_curve_faults(name, block, series):
    """The block must hold the window as the series file has it: F, P0 and Pm in bar, and the
    time shifted by one constant."""
    if len(block) != len(series):
        return [f'campanha/{name}: {len(block)} rows, the series has {len(series)}']
    measured = len(series[0]) == 9
    shift = series[0][0] - float(block[0].split()[0])
    for row, s in zip(block, series):
        t, f, p0, pm = (float(x) for x in row.split())
        want_pm = s[8] / 1e5 if measured else math.nan
        same_pm = math.isnan(pm) if math.isnan(want_pm) else pm == want_pm
        if f != s[1] or p0 != s[3] / 1e5 or not same_pm or abs(s[0] - t - shift) > 1e-9:
            return [f'campanha/{name}: row {row!r} is not the series row {s}']
    return []


def overlay_faults(korvel, folder, names, work):
    """Runs the campaign again drawing its overlays from the whole curves, and compares."""
    reduced_script = (folder / 'campanha_graficos.gnu').read_bytes()
    reduced_images = {}
    for image in OVERLAYS:
        reduced_images[image] = work / 'reduzidas' / image
        reduced_images[image].parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(folder / image, reduced_images[image])
    # Drawn again by gnuplot found on the PATH, which korvel hands its script through a pipe.
    piped_images = {}
    run([str(korvel), *names], folder, dict(os.environ, KORVEL_REDUCAO='1280'))
    for image in OVERLAYS:
        piped_images[image] = work / 'pelo_tubo' / image
        piped_images[image].parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(folder / image, piped_images[image])
    run([str(korvel), *names], folder, dict(os.environ, KORVEL_REDUCAO=str(10**12)))
    whole_script = (folder / 'campanha_graficos.gnu').read_bytes()
    faults = []
    whole, reduced = data_blocks(whole_script), data_blocks(reduced_script)
    if len(whole) != len(names) or len(reduced) != len(names):
        return [f'campanha: {len(whole)} and {len(reduced)} curves for {len(names)} folders']
    for name, w, r in zip(names, whole, reduced):
        faults += whole_curve_faults(name, w, series_of(folder / name))
        at = {row: k for k, row in enumerate(w)}
        places = [at.get(row, -1) for row in r]
        if -1 in places or places != sorted(set(places)):
            faults.append(f'campanha/{name}: the reduced curve is not rows of the whole one')
        if len(w) >= 1280 and not len(r) < len(w):
            faults.append(f'campanha/{name}: the curve of {len(w)} rows was not reduced')
        if len(w) < 1280 and r != w:
            faults.append(f'campanha/{name}: the curve of {len(w)} rows is not whole')
    print(f'campanha overlays: {sum(map(len, reduced))} rows of {sum(map(len, whole))} drawn')
    # The kept scripts drawn again, each in a folder of its own.
    kept = {}
    for kind, script in (('reduzido', reduced_script), ('inteiro', whole_script)):
        (work / kind).mkdir(parents=True)
        (work / kind / 'campanha_graficos.gnu').write_bytes(script)
        subprocess.run(['gnuplot', 'campanha_graficos.gnu'], cwd=work / kind, check=True,
                       capture_output=True)
        kept[kind] = work / kind
    for image in OVERLAYS:
        for what, a in (('drawn by korvel', reduced_images[image]),
                        ('drawn by korvel through the pipe', piped_images[image]),
                        ('of the kept reduced script', kept['reduzido'] / image),
                        ('of the kept whole script', kept['inteiro'] / image)):
            differ = differing_pixels(a, folder / image)
            if differ:
                faults.append(f'campanha/{image} {what}: {differ} pixels differ from the whole')
    return faults


def main():
    if shutil.which('gnuplot') is None:
        print('gnuplot not on the PATH: skipped')
        return 77
    korvel = pathlib.Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        plotter = tmp / 'plotter.py'
        plotter.write_text(PLOTTER)
        plotter.chmod(0o755)
        cases = []  # (folder, argv, cwd, at least one table reduced)
        demo = tmp / 'demo'
        shutil.copytree(SOURCE / 'examples' / 'demo' / 'entrada', demo / 'entrada')
        plots_on(demo)
        cases.append((demo, [], True))
        for entrada in sorted((SOURCE / 'tests' / 'cases').glob('*/entrada')):
            if not (entrada / 'korvel_dados_geral.txt').exists():
                continue
            folder = tmp / entrada.parent.name
            shutil.copytree(entrada, folder / 'entrada')
            plots_on(folder)
            cases.append((folder, [], False))
        for shape in ('picos', 'degraus', 'ruido', 'lacunas'):
            make_shaped_case(tmp / shape, shape, 40000)
            cases.append((tmp / shape, [], True))
        make_shaped_case(tmp / 'curto', 'curto', 1000)
        cases.append((tmp / 'curto', [], False))
        imports = [
            ('kgf', ['examples/bancada/ensaio_kgf.csv']),
            ('contagens', ['examples/bancada/ensaio_contagens.txt', '--fator', '0.0005']),
            ('pressao', ['examples/bancada/ensaio_pressao.csv', '--pressao-relativa']),
        ]
        realdata = os.environ.get('KORVEL_REALDATA')
        for name, args in imports:
            folder = tmp / f'importado_{name}'
            run([str(korvel), 'importar', *args, '--pasta', str(folder), '--massa', '250',
                 '--garganta', '0.010', '--substituir'], SOURCE, dict(os.environ))
            plots_on(folder)
            cases.append((folder, [], False))
        if realdata:
            for name, options in REAL_RECORDS:
                folder = tmp / f'real_{pathlib.Path(name).stem}'
                args = [str(pathlib.Path(realdata) / a) if a.endswith('.csv') else a
                        for a in [name, *options]]
                run([str(korvel), 'importar', *args, '--pasta', str(folder), '--substituir'],
                    SOURCE, dict(os.environ))
                plots_on(folder)
                cases.append((folder, [], False))

        # A campaign: its folders' plots are drawn by its children, its overlays by itself.
        campaign = tmp / 'campanha'
        lengths = {'degraus': 20000, 'ruido': 36000, 'lacunas': 25000}
        for shape, n in lengths.items():
            make_shaped_case(campaign / shape, shape, n)
        # Spikes in a long window, and a window shorter than the image is wide.
        stands = {'medida': 30000, 'curta': 1300}
        for name, n in stands.items():
            measured_stand_file(tmp / f'{name}.csv', n)
            run([str(korvel), 'importar', str(tmp / f'{name}.csv'), '--pasta',
                 str(campaign / name), '--massa', '250', '--garganta', '0.010',
                 '--pressao-relativa', '--substituir'], SOURCE, dict(os.environ))
            plots_on(campaign / name)
        cases.append((campaign, [*lengths, *stands], True))

        faults = []

        def one(case):
            folder, args, must_reduce = case
            noted = tmp / 'notado' / folder.name
            noted.mkdir(parents=True)
            env = dict(os.environ, KORVEL_REDUCAO='1280', KORVEL_NOTED=str(noted))
            run([str(korvel), '--gnuplot', str(plotter), *(args or ['.'])], folder, env)
            found, reduced = [], 0
            for k, drawing in enumerate(sorted(noted.iterdir())):
                fault, was = compare(drawing, tmp / 'desenho' / folder.name / str(k))
                reduced += was
                if fault:
                    found.append(fault)
            if must_reduce and reduced == 0:
                found.append(f'{folder.name}: no table was reduced')
            if args:
                found += overlay_faults(korvel, folder, args, tmp / 'sobrepostos')
            print(f'{folder.name}: {reduced} plots drawn from reduced tables')
            return found

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for found in pool.map(one, cases):
                faults += found
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
