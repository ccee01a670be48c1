// The face curve list with the built-in tolerance; see face_curvelist.h.
#include "brep/check/face_curvelist.h"

#include "brep/check/face_curvelist_tol.h"

namespace {

const double kFaceCurvelistTol = 5e-5;

}  // namespace

int make_face_curvelist(gco_data *entries, int num_ents, int face)
{
    return make_face_curvelist_tol(entries, num_ents, face, kFaceCurvelistTol, 1);
}
