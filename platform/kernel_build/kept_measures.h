// Inside the kernel stand-in: what the face sheets keep of the curves they
// measured last (a curve's distance off a surface, its sample points and the
// judgements made on them), so that a curve measured as its SP-curve is made
// and again, as a copy, as its sheet is made is searched once.
#ifndef QX_PLATFORM_KERNEL_BUILD_KEPT_MEASURES_H
#define QX_PLATFORM_KERNEL_BUILD_KEPT_MEASURES_H

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

namespace kernel {

// Forgets every kept measure with the curves and surfaces it holds: they are
// the session's objects, and once the session lets its shapes go nothing else
// may keep them alive.
void forget_kept_measures();

// The straight measure of straight_on_surface at its 129 samples alone,
// without the closed forms that stand for them where they are sure (a
// patch's side held by its poles, a curve far off the line at its middle):
// both answer the same, which the tests hold them to.
Handle(Geom2d_Curve) straight_on_surface_sampled(const Handle(Geom_Curve) & c, double f, double l,
                                                 const Handle(Geom_Surface) & s, double tolerance);

}  // namespace kernel

#endif
