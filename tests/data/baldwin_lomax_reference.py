#!/usr/bin/env python3
"""Independent reference values for the Baldwin-Lomax eddy viscosity.

Standard library only. The cases are defined below (this file is their input):

* "line" cases: one wall-normal profile in wall units (n, U+, y+, omega+) and the
  eddy viscosity nu_t+ the two-layer model gives along it;
* one "grid" case: a rectangle of 5 x 14 real volumes (j = 1 the axis, j = ny the
  wall, rows refined towards the wall) with a velocity profile per column, the
  grid arrays and mean fields the model reads, and the expected vtp (Pa.s).

Regenerate with
    python3 tests/data/baldwin_lomax_reference.py > tests/data/baldwin_lomax_reference.txt

Every value is written with repr(), so the test reads the very same doubles.
Entries that the model must never read are written as nan. What each case
exercises (peak index, vertex or point, wake term, switch point, signs of
outer minus inner) goes to stderr, and the script stops if a line case no
longer tells the model apart from the mistakes listed with it.
"""

import math
import sys

KAPPA, APLUS, KCLAUSER, CCP, CKLEB, CWK = 0.4, 26.0, 0.0168, 1.6, 0.3, 1.0


# ---------------------------------------------------------------- the model

def parabola_peak(ys, fs):
    """Peak of the parabola through three points, or the best of the three."""
    (y1, y2, y3), (f1, f2, f3) = ys, fs
    slope = (f2 - f1) / (y2 - y1)
    curv = ((f3 - f2) / (y3 - y2) - slope) / (y3 - y1)
    if curv < 0.0:
        yv = 0.5 * (y1 + y2 - slope / curv)
        if y1 <= yv <= y3:
            return yv, (slope + curv * (yv - y2)) * (yv - y1) + f1
    best = 0
    for m in (1, 2):
        if fs[m] > fs[best]:
            best = m
    return ys[best], fs[best]


def line_model(uplus, yp, wp, info=None, variant=None):
    """nu_t+ along one profile; yp[0] is the point next to the wall.

    `variant` names a plausible mistake ("last_maximum", "discrete_maximum",
    "quarter_wake_constant", "switch_back", "inner_when_no_sign_change", the
    last one keeping the inner value along a line whose inner viscosity is
    above the outer one from the first point on); the line cases below are chosen so
    that each of these gives values that differ from the model's own.
    """
    n = len(yp)
    if max(abs(w) for w in wp) < 1e-15:
        return [0.0] * n
    mix = [KAPPA * y * (1.0 - math.exp(-y / APLUS)) for y in yp]
    inner = [l * l * abs(w) for l, w in zip(mix, wp)]
    f = [abs(w) * l / KAPPA for l, w in zip(mix, wp)]
    h = 0
    for k in range(1, n):
        if f[k] > f[h] or (variant == "last_maximum" and f[k] == f[h]):
            h = k
    lo = 0 if h == 0 else (n - 3 if h == n - 1 else h - 1)
    if variant == "discrete_maximum":
        ymax, fmax = yp[h], f[h]
    else:
        ymax, fmax = parabola_peak(yp[lo:lo + 3], f[lo:lo + 3])
    cwk = 0.25 if variant == "quarter_wake_constant" else CWK
    a, b = ymax * fmax, cwk * ymax * uplus * uplus / fmax
    fwake = a if a < b else b
    outer = [KCLAUSER * CCP * fwake / (1.0 + 5.5 * (CKLEB * y / ymax) ** 6) for y in yp]
    diff = [o - i for o, i in zip(outer, inner)]
    switch = None
    # At the wall the inner viscosity is zero and the outer one is not: an inner
    # value above the outer one at the first point means they crossed below it.
    if diff[0] < 0.0 and variant != "inner_when_no_sign_change":
        switch = 0
    for k in range(1, n):
        if switch is not None:
            break
        if diff[k - 1] * diff[k] <= 0.0:
            switch = k
            break
    if info is not None:
        info.update(h=h + 1, lo=lo + 1, peak='vertex' if ymax not in yp[lo:lo + 3] else 'point',
                    ymax=ymax, fmax=fmax, fwake=fwake, term='ymax*Fmax' if a < b else 'ymax*U+^2/Fmax',
                    switch=None if switch is None else switch + 1,
                    signs=''.join('+' if d > 0 else ('-' if d < 0 else '0') for d in diff))
    if switch is None:
        return inner
    if variant == "switch_back":
        tail = zip(outer[switch:], inner[switch:], diff[switch:])
        return inner[:switch] + [o if d <= 0.0 else i for o, i, d in tail]
    return inner[:switch] + outer[switch:]


