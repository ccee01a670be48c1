// The element-level mask tests on models written by the test-support
// writer: the owner and set of an element (by its chain and by the header
// the element scan entered last), the set and tag tests with wildcards, in
// both machine forms, and the layer filters the model holds (current and
// named) with the failures of the filter search.
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "tests/catia4_read/model_fixture.h"

#include <cstring>
#include <unistd.h>
#include <vector>

namespace {
tmw_sub_record name_sub(const std::string &name, int form)
{
    tmw_sub_record s{1, {}};
    tmw_put_text(s.data, name, 8, form);
    return s;
}

tmw_element header(int subtype, const std::string &name, int form)
{
    tmw_element h;
    h.type = 0;
    h.subtype = subtype;
    h.subs.push_back(name_sub(name, form));
    return h;
}

// Rings the chain (entry word 7) through the given element positions.
void ring(tmw_model &m, const std::vector<int> &members)
{
    for (size_t i = 0; i < members.size(); ++i)
        m.elements[size_t(members[i])].chain_next = members[(i + 1) % members.size()];
}

int add(tmw_model &m, const tmw_element &e)
{
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}

// Positions of the owner model's elements.
struct owner_model {
    tmw_model m;
    int set_abc1, point_a;        // a set ABC1 (subtype 35) holding point PA
    int work, set_abcx, point_b;  // workspace WORK (subtype 0), in set ABCX (36), holding PB
    int other, point_c;           // workspace OTHER (subtype 128), in no set, holding PC
    int set_zz, point_blank;      // set ZZ (37) holding a point with a blank name
};

owner_model make_owner_model(int form)
{
    owner_model o;
    o.m.form = form;
    tmw_model &m = o.m;
    o.set_abc1 = add(m, header(35, "ABC1", form));
    o.point_a = add(m, tmw_point_element("PA", 1, 2, 3, form));
    ring(m, {o.set_abc1, o.point_a});
    o.work = add(m, header(0, "WORK", form));
    o.set_abcx = add(m, header(36, "ABCX", form));
    o.point_b = add(m, tmw_point_element("PB", 1, 2, 3, form));
    ring(m, {o.work, o.point_b});
    ring(m, {o.set_abcx});
    // A workspace in a set: its first tagged pointer leads round to the set.
    m.elements[size_t(o.work)].pointers = {{0, o.set_abcx}};
    m.elements[size_t(o.set_abcx)].pointers = {{0, o.work}};
    o.other = add(m, header(128, "OTHER", form));
    o.point_c = add(m, tmw_point_element("PC", 1, 2, 3, form));
    ring(m, {o.other, o.point_c});
    o.set_zz = add(m, header(37, "ZZ", form));
    o.point_blank = add(m, tmw_point_element("", 1, 2, 3, form));
    ring(m, {o.set_zz, o.point_blank});
    m.elements[size_t(o.point_a)].plane = 7;
    return o;
}
}  // namespace

class MaskElementTest : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        reset_selection_masks_cat();
        clear_set_mask_cat();
        clear_tag_mask_cat();
    }
    void TearDown() override
    {
        clear_set_mask_cat();
        clear_tag_mask_cat();
        reset_selection_masks_cat();
        ModelFileTest::TearDown();
    }
    void load(tmw_model &m)
    {
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_EQ(0, open(write(f), 1));
    }
    // Element number (DATA dw) of a position.
    static int el(const tmw_model &m, int position) { return m.elements[size_t(position)].data_dw; }
    // Records the header at a position as the one the element scan entered last.
    static void scan_entered(const tmw_model &m, int position)
    {
        int word = 2 * (m.elements[size_t(position)].index_dw - 1);
        set_cat_scan_pos(&word);
    }
};

