// Sheets trimmed by a datum plane or a plane: the side the plane's normal
// points to stays for flag 1, the other for 0, each piece's area measured by
// Open CASCADE after its checker passed the sheet, against its closed form
// (planar squares cut straight and slanted, a cylinder's side cut across
// and along its axis, in millimetre and inch parts), as made and after save
// and reopen; the trims the kernel cannot make answer their codes and leave
// the sheet whole. A B-surface trimmed to loops of curves (uf5409) is a
// sheet body on that surface bounded by the loops, its area against the
// closed form.
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/platform/nx_fixture.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {

const double ST_PI = 3.14159265358979323846;

class NxSheetTrim : public NxPartTest {
protected:
    void TearDown() override
    {
        NxPartTest::TearDown();
        kernel_test_reset();
    }
    // Metres per part unit.
    double unit() const { return units == 2 ? 0.0254 : 0.001; }
    void new_part(int part_units)
    {
        kernel_test_reset();
        units = part_units;
        file = path("s" + std::to_string(++parts) + ".prt");
        ASSERT_EQ(0, UF_PART_new(file.c_str(), units, &part));
    }
    // A kernel sheet as a body object of the part.
    tag_t body_object(int ps)
    {
        tag_t b = NULL_TAG;
        EXPECT_EQ(0, UF_PS_create_obj_from_ps_tag((tag_t)ps, &b));
        return b;
    }
    // The sheet's area as Open CASCADE measures its B-rep file (part units
    // squared) after its checker passed it; -1 when refused.
    double occt_area(tag_t body)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        std::string brep = path("sheet.brep");
        if (kernel_export_brep((int)ps, brep.c_str()) != 0)
            return -1;
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (!BRepTools::Read(shape, brep.c_str(), builder) || !BRepCheck_Analyzer(shape).IsValid())
            return -1;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(shape, props);
        return props.Mass() / (unit() * unit());
    }
    // The B-spline surface of the body's one face as Open CASCADE reads its
    // B-rep file (null when it has another count of faces or surface).
    Handle(Geom_BSplineSurface) occt_face_surface(tag_t body)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        std::string brep = path("face.brep");
        TopoDS_Shape shape;
        BRep_Builder builder;
        if (kernel_export_brep((int)ps, brep.c_str()) != 0 || !BRepTools::Read(shape, brep.c_str(), builder))
            return nullptr;
        int faces = 0;
        Handle(Geom_BSplineSurface) out;
        for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next(), faces++)
            out = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(e.Current())));
        return faces == 1 ? out : nullptr;
    }
    // The kernel's box of a body (metres).
    std::vector<double> box_of(tag_t body)
    {
        tag_t ps = NULL_TAG;
        std::vector<double> box(6, 0);
        EXPECT_EQ(0, UF_PS_ask_ps_tag_of_object(body, &ps));
        EXPECT_EQ(0, PK_TOPOL_find_box((int)ps, box.data()));
        return box;
    }
    int units = 1, parts = 0;
    tag_t part = NULL_TAG;
    std::string file;
};

struct SheetCut {
    const char *what;
    int units;
    bool cylinder;     // the side of a cylinder r 2, h 10 about z; else the square 10 x 10 at z = 0
    bool datum;        // a datum plane, else a plane
    double at[3];      // the plane's point (part units)
    double normal[3];  // and unit normal
    double area[2];    // kept for flag 0 and flag 1 (part units squared)
    int axis;          // an axis of the box
    double bound[2];   // the kept piece's high bound on it for flag 0 and its low bound for flag 1 (part units)
};

const double SQRT_HALF = 0.70710678118654752440;
const double HALF_SIDE = 2 * ST_PI * 2 * 5;  // the cylinder's side cut at half its height

const SheetCut CUTS[] = {
    {"square at x = 4, datum", 1, false, true, {4, 0, 0}, {1, 0, 0}, {40, 60}, 0, {4, 4}},
    {"square at x = 4, plane", 1, false, false, {4, 0, 0}, {1, 0, 0}, {40, 60}, 0, {4, 4}},
    {"square across its diagonal", 1, false, true, {5, 5, 0}, {SQRT_HALF, SQRT_HALF, 0}, {50, 50}, 0, {10, 0}},
    {"square at y = 7 facing -y", 1, false, true, {0, 7, 0}, {0, -1, 0}, {30, 70}, 1, {10, 0}},
    {"inch square at x = 4", 2, false, true, {4, 0, 0}, {1, 0, 0}, {40, 60}, 0, {4, 4}},
    {"cylinder at half its height", 1, true, true, {0, 0, 5}, {0, 0, 1}, {HALF_SIDE, HALF_SIDE}, 2, {5, 5}},
    {"cylinder along its axis", 1, true, false, {0, 0, 0}, {1, 0, 0}, {HALF_SIDE, HALF_SIDE}, 0, {0, 0}},
};

