// Prisms and pyramids of CSG solids read from their kind-14 sub-records:
// the example solids (an L-shaped prism of lines, a polynomial curve and a
// composite curve; a square prism with a round hole; a square pyramid) in
// millimetres and inches, each rebuilt by Open CASCADE from the contour
// definition the reader made and judged by BRepCheck_Analyzer, with its
// volume against the closed form; the limit planes and sweep direction;
// and the counts and gaps that fail a primitive with its message. Lengths
// in model units unless a row says millimetres.
#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/csg/prism_pyramid.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/csg/contour_occt.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>
#endif

namespace {
const double k_pp_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
const double k_pp_pi = 3.14159265358979323846;

// Positions of the elements of raw type and subtype after `from`.
std::vector<int> pp_positions(const tmw_model &m, int type, int subtype)
{
    std::vector<int> out;
    for (size_t i = 0; i < m.elements.size(); ++i)
        if (m.elements[i].type == type && (subtype < 0 || m.elements[i].subtype == subtype))
            out.push_back(int(i));
    return out;
}
}  // namespace

class PrismPyramidTest : public StoreReadTest {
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
    // The example model with the contour solids, opened (not read).
    tmw_model example(int form, double units)
    {
        tmw_model m = tmw_example_model("CONTOUR SOLIDS", form, units);
        tmw_csg_example_add_contours(m);
        return m;
    }
    void open_model(tmw_model &m)
    {
        load_model(m);
        translator_options.units_factor = m.units;
        model_ = m;
        progress_mark_ = progress_text().size();
    }
    // The CSG solid (raw type 17) that names the primitive at position p.
    int solid_of(int p)
    {
        for (int s : pp_positions(model_, 17, -1))
            if (s > p)
                return model_.elements[size_t(s)].data_dw;
        return 0;
    }
    void read_prim(int position, int *status)
    {
        const int prim = model_.elements[size_t(position)].data_dw;
        const bool prism = model_.elements[size_t(position)].subtype == 4;
        *status = -9;
        if (prism)
            read_prism_catia(1, solid_of(position), prim, k_pp_identity, k_pp_identity, map_.data(), &store_, status);
        else
            read_pyramid_catia(1, solid_of(position), prim, k_pp_identity, k_pp_identity, map_.data(), &store_, status);
    }
    const psol *last_primsol(void)
    {
        const gco_data &e = store_.gco_data[store_.num_ents - 1];
        EXPECT_EQ(PRIMSOL, e.header->entity_type);
        return static_cast<const psol *>(e.entity);
    }
#ifdef QX_HAVE_OCCT
    // One loop of store pcurves as an Open CASCADE wire; its shoelace area
    // about the normal n comes back in *area.
    TopoDS_Wire wire_of(const int32_t *ids, int n, const double normal[3], double *area)
    {
        BRepBuilderAPI_MakeWire w;
        std::vector<gp_Pnt> pts;
        for (int k = 0; k < n; ++k) {
            const gco_data &e = store_.gco_data[ids[k]];
            EXPECT_EQ(PCURVE, e.header->entity_type);
            const pcurve &p = *static_cast<const pcurve *>(e.entity);
            std::vector<double> kn;
            Handle(Geom_BSplineCurve) c = cc_occ(p, &kn);
            const double t0 = p.trim ? p.trim_start : kn.front(), t1 = p.trim ? p.trim_end : kn.back();
            w.Add(BRepBuilderAPI_MakeEdge(c, t0, t1).Edge());
            for (int i = 0; i < 32; ++i)
                pts.push_back(c->Value(t0 + (t1 - t0) * i / 32.0));
        }
        EXPECT_TRUE(w.IsDone());
        const gp_Vec nv(normal[0], normal[1], normal[2]);
        double s = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            const gp_Vec a(pts[0], pts[i]), b(pts[0], pts[(i + 1) % pts.size()]);
            s += 0.5 * (a ^ b) * nv;
        }
        *area = s;
        return w.Wire();
    }
    // The contour definition's face on its plane (outer loop first).
    TopoDS_Face face_of(const cont_def &d, std::vector<double> *areas)
    {
        const double *pl = d.plane;
        const gp_Vec u(pl[3], pl[4], pl[5]), v(pl[6], pl[7], pl[8]);
        const gp_Vec n = u ^ v;
        const double normal[3] = {n.X(), n.Y(), n.Z()};
        const cont_sol &s = *d.sols[0];
        areas->clear();
        double a = 0;
        TopoDS_Wire outer = wire_of(s.doms[0]->curve_ids, s.doms[0]->num_curves, normal, &a);
        areas->push_back(a);
        BRepBuilderAPI_MakeFace f(gp_Pln(gp_Pnt(pl[0], pl[1], pl[2]), gp_Dir(n)), outer, true);
        for (int k = 1; k < s.num_doms; ++k) {
            f.Add(wire_of(s.doms[k]->curve_ids, s.doms[k]->num_curves, normal, &a));
            areas->push_back(a);
        }
        EXPECT_TRUE(f.IsDone());
        return f.Face();
    }
    double volume_of(const TopoDS_Shape &body)
    {
        EXPECT_TRUE(BRepCheck_Analyzer(body).IsValid());
        GProp_GProps g;
        BRepGProp::VolumeProperties(body, g);
        return g.Mass();
    }