# ---------------------------------------------------------------- line cases

LINES = [
    # (name, U+, y+, omega+, the mistakes the case must expose)
    # F ties exactly at points 2 and 5 (same y+ and omega+): the point nearer the
    # wall, with its neighbours 1..3, gives the peak.
    ("tie_nearer_wall_wins", 50.0,
     [2.0, 20.0, 30.0, 15.0, 20.0, 25.0, 40.0],
     [0.5, 1.0, 0.2, 0.3, 1.0, 0.3, 0.1],
     ["last_maximum", "discrete_maximum"]),
    # Largest F at the point next to the wall: points 1, 2, 3, concave, with the
    # vertex inside [y1, y3].
    ("maximum_next_to_wall", 40.0,
     [2.0, 4.0, 6.0, 8.0, 10.0],
     [10.0, 2.5, 1.0, 0.5, 0.3],
     ["discrete_maximum"]),
    # Largest F at the point next to the axis: points n-2, n-1, n, concave, with
    # the vertex inside [y(n-2), y(n)].
    ("maximum_next_to_axis", 40.0,
     [10.0, 20.0, 30.0, 40.0, 50.0, 60.0],
     [0.6, 0.55, 0.48, 0.42, 0.36, 0.286],
     ["discrete_maximum"]),
    # The usual shape: inner near the wall, outer from the crossing on, and the
    # outer value kept next to the axis where the difference changes sign back.
    ("outer_kept_after_second_crossing", 30.0,
     [1.0, 5.0, 15.0, 40.0, 90.0, 180.0, 300.0, 450.0],
     [0.3, 0.2, 0.08, 0.03, 0.012, 0.004, 0.0005, 1e-07],
     ["switch_back", "discrete_maximum"]),
    # The outer viscosity stays above the inner one along the whole line.
    ("no_crossing_keeps_inner", 1000.0,
     [0.5, 1.0, 2.0, 4.0, 8.0],
     [0.5, 0.4, 0.3, 0.15, 0.01],
     []),
    # A wall layer the grid does not resolve (first point in the log layer): the
    # inner viscosity is above the outer one from the first point to the axis,
    # so the layers crossed below the first point and the outer value holds
    # along the whole line.
    ("inner_above_outer_from_first_point", 334.0,
     [188.0, 630.0, 1170.0, 1770.0, 2400.0, 3080.0],
     [0.67, 0.156, 0.0317, 0.0022, 0.0005, 0.0007],
     ["inner_when_no_sign_change"]),
    # A small speed difference: the wake function takes its second term, so U+
    # and the wake constant (1.0 here) enter the outer viscosity.
    ("wake_from_speed_difference", 3.0,
     [2.0, 6.0, 15.0, 30.0, 60.0, 100.0],
     [2.0, 1.2, 0.8, 0.4, 0.1, 0.02],
     ["quarter_wake_constant", "discrete_maximum"]),
    # Largest |omega+| exactly at the guard's bound: not below it, so computed.
    ("vorticity_at_guard_bound", 20.0,
     [5.0, 10.0, 20.0, 40.0],
     [2e-16, -1e-15, 5e-16, 1e-16],
     []),
]


# ---------------------------------------------------------------- grid case

NXR, NYR = 5, 14
NX, NY = NXR + 2, NYR + 2
DX, HEIGHT, RATIO = 2.0e-3, 1.0e-2, 1.45


def idx(i, j):
    return NX * (j - 1) + i  # one-based volume index


