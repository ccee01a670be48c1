// The exact-solid, volume and skin passes on models written by the
// test-support writer: solides of one and three bodies in writer modes 3
// and 2 (the volume the mode-2 solide was made from read once), plain
// volumes, skins with and without offsets, skin definitions whose skins
// are hidden, and the list store the skin reader frees its lists through.
#include "catia4_read/file/masks.h"
#include "catia4_read/solids/skin_reader.h"
#include "catia4_read/solids/solid_passes.h"
#include "catia4_read/file/reader_services.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "tests/catia4_read/solids/plane_face_models.h"

#include <string>
#include <vector>

namespace {

// The passes under test find their own elements in the opened model, so a test builds a model,
// calls load, runs a pass and then looks at the store, the id map and the progress text.
class SolidPassesTest : public PlaneFaceModelTest {
protected:
    void SetUp() override
    {
        PlaneFaceModelTest::SetUp();
        // The selection masks are globals that outlive a test, so they are reset on both sides:
        // here so that a test starts from the defaults, in TearDown so that tests of other
        // fixtures do too.
        reset_selection_masks_cat();
    }
    void TearDown() override
    {
        reset_selection_masks_cat();
        PlaneFaceModelTest::TearDown();
    }

    // A base model and the six faces of a box of the size at x0.
    std::vector<int> box(fst_model &fm, double x0, double a = 2, double b = 3, double c = 4)
    {
        // What comes back are positions in fm.m.elements, the form the tmw_add_ calls take. The id
        // map is indexed by element number, so convert with element() before looking anything up
        // in ids_.
        const double lo[3] = {x0, 0, 0}, size[3] = {a, b, c};
        return tmw_add_box_faces(fm.m, lo, size);
    }

    // Unlike read_faces, this puts no solid into the store, since the passes make their own. The
    // mark is set last, so since() gives only what the pass itself writes and not the messages of
    // opening the model.
    void load(fst_model &fm)
    {
        load_face_model(fm);
        mark_ = progress_text().size();
    }

    // The number is read from data_dw after load, as load_face_model does when it sizes the id map
    // to the largest such number plus 64.
    int element(const fst_model &fm, int position) const { return fm.m.elements[size_t(position)].data_dw; }

    // Ids come back in ascending store order. An entry must still have both its header and its
    // entity, which is stricter than fst_live, where the header is enough.
    std::vector<int> live(int type)
    {
        std::vector<int> out;
        for (int i = 0; i < store_.num_ents; ++i)
            if (e()[i].header && e()[i].entity && e()[i].header->entity_type == type)
                out.push_back(i);
        return out;
    }

    std::string tag(int id)
    {
        char t[96] = "";
        copy_tag_attribute(e(), id, t, int(sizeof t));
        return t;
    }

