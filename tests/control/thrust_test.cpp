// Mass flows and dynamic thrust on hand-made grids whose sums are worked out
// by hand. Every entry that no inlet or exit face uses holds a not-a-number,
// so a wrong face shows up as a not-a-number result.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "common/arrays.hpp"
#include "control/thrust.hpp"

namespace kalnoz {
namespace {

constexpr double two_pi = 6.283185307179586;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Faces {
    int nx, ny;
    Field re, roe, u, Uce;
    Faces(int nx_, int ny_)
        : nx(nx_), ny(ny_), re(nx_ * ny_, nan), roe(nx_ * ny_, nan), u(nx_ * ny_, nan), Uce(nx_ * ny_, nan) {}
    void face(int i, int j, double r, double rho, double U) {
        const int np = npij(nx, i, j);
        re(np) = r;
        roe(np) = rho;
        Uce(np) = U;
    }
};

// The sums are of small binary fractions and exact, so the results equal 2*pi
// times the hand sums exactly.
TEST(GetMassFlowAndThrust, OneRealRowGivesSingleTerms) {
    Faces g(4, 3);  // 2 x 1 real volumes
    g.face(1, 2, 1.0, 1.0, 1.0);  // inlet face of row 2
    g.face(3, 2, 1.0, 1.0, 1.0);  // exit face of row 2
    g.u(npij(4, 3, 2)) = 1.0;     // last real volume
    g.u(npij(4, 4, 2)) = 3.0;     // fictitious exit volume
    double fmi = 0, fme = 0, Fd = 0;
    get_mass_flow_and_thrust(g.nx, g.ny, g.re, g.roe, g.u, g.Uce, fmi, fme, Fd);
    EXPECT_EQ(fmi, two_pi);
    EXPECT_EQ(fme, two_pi);
    EXPECT_EQ(Fd, 2.0 * two_pi);  // 4*pi: mass flow 1 times the mean u of 2
}

TEST(GetMassFlowAndThrust, SumsOverRowsWithReversedExitFlowTakenWithItsSign) {
    Faces g(4, 4);  // 2 x 2 real volumes, rows j = 2, 3
    g.face(1, 2, 0.5, 2.0, 3.0);   // inlet: 0.5*2*3 = 3
    g.face(1, 3, 1.5, 1.0, 2.0);   //        1.5*1*2 = 3
    g.face(3, 2, 0.5, 4.0, 2.0);   // exit:  0.5*4*2 = 4, mean u (10+20)/2 = 15 -> 60
    g.face(3, 3, 1.5, 2.0, -1.0);  //        1.5*2*(-1) = -3, mean u (6+2)/2 = 4 -> -12
    g.u(npij(4, 3, 2)) = 10.0;
    g.u(npij(4, 4, 2)) = 20.0;
    g.u(npij(4, 3, 3)) = 6.0;
    g.u(npij(4, 4, 3)) = 2.0;
    double fmi = 0, fme = 0, Fd = 0;
    get_mass_flow_and_thrust(g.nx, g.ny, g.re, g.roe, g.u, g.Uce, fmi, fme, Fd);
    EXPECT_EQ(fmi, two_pi * 6.0);
    EXPECT_EQ(fme, two_pi * 1.0);
    EXPECT_EQ(Fd, two_pi * 48.0);
}

TEST(GetMassFlowAndThrust, NoRealRowGivesZeros) {
    Faces g(4, 2);
    double fmi = 1, fme = 1, Fd = 1;
    get_mass_flow_and_thrust(g.nx, g.ny, g.re, g.roe, g.u, g.Uce, fmi, fme, Fd);
    EXPECT_EQ(fmi, 0.0);
    EXPECT_EQ(fme, 0.0);
    EXPECT_EQ(Fd, 0.0);
}

}  // namespace
}  // namespace kalnoz
