// The sketch, group and feature set example (see nx_sketch_example.h).
#include "tests/support/nx/nx_sketch_example.h"

#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_sets.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_sket_enquiry.h"
#include "tests/support/nx/nx_part_builder.h"

#include <cmath>
#include <cstring>

namespace {

// Builds one open part holding a sketch, nested groups and feature sets, and gathers their tags
// for the caller. nxb_build_part first makes the curves and bodies from a table of rows; the
// sketch is then opened, filled, dimensioned, constrained and closed, and the groups and sets are
// made from the same tags. Later steps use tags from earlier ones, so their order matters. The
// caller's struct is written only after the last modelling step has succeeded.
const double kPi = 3.14159265358979323846;

nxb_object line_row(double x0, double y0, double x1, double y1)
{
    nxb_object r;
    r.type = UF_line_type;
    r.values = {x0, y0, 0, x1, y1, 0};
    return r;
}

nxb_object point_row(double x, double y)
{
    nxb_object r;
    r.type = UF_point_type;
    r.values = {x, y, 0};
    return r;
}

// The order of the objects counts: the first and second are the two ends being measured. The pair
// x, y places the dimension on the sketch plane and does not affect its value.
int dimension(tag_t sketch, int code, std::vector<UF_SKET_dim_object_t> objects, double x, double y, tag_t *made)
{
    const double origin[3] = {x, y, 0};
    return UF_SKET_create_dimensional_constraint(sketch, code, (int)objects.size(), objects.data(), origin, made);
}

// Zeroing the struct first leaves the help point unused unless the caller asks for it, as only the
// point on curve constraint does.
UF_SKET_con_geom_t geom(tag_t tag, int vertex, int help = 0, double hx = 0, double hy = 0)
{
    UF_SKET_con_geom_t g = {};
    g.geom_tag = tag;
    g.vertex_type = vertex;
    g.help_kind = help;
    g.help_point[0] = hx;
    g.help_point[1] = hy;
    return g;
}

}  // namespace

