// Vases of CSG solids read from their kind-14 sub-records: the example
// half-sections (their edge on the axis dropped, the section closed through
// the axis) turned by Open CASCADE about the axis the reader placed and
// judged by BRepCheck_Analyzer, their volumes against the closed form; the
// axis checked against the contour plane; ends snapped onto the axis; the
// angles of a mirroring transform. Lengths in model units unless a row
// says millimetres; angles in degrees.
#include "catia4_read/csg/vase_prim.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/id_map_fixture.h"
#include "tests/catia4_read/csg/contour_occt.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#ifdef QX_HAVE_OCCT
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <GProp_GProps.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>
#endif

namespace {
const double k_vs_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
const double k_vs_pi = 3.14159265358979323846;
}  // namespace

class VasePrimTest : public StoreReadTest {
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
        translator_options.read_status = 0;
        StoreReadTest::TearDown();
    }
    void open_model(tmw_model &m)
    {
        load_model(m);
        translator_options.units_factor = m.units;
        model_ = m;
        progress_mark_ = progress_text().size();
    }
    // The vase at position p read with its solid (the CSG solid after it).
    void read_prim(int p, const double *trasfc, int *status)
    {
        int solid = 0;
        for (size_t s = size_t(p) + 1; s < model_.elements.size() && !solid; ++s)
            if (model_.elements[s].type == 17)
                solid = model_.elements[s].data_dw;
        *status = -9;
        read_vase_catia(1, solid, model_.elements[size_t(p)].data_dw, trasfc ? trasfc : k_vs_identity, k_vs_identity,
                        map_.data(), &store_, status);
    }
    const prswp *last_vase(void)
    {
        if (store_.num_ents < 1)
            return nullptr;
        const gco_data &e = store_.gco_data[store_.num_ents - 1];
        if (!e.header || e.header->entity_type != PRIMSOL)
            return nullptr;
        const psol *p = static_cast<const psol *>(e.entity);
        EXPECT_EQ(PSOL_REVOLVED, p->psol_type);
        return static_cast<const prswp *>(p->prim);
    }
    const pcurve &curve(int id)
    {
        const gco_data &e = store_.gco_data[id];
        EXPECT_EQ(PCURVE, e.header->entity_type);
        return *static_cast<const pcurve *>(e.entity);
    }
    // A vase of the lines through the corners (open or closed) with its
    // solid, in a model of the real model's initial elements.
    int add_vase(tmw_model &m, const std::vector<double> &corners, bool closed, tmw_csg_vase_spec s)
    {
        s.name = "VASE";
        s.curves = tmw_add_contour_lines(m, "V", corners, closed);
        s.closed = closed ? 1 : 0;
        const int at = tmw_add_csg_vase_prim(m, s);
        tmw_csg_solid_spec solid;
        solid.name = "SOL";
        solid.tree = {1};
        solid.operands = {at};
        tmw_add_csg_solid_of(m, solid);
        return at;
    }
#ifdef QX_HAVE_OCCT
    // The vase's section (its chain closed along the axis) turned by Open
    // CASCADE about the vase's axis; the body is judged by the checker.
    double revolved_volume(const prswp &v)
    {
        const cont_dom &dom = *v.contour->sols[0]->doms[0];
        BRepBuilderAPI_MakeWire w;
        for (int k = 0; k < dom.num_curves; ++k) {
            const pcurve &p = curve(dom.curve_ids[k]);
            std::vector<double> kn;
            Handle(Geom_BSplineCurve) c = cc_occ(p, &kn);
            w.Add(
                BRepBuilderAPI_MakeEdge(c, p.trim ? p.trim_start : kn.front(), p.trim ? p.trim_end : kn.back()).Edge());
        }
        if (v.contour->sols[0]->sol_flag == 0) {
            double a[3], b[3];
            cc_occ_end(curve(dom.curve_ids[dom.num_curves - 1]), true, b);
            cc_occ_end(curve(dom.curve_ids[0]), false, a);
            w.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(b[0], b[1], b[2]), gp_Pnt(a[0], a[1], a[2])).Edge());
        }
        EXPECT_TRUE(w.IsDone());
        const double *pl = v.contour->plane;
        const gp_Vec n = gp_Vec(pl[3], pl[4], pl[5]) ^ gp_Vec(pl[6], pl[7], pl[8]);
        BRepBuilderAPI_MakeFace f(gp_Pln(gp_Pnt(pl[0], pl[1], pl[2]), gp_Dir(n)), w.Wire(), true);
        EXPECT_TRUE(f.IsDone());
        const gp_Ax1 axis(gp_Pnt(v.axis_point[0], v.axis_point[1], v.axis_point[2]),
                          gp_Dir(v.axis_dir[0], v.axis_dir[1], v.axis_dir[2]));
        BRepPrimAPI_MakeRevol body(f.Face(), axis, v.end_angle - v.start_angle);
        EXPECT_TRUE(body.IsDone());
        EXPECT_TRUE(BRepCheck_Analyzer(body.Shape()).IsValid());
        GProp_GProps g;
        BRepGProp::VolumeProperties(body.Shape(), g);
        return std::fabs(g.Mass());
    }
