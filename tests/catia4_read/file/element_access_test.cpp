// Element access on models written by the test-support writer: reader types,
// tagged pointers, sub-records and continuations, member elements made in
// memory, and the element lines of the diagnostic program in both forms.
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/model_fixture.h"
#include "tools/cat_element_lines.h"

#include <cstdlib>
#include <cstring>

namespace {
// Converts the element's 1-based double-word number in the INDEX block to a byte offset: number 5
// gives (5 - 1) * 8 = 32. The number belongs to the written file, so the tests call this after
// load.
int entry_of(const tmw_element &e)
{
    return (e.index_dw - 1) * 8;
}

// Builds an element with a single sub-record, number 2, holding the AIX double 1.0. That is enough
// for tests concerned with the INDEX entry, its type byte and its pointers.
tmw_element plain(int type, int subtype)
{
    tmw_element e;
    e.type = type;
    e.subtype = subtype;
    tmw_sub_record s{2, {}};
    tmw_put_double(s.data, 1.0, TMW_AIX);
    e.subs.push_back(s);
    return e;
}

// Sets or clears one environment variable for the length of a scope. The destructor leaves it
// unset, whichever way the object began. The name is kept as a pointer and not copied, so it must
// outlive the object, as a string literal does.
struct scoped_env {
    const char *name;
    scoped_env(const char *n, bool set) : name(n)
    {
        if (set)
            setenv(n, "1", 1);
        else
            unsetenv(n);
        // The settings are read again after each change of the variable, here and in the
        // destructor, so that the reader's settings agree with the environment inside the scope
        // and after it.
        read_environment_settings();
    }
    ~scoped_env()
    {
        unsetenv(name);
        read_environment_settings();
    }
};
}  // namespace

class ElementAccessTest : public ModelFileTest {
protected:
    // Writes and opens a one-model file; the model keeps its addresses.
    void load(tmw_model &m)
    {
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        // ASSERT_EQ returns from the function it stands in, so load has to be void.
        ASSERT_EQ(0, open(write(f), 1));
    }
};

TEST_F(ElementAccessTest, RawTypesMapToReaderTypes)
{
    // Raw types above 128 mostly read as signed bytes: 200 gives 200 - 256 = -56, while 128 stays
    // 128. Others are mapped by case. Raw 17, 82 and 88 gain 100, and raw 232 gives 200 plus the
    // signed subtype, so subtype 3 gives 203 and 0xFD, which is -3, gives 197. Raw 253 and 254
    // also depend on csg_entity, giving 13 and 7 when it is set.
    struct row {
        int raw, subtype, csg_entity;
        int expected;
    } rows[] = {
        {1, 0, 0, 1},     {12, 0, 0, 24},      {14, 2, 0, 15},  {14, 0, 0, 14},   {21, 103, 0, 164}, {22, 101, 0, 165},
        {23, 0, 0, -23},  {82, 0, 0, 182},     {88, 0, 0, 188}, {128, 0, 0, 128}, {129, 0, 0, -127}, {200, 0, 0, -56},
        {249, 0, 0, 12},  {253, 0, 0, -3},     {253, 0, 1, 13}, {253, 52, 0, -3}, {254, 0, 0, -2},   {254, 0, 1, 7},
        {232, 3, 0, 203}, {232, 0xFD, 0, 197}, {16, 0, 0, 16},  {17, 0, 0, 117},  {246, 0, 0, -10},
    };
    tmw_model m = tmw_example_model("TYPES", TMW_AIX, 1.0);
    // The example model brings elements of its own, so row i of the table lies at position first +
    // i.
    size_t first = m.elements.size();
    for (const row &r : rows)
        m.elements.push_back(plain(r.raw, r.subtype));
    load(m);
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        // The option changes from row to row on a model loaded once, so the type has to be worked
        // out when it is asked for, not when the file is opened.
        translator_options.csg_entity = rows[i].csg_entity;
        EXPECT_EQ(rows[i].expected, get_cat_ent_type_at(entry_of(m.elements[first + i])))
            << "raw " << rows[i].raw << " subtype " << rows[i].subtype;
    }
    // A skin being read turns raw 253 subtype 52 into a face.
    translator_options.csg_entity = 0;
    // Position first + 15 is the row {253, 52}, which gave -3 in the loop above. The flag is
    // global and outlives the test, hence the reset to 0 after the check.
    cat_skin_reading = 1;
    EXPECT_EQ(13, get_cat_ent_type_at(entry_of(m.elements[first + 15])));
    cat_skin_reading = 0;
}