// The sheet a case cuts (kernel metres from part units).
int case_sheet(const SheetCut &c, double unit)
{
    if (c.cylinder)
        return kt::cylinder_sheets(2 * unit, 10 * unit)[0];
    return kt::polygon_sheet({{0, 0, 0}, {10 * unit, 0, 0}, {10 * unit, 10 * unit, 0}, {0, 10 * unit, 0}}, {0, 0, 1});
}

TEST_F(NxSheetTrim, EachFlagKeepsItsSideAsMadeAndReopened)
{
    for (const SheetCut &c : CUTS) {
        for (int flag = 0; flag < 2; flag++) {
            SCOPED_TRACE(std::string(c.what) + " flag " + std::to_string(flag));
            ASSERT_EQ(0, UF_PART_close_all());
            new_part(c.units);
            tag_t sheet = body_object(case_sheet(c, unit()));
            ASSERT_NE(NULL_TAG, sheet);
            double at[3] = {c.at[0], c.at[1], c.at[2]}, normal[3] = {c.normal[0], c.normal[1], c.normal[2]};
            tag_t tool = NULL_TAG, trim = NULL_TAG;
            ASSERT_EQ(
                0, c.datum ? UF_MODL_create_fixed_dplane(at, normal, &tool) : UF_MODL_create_plane(at, normal, &tool));
            ASSERT_EQ(0, UF_MODL_trim_body(sheet, tool, flag, &trim));
            char *type = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_feat_type(trim, &type));
            EXPECT_STREQ("TRIM_SHT", type);
            UF_free(type);
            ASSERT_EQ(0, UF_PART_save());
            for (int pass = 0; pass < 2; pass++) {
                SCOPED_TRACE(pass == 0 ? "as made" : "reopened");
                tag_t body = NULL_TAG;
                ASSERT_EQ(0, UF_MODL_ask_feat_body(trim, &body));
                int body_type = 0;
                ASSERT_EQ(0, UF_MODL_ask_body_type(body, &body_type));
                EXPECT_EQ(UF_MODL_SHEET_BODY, body_type);
                // Areas within 1e-6 relative (part units squared).
                EXPECT_NEAR(c.area[flag], occt_area(body), 1e-6 * c.area[flag]);
                // The plane is where the kept piece ends (metres, 1e-9).
                std::vector<double> box = box_of(body);
                double bound = flag == 1 ? box[c.axis] : box[c.axis + 3];
                EXPECT_NEAR(c.bound[flag] * unit(), bound, 1e-9);
                if (pass == 0) {
                    ASSERT_EQ(0, UF_PART_close_all());
                    UF_PART_load_status_t load;
                    ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &load));
                    UF_PART_free_load_status(&load);
                    trim = NULL_TAG;
                    tag_t f = NULL_TAG;
                    while (UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG) {
                        char *t = nullptr;
                        if (UF_MODL_ask_feat_type(f, &t) == 0 && std::string(t) == "TRIM_SHT")
                            trim = f;
                        UF_free(t);
                    }
                    ASSERT_NE(NULL_TAG, trim);
                }
            }
        }
    }
}

struct SheetRefusal {
    const char *what;
    const char *queued;  // a kernel routine made to fail, or null
    int status;
};

const SheetRefusal SHEET_REFUSALS[] = {
    {"a plane beside the sheet", nullptr, NX_ERR_TOOL_OUTSIDE_TARGET},
    {"a plane in the sheet's own plane", nullptr, -1},
    {"a sheet as the tool", nullptr, NX_ERR_NOT_SUPPORTED},
    {"a failure queued in the kernel", "KF_split_sheet", -2},
    {"a failure queued in the call", "UF_MODL_trim_body", 77},
    {"a dead sheet", nullptr, NX_ERR_BAD_TAG},
};

