#!/usr/bin/env python3
"""Reference texts for the performance summary of a small axisymmetric nozzle.

Builds a diverging grid of 5 x 3 real volumes (7 x 5 with the fictitious
ones), exit-face values and final fields as the post-processing hands them to
the summary (fictitious exit and wall nodes holding face values), and a taps
file whose records come out of order.  Evaluates the quasi-one-dimensional and
two-dimensional thrust and impulse values, the Kliegel-Levine discharge
coefficient, the ratios and the wall pressure at the taps from their defining
formulas, and writes:

    performance_inputs.txt     every input ('size', 'scalar', 'field' lines)
    performance_taps.txt       the experimental-points file (CR LF records)
    performance_listing.txt    the four listing blocks (CR LF records)
    performance_quelvarin.txt  the extrapolation-tool file (CR LF records)

Standard library only.  Regenerate (from the repository root):
    python3 tests/data/performance_reference.py
The inputs come from a fixed seed, so a rerun rewrites the same files.
"""

import math
import os
import random

NX, NY = 7, 5
NXY = NX * NY
HERE = os.path.dirname(os.path.abspath(__file__))
PI = 3.141592653589793
JUNK = -7.5e4  # stored where the summary must not read


def npij(i, j):
    return NX * (j - 1) + i


rng = random.Random(20241221)


def uni(a, b):
    return rng.uniform(a, b)


def field(v=JUNK):
    return [v] * (NXY + 1)  # element 0 unused: one-based like the program


# Corner points: a cone opening from radius 0.05 m, slightly skewed columns.
X, Y = field(), field()
for j in range(1, NY):
    for i in range(1, NX):
        X[npij(i, j)] = 0.02 * (i - 1) + 0.001 * (j - 1) * (i - 1) + uni(-1e-4, 1e-4) * (i > 1)
        Y[npij(i, j)] = (j - 1) / (NY - 2) * (0.05 + 0.01 * (i - 1) ** 1.5)
X[npij(1, 1)] = 0.0

# Wall row of the centres as the boundary nodes leave it: the wall corners at
# both ends, the wall-face midpoints between them.
xp, yp = field(), field()
xp[npij(1, NY)] = X[npij(1, NY - 1)]
for i in range(2, NX):
    xp[npij(i, NY)] = (X[npij(i, NY - 1)] + X[npij(i - 1, NY - 1)]) * 0.5
xp[npij(NX, NY)] = X[npij(NX - 1, NY - 1)]

p, u = field(), field()
for j in range(1, NY + 1):
    for i in range(1, NX + 1):
        p[npij(i, j)] = uni(0.6e5, 3.0e5)
        u[npij(i, j)] = uni(1500.0, 2600.0)
re, ye, roe, Uce = field(), field(), field(), field()
for j in range(2, NY):
    np_ = npij(NX - 1, j)
    re[np_] = (Y[npij(NX - 1, j)] + Y[npij(NX - 1, j - 1)]) * 0.5
    ye[np_] = Y[npij(NX - 1, j)] - Y[npij(NX - 1, j - 1)]
    roe[np_] = uni(0.1, 0.4)
    Uce[np_] = uni(20.0, 40.0)

scalars = {
    "Sg": PI * 0.05**2,
    "Rcag": 1.5,
    "gamma": 1.23,
    "pr": 101325.0,
    "go": 9.80665,
    "po": 4.0e6,
    "Fpv1D": 2950.0,
    "Fd1D": 23150.0,
    "fm1D": 12.75,
    "fme": 12.6,
}

# Taps: n = 6 announced; records 3, 1, 5, 2, 4, 6 out of order.  Tap 1 sits
# on a wall node, 2 between nodes, 3 before the wall, 4 at x = 0 (the inlet
# corner), 5 beyond the wall, 6 on the last node.
x_wall = [xp[npij(i, NY)] for i in range(1, NX + 1)]
tap_records = [
    (3, -0.01),
    (1, x_wall[2]),
    (5, x_wall[NX - 1] + 0.02),
    (2, 0.3 * x_wall[3] + 0.7 * x_wall[4]),
    (4, 0.0),
    (6, x_wall[NX - 1]),
]
N_TAPS = 6


