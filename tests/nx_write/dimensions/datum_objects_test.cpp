// The datums of a dimension as objects of an associative NX dimension: the
// datum class, the object check, one candidate put in place and the view
// tags of the objects. Entities carry he_ids apart from their GCO ids, as
// after a read that dropped entries, so a datum found by its GCO id finds
// the wrong entity. Lengths are millimetres, angles degrees.
#include "tests/nx_write/dimensions/dim2_fixture.h"
#include "tests/nx_write/dimensions/dim_writer_fixture.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "nx_write/dimensions/datum_objects.h"
#include "nx_write/dimensions/datum_point_builders.h"
#include "platform/nx_ugopen/uf_curve.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class DatumObjectsTest : public DimWriterTest {
protected:
    void SetUp() override
    {
        DimWriterTest::SetUp();
        // Entries that come before the datums' entities, so that no
        // entity's GCO id equals its he_id.
        add_point(0, 0, 0);
        add_point(0, 0, 0);
    }
    void TearDown() override
    {
        unsetenv("QX_ALLOW_ALL_DATUM_VIEWS");
        DimWriterTest::TearDown();
    }
    // Gives the entry he_id 1000 + id.
    int shifted(int id)
    {
        store_.gco_data[id].he_id = 1000 + id;
        return id;
    }
    int he(int id) const { return store_.gco_data[id].he_id; }
    // A linear dimension of the sub-type with the datums (he_id, type,
    // dim_point) on the drawing.
    int dimension(int dim_type, int sub_type, double value, double angle, const std::vector<dim2_datum> &datums)
    {
        dimension2 *d = valued_dimension2(value);
        d->dim_type = dim_type;
        d->sub_type = sub_type;
        d->dim_angle = angle;
        d->ndatum = (int)datums.size();
        d->datum = datums.empty() ? nullptr : (dim2_datum **)calloc(datums.size(), sizeof(dim2_datum *));
        for (size_t i = 0; i < datums.size(); i++) {
            d->datum[i] = (dim2_datum *)malloc(sizeof(dim2_datum));
            *d->datum[i] = datums[i];
        }
        return add_dim2(d, 'd');
    }
    // A drawing line from the origin at the angle, 10 long.
    int drawing_line(double angle)
    {
        double a = angle * M_PI / 180, p[3] = {0, 0, 0}, q[3] = {10 * std::cos(a), 10 * std::sin(a), 0};
        int id = shifted(add_line(p, q));
        store_.gco_data[id].header->realm = 'd';
        return id;
    }
    // A face on the plane z = 0 and an edge along x at height z.
    void edge_and_face(double z, int *edge_id, int *face_id)
    {
        double p[3] = {0, 0, z}, q[3] = {10, 0, z};
        int curve = shifted(add_line(p, q));
        int surface = shifted(add(PLANE, create_plane(0)));
        const int32_t faces[2] = {-1, -1}, vertices[2] = {-1, -1};
        *edge_id = shifted(add(EDGE, create_edge(2200, curve, 0, faces, vertices)));
        *face_id = shifted(add(FACE, create_face(2100, -1, surface, 0, 0, 1)));
    }
};

// Entities are found by he_id, also after the store grew or an entry's
// he_id changed since the last look-up.
TEST_F(DatumObjectsTest, EntitiesFoundByHeId)
{
    int a = shifted(add_point(1, 0, 0)), b = shifted(add_point(2, 0, 0));
    const gco_data *e = store_.gco_data;
    EXPECT_EQ(a, find_datum_entity(e, store_.num_ents, he(a)));
    EXPECT_EQ(-1, find_datum_entity(e, store_.num_ents, a));
    store_.gco_data[b].he_id = 77;
    EXPECT_EQ(b, find_datum_entity(store_.gco_data, store_.num_ents, 77));
    EXPECT_EQ(-1, find_datum_entity(store_.gco_data, store_.num_ents, 1000 + b));
    int c = shifted(add_point(3, 0, 0));
    EXPECT_EQ(c, find_datum_entity(store_.gco_data, store_.num_ents, he(c)));
    // The first of two entries with one he_id.
    int d = add_point(4, 0, 0);
    store_.gco_data[d].he_id = he(a);
    EXPECT_EQ(a, find_datum_entity(store_.gco_data, store_.num_ents, he(a)));
    EXPECT_EQ(-1, find_datum_entity(store_.gco_data, store_.num_ents, -1));
}