def build_grid():
    nan = float('nan')
    size = NX * NY + 1  # position 0 unused
    X = [nan] * size
    Y = [nan] * size
    # Rows refined towards the wall by a geometric progression of ratio RATIO.
    first = HEIGHT * (RATIO - 1.0) / (RATIO ** NYR - 1.0)
    wall_dist = [first * (RATIO ** m - 1.0) / (RATIO - 1.0) for m in range(NYR + 1)]
    wall_dist[NYR] = HEIGHT
    for j in range(1, NY):
        for i in range(1, NX):
            X[idx(i, j)] = (i - 1) * DX
            Y[idx(i, j)] = HEIGHT - wall_dist[NY - 1 - j]
    g = {k: [nan] * size for k in ('xp', 'yp', 'xk', 'yk', 'Jp', 'Jn')}
    for j in range(2, NY):
        for i in range(2, NX):
            ne, nw, se, sw = idx(i, j), idx(i - 1, j), idx(i, j - 1), idx(i - 1, j - 1)
            p = idx(i, j)
            g['xp'][p] = 0.25 * (X[sw] + X[se] + X[nw] + X[ne])
            g['yp'][p] = 0.25 * (Y[sw] + Y[se] + Y[nw] + Y[ne])
            xc = 0.5 * ((X[se] + X[ne]) - (X[sw] + X[nw]))
            yc = 0.5 * ((Y[se] + Y[ne]) - (Y[sw] + Y[nw]))
            xe = 0.5 * ((X[nw] + X[ne]) - (X[sw] + X[se]))
            ye = 0.5 * ((Y[nw] + Y[ne]) - (Y[sw] + Y[se]))
            g['Jp'][p] = abs(1.0 / (xc * ye - xe * yc))
    # Wall faces: the model reads the north-face arrays there only.
    for i in range(2, NX):
        w = idx(i, NY - 1)
        g['xk'][w] = X[w] - X[w - 1]
        g['yk'][w] = Y[w] - Y[w - 1]
        # x_eta, y_eta of the wall face: one-sided over the two face midpoints
        # below the wall and the centre between them.
        xen = 0.5 * (X[w - NX] + X[w - NX - 1]) - 4.0 * g['xp'][w] + 1.5 * (X[w] + X[w - 1])
        yen = 0.5 * (Y[w - NX] + Y[w - NX - 1]) - 4.0 * g['yp'][w] + 1.5 * (Y[w] + Y[w - 1])
        g['Jn'][w] = abs(1.0 / (g['xk'][w] * yen - xen * g['yk'][w]))
    return X, Y, g


def column_speed(i, d):
    """Mean axial speed of column i at wall distance d (m)."""
    if i == 2:   # fast turbulent layer, 1/7 power law over 0.6 H
        return 800.0 * min(1.0, d / (0.6 * HEIGHT)) ** (1.0 / 7.0)
    if i == 3:   # same layer shape, but at rest next to the wall: u_tau = 0
        return 500.0 * min(1.0, d / (0.6 * HEIGHT)) ** (1.0 / 7.0)
    if i == 4:   # plug flow: no vorticity anywhere in the column
        return 400.0
    if i == 5:   # slower, thinner layer with a dead core next to the axis, after
        # the fast column: the wake function takes its U+ term here
        delta = 0.3 * HEIGHT
        if d <= delta:
            return 300.0 * (d / delta) ** (1.0 / 7.0)
        return 300.0 * max(0.0, 2.0 * delta - d) / delta
    if i == 6:   # laminar-like parabola
        return 250.0 * (1.0 - ((HEIGHT - d) / HEIGHT) ** 2)
    raise ValueError(i)


def build_fields(X, Y, g):
    nan = float('nan')
    size = NX * NY + 1
    f = {k: [nan] * size for k in ('vln', 'rom', 'ronm', 'um', 'vm')}
    for j in range(1, NY + 1):
        for i in range(1, NX + 1):
            f['um'][idx(i, j)] = 0.0
            f['vm'][idx(i, j)] = 0.0
    for i in range(2, NX):
        for j in range(2, NY):
            p = idx(i, j)
            d = HEIGHT - g['yp'][p]
            f['um'][p] = 0.0 if (i == 3 and j == NY - 1) else column_speed(i, d)
            f['rom'][p] = 1.1 + 0.4 * d / HEIGHT + 0.01 * i
        # Fictitious rows: mirrored at the no-slip wall, copied at the axis;
        # the plug column keeps its speed in both, so its vorticity is zero.
        top, bot = idx(i, NY), idx(i, 1)
        f['um'][top] = f['um'][idx(i, NY - 1)] * (1.0 if i == 4 else -1.0)
        f['um'][bot] = f['um'][idx(i, 2)]
        w = idx(i, NY - 1)
        f['vln'][w] = 1.6e-5 + 1.0e-6 * i
        f['ronm'][w] = 0.8 + 0.05 * i
    return f


