// Sweeps of smart CSG histories: the example sweep (a circle along a quarter
// arc) read with its reference plane, axis system, profile and spine, placed
// by the primitive's transform, its curves swept by Open CASCADE and judged
// by BRepCheck_Analyzer, the volume against pi r^2 L; and the sub-records
// and elements that change what is read (a reference plane that cannot be
// made, pointers passed over, counts beyond the pointers). Lengths in model
// units unless a row says millimetres.
#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/csg/sweep_prim.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/store_read_fixture.h"
#include "tests/support/cat/cat_model_csg_sweep.h"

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
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#endif

namespace {
const double sw_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
const double sw_pi = 3.14159265358979323846;
}  // namespace

class SweepPrimTest : public StoreReadTest {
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
        translator_options.debug_level = 0;
        StoreReadTest::TearDown();
    }
    void open_model(tmw_model &m)
    {
        load_model(m);
        translator_options.units_factor = m.units;
        model_ = m;
        progress_mark_ = progress_text().size();
    }
    int sweep_at(const tmw_model &m)
    {
        for (size_t i = 0; i < m.elements.size(); ++i)
            if (m.elements[i].type == 232 && m.elements[i].subtype == 24)
                return int(i);
        return -1;
    }
    void read_prim(int p, const double *trasfc, int *status)
    {
        int solid = 0;
        for (size_t s = size_t(p) + 1; s < model_.elements.size() && !solid; ++s)
            if (model_.elements[s].type == 17)
                solid = model_.elements[s].data_dw;
        // The driver's store holds entries before the primitive's: GCO id
        // 0 is "none" in the record.
        if (store_.num_ents == 0) {
            reserve_gco_entries(&store_, 1);
            store_.num_ents = 1;
        }
        *status = -9;
        read_sweep_catia(1, solid, model_.elements[size_t(p)].data_dw, trasfc, sw_identity, map_.data(), &store_,
                         status);
    }
    const pswgd *last_sweep(void)
    {
        if (store_.num_ents < 1)
            return nullptr;
        const gco_data &e = store_.gco_data[store_.num_ents - 1];
        if (!e.header || e.header->entity_type != PRIMSOL)
            return nullptr;
        const psol *p = static_cast<const psol *>(e.entity);
        EXPECT_EQ(PSOL_SWEEP, p->psol_type);
        return static_cast<const pswgd *>(p->prim);
    }
    // Three points of a curve entry (start, middle, end).
    void three_points(int id, double out[9])
    {
        const double params[3] = {0.0, 0.5, 1.0};
        ASSERT_EQ(0, eval_gco_curve(store_.gco_data, id, 3, params, 1, out));
    }
    int element_dw(int position) const { return model_.elements[size_t(position)].data_dw; }
    test_id_map map_;
};

