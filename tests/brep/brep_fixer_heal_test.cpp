// The solid fixer on the solids real parts are made of, jittered as a CAD
// exchange jitters them: whatever it reports is what the kernel finds. A
// solid reported within is a body the kernel's checker accepts (judged
// again here through the test bridge, a build the fixer did not make) of
// the volume of the solid before the jitter; a solid it cannot heal is put
// back and reported with the kernel's fault tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "brep/fix/solid_fixer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/write/ps_fixed_solid_check.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixer_fixtures.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"

namespace {

// What the bridge's body of the store's first solid says: its check line
// and its volume in cubic millimetres (NaN when it has none).
struct bfh_judgement {
    std::string check;
    double volume = std::nan("");
};

bfh_judgement bfh_judge(gco_block *store)
{
    bfh_judgement j;
    kernel_test_reset();
    std::vector<int> bodies;
    std::string why;
    if (make_store_bodies(store, &bodies, &why) != 0 || bodies.size() != 1) {
        j.check = "no body: " + why;
        kernel_test_reset();
        return j;
    }
    j.check = kernel_body_check(bodies[0]);
    const std::string measures = kernel_body_measures(bodies[0], 1000.0);
    const size_t at = measures.find("volume ");
    if (at != std::string::npos)
        j.volume = std::atof(measures.c_str() + at + 7);
    kernel_test_reset();
    return j;
}

// One fixture damaged and healed with the kernel's check, as the body
// builder heals it (healing tolerance 0.001 mm, accuracy 2.5e-7 mm).
struct bfh_run {
    gco_block store{};
    int solid = -1;
    int answer = 0;
    fix_solid_outcome out{};
    std::string log;

    bfh_run(const char *fixture, const std::vector<brep_damage> &damages)
    {
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        kernel_test_reset();
        init_gco_block(&store, 1);
        EXPECT_EQ(0, make_brep_fixture(fixture, &store)) << fixture;
        for (const brep_damage &d : damages)
            EXPECT_EQ(0, apply_brep_damage(&store, &d, nullptr)) << fixture;
        for (int id = 0; id < store.num_ents && solid < 0; id++)
            if (store.gco_data[id].header && store.gco_data[id].header->entity_type == BREPSOL)
                solid = id;
        ProgressCapture capture;
        g_run_log.progress_errors_enabled = 1;
        g_run_log.progress_warnings_enabled = 1;
        set_fix_solid_body_check(check_fixed_solid_body);
        answer = fix_brep_solid_outcome(&store, solid, 0, 0.001, 2.5e-10 * translator_options.scale_factor, &out);
        set_fix_solid_body_check(nullptr);
        log = capture.text();
    }
    ~bfh_run()
    {
        free_gco_block(&store);
        kernel_test_reset();
    }
};

// The faults a not-healed solid is reported with: the kernel's line names
// each token it kept.
void bfh_expect_reported(const bfh_run &r)
{
    EXPECT_NE(0, r.answer);
    EXPECT_EQ(1, r.out.restored);
    EXPECT_NE(std::string::npos, r.log.find("it is left as it was")) << r.log;
    if (r.out.kernel_asked && r.out.kernel.built && r.out.kernel.nfaults > 0) {
        const std::string line = "fails the kernel's check with " + std::to_string(r.out.kernel.nfaults) + " faults:";
        EXPECT_NE(std::string::npos, r.log.find(line)) << r.log;
        for (int i = 0; i < r.out.kernel.nfaults && i < FIX_SOLID_KERNEL_TOKENS; i++)
            EXPECT_NE(std::string::npos, r.log.find(" " + std::to_string(r.out.kernel.tokens[i])));
    }
}

// A healed solid: the bridge's body is valid and of the volume before the
// damage, within 1e-6 of it (relative), or at worst the change that moving
// every face by the jitter makes (jitter x area); 1 when it is within
// 1e-6, 0 when only within the looser bound.
int bfh_expect_healed(bfh_run &r, double volume, double area, double jitter)
{
    EXPECT_EQ(0, r.answer) << r.log;
    EXPECT_EQ(1, r.out.kernel_asked);
    const bfh_judgement j = bfh_judge(&r.store);
    EXPECT_EQ("check valid", j.check) << r.log;
    EXPECT_NEAR(volume, j.volume, std::max(1e-6 * volume, jitter * area));
    return std::fabs(volume - j.volume) <= 1e-6 * volume ? 1 : 0;
}

// A tag the kernel has just made and deleted: every later tag is above it.
int bfh_fresh_tag()
{
    int type = KI_list_integer, list = 0, ifail = 0;
    CRLIST(&type, &list, &ifail);
    DELENT(&list, &ifail);
    return list;
}

}  // namespace

