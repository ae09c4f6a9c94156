#!/usr/bin/env python3
"""Reference rows of the u and v momentum systems on two small skewed grids.

Builds a planar grid (4 x 3 real volumes, wavy lower boundary) and an
axisymmetric one (the same size, the axis at Y = 0), their metrics and radii,
and generic fields with face velocities of both signs. From these inputs it
works out, for every real volume, the nine coefficients of the u and v rows and
the deferred corrections, viscous remainders and sources, starting from the
physics rather than from the assembled formulas:

* neighbour coefficients by probing the upwind convective flux and the viscous
  flux r*mu*grad(phi).n of the four faces with unit fields;
* the implicit normal-stress shares X and Xv as the centre coefficient of the
  one-third terms, the hoop stress as (4/3)*mu/r^2 times the volume r/J;
* the viscous remainders as face sums of mu * (face derivative) * (outward
  area component), the face derivative being J*(y_eta*phi_csi - y_csi*phi_eta)
  and J*(x_csi*phi_eta - x_eta*phi_csi), minus the implicit centre share;
* the deferred correction as the flux of (mixed face value - upwind value).

Each file holds the inputs (every array, all nx*ny elements, in repr form so
that they read back as the same doubles) and the expected rows, each value
with the sum of the magnitudes of the terms that make it (the scale for a
rounding tolerance).

Regenerate with:  python3 tests/data/momentum_reference.py
which rewrites tests/data/momentum_planar.dat and tests/data/momentum_axisym.dat.
"""

import math
import os

NX, NY = 6, 5          # 4 x 3 real volumes, one fictitious layer on every side
BETA = 0.7
DT = 0.37
MODVIS = 1


class Grid:
    """Arrays indexed by (i, j), one-based, like the program's np = nx*(j-1)+i."""

    def __init__(self, nx, ny):
        self.nx, self.ny = nx, ny

    def new(self, value=0.0):
        return {(i, j): value for j in range(1, self.ny + 1) for i in range(1, self.nx + 1)}