    // The search goes on one character after the start of the last match, so overlapping matches
    // count too: "aa" is found twice in "aaa".
    size_t count(const std::string &text, const std::string &what)
    {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

// The single count 6 must match both the number of faces passed in and the six senses, so this
// helper fits only bodies of exactly six faces.
tmw_solide_body spt_body(const std::vector<int> &faces)
{
    return tmw_solide_body{{6}, faces, {1, 1, 1, 1, 1, 1}};
}

}  // namespace

TEST_F(SolidPassesTest, OneBodySolideWithMassProperties)
{
    // The same box goes through both file forms. The form is given to the base model and to the
    // mass sub-element alike, as the numbers in both must be written in the same form.
    for (int form : {TMW_AIX, TMW_MVS}) {
        fst_model fm;
        fm.form = form;
        fm.m = frt_base_model(form, 1.0);
        // These are the true values of the 2 x 3 x 4 box: volume 2 * 3 * 4 = 24, area 2 * (6 + 8 +
        // 12) = 52 and the centre at half of each size.
        const double cog[3] = {1, 1.5, 2};
        const int solide =
            tmw_add_solide(fm.m, "SOLID1", 3, {spt_body(box(fm, 0))}, {tmw_solid_mass_sub(24, cog, 52, form)});
        load(fm);
        translator_options.mprops = 1;
        ASSERT_EQ(0, read_solide_gco(translator_options.model_number, ids_.data(), &store_, 0, nullptr));
        const std::string said = since();
        const std::vector<int> solids = live(BREPSOL);
        ASSERT_EQ(1u, solids.size()) << said;
        const int id = solids[0];
        EXPECT_EQ(element(fm, solide), e()[id].he_id);
        // An element not yet dealt with has -1 in the map. The 0 here marks the solide as taken;
        // the tests below find the same 0 on elements for which nothing was made.
        EXPECT_EQ(0, ids_[size_t(element(fm, solide))]);
        EXPECT_EQ("SOLID1", tag(id));
        EXPECT_NE(std::string::npos, said.find("Solide contains 1 bodies\n")) << said;
        EXPECT_NE(std::string::npos, said.find("Validation props for solid SOLID1 catia id")) << said;
        double mprops[5];
        ASSERT_EQ(0, get_solid_mprops_attribute(e(), id, mprops));
        // Slot 0 holds the volume, slot 1 the area and slot 4 the z of the centre, here 4 / 2 = 2.
        EXPECT_DOUBLE_EQ(24, mprops[0]);
        EXPECT_DOUBLE_EQ(52, mprops[1]);
        EXPECT_DOUBLE_EQ(2, mprops[4]);
        EXPECT_EQ(6, fst_live(store_, FACE));
        // Six faces with four edges each use 24 edges; 12 are left only if each one is shared by
        // two faces. Unshared edges would give 24.
        EXPECT_EQ(12, fst_live(store_, EDGE));
        int32_t colour = 0, second = 0;
        for (int32_t f : std::vector<int32_t>(rec<brep>(id)->faceid, rec<brep>(id)->faceid + 6))
            EXPECT_EQ(0, get_colour_attribute(e(), f, &colour, &second));
        EXPECT_EQ(0, translator_options.read_status) << said;
    }
}

TEST_F(SolidPassesTest, ThreeBodiesAreTaggedByOrdinalAndWarnOnceForMassProperties)
{
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    std::vector<tmw_solide_body> bodies;
    // The boxes are 2 wide and start at x = 0, 10 and 20, so the bodies do not touch and share no
    // edges.
    for (int k = 0; k < 3; ++k)
        bodies.push_back(spt_body(box(fm, 10.0 * k)));
    const double cog[3] = {0, 0, 0};
    // The sub-element holds totals for the whole solide, 3 * 24 = 72 and 3 * 52 = 156, which
    // belong to no single body.
    tmw_add_solide(fm.m, "TRIPLE", 3, bodies, {tmw_solid_mass_sub(72, cog, 156, TMW_AIX)});
    std::vector<tmw_solide_body> more = {spt_body(box(fm, 40)), spt_body(box(fm, 50))};
    tmw_add_solide(fm.m, "DOUBLE", 3, more);
    load(fm);
    translator_options.mprops = 1;
    ASSERT_EQ(0, read_solide_gco(translator_options.model_number, ids_.data(), &store_, 0, nullptr));
    const std::string said = since();
    const std::vector<int> solids = live(BREPSOL);
    ASSERT_EQ(5u, solids.size()) << said;
    std::vector<std::string> tags;
    for (int id : solids)
        tags.push_back(tag(id));
    // Sorted so that the test does not depend on the order in which the solides or their bodies
    // are made. The first body keeps the plain name and the later ones get "#1", "#2".
    std::sort(tags.begin(), tags.end());
    const std::vector<std::string> want = {"DOUBLE", "DOUBLE#1", "TRIPLE", "TRIPLE#1", "TRIPLE#2"};
    EXPECT_EQ(want, tags);
    // Five solids come from two solides, but only TRIPLE carries mass properties, so the warning
    // goes by solide and not by body.
    EXPECT_EQ(1u, count(said, "Warning: Unable to read mass props for solid")) << said;
    double mprops[5];
    // A nonzero result means that the solid has no such attribute; the totals must not end up on
    // any one body.
    for (int id : solids)
        EXPECT_NE(0, get_solid_mprops_attribute(e(), id, mprops));
}

TEST_F(SolidPassesTest, ModeTwoSolideReadsItsVolumeOnce)
{
    // The volume a mode-2 solide was made from is written not shown beside
    // it; read with no-show elements wanted, the volume pass must still
    // leave it to the solide.
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    const int solide = tmw_add_solide(fm.m, "SOLID2", 2, {spt_body(box(fm, 0))});
    load(fm);
    // Without this the volume could be passed over merely for being hidden, and the test would not
    // show that the solide had claimed it.
    noshow_mode = 1;
    ASSERT_EQ(0, read_solide_gco(translator_options.model_number, ids_.data(), &store_, 0, nullptr));
    // The order matters: the solide pass has to run first to claim the volume. A count of two
    // solids or twelve faces below would mean that the volume was read again.
    ASSERT_EQ(0, read_vol_gco(translator_options.model_number, ids_.data(), &store_, 0, nullptr));
    EXPECT_EQ(1u, live(BREPSOL).size()) << since();
    EXPECT_EQ(6, fst_live(store_, FACE));
    EXPECT_GT(solide_source_volume(element(fm, solide)), 0);
}

TEST_F(SolidPassesTest, VolumesNoSolideClaimedAreRead)
{
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    const int volume = tmw_add_volume(fm.m, "VOL7", {6}, box(fm, 0), {1, 1, 1, 1, 1, 1});
    tmw_chain_first(fm.m, volume);
    const double cog[3] = {1, 1.5, 2};
    // The mass properties are added to the finished volume element, which works because the model
    // is not written until load.
    fm.m.elements[size_t(volume)].subs.push_back(tmw_solid_mass_sub(24, cog, 52, TMW_AIX));
    load(fm);
    translator_options.mprops = 1;
    ASSERT_EQ(0, read_vol_gco(translator_options.model_number, ids_.data(), &store_, 0, nullptr));
    const std::string said = since();
    const std::vector<int> solids = live(BREPSOL);
    ASSERT_EQ(1u, solids.size()) << said;
    EXPECT_EQ("VOL7", tag(solids[0]));
    EXPECT_NE(std::string::npos, said.find("Mass props for volume VOL7 catia id")) << said;
    EXPECT_NE(std::string::npos, said.find("Catia volume VOL7 catia id")) << said;
    // Read once: a second pass finds nothing left.
    ASSERT_EQ(0, read_vol_gco(translator_options.model_number, ids_.data(), &store_, 0, nullptr));
    EXPECT_EQ(1u, live(BREPSOL).size());
}

TEST_F(SolidPassesTest, FailedVolumeIsReadFaceByFace)
{
    // A volume element over a face and a point: the volume reader refuses
    // it; the faces read so far stay as open solids of one face.
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    std::vector<int> faces = box(fm, 0);
    const int point = int(fm.m.elements.size());
    // The point takes the place of the second face, so the volume's count of 2 is right and only
    // the kind of its second member is wrong.
    fm.m.elements.push_back(tmw_point_element("PT", 0, 0, 0, TMW_AIX));
    const int volume = tmw_add_volume(fm.m, "VOLBAD", {2}, {faces[0], point}, {1, 1});
    tmw_chain_first(fm.m, volume);
    load(fm);
    ASSERT_EQ(0, read_vol_gco(translator_options.model_number, ids_.data(), &store_, 0, nullptr));
    const std::string said = since();
    EXPECT_NE(std::string::npos, said.find("Re read body")) << said;
    // The failure is counted in read_status while the pass itself still gives 0, so a caller has
    // to look at both.
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_EQ(0u, live(BREPSOL).size());
}

TEST_F(SolidPassesTest, SkinsOneFaceOffsetsAndSewing)
{
    struct skin_case {
        const char *name;
        float offset;  // 0: as written, no offset
        bool read;
    };
    // The two offsets lie on either side of the limit: 1e-5 is still read as if there were none,
    // 2e-5 is refused with a warning.
    const skin_case cases[] = {{"plain", 0, true}, {"offset 1e-5", 1e-5f, true}, {"offset 2e-5", 2e-5f, false}};
    for (const skin_case &c : cases) {
        fst_model fm;
        fm.m = frt_base_model(TMW_AIX, 1.0);
        std::vector<int> faces = box(fm, 0);
        const int skin = c.offset == 0 ? tmw_add_skin(fm.m, "SKIN1", {faces[1]}, {1})
                                       : tmw_add_skin(fm.m, "SKIN1", {faces[1]}, {1}, true, 1, {c.offset});
        load(fm);
        ASSERT_EQ(0, read_skin_gco(translator_options.model_number, 1, ids_.data(), &store_, 0, nullptr));
        const std::string said = since();
        const std::vector<int> open = live(OPENSOL);
        EXPECT_EQ(c.read ? 1u : 0u, open.size()) << c.name << said;
        // Both sides are truth values, so the warning must appear when the skin is refused and
        // must be absent when it is read.
        EXPECT_EQ(!c.read, said.find("Warning: Limit 2 Offset Skin " + std::to_string(element(fm, skin)) +
                                     " not processed") != std::string::npos)
            << c.name << said;
        // A refused skin leaves no open solid, so open[0] below would be out of range.
        if (!c.read)
            continue;
        EXPECT_EQ("SKIN1", tag(open[0]));
        EXPECT_TRUE(find_attribute_item(e(), open[0], ATTR_SINGLE_FACE_SKIN, 0, 0) != nullptr) << c.name;
        EXPECT_TRUE(find_attribute_item(e(), open[0], ATTR_SEWING_TOLERANCE, 0, 0) != nullptr) << c.name;
        EXPECT_EQ(1, rec<face>(rec<brep>(open[0])->faceid[0])->dirn);
    }
    // Six faces of a box as one skin: sewn into 12 shared edges.
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    std::vector<int> faces = box(fm, 0);
    tmw_add_skin(fm.m, "SKIN6", faces, {1, 1, 1, 1, 1, 1});
    load(fm);
    ASSERT_EQ(0, read_skin_gco(translator_options.model_number, 1, ids_.data(), &store_, 0, nullptr));
    ASSERT_EQ(1u, live(OPENSOL).size()) << since();
    EXPECT_EQ(6, rec<brep>(live(OPENSOL)[0])->nfaces[0]);
    EXPECT_EQ(12, fst_live(store_, EDGE));
    // The single-face mark belongs to skins of one face only, as in the cases above; a skin of six
    // must not carry it.
    EXPECT_TRUE(find_attribute_item(e(), live(OPENSOL)[0], ATTR_SINGLE_FACE_SKIN, 0, 0) == nullptr);
}

TEST_F(SolidPassesTest, SkinDefinitions)
{
    // All skins hidden: 4352 and its warning, nothing made, no failure.
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    std::vector<int> faces = box(fm, 0);
    // The flags hide skins one by one: both skins of SKD1 are hidden, while SKD2 shows its first,
    // of one face, and hides its second, of two.
    const int hidden = tmw_add_skd(fm.m, "SKD1", {{faces[0]}, {faces[1]}}, {true, true});
    const int shown = tmw_add_skd(fm.m, "SKD2", {{faces[2]}, {faces[3], faces[4]}}, {false, true});
    load(fm);
    double accum[5] = {0, -1, 0, 0, 0};
    // The reader is called directly here because its special result is not visible through the
    // pass, which must not count it as a failure.
    EXPECT_EQ(SKD_ALL_HIDDEN,
              RD_skd_CATIA(translator_options.model_number, element(fm, hidden), 0, 0, ids_.data(), &store_, accum));
    EXPECT_NE(std::string::npos, since().find("Warning: SKD found with all subordinate entities in NOSHOW"));
    EXPECT_EQ(0u, live(OPENSOL).size());
    // The flag must be down again even though the reader gave up early, since the skin pass runs
    // next in the same state.
    EXPECT_EQ(0, cat_skin_reading);
    ASSERT_EQ(0, read_skin_gco(translator_options.model_number, 1, ids_.data(), &store_, 0, nullptr));
    EXPECT_EQ(0, translator_options.read_status) << since();
    // Only the shown skin of the second SKD is read.
    ASSERT_EQ(1u, live(OPENSOL).size()) << since();
    // One face means that the shown skin was read; the hidden one of the same SKD would have given
    // two.
    EXPECT_EQ(1, rec<brep>(live(OPENSOL)[0])->nfaces[0]);
    (void)shown;
}

TEST(CatListStore, InfoGetAndFree)
{
    // Dropping whatever earlier tests left makes sure that the first query meets no store at all,
    // which has its own code, distinct from that of an unknown list.
    release_cat_lists();
    int ier = 0, size = 0, count = 0;
    cat_list_info(1, &size, &count, &ier);
    EXPECT_EQ(CAT_LIST_NO_STORE, ier);
    int list = 0;
    // The list number starts at 0, which asks for a new list; the call writes the new number back,
    // so the later values join the same list.
    for (int v : {7, 8, 9})
        ASSERT_EQ(0, cat_list_add(4, &list, &v));
    cat_list_info(list, &size, &count, &ier);
    EXPECT_EQ(0, ier);
    EXPECT_EQ(4, size);
    EXPECT_EQ(3, count);
    int item = 0;
    // Items are counted from 1, so item 2 of 7, 8, 9 is 8.
    cat_list_get(list, 2, &item, &ier);
    EXPECT_EQ(0, ier);
    EXPECT_EQ(8, item);
    // Item 4 lies within the size of 4 but beyond the 3 items held; the count is the limit, not
    // the size.
    cat_list_get(list, 4, &item, &ier);
    EXPECT_EQ(CAT_LIST_BAD_ITEM, ier);
    // Another list keeps the store while the first one is freed.
    int other = 0, w = 1;
    ASSERT_EQ(0, cat_list_add(4, &other, &w));
    cat_list_free(list, &ier);
    EXPECT_EQ(0, ier);
    // As the other list is still there, the answer is that this list does not exist, and not that
    // there is no store.
    cat_list_info(list, &size, &count, &ier);
    EXPECT_EQ(CAT_LIST_NONE, ier);
    // The freed number is given again.
    int again = 0, v = 5;
    cat_list_add(4, &again, &v);
    // A number kept after its list was freed can therefore come to name a different list.
    EXPECT_EQ(list, again);
    release_cat_lists();
}

TEST_F(SolidPassesTest, CylinderOnPolynomialPatchesIsOneClosedSolid)
{
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    const double centre[2] = {5, 0};
    const std::vector<int> faces = tmw_add_cylinder_faces(fm.m, centre, 1.5, 2);
    tmw_add_solide(fm.m, "CYL", 3, {tmw_solide_body{{6}, faces, {1, 1, 1, 1, 1, 1}}});
    load(fm);
    ASSERT_EQ(0, read_solide_gco(translator_options.model_number, ids_.data(), &store_, 0, nullptr));
    const std::vector<int> solids = live(BREPSOL);
    ASSERT_EQ(1u, solids.size()) << since();
    // The counts fit a closed body without holes: 8 vertices - 12 edges + 6 faces = 2.
    EXPECT_EQ(6, fst_live(store_, FACE));
    EXPECT_EQ(12, fst_live(store_, EDGE));
    EXPECT_EQ(8, fst_live(store_, VERTEX));
    // The two uses of each edge must cancel, one +1 and one -1 after the face's own direction is
    // counted in. The range takes six face ids, which the face count above has to bear out first.
    expect_closed_and_consistent(std::vector<int32_t>(rec<brep>(solids[0])->faceid, rec<brep>(solids[0])->faceid + 6));
    EXPECT_EQ(std::string::npos, since().find("Warning: VOLUME face normal direction")) << since();
    EXPECT_EQ(0, translator_options.read_status) << since();
}

TEST_F(SolidPassesTest, SolidesNotReadClaimTheirPiecesOrLeaveNothing)
{
    struct nosolide_case {
        const char *name;
        bool layer_off;  // the solide's layer masked off: not read
        bool tag_off;    // the solide fails the tag mask: read, then removed
    };
    const nosolide_case cases[] = {{"layer masked off", true, false}, {"tag mask fails", false, true}};
    for (const nosolide_case &c : cases) {
        fst_model fm;
        fm.m = frt_base_model(TMW_AIX, 1.0);
        const std::vector<int> faces = box(fm, 0);
        const int solide = tmw_add_solide(fm.m, "SOLID9", 3, {spt_body(faces)});
        // Layer 9 is given to the solide alone, so masking it off is aimed at the solide and not
        // directly at its faces.
        fm.m.elements[size_t(solide)].layer = 9;
        load(fm);
        if (c.layer_off)
            layer_sel_mask[9] = MASK_OFF;
        if (c.tag_off) {
            // All tags are switched off first and OTHER is then let through, so SOLID9 fails the
            // mask.
            set_tag_mask_all(MASK_OFF);
            add_tag_mask_cat("OTHER", MASK_ON);
        }
        ent_type_mask[9] = MASK_ON;
        ASSERT_EQ(0, read_solide_gco(translator_options.model_number, ids_.data(), &store_, 0, nullptr)) << c.name;
        EXPECT_EQ(0u, live(BREPSOL).size()) << c.name << since();
        EXPECT_EQ(0, fst_live(store_, FACE)) << c.name;
        // The faces must be at 0 and not at -1: they count as taken, although neither they nor the
        // solid are in the store.
        for (int f : faces)
            EXPECT_EQ(0, ids_[size_t(element(fm, f))]) << c.name;
        // SetUp runs once for both cases, so the masks of the first would otherwise still hold in
        // the second.
        reset_selection_masks_cat();
        clear_tag_mask_cat();
    }
}

TEST_F(SolidPassesTest, SkinWhoseFaceFailsLeavesNothingAndIsCounted)
{
    // The second face's loop table asks for two loops of three edges where
    // it has four: the skin is dropped, what it read forgotten, the skin
    // claimed and the failure counted.
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    std::vector<int> faces = box(fm, 0);
    // Two loops of three need six edges and the face has four. The fault is put in the second face
    // so that the first has already been read and has to be undone.
    fm.m.elements[size_t(faces[1])].subs[1] = tmw_words_sub(2, {2, 3, 3, 0});
    const int skin = tmw_add_skin(fm.m, "SKINBAD", {faces[0], faces[1]}, {1, 1});
    load(fm);
    ASSERT_EQ(0, read_skin_gco(translator_options.model_number, 1, ids_.data(), &store_, 0, nullptr));
    const std::string said = since();
    EXPECT_NE(std::string::npos, said.find("for skin " + std::to_string(element(fm, skin)))) << said;
    EXPECT_EQ(1, translator_options.read_status);
    EXPECT_EQ(0u, live(OPENSOL).size());
    EXPECT_EQ(0, fst_live(store_, FACE));
    // Not even dead entries may stay behind; the store is as long as it was before the pass.
    EXPECT_EQ(0, store_.num_ents);
    EXPECT_EQ(0, ids_[size_t(element(fm, skin))]);
    // The good face goes back to -1, open to be read by others, while the skin itself stays at 0
    // and is not tried again.
    EXPECT_EQ(-1, ids_[size_t(element(fm, faces[0]))]);
}

TEST_F(SolidPassesTest, TwoSkinsTakeTheirMassPropertiesFromTheirOwnFaces)
{
    // Box faces of 2 x 3 x 4 carry their areas: the bottom 6, the top 6,
    // the side y = 0 8. One skin of the bottom and top, one of the side.
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    std::vector<int> faces = box(fm, 0);
    tmw_add_skin(fm.m, "SKA", {faces[0], faces[1]}, {1, 1});
    tmw_add_skin(fm.m, "SKB", {faces[2]}, {1});
    load(fm);
    translator_options.mprops = 1;
    ASSERT_EQ(0, read_skin_gco(translator_options.model_number, 1, ids_.data(), &store_, 0, nullptr));
    const std::vector<int> open = live(OPENSOL);
    ASSERT_EQ(2u, open.size()) << since();
    for (int id : open) {
        double mprops[5];
        ASSERT_EQ(0, get_solid_mprops_attribute(e(), id, mprops));
        // The tag tells the skins apart, so their order in the store does not matter. SKA has 6 +
        // 6 = 12 and SKB 8; sums carried over from one skin to the next would give 20 for the
        // later one.
        const bool a = tag(id) == "SKA";
        EXPECT_DOUBLE_EQ(a ? 12.0 : 8.0, mprops[1]) << tag(id);
        // For SKA the equal areas at z = 0 and z = 4 average to (6 * 0 + 6 * 4) / 12 = 2; the side
        // of SKB runs from z = 0 to 4 and has its middle there as well.
        EXPECT_DOUBLE_EQ(2.0, mprops[4]) << tag(id);  // z of the centre, both
    }
}

TEST_F(SolidPassesTest, TranslucentSolideGivesItsFacesOpacity)
{
    fst_model fm;
    fm.m = frt_base_model(TMW_AIX, 1.0);
    // The shading is written on the solide and not on its faces, so each face can have its opacity
    // only from the solide.
    tmw_add_solide(fm.m, "GLASS", 3, {spt_body(box(fm, 0))}, {tmw_face_shading_sub(true, TMW_AIX)});
    load(fm);
    ASSERT_EQ(0, read_solide_gco(translator_options.model_number, ids_.data(), &store_, 0, nullptr));
    const std::vector<int> solids = live(BREPSOL);
    ASSERT_EQ(1u, solids.size());
    const brep *b = rec<brep>(solids[0]);
    // The loop runs over nfaces[0], which covers the whole solid because it is made of a single
    // body with one group of six faces.
    for (int i = 0; i < b->nfaces[0]; ++i)
        EXPECT_TRUE(find_attribute_item(e(), b->faceid[i], 99991006, 0, 0) != nullptr) << i;
}
