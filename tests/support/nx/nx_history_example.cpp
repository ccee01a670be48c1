// Test support: the example part of a feature history
// (nx_history_example.h).
#include "tests/support/nx/nx_history_example.h"

#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_blends.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_modl_iset.h"
#include "platform/nx_ugopen/uf_modl_pockets.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cmath>

namespace {

// Makes features one after another in the work part, looking up the faces and edges that each
// needs by bounding box rather than by stored tags. The order is therefore part of the model: an
// edge can be found only after the feature that creates it. Status is passed along so that after a
// failure the remaining steps are skipped while lists are still released. The two build functions
// wrap this in starting the session, making a new part, saving and closing.
char *s(const char *text)
{
    return const_cast<char *>(text);
}

int block(double x, double y, double z, const char *lx, const char *ly, const char *lz, tag_t *feature, tag_t *body)
{
    double corner[3] = {x, y, z};
    char *len[3] = {s(lx), s(ly), s(lz)};
    // UF_NULLSIGN makes the block a body of its own instead of joining it to another. `body` is
    // asked for only when the block was made.
    int status = UF_MODL_create_block1(UF_NULLSIGN, corner, len, feature);
    return status != 0 ? status : UF_MODL_ask_feat_body(*feature, body);
}

// The first face or edge of a body whose box (mm) is flat at `z` and, for
// edges, `width` wide along x.
tag_t flat_at(tag_t body, double z, bool edge, double width)
{
    uf_list_p_t all = nullptr;
    if ((edge ? UF_MODL_ask_body_edges(body, &all) : UF_MODL_ask_body_faces(body, &all)) != 0)
        return NULL_TAG;
    tag_t found = NULL_TAG;
    int n = 0;
    UF_MODL_ask_list_count(all, &n);
    // Stops at the first match; entries whose tag or box cannot be read are passed over.
    for (int i = 0; i < n && found == NULL_TAG; i++) {
        tag_t t = NULL_TAG;
        double box[6];
        if (UF_MODL_ask_list_item(all, i, &t) != 0 || UF_MODL_ask_bounding_box(t, box) != 0)
            continue;
        // Flat means that the lowest and highest z are both `z`. Among the edges at z = 40 on body
        // A, the hole's rim has a box from x = 45 to 55, so width 10 picks it, while the pocket
        // edges are 20 or 0 wide and those of the block 100 or 0.
        if (std::fabs(box[2] - z) < 1e-9 && std::fabs(box[5] - z) < 1e-9 &&  // mm
            (!edge || std::fabs(box[3] - box[0] - width) < 1e-6))
            found = t;
    }
    UF_MODL_delete_list(&all);
    return found;
}

int pocket(tag_t body, double x, double y, double z, const char *l, const char *depth, tag_t *feature)
{
    double at[3] = {x, y, z}, down[3] = {0, 0, -1}, xdir[3] = {1, 0, 0};
    char *len[3] = {s(l), s(l), s(depth)};
    // One size serves as both length and width, so the pocket is square. The face is looked up at
    // each call because the pocket before it has already changed the body.
    return UF_MODL_create_rect_pocket(at, down, xdir, len, s("0"), s("0"), s("0"), flat_at(body, z, false, 0), feature);
}

}  // namespace

int nxb_make_history_features(nxb_history_example *e)
{
    int status = block(0, 0, 0, "100", "60", "40", &e->block, &e->body_a);
    if (status == 0)
        status = pocket(e->body_a, 25, 30, 40, "20", "10", &e->pocket1);
    if (status == 0)
        status = pocket(e->body_a, 75, 30, 40, "20", "10", &e->pocket2);
    // The cylinder starts 5 mm under the block and is 50 long, so it runs from z = -5 to 45 and
    // passes both the bottom at 0 and the top at 40 instead of ending level with them.
    double origin[3] = {50, 30, -5}, up[3] = {0, 0, 1};
    if (status == 0)
        status = UF_MODL_create_cyl1(UF_NEGATIVE, origin, s("50"), s("10"), up, &e->cylinder);
    uf_list_p_t rim = nullptr;
    if (status == 0)
        status = UF_MODL_create_list(&rim);
    // The rim exists only once the cylinder has been subtracted, so this lookup cannot move
    // further up.
    if (status == 0)
        status = UF_MODL_put_list_item(rim, flat_at(e->body_a, 40, true, 10));
    if (status == 0)
        status = UF_MODL_create_blend(s("2"), rim, 0, 0, 0, 0, &e->blend);
    UF_MODL_delete_list(&rim);

    if (status == 0)
        status = block(200, 0, 0, "40", "40", "20", &e->block_b, &e->body_b);
    // The hole lies 10 mm from the centre of the circular set, so the four places are (210, 20),
    // (220, 10), (230, 20) and (220, 30), all inside the block's top.
    double at[3] = {210, 20, 20}, down[3] = {0, 0, -1}, centre[3] = {220, 20, 20};
    if (status == 0)
        status = UF_MODL_create_simple_hole(at, down, s("4"), s("5"), s("0"), flat_at(e->body_b, 20, false, 0),
                                            NULL_TAG, &e->hole);
    uf_list_p_t repeated = nullptr;
    if (status == 0)
        status = UF_MODL_create_list(&repeated);
    if (status == 0)
        status = UF_MODL_put_list_item(repeated, e->hole);
    if (status == 0)
        status = UF_MODL_create_circular_iset(0, centre, up, s("4"), s("90"), repeated, &e->iset);
    UF_MODL_delete_list(&repeated);

    // A mirror set of the hole about x = 240 (its members make no geometry).
    double mirror_at[3] = {240, 0, 0}, x[3] = {1, 0, 0};
    if (status == 0)
        status = UF_MODL_create_fixed_dplane(mirror_at, x, &e->mirror_plane);
    // The set refers to the hole and to the plane, so both must be there first. Mirrored in x =
    // 240, the hole's x = 210 becomes 270.
    if (status == 0)
        status = nx_test_create_feature_set("MIRROR_SET", 1, &e->hole, e->mirror_plane, &e->mirror_set);

    if (status == 0)
        status = block(0, 100, 0, "10", "10", "10", &e->block_c, &e->body_c);
    // The block begins at y = 100, so its middle is (5, 105) and its top is z = 10.
    if (status == 0)
        status = pocket(e->body_c, 5, 105, 10, "4", "2", &e->pocket_c);
    uf_list_p_t suppressed = nullptr;
    if (status == 0)
        status = UF_MODL_create_list(&suppressed);
    if (status == 0)
        status = UF_MODL_put_list_item(suppressed, e->pocket_c);
    // Suppressing keeps the feature in the history but takes its cut away: the body has 1000 mm^3
    // again instead of 1000 - 4 * 4 * 2 = 968.
    if (status == 0)
        status = UF_MODL_suppress_feature(suppressed);
    UF_MODL_delete_list(&suppressed);
    return status;
}

