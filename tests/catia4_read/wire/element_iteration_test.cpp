// The element scan on models written by the test-support writer: chain order
// through sub-chains, the end of a workspace, elements without data, sets,
// drafting types, broken links, subtypes and the workspace of a ditto.
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "tests/catia4_read/model_fixture.h"

#include <cstring>
#include <vector>

namespace {
struct scanned {
    int jent;
    int ptype;
    int sho;
};

tmw_element typed(int type, int subtype, const std::string &name, int form)
{
    tmw_element e = tmw_point_element(name, 1, 2, 3, form);
    e.type = type;
    e.subtype = subtype;
    return e;
}
}  // namespace

class ElementScanTest : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        cat_scan_set = 0;
        cat_scan_set_pos = 0;
        translator_options.cvm = 2;  // layer colours: no model byte read
    }

    void TearDown() override
    {
        cat_scan_set = 0;
        cat_scan_set_pos = 0;
        ModelFileTest::TearDown();
    }

    void load(tmw_model &m)
    {
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_EQ(0, open(write(f), 1));
    }

    // Every element next_entity returns, until the end or a failed scan
    // (an element whose size cannot be taken is still returned).
    std::vector<scanned> scan_all(int *last_status = nullptr)
    {
        std::vector<scanned> out;
        int jadp = 0, status = 0;
        for (int guard = 0; guard < 1000; ++guard) {
            int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
            int before = jadp;
            status = next_entity(1, &jadp, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted);
            if (jadp == -1 || jadp == before)
                break;
            out.push_back({jadp, ptype, sho});
        }
        if (last_status)
            *last_status = status;
        return out;
    }
};

TEST_F(ElementScanTest, WalksTheWorkspaceInChainOrderInBothForms)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = tmw_example_model("SCAN", form, 1.0);
        load(m);
        int status = -1;
        std::vector<scanned> got = scan_all(&status);
        EXPECT_EQ(status, 0);
        // Four points, two lines, the composite curve and the default axis;
        // the curve's line members hang off the curve, not off the
        // workspace chain.
        std::vector<int> types;
        for (const scanned &s : got)
            types.push_back(s.ptype);
        EXPECT_EQ(types, (std::vector<int>{1, 1, 1, 1, 2, 2, 24, 8})) << "form " << form;
        ASSERT_EQ(got.size(), 8u);
        EXPECT_EQ(got[0].jent, m.elements[1].data_dw);
        EXPECT_EQ(got[0].sho, 1);
        reset_cat_state();
    }
}

// A CSG solid among the workspace's elements has an empty description:
// the walk gives it with size 0 and goes on to the elements after it.
TEST_F(ElementScanTest, WalksOnPastACsgSolid)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        tmw_model m = tmw_example_model("SCAN CSG", form, 1.0);
        const double values[12] = {5, 10, 15, 8, 0, 0, 0, 0, 0, 0, 0, 0};
        const int first = int(m.elements.size());
        m.elements.push_back(tmw_csg_primitive("SPH", 14, values, nullptr, form));
        m.elements.push_back(tmw_csg_primitive("BOX", 5, values, nullptr, form));
        const int solid = tmw_add_csg_solid(m, "S", {0x8001, 1, 2}, {first, first + 1});
        const int axis = first - 1;  // the last element on the workspace chain
        m.elements[size_t(solid)].chain_next = m.elements[size_t(axis)].chain_next;
        m.elements[size_t(axis)].chain_next = solid;
        const double a[3] = {0, 0, 0}, b[3] = {1, 1, 1};
        tmw_chain_after(m, solid, tmw_line_element("AFTER", a, b, form));
        load(m);
        int jadp = 0, status = -1, lmat = -1;
        std::vector<int> types;
        for (int guard = 0; guard < 100; ++guard) {
            int ptype = 0, stype = 0, size = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
            const int before = jadp;
            status = next_entity(1, &jadp, &ptype, &stype, &size, &lay, &sho, &col, &adjusted);
            if (status != 0 || jadp == -1 || jadp == before)
                break;
            types.push_back(ptype);
            if (jadp == m.elements[size_t(solid)].data_dw)
                lmat = size;
        }
        EXPECT_EQ(0, status) << "form " << form;
        EXPECT_EQ(0, lmat) << "form " << form;
        // Every element of the workspace, the solid and the line after it too.
        EXPECT_EQ(types, (std::vector<int>{117, 2, 1, 1, 1, 1, 2, 2, 24, 8})) << "form " << form;
        reset_cat_state();
    }
}

