#!/usr/bin/env python3
# Computes expected/ for this case independently of the program: the record is read, the burn
# window found, the curve filled and the impulse summed here by the written rules, in Python's
# IEEE doubles, and every field is rendered with Python's correctly rounded formatting.
# Run from this folder: python3 make_expected.py
import math

def E(x, w, d):  # 1P,Ew.d
    if math.isnan(x):
        s = 'NaN'
    else:
        mant, exp = ('%.*E' % (d, x)).split('E')
        e = int(exp)
        s = mant + ('E%+03d' % e if abs(e) <= 99 else '%+04d' % e)
    return s.rjust(w) if len(s) <= w else '*' * w

def F(x, w, d):  # Fw.d
    s = '%.*f' % (d, x)
    return s.rjust(w) if len(s) <= w else '*' * w

def I(v, w):
    s = str(v)
    return s.rjust(w) if len(s) <= w else '*' * w

def L(x):  # a list-directed real, 24 columns
    if x != 0:
        e = int(('%.14E' % x).split('E')[1])
        if -1 <= e <= 14:
            return ('%.*f' % (14 - e, x)).rjust(19) + ' ' * 5
    mant, exp = ('%.15E' % x).split('E')
    return (mant + 'E%+04d' % int(exp)).rjust(24)

def msg(text):
    return ' ' + text

def place(fields):  # T-positioned texts
    line = [' '] * 60
    for col, s in fields:
        line[col - 1:col - 1 + len(s)] = s
    return ''.join(line).rstrip()

# Inputs of entrada/
Fzero, tolIt, tqmin = 0.5, 0.01, 0.05
ti, tf, M, w, nmax = 0.0, 0.0, 0.1, 100, 1000
lines = open('entrada/registro.txt', 'rb').read().decode('ascii').split('\r\n')[:-1]
forces = [float(l.replace(',', ' ').split()[1]) for l in lines]
nc = len(forces)
dt = 1.0 / float(w)
t = [None] + [float(i - 1) * dt for i in range(1, nc + 1)]
Fs = [None] + [0.0 if f < Fzero else f for f in forces]

log = ['#', '#  Sa\xedda do programa KORVEL, vers\xe3o de 11 Nov 2015', '#',
       '#  Caso   = teste_janela', '#', '#  T\xedtulo = Queima curta', '#',
       msg('Leu os dados principais'), msg('Numero de linhas: ') + I(nc, 12),
       msg('Vai alocar mem\xf3ria para os vetores'),
       msg('vai come\xe7ar o c\xe1lculo de tq, fm, dt, Ag e Ae'),
       msg('Vai iniciar a leitura de t e F do arquivo original da c\xe9lula de carga'),
       msg(' ponto    t (s)      F (N)')]
i_ti = i_tf = 0
for i in range(1, nc + 1):
    log.append(I(i, 5) + '   ' + F(t[i], 12, 7) + E(Fs[i], 15, 7))
    if ti >= t[i]: i_ti = i
    if tf >= t[i]: i_tf = i
log.append(msg('Terminou a leitura de t e F do arquivo original da c\xe9lula de carga'))

# Automatic definition
heading = place([(2, 'j'), (5, 'It'), (15, 'Dif(%)'), (25, 'Fcor'), (35, 'tq'), (45, 'Fmed')])
console = [msg('Comecara a definicao automatica da curva de empuxo'), heading]
log += [msg('Come\xe7ar\xe1 a definicao automatica da curva de empuxo'), heading]
Fcor = 0.5 * max(Fs[1:])
previous, j = 0.0, 0
while True:
    inside = False
    for i in range(1, nc + 1):
        f = Fs[i]
        if f == 0:
            i_tf = i
        elif f >= Fcor:
            i_tf, inside = i, True
        elif not inside:
            i_ti = i
        elif t[i_tf] - t[i_ti] > tqmin:
            break
        else:
            inside = False
    tq = t[i_tf] - t[i_ti]
    ti, tf = t[i_ti], t[i_tf]
    It = 0.0
    for i in range(i_ti + 1, i_tf + 1):
        It += (Fs[i - 1] + Fs[i]) * (0.5 * dt)
    j += 1
    Dif = abs(It - previous) / It
    row = I(j, 2) + ''.join(E(x, 10, 2) for x in (It, Dif, Fcor, tq, It / tq))
    console.append(row)
    log.append(row)
    if tolIt >= Dif or Fzero >= Fcor:
        break
    previous, Fcor = It, 0.5 * Fcor

# Filling of the zero runs, one pass per run from the start of the window
while True:
    a = b = 0
    for k in range(i_ti + 1, i_tf + 1):
        if a == 0 and Fs[k] == 0 and Fs[k - 1] != 0:
            a = k - 1
        elif a != 0 and Fs[k] != 0 and Fs[k - 1] == 0:
            b = k
            break
    if a == 0 or b == 0:
        break
    Fa, Fb = Fs[a], Fs[b]
    for m in range(a, b + 1):
        Fs[m] = ((float(m) - float(a)) / (float(b) - float(a))) * (Fb - Fa) + Fa

window = list(range(i_ti, i_tf + 1))
imax = min(window, key=lambda i: (-Fs[i], i))
imin = min(window, key=lambda i: (Fs[i], i))
log += ['fm  = fluxo de massa m\xe9dio = M/tq (g/s) = ' + E(1000 * M / (tf - ti), 15, 6),
        'Fmin = empuxo m\xednimo (N) = ' + E(Fs[imin], 15, 6),
        'tmin-ti = tempo corrigido do empuxo m\xednimo (s) = ' + E(t[imin] - ti, 15, 7),
        'tmin    = tempo original do empuxo m\xednimo (s)  = ' + E(t[imin], 15, 7),
        'Fmax = empuxo m\xe1ximo (N) = ' + E(Fs[imax], 15, 6),
        'tmax-ti = tempo corrigido do empuxo m\xe1ximo (s) = ' + E(t[imax] - ti, 15, 7),
        'tmax    = tempo original do empuxo m\xe1ximo (s)  = ' + E(t[imax], 15, 7),
        'nmax = n\xfamero m\xe1ximo de pontos para a curva de empuxo = ' + I(nmax, 8),
        'nc = n\xfamero de pontos da curva processada = ' + I(nc, 6),
        msg('vai come\xe7ar o c\xe1lculo de Ii e It')]

Ii = [None, 0.0] + [(Fs[i - 1] + Fs[i]) * (0.5 * dt) for i in range(2, nc + 1)]
listing = [L(t[i] - ti) + L(Ii[i]) for i in window]

def save(name, records):
    with open('expected/' + name, 'wb') as f:
        f.write(''.join(r + '\r\n' for r in records).encode('cp1252'))

save('log_head.txt', log)
save('console_head.txt', console)
save('teste_janela_saida_C.txt', listing)
