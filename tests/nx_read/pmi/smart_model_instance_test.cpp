// The smart model instance reader: the record's kind by the product
// definition, its texts, datums and text box, the entry completed only
// when NX gives the annotation's data (otherwise nothing of the instance
// stays in the entry), and the display part given back.
#include "tests/nx_read/pmi/pmi_attribute_fixture.h"

#include "gco/records/pmi_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/transforms/dim2_graphics.h"
#include "nx_read/core/smart_model_instance.h"
#include "nx_read/pmi/attr_value_text.h"
#include "nx_read/pmi/smart_model_instance.h"
#include "nx_read/pmi/surface_finish_symbol.h"
#include "nx_read/pmi/surface_finish_text.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "tests/support/nx/nx_pmi_example.h"

#include <cmath>

namespace {

class SmartModelInstanceTest : public PmiTextTest {
protected:
    void SetUp() override
    {
        PmiTextTest::SetUp();
        ASSERT_EQ(0, expand_gco_block(&store_, 8));
        store_.num_ents = 1;  // entry 0 the part's design entry
        store_.gco_data[0].he_id = 0;
        store_.gco_data[1].he_id = -1;
        count_ = 1;
    }
    void TearDown() override
    {
        // Every entry a reader may have filled: the readers count their own
        // entries in count_, not in the store.
        for (int i = 0; i < store_.capacity && i <= count_; i++) {
            gco_data &e = store_.gco_data[i];
            dimension2 *d = static_cast<dimension2 *>(e.entity);
            if (d && d != record_)
                free_dimension2(&d);
            e.entity = nullptr;
            if (e.attributes)
                free_attributes(&e.attributes);
            if (e.header)
                free_entity_header(&e.header);
        }
        PmiTextTest::TearDown();
    }
    void example() { ASSERT_EQ(0, nxb_build_pmi_example(path("pmi.prt"), 1, false, &made_)); }
    nxb_pmi_example made_;
    int count_ = 0;
};

TEST_F(SmartModelInstanceTest, RecordKindByProductDefinitionType)
{
    new_part();
    struct row {
        int type;
        const char *name;
        int handled, dim_type, sub_type, standard;
    };
    const row rows[] = {
        {9, "std:iso_surfin_mrr", 1, 14, 12, 0},
        {9, "std:ansi_surfin_mrr", 1, 14, 12, 2},
        {9, "roughness", 1, 14, 21, -1},
        {12, "", 1, 13, -1, -1},
        {13, "", 1, 28, -2, -1},
        {6, "", 1, 9, -1, -1},
        {1, "", 1, 9, -1, -1},
        {14, "", 1, 9, -1, -1},
        {17, "", 1, 9, -1, -1},
        {18, "", 0, 0, 0, -1},
        {0, "", 0, 0, 0, -1},
    };
    for (const row &r : rows) {
        int dim_type = 0, sub_type = 0, standard = -1;
        EXPECT_EQ(r.handled, smi_record_kind(1, r.type, r.name, &dim_type, &sub_type, &standard)) << r.type;
        EXPECT_EQ(r.dim_type, dim_type) << r.type << " " << r.name;
        EXPECT_EQ(r.sub_type, sub_type) << r.type << " " << r.name;
        EXPECT_EQ(r.standard, standard) << r.type << " " << r.name;
    }
    // A name that names no standard asks NX's builder; tag 1 is no
    // annotation of a part, so the standard stays as it was.
    EXPECT_EQ(0, count("not built yet"));
}

TEST_F(SmartModelInstanceTest, SurfaceFinishTextFollowsItsStandard)
{
    new_part();
    pmi_attribute data({{"A", {"Ra 1.6"}}, {"B", {"<#a3.2>"}}, {"C", {"MILLED"}}});
    for (int standard : {SURFIN_STANDARD_ISO, SURFIN_STANDARD_ANSI}) {
        dimension2 *got = create_dimension2(1), *want = create_dimension2(1);
        got->dim_type = 14;
        ASSERT_EQ(1, smi_add_attribute_text(got, data.get(), 9, standard, 7, 1, store_.gco_data));
        if (standard == SURFIN_STANDARD_ANSI)
            add_ansi_surface_finish_text_to_dim2(want, data.get());
        else
            add_surface_finish_text_to_dim2(want, data.get());
        ASSERT_EQ(1, got->ntext);
        EXPECT_EQ(pmi_block_lines(want->text[0]), pmi_block_lines(got->text[0])) << standard;
        free_dimension2(&got);
        free_dimension2(&want);
    }
}

TEST_F(SmartModelInstanceTest, AnAttributeWithoutValuesDiscardsTheInstance)
{
    new_part();
    pmi_attribute empty({});
    EXPECT_EQ(0, smi_add_attribute_text(record_, empty.get(), 6, -1, 7, 1, store_.gco_data));
    EXPECT_EQ(1, count("ERROR: processing product definition tag 7 (attr type 6) NO values"));
    // Values give a text block; value_dats by the note's kind.
    pmi_attribute values({}, {{2, "Owner", 0, 0, "QA"}});
    EXPECT_EQ(1, smi_add_attribute_text(record_, values.get(), 2, -1, 7, 1, store_.gco_data));
    EXPECT_EQ((std::vector<std::string>{"String", "Owner: QA"}), pmi_block_lines(record_->text[0]));
}

TEST_F(SmartModelInstanceTest, SecurityTextIsTheNoticeOfTheTopPartOnly)
{
    new_part();
    pmi_attribute data(pmi_items_at({{0, "SECRET"}, {1, "Do not copy"}}));
    EXPECT_EQ(1, smi_add_attribute_text(record_, data.get(), 16, -1, 7, 0, store_.gco_data));
    EXPECT_EQ(nullptr, find_attribute_item(store_.gco_data, 0, ATTR_COPYRIGHT_NOTICE_TEXT, 't', 1));
    EXPECT_EQ(1, smi_add_attribute_text(record_, data.get(), 16, -1, 7, 1, store_.gco_data));
    const Gco_attribute *notice = find_attribute_item(store_.gco_data, 0, ATTR_COPYRIGHT_NOTICE_TEXT, 't', 1);
    ASSERT_NE(nullptr, notice);
    EXPECT_STREQ("\nDo not copy", notice->values[0].t);
}

TEST_F(SmartModelInstanceTest, FacesAndEdgesBecomeDatums)
{
    example();
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_body_faces(made_.body, &faces));
    tag_t other = NULL_TAG;
    for (uf_list_p_t f = faces; f && other == NULL_TAG; f = f->next) {
        int type = 0, subtype = 0;
        if (f->eid != made_.top_face && UF_OBJ_ask_type_and_subtype(f->eid, &type, &subtype) == 0)
            other = f->eid;
    }
    UF_MODL_delete_list(&faces);
    ASSERT_NE(NULL_TAG, other);
    const tag_t refs[4] = {made_.top_face, other, made_.edges[0], made_.hole};
    EXPECT_EQ(3, smi_add_reference_datums(record_, 4, refs));  // the hole feature is none
    ASSERT_EQ(3, record_->ndatum);
    const int types[3] = {9, 9, 8};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(types[i], record_->datum[i]->type);
        EXPECT_EQ((int)refs[i], record_->datum[i]->he_id);
        EXPECT_EQ(0, record_->datum[i]->dim_point);
    }
    EXPECT_EQ('y', record_->associative);
}

