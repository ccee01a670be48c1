// Trimmed sheets of the stand-in: each input the trim refuses gives its own
// status and makes nothing; a curve off the sheet still trims, with 13; a
// trimmed sheet keeps copies of its loop curves, so that the curves may go,
// and comes back from its part file loop by loop, with its sheet body.
#include "tests/platform/nx_fixture.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <vector>

namespace {

// The plane z = 0 over [0, 10] x [0, 10] as a bilinear B-surface.
tag_t trimmed_sheet_square()
{
    const double knots[4] = {0, 0, 1, 1};
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
    tag_t s = NULL_TAG;
    EXPECT_EQ(0, UF_MODL_create_bsurf(2, 2, 2, 2, knots, knots, poles, &s, nullptr, nullptr));
    return s;
}

// Lines around the corners in order, closed, at height z.
std::vector<tag_t> trimmed_sheet_loop(const std::vector<std::vector<double>> &corners, double z = 0)
{
    std::vector<tag_t> out;
    for (size_t i = 0; i < corners.size(); i++) {
        const std::vector<double> &a = corners[i], &b = corners[(i + 1) % corners.size()];
        UF_CURVE_line_t l = {{a[0], a[1], z}, {b[0], b[1], z}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        out.push_back(t);
    }
    return out;
}

struct trim_call {
    tag_t surface;
    double tolerance = 0.001;
    int flag = 1;
    int loops = 2;
    std::vector<int> per_loop = {4, 4}, types = {1, 2}, directions;
    std::vector<tag_t> curves;
    int run()
    {
        int status = -1;
        uf5409(&surface, &tolerance, &flag, &loops, per_loop.data(), types.data(), curves.data(), directions.data(),
               &status);
        return status;
    }
};

int trimmed_sheet_features(tag_t part)
{
    int n = 0;
    for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &o) == 0 && o != NULL_TAG;)
        n++;
    return n;
}

}  // namespace

TEST_F(NxPartTest, EachRefusedTrimHasItsStatusAndMakesNothing)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("trims.prt").c_str(), 1, &part));
    const tag_t sheet = trimmed_sheet_square();
    std::vector<tag_t> outer = trimmed_sheet_loop({{1, 1}, {9, 1}, {9, 9}, {1, 9}});
    std::vector<tag_t> hole = trimmed_sheet_loop({{4, 4}, {4, 6}, {6, 6}, {6, 4}});
    trim_call good;
    good.surface = sheet;
    good.curves = outer;
    good.curves.insert(good.curves.end(), hole.begin(), hole.end());
    good.directions.assign(8, 1);
    UF_CURVE_line_t far = {{20, 20, 0}, {30, 20, 0}};
    tag_t stray = NULL_TAG;
    ASSERT_EQ(0, UF_CURVE_create_line(&far, &stray));
    struct refusal {
        const char *name;
        int status;
        void (*spoil)(trim_call &c, tag_t stray);
    } cases[] = {
        {"a line for a surface", 1, [](trim_call &c, tag_t s) { c.surface = s; }},
        {"zero tolerance", 2, [](trim_call &c, tag_t) { c.tolerance = 0; }},
        {"trim flag 0", 3, [](trim_call &c, tag_t) { c.flag = 0; }},
        {"no loop", 4, [](trim_call &c, tag_t) { c.loops = 0; }},
        {"an empty loop", 5, [](trim_call &c, tag_t) { c.per_loop[1] = 0; }},
        {"two outer loops", 6, [](trim_call &c, tag_t) { c.types[1] = 1; }},
        {"direction 0", 8, [](trim_call &c, tag_t) { c.directions[2] = 0; }},
        {"a curve elsewhere", 9, [](trim_call &c, tag_t s) { c.curves[1] = s; }},
        {"a loop run backwards", 9, [](trim_call &c, tag_t) { c.directions[5] = -1; }},
        // Last: the curve stays deleted.
        {"a deleted curve", 7, [](trim_call &c, tag_t) { UF_OBJ_delete_object(c.curves[6]); }},
    };
    for (const refusal &r : cases) {
        SCOPED_TRACE(r.name);
        trim_call c = good;
        r.spoil(c, stray);
        EXPECT_EQ(r.status, c.run());
        EXPECT_EQ(0, trimmed_sheet_features(part));
    }
}

