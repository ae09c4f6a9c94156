// Geometry of the finished grid: volume centres, metric derivatives and
// Jacobians at the faces and centres, and the local radii.
#pragma once

#include "common/arrays.hpp"

namespace kalnoz {

// Centres xp, yp of the real volumes; option 1 (the only one) takes the mean
// of the four corners. The fictitious volumes get 0.
void get_centroids(int option, int nx, int ny, const Field& X, const Field& Y, Field& xp, Field& yp);

// Metric derivatives per index step at the east and north faces, alpha, beta
// and gamma, and the Jacobians (stored positive) at faces and centres.
void get_metrics(int nx, int ny, const Field& X, const Field& Y, const Field& xp, const Field& yp, Field& xe,
                 Field& ye, Field& xen, Field& yen, Field& xk, Field& yk, Field& xke, Field& yke, Field& Jp,
                 Field& Je, Field& Jn, Field& alphae, Field& gamman, Field& betae, Field& betan);

// Local radius at corners, faces and centres for coord = 1 (Y is the radius);
// 1.0 everywhere for a planar geometry.
void get_radii(int coord, int nx, int ny, const Field& Y, const Field& yp, Field& rcorner, Field& re, Field& rn,
               Field& rp);

}  // namespace kalnoz
