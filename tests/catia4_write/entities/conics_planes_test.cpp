// Planes and conics: the plane element in its named, identifier-display
// and face-support forms; the conic elements with their support plane and
// exact-solid copies; the conic writer's angles, turns and parameters; and
// planes and conics in tilted planes read back by the project's reader.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/reader_services.h"
#include "catia4_write/elements/conic_elements.h"
#include "catia4_write/elements/plane_elements.h"
#include "catia4_write/entities/conic_writer.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_quadric.h"
#include "geometry/entity_ops/curve_eval.h"

#include <cmath>

namespace {
// A placement tilted about x by 30 degrees and about z by 20, as rows.
void tilted(double orient[9])
{
    // 30 and 20 degrees. With both turns no axis of the conic's plane lies along a model axis
    // except by chance of its own angles, so exchanged rows or columns show up in the points.
    double a = M_PI / 6, b = M_PI / 9;
    double rx[9] = {1, 0, 0, 0, std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a)};
    double rz[9] = {std::cos(b), -std::sin(b), 0, std::sin(b), std::cos(b), 0, 0, 0, 1};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The caller passes an uninitialised array, so each cell is cleared before the sum of
            // rz times rx is gathered in it.
            orient[3 * i + j] = 0;
            for (int k = 0; k < 3; ++k)
                orient[3 * i + j] += rz[3 * i + k] * rx[3 * k + j];
        }
}

// Builds a conic in the tilted placement. `major` is the radius of an arc, `minor` is ignored for
// arcs and parabolas and `theta` for arcs; a letter other than a, e or p gives a hyperbola. Angles
// are in radians. The caller must free the result or hand it to a store.
conic *make_conic(char type, double major, double minor, double theta, double start, double end, const double vertex[3])
{
    double orient[9];
    tilted(orient);
    switch (type) {
    case 'a':
        return create_conic(200, vertex, major, start, end, orient);
    case 'e':
        return create_conic(204, vertex, theta, major, minor, start, end, orient);
    case 'p':
        return create_conic(208, vertex, theta, major, start, end, orient);
    default:
        return create_conic(206, vertex, theta, major, minor, start, end, orient);
    }
}

// Points of a conic at n parameters evenly spread over its own range.
std::vector<double> points_of(const conic *c, int n)
{
    // `n` must be at least 2, as the step divides by n - 1. The first and last points are the
    // conic's own ends, so two conics match point by point only if they also run the same way.
    std::vector<double> t(static_cast<size_t>(n));
    std::vector<double> p(static_cast<size_t>(3 * n));
    for (int i = 0; i < n; ++i)
        t[size_t(i)] = c->start_angle + (c->end_angle - c->start_angle) * i / (n - 1);
    eval_conic(c, n, t.data(), 0, p.data());
    return p;
}
}  // namespace

TEST_F(CatWriteTest, PlaneElementsInTheirForms)
{
    // The first three fields of a case are what is set before the call, the other five what must
    // be found after it: record size in bytes, number of sub-blocks, entry subtype, the chain that
    // grows, and whether the plane identifier counter advances.
    cwf_model m = model("p.model");
    m.writes = [](cat_write_state *ws) {
        int model = 1, ier = 0;
        const double o[3] = {1, 2, 3}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        struct {
            int form_slot, plane_ids, mode, size, subs, subtype, row, counted;
        } cases[] = {
            {0, 0, 0, 112, 2, 1, 1, 1},
            {0, 1, 0, 160, 3, 1, 1, 1},
            {-1, 0, 0, 96, 1, 24, 0, 0},
            {0, 0, 3, 96, 1, 24, 0, 1},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(c.form_slot) + " " + std::to_string(c.plane_ids) + " " +
                         std::to_string(c.mode));
            // Both options are read from the state, so every case sets both and inherits nothing
            // from the case before it.
            ws->opts.plane_ids = c.plane_ids;
            ws->opts.solide_mode = c.mode;
            // Counter and chain ends are noted before the call, since the checks are on how far
            // one call moves them and not on their absolute values.
            int counter = ws->ident_counters[CAT_ID_PLN], rows[2] = {ws->chains[0].last, ws->chains[1].last};
            // The first slot is input as well as output: 0 asks for the named plane and -1 for the
            // support form, subtype 24.
            int ids[2] = {c.form_slot, -7};
            // The next free index address is where the call will put its entry, so it has to be
            // taken beforehand.
            int entry = ws->next_index_addr;
            cat_create_plane(ws, &model, o, u, v, ids, &ier);
            EXPECT_EQ(0, ier);
            // In mode 3 the plane's address comes back in the second slot, otherwise in the first.
            int element = c.mode == 3 ? ids[1] : ids[0];
            std::string r = written_record(ws, element);
            EXPECT_EQ(c.size, int(r.size()));
            EXPECT_EQ(c.subs, be16(r, 10));
            std::string e = written_entry(ws, entry);
            EXPECT_EQ(4, uint8_t(e[4]));
            EXPECT_EQ(c.subtype, uint8_t(e[5]));
            EXPECT_EQ(counter + c.counted, ws->ident_counters[CAT_ID_PLN]);
            EXPECT_EQ(rows[c.row] + 1, ws->chains[c.row].last);
            // The identifier display adds 48 bytes to the plain record (160 against 112), so its
            // sub-block starts at byte 112. The stored bytes are compared, which demands the same
            // value to the last bit.
            if (c.plane_ids) {
                // The identifier display repeats the origin as stored.
                EXPECT_EQ(r.substr(32 + 8, 8), r.substr(112 + 16, 8));
                EXPECT_EQ(r.substr(32 + 32, 8), r.substr(112 + 24, 8));
            }
            if (c.subtype == 24) {
                EXPECT_EQ(0x41, uint8_t(e[12]));
            }
        }
        ws->opts.plane_ids = 0;
        ws->opts.solide_mode = 0;
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    // A count of zero must leave the array untouched.
    double a[1] = {1.0};
    swap_cat_double_array(a, 0);
    EXPECT_EQ(1.0, a[0]);
}

