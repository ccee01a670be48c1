// Inside the kernel stand-in: the mass properties of a body's shape, face by
// face. A face whose integrands are polynomials or trigonometric
// polynomials of low degree in its parameters (planes, cylinders, cones,
// spheres, tori, surfaces swung or extruded from lines and circles, bounded
// by curves on them that are lines, conics or polynomial pieces) is
// integrated by fixed Gauss rules over its parameter domain, exact to
// rounding; any other face by the library's adaptive rule.
#ifndef QX_PLATFORM_KERNEL_KI_KERNEL_MASS_H
#define QX_PLATFORM_KERNEL_KI_KERNEL_MASS_H

#include <GProp_GProps.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

namespace kernel {

// Relative accuracy asked of the library's adaptive rule on the faces the
// fixed rules do not take.
const double ADAPTIVE_ACCURACY = 1e-12;

// The ten integrals a face adds: the amount, its first moments (x, y, z)
// and its second moments (xx, yy, zz, xy, xz, yz) about the origin, metres.
struct FaceMoments {
    double m[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// Adds the face's volume moments (the solid its face bounds with the
// origin, signed by the face's orientation) and its area moments to the
// sums; false, with nothing added, when the fixed rules cannot take it.
bool fixed_face_moments(const TopoDS_Face &face, FaceMoments *volume, FaceMoments *area);

// Gauss points and weights on [-1, 1] of order n (at most the library's
// largest), made once per order.
struct GaussRule {
    std::vector<double> x, w;
};
const GaussRule &gauss_rule(int n);

// Properties about the origin made of summed moments.
GProp_GProps moments_props(const FaceMoments &sums);

// The volume and the area properties of the faces of a shape (either may
// be null: not computed). A shape under 0.1 mm across is measured on a copy
// scaled up as the check judges it (fitting_scale), the figures scaled back.
void shape_mass(const TopoDS_Shape &shape, GProp_GProps *volume, GProp_GProps *area);

// The volume a closed shape bounds, for its sign: exact on the faces the
// fixed rules take, by the library's fixed rule (no error control) on the
// others.
double fixed_rule_volume(const TopoDS_Shape &shape);

}  // namespace kernel

#endif
