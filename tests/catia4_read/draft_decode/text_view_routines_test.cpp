// The text, note and view routines of the drafting decoding: justification
// codes, a text off the current plane, sub texts and their bounds, note
// leaders with the capacity of the caller's arrays, the view angle from its
// cosine and sine, and the sheet-view search over the drafting example.
#include "catia4_read/draft_decode/text_routines.h"
#include "catia4_read/draft_decode/view_routines.h"
#include "catia4_read/file/cat_state.h"
#include "tests/catia4_read/model_fixture.h"

#include <cmath>
#include <cstring>

namespace {
void put_real_at(tmw_bytes &b, size_t at, double v)
{
    const float f = float(v);
    uint32_t bits = 0;
    memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(bits >> (24 - 8 * i));
}

// Sub-record 2 of an older text: sub texts, justification, leaders.
struct tvr_text {
    std::vector<std::string> subs = {"AB", "CDE"};
    std::vector<int> line_numbers = {1, 2};
    int justification = 0, lines = 2, leader_flag = 0, left = 0, right = 0;
    double anchor[2] = {10, 20}, angle = 0, spacing = 1.5, size = 3.5;
    std::vector<double> leaders;  // angle offset, length per leader
    int font_set = 2;
    int stated_length = -1;  // a damaged first length byte
};

tmw_bytes tvr_text_bytes(const tvr_text &t)
{
    const int L = t.left + t.right, n = int(t.subs.size());
    const int g = t.leader_flag == 1 ? L : 0;
    size_t chars_at = size_t(41 + 8 * (g + n));
    tmw_bytes b(chars_at + 200, 0);
    b[1] = uint8_t(n);
    b[4] = 1;
    b[5] = uint8_t(t.leader_flag);
    b[6] = uint8_t(t.left);
    b[7] = uint8_t(t.right);
    put_real_at(b, 8, t.anchor[0]);
    put_real_at(b, 12, t.anchor[1]);
    put_real_at(b, 16, t.angle);
    b[24] = uint8_t(t.justification);
    b[25] = uint8_t(t.lines);
    put_real_at(b, 28, t.spacing);
    put_real_at(b, 32, 2.0);  // attachment offsets along the text
    put_real_at(b, 36, 4.0);
    for (int i = 0; i < L; ++i) {
        put_real_at(b, size_t(40 + 8 * i), t.leaders[size_t(2 * i)]);
        put_real_at(b, size_t(44 + 8 * i), t.leaders[size_t(2 * i + 1)]);
    }
    for (int l = 1; l <= n; ++l) {
        const size_t at = size_t(32 + 8 * (L + l));
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(t.line_numbers[size_t(l - 1)] >> (24 - 8 * i));
    }
    size_t at = chars_at;
    for (size_t k = 0; k < t.subs.size(); ++k) {
        b[at] = uint8_t(k == 0 && t.stated_length >= 0 ? t.stated_length : int(t.subs[k].size()));
        memcpy(&b[at + 1], t.subs[k].data(), t.subs[k].size());
        at += 1 + t.subs[k].size() + 1;
    }
    const size_t e = at - 1, p = (e + 7) / 8;
    size_t font = 8 * p;
    if (g != 0) {
        b[8 * p + 3] = 0;  // no font entries
        font = 2 * (2 * (2 * p + 2));
    }
    b[font + 1] = uint8_t(t.font_set);
    b.resize((font + 2 + 7) / 8 * 8 + 16, 0);
    const size_t end = b.size();
    put_real_at(b, end - 16, 0.25);  // spacing
    put_real_at(b, end - 12, 0.1);   // slant
    put_real_at(b, end - 8, t.size);
    put_real_at(b, end - 4, t.size * 0.8);
    return b;
}

tmw_element tvr_text_element(const tvr_text &t, int plane)
{
    tmw_element e;
    e.type = 99;
    e.subtype = 1;
    e.plane = plane;
    tmw_sub_record ident{1, {}};
    tmw_put_text(ident.data, "TXT1", 8, TMW_AIX);
    e.subs.push_back(ident);
    e.subs.push_back(tmw_sub_record{2, tvr_text_bytes(t)});
    return e;
}
}  // namespace

class TextViewRoutines : public ModelFileTest {
protected:
    // The drafting example with the texts on FRONT's plane; their element
    // ids.
    std::vector<int> load_texts(const std::vector<tvr_text> &texts, int plane = 2)
    {
        model_ = tmw_drafting_model(TMW_AIX);
        std::vector<int> at;
        for (const tvr_text &t : texts)
            at.push_back(tmw_chain_after(model_, model_.master_wsp, tvr_text_element(t, plane)));
        load_model(model_);
        std::vector<int> ids;
        for (int a : at)
            ids.push_back(model_.elements[size_t(a)].data_dw);
        const int current = plane;
        set_cat_cur_bpln(&current);
        return ids;
    }
    tmw_model model_;
};

