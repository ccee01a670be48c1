// Feature classes by type and name, the first instance of a set classed as
// its master, and the sequence numbers of feature names.
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_types.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_iset.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_history_example.h"

#include <string>
#include <vector>

namespace {

class NxFeatureTypes : public NxReadTest {
protected:
    void TearDown() override
    {
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
};

TEST_F(NxFeatureTypes, EachTypeNameGivesItsClass)
{
    struct Case {
        const char *type, *name;
        int id;
    } cases[] = {
        {"BLOCK", "BLOCK(1)", FEAT_PRIM},
        {"EXTRUDE", "EXTRUDE(4)", FEAT_PRIM},
        {"SEW", "SEW(9)", FEAT_PRIM},
        {"EXTRACT_BODY", "EXTRACT_BODY(2)", FEAT_PRIM},
        {"META", "SUBTRACT(5)", FEAT_BOOL},
        {"PATCH", "PATCH(6)", FEAT_BOOL},
        {"RECT_POCKET", "RECT_POCKET(2)", FEAT_OPER},
        {"SIMPLE HOLE", "SIMPLE HOLE(3)", FEAT_OPER},
        {"INSTANCE", "INSTANCE[1](7)", FEAT_OPER},
        {"CHAMFER", "CHAMFER(8)", FEAT_OPER},
        {"SUBDIVIDE_FACE", "SUBDIVIDE_FACE(3)", FEAT_NOPROCESS},
        {"SWP104", "REVOLVED(3)", FEAT_PRIM},
        {"SWP104", "EXTRUDED(3)", FEAT_PRIM},
        {"SWP104", "SWEEP(3)", FEAT_PRIM},
        {"SWP104", "CABLE(3)", FEAT_PRIM},
        {"SWP104", "TUBE(3)", FEAT_UNSUPPORTED},
        {"DATUM_PLANE", "DATUM_PLANE(1)", FEAT_UNSUPPORTED},
        {"block", "block(1)", FEAT_UNSUPPORTED},  // names are compared exactly
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.id, get_feat_type_id(NULL_TAG, c.type, c.name)) << c.type << " " << c.name;
    EXPECT_TRUE(logged("<FEAT> Warning - feat_type = 'SWP104' unsupported\n"));
    env("QXL_OFF_EXTRACT_BODY", "1");
    EXPECT_EQ(FEAT_UNSUPPORTED, get_feat_type_id(NULL_TAG, "EXTRACT_BODY", "EXTRACT_BODY(2)"));
    EXPECT_EQ(FEAT_PRIM, get_feat_type_id(NULL_TAG, "PROMOTION", "PROMOTION(2)"));
}

TEST_F(NxFeatureTypes, TheFirstInstanceOfASetIsClassedAsItsMaster)
{
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("h.prt").c_str(), 1, &part));
    nxb_history_example ex;
    ASSERT_EQ(0, nxb_make_history_features(&ex));
    uf_list_p_t l = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_instance(ex.iset, &l));
    std::vector<tag_t> instances;
    int n = 0;
    ASSERT_EQ(0, UF_MODL_ask_list_count(l, &n));
    for (int i = 0; i < n; i++) {
        tag_t t = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_list_item(l, i, &t));
        instances.push_back(t);
    }
    UF_MODL_delete_list(&l);
    ASSERT_EQ(4u, instances.size());
    // The first is classed as the hole it repeats, the later ones as
    // instances (both operations: the trace tells them apart).
    qxl_debug_set = true;
    EXPECT_EQ(FEAT_OPER, get_feat_type_id(instances[0], "INSTANCE", "INSTANCE[0](9)"));
    EXPECT_TRUE(logged("feat_type = 'SIMPLE HOLE', feat_name = 'SIMPLE HOLE(7)' - feat_type id returned  = 0\n"));
    EXPECT_EQ(FEAT_OPER, get_feat_type_id(instances[1], "INSTANCE", "INSTANCE[1](10)"));
    EXPECT_TRUE(logged("feat_type = 'INSTANCE', feat_name = 'INSTANCE[1](10)' - feat_type id returned  = 0\n"));
    qxl_debug_set = false;
    // A name that claims to be the first instance of a feature that is no
    // instance stays as it is.
    EXPECT_EQ(FEAT_OPER, get_feat_type_id(ex.hole, "INSTANCE", "INSTANCE[0](7)"));
}

TEST_F(NxFeatureTypes, TheSequenceNumberIsTheNumberInTheLastParentheses)
{
    struct Case {
        const char *name;
        int number;
    } cases[] = {
        {"EXTRUDE(12)", 12}, {"INSTANCE[0](9)", 9}, {"SIMPLE HOLE(3)", 3}, {"A(B)(245)", 245}, {"BLOCK", -1}, {"", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.number, get_feat_sequence_number(c.name)) << c.name;
    EXPECT_TRUE(logged("<FEAT> - Error - determining sequence number for feature 'BLOCK'\n"));
    // A text after "(" far longer than the field it was copied into is
    // bounded: its first 29 characters are read.
    std::string long_name = "BLOCK(" + std::string(200, '7') + ")";
    EXPECT_EQ(std::atoi(std::string(28, '7').c_str()), get_feat_sequence_number(long_name.c_str()));
    EXPECT_EQ(-1, get_feat_sequence_number(nullptr));
}

}  // namespace
