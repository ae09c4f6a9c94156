#!/usr/bin/env python3
"""Reference values for the pressure-velocity coupling and energy routines.

Builds a small skewed axisymmetric grid (4 x 3 real volumes) with flow fields
of mixed signs, writes every input to coupling_inputs.txt, evaluates the
SIMPLEC coefficients, the pressure-correction matrix and source, the face
velocities by momentum interpolation, the three corrections and the energy
rows straight from their defining formulas, and writes the results to
coupling_expected.txt.  Standard library only; the C++ tests read both files.

Regenerate (from the repository root):
    python3 tests/data/coupling_reference.py
The inputs come from a fixed seed, so a rerun rewrites the same two files.
"""

import math
import os
import random

NX, NY = 6, 5
NXY = NX * NY
HERE = os.path.dirname(os.path.abspath(__file__))
JUNK = 9.87e5  # scale of the values stored where no routine may read


def npij(i, j):
    return NX * (j - 1) + i


def zeros():
    return [0.0] * (NXY + 1)  # element 0 unused: one-based like the program


def sigma(U):
    return -0.5 if U < 0.0 else 0.5


rng = random.Random(20241221)


def uni(a, b):
    return rng.uniform(a, b)


def is_east_face(i, j):
    return 1 <= i <= NX - 1 and 2 <= j <= NY - 1


def is_north_face(i, j):
    return 2 <= i <= NX - 1 and 1 <= j <= NY - 1


def is_real(i, j):
    return 2 <= i <= NX - 1 and 2 <= j <= NY - 1


def cells():
    for j in range(1, NY + 1):
        for i in range(1, NX + 1):
            yield i, j, npij(i, j)


# ---------------------------------------------------------------- the grid
# Corner point (i, j), i = 1..NX-1, j = 1..NY-1, is the north-east corner of
# volume (i, j).  The lines of constant i lean and the rows bulge: every face
# metric differs from its neighbours and no angle is a right angle.
X = zeros()
Y = zeros()
for i, j, n in cells():
    if i <= NX - 1 and j <= NY - 1:
        X[n] = 0.1 * (i - 1) + 0.03 * (j - 1) + 0.01 * math.sin(i * j)
        Y[n] = 0.02 + 0.05 * (j - 1) * (1.0 + 0.15 * (i - 1)) + 0.004 * math.cos(i + 2 * j)


def XC(i, j):
    return X[npij(i, j)]


def YC(i, j):
    return Y[npij(i, j)]


xp, yp = zeros(), zeros()
for i, j, n in cells():
    if is_real(i, j):
        xp[n] = 0.25 * (XC(i - 1, j - 1) + XC(i, j - 1) + XC(i - 1, j) + XC(i, j))
        yp[n] = 0.25 * (YC(i - 1, j - 1) + YC(i, j - 1) + YC(i - 1, j) + YC(i, j))

names_geom = ["xe", "ye", "xke", "yke", "alphae", "betae", "Je",
              "xk", "yk", "xen", "yen", "gamman", "betan", "Jn", "Jp"]
