// Drafts and views: draft names renamed against the start part's drafts,
// view identifiers, planes and axis elements, the current view mark, the
// draft's serial, the plane table, the view modification with its clip
// box, and the views read back with the project's reader.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_write/elements/view_elements.h"

#include <cmath>

namespace {
// The text of a DATA record's first sub-record.
std::string vet_ident(const std::string &rec, int mvs = 0)
{
    std::string s = rec.substr(24, size_t(be32(rec, 20) - 1) * 8);
    if (mvs)
        util_ebcdic_ascii(&s[0], int(s.size()), EBCDIC_TO_ASCII);
    return s;
}

// Float k (0-12) of a written view's kind-6 body.
float vet_view_float(const std::string &rec, int k, int mvs)
{
    const size_t body = 24 + size_t(be32(rec, 20)) * 8;
    return model_float(rec, body + 4 + 4 * size_t(k), mvs);
}
}  // namespace

TEST(DraftNames, RenamedAgainstTheStartPartsDrafts)
{
    struct {
        const char *name;
        std::vector<const char *> listed;
        const char *want;
        bool warned;
    } cases[] = {
        {"SHEET1", {}, "SHEET1  ", false},
        {"SHEET1", {"SHEET1"}, "SHEET1_00       ", true},
        {"SHEET1", {"SHEET1", "SHEET1_00"}, "SHEET1_01       ", true},
        {"SHEET1", {"SHEET10"}, "SHEET1_00       ", true},
        {"SHEET1", {"SHEET2", "SHEET1_00", "SHEET1"}, "SHEET1_01       ", true},
        {"ABCDEFGHIJKLMNOP", {"ABCDEFGHIJKLMNOP"}, "ABCDEFGHIJKLM_00", true},
        {"ABCDEFGHIJKLMNOP", {"ABCDEFGHIJKLMNO"}, "ABCDEFGHIJKLMNOP", false},
    };
    for (const auto &c : cases) {
        cat_write_state *ws = create_cat_write_state();
        ws->draft_names = static_cast<char **>(calloc(c.listed.size() + 1, sizeof(char *)));
        for (const char *n : c.listed)
            ws->draft_names[ws->draft_name_count++] = strdup(n);
        FILE *log = tmpfile();
        g_run_log.progress_file = log;
        unsigned char *rec = nullptr;
        int size = 0;
        const int drafts = ws->draft_counter;
        ASSERT_EQ(0, build_cat_draft_rec(ws, int(strlen(c.name)), c.name, &rec, &size));
        const std::string r(reinterpret_cast<char *>(rec), size_t(size));
        EXPECT_EQ(c.want, vet_ident(r)) << c.name;
        EXPECT_EQ(drafts + 1, ws->draft_counter);
        fflush(log);
        EXPECT_EQ(c.warned, ftell(log) > 0) << c.want;
        g_run_log.progress_file = nullptr;
        fclose(log);
        free(rec);
        free_cat_write_state(&ws);
    }
}

