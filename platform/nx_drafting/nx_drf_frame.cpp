// The annotation frame of a drafting object or PMI annotation: a new matrix
// for it, which lays its runs and texts out again in the new plane about
// its origin.
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_pmi_drafting.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_csys.h"

using namespace nx;

extern "C" int UF_CSYS_edit_matrix_of_object(tag_t object, tag_t matrix_id)
{
    NX_ENTER_INIT("UF_CSYS_edit_matrix_of_object");
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    // A PMI annotation's matrix is its annotation plane's: asking for it
    // makes it.
    Object *own = o->matrix;
    const int asked = pmi_matrix_object(o, &own);
    if (asked > 0)
        return asked;
    const bool pmi = asked == 0;
    Note *note = note_of(o);
    if (!pmi && (note == nullptr || o->matrix == nullptr))
        return o->matrix != nullptr ? NX_ERR_NOT_SUPPORTED : NX_ERR_WRONG_TYPE;
    Object *matrix;
    status = typed_object(matrix_id, MATRIX_TYPE, &matrix);
    if (status != 0)
        return status;
    if (matrix->part != o->part)
        return NX_ERR_BAD_ARGUMENT;
    if (pmi)
        return matrix == own ? 0 : pmi_edit_matrix(o, matrix);
    if (matrix == o->matrix)
        return 0;
    // A crosshatch's boundaries lie in its plane: a new plane would leave
    // its members behind.
    if (note->hatch)
        return NX_ERR_NOT_SUPPORTED;
    Object *old = o->matrix;
    set_matrix(o, matrix);
    status = build_runs(o, *note);
    if (status != 0) {
        set_matrix(o, old);
        build_runs(o, *note);
        return status;
    }
    part_changed(o->part);
    return 0;
}
