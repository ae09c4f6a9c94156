// Denormal handling of the processor.
#include "common/fpenv.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace kalnoz {

void set_denormals_to_zero() {
#if defined(__x86_64__) || defined(__i386__)
    constexpr unsigned FTZ = 0x8000;  // flush-to-zero
    constexpr unsigned DAZ = 0x0040;  // denormals-are-zero
    _mm_setcsr(_mm_getcsr() | FTZ | DAZ);
#elif defined(__aarch64__)
    unsigned long fpcr;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
    fpcr |= 1UL << 24;  // FZ: denormal inputs and results are zero
    __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr));
#endif
}

}  // namespace kalnoz
