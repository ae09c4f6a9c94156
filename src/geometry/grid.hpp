// The boundary-fitted grid: corner points X, Y between the symmetry axis
// (row 1) and the wall (row ny-1), column by column.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Reads the axis and wall points from ./kalnoz-input/gridboundary.dat and fills
// the rows between them: uniform (kg = 1), geometric progression from the wall
// (kg = 2) or power law (kg = 3). A stretched grid with a cell of no height
// ends the run with one line naming a1 or the ratio that gives it.
void set_grid(int kg, int nx, int ny, double a1, Field& X, Field& Y);

// Each fills rows 2..ny-2 of columns 1..nx-1 from rows 1 and ny-1.
void set_grid_uniform(int nx, int ny, Field& X, Field& Y);
// First step a1 at the wall; with ny = 52 the ratios go to
// ./kalnoz-input/razao_pg_base.txt, and a finer grid (nx >= 59, ny >= 53)
// reads them back so that it keeps the same total stretching. The finer grid
// needs a regular file that holds one ratio per column of its own and none
// after them.
void set_grid_pg(double a1, int nx, int ny, Field& X, Field& Y);
// Intervals growing from a1 at the wall as a power of the distance to it;
// needs ny >= 4 (two real volumes) and every column higher than a1.
void set_grid_power_law(double a1, int nx, int ny, Field& X, Field& Y);

// Ratio q of the geometric progression of N terms, the first 1, that sums to v
// (the root other than q = 1), by Newton's method.
void GetPGRatio(int N, double v, double& q);

}  // namespace kalnoz