// The class by kind, and for variable-axis dimensions by a third line
// datum at right angles or by an edge end at the value from a face.
TEST_F(DatumObjectsTest, DatumClassByKindAndDatums)
{
    int ninety = drawing_line(90), slanted = drawing_line(45), other = drawing_line(90);
    int arc = shifted(add_arc(0, 0, 5, 0, 90));
    EXPECT_EQ(1, ask_dim2_datum_type(store_.gco_data, store_.num_ents, dimension(0, 0, 20, 0, {})));
    EXPECT_EQ(1, ask_dim2_datum_type(store_.gco_data, store_.num_ents, dimension(0, 5, 20, 0, {})));
    EXPECT_EQ(0, ask_dim2_datum_type(store_.gco_data, store_.num_ents, dimension(0, 6, 20, 0, {})));
    EXPECT_EQ(2, ask_dim2_datum_type(store_.gco_data, store_.num_ents, dimension(2, 0, 30, 0, {})));
    EXPECT_EQ(5, ask_dim2_datum_type(store_.gco_data, store_.num_ents, dimension(8, 0, 20, 0, {})));
    EXPECT_EQ(0, ask_dim2_datum_type(store_.gco_data, store_.num_ents, dimension(5, 0, 20, 0, {})));

    struct Case {
        const char *name;
        int line, third;  // the first datum's entity and the third's
        int expected;
    } cases[] = {
        {"third line the first at 90 degrees", ninety, ninety, 3},
        {"third line the first at 45 degrees", slanted, slanted, 4},
        {"third line shares no entity", ninety, other, 4},
        {"third datum an arc", arc, arc, 4},
    };
    for (const Case &c : cases) {
        int point = shifted(add_point(20, 0, 0));
        int id = dimension(0, 3, 20, 0, {{he(c.line), 0, 3, 0}, {he(point), 0, 2, 0}, {he(c.third), 0, 3, 0}});
        EXPECT_EQ(c.expected, ask_dim2_datum_type(store_.gco_data, store_.num_ents, id)) << c.name;
    }

    struct EdgeCase {
        const char *name;
        double off;  // beyond the value, mm
        bool edge_first;
        int expected;
    } edge_cases[] = {
        {"edge first, 0.0005 off", 0.0005, true, 5},
        {"edge first, 0.002 off", 0.002, true, 1},
        {"face first, 0.0005 off", 0.0005, false, 3},
        {"face first, 0.002 off", 0.002, false, 1},
    };
    for (const EdgeCase &c : edge_cases) {
        int edge_id = -1, face_id = -1;
        edge_and_face(25 + c.off, &edge_id, &face_id);
        dim2_datum e = {he(edge_id), 0, 8, 1}, f = {he(face_id), 0, 9, 0};
        int id = c.edge_first ? dimension(0, 3, 25, 90, {e, f}) : dimension(0, 3, 25, 90, {f, e});
        EXPECT_EQ(c.expected, ask_dim2_datum_type(store_.gco_data, store_.num_ents, id)) << c.name;
    }
}

