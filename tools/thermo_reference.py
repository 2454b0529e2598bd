#!/usr/bin/python3
"""The reference figures of the equilibrium's tests from NASA's equilibrium program (CEA 2002),
run through the Debian package rocketcea (an independent program; korvel does not use it).

    /usr/bin/python3 tools/thermo_reference.py KNO3:65,sorbitol:35 1000 10 [1]

Arguments: the reactants as NAME:PERCENT by mass, the chamber pressure in psia, the area ratio,
and 1 for the frozen expansion. Prints the program's output in SI units; the tests keep its
figures as numbers.
"""
import sys
from rocketcea.cea_obj import CEA_Obj, add_new_propellant
ING = {
 'KNO3': ('K 1 N 1 O 3', -494.63),
 'sorbitol': ('C 6 H 14 O 6', -1353.7),
 'dextrose': ('C 6 H 12 O 6', -1273.3),
 'sucrose': ('C 12 H 22 O 11', -2226.1),
 'erythritol': ('C 4 H 10 O 4', -907.0),
 'AP': ('N 1 H 4 Cl 1 O 4', -295.77),
 'HTPB': ('C 6.67 H 9.99 O 0.05', -30*4.184*(6.67*12.0107+9.99*1.00794+0.05*15.9994)/1000),
 'Al': ('Al 1', 0.0),
}
def card(mix):
    s=''
    for name, w in mix:
        f,h = ING[name]
        s += 'name %s %s wt%%=%g\nh,kj=%.6f t(k)=298.15\n' % (name.replace('KNO3','KNO3x'), f, w, h)
    return s
mix=[(a.split(':')[0], float(a.split(':')[1])) for a in sys.argv[1].split(',')]
pc=float(sys.argv[2]); eps=float(sys.argv[3]); frozen=int(sys.argv[4]) if len(sys.argv)>4 else 0
add_new_propellant('P', card(mix))
C=CEA_Obj(propName='P')
print(C.get_full_cea_output(Pc=pc, eps=eps, frozen=frozen, pc_units='psia', short_output=1, output='siunits'))