TEST_F(ElementAccessTest, SolidsPointingAtASolidReferenceAreOfType317)
{
    tmw_model m = tmw_example_model("SOLIDS", TMW_AIX, 1.0);
    int ref = int(m.elements.size());
    m.elements.push_back(plain(254, 1));  // -2, subtype 1
    int ref0 = int(m.elements.size());
    m.elements.push_back(plain(254, 0));
    int a = int(m.elements.size());
    m.elements.push_back(plain(17, 0));
    // A pointer is written as a tag and a position in m.elements, with position -1 standing for a
    // zero pointer. Solid a points at the reference of subtype 1 and becomes 317; solid b points
    // at the one of subtype 0 and stays 117.
    m.elements.back().pointers = {{0, ref}};
    int b = int(m.elements.size());
    m.elements.push_back(plain(17, 0));
    m.elements.back().pointers = {{0, ref0}};
    int loop1 = int(m.elements.size());
    // Two solids naming each other never recurse.
    m.elements.push_back(plain(17, 0));
    // Positions may name an element pushed later: loop1 + 1 is the solid added on the next line,
    // which points back at loop1. Finding the type of either one means looking at the other.
    m.elements.back().pointers = {{0, loop1 + 1}};
    m.elements.push_back(plain(17, 0));
    m.elements.back().pointers = {{0, loop1}};
    load(m);
    EXPECT_EQ(317, get_cat_ent_type_at(entry_of(m.elements[size_t(a)])));
    EXPECT_EQ(117, get_cat_ent_type_at(entry_of(m.elements[size_t(b)])));
    translator_options.csg_entity = 1;
    // With csg_entity set the reference itself turns into type 7, yet the solid pointing at it
    // keeps 117.
    EXPECT_EQ(117, get_cat_ent_type_at(entry_of(m.elements[size_t(b)])));
    EXPECT_EQ(7, get_cat_ent_type_at(entry_of(m.elements[size_t(ref0)])));
    translator_options.csg_entity = 0;
    EXPECT_EQ(117, get_cat_ent_type_at(entry_of(m.elements[size_t(loop1)])));
}

