// Transform steps of smart CSG histories: the transform element decoded
// (type from its code, copy count, the 3x3 part stored column by column,
// translation; a mirror's plane from a plane element or from the planar
// face a relimited edge resolves to) and filed as a PRIMSOL of kind 29 with
// its scale taken out of the 3x3 part and its count signed by a mirroring
// placement; transforms that cannot be read, of unknown codes, without
// scale or mirrored in no plane fail their step, so the walk drops the
// solid and says so. Without smart a transform is read all the same, since
// the solid converter places its copies. Lengths in model units
// (millimetres).
#include "catia4_read/csg/hist_tables.h"
#include "catia4_read/csg/transform_prim.h"
#include "catia4_read/file/element_access.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <gp_Ax1.hxx>
#include <gp_Mat.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <string>
#include <vector>

namespace {
const double k_tp_identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// A mirror in x = 0 (determinant -1), moved by (7, 8, 9).
const double k_tp_mirroring[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9};
}  // namespace

class TransformPrimTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        free_hist_elem_tables();
        translator_options.smart_solids = 0;
        translator_options.debug_level = 0;
        g_run_log.progress_debug_enabled = 0;
        StoreReadTest::TearDown();
    }
    int dw(int position) const { return model_.elements[size_t(position)].data_dw; }
    // The model holds the smart solid XFS: a 10 mm cube, then the step (30)
    // of the transform; its local solids the cube and the whole.
    tmw_model model(const tmw_transform_spec &t, std::vector<tmw_element> extra = {})
    {
        tmw_model m = tmw_example_model("TRANSFORM PRIM", TMW_AIX, 1.0);
        for (const tmw_element &e : extra)
            m.elements.push_back(e);
        const double c[3] = {5, 5, 5}, ex[3] = {10, 0, 0}, ey[3] = {0, 10, 0}, ez[3] = {0, 0, 10};
        const int cube = tmw_add_csg_prim(m, tmw_csg_cuboid("XFB", c, ex, ey, ez));
        tmw_transform_spec spec = t;
        spec.name = "XFT";
        transform_ = tmw_add_csg_transform_prim(m, spec);
        tmw_csg_solid_spec s;
        s.name = "XFS";
        s.tree = {0x801E, 1, 2};
        s.operands = {cube, transform_};
        s.volume = 1000;
        s.area = 600;
        tmw_chain_first(
            m, tmw_add_csg_smart_solid(m, s, {{{1}, {cube}, {}}, {{0x801E, 1, 2}, {cube, transform_}, {}}}, false));
        return m;
    }
    // The PRIMSOL records of kind 29 in the store.
    std::vector<const ptransf *> transforms() const
    {
        std::vector<const ptransf *> out;
        for (int id : entries_of_type(PRIMSOL)) {
            const psol *p = static_cast<const psol *>(store_.gco_data[id].entity);
            if (p && p->psol_type == 29)
                out.push_back(static_cast<const ptransf *>(p->prim));
        }
        return out;
    }
    int transform_ = -1;
};

