// Datums from an annotation's associations: which objects become datums of
// which type, the body preference, datum points refined by their parents
// or removed, the limit, and the PMI association modes.
#include "tests/nx_read/nx_read_fixture.h"

#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/dim2_assoc.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Associations a test hands the reader, as NX would answer them.
struct fake_assoc {
    std::vector<UF_DRF_assoc_item_t> items;
    std::map<int, std::vector<tag_t>> parents;  // object -> its smart parents
    std::map<int, int> parent_status;           // object -> a failing status
    std::vector<int> pmi;
    int pmi_occurrences = 0;
};

int fake_items(void *context, int, int *n, UF_DRF_assoc_item_t **items)
{
    fake_assoc *f = static_cast<fake_assoc *>(context);
    *n = static_cast<int>(f->items.size());
    int error = 0;
    *items = static_cast<UF_DRF_assoc_item_t *>(
        UF_allocate_memory(static_cast<unsigned>(sizeof(UF_DRF_assoc_item_t) * (f->items.size() + 1)), &error));
    if (!f->items.empty())
        memcpy(*items, f->items.data(), sizeof(UF_DRF_assoc_item_t) * f->items.size());
    return 0;
}

int fake_parents(void *context, int object, int *n, tag_t **parents)
{
    fake_assoc *f = static_cast<fake_assoc *>(context);
    *n = 0;
    *parents = nullptr;
    auto failing = f->parent_status.find(object);
    if (failing != f->parent_status.end())
        return failing->second;
    auto found = f->parents.find(object);
    if (found == f->parents.end())
        return NX_ERR_SO_NOT_XFORM;
    int error = 0;
    *n = static_cast<int>(found->second.size());
    *parents = static_cast<tag_t *>(UF_allocate_memory(static_cast<unsigned>(sizeof(tag_t) * (*n + 1)), &error));
    memcpy(*parents, found->second.data(), sizeof(tag_t) * found->second.size());
    return 0;
}

int fake_pmi(void *context, int, int *n, int **objects, int *occurrences)
{
    fake_assoc *f = static_cast<fake_assoc *>(context);
    *n = static_cast<int>(f->pmi.size());
    *objects = static_cast<int *>(calloc(f->pmi.size() + 1, sizeof(int)));
    if (!f->pmi.empty())
        memcpy(*objects, f->pmi.data(), sizeof(int) * f->pmi.size());
    *occurrences = f->pmi_occurrences;
    return 0;
}

class Dim2AssocTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("assoc.prt").c_str(), 1, &part_));
        double corner[3] = {0, 0, 0};
        char a[] = "10", b[] = "20", c[] = "30";
        char *len[3] = {a, b, c};
        tag_t block = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &body_));
        uf_list_p_t faces = nullptr, edges = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_faces(body_, &faces));
        ASSERT_EQ(0, UF_MODL_ask_list_item(faces, 0, &face_));
        UF_MODL_delete_list(&faces);
        ASSERT_EQ(0, UF_MODL_ask_body_edges(body_, &edges));
        ASSERT_EQ(0, UF_MODL_ask_list_item(edges, 0, &edge_));
        UF_MODL_delete_list(&edges);
        const double at[3] = {1, 2, 3};
        ASSERT_EQ(0, UF_CURVE_create_point(at, &point_));
        record_ = create_dimension2(0);
        source_ = {fake_items, fake_parents, fake_pmi, &fake_};
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        NxReadTest::TearDown();
    }
    static UF_DRF_assoc_item_t item(tag_t first, tag_t second = NULL_TAG, int assoc_type = 1)
    {
        UF_DRF_assoc_item_t i = {};
        i.object1 = first;
        i.object2 = second;
        i.assoc_type = assoc_type;
        return i;
    }
    // The datums as (object, type, dim_point) triples.
    std::vector<std::vector<int>> datums()
    {
        EXPECT_EQ(dr_ug_dim2_associativity_from(&source_, 0, record_), 0);
        std::vector<std::vector<int>> out;
        for (int i = 0; i < record_->ndatum; i++)
            out.push_back({record_->datum[i]->he_id, record_->datum[i]->type, record_->datum[i]->dim_point});
        return out;
    }
    int id(tag_t t) const { return static_cast<int>(t); }
    tag_t part_ = NULL_TAG, body_ = NULL_TAG, face_ = NULL_TAG, edge_ = NULL_TAG, point_ = NULL_TAG;
    dimension2 *record_ = nullptr;
    fake_assoc fake_;
    dim2_assoc_source source_ = {};
};

// Mode 0 reads nothing and leaves `associative` alone; the drafting
// associativity gives one datum per item with an object, by kind.
TEST_F(Dim2AssocTest, DraftingItemsBecomeDatumsByKind)
{
    fake_.items = {item(face_), item(NULL_TAG), item(NULL_TAG, edge_), item(point_, NULL_TAG, 2)};
    record_->associative = 'n';
    translator_options.pmi_assoc = 0;
    EXPECT_TRUE(datums().empty());
    EXPECT_EQ('n', record_->associative);
    translator_options.pmi_assoc = -1;
    const std::vector<std::vector<int>> want = {{id(face_), 9, 0}, {id(edge_), 8, 0}, {id(point_), 2, -1}};
    EXPECT_EQ(want, datums());
    EXPECT_EQ('y', record_->associative);
}

