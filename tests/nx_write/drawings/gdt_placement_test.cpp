// GD&T records placed before they are written: a size dimension between
// two datums (points, a point and a face in either order, two parallel
// faces) gets its text plane, text 10 below the middle and its dimension
// line only when the datums lie its value apart; a datum label on a
// planar face (also a flat net, which becomes its plane) sits 5 above a
// wide face or 5 beside a tall one, and a label placed before stays.
#include "tests/nx_write/core/session/writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "brep/check/face_curvelist.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/relations.h"
#include "nx_write/drawings/gdt_placement.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

class GdtPlacement : public WriterTest {
protected:
    // A DIMENSION2 of dim_type with one text block of one sub text, its
    // orientation unset, and datums (id, type).
    int add_record(int dim_type, const std::string &text, const std::vector<std::pair<int, int>> &datums, double value)
    {
        dimension2 *d = create_dimension2(0);
        d->dim_type = dim_type;
        Gco_char_block2 *b = make_block(0, 0, 0);
        std::memset(b->orient, 0, sizeof b->orient);
        add_subtext(b, make_subtext(text));
        add_block(d, b);
        d->ndatum = (int)datums.size();
        d->datum = static_cast<dim2_datum **>(calloc(datums.size() + 1, sizeof(dim2_datum *)));
        for (size_t i = 0; i < datums.size(); i++) {
            d->datum[i] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
            d->datum[i]->he_id = datums[i].first;
            d->datum[i]->type = datums[i].second;
        }
        d->nvals = 1;
        d->value = static_cast<double *>(calloc(1, sizeof(double)));
        d->value[0] = value;
        return add(DIMENSION2, d);
    }
    dimension2 *record(int id) { return static_cast<dimension2 *>(store_.gco_data[id].entity); }
    int add_plane(const double org[3], const double u[3], const double v[3])
    {
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        return add(PLANE, create_plane(2500, n[0], n[1], n[2], 0.0, org, u, v));
    }
    int add_vertex(const double p[3]) { return add(VERTEX, create_vertex(2300, p, -1, 0, nullptr)); }
    // A face on the surface bounded by the polygon of the corners (one
    // domain, one straight edge per side); `reversed` uses the last edge
    // against its direction (its curve and vertices run backwards).
    int add_polygon_face(int surface, const std::vector<std::array<double, 3>> &corners, bool reversed = false)
    {
        const int n = (int)corners.size();
        std::vector<int> vertices, edges;
        for (const auto &c : corners)
            vertices.push_back(add_vertex(c.data()));
        int face_id = add(FACE, create_face(2100, -1, surface, 1, n, 1));
        for (int k = 0; k < n; k++) {
            int a = k, b = (k + 1) % n;
            if (reversed && k == n - 1)
                std::swap(a, b);
            int curve = add_line(corners[a].data(), corners[b].data());
            int32_t faces[1] = {face_id}, verts[2] = {vertices[a], vertices[b]};
            edges.push_back(add(EDGE, create_edge(2200, curve, 1, faces, verts)));
        }
        face *f = static_cast<face *>(store_.gco_data[face_id].entity);
        f->nedges[0] = n;
        for (int k = 0; k < n; k++) {
            f->edgeptr[k] = edges[k];
            f->direction[k] = reversed && k == n - 1 ? -1 : 1;
        }
        return face_id;
    }
    void relate(int id, int code, int value)
    {
        if (store_.gco_data[id].relations == nullptr)
            store_.gco_data[id].relations = create_relations(RELATIONS_EMPTY);
        Gco_relation r = {'k', code, value};
        modify_relations(&store_.gco_data[id].relations, RELATIONS_ADD, &r);
    }
    // The text block's orientation columns and origin.
    static void expect_frame(const Gco_char_block2 *b, const double x[3], const double y[3], const double n[3])
    {
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(x[i], b->orient[i][0], 1e-12);
            EXPECT_NEAR(y[i], b->orient[i][1], 1e-12);
            EXPECT_NEAR(n[i], b->orient[i][2], 1e-12);
        }
    }
};

const double X_AXIS[3] = {1, 0, 0}, Y_AXIS[3] = {0, 1, 0}, Z_AXIS[3] = {0, 0, 1};

