// KALNOZ_ASAN is 1 in a build under AddressSanitizer, whose shadow memory
// takes terabytes of address space: tests that set an address-space limit
// cannot run there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KALNOZ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALNOZ_ASAN 1
#endif
#endif
#ifndef KALNOZ_ASAN
#define KALNOZ_ASAN 0
#endif