def build_case(axisym):
    g = Grid(NX, NY)
    nx, ny = NX, NY
    X, Y = g.new(), g.new()
    # Corner (i, j) is the north-east corner of volume (i, j): i = 1..nx-1, j = 1..ny-1.
    for j in range(1, ny):
        for i in range(1, nx):
            X[i, j] = (i - 1) * 1.0 + 0.35 * (j - 1) + 0.06 * math.sin(1.3 * i + 0.7 * j)
            if axisym:
                Y[i, j] = (j - 1) * (0.8 + 0.1 * i) + (0.05 * (j - 1) * math.cos(0.9 * i + 1.1 * j))
            else:
                Y[i, j] = (0.3 + 0.12 * (i - 1) + 0.07 * math.sin(2.0 * i)
                           + (j - 1) * (0.8 + 0.1 * i) + 0.05 * math.cos(0.9 * i + 1.1 * j))
    # Centroids of the real volumes.
    xp, yp = g.new(), g.new()
    for j in range(2, ny):
        for i in range(2, nx):
            xp[i, j] = 0.25 * (X[i - 1, j - 1] + X[i, j - 1] + X[i - 1, j] + X[i, j])
            yp[i, j] = 0.25 * (Y[i - 1, j - 1] + Y[i, j - 1] + Y[i - 1, j] + Y[i, j])
    # Face metrics.
    names = ["xe", "ye", "xk", "yk", "xke", "yke", "xen", "yen", "alphae", "betae",
             "gamman", "betan", "Je", "Jn", "Jp"]
    m = {n: g.new() for n in names}
    for j in range(2, ny):
        for i in range(1, nx):
            m["xe"][i, j] = X[i, j] - X[i, j - 1]
            m["ye"][i, j] = Y[i, j] - Y[i, j - 1]
            m["alphae"][i, j] = m["xe"][i, j] ** 2 + m["ye"][i, j] ** 2
    for j in range(1, ny):
        for i in range(2, nx):
            m["xk"][i, j] = X[i, j] - X[i - 1, j]
            m["yk"][i, j] = Y[i, j] - Y[i - 1, j]
            m["gamman"][i, j] = m["xk"][i, j] ** 2 + m["yk"][i, j] ** 2
    for C, c, kc, ke in ((X, xp, "xke", "xen"), (Y, yp, "yke", "yen")):
        for j in range(2, ny):
            for i in range(2, nx - 1):
                m[kc][i, j] = c[i + 1, j] - c[i, j]
            m[kc][1, j] = 4 * c[2, j] - 1.5 * (C[1, j] + C[1, j - 1]) - 0.5 * (C[2, j] + C[2, j - 1])
            m[kc][nx - 1, j] = (0.5 * (C[nx - 2, j] + C[nx - 2, j - 1]) - 4 * c[nx - 1, j]
                                + 1.5 * (C[nx - 1, j] + C[nx - 1, j - 1]))
        for i in range(2, nx):
            for j in range(2, ny - 1):
                m[ke][i, j] = c[i, j + 1] - c[i, j]
            m[ke][i, 1] = 4 * c[i, 2] - 1.5 * (C[i, 1] + C[i - 1, 1]) - 0.5 * (C[i, 2] + C[i - 1, 2])
            m[ke][i, ny - 1] = (0.5 * (C[i, ny - 2] + C[i - 1, ny - 2]) - 4 * c[i, ny - 1]
                                + 1.5 * (C[i, ny - 1] + C[i - 1, ny - 1]))
    for j in range(2, ny):
        for i in range(1, nx):
            m["betae"][i, j] = m["xke"][i, j] * m["xe"][i, j] + m["yke"][i, j] * m["ye"][i, j]
            m["Je"][i, j] = abs(1.0 / (m["xke"][i, j] * m["ye"][i, j] - m["yke"][i, j] * m["xe"][i, j]))
    for j in range(1, ny):
        for i in range(2, nx):
            m["betan"][i, j] = m["xk"][i, j] * m["xen"][i, j] + m["yk"][i, j] * m["yen"][i, j]
            m["Jn"][i, j] = abs(1.0 / (m["xk"][i, j] * m["yen"][i, j] - m["xen"][i, j] * m["yk"][i, j]))
    for j in range(2, ny):
        for i in range(2, nx):
            A = (X[i, j - 1] + X[i, j]) - (X[i - 1, j - 1] + X[i - 1, j])
            B = (Y[i - 1, j] + Y[i, j]) - (Y[i - 1, j - 1] + Y[i, j - 1])
            C_ = (X[i - 1, j] + X[i, j]) - (X[i - 1, j - 1] + X[i, j - 1])
            D = (Y[i, j - 1] + Y[i, j]) - (Y[i - 1, j - 1] + Y[i - 1, j])
            m["Jp"][i, j] = abs(1.0 / (0.25 * (A * B - C_ * D)))
    # Radii.
    re, rn, rp = g.new(1.0), g.new(1.0), g.new(1.0)
    if axisym:
        for j in range(2, ny):
            for i in range(1, nx):
                re[i, j] = 0.5 * (Y[i, j] + Y[i, j - 1])
        for j in range(1, ny):
            for i in range(2, nx):
                rn[i, j] = 0.5 * (Y[i - 1, j] + Y[i, j])
        rp = dict(yp)
        for i in range(2, nx):
            rp[i, 1] = 2 * rp[i, 2] - rp[i, 3]
            rp[i, ny] = 2 * rp[i, ny - 1] - rp[i, ny - 2]
        for j in range(2, ny):
            rp[1, j] = 2 * rp[2, j] - rp[3, j]
            rp[nx, j] = 2 * rp[nx - 1, j] - rp[nx - 2, j]
        rp[1, 1] = 2 * rp[1, 2] - rp[1, 3]
        rp[nx, 1] = 2 * rp[nx, 2] - rp[nx, 3]
        rp[1, ny] = 2 * rp[1, ny - 1] - rp[1, ny - 2]
        rp[nx, ny] = 2 * rp[nx, ny - 1] - rp[nx, ny - 2]
    m.update(re=re, rn=rn, rp=rp)

    # Generic flow fields on every volume (fictitious and corner volumes too)
    # and on every face element.
    def field(f):
        return {(i, j): f(i, j) for j in range(1, ny + 1) for i in range(1, nx + 1)}

    m["u"] = field(lambda i, j: 1.2 + 0.3 * i - 0.25 * j + 0.4 * math.sin(1.7 * i + 2.3 * j))
    m["v"] = field(lambda i, j: -0.4 + 0.15 * i + 0.2 * j + 0.35 * math.cos(2.1 * i - 1.4 * j))
    m["ua"] = field(lambda i, j: 1.1 + 0.2 * i - 0.1 * j + 0.3 * math.sin(0.9 * i + 1.6 * j))
    m["va"] = field(lambda i, j: 0.3 - 0.1 * i + 0.15 * j + 0.25 * math.cos(1.3 * i + 0.8 * j))
    m["p"] = field(lambda i, j: 2.0 + 0.3 * i + 0.2 * j + 0.25 * math.sin(1.1 * i * j + 0.5))
    m["roa"] = field(lambda i, j: 1.0 + 0.1 * i + 0.05 * j + 0.1 * math.cos(2.7 * i + j))
    m["roe"] = field(lambda i, j: 0.9 + 0.08 * i + 0.06 * j + 0.1 * math.sin(1.9 * i + 0.6 * j))
    m["ron"] = field(lambda i, j: 1.1 - 0.05 * i + 0.07 * j + 0.1 * math.cos(1.5 * i + 2.2 * j))
    m["vle"] = field(lambda i, j: 0.6 + 0.05 * i + 0.04 * j + 0.1 * math.sin(2.2 * i - 0.9 * j))
    m["vln"] = field(lambda i, j: 0.5 + 0.06 * i - 0.03 * j + 0.1 * math.cos(0.8 * i + 1.9 * j))
    m["vlp"] = field(lambda i, j: 0.55 + 0.04 * i + 0.05 * j + 0.1 * math.sin(1.4 * i + 1.2 * j))
    m["Uce"] = field(lambda i, j: 0.9 * math.sin(1.9 * i - 1.3 * j + 0.4))
    m["Vcn"] = field(lambda i, j: 0.8 * math.cos(1.2 * i + 2.5 * j + 0.3))
    # A face velocity of negative zero and one of zero: both count as positive.
    m["Uce"][3, 3] = -0.0
    m["Vcn"][4, 2] = 0.0
    return m


