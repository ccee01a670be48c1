// The feature-to-face report of B-rep solids: which CSG primitives made
// which faces, ordered by the number in the primitives' names.
#include "gco/records/feature_faces.h"

#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "tests/gco/attribute_store.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks how the trailing number of a primitive's tag is read and how that number orders the
// report of faces per primitive. The faces of a solid carry attributes naming the primitives that
// made them; the walk turns this round into a list of faces for each primitive and sorts it by
// feature_order_number. FeatureSolid supplies the solid, primitives and faces for the report
// tests, which compare the captured log and the returned entry count.
TEST(FeatureOrderNumber, TagEndings)
{
    struct order_case {
        const char *tag;
        int order;
    } cases[] = {
        {"(12)", 12}, {"PAD(3)(12)", 12}, {"7", 7},      {"CYL7", 7}, {"HOLE", 0},
        {"", 0},      {"SLOT)", -1},      {"A(-4)", -4}, {"B7X", 0},  {"N99999999999", 2147483647},
    };
    // Only the end of the tag counts: PAD(3)(12) gives 12, and B7X gives 0 because its digits are
    // not last. A closing bracket without an opening one gives -1, and a number too large for an
    // int stops at 2147483647.
    for (const order_case &c : cases)
        EXPECT_EQ(feature_order_number(c.tag), c.order) << c.tag;
    EXPECT_EQ(feature_order_number(nullptr), 0);
}

namespace {

// Entries: 0 the solid, 1 to 3 the primitives, 4 to 6 its faces, 7 a face
// whose feature attribute is text.
struct FeatureSolid : Store {
    FeatureSolid() : Store(8, POINT)
    {
        // One shell with four faces, whose ids 4 to 7 are the entries filled further down.
        const int32_t nfaces[1] = {4};
        const int32_t faceid[4] = {4, 5, 6, 7};
        e()[0].header->entity_type = BREPSOL;
        e()[0].entity = create_bsolid(2400, 1, 1, nfaces, faceid);
        const char *tags[3] = {"PAD(12)", "CYL7", "HOLE"};
        for (int i = 0; i < 3; i++)
            add_tag_attribute(e(), 1 + i, tags[i]);
        // Primitives behind faces 4, 5 and 6 in turn. Primitive 1 made two faces and face 5 has
        // two primitives, so both directions of the relation hold more than one member.
        const std::vector<std::vector<int32_t>> features = {{1}, {2, 3}, {1}};
        for (int f = 4; f <= 7; f++) {
            e()[f].header->entity_type = FACE;
            e()[f].entity = create_face(2100, 0, -1, 0, 0, 1);
        }
        for (size_t k = 0; k < features.size(); k++)
            add_int_arr_attribute(e(), 4 + (int)k, ATTR_FACE_FEATURE, "FACE_FEATURE_ATTR", (int)features[k].size(),
                                  features[k].data());
        // Same code and name as on the other faces but a text value, which the walk must report as
        // an error instead of reading as ids.
        add_text_attribute(e(), 7, ATTR_FACE_FEATURE, "FACE_FEATURE_ATTR", "1");
    }
};

}  // namespace

TEST(FeatureFaces, ReportGroupsFacesAndSortsByOrderNumber)
{
    FeatureSolid s;
    ProgressCapture log;
    g_run_log.progress_debug_enabled = 1;
    // The return value is the entry count passed in, here 8.
    EXPECT_EQ(collect_solid_feature_faces(s.e(), s.block.num_ents, 1), s.block.num_ents);
    const std::string text = log.text();
    // Before the sort the primitives stand in the order the faces first name them: 1, 2, 3. Their
    // tags give 12, 7 and 0, so the ascending sort turns the list round to HOLE, CYL7, PAD(12).
    const char *expected =
        "<FEAT> : Face id 4 Solid 0 Feature(s) : 1 (PAD(12))\n"
        "<FEAT> : Face id 5 Solid 0 Feature(s) : 2 (CYL7) 3 (HOLE)\n"
        "<FEAT> : Face id 6 Solid 0 Feature(s) : 1 (PAD(12))\n"
        "<ERROR> : Face id 7 Solid 0 : Feature Attribute Array Error\n"
        "<FEAT> : Solid 0 : Feature attribute information (pre-sort): 3 primitives stored \n"
        "<FEAT> : Primitive gco id : 1 (PAD(12)) : Faces : 4 6\n"
        "<FEAT> : Primitive gco id : 2 (CYL7) : Faces : 5\n"
        "<FEAT> : Primitive gco id : 3 (HOLE) : Faces : 5\n"
        "<FEAT> : Solid 0 : Feature attribute information (post-sort): 3 primitives stored \n"
        "<FEAT> : Primitive gco id : 3 (HOLE) : Faces : 5\n"
        "<FEAT> : Primitive gco id : 2 (CYL7) : Faces : 5\n"
        "<FEAT> : Primitive gco id : 1 (PAD(12)) : Faces : 4 6\n";
    EXPECT_EQ(text, expected);
}

TEST(FeatureFaces, WithoutReportOnlyErrorsAndNothingChanges)
{
    FeatureSolid s;
    ProgressCapture log;
    // Debug output is on here as well, so the absence of the report comes from the last argument,
    // 0, alone.
    g_run_log.progress_debug_enabled = 1;
    EXPECT_EQ(collect_solid_feature_faces(s.e(), s.block.num_ents, 0), s.block.num_ents);
    EXPECT_EQ(log.text(), "<ERROR> : Face id 7 Solid 0 : Feature Attribute Array Error\n");
    // The walk leaves the attributes as they were: one item on face 4 and both primitive ids on
    // face 5.
    EXPECT_EQ(s.list(4)->count, 1);
    EXPECT_EQ(s.item(0, 5).count, 2);
    // An erased solid is not walked.
    s.e()[0].he_id = -1;
    EXPECT_EQ(collect_solid_feature_faces(s.e(), s.block.num_ents, 1), s.block.num_ents);
    // The log still holds only the error of the first call, although the second one asked for the
    // report.
    EXPECT_EQ(log.text(), "<ERROR> : Face id 7 Solid 0 : Feature Attribute Array Error\n");
}

// Face ids of a solid are looked up only below the count walked.
TEST(FeatureFaces, FaceIdsBeyondTheCountAreNotRead)
{
    FeatureSolid s;
    ProgressCapture log;
    g_run_log.progress_debug_enabled = 1;
    // With a count of 4 the solid and its primitives are in range and faces 4 to 7 are not. Even
    // the error for face 7 stays away, while the heading is still written with 0 primitives.
    EXPECT_EQ(collect_solid_feature_faces(s.e(), 4, 1), 4);
    EXPECT_EQ(log.text().find("Face id"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("(pre-sort): 0 primitives stored"), std::string::npos);
}