#endif
    test_id_map map_;
};

// The example vases: the half-section's edge on the axis is dropped, the
// chain opened (closed again through the axis), and the section turned
// between the two angles.
TEST_F(VasePrimTest, ExampleVasesTurnTheirHalfSectionAboutTheAxis)
{
    struct row {
        const char *name;
        int form;
        double units;  // mm per model unit
        int which;     // 0 VASE13 (0 to 360), 1 VASE14 (0 to 90)
        double end_deg;
        const char *end_text;
    } rows[] = {
        {"full turn, AIX mm", TMW_AIX, 1.0, 0, 360, "360"},
        {"full turn, MVS inch", TMW_MVS, 25.4, 0, 360, "360"},
        {"quarter turn, AIX mm", TMW_AIX, 1.0, 1, 90, "90"},
        {"quarter turn, AIX inch", TMW_AIX, 25.4, 1, 90, "90"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("VASES", r.form, r.units);
        tmw_csg_example_add_revolved(m);
        open_model(m);
        std::vector<int> vases;
        for (size_t i = 0; i < m.elements.size(); ++i)
            if (m.elements[i].type == 232 && m.elements[i].subtype == 10)
                vases.push_back(int(i));
        ASSERT_EQ(2u, vases.size());
        int status = 0;
        read_prim(vases[size_t(r.which)], nullptr, &status);
        ASSERT_EQ(0, status) << read_progress();
        const prswp *v = last_vase();
        ASSERT_NE(nullptr, v);
        const double u = 1.0 / r.units;  // a millimetre in model units
        EXPECT_NEAR(600 * u, v->axis_point[0], 1e-9);
        EXPECT_NEAR(1.0, v->axis_dir[2], 1e-12);
        EXPECT_NEAR(0.0, v->start_angle, 1e-15);
        EXPECT_NEAR(r.end_deg * k_vs_pi / 180, v->end_angle, 1e-12);
        EXPECT_STREQ("0", v->start_angle_exp);
        EXPECT_STREQ(r.end_text, v->end_angle_exp);
        EXPECT_STREQ("0.0", v->offset1_exp);
        ASSERT_EQ(1, v->contour->num_sols);
        EXPECT_EQ(0, v->contour->sols[0]->sol_flag) << "opened at the axis";
        ASSERT_EQ(1, v->contour->sols[0]->num_doms);
        EXPECT_EQ(3, v->contour->sols[0]->doms[0]->num_curves) << "the edge on the axis dropped";
        EXPECT_EQ(0, translator_options.read_status);
#ifdef QX_HAVE_OCCT
        const double mm3 = revolved_volume(*v) * r.units * r.units * r.units;
        EXPECT_NEAR(k_vs_pi * 100 * 20 * r.end_deg / 360, mm3, 1e-6 * k_vs_pi * 2000);
#endif
    }
}

// The axis against the contour plane and the closure through the axis:
// what is made, what is said, and which cases fail the vase.
TEST_F(VasePrimTest, AxisAndClosureCases)
{
    const double mirror[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    struct row {
        const char *name;
        std::vector<double> corners;  // mm, on the plane y = 0
        bool closed;
        double axis_point[3];  // mm
        double axis_dir[3];
        double angles[2];  // degrees
        const double *trasfc;
        int status;  // 0 made, else any failure
        std::vector<const char *> lines;
        int read_error;  // the run's read-error flag afterwards
        int curves;      // curves kept
        int sol_flag;
        double angles_after[2];  // degrees
    } rows[] = {
        {"a closed ring off the axis stays closed",
         {5, 0, 0, 10, 0, 0, 10, 0, 20, 5, 0, 20},
         true,
         {0, 0, 0},
         {0, 0, 1},
         {0, 360},
         nullptr,
         0,
         {},
         0,
         4,
         1,
         {0, 360}},
        {"an open section with ends 0.0005 mm from the axis",
         {0.0005, 0, 0, 10, 0, 0, 10, 0, 20, 0.0004, 0, 20},
         false,
         {0, 0, 0},
         {0, 0, 1},
         {0, 360},
         nullptr,
         0,
         {},
         0,
         3,
         0,
         {0, 360}},
        {"an open section with its first edge on the axis",
         {0, 0, 20, 0, 0, 0, 10, 0, 0, 10, 0, 20},
         false,
         {0, 0, 0},
         {0, 0, 1},
         {0, 360},
         nullptr,
         0,
         {},
         0,
         2,
         0,
         {0, 360}},
        {"an axis 0.05 mm off the contour plane",
         {0, 0, 0, 10, 0, 0, 10, 0, 20, 0, 0, 20},
         true,
         {0, 0.05, 0},
         {0, 0, 1},
         {0, 360},
         nullptr,
         0,
         {"Error: in rotational solid definition - axis is not in contour plane\n", "Error: is ",
          "Warning: only - continuing with corrected plane definition\n"},
         1,
         3,
         0,
         {0, 360}},
        {"an axis not parallel to the contour plane",
         {0, 0, 0, 10, 0, 0, 10, 0, 20, 0, 0, 20},
         true,
         {0, 0, 0},
         {0, 0.1, 1},
         {0, 360},
         nullptr,
         -1,
         {"Error: in contour plane - axis is not parallel to plane\n", "per unit axis\n", "Invalid rotational solid\n"},
         0,
         0,
         0,
         {0, 0}},
        {"a mirroring transform turns the angles",
         {0, 0, 0, 10, 0, 0, 10, 0, 20, 0, 0, 20},
         true,
         {0, 0, 0},
         {0, 0, 1},
         {10, 90},
         mirror,
         0,
         {},
         0,
         3,
         0,
         {-90, -10}},
        {"open ends on one axis point far from the axis",
         {-5, 0, 0, -10, 0, 10, -5, 0, 0.0001},
         false,
         {0, 0, 0},
         {0, 0, 1},
         {0, 360},
         nullptr,
         -1,
         {"Error: in open contour closure - end points coincident\n", "Invalid rotational solid\n"},
         0,
         0,
         0,
         {0, 0}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("VASE CASES", TMW_AIX, 1.0);
        tmw_csg_vase_spec s;
        memcpy(s.axis_point, r.axis_point, sizeof s.axis_point);
        memcpy(s.axis_dir, r.axis_dir, sizeof s.axis_dir);
        memcpy(s.angles_deg, r.angles, sizeof s.angles_deg);
        s.trasfc = r.trasfc;
        const int at = add_vase(m, r.corners, r.closed, s);
        open_model(m);
        int status = 0;
        read_prim(at, r.trasfc, &status);
        for (const char *line : r.lines)
            EXPECT_NE(std::string::npos, read_progress().find(line)) << line << read_progress();
        EXPECT_EQ(r.read_error, translator_options.read_status);
        if (r.status != 0) {
            EXPECT_NE(0, status);
            EXPECT_EQ(nullptr, last_vase());
            continue;
        }
        ASSERT_EQ(0, status) << read_progress();
        const prswp *v = last_vase();
        ASSERT_NE(nullptr, v);
        const cont_dom &dom = *v->contour->sols[0]->doms[0];
        EXPECT_EQ(r.curves, dom.num_curves);
        EXPECT_EQ(r.sol_flag, v->contour->sols[0]->sol_flag);
        EXPECT_NEAR(r.angles_after[0], v->start_angle * 180 / k_vs_pi, 1e-12);
        EXPECT_NEAR(r.angles_after[1], v->end_angle * 180 / k_vs_pi, 1e-12);
        EXPECT_NEAR(r.axis_point[1], v->contour->plane[1], 1e-12) << "the plane passes through the axis";
        if (r.sol_flag == 0) {
            // Both open ends lie on the axis or are joined to it by the
            // closing path; within 0.001 mm they are snapped onto it.
            double a[3], b[3];
            const pcurve &first = curve(dom.curve_ids[0]);
            const pcurve &last = curve(dom.curve_ids[dom.num_curves - 1]);
            a[0] = first.points[0] + first.origin[0];
            b[0] = last.points[4 * (last.npoints - 1)] + last.origin[0];
            if (std::fabs(a[0] - v->axis_point[0]) < 0.001) {
                EXPECT_NEAR(v->axis_point[0], a[0], 1e-12) << "first end snapped";
            }
            if (std::fabs(b[0] - v->axis_point[0]) < 0.001) {
                EXPECT_NEAR(v->axis_point[0], b[0], 1e-12) << "last end snapped";
            }
            if (r.corners[0] < 0.001 && r.corners[0] > 0) {
                EXPECT_EQ(0.0, std::fabs(a[0]) + std::fabs(b[0])) << "both near ends snapped";
            }
        }
#ifdef QX_HAVE_OCCT
        // A section 10 mm wide (5 to 10 mm for the ring) and 20 mm high.
        const double inner = r.corners[0] > 1 ? 5 : 0;
        const double turned = (r.angles_after[1] - r.angles_after[0]) / 360;
        const double expect = r.curves == 2 ? 0 : k_vs_pi * (100 - inner * inner) * 20 * turned;
        if (expect > 0) {
            EXPECT_NEAR(expect, revolved_volume(*v), 1e-3 * expect);
        }
#endif
    }
}
