// The painter's loops over a line of quads, built twice, for AVX2 and for
// the baseline, and chosen at run time; the lanes round every operation as
// the scalar code does (no contraction). clang makes the run-time choice
// only where every caller's declaration carries the clones, which g++
// refuses: a clang build (the fuzz build) takes the baseline loops, which
// give the same results; so do the sanitizer builds (the thread sanitizer
// cannot take the clones' resolver).
#pragma once

#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(__clang__)
#define LINE_LANES __attribute__((target_clones("avx2", "default")))
#else
#define LINE_LANES
#endif
