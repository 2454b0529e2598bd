#!/usr/bin/env python3
"""Writes the sample stand files of examples/bancada/, one firing as three boards record it, and
the calibration points of the counting board's cell, examples/calibracao/pontos.csv.

    tools/make_examples.py [--saida DIR]   writes them (default: examples/; DIR/bancada and
                                           DIR/calibracao)
    tools/make_examples.py --verificar     exit status 1 when a committed file differs

The firing is the curve stated here, not a measurement: the files are made by this project and
carry its licence. Thrust, with ignition at t = 0:

    rise      0     <= t < 0.05 s   320 N (3x^2 - 2x^3), x = t / 0.05
    burn      0.05  <= t < 1.20 s   320 N falling linearly to 260 N
    tail-off  1.20  <= t < 1.50 s   260 N (1 - x)^2,     x = (t - 1.20) / 0.30
    then 0.

Its impulse is 8 + 333.5 + 26 = 367.5 N.s (class I), the peak 320 N at 0.05 s; the 5 % level,
16 N, is crossed at 0.0067675 s and 1.4255792 s, 1.4188116 s apart, with 367.0661 N.s between
them (258.714 N on average). The chamber pressure of the third file is that of a 10 mm throat with
a thrust coefficient of 1.35: F / (1.35 pi 0.010^2 / 4), 30.18 bar at the peak.

- ensaio_kgf.csv: a small board with a load cell calibrated in kgf (g0 = 9.80665 m/s2): two
  header lines, the column names, semicolons and decimal commas, its millisecond clock since
  power-up (2 ms a sample, 500 Hz), a tare offset of 0.412 kgf, noise of +-0.004 kgf, and one
  spike of 1.1 kgf in the quiet baseline (0.4 s before ignition).
- ensaio_contagens.txt: the raw counts of a 24-bit converter, tab-separated, a microsecond
  clock (800 Hz); 0.0005 N per count (`korvel importar --fator 0.0005`), an offset of -84213
  counts, noise of +-40 counts.
- ensaio_pressao.csv: commas and decimal points, time in s (1000 Hz), thrust in N (+-0.05 N), and
  the gauge chamber pressure in bar (+-0.02 bar; `--pressao-relativa`).

- calibracao/pontos.csv: the points of that cell (`korvel calibra`): the reading of the
  converter under weights of 0 to 40 kg put on and taken off again, the reading the cell's
  -84213 + F / 0.0005 counts with noise of +-3 counts and 15 counts more when unloading
  (hysteresis); the weights' standard uncertainty 0.01 g + 0.03 g per kg.

Each stand file has 1.0 s of quiet before ignition and 1.0 s after the tail-off. The noise is uniform,
from a fixed linear congruential sequence, and every value is made by +, -, * and / alone, so the
bytes are the same on every machine and every Python 3.
"""

import argparse
import pathlib
import sys

G0 = 9.80665
QUIET = 1.0   # s before ignition and after the tail-off
END = 1.5     # s, end of the tail-off
CF, DG = 1.35, 0.010
AG = 3.141592653589793 * DG * DG / 4


def thrust(t):
    """The stated thrust [N] at time t after ignition [s]."""
    if t < 0 or t >= END:
        return 0.0
    if t < 0.05:
        x = t / 0.05
        return 320.0 * (3 * x * x - 2 * x * x * x)
    if t < 1.2:
        return 320.0 - 60.0 * (t - 0.05) / 1.15
    x = (t - 1.2) / 0.3
    return 260.0 * (1 - x) * (1 - x)


class Noise:
    """Uniform in [-1, 1), from the 32-bit linear congruential sequence of Numerical Recipes."""

    def __init__(self, seed):
        self.x = seed

    def __call__(self):
        self.x = (1664525 * self.x + 1013904223) % 4294967296
        return self.x / 2147483648.0 - 1.0


def comma(x, places):
    return f"{x:.{places}f}".replace(".", ",")


def record(header, rate, seed, row):
    """The header, then row(k, t, noise) for each sample k at time t from ignition [s] of a
    record at rate [Hz]."""
    noise = Noise(seed)
    n = int(round((QUIET + END + QUIET) * rate))
    return header + "".join(row(k, k / rate - QUIET, noise) for k in range(n))


def kgf_board():
    spike = int(round((QUIET - 0.4) * 500))

    def row(k, t, noise):
        f = 0.412 + thrust(t) / G0 + 0.004 * noise() + (1.1 if k == spike else 0.0)
        return f"{48211 + 2 * k};{comma(f, 3)}\r\n"

    header = ("Bancada de empuxo - placa de aquisicao v1.3\r\n"
              "Calibracao: celula 50 kgf; taxa 500 Hz\r\n"
              "Tempo (ms);Forca (kgf)\r\n")
    return record(header, 500, 20260314, row)


def raw_counts():
    def row(k, t, noise):
        return f"{1250 * k}\t{int(round(-84213 + thrust(t) / 0.0005 + 40 * noise()))}\n"

    return record("t_us\tforca_adc\n", 800, 7771, row)


def with_pressure():
    def row(k, t, noise):
        f = thrust(t)
        p = f / (CF * AG) / 1e5
        return f"{k / 1000:.3f},{f + 0.05 * noise():.2f},{p + 0.02 * noise():.3f}\n"

    return record("time (s),thrust (N),chamber pressure (bar)\n", 1000, 1999, row)


def calibration_points():
    noise = Noise(4242)
    loads = [0, 2, 5, 10, 20, 30, 40]
    rows = ["leitura (contagens);carga (kg);u (g);sentido\r\n"]
    for load, sense in [(m, 1) for m in loads] + [(m, -1) for m in reversed(loads)]:
        reading = -84213 + load * G0 / 0.0005 + 3 * noise() + (15 if sense < 0 else 0)
        u = 0.01 + 0.03 * load
        rows.append(f"{int(round(reading))};{load};{comma(u, 2)};{sense}\r\n")
    return "".join(rows)


FILES = {"bancada/ensaio_kgf.csv": kgf_board, "bancada/ensaio_contagens.txt": raw_counts,
         "bancada/ensaio_pressao.csv": with_pressure, "calibracao/pontos.csv": calibration_points}


def main():
    here = pathlib.Path(__file__).resolve().parent.parent / "examples"
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--saida", type=pathlib.Path, default=here)
    parser.add_argument("--verificar", action="store_true",
                        help="compare with the files of examples/ instead of writing")
    args = parser.parse_args()
    bad = 0
    for name, make in FILES.items():
        data = make().encode("ascii")
        if args.verificar:
            path = here / name
            if not path.exists() or path.read_bytes() != data:
                print(f"{path}: not what tools/make_examples.py writes", file=sys.stderr)
                bad += 1
        else:
            (args.saida / name).parent.mkdir(parents=True, exist_ok=True)
            (args.saida / name).write_bytes(data)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
