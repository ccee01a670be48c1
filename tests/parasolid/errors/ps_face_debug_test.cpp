// The face debug print at a kernel fault: silent unless asked for, then
// the face, its edges' tolerances and vertices in model units.
#include "parasolid/errors/ps_face_debug.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "parasolid/geometry/ps_surfaces.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/parasolid/ps_test_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Ties a kernel sheet to its store records. The four store edges are created alike, with no
// geometry of their own, so only their place in edge_ids relates them to the edge tags that follow
// the face in tags.
struct FaceDebugModel {
    PsTestStore store;
    int solid = 0;
    std::vector<int> tags;  // the face, then its four edges
    std::vector<int> edge_ids;
};

// A 20 x 30 mm flat sheet in the kernel, and its store face with four
// edges; the first edge carries an EDGE_TOL attribute.
void face_debug_model(FaceDebugModel &m)
{
    // Four poles of x, y, z and weight in mm, x running fastest: (0, 0), (20, 0), (0, 30), (20,
    // 30).
    double flat[] = {0, 0, 0, 1, 20, 0, 0, 1, 0, 30, 0, 1, 20, 30, 0, 1};
    psurface *s = create_psurface(800, 1, 1, 2, 2, flat, 0.0);
    int surface = 0, body = 0;
    ASSERT_EQ(0, create_ps_bsurface(s, &surface));
    ASSERT_EQ(0, create_ps_surface_sheet(surface, &body));
    int surf_id = m.store.add(PSURFACE, s);
    int list = 0, count = 0, ifail = 0, start = 1, klass = KI_class_face;
    IDCOEN(&body, &klass, &list, &count, &ifail);
    int face_tag = 0, one = 1;
    GTTGLI(&list, &start, &one, &face_tag, &ifail);
    klass = KI_class_edge;
    IDCOEN(&body, &klass, &list, &count, &ifail);
    // The read below writes count tags into a vector of four, so any other count has to stop here.
    ASSERT_EQ(4, count);
    std::vector<int> edge_tags(4);
    GTTGLI(&list, &start, &count, edge_tags.data(), &ifail);
    int32_t faces[2] = {-1, -1}, ends[2] = {0, 0};
    for (int i = 0; i < 4; i++)
        m.edge_ids.push_back(m.store.add(EDGE, create_edge(2200, 0, 0, faces, ends)));
    add_double_attribute(m.store.entries(), m.edge_ids[0], 5001, "EDGE_TOL", 0.25);
    face *f = create_face(2100, 0, surf_id, 1, 4, 1);
    f->nedges[0] = 4;
    for (int i = 0; i < 4; i++)
        f->edgeptr[i] = m.edge_ids[i];
    int face_id = m.store.add(FACE, f);
    int32_t nfaces[1] = {1}, faceid[1] = {face_id};
    m.solid = m.store.add(BREPSOL, create_bsolid(2400, 1, 1, nfaces, faceid));
    // The tags are filled in last, so a full vector of five shows that the helper ran to its end.
    m.tags.push_back(face_tag);
    m.tags.insert(m.tags.end(), edge_tags.begin(), edge_tags.end());
}

// Resets the kernel itself before and after each test. A scale factor of 1000 turns the kernel's
// metres into the millimetres expected in the print. The environment variable is removed in
// TearDown, so it is cleared even when an ASSERT ends the test early.
class PsFaceDebug : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernel_test_reset();
        saved = translator_options.scale_factor;
        translator_options.scale_factor = 1000;
    }
    void TearDown() override
    {
        unsetenv("DEBUG_PRINT_FACE");
        translator_options.scale_factor = saved;
        kernel_test_reset();
    }
    std::string text() { return log.text(); }
    PsLogCapture log;
    double saved = 1000;
};

TEST_F(PsFaceDebug, SilentUnlessAskedThenFaceEdgesAndVertices)
{
    FaceDebugModel m;
    face_debug_model(m);
    // An ASSERT that fails inside face_debug_model leaves only that function, so its success is
    // checked again here before tags[0] is used.
    ASSERT_EQ(5u, m.tags.size());
    // In kernel metres: 10 mm along the sheet's y = 0 side, so the point lies on an edge and its
    // offset to that edge is 0.
    double at[3] = {0.01, 0, 0};
    // This flag is on for both calls, and their arguments are the same, so DEBUG_PRINT_FACE alone
    // decides between silence and the print.
    g_run_log.progress_debug_enabled = 1;
    print_ps_face_debug_info(m.tags[0], at, m.store.entries(), m.solid, m.tags.data(), 0, 1, 1, 4, m.edge_ids.data());
    EXPECT_EQ("", text());
    setenv("DEBUG_PRINT_FACE", "1", 1);
    print_ps_face_debug_info(m.tags[0], at, m.store.entries(), m.solid, m.tags.data(), 0, 1, 1, 4, m.edge_ids.data());
    std::string out = text();
    EXPECT_NE(std::string::npos, out.find("Debug face info for face"));
    EXPECT_NE(std::string::npos, out.find(" in region of X 10.000000000 Y 0.000000000 Z 0.000000000"));
    EXPECT_NE(std::string::npos, out.find("offset attribute 0.250000"));
    EXPECT_NE(std::string::npos, out.find("defined tolerance"));
    EXPECT_NE(std::string::npos, out.find("Offset of error point to edge 0.000000 at X 10.0000 Y 0.0000 Z 0.0000"))
        << out;
    // The corner opposite the origin, (0.02, 0.03, 0) in the kernel, shown in mm.
    EXPECT_NE(std::string::npos, out.find("coords X 20.0000 Y 30.0000 Z 0.0000"));
    EXPECT_EQ(0.01, at[0]) << "the position is the caller's";
    // Another face's tag prints nothing.
    int before = static_cast<int>(out.size());
    // The log keeps growing through the test, so an unchanged length is what shows that this call
    // added nothing.
    print_ps_face_debug_info(m.tags[0] + 1000, at, m.store.entries(), m.solid, m.tags.data(), 0, 1, 1, 4,
                             m.edge_ids.data());
    EXPECT_EQ(before, static_cast<int>(text().size()));
}

}  // namespace