G = {k: zeros() for k in names_geom}
for i, j, n in cells():
    if is_east_face(i, j):
        G["xe"][n] = XC(i, j) - XC(i, j - 1)
        G["ye"][n] = YC(i, j) - YC(i, j - 1)
        if 2 <= i <= NX - 2:
            G["xke"][n] = xp[n + 1] - xp[n]
            G["yke"][n] = yp[n + 1] - yp[n]
        elif i == 1:
            G["xke"][n] = 4 * xp[n + 1] - 1.5 * (XC(1, j) + XC(1, j - 1)) - 0.5 * (XC(2, j) + XC(2, j - 1))
            G["yke"][n] = 4 * yp[n + 1] - 1.5 * (YC(1, j) + YC(1, j - 1)) - 0.5 * (YC(2, j) + YC(2, j - 1))
        else:
            G["xke"][n] = 0.5 * (XC(i - 1, j) + XC(i - 1, j - 1)) - 4 * xp[n] + 1.5 * (XC(i, j) + XC(i, j - 1))
            G["yke"][n] = 0.5 * (YC(i - 1, j) + YC(i - 1, j - 1)) - 4 * yp[n] + 1.5 * (YC(i, j) + YC(i, j - 1))
        G["alphae"][n] = G["xe"][n] ** 2 + G["ye"][n] ** 2
        G["betae"][n] = G["xke"][n] * G["xe"][n] + G["yke"][n] * G["ye"][n]
        G["Je"][n] = abs(1.0 / (G["xke"][n] * G["ye"][n] - G["yke"][n] * G["xe"][n]))
    if is_north_face(i, j):
        G["xk"][n] = XC(i, j) - XC(i - 1, j)
        G["yk"][n] = YC(i, j) - YC(i - 1, j)
        if 2 <= j <= NY - 2:
            G["xen"][n] = xp[n + NX] - xp[n]
            G["yen"][n] = yp[n + NX] - yp[n]
        elif j == 1:
            G["xen"][n] = 4 * xp[n + NX] - 1.5 * (XC(i, 1) + XC(i - 1, 1)) - 0.5 * (XC(i, 2) + XC(i - 1, 2))
            G["yen"][n] = 4 * yp[n + NX] - 1.5 * (YC(i, 1) + YC(i - 1, 1)) - 0.5 * (YC(i, 2) + YC(i - 1, 2))
        else:
            G["xen"][n] = 0.5 * (XC(i, j - 1) + XC(i - 1, j - 1)) - 4 * xp[n] + 1.5 * (XC(i, j) + XC(i - 1, j))
            G["yen"][n] = 0.5 * (YC(i, j - 1) + YC(i - 1, j - 1)) - 4 * yp[n] + 1.5 * (YC(i, j) + YC(i - 1, j))
        G["gamman"][n] = G["xk"][n] ** 2 + G["yk"][n] ** 2
        G["betan"][n] = G["xk"][n] * G["xen"][n] + G["yk"][n] * G["yen"][n]
        G["Jn"][n] = abs(1.0 / (G["xk"][n] * G["yen"][n] - G["xen"][n] * G["yk"][n]))
    if is_real(i, j):
        A = (XC(i, j - 1) + XC(i, j)) - (XC(i - 1, j - 1) + XC(i - 1, j))
        B = (YC(i - 1, j) + YC(i, j)) - (YC(i - 1, j - 1) + YC(i, j - 1))
        C = (XC(i - 1, j) + XC(i, j)) - (XC(i - 1, j - 1) + XC(i, j - 1))
        D = (YC(i, j - 1) + YC(i, j)) - (YC(i - 1, j - 1) + YC(i - 1, j))
        G["Jp"][n] = abs(1.0 / (0.25 * (A * B - C * D)))

# Radii of the axisymmetric grid (Y is the radius).
re, rn, rp = [1.0] * (NXY + 1), [1.0] * (NXY + 1), zeros()
for i, j, n in cells():
    if is_east_face(i, j):
        re[n] = 0.5 * (YC(i, j) + YC(i, j - 1))
    if is_north_face(i, j):
        rn[n] = 0.5 * (YC(i - 1, j) + YC(i, j))
    rp[n] = yp[n]
for i in range(2, NX):
    rp[npij(i, 1)] = 2 * rp[npij(i, 2)] - rp[npij(i, 3)]
    rp[npij(i, NY)] = 2 * rp[npij(i, NY - 1)] - rp[npij(i, NY - 2)]
for j in range(2, NY):
    rp[npij(1, j)] = 2 * rp[npij(2, j)] - rp[npij(3, j)]
    rp[npij(NX, j)] = 2 * rp[npij(NX - 1, j)] - rp[npij(NX - 2, j)]