TEST_F(ElementScanTest, FollowsSubChainsAndRecordsTheHeaderEntered)
{
    tmw_model m;
    for (int i = 0; i < 5; ++i)
        m.elements.push_back(tmw_point_element("P" + std::to_string(i), i, 0, 0, TMW_AIX));
    int head = tmw_add_workspace(m, "*MASTER", {0}, {{0, {1, 2}}, {0, {}}, {35, {3, 4}}}, true);
    load(m);
    std::vector<int> order;
    std::vector<int> headers;
    int jadp = 0;
    for (int guard = 0; guard < 20; ++guard) {
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        ASSERT_EQ(0, next_entity(1, &jadp, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted));
        if (jadp == -1)
            break;
        order.push_back(jadp);
        int header = 0;
        get_cat_scan_pos(&header);
        headers.push_back(header);
    }
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back(m.elements[size_t(i)].data_dw);
    EXPECT_EQ(order, expected);
    auto word_of = [&](int position) { return (m.elements[size_t(position)].index_dw - 1) * 2; };
    EXPECT_EQ(headers, (std::vector<int>{word_of(head), word_of(head + 1), word_of(head + 1), word_of(head + 3),
                                         word_of(head + 3)}));
}

TEST_F(ElementScanTest, AnEmptyWorkspaceEndsAtOnce)
{
    tmw_model m;
    m.elements.push_back(tmw_point_element("LOOSE", 0, 0, 0, TMW_AIX));  // on no chain
    tmw_add_workspace(m, "*MASTER", {}, {{0, {}}}, true);
    load(m);
    int jadp = 0, ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
    EXPECT_EQ(0, next_entity(1, &jadp, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted));
    EXPECT_EQ(jadp, -1);
}

TEST_F(ElementScanTest, PassesOverElementsWithoutDataAndDraftingTypesUnlessDrafting)
{
    tmw_model m;
    m.elements.push_back(tmw_point_element("A", 0, 0, 0, TMW_AIX));
    tmw_element gone = tmw_point_element("B", 0, 0, 0, TMW_AIX);
    gone.no_data = true;
    m.elements.push_back(gone);
    m.elements.push_back(typed(80, 0, "DPT", TMW_AIX));  // a drafting point
    m.elements.push_back(tmw_point_element("C", 0, 0, 0, TMW_AIX));
    tmw_add_workspace(m, "*MASTER", {0, 1, 2, 3}, {}, true);
    load(m);
    struct row {
        int draft_mode;
        std::vector<int> positions;
    } rows[] = {{-1, {0, 3}}, {0, {0, 3}}, {2, {0, 2, 3}}};
    for (const row &r : rows) {
        translator_options.draft_mode = r.draft_mode;
        std::vector<int> got;
        for (const scanned &s : scan_all())
            got.push_back(s.jent);
        std::vector<int> expected;
        for (int p : r.positions)
            expected.push_back(m.elements[size_t(p)].data_dw);
        EXPECT_EQ(got, expected) << "draft_mode " << r.draft_mode;
    }
}

TEST_F(ElementScanTest, ASetIsWalkedInPointerOrderAndShown)
{
    tmw_model m;
    for (int i = 0; i < 3; ++i) {
        tmw_element e = tmw_point_element("P" + std::to_string(i), i, 0, 0, TMW_AIX);
        e.flags = 0x01;  // not shown
        m.elements.push_back(e);
    }
    m.elements.push_back(typed(80, 0, "DPT", TMW_AIX));
    tmw_element set = typed(0, 36, "SET", TMW_AIX);
    // Pointers 1 and 2 are the set's own; members from pointer 3 on.
    set.pointers = {{0, -1}, {0, -1}, {0, 2}, {0, 3}, {0, 0}};
    m.elements.push_back(set);
    tmw_element short_set = typed(0, 36, "SHORT", TMW_AIX);
    short_set.pointers = {{0, -1}, {0, 0}};
    m.elements.push_back(short_set);
    tmw_add_workspace(m, "*MASTER", {0, 1}, {}, true);
    load(m);

    cat_scan_set = m.elements[4].data_dw;
    cat_scan_set_pos = 3;
    std::vector<scanned> got = scan_all();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].jent, m.elements[2].data_dw);
    EXPECT_EQ(got[1].jent, m.elements[3].data_dw);  // whatever its type
    EXPECT_EQ(got[2].jent, m.elements[0].data_dw);
    for (const scanned &s : got)
        EXPECT_EQ(s.sho, 1);

    cat_scan_set = m.elements[5].data_dw;
    cat_scan_set_pos = 3;
    EXPECT_TRUE(scan_all().empty());
}