// Every bench fixture jittered at random by 1e-7, 1e-6 and 1e-5 of its size
// with ten seeds: each result is either healed (within, a valid body of its
// volume) or not healed with its faults; never within while the kernel
// finds a fault. The healed share of each fixture and jitter is printed.
TEST(BrepFixerHeal, JitteredFixturesAreHealedOrReportedNeverWithinWithAFault)
{
    const double pi = 3.14159265358979323846;
    struct {
        const char *name;
        double size;    // mm, the largest extent of the solid
        double volume;  // mm^3, closed form
        double area;    // mm^2, closed form (psurf_top: a bound above it)
    } fixtures[] = {
        {"box", 30, 6000, 2200},
        {"split_box", 4, 24, 52},
        {"cylinder", 3, 4.5 * pi, 10.5 * pi},
        {"fillet_box", 10, 1000 - 10 * (4 - pi), 552 + 12 * pi},
        {"psurf_top", 4, 25.6875, 60},
        {"short_edge", 4, 24, 52},
        {"shaft", 20, 788 * pi, 396 * pi},
        {"rounded_box", 10, 648 + 248 * pi / 3, 216 + 88 * pi},
        {"slot", 14, 120 + 12 * pi, 140 + 20 * pi},
        {"capped_tube", 5, 20 * pi, 28 * pi},
    };
    const double jitters[] = {1e-7, 1e-6, 1e-5};  // of the size
    const int kSeeds = 10;
    std::string table = "fixture        1e-7       1e-6       1e-5\n";
    for (const auto &f : fixtures) {
        SCOPED_TRACE(f.name);
        gco_block plain{};
        init_gco_block(&plain, 1);
        ASSERT_EQ(0, make_brep_fixture(f.name, &plain));
        const bfh_judgement before = bfh_judge(&plain);
        free_gco_block(&plain);
        // A solid the kernel refuses even before the jitter can only ever
        // be reported, never healed; its row says so.
        const bool judged = before.check == "check valid";
        if (judged) {
            EXPECT_NEAR(f.volume, before.volume, 1e-9 * f.volume);
        }
        char row[96];
        std::snprintf(row, sizeof row, "%-13s", f.name);
        table += row;
        for (double jitter : jitters) {
            int healed = 0, exact = 0;
            for (int seed = 1; seed <= kSeeds; seed++) {
                SCOPED_TRACE("jitter " + std::to_string(jitter) + " seed " + std::to_string(seed));
                bfh_run r(f.name, {make_brep_damage(BREP_DAMAGE_JITTER_VERTICES, seed, jitter * f.size)});
                EXPECT_EQ(r.answer == 0, r.out.within == 1);
                if (r.out.within) {
                    healed++;
                    exact += bfh_expect_healed(r, f.volume, f.area, jitter * f.size);
                } else {
                    bfh_expect_reported(r);
                }
            }
            // A healed share some of whose volumes moved by more than 1e-6
            // says how many kept it: "10/10 (7)".
            if (exact == healed)
                std::snprintf(row, sizeof row, "  %2d/%d    ", healed, kSeeds);
            else
                std::snprintf(row, sizeof row, "  %2d/%d (%d)", healed, kSeeds, exact);
            table += row;
        }
        table += judged ? "\n" : "  (unjittered: " + before.check + ")\n";
    }
    std::printf("healed share per fixture and jitter (of the size):\n%s", table.c_str());
    RecordProperty("healed_share", table);
}