// Each refused trim answers its code, makes no feature and leaves the sheet
// whole (its 100 mm^2). -1: any non-zero code; -2: the kernel failure's.
TEST_F(NxSheetTrim, RefusedTrimsLeaveTheSheetWhole)
{
    for (const SheetRefusal &r : SHEET_REFUSALS) {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(0, UF_PART_close_all());
        new_part(1);
        SheetCut square = CUTS[0];
        tag_t sheet = body_object(case_sheet(square, unit()));
        double at[3] = {4, 0, 0}, normal[3] = {1, 0, 0};
        std::string what = r.what;
        if (what == "a plane beside the sheet")
            at[0] = 20;
        if (what == "a plane in the sheet's own plane") {
            at[0] = 0;
            normal[0] = 0;
            normal[2] = 1;
        }
        tag_t tool = NULL_TAG, trim = 99;
        ASSERT_EQ(0, UF_MODL_create_fixed_dplane(at, normal, &tool));
        if (what == "a sheet as the tool")
            tool = body_object(kt::polygon_sheet({{4 * unit(), 0, -unit()},
                                                  {4 * unit(), 10 * unit(), -unit()},
                                                  {4 * unit(), 10 * unit(), unit()},
                                                  {4 * unit(), 0, unit()}},
                                                 {1, 0, 0}));
        tag_t target = sheet;
        if (what == "a dead sheet") {
            target = body_object(case_sheet(square, unit()));
            ASSERT_EQ(0, UF_OBJ_delete_object(target));
        }
        if (r.queued != nullptr && std::string(r.queued) == "KF_split_sheet")
            kernel_test_fail_next("KF_split_sheet", KI_cant_do_intersect);
        else if (r.queued != nullptr)
            nx_test_fail_next(r.queued, r.status);
        int status = UF_MODL_trim_body(target, tool, 1, &trim);
        if (r.status == -1)
            EXPECT_NE(0, status);
        else if (r.status == -2)
            EXPECT_NE(0, status) << "the kernel's failure";
        else
            EXPECT_EQ(r.status, status);
        EXPECT_TRUE(trim == NULL_TAG || trim == 99);
        EXPECT_NEAR(100, occt_area(sheet), 100e-6);
        tag_t feature = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_object_feat(sheet, &feature));
        EXPECT_EQ(NULL_TAG, feature);
    }
}

// A B-surface trimmed to loops: the plane z = 0 over 10 x 10 cut to the
// square 1 .. 9 with a round hole r 1 about (5, 5), one side a spline used
// against its direction (64 - pi), in millimetres and inches, or with an
// elliptic hole of semi-axes 1 and 2 (64 - 2 pi); the quarter
// of the cylinder r 5 about z (a rational B-surface) cut to z 1 .. 9 by two
// arcs, the upper used against its direction (5 pi / 2 x 8). Part units.
struct LoopTrim {
    const char *what;
    int units;
    bool cylinder;
    bool ellipse;  // the hole an ellipse of semi-axes 1 and 2 turned by 0.5 radians
    double area;
};

const LoopTrim LOOP_TRIMS[] = {
    {"square with a hole", 1, false, false, 64 - ST_PI},
    {"inch square with a hole", 2, false, false, 64 - ST_PI},
    {"square with an elliptic hole", 1, false, true, 64 - 2 * ST_PI},
    {"quarter cylinder", 1, true, false, 20 * ST_PI},
};

