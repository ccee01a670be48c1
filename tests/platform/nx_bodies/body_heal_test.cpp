// A body's consistency and its healing: the kernel's faults given as NX's
// problem codes on the objects they concern, healing that fixes what the
// kernel's mending can, and a body it cannot mend left as it was.
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_brep.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/platform/nx_fixture.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class NxBodyHeal : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        kernel_test_reset();
        ASSERT_EQ(0, UF_PART_new(path("heal.prt").c_str(), 1, &part));
    }
    void TearDown() override
    {
        NxPartTest::TearDown();
        kernel_test_reset();
    }
    // A unit cube whose corner (1, 1, 1) is moved by `off` along x, as a
    // body object of the part.
    tag_t cube_with_corner_off(double off)
    {
        kt::Made box = kt::box_solid(1, 1, 1);
        if (off != 0)
            kt::attach(box.vertices[7], kt::point({1 + off, 1, 1}), 1);
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_PS_create_obj_from_ps_tag((tag_t)box.body, &body));
        return body;
    }
    tag_t part = NULL_TAG;
};

struct HealProblems {
    std::vector<int> codes;
    std::vector<tag_t> objects;
};

HealProblems heal_consistency(tag_t body)
{
    HealProblems out;
    int n = -1, *codes = nullptr;
    tag_t *objects = nullptr;
    EXPECT_EQ(0, UF_MODL_ask_body_consistency(body, &n, &codes, &objects));
    for (int i = 0; i < n; i++) {
        out.codes.push_back(codes[i]);
        out.objects.push_back(objects[i]);
    }
    if (n == 0) {
        EXPECT_EQ(nullptr, codes);
    }
    UF_free(codes);
    UF_free(objects);
    return out;
}

TEST_F(NxBodyHeal, HealingFixesWhatMendingCanAndLeavesTheRest)
{
    struct {
        const char *name;
        double off;
        bool fixed;
    } cases[] = {{"sound cube", 0, true}, {"corner off by 2e-6", 2e-6, true}, {"corner off by 1e-3", 1e-3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tag_t body = cube_with_corner_off(c.off);
        HealProblems before = heal_consistency(body);
        EXPECT_EQ(c.off != 0, !before.codes.empty());
        for (size_t i = 0; i < before.codes.size(); i++) {
            EXPECT_GE(before.codes[i], UF_BREP_STATE_BAD_LOOP);
            EXPECT_LE(before.codes[i], UF_BREP_STATE_NOT_G1);
            // A fault names the body or one of its faces or edges.
            tag_t owner = NULL_TAG;
            if (before.objects[i] != body) {
                int type = 0, subtype = 0;
                ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(before.objects[i], &type, &subtype));
                EXPECT_EQ(UF_solid_type, type);
                if (subtype == 2) {
                    ASSERT_EQ(0, UF_MODL_ask_face_body(before.objects[i], &owner));
                    EXPECT_EQ(body, owner);
                }
            }
        }
        int n = -1;
        UF_BREP_state_t *states = nullptr;
        ASSERT_EQ(0, UF_BREP_heal_body(body, 4, 0.0095, &n, &states));
        ASSERT_EQ(before.codes.size(), (size_t)n);
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(before.codes[i], states[i].code);
            EXPECT_EQ(before.objects[i], states[i].object);
            EXPECT_EQ(c.fixed, (states[i].flags & UF_BREP_STATE_FIXED) != 0);
        }
        UF_free(states);
        HealProblems after = heal_consistency(body);
        EXPECT_EQ(c.fixed, after.codes.empty());
        if (!c.fixed) {
            EXPECT_EQ(before.codes, after.codes);
        }
        // The body keeps its object and answers as a body.
        int type = 0;
        EXPECT_EQ(0, UF_MODL_ask_body_type(body, &type));
        EXPECT_EQ(UF_MODL_SOLID_BODY, type);
    }
}