#endif
    test_id_map map_;
};

// Each example prism sweeps its contours (outer counter-clockwise, holes
// clockwise about the contour normal) between its two limit planes.
TEST_F(PrismPyramidTest, ExamplePrismsSweepTheirContoursBetweenTheirLimits)
{
    struct row {
        const char *name;
        int form;
        double units;  // mm per model unit
        int which;     // 0 the L, 1 the holed square
        std::vector<int> loops;
        double volume_mm3;
    } rows[] = {
        {"L prism, AIX mm", TMW_AIX, 1.0, 0, {6}, 5000},
        {"L prism, MVS inch", TMW_MVS, 25.4, 0, {6}, 5000},
        {"square with a hole, AIX mm", TMW_AIX, 1.0, 1, {4, 2}, (400 - 25 * k_pp_pi) * 10},
        {"square with a hole, AIX inch", TMW_AIX, 25.4, 1, {4, 2}, (400 - 25 * k_pp_pi) * 10},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = example(r.form, r.units);
        open_model(m);
        const int at = pp_positions(m, 232, 4)[size_t(r.which)];
        int status = 0;
        read_prim(at, &status);
        ASSERT_EQ(0, status) << read_progress();
        const psol *p = last_primsol();
        ASSERT_EQ(PSOL_PRISM, p->psol_type);
        const plswp *s = static_cast<const plswp *>(p->prim);
        const double u = 1.0 / r.units;  // a millimetre in model units
        EXPECT_NEAR(0.0, s->direction[0], 1e-12);
        EXPECT_NEAR(1.0, s->direction[2], 1e-12);
        EXPECT_EQ(1, s->sweep_mode);
        EXPECT_NEAR(0.0, s->start_limit, 1e-12);
        EXPECT_NEAR(10 * u, s->end_limit, 1e-12);
        EXPECT_NEAR(10 * u, s->end_plane[2], 1e-12);  // its origin's z
        ASSERT_EQ(1, s->contour->num_sols);
        const cont_sol &sol = *s->contour->sols[0];
        ASSERT_EQ(int(r.loops.size()), sol.num_doms);
        for (size_t k = 0; k < r.loops.size(); ++k) {
            EXPECT_EQ(r.loops[k], sol.doms[k]->num_curves);
            EXPECT_STREQ("0.0", sol.doms[k]->curve_value_exps[0]);
        }
#ifdef QX_HAVE_OCCT
        std::vector<double> areas;
        TopoDS_Face f = face_of(*s->contour, &areas);
        EXPECT_GT(areas[0], 0.0) << "outer loop counter-clockwise";
        for (size_t k = 1; k < areas.size(); ++k)
            EXPECT_LT(areas[k], 0.0) << "hole clockwise";
        const gp_Vec sweep(s->direction[0] * (s->end_limit - s->start_limit),
                           s->direction[1] * (s->end_limit - s->start_limit),
                           s->direction[2] * (s->end_limit - s->start_limit));
        // The section's area exactly (adaptive integration), the solid's
        // volume as Open CASCADE's fixed rule integrates its rational sides.
        GProp_GProps section;
        BRepGProp::SurfaceProperties(f, section, 1e-10);
        EXPECT_NEAR(r.volume_mm3 / 10, section.Mass() * r.units * r.units, 1e-9 * r.volume_mm3);
        BRepPrimAPI_MakePrism body(f, sweep);
        ASSERT_TRUE(body.IsDone());
        EXPECT_NEAR(r.volume_mm3, volume_of(body.Shape()) * r.units * r.units * r.units, 1e-3 * r.volume_mm3);
#endif
    }
}

