// Node loops built twice, for plain x86-64 and for AVX2, the program taking
// the widest its processor runs. The build uses no fused multiply-add, so
// each lane rounds exactly as the node-by-node loop. The sanitizer builds
// take the plain loops only: the thread sanitizer's runtime cannot take the
// clones' resolver, which runs before it is set up.
#pragma once

#if defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VORNAK_LANES __attribute__((target_clones("avx2", "default")))
#else
#define VORNAK_LANES
#endif

#if defined(__x86_64__)
// Whether the processor runs AVX2, for the loops written with its
// intrinsics (in functions built for it with the target attribute), which
// also round lane by lane as the plain loops do.
inline bool ProcessorHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
#endif