for i in (1, NX):
    rp[npij(i, 1)] = 2 * rp[npij(i, 2)] - rp[npij(i, 3)]
    rp[npij(i, NY)] = 2 * rp[npij(i, NY - 1)] - rp[npij(i, NY - 2)]
ones = [1.0] * (NXY + 1)

# ---------------------------------------------------------------- the flow
F = {}


def centre_field(lo, hi):
    f = zeros()
    for n in range(1, NXY + 1):
        f[n] = uni(lo, hi)
    return f


def face_field(kind, lo, hi):
    """Values on the faces of one kind, junk where no face exists."""
    f = zeros()
    for i, j, n in cells():
        face = is_east_face(i, j) if kind == "e" else is_north_face(i, j)
        f[n] = uni(lo, hi) if face else uni(-JUNK, JUNK)
    return f


def real_rows_field(lo, hi):
    """Values in the real volumes, junk in the fictitious ones."""
    f = zeros()
    for i, j, n in cells():
        f[n] = uni(lo, hi) if is_real(i, j) else uni(-JUNK, JUNK)
    return f


F["p"] = centre_field(1.0e5, 5.0e5)
F["pa"] = centre_field(1.0e5, 5.0e5)
F["T"] = centre_field(1200.0, 3000.0)
F["Ta"] = centre_field(1200.0, 3000.0)
F["ro"] = centre_field(0.3, 1.5)
F["ro2"] = centre_field(0.3, 1.5)
F["roa"] = centre_field(0.3, 1.5)
F["u"] = centre_field(-400.0, 1500.0)
F["v"] = centre_field(-300.0, 300.0)
F["cp"] = centre_field(1500.0, 2200.0)
F["vlp"] = centre_field(5.0e-5, 1.0e-4)
F["g"] = [0.0] + [1.0 / (287.0 * F["T"][n]) for n in range(1, NXY + 1)]
F["pl"] = centre_field(-2.0e3, 2.0e3)
F["dcu"] = real_rows_field(-50.0, 50.0)
F["dcv"] = real_rows_field(-50.0, 50.0)
F["vsu"] = real_rows_field(-20.0, 20.0)
F["vsv"] = real_rows_field(-20.0, 20.0)
for k in ("Uce", "Ucea"):
    F[k] = face_field("e", -40.0, 120.0)
for k in ("Vcn", "Vcna"):
    F[k] = face_field("n", -30.0, 30.0)
for k, lo, hi in (("ue", -400.0, 1500.0), ("ve", -300.0, 300.0), ("uea", -400.0, 1500.0),
                  ("vea", -300.0, 300.0), ("roe", 0.3, 1.5), ("ke", 0.05, 0.3),
                  ("due", 1e-6, 5e-5), ("dve", 1e-6, 5e-5), ("de", 1e-8, 5e-7)):
    F[k] = face_field("e", lo, hi)
for k, lo, hi in (("un", -400.0, 1500.0), ("vn", -300.0, 300.0), ("una", -400.0, 1500.0),
                  ("vna", -300.0, 300.0), ("ron", 0.3, 1.5), ("kn", 0.05, 0.3),
                  ("dun", 1e-6, 5e-5), ("dvn", 1e-6, 5e-5), ("dn", 1e-8, 5e-7)):
    F[k] = face_field("n", lo, hi)

# Exact zeros of both signs, which count as flow in the positive direction.
F["Uce"][npij(3, 3)] = -0.0
F["Ucea"][npij(2, 2)] = 0.0
F["Vcn"][npij(4, 2)] = 0.0
F["Vcna"][npij(3, 3)] = -0.0
# Faces where the new velocity opposes the previous one, both ways.
F["Uce"][npij(4, 2)], F["Ucea"][npij(4, 2)] = -25.0, 60.0
F["Uce"][npij(2, 4)], F["Ucea"][npij(2, 4)] = 35.0, -15.0
F["Vcn"][npij(5, 3)], F["Vcna"][npij(5, 3)] = -12.0, 8.0


