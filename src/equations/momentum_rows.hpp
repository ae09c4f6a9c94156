// Pieces of a finite-volume row that the x- and y-momentum balances share: the
// mass fluxes through the faces, the eight neighbour coefficients of upwind
// convection and nine-point diffusion, the deferred mixing correction and the
// tangential differences of a velocity along the faces. Only the normal stress,
// the pressure force and the viscous remainder differ between u and v.
#pragma once

#include "common/arrays.hpp"
#include "common/mixing.hpp"

namespace kalnoz::momentum {

inline double sq(double x) { return x * x; }

// Tangential difference along a face per index step: half the difference between
// the mean of the two centres ahead of it (a, b) and of the two behind (c, d).
inline double tangential(double a, double b, double c, double d) { return 0.25 * (a + b - c - d); }

// The eight volumes around np.
struct Neighbours {
    int E, W, N, S, NE, NW, SE, SW;
};

inline Neighbours neighbours(int nx, int np) {
    const int N = np + nx, S = np - nx;
    return {np + 1, np - 1, N, S, N + 1, N - 1, S + 1, S - 1};
}

// Tangential differences of a centre field phi along the east, west, north and
// south faces of the volume whose neighbours are nb.
struct FaceTangents {
    double e, w, n, s;
};

inline FaceTangents tangents(const Field& phi, const Neighbours& nb) {
    return {tangential(phi(nb.N), phi(nb.NE), phi(nb.S), phi(nb.SE)),
            tangential(phi(nb.N), phi(nb.NW), phi(nb.S), phi(nb.SW)),
            tangential(phi(nb.E), phi(nb.NE), phi(nb.W), phi(nb.NW)),
            tangential(phi(nb.E), phi(nb.SE), phi(nb.W), phi(nb.SW))};
}

// What the convection of a row reads: the old density, radius and Jacobian of
// the volume, and the density, radius and contravariant velocity of the faces.
struct ConvectionArrays {
    const Field &rp, &Jp, &roa, &re, &rn, &roe, &ron, &Uce, &Vcn;
};

// Mass flux r*rho*U through a face and the upwind sign of its velocity.
struct FaceFlux {
    double F, a;
};

inline FaceFlux east_flux(const ConvectionArrays& c, int f) {
    return {c.roe(f) * c.re(f) * c.Uce(f), upwind_sign(c.Uce(f))};
}

inline FaceFlux north_flux(const ConvectionArrays& c, int f) {
    return {c.ron(f) * c.rn(f) * c.Vcn(f), upwind_sign(c.Vcn(f))};
}

struct FaceFluxes {
    FaceFlux w, e, n, s;
};

// The four faces of volume np; the west one is the east face of the volume before.
inline FaceFluxes face_fluxes(const ConvectionArrays& c, int nx, int np, const FaceFlux& west) {
    return {west, east_flux(c, np), north_flux(c, np), north_flux(c, np - nx)};
}

// Old mass of the volume per unit of the transformed volume, roa*r/J.
inline double old_mass(const ConvectionArrays& c, int np) { return c.roa(np) * c.rp(np) / c.Jp(np); }

// What the nine-point diffusion of a row reads.
struct DiffusionArrays {
    const Field &re, &rn, &Je, &Jn, &vle, &vln, &alphae, &betae, &betan, &gamman;
};

// Conductances of a face: D across it, B of the cross (non-orthogonal) terms.
struct FaceDiffusion {
    double D, B;
};

inline FaceDiffusion east_diffusion(const DiffusionArrays& d, int f) {
    return {d.re(f) * d.vle(f) * d.Je(f) * d.alphae(f), d.betae(f) * d.re(f) * d.vle(f) * d.Je(f)};
}

inline FaceDiffusion north_diffusion(const DiffusionArrays& d, int f) {
    return {d.rn(f) * d.vln(f) * d.Jn(f) * d.gamman(f), d.betan(f) * d.rn(f) * d.vln(f) * d.Jn(f)};
}

// The east face of one volume, handed on as the west face of the next along the grid line.
struct WestFace {
    FaceFlux flux;
    FaceDiffusion diff;
};

// The inlet face w of a grid line (the east face of its fictitious volume i = 1).
inline WestFace inlet_face(const ConvectionArrays& c, const DiffusionArrays& d, bool viscous, int w) {
    return {east_flux(c, w), viscous ? east_diffusion(d, w) : FaceDiffusion{0.0, 0.0}};
}

// Writes the eight neighbour columns of row np of `a` (upwind-implicit
// convection and, when viscous, nine-point diffusion) and returns the centre
// coefficient without the normal-stress share: transient minus the four
// direct neighbours. `west` comes in as the west face and leaves as the east one.
inline double neighbour_columns(const ConvectionArrays& c, const DiffusionArrays& d, bool viscous, double dt, int nx,
                                int np, WestFace& west, Matrix& a) {
    const FaceFluxes f = face_fluxes(c, nx, np, west.flux);
    // Convection: only the upwind neighbour of each face takes its flux.
    double aS = -f.s.F * (0.5 + f.s.a);
    double aW = -f.w.F * (0.5 + f.w.a);
    double aE = f.e.F * (0.5 - f.e.a);
    double aN = f.n.F * (0.5 - f.n.a);
    double aSW = 0.0, aSE = 0.0, aNW = 0.0, aNE = 0.0;
    if (viscous) {
        // Diffusion across each face (D) and the cross terms of the non-orthogonal grid (B).
        const FaceDiffusion w = west.diff, e = east_diffusion(d, np), n = north_diffusion(d, np),
                            s = north_diffusion(d, np - nx);
        aS = aS - s.D + (w.B - e.B) / 4.0;
        aW = aW - w.D + (s.B - n.B) / 4.0;
        aE = aE - e.D - (s.B - n.B) / 4.0;
        aN = aN - n.D - (w.B - e.B) / 4.0;
        aSW = (w.B + s.B) / 4.0;
        aSE = -(e.B + s.B) / 4.0;
        aNW = -(w.B + n.B) / 4.0;
        aNE = (n.B + e.B) / 4.0;
        west.diff = e;
    }
    a(np, c9::SW) = aSW;
    a(np, c9::S) = aS;
    a(np, c9::SE) = aSE;
    a(np, c9::W) = aW;
    a(np, c9::E) = aE;
    a(np, c9::NW) = aNW;
    a(np, c9::N) = aN;
    a(np, c9::NE) = aNE;
    west.flux = f.e;
    return old_mass(c, np) / dt - (aE + aW + aN + aS);
}

// The start of the source of volume np for the velocity phi (old-time value
// phia): the old-time transient part plus the deferred correction dc, the beta
// part of the mixing rule taken explicitly. `west` is handed on as in the rows.
struct SourceStart {
    double b, dc;
};

inline SourceStart transient_and_correction(const ConvectionArrays& c, double beta, double dt, int nx, int np,
                                            const Field& phi, const Field& phia, FaceFlux& west) {
    const FaceFluxes f = face_fluxes(c, nx, np, west);
    const Neighbours nb = neighbours(nx, np);
    const double P = phi(np);
    const double dc = -beta * (f.e.F * f.e.a * (phi(nb.E) - P) - f.w.F * f.w.a * (P - phi(nb.W)) +
                               f.n.F * f.n.a * (phi(nb.N) - P) - f.s.F * f.s.a * (P - phi(nb.S)));
    west = f.e;
    return {old_mass(c, np) * phia(np) / dt + dc, dc};
}

// Pressure force on volume np along x or y, with the face pressures the means of
// the centres beside them. The faces come in two pairs, each given by the centres
// ahead (a) and behind (b) and the metric m that projects those faces on the
// direction, read at the face ahead (np) and the face behind (b); the pressure
// on the first pair pushes along +m, that on the second along -m.
inline double pressure_force(const Field& p, double rP, int np, int a1, int b1, const Field& m1, int a2, int b2,
                             const Field& m2) {
    const double pP = p(np);
    return 0.5 * rP * ((p(a1) + pP) * m1(np) - (p(b1) + pP) * m1(b1) - (p(a2) + pP) * m2(np) + (p(b2) + pP) * m2(b2));
}

}  // namespace kalnoz::momentum
