// Pipes of CSG solids: the example pipe (a line and a tangent quarter arc)
// read from its kind-14 sub-record, its centre line swept by Open CASCADE
// with a circle of the pipe's radius and judged by BRepCheck_Analyzer, its
// volume against the closed form; the count n of the sub-record; and the
// joining of centre lines (gaps joined at their midpoint with a warning
// above the tolerance, a closed circle, a trimmed curve keeping its
// trimmed ends). Lengths in model units unless a row says millimetres.
#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/csg/pipe_prim.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/csg/contour_occt.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <GProp_GProps.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#endif

namespace {
const double k_pi_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
const double k_pi_pi = 3.14159265358979323846;
}  // namespace

class PipePrimTest : public StoreReadTest {
protected:
    void SetUp() override
    {
        StoreReadTest::SetUp();
        translator_options.units_factor = 1.0;
        translator_options.debug_level = 0;
        map_.reset(8191);
    }
    void TearDown() override
    {
        translator_options.units_factor = 1.0;
        StoreReadTest::TearDown();
    }
    void open_model(tmw_model &m)
    {
        load_model(m);
        translator_options.units_factor = m.units;
        model_ = m;
        progress_mark_ = progress_text().size();
    }
    void read_prim(int p, int *status)
    {
        int solid = 0;
        for (size_t s = size_t(p) + 1; s < model_.elements.size() && !solid; ++s)
            if (model_.elements[s].type == 17)
                solid = model_.elements[s].data_dw;
        *status = -9;
        read_pipe_catia(1, solid, model_.elements[size_t(p)].data_dw, k_pi_identity, k_pi_identity, map_.data(),
                        &store_, status);
    }
    const ppipe *last_pipe(void)
    {
        if (store_.num_ents < 1)
            return nullptr;
        const gco_data &e = store_.gco_data[store_.num_ents - 1];
        if (!e.header || e.header->entity_type != PRIMSOL)
            return nullptr;
        const psol *p = static_cast<const psol *>(e.entity);
        EXPECT_EQ(PSOL_PIPE, p->psol_type);
        return static_cast<const ppipe *>(p->prim);
    }
    int append(int type, void *record)
    {
        reserve_gco_entries(&store_, 1);
        const int id = store_.num_ents++;
        gco_data &e = store_.gco_data[id];
        e.header = create_entity_header(HEADER_FIELDS, type, 0, int('m'), int('y'), int('y'), int('g'));
        e.entity = record;
        e.he_id = 100 + id;
        return id;
    }
    int line(double ax, double bx)
    {
        const double six[6] = {ax, 0, 0, bx, 0, 0};
        return append(STRING, create_string(303, six, 304));
    }
#ifdef QX_HAVE_OCCT
    // Start and end of a store pcurve, by Open CASCADE.
    void ends(int id, double out[6])
    {
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PCURVE, e.header->entity_type);
        const pcurve &p = *static_cast<const pcurve *>(e.entity);
        cc_occ_end(p, false, out);
        cc_occ_end(p, true, out + 3);
    }
#endif
    test_id_map map_;
};

