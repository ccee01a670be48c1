// The bound on a store entry's values before its element is written: each
// kind's values that are no number or lie past 1e15 model units are found
// and named by their field, a value on the bound is kept, and an entry the
// dispatch refuses leaves nothing in the model and counts one error.
#include "tests/catia4_write/write_test.h"
#include "tests/support/cat/cat_written_records.h"

#include "catia4_write/entities/element_id_map.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "catia4_write/entities/values_past_model.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_text.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

namespace {

const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// A sound entry of one kind; `spoil` sets one of its values to v.
struct past_case {
    const char *name;
    int type;
    std::function<void *()> make;
    std::function<void(void *, double)> spoil;
    const char *field;  // the field named
};

pcurve *make_curve(void)
{
    // A cubic of four poles (x, y, z relative to the origin, weight), its
    // inner knots 0, 0, 0.5, 1, 1 and the range 0 .. 1.
    const double poles[16] = {0, 0, 0, 1, 1, 2, 0, 1, 3, 2, 0, 1, 4, 0, 0, 1};
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    const double origin[3] = {10, 0, 0}, range[2] = {0, 1};
    return create_pcurve(702, 3, 4, poles, knots, origin, 1, range, 0, 1, 0, 0, 0);
}

dimension2 *make_dimension(void)
{
    dimension2 *d = create_dimension2(-1);
    d->nvals = 1;
    d->value = static_cast<double *>(calloc(1, sizeof(double)));
    d->value[0] = 25.4;
    d->ngraphics = 1;
    d->graphics = static_cast<dim2_graphics **>(calloc(1, sizeof(dim2_graphics *)));
    d->graphics[0] = static_cast<dim2_graphics *>(calloc(1, sizeof(dim2_graphics)));
    d->graphics[0]->sub_type = DIM2_LINE;
    d->graphics[0]->dim_graphics.dim_line = {{0, 0}, {25.4, 0}};
    d->ntext = 1;
    d->text = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
    d->text[0] = create_dim2_text(0);
    d->text[0]->origin[0] = 12.7;
    return d;
}

const past_case past_cases[] = {
    {"point", POINT, [] { return (void *)create_point(100, 1.0, 2.0, 3.0); },
     [](void *r, double v) { static_cast<point *>(r)->y = v; }, "position"},
    {"arc centre", CONIC,
     [] {
         const double c[3] = {5, 5, 0};
         return (void *)create_conic(200, c, 2.0, 0.0, 3.0, identity);
     },
     [](void *r, double v) { static_cast<conic *>(r)->vertex.z = v; }, "centre"},
    {"arc radius", CONIC,
     [] {
         const double c[3] = {5, 5, 0};
         return (void *)create_conic(200, c, 2.0, 0.0, 3.0, identity);
     },
     [](void *r, double v) { static_cast<conic *>(r)->hmajor = v; }, "size"},
    {"arc range", CONIC,
     [] {
         const double c[3] = {5, 5, 0};
         return (void *)create_conic(200, c, 2.0, 0.0, 3.0, identity);
     },
     [](void *r, double v) { static_cast<conic *>(r)->end_angle = v; }, "range"},
    {"polyline", STRING,
     [] {
         const double p[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
         return (void *)create_string(301, 3, p, 304);
     },
     [](void *r, double v) { static_cast<string *>(r)->sections[0].points[7] = v; }, "points"},
    {"curve pole", PCURVE, [] { return (void *)make_curve(); },
     [](void *r, double v) { static_cast<pcurve *>(r)->points[9] = v; }, "poles"},
    {"curve knot", PCURVE, [] { return (void *)make_curve(); },
     [](void *r, double v) { static_cast<pcurve *>(r)->knots[5] = v; }, "knots"},
    {"curve weight", PCURVE, [] { return (void *)make_curve(); },
     [](void *r, double v) { static_cast<pcurve *>(r)->points[7] = v; }, "weights"},
    {"curve origin", PCURVE, [] { return (void *)make_curve(); },
     [](void *r, double v) { static_cast<pcurve *>(r)->origin[1] = v; }, "origin"},
    {"curve range", PCURVE, [] { return (void *)make_curve(); },
     [](void *r, double v) { static_cast<pcurve *>(r)->trim_end = v; }, "range"},
    {"text origin", TEXT, [] { return (void *)create_text(-1); },
     [](void *r, double v) { static_cast<text *>(r)->origin.x = v; }, "origin"},
    {"text height", TEXT, [] { return (void *)create_text(-1); },
     [](void *r, double v) { static_cast<text *>(r)->params.height = v; }, "size"},
    {"dimension value", DIMENSION2, [] { return (void *)make_dimension(); },
     [](void *r, double v) { static_cast<dimension2 *>(r)->value[0] = v; }, "value"},
    {"dimension line", DIMENSION2, [] { return (void *)make_dimension(); },
     [](void *r, double v) { static_cast<dimension2 *>(r)->graphics[0]->dim_graphics.dim_line.end.y = v; }, "line"},
    {"dimension text", DIMENSION2, [] { return (void *)make_dimension(); },
     [](void *r, double v) { static_cast<dimension2 *>(r)->text[0]->origin[2] = v; }, "text origin"},
    {"plane", PLANE,
     [] {
         const double o[3] = {0, 0, 4}, u[3] = {1, 0, 0}, w[3] = {0, 1, 0};
         return (void *)create_plane(2500, 0.0, 0.0, 1.0, 4.0, o, u, w);
     },
     [](void *r, double v) { static_cast<plane *>(r)->org[0] = v; }, "origin"},
    {"axis system", ESPACE, [] { return (void *)create_espace(-1); },
     [](void *r, double v) { static_cast<espace *>(r)->offset[2] = v; }, "origin"},
    {"drawing size", DRAWING, [] { return (void *)create_drawing(-1); },
     [](void *r, double v) { static_cast<drawing *>(r)->extents.max_extent.x = v; }, "extents"},
    {"drawing scale", DRAWING, [] { return (void *)create_drawing(-1); },
     [](void *r, double v) { static_cast<drawing *>(r)->scale = v; }, "scale"},
};

TEST(ValuesPastModel, EachKindNamesTheFieldOfAValueNoModelHolds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double bad[] = {1e300, -1e300, 18446744073709551616.0, 1.000001e15, nan, -inf};
    for (const past_case &c : past_cases) {
        SCOPED_TRACE(c.name);
        test_store store;
        const int sound = store.add(c.type, c.make());
        ASSERT_NE(nullptr, store.at(sound)->entity);
        const char *field = nullptr;
        double value = 0.0;
        EXPECT_EQ(0, cat_entry_past_model(store.at(sound), &field, &value));
        // On the bound (model units) the value is kept.
        const int edge = store.add(c.type, c.make());
        c.spoil(store.at(edge)->entity, -1e15);
        EXPECT_EQ(0, cat_entry_past_model(store.at(edge), &field, &value));
        for (double v : bad) {
            SCOPED_TRACE(v);
            const int id = store.add(c.type, c.make());
            c.spoil(store.at(id)->entity, v);
            field = nullptr;
            ASSERT_EQ(1, cat_entry_past_model(store.at(id), &field, &value));
            EXPECT_STREQ(c.field, field);
            EXPECT_TRUE(std::isnan(v) ? std::isnan(value) : value == v) << value;
        }
    }
}

// Weights are no lengths: a curve whose weights lie more than the bound apart
// is refused however small they are (a weight of 1e-300 beside 1 puts all of
// the curve on the other poles), one on the bound is kept.
TEST(ValuesPastModel, WeightsFurtherApartThanTheBoundAreRefused)
{
    const struct {
        double weight;
        int refused;
    } cases[] = {{1e-15, 0}, {1e-16, 1}, {1e-300, 1}, {0.0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.weight);
        test_store store;
        const int id = store.add(PCURVE, make_curve());
        static_cast<pcurve *>(store.at(id)->entity)->points[11] = c.weight;
        const char *field = nullptr;
        double value = 0.0;
        ASSERT_EQ(c.refused, cat_entry_past_model(store.at(id), &field, &value));
        if (c.refused) {
            EXPECT_STREQ("weight ratio", field);
            EXPECT_FALSE(value <= 1e15) << value;
        }
    }
}

class ValuesPastModelDispatch : public CatWriteTest {
protected:
    void TearDown() override
    {
        free_catia_tgid_map();
        CatWriteTest::TearDown();
    }
};

// The dispatch refuses the entry before its element routine runs: the
// written model holds the sound point and no curve (read from the file's own
// INDEX), and the run counts one error, with the line naming the entry.
TEST_F(ValuesPastModelDispatch, ARefusedEntryWritesNothingAndCountsOneError)
{
    test_store store;
    store.add(POINT, create_point(100, 1.0, 2.0, 3.0), 1);
    const double c[3] = {5, 5, 0};
    const int arc = store.add(CONIC, create_conic(200, c, 2.0, 0.0, 3.0, identity), 1);
    static_cast<conic *>(store.at(arc)->entity)->hmajor = 1e300;
    store.at(arc)->he_id = 4711;
    int written = -1, errors = -1;
    cwf_model m = model("refused.model");
    m.writes = [&](cat_write_state *ws) {
        gco_block block = {store.entries.data(), int32_t(store.entries.size()), int32_t(store.entries.size()), 5};
        cat_entity_pass pass = {};
        pass.mode = CAT_WORKSPACE_MASTER;
        pass.usage_filter = 1;
        int model_number = 1;
        wr_entity_catia(ws, &model_number, &block, &pass, &written, &errors);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    EXPECT_EQ(1, written);
    EXPECT_EQ(1, errors);
    cws_file f;
    ASSERT_EQ(0, cws_read_file(m.path, &f));
    int points = 0, curves = 0;
    for (const cws_entry &e : cws_entries(f)) {
        points += e.type == 1;
        curves += e.type == 3;
    }
    EXPECT_EQ(1, points);
    EXPECT_EQ(0, curves);
    const std::string log = progress_text();
    EXPECT_NE(std::string::npos, log.find("Error - arc value 1e+300 is not finite or lies past any model: gco id 1 ("))
        << log;
    EXPECT_NE(std::string::npos, log.find(" 4711) field size, not written")) << log;
}

}  // namespace