TEST_F(CatWriteTest, DraftsViewsPlanesAndTheCurrentView)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        int sheet_view = 0, front = 0, back = 0, front_axis = 0;
        const std::string name = "views" + std::to_string(mvs) + ".model";
        cwf_model m = model(name, mvs);
        m.writes = [&](cat_write_state *ws) {
            int model = 1, ier = 0, draft = 0;
            const int32_t draft_at = ws->next_index_addr;
            const int n = 6;
            create_cat_draft(ws, &model, &n, "SHEET1", &draft, &sheet_view, &ier);
            EXPECT_EQ(0, ier);
            std::string e = written_entry(ws, draft_at);
            EXPECT_EQ(161, uint8_t(e[5]));
            EXPECT_EQ(-draft_at, ws->chains[3].entries[ws->chains[3].last - 1]);
            // The draft's first view: *VU2 on the initial view's plane, current.
            std::string v = written_record(ws, sheet_view);
            EXPECT_EQ("*VU2    ", vet_ident(v, mvs));
            e = written_entry(ws, be32(v, 0));
            EXPECT_EQ("0006", hex(e, 0, 2));
            EXPECT_EQ(30, uint8_t(e[4]));
            EXPECT_EQ(0x80, uint8_t(e[5]));
            EXPECT_EQ(1, be16(e, 6));
            EXPECT_EQ(0x5000000B, be32(e, 40));
            EXPECT_EQ(sheet_view, ws->cur_view_id);
            EXPECT_EQ(-100000.0f, vet_view_float(v, 9, mvs));

            // A named view on a plane of its own, with its axis element.
            snprintf(ws->pending_view_name, sizeof ws->pending_view_name, "FRONT");
            const double o[3] = {10, 20, 30}, u[3] = {0, 2, 0}, w[3] = {0, 0, 3};
            int plane = 0, show = 1;
            create_cat_view(ws, &model, o, u, w, &show, &plane, &front, &front_axis, &ier);
            EXPECT_EQ(0, ier);
            ws->pending_view_name[0] = '\0';
            EXPECT_EQ(2, plane);
            v = written_record(ws, front);
            EXPECT_EQ("FRONT   ", vet_ident(v, mvs));
            EXPECT_EQ(256, be16(v, 24 + size_t(be32(v, 20)) * 8));
            // The view matrix of axes of lengths 2 and 3: 2, 0, 0, 3.
            EXPECT_EQ(2.0f, vet_view_float(v, 1, mvs));
            EXPECT_EQ(3.0f, vet_view_float(v, 4, mvs));
            const std::string axis = written_entry(ws, be32(written_record(ws, front_axis), 0));
            EXPECT_EQ(83, uint8_t(axis[4]));
            EXPECT_EQ(129, uint8_t(axis[5]));
            EXPECT_EQ(2, be16(axis, 6));
            EXPECT_EQ(0x67, uint8_t(axis[12]));
            // The new view is current, the sheet view no longer marked.
            EXPECT_EQ(0x80, uint8_t(written_entry(ws, be32(v, 0))[5]));
            EXPECT_EQ(0, uint8_t(written_entry(ws, be32(written_record(ws, sheet_view), 0))[5]));
            EXPECT_EQ(2, ws->cur_view_number);
            // The draft holds the serial of its latest view.
            const std::string d = written_record(ws, draft);
            EXPECT_EQ(ws->rec_serial - 1, be32(d, 24 + size_t(be32(d, 20)) * 8));
            // Plane 2 in the plane table: origin, then the unit axes.
            const int sub = find_cat_sub_record(ws->master_rec, ws->master_rec_size, 9);
            EXPECT_EQ(21, be32(std::string(reinterpret_cast<char *>(ws->master_rec), size_t(ws->master_rec_size)),
                               size_t(sub) + 4));
            const unsigned char *p2 = ws->master_rec + sub + 8 + 80;
            EXPECT_EQ(2, get_cat_half(p2));
            const double want[9] = {10, 0, 0, 20, 1, 0, 30, 0, 1};
            for (int k = 0; k < 9; ++k)
                EXPECT_EQ(want[k], get_cat_double(p2 + 8 + 8 * k, mvs)) << k;

            int unnamed_plane = 0, unnamed_axis = 0, hidden = 0;
            create_cat_view(ws, &model, o, w, u, &hidden, &unnamed_plane, &back, &unnamed_axis, &ier);
            EXPECT_EQ(3, unnamed_plane);
            EXPECT_EQ("*VU4    ", vet_ident(written_record(ws, back), mvs));

            // Back to the sheet view; an unknown view leaves it current.
            set_cat_cur_view(ws, &model, &sheet_view, &ier);
            EXPECT_EQ(0, ier);
            EXPECT_EQ(1, ws->cur_view_number);
            EXPECT_EQ(0x80, uint8_t(written_entry(ws, be32(written_record(ws, sheet_view), 0))[5]));
            EXPECT_EQ(0, uint8_t(written_entry(ws, be32(written_record(ws, back), 0))[5]));
            const int unknown = 999999;
            set_cat_cur_view(ws, &model, &unknown, &ier);
            EXPECT_EQ(5014, ier);
            EXPECT_EQ(sheet_view, ws->cur_view_id);

            // With the counter at 10000 a view's identifier has 16 characters.
            ws->view_counter = 10000;
            int big = 0, big_axis = 0, big_plane = 0;
            create_cat_view(ws, &model, o, u, w, &show, &big_plane, &big, &big_axis, &ier);
            EXPECT_EQ("*VU10001        ", vet_ident(written_record(ws, big), mvs));
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
        // The reader finds each view with its identifier and plane.
        ASSERT_EQ(0, open_model(path(name)));
        const struct {
            int element;
            const char *ident;
            int plane;
        } views[] = {{sheet_view, "*VU2    ", 1}, {front, "FRONT   ", 2}, {back, "*VU4    ", 3}};
        for (const auto &w : views) {
            char text[CAT_IDENT_SIZE + 8] = "";
            int model = 1, element = w.element, length = 0, status = 0;
            get_ident(&model, &element, &length, text, &status);
            EXPECT_EQ(0, status);
            EXPECT_EQ(w.ident, std::string(text, size_t(length)));
            EXPECT_EQ(w.plane, get_cat_ent_plane(cat_entry_of_element(w.element)));
        }
    }
}

TEST_F(CatWriteTest, ViewModificationAndItsClipBox)
{
    struct {
        double clip[4];
        bool written;
        float stored[4];  // f9-f12
    } cases[] = {
        {{0, 100, 50, 0}, true, {0, 100, 0, 50}},
        // A box with no value above 1e-5 keeps the default one; a single
        // value above it writes the box.
        {{-5, -1, -2, -8}, false, {-100000, 100000, -100000, 100000}},
        {{-5, 2e-5, -2, -8}, true, {-5, 2e-5f, -8, -2}},
        {{0, 0, 0, 1e-6}, false, {-100000, 100000, -100000, 100000}},
    };
    for (const auto &c : cases) {
        cwf_model m = model("modify.model");
        m.writes = [&](cat_write_state *ws) {
            int model = 1, ier = 0, draft = 0, view = 0;
            const int n = 2;
            create_cat_draft(ws, &model, &n, "D1", &draft, &view, &ier);
            double clip[4];
            memcpy(clip, c.clip, sizeof clip);
            const double scale = 2.5, angle = 0, t[2] = {7, -3};
            const int show = 1;
            modify_cat_view(ws, &model, &view, &scale, nullptr, &angle, t, clip, &show, &ier);
            EXPECT_EQ(0, ier);
            // The caller's box is left as it was.
            EXPECT_EQ(0, memcmp(clip, c.clip, sizeof clip));
            const std::string v = written_record(ws, view);
            EXPECT_EQ(7.0f, vet_view_float(v, 5, 0));
            EXPECT_EQ(-3.0f, vet_view_float(v, 6, 0));
            EXPECT_EQ(2.5f, vet_view_float(v, 7, 0));
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(c.stored[k], vet_view_float(v, 9 + k, 0)) << k << " " << c.clip[0];
            // A scale of 0 keeps the one stored.
            const double none = 0;
            modify_cat_view(ws, &model, &view, &none, nullptr, &angle, t, clip, &show, &ier);
            EXPECT_EQ(2.5f, vet_view_float(written_record(ws, view), 7, 0));
            return 0;
        };
        ASSERT_TRUE(cwf_write_model(m).ok());
    }
}