TEST_F(MaskElementTest, OwnerAndSetAlongTheChain)
{
    owner_model o = make_owner_model(TMW_AIX);
    load(o.m);
    const tmw_model &m = o.m;
    struct row {
        const char *name;
        int element, owner, set, kind;
    } rows[] = {
        {"element in a set", o.point_a, el(m, o.set_abc1), el(m, o.set_abc1), 35},
        {"workspace in a set", o.point_b, el(m, o.work), el(m, o.set_abcx), 36},
        {"workspace in no set", o.point_c, el(m, o.other), CAT_NO_OWNER, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        int kind = 0, set = 0, owner = 0, value = -1, status = -1;
        get_cat_ent_set(1, el(m, r.element), &kind, &set, &owner, &value, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(owner, r.owner);
        EXPECT_EQ(set, r.set);
        EXPECT_EQ(kind, r.kind);
    }
    int kind = 0, set = 0, owner = 0, value = 0, status = 0;
    get_cat_ent_set(1, el(m, o.point_a), &kind, &set, &owner, &value, &status);
    EXPECT_EQ(value, 7);  // the element's background plane number

    // From the header the scan entered last.
    scan_entered(m, o.work);
    kind = -1;
    get_cat_ent_set(1, el(m, o.point_a), &kind, &set, &owner, &value, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(owner, el(m, o.work));
    EXPECT_EQ(set, el(m, o.set_abcx));
    EXPECT_EQ(kind, 36);
    scan_entered(m, o.point_c);  // not a header: no owner
    kind = -1;
    get_cat_ent_set(1, el(m, o.point_c), &kind, &set, &owner, &value, &status);
    EXPECT_EQ(owner, CAT_NO_OWNER);

    get_cat_ent_set(1, 999999, &kind, &set, &owner, &value, &status);
    EXPECT_NE(status, 0);  // no such element
}

TEST_F(MaskElementTest, OwnersOfALongChainAndOfTheNextModel)
{
    // Every element of one chain has its owner, asked in any order; the
    // next model, with other owners at the same places, gets its own.
    for (const char *owner_name : {"FIRST", "SECOND"}) {
        SCOPED_TRACE(owner_name);
        reset_cat_state();
        bool first = owner_name[0] == 'F';
        tmw_model m;
        std::vector<int> chain(201);
        // The header leads the first model's entries and ends the second's.
        if (first)
            chain[0] = add(m, header(0, owner_name, TMW_AIX));
        for (int i = 1; i <= 200; ++i)
            chain[size_t(i)] = add(m, tmw_point_element("P" + std::to_string(i), i, 0, 0, TMW_AIX));
        if (!first)
            chain[0] = add(m, header(35, owner_name, TMW_AIX));
        ring(m, chain);
        load(m);
        for (int i : {150, 3, 200, 1, 77}) {
            int kind = 0, set = 0, owner = 0, value = 0, status = 0;
            get_cat_ent_set(1, el(m, chain[size_t(i)]), &kind, &set, &owner, &value, &status);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(owner, el(m, chain[0])) << i;
            EXPECT_EQ(set, first ? CAT_NO_OWNER : el(m, chain[0])) << i;
        }
    }
}

TEST_F(MaskElementTest, BrokenChainsEndTheOwnerWalk)
{
    owner_model o = make_owner_model(TMW_AIX);
    o.m.elements[size_t(o.point_c)].chain_next = -1;  // a zero link
    int lone = add(o.m, tmw_point_element("LONE", 0, 0, 0, TMW_AIX));
    ring(o.m, {lone});  // a ring without a header
    load(o.m);
    int kind = 0, set = 0, owner = 0, value = 0, status = 0;
    get_cat_ent_set(1, el(o.m, o.point_c), &kind, &set, &owner, &value, &status);
    EXPECT_EQ(status, CAT_REL_NO_POINTER);
    EXPECT_EQ(owner, CAT_NO_OWNER);
    kind = 0;
    get_cat_ent_set(1, el(o.m, lone), &kind, &set, &owner, &value, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(owner, CAT_NO_OWNER);
    // The set test lets such elements pass.
    add_set_mask_cat("NONE", 1);
    set_set_mask_all(0);
    scan_entered(o.m, lone);
    EXPECT_EQ(check_set_mask_cat(1, el(o.m, lone)), 1);
}

TEST_F(MaskElementTest, SetAndTagTestsByName)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form == TMW_AIX ? "AIX" : "MVS");
        reset_cat_state();
        clear_set_mask_cat();
        clear_tag_mask_cat();
        owner_model o = make_owner_model(form);
        load(o.m);
        const tmw_model &m = o.m;
        // Empty lists pass everything.
        scan_entered(m, o.other);
        EXPECT_EQ(check_set_mask_cat(1, el(m, o.point_c)), 1);
        EXPECT_EQ(check_tag_mask_cat(1, el(m, o.point_c)), 1);

        // ON SET ABC% then OFF SET: sets ABC1 and ABCX pass, others not.
        add_set_mask_cat("ABC%", MASK_ON);
        set_set_mask_all(MASK_OFF);
        struct row {
            int header, expected;
        } sets[] = {{o.set_abc1, 1}, {o.set_abcx, 1}, {o.other, 0}, {o.work, 0}, {o.set_zz, 0}};
        for (const row &r : sets) {
            scan_entered(m, r.header);
            EXPECT_EQ(check_set_mask_cat(1, el(m, o.point_a)), r.expected) << r.header;
        }

        // Tags: the element's own name, or its element number when it has none.
        set_tag_mask_all(MASK_OFF);
        add_tag_mask_cat("P%", MASK_ON);
        add_tag_mask_cat("PB", MASK_OFF);
        add_tag_mask_cat(std::to_string(el(m, o.point_blank)).c_str(), MASK_ONLY);
        EXPECT_EQ(check_tag_mask_cat(1, el(m, o.point_a)), 1);
        EXPECT_EQ(check_tag_mask_cat(1, el(m, o.point_b)), 1);  // the first listed match
        EXPECT_EQ(check_tag_mask_cat(1, el(m, o.point_blank)), 2);
        EXPECT_EQ(check_tag_mask_cat(1, el(m, o.work)), 0);  // WORK is not listed
    }
}

namespace {
// A layer-filter element (raw type 251): layer bits in sub-record 2 (a set
// bit keeps the layer out) and, for the draft reader, in sub-record 21.
tmw_element filter_element(const std::string &name, const std::vector<int> &in_layers, int form)
{
    tmw_element e;
    e.type = 251;
    if (!name.empty())
        e.subs.push_back(name_sub(name, form));
    tmw_sub_record bits{2, tmw_bytes(32, 0xFF)};
    for (int k : in_layers)
        bits.data[size_t(k / 8)] = uint8_t(bits.data[size_t(k / 8)] & ~(0x80 >> (k % 8)));
    e.subs.push_back(bits);
    tmw_sub_record words = bits;
    words.number = 21;
    e.subs.push_back(words);
    return e;
}
}  // namespace

class LayerFilterTest : public MaskElementTest {
protected:
    int first_ = 0, second_ = 0;
    tmw_model filters(int form = TMW_AIX)
    {
        tmw_model m = tmw_example_model("FILTERS", form, 1.0);
        first_ = add(m, filter_element("LF1", {1, 2}, form));
        second_ = add(m, filter_element("LF2", {3, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, form));
        ring(m, {first_, second_});
        m.chain_heads[1] = first_;
        return m;
    }
    void use_filter(const char *name, int mode)
    {
        memset(layer_filter_name, ' ', LAYER_FILTER_NAME_SIZE);
        memcpy(layer_filter_name, name, strlen(name));
        layer_filter_mode = mode;
    }
};

TEST_F(LayerFilterTest, NamedFilterSetsItsLayers)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form);
        reset_cat_state();
        reset_selection_masks_cat();
        tmw_model m = filters(form);
        load(m);
        fseek(progress_, 0, SEEK_SET);
        ftruncate(fileno(progress_), 0);
        use_filter("LF2", MASK_OFF);
        int status = -1;
        dr_cat_filter(1, 100, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(layer_sel_mask[3], 0);
        EXPECT_EQ(layer_sel_mask[23], 0);
        EXPECT_EQ(layer_sel_mask[1], 1);  // layers of LF1 and others unchanged
        EXPECT_EQ(layer_sel_mask[24], 1);
        EXPECT_EQ(progress_text(),
                  "Layer filter LF2 applied\n"
                  "Off layers\n"
                  "3 12 13 14 15 16 17 18 19 20 21  \n"
                  "22 23  \n");
    }
}