TEST_F(TextViewRoutines, JustificationCodesAndTheTextsPlane)
{
    tvr_text centred, beyond;
    centred.justification = 4;
    beyond.justification = 9;
    const std::vector<int> ids = load_texts({centred, beyond});
    struct row {
        int id, h, v;
    } rows[] = {{ids[0], 2, 2}, {ids[1], 1, 1}};
    for (const row &r : rows) {
        int mnum = 1, ityptx = -1, iboxed = -1, nstext = 0, ipar = -1, istand = 0, iustv = 0, iusth = 0, ier = -1;
        double pt[2], ang = 0, xlinsp = 0;
        cirdtg(&mnum, &r.id, &ityptx, &iboxed, &nstext, &ipar, pt, &ang, &istand, &xlinsp, &iustv, &iusth, &ier);
        ASSERT_EQ(ier, 0);
        EXPECT_EQ(iusth, r.h);
        EXPECT_EQ(iustv, r.v);
        EXPECT_EQ(ityptx, 1);
        EXPECT_EQ(nstext, 2);
        EXPECT_EQ(istand, 1);
        EXPECT_DOUBLE_EQ(pt[0], 10);
        EXPECT_DOUBLE_EQ(pt[1], 20);
        EXPECT_FLOAT_EQ(float(xlinsp), 1.5f);
    }
    // On another plane than the current one: 14.
    const int other = 3;
    set_cat_cur_bpln(&other);
    int mnum = 1, a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, ier = 0;
    double pt[2], ang = 0, x = 0;
    cirdtg(&mnum, &ids[0], &a, &b, &c, &d, pt, &ang, &e, &x, &f, &g, &ier);
    EXPECT_EQ(ier, 14);
    // An element number whose DATA offset no block can have (a damaged
    // pointer): unreadable, never an offset computed past int.
    for (int bad : {0, -5, 1852730989}) {
        cirdtg(&mnum, &bad, &a, &b, &c, &d, pt, &ang, &e, &x, &f, &g, &ier);
        EXPECT_EQ(ier, 1994) << bad;
        int l = 1, numlin = 0, nbchar = 0, icset = 0;
        char text[CAT_SUB_TEXT_BUFFER];
        double pt1[2], size[2], cspa = 0, slant = 0;
        cirdts(&mnum, &bad, &l, &numlin, &nbchar, text, pt1, &ang, &icset, size, &cspa, &slant, &ier);
        EXPECT_EQ(ier, 1994) << bad;
    }
}

TEST_F(TextViewRoutines, SubTextsAreReadWithinTheirSubRecord)
{
    tvr_text plain, top, bad_flag, overlong;
    top.justification = 8;  // a top position: lines counted from the top
    top.lines = 5;
    bad_flag.leader_flag = 2;
    overlong.stated_length = 120;  // runs past the end of the sub-record
    const std::vector<int> ids = load_texts({plain, top, bad_flag, overlong});
    int mnum = 1;
    auto sub = [&](int id, int l, int *numlin, std::string *chars, int *icset) {
        int nbchar = 0, ier = -1;
        char ltext[CAT_SUB_TEXT_BUFFER];
        double pt1[2], ang = 0, size[2], cspa = 0, slant = 0;
        cirdts(&mnum, &id, &l, numlin, &nbchar, ltext, pt1, &ang, icset, size, &cspa, &slant, &ier);
        if (ier == 0)
            *chars = std::string(ltext, size_t(nbchar));
        return ier;
    };
    int numlin = 0, icset = 0;
    std::string chars;
    ASSERT_EQ(sub(ids[0], 2, &numlin, &chars, &icset), 0);
    EXPECT_EQ(chars, "CDE");
    EXPECT_EQ(numlin, 2);
    EXPECT_EQ(icset, 2);
    ASSERT_EQ(sub(ids[1], 1, &numlin, &chars, &icset), 0);
    EXPECT_EQ(chars, "AB");
    EXPECT_EQ(numlin, 5 - 1);
    EXPECT_EQ(sub(ids[2], 1, &numlin, &chars, &icset), 1994);
    EXPECT_EQ(sub(ids[3], 1, &numlin, &chars, &icset), 1994);
    EXPECT_EQ(sub(ids[0], 3, &numlin, &chars, &icset), 1994);  // no third sub text
}