def nine_matrix():
    """Momentum-like rows: mostly negative neighbours, some positive, a
    dominant centre; junk in the fictitious rows, which must not be read."""
    a = [[0.0] * 10 for _ in range(NXY + 1)]
    for i, j, n in cells():
        if is_real(i, j):
            s = 0.0
            for k in (1, 2, 3, 4, 6, 7, 8, 9):
                a[n][k] = uni(-30.0, 6.0)
                s += abs(a[n][k])
            a[n][5] = s + uni(5.0, 60.0)
        else:
            for k in range(1, 10):
                a[n][k] = uni(-JUNK, JUNK)
    return a


M = {"au": nine_matrix(), "av": nine_matrix()}
S = {"dt": 2.5e-5, "beta": 0.7}

# ------------------------------------------------------- the formulas


def rowsum(a, m):
    s = a[m][1]
    for k in range(2, 10):
        s = s + a[m][k]
    return s


def simplec():
    au, av = M["au"], M["av"]
    out = {k: {} for k in ("due", "dve", "de", "dun", "dvn", "dn")}
    for j in range(2, NY):
        for i in range(2, NX - 1):
            n = npij(i, j)
            due = 2 * re[n] * G["ye"][n] / (rowsum(au, n) + rowsum(au, n + 1))
            dve = 2 * re[n] * G["xe"][n] / (rowsum(av, n) + rowsum(av, n + 1))
            out["due"][n], out["dve"][n] = due, dve
            out["de"][n] = G["ye"][n] * due + G["xe"][n] * dve
    for j in range(2, NY - 1):
        for i in range(2, NX):
            n = npij(i, j)
            dun = 2 * rn[n] * G["yk"][n] / (rowsum(au, n) + rowsum(au, n + NX))
            dvn = 2 * rn[n] * G["xk"][n] / (rowsum(av, n) + rowsum(av, n + NX))
            out["dun"][n], out["dvn"][n] = dun, dvn
            out["dn"][n] = G["yk"][n] * dun + G["xk"][n] * dvn
    return out


def pl_coefficients():
    Uce, Vcn, ro, g, de, dn = F["Uce"], F["Vcn"], F["ro"], F["g"], F["de"], F["dn"]
    dt, Jp = S["dt"], G["Jp"]
    apl = {}
    for j in range(2, NY):
        for i in range(2, NX):
            P = npij(i, j)
            E, W, N, Sv = P + 1, P - 1, P + NX, P - NX
            se, sw, sn, ss = sigma(Uce[P]), sigma(Uce[W]), sigma(Vcn[P]), sigma(Vcn[Sv])
            rho_e = (0.5 + se) * ro[P] + (0.5 - se) * ro[E]
            rho_w = (0.5 + sw) * ro[W] + (0.5 - sw) * ro[P]
            rho_n = (0.5 + sn) * ro[P] + (0.5 - sn) * ro[N]
            rho_s = (0.5 + ss) * ro[Sv] + (0.5 - ss) * ro[P]
            apl[(P, 1)] = -rn[Sv] * (g[Sv] * Vcn[Sv] * (0.5 + ss) + dn[Sv] * rho_s)
            apl[(P, 2)] = -re[W] * (g[W] * Uce[W] * (0.5 + sw) + de[W] * rho_w)
            apl[(P, 3)] = (g[P] * (rp[P] / (Jp[P] * dt) + re[P] * Uce[P] * (0.5 + se)
                                   - re[W] * Uce[W] * (0.5 - sw) + rn[P] * Vcn[P] * (0.5 + sn)
                                   - rn[Sv] * Vcn[Sv] * (0.5 - ss))
                           + re[P] * de[P] * rho_e + re[W] * de[W] * rho_w
                           + rn[P] * dn[P] * rho_n + rn[Sv] * dn[Sv] * rho_s)
            apl[(P, 4)] = re[P] * (g[E] * Uce[P] * (0.5 - se) - de[P] * rho_e)
            apl[(P, 5)] = rn[P] * (g[N] * Vcn[P] * (0.5 - sn) - dn[P] * rho_n)
    return apl