// A body imported from a transmit file is healed after the check, unless
// its file says that the converter's check found it sound: then its heal
// finds nothing to check (a faulty body whose file claims it sound shows
// that the word, not a check, answered). Without the word, or where the
// check found a fault, the heal checks it and reports the fault.
TEST_F(NxBodyHeal, AnImportedBodyIsCheckedUnlessItsFileSaysItIsSound)
{
    struct {
        const char *name;
        double off;     // metres the corner is moved before filing
        bool checked;   // checked before it is filed
        bool verdicts;  // filed with the check's verdicts
        bool claimed;   // its file edited to say it is sound
        bool reported;  // the heal reports a fault
    } cases[] = {
        {"sound, checked, verdicts", 0, true, true, false, false},
        {"faulty, checked, verdicts", 1e-3, true, true, false, true},
        {"faulty, never checked, verdicts", 1e-3, false, true, false, true},
        {"faulty, checked, no verdicts", 1e-3, true, false, false, true},
        {"faulty, its file claims it sound", 1e-3, true, true, true, false},
    };
    const std::string file = path("imported.xmt_txt");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kt::Made box = kt::box_solid(1, 1, 1);
        if (c.off != 0)
            kt::attach(box.vertices[7], kt::point({1 + c.off, 1, 1}), 1);
        if (c.checked) {
            EXPECT_EQ(c.off != 0, !kt::check(box.body).empty());
        }
        kernel_transmit_set_verdicts(c.verdicts ? 1 : 0);
        ASSERT_EQ(0, kernel_transmit(file.c_str(), 1, &box.body)) << kernel_failure_text();
        kernel_transmit_set_verdicts(0);
        std::stringstream text;
        text << std::ifstream(file, std::ios::binary).rdbuf();
        std::string filed = text.str();
        const size_t heading_end = filed.find('\n', filed.find("\nbody ") + 1);
        EXPECT_EQ(c.checked && c.verdicts && c.off == 0, filed.compare(heading_end - 6, 6, " sound") == 0);
        if (c.claimed) {
            filed.insert(heading_end, " sound");
            filed.replace(0, filed.find('\n'), "qx-kernel-transmit 4 m");
            std::ofstream(file, std::ios::binary) << filed;
        }
        int n = 0, *got = nullptr;
        ASSERT_EQ(0, kernel_receive(file.c_str(), &n, &got)) << kernel_failure_text();
        ASSERT_EQ(1, n);
        tag_t body = NULL_TAG;
        ASSERT_EQ(0, UF_PS_create_obj_from_ps_tag((tag_t)got[0], &body));
        PK_MEMORY_free(got);
        int states_n = -1;
        UF_BREP_state_t *states = nullptr;
        ASSERT_EQ(0, UF_BREP_heal_body(body, 4, 0.0095, &states_n, &states));
        UF_free(states);
        EXPECT_EQ(c.reported, states_n > 0);
    }
}

TEST_F(NxBodyHeal, BadArgumentsDeadTagsAndArmedFailures)
{
    tag_t body = cube_with_corner_off(2e-6);
    int n = 5, *codes = nullptr;
    tag_t *objects = nullptr;
    UF_BREP_state_t *states = nullptr;
    struct {
        int level;
        double tolerance;
    } bad[] = {{0, 0.01}, {5, 0.01}, {4, 0}, {4, -1}, {4, HUGE_VAL}};
    for (const auto &c : bad)
        EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_BREP_heal_body(body, c.level, c.tolerance, &n, &states));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_MODL_ask_body_consistency(body, nullptr, &codes, &objects));
    // Armed failures are answered without checking or healing.
    nx_test_fail_next("UF_MODL_ask_body_consistency", NX_ERR_KERNEL_FAILED);
    EXPECT_EQ(NX_ERR_KERNEL_FAILED, UF_MODL_ask_body_consistency(body, &n, &codes, &objects));
    nx_test_fail_next("UF_BREP_heal_body", NX_ERR_KERNEL_FAILED);
    EXPECT_EQ(NX_ERR_KERNEL_FAILED, UF_BREP_heal_body(body, 4, 0.01, &n, &states));
    EXPECT_FALSE(heal_consistency(body).codes.empty()) << "not healed by the armed call";

    tag_t point = NULL_TAG;
    double xyz[3] = {0, 0, 0};
    ASSERT_EQ(0, UF_CURVE_create_point(xyz, &point));
    ASSERT_EQ(0, UF_OBJ_delete_object(body));
    for (tag_t t : {body, point}) {
        int want = t == body ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
        n = 5;
        EXPECT_EQ(want, UF_MODL_ask_body_consistency(t, &n, &codes, &objects));
        EXPECT_EQ(0, n);
        EXPECT_EQ(nullptr, codes);
        EXPECT_EQ(want, UF_BREP_heal_body(t, 4, 0.01, &n, &states));
        EXPECT_EQ(nullptr, states);
    }
}

}  // namespace
