// The circle constant and the area of a nozzle cross-section, shared by the
// contour's throat, the one-dimensional solution and the reports.
#pragma once

#include <cmath>

#include "common/arrays.hpp"

namespace kalnoz {

inline constexpr double pi = 3.141592653589793;

// Area of the cross-section whose wall lies at ordinate y: the circle of
// radius y of an axisymmetric nozzle (coord = 1), or in a planar one the
// half-channel of height y over 2*pi of depth, as the two-dimensional mass
// flows and thrusts are taken.
inline double section_area(int coord, double y) { return coord == 1 ? pi * (y * y) : 2.0 * pi * y; }

// The throat's area, of the wall ordinate y at the throat. The circle is
// formed as (pi * y) * y, not as section_area's pi * (y * y): the two can
// differ in the last bit, and every field of the run with it.
inline double throat_area(int coord, double y) { return coord == 1 ? pi * y * y : section_area(coord, y); }

// An area ratio A/A* that the one-dimensional solution takes as the sonic
// section, M = 1 exactly, on either branch. Below it the supersonic branch has
// no Mach number at all.
inline bool sonic_area_ratio(double ratio) { return std::fabs(ratio - 1.0) < 1e-15; }

// The one-dimensional solution takes the supersonic branch at the centre and
// at the east face of every column past the throat column ig, the exit face
// (that of column nx - 1) among them.
inline bool supersonic_column(int i, int ig) { return i > ig; }
inline int exit_face(int nx) { return nx - 1; }

// The cross-sections of the one-dimensional solution on the grid. At the
// centre of column i: the wall face's radius, or in a planar nozzle the mean
// wall ordinate of the column's two wall corners.
inline double centre_section(int nx, int ny, int coord, int i, const Field& rn, const Field& Y) {
    const double r_wall = rn(npij(nx, i, ny - 1));
    const double y_wall = 0.5 * (Y(npij(nx, i - 1, ny - 1)) + Y(npij(nx, i, ny - 1)));
    return section_area(coord, coord == 1 ? r_wall : y_wall);
}

// At the east face of column i: the radius or ordinate of its wall corner.
inline double face_section(int nx, int ny, int coord, int i, const Field& rcorner, const Field& Y) {
    const double r_wall = rcorner(npij(nx, i, ny - 1));
    const double y_wall = Y(npij(nx, i, ny - 1));
    return section_area(coord, coord == 1 ? r_wall : y_wall);
}

}  // namespace kalnoz