TEST_F(ElementScanTest, ABrokenChainIsReportedAsNothingFound)
{
    tmw_model m;
    m.elements.push_back(tmw_point_element("A", 0, 0, 0, TMW_AIX));
    tmw_add_workspace(m, "*MASTER", {0}, {}, true);
    load(m);
    // The point's chain word now leads beyond the INDEX block.
    int size = 0;
    get_cat_block_data(CAT_BLOCK_INDEX, &size);
    int32_t beyond = size / 8 + 100;
    store_cat_block(CAT_BLOCK_INDEX, 4, (m.elements[0].index_dw - 1) * 2 + 7, 1, &beyond);
    int status = 0;
    std::vector<scanned> got = scan_all(&status);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(status, CAT_IT_NOTHING_FOUND);
    EXPECT_NE(progress_text().find("Error: in next entity search gisetl 1999\n"), std::string::npos);

    int ntyp = -1, work[CAT_SCAN_TYPES_SIZE], jadp = 0, jadf = 0, iend = 0, ier = 0, model = 1;
    gisetl(&model, &ntyp, work, work, &jadp, &jadf, &iend, &ier);
    EXPECT_EQ(ier, CAT_IT_NOTHING_FOUND);  // 406 does not reach the caller
}

TEST_F(ElementScanTest, TypesAndSubtypesOfElements)
{
    tmw_model m;
    m.elements.push_back(tmw_point_element("A", 0, 0, 0, TMW_AIX));
    m.elements.push_back(typed(98, 200, "DIM", TMW_AIX));  // subtype byte read signed
    m.elements.push_back(typed(100, 7, "ARR", TMW_AIX));
    tmw_element no_segment = typed(3, 0, "NOSEG", TMW_AIX);  // a curve without segments
    no_segment.subs[1].number = 5;
    m.elements.push_back(no_segment);
    tmw_add_workspace(m, "*MASTER", {0, 1, 2, 3}, {}, true);
    load(m);
    struct row {
        int position, ptype, stype;
    } rows[] = {{0, 1, 1}, {1, 98, -56}, {2, 100, 7}, {3, 0, 1}};
    for (const row &r : rows) {
        int model = 1, jent = m.elements[size_t(r.position)].data_dw, ptype = -5, stype = -5, spare = 9, ier = 9;
        cirtps(&model, &jent, &ptype, &stype, &spare, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(ptype, r.ptype) << r.position;
        EXPECT_EQ(stype, r.stype) << r.position;
        EXPECT_EQ(spare, 0);
    }
    // The curve without segments is never returned when curves are asked for.
    translator_options.draft_mode = 2;
    std::vector<int> got;
    for (const scanned &s : scan_all())
        got.push_back(s.jent);
    EXPECT_EQ(got, (std::vector<int>{m.elements[0].data_dw, m.elements[1].data_dw, m.elements[2].data_dw}));
}

TEST_F(ElementScanTest, ScanTypesFollowTheDraftingMode)
{
    int types[CAT_SCAN_TYPES_SIZE], work[CAT_SCAN_TYPES_SIZE];
    memset(work, 0x55, sizeof work);
    EXPECT_EQ(get_cat_scan_types(0, types, work), 28);
    EXPECT_EQ(types[18], 14);
    EXPECT_EQ(types[19], 103);
    EXPECT_EQ(types[27], 18);
    EXPECT_EQ(types[28], 0);
    EXPECT_EQ(work[58], 0);
    EXPECT_EQ(get_cat_scan_types(1, types, work), 50);
    EXPECT_EQ(types[19], 80);
    EXPECT_EQ(types[38], 188);
    EXPECT_EQ(types[39], 85);  // the point and line grids
    EXPECT_EQ(types[40], 92);
    EXPECT_EQ(types[41], 103);
}

TEST_F(ElementScanTest, ADittoGivesItsDetailWorkspaceAndPlacement)
{
    tmw_model m;
    m.elements.push_back(tmw_point_element("A", 0, 0, 0, TMW_AIX));
    int detail = tmw_add_workspace(m, "DETAIL1", {0}, {}, false);
    tmw_element ditto = typed(28, 0, "DIT", TMW_AIX);
    tmw_sub_record placement{2, {}};
    for (int i = 0; i < 12; ++i)
        tmw_put_double(placement.data, i + 0.5, TMW_AIX);
    ditto.subs = {placement};
    ditto.pointers = {{5, -1}, {3, 0}, {0, detail}};
    int d = int(m.elements.size());
    m.elements.push_back(ditto);
    tmw_element no_kind_0 = ditto;
    no_kind_0.pointers = {{5, detail}};
    m.elements.push_back(no_kind_0);
    tmw_element short_matrix = ditto;
    short_matrix.subs[0].data.resize(40);
    m.elements.push_back(short_matrix);
    tmw_add_workspace(m, "*MASTER", {d, d + 1, d + 2}, {}, true);
    load(m);

    int model = 1, jent = m.elements[size_t(d)].data_dw, wsp = 0, ier = -1;
    unsigned char matrix[CAT_DITTO_MATRIX_BYTES] = {0};
    get_cat_ditto_wsp(&model, &jent, &wsp, matrix, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(wsp, m.elements[size_t(detail)].index_dw);
    EXPECT_EQ(0, memcmp(matrix, placement.data.data(), CAT_DITTO_MATRIX_BYTES));

    jent = m.elements[size_t(d + 1)].data_dw;
    get_cat_ditto_wsp(&model, &jent, &wsp, matrix, &ier);
    EXPECT_EQ(ier, CAT_IT_NO_KIND_0);
    jent = m.elements[size_t(d + 2)].data_dw;
    get_cat_ditto_wsp(&model, &jent, &wsp, matrix, &ier);
    EXPECT_EQ(ier, CAT_IT_BROKEN_LINK);  // never read past the short sub-record
}

// A pass that reads a few kinds walks as next_entity does and meets exactly
// its kinds, with the same values; a kind the workspace lacks ends the walk
// at once, however many elements of other kinds lie before its end.
TEST_F(ElementScanTest, AWalkOverSomeKindsMeetsThemAsTheFullWalkDoes)
{
    struct found {
        int jent, ptype, stype, lmat, lay, sho, col, adjusted;
        bool operator==(const found &o) const
        {
            return jent == o.jent && ptype == o.ptype && stype == o.stype && lmat == o.lmat && lay == o.lay &&
                   sho == o.sho && col == o.col && adjusted == o.adjusted;
        }
    };
    auto walk = [](const std::vector<int> &kinds, int *status) {
        std::vector<found> out;
        int jadp = 0;
        *status = 0;
        for (int guard = 0; guard < 1000 && *status == 0; ++guard) {
            found f{};
            *status = kinds.empty()
                          ? next_entity(1, &jadp, &f.ptype, &f.stype, &f.lmat, &f.lay, &f.sho, &f.col, &f.adjusted)
                          : next_entity_of_types(1, &jadp, kinds.data(), int(kinds.size()), &f.ptype, &f.stype, &f.lmat,
                                                 &f.lay, &f.sho, &f.col, &f.adjusted);
            if (jadp == -1)
                break;
            f.jent = jadp;
            out.push_back(f);
        }
        return out;
    };
    for (int form : {TMW_AIX, TMW_MVS}) {
        // A line, sixty points, a line and an axis on the master workspace.
        const double a[3] = {0, 0, 0}, b[3] = {1, 2, 3};
        std::vector<tmw_element> elements = {tmw_line_element("L0", a, b, form)};
        for (int i = 0; i < 60; ++i)
            elements.push_back(tmw_point_element("Q" + std::to_string(i), i, 1, 0, form));
        elements.push_back(tmw_line_element("L1", b, a, form));
        elements.push_back(tmw_default_axis(form));
        tmw_model m = tmw_workspace_model("KINDS", form, elements);
        load(m);
        int status = -1;
        const std::vector<found> all = walk({}, &status);
        ASSERT_EQ(0, status);
        ASSERT_EQ(63u, all.size()) << "form " << form;
        for (const std::vector<int> &kinds : {std::vector<int>{2}, std::vector<int>{1, 2}, std::vector<int>{8},
                                              std::vector<int>{7}, std::vector<int>{13, 35}}) {
            std::vector<found> expected;
            for (const found &f : all)
                for (int k : kinds)
                    if (f.ptype == k)
                        expected.push_back(f);
            const std::vector<found> got = walk(kinds, &status);
            EXPECT_EQ(0, status) << "form " << form << " first kind " << kinds[0];
            EXPECT_TRUE(got == expected) << "form " << form << " first kind " << kinds[0] << ": " << got.size()
                                         << " of " << expected.size();
        }
        reset_cat_state();
    }
}

// A walk over kinds the workspace lacks ends as the full walk did, the
// header it entered last included, also when an earlier walk to the end
// told it that nothing of its kinds lies ahead; a kind present is still
// met, and an element whose kind changes in the INDEX is met by the next
// walk of that kind.
TEST_F(ElementScanTest, AWalkOfMissingKindsEndsAsTheFullWalkDid)
{
    auto first_of = [](std::vector<int> kinds, int *scan_pos) {
        int jadp = 0, ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        next_entity_of_types(1, &jadp, kinds.data(), int(kinds.size()), &ptype, &stype, &lmat, &lay, &sho, &col,
                             &adjusted);
        get_cat_scan_pos(scan_pos);
        return jadp;
    };
    for (int form : {TMW_AIX, TMW_MVS}) {
        const double a[3] = {0, 0, 0}, b[3] = {1, 2, 3};
        const int32_t line_type = tmw_line_element("L0", a, b, form).type;
        std::vector<tmw_element> elements;
        for (int i = 0; i < 20; ++i)
            elements.push_back(tmw_point_element("Q" + std::to_string(i), i, 1, 0, form));
        elements.push_back(tmw_default_axis(form));
        tmw_model m = tmw_workspace_model("MISSING", form, elements);
        load(m);
        const std::vector<scanned> all = scan_all();
        ASSERT_EQ(21u, all.size()) << "form " << form;
        int full = 0, pos = 0, start = 0;
        ASSERT_EQ(-1, first_of({2}, &full)) << "form " << form;
        for (const std::vector<int> &kinds : {std::vector<int>{7}, std::vector<int>{13, 35}, std::vector<int>{2}}) {
            set_cat_scan_pos(&start);
            EXPECT_EQ(-1, first_of(kinds, &pos)) << "form " << form << " first kind " << kinds[0];
            EXPECT_EQ(full, pos) << "form " << form << " first kind " << kinds[0];
        }
        EXPECT_EQ(all[0].jent, first_of({1}, &pos)) << "form " << form;
        // The fifth point's INDEX entry is made a line's.
        const int entry = cat_entry_of_element(all[4].jent);
        ASSERT_GE(entry, 0);
        ASSERT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 1, entry + 4, 1, &line_type));
        EXPECT_EQ(all[4].jent, first_of({2}, &pos)) << "form " << form;
        reset_cat_state();
    }
}

