#!/usr/bin/env python3
"""Reference Mach numbers of the isentropic area-Mach relation.

    A/A* = (1/M) * [ 2/(g+1) * (1 + (g-1)/2 * M^2) ]^((g+1)/(2(g-1)))

solved for M on the subsonic and the supersonic branch with 50-digit
arithmetic: 200 halvings of the branch's bracket (A/A* is monotonic on each),
then Newton's method (mpmath.findroot) from there. The inputs are
the (gamma, A/A*) pairs below; the output, area_mach_reference.txt, lists
gamma, A/A*, M subsonic, M supersonic with 17 significant digits.

Run: python3 area_mach_reference.py > area_mach_reference.txt
"""
import mpmath as mp

mp.mp.dps = 50

CASES = [
    (1.4, 1.5),
    (1.4, 2.0),
    (1.4, 4.0),
    (1.4, 6.57),
    (1.4, 25.0),
    (1.2, 4.0),
]


def area_ratio(M, g):
    g = mp.mpf(g)
    return (1 / M) * (2 / (g + 1) * (1 + (g - 1) / 2 * M**2)) ** ((g + 1) / (2 * (g - 1)))


def mach(r, g, supersonic):
    r = mp.mpf(r)
    f = lambda M: area_ratio(M, g) - r
    lo, hi = (mp.mpf("1e-6"), mp.mpf(1)) if not supersonic else (mp.mpf(1), mp.mpf(100))
    for _ in range(200):
        mid = (lo + hi) / 2
        if (f(mid) > 0) == (f(lo) > 0):
            lo = mid
        else:
            hi = mid
    return mp.findroot(f, (lo + hi) / 2)


print("# gamma  A/A*  M_subsonic  M_supersonic")
for g, r in CASES:
    ms = mach(r, g, False)
    mu = mach(r, g, True)
    assert abs(area_ratio(ms, g) - r) < mp.mpf("1e-40") and ms < 1
    assert abs(area_ratio(mu, g) - r) < mp.mpf("1e-40") and mu > 1
    print(g, r, mp.nstr(ms, 17), mp.nstr(mu, 17))