// The example pyramid joins its square base to its apex.
TEST_F(PrismPyramidTest, TheExamplePyramidJoinsItsBaseToItsApex)
{
    for (double units : {1.0, 25.4}) {
        SCOPED_TRACE(units);
        reset_read();
        tmw_model m = example(TMW_AIX, units);
        open_model(m);
        int status = 0;
        read_prim(pp_positions(m, 232, 6)[0], &status);
        ASSERT_EQ(0, status) << read_progress();
        const psol *p = last_primsol();
        ASSERT_EQ(PSOL_PYRAMID, p->psol_type);
        const prmd *r = static_cast<const prmd *>(p->prim);
        const double u = 1.0 / units;
        ASSERT_EQ(4, r->num_curves);
        EXPECT_NEAR(490 * u, r->top_point[0], 1e-9);
        EXPECT_NEAR(15 * u, r->top_point[2], 1e-12);
#ifdef QX_HAVE_OCCT
        const double normal[3] = {0, 0, 1};
        double area = 0;
        TopoDS_Wire base = wire_of(r->curve_ids, r->num_curves, normal, &area);
        EXPECT_NEAR(400 * u * u, area, 1e-9) << "base counter-clockwise";
        BRepOffsetAPI_ThruSections loft(true, true);
        loft.AddWire(base);
        loft.AddVertex(BRepBuilderAPI_MakeVertex(gp_Pnt(r->top_point[0], r->top_point[1], r->top_point[2])));
        loft.Build();
        ASSERT_TRUE(loft.IsDone());
        EXPECT_NEAR(2000.0, volume_of(loft.Shape()) * units * units * units, 1e-6 * 2000);
#endif
    }
}