def e25(x):
    return "%25.15E" % x


def crlf(lines):
    return "".join(line + "\r\n" for line in lines)


# --- The summary, step by step -------------------------------------------
s = scalars
Ye = Y[npij(NX - 1, NY - 1)]
Fp1D = s["Fpv1D"] - PI * (Ye * Ye) * s["pr"]
F1D = s["Fd1D"] + Fp1D
Fv1D = s["Fd1D"] + s["Fpv1D"]
Fo = s["po"] * s["Sg"]
CF1D, CFv1D = F1D / Fo, Fv1D / Fo
ce1D, c1D, cv1D = Fo / s["fm1D"], F1D / s["fm1D"], Fv1D / s["fm1D"]
Is1D, Isv1D = c1D / s["go"], cv1D / s["go"]

R = s["Rcag"] + 1.0
g = s["gamma"]
CdKL = 1.0 - ((g + 1.0) / (R * R)) * (
    1.0 / 96.0 - (8.0 * g - 27.0) / (2304.0 * R) + ((754.0 * g - 757.0) * g + 3633.0) / (276480.0 * (R * R))
)

sd = sp = spv = 0.0
for j in range(2, NY):
    f, e = npij(NX - 1, j), npij(NX, j)
    sd += roe[f] * re[f] * Uce[f] * u[e]
    sp += (p[e] - s["pr"]) * re[f] * ye[f]
    spv += p[e] * re[f] * ye[f]
Fd, Fp, Fpv = 2.0 * PI * sd, 2.0 * PI * sp, 2.0 * PI * spv
F, Fv = Fd + Fp, Fd + Fpv
fme = s["fme"]
CF, CFv = F / Fo, Fv / Fo
ce, c, cv = Fo / fme, F / fme, Fv / fme
Is, Isv = c / s["go"], cv / s["go"]

ratios = [fme / s["fm1D"], Fd / s["Fd1D"], Fp / Fp1D, Fpv / s["Fpv1D"], F / F1D, Fv / Fv1D, CF / CF1D,
          CFv / CFv1D, ce / ce1D, c / c1D, cv / cv1D, Is / Is1D, Isv / Isv1D]

h = (X[npij(NX - 1, 1)] - X[npij(1, 1)]) / (NX - 2)

xexp = [0.0] * 21
for k, x in tap_records:
    xexp[k] = x
pexp = [0.0] * 21
for k in range(1, N_TAPS + 1):
    for i in range(1, NX):
        a, b = npij(i, NY), npij(i + 1, NY)
        if xp[a] <= xexp[k] <= xp[b]:
            pexp[k] = p[a] + (p[b] - p[a]) / (xp[b] - xp[a]) * (xexp[k] - xp[a])


def block(title, rows):
    return ["", " " + title, ""] + [e25(v) + label for v, label in rows]