TEST_F(NxSheetTrim, ABSurfaceTrimmedToLoopsIsASheetBodyOnItAsMadeAndReopened)
{
    const double w = SQRT_HALF;
    for (const LoopTrim &c : LOOP_TRIMS) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, UF_PART_close_all());
        new_part(c.units);
        tag_t surface = NULL_TAG, matrix = NULL_TAG;
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        ASSERT_EQ(0, UF_CSYS_create_matrix(identity, &matrix));
        auto line = [](double x0, double y0, double z0, double x1, double y1, double z1) {
            UF_CURVE_line_t l = {{x0, y0, z0}, {x1, y1, z1}};
            tag_t t = NULL_TAG;
            EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
            return t;
        };
        auto arc = [matrix](double x, double y, double z, double r, double a0, double a1) {
            UF_CURVE_arc_t a = {matrix, a0, a1, {x, y, z}, r};
            tag_t t = NULL_TAG;
            EXPECT_EQ(0, UF_CURVE_create_arc(&a, &t));
            return t;
        };
        std::vector<tag_t> curves;
        std::vector<int> per_loop, types, directions;
        std::vector<double> poles;
        if (!c.cylinder) {
            const double knots[4] = {0, 0, 1, 1};
            const double net[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
            ASSERT_EQ(0, UF_MODL_create_bsurf(2, 2, 2, 2, knots, knots, net, &surface, nullptr, nullptr));
            poles.assign(net, net + 16);
            // The top side (9, 9) to (1, 9) as a straight quadratic spline
            // made from its far end.
            const double sk[6] = {0, 0, 0, 1, 1, 1}, sp[12] = {1, 9, 0, 1, 5, 9, 0, 1, 9, 9, 0, 1};
            tag_t top = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_create_spline(3, 3, sk, sp, &top, nullptr, nullptr));
            tag_t hole = NULL_TAG;
            if (c.ellipse) {
                UF_CURVE_conic_t e = {UF_conic_ellipse_subtype, matrix, 0.5, 0, 2 * ST_PI, {5, 5, 0}, 1, 2};
                ASSERT_EQ(0, UF_CURVE_create_conic(&e, &hole));
            } else {
                hole = arc(5, 5, 0, 1, 0, 2 * ST_PI);
            }
            curves = {line(1, 1, 0, 9, 1, 0), line(9, 1, 0, 9, 9, 0), top, line(1, 9, 0, 1, 1, 0), hole};
            per_loop = {4, 1}, types = {1, 2}, directions = {1, 1, -1, 1, -1};
        } else {
            const double ku[6] = {0, 0, 0, 1, 1, 1}, kv[4] = {0, 0, 1, 1};
            const double net[24] = {5, 0, 0,  1, 5 * w, 5 * w, 0,      w, 0, 5, 0,  1,
                                    5, 0, 10, 1, 5 * w, 5 * w, 10 * w, w, 0, 5, 10, 1};
            ASSERT_EQ(0, UF_MODL_create_bsurf(3, 2, 3, 2, ku, kv, net, &surface, nullptr, nullptr));
            poles.assign(net, net + 24);
            curves = {arc(0, 0, 1, 5, 0, ST_PI / 2), line(0, 5, 1, 0, 5, 9), arc(0, 0, 9, 5, 0, ST_PI / 2),
                      line(5, 0, 9, 5, 0, 1)};
            per_loop = {4}, types = {1}, directions = {1, 1, -1, 1};
        }
        const double tolerance = 0.001;
        const int flag = 1, loops = (int)per_loop.size();
        int status = -1;
        uf5409(&surface, &tolerance, &flag, &loops, per_loop.data(), types.data(), curves.data(), directions.data(),
               &status);
        ASSERT_EQ(0, status);
        for (tag_t t : curves)
            ASSERT_EQ(0, UF_OBJ_delete_object(t));
        ASSERT_EQ(0, UF_PART_save());
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(pass == 0 ? "as made" : "reopened");
            tag_t trim = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_ask_object(UF_feature_type, UF_feature_trimmed_subtype, &trim));
            ASSERT_NE(NULL_TAG, trim);
            tag_t body = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_ask_feat_body(trim, &body));
            int body_type = 0;
            ASSERT_EQ(0, UF_MODL_ask_body_type(body, &body_type));
            EXPECT_EQ(UF_MODL_SHEET_BODY, body_type);
            // Areas within 1e-5 relative (part units squared): the hole's
            // edge is followed in the surface's parameters within 1e-5 mm.
            EXPECT_NEAR(c.area, occt_area(body), 1e-5 * c.area);
            // The face lies on the B-surface: its poles (metres, 1e-12) and
            // weights.
            Handle(Geom_BSplineSurface) s = occt_face_surface(body);
            ASSERT_FALSE(s.IsNull());
            const int nu = c.cylinder ? 3 : 2;
            ASSERT_EQ(nu, s->NbUPoles());
            ASSERT_EQ(2, s->NbVPoles());
            for (int j = 0; j < 2; j++)
                for (int i = 0; i < nu; i++) {
                    const double *q = &poles[4 * (j * nu + i)];
                    gp_Pnt at = s->Pole(i + 1, j + 1);
                    EXPECT_NEAR(q[0] / q[3] * unit(), at.X(), 1e-12);
                    EXPECT_NEAR(q[1] / q[3] * unit(), at.Y(), 1e-12);
                    EXPECT_NEAR(q[2] / q[3] * unit(), at.Z(), 1e-12);
                    EXPECT_NEAR(q[3], s->Weight(i + 1, j + 1), 1e-12);
                }
            if (pass == 0) {
                ASSERT_EQ(0, UF_PART_close_all());
                UF_PART_load_status_t load;
                ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &load));
                UF_PART_free_load_status(&load);
            }
        }
    }
}

}  // namespace
