#include <gtest/gtest.h>

#include <functional>

#include "physics/properties.hpp"
#include "physics/small_grid.hpp"

namespace kalnoz {
namespace {

TEST(WallTemperature, EveryColumnAt300K) {
    Field Tw(7);
    set_wall_temperature(7, Tw);
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(Tw(i), 300.0) << "i=" << i;
}

// gcp = cp/(cp - Rg) follows from Rg alone, whatever gamma the data file gives.
TEST(SpecificHeats, RatioFromGasConstant) {
    struct Case {
        double Rg, gcp;
    };
    const Case cases[] = {{287.0, 1.4}, {287.15, 1.4002927441276922}};
    for (const Case& c : cases) {
        const int nx = 4, ny = 5;
        Field cp(nx * ny, -1.0), gcp(nx * ny, -1.0);
        set_specific_heats(nx, ny, c.Rg, cp, gcp);
        for (int np = 1; np <= nx * ny; ++np) {
            EXPECT_EQ(cp(np), 1004.5) << "Rg=" << c.Rg << " np=" << np;
            EXPECT_EQ(gcp(np), c.gcp) << "Rg=" << c.Rg << " np=" << np;
        }
    }
}

// Each step starts again from the laminar constants, eddy parts dropped.
TEST(Properties, SettersOverwriteEveryElement) {
    const int nx = 5, ny = 4;
    Field vlp(nx * ny, 7.0e-3), kp(nx * ny, 42.0);
    set_viscosity(nx, ny, vlp);
    set_conductivity(nx, ny, kp);
    for (int np = 1; np <= nx * ny; ++np) {
        EXPECT_EQ(vlp(np), 1.0e-5);
        EXPECT_EQ(kp(np), 1.0e-3);
    }
}

using FaceRoutine = std::function<void(int, int, const Field&, Field&, Field&)>;

struct FaceCase {
    const char* name;
    FaceRoutine routine;
};

const FaceCase face_routines[] = {
    {"viscosity", get_viscosity_at_faces},
    {"conductivity", get_conductivity_at_faces},
};

// Harmonic mean on every east face of rows 2..ny-1 (the inlet and exit faces
// included) and every north face of columns 2..nx-1 (axis and wall included);
// every other face element keeps the zero it had.
TEST(FaceValues, HarmonicMeanOnTheFacesOfTheRealVolumes) {
    for (const FaceCase& fc : face_routines) {
        const int nx = 5, ny = 4;
        // Centre values alternate 1e-5 and 3e-5 in both directions: every face
        // joins one of each and gets 2*1*3/(1+3) = 1.5 (times 1e-5).
        Field phi(nx * ny);
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) phi(npij(nx, i, j)) = ((i + j) % 2 == 0) ? 1.0e-5 : 3.0e-5;
        Field fe(nx * ny), fn(nx * ny);
        fc.routine(nx, ny, phi, fe, fn);
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) {
                const int np = npij(nx, i, j);
                const bool east = j >= 2 && j <= ny - 1 && i <= nx - 1;
                const bool north = i >= 2 && i <= nx - 1 && j <= ny - 1;
                if (east)
                    EXPECT_NEAR(fe(np), 1.5e-5, 1.5e-5 * 1e-15) << fc.name << " east i=" << i << " j=" << j;
                else
                    EXPECT_EQ(fe(np), 0.0) << fc.name << " east i=" << i << " j=" << j;
                if (north)
                    EXPECT_NEAR(fn(np), 1.5e-5, 1.5e-5 * 1e-15) << fc.name << " north i=" << i << " j=" << j;
                else
                    EXPECT_EQ(fn(np), 0.0) << fc.name << " north i=" << i << " j=" << j;
            }
    }
}

// A face next to a zero centre value conducts nothing; uniform constants give
// the constant on every face, boundary faces included.
TEST(FaceValues, ZeroNeighbourAndUniformConstants) {
    const int nx = 4, ny = 4;
    Field phi(nx * ny, 1.0e-3);
    phi(npij(nx, 2, 2)) = 0.0;
    Field fe(nx * ny), fn(nx * ny);
    get_conductivity_at_faces(nx, ny, phi, fe, fn);
    EXPECT_EQ(fe(npij(nx, 1, 2)), 0.0);
    EXPECT_EQ(fe(npij(nx, 2, 2)), 0.0);
    EXPECT_EQ(fn(npij(nx, 2, 1)), 0.0);
    EXPECT_EQ(fn(npij(nx, 2, 2)), 0.0);
    EXPECT_EQ(fe(npij(nx, 3, 2)), 1.0e-3);
    EXPECT_EQ(fe(npij(nx, 1, 3)), 1.0e-3);
    EXPECT_EQ(fn(npij(nx, 3, 3)), 1.0e-3);
}

}  // namespace
}  // namespace kalnoz