TEST_F(CatWriteTest, ConicElementsAndTheirSupportPlane)
{
    // All the cases share one state and run in order, so each takes the current addresses again
    // before its call and finds its own entries relative to them.
    cwf_model m = model("c.model");
    m.writes = [](cat_write_state *ws) {
        int model = 1, ier = 0, ids[2] = {0, 0};
        const double c[3] = {5, 6, 0};
        // Puts the same nine numbers back before every create call, so that no case depends on
        // what an earlier call left in the array.
        auto axes = [](double out[9]) {
            const double a[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
            memcpy(out, a, sizeof a);
        };
        // A full circle of radius 10: plane 12 + 5, curve 4 + 6, geometry
        // 10 + 8 double words.
        double ax[9], r = 10, s = 0, e = 360;
        axes(ax);
        int data = ws->next_data_addr, index = ws->next_index_addr;
        cat_create_arc(ws, &model, ax, c, &r, &s, &e, ids, &ier);
        EXPECT_EQ(0, ier);
        // Data addresses count double words: 12 + 4 + 10 = 26 for plane, curve and geometry. The
        // index grows by 5 + 6 + 8 = 19 in the same way.
        EXPECT_EQ(12 + 4 + 10, ws->next_data_addr - data);
        EXPECT_EQ(5 + 6 + 8, ws->next_index_addr - index);
        std::string plane = written_entry(ws, index);
        EXPECT_EQ(24, uint8_t(plane[5]));
        EXPECT_EQ(0x01, uint8_t(plane[12]));
        EXPECT_EQ(1, be16(plane, 34));  // referenced once
        // 5 for the plane's entry and 6 for the curve's lead to the geometry entry at index + 11;
        // the cases below use the same offset.
        std::string g = written_entry(ws, index + 11);
        EXPECT_EQ(248, uint8_t(g[4]));
        EXPECT_EQ(3, uint8_t(g[5]));
        // The geometry entry points back to its support plane: the low bits of this word are the
        // plane's index address.
        EXPECT_EQ(0x18000000 | index, be32(g, 56));
        // The word at byte 20 of an entry is the data address of its record.
        std::string gr = written_record(ws, be32(g, 20));
        EXPECT_EQ(1, be16(gr, 8));
        // The geometry's doubles start at byte 24. Number 5 (24 + 40) is the start angle and
        // number 6 (24 + 48) the end, in radians, so a full circle runs from 0 to 2 pi.
        EXPECT_EQ(0.0, model_double(gr, 24 + 40));
        EXPECT_NEAR(2 * M_PI, model_double(gr, 24 + 48), 1e-15);
        EXPECT_EQ(5.0, model_double(gr, 24 + 8));

        // Arcs through several turns, with a pending portion.
        struct {
            // Given degrees, then the expected degrees, then the portion before and after. 400 to
            // 500 drops one turn to 40 to 140 and its portion drops 2 pi with it; -30 to 60 gains
            // one and ends at 420, past a full turn. The empty portion 0, 0 stays as it is.
            double start, end, g5, g6, portion[2], moved[2];
        } arcs[] = {
            {400, 500, 40, 140, {7.0, 8.0}, {7.0 - 2 * M_PI, 8.0 - 2 * M_PI}},
            {-30, 60, 330, 420, {0, 0}, {0, 0}},
        };
        for (const auto &a : arcs) {
            // The pending portion is handed over through the state, not as an argument: a 32-byte
            // list with the two limits as doubles from byte 16.
            ws->crv_vis_list = static_cast<unsigned char *>(calloc(1, 32));
            ws->crv_vis_size = 32;
            memcpy(ws->crv_vis_list + 16, a.portion, 16);
            axes(ax);
            double start = a.start, end = a.end;
            index = ws->next_index_addr;
            cat_create_arc(ws, &model, ax, c, &r, &start, &end, ids, &ier);
            gr = written_record(ws, be32(written_entry(ws, index + 11), 20));
            EXPECT_NEAR(a.g5 * M_PI / 180, model_double(gr, 24 + 40), 1e-13);
            EXPECT_NEAR(a.g6 * M_PI / 180, model_double(gr, 24 + 48), 1e-13);
            // With a portion pending the record has a second sub-block. It starts at byte 80,
            // after the seven doubles from byte 24 (24 + 56), and the list lies 8 bytes into it,
            // which puts the limits at 80 + 8 + 16 and 80 + 8 + 24.
            EXPECT_EQ(2, be16(gr, 10));
            EXPECT_NEAR(a.moved[0], model_double(gr, 80 + 8 + 16), 1e-13);
            EXPECT_NEAR(a.moved[1], model_double(gr, 80 + 8 + 24), 1e-13);
        }

        // An ellipse's portion is cut to the ellipse and snapped onto its ends.
        ws->crv_vis_list = static_cast<unsigned char *>(calloc(1, 32));
        ws->crv_vis_size = 32;
        // Wider than the half ellipse at both ends: -1 is below 0 and 4 is above pi. The limits
        // are then compared exactly, since snapped ends must equal the ellipse's own and not just
        // lie near them.
        const double wide[2] = {-1.0, 4.0};
        memcpy(ws->crv_vis_list + 16, wide, 16);
        axes(ax);
        double major = 4, minor = 2, theta = 0, es = 0, ee = 180;
        index = ws->next_index_addr;
        cat_create_ellipse(ws, &model, ax, c, &major, &minor, &theta, &es, &ee, ids, &ier);
        gr = written_record(ws, be32(written_entry(ws, index + 11), 20));
        // The first double is the eccentricity: for half axes 4 and 2, the root of 1 - (2 / 4)^2 =
        // 0.75.
        EXPECT_NEAR(std::sqrt(0.75), model_double(gr, 24), 1e-15);
        EXPECT_EQ(0.0, model_double(gr, 80 + 8 + 16));
        EXPECT_EQ(M_PI, model_double(gr, 80 + 8 + 24));

        // Exact-solid mode 2: the plane is referenced twice; the hyperbola's
        // copy in mode 3 keeps the current colour and row 1.
        ws->opts.solide_mode = 2;
        axes(ax);
        index = ws->next_index_addr;
        double p = 2, u1 = -1, u2 = 1;
        cat_create_parabola(ws, &model, ax, c, &p, &theta, &u1, &u2, ids, &ier);
        EXPECT_EQ(0, ier);
        EXPECT_EQ(2, be16(written_entry(ws, index), 34));
        // One plane of 5, then curve and geometry twice: 5 + 2 * 14 = 33. The plane is shared by
        // both copies and not written again.
        EXPECT_EQ(5 + 2 * (6 + 8), ws->next_index_addr - index);
        ws->opts.solide_mode = 3;
        ws->cur_colour = 4;
        // Chain 4 is watched along with chain 1 because the current colour is now 4: both new
        // elements must go to chain 1 and none to the chain with the colour's number.
        int row1 = ws->chains[1].last, row4 = ws->chains[4].last;
        axes(ax);
        index = ws->next_index_addr;
        // The asymptote angle in degrees fixes the eccentricity, 1 / cos 45 = root of 2, checked
        // below.
        double asym = 45;
        cat_create_hyperbola(ws, &model, ax, c, &p, &asym, &theta, &u1, &u2, ids, &ier);
        // The curve's entry follows the plane's 5, hence index + 5.
        std::string owner = written_entry(ws, index + 5);
        EXPECT_EQ(0x80, uint8_t(owner[12]) & 0x80);
        EXPECT_EQ(3, uint8_t(owner[13]));
        EXPECT_EQ(row1 + 2, ws->chains[1].last);
        EXPECT_EQ(row4, ws->chains[4].last);
        EXPECT_NEAR(std::sqrt(2.0), model_double(written_record(ws, be32(written_entry(ws, index + 11), 20)), 24),
                    1e-15);
        ws->opts.solide_mode = 0;
        ws->cur_colour = 0;
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
}

// Needs no model or state, as make_cat_conic_args just turns a conic record into the arguments of
// the element routines: degrees for arcs and ellipses, the curve's own parameter for parabolas and
// hyperbolas.
TEST(ConicArgs, AnglesTurnsAndParameters)
{
    const double v[3] = {1, 2, 0};
    struct {
        char type;
        double major, minor, theta, start, end;
        // Arcs are moved by a whole turn: 7 rad is 401.07 degrees and becomes 41.07, -0.5 rad
        // becomes 331.35, but a start of exactly 2 pi stays 360. An ellipse of 3 by 5 has its axes
        // exchanged, so theta gains 90 degrees and both ends lose 90. The parabola of major 2
        // halves its range and turns it round: -4 to 6 gives -3 to 2, which the even range -4 to 4
        // could not show. The hyperbola's 0.5 becomes asinh(tan 0.5), about 0.522.
        double a_major, a_theta, a_start, a_end;
    } cases[] = {
        {'a', 1, 0, 0, 7.0, 8.0, 1, 0, 7.0 * 180 / M_PI - 360, 8.0 * 180 / M_PI - 360},
        {'a', 1, 0, 0, -0.5, 0.5, 1, 0, -0.5 * 180 / M_PI + 360, 0.5 * 180 / M_PI + 360},
        {'a', 1, 0, 0, 2 * M_PI + 0.1, 2 * M_PI + 1, 1, 0, 0.1 * 180 / M_PI, 180 / M_PI},
        {'a', 1, 0, 0, 2 * M_PI, 2 * M_PI + 1, 1, 0, 360, 360 + 180 / M_PI},
        {'e', 3, 5, 0.5, 0, 1, 5, 0.5 * 180 / M_PI + 90, -90, 180 / M_PI - 90},
        {'p', 2, 0, 0, -4, 4, 2, 0, -2, 2},
        {'p', 2, 0, 0, -4, 6, 2, 0, -3, 2},
        {'h', 2, 2, 0, 0, 0.5, 2, 0, 0, std::asinh(std::tan(0.5))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " " + std::to_string(c.start));
        conic *k = make_conic(c.type, c.major, c.minor, c.theta, c.start, c.end, v);
        cat_conic_args a;
        make_cat_conic_args(k, &a);
        EXPECT_DOUBLE_EQ(c.a_major, a.major);
        EXPECT_NEAR(c.a_theta, a.theta_deg, 1e-12);
        EXPECT_NEAR(c.a_start, a.start, 1e-12);
        EXPECT_NEAR(c.a_end, a.end, 1e-12);
        if (c.type == 'h') {
            EXPECT_NEAR(45.0, a.asymptote_deg, 1e-12);
        }
        // These conics are not put in a store, so the loop frees each one itself.
        free_conic(&k);
    }
}

TEST_F(CatWriteTest, ConicsAndPlanesReadBackInBothForms)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        test_store store;
        const double v[3] = {12.5, -3.25, 7.0};
        std::vector<int> ids;
        // The third argument of add is the layer and 'n' makes an entity hidden; both are checked
        // after reading back. The shapes cover a full circle, arcs beyond one turn and across
        // zero, and an ellipse with either axis the longer.
        ids.push_back(store.add(CONIC, make_conic('a', 10, 0, 0, 0, 2 * M_PI, v), 5));
        ids.push_back(store.add(CONIC, make_conic('a', 4, 0, 0, 400 * M_PI / 180, 500 * M_PI / 180, v), 6, 'n'));
        ids.push_back(store.add(CONIC, make_conic('a', 4, 0, 0, -30 * M_PI / 180, 60 * M_PI / 180, v), 6));
        ids.push_back(store.add(CONIC, make_conic('a', 2, 0, 0, 7.0, 8.0, v), 7));
        ids.push_back(store.add(CONIC, make_conic('e', 8, 3, 0.3, 0.2, 2.5, v), 8));
        ids.push_back(store.add(CONIC, make_conic('e', 3, 8, 0.3, 0.2, 2.5, v), 8));
        ids.push_back(store.add(CONIC, make_conic('p', 2, 0, 0.4, -4, 4, v), 9));
        ids.push_back(store.add(CONIC, make_conic('h', 2, 1.5, 0.1, -0.8, 0.6, v), 10));
        cwf_model m = model("k.model", mvs);
        // Filled in the order of `ids`, since the read-back loop pairs the two by position.
        std::vector<int> elements;
        int named = 0, shown_ids = 0;
        m.writes = [&](cat_write_state *ws) {
            int model = 1;
            for (int id : ids) {
                int element = 0;
                const conic *c = static_cast<const conic *>(store.at(id)->entity);
                // The conic's own letter picks the writer, with the hyperbola as the remaining
                // case.
                int r = c->type == 'a'   ? wr_arc_catia(ws, &model, store.at(id), &element)
                        : c->type == 'e' ? wr_ellipse_catia(ws, &model, store.at(id), &element)
                        : c->type == 'p' ? wr_parabola_catia(ws, &model, store.at(id), &element)
                                         : wr_hyperbola_catia(ws, &model, store.at(id), &element);
                if (r != 0)
                    return r;
                elements.push_back(element);
            }
            // A named plane and one with its identifier displayed, hidden.
            const double o[3] = {1, 2, 3}, u[3] = {0, 0, 1}, w[3] = {std::sqrt(0.5), std::sqrt(0.5), 0};
            int pids[2] = {0, 0}, ier = 0, hidden = 0;
            cat_create_plane(ws, &model, o, u, w, pids, &ier);
            named = pids[0];
            ws->opts.plane_ids = 1;
            // The first call left the new plane's address in this slot. It must be 0 again, as the
            // slot selects the form on the way in.
            pids[0] = 0;
            // The directions are exchanged so that the two planes can be told apart: the first
            // reads back with u = (0, 0, 1), the second with u = (0.707, 0.707, 0).
            cat_create_plane(ws, &model, o, w, u, pids, &ier);
            shown_ids = pids[0];
            set_cat_show(ws, &model, &shown_ids, &hidden, &ier);
            return ier;
        };
        cwf_result r = cwf_write_model(m);
        ASSERT_TRUE(r.ok()) << r.writes;
        // The reader works on the model opened here, so this has to follow the finished write and
        // come before any read-back.
        ASSERT_EQ(0, open_model(m.path));
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(i);
            gco_data e;
            ASSERT_EQ(0, read_back_entity(elements[i], &e));
            ASSERT_EQ(CONIC, e.header->entity_type);
            const conic *src = static_cast<const conic *>(store.at(ids[i])->entity);
            const conic *back = static_cast<const conic *>(e.entity);
            // Points are compared, not the fields, because the writer may store other numbers for
            // the same curve, such as angles moved by a turn or exchanged ellipse axes.
            std::vector<double> want = points_of(src, 16), got = points_of(back, 16);
            // The tolerance grows with the coordinate: 1e-9 near zero, about 1.35e-8 at 12.5.
            for (size_t k = 0; k < want.size(); ++k)
                EXPECT_NEAR(want[k], got[k], 1e-9 * (1 + std::fabs(want[k]))) << k;
            // `back` points into this entity, so it may be freed only after its points have been
            // taken.
            free_read_back(&e);
            int layer = -1, st = 0;
            cirlay(0, elements[i], &layer, &st);
            EXPECT_EQ(store.at(ids[i])->header->layer_number, layer);
            // Starts at -1, which is neither shown nor hidden, so a value left unset fails the
            // check.
            int show = -1, pick, colour, blank, thickness, line;
            cirvis(0, elements[i], &show, &pick, &colour, &blank, &thickness, &line, &st);
            EXPECT_EQ(store.at(ids[i])->header->visible == 'n' ? 0 : 1, show);
        }
        for (int p : {named, shown_ids}) {
            gco_data e;
            ASSERT_EQ(0, read_back_entity(p, &e));
            ASSERT_EQ(PLANE, e.header->entity_type);
            const plane *q = static_cast<const plane *>(e.entity);
            EXPECT_EQ(1.0, q->org[0]);
            EXPECT_EQ(3.0, q->org[2]);
            // Component 2 of the named plane's u is 1; component 0 of the other's is the root of
            // one half.
            EXPECT_NEAR(p == named ? 1.0 : std::sqrt(0.5), q->uvec[p == named ? 2 : 0], 1e-15);
            free_read_back(&e);
        }
    }
}