def neighbour_sum(a, phi, m):
    return (a[m][1] * phi[m - NX - 1] + a[m][2] * phi[m - NX] + a[m][3] * phi[m - NX + 1]
            + a[m][4] * phi[m - 1] + a[m][6] * phi[m + 1] + a[m][7] * phi[m + NX - 1]
            + a[m][8] * phi[m + NX] + a[m][9] * phi[m + NX + 1])


def face_velocities():
    au, av = M["au"], M["av"]
    p, u, v, roa = F["p"], F["u"], F["v"], F["roa"]
    dt, Jp = S["dt"], G["Jp"]
    xe, ye, xk, yk = G["xe"], G["ye"], G["xk"], G["yk"]
    xen, yen, xke, yke = G["xen"], G["yen"], G["xke"], G["yke"]

    def Ma(m):
        return roa[m] * rp[m] / Jp[m]

    out = {k: {} for k in ("ue", "ve", "Uce", "un", "vn", "Vcn")}
    for j in range(2, NY):
        for i in range(2, NX - 1):
            P = npij(i, j)
            E, N, Sv = P + 1, P + NX, P - NX
            dxi = p[E] - p[P]
            deta = 0.25 * (p[N] + p[N + 1] - p[Sv] - p[Sv + 1])
            Mt = (Ma(P) + Ma(E)) / dt
            ue = (F["uea"][P] * Mt - neighbour_sum(au, u, P) - neighbour_sum(au, u, E)
                  + 2 * re[P] * (yke[P] * deta - ye[P] * dxi)
                  + F["dcu"][P] + F["dcu"][E] + F["vsu"][P] + F["vsu"][E]) / (au[P][5] + au[E][5])
            ve = (F["vea"][P] * Mt - neighbour_sum(av, v, P) - neighbour_sum(av, v, E)
                  + 2 * re[P] * (xe[P] * dxi - xke[P] * deta)
                  + F["dcv"][P] + F["dcv"][E] + F["vsv"][P] + F["vsv"][E]) / (av[P][5] + av[E][5])
            out["ue"][P], out["ve"][P] = ue, ve
            out["Uce"][P] = ue * ye[P] - ve * xe[P]
    for j in range(2, NY - 1):
        for i in range(2, NX):
            P = npij(i, j)
            E, W, N = P + 1, P - 1, P + NX
            deta = p[N] - p[P]
            dxi = 0.25 * (p[E] + p[N + 1] - p[W] - p[N - 1])
            Mt = (Ma(P) + Ma(N)) / dt
            un = (F["una"][P] * Mt - neighbour_sum(au, u, P) - neighbour_sum(au, u, N)
                  + 2 * rn[P] * (yk[P] * deta - yen[P] * dxi)
                  + F["dcu"][P] + F["dcu"][N] + F["vsu"][P] + F["vsu"][N]) / (au[P][5] + au[N][5])
            vn = (F["vna"][P] * Mt - neighbour_sum(av, v, P) - neighbour_sum(av, v, N)
                  + 2 * rn[P] * (xen[P] * dxi - xk[P] * deta)
                  + F["dcv"][P] + F["dcv"][N] + F["vsv"][P] + F["vsv"][N]) / (av[P][5] + av[N][5])
            out["un"][P], out["vn"][P] = un, vn
            out["Vcn"][P] = vn * xk[P] - un * yk[P]
    return out


