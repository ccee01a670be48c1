// Attributes of store faces, edges and solids on kernel entities: colour
// and translucency, the store identity, moniker data, GUID tables.
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/attributes/ps_monikers.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "parasolid/geometry/ps_surfaces.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_topology.h"
#include "tests/parasolid/ps_test_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One attribute of a kernel entity, read back by field type. When present is false the vectors
// stay empty, so comparing them with expected values fails too.
struct AttrValues {
    bool present = false;
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::string> strings;
};

// Finds the definition by name, then the entity's attribute of that definition, then unpacks its
// integer, real and string lists. An unknown definition and an entity without the attribute give
// the same result, present == false.
AttrValues attr_values(int entity, const char *name)
{
    AttrValues v;
    int length = static_cast<int>(std::strlen(name)), definition = 0, ifail = 0, attribute = 0;
    ENDFNM(&length, name, &definition, &ifail);
    if (definition == 0)
        return v;
    IDATEN(&entity, &definition, &attribute, &ifail);
    if (attribute == 0)
        return v;
    v.present = true;
    int ints = 0, strings = 0, reals = 0, n = 0, start = 1;
    // The lists come back in the order integers, strings, reals, which is not the order of the
    // fields in AttrValues.
    OUTATT(&attribute, &ints, &strings, &reals, &ifail);
    // COLIST gives the length to size the vector with. List positions count from 1, hence start =
    // 1 in the reads below.
    COLIST(&ints, &n, &ifail);
    v.ints.resize(n);
    if (n > 0)
        GTINLI(&ints, &start, &n, v.ints.data(), &ifail);
    COLIST(&reals, &n, &ifail);
    v.reals.resize(n);
    if (n > 0)
        GTRLLI(&reals, &start, &n, v.reals.data(), &ifail);
    // Strings arrive as one integer list, each as its length followed by its character codes, so n
    // counts integers and not strings. For example 2, 72, 105 unpacks to "Hi".
    COLIST(&strings, &n, &ifail);
    std::vector<int> codes(n);
    if (n > 0)
        GTINLI(&strings, &start, &n, codes.data(), &ifail);
    // The loop header has no increment because the body moves i past the length and then past each
    // character.
    for (size_t i = 0; i < codes.size();) {
        int len = codes[i++];
        std::string s;
        for (int j = 0; j < len; j++)
            s += static_cast<char>(codes[i++]);
        v.strings.push_back(s);
    }
    return v;
}

// A kernel sheet of one face: its body, face, first edge and first vertex.
struct AttrSheet {
    int body = 0, face = 0, edge = 0, vertex = 0;
};
AttrSheet attr_sheet()
{
    AttrSheet s;
    // Four control points as x, y, z, weight: a flat 20 by 30 patch in z = 0 with all weights 1.
    double flat[] = {0, 0, 0, 1, 20, 0, 0, 1, 0, 30, 0, 1, 20, 30, 0, 1};
    psurface *p = create_psurface(800, 1, 1, 2, 2, flat, 0.0);
    int surface = 0;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_EQ(0, create_ps_bsurface(p, &surface));
    EXPECT_EQ(0, create_ps_surface_sheet(surface, &s.body));
    free_psurface(&p);
    int *outs[3] = {&s.face, &s.edge, &s.vertex};
    int classes[3] = {KI_class_face, KI_class_edge, KI_class_vertex};
    // outs and classes run in parallel, so their orders must match. Each round lists the body's
    // entities of one class and keeps the first.
    for (int i = 0; i < 3; i++) {
        int list = 0, count = 0, ifail = 0, start = 1, one = 1;
        IDCOEN(&s.body, &classes[i], &list, &count, &ifail);
        GTTGLI(&list, &start, &one, outs[i], &ifail);
    }
    return s;
}

class PsAttributes : public ::testing::Test {
protected:
    void SetUp() override
    {
        kernel_test_reset();
        reset_run_log_state();
        // The definition tags are global and outlive a test, so they are zeroed along with the
        // kernel reset and defined afresh below.
        ps_attribute_definitions = {0, 0, 0, 0, 0, 0};
        saved = translator_options.surface_monikers;
        translator_options.surface_monikers = 1;
        ASSERT_EQ(0, define_ps_attribute_tags());
    }
    // Runs even when the assertion in SetUp fails; saved is already set by then, so the option
    // gets its former value back.
    void TearDown() override
    {
        translator_options.surface_monikers = saved;
        ps_attribute_definitions = {0, 0, 0, 0, 0, 0};
        kernel_test_reset();
    }
    int saved = 1;
};