def grid_model(X, Y, g, f):
    nan = float('nan')
    vtp = [nan] * (NX * NY + 1)
    infos = {}
    for i in range(2, NX):
        w = idx(i, NY - 1)
        um, vm = f['um'], f['vm']
        nuw = f['vln'][w] / f['ronm'][w]
        tang = um[w] * g['xk'][w] + vm[w] * g['yk'][w]
        utau = math.sqrt(abs(2.0 * f['vln'][w] * g['Jn'][w] * tang) / abs(f['ronm'][w]))
        col = [idx(i, NY - k) for k in range(1, NY - 1)]
        if utau == 0.0:
            for p in col:
                vtp[p] = 0.0
            infos[i] = dict(utau=0.0)
            continue
        xw = 0.5 * (X[w] + X[w - 1])
        yw = 0.5 * (Y[w] + Y[w - 1])
        yplus, omplus = [], []
        for p in col:
            # Vorticity from central differences (the grid is a rectangle, but
            # the general curvilinear form is written out).
            xc = 0.5 * (X[p] + X[p - NX] - X[p - 1] - X[p - NX - 1])
            yc = 0.5 * (Y[p] + Y[p - NX] - Y[p - 1] - Y[p - NX - 1])
            xe = 0.5 * (X[p] + X[p - 1] - X[p - NX] - X[p - NX - 1])
            ye = 0.5 * (Y[p] + Y[p - 1] - Y[p - NX] - Y[p - NX - 1])
            vort = 0.5 * g['Jp'][p] * abs((vm[p + 1] - vm[p - 1]) * ye - (vm[p + NX] - vm[p - NX]) * yc
                                          + (um[p + 1] - um[p - 1]) * xe - (um[p + NX] - um[p - NX]) * xc)
            s = math.sqrt((g['xp'][p] - xw) ** 2 + (g['yp'][p] - yw) ** 2)
            yplus.append(s * utau / nuw)
            omplus.append(vort * nuw / (utau * utau))
        umax = max(math.sqrt(um[p] ** 2 + vm[p] ** 2) for p in col)
        info = dict(utau=utau, uplus=umax / utau, yplus=yplus, omplus=omplus)
        nut = line_model(umax / utau, yplus, omplus, info)
        infos[i] = info
        for p, v in zip(col, nut):
            vtp[p] = f['rom'][p] * nuw * v
    return vtp, infos


# ---------------------------------------------------------------- output

def main(out):
    r = repr
    out.write("# Baldwin-Lomax reference values, written by baldwin_lomax_reference.py\n")
    for name, uplus, yp, wp, mistakes in LINES:
        info = {}
        nut = line_model(uplus, yp, wp, info)
        sys.stderr.write(f"line {name}: " + ", ".join(f"{k}={v}" for k, v in info.items()) + "\n")
        for m in mistakes:
            other = line_model(uplus, yp, wp, variant=m)
            gap = max(abs(a - b) / abs(a) for a, b in zip(nut, other) if a != 0.0)
            assert gap > 1e-6, (name, m, gap)
        out.write(f"line {name} {len(yp)} {r(uplus)}\n")
        out.write("yplus " + " ".join(r(v) for v in yp) + "\n")
        out.write("omplus " + " ".join(r(v) for v in wp) + "\n")
        out.write("nutplus " + " ".join(r(v) for v in nut) + "\n")
    X, Y, g = build_grid()
    f = build_fields(X, Y, g)
    vtp, infos = grid_model(X, Y, g, f)
    for i, info in infos.items():
        sys.stderr.write(f"column {i}: " + ", ".join(f"{k}={v}" for k, v in info.items() if k != 'omplus') + "\n")
    # Column 5 follows the faster column 2 and its wake term reads U+: a speed
    # scale left over from column 2 would change its values.
    c5 = infos[5]
    stale = line_model(800.0 / c5['utau'], c5['yplus'], c5['omplus'])
    assert max(abs(a - b) / abs(a) for a, b in zip(line_model(c5['uplus'], c5['yplus'], c5['omplus']), stale)) > 1e-6
    out.write(f"grid {NX} {NY}\n")
    out.write("# np X Y xp yp xk yk Jp Jn vln rom ronm um vm vtp\n")
    for p in range(1, NX * NY + 1):
        vals = [X[p], Y[p], g['xp'][p], g['yp'][p], g['xk'][p], g['yk'][p], g['Jp'][p], g['Jn'][p],
                f['vln'][p], f['rom'][p], f['ronm'][p], f['um'][p], f['vm'][p], vtp[p]]
        out.write(f"{p} " + " ".join(r(v) for v in vals) + "\n")


if __name__ == "__main__":
    main(sys.stdout)
