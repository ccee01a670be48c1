// Datum features committed through the object interface of the stand-in.
// The stand-in keeps no feature tree: a committed datum is the plain
// object it stands for.
#include "platform/nx_features/nx_open_features.h"

#include "platform/nx_core/nx_model.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_modl.h"

#include <cmath>

namespace nx_open {

namespace {

// Commits datum builders by checking their values and passing them to the UF calls that make a
// fixed datum axis or a coordinate system. Both commits require a display part first, then
// validate, then create, and check turns a UF status into an exception.
void check(int status)
{
    if (status == 0)
        return;
    char message[UF_UI_MAX_STRING_BUFSIZE];
    UF_get_fail_message(status, message);
    throw exception{message, status};
}

void need_display_part()
{
    if (!nx::session().initialized || nx::session().display == nullptr)
        throw exception{"There is no display part", NX_ERR_NO_PART};
}

}  // namespace

tag_t commit(const datum_axis_builder &builder)
{
    need_display_part();
    if (builder.type != 7)
        throw exception{"Datum axis type not supported", NX_ERR_NOT_SUPPORTED};
    double length = std::sqrt(builder.vector[0] * builder.vector[0] + builder.vector[1] * builder.vector[1] +
                              builder.vector[2] * builder.vector[2]);
    // The negated comparison refuses a NaN length as well as zero.
    if (!(length > 0.0))
        throw exception{"Direction of zero length", NX_ERR_BAD_GEOMETRY};
    double end[3];
    // The vector gives only the direction, and end_distance the length: from point (0, 0, 0) with
    // vector (0, 0, 2) and distance 50, the end is (0, 0, 50).
    for (int i = 0; i < 3; i++)
        end[i] = builder.point[i] + builder.vector[i] / length * builder.end_distance;
    tag_t axis = NULL_TAG;
    check(UF_MODL_create_fixed_daxis(builder.point, end, &axis));
    return axis;
}

tag_t commit(const datum_csys_builder &builder)
{
    need_display_part();
    if (!(builder.display_scale > 0.0))
        throw exception{"Bad display scale", NX_ERR_BAD_ARGUMENT};
    // The three axes become the rows of the matrix, X first, which is the layout check_matrix is
    // given to test.
    double m[9] = {builder.x[0], builder.x[1], builder.x[2], builder.y[0], builder.y[1],
                   builder.y[2], builder.z[0], builder.z[1], builder.z[2]};
    if (nx::check_matrix(m) != 0)
        throw exception{"The matrix is not orthonormal and right-handed", NX_ERR_BAD_GEOMETRY};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    // The matrix has to exist as an object first, because the coordinate system is made from its
    // tag.
    check(UF_CSYS_create_matrix(m, &matrix));
    check(UF_CSYS_create_csys(builder.origin, matrix, &csys));
    return csys;
}

}  // namespace nx_open