TEST_F(ElementAccessTest, TaggedPointersAndPointerWords)
{
    tmw_model m = tmw_example_model("POINTERS", TMW_AIX, 1.0);
    int target = 1;  // the first point
    int e = int(m.elements.size());
    m.elements.push_back(plain(1, 0));
    // The four slots hold a tagged pointer, a zero pointer, a tag above 127 and a second pointer
    // of tag 122. Tags are read as signed bytes, so 0xF0 comes back as 240 - 256 = -16.
    m.elements.back().pointers = {{122, target}, {0, -1}, {0xF0, target}, {122, 2}};
    load(m);
    int at = entry_of(m.elements[size_t(e)]);
    int expected = entry_of(m.elements[size_t(target)]);
    int tag = 0;
    EXPECT_EQ(expected, get_cat_index_tagged_ptr(at, 1, &tag));
    EXPECT_EQ(122, tag);
    EXPECT_EQ(-1, get_cat_index_tagged_ptr(at, 2, &tag));  // a zero pointer
    // The two readers differ on a zero pointer: the tagged one answers -1 and this one 0. Past the
    // last pointer both answer -1.
    EXPECT_EQ(0, get_cat_index_ptr_n(at, 2));
    EXPECT_EQ(expected, get_cat_index_ptr_n(at, 1));
    EXPECT_EQ(expected, get_cat_index_tagged_ptr(at, 3, &tag));
    EXPECT_EQ(-16, tag);
    EXPECT_EQ(-1, get_cat_index_tagged_ptr(at, 9, &tag));  // past the entry
    EXPECT_EQ(-1, get_cat_index_ptr_n(at, 5));
    // The count takes in the zero pointer in slot 2.
    EXPECT_EQ(4, get_cat_index_nptr(at));
    EXPECT_EQ(expected, find_cat_tagged_ptr(at, 122, 1));
    // The zero pointer ends the scan before the second tag-122 pointer.
    EXPECT_EQ(-1, find_cat_tagged_ptr(at, 122, 2));
    // This reader counts in 4-byte words, for the entry as well as for the answer, hence the
    // divisions by 4. Word 10 of the entry holds the first pointer, word 11 the zero pointer, and
    // word 40 lies beyond the entry.
    EXPECT_EQ(expected / 4, get_cat_ent_ptr(at / 4, 10));
    EXPECT_EQ(-1, get_cat_ent_ptr(at / 4, 11));
    EXPECT_EQ(-1, get_cat_ent_ptr(at / 4, 40));
    // 0x007AFFFF splits into the half-words 0x007A, which is 122, and 0xFFFF, which is -1 as a
    // signed half-word.
    EXPECT_EQ(122, get_cat_half(0x007AFFFF, 1));
    EXPECT_EQ(-1, get_cat_half(0x007AFFFF, 2));
    // Reads outside the INDEX block.
    int size = 0;
    // The block's size is the first byte offset past its end. Reads from there on give codes of
    // their own, so a caller can tell them from the -1 of a zero or absent pointer.
    get_cat_block_data(CAT_BLOCK_INDEX, &size);
    EXPECT_EQ(CAT_EA_UNREADABLE, get_cat_index_tagged_ptr(size, 1, &tag));
    EXPECT_EQ(-9999, get_cat_ent_type_at(size + 8));
    EXPECT_EQ(-1, get_cat_ira(9));
    EXPECT_NE(std::string::npos, progress_text().find("Error: Invalid ira type 9\n"));
}

TEST_F(ElementAccessTest, FullDataAddressesUnlessTheVariableIsSet)
{
    tmw_model m = tmw_example_model("ADDRESS", TMW_AIX, 1.0);
    load(m);
    const tmw_element &point = m.elements[1];
    int at = entry_of(point);
    // Puts a 1 in the top byte above the point's 24-bit DATA address. The word lies at byte 20 of
    // the entry, and (at + 20) / 4 turns that into a word number for the store in units of 4
    // bytes.
    int32_t high = (1 << 24) | point.data_dw;
    int word = (at + 20) / 4;
    ASSERT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 4, word, 1, &high));
    {
        // Clears the variable explicitly, so the result does not depend on the environment the
        // tests are started from.
        scoped_env full("QX_KOV_FULL_DRA", false);
        EXPECT_EQ(-1, get_cat_ent_ptr(at / 4, 5));  // dw 2^24 + n lies past DATA end
        // The byte address is returned although it lies past the block, whereas get_cat_ent_ptr
        // above answers -1 for the same word.
        EXPECT_EQ(int(((int64_t(1) << 24) + point.data_dw - 1) * 8), get_cat_data_ptr(at));
    }
    scoped_env low("QX_KOV_FULL_DRA", true);
    // With the variable set the top byte is ignored and the point's own address comes back, in
    // words of 4 bytes here and in bytes below.
    EXPECT_EQ((point.data_dw - 1) * 2, get_cat_ent_ptr(at / 4, 5));
    EXPECT_EQ((point.data_dw - 1) * 8, get_cat_data_ptr(at));
}

