// The nozzle contour: the wall radius y(x) from the inlet to the exit as a
// chain of parts (line, circular arc, exponential), read from
// ./kalnoz-input/contorno.txt and laid out as the boundary points of the grid.
#pragma once

#include <string>
#include <vector>

#include "common/arrays.hpp"

namespace kalnoz {

// What the contour reader keeps from one call to the next within a run: the
// throat is found at most once, and a part that sets no arc radius leaves the
// last one standing.
struct ContourState {
    int throat = 0;                               // 1 once a read has found the throat
    double r = 0.0;                               // arc radius, signed
    std::string command = std::string(128, ' ');  // curve command of the current part
    // For the start-up checks of the throat: each part of the last contour
    // read, with its ends, the keyword as written and the lowest point of its
    // curve (the first of equal ones); the part, abscissa and radius of the
    // throat that read found (part 0 when it found none, as a read after the
    // throat flag was set does); the file's unit. Lengths in metres.
    struct Part {
        std::string keyword;
        double x1 = 0.0, x2 = 0.0;
        double low_x = 0.0, low_y = 0.0;
    };
    std::vector<Part> parts;
    int throat_part = 0;
    double throat_x = 0.0, throat_y = 0.0;
    bool inches = false;
};

ContourState& contour_state();
// Back to the values at program start (for tests).
void reset_contour_state();

// The start-up checks that the throat the reader found is the nozzle's
// narrowest section. No part's curve, before the throat or past it, may fall
// below the throat's section (area, or height in a planar nozzle) by more than
// 0.1 % of it at its own lowest point, for the discharge coefficient and the
// one-dimensional references are taken at the throat. Sg is the throat area
// of read_contour.
void check_throat_is_narrowest(int coord, double Sg);
// Past the throat column ig, every section of the one-dimensional solution's
// supersonic branch, formed as that solution forms it on the grid, must be at
// least the throat's: below it there is no supersonic Mach number.
void check_sections_past_throat(int nx, int ny, int coord, int ig, double Sg, const Field& X, const Field& Y,
                                const Field& rcorner, const Field& rn);

// Reads the contour, refines its base grid to nx - 2 volumes along the nozzle,
// writes gridboundary.dat, geometria_completa.txt and (for a contour in inches)
// contorno_espelho_metrico.txt, and returns the throat column ig, the throat
// area Sg and the throat rounding radius rcg (m). ny is not used. With coord = 1
// Sg is the throat circle; otherwise it is the planar half-channel of throat
// height y_t over 2*pi of depth, 2*pi*y_t, the depth every planar flow and
// thrust is taken over. A contour no nozzle can have (an inlet or wall radius
// not above 0, a part of no length, an arc that cannot join its end points as a
// branch of its circle, a negative rcg, an nx that is not a whole multiple of
// the parts' volumes) ends the run with one line naming the part or record.
void read_contour(int coord, int nx, int ny, int& ig, double& Sg, double& rcg);

// Completes one part from its start point (x1, y1) and end abscissa x2: the
// curve coefficients c1, c2 (for arcc also y2 and r), in metres; writes the
// part's block of the geometry listing (unit 61). An arc whose radius is below
// half its chord becomes a straight line; an arcc end a rounding past its
// circle's vertical tangent is taken at the tangent.
void contour_command(int sistema, std::string& command, double x1, double y1, double x2, double& y2,
                     double& r, double& c1, double& c2);

// The wall radius y of the part's curve at x; y is left as it was when the
// command is none of the contour keywords. On an arc, an x a rounding beyond
// the circle's vertical tangent is taken at the tangent.
void contour_y(const std::string& command, double x, double c1, double c2, double r, double& y);

// Slope a and intercept b of the straight line through (x1, y1) and (x2, y2).
void line_coefficients(double x1, double y1, double x2, double y2, double& a, double& b);

// Centre (cx, cy) of the arc of signed radius r from (x1, y1) to (x2, y2):
// below the chord for r > 0, above it for r < 0. With abs(r) below half the
// chord there is no such arc, and cx, cy are left as they were.
void arc_centre(double x1, double y1, double x2, double y2, double r, double& cx, double& cy);

}  // namespace kalnoz