def pl_source(rho1, rho2):
    roa, Ucea, Uce, Vcna, Vcn = F["roa"], F["Ucea"], F["Uce"], F["Vcna"], F["Vcn"]
    beta, dt, Jp = S["beta"], S["dt"], G["Jp"]
    bp = {}
    for j in range(2, NY):
        for i in range(2, NX):
            P = npij(i, j)
            E, W, N, Sv = P + 1, P - 1, P + NX, P - NX
            se, sw, sn, ss = sigma(Ucea[P]), sigma(Ucea[W]), sigma(Vcna[P]), sigma(Vcna[Sv])

            def up(s, first, second, rho):
                return (0.5 + s) * rho[first] + (0.5 - s) * rho[second]

            Tr = (rho2[P] - roa[P]) * rp[P] / (Jp[P] * dt)
            Fe = re[P] * (Uce[P] * up(se, P, E, rho1) + Ucea[P] * (up(se, P, E, rho2) - up(se, P, E, rho1)))
            Fw = re[W] * (Uce[W] * up(sw, W, P, rho1) + Ucea[W] * (up(sw, W, P, rho2) - up(sw, W, P, rho1)))
            Fn = rn[P] * (Vcn[P] * up(sn, P, N, rho1) + Vcna[P] * (up(sn, P, N, rho2) - up(sn, P, N, rho1)))
            Fs = rn[Sv] * (Vcn[Sv] * up(ss, Sv, P, rho1) + Vcna[Sv] * (up(ss, Sv, P, rho2) - up(ss, Sv, P, rho1)))
            Bc = beta * (re[P] * Ucea[P] * se * (rho1[E] - rho1[P]) - re[W] * Ucea[W] * sw * (rho1[P] - rho1[W])
                         + rn[P] * Vcna[P] * sn * (rho1[N] - rho1[P]) - rn[Sv] * Vcna[Sv] * ss * (rho1[P] - rho1[Sv]))
            bp[P] = -(Tr + Fe - Fw + Fn - Fs + Bc)
    return bp


def corrections():
    au, av, pl = M["au"], M["av"], F["pl"]
    xe, ye, xk, yk = G["xe"], G["ye"], G["xk"], G["yk"]
    out = {}
    out["p"] = {n: F["p"][n] + pl[n] for n in range(1, NXY + 1)}
    out["ro"] = {n: F["ro"][n] + F["g"][n] * pl[n] for n in range(1, NXY + 1)}
    u = {n: F["u"][n] for n in range(1, NXY + 1)}
    v = {n: F["v"][n] for n in range(1, NXY + 1)}
    for j in range(2, NY):
        for i in range(2, NX):
            P = npij(i, j)
            E, W, N, Sv = P + 1, P - 1, P + NX, P - NX
            u[P] = u[P] + 0.5 * rp[P] * (yk[P] * (pl[P] + pl[N]) - yk[Sv] * (pl[Sv] + pl[P])
                                         - ye[P] * (pl[E] + pl[P]) + ye[W] * (pl[W] + pl[P])) / rowsum(au, P)
            v[P] = v[P] + 0.5 * rp[P] * (xe[P] * (pl[E] + pl[P]) - xe[W] * (pl[W] + pl[P])
                                         - xk[P] * (pl[P] + pl[N]) + xk[Sv] * (pl[Sv] + pl[P])) / rowsum(av, P)
    out["u"], out["v"] = u, v
    faces = {k: {n: F[k][n] for n in range(1, NXY + 1)} for k in ("ue", "ve", "Uce", "un", "vn", "Vcn")}
    for j in range(2, NY):
        for i in range(1, NX):
            P = npij(i, j)
            d = pl[P] - pl[P + 1]
            faces["ue"][P] = faces["ue"][P] + F["due"][P] * d
            faces["Uce"][P] = faces["Uce"][P] + F["de"][P] * d
            faces["ve"][P] = faces["ve"][P] - F["dve"][P] * d
    for j in range(1, NY):
        for i in range(2, NX):
            P = npij(i, j)
            d = pl[P] - pl[P + NX]
            faces["un"][P] = faces["un"][P] - F["dun"][P] * d
            faces["vn"][P] = faces["vn"][P] + F["dvn"][P] * d
            faces["Vcn"][P] = faces["Vcn"][P] + F["dn"][P] * d
    out.update(faces)
    return out