TEST_F(LayerFilterTest, FiltersNotFoundChangeNothing)
{
    tmw_model m = filters();
    load(m);
    struct row {
        const char *name;
        int count;
    } rows[] = {{"LF", 100}, {"NOSUCH", 100}, {"LF2", 1}};  // count 1: LF2 is not examined
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        use_filter(r.name, MASK_OFF);
        int status = -1;
        dr_cat_filter(1, r.count, &status);
        EXPECT_EQ(status, 0);
        for (int k = 0; k < LAYER_MASK_COUNT; k++)
            ASSERT_EQ(layer_sel_mask[k], 1) << k;
    }
    EXPECT_NE(progress_text().find("Warning: layer filter NOSUCH not found in the model"), std::string::npos);
    layer_filter_mode = -1;  // no FILTER line: nothing at all
    int status = -1;
    dr_cat_filter(1, 100, &status);
    EXPECT_EQ(status, 0);
}

TEST_F(LayerFilterTest, SearchFailuresFailTheModel)
{
    struct row {
        const char *name;
        int status;
    } rows[] = {{"zero link", CAT_REL_NO_POINTER}, {"no layer bits", -2}, {"chain without end", CAT_REL_BOUND}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_cat_state();
        tmw_model m = filters();
        std::string want = "LF2";
        if (r.status == CAT_REL_NO_POINTER) {
            m.elements[size_t(first_)].chain_next = -1;
        } else if (r.status == -2) {
            m.elements[size_t(second_)].subs.erase(m.elements[size_t(second_)].subs.begin() + 1);
        } else {
            // A ring that never comes back to the head: LF1 -> LF2 -> LF2.
            m.elements[size_t(second_)].chain_next = second_;
            want = "NOSUCH";
        }
        load(m);
        use_filter(want.c_str(), MASK_ON);
        int status = 0;
        dr_cat_filter(1, 1000, &status);
        EXPECT_EQ(status, r.status);
    }
}

