// The processor's denormal modes, checked in a child process so that the
// other tests keep the default environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "common/fpenv.hpp"

TEST(FloatingPointEnvironment, DenormalResultsAndInputsBecomeZero) {
    EXPECT_EXIT(
        {
            kalnoz::set_denormals_to_zero();
            volatile double tiny = 1.0e-300;
            volatile double scale = 1.0e-10;
            volatile double product = tiny * scale;  // a denormal result
            volatile double denormal = std::numeric_limits<double>::denorm_min();
            volatile double sum = denormal + 0.0;  // a denormal input
            std::_Exit(product == 0.0 && sum == 0.0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FloatingPointEnvironment, DefaultKeepsDenormals) {
    volatile double tiny = 1.0e-300;
    volatile double scale = 1.0e-10;
    EXPECT_GT(tiny * scale, 0.0);
}
