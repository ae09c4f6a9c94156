// The circle constant and the area of a nozzle cross-section, shared by the
// contour's throat, the one-dimensional solution and the reports.
#pragma once

namespace kalnoz {

inline constexpr double pi = 3.141592653589793;

// Area of the cross-section whose wall lies at ordinate y: the circle of
// radius y of an axisymmetric nozzle (coord = 1), or in a planar one the
// half-channel of height y over 2*pi of depth, as the two-dimensional mass
// flows and thrusts are taken.
inline double section_area(int coord, double y) { return coord == 1 ? pi * (y * y) : 2.0 * pi * y; }

}  // namespace kalnoz