// Each code through the CSG pass: its type, count, scale (the length of
// the 3x3 part's first row, taken out of it) and matrix; the count negated
// under a mirroring placement of the primitive; the feature info holds the
// placement. Open CASCADE's own transformation of the stored 3x3 part
// gives the scale and rotation the record must hold.
TEST_F(TransformPrimTest, EachCodeFilesItsTransform)
{
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    struct row {
        const char *name;
        int code, number;
        std::vector<double> columns;  // the 3x3 part column by column
        double translation[3];
        const double *trasfc;
        int type, signed_number;
        const char *number_text, *scale_text, *debug;
    } rows[] = {
        {"code 2, F = 2I", 2, 1, {2, 0, 0, 0, 2, 0, 0, 0, 2}, {1, 2, 3}, nullptr, 1, 1, "1", "2", "type Rotation"},
        {"code 2, twice a turn of 30 degrees",
         2,
         2,
         {2 * c30, 2 * s30, 0, -2 * s30, 2 * c30, 0, 0, 0, 2},
         {0, 0, 0},
         nullptr,
         1,
         2,
         "2",
         "2",
         "type Rotation"},
        {"code 1", 1, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {5, 0, 0}, nullptr, 2, 3, "3", "1", "type Translation"},
        {"code 4, thrice", 4, 1, {3, 0, 0, 0, 3, 0, 0, 0, 3}, {0, 0, 0}, nullptr, 3, 1, "1", "3", "type Scale"},
        {"mirroring placement, number 4",
         1,
         4,
         {1, 0, 0, 0, 1, 0, 0, 0, 1},
         {5, 0, 0},
         k_tp_mirroring,
         2,
         -4,
         "-4",
         "1",
         "type Translation"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        translator_options.smart_solids = 1;
        translator_options.debug_level = 21;
        g_run_log.progress_debug_enabled = 1;
        tmw_transform_spec t;
        t.code = r.code;
        t.number = r.number;
        for (int k = 0; k < 9; ++k)
            t.columns[k] = r.columns[size_t(k)];
        for (int k = 0; k < 3; ++k)
            t.translation[k] = r.translation[k];
        t.trasfc = r.trasfc;
        ASSERT_EQ(0, read(model(t), "transform.model"));
        const std::string said = read_progress();
        EXPECT_EQ(std::string::npos, said.find("CSG solids not read")) << said;
        EXPECT_NE(std::string::npos, said.find("<FEAT> : transform\n")) << said;
        EXPECT_NE(std::string::npos, said.find(std::string("<FEAT> : Transform data : ") + r.debug)) << said;
        const std::vector<const ptransf *> got = transforms();
        ASSERT_EQ(1u, got.size()) << said;
        const ptransf *x = got[0];
        EXPECT_EQ(r.type, x->transform_type);
        EXPECT_EQ(r.signed_number, x->int_param);
        EXPECT_STREQ(r.number_text, x->int_param_exp);
        EXPECT_STREQ(r.scale_text, x->factor_exp);
        // F[3c + r] is row r, column c.
        const double *F = r.columns.data();
        gp_Trsf g;
        g.SetValues(F[0], F[3], F[6], r.translation[0], F[1], F[4], F[7], r.translation[1], F[2], F[5], F[8],
                    r.translation[2]);
        EXPECT_NEAR(std::fabs(g.ScaleFactor()), x->factor, 1e-12) << "scale";
        const gp_Mat unit = g.HVectorialPart();
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(unit.Value(i + 1, j + 1), x->matrix[3 * i + j], 1e-12) << "row " << i << " column " << j;
            EXPECT_NEAR(r.translation[i], x->matrix[9 + i], 1e-12) << "translation (mm)";
        }
        const double *T = r.trasfc ? r.trasfc : k_tp_identity;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(T[9 + k], x->info->location[k]);
            EXPECT_EQ(T[k], x->info->x_direction[k]);
            EXPECT_EQ(T[3 + k], x->info->y_direction[k]);
        }
    }
}

