// The operations of a CSG history on NX bodies: the operation names, the
// booleans as NX's interference check pairs them (touching bodies, one
// tool and two targets), NX's refusals answered (a tool outside its
// target, a union refused in one order), intersections with nothing,
// checked by Open CASCADE against
// closed forms (mm^3, within 1e-6 relative).
#include "tests/nx_write/features/csg_fixture.h"

#include "platform/nx_core/nx_test.h"

namespace {

bool op_line(const std::string &log, const std::string &line)
{
    return log.find(line) != std::string::npos;
}

TEST(CsgOperationNames, EveryCodeHasAName)
{
    const struct {
        int code;
        const char *name;
    } cases[] = {{0, "NULL"},       {3, "SUBTRACT"},  {4, "SPLIT+VE"},         {6, "UNKNOWN"},
                 {19, "SEW-VE"},    {50, "UNKNOWN"},  {103, "POCKET_FEATURE"}, {106, "USER DEFINED FEATURE"},
                 {107, "INSTANCE"}, {108, "UNKNOWN"}, {-1, "UNKNOWN"},         {2147483647, "UNKNOWN"}};
    for (const auto &c : cases) {
        EXPECT_STREQ(c.name, csg_feature_op_name(c.code)) << c.code;
    }
}

// Booleans of volumes as the history pairs them. The volumes: one or two
// targets (operand 1, a NULL of two when there are two) and one tool.
struct boolean_case {
    const char *name;
    int op_code;
    std::array<double, 6> target, second_target, tool;  // lo, hi (mm); second empty when hi == lo
    const char *queued_function;                        // an NX answer given once, or null
    int queued_status;
    std::vector<double> volumes;  // mm^3 of the bodies left, in order
    const char *line;             // a progress line the case must show
};

TEST_F(CsgWriterTest, BooleansFollowTheInterferenceCheck)
{
    const std::array<double, 6> none = {0, 0, 0, 0, 0, 0};
    const std::vector<boolean_case> cases = {
        {"touching bodies are united",
         CSG_UNION,
         {0, 0, 0, 10, 10, 10},
         none,
         {10, 0, 0, 20, 10, 10},
         nullptr,
         0,
         {2000},
         "INFO : Union "},
        {"touching tool is deleted by a subtraction",
         CSG_SUBTRACT,
         {0, 0, 0, 10, 10, 10},
         none,
         {10, 0, 0, 20, 10, 10},
         nullptr,
         0,
         {1000},
         "INFO : Subtract "},
        {"one tool cuts two targets",
         CSG_SUBTRACT,
         {0, 0, 0, 10, 10, 10},
         {20, 0, 0, 30, 10, 10},
         {5, 0, 4, 25, 10, 6},
         nullptr,
         0,
         {900, 900},
         " from 2 bodies\n"},
        {"union refused in one order is retried",
         CSG_UNION,
         {0, 0, 0, 10, 10, 10},
         none,
         {5, 0, 0, 15, 10, 10},
         "UF_MODL_unite_bodies",
         NX_ERR_UNITE_REFUSED,
         {1500},
         "INFO : UNION Operation successful - 1 bodies"},
        {"union with a tool outside keeps both",
         CSG_UNION,
         {0, 0, 0, 10, 10, 10},
         none,
         {5, 0, 0, 15, 10, 10},
         "UF_MODL_unite_bodies",
         NX_ERR_TOOL_OUTSIDE_TARGET,
         {1000, 1000},
         "INFO : Continuing with both bodies\n"},
        {"subtraction of a tool outside keeps the target",
         CSG_SUBTRACT,
         {0, 0, 0, 10, 10, 10},
         none,
         {5, 0, 0, 15, 10, 10},
         "UF_MODL_subtract_bodies",
         NX_ERR_TOOL_OUTSIDE_TARGET,
         {1000},
         "WARNING : Tool body completely outside target body\n"},
    };
    for (const boolean_case &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        kernel_test_reset();
        open_new_part();
        auto vol = [&](const std::array<double, 6> &b) { return volume({b[0], b[1], b[2]}, {b[3], b[4], b[5]}); };
        const int target = vol(c.target), tool = vol(c.tool);
        std::vector<std::array<int32_t, 3>> ops;
        if (c.second_target[3] > c.second_target[0]) {
            const int second = vol(c.second_target);
            ops = {{CSG_NULL, target, second}, {c.op_code, -1, tool}};
        } else {
            ops = {{c.op_code, target, tool}};
        }
        const int solid = csg(ops);
        if (c.queued_function)
            nx_test_fail_next(c.queued_function, c.queued_status);
        ASSERT_EQ(0, write(solid)) << progress();
        const std::string log = progress();
        EXPECT_TRUE(op_line(log, c.line)) << log;
        ASSERT_EQ(c.volumes.size(), bodies_.size()) << log;
        for (size_t k = 0; k < bodies_.size(); ++k) {
            const csg_body_measure m = measure(bodies_[k]);
            EXPECT_TRUE(m.valid) << "Open CASCADE's checker refuses body " << k;
            EXPECT_TRUE(near_rel(m.volume, c.volumes[k])) << k << ": " << m.volume;
        }
        // Only the result bodies stay in the part.
        EXPECT_EQ(c.volumes.size(), part_bodies().size());
    }
}

// An intersection keeps only what lies inside a tool: a target that meets
// no tool (apart, or touching along a face) leaves nothing and says so, and
// a step that leaves no body fails the solid, as the converter's road does.
// The volumes: one or two targets (operand 1, a NULL of two) and one tool.
TEST_F(CsgWriterTest, AnIntersectionWithNothingIsEmpty)
{
    const std::array<double, 6> none = {0, 0, 0, 0, 0, 0};
    const struct {
        const char *name;
        std::array<double, 6> target, second_target, tool;  // lo, hi (mm)
        std::vector<double> volumes;                        // mm^3 left; none fails the solid
        int nothing_left;                                   // targets said to leave nothing
    } cases[] = {
        {"a tool apart from the target", {0, 0, 0, 10, 10, 10}, none, {30, 0, 0, 40, 10, 10}, {}, 1},
        {"a tool touching the target along a face", {0, 0, 0, 10, 10, 10}, none, {10, 0, 0, 20, 10, 10}, {}, 1},
        {"one of two targets meets the tool",
         {0, 0, 0, 10, 10, 10},
         {40, 0, 0, 50, 10, 10},
         {5, 0, 0, 15, 10, 10},
         {500},
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        nx_test_reset();
        kernel_test_reset();
        open_new_part();
        auto vol = [&](const std::array<double, 6> &b) { return volume({b[0], b[1], b[2]}, {b[3], b[4], b[5]}); };
        const int target = vol(c.target), tool = vol(c.tool);
        std::vector<std::array<int32_t, 3>> ops;
        if (c.second_target[3] > c.second_target[0])
            ops = {{CSG_NULL, target, vol(c.second_target)}, {CSG_INTERSECT, -1, tool}};
        else
            ops = {{CSG_INTERSECT, target, tool}};
        const int solid = csg(ops);
        const size_t earlier = progress().size();
        const int status = write(solid);
        const std::string log = progress().substr(earlier);
        size_t said = 0;
        for (size_t at = log.find("meets no tool of the intersection - nothing of it is left"); at != std::string::npos;
             at = log.find("meets no tool of the intersection", at + 1))
            ++said;
        EXPECT_EQ(static_cast<size_t>(c.nothing_left), said) << log;
        if (c.volumes.empty()) {
            EXPECT_NE(0, status) << log;
            EXPECT_TRUE(op_line(log, "ERROR : INTERSECT Operation leaves no body\n")) << log;
            EXPECT_FALSE(op_line(log, "INTERSECT Operation successful")) << log;
            EXPECT_TRUE(part_bodies().empty()) << log;
            continue;
        }
        ASSERT_EQ(0, status) << log;
        ASSERT_EQ(c.volumes.size(), bodies_.size()) << log;
        for (size_t k = 0; k < bodies_.size(); ++k) {
            const csg_body_measure m = measure(bodies_[k]);
            EXPECT_TRUE(m.valid) << "Open CASCADE's checker refuses body " << k;
            EXPECT_TRUE(near_rel(m.volume, c.volumes[k])) << k << ": " << m.volume;
        }
        EXPECT_EQ(c.volumes.size(), part_bodies().size());
    }
}

}  // namespace
