// The five-diagonal pressure-correction system: the mass balance of each real
// volume linearised in the pressure correction pl, and its mass imbalance.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Columns S, W, P, E, N of every real row of `apl`: the change of the volume's
// mass balance when pl changes the densities by g*pl and the contravariant face
// velocities by de, dn times the differences of pl. The density change crosses
// each face from its upwind volume, the velocity change is carried by the
// upwind density of ro. Rows of the fictitious volumes are left as they are.
void get_pl_coefficients(int nx, int ny, double dt, const Field& rp, const Field& re, const Field& rn, const Field& Jp,
                         const Field& Uce, const Field& Vcn, const Field& ro, const Field& g, const Field& de,
                         const Field& dn, Matrix& apl);

// Source of every real row of the pressure-correction system (kg/s): minus the
// mass the volume would gain in the step, with the new face velocities and the
// UDS/CDS face densities (upwind part linearised about ro1 and the previous-level
// velocities, beta part from ro1 carried by the previous-level velocities, the
// transient from ro2). Every face is upwinded by its previous-level velocity.
void get_pl_source(int nx, int ny, double beta, double dt, const Field& rp, const Field& re, const Field& rn,
                   const Field& Jp, const Field& ro1, const Field& ro2, const Field& roa, const Field& Ucea,
                   const Field& Uce, const Field& Vcna, const Field& Vcn, Field& bp);

}  // namespace kalnoz
