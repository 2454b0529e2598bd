"""What the read-back checks of the engine files share (rse_file_check.py, submission_check.py):
the cases they run korvel on, the figures of the certification report, the first values of an
input file, and the impulse a curve has delivered at each of its points."""

import pathlib
import shutil

SOURCE = pathlib.Path(__file__).resolve().parents[2]


def values(path):
    """The first value of each line (a quoted text without its apostrophes)."""
    out = []
    for line in path.read_bytes().decode('cp1252').splitlines():
        line = line.strip()
        if line:
            out.append(line[1:line.index(line[0], 1)] if line[0] in '\'"' else line.split()[0])
    return out


def first_value(path):
    """The first value of the file: a quoted text without its apostrophes, or the first word."""
    line = path.read_bytes().decode('cp1252').lstrip().splitlines()[0].strip()
    return line[1:line.index(line[0], 1)] if line[0] in '\'"' else line.split()[0]


def certification(path):
    """The figures of a certification report by their names: the text after the last '=' of the
    first line that starts with the name."""
    figures = {}
    for line in path.read_bytes().decode('cp1252').splitlines():
        parts = line.split()
        if parts and '=' in line:
            figures.setdefault(parts[0], line.rsplit('=', 1)[1].strip())
    return figures


def demo(work, name, motor_text=None):
    """The bundled demo in work/name without plots, with motor_text as its korvel_motor.txt."""
    folder = work / name
    shutil.copytree(SOURCE / 'examples' / 'demo' / 'entrada', folder / 'entrada')
    for sub in ('resultados', 'gnu'):
        (folder / sub).mkdir()
    case = folder / 'entrada' / 'demo_caso.txt'
    lines = case.read_bytes().split(b'\n')
    lines[8] = b'0' + lines[8][1:]  # graficos 0
    case.write_bytes(b'\n'.join(lines))
    if motor_text:
        (folder / 'entrada' / 'korvel_motor.txt').write_bytes(motor_text.encode('cp1252'))
    return folder


def committed_case(work, name):
    """The inputs of tests/cases/name in work/name, with empty resultados/ and gnu/."""
    folder = work / name
    shutil.copytree(SOURCE / 'tests' / 'cases' / name / 'entrada', folder / 'entrada')
    for sub in ('resultados', 'gnu'):
        (folder / sub).mkdir()
    return folder


def delivered_impulse(t, f):
    """The impulse the curve of times t and thrusts f has delivered at each point, by trapezoids
    from the first."""
    delivered = [0.0]
    for k in range(1, len(t)):
        delivered.append(delivered[-1] + 0.5 * (f[k - 1] + f[k]) * (t[k] - t[k - 1]))
    return delivered