// A walk of kinds no entry of the workspace has (drafting lines without
// the word draft, a CSG solid) ends as the walk over every entry did, the
// header it entered last included, also once a kind pass walked to the end
// and kept what it passed; an entry that pass passed (a drafting point, not
// of its scan list) is still found, as is one whose kind the INDEX changed
// since.
TEST_F(ElementScanTest, AWalkOfKindsNoEntryHasEndsAsTheWholeWalkDid)
{
    struct ended {
        int jadf, iend, ier, scan_pos;
        bool operator==(const ended &o) const
        {
            return jadf == o.jadf && iend == o.iend && ier == o.ier && scan_pos == o.scan_pos;
        }
    };
    auto walk = [](std::vector<int> kinds) {
        int model = 1, ntyp = int(kinds.size()), work[CAT_SCAN_TYPES_SIZE] = {0}, jadp = 0, start = 0;
        set_cat_scan_pos(&start);
        ended e{};
        gisetl(&model, &ntyp, kinds.data(), work, &jadp, &e.jadf, &e.iend, &e.ier);
        get_cat_scan_pos(&e.scan_pos);
        return e;
    };
    const std::vector<std::vector<int>> rows = {{81, 82}, {117}, {80}, {2}, {1}};
    tmw_model m;
    for (int i = 0; i < 5; ++i)
        m.elements.push_back(i == 2 ? typed(80, 0, "DPT", TMW_AIX)
                                    : tmw_point_element("P" + std::to_string(i), i, 0, 0, TMW_AIX));
    tmw_add_workspace(m, "*MASTER", {0}, {{0, {1, 2}}, {0, {}}, {35, {3, 4}}}, true);
    load(m);
    translator_options.draft_mode = 0;
    std::vector<ended> whole;
    for (const std::vector<int> &kinds : rows)
        whole.push_back(walk(kinds));
    EXPECT_EQ(whole[0].iend, 1);
    EXPECT_EQ(whole[2].jadf, m.elements[2].data_dw);
    EXPECT_EQ(whole[4].jadf, m.elements[0].data_dw);

    // The CSG pass's walk goes to the end.
    const int csg[3] = {17, 117, 317};
    int jadp = 0, ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
    ASSERT_EQ(0, next_entity_of_types(1, &jadp, csg, 3, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted));
    ASSERT_EQ(jadp, -1);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(walk(rows[i]) == whole[i]) << "first kind " << rows[i][0];

    // The first point's INDEX entry is made a line's.
    const double a[3] = {0, 0, 0}, b[3] = {1, 2, 3};
    const int32_t line_type = tmw_line_element("L", a, b, TMW_AIX).type;
    const int entry = cat_entry_of_element(m.elements[0].data_dw);
    ASSERT_GE(entry, 0);
    ASSERT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 1, entry + 4, 1, &line_type));
    EXPECT_EQ(walk({2}).jadf, m.elements[0].data_dw);
}