// A mirror takes its plane's origin, first and second axis as the rows of
// its matrix, translation 0 and scale 1: from a plane element, and from
// the planar face a relimited edge (kind 10, number 1) resolves to.
TEST_F(TransformPrimTest, AMirrorTakesItsPlane)
{
    const double o[3] = {1, 2, 3}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    // By a plane element.
    {
        translator_options.smart_solids = 1;
        tmw_model m = tmw_example_model("MIRROR", TMW_AIX, 1.0);
        m.elements.push_back(tmw_plane_element("MP", o, u, v, TMW_AIX));
        const int plane = int(m.elements.size()) - 1;
        tmw_transform_spec t;
        t.code = 0;
        t.mirror_in = plane;
        tmw_model whole = model(t, {m.elements.back()});
        ASSERT_EQ(0, read(whole, "mirror.model"));
        const std::string said = read_progress();
        const std::vector<const ptransf *> got = transforms();
        ASSERT_EQ(1u, got.size()) << said;
        EXPECT_EQ(4, got[0]->transform_type);
        EXPECT_EQ(1.0, got[0]->factor);
        const double want[12] = {1, 2, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(want[k], got[0]->matrix[k]) << k;
    }
    // By a relimited edge naming the first plane face of a local solid
    // part, through the smart solid's tables.
    {
        reset_read();
        tmw_model m = tmw_example_model("MIRROR EDGE", TMW_AIX, 1.0);
        m.elements.push_back(tmw_face_plane_element("MPF", o, u, v, TMW_AIX));
        const int face = tmw_add_face_on(m, "MF1", int(m.elements.size()) - 1);
        const int part = tmw_add_local_part(m, {face}, {{0, {1}}});
        m.elements.push_back(tmw_relimited_edge("MRE", part, 10, 1, false, TMW_AIX));
        tmw_transform_spec t;
        t.name = "MT";
        t.code = 0;
        t.mirror_in = int(m.elements.size()) - 1;
        const int xf = tmw_add_csg_transform_prim(m, t);
        tmw_csg_solid_spec s;
        s.name = "MS";
        s.tree = {0x801E, 1, 2};
        s.operands = {part, xf};
        s.mass = false;
        const int solid = tmw_add_csg_smart_solid(m, s, {{{1}, {part}, {}}, {{0x801E, 1, 2}, {part, xf}, {}}}, false);
        ASSERT_EQ(0, read(m, "mirror_edge.model"));
        int *cells = nullptr, updated = 0, status = -1;
        build_hist_elem_tables_cat(0, dw(solid), &cells, &updated, &status);
        ASSERT_EQ(0, status) << read_progress();
        int type = 0, number = 0;
        double matrix[12];
        read_transform_prim_cat(0, 0, dw(xf), &type, &number, matrix, &status);
        EXPECT_EQ(0, status) << read_progress();
        EXPECT_EQ(4, type);
        const double want[12] = {1, 2, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(want[k], matrix[k]) << k;
    }
}

// What fails the step: no sub-record 14, one ending before the
// translation, a code no type stands for, a 3x3 part without scale, a
// mirror whose element is no plane (a point) or that names nothing. Each
// writes its line, files no transform and drops the solid, with smart or
// without it.
TEST_F(TransformPrimTest, WhatCannotBeReadDropsTheSolid)
{
    const double p[3] = {1, 1, 1};
    struct row {
        const char *name;
        int code, bytes;
        bool zero_part, point, smart;
        const char *said;
    } rows[] = {
        {"no sub-record 14", 1, 0, false, false, true, "Error: reading transform data - solid "},
        {"sub-record 14 of 100 bytes", 1, 100, false, false, true, "Error: reading transform data - solid "},
        {"code 3", 3, 136, false, false, true, " is of an unknown kind - solid "},
        {"code 2 with a zero 3x3 part", 2, 136, true, false, true, " has no scale - solid "},
        {"a mirror in a point", 0, 136, false, true, true, " mirrors in no plane (status 2) - solid "},
        {"a mirror naming nothing", 0, 136, false, false, true, " mirrors in no plane (status 2) - solid "},
        {"code 3 without smart", 3, 136, false, false, false, " is of an unknown kind - solid "},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        translator_options.smart_solids = r.smart ? 1 : 0;
        tmw_transform_spec t;
        t.code = r.code;
        t.bytes = r.bytes;
        if (r.zero_part)
            for (double &c : t.columns)
                c = 0;
        std::vector<tmw_element> extra;
        if (r.point) {
            extra.push_back(tmw_point_element("MPT", p[0], p[1], p[2], TMW_AIX));
            // The point is the element just after the workspace's own.
            t.mirror_in = int(tmw_example_model("TRANSFORM PRIM", TMW_AIX, 1.0).elements.size());
        }
        ASSERT_EQ(0, read(model(t, extra), "transform.model"));
        const std::string said = read_progress();
        EXPECT_NE(std::string::npos, said.find(r.said)) << said;
        EXPECT_TRUE(transforms().empty()) << said;
        EXPECT_NE(std::string::npos, said.find("Error: 1 CSG solids not read\n")) << said;
        EXPECT_TRUE(entries_of_type(CSGSOL).empty()) << said;
    }
}

// Without smart the history of a transform is read as with it, for the
// solid converter: the same transform record and one CSGSOL of the cube and
// the transform step, no unsupported primitive.
TEST_F(TransformPrimTest, WithoutSmartTheTransformIsReadAsWithIt)
{
    tmw_transform_spec t;
    t.code = 1;
    t.number = 3;
    t.translation[0] = 5;
    struct seen {
        int type = 0, number = 0;
        double factor = 0, matrix[12] = {};
        size_t solids = 0;
    } runs[2];
    for (int smart = 0; smart < 2; ++smart) {
        SCOPED_TRACE(smart ? "smart" : "without smart");
        reset_read();
        translator_options.smart_solids = smart;
        ASSERT_EQ(0, read(model(t), "transform.model"));
        const std::string said = read_progress();
        EXPECT_EQ(std::string::npos, said.find("Unsupported primitive type")) << said;
        const std::vector<const ptransf *> x = transforms();
        ASSERT_EQ(1u, x.size()) << said;
        runs[smart].type = x[0]->transform_type;
        runs[smart].number = x[0]->int_param;
        runs[smart].factor = x[0]->factor;
        for (int k = 0; k < 12; ++k)
            runs[smart].matrix[k] = x[0]->matrix[k];
        runs[smart].solids = entries_of_type(CSGSOL).size();
    }
    EXPECT_EQ(2, runs[0].type);
    EXPECT_EQ(3, runs[0].number);
    EXPECT_EQ(1u, runs[0].solids);
    EXPECT_EQ(runs[1].type, runs[0].type);
    EXPECT_EQ(runs[1].number, runs[0].number);
    EXPECT_EQ(runs[1].factor, runs[0].factor);
    EXPECT_EQ(runs[1].solids, runs[0].solids);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(runs[1].matrix[k], runs[0].matrix[k]) << k;
}

// An unknown code still shows in the debug lines before its step fails.
TEST_F(TransformPrimTest, AnUnknownCodeIsNamedInTheDebugLines)
{
    translator_options.smart_solids = 1;
    translator_options.debug_level = 21;
    g_run_log.progress_debug_enabled = 1;
    tmw_transform_spec t;
    t.code = 3;
    ASSERT_EQ(0, read(model(t), "transform.model"));
    const std::string said = read_progress();
    EXPECT_NE(std::string::npos, said.find("<FEAT> : Transform data : type Unknown number 1 scale 0.000000\n")) << said;
    EXPECT_TRUE(transforms().empty()) << said;
}