// The limit planes turned to the contour's normal, made its own when
// parallel, and the lengths in increasing order along the sweep.
TEST_F(PrismPyramidTest, LimitPlanesAndSweepGiveTheLengths)
{
    const double contour[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double tilt = std::acos(1 - 2e-5);  // radians
    struct row {
        const char *name;
        double n1[3], z1;  // normal and origin height of the first limit plane
        double n2[3], z2;
        double w[3];
        int result, parallel;
        double l1, l2;
        double w_z;  // the direction's z afterwards
    } rows[] = {
        {"parallel, in order", {0, 0, 1}, 0, {0, 0, 1}, 10, {0, 0, 1}, 0, 1, 0, 10, 1},
        {"normals opposite the contour's", {0, 0, -1}, -2, {0, 0, -1}, 8, {0, 0, 1}, 0, 1, -2, 8, 1},
        {"given in the wrong order", {0, 0, 1}, 10, {0, 0, 1}, 0, {0, 0, 1}, 0, 1, 0, 10, 1},
        {"sweep against the normal", {0, 0, 1}, 0, {0, 0, 1}, 10, {0, 0, -1}, 0, 1, 0, 10, 1},
        {"an oblique sweep", {0, 0, 1}, 0, {0, 0, 1}, 10, {0.6, 0, 0.8}, 0, 1, 0, 12.5, 0.8},
        {"a tilted limit", {std::sin(tilt), 0, std::cos(tilt)}, 0, {0, 0, 1}, 10, {0, 0, 1}, 0, 0, 0, 10, 1},
        {"sweep in the contour plane", {0, 0, 1}, 0, {0, 0, 1}, 10, {1, 0, 0}, -1, 1, 0, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        double lp1[12] = {0, 0, r.z1, 0, -1, 0, 1, 0, 0, r.n1[0], r.n1[1], r.n1[2]};
        double lp2[12] = {0, 0, r.z2, 0, -1, 0, 1, 0, 0, r.n2[0], r.n2[1], r.n2[2]};
        double w[3] = {r.w[0], r.w[1], r.w[2]}, l1 = -9, l2 = -9;
        int parallel = -1;
        const size_t mark = progress_text().size();
        ASSERT_EQ(r.result, check_prism_limits(contour, lp1, lp2, w, &l1, &l2, &parallel));
        EXPECT_EQ(r.parallel, parallel);
        if (r.result != 0) {
            EXPECT_NE(std::string::npos, progress_text().find("Sweep vector in plane of contour\n", mark));
            continue;
        }
        EXPECT_NEAR(r.l1, l1, 1e-9);
        EXPECT_NEAR(r.l2, l2, 1e-9);
        EXPECT_NEAR(r.w_z, w[2], 1e-12);
        EXPECT_LE(lp1[2], lp2[2]) << "planes follow their lengths";
        for (const double *lp : {lp1, lp2}) {
            EXPECT_GT(lp[11], 0.0) << "normal on the contour's side";
            if (r.parallel) {
                EXPECT_EQ(0, std::memcmp(lp + 3, contour + 3, 9 * sizeof(double))) << "the contour's axes";
            }
        }
        if (!r.parallel) {
            EXPECT_NEAR(std::sin(tilt), std::fabs(lp1[9] + lp2[9]), 1e-12) << "the tilted plane keeps its normal";
        }
    }
}

// Counts from the file that the sub-record or the element's pointers do
// not hold, and a contour with a gap, fail the primitive with its line.
TEST_F(PrismPyramidTest, BadCountsAndGapsFailThePrimitive)
{
    struct row {
        const char *name;
        int subtype;
        std::vector<int> counts;
        double gap_mm;  // the square's last corner moved off its start; -1 no square
        int status;     // 0: any but 0
        const char *line;
    } rows[] = {
        {"more curves than pointers", 4, {4, 3}, 0, CSG_PRIM_BAD_COUNTS, "Error: reading prism data - solid "},
        {"no contour", 4, {}, 0, CSG_PRIM_BAD_COUNTS, "Error: reading prism data - solid "},
        {"a contour of no curves", 4, {0, 4}, 0, CSG_PRIM_BAD_COUNTS, "Error: reading prism data - solid "},
        {"more contours than the sub-record holds",
         4,
         {4, 1, 1, 1, 1, 1, 1, 1, 1},
         0,
         0,
         "Error: reading prism contour data - solid "},
        {"pyramid of more curves than pointers",
         6,
         {9},
         0,
         CSG_PRIM_BAD_COUNTS,
         "Error: reading pyramid data - solid "},
        {"a gap of 0.2 mm", 4, {4}, 0.2, -1, "Error: gap in contour - non joined elements\n"},
        {"a pyramid with a gap of 0.2 mm", 6, {4}, 0.2, -1, "Error: gap in contour - non joined elements\n"},
        {"a contour whose one curve is limited to nothing",
         4,
         {1},
         -1,
         -1,
         "Error: contour 1 of the profile holds no curve\n"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("BAD CONTOURS", TMW_AIX, 1.0);
        tmw_csg_contour_spec s;
        s.name = "BAD";
        s.subtype = r.subtype;
        s.counts = r.counts;
        if (r.gap_mm < 0) {
            // A straight curve of two segments, used from segment 2 to 1.
            const double a[3] = {0, 0, 0}, b[3] = {20, 0, 0};
            const int c = tmw_add_contour_poly_line(m, "NONE", a, b, 2);
            m.elements[size_t(c)] =
                tmw_polynomial_element("NONE", 3,
                                       {tmw_poly_segment{4, {0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                        tmw_poly_segment{4, {10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
                                       tmw_curve_range{3, 1, 0.5, 0.5}, m.form);
            s.curves = {c};
        } else {
            s.curves = tmw_add_contour_lines(m, "SQ", {0, 0, 0, 20, 0, 0, 20, 20, 0, r.gap_mm, 20, 0}, false);
            const double back_a[3] = {0, 20, 0}, back_b[3] = {0, 0, 0};
            m.elements.push_back(tmw_line_element("SQ4", back_a, back_b, m.form));
            s.curves.push_back(int(m.elements.size()) - 1);
        }
        const int at = tmw_add_csg_contour_prim(m, s);
        if (r.counts.size() > 4)
            m.elements[size_t(at)].subs.back().data.resize(152);  // room for four counts only
        tmw_csg_solid_spec solid;
        solid.name = "SOL";
        solid.tree = {1};
        solid.operands = {at};
        tmw_add_csg_solid_of(m, solid);
        open_model(m);
        int status = 0;
        read_prim(at, &status);
        if (r.status != 0) {
            EXPECT_EQ(r.status, status);
        } else {
            EXPECT_NE(0, status);
        }
        EXPECT_NE(std::string::npos, read_progress().find(r.line)) << read_progress();
        for (int id = 0; id < store_.num_ents; ++id)
            EXPECT_NE(PRIMSOL, store_.gco_data[id].header->entity_type);
    }
}

// Through the whole read: the example's contour solids arrive as CSG
// solids of prism and pyramid primitives with their contour curves, and a
// solid whose contour has a gap is dropped with its message.
TEST_F(PrismPyramidTest, TheReadFilesContourSolidsAndDropsAGappedOne)
{
    tmw_model m = example(TMW_AIX, 1.0);
    tmw_csg_contour_spec s;
    s.name = "GAPPED";
    s.counts = {4};
    s.curves = tmw_add_contour_lines(m, "G", {600, 0, 0, 620, 0, 0, 620, 20, 0, 600.2, 20, 0}, false);
    const double a[3] = {600, 20, 0}, b[3] = {600, 0, 0};
    m.elements.push_back(tmw_line_element("G4", a, b, m.form));
    s.curves.push_back(int(m.elements.size()) - 1);
    tmw_csg_solid_spec gapped;
    gapped.name = "GAP13";
    gapped.tree = {1};
    gapped.operands = {tmw_add_csg_contour_prim(m, s)};
    tmw_chain_first(m, tmw_add_csg_solid_of(m, gapped));
    translator_options.debug_level = 21;  // the contours' end point lines
    ASSERT_EQ(0, read(m, "contours.model"));
    translator_options.debug_level = 0;
    const std::string said = read_progress();
    std::vector<int> kinds;
    for (int id : entries_of_type(PRIMSOL))
        kinds.push_back(static_cast<const psol *>(store_.gco_data[id].entity)->psol_type);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ((std::vector<int>{PSOL_PRISM, PSOL_PRISM, PSOL_PYRAMID}), kinds) << said;
    EXPECT_EQ(3u, entries_of_type(CSGSOL).size()) << said;
    EXPECT_NE(std::string::npos,
              said.find("<FEAT> :   3 -      600       20        0        600          0          0\n"))
        << said;
    EXPECT_EQ(1u, count_in_progress("Error: gap in contour - non joined elements\n")) << said;
    EXPECT_NE(std::string::npos, said.find("Error: 1 CSG solids not read")) << said;
    EXPECT_EQ(std::string::npos, said.find("prism primitive reader is not built yet")) << said;
}

// A prism placed by its primitive transform (a quarter turn about z, then
// a move): curves, contour plane and limit planes are placed alike, so the
// lengths stay those of the file.
TEST_F(PrismPyramidTest, APlacedPrismKeepsItsLengths)
{
    const double turn[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
    tmw_model m = tmw_example_model("PLACED PRISM", TMW_AIX, 1.0);
    tmw_csg_contour_spec s;
    s.name = "TURNED";
    s.counts = {4};
    s.curves = tmw_add_contour_lines(m, "T", {0, 0, 0, 20, 0, 0, 20, 10, 0, 0, 10, 0}, true);
    s.trasfc = turn;
    const int at = tmw_add_csg_contour_prim(m, s);
    tmw_csg_solid_spec solid;
    solid.name = "SOL";
    solid.tree = {1};
    solid.operands = {at};
    tmw_add_csg_solid_of(m, solid);
    open_model(m);
    const int prim = model_.elements[size_t(at)].data_dw;
    int status = -9;
    read_prism_catia(1, solid_of(at), prim, turn, k_pp_identity, map_.data(), &store_, &status);
    ASSERT_EQ(0, status) << read_progress();
    const plswp *p = static_cast<const plswp *>(last_primsol()->prim);
    EXPECT_NEAR(0.0, p->start_limit, 1e-12);
    EXPECT_NEAR(10.0, p->end_limit, 1e-12);
    EXPECT_NEAR(30.0, p->contour->plane[2], 1e-12);  // the contour plane's origin z
    EXPECT_NEAR(30.0, p->start_plane[2], 1e-12);
    EXPECT_NEAR(40.0, p->end_plane[2], 1e-12);
#ifdef QX_HAVE_OCCT
    std::vector<double> areas;
    TopoDS_Face f = face_of(*p->contour, &areas);
    EXPECT_NEAR(200.0, areas[0], 1e-9);  // mm^2, counter-clockwise
    GProp_GProps g;
    BRepGProp::SurfaceProperties(f, g);
    EXPECT_NEAR(5.0, g.CentreOfMass().X(), 1e-9);  // (10, 5) turned to (-5, 10), moved by (10, 20)
    EXPECT_NEAR(30.0, g.CentreOfMass().Y(), 1e-9);
    EXPECT_NEAR(30.0, g.CentreOfMass().Z(), 1e-9);
    EXPECT_TRUE(BRepCheck_Analyzer(f).IsValid());
#endif
}
