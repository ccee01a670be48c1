// The topology checker of the face-split tests passes sound fixtures and
// names each kind of broken reference.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/support/store/brep_fixtures.h"
#include "tests/support/store/topology_checker.h"

namespace {

// Builds a named B-rep in a fresh store, damages one reference in it and expects the checker to
// fail with a message that names the damage. The constructor leaves solid at -1 when the fixture
// can't be made, so a test asserts on solid before it calls the checker. Spoilers reach their
// record through first(), which returns the lowest id of a type, and write straight into the
// store. The destructor releases the block, so no pointer from first() may outlive the fixture.
struct TopoFixture {
    gco_block block{};
    int solid = -1;
    explicit TopoFixture(const char *name)
    {
        init_gco_block(&block, 1);
        if (make_brep_fixture(name, &block) != 0)
            return;
        for (int id = 0; id < block.num_ents; id++)
            if (block.gco_data[id].header && (block.gco_data[id].header->entity_type == BREPSOL ||
                                              block.gco_data[id].header->entity_type == OPENSOL))
                solid = id;
    }
    ~TopoFixture() { free_gco_block(&block); }
    template <class T>
    T *first(int type)
    {
        for (int id = 0; id < block.num_ents; id++)
            if (block.gco_data[id].header && block.gco_data[id].header->entity_type == type)
                return static_cast<T *>(block.gco_data[id].entity);
        return nullptr;
    }
};

TEST(TopologyChecker, SoundFixturesPass)
{
    for (const char *name : {"box", "skew_box", "cyl_patch", "plate_hole", "sphere_meridians"}) {
        TopoFixture f(name);
        ASSERT_GE(f.solid, 0) << name;
        std::string why;
        EXPECT_EQ(check_brep_topology(&f.block, f.solid, 0, &why), 0) << name << ": " << why;
    }
}

TEST(TopologyChecker, BrokenReferencesAreNamed)
{
    struct Case {
        const char *name;
        std::function<void(TopoFixture &)> spoil;
        const char *says;
    };
    // The text in says is matched as a substring of the checker's message, so rewording a message
    // there breaks the case here.
    const Case cases[] = {
        {"edge lists another face", [](TopoFixture &f) { f.first<edge>(EDGE)->faceid[0] = 1; }, "lists other faces"},
        {"vertex forgets its edge", [](TopoFixture &f) { f.first<vertex>(VERTEX)->ncurves = 0; }, "does not list"},
        {"face edge past num_ents", [](TopoFixture &f) { f.first<face>(FACE)->edgeptr[0] = f.block.num_ents; },
         "not a live edge"},
        {"sense flipped", [](TopoFixture &f) { f.first<face>(FACE)->direction[0] *= -1; }, "opposite senses"},
        {"erased vertex",
         [](TopoFixture &f) {
             for (int id = 0; id < f.block.num_ents; id++)
                 if (f.block.gco_data[id].header && f.block.gco_data[id].header->entity_type == VERTEX) {
                     // Only the id is cleared. The header and the record stay in place, so the
                     // checker has to judge liveness by he_id and not by a null entity.
                     f.block.gco_data[id].he_id = -1;
                     break;
                 }
         },
         "not a live vertex"},
        {"genus", [](TopoFixture &) {}, "Euler-Poincare"},
    };
    for (const auto &cs : cases) {
        // A new box per case keeps one case's damage from causing the next one's message.
        TopoFixture f("box");
        ASSERT_GE(f.solid, 0);
        cs.spoil(f);
        std::string why;
        // The genus case leaves the box sound and passes a wrong genus: 8 vertices - 12 edges + 6
        // faces = 2, which fits genus 0, while genus 1 needs 0.
        const int genus = std::string(cs.name) == "genus" ? 1 : 0;
        EXPECT_EQ(check_brep_topology(&f.block, f.solid, genus, &why), -1) << cs.name;
        EXPECT_NE(why.find(cs.says), std::string::npos) << cs.name << ": " << why;
    }
}

}  // namespace