// The example sweep in mm and inch, AIX and MVS, as stored and moved by
// its primitive transform: the reference plane and the axis system are
// entries of their own (he_id their elements, id map set) placed with the
// curves; the circle swept along the arc by Open CASCADE is a valid solid
// of volume pi r^2 L.
TEST_F(SweepPrimTest, TheExampleSweepFollowsItsArc)
{
    struct row {
        const char *name;
        int form;
        double units;     // mm per model unit
        double shift_mm;  // trasfc moves the primitive along z
    } rows[] = {
        {"AIX mm", TMW_AIX, 1.0, 0},
        {"MVS inch", TMW_MVS, 25.4, 0},
        {"AIX mm moved 5 mm up", TMW_AIX, 1.0, 5},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("SWEEPS", r.form, r.units);
        tmw_csg_example_add_sweep(m);
        open_model(m);
        const int at = sweep_at(m);
        ASSERT_GE(at, 0);
        const double u = 1.0 / r.units;  // a millimetre in model units
        double trasfc[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, r.shift_mm * u};
        int status = 0;
        read_prim(at, trasfc, &status);
        ASSERT_EQ(0, status) << read_progress();
        const pswgd *s = last_sweep();
        ASSERT_NE(nullptr, s);
        ASSERT_EQ(1, s->num_guides);
        ASSERT_EQ(1, s->contour->num_sols);
        const cont_sol *sol = s->contour->sols[0];
        ASSERT_EQ(1, sol->num_doms);
        EXPECT_EQ(1, sol->sol_flag);
        ASSERT_EQ(1, sol->doms[0]->num_curves);  // a lone circle stays whole
        EXPECT_STREQ("0.0", s->offset1_exp);
        // The profile lies on no face: the contour plane is the XY plane,
        // moved by trasfc.
        const double plane_want[9] = {0, 0, r.shift_mm * u, 1, 0, 0, 0, 1, 0};
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(plane_want[k], s->contour->plane[k], 1e-12) << k;

        // The reference plane z = shift and the axis system at (720, 0, shift) mm.
        ASSERT_GT(s->guide_ref1, 0);
        const gco_data &pe = store_.gco_data[s->guide_ref1];
        ASSERT_EQ(PLANE, pe.header->entity_type);
        EXPECT_EQ(element_dw(at - 5), pe.he_id);
        EXPECT_EQ(s->guide_ref1, map_[size_t(pe.he_id)]);
        const plane *pl = static_cast<const plane *>(pe.entity);
        EXPECT_NEAR(1.0, std::fabs(pl->c), 1e-12);
        EXPECT_NEAR(r.shift_mm * u, pl->org[2], 1e-12);
        ASSERT_GT(s->guide_ref2, 0);
        const gco_data &ae = store_.gco_data[s->guide_ref2];
        ASSERT_EQ(ESPACE, ae.header->entity_type);
        EXPECT_EQ(element_dw(at - 1), ae.he_id);
        const espace *ax = static_cast<const espace *>(ae.entity);
        EXPECT_NEAR(720 * u, ax->offset[0], 1e-9);
        EXPECT_NEAR(r.shift_mm * u, ax->offset[2], 1e-12);

        const int profile = sol->doms[0]->curve_ids[0], spine = s->guide_ids[0];
        EXPECT_EQ(element_dw(at - 2), store_.gco_data[profile].he_id);
        EXPECT_EQ(element_dw(at - 3), store_.gco_data[spine].he_id);
        double c[9], a[9];
        three_points(profile, c);
        three_points(spine, a);
        // The arc starts at the circle's start point's centre: (720, 0, shift) mm.
        EXPECT_NEAR(720 * u, a[0], 1e-9);
        EXPECT_NEAR(r.shift_mm * u, a[2], 1e-12);
        EXPECT_NEAR(700 * u, a[6], 1e-9);
        EXPECT_NEAR(20 * u, a[7], 1e-9);
#ifdef QX_HAVE_OCCT
        auto pnt = [](const double *p) { return gp_Pnt(p[0], p[1], p[2]); };
        Handle(Geom_TrimmedCurve) arc = GC_MakeArcOfCircle(pnt(a), pnt(a + 3), pnt(a + 6)).Value();
        // The circle through its start, middle (opposite) and a third point.
        double q[3];
        const double quarter[1] = {0.25};
        ASSERT_EQ(0, eval_gco_curve(store_.gco_data, profile, 1, quarter, 1, q));
        Handle(Geom_Circle) ring = GC_MakeCircle(pnt(c), pnt(q), pnt(c + 3)).Value();
        EXPECT_NEAR(2 * u, ring->Radius(), 1e-9);
        EXPECT_LT(ring->Location().Distance(pnt(a)), 1e-9) << "the circle sits at the arc's start";
        TopoDS_Wire spine_wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(arc).Edge()).Wire();
        TopoDS_Wire section = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(ring).Edge()).Wire();
        BRepOffsetAPI_MakePipe pipe(spine_wire, BRepBuilderAPI_MakeFace(section, true).Face());
        pipe.Build();
        ASSERT_TRUE(pipe.IsDone());
        EXPECT_TRUE(BRepCheck_Analyzer(pipe.Shape()).IsValid());
        GProp_GProps g;
        BRepGProp::VolumeProperties(pipe.Shape(), g);
        const double want_mm3 = sw_pi * 4 * (20 * sw_pi / 2);
        EXPECT_NEAR(want_mm3, std::fabs(g.Mass()) * r.units * r.units * r.units, 1e-3 * want_mm3);
#endif
    }
}