// The example pipe: its line and arc joined end to end, swept by a circle
// of its radius.
TEST_F(PipePrimTest, TheExamplePipeFollowsItsCentreLine)
{
    struct row {
        const char *name;
        int form;
        double units;  // mm per model unit
    } rows[] = {
        {"AIX mm", TMW_AIX, 1.0},
        {"MVS inch", TMW_MVS, 25.4},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("PIPES", r.form, r.units);
        tmw_csg_example_add_revolved(m);
        open_model(m);
        int at = -1;
        for (size_t i = 0; i < m.elements.size(); ++i)
            if (m.elements[i].type == 232 && m.elements[i].subtype == 8)
                at = int(i);
        ASSERT_GE(at, 0);
        int status = 0;
        read_prim(at, &status);
        ASSERT_EQ(0, status) << read_progress();
        const ppipe *p = last_pipe();
        ASSERT_NE(nullptr, p);
        const double u = 1.0 / r.units;  // a millimetre in model units
        ASSERT_EQ(2, p->num_curves);
        EXPECT_NEAR(u, p->outer_radius, 1e-15);
        EXPECT_STREQ("0.0", p->inner_radius_exp);
        EXPECT_NEAR(u * (1 - std::cos(k_pi_pi / 4)), p->extra, 1e-15);
        EXPECT_EQ(std::string::npos, read_progress().find("Warning: centre line of pipe")) << "tangent, no gap";
#ifdef QX_HAVE_OCCT
        double a[6], b[6];
        ends(p->curve_ids[0], a);
        ends(p->curve_ids[1], b);
        for (int d = 0; d < 3; ++d)
            EXPECT_NEAR(a[3 + d], b[d], 1e-12) << "joined";
        BRepBuilderAPI_MakeWire w;
        for (int k = 0; k < 2; ++k) {
            const pcurve &c = *static_cast<const pcurve *>(store_.gco_data[p->curve_ids[k]].entity);
            std::vector<double> kn;
            Handle(Geom_BSplineCurve) g = cc_occ(c, &kn);
            w.Add(
                BRepBuilderAPI_MakeEdge(g, c.trim ? c.trim_start : kn.front(), c.trim ? c.trim_end : kn.back()).Edge());
        }
        ASSERT_TRUE(w.IsDone());
        // The section at the centre line's start, across its first tangent.
        const gp_Pnt start(a[0], a[1], a[2]);
        const gp_Dir along(a[3] - a[0], a[4] - a[1], a[5] - a[2]);
        TopoDS_Wire ring =
            BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(start, along), p->outer_radius)).Edge());
        BRepOffsetAPI_MakePipe pipe(w.Wire(), BRepBuilderAPI_MakeFace(ring, true).Face());
        pipe.Build();
        ASSERT_TRUE(pipe.IsDone());
        EXPECT_TRUE(BRepCheck_Analyzer(pipe.Shape()).IsValid());
        GProp_GProps g;
        BRepGProp::VolumeProperties(pipe.Shape(), g);
        const double length_mm = 10 + 5 * k_pi_pi;
        EXPECT_NEAR(k_pi_pi * length_mm, std::fabs(g.Mass()) * r.units * r.units * r.units, 1e-3 * k_pi_pi * length_mm);
#endif
    }
}