// Damages after which the fixer's own distance checks pass: healed only
// where the kernel agrees. The shaft's circles' vertices moved beside
// their seams are put back on them; the tube's lifted top is healed, its
// lowered bottom leaves the bottom's half circles off their vertices, which
// the fixer's checks do not measure and the kernel reports.
TEST(BrepFixerHeal, DamagesTheOwnChecksPassAreJudgedByTheKernel)
{
    struct {
        const char *fixture;
        brep_damage damage;
        int answer;
        std::vector<int> tokens;  // the kernel's faults of an unhealed solid
    } cases[] = {
        {"shaft", make_brep_damage(BREP_DAMAGE_JITTER_VERTICES, 1, 2e-5), 0, {}},
        {"capped_tube", make_brep_damage(BREP_DAMAGE_SHIFT_FACE, 4, 5e-4), 0, {}},
        {"capped_tube",
         make_brep_damage(BREP_DAMAGE_SHIFT_FACE, 3, 5e-4),
         FIX_SOLID_KERNEL_FAULTS,
         {13818, 13818, 13822}},
        {"box", make_brep_damage(BREP_DAMAGE_SHIFT_FACE, 1, 5e-4), 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " damage " + std::to_string(c.damage.kind));
        bfh_run r(c.fixture, {c.damage});
        EXPECT_EQ(c.answer, r.answer) << r.log;
        EXPECT_EQ(1, r.out.checks_within);
        EXPECT_EQ(1, r.out.kernel_asked);
        if (c.answer == 0) {
            EXPECT_EQ("check valid", bfh_judge(&r.store).check) << r.log;
            continue;
        }
        bfh_expect_reported(r);
        EXPECT_EQ(int(c.tokens.size()), r.out.kernel.nfaults);
        for (size_t k = 0; k < c.tokens.size(); k++)
            EXPECT_EQ(c.tokens[k], r.out.kernel.tokens[k]) << k;
        // Put back as it came: the bridge's body shows the damage again.
        EXPECT_NE("check valid", bfh_judge(&r.store).check);
    }
}

// The body check the fixer is handed, on its own: a sound solid is valid,
// a damaged one names its faults, a solid whose faces do not close (the
// box without its last face) is judged as the sheet of its faces, and
// nothing of any check stays in the kernel.
TEST(BrepFixerHeal, TheBodyCheckJudgesTheSolidAsTheConverterMakesIt)
{
    struct {
        const char *what;
        std::vector<brep_damage> damages;
        bool open;
        int nfaults;
        int token;  // the first fault's
    } cases[] = {
        {"a sound box", {}, false, 0, 0},
        {"a corner moved off its faces", {make_brep_damage(BREP_DAMAGE_MOVE_VERTEX, 1, 5e-4)}, false, 3, 13818},
        {"a box without its last face", {}, true, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        set_default_translator_options();
        kernel_test_reset();
        gco_block s{};
        init_gco_block(&s, 1);
        ASSERT_EQ(0, make_brep_fixture("box", &s));
        for (const brep_damage &d : c.damages)
            ASSERT_EQ(0, apply_brep_damage(&s, &d, nullptr));
        int solid = -1;
        for (int id = 0; id < s.num_ents && solid < 0; id++)
            if (s.gco_data[id].header && s.gco_data[id].header->entity_type == BREPSOL)
                solid = id;
        ASSERT_GE(solid, 0);
        if (c.open)
            static_cast<brep *>(s.gco_data[solid].entity)->nfaces[0]--;
        ProgressCapture capture;
        const int first = bfh_fresh_tag();
        fix_solid_kernel_check k{};
        EXPECT_EQ(0, check_fixed_solid_body(&s, solid, &k)) << capture.text();
        // Every tag the check made is dead again.
        const int last = bfh_fresh_tag();
        EXPECT_GT(last, first + 1);
        for (int tag = first + 1; tag < last; tag++) {
            int types[4], n = 0, room = 4, ifail = 0;
            ENENTY(&tag, &room, types, &n, &ifail);
            EXPECT_NE(0, ifail) << tag;
        }
        EXPECT_EQ(1, k.built);
        EXPECT_EQ(c.nfaults, k.nfaults);
        if (c.nfaults > 0) {
            EXPECT_EQ(c.token, k.tokens[0]);
        }
        if (c.open)
            static_cast<brep *>(s.gco_data[solid].entity)->nfaces[0]++;
        free_gco_block(&s);
        kernel_test_reset();
    }
}