TEST_F(SmartModelInstanceTest, TextBoxInTheAnnotationPlane)
{
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double U[3] = {1, 2, 0};  // mm, model
    double e[8];
    smi_text_box_extents(I, U, 4, 2, 0, 0, e);  // 4 mm long, 2 mm high
    const double plain[8] = {1, 0, 5, 0, 1, 2, 5, 2};
    for (int i = 0; i < 8; i++)
        EXPECT_NEAR(plain[i], e[i], 1e-12) << i;
    // A plane turned a quarter about Z: P = M U.
    const double M[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    smi_text_box_extents(M, U, 4, 2, 0, 0, e);
    EXPECT_NEAR(2, e[4], 1e-12);
    EXPECT_NEAR(-1, e[5], 1e-12);
    // 90 degrees: a quarter turn counter-clockwise about the upper-left
    // corner (1, 2): L = (0, 4), H = (2, 0).
    smi_text_box_extents(I, U, 4, 2, 1, 90.0, e);
    const double turned[8] = {3, 2, 3, 6, 1, 2, 1, 6};
    for (int i = 0; i < 8; i++)
        EXPECT_NEAR(turned[i], e[i], 1e-7) << i;  // mm; pi as NX's 3.14159265
    // An angle that failed to be read leaves the box straight.
    smi_text_box_extents(I, U, 4, 2, 0, 90.0, e);
    EXPECT_NEAR(5, e[2], 1e-12);
}

TEST_F(SmartModelInstanceTest, BoxInAFlippedViewIsFlippedBack)
{
    const double M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double V[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};  // the first view seen from behind
    double e[8] = {1, 0, 5, 0, 1, 2, 5, 2};
    smi_reorient_extents(V, M, 0, e);
    EXPECT_NEAR(-1, e[0], 1e-12);
    EXPECT_NEAR(-5, e[2], 1e-12);
    EXPECT_EQ(1, smi_flip_extents(e));
    const double flipped[8] = {-5, -2, -1, -2, -5, 0, -1, 0};
    for (int i = 0; i < 8; i++)
        EXPECT_NEAR(flipped[i], e[i], 1e-12) << i;
    EXPECT_LT(e[0], e[6]);  // lower-left left of upper-right
    EXPECT_LT(e[1], e[7]);  // and below it
    EXPECT_EQ(0, smi_flip_extents(e));
}

TEST_F(SmartModelInstanceTest, FailedAnnotationDataLeavesTheEntryEmpty)
{
    new_part();
    gco_data *entries = store_.gco_data;
    dimension2 *record = create_dimension2(1);
    entries[1].entity = record;
    const double box[8] = {0, 0, 4, 0, 0, 2, 4, 2};
    ASSERT_EQ(0, put_dim_extents_attr(entries, 1, box));
    ASSERT_EQ(0, append_pmi_polyline_unicode_attr(entries, 1, "x"));
    EXPECT_EQ(0, smi_complete_entry(entries, 1, &count_, record, 1, 0, 1, 55, 3, -1));
    EXPECT_EQ(1, count_);  // not counted
    EXPECT_EQ(nullptr, entries[1].entity);
    EXPECT_EQ(nullptr, entries[1].attributes);  // no extents for the next object
    EXPECT_EQ(nullptr, entries[1].header);
    EXPECT_EQ(-1, entries[1].he_id);
    // The next object read into the entry starts clean.
    double got[8];
    EXPECT_EQ(0, get_dim_extents_attr(entries[1].attributes, got));
}

TEST_F(SmartModelInstanceTest, CompletedEntryIsCounted)
{
    new_part();
    gco_data *entries = store_.gco_data;
    translator_options.pmi_attr = 1;
    dimension2 *record = create_dimension2(1);
    append_pmi_text_block(record);
    entries[1].entity = record;
    const double box[8] = {0, 0, 4, 0, 0, 2, 4, 2};
    ASSERT_EQ(0, put_dim_extents_attr(entries, 1, box));
    EXPECT_EQ(1, smi_complete_entry(entries, 1, &count_, record, 1, 1, 1, 55, 3, -1));
    EXPECT_EQ(2, count_);
    ASSERT_NE(nullptr, entries[1].header);
    EXPECT_EQ(37, entries[1].header->entity_type);
    EXPECT_EQ(3, entries[1].header->layer_number);
    EXPECT_EQ(55, entries[1].he_id);
    double got[8];
    EXPECT_EQ(1, get_dim_extents_attr(entries[1].attributes, got));
    char *text = nullptr;
    ASSERT_EQ(0, get_pmi_polyline_unicode_attr(entries, 1, &text));
    EXPECT_STREQ("Smart Dim - Test only", text);
    free(text);
    // Without a box the entry keeps no attribute of the way.
    dimension2 *second = create_dimension2(1);
    entries[2].entity = second;
    ASSERT_EQ(0, put_dim_extents_attr(entries, 2, box));
    translator_options.pmi_attr = 0;
    EXPECT_EQ(1, smi_complete_entry(entries, 2, &count_, second, 1, 1, 0, 56, 3, -1));
    EXPECT_EQ(nullptr, entries[2].attributes);
    // A record not kept is freed.
    dimension2 *dropped = create_dimension2(1);
    entries[3].entity = dropped;
    EXPECT_EQ(0, smi_complete_entry(entries, 3, &count_, dropped, 0, 1, 0, 57, 3, -1));
    EXPECT_EQ(3, count_);
    EXPECT_EQ(nullptr, entries[3].entity);
}

TEST_F(SmartModelInstanceTest, ExampleInstancesGiveAnEntryEach)
{
    example();
    gco_data *entries = store_.gco_data;
    translator_options.rddim_diags = 1;
    for (size_t i = 3; i < made_.annotations.size(); i++) {
        const int next = count_;
        EXPECT_EQ(0, RD_smart_model_instance_UG(made_.annotations[i], 0, 1, entries, &count_, 1));
        EXPECT_EQ(next + 1, count_) << i;
        EXPECT_NE(nullptr, entries[next].entity) << i;
        EXPECT_EQ(37, entries[next].header->entity_type) << i;
    }
    EXPECT_EQ(0, count("ERROR : calling UF_DRF_ask_ann_data"));
    EXPECT_EQ(0, count("RD_smart_model_instance_UG) is not built yet"));
    EXPECT_EQ(1, count("INFO : Attr Name = 'Part Identification'") + count("     : Attr Name = 'Part Identification'"));
    EXPECT_EQ(4, count("GCO DIMENSION2 OBJECT STRUCTURE"));  // one per entry
    // A note of type 25 has no product definition: no record at all.
    const int before = count_;
    EXPECT_EQ(0, RD_smart_model_instance_UG(made_.annotations[0], 0, 1, entries, &count_, 1));
    EXPECT_EQ(before, count_);
    EXPECT_EQ(1, count("Error " + std::to_string(1003) + " for pd from instance"));
}

TEST_F(SmartModelInstanceTest, DisplayPartIsGivenBack)
{
    tag_t a = NULL_TAG, b = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("a.prt").c_str(), 1, &a));
    ASSERT_EQ(0, UF_PART_new(path("b.prt").c_str(), 1, &b));
    ASSERT_EQ(0, UF_PART_set_display_part(a));
    {
        smi_display_part_guard guard;
        EXPECT_EQ(1, guard.switch_to(a));  // already shown: nothing to do
        EXPECT_EQ(0, guard.switch_to(b));
        EXPECT_EQ(b, UF_PART_ask_display_part());
    }
    EXPECT_EQ(a, UF_PART_ask_display_part());
    {
        smi_display_part_guard guard;
        nx_test_fail_next("UF_PART_set_display_part", 1);
        EXPECT_NE(0, guard.switch_to(b));
    }
    EXPECT_EQ(a, UF_PART_ask_display_part());
}

