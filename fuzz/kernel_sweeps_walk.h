// The walk of the kernel sweeps fuzz target: bytes as a rectangle or a
// tube's ring and a guide of one or two pieces (lines and arcs), swept by
// the kernel stand-in (KF_sweep, KF_make_tube) in a fresh session; every
// answer is taken, a crash or a sanitizer report is a finding.
#ifndef QX_FUZZ_KERNEL_SWEEPS_WALK_H
#define QX_FUZZ_KERNEL_SWEEPS_WALK_H

#include <cstddef>
#include <cstdint>

void sweep_kernel_bytes(const uint8_t *data, size_t size);

#endif
