// The lanes of doubles side by side that the processor has, found once a
// run: 8 with AVX-512, 4 with AVX, else 2 (the pairs every x86-64 has). The
// wider paths compute each lane as the pairs compute it, so that every
// processor gives the same values.
#ifndef QX_GEOMETRY_KERNELS_LANE_WIDTH_H
#define QX_GEOMETRY_KERNELS_LANE_WIDTH_H

int lane_width();

// A function of eight lanes that keeps each product and sum apart (no fused
// multiply-add, which the wider lanes' instructions would otherwise offer):
// GCC by this attribute, clang builds by -ffp-contract=off throughout.
#if defined(__clang__)
#define OCTETS_UNFUSED __attribute__((target("avx512f")))
#else
#define OCTETS_UNFUSED __attribute__((target("avx512f"), optimize("fp-contract=off")))
#endif

#endif