TEST_F(SmartModelInstanceTest, AwkwardNoteTexts)
{
    new_part(2);  // inch
    // An empty part identification keeps its block, without lines.
    pmi_attribute empty(pmi_items_at({{0, ""}, {1, ""}, {2, ""}, {3, ""}, {4, ""}}));
    EXPECT_EQ(1, smi_add_attribute_text(record_, empty.get(), 6, -1, 7, 1, store_.gco_data));
    ASSERT_EQ(1, record_->ntext);
    EXPECT_EQ(0, record_->text[0]->nstxt);
    // A Kanji material name keeps its bytes, lettered at the inch part's size.
    const std::string kanji = "\xE6\x9D\x90\xE6\x96\x99";
    pmi_attribute material(pmi_items_at({{0, kanji}, {1, "S45C"}}));
    EXPECT_EQ(1, smi_add_attribute_text(record_, material.get(), 7, -1, 7, 1, store_.gco_data));
    ASSERT_EQ(2, record_->ntext);
    ASSERT_LT(0, last_block()->nstxt);
    EXPECT_EQ(kanji + " (S45C)", pmi_block_lines(last_block())[0]);
    EXPECT_DOUBLE_EQ(0.125, last_block()->stxt[0]->params.height);  // inch
}

TEST_F(SmartModelInstanceTest, BodyPreferenceTakesNoDatumsFromReferences)
{
    example();
    const tag_t finish = made_.annotations[3];  // on the top face
    translator_options.stroke_pmi = 1;
    RD_smart_model_instance_UG(finish, 0, 1, store_.gco_data, &count_, 1);
    EXPECT_EQ(1, count("INFO : No of geometry references = 1"));
    translator_options.pmi_assoc_body_prefer = 1;
    RD_smart_model_instance_UG(finish, 0, 1, store_.gco_data, &count_, 1);
    EXPECT_EQ(1, count("INFO : No of geometry references = 1"));
    ASSERT_EQ(3, count_);
    const dimension2 *first = static_cast<const dimension2 *>(store_.gco_data[1].entity);
    const dimension2 *second = static_cast<const dimension2 *>(store_.gco_data[2].entity);
    // The top face is the reference and the associated object: one datum
    // (it was named twice); the preferred body takes the association's.
    EXPECT_EQ(1, first->ndatum);
    EXPECT_EQ(1, second->ndatum);
}

}  // namespace