# ---------------------------------------------------------------------------
# Physics of one volume.

def faces_of(m, i, j):
    """The four faces of volume (i, j): where each is stored, its orientation
    (+1 when the outward normal points to increasing csi or eta), the volumes
    on its lower- and higher-index sides and its metrics (x_csi, y_csi, x_eta,
    y_eta), Jacobian, radius, viscosity, density and contravariant velocity."""
    out = {}
    for name, fi, fj, sign, lo, hi in (("e", i, j, +1, (i, j), (i + 1, j)),
                                       ("w", i - 1, j, -1, (i - 1, j), (i, j)),
                                       ("n", i, j, +1, (i, j), (i, j + 1)),
                                       ("s", i, j - 1, -1, (i, j - 1), (i, j))):
        k = (fi, fj)
        if name in "ew":
            f = dict(xcsi=m["xke"][k], ycsi=m["yke"][k], xeta=m["xe"][k], yeta=m["ye"][k],
                     J=m["Je"][k], r=m["re"][k], mu=m["vle"][k], ro=m["roe"][k], U=m["Uce"][k],
                     kind="csi")
        else:
            f = dict(xcsi=m["xk"][k], ycsi=m["yk"][k], xeta=m["xen"][k], yeta=m["yen"][k],
                     J=m["Jn"][k], r=m["rn"][k], mu=m["vln"][k], ro=m["ron"][k], U=m["Vcn"][k],
                     kind="eta")
        f.update(name=name, sign=sign, lo=lo, hi=hi)
        # Outward area: the face tangent (dx, dy) along eta (east/west faces) or
        # csi (north/south faces) turned by a right angle, pointing outwards.
        if f["kind"] == "csi":
            f["nx"], f["ny"] = sign * f["yeta"], -sign * f["xeta"]
        else:
            f["nx"], f["ny"] = -sign * f["ycsi"], sign * f["xcsi"]
        out[name] = f
    return out


def face_differences(f, phi):
    """phi_csi and phi_eta at a face: the difference across it and the
    four-point difference along it, phi given as a function of (i, j)."""
    (il, jl), (ih, jh) = f["lo"], f["hi"]
    across = phi(ih, jh) - phi(il, jl)
    if f["kind"] == "csi":   # across in csi, along in eta
        along = 0.25 * ((phi(il, jl + 1) + phi(ih, jh + 1)) - (phi(il, jl - 1) + phi(ih, jh - 1)))
        return across, along
    along = 0.25 * ((phi(il + 1, jl) + phi(ih + 1, jh)) - (phi(il - 1, jl) + phi(ih - 1, jh)))
    return along, across


