// Named 2D symbols of a drawing: the members of one name and drawing
// gathered into one symbol in store order, the case of the name and the
// drawing telling symbols apart, an ellipse turned onto its longer axis, a
// conic too short to draw left out and left for later, the symbol's centre
// and radius, and what a symbol took recorded beside the store, never in it.
#include "tests/catia4_write/write_test.h"

#include "catia4_write/entities/nfig_symbol_writer.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/store/attributes.h"

#include <cmath>

namespace {
int nsw_test_add(test_store &s, int type, void *record, const char *name, int drawing = 1)
{
    const int id = s.add(type, record, 4);
    s.entries[size_t(id)].header->realm = 'd';
    s.entries[size_t(id)].header->realm_id = drawing;
    s.entries[size_t(id)].he_id = 100 + id;
    if (name)
        add_text_attribute(&s.entries[0], id, 11001, "SYMBOL", name);
    return id;
}

void *nsw_point(double x, double y)
{
    return create_point(100, x, y, 0.0);
}

// A conic in the drawing plane (identity placement).
void *nsw_conic(char kind, double x, double y, double major, double minor, double start, double end)
{
    const double vertex[3] = {x, y, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    switch (kind) {
    case 'a':
        return create_conic(200, vertex, major, start, end, orient);
    default:
        return create_conic(204, vertex, 0.0, major, minor, start, end, orient);
    }
}

struct nsw_figure {
    int code;
    std::vector<double> values;
};

std::vector<nsw_figure> nsw_definition(cat_write_state *ws, int element)
{
    const std::string rec = written_record(ws, element);
    const size_t at = sub_record_body(rec, 1), end = sub_record_body(rec, 2) - 8;
    std::vector<nsw_figure> out;
    for (size_t p = at; p < end;) {
        const size_t dw = size_t(be16(rec, p));
        nsw_figure f{uint8_t(rec[p + 2]), {}};
        for (size_t k = 1; k < dw; ++k)
            f.values.push_back(model_double(rec, p + 8 * k));
        out.push_back(f);
        p += dw * 8;
    }
    return out;
}
}  // namespace

TEST_F(CatWriteTest, NamedSymbolsOfADrawing)
{
    test_store s;
    const int a = nsw_test_add(s, POINT, nsw_point(10, 20), "TITLE");
    nsw_test_add(s, POINT, nsw_point(30, 20), "title");
    nsw_test_add(s, POINT, nsw_point(50, 20), "TITLE", 2);
    const int b = nsw_test_add(s, POINT, nsw_point(10, 40), "TITLE");
    nsw_test_add(s, CONIC, nsw_conic('a', 0, 0, 1e-9, 0, 0, 1), "TITLE");
    const int c = nsw_test_add(s, CONIC, nsw_conic('e', 20, 30, 2, 5, 0, 1), "TITLE");
    const int lone = nsw_test_add(s, POINT, nsw_point(-3, 7), "LONE");
    nsw_test_add(s, POINT, nsw_point(0, 0), nullptr);
    std::vector<int32_t> he_ids;
    for (const gco_data &e : s.entries)
        he_ids.push_back(e.he_id);

    nfig_symbol_index index;
    ASSERT_EQ(0, build_nfig_symbol_index(&s.entries[0], int(s.entries.size()), &index));
    EXPECT_EQ(4u, index.members.size());  // TITLE and title of drawing 1, TITLE of drawing 2, LONE

    int symbols = 0, title = 0, single = 0;
    cwf_model m = model("named_symbols.model");
    m.writes = [&](cat_write_state *ws) {
        int model = 1;
        title = ws->next_data_addr;
        EXPECT_EQ(0, wr_nfig_symbol_catia(ws, &model, &s.entries[0], &index, a, &symbols, 1.0));
        // Its members from the first on: the two points and the ellipse;
        // the short arc is left for a later symbol.
        const std::vector<nsw_figure> f = nsw_definition(ws, title);
        EXPECT_EQ(3u, f.size());
        if (f.size() == 3) {
            EXPECT_EQ(80, f[0].code);
            EXPECT_EQ(80, f[1].code);
            EXPECT_EQ(86, f[2].code);
            // The ellipse on its longer axis: 5 by 2, the axis a quarter
            // round forward and the angles a quarter back.
            const double pi = 3.141592653589793;
            EXPECT_NEAR(std::sqrt(1 - 4.0 / 25), f[2].values[0], 1e-12);
            EXPECT_EQ(5, f[2].values[3]);
            EXPECT_NEAR(pi / 2, f[2].values[4], 1e-12);
            EXPECT_NEAR(-pi / 2, f[2].values[5], 1e-12);
            EXPECT_NEAR(1 - pi / 2, f[2].values[6], 1e-12);
        }
        // Centre and radius of the box of the figures: x 10 to 25, y 20 to 40.
        const std::string rec = written_record(ws, title);
        const size_t box = sub_record_body(rec, 2);
        EXPECT_FLOAT_EQ(17.5f, model_float(rec, box, 0));
        EXPECT_FLOAT_EQ(30.0f, model_float(rec, box + 4, 0));
        EXPECT_DOUBLE_EQ(std::hypot(15.0, 20.0) / 2, model_double(rec, box + 8));

        single = ws->next_data_addr;
        EXPECT_EQ(0, wr_nfig_symbol_catia(ws, &model, &s.entries[0], &index, lone, &symbols, 1.0));
        const std::string one = written_record(ws, single);
        const size_t lone_box = sub_record_body(one, 2);
        EXPECT_FLOAT_EQ(-3.0f, model_float(one, lone_box, 0));
        EXPECT_FLOAT_EQ(7.0f, model_float(one, lone_box + 4, 0));
        EXPECT_EQ(0, model_double(one, lone_box + 8));
        return 0;
    };
    cwf_result r = cwf_write_model(m);
    ASSERT_TRUE(r.ok()) << r.writes;
    EXPECT_EQ(2, symbols);
    EXPECT_NE(std::string::npos, progress_text().find("Warning - conic length too small"));
    // Taken: recorded beside the store; the store's entries keep their ids
    // and the taken ones name the symbol's definition.
    for (size_t i = 0; i < s.entries.size(); ++i)
        EXPECT_EQ(he_ids[i], s.entries[i].he_id) << i;
    for (int id : {a, b, c})
        EXPECT_EQ(title, s.entries[size_t(id)].tg_id) << id;
    EXPECT_EQ(single, s.entries[size_t(lone)].tg_id);
    EXPECT_TRUE(index.taken[size_t(a)] && index.taken[size_t(b)] && index.taken[size_t(c)]);
    EXPECT_FALSE(index.taken[size_t(c) - 1]);  // the short arc
    EXPECT_FALSE(index.taken[size_t(a) + 1]);  // "title"
}
