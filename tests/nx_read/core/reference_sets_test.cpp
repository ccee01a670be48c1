// The reference sets an NX object stands in, asked through the NX stand-in:
// a body in one or two sets, a feature through its body, an object in no
// set, and a set whose data NX cannot give. Parts in millimetres.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "nx_read/core/reference_sets.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"

namespace {
namespace fs = std::filesystem;

// A new part holding a 10 x 20 x 30 block feature and a point.
struct ref_set_part {
    tag_t part = NULL_TAG, feature = NULL_TAG, body = NULL_TAG, point = NULL_TAG;
    fs::path file;
    ref_set_part()
    {
        nx_test_reset();
        UF_initialize();
        // The process id keeps test programs running side by side apart, and a file left under the
        // same name is removed before the new part is created.
        file = fs::temp_directory_path() / ("qx_refsets_" + std::to_string(getpid()) + ".prt");
        fs::remove(file);
        UF_PART_new(file.string().c_str(), UF_PART_METRIC, &part);
        double corner[3] = {0, 0, 0};
        // NX takes the sizes as writable text, so they are arrays and not string literals.
        char x[] = "10", y[] = "20", z[] = "30";
        char *sizes[3] = {x, y, z};
        UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &feature);
        UF_MODL_ask_feat_body(feature, &body);
        double at[3] = {1, 2, 3};
        UF_CURVE_create_point(at, &point);
    }
    // Runs also when an ASSERT leaves the test early, so neither the part nor a planned NX failure
    // reaches the next test.
    ~ref_set_part()
    {
        nx_test_reset();
        fs::remove(file);
    }
    // Returns NULL_TAG if NX refuses the set, since the tag is only filled on success.
    tag_t set(const char *name, std::vector<tag_t> members)
    {
        double origin[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t t = NULL_TAG;
        UF_ASSEM_create_ref_set(name, origin, identity, members.data(), (int)members.size(), &t);
        return t;
    }
};

TEST(ReferenceSetsOfAnObject, NamesInNxOrderThroughTheBodyOfAFeature)
{
    ref_set_part p;
    ASSERT_NE(NULL_TAG, p.body);
    // The order in which the two sets are created is the order expected in the results.
    const tag_t model = p.set("MODEL", {p.body});
    const tag_t light = p.set("LIGHT", {p.body});
    struct row {
        const char *what;
        tag_t object;
        std::vector<std::string> names;
        std::vector<tag_t> sets;
    };
    const row rows[] = {
        {"a body in two sets", p.body, {"MODEL", "LIGHT"}, {model, light}},
        {"its feature", p.feature, {"MODEL", "LIGHT"}, {model, light}},
        {"a point in none", p.point, {"None"}, {}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // Starts at a value no row expects, so a count that is not written is noticed.
        int count = -1;
        tag_t *sets = nullptr;
        std::vector<std::string> names;
        ASSERT_TRUE(get_ref_sets_of_obj_ug(r.object, &count, &sets, &names));
        EXPECT_EQ(r.names, names);
        // The count follows the names and not the tags: the point has the one name "None", hence a
        // count of 1, with a null array. Code that walks the tags by this count has to test the
        // pointer first.
        EXPECT_EQ(int(r.names.size()), count);
        if (r.sets.empty()) {
            EXPECT_EQ(nullptr, sets);
        } else {
            ASSERT_NE(nullptr, sets);
            EXPECT_EQ(r.sets, std::vector<tag_t>(sets, sets + r.sets.size()));
        }
        // The array comes from NX and goes back through UF_free, not free().
        UF_free(sets);
    }
}

TEST(ReferenceSetsOfAnObject, ASetWhoseDataNxCannotGiveIsNamedUnknown)
{
    ref_set_part p;
    p.set("MODEL", {p.body});
    p.set("LIGHT", {p.body});
    // One call succeeds and the next one fails, so "MODEL" is read and the second set is not. The
    // failed set keeps its place and is still counted, and the function still returns true.
    nx_test_fail_after("UF_ASSEM_ask_ref_set_data", 1, NX_ERR_BAD_TAG);
    int count = 0;
    tag_t *sets = nullptr;
    std::vector<std::string> names;
    ASSERT_TRUE(get_ref_sets_of_obj_ug(p.body, &count, &sets, &names));
    EXPECT_EQ(2, count);
    EXPECT_EQ((std::vector<std::string>{"MODEL", "Unknown"}), names);
    UF_free(sets);
}
}  // namespace