def gradient(f, phi):
    dcsi, deta = face_differences(f, phi)
    dx = f["J"] * (f["yeta"] * dcsi - f["ycsi"] * deta)
    dy = f["J"] * (f["xcsi"] * deta - f["xeta"] * dcsi)
    return dx, dy


def upwind_sign(U):
    return -0.5 if U < 0 else 0.5


def unit(ij):
    return lambda i, j: 1.0 if (i, j) == ij else 0.0


def lhs_operator(m, i, j, phi):
    """Net upwind convective outflow minus net viscous inflow of phi."""
    total = 0.0
    for f in faces_of(m, i, j).values():
        a = upwind_sign(f["U"])
        F = f["ro"] * f["r"] * f["U"]
        up = (0.5 + a) * phi(*f["lo"]) + (0.5 - a) * phi(*f["hi"])
        dx, dy = gradient(f, phi)
        diffusive = f["r"] * f["mu"] * (dx * f["nx"] + dy * f["ny"])
        total += f["sign"] * F * up - diffusive
    return total


NEIGHBOURS = {"SW": (-1, -1), "S": (0, -1), "SE": (1, -1), "W": (-1, 0), "P": (0, 0),
              "E": (1, 0), "NW": (-1, 1), "N": (0, 1), "NE": (1, 1)}
COLUMNS = ["SW", "S", "SE", "W", "P", "E", "NW", "N", "NE"]


def rows_of(m, i, j, coord, axisym):
    fs = faces_of(m, i, j)
    P = (i, j)
    rpP, JpP = m["rp"][P], m["Jp"][P]
    T = m["roa"][P] * rpP / JpP / DT
    eP = unit(P)
    # Implicit centre shares of the one-third normal stress.
    X = -(rpP / 3.0) * sum(f["mu"] * gradient(f, eP)[0] * f["nx"] for f in fs.values())
    Xv = -(1.0 / 3.0) * sum(f["r"] * f["mu"] * gradient(f, eP)[1] * f["ny"] for f in fs.values())
    H = coord * (4.0 / 3.0) * m["vlp"][P] / rpP ** 2 * (rpP / JpP)
    nb = {}
    for c in COLUMNS:
        if c == "P":
            continue
        di, dj = NEIGHBOURS[c]
        nb[c] = lhs_operator(m, i, j, unit((i + di, j + dj)))
    main4 = nb["E"] + nb["W"] + nb["N"] + nb["S"]
    au = [nb[c] if c != "P" else T - main4 + X for c in COLUMNS]
    av = [nb[c] if c != "P" else T - main4 + Xv + H for c in COLUMNS]

    def terms_sum(terms):
        return sum(terms), sum(abs(t) for t in terms)

    u = lambda a, b: m["u"][a, b]
    v = lambda a, b: m["v"][a, b]
    q = lambda a, b: m["rp"][a, b] * m["v"][a, b]
    p = lambda a, b: m["p"][a, b]

    def deferred(phi):
        terms = []
        for f in fs.values():
            a = upwind_sign(f["U"])
            F = f["ro"] * f["r"] * f["U"]
            lo, hi = phi(*f["lo"]), phi(*f["hi"])
            mixed = (0.5 + a) * lo + (0.5 - a) * hi + BETA * a * (hi - lo)
            upwind = (0.5 + a) * lo + (0.5 - a) * hi
            terms.append(-f["sign"] * F * (mixed - upwind))
        return terms_sum(terms)

    def pressure(component):
        return terms_sum([-rpP * 0.5 * (p(*f["lo"]) + p(*f["hi"])) * f[component] for f in fs.values()])

    faces = list(fs.values())
    uP, vP = u(i, j), v(i, j)
    V1 = [(rpP / 3.0) * f["mu"] * gradient(f, u)[0] * f["nx"] for f in faces] + [X * uP]
    V2 = [f["r"] * f["mu"] * gradient(f, v)[0] * f["ny"] for f in faces]
    V3 = [-(2.0 / 3.0) * rpP * f["mu"] / f["r"] * gradient(f, q)[1] * f["nx"]
          for f in faces if not (f["name"] == "s" and j == 2)]
    # Size of the dilatation term left out on the first real row (planar runs:
    # it must be large enough for the data to tell whether it was left out).
    omitted = 0.0
    if j == 2 and not axisym:
        f = fs["s"]
        omitted = -(2.0 / 3.0) * rpP * f["mu"] / f["r"] * gradient(f, q)[1] * f["nx"]
    W1 = [(1.0 / 3.0) * f["r"] * f["mu"] * gradient(f, v)[1] * f["ny"] for f in faces] + [Xv * vP]
    B2 = [f["mu"] * gradient(f, u)[1] * f["nx"] for f in faces]
    B3 = [-f["mu"] * gradient(f, u)[0] * f["ny"] for f in faces]
    W4 = [-(2.0 / 3.0) * coord * vP * f["mu"] * f["ny"] for f in faces]

    dcu, s_dcu = deferred(u)
    dcv, s_dcv = deferred(v)
    Gx, s_Gx = pressure("nx")
    Gy, s_Gy = pressure("ny")
    vsu, s_vsu = terms_sum(V1 + V2 + V3)
    vsv, s_vsv = terms_sum(W1 + [rpP * (2.0 / 3.0) * t for t in B3] + [rpP * t for t in B2] + W4)
    tu = m["roa"][P] * rpP / JpP * m["ua"][P] / DT
    tv = m["roa"][P] * rpP / JpP * m["va"][P] / DT
    bu, s_bu = tu + dcu + Gx + vsu, abs(tu) + s_dcu + s_Gx + s_vsu
    bv, s_bv = tv + dcv + Gy + vsv, abs(tv) + s_dcv + s_Gy + s_vsv

    # The data must exercise the cross terms and both upwind branches.
    corners = [nb[c] for c in ("SW", "SE", "NW", "NE")]
    assert min(abs(c) for c in corners) > 1e-3 * sum(abs(x) for x in au), (i, j, corners)
    if j == 2 and not axisym:
        assert abs(omitted) > 1e-3 * s_vsu, (i, j, omitted)
    return dict(au=au, av=av, u=(dcu, s_dcu, vsu, s_vsu, bu, s_bu), v=(dcv, s_dcv, vsv, s_vsv, bv, s_bv))