// What the sub-record and the elements change: a reference plane whose
// record cannot be made leaves plane id 0 and the sweep is made; pointers
// passed over are not read; a spine of two curves gives two guides; counts
// beyond the pointers make no lists, so the profile's count cannot be had
// (1997, no list at all) and nothing is filed.
TEST_F(SweepPrimTest, SubRecordsAndElementsThatChangeTheRead)
{
    struct row {
        const char *name;
        int change;  // 0 none, 1 flat reference plane, 2 one pointer passed over, 3 spine of two arcs,
                     // 4 profile count beyond the pointers
        int status;
        int guides;
        bool plane;
        const char *line;
    } rows[] = {
        {"as stored", 0, 0, 1, true, nullptr},
        {"a reference plane without axes", 1, 0, 1, false, nullptr},
        {"one pointer passed over", 2, 0, 1, true, nullptr},
        {"a spine of two arcs", 3, 0, 2, true, nullptr},
        {"a profile count beyond the pointers", 4, 1997, 0, true,
         "ERROR  1997 getting No. of curves in sweep contour\n"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("SWEEP CASES", TMW_AIX, 1.0);
        tmw_csg_example_add_sweep(m);
        const int at = sweep_at(m);
        ASSERT_GE(at, 0);
        // Elements appended below move the vector: the sweep is looked up
        // each time.
        auto sweep = [&m, at]() -> tmw_element & { return m.elements[size_t(at)]; };
        auto put_half = [&sweep](int offset, int value) {
            tmw_sub_record &sub = sweep().subs.back();
            sub.data[size_t(offset - 8)] = uint8_t((value >> 8) & 0xFF);
            sub.data[size_t(offset - 7)] = uint8_t(value & 0xFF);
        };
        if (r.change == 1) {
            const double o[3] = {0, 0, 0}, zero[3] = {0, 0, 0};
            m.elements.push_back(tmw_plane_element("PLN16F", o, zero, zero, m.form));
            sweep().pointers[0] = {0, int(m.elements.size()) - 1};
        } else if (r.change == 2) {
            // The example model's first element ahead of the spine.
            sweep().pointers.insert(sweep().pointers.begin() + 2, {0, 1});
            put_half(34, 1);
        } else if (r.change == 3) {
            const double arc[7] = {0, 700, 0, 20, 0, sw_pi / 2, sw_pi};
            tmw_element second = tmw_conic_element("A16B", at - 5, arc, m.form);
            m.elements.push_back(second);
            sweep().pointers.insert(sweep().pointers.begin() + 3, {0, int(m.elements.size()) - 1});
            put_half(38, 2);
        } else if (r.change == 4) {
            put_half(50, 3);
        }
        open_model(m);
        int status = 0;
        read_prim(at, sw_identity, &status);
        EXPECT_EQ(r.status, status) << read_progress();
        if (r.line) {
            EXPECT_NE(std::string::npos, read_progress().find(r.line)) << read_progress();
        }
        const pswgd *s = last_sweep();
        if (r.status != 0) {
            EXPECT_EQ(nullptr, s);
            continue;
        }
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(r.guides, s->num_guides);
        EXPECT_EQ(r.plane, s->guide_ref1 > 0);
        EXPECT_GT(s->guide_ref2, 0);
        ASSERT_EQ(1, s->contour->sols[0]->doms[0]->num_curves);
        EXPECT_EQ(element_dw(at - 2), store_.gco_data[s->contour->sols[0]->doms[0]->curve_ids[0]].he_id);
        EXPECT_EQ(element_dw(at - 3), store_.gco_data[s->guide_ids[0]].he_id);
    }
}

// At debug level 21 the reader says what it read, in the reader's words.
TEST_F(SweepPrimTest, TheDebugLinesNameWhatWasRead)
{
    tmw_model m = tmw_example_model("SWEEP LINES", TMW_AIX, 1.0);
    tmw_csg_example_add_sweep(m);
    open_model(m);
    translator_options.debug_level = 21;
    g_run_log.progress_debug_enabled = 1;
    int status = 0;
    read_prim(sweep_at(m), sw_identity, &status);
    ASSERT_EQ(0, status) << read_progress();
    const std::string p = read_progress();
    for (const char *line :
         {"<FEAT> : sweep contour data : nbct = 1 iclos = 1 nbdom = 1\n",
          "<FEAT> : sweep data : reference element name = PLN16 type = 4 ",
          "<FEAT> : sweep data : axis element name = AXS16 type = ",
          "<FEAT> : sweep data : No. of curves in contour = 1 \n",
          "<FEAT> : sweep data : No. of curves in spine = 1 \n", "<FEAT> : sweep data : Contour plane org 720 0 0\n",
          "<FEAT> : sweep data : No. of curves in spine (after CCV dr_cat_contr) = 1 \n"})
        EXPECT_NE(std::string::npos, p.find(line)) << line << "\n" << p;
}
