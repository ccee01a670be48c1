// Texts, held descriptions, missing DATA addresses, standards records and
// the drafting table, on models written by the test-support writer.
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "tests/catia4_read/model_fixture.h"

#include <cstring>
#include <vector>

namespace {
// Builds an element with one sub-record holding the AIX double 1.0. The sub-record number is 2
// unless the caller asks for another.
tmw_element element(int type, int subtype, int sub_number = 2)
{
    tmw_element e;
    e.type = type;
    e.subtype = subtype;
    tmw_sub_record s{sub_number, {}};
    tmw_put_double(s.data, 1.0, TMW_AIX);
    e.subs.push_back(s);
    return e;
}

// Returns the position of the new element, since pointers, chains and chain heads are all given to
// the writer as positions in m.elements.
int push(tmw_model &m, const tmw_element &e)
{
    m.elements.push_back(e);
    return int(m.elements.size()) - 1;
}
}  // namespace

class RecordsTest : public ModelFileTest {
protected:
    void load(tmw_model &m)
    {
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_EQ(0, open(write(f), 1));
    }
};

TEST_F(RecordsTest, TextOfATextElementInBothForms)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        reset_cat_state();
        tmw_model m = tmw_example_model("TEXT", form, 1.0);
        tmw_element t;
        t.type = 7;
        // Sub-record 4 is laid out as 8 zero bytes, three doubles at bytes 8, 16 and 24, the
        // length word at 32, a zero word at 36 and the characters from 40. The length is 5 while 8
        // characters are stored, so XYZ must not show up in the text.
        tmw_sub_record s{4, {}};
        tmw_put_u32(s.data, 0);
        tmw_put_u32(s.data, 0);
        for (double v : {1.5, 2.5, 3.5})
            tmw_put_double(s.data, v, form);
        tmw_put_u32(s.data, 5);  // the text length in the second half-word
        tmw_put_u32(s.data, 0);
        tmw_put_text(s.data, "HELLOXYZ", 8, form);
        t.subs.push_back(s);
        int at = push(m, t);
        load(m);
        char text[16];
        unsigned char values[24];
        ASSERT_EQ(0, get_cat_text(0, m.elements[size_t(at)].data_dw, sizeof text, text, values)) << form;
        EXPECT_STREQ("HELLO", text);
        tmw_bytes want;
        tmw_put_double(want, 2.5, form);
        // The three doubles come back in the model's own form, so the expected bytes are made in
        // that form too and compared as bytes.
        EXPECT_EQ(0, memcmp(values + 8, want.data(), 8));
        // A caller buffer shorter than the text keeps what fits.
        char small[3];
        // The size given includes the terminating null, so 3 bytes leave room for two characters.
        ASSERT_EQ(0, get_cat_text(0, m.elements[size_t(at)].data_dw, sizeof small, small, values));
        EXPECT_STREQ("HE", small);
        EXPECT_EQ(-1, get_cat_text(0, m.elements[1].data_dw, sizeof text, text, values));
    }
}

TEST_F(RecordsTest, HeldDescriptionPartsReplaceTheDataBlock)
{
    // Parts 160 (1 dw) and 161 (2 dw) after the 8-dw table of lengths.
    std::vector<uint8_t> held(11 * 8, 0);
    // Each length is a big-endian double word counted in double words, so its low byte is the last
    // one: byte 7 for part 160 and byte 15 for part 161. Part 161 starts at 64 + 8 = 72, where the
    // fill loop wrote 9, and runs for 2 * 8 = 16 bytes.
    held[7] = 1;
    held[15] = 2;
    for (int i = 0; i < 24; ++i)
        held[size_t(64 + i)] = uint8_t(i + 1);
    set_cat_cur_buffer(98, int(held.size()), 11, held.data());
    int length = 0, status = -1;
    unsigned char *part = read_cat_sub_record(0, 161, 1, &length, &status);
    ASSERT_NE(nullptr, part);
    EXPECT_EQ(16, length);
    EXPECT_EQ(9, part[0]);
    // The part returned belongs to the caller, who releases it with free.
    free(part);
    // Only sub-records 160 to 166 are held: any other number is missing,
    // never the whole description.
    for (int number : {4, 159, 167}) {
        status = 0;
        EXPECT_EQ(nullptr, read_cat_sub_record(0, number, 1, &length, &status)) << number;
        EXPECT_EQ(CAT_EA_NOT_FOUND, status) << number;
    }
    // A length table that runs past the held description is refused.
    held[31] = 200;
    EXPECT_EQ(nullptr, read_cat_sub_record(0, 163, 1, &length, &status));
    EXPECT_EQ(CAT_EA_OUTSIDE, status);
    // The held description is shared state that would otherwise replace the DATA block in later
    // reads.
    clear_cat_cur_buffer();
}