def write_case(path, axisym):
    m = build_case(axisym)
    coord = 1 if axisym else 0
    nx, ny = NX, NY
    signs = [m["Uce"][i, j] < 0 for j in range(2, ny) for i in range(1, nx)]
    assert any(signs) and not all(signs)
    signs = [m["Vcn"][i, j] < 0 for j in range(1, ny) for i in range(2, nx)]
    assert any(signs) and not all(signs)
    with open(path, "w") as out:
        out.write("# Skewed %s grid for the momentum systems; written by momentum_reference.py.\n"
                  % ("axisymmetric" if axisym else "planar"))
        out.write("# Inputs: 'name value...' (arrays: nx*ny values in np order).\n")
        out.write("# Expected rows: 'au np c1..c9', 'av np c1..c9',\n")
        out.write("#   'bu np dcu scale vsu scale bu scale', 'bv np dcv scale vsv scale bv scale'.\n")
        for name, val in (("nx", nx), ("ny", ny), ("coord", coord), ("modvis", MODVIS),
                          ("beta", BETA), ("dt", DT)):
            out.write("%s %r\n" % (name, val))
        for name in ("rp", "re", "rn", "xe", "ye", "xk", "yk", "xke", "yke", "xen", "yen",
                     "Jp", "Je", "Jn", "alphae", "betae", "betan", "gamman", "vle", "vln", "vlp",
                     "roe", "ron", "roa", "p", "Uce", "Vcn", "ua", "va", "u", "v"):
            a = m[name]
            vals = [a[i, j] for j in range(1, ny + 1) for i in range(1, nx + 1)]
            out.write(name + " " + " ".join(repr(float(x)) for x in vals) + "\n")
        for j in range(2, ny):
            for i in range(2, nx):
                npos = nx * (j - 1) + i
                r = rows_of(m, i, j, coord, axisym)
                out.write("au %d %s\n" % (npos, " ".join(repr(x) for x in r["au"])))
                out.write("av %d %s\n" % (npos, " ".join(repr(x) for x in r["av"])))
                out.write("bu %d %s\n" % (npos, " ".join(repr(x) for x in r["u"])))
                out.write("bv %d %s\n" % (npos, " ".join(repr(x) for x in r["v"])))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_case(os.path.join(here, "momentum_planar.dat"), axisym=False)
    write_case(os.path.join(here, "momentum_axisym.dat"), axisym=True)
