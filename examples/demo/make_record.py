#!/usr/bin/env python3
"""Writes examples/demo/entrada/demo_registro.txt, the load-cell record of the demo case.

A small motor fired at 1000 Hz: quiet baseline (noise below the zero threshold), an ignition
spike, a burn of about 2 s with noise and a slow progressive rise, a tail-off, then quiet again.
Two samples inside the burn were dropped by the acquisition and read as 0. The noise comes from a
fixed seed, so the file is the same every time it is made.
"""

import math
import pathlib
import random

RATE = 1000          # Hz
QUIET_BEFORE = 0.60  # s
BURN = 2.10          # s, from ignition to the start of the tail-off
TAIL = 0.35          # s
QUIET_AFTER = 0.80   # s
DROPPED = (1450, 2210)  # sample numbers (1-based) lost by the acquisition


def thrust(t):
    """Thrust in N at time t after ignition."""
    if t < 0:
        return 0.0
    if t < 0.04:  # ignition spike
        return 420.0 * math.sin(math.pi * t / 0.08)
    if t < 0.10:
        return 420.0 - (420.0 - 300.0) * (t - 0.04) / 0.06
    if t < BURN:
        return 300.0 + 25.0 * (t - 0.10) / (BURN - 0.10) - 10.0 * math.sin(3.0 * t)
    if t < BURN + TAIL:
        x = (t - BURN) / TAIL
        return (315.0 - 10.0 * math.sin(3.0 * BURN)) * (1.0 - x) ** 2
    return 0.0


def main():
    rng = random.Random(20261231)
    n = int(round((QUIET_BEFORE + BURN + TAIL + QUIET_AFTER) * RATE))
    lines = []
    for i in range(1, n + 1):
        t = (i - 1) / RATE
        f = thrust(t - QUIET_BEFORE)
        f += rng.gauss(0.0, 2.0) if f > 0 else rng.uniform(-0.3, 0.3)
        if i in DROPPED:
            f = 0.0
        lines.append(f"{t:.3f} {f:.3f}\n")
    out = pathlib.Path(__file__).resolve().parent / "entrada" / "demo_registro.txt"
    out.write_text("".join(lines), newline="\n")


if __name__ == "__main__":
    main()