TEST_F(CatWriteTest, RecordFormAndEntryFormGiveTheSameConics)
{
    test_store store;
    const double v[3] = {1, 2, 3};
    int arc = store.add(CONIC, make_conic('a', 3, 0, 0, -1, 0.5, v));
    int ellipse = store.add(CONIC, make_conic('e', 2, 5, 0.7, 0.1, 2, v));
    int parabola = store.add(CONIC, make_conic('p', 2, 0, 0, -4, 6, v));
    cwf_model m = model("f.model");
    m.writes = [&](cat_write_state *ws) {
        int model = 1;
        for (int id : {arc, ellipse, parabola}) {
            const conic *c = static_cast<const conic *>(store.at(id)->entity);
            int first = 0, second = 0;
            // Each form starts at its own index address, and a fixed offset from there finds the
            // matching entries: the plane at + 0 and the geometry at + 11. The start of each
            // record, 24 bytes for the plane and 16 for the geometry, is left out of the
            // comparison.
            int a = ws->next_index_addr;
            EXPECT_EQ(0, c->type == 'a'   ? wr_arc_catia(ws, &model, store.at(id), &first)
                         : c->type == 'e' ? wr_ellipse_catia(ws, &model, store.at(id), &first)
                                          : wr_parabola_catia(ws, &model, store.at(id), &first));
            int b = ws->next_index_addr;
            EXPECT_EQ(0, wr_gen_conic_catia(ws, &model, c, &second));
            // The support planes' axes and the geometry blocks are the same.
            EXPECT_EQ(written_record(ws, be32(written_entry(ws, a), 20)).substr(24),
                      written_record(ws, be32(written_entry(ws, b), 20)).substr(24));
            EXPECT_EQ(written_record(ws, be32(written_entry(ws, a + 11), 20)).substr(16),
                      written_record(ws, be32(written_entry(ws, b + 11), 20)).substr(16));
        }
        // A circle that cannot be written is reported and counted.
        FILE *t3 = ws->work[CAT_T3].file;
        // Without this work file the write cannot succeed, which brings out the error path with a
        // conic that was written without trouble just before.
        ws->work[CAT_T3].file = nullptr;
        int element = 0;
        EXPECT_EQ(3004, wr_gen_conic_catia(ws, &model, static_cast<const conic *>(store.at(arc)->entity), &element));
        // Put back before the callback returns, because closing the model still needs the work
        // file.
        ws->work[CAT_T3].file = t3;
        EXPECT_EQ(1, ws->skipped_geometry);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    EXPECT_NE(std::string::npos, progress_text().find("circle error 3004\n"));
}

TEST_F(CatWriteTest, ConicsTooSmallOrOutsideTheModelSpace)
{
    // A tiny arc is refused with its reason; a conic outside the model
    // space becomes a pcurve written in polynomial form.
    test_store store;
    // The second vertex lies at z = 20000, beyond the model dimension of 10000 set below.
    const double near_origin[3] = {0, 0, 0}, far_away[3] = {0, 0, 20000};
    // A quarter circle of radius 1e-4 is about 1.57e-4 long.
    int small = store.add(CONIC, make_conic('a', 1e-4, 0, 0, 0, M_PI / 2, near_origin));
    int outside = store.add(CONIC, make_conic('a', 5, 0, 0, 0, M_PI / 2, far_away));
    cwf_model m = model("g.model");
    m.dimension = 10000;
    int status[2] = {-1, -1};
    m.writes = [&](cat_write_state *ws) {
        int model = 1, element = 0;
        // The statuses are kept aside and the callback returns 0, so the refused arc does not
        // count as a failed write and the model is still closed normally.
        status[0] = wr_conic_catia(ws, &model, store.at(small), &element);
        status[1] = wr_conic_catia(ws, &model, store.at(outside), &element);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    EXPECT_EQ(100, status[0]);
    EXPECT_EQ(0, status[1]) << progress_text();
    std::string p = progress_text();
    for (const char *line :
         {"Warning - Arc length too small - ", "Warn: Found conic on invalid plane converting to pcurve\n"})
        EXPECT_NE(std::string::npos, p.find(line)) << line << p;
    // The conversion message alone would also appear if the conversion then failed, so the absence
    // of the failure line is checked as well.
    EXPECT_EQ(std::string::npos, p.find("Error failed to convert conic to pcurve")) << p;
}
