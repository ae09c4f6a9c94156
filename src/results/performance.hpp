// Thrust, impulse and discharge coefficient of the 2-D solution against the
// quasi-one-dimensional isentropic solution, and the extrapolation-tool file.
#pragma once

#include <array>
#include <string>

#include "common/arrays.hpp"

namespace kalnoz {

// The experimental pressure taps on the nozzle wall: at most 20, the x
// position of tap k (m) in slot k of a table (slot 0 unused).
inline constexpr int max_taps = 20;
using TapTable = std::array<double, max_taps + 1>;

// Reads the taps file ./kalnoz-input/pontos_experimentais.txt on unit 7: the
// number of taps n, a heading record, then (index, x) records in any order up
// to the one whose index is n. xexp gets each position read in its slot and
// 0.0 in the others. Stops the run, before the open, on a file that is not a
// regular file (the run reads it twice and looks ahead of each read); then on
// a count record that gives no count, on a number or an index outside 1..20,
// on a record that gives no index, on a tap's read that gives no x or would
// run past the end of the file, on an index given twice, on a tap up to n
// without a record, and on records that end before the one of tap n (naming
// the heading record when it reads as the missing tap's, or the record of one
// value whose read took its x from the missing tap's record); a value that is
// not a number, or a position that is not a finite one, ends it with the
// conversion failure.
void read_taps(int& n, TapTable& xexp);

// The start-up check of the taps file, read as the performance summary will
// read it after the run: a tap that the wall-pressure interpolation cannot
// place, one off the wall from the inlet to the exit (corner points X of the
// wall row), stops the run before its first iteration.
void check_taps(int nx, int ny, const Field& X);

// Writes the four performance blocks of the listing and the extrapolation-tool
// file with the wall pressure at the experimental taps. A planar nozzle
// (coord other than 1) is the half-channel above the symmetry line over 2*pi
// of depth, as its flows and thrusts are.
void write_performance(int nx, int ny, int coord, int lu, const std::string& sim_id, const Field& X, const Field& Y,
                       const Field& xp, const Field& yp, const Field& re, const Field& ye, double Sg, double Rcag,
                       double gamma, double pr, double go, double po, double Fpv1D, double Fd1D, double fm1D,
                       double fme, const Field& p, const Field& roe, const Field& u, const Field& Uce);

// The start-up check of go against the one-dimensional solution: its specific
// impulses Is1D and Isv1D, formed as the performance summary forms them, must
// be finite numbers, or the run stops before its first iteration naming go,
// record 12 of the data file `data_file`. (Impulses that are not finite for a
// reason other than go, a velocity of ejection that is not, are left to the
// end of the run.)
void check_specific_impulses(int nx, int ny, int coord, const Field& Y, double Sg, double pr, double go, double po,
                             double Fpv1D, double Fd1D, double fm1D, const std::string& data_file, int go_record);

}  // namespace kalnoz
