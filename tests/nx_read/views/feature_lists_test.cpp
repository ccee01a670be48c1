// Whether a store entry stands for a body that a promotion refers to: only
// CSG solids and volume primitives whose NX object is a solid body on the
// promote body list.
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/views/feature_lists.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "tests/gco/attribute_store.h"
#include "tests/nx_read/nx_read_fixture.h"

namespace {

// Builds two equal blocks and a line, puts the first block's body and the line on the global
// promote list, then rewrites a single store entry for each case and asks whether it is a
// referenced body. The entry's type, its primitive kind, its NX tag and the list all take part in
// the answer. A last call repeats the positive case with debug output on to check the log text.
class NxReferencedBody : public NxReadTest {
protected:
    void TearDown() override
    {
        // The list and the debug flag are globals that outlive the test, so later tests would see
        // the promoted tags if they stayed.
        promote_body_list.clear();
        qxl_debug_set = false;
        NxReadTest::TearDown();
    }
};

TEST_F(NxReferencedBody, OnlyASolidBodyOnThePromoteListIsReferenced)
{
    ASSERT_EQ(0, UF_initialize());
    tag_t part = NULL_TAG;
    ASSERT_EQ(0, UF_PART_new(path("r.prt").c_str(), 1, &part));
    double corner[3] = {0, 0, 0};
    char *len[3] = {const_cast<char *>("10"), const_cast<char *>("10"), const_cast<char *>("10")};  // mm
    tag_t block = NULL_TAG, body = NULL_TAG, other = NULL_TAG, line = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &body));
    // Same corner and size as the first block, so the two bodies differ in identity and not in
    // shape. The first feature's tag may be overwritten because only its body is used from here
    // on.
    ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, len, &block));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &other));
    UF_CURVE_line_t l = {{0, 0, 0}, {1, 0, 0}};
    ASSERT_EQ(0, UF_CURVE_create_line(&l, &line));
    promote_body_info promoted;
    promoted.parent_body_tag = (int)body;
    promote_body_list.push_back(promoted);
    // The line is listed on purpose: its case then fails for the kind of object and not for being
    // absent from the list.
    promote_body_info of_line;
    of_line.parent_body_tag = (int)line;
    promote_body_list.push_back(of_line);

    struct Case {
        int type, psol_kind;
        tag_t he;
        int referenced;
        const char *what;
    } cases[] = {
        {CSGSOL, 0, body, 1, "CSG solid of the promoted body"},
        {PRIMSOL, 14, body, 1, "volume primitive of the promoted body"},
        {PRIMSOL, 1, body, 0, "another primitive kind"},
        {BREPSOL, 0, body, 0, "a B-rep solid"},
        {CSGSOL, 0, other, 0, "a body nobody promoted"},
        {CSGSOL, 0, line, 0, "a listed object that is no solid body"},
        {CSGSOL, 0, NULL_TAG, 0, "a CSG solid without its body"},
        {CSGSOL, 0, (tag_t)0x7ffffff0, 0, "a tag NX does not know"},
    };
    Store s(1, POINT);
    for (const Case &c : cases) {
        gco_data &e = s.e()[0];
        e.header->entity_type = (uint8_t)c.type;
        e.he_id = (int)c.he;
        psol record = {};
        record.ent_type = PRIMSOL;
        record.psol_type = c.psol_kind;
        // The entry only borrows this local record, which ends with the loop pass, so the pointer
        // is set back to null after the check. Other types get no record at all.
        e.entity = c.type == PRIMSOL ? &record : nullptr;
        EXPECT_EQ(c.referenced, is_referenced_body_ug(s.e(), 1, 0)) << c.what;
        e.entity = nullptr;
    }
    // Index 1 lies past the end of a store of one entry and gives 0.
    EXPECT_EQ(0, is_referenced_body_ug(s.e(), 1, 1));
    qxl_debug_set = true;
    g_run_log.progress_debug_enabled = 1;
    // The loop's last case left an unknown tag in the entry, so the promoted body is put back
    // before the logged call.
    s.e()[0].header->entity_type = CSGSOL;
    s.e()[0].he_id = (int)body;
    EXPECT_EQ(1, is_referenced_body_ug(s.e(), 1, 0));
    EXPECT_TRUE(logged("<INFO> - ftag is type 70, stype 0\n<INFO> - ftag is a referenced body\n"));
}

}  // namespace