int nxb_build_history_example(const std::string &path)
{
    int status = UF_initialize();
    if (status != 0)
        return status;
    tag_t part = NULL_TAG;
    nxb_history_example e;
    status = UF_PART_new(path.c_str(), 1, &part);
    if (status == 0)
        status = nxb_make_history_features(&e);
    if (status == 0)
        status = UF_PART_save();
    // Closing is done after a failure too, so no part stays loaded. The earlier error wins over
    // the status of closing.
    int closed = UF_PART_close_all();
    return status != 0 ? status : closed;
}

namespace {

// The edge of body b along y at x, z (mm), longer than 1 mm; NULL_TAG when none.
tag_t nxb_edge_along_y(tag_t b, double x, double z)
{
    uf_list_p_t all = nullptr;
    if (UF_MODL_ask_body_edges(b, &all) != 0)
        return NULL_TAG;
    int n = 0;
    UF_MODL_ask_list_count(all, &n);
    tag_t found = NULL_TAG;
    // Goes through all edges, so the last match is returned, unlike flat_at, which takes the
    // first.
    for (int i = 0; i < n; i++) {
        tag_t e = NULL_TAG;
        double box[6];
        UF_MODL_ask_list_item(all, i, &e);
        // Both x limits equal `x` and both z limits equal `z`, which leaves y as the only
        // direction the edge can run in.
        if (UF_MODL_ask_bounding_box(e, box) == 0 && box[4] - box[1] > 1 && std::fabs(box[0] - x) < 1e-9 &&
            std::fabs(box[3] - x) < 1e-9 && std::fabs(box[2] - z) < 1e-9 && std::fabs(box[5] - z) < 1e-9)
            found = e;
    }
    UF_MODL_delete_list(&all);
    return found;
}

}  // namespace

int nxb_build_cliff_blend_example(const std::string &path)
{
    int status = UF_initialize();
    if (status != 0)
        return status;
    tag_t part = NULL_TAG, cube = NULL_TAG, step = NULL_TAG, body = NULL_TAG, blend = NULL_TAG;
    status = UF_PART_new(path.c_str(), 1, &part);
    double origin[3] = {0, 0, 0}, corner[3] = {10, 0, 0};
    char ten[] = "10", six[] = "6";
    char *cube_sizes[3] = {ten, ten, ten}, *step_sizes[3] = {ten, ten, six};
    if (status == 0)
        status = UF_MODL_create_block1(UF_NULLSIGN, origin, cube_sizes, &cube);
    // UF_POSITIVE unites the step with the cube, giving one body that reaches from x = 0 to 20,
    // with its top at z = 10 up to x = 10 and at z = 6 beyond.
    if (status == 0)
        status = UF_MODL_create_block1(UF_POSITIVE, corner, step_sizes, &step);
    if (status == 0)
        status = UF_MODL_ask_feat_body(cube, &body);
    // The edges are looked up after the union because the foot at z = 6 arises only where the step
    // meets the cube's side.
    if (status == 0) {
        UF_MODL_blend_edge_t e = {
            nxb_edge_along_y(body, 10, 10), nxb_edge_along_y(body, 10, 6), nullptr, nullptr, 0, nullptr};
        // The wall between the two edges is only 10 - 6 = 4 mm high, less than the radius, so the
        // rounding cannot end on the wall and has to rest on the foot.
        char radius[] = "6.5";
        UF_MODL_edge_blend_data_t data = {1, 0, 0.01, radius, {0, 0, 0}, 1, &e};
        // If either edge was not found, the blend is not tried and the build ends with a bad
        // argument status.
        status = e.edge == NULL_TAG || e.cliff_edge == NULL_TAG ? NX_ERR_BAD_ARGUMENT
                                                                : UF_MODL_create_edge_blend(&data, &blend);
    }
    if (status == 0)
        status = UF_PART_save();
    int closed = UF_PART_close_all();
    return status != 0 ? status : closed;
}