TEST_F(ElementAccessTest, SubRecordsInTheRecordAndItsContinuation)
{
    tmw_model m = tmw_example_model("SUBS", TMW_AIX, 1.0);
    // A line whose range (sub-record 3) and a second identifier lie in the
    // continuation record, a -10 entry named by the second tag-122 pointer.
    int line = int(m.elements.size());
    const double a[3] = {0, 0, 0}, b[3] = {3, 4, 0};
    tmw_element l = tmw_line_element("SPLIT", a, b, TMW_AIX);
    tmw_element rest;
    rest.type = 246;
    // The continuation gets copies of the range and the identifier before pop_back takes the range
    // off the line's own record. The identifier thus stands in both records, and the range in the
    // continuation alone.
    rest.subs = {l.subs[2], l.subs[0]};
    l.subs.pop_back();
    // The first tag-122 pointer names the line itself and the second its continuation, so rest
    // must be pushed directly after l to land at line + 1.
    l.pointers = {{122, line}, {122, line + 1}};
    rest.pointers = {{0, line}, {0, line}};
    m.elements.push_back(l);
    m.elements.push_back(rest);
    load(m);
    int record = (m.elements[size_t(line)].data_dw - 1) * 8;
    int offset = 0, length = 0;
    EXPECT_EQ(0, find_cat_sub_record(record, 1, 1, &offset, &length));
    EXPECT_EQ(8, length);
    EXPECT_EQ(0, find_cat_sub_record(record, 1, 2, &offset, &length));
    // An offset beyond the start of the continuation shows that the second identifier was found
    // there and not in the line's own record.
    EXPECT_GT(offset, (m.elements[size_t(line) + 1].data_dw - 1) * 8);
    // Each failure has its own code: fewer occurrences than asked for, a number found in neither
    // record, an occurrence below 1, and a negative record offset.
    EXPECT_EQ(CAT_EA_TOO_FEW, find_cat_sub_record(record, 1, 3, &offset, &length));
    EXPECT_EQ(CAT_EA_NOT_FOUND, find_cat_sub_record(record, 77, 1, &offset, &length));
    EXPECT_EQ(CAT_EA_BAD_OCCURRENCE, find_cat_sub_record(record, 1, 0, &offset, &length));
    EXPECT_EQ(CAT_EA_NO_BLOCK, find_cat_sub_record(-8, 1, 1, &offset, &length));
    char ident[81];
    int status = 0;
    read_cat_ident(0, m.elements[size_t(line)].data_dw, &length, ident, &status);
    EXPECT_EQ(0, status);
    // The identifier comes back padded with blanks to its 8 bytes, the length found above.
    EXPECT_STREQ("SPLIT   ", ident);
    read_cat_ident(0, 0, &length, ident, &status);
    EXPECT_EQ(CAT_EA_IDENT_UNREADABLE, status);
    // The description gathers both records.
    int lmat = 0;
    unsigned char desc[64];
    get_cat_ent_desc(0, m.elements[size_t(line)].data_dw, &lmat, desc, &status);
    ASSERT_EQ(0, status);
    EXPECT_EQ(8, lmat);
    // From (0,0,0) to (3,4,0) the length is 5, so the range ends at 5 and the direction is (3/5,
    // 4/5, 0). The first value comes from the continuation, the second from the line's own record.
    EXPECT_EQ(5.0, util_get_ieee_double(desc + 8));   // the range end
    EXPECT_EQ(0.6, util_get_ieee_double(desc + 16));  // x of the unit direction
}