def energy(coord, modvis, rp_, re_, rn_):
    beta, dt = S["beta"], S["dt"]
    xe, ye, xk, yk = G["xe"], G["ye"], G["xk"], G["yk"]
    alphae, betae, betan, gamman = G["alphae"], G["betae"], G["betan"], G["gamman"]
    Jp, Je, Jn = G["Jp"], G["Je"], G["Jn"]
    roe, ron, roa, p, pa = F["roe"], F["ron"], F["roa"], F["p"], F["pa"]
    cp, vlp, ke, kn = F["cp"], F["vlp"], F["ke"], F["kn"]
    Uce, Vcn, u, v, T, Ta = F["Uce"], F["Vcn"], F["u"], F["v"], F["T"], F["Ta"]
    c = float(coord)
    aT, bv = {}, {}
    for j in range(2, NY):
        for i in range(2, NX):
            P = npij(i, j)
            E, W, N, Sv = P + 1, P - 1, P + NX, P - NX
            Fe = roe[P] * re_[P] * Uce[P]
            Fw = roe[W] * re_[W] * Uce[W]
            Fn = ron[P] * rn_[P] * Vcn[P]
            Fs = ron[Sv] * rn_[Sv] * Vcn[Sv]
            se, sw, sn, ss = sigma(Uce[P]), sigma(Uce[W]), sigma(Vcn[P]), sigma(Vcn[Sv])
            At = cp[P] * roa[P] * rp_[P] / (Jp[P] * dt)
            a = [0.0] * 10
            if modvis != 0:
                Ke = ke[P] * re_[P] * Je[P]
                Kw = ke[W] * re_[W] * Je[W]
                Kn = kn[P] * rn_[P] * Jn[P]
                Ks = kn[Sv] * rn_[Sv] * Jn[Sv]
                ae, aw, gn, gs = alphae[P], alphae[W], gamman[P], gamman[Sv]
                be, bw, bn, bs = betae[P], betae[W], betan[P], betan[Sv]
                a[1] = (bs * Ks + bw * Kw) / 4
                a[2] = -cp[P] * Fs * (0.5 + ss) - gs * Ks + (bw * Kw - be * Ke) / 4
                a[3] = -(be * Ke + bs * Ks) / 4
                a[4] = -cp[P] * Fw * (0.5 + sw) - aw * Kw + (bs * Ks - bn * Kn) / 4
                a[6] = cp[P] * Fe * (0.5 - se) - ae * Ke - (bs * Ks - bn * Kn) / 4
                a[7] = -(bw * Kw + bn * Kn) / 4
                a[8] = cp[P] * Fn * (0.5 - sn) - gn * Kn - (bw * Kw - be * Ke) / 4
                a[9] = (be * Ke + bn * Kn) / 4
            else:
                a[2] = -cp[P] * Fs * (0.5 + ss)
                a[4] = -cp[P] * Fw * (0.5 + sw)
                a[6] = cp[P] * Fe * (0.5 - se)
                a[8] = cp[P] * Fn * (0.5 - sn)
            a[5] = At - (a[6] + a[4] + a[8] + a[2])
            for k in range(1, 10):
                aT[(P, k)] = a[k]

            def Dx(f):
                return (ye[P] * (f[E] + f[P]) - ye[W] * (f[W] + f[P])
                        - yk[P] * (f[P] + f[N]) + yk[Sv] * (f[Sv] + f[P]))

            def Dy(f):
                return (xk[P] * (f[P] + f[N]) - xk[Sv] * (f[Sv] + f[P])
                        - xe[P] * (f[E] + f[P]) + xe[W] * (f[W] + f[P]))

            b = 0.5 * rp_[P] * (u[P] * Dx(p) + v[P] * Dy(p))
            b += At * Ta[P]
            b += -cp[P] * beta * (Fe * se * (T[E] - T[P]) - Fs * ss * (T[P] - T[Sv])
                                  + Fn * sn * (T[N] - T[P]) - Fw * sw * (T[P] - T[W]))
            b += rp_[P] * (p[P] - pa[P]) / (Jp[P] * dt)
            if modvis != 0:
                Gx, Gy, Gxy = Dx(u), Dy(v), Dx(v) + Dy(u)
                Dv = Uce[P] - Uce[W] + Vcn[P] - Vcn[Sv] + c * v[P] / (rp_[P] * Jp[P])
                b += rp_[P] * vlp[P] * (0.5 * Jp[P] * Gx ** 2 + 0.5 * Jp[P] * Gy ** 2 + 0.25 * Jp[P] * Gxy ** 2
                                        - (2.0 / 3.0) * Jp[P] * Dv ** 2 + 2 * c * (v[P] / rp_[P]) ** 2 / Jp[P])
            bv[P] = b
    return aT, bv


