#!/usr/bin/env python3
"""Writes the stand file of a BATES motor fired on the bench, burnt from a known law r = a P^n.

    python3 tools/bates_firing.py SAIDA.csv [--garganta M] [--graos N] [--diametro-grao M]
        [--nucleo M] [--comprimento-grao M] [--densidade KG_M3] [--inibidas E]
        [--a MM_S] [--n N] [--cstar M_S] [--frequencia HZ] [--semente N]
        [--segmento D,d0,L0[,E] ...]

The file has a header line "tempo (s),empuxo (N),pressao (bar)" and one row per sample: time,
thrust and the chamber pressure, absolute, as a stand with a pressure transducer writes them
(`korvel importar` reads it as it is). The defaults are a two-segment KNSB motor (outer diameter
44 mm, core 16 mm, segments 70 mm, 1800 kg/m3, end faces free) on an 8 mm throat, burnt with
the coarse KNSB law a = 5.13 mm/s, n = 0.22 (P in MPa), c* = 850 m/s, sampled at 1000 Hz.
With --segmento, repeated once per segment from the head end to the nozzle (metres; E the
inhibited faces of that segment, 0 by default), the segments differ and each burns its own web:
one that is consumed first stops burning.

The curve: 0.5 s of quiet at the ambient 101325 Pa, then the segments light one after another
(0.02 s apart, the flame running down the core) and each burns its own web with r = a P^n at the
chamber pressure. The pressure stands at (Kn rho a c*)^(1/(1-n)), Kn the burning area of the lit
segments over the throat area, reached through a lag of 2 ms (the chamber filling and draining):
it rises as the segments light, follows the area as the webs burn and falls as they burn out,
down to the ambient. Then 0.5 s of quiet. The thrust is 1.35 At (P - pa). Gaussian noise of
10 kPa on the pressure and 2 N on the thrust (--ruido-pressao, --ruido-empuxo), from a fixed
seed: the same file every time for the same options. The propellant mass of the geometry, which
`--massa` takes in g, is printed on standard output.
"""

import argparse
import math
import random

PA = 101325.0  # ambient pressure [Pa]
CF = 1.35  # thrust coefficient
QUIET = 0.5  # s of quiet before ignition and after the pressure has drained
SPREAD = 0.02  # s between the ignition of one segment and the next
LAG = 0.002  # s, the time constant of the chamber's filling and draining
STEP = 1e-5  # s, the integration step


class Segment:
    def __init__(self, diametro_grao, nucleo, comprimento_grao, inibidas):
        self.diametro_grao = diametro_grao
        self.nucleo = nucleo
        self.comprimento_grao = comprimento_grao
        self.inibidas = inibidas


def segments_of(g):
    """The segments, head end first: those of --segmento, or --graos identical ones."""
    if not g.segmento:
        return [Segment(g.diametro_grao, g.nucleo, g.comprimento_grao, g.inibidas)] * g.graos
    out = []
    for text in g.segmento:
        v = text.split(',')
        out.append(Segment(float(v[0]), float(v[1]), float(v[2]), int(v[3]) if len(v) > 3 else 0))
    return out


def web(g):
    """Thickness burnt when a segment is consumed: through the outer diameter or its length."""
    radial = (g.diametro_grao - g.nucleo) / 2
    return radial if g.inibidas == 2 else min(radial, g.comprimento_grao / (2 - g.inibidas))


def segment_area(g, s):
    """Burning area of one segment at web s: the core and the free end faces."""
    d = g.nucleo + 2 * s
    ends = 2 - g.inibidas
    return math.pi * d * (g.comprimento_grao - ends * s) + ends * math.pi / 4 * (g.diametro_grao ** 2 - d * d)


def fire(g):
    rng = random.Random(g.semente)
    a_si = g.a * 1e-3 / 1e6 ** g.n  # m/s with P in Pa
    At = math.pi / 4 * g.garganta ** 2
    segs = segments_of(g)
    webs = [web(x) for x in segs]
    count = len(segs)
    s = [0.0] * count
    P = PA
    t = 0.0
    every = round(1.0 / (g.frequencia * STEP))
    rows = []
    step = 0
    drained_at = None
    while drained_at is None or t < drained_at + QUIET:
        if step % every == 0:
            p = P + rng.gauss(0.0, g.ruido_pressao)
            F = CF * At * (P - PA) + rng.gauss(0.0, g.ruido_empuxo)
            rows.append((t, F, p))
        burning = [j for j in range(count) if t >= QUIET + j * SPREAD and s[j] < webs[j]]
        area = sum(segment_area(segs[j], s[j]) for j in burning)
        steady = (area / At * g.densidade * a_si * g.cstar) ** (1 / (1 - g.n)) if area > 0 else PA
        P += (max(PA, steady) - P) * STEP / LAG
        r = a_si * P ** g.n
        for j in burning:
            s[j] = min(webs[j], s[j] + r * STEP)
        step += 1
        t = step * STEP
        if drained_at is None and all(x >= w for x, w in zip(s, webs)) and P < PA + 100:
            drained_at = t
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    ap.add_argument('saida')
    ap.add_argument('--garganta', type=float, default=0.008, help='throat diameter (m)')
    ap.add_argument('--graos', type=int, default=2, help='segments')
    ap.add_argument('--diametro-grao', type=float, default=0.044, help='outer diameter (m)')
    ap.add_argument('--nucleo', type=float, default=0.016, help='core diameter (m)')
    ap.add_argument('--comprimento-grao', type=float, default=0.070, help='segment length (m)')
    ap.add_argument('--densidade', type=float, default=1800.0, help='propellant density (kg/m3)')
    ap.add_argument('--inibidas', type=int, default=0, choices=(0, 1, 2),
                    help='inhibited end faces per segment')
    ap.add_argument('--a', type=float, default=5.13, help='burn-rate coefficient (mm/s, P in MPa)')
    ap.add_argument('--n', type=float, default=0.22, help='burn-rate exponent')
    ap.add_argument('--cstar', type=float, default=850.0, help='characteristic velocity (m/s)')
    ap.add_argument('--frequencia', type=int, default=1000, help='sampling rate (Hz)')
    ap.add_argument('--ruido-pressao', type=float, default=10e3, help='pressure noise (Pa)')
    ap.add_argument('--ruido-empuxo', type=float, default=2.0, help='thrust noise (N)')
    ap.add_argument('--semente', type=int, default=27, help='seed of the noise')
    ap.add_argument('--segmento', action='append', default=[],
                    help='one segment D,d0,L0[,E] (m), once per segment from the head end')
    g = ap.parse_args()
    rows = fire(g)
    with open(g.saida, 'w', newline='\n') as out:
        out.write('tempo (s),empuxo (N),pressao (bar)\n')
        for t, F, p in rows:
            out.write(f'{t:.6f},{F:.3f},{p / 1e5:.6f}\n')
    mass = g.densidade * sum(math.pi / 4 * (x.diametro_grao ** 2 - x.nucleo ** 2) * x.comprimento_grao
                             for x in segments_of(g))
    print(f'{g.saida}: {len(rows)} amostras; massa da geometria {mass * 1000:.2f} g')


if __name__ == '__main__':
    main()