TEST_F(NxPartTest, ATrimmedSheetKeepsItsLoopsWhenItsCurvesGo)
{
    tag_t part;
    ASSERT_EQ(0, UF_PART_new(path("sheet.prt").c_str(), 1, &part));
    struct sheet_case {
        double hole_z;
        int status;
    } cases[] = {{0, 0}, {0.01, 13}};
    for (const sheet_case &s : cases) {
        trim_call c;
        c.surface = trimmed_sheet_square();
        std::vector<tag_t> outer = trimmed_sheet_loop({{1, 1}, {9, 1}, {9, 9}, {1, 9}});
        // The hole runs the other way round: its lines are listed against it.
        std::vector<tag_t> hole = trimmed_sheet_loop({{4, 4}, {6, 4}, {6, 6}, {4, 6}}, s.hole_z);
        c.curves = outer;
        c.curves.insert(c.curves.end(), hole.rbegin(), hole.rend());
        c.directions = {1, 1, 1, 1, -1, -1, -1, -1};
        EXPECT_EQ(s.status, c.run());
        for (tag_t t : c.curves)
            EXPECT_EQ(0, UF_OBJ_delete_object(t));
    }
    ASSERT_EQ(0, UF_PART_save());
    ASSERT_EQ(0, UF_PART_close_all());
    UF_PART_load_status_t load;
    ASSERT_EQ(0, UF_PART_open(path("sheet.prt").c_str(), &part, &load));
    UF_PART_free_load_status(&load);
    int found = 0;
    for (tag_t f = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG;) {
        tag_t sheet = NULL_TAG;
        double tol = 0;
        int loops = 0, *counts = nullptr, *types = nullptr, *dirs = nullptr;
        ASSERT_EQ(0, nx_ask_trimmed_sheet(f, &sheet, &tol, &loops, &counts, &types, &dirs));
        int type = 0, sub = 0;
        UF_OBJ_ask_type_and_subtype(sheet, &type, &sub);
        EXPECT_EQ(UF_bsurface_type, type);
        EXPECT_EQ(0.001, tol);
        ASSERT_EQ(2, loops);
        EXPECT_EQ(std::vector<int>({4, 4}), std::vector<int>(counts, counts + 2));
        EXPECT_EQ(std::vector<int>({1, 2}), std::vector<int>(types, types + 2));
        EXPECT_EQ(std::vector<int>({1, 1, 1, 1, -1, -1, -1, -1}), std::vector<int>(dirs, dirs + 8));
        UF_free(counts);
        UF_free(types);
        UF_free(dirs);
        int n = 0;
        tag_t *objects = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_feat_object(f, &n, &objects));
        EXPECT_EQ(8, n);
        UF_free(objects);
        // Made with 13 too, the trim is a sheet body of one face on the
        // B-surface.
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &body));
        ASSERT_NE(NULL_TAG, body);
        int body_type = 0;
        EXPECT_EQ(0, UF_MODL_ask_body_type(body, &body_type));
        EXPECT_EQ(UF_MODL_SHEET_BODY, body_type);
        uf_list_p_t faces = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_faces(body, &faces));
        int count = 0;
        UF_MODL_ask_list_count(faces, &count);
        ASSERT_EQ(1, count);
        tag_t face = NULL_TAG;
        UF_MODL_ask_list_item(faces, 0, &face);
        UF_MODL_delete_list(&faces);
        int face_type = 0;
        EXPECT_EQ(0, UF_MODL_ask_face_type(face, &face_type));
        EXPECT_EQ(UF_MODL_PARAMETRIC_FACE, face_type);
        found++;
    }
    EXPECT_EQ(2, found);
}
