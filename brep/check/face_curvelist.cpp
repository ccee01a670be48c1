// The face curve list with the built-in tolerance; see face_curvelist.h.
#include "brep/check/face_curvelist.h"

#include "brep/check/face_curvelist_tol.h"

#include <climits>

namespace {

const double kFaceCurvelistTol = 5e-5;

}  // namespace

int make_face_curvelist(gco_data *entries, int face)
{
    // The entry count is not passed here: ids are trusted to come from the
    // store, as for every other entry-array service.
    return make_face_curvelist_tol(entries, INT_MAX, face, kFaceCurvelistTol, 1);
}
