// The stored extents of faces and surfaces: a face's own (sub-record 180),
// its surface's where it has none, nothing read for a face-support plane
// (status -1) or an element of another kind; in either model form.
// Lengths in model units (millimetres).
#include "catia4_read/csg/face_services.h"
#include "catia4_read/csg/hist_tables.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

class FaceServicesTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        free_hist_elem_tables();
        StoreReadTest::TearDown();
    }
    int dw(int position) const { return model_.elements[size_t(position)].data_dw; }
};

TEST_F(FaceServicesTest, AFaceTakesItsOwnExtentsOrItsSurfaces)
{
    const double own[6] = {-1.5, 2.5, 0.25, 8, -3, 3}, surface[6] = {0, 5, 0, 5, 0, 10};
    struct row {
        const char *name;
        int form;
        const char *which;   // "face", "bare face", "surface", "plane", "point"
        const double *want;  // null: left untouched
        int status;
    } rows[] = {
        {"a face with its extents", TMW_AIX, "face", own, 0},
        {"a face with its extents, MVS", TMW_MVS, "face", own, 0},
        {"a face without: its surface's", TMW_AIX, "bare face", surface, 0},
        {"a surface", TMW_MVS, "surface", surface, 0},
        {"a face-support plane", TMW_AIX, "plane", nullptr, -1},
        {"a point", TMW_AIX, "point", nullptr, 77},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_read();
        tmw_model m = tmw_example_model("EXTENTS", r.form, 1.0);
        const double axis[2] = {0, 0};
        const int bare = tmw_add_cylinder_faces(m, axis, 5, 10)[0];
        const int s = tmw_face_surface(m, bare);
        ASSERT_GE(s, 0);
        tmw_set_extents(m.elements[size_t(s)].subs[1], surface, r.form);
        const int face = tmw_add_cylinder_faces(m, axis, 5, 10)[0];
        m.elements[size_t(face)].subs.push_back(tmw_face_extents_sub(own, r.form));
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        m.elements.push_back(tmw_face_plane_element("PLN", o, u, v, r.form));
        const int plane = int(m.elements.size()) - 1;
        m.elements.push_back(tmw_point_element("PT", 1, 2, 3, r.form));
        const int point = int(m.elements.size()) - 1;
        ASSERT_EQ(0, read(m, "extents.model"));
        const std::string w = r.which;
        const int element = w == "face"        ? face
                            : w == "bare face" ? bare
                            : w == "surface"   ? s
                            : w == "plane"     ? plane
                                               : point;
        double got[6] = {9, 9, 9, 9, 9, 9};
        int status = 77;
        get_face_extents_cat(dw(element), got, &status);
        EXPECT_EQ(r.status, status) << read_progress();
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(r.want ? r.want[k] : 9.0, got[k], 1e-6) << "extent " << k << " (mm)";
    }
}

// The faces of the step's local solid: for a fillet (kind 26) read as the
// step's second operand, the first operand's (the solid it rounds), the
// result's for kind 36, which this solid's tables do not link
// (the line asking for a smart, updated solid, and none).
TEST_F(FaceServicesTest, TheStepGivesItsLocalSolidsFaces)
{
    tmw_model m = tmw_example_model("STEP FACES", TMW_AIX, 1.0);
    std::vector<int> faces;
    for (int k = 0; k < 3; ++k) {
        const double o[3] = {0, 0, double(k)}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        m.elements.push_back(tmw_face_plane_element("PLN", o, u, v, m.form));
        faces.push_back(tmw_add_face_on(m, "F" + std::to_string(k + 1), int(m.elements.size()) - 1));
    }
    const int part = tmw_add_local_part(m, faces, {{0, {1, 2, 3}}});
    const double o[3] = {0, 0, -5}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    m.elements.push_back(tmw_face_plane_element("PLN", o, u, v, m.form));
    const int lone = tmw_add_local_part(m, {tmw_add_face_on(m, "G1", int(m.elements.size()) - 1)}, {{0, {1}}});
    tmw_csg_solid_spec s;
    s.name = "SMART";
    s.tree = {0x8001, 1, 2};
    s.operands = {part, lone};
    s.mass = false;
    const int solid = tmw_add_csg_smart_solid(m, s, {{{1}, {part}, {}}, {{1}, {lone}, {}}}, false);
    ASSERT_EQ(0, read(m, "step.model"));
    int *cells = nullptr, updated = 0, status = -1;
    build_hist_elem_tables_cat(0, dw(solid), &cells, &updated, &status);
    ASSERT_EQ(0, status) << read_progress();
    set_cat_hist_row(0, 2);
    int count = -1;
    int *got = get_step_local_solid_faces(26, &count);
    ASSERT_EQ(3, count) << read_progress();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(dw(faces[size_t(k)]), got[k]) << k;
    free(got);
    got = get_step_local_solid_faces(36, &count);
    EXPECT_EQ(nullptr, got);
    EXPECT_EQ(0, count);
    EXPECT_EQ(1u, count_in_progress("ERROR  : Verify that solid is smart and updated\n")) << read_progress();
}