TEST_F(GdtPlacement, ASizeBetweenTwoPointsGetsItsLineAndTextOnlyWhenTheyLieItsValueApart)
{
    int p = add_point(30, 0, 0), q = add_point(5, 0, 0), same = add_point(5, 0, 0.00001);
    struct Case {
        const char *what;
        int first, second;
        double value;
        int result;
        bool placed;
    };
    const Case cases[] = {
        {"25 apart, value 25.004", p, q, 25.004, 0, true},
        {"25 apart, value 25.02", p, q, 25.02, -1, false},
        {"coincident", q, same, 0.00001, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int id = add_record(0, "\x91", {{c.first, 2}, {c.second, 2}}, c.value);
        EXPECT_EQ(c.result, rebuild_size_dim_graphics(store_.gco_data, id));
        dimension2 *d = record(id);
        if (!c.placed) {
            EXPECT_EQ(0, d->ngraphics);
            EXPECT_EQ(0, d->text[0]->orient[0][0]);
            continue;
        }
        // x from the second point to the first; n = x cross z, y = n cross x.
        const double n[3] = {0, -1, 0};
        expect_frame(d->text[0], X_AXIS, Z_AXIS, n);
        // The middle (17.5, 0, 0) less 10 y, in the text plane's axes (mm).
        EXPECT_NEAR(17.5, d->text[0]->origin[0], 1e-12);
        EXPECT_NEAR(-10, d->text[0]->origin[1], 1e-12);
        EXPECT_NEAR(0, d->text[0]->origin[2], 1e-12);
        ASSERT_EQ(1, d->ngraphics);
        const dim2_graphics *g = d->graphics[0];
        EXPECT_EQ(0, g->type);
        EXPECT_EQ(DIM2_LINE, g->sub_type);
        EXPECT_EQ('y', g->visible);
        EXPECT_EQ(1, g->line_font);
        EXPECT_EQ(1, g->line_density);
        EXPECT_EQ(-1.0, g->line_width);
        EXPECT_NEAR(30, g->dim_graphics.dim_line.start.x, 1e-12);
        EXPECT_NEAR(0, g->dim_graphics.dim_line.start.y, 1e-12);
        EXPECT_NEAR(5, g->dim_graphics.dim_line.end.x, 1e-12);
        EXPECT_NEAR(0, g->dim_graphics.dim_line.end.y, 1e-12);
    }
}

TEST_F(GdtPlacement, APointIsProjectedOntoAFaceInEitherOrderAndParallelFacesMeasureEveryVertex)
{
    const double org[3] = {0, 0, 0}, up[3] = {0, 0, 5};
    int floor = add_plane(org, X_AXIS, Y_AXIS), roof = add_plane(up, X_AXIS, Y_AXIS);
    int bottom = add_polygon_face(floor, {{{0, 0, 0}}, {{4, 0, 0}}, {{4, 2, 0}}}, true);
    int top = add_polygon_face(roof, {{{0, 0, 5}}, {{4, 0, 5}}, {{4, 2, 5}}});
    int tilted = add_plane(up, X_AXIS, std::array<double, 3>{0, 0.995, 0.0998}.data());
    int slanted = add_polygon_face(tilted, {{{0, 0, 5}}, {{4, 0, 5}}, {{4, 2, 5.2}}});
    int p = add_point(1, 2, 7);
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> datums;
        double value;
        int result;
        double x[3];              // the text plane's x axis
        double start[2], end[2];  // the line in the text plane's axes (mm)
    };
    const Case cases[] = {
        // Up from the foot (1, 2, 0): x = (0, 0, 1), y = (1, 0, 0).
        {"point then face", {{p, 2}, {bottom, 9}}, 7, 0, {0, 0, 1}, {7, 1}, {0, 1}},
        {"face then point", {{bottom, 9}, {p, 2}}, 7, 0, {0, 0, 1}, {7, 1}, {0, 1}},
        {"point 7 from the face, value 6", {{p, 2}, {bottom, 9}}, 6, -1, {0, 0, 0}, {0, 0}, {0, 0}},
        // Down from the roof to the floor's last vertex in loop order: its
        // reversed edge starts at (4, 2, 0); x = (0, 0, -1), y = (1, 0, 0).
        {"parallel faces", {{bottom, 9}, {top, 9}}, 5, 0, {0, 0, -1}, {0, 4}, {-5, 4}},
        {"a face not parallel", {{slanted, 9}, {bottom, 9}}, 5, -1, {0, 0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int id = add_record(0, "\x91", c.datums, c.value);
        EXPECT_EQ(c.result, rebuild_size_dim_graphics(store_.gco_data, id));
        dimension2 *d = record(id);
        if (c.result != 0) {
            EXPECT_EQ(0, d->ngraphics);
            continue;
        }
        ASSERT_EQ(1, d->ngraphics);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(c.x[i], d->text[0]->orient[i][0], 1e-12);
        EXPECT_NEAR(1, d->text[0]->orient[0][1], 1e-12);  // y = (1, 0, 0) in every case
        const dim2_line &l = d->graphics[0]->dim_graphics.dim_line;
        EXPECT_NEAR(c.start[0], l.start.x, 1e-9);
        EXPECT_NEAR(c.start[1], l.start.y, 1e-9);
        EXPECT_NEAR(c.end[0], l.end.x, 1e-9);
        EXPECT_NEAR(c.end[1], l.end.y, 1e-9);
    }
    // A record of another kind is left alone.
    int other = add_record(0, "25", {{p, 2}, {bottom, 9}}, 7);
    EXPECT_EQ(0, rebuild_size_dim_graphics(store_.gco_data, other));
    EXPECT_EQ(0, record(other)->ngraphics);
}

TEST_F(GdtPlacement, ADatumLabelSitsAboveAWideFaceAndBesideATallOne)
{
    const double org[3] = {0, 0, 3};
    int surface = add_plane(org, X_AXIS, Y_AXIS);
    int wide = add_polygon_face(surface, {{{0, 0, 3}}, {{40, 0, 3}}, {{40, 10, 3}}, {{0, 10, 3}}});
    int tall = add_polygon_face(surface, {{{0, 0, 3}}, {{10, 0, 3}}, {{10, 40, 3}}, {{0, 40, 3}}});
    // A flat bilinear net 10 x 40 at z = 0, as a reader may leave a plane.
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 40, 0, 1, 10, 40, 0, 1};
    int net = add(PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0));
    int netted = add_polygon_face(net, {{{0, 0, 0}}, {{10, 0, 0}}, {{10, 40, 0}}, {{0, 40, 0}}});
    for (int f : {wide, tall, netted})
        ASSERT_EQ(0, make_face_curvelist(store_.gco_data, store_.num_ents, f));
    struct Case {
        const char *what;
        int face;
        double origin[3];  // in the plane's axes (mm)
    };
    const Case cases[] = {
        {"a wide face", wide, {20, 15, 3}},
        {"a tall face", tall, {15, 20, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int id = add_record(11, "A", {}, 0);
        relate(id, 1022, c.face);
        ASSERT_EQ(0, place_datum_feature_text(store_.gco_data, store_.num_ents, id));
        const Gco_char_block2 *b = record(id)->text[0];
        expect_frame(b, X_AXIS, Y_AXIS, Z_AXIS);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(c.origin[i], b->origin[i], 1e-9) << i;
    }
    // The net becomes its plane in the store, and the label goes beside it.
    int id = add_record(11, "B", {}, 0);
    relate(id, 1022, netted);
    ASSERT_EQ(0, place_datum_feature_text(store_.gco_data, store_.num_ents, id));
    EXPECT_EQ(PLANE, store_.gco_data[net].header->entity_type);
    const Gco_char_block2 *b = record(id)->text[0];
    EXPECT_NEAR(1, std::fabs(b->orient[2][2]), 1e-9);
    // Placed labels, labels on no face, other records stay as they are.
    int placed = add_record(11, "C", {}, 0);
    relate(placed, 1022, wide);
    record(placed)->text[0]->orient[0][0] = 1;
    record(placed)->text[0]->origin[0] = 7;
    int nowhere = add_record(11, "D", {}, 0);
    relate(nowhere, 1022, add_point(0, 0, 0));
    int size = add_record(0, "E", {}, 0);
    relate(size, 1022, wide);
    for (int r : {placed, nowhere, size}) {
        double before[3][3];
        std::memcpy(before, record(r)->text[0]->orient, sizeof before);
        EXPECT_EQ(0, place_datum_feature_text(store_.gco_data, store_.num_ents, r));
        EXPECT_EQ(0, std::memcmp(before, record(r)->text[0]->orient, sizeof before)) << r;
    }
    EXPECT_EQ(7, record(placed)->text[0]->origin[0]);
}

}  // namespace