// An element's size and display are asked of each element twice in a row
// (as the walk gives it and as it is read): asked again after its INDEX
// entry or the reading flags that decide its type changed, they follow the
// change.
TEST_F(ElementAccessTest, SizesAndDisplaysFollowTheirEntryAndTheReadingFlags)
{
    tmw_model m = tmw_example_model("AGAIN", TMW_AIX, 1.0);
    const size_t point = m.elements.size();
    m.elements.push_back(tmw_point_element("P", 1, 2, 3, TMW_AIX));
    m.elements.push_back(tmw_point_element("Q", 4, 5, 6, TMW_AIX));
    const size_t face = m.elements.size();
    tmw_element ref = plain(254, 0);
    for (int i = 0; i < 3; ++i)
        tmw_put_double(ref.subs[0].data, 2.0 + i, TMW_AIX);
    m.elements.push_back(ref);
    m.elements.push_back(plain(253, 52));
    load(m);
    auto size_of = [](int element, int *status) {
        int lmat = 0;
        cirsiz(0, element, &lmat, status);
        return lmat;
    };
    const int p = m.elements[point].data_dw, q = m.elements[point + 1].data_dw;
    int status = -1;
    EXPECT_EQ(3, size_of(p, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(3, size_of(p, &status));
    // Asking for the second point after the first shows that an answer held for one element is not
    // handed out for another.
    EXPECT_EQ(3, size_of(q, &status));
    // The point's entry made a line's.
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const int32_t line = tmw_line_element("L", a, b, TMW_AIX).type;
    // Only the type byte, at offset 4 of the entry, is overwritten; the DATA record stays a
    // point's. The size changes from 3 to 8 because it follows the type.
    ASSERT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 1, entry_of(m.elements[point]) + 4, 1, &line));
    EXPECT_EQ(8, size_of(p, &status));
    EXPECT_EQ(0, status);
    // A solid reference is a face while a CSG element is asked for.
    const int r = m.elements[face].data_dw;
    translator_options.csg_entity = 1;
    EXPECT_GT(size_of(r, &status), 0);
    EXPECT_EQ(0, status);
    translator_options.csg_entity = 0;
    EXPECT_EQ(0, size_of(r, &status));
    EXPECT_NE(0, status);

    struct display {
        int show, pick, colour, blank, thickness, line_type, status;
    };
    auto display_of = [](int element) {
        display d{};
        cirvis(0, element, &d.show, &d.pick, &d.colour, &d.blank, &d.thickness, &d.line_type, &d.status);
        return d;
    };
    // Display bytes written to the point's entry, each asked twice.
    struct row {
        int32_t flags, colour;
        int show, colour_seen;
    } rows[] = {{0x84, 5, 1, 6}, {0x84, 9, 1, 10}, {0x04, 9, 1, 0}, {0x80, 9, 0, 10}};
    // Bit 0x04 is the show flag and bit 0x80 says that the colour byte counts. With 0x80 the
    // colour seen is the byte plus one, so 5 gives 6; without it the colour is 0, as in the third
    // row.
    for (const row &w : rows) {
        const int32_t bytes[2] = {w.flags, w.colour};
        // The store works in units of one byte, so each int32_t supplies one byte: the flags at
        // offset 12 and the colour at offset 13.
        ASSERT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 1, entry_of(m.elements[point]) + 12, 2, bytes));
        for (int twice = 0; twice < 2; ++twice) {
            const display d = display_of(p);
            EXPECT_EQ(0, d.status);
            EXPECT_EQ(w.show, d.show) << "flags " << w.flags << " colour " << w.colour;
            EXPECT_EQ(w.colour_seen, d.colour) << "flags " << w.flags << " colour " << w.colour;
        }
    }
    // A skin's face takes its show flag from another bit while a skin is read.
    const int32_t shown_low[1] = {0x04};
    ASSERT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 1, entry_of(m.elements[face + 1]) + 12, 1, shown_low));
    const int skin = m.elements[face + 1].data_dw;
    EXPECT_EQ(1, display_of(skin).show);
    cat_skin_reading = 1;
    EXPECT_EQ(0, display_of(skin).show);
    cat_skin_reading = 0;
    // The third question, with the flag back at 0, shows that the answer given while a skin was
    // read is not kept.
    EXPECT_EQ(1, display_of(skin).show);
}

