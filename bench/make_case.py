#!/usr/bin/env python3
"""Makes a large realistic case folder for the end-to-end benchmark.

Usage: bench/make_case.py [--heavy | --light-then-heavy] [--graficos] FOLDER SAMPLES

A motor fired on a 10 kHz stand: quiet baseline, ignition spike, a long progressive burn with
noise (the chamber pressure crosses the range where the fixed exit diameter limits the
expansion), a tail-off and quiet samples again; a few dropped samples inside the burn. The noise
comes from a fixed seed, so the same arguments always give the same bytes.

The light case solves to tol 1e-6 on a nozzle whose exit seldom limits the expansion; --heavy
solves the same record to tol 1e-8 with a throat of 15 mm and an exit of 30 mm, so nearly every
trial runs the exit-Mach Newton to the tighter tolerance. --light-then-heavy solves the heavy
case's nozzle and tolerance on a burn whose first half stays at about a third of the thrust,
where the exit never limits the expansion (no Newton), and whose second half is the heavy one.
--graficos sets graficos = 1 (the ten plots).
"""

import math
import pathlib
import random
import sys

RATE = 10000


def main():
    args = sys.argv[1:]
    heavy = light_first = graficos = False
    while args and args[0].startswith("--"):
        heavy = heavy or args[0] in ("--heavy", "--light-then-heavy")
        light_first = light_first or args[0] == "--light-then-heavy"
        graficos = graficos or args[0] == "--graficos"
        args = args[1:]
    folder = pathlib.Path(args[0])
    n = int(args[1])
    tol, Dg, De = ("1.0E-8", "0.015", "0.030") if heavy else ("1.0E-6", "0.010", "0.033")
    for sub in ("entrada", "resultados", "gnu"):
        (folder / sub).mkdir(parents=True, exist_ok=True)
    rng = random.Random(8)
    quiet = n // 20
    burn = n - 3 * quiet
    tail = quiet
    with open(folder / "entrada" / "registro.txt", "w", newline="\n") as out:
        chunk = []
        for i in range(n):
            if i < quiet or i >= quiet + burn + tail:
                f = rng.uniform(-1.0, 1.0)
            elif i < quiet + burn:
                x = (i - quiet) / burn
                f = 400.0 + 250.0 * x + 30.0 * math.sin(40.0 * x) + rng.gauss(0.0, 3.0)
                if light_first and x < 0.5:
                    f -= 250.0
                if x < 0.0003:  # ignition spike
                    f += 200.0
                if (i - quiet) % 99991 == 5000:
                    f = 0.0
            else:
                x = (i - quiet - burn) / tail
                f = 650.0 * (1.0 - x) ** 2 + rng.gauss(0.0, 1.0)
            chunk.append(f"{i / RATE:.4f} {f:.3f}\n")
            if len(chunk) == 100000:
                out.write("".join(chunk))
                chunk = []
        out.write("".join(chunk))
    (folder / "entrada" / "param.txt").write_text(tol + "\n1.0\n100\n1000.0\n")
    (folder / "entrada" / "korvel_dados_geral.txt").write_text("caso.txt\n1\n0.001\n0.1\n0.5\n")
    (folder / "entrada" / "caso.txt").write_text(
        "registro.txt\n0.0\n1.0\n0.0\n1.5\n%d\n%d\n0\n%d\n0\n%s\n101325.0\n2\n%s\n0\n"
        "bench\n'Ensaio de desempenho'\n" % (RATE, n + 1, 1 if graficos else 0, Dg, De))


if __name__ == "__main__":
    main()