TEST_F(PsAttributes, FacesCarryColourTranslucencyIdentityAndMoniker)
{
    PsTestStore store;
    store.add(PSURFACE, create_psurface(-1));
    int surface = store.add(PSURFACE, create_psurface(-1));
    store.entries()[surface].he_id = -1;
    struct Case {
        const char *name;
        int kind;
        bool coloured;
    } cases[] = {{"colour kind 9", 9, true}, {"colour kind 100", 100, true}, {"colour kind 5", 5, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new sheet for each case, so that a colour attached in an earlier round cannot show up
        // in the case that expects none.
        AttrSheet sheet = attr_sheet();
        int f = store.add(FACE, create_face(2100, 0, surface, 0, 0, 1));
        store.entries()[f].he_id = 4711;
        // The colour packs red, green and blue from the high byte down: 0x0a0b05 is 10, 11, 5,
        // each expected back divided by 255.
        add_colour_attribute(store.entries(), f, c.kind, 0x0a0b05);
        add_material_attribute(store.entries(), f, 1, 0.25, 99991006, ATTR_KNOWN);
        ASSERT_EQ(0, attach_ps_attributes(store.entries(), f, sheet.face)) << kernel_failure_text();
        AttrValues colour = attr_values(sheet.face, "SDL/TYSA_COLOUR");
        EXPECT_EQ(c.coloured, colour.present);
        if (c.coloured) {
            EXPECT_EQ((std::vector<double>{10 / 255.0, 11 / 255.0, 5 / 255.0}), colour.reals);
        }
        AttrValues translucency = attr_values(sheet.face, "SDL/TYSA_TRANSLUCENCY");
        // The material value 0.25 comes out as its complement, 1 - 0.25 = 0.75. Both are exact in
        // binary, so plain equality holds.
        EXPECT_EQ((std::vector<double>{0.75}), translucency.reals);
        EXPECT_EQ((std::vector<int>{4711}), attr_values(sheet.face, "QXL/HE_ID").ints);
        // The surface has no he_id: its GCO id is the moniker id.
        AttrValues moniker = attr_values(sheet.face, "MONIKER/MONIKER_DATA_ATTRIB");
        EXPECT_EQ((std::vector<int>{0, surface}), moniker.ints);
        EXPECT_EQ((std::vector<std::string>{""}), moniker.strings);
    }
}

TEST_F(PsAttributes, EdgesOnlyTheirIdentityBodiesTheirOwnGuid)
{
    PsTestStore store;
    AttrSheet a = attr_sheet(), b = attr_sheet();
    int32_t faces[2] = {-1, -1}, ends[2] = {0, 0};
    int e = store.add(EDGE, create_edge(2200, 0, 0, faces, ends));
    store.entries()[e].he_id = 99;
    ASSERT_EQ(0, attach_ps_attributes(store.entries(), e, a.edge));
    EXPECT_EQ((std::vector<int>{99}), attr_values(a.edge, "QXL/HE_ID").ints);
    EXPECT_FALSE(attr_values(a.edge, "MONIKER/MONIKER_DATA_ATTRIB").present);
    EXPECT_FALSE(attr_values(a.edge, "SDL/TYSA_COLOUR").present);
    int32_t nf[1] = {0};
    int solid = store.add(BREPSOL, create_bsolid(2400, 1, 1, nf, nf));
    ASSERT_EQ(0, attach_ps_attributes(store.entries(), solid, a.body));
    // The same store solid goes onto a second body. The GUIDs must still differ, so they cannot be
    // derived from the store record alone.
    ASSERT_EQ(0, attach_ps_attributes(store.entries(), solid, b.body));
    AttrValues ga = attr_values(a.body, "MONIKER/GUID_TABLE_ATTRIB");
    AttrValues gb = attr_values(b.body, "MONIKER/GUID_TABLE_ATTRIB");
    // Fatal checks, because the lines below index into both vectors.
    ASSERT_EQ(2u, ga.strings.size());
    ASSERT_EQ(2u, gb.strings.size());
    // The braced text form of a GUID: 32 hex digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(38u, ga.strings[0].size());
    EXPECT_EQ('{', ga.strings[0][0]);
    EXPECT_NE(ga.strings[0], gb.strings[0]);
    EXPECT_EQ("Quillon Solutions Trannex", ga.strings[1]);
    EXPECT_EQ((std::vector<int>{0}), ga.ints);
}

TEST_F(PsAttributes, MissingSystemDefinitionsSkipTheirAttributes)
{
    // Starts over from the state SetUp left: kernel and tags are cleared, and the system
    // attributes are switched off before the definitions are requested again.
    kernel_test_reset();
    kernel_test_system_attributes(0);
    ps_attribute_definitions = {0, 0, 0, 0, 0, 0};
    define_ps_attribute_tags();
    EXPECT_EQ(0, ps_attribute_definitions.colour);
    EXPECT_NE(0, ps_attribute_definitions.entity_id);
    // Asked again, the made definitions are found, not made twice.
    int first = ps_attribute_definitions.moniker_data;
    define_ps_attribute_tags();
    EXPECT_EQ(first, ps_attribute_definitions.moniker_data);
    PsTestStore store;
    AttrSheet sheet = attr_sheet();
    int f = store.add(FACE, create_face(2100, 0, 0, 0, 0, 1));
    // Kind 9 yields a colour when the definition exists. Here its tag is 0, so the colour is
    // skipped while attaching still returns 0.
    add_colour_attribute(store.entries(), f, 9, 0xffffff);
    EXPECT_EQ(0, attach_ps_attributes(store.entries(), f, sheet.face));
    // No he_id is set on this face, so the identity expected is its store index f.
    EXPECT_EQ((std::vector<int>{f}), attr_values(sheet.face, "QXL/HE_ID").ints);
}

}  // namespace