TEST_F(ElementAccessTest, MemberElementsAreMadeInMemory)
{
    tmw_model m = tmw_example_model("MEMBERS", TMW_MVS, 1.0);
    int curve = -1;
    for (size_t i = 0; i < m.elements.size(); ++i)
        if (m.elements[i].type == 12)
            curve = int(i);
    load(m);
    int data_end = 0, index_end = 0, count = 0;
    get_cat_data_end(&data_end);
    get_cat_index_end(&index_end);
    get_cat_ent_count(&count);
    int members[8] = {}, n = 0, status = 0;
    get_ccv_members_catia(0, m.elements[size_t(curve)].data_dw, &n, members, 8, &status);
    ASSERT_EQ(0, status);
    ASSERT_EQ(3, n);
    // New members are appended behind the DATA in use, each taking 4 double words, and their
    // addresses serve as element numbers. The INDEX end moves by 18, which is 6 for each of the
    // three entries.
    EXPECT_EQ(data_end, members[0]);
    EXPECT_EQ(data_end + 4, members[1]);
    EXPECT_EQ(data_end + 8, members[2]);
    int now = 0;
    get_cat_data_end(&now);
    EXPECT_EQ(data_end + 12, now);
    get_cat_index_end(&now);
    EXPECT_EQ(index_end + 18, now);
    get_cat_ent_count(&now);
    EXPECT_EQ(count + 3, now);
    // Each member reads as a line (type 2) whose data is the member's own.
    const double expected_x[3] = {0, 0, 100};
    for (int i = 0; i < 3; ++i) {
        int entry = cat_entry_of_element(members[i]);
        EXPECT_EQ(2, get_cat_ent_type_at(entry));
        int lmat = 0;
        unsigned char desc[64];
        get_cat_ent_desc(0, members[i], &lmat, desc, &status);
        ASSERT_EQ(0, status) << i;
        EXPECT_EQ(8, lmat);
        // The model is in MVS form and descriptions are not converted, so the value is decoded
        // from an IBM double. Byte 40 is double word 5, after two range values and three of
        // direction.
        EXPECT_EQ(expected_x[i], util_ibm_to_ieee(desc + 40)) << i;  // x of the first end
    }
    // A member of another kind is refused.
    int made = 0;
    make_cat_member_element(entry_of(m.elements[1]) / 4, &made, &status);
    EXPECT_EQ(CAT_EA_MEMBER_KIND, status);
}

TEST_F(ElementAccessTest, DiagnosticLinesAreTheSameInBothForms)
{
    std::string lines[2];
    // The form also serves as the index into lines, which relies on TMW_AIX and TMW_MVS being 0
    // and 1. The state is reset first because two models are opened in one test.
    for (int form : {TMW_AIX, TMW_MVS}) {
        reset_cat_state();
        tmw_model m = tmw_example_model("LINES", form, 1.0);
        m.elements[1].layer = 7;
        m.elements[1].colour = 9;
        // Bit 0x80 makes the colour byte count, so the stored 9 is printed as colour 10 in the
        // line expected below.
        m.elements[1].flags |= 0x80;
        m.elements[2].flags &= ~0x04;  // not shown
        load(m);
        lines[form] = cat_element_lines();
    }
    EXPECT_EQ(lines[TMW_AIX], lines[TMW_MVS]);
    EXPECT_NE(std::string::npos,
              lines[TMW_AIX].find("raw   1/0    type     1  layer   7  colour  10  show 1  size 3\n"))
        << lines[TMW_AIX];
    EXPECT_NE(std::string::npos, lines[TMW_AIX].find("layer   0  colour   0  show 0  size 3\n")) << lines[TMW_AIX];
    EXPECT_NE(std::string::npos,
              lines[TMW_AIX].find("raw   2/0    type     2  layer   3  colour   0  show 1  size 8\n"))
        << lines[TMW_AIX];
    // When no size can be given, the line shows a dash and the status in its place, and the
    // listing goes on.
    EXPECT_NE(std::string::npos,
              lines[TMW_AIX].find("raw  12/0    type    24  layer   0  colour   5  show 1  size - (status 153)\n"))
        << lines[TMW_AIX];
}