// The element walk after a kind pass walked the workspace to its end meets
// the elements, values and scan positions a walk of its own meets, headers
// entered on the way included, and a scan position moved between two calls
// stays where it was moved when the next call enters no header; an entry
// changed after the kind pass is met as it is now.
TEST_F(ElementScanTest, TheElementWalkAfterAKindPassMeetsWhatItsOwnWalkMeets)
{
    struct met {
        int jent, ptype, stype, lmat, lay, sho, col, scan_pos, status;
        bool operator==(const met &o) const
        {
            return jent == o.jent && ptype == o.ptype && stype == o.stype && lmat == o.lmat && lay == o.lay &&
                   sho == o.sho && col == o.col && scan_pos == o.scan_pos && status == o.status;
        }
    };
    // Every call of the element walk; the scan position is set to `moved`
    // after each call when it is not 0.
    auto element_walk = [](int moved) {
        std::vector<met> out;
        int jadp = 0;
        for (int guard = 0; guard < 100; ++guard) {
            met f{};
            int adjusted = 0;
            f.status = next_entity(1, &jadp, &f.ptype, &f.stype, &f.lmat, &f.lay, &f.sho, &f.col, &adjusted);
            f.jent = jadp;
            get_cat_scan_pos(&f.scan_pos);
            out.push_back(f);
            if (moved != 0)
                set_cat_scan_pos(&moved);
            if (jadp == -1 || f.status != 0)
                break;
        }
        return out;
    };
    auto kind_pass = []() {
        const int csg[3] = {17, 117, 317};
        int jadp = 0, ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        EXPECT_EQ(0, next_entity_of_types(1, &jadp, csg, 3, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted));
        EXPECT_EQ(-1, jadp);
    };
    const double a[3] = {0, 0, 0}, b[3] = {1, 2, 3};
    for (int moved : {0, 7}) {
        tmw_model m;
        for (int i = 0; i < 7; ++i)
            m.elements.push_back(i == 3 ? tmw_line_element("L", a, b, TMW_AIX)
                                        : tmw_point_element("P" + std::to_string(i), i, 0, 0, TMW_AIX));
        tmw_add_workspace(m, "*MASTER", {0}, {{0, {1, 2}}, {0, {}}, {35, {3, 4}}, {0, {5, 6}}}, true);
        load(m);
        const std::vector<met> own = element_walk(moved);
        ASSERT_EQ(8u, own.size()) << "moved " << moved;
        kind_pass();
        EXPECT_TRUE(element_walk(moved) == own) << "moved " << moved;
        // Twice over, and once more after a walk of its own.
        kind_pass();
        EXPECT_TRUE(element_walk(moved) == own) << "moved " << moved;
        EXPECT_TRUE(element_walk(moved) == own) << "moved " << moved;

        // The fifth point's entry made a line's after the kind pass.
        kind_pass();
        const int32_t line_type = tmw_line_element("L2", a, b, TMW_AIX).type;
        const int entry = cat_entry_of_element(m.elements[5].data_dw);
        ASSERT_GE(entry, 0);
        ASSERT_EQ(0, store_cat_block(CAT_BLOCK_INDEX, 1, entry + 4, 1, &line_type));
        const std::vector<met> changed = element_walk(moved);
        ASSERT_EQ(own.size(), changed.size());
        for (size_t i = 0; i < own.size(); ++i) {
            const int expected = own[i].jent == m.elements[5].data_dw ? 2 : own[i].ptype;
            EXPECT_EQ(expected, changed[i].ptype) << "call " << i;
            EXPECT_EQ(own[i].jent, changed[i].jent) << "call " << i;
            EXPECT_EQ(own[i].scan_pos, changed[i].scan_pos) << "call " << i;
        }
        reset_cat_state();
    }
}
