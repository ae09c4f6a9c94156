// Tables of the final fields in the listing file, ten columns to a block, each
// with the value and position of its minimum and maximum.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// One table of an nxy array (field, face or corner array alike), positions
// taken from xp, yp at the same index.
void print_field(int nx, int ny, int unit, const Field& xp, const Field& yp, const Field& f);

// The field-table section: its heading, then a label and a table for each
// array in turn; vtp only with the turbulence model (modtur = 1).
void write_field_tables(int nx, int ny, int lu, int modtur, const Field& xp, const Field& yp, const Field& M,
                        const Field& u, const Field& v, const Field& p, const Field& T, const Field& ro,
                        const Field& cp, const Field& gcp, const Field& vlp, const Field& vtp, const Field& kp,
                        const Field& Uce, const Field& Vcn, const Field& pl, const Field& bp, const Field& psi,
                        const Field& X, const Field& Y, const Field& Jp, const Field& xe, const Field& ye,
                        const Field& xk, const Field& yk, const Field& de, const Field& dn);

}  // namespace kalnoz