listing = []
listing += block("*** Analytic solution of the Q1D isentropic flow ***", [
    (s["fm1D"], " = fm1D:  mass flow rate (kg/s)"),
    (s["Fd1D"], " = Fd1D:  dynamic thrust (N)"),
    (Fp1D, " = Fp1D:  dynamic thrust at sea level (p = 101325 Pa) (N)"),
    (s["Fpv1D"], " = Fpv1D: thrust of pressure in the vacuum (N)"),
    (F1D, " = F1D:   total thrust at sea level (N)"),
    (Fv1D, " = Fv1D:  total thrust in the vacuum (N)"),
    (Fo, " = Fo:    standard thrust (N)"),
    (CF1D, " = CF1D:  thrust coefficient at sea level (dimensionless)"),
    (CFv1D, " = CFv1D: thrust coefficient in the vacuum (dimensionless)"),
    (ce1D, " = ce1D:  characteristic velocity (m/s)"),
    (c1D, " = c1D:   velocity of efective ejection at the sea level (m/s)"),
    (cv1D, " = cv1D:  velocity of efective ejection in the vacuum (m/s)"),
    (Is1D, " = Is1D:  specific impulse at sea level (s)"),
    (Isv1D, " = Isv1D: specific impulse in the vacuum (s)"),
])
listing += block("*** Analytic solution 2D ***", [
    (CdKL, " = CdKL: discharge coefficient of Kliegel and Levine (dimensionless)"),
])
listing += block("*** Numeric solution 2D ***", [
    (fme, " = fme: mass flow rate (kg/s)"),
    (Fd, " = Fd:  dynamic thrust (N)"),
    (Fp, " = Fp:  thrust of pressure at sea level (p = 101325 Pa) (N)"),
    (Fpv, " = Fpv: thrust of pressure in the vacuum (N)"),
    (F, " = F:   total thrust at sea level (N)"),
    (Fv, " = Fv:  total thrust in the vacuum (N)"),
    (Fo, " = Fo:  standard thrust (N)"),
    (CF, " = CF:  thrust coefficient at sea level (dimensionless)"),
    (CFv, " = CFv: thrust coefficient in the vacuum (dimensionless)"),
    (ce, " = ce:  characteristic velocity (m/s)"),
    (c, " = c:   velocity of efective ejection at sea level (m/s)"),
    (cv, " = cv:  velocity of efective ejection in the vacuum (m/s)"),
    (Is, " = Is:  specific impulse at sea level (s)"),
    (Isv, " = Isv: specific impulse in the vacuum (s)"),
])
listing_labels = [" = discharge coefficient", " = dynamic thrust", " = pressure thrust at sea level (p = 101325 Pa)",
                  " = pressure thrust in the vacuum", " = total thrust at sea level", " = total thrust in the vacuum",
                  " = thrust coefficient at sea level", " = thrust coefficient in the vacuum",
                  " = characterist velocity", " = velocity of efective ejection at sea level",
                  " = velocity of efective ejection in the vacuum", " = specific impulse at sea level",
                  " = specific impulse at vacuum"]
listing += block("*** Efficiency: numerical solution 2D / analytic Q1D (dimensionless) ***",
                 list(zip(ratios, listing_labels)))

tool_labels = [" = discharge coefficient", " = dynamic thrust", " = pressure thrust at sea level (p = 101325 Pa)",
               " = pressure thrust in the vacuum", " = total thrust at sea level", " = total thrust in the vacuum",
               " = thrust coefficient at sea level", " = thrust coefficient in the vacuum",
               " = characteristic velocity", " = velocity of efective ejection at sea level",
               " = velocity of efective ejection in the vacuum", " = specific impulse at sea level",
               " = specific impulse in the vacuum"]
tool = ["  " + e25(h) + " = mean h in X (m)"]
tool += ["%2d" % (k + 1) + e25(v) + label for k, (v, label) in enumerate(zip(ratios, tool_labels))]
tool += ["%2d" % (k + 13) + e25(pexp[k]) + " = pressao no ponto experimental " + "%2d" % k + " (Pa)"
         for k in range(1, N_TAPS + 1)]

taps = ["%d   number of experimental points" % N_TAPS, "  k      x (m)"]
taps += ["%d %r" % (k, x) for k, x in tap_records]
taps += ["4 0.5   (after the record of tap 6: never read)"]

with open(os.path.join(HERE, "performance_inputs.txt"), "w") as out:
    out.write("# Inputs of performance_reference.py: a diverging axisymmetric grid of 7 x 5 volumes\n")
    out.write("# (fictitious ones included) and the final fields.  Lines: 'size nx ny',\n")
    out.write("# 'scalar name value', 'field name n v(1) .. v(n)'.\n")
    out.write("size %d %d\n" % (NX, NY))
    for name, v in scalars.items():
        out.write("scalar %s %r\n" % (name, v))
    for name, f in [("X", X), ("Y", Y), ("xp", xp), ("yp", yp), ("re", re), ("ye", ye), ("p", p),
                    ("roe", roe), ("u", u), ("Uce", Uce)]:
        out.write("field %s %d %s\n" % (name, NXY, " ".join(repr(v) for v in f[1:])))
for name, lines in [("performance_taps.txt", taps), ("performance_listing.txt", listing),
                    ("performance_quelvarin.txt", tool)]:
    with open(os.path.join(HERE, name), "w", newline="") as out:
        out.write(crlf(lines))
