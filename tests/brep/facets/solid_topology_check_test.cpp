// The solid link check on the box fixture, sound and with one fault put in
// at a time: each fault's lines, the summary and the result.
#include "brep/facets/solid_topology_check.h"
#include "frame/log/translator_options.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "tests/support/store/brep_kernel_bridge.h"
#include "tests/support/store/kernel_body_report.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/support/store/brep_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the solid link checker by building a fixture store, damaging one link in memory and
// comparing the result and the captured lines with what that fault should give. The box owns its
// store from constructor to destructor, and its accessors hand out pointers into that store, so a
// change made through them is what check_solid_topology then reads. The solid is expected at entry
// 0, which is also the id passed to the checker. Damage stays in the store, so each fault gets a
// new box. A last test confirms with the kernel that the cavity fixture is a valid body.
struct topology_box {
    gco_block store{};
    topology_box(const char *name = "box")
    {
        init_gco_block(&store, 1);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // fixture is recorded and the test carries on.
        EXPECT_EQ(0, make_brep_fixture(name, &store));
    }
    ~topology_box() { free_gco_block(&store); }
    brep *solid() { return static_cast<brep *>(store.gco_data[0].entity); }
    // Goes through the solid's face list on each call, so once faceid[j] has been overwritten,
    // face_at(j) no longer leads to the original face.
    face *face_at(int j) { return static_cast<face *>(store.gco_data[solid()->faceid[j]].entity); }
};

size_t count_of(const std::string &text, const std::string &what)
{
    size_t n = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        n++;
    return n;
}

TEST(SolidTopologyCheck, SoundSolidsPassWithoutALine)
{
    for (const char *name : {"box", "cube_cavity", "skew_box"}) {
        topology_box b(name);
        ProgressCapture log;
        EXPECT_EQ(0, check_solid_topology(b.store.gco_data, b.store.num_ents, 0)) << name;
        // The whole capture must be empty, so even a harmless remark about a sound solid fails the
        // test.
        EXPECT_EQ("", log.text()) << name;
    }
}

struct fault_case {
    const char *what;
    std::function<void(topology_box &)> damage;
    int result;
    // Counts are exact: a line reported once too often fails just as a missing one does.
    std::vector<std::pair<std::string, size_t>> lines;  // text and how often it appears
    std::vector<std::string> absent;
};

TEST(SolidTopologyCheck, EachFaultHasItsLinesSummaryAndResult)
{
    // Wrong links between entities of the right type give -1, while an id that is out of range or
    // names the wrong type gives -2 and the corrupt body summary. The advice to resew is expected
    // with back pointer errors and must be absent for reversed uses and for bad face list entries.
    const fault_case cases[] = {
        {"one edge use reversed",
         [](topology_box &b) { b.face_at(1)->direction[2] = -b.face_at(1)->direction[2]; },
         -1,
         {{"- usage incorrect ", 2}, {"does not link to\n", 2}, {"next edge id", 2}, {"Orientation errors", 1}},
         {"Back pointer errors", "resew"}},
        {"face naming another solid",
         [](topology_box &b) { b.face_at(3)->solid = 44; },
         -1,
         {{"does not link to solid\n", 1},
          {"Back pointer errors", 1},
          {"It may be possible to extract and resew the faces", 1}},
         {"Entity type errors"}},
        {"face list entry that is no face",
         [](topology_box &b) { b.solid()->faceid[2] = b.face_at(0)->surfid; },
         -2,
         {{"is not a face\n", 1}, {"Entity type errors - corrupt body", 1}},
         {"resew"}},
        {"face id beyond the store",
         [](topology_box &b) { b.solid()->faceid[5] = b.store.num_ents + 1000; },
         -2,
         {{"is not a face\n", 1}, {"Entity type errors - corrupt body", 1}},
         {"resew"}},
        {"edge id beyond the store",
         [](topology_box &b) { b.face_at(0)->edgeptr[1] = b.store.num_ents + 7; },
         -2,
         {{"is not an edge\n", 1}, {"Entity type errors - corrupt body", 1}},
         {}},
        {"vertex id beyond the store",
         [](topology_box &b) {
             const int e = b.face_at(0)->edgeptr[0];
             // The damage is in the edge record, which two faces of the box share, and the vertex
             // line is expected twice.
             static_cast<edge *>(b.store.gco_data[e].entity)->vertid[0] = b.store.num_ents + 3;
         },
         -2,
         {{"is not a vertex\n", 2}, {"Entity type errors - corrupt body", 1}},
         {}},
        {"edge listed twice without a double link",
         [](topology_box &b) {
             face *f = b.face_at(0);
             // Slot 2 becomes an exact repeat of slot 0, direction included, so the edge is used
             // twice in the same sense. The pair is expected to give one line, not one per slot.
             f->edgeptr[2] = f->edgeptr[0];
             f->direction[2] = f->direction[0];
         },
         -1,
         {{"used twice by face does not have double link", 1}},
         {}},
    };
    for (const fault_case &c : cases) {
        topology_box b;
        c.damage(b);
        // Capture starts after the damage, so the text holds the checker's output alone.
        ProgressCapture log;
        EXPECT_EQ(c.result, check_solid_topology(b.store.gco_data, b.store.num_ents, 0)) << c.what;
        const std::string text = log.text();
        for (const auto &line : c.lines)
            EXPECT_EQ(line.second, count_of(text, line.first)) << c.what << ": " << line.first << "\n" << text;
        for (const std::string &a : c.absent)
            EXPECT_EQ(std::string::npos, text.find(a)) << c.what << ": " << a << "\n" << text;
        // The heading is required for every fault, whichever of the two results it gives.
        EXPECT_NE(std::string::npos, text.find("#TMSG0 Topology exceptions for solid id 0 ...")) << c.what;
    }
}

