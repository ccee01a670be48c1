// Matrices, coordinate systems and the WCS.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_pmi_calls.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_mtx.h"

#include <cmath>
#include <cstring>

using namespace nx;

// Builds orthonormal 3x3 matrices and keeps them as tagged objects that coordinate systems point
// to. Two directions become nine values here, the matrix creator turns such values into an object,
// and the coordinate system creator joins that object's tag to an origin; the enquiries follow the
// same links back. The creators clear the output tag, fill a Shape and leave its rules to
// create_checked, which sets the tag only on success. The WCS is a single pointer held by the
// part, p->wcs.
extern "C" int UF_MTX3_initialize(const double x_vec[3], const double y_vec[3], double mtx[9])
{
    NX_ENTER("UF_MTX3_initialize");
    if (x_vec == nullptr || y_vec == nullptr || mtx == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (!finite_values(x_vec, 3) || !finite_values(y_vec, 3))
        return NX_ERR_BAD_ARGUMENT;
    double nx_ = std::sqrt(x_vec[0] * x_vec[0] + x_vec[1] * x_vec[1] + x_vec[2] * x_vec[2]);
    // A zero X has no direction, so it must be refused before the divisions by its length.
    if (!(nx_ > 1e-300))
        return NX_ERR_BAD_GEOMETRY;
    double x[3] = {x_vec[0] / nx_, x_vec[1] / nx_, x_vec[2] / nx_};
    double dot = x[0] * y_vec[0] + x[1] * y_vec[1] + x[2] * y_vec[2];
    // Takes from Y its part along X, so X keeps its direction and only Y turns. X (2,0,0) and Y
    // (3,4,0) give x (1,0,0), dot 3 and y (0,4,0), later scaled to (0,1,0).
    double y[3] = {y_vec[0] - dot * x[0], y_vec[1] - dot * x[1], y_vec[2] - dot * x[2]};
    double ny = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
    double ylen = std::sqrt(y_vec[0] * y_vec[0] + y_vec[1] * y_vec[1] + y_vec[2] * y_vec[2]);
    // Y must keep a part of its own length square to X.
    if (!(ny > 1e-12 * ylen) || !(ny > 1e-300))
        return NX_ERR_BAD_GEOMETRY;
    for (int i = 0; i < 3; i++)
        y[i] /= ny;
    mtx[0] = x[0], mtx[1] = x[1], mtx[2] = x[2];
    mtx[3] = y[0], mtx[4] = y[1], mtx[5] = y[2];
    // Z is X cross Y, which keeps the rows right-handed; check_matrix refuses a determinant that
    // is not above 0.
    mtx[6] = x[1] * y[2] - x[2] * y[1];
    mtx[7] = x[2] * y[0] - x[0] * y[2];
    mtx[8] = x[0] * y[1] - x[1] * y[0];
    return 0;
}

extern "C" int UF_CSYS_create_matrix(const double matrix_values[9], tag_t *matrix_id)
{
    NX_ENTER_PART("UF_CSYS_create_matrix", p);
    if (matrix_values == nullptr || matrix_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *matrix_id = NULL_TAG;
    Shape shape;
    shape.type = UF_matrix_type;
    // The rows are stored as given, not normalised: check_matrix refuses them unless they are unit
    // and square within MATRIX_TOLERANCE.
    set_values(shape, matrix_values, 9);
    return create_checked(p, shape, matrix_id);
}

extern "C" int UF_CSYS_ask_matrix_values(tag_t matrix_id, double matrix_values[9])
{
    NX_ENTER_INIT("UF_CSYS_ask_matrix_values");
    if (matrix_values == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = typed_object(matrix_id, UF_matrix_type, &o);
    if (status != 0)
        return status;
    std::memcpy(matrix_values, o->d, 9 * sizeof(double));
    return 0;
}

extern "C" int UF_CSYS_ask_matrix_of_object(tag_t object, tag_t *matrix_id)
{
    NX_ENTER_INIT("UF_CSYS_ask_matrix_of_object");
    if (matrix_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *matrix_id = NULL_TAG;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    // A PMI annotation's matrix is its annotation plane's.
    Object *matrix = o->matrix;
    // The object's own matrix stands unless this call replaces it. Only a positive status is an
    // error here; any other goes on to the null test.
    status = pmi_matrix_object(o, &matrix);
    if (status > 0)
        return status;
    if (matrix == nullptr)
        return NX_ERR_WRONG_TYPE;
    *matrix_id = matrix->tag;
    return 0;
}

extern "C" int UF_CSYS_create_csys(const double csys_origin[3], tag_t matrix_id, tag_t *csys_id)
{
    NX_ENTER_PART("UF_CSYS_create_csys", p);
    if (csys_origin == nullptr || csys_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *csys_id = NULL_TAG;
    Shape shape;
    shape.type = UF_coordinate_system_type;
    int status = matrix_for(p, matrix_id, &shape.matrix);
    if (status != 0)
        return status;
    // The origin is kept as given, not turned by the matrix as an arc's centre is.
    set_values(shape, csys_origin, 3);
    return create_checked(p, shape, csys_id);
}

extern "C" int UF_CSYS_ask_csys_info(tag_t csys_id, tag_t *matrix_id, double csys_origin[3])
{
    NX_ENTER_INIT("UF_CSYS_ask_csys_info");
    if (matrix_id == nullptr || csys_origin == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *matrix_id = NULL_TAG;
    Object *o;
    int status = typed_object(csys_id, UF_coordinate_system_type, &o);
    if (status != 0)
        return status;
    *matrix_id = o->matrix->tag;
    std::memcpy(csys_origin, o->d, 3 * sizeof(double));
    return 0;
}

extern "C" int UF_CSYS_ask_wcs(tag_t *wcs_id)
{
    NX_ENTER_PART("UF_CSYS_ask_wcs", p);
    if (wcs_id == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *wcs_id = p->wcs->tag;
    return 0;
}

extern "C" int UF_CSYS_set_wcs(tag_t wcs_id)
{
    NX_ENTER_PART("UF_CSYS_set_wcs", p);
    Object *o;
    int status = typed_object(wcs_id, UF_coordinate_system_type, &o);
    if (status != 0)
        return status;
    if (o->part != p)
        return NX_ERR_BAD_ARGUMENT;
    // Compared before p->wcs is overwritten, so setting the current WCS again does not call
    // part_changed.
    if (p->wcs != o)
        part_changed(p);
    p->wcs = o;
    return 0;
}