TEST_F(RecordsTest, MissingDataAddressOfACsgEntryIsResolved)
{
    tmw_model m = tmw_example_model("RESOLVE", TMW_AIX, 1.0);
    int owner = int(m.elements.size());
    tmw_element csg = element(232, 3);
    // The entry is written without a DATA address. Its first pointer is zero and its second names
    // the -10 entry pushed next, whose address is the one expected for it below.
    csg.no_data = true;
    csg.pointers = {{0, -1}, {0, owner + 1}};
    push(m, csg);
    push(m, element(246, 0));
    load(m);
    int entry = (m.elements[size_t(owner)].index_dw - 1) * 8;
    int next = (m.elements[size_t(owner) + 1].index_dw - 1) * 8;
    EXPECT_EQ((m.elements[size_t(owner) + 1].data_dw - 1) * 2, get_cat_ent_ptr(entry / 4, 5));
    EXPECT_EQ(157, get_cat_ent_plane(entry));
    EXPECT_EQ(203 + 32, get_cat_ent_plane(next));
    EXPECT_EQ(203, get_cat_ent_type_at(entry));
}

TEST_F(RecordsTest, StandardsRecordsOnChainZero)
{
    tmw_model m = tmw_example_model("STANDARDS", TMW_AIX, 1.0);
    int a = push(m, element(1, 0));
    int b = push(m, element(202, 3));
    // The chain runs from a to b and back to a, with a as the head of chain 0. The search for 3
    // passes the point and stops at the element of raw type 202 and subtype 3; the search for 5
    // ends on returning to the head.
    m.elements[size_t(a)].chain_next = b;
    m.elements[size_t(b)].chain_next = a;
    m.chain_heads[0] = a;
    load(m);
    int data = -1;
    EXPECT_EQ(0, find_cat_std_record(3, &data));
    EXPECT_EQ((m.elements[size_t(b)].data_dw - 1) * 8, data);
    EXPECT_EQ(CAT_EA_NO_BLOCK, find_cat_std_record(5, &data));  // back at the head
}

TEST_F(RecordsTest, DraftingTableOfWorkspacesAndViews)
{
    tmw_model m = tmw_example_model("DRAFT", TMW_AIX, 1.0);
    int ws = push(m, element(0, 33));
    int target = 1;
    std::vector<int> views;
    for (int plane : {3, 8}) {
        tmw_element v = element(30, 0);
        v.plane = plane;
        v.pointers = {{80, target}};
        views.push_back(push(m, v));
    }
    // The workspace and its two views form a ring, so the last view points back to the workspace.
    m.elements[size_t(ws)].chain_next = views[0];
    m.elements[size_t(views[0])].chain_next = views[1];
    m.elements[size_t(views[1])].chain_next = ws;
    load(m);
    ASSERT_EQ(0, build_cat_draft_table());
    int cells = 0, workspaces = 0;
    const int *t = get_cat_draft_table(&cells, &workspaces);
    ASSERT_EQ(7, cells);
    EXPECT_EQ(1, workspaces);
    // A workspace takes three cells: its DATA address, the INDEX address of the views' tag-80
    // target and the number of views. Each view adds its DATA address and its plane, which makes 3
    // + 2 * 2 = 7 cells.
    const int want[7] = {m.elements[size_t(ws)].data_dw,
                         m.elements[size_t(target)].index_dw,
                         2,
                         m.elements[size_t(views[0])].data_dw,
                         3,
                         m.elements[size_t(views[1])].data_dw,
                         8};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(want[i], t[i]) << i;
    // Built once per model; freed between models.
    EXPECT_EQ(0, build_cat_draft_table());
    get_cat_draft_table(&cells, &workspaces);
    EXPECT_EQ(7, cells);
    reset_cat_state();
    EXPECT_EQ(nullptr, get_cat_draft_table(&cells, &workspaces));
}

// The growing description reader: a buffer too small is grown to the size
// asked for before the description is read; a size asked for below the
// description's is refused without a write.
TEST_F(RecordsTest, DescriptionBufferGrowsToTheSizeAskedFor)
{
    tmw_model m = tmw_example_model("GROWING", TMW_AIX, 1.0);
    load(m);
    const int line = m.elements[5].data_dw;  // LN1: 8 dw
    // The buffer comes from malloc because the reader may replace it by a larger one, and the test
    // releases the result with free. Sizes are counted in doubles.
    double *buffer = static_cast<double *>(malloc(sizeof(double)));
    int size = 1;
    EXPECT_EQ(CAT_DESC_TOO_SMALL, get_cat_ent_desc_buf(1, line, 1, &buffer, &size));
    EXPECT_EQ(1, size);
    EXPECT_EQ(0, get_cat_ent_desc_buf(1, line, 8, &buffer, &size));
    EXPECT_EQ(8, size);
    // A null pointer with size 0 is a valid start: the reader allocates the buffer, and the
    // content equals that of the grown one.
    double *none = nullptr;
    int none_size = 0;
    EXPECT_EQ(0, get_cat_ent_desc_buf(1, line, 8, &none, &none_size));
    EXPECT_EQ(0, memcmp(buffer, none, 8 * sizeof(double)));
    free(buffer);
    free(none);
}
