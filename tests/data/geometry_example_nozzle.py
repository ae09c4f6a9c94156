#!/usr/bin/env python3
"""Design of the example nozzle: a conical convergent-divergent nozzle in metres.

Inputs (below): chamber radius Rc and length Lc, chamber-to-cone rounding radius R1,
convergent half-angle thc, throat radius rt, throat rounding radius rcg (both sides
of the throat), divergent half-angle thd, exit radius Re, and the volume counts of
the six parts (sum 30).  Every junction is tangent.  The script prints the contour
file examples/nozzle/kalnoz-input/contorno.txt (lengths to 1e-12 m) and, with
--design, the designed geometry that tests/geometry checks the wall points against.
"""
import math
import sys

Rc, Lc = 0.05, 0.04          # chamber radius (= inlet radius) and length, m
R1 = 0.02                    # rounding between chamber and convergent cone, m
thc = math.radians(30.0)     # convergent half-angle
rt = 0.02                    # throat radius, m
rcg = 0.03                   # throat rounding radius (1.5 rt), m
thd = math.radians(15.0)     # divergent half-angle
Re = 0.055                   # exit radius, m (area ratio (Re/rt)^2 = 7.5625)
N = [4, 2, 5, 4, 3, 12]      # volumes of the base grid per part


def r12(v):
    return float("%.12f" % v)


# Tangent points along the wall.
x1 = Lc                                   # end of the chamber
x2 = x1 + R1 * math.sin(thc)              # end of the chamber rounding
y2 = Rc - R1 * (1.0 - math.cos(thc))
y3 = rt + rcg * (1.0 - math.cos(thc))     # start of the throat arc
L3 = (y2 - y3) / math.tan(thc)            # convergent cone
xt = x2 + L3 + rcg * math.sin(thc)        # throat
y5 = rt + rcg * (1.0 - math.cos(thd))     # end of the downstream throat arc
L5 = rcg * math.sin(thd)
L6 = (Re - y5) / math.tan(thd)            # divergent cone

L = [Lc, x2 - x1, r12(L3), rcg * math.sin(thc), r12(L5), r12(L6)]
# The throat arc's centre abscissa, from the lengths as written to the file.
cx = r12(L[0] + L[1] + L[2] + L[3])

if "--design" in sys.argv:
    print("Rc %.17g Lc %.17g R1 %.17g thc %.17g rt %.17g rcg %.17g thd %.17g Re %.17g"
          % (Rc, Lc, R1, thc, rt, rcg, thd, Re))
    print("xt %.17g Ltot %.17g" % (xt, sum(L)))
    sys.exit(0)

comments = [
    " " + ":" * 67,
    " :: Põe-se o comprimento de cada parte da tubeira e a quantidade respectiva de volumes de controle que ela ocupa",
    " :: Após isto o contorno propriamente dito, comandos:",
    " :: 1) Line : Interpolação Linear, Argumentos: Yfinal",
    " :: 2) arcr : Interpolação Circular, Argumentos: Yfinal, raio de arredondamento (+ concavidade para baixo) (- concavidade para cima)",
    " :: 3) arcc+ : Interpolação Circular, Argumentos: Centro em x e em y , Concavidade para baixo",
    " :: 4) arcc- : Interpolação Circular, Argumentos: Centro em x e em y , Concavidade para cima",
    " :: 5) exp   : Interpolação Exponencial (y=k*exp(cx)), Argumentos: c e k ",
    " " + ":" * 67,
]
names = ["câmara", "arredondamento câmara-convergente", "convergente cônico, 30 graus",
         "garganta, lado convergente", "garganta, lado divergente", "divergente cônico, 15 graus"]
out = []
out.append("0                  :: Sistema de Unidades (0 = metros) (1 = polegadas)")
out.append("%-18s :: Raio de entrada da tubeira (raio da câmara)" % repr(Rc))
out.append("%-18s :: Raio de arredondamento da garganta (1,5 raio da garganta)" % repr(rcg))
out += comments
for l, n, name in zip(L, N, names):
    out.append("%-18s %-4d :: %s" % ("%.12f" % l, n, name))
out.append("--")
out.append("line               :: câmara, raio constante")
out.append("%-37s :: Yfinal" % ("%.12f" % Rc))
out.append("arcr               :: arredondamento, concavidade para baixo")
out.append("%-37s :: Yfinal, raio" % ("%.12f %.12f" % (y2, R1)))
out.append("line               :: convergente cônico")
out.append("%-37s :: Yfinal" % ("%.12f" % y3))
out.append("arcc-              :: arco da garganta, concavidade para cima")
out.append("%-37s :: centro em x e em y" % ("%.12f %.12f" % (cx, rt + rcg)))
out.append("arcr               :: arco da garganta, concavidade para cima")
out.append("%-37s :: Yfinal, raio" % ("%.12f %.12f" % (y5, -rcg)))
out.append("line               :: divergente cônico")
out.append("%-37s :: Yfinal" % ("%.12f" % Re))
sys.stdout.write("\n".join(out) + "\n")
