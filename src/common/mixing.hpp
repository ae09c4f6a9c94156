// The UDS/CDS mixing rule that takes every convected quantity to a face.
#pragma once

namespace kalnoz {

// Upwind sign of a face from its contravariant velocity: -0.5 for a negative
// velocity, +0.5 otherwise (zero, negative zero and not-a-number included).
inline double upwind_sign(double Uf) { return Uf < 0.0 ? -0.5 : 0.5; }

// Face value between P and its neighbour Nb in the positive grid direction:
// the upwind value plus the beta-weighted step towards the central value.
inline double mix_face(double a, double beta, double phiP, double phiNb) {
    return (0.5 + a) * phiP + (0.5 - a) * phiNb + beta * a * (phiNb - phiP);
}

}  // namespace kalnoz
