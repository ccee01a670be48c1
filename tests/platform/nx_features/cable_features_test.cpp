// Cables of the stand-in: a tube named CABLE(n) along its path whose two
// limits are its diameters as made, its body measured by Open CASCADE after
// its checker passed it against pi (R^2 - r^2) L (part units cubed, 1e-6
// relative), in millimetre and inch parts, as made and after reopening;
// diameters that make no tube are refused and leave nothing.
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "tests/platform/nx_local_fixture.h"

#include <cstring>
#include <string>

namespace {

const double CB_PI = 3.14159265358979323846;

class NxCables : public NxLocalFeatures {
protected:
    // A cable along the line from the origin along x, `length` long.
    int cable(double length, const char *outer, const char *inner, tag_t *made)
    {
        UF_CURVE_line_t l = {{0, 0, 0}, {length, 0, 0}};
        tag_t guide = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &guide));
        uf_list_p_t path_list = nullptr, features = nullptr;
        EXPECT_EQ(0, UF_MODL_create_list(&path_list));
        EXPECT_EQ(0, UF_MODL_put_list_item(path_list, guide));
        char *d[2] = {const_cast<char *>(outer), const_cast<char *>(inner)};
        int status = nx_test_create_cable(path_list, d, &features);
        UF_MODL_delete_list(&path_list);
        *made = NULL_TAG;
        if (status == 0) {
            EXPECT_EQ(0, UF_MODL_ask_list_item(features, 0, made));
            UF_MODL_delete_list(&features);
        }
        return status;
    }
    tag_t body_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        return body;
    }
};

struct CableCase {
    const char *what;
    int units;
    double length;
    const char *outer, *inner;
    double volume;  // part units cubed
};

const CableCase CABLES[] = {
    {"a tube 4 / 2 mm, 10 long", 1, 10, "4", "2", CB_PI *(4 - 1) * 10},
    {"a rod 4 mm, 10 long", 1, 10, "4", "0", CB_PI * 4 * 10},
    {"a thin tube 1 / 0.9 in, 30 long", 2, 30, "1", "0.9", CB_PI *(0.25 - 0.2025) * 30},
};

TEST_F(NxCables, ACableIsATubeWhoseLimitsAreItsDiameters)
{
    for (const CableCase &c : CABLES) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, UF_PART_close_all());
        new_part(c.units);
        units = c.units;  // the fixture's measure of part units
        tag_t feature = NULL_TAG;
        ASSERT_EQ(0, cable(c.length, c.outer, c.inner, &feature));
        ASSERT_EQ(0, UF_PART_save());
        for (int pass = 0; pass < 2; pass++) {
            SCOPED_TRACE(pass == 0 ? "as made" : "reopened");
            char *name = nullptr, *type = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_feat_name(feature, &name));
            ASSERT_EQ(0, UF_MODL_ask_feat_type(feature, &type));
            EXPECT_EQ(0, std::strncmp(name, "CABLE(", 6)) << name;
            EXPECT_STREQ("SWP104", type);
            UF_free(name);
            UF_free(type);
            char *taper = nullptr, *l1 = nullptr, *l2 = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_sweep_parms(feature, 0, &taper, &l1, &l2));
            EXPECT_STREQ("0", taper);
            EXPECT_STREQ(c.outer, l1);
            EXPECT_STREQ(c.inner, l2);
            UF_free(taper);
            UF_free(l1);
            UF_free(l2);
            // With edit 1 each limit is its expression, "name=formula".
            ASSERT_EQ(0, UF_MODL_ask_sweep_parms(feature, 1, &taper, &l1, &l2));
            EXPECT_EQ(std::string("=") + c.outer, std::string(std::strchr(l1, '=')));
            EXPECT_EQ(std::string("=") + c.inner, std::string(std::strchr(l2, '=')));
            UF_free(taper);
            UF_free(l1);
            UF_free(l2);
            EXPECT_NEAR(c.volume, occt_volume(body_of(feature)), 1e-6 * c.volume);
            if (pass == 0) {
                ASSERT_EQ(0, UF_PART_close_all());
                UF_PART_load_status_t load;
                ASSERT_EQ(0, UF_PART_open(file.c_str(), &part, &load));
                UF_PART_free_load_status(&load);
                feature = NULL_TAG;
                ASSERT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &feature));
                ASSERT_NE(NULL_TAG, feature);
            }
        }
    }
}

TEST_F(NxCables, DiametersThatMakeNoTubeAreRefused)
{
    new_part(1);
    struct Refused {
        const char *outer, *inner;
        int status;
    };
    const Refused refused[] = {
        {"2", "4", NX_ERR_BAD_GEOMETRY}, {"0", "0", NX_ERR_BAD_GEOMETRY}, {"4", "x+", NX_ERR_BAD_FORMULA}};
    for (const Refused &r : refused) {
        SCOPED_TRACE(std::string(r.outer) + " " + r.inner);
        tag_t feature = NULL_TAG;
        EXPECT_EQ(r.status, cable(10, r.outer, r.inner, &feature));
        EXPECT_EQ(NULL_TAG, feature);
    }
    tag_t f = NULL_TAG;
    EXPECT_EQ(0, UF_MODL_ask_next_feature(NULL_TAG, &f));
    EXPECT_EQ(NULL_TAG, f) << "nothing made";
    nx_test_fail_next("nx_test_create_cable", 41);
    tag_t feature = NULL_TAG;
    EXPECT_EQ(41, cable(10, "4", "2", &feature));
}

}  // namespace