// A model line is judged as the dimension's view shows it (a front view
// turns z into the drawing's y); without that view it stays as it is. A
// line of more than two points tells nothing.
TEST_F(DatumObjectsTest, LineDirectionOnTheDrawing)
{
    view *front = create_view(0);
    front->number = 3;
    front->scale = {1, 1};
    const double rows[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    memcpy(front->model_to_draw, rows, sizeof rows);
    add(VIEW, front);
    double p[3] = {0, 0, 0}, up[3] = {0, 0, 10}, across[3] = {10, 0, 0};
    int vertical = shifted(add_line(p, up)), horizontal = shifted(add_line(p, across));
    int polyline =
        shifted(add(STRING, create_string(302, 0.0, 0.0, 0.0, 5.0, 0.0, 0.0, 302, 5.0, 0.0, 0.0, 5.0, 5.0, 0.0, 304)));
    gco_data *e = store_.gco_data;
    struct Case {
        const char *name;
        int picture, line;
        double angle;
        int expected;
    } cases[] = {
        {"z line in the front view, dimension along x", 3, vertical, 0, 1},
        {"z line in the front view, dimension along y", 3, vertical, 90, 0},
        {"x line in the front view, dimension along y", 3, horizontal, 90, 1},
        {"x line without view, dimension along x", 9, horizontal, 0, 0},
        {"z line without view, taken as it lies", 9, vertical, 0, 1},
        {"two sections", 3, polyline, 90, 0},
        {"no line", 3, -1, 0, 0},
    };
    for (const Case &c : cases) {
        int id = dimension(0, 3, 10, c.angle, {});
        static_cast<dimension2 *>(store_.gco_data[id].entity)->picture_number = c.picture;
        e = store_.gco_data;
        EXPECT_EQ(c.expected, check_line_datum_direction(e, store_.num_ents, id, c.line)) << c.name;
    }
}

// Only a perpendicular dimension's line object counts, and only when it is
// no point or circle.
TEST_F(DatumObjectsTest, ObjectCheckOfPerpendicularDimensions)
{
    UF_CURVE_line_t l = {{0, 0, 0}, {10, 0, 0}};
    tag_t line = NULL_TAG, point = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    double at[3] = {1, 2, 0};
    ASSERT_EQ(0, UF_CURVE_create_point(at, &point));
    struct Case {
        int datum_class;
        tag_t object;
        int expected, nx_type;
    } cases[] = {
        {3, line, 1, UF_line_type}, {3, point, 0, UF_point_type}, {5, line, 0, UF_line_type},
        {1, line, 0, UF_line_type}, {3, NULL_TAG, 0, -1},
    };
    for (const Case &c : cases) {
        int type = -1;
        EXPECT_EQ(c.expected, check_datum_object_type(c.datum_class, c.object, &type)) << c.datum_class;
        EXPECT_EQ(c.nx_type, type) << c.datum_class;
    }
    EXPECT_NE(std::string::npos, progress().find("datum object tag is NULL_TAG"));
}

// A candidate's tags travel with their own modifiers; types and views stay.
TEST_F(DatumObjectsTest, CandidatePutInPlace)
{
    const dim_datum_candidate list[2] = {{11, 1, 22, 2}, {22, 2, 11, 1}};
    UF_DRF_object_t a, b;
    UF_DRF_init_object_structure(&a);
    UF_DRF_init_object_structure(&b);
    a.object_assoc_type = 1, a.object_view_tag = 7;
    b.object_assoc_type = 3, b.object_view_tag = 8;
    apply_datum_object_cycle(1, list, &a, &b);
    EXPECT_EQ((tag_t)22, a.object_tag);
    EXPECT_EQ(2, a.object_assoc_modifier);
    EXPECT_EQ((tag_t)11, b.object_tag);
    EXPECT_EQ(1, b.object_assoc_modifier);
    EXPECT_EQ(1, a.object_assoc_type);
    EXPECT_EQ(3, b.object_assoc_type);
    EXPECT_EQ((tag_t)7, a.object_view_tag);
    EXPECT_EQ((tag_t)8, b.object_view_tag);
}

// A drawing datum takes the model datums' view; datums of unknown views in
// two views give the dimension up unless every datum view is allowed.
TEST_F(DatumObjectsTest, ViewTagsOfTheObjects)
{
    double p[3] = {0, 0, 0}, q[3] = {10, 0, 0};
    int model = add_line(p, q), drawn = drawing_line(0);
    struct Case {
        const char *name;
        int ids[2];
        tag_t views[2];
        int ndatums;
        bool allow_all;
        int expected;
        tag_t view0_after;
    } cases[] = {
        {"unknown datums in two views", {-1, -1}, {5, 6}, 2, false, -99, 5},
        {"unknown datums, all views allowed", {-1, -1}, {5, 6}, 2, true, 0, 5},
        {"unknown datums in one view", {-1, -1}, {5, 5}, 2, false, 0, 5},
        {"one datum", {-1, -1}, {5, 6}, 1, false, 0, 5},
        {"drawing datum takes the model view", {drawn, model}, {5, 6}, 2, false, 1, 6},
        {"drawing datum already in the model view", {drawn, model}, {6, 6}, 2, false, 2, 6},
        {"two model datums in two views", {model, model}, {5, 6}, 2, false, -99, 5},
    };
    for (const Case &c : cases) {
        if (c.allow_all)
            setenv("QX_ALLOW_ALL_DATUM_VIEWS", "", 1);
        else
            unsetenv("QX_ALLOW_ALL_DATUM_VIEWS");
        UF_DRF_object_t objects[2];
        for (int i = 0; i < 2; i++) {
            UF_DRF_init_object_structure(&objects[i]);
            objects[i].object_view_tag = c.views[i];
        }
        EXPECT_EQ(c.expected, check_datum_views(store_.gco_data, store_.num_ents, -1, c.ids, c.ndatums, objects))
            << c.name;
        EXPECT_EQ(c.view0_after, objects[0].object_view_tag) << c.name;
    }
}

// Datums made objects on the drawing: a point entity at its place, an
// arc's centre turned by the arc's placement, a curve at the parameter in
// the field, an end datum as the entity's own NX object; other datum types
// fill nothing, and a datum naming nothing gives up.
TEST_F(DatumObjectsTest, DatumPointsOnTheDrawing)
{
    auto bits = [](float f) {
        int32_t v;
        memcpy(&v, &f, sizeof v);
        return v;
    };
    int pt = shifted(add_point(3, 4, 0));
    // An arc about (10, 0, 0) of its own frame, the frame turned a quarter
    // about z: its centre lies at (0, 10, 0).
    double vertex[3] = {10, 0, 0}, orient[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    int arc = shifted(add(CONIC, create_conic(200, vertex, 5.0, 0.0, M_PI, orient)));
    double a[3] = {0, 0, 0}, b[3] = {40, 20, 0};
    int line = shifted(add_line(a, b));
    store_.gco_data[line].tg_id = 4242;
    const tag_t sheet = 77;
    struct Case {
        const char *name;
        dim2_datum datum;
        int status, filled;
        double at[3];  // the anchor point, mm
        tag_t own;     // the object's tag when no anchor is made
        int modifier;
    } cases[] = {
        {"point", {he(pt), 0, 2, -1}, 0, 1, {3, 4, 0}, 0, 0},
        {"arc centre", {he(arc), 0, 2, -1}, 0, 1, {0, 10, 0}, 0, 0},
        {"line at 0.25", {he(line), 0, 2, bits(0.25f)}, 0, 1, {10, 5, 0}, 0, 0},
        {"line end 2", {he(line), 0, 1, 2}, 0, 1, {}, 4242, 2},
        {"line as a line datum", {he(line), 0, 3, 1}, 0, 0, {}, 0, 0},
        {"drawing position", {-1, bits(60.0f), 2, bits(50.0f)}, 0, 1, {50, 60, 0}, 0, 0},
        {"drawing position not set", {-1, 1, 2, bits(50.0f)}, -1, 0, {}, 0, 0},
        {"entity not in the store", {99999, 0, 2, 0}, -1, 0, {}, 0, 0},
    };
    for (const Case &c : cases) {
        owned_dim2 d{valued_dimension2(10)};
        d.d->ndatum = 1;
        d.d->datum = (dim2_datum **)calloc(1, sizeof(dim2_datum *));
        d.d->datum[0] = (dim2_datum *)malloc(sizeof(dim2_datum));
        *d.d->datum[0] = c.datum;
        UF_DRF_object_t objects[3];
        for (UF_DRF_object_t &o : objects)
            UF_DRF_init_object_structure(&o);
        int n = 0;
        EXPECT_EQ(c.status, create_datum_points_in_drawing(store_.gco_data, store_.num_ents, sheet, d.d, objects, &n))
            << c.name;
        ASSERT_EQ(c.filled, n) << c.name;
        if (!n)
            continue;
        EXPECT_EQ(sheet, objects[0].object_view_tag) << c.name;
        if (c.own) {
            EXPECT_EQ(c.own, objects[0].object_tag) << c.name;
            EXPECT_EQ(1, objects[0].object_assoc_type) << c.name;
            EXPECT_EQ(c.modifier, objects[0].object_assoc_modifier) << c.name;
            continue;
        }
        EXPECT_EQ(5, objects[0].object_assoc_type) << c.name;
        double got[3] = {};
        ASSERT_EQ(0, UF_CURVE_ask_point_data(objects[0].object_tag, got)) << c.name;
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(c.at[k], got[k], 1e-6) << c.name;
        EXPECT_NEAR(c.at[0], objects[0].assoc_dwg_pos[0], 1e-6) << c.name;
        EXPECT_NEAR(c.at[1], objects[0].assoc_dwg_pos[1], 1e-6) << c.name;
    }
}

}  // namespace