int nxb_build_sketch_example(const std::string &path, nxb_sketch_example *out, bool save)
{
    nxb_sketch_example ex;
    // The position of a row is its identity: the tags come back in this order, and the blend's {9}
    // names the BLOCK at index 9. A row inserted in the middle shifts both the tag indices below
    // and that reference.
    std::vector<nxb_object> rows = {line_row(0, 0, 40, 0),
                                    line_row(40, 0, 40, 20),
                                    line_row(40, 20, 0, 20),
                                    line_row(0, 20, 0, 0),
                                    nxb_object(),
                                    point_row(10, 20),
                                    line_row(100, 0, 110, 0),
                                    line_row(100, 10, 110, 10),
                                    point_row(105, 5),
                                    nxb_feature_row("BLOCK", {200, 0, 0}, {"10", "10", "10"}, {}),
                                    nxb_feature_row("BLEND", {210, 10, 5}, {"2"}, {9}),
                                    nxb_feature_row("CYLINDER", {300, 0, 0, 0, 0, 1}, {"10", "20"}, {})};
    // Row 4 was left empty above and becomes the arc: start and end angle in radians, centre (20,
    // 30, 0), radius 10. Its sweep passes 270 degrees, where it touches (20, 20) on the top line,
    // so the tangent constraint already holds.
    rows[4].type = UF_circle_type;
    rows[4].values = {200 * kPi / 180, 340 * kPi / 180, 20, 30, 0, 10};
    std::vector<tag_t> tags;
    // The final false leaves the part open, since the sketch calls below work on it.
    int status = nxb_build_part(path, 1, rows, &tags, false);
    if (status != 0)
        return status;
    for (int i = 0; i < 4; i++)
        ex.lines[i] = tags[(size_t)i];
    ex.arc = tags[4];
    ex.point = tags[5];
    ex.group_lines[0] = tags[6];
    ex.group_lines[1] = tags[7];
    ex.group_point = tags[8];
    ex.block = tags[9];
    ex.blend = tags[10];
    ex.cylinder = tags[11];
    if ((status = UF_MODL_ask_feat_body(ex.blend, &ex.body)) != 0 ||
        (status = UF_MODL_ask_feat_body(ex.cylinder, &ex.cylinder_body)) != 0)
        return status;

    // The sketch on XY at the origin.
    char name[UF_OBJ_NAME_BUFSIZE] = "SKETCH_000";
    const double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    tag_t open = NULL_TAG;
    if ((status = UF_SKET_initialize_sketch(name, &open)) != 0)
        return status;
    // From here a failure no longer returns at once. Each step runs only while status is 0, so the
    // first error is kept and control still reaches the call that closes the sketch.
    status = UF_SKET_create_sketch(name, 2, plane, nullptr, nullptr, 1, &ex.sketch);
    const tag_t in_sketch[6] = {ex.lines[0], ex.lines[1], ex.lines[2], ex.lines[3], ex.arc, ex.point};
    if (status == 0)
        status = UF_SKET_add_objects(ex.sketch, 6, in_sketch);
    const tag_t bottom = ex.lines[0];
    // The left line runs downwards, so its end is (0, 0); with the right line's start at (40, 0)
    // the distance is 40. In these triples a last value of 1 means the end and 0 the start.
    if (status == 0)
        status = dimension(ex.sketch, 19, {{ex.lines[3], 1, 1}, {ex.lines[1], 1, 0}}, 20, -5, &ex.dimensions[0]);
    if (status == 0)
        status = dimension(ex.sketch, 17, {{ex.arc, 0, 0}}, 30, 30, &ex.dimensions[1]);
    // The arc spans 140 degrees at radius 10, so this length is about 24.43.
    if (status == 0)
        status = dimension(ex.sketch, 36, {{ex.arc, 0, 0}}, 20, 15, &ex.dimensions[2]);
    if (status == 0)
        status = dimension(ex.sketch, 20, {{ex.arc, 2, 0}, {bottom, 1, 0}}, -5, 15, &ex.dimensions[3]);
    // Vertices are numbered differently from the dimension objects: here 1 is the start and 2 the
    // end. Both entries name the corner (40, 0).
    UF_SKET_con_geom_t coincident[2] = {geom(bottom, 2), geom(ex.lines[1], 1)};
    UF_SKET_con_geom_t tangent[2] = {geom(ex.arc, 0), geom(ex.lines[2], 0)};
    // The help point (10, 20) is where the point already lies on the top line.
    UF_SKET_con_geom_t on_curve[2] = {geom(ex.point, 0), geom(ex.lines[2], 0, 1, 10, 20)};
    if (status == 0)
        status = UF_SKET_create_geometric_constraint(ex.sketch, 11, 2, coincident, &ex.constraints[0]);
    if (status == 0)
        status = UF_SKET_create_geometric_constraint(ex.sketch, 16, 2, tangent, &ex.constraints[1]);
    if (status == 0)
        status = UF_SKET_create_geometric_constraint(ex.sketch, 14, 2, on_curve, &ex.constraints[2]);
    // The sketch is closed even after a failed step, and the closing status is reported only when
    // nothing failed before it.
    int closing = UF_SKET_terminate_sketch();
    if (status == 0)
        status = closing;
    if (status != 0)
        return status;
    tag_t part = UF_PART_ask_display_part();
    // The sketch's feature is found by its type name, as creating the sketch gave only the sketch
    // tag. The type string is allocated for the caller on each pass and has to be freed each time.
    for (tag_t f = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG;) {
        char *type = nullptr;
        if (UF_MODL_ask_feat_type(f, &type) == 0 && std::strcmp(type, "SKETCH") == 0)
            ex.sketch_feature = f;
        UF_free(type);
    }

    // A group of two curves, a body and a nested group of a point.
    if ((status = UF_GROUP_create_group(&ex.group_point, 1, &ex.nested_group)) != 0)
        return status;
    // The nested group has to exist by now, because its tag is one of the members.
    const tag_t members[4] = {ex.group_lines[0], ex.group_lines[1], ex.body, ex.nested_group};
    if ((status = UF_GROUP_create_group(members, 4, &ex.group)) != 0 ||
        (status = UF_OBJ_set_name(ex.group, "CURVES")) != 0 ||
        (status = UF_OBJ_set_name(ex.nested_group, "MARKS")) != 0)
        return status;

    // A blanked and an unblanked feature set.
    const tag_t housing[2] = {ex.block, ex.blend};
    if ((status = nx_test_create_feature_set(UF_FEAT_TYPE_FSET, 2, housing, NULL_TAG, &ex.blanked_set)) != 0 ||
        (status = nx_test_create_feature_set(UF_FEAT_TYPE_FSET, 1, &ex.cylinder, NULL_TAG, &ex.unblanked_set)) != 0 ||
        (status = UF_OBJ_set_name(ex.blanked_set, "HOUSING")) != 0 ||
        (status = UF_OBJ_set_name(ex.unblanked_set, "SHAFT")) != 0 ||
        (status = UF_OBJ_set_blank_status(ex.blanked_set, UF_OBJ_BLANKED)) != 0)
        return status;
    if (out != nullptr)
        *out = ex;
    // The part stays loaded whether or not it is saved, so the tags in out remain usable.
    return save ? UF_PART_save() : 0;
}
