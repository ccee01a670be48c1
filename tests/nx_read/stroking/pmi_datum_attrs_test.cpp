// Datums of a read's DIMENSION2 entries resolved to the entries read from
// their objects (with their "AT-TYPE" attributes), and the associated
// objects of PMI annotations listed as NX tags.
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "nx_read/stroking/pmi_datum_attrs.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/pmi_assoc_objects.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "tests/gco/dim2_fixture.h"

#include <map>
#include <string>

namespace {

const int AT_TYPE = 8884;

class PmiDatumAttrsTest : public NxReadTest {
protected:
    int entry(int type, int he_id, int tg_id = -1)
    {
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        const int id = add_gco_entry(&store_);
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'n');
        store_.gco_data[id].he_id = he_id;
        store_.gco_data[id].tg_id = tg_id;
        return id;
    }
    // A DIMENSION2 entry whose datums name (tag, type) pairs.
    int dimension(const std::vector<std::pair<int, int>> &datums)
    {
        const int id = entry(DIMENSION2, 7000 + store_.num_ents);
        dimension2 *d = dim2fx_dimension(0, {dim2fx_block({{'1'}})}, {});
        d->ndatum = static_cast<int>(datums.size());
        d->datum = static_cast<dim2_datum **>(calloc(datums.size() + 1, sizeof(dim2_datum *)));
        for (size_t k = 0; k < datums.size(); k++) {
            d->datum[k] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
            d->datum[k]->he_id = datums[k].first;
            d->datum[k]->type = datums[k].second;
        }
        store_.gco_data[id].entity = d;
        return id;
    }
    const dimension2 *record(int id) const { return static_cast<const dimension2 *>(store_.gco_data[id].entity); }
    std::vector<int> datum_ids(int id) const
    {
        std::vector<int> out;
        for (int k = 0; k < record(id)->ndatum; k++)
            out.push_back(record(id)->datum[k]->he_id);
        return out;
    }
    // The entry's AT-TYPE values in order.
    std::vector<std::string> at_types(int id)
    {
        std::vector<std::string> out;
        const attributes *list = store_.gco_data[id].attributes;
        for (int row = 0; list && row < list->count; row++) {
            const Gco_attribute &a = list->items[row];
            if (a.code != AT_TYPE)
                continue;
            EXPECT_EQ('k', a.flag);
            for (int v = 0; v < a.count; v++)
                out.push_back(a.values[v].t);
        }
        return out;
    }
};

// A face datum becomes the face entry's index with "FACE,<tag>"; an
// unresolved one is removed with a warning and the next is still resolved;
// a component datum resolves through a ditto's target tag; one on a curve
// is removed without the warning; free entries are not candidates.
TEST_F(PmiDatumAttrsTest, DatumsResolveToTheirEntries)
{
    const int freed = entry(25, -1);
    const int curve = entry(2, 5005);
    const int face = entry(25, 5001);
    const int ditto = entry(36, 9, -5003);
    const int edge = entry(24, 5004);
    (void)freed;
    translator_options.read_pmi = 2;
    const int dim = dimension({{5001, 9}, {5999, 9}, {5003, 10}, {5005, 8}, {5004, 8}, {5001, 9}});
    EXPECT_EQ(0, add_pmi_datum_attributes(store_.gco_data, 0, store_.num_ents));
    EXPECT_EQ((std::vector<int>{face, ditto, edge, face}), datum_ids(dim));
    EXPECT_EQ((std::vector<std::string>{"FACE,5001", "DITTO,9", "EDGE,5004", "FACE,5001"}), at_types(dim));
    EXPECT_TRUE(logged("No GCO associativity found for datum id (NX tag 5999"));
    EXPECT_TRUE(logged("Unsupported type (2) for dim2 datum he_id 5005"));
    EXPECT_FALSE(logged("No GCO associativity found for datum id (NX tag 5005"));
    (void)curve;
}

// The first supported entry in entry order wins, and a datum of another
// type never matches a target tag.
TEST_F(PmiDatumAttrsTest, FirstSupportedEntryInOrderWins)
{
    const int curve = entry(2, 6001);
    const int body = entry(26, 6001);
    const int face = entry(25, 6001);
    const int ditto = entry(36, 1, 6002);
    const int dim = dimension({{6001, 9}, {6002, 9}, {6002, 10}});
    add_pmi_datum_attributes(store_.gco_data, 0, store_.num_ents);
    EXPECT_EQ((std::vector<int>{body, ditto}), datum_ids(dim));
    EXPECT_EQ((std::vector<std::string>{"BREPSOL,6001", "DITTO,1"}), at_types(dim));
    (void)curve;
    (void)face;
}

class PmiAssocObjectsTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("assoc.prt").c_str(), 1, &part_));
        reset_nx_reader_state();
    }
    tag_t line(double y)
    {
        UF_CURVE_line_t l = {{0, y, 0}, {10, y, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_CURVE_create_line(&l, &t));
        return t;
    }
    // A PMI note associated with the objects.
    tag_t pmi_note(const std::vector<tag_t> &objects, int cls = nx_open::PMI_NOTE)
    {
        nx_open::pmi_builder b = nx_open::create_pmi_builder(part_, cls, 0);
        b.data.texts = {"N"};
        for (tag_t o : objects) {
            nx_open::pmi_associativity a;
            a.object = o;
            b.data.associativities.push_back(a);
        }
        const tag_t made = nx_open::commit(b);
        nx_open::destroy(b);
        return made;
    }
    std::vector<int> assoc_of(tag_t tag)
    {
        int n = -1, occ = 0;
        int *tags = nullptr;
        EXPECT_EQ(0, read_tag_pmi_assoc_object(static_cast<int>(tag), &n, &tags, &occ));
        std::vector<int> out(tags, tags + (n > 0 ? n : 0));
        free(tags);
        return out;
    }
    tag_t part_ = NULL_TAG;
};

// Objects of the part itself come back as they are, each once; a tag that
// is no display instance has none; the 1,001st annotation is found as the
// first is.
TEST_F(PmiAssocObjectsTest, InstancesGiveTheirObjects)
{
    const tag_t a = line(0), b = line(1);
    const tag_t first = pmi_note({a, b, a});
    EXPECT_EQ((std::vector<int>{static_cast<int>(a), static_cast<int>(b)}), assoc_of(first));
    EXPECT_TRUE(assoc_of(a).empty());
    tag_t last = NULL_TAG;
    for (int i = 0; i < 1000; i++)
        last = pmi_note({b}, nx_open::PMI_DATUM);
    reset_nx_reader_state();
    EXPECT_EQ((std::vector<int>{static_cast<int>(b)}), assoc_of(last));
    EXPECT_EQ(1, is_pmi_object_type(25));
    EXPECT_EQ(1, is_pmi_object_type(251));
    EXPECT_EQ(0, is_pmi_object_type(70));
}

// Occurrences through a test's answers: without unique occurrences their
// prototypes; with them two faces in one part occurrence and one in
// another give two groups after the part's own objects.
struct fake_occ {
    std::map<tag_t, tag_t> prototype, owner;
    std::map<tag_t, std::pair<int, int>> type;
};

bool fo_is(void *c, tag_t t)
{
    const fake_occ *f = static_cast<const fake_occ *>(c);
    return f->prototype.count(t) || f->type.count(t);
}
void fo_type(void *c, tag_t t, int *type, int *subtype)
{
    const fake_occ *f = static_cast<const fake_occ *>(c);
    auto k = f->type.find(t);
    *type = k == f->type.end() ? 70 : k->second.first;
    *subtype = k == f->type.end() ? 2 : k->second.second;
}
tag_t fo_proto(void *c, tag_t t)
{
    const fake_occ *f = static_cast<const fake_occ *>(c);
    auto k = f->prototype.find(t);
    return k == f->prototype.end() ? t : k->second;
}
tag_t fo_owner(void *c, tag_t t)
{
    const fake_occ *f = static_cast<const fake_occ *>(c);
    auto k = f->owner.find(t);
    return k == f->owner.end() ? NULL_TAG : k->second;
}
tag_t fo_inst(void *, tag_t)
{
    return NULL_TAG;
}
void fo_name(void *, tag_t, char name[UF_OBJ_NAME_BUFSIZE])
{
    name[0] = '\0';
}

TEST_F(PmiAssocObjectsTest, OccurrencesGroupByPartOccurrence)
{
    fake_occ f;
    f.prototype = {{11, 111}, {12, 112}, {13, 113}};
    f.owner = {{11, 901}, {12, 901}, {13, 902}};
    f.type = {{901, {63, 1}}, {902, {63, 1}}};
    const pmi_occ_source source = {fo_is, fo_type, fo_proto, fo_owner, fo_inst, fo_name, &f};
    const tag_t objects[] = {5, 11, 12, 13};
    int n = 0, occ = 0;
    int *tags = nullptr;
    collect_assoc_object_tags_from(&source, objects, 4, &n, &tags, &occ);
    EXPECT_EQ((std::vector<int>{5, 111, 112, 113}), std::vector<int>(tags, tags + n));
    EXPECT_EQ(0, occ);
    free(tags);
    translator_options.unique_occ = 1;
    collect_assoc_object_tags_from(&source, objects, 4, &n, &tags, &occ);
    EXPECT_EQ((std::vector<int>{5, 901, 111, 112, 902, 113}), std::vector<int>(tags, tags + n));
    EXPECT_EQ(6, occ);  // three occurrences, looked at in both passes
    free(tags);
}

}  // namespace