TEST_F(TextViewRoutines, NoteLeadersWithTheCallersCapacity)
{
    tvr_text note;
    note.leader_flag = 1;
    note.left = 2;
    note.right = 1;
    note.leaders = {0.0, 10.0, 3.14159265 / 2, 5.0, 0.0, 8.0};
    const std::vector<int> ids = load_texts({note});
    int mnum = 1, isymb = 0, naleft = 0, naright = 0, ier = -1;
    double left[2] = {1.0, 0}, right[2], points[6];
    int parents[3] = {-1, -1, -1};
    get_note_geometry_catia(&mnum, &ids[0], &isymb, left, right, &naleft, &naright, points, parents, 3, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(naleft, 2);
    EXPECT_EQ(naright, 1);
    // Text angle 0, justification 0: the left point 2 before the anchor,
    // the right one 4 after it.
    EXPECT_NEAR(left[0], 8.0, 1e-5);
    EXPECT_NEAR(right[0], 14.0, 1e-5);
    EXPECT_NEAR(points[0], left[0] + 10.0, 1e-5);
    EXPECT_NEAR(points[3], left[1] + 5.0, 1e-4);
    EXPECT_NEAR(points[4], right[0] + 8.0, 1e-5);
    // No tag-74 pointers: every parent 0.
    EXPECT_EQ(parents[0], 0);
    EXPECT_EQ(parents[2], 0);
    // Arrays of two leaders for a note of three: nothing written, 1998.
    double few[4] = {-1, -1, -1, -1};
    double scale[2] = {1.0, 0};
    get_note_geometry_catia(&mnum, &ids[0], &isymb, scale, right, &naleft, &naright, few, parents, 2, &ier);
    EXPECT_EQ(ier, 1998);
    EXPECT_EQ(few[0], -1);
}

TEST(ViewAngle, FromTheStoredCosineAndSine)
{
    struct row {
        double c, s, degrees;
    } rows[] = {{0.866025403784, -0.5, -30},
                {-0.866025403784, -0.5, -150},
                {1, 0, 0},
                {0, 1, 90},
                {-1, 0, 180},
                // Off the unit circle (as 4-byte reals leave a pair): the
                // direction of the pair, not the arc cosine of its cosine.
                {0.6, 0.6, 45},
                {double(float(0.8660254037844387)), 0.5, 30.000000445}};
    for (const row &r : rows)
        EXPECT_NEAR(view_angle_catia(r.c, r.s), r.degrees, 1e-8) << r.c << " " << r.s;  // degrees
}

TEST_F(TextViewRoutines, TheSheetViewSearchStepsThroughTheViews)
{
    tmw_model m = tmw_drafting_model(TMW_AIX);
    tmw_view_def side;
    side.name = "SIDE";
    side.plane = 4;
    const int second = tmw_add_draft(m, "SHEET 2", {side});
    load_model(m);
    int mnum = 1, any = 0, all = 0, found = 0, end = 0, ier = 0;
    std::vector<int> views;
    for (int previous = 0, steps = 0; steps < 10; ++steps) {
        gisvi1(&mnum, &any, &all, &previous, &found, &end, &ier);
        ASSERT_EQ(ier, 0);
        if (end)
            break;
        views.push_back(found);
        previous = found;
    }
    const int front = m.elements[size_t(tmw_drafting_view(m, "FRONT"))].data_dw;
    const int top = m.elements[size_t(tmw_drafting_view(m, "TOP"))].data_dw;
    int side_id = 0;
    for (const tmw_element &e : m.elements)
        if (e.type == 30 && e.plane == 4)
            side_id = e.data_dw;
    // Across the sheets when no sheet is named, ending after the last.
    EXPECT_EQ(views, (std::vector<int>{front, top, side_id}));
    // Of one sheet; of one plane.
    int sheet = m.elements[size_t(second)].data_dw, start = 0;
    gisvi1(&mnum, &any, &sheet, &start, &found, &end, &ier);
    EXPECT_EQ(found, side_id);
    gisvi1(&mnum, &any, &sheet, &side_id, &found, &end, &ier);
    EXPECT_EQ(end, 1);
    int plane = 3;
    gisvi1(&mnum, &plane, &all, &start, &found, &end, &ier);
    EXPECT_EQ(found, top);
    // A previous view that is no view of the sheets: 5061.
    int stranger = 12345;
    gisvi1(&mnum, &any, &all, &stranger, &found, &end, &ier);
    EXPECT_EQ(ier, 5061);
    // girvie on TOP: its sheet, plane, scale, angle, translation, show.
    int jsht = 0, jwsp = 0, ityp = 0, npl = 0, jaxs = 0, isym = 0, ishow = -1;
    double scale = 0, ang = 0, tr[2], clip[4];
    girvie(&mnum, &top, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip, &ishow, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(jsht, m.elements[size_t(tmw_drafting_view(m, "FRONT")) - 1].data_dw);
    EXPECT_EQ(jwsp, m.elements[size_t(m.master_wsp)].data_dw);
    EXPECT_EQ(npl, 3);
    EXPECT_EQ(ityp, 1);
    EXPECT_DOUBLE_EQ(scale, 0.5);
    EXPECT_NEAR(ang, 90.0, 1e-5);
    EXPECT_DOUBLE_EQ(tr[0], 300);
    EXPECT_EQ(ishow, 0);
    EXPECT_DOUBLE_EQ(clip[0], -500);
    EXPECT_DOUBLE_EQ(clip[2], 500);
    EXPECT_DOUBLE_EQ(clip[3], -500);
    // A view whose body is cut short cannot be read.
    int bad = 0;
    girvie(&mnum, &bad, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip, &ishow, &ier);
    EXPECT_EQ(ier, 1994);
}
