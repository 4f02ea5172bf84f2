#pragma once

// QV_WIDER_COPY before a function with loops that vectorise: besides the copy for any x86-64,
// the compiler makes copies for AVX-512 and AVX2, and the one the processor can run is chosen
// when the program is loaded. Every copy must give the same bits: keep products unfused
// (-ffp-contract=off) and sums in a fixed order.
//
// The choice is made by a resolver that runs while the program is loaded, before
// ThreadSanitizer's runtime is ready; a ThreadSanitizer build keeps the one copy.
#if defined(__SANITIZE_THREAD__)
#define QV_WIDER_COPY
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QV_WIDER_COPY
#endif
#endif
#ifndef QV_WIDER_COPY
#define QV_WIDER_COPY __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