// The count n of the sub-record: refused below 1, else the chord height
// radius (1 - cos((pi / 4) / n)).
TEST_F(PipePrimTest, TheCountNGivesTheChordHeight)
{
    struct row {
        const char *name;
        int n;
        int status;
        double extra;  // mm, for a radius of 2 mm
    } rows[] = {
        {"n = 1", 1, 0, 2 * (1 - std::cos(k_pi_pi / 4))},
        {"n = 2", 2, 0, 2 * (1 - std::cos(k_pi_pi / 8))},
        {"n = 0 is refused", 0, CSG_PRIM_BAD_VALUES, 0},
        {"n = -3 is refused", -3, CSG_PRIM_BAD_VALUES, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("PIPE CASES", TMW_AIX, 1.0);
        tmw_csg_pipe_spec s;
        s.name = "PIPE";
        s.n = r.n;
        s.radius = 2;
        s.curves = tmw_add_contour_lines(m, "L", {0, 0, 0, 10, 0, 0, 10, 10, 0}, false);
        const int at = tmw_add_csg_pipe_prim(m, s);
        tmw_csg_solid_spec solid;
        solid.name = "SOL";
        solid.tree = {1};
        solid.operands = {at};
        tmw_add_csg_solid_of(m, solid);
        open_model(m);
        int status = 0;
        read_prim(at, &status);
        ASSERT_EQ(r.status, status) << read_progress();
        if (r.status != 0) {
            EXPECT_NE(std::string::npos, read_progress().find("Error: reading pipe data - solid ")) << read_progress();
            EXPECT_EQ(nullptr, last_pipe());
            continue;
        }
        const ppipe *p = last_pipe();
        ASSERT_NE(nullptr, p);
        EXPECT_STREQ("2", p->outer_radius_exp);
        EXPECT_NEAR(r.extra, p->extra, 1e-15);
    }
}

// Centre lines joined at the midpoint of every joint, whatever the gap: a
// gap above the contour tolerance is named; curves are cut to their trims
// before their ends move.
TEST_F(PipePrimTest, CentreLinesJoinAtTheirMidpoints)
{
    enum { GAP, NEAR_GAP, REVERSED, CIRCLE, TRIMMED };
    struct row {
        const char *name;
        int kind;
        int closed;
        bool warned;
        std::vector<double> expect_ends;  // per curve start xyz, end xyz (mm)
    } rows[] = {
        {"two lines 5 mm apart", GAP, 0, true, {0, 0, 0, 12.5, 0, 0, 12.5, 0, 0, 25, 0, 0}},
        {"two lines 0.05 mm apart", NEAR_GAP, 0, false, {0, 0, 0, 10.025, 0, 0, 10.025, 0, 0, 20.05, 0, 0}},
        {"a line given backwards", REVERSED, 0, false, {0, 0, 0, 10, 0, 0, 10, 0, 0, 20, 0, 0}},
        {"a closed circle", CIRCLE, 1, false, {5, 0, 0, 5, 0, 0}},
        {"a trimmed pcurve", TRIMMED, 0, false, {5, 0, 0, 15, 0, 0, 15, 0, 0, 25, 0, 0}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        std::vector<int32_t> ids;
        switch (r.kind) {
        case GAP:
            ids = {line(0, 10), line(15, 25)};
            break;
        case NEAR_GAP:
            ids = {line(0, 10), line(10.05, 20.05)};
            break;
        case REVERSED:
            ids = {line(0, 10), line(20, 10)};
            break;
        case CIRCLE: {
            const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            ids = {append(CONIC, create_conic(200, centre, 5.0, 0.0, 2 * k_pi_pi, orient))};
            break;
        }
        case TRIMMED: {
            // A line of degree 1 through three poles, 0 to 20 mm, used from
            // parameter 0.5 (5 mm) to 1.5 (15 mm).
            const double poles[12] = {0, 0, 0, 1, 10, 0, 0, 1, 20, 0, 0, 1}, knots[3] = {0, 1, 2},
                         range[2] = {0.5, 1.5};
            const double origin[3] = {0, 0, 0};
            ids = {append(PCURVE, create_pcurve(702, 1, 3, poles, knots, origin, 1, range, 0, 0, 0, 0, 0)),
                   line(15, 25)};
            break;
        }
        }
        const size_t mark = progress_text().size();
        ASSERT_EQ(0, join_pipe_curves(store_.gco_data, ids.data(), int(ids.size()), r.closed, k_pi_identity,
                                      k_pi_identity, 7));
        const bool warned = progress_text().find("Warning: centre line of pipe - solid 7 joined across a gap of 5 mm",
                                                 mark) != std::string::npos;
        EXPECT_EQ(r.warned, warned) << progress_text().substr(mark);
#ifdef QX_HAVE_OCCT
        for (size_t k = 0; k < ids.size(); ++k) {
            double e[6];
            ends(ids[k], e);
            for (int d = 0; d < 6; ++d)
                EXPECT_NEAR(r.expect_ends[6 * k + d], e[d], 1e-12) << "curve " << k << " value " << d;
        }
        if (r.kind == TRIMMED) {
            // The middle of the used range stays the middle: no deformed
            // centre line.
            const pcurve &c = *static_cast<const pcurve *>(store_.gco_data[ids[0]].entity);
            std::vector<double> kn;
            Handle(Geom_BSplineCurve) g = cc_occ(c, &kn);
            const double t0 = c.trim ? c.trim_start : kn.front(), t1 = c.trim ? c.trim_end : kn.back();
            EXPECT_NEAR(10.0, g->Value(0.5 * (t0 + t1)).X(), 1e-12);
        }
#endif
    }
}
