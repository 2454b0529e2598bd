#!/usr/bin/env python3
"""Makes a large realistic case folder for the end-to-end benchmark.

Usage: bench/make_case.py FOLDER SAMPLES

A motor fired on a 10 kHz stand: quiet baseline, ignition spike, a long progressive burn with
noise (the chamber pressure crosses the range where the fixed exit diameter limits the
expansion), a tail-off and quiet samples again; a few dropped samples inside the burn. The noise
comes from a fixed seed, so the same arguments always give the same bytes.
"""

import math
import pathlib
import random
import sys

RATE = 10000


def main():
    folder = pathlib.Path(sys.argv[1])
    n = int(sys.argv[2])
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
    (folder / "entrada" / "param.txt").write_text("1.0E-6\n1.0\n100\n1000.0\n")
    (folder / "entrada" / "korvel_dados_geral.txt").write_text("caso.txt\n1\n0.001\n0.1\n0.5\n")
    (folder / "entrada" / "caso.txt").write_text(
        "registro.txt\n0.0\n1.0\n0.0\n1.5\n%d\n%d\n0\n0\n0\n0.010\n101325.0\n2\n0.033\n0\n"
        "bench\n'Ensaio de desempenho'\n" % (RATE, n + 1))


if __name__ == "__main__":
    main()
