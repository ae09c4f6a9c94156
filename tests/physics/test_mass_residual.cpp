#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics/mass_residual.hpp"
#include "physics/small_grid.hpp"

namespace kalnoz {
namespace {

using testing::SmallGrid;

// A 4 x 3 grid with a steady field whose fluxes balance in every volume: the
// east-face flux roe*re*Uce varies only across the rows and the north-face
// flux ron*rn*Vcn only along the columns, so what enters a volume through one
// face leaves it through the opposite one. On the axisymmetric grid rn grows
// with j and the axis faces have rn = 0, so the north flux is 0 there.
struct Balanced {
    SmallGrid G;
    Field roe{G.nxy}, ron{G.nxy}, ro{G.nxy}, roa{G.nxy}, Uce{G.nxy}, Vcn{G.nxy};
    double dt = 1.0e-3;
    explicit Balanced(bool axisym = true) : G(4, 3, 0.5, 0.25, axisym) {
        for (int j = 1; j <= G.ny; ++j)
            for (int i = 1; i <= G.nx; ++i) {
                const int np = G.id(i, j);
                roe(np) = 2.0;
                ron(np) = 3.0;
                Uce(np) = 10.0 + j;
                Vcn(np) = axisym ? 0.0 : 5.0 + i;
                ro(np) = 1.0 + np / 64.0;
                roa(np) = ro(np);
            }
    }
    double run() {
        double R = -1.0;
        get_resmc(G.nx, G.ny, dt, G.rp, G.re, G.rn, G.Jp, roe, ron, ro, roa, Uce, Vcn, R);
        return R;
    }
};

TEST(MassResidual, ZeroOnABalancedSteadyField) {
    for (bool axisym : {true, false}) {
        Balanced b(axisym);
        EXPECT_EQ(b.run(), 0.0) << "axisymmetric=" << axisym;
    }
}

// Imbalances put into a balanced field, each with the volume residual it makes
// and the norm expected: the largest absolute imbalance.
TEST(MassResidual, LargestImbalanceOfAnyRealVolume) {
    {
        // Transient only: (ro - roa) rp / (Jp dt) in volume (3, 3), where
        // rp = 1.5 dy = 0.375 and Jp = 1/(dx dy) = 8.
        Balanced b;
        b.ro(b.G.id(3, 3)) += 0.25;
        EXPECT_DOUBLE_EQ(b.run(), 0.25 * 0.375 / (8.0 * 1.0e-3));
    }
    {
        // One east face carrying more: volume (2, 2) loses, (3, 2) gains
        // roe re dU = 2 * 0.125 * 4 = 1 (re = 0.5 dy on row 2).
        Balanced b;
        b.Uce(b.G.id(2, 2)) += 4.0;
        EXPECT_DOUBLE_EQ(b.run(), 1.0);
    }
    {
        // Net inflow through the wall face of volume (4, 4): ron rn Vcn with
        // rn = 3 dy = 0.75, Vcn = -2: |R| = 4.5; the transient of (2, 3) is smaller.
        Balanced b;
        b.Vcn(b.G.id(4, b.G.ny - 1)) = -2.0;
        b.roa(b.G.id(2, 3)) += 0.03125;  // 0.03125 * 0.375 / 8e-3 = 1.46
        EXPECT_DOUBLE_EQ(b.run(), 4.5);
    }
}

TEST(MassResidual, NotANumberVolumeIsSkipped) {
    Balanced b;
    // The not-a-number volume comes last, after the imbalance it must not hide.
    b.ro(b.G.id(2, 4)) += 0.125;  // rp = 2.5 dy = 0.625
    b.ro(b.G.id(b.G.nx - 1, b.G.ny - 1)) = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ(b.run(), 0.125 * 0.625 / (8.0 * 1.0e-3));
}

TEST(MassResidual, NoRealVolumeGivesZero) {
    const Field one(12, 1.0);
    double R = -1.0;
    get_resmc(2, 6, 1.0, one, one, one, one, one, one, one, one, one, one, R);  // nx - 1 < 2
    EXPECT_EQ(R, 0.0);
    R = -1.0;
    get_resmc(6, 2, 1.0, one, one, one, one, one, one, one, one, one, one, R);  // ny < 3
    EXPECT_EQ(R, 0.0);
}

// Before the first iteration there is no time step and the rate of change of
// mass is undefined: the norm says so instead of showing a number.
TEST(MassResidual, InfiniteWithoutATimeStep) {
    for (double dro : {0.0, 0.5}) {
        Balanced b;
        b.dt = 0.0;
        b.ro(b.G.id(3, 3)) += dro;
        const double R = b.run();
        EXPECT_TRUE(std::isinf(R) && R > 0.0) << "dro=" << dro;
    }
}

}  // namespace
}  // namespace kalnoz
