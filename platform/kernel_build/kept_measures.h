// Inside the kernel stand-in: what the face sheets keep of the curves they
// measured last (a curve's distance off a surface, its sample points and the
// judgements made on them), so that a curve measured as its SP-curve is made
// and again, as a copy, as its sheet is made is searched once.
#ifndef QX_PLATFORM_KERNEL_BUILD_KEPT_MEASURES_H
#define QX_PLATFORM_KERNEL_BUILD_KEPT_MEASURES_H

namespace kernel {

// Forgets every kept measure with the curves and surfaces it holds: they are
// the session's objects, and once the session lets its shapes go nothing else
// may keep them alive.
void forget_kept_measures();

}  // namespace kernel

#endif
