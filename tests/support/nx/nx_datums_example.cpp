// The example part of datums and tracelines (nx_datums_example.h).
#include "tests/support/nx/nx_datums_example.h"

#include "platform/nx_geometry/nx_open_datums.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/support/nx/nx_part_builder.h"

#include <vector>

// Builds three objects through nxb_build_part, then adds a datum plane and tracelines by hand
// before saving and closing. The tags come back in row order, so tags[1] is the spline and tags[2]
// the line that the tracelines need. Calls that report by exception have their code turned into
// the returned status.
int nxb_build_datums_example(const std::string &path)
{
    nxb_object cube, spline, line;
    cube.type = NXB_FEATURE;
    cube.feature = "BLOCK";
    cube.values = {0, 0, 0};
    cube.texts = {"10", "10", "10"};
    spline.type = 9, spline.order = 4;
    // Four poles and order 4 need 4 + 4 = 8 knots. The fourfold end knots make the curve start and
    // end on its outer poles, (0, 0, 0) and (50, 0, 0); each pole is x, y, z and weight.
    spline.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    spline.poles = {0, 0, 0, 1, 10, 20, 0, 1, 30, -5, 4, 1, 50, 0, 0, 1};
    line.type = 3;
    line.values = {0, 30, 0, 40, 30, 0};
    std::vector<tag_t> tags;
    int status = nxb_build_part(path, 1, {cube, spline, line}, &tags, false);
    if (status != 0)
        return status;
    const double origin[3] = {0, 0, 20}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG;
    if ((status = UF_MODL_create_fixed_dplane(origin, normal, &plane)) != 0)
        return status;
    try {
        // The border NX displays the plane with: 40 mm square over the cube.
        const double c1[3] = {-15, -15, 20}, c2[3] = {25, -15, 20}, c3[3] = {25, 25, 20}, c4[3] = {-15, 25, 20};
        nx_open::datum_plane_set_corner_points(plane, c1, c2, c3, c4);
        nx_open::create_automatic_traceline(tags[1]);
        nx_open::create_automatic_traceline(tags[2]);
    } catch (const nx_open::exception &x) {
        return x.code;
    }
    if ((status = UF_PART_save()) != 0)
        return status;
    return UF_PART_close_all();
}
