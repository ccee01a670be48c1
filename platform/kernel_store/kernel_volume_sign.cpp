// The sign of the volume a closed shape bounds, for the inside-out test of a
// solid: only the sign is asked, so the volume is not integrated to the
// accuracy of a mass enquiry.
//
// The volume is a third of the flux of (P - O) through the faces. Each face's
// flux is integrated as the library's rules do it (across the face in u,
// from its low u bound to each point of its boundary, weighted by dv along
// the boundary), but with few points on each knot span, and twice: with 5
// and with 8 points in each direction. Where the two differ by less than a
// quarter of the finer, the finer's error (far smaller than that difference
// on smooth spans) cannot have changed the sign. O is a vertex of the
// shape, so a tiny body far from the origin is not lost in rounding. Anything
// else (a face without a curve on its surface, an unbounded face, a thin
// body whose two estimates disagree) is measured by the fixed rules of
// kernel_mass.h (exact on elementary and swung faces, the library's fixed
// rule on the others).
#include "platform/kernel_ki/kernel_mass.h"
#include "platform/kernel_store/kernel_occt.h"

#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <cmath>
#include <vector>

using namespace kernel;

namespace {

// Parameter steps below this are no span (the library's own bound).
const double PARAMETER_EPSILON = 1e-12;
// How close the coarse and the fine estimate must be, relative to the fine.
const double AGREEMENT = 0.25;

// The stretches of [a, b] between the knots that lie inside it.
void spans(double a, double b, const TColStd_Array1OfReal &knots, std::vector<double> *cuts)
{
    cuts->clear();
    const double lo = std::min(a, b), hi = std::max(a, b);
    cuts->push_back(lo);
    for (int i = knots.Lower(); i <= knots.Upper(); i++)
        if (knots(i) > lo + PARAMETER_EPSILON && knots(i) < hi - PARAMETER_EPSILON)
            cuts->push_back(knots(i));
    cuts->push_back(hi);
    if (a > b)
        for (size_t i = 0, j = cuts->size() - 1; i < j; i++, j--)
            std::swap((*cuts)[i], (*cuts)[j]);
}

// The flux of (P - O) through one face by both rules; false where the face
// cannot be integrated this way.
bool face_flux(const TopoDS_Face &f, const gp_XYZ &origin, const GaussRule *const rules[2], double flux[2])
{
    TopoDS_Iterator wires(f);
    if (!wires.More())
        return false;  // a face bounded by its surface alone
    BRepGProp_Face face(f);
    double bu1, bu2, bv1, bv2;
    face.Bounds(bu1, bu2, bv1, bv2);
    for (double b : {bu1, bu2, bv1, bv2})
        if (!std::isfinite(b) || Precision::IsInfinite(b))
            return false;
    TColStd_Array1OfReal uknots(1, face.SUIntSubs() + 1);
    face.UKnots(uknots);
    std::vector<double> lcuts, ucuts;
    BRepGProp_Domain domain(f);
    for (; domain.More(); domain.Next()) {
        if (!face.Load(domain.Value()))
            return false;
        TColStd_Array1OfReal lknots(1, face.LIntSubs() + 1);
        face.LKnots(lknots);
        const double l1 = face.FirstParameter(), l2 = face.LastParameter();
        if (!std::isfinite(l1) || !std::isfinite(l2))
            return false;
        if (std::fabs(l2 - l1) <= PARAMETER_EPSILON)
            continue;
        spans(l1, l2, lknots, &lcuts);
        for (size_t s = 0; s + 1 < lcuts.size(); s++) {
            const double lm = 0.5 * (lcuts[s] + lcuts[s + 1]), lr = 0.5 * (lcuts[s + 1] - lcuts[s]);
            for (int k = 0; k < 2; k++) {
                const GaussRule &rule = *rules[k];
                const int n = int(rule.x.size());
                for (int i = 0; i < n; i++) {
                    gp_Pnt2d uv;
                    gp_Vec2d duv;
                    face.D12d(lm + lr * rule.x[i], uv, duv);
                    const double dv = duv.Y() * rule.w[i] * lr;
                    if (std::fabs(dv) < PARAMETER_EPSILON * std::fabs(lr))
                        continue;
                    const double v = std::min(std::max(uv.Y(), bv1), bv2);
                    const double u2 = std::min(std::max(uv.X(), bu1), bu2);
                    if (std::fabs(u2 - bu1) <= PARAMETER_EPSILON)
                        continue;
                    spans(bu1, u2, uknots, &ucuts);
                    double across = 0;
                    for (size_t t = 0; t + 1 < ucuts.size(); t++) {
                        const double um = 0.5 * (ucuts[t] + ucuts[t + 1]), ur = 0.5 * (ucuts[t + 1] - ucuts[t]);
                        double in_u = 0;
                        for (int j = 0; j < n; j++) {
                            gp_Pnt p;
                            gp_Vec normal;
                            face.Normal(um + ur * rule.x[j], v, p, normal);
                            in_u += rule.w[j] * (p.XYZ() - origin).Dot(normal.XYZ());
                        }
                        across += in_u * ur;
                    }
                    flux[k] += across * dv;
                }
            }
        }
    }
    return true;
}

// The quick estimate's sign, or 0 where it cannot tell.
int quick_sign(const TopoDS_Shape &shape)
{
    TopExp_Explorer first(shape, TopAbs_VERTEX);
    if (!first.More())
        return 0;
    const gp_XYZ origin = BRep_Tool::Pnt(TopoDS::Vertex(first.Current())).XYZ();
    const GaussRule *const rules[2] = {&gauss_rule(5), &gauss_rule(8)};
    double flux[2] = {0, 0};
    bool any = false;
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        const TopoDS_Face &f = TopoDS::Face(x.Current());
        if (f.Orientation() != TopAbs_FORWARD && f.Orientation() != TopAbs_REVERSED)
            continue;
        if (!face_flux(f, origin, rules, flux))
            return 0;
        any = true;
    }
    const double coarse = flux[0], fine = flux[1];
    if (!any || !std::isfinite(coarse) || !std::isfinite(fine) || fine == 0)
        return 0;
    if (!(std::fabs(fine - coarse) < AGREEMENT * std::fabs(fine)))
        return 0;
    return fine > 0 ? 1 : -1;
}

}  // namespace

int kernel::quick_volume_sign(const TopoDS_Shape &shape)
{
    return shape.IsNull() ? 0 : quick_sign(shape);
}

int kernel::closed_volume_sign(const TopoDS_Shape &shape)
{
    if (shape.IsNull())
        return 0;
    double volume = 0;
    if (planar_shell_volume(shape, &volume))
        return volume > 0 ? 1 : volume < 0 ? -1 : 0;
    int sign = quick_sign(shape);
    if (sign != 0)
        return sign;
    volume = fixed_rule_volume(shape);
    return volume > 0 ? 1 : volume < 0 ? -1 : 0;
}