ENERGY_CASES = (  # name, coord, modvis, radii of the grid (planar runs have 1.0)
    ("energy_axi_viscous", 1, 1, "axi"),
    ("energy_axi_euler", 1, 0, "axi"),
    ("energy_planar_viscous", 0, 2, "planar"),
    ("energy_planar_euler", 0, 0, "planar"),
)

# ---------------------------------------------------------------- output


def write_inputs(path):
    with open(path, "w") as f:
        f.write("# Inputs of coupling_reference.py: a skewed axisymmetric grid of %d x %d volumes\n" % (NX, NY))
        f.write("# (fictitious ones included) and flow fields.  Lines: 'scalar name value',\n")
        f.write("# 'field name n v(1) .. v(n)', 'matrix name m k a(1,1) .. a(m,1) a(1,2) .. a(m,k)'.\n")
        f.write("size %d %d\n" % (NX, NY))
        for k, val in S.items():
            f.write("scalar %s %r\n" % (k, val))

        def field(name, arr):
            f.write("field %s %d %s\n" % (name, NXY, " ".join(repr(arr[n]) for n in range(1, NXY + 1))))

        for name in names_geom:
            field(name, G[name])
        field("re", re)
        field("rn", rn)
        field("rp", rp)
        for name in sorted(F):
            field(name, F[name])
        for name in ("au", "av"):
            vals = [M[name][n][k] for k in range(1, 10) for n in range(1, NXY + 1)]
            f.write("matrix %s %d 9 %s\n" % (name, NXY, " ".join(repr(x) for x in vals)))


def write_expected(path):
    with open(path, "w") as f:
        f.write("# Expected values from coupling_reference.py.  Lines: 'field case array np value' and\n")
        f.write("# 'matrix case array np column value'.  Only the elements each routine computes.\n")

        def fields(case, out):
            for name in out:
                for n in sorted(out[name]):
                    f.write("field %s %s %d %r\n" % (case, name, n, out[name][n]))

        def matrix(case, name, out):
            for (n, k) in sorted(out):
                f.write("matrix %s %s %d %d %r\n" % (case, name, n, k, out[(n, k)]))

        fields("simplec", simplec())
        matrix("plcoef", "apl", pl_coefficients())
        fields("facevel", face_velocities())
        fields("plsource", {"bp": pl_source(F["ro"], F["ro2"])})
        fields("plsource_same", {"bp": pl_source(F["ro"], F["ro"])})
        fields("correct", corrections())
        for case, coord, modvis, radii in ENERGY_CASES:
            r = (rp, re, rn) if radii == "axi" else (ones, ones, ones)
            aT, bv = energy(coord, modvis, *r)
            matrix(case, "aT", aT)
            fields(case, {"bv": bv})


if __name__ == "__main__":
    write_inputs(os.path.join(HERE, "coupling_inputs.txt"))
    write_expected(os.path.join(HERE, "coupling_expected.txt"))