TEST_F(LayerFilterTest, CurrentLayerFilter)
{
    tmw_model m = filters();
    load(m);
    // MODEL bytes 1024-1055: layers 0-7 and 255 out, the rest in.
    std::vector<int32_t> bytes(32, 0);
    bytes[0] = 0xFF;
    bytes[31] = 0x01;
    ASSERT_EQ(store_cat_block(CAT_BLOCK_MODEL, 1, 1024, 32, bytes.data()), 0);
    use_filter("current_layer_filter", MASK_ONLY);
    int status = -1;
    dr_cat_filter(1, 100, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(layer_sel_mask[7], 1);
    EXPECT_EQ(layer_sel_mask[8], 2);
    EXPECT_EQ(layer_sel_mask[254], 2);
    EXPECT_EQ(layer_sel_mask[255], 1);
    EXPECT_EQ(layer_sel_mask[256], 1);  // beyond the 256 layers of a filter
    EXPECT_EQ(progress_text().rfind("Layer filter CURRENT WORK SPACE applied\nOn layers\n8 9 10", 0), 0u);

    int kind = -1, flags[CAT_FILTER_LAYERS];
    get_current_layer_filter_cat(0, &kind, flags, &status);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(flags[7], 0);
    EXPECT_EQ(flags[8], 1);
    EXPECT_EQ(flags[255], 0);
}

TEST_F(LayerFilterTest, ElementFilterKinds)
{
    std::vector<int> all(256), all_but_5, all_but_5_and_9;
    for (int k = 0; k < 256; ++k) {
        all[size_t(k)] = k;
        if (k != 5)
            all_but_5.push_back(k);
        if (k != 5 && k != 9)
            all_but_5_and_9.push_back(k);
    }
    std::vector<int> all_but_9 = all;
    all_but_9.erase(all_but_9.begin() + 9);
    struct row {
        const char *name;
        std::vector<int> layers;
        int plane;  // the element's background plane; the current one is 1
        int kind;
    } rows[] = {
        {"every layer", all, 1, 1},
        {"all but the current layer", all_but_5, 1, 2},
        {"another layer out", all_but_9, 1, 0},
        {"current and another out", all_but_5_and_9, 1, 3},
        {"current layer on another plane", all, 2, 2},
    };
    int point = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        reset_cat_state();
        tmw_model m = tmw_example_model("FILTERS", TMW_AIX, 1.0);
        m.layer = 5;
        int f = add(m, filter_element("VIEWF", r.layers, TMW_AIX));
        m.elements[size_t(f)].plane = r.plane;
        load(m);
        int plane = 1;
        set_cat_cur_bpln(&plane);
        int kind = -1, flags[CAT_FILTER_LAYERS], status = 0;
        get_current_layer_filter_cat(el(m, f), &kind, flags, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(kind, r.kind);
        EXPECT_EQ(flags[9], r.kind == 0 || r.kind == 3 ? 0 : 1);
        point = el(m, 0);
    }
    int kind = -7, flags[CAT_FILTER_LAYERS], status = 0;
    ASSERT_GT(point, 0);
    get_current_layer_filter_cat(point, &kind, flags, &status);
    EXPECT_NE(status, 0);  // a point has no layer-filter sub-record
    EXPECT_EQ(kind, -7);
}
