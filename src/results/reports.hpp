// Listing-file reports of the grid, the nozzle and the CPU time of the run.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Smallest and largest corner-point spacing along x and along y.
void write_grid_parameters(int nx, int ny, int lu, const Field& X, const Field& Y);

// Throat position, radius and curvature, throat area and the two area ratios;
// stores the dimensionless throat curvature radius rcg/rg into Rcag. A planar
// nozzle (coord other than 1) has the throat area 2*pi*rg of its half-channel
// over 2*pi of depth, and its area ratios are ratios of wall ordinates.
void write_nozzle_parameters(int nx, int ny, int coord, int lu, int ig, double rcg, const Field& X, const Field& Y,
                             double& Rcag);

// The start-up check of the throat's curvature: the dimensionless radius
// Rcag = rcg/rg that the nozzle report lists and the discharge coefficient
// takes must be a finite number, or the run stops before its first iteration.
void check_throat_curvature(int nx, int ny, int ig, double rcg, const Field& Y);

// Elapsed time of the earlier runs, of this run (t2 - t1) and in total.
void write_cpu_time(int lu, double tcpuo, double t1, double t2, double tcpu);

}  // namespace kalnoz
