// Restart file: the state from which a later run continues the calculation.
#pragma once

#include <string>

#include "common/arrays.hpp"

namespace kalnoz {

// Name of the restart file of the identifier (blanks around it dropped).
std::string backup_file_name(const std::string& sim_id);

// Writes the restart file anew: the grid sizes, the iteration number, the
// reference norm, the elapsed time, p_in per row and 14 arrays per volume.
void save_backup(int nx, int ny, int it, double norm1, double tcpu, const Field& p, const Field& p_in,
                 const Field& pl, const Field& T, const Field& ro, const Field& roe, const Field& ron,
                 const Field& u, const Field& v, const Field& ue, const Field& ve, const Field& un,
                 const Field& vn, const Field& Uce, const Field& Vcn, const std::string& sim_id);

// Restores what save_backup wrote, it becoming the stored iteration + 1. A
// missing file is reported on the screen and changes nothing; a file of other
// grid sizes ends the run before anything is read into the arrays.
void load_backup(int nx, int ny, int& it, double& norm1, double& tcpu, Field& p, Field& p_in, Field& pl,
                 Field& T, Field& ro, Field& roe, Field& ron, Field& u, Field& v, Field& ue, Field& ve,
                 Field& un, Field& vn, Field& Uce, Field& Vcn, const std::string& sim_id);

}  // namespace kalnoz