TEST(SolidTopologyCheck, ReversedUseNamesBothFacesAndTheLoopBreaks)
{
    topology_box b;
    face *f = b.face_at(1);
    // The edge id is taken from the slot about to be reversed, so the expected lines can be built
    // from the store instead of fixed ids.
    const int e = f->edgeptr[2];
    f->direction[2] = -f->direction[2];
    ProgressCapture log;
    EXPECT_EQ(-1, check_solid_topology(b.store.gco_data, b.store.num_ents, 0));
    const edge *ed = static_cast<const edge *>(b.store.gco_data[e].entity);
    const std::string text = log.text();
    // Only one face's use was changed, but the two uses of an edge are judged against each other,
    // so both faces on the edge must be named.
    for (int k = 0; k < 2; k++) {
        const std::string line = "#TMSG3 Error - solid 0 face id " + std::to_string(ed->faceid[k]) + " edge id " +
                                 std::to_string(e) + " - usage incorrect ";
        EXPECT_NE(std::string::npos, text.find(line)) << text;
    }
}

TEST(SolidTopologyCheck, NoSolidEntryIsRefused)
{
    topology_box b;
    ProgressCapture log;
    // Entity 2 exists but is not a solid, while num_ents is one past the last valid id; both are
    // refused with -1, and the message is checked for the first.
    EXPECT_EQ(-1, check_solid_topology(b.store.gco_data, b.store.num_ents, 2));
    EXPECT_EQ(-1, check_solid_topology(b.store.gco_data, b.store.num_ents, b.store.num_ents));
    EXPECT_NE(std::string::npos, log.text().find("#TMSG0 Error - entity 2 is not a brep solid or open solid"));
}

}  // namespace

namespace {

// The cavity fixture is what the checks are tried on: the kernel's checker
// (Open CASCADE behind the stand-in) takes it for a valid body whose volume
// and area are those of the box less and plus the cavity's.
TEST(SolidTopologyCheck, CavityFixtureIsAValidBodyWithAVoid)
{
    set_default_translator_options();
    // The kernel's state is cleared before the bodies are made and again at the end, so bodies do
    // not carry over between tests.
    kernel_test_reset();
    topology_box b("cube_cavity");
    std::vector<int> bodies;
    std::string why;
    ASSERT_EQ(0, make_store_bodies(&b.store, &bodies, &why)) << why;
    // The cavity must become a void inside one body, not a second body of its own.
    ASSERT_EQ(1u, bodies.size());
    EXPECT_EQ("check valid", kernel_body_check(bodies[0]));
    const std::string measures = kernel_body_measures(bodies[0], 1000.0);
    double volume = 0, area = 0;
    // sscanf returns the number of values it converted, so 2 means both figures were read and
    // neither is still the initial 0.
    ASSERT_EQ(2, std::sscanf(measures.c_str(), "volume %lf area %lf", &volume, &area)) << measures;
    // The void is taken away from the volume: 6000 - 384 = 5616.
    EXPECT_NEAR(10.0 * 20 * 30 - 4.0 * 8 * 12, volume, 1e-6) << measures;  // mm^3
    // The cavity's walls add to the area: 2 * (200 + 300 + 600) = 2200 outside and 2 * (32 + 48 +
    // 96) = 352 inside, 2552 in all.
    EXPECT_NEAR(2200.0 + 352.0, area, 1e-6) << measures;                   // mm^2
    kernel_test_reset();
}

}  // namespace