// Objects the record named before (as a smart model instance's geometry
// references) are not named again; the others are added after them, two
// items on one object as two datums.
TEST_F(Dim2AssocTest, DraftingItemsAlreadyNamedAreNotAddedTwice)
{
    translator_options.pmi_assoc = -1;
    ASSERT_EQ(0, dr_ug_dim2_associativity_from(&source_, 0, record_));  // no items: nothing
    fake_.items = {item(face_)};
    ASSERT_EQ(0, dr_ug_dim2_associativity_from(&source_, 0, record_));
    ASSERT_EQ(1, record_->ndatum);
    fake_.items = {item(face_), item(edge_), item(edge_)};
    const std::vector<std::vector<int>> want = {{id(face_), 9, 0}, {id(edge_), 8, 0}, {id(edge_), 8, 0}};
    EXPECT_EQ(want, datums());
}

// With the body preference the body is kept over its face; with no body
// among the objects every object is kept.
TEST_F(Dim2AssocTest, BodyPreferenceKeepsTheBody)
{
    translator_options.pmi_assoc_body_prefer = 1;
    fake_.items = {item(body_), item(face_)};
    EXPECT_EQ((std::vector<std::vector<int>>{{id(body_), 0, 0}}), datums());
    free_dimension2(&record_);
    record_ = create_dimension2(0);
    fake_.items = {item(face_), item(edge_)};
    EXPECT_EQ(2u, datums().size());
}

// A datum point becomes the face or edge its parents name, a face first
// found staying; a point whose parents cannot be asked, or dead without
// parents, is removed.
TEST_F(Dim2AssocTest, DatumPointsAreRefinedOrRemoved)
{
    fake_.items = {item(point_)};
    fake_.parents[id(point_)] = {edge_, face_};
    EXPECT_EQ((std::vector<std::vector<int>>{{id(face_), 9, 0}}), datums());
    free_dimension2(&record_);
    record_ = create_dimension2(0);
    fake_.parents[id(point_)] = {face_, edge_};
    EXPECT_EQ((std::vector<std::vector<int>>{{id(face_), 9, 0}}), datums());

    free_dimension2(&record_);
    record_ = create_dimension2(0);
    fake_.parent_status[id(point_)] = NX_ERR_BAD_STATE;
    fake_.items = {item(point_), item(edge_)};
    EXPECT_EQ((std::vector<std::vector<int>>{{id(edge_), 8, 0}}), datums());
    EXPECT_TRUE(logged("Removing datum point " + std::to_string(id(point_)) + " whose parents cannot be asked"));

    free_dimension2(&record_);
    record_ = create_dimension2(0);
    fake_.parent_status.clear();
    fake_.parents.clear();
    ASSERT_EQ(0, UF_OBJ_delete_object(point_));
    EXPECT_EQ((std::vector<std::vector<int>>{{id(edge_), 8, 0}}), datums());
}

// The limit caps the datums with one warning, on both roads; PMI objects
// take their kinds, and one already a datum is not added again.
TEST_F(Dim2AssocTest, LimitAndPmiKinds)
{
    translator_options.pmi_assoc_limit = 2;
    fake_.items = {item(face_), item(edge_), item(body_), item(point_), item(face_)};
    EXPECT_EQ(2u, datums().size());
    free_dimension2(&record_);
    record_ = create_dimension2(0);
    translator_options.pmi_assoc = 1;
    fake_.pmi = {id(body_), id(face_), id(edge_), id(point_), id(body_)};
    EXPECT_EQ(2u, datums().size());
    const std::string text = progress();
    size_t warnings = 0;
    for (size_t at = text.find("WARNING : PMI association limit reached (2)"); at != std::string::npos;
         at = text.find("WARNING : PMI association limit reached (2)", at + 1))
        warnings++;
    EXPECT_EQ(2u, warnings);

    free_dimension2(&record_);
    record_ = create_dimension2(0);
    translator_options.pmi_assoc_limit = 500;
    char line[] = "N";
    char *lines[] = {line};
    double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(0, UF_DRF_create_note(1, lines, at, 0, &note));
    fake_.pmi = {id(body_), id(face_), id(edge_), id(point_), id(body_), id(note)};
    const std::vector<std::vector<int>> want = {
        {id(body_), 12, 0}, {id(face_), 9, 0}, {id(edge_), 8, 0}, {id(point_), 2, 0}, {id(note), 11, 3}};
    EXPECT_EQ(want, datums());
}

// Through NX a PMI association of what is no PMI annotation finds no
// owner: no datum and no error.
TEST_F(Dim2AssocTest, PmiAssociationOfNoAnnotationAddsNothing)
{
    translator_options.pmi_assoc = 2;
    EXPECT_EQ(0, dr_ug_dim2_associativity(0, record_));
    EXPECT_EQ(0, record_->ndatum);
    EXPECT_EQ(std::string::npos, progress().find("ERROR"));
    EXPECT_EQ(0, translator_options.read_status);
}

}  // namespace
