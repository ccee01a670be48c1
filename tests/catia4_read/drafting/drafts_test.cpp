// Drafts, views, background planes and grids read into the store: the
// drafting example read whole (one DRAWING, two VIEWs with their scale,
// angle, translation and masks, the 2D elements and the grid on their
// planes), the drawing numbers, the view layer masks, the plane transform,
// the grids' geometry and their bounds, and a draft of more views than are
// read.
#include "catia4_read/drafting/back_planes.h"
#include "catia4_read/drafting/drafts.h"
#include "catia4_read/drafting/grids.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_relations.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/transforms/drawing_views.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <cmath>
#include <map>
#include <set>

namespace {
const double k_deg = 3.14159265358979323846 / 180.0;

bool layer_shown(const view *v, int layer)
{
    return (v->layer_mask[layer / 16] >> (15 - layer % 16)) & 1;
}

const unsigned char *view_mask(gco_data *entries, int id, int *bits)
{
    int row = -1;
    if (get_attribute_index(entries, id, ATTR_VIEW_VIS_BITMASK, &row) != 0)
        return nullptr;
    *bits = entries[id].attributes->items[row].values[0].i;
    return static_cast<const unsigned char *>(entries[id].attributes->items[row].values[1].p);
}
}  // namespace

class DraftsTest : public StoreReadTest {
protected:
    void SetUp() override
    {
        StoreReadTest::SetUp();
        translator_options.draft_mode = 2;
    }
    std::vector<int> of_type(int type)
    {
        std::vector<int> ids;
        for (int i = 0; i < store_.num_ents; ++i)
            if (store_.gco_data[i].he_id >= 0 && store_.gco_data[i].header &&
                store_.gco_data[i].header->entity_type == type)
                ids.push_back(i);
        return ids;
    }
    const view *view_named(const std::string &name, int *id = nullptr)
    {
        for (int i : of_type(VIEW)) {
            const view *v = static_cast<const view *>(store_.gco_data[i].entity);
            if (v->name && name == v->name) {
                if (id)
                    *id = i;
                return v;
            }
        }
        return nullptr;
    }
};

TEST_F(DraftsTest, TheDraftingExampleArrivesWithItsViewsElementsAndGrid)
{
    for (int form : {TMW_AIX, TMW_MVS}) {
        SCOPED_TRACE(form);
        reset_read();
        translator_options.draft_mode = 2;
        tmw_model m = tmw_drafting_model(form);
        read(m, form == TMW_MVS ? "drafting_mvs.model" : "drafting.model");
        const std::string log = progress_text();
        ASSERT_EQ(of_type(DRAWING).size(), 1u) << log;
        const drawing *d = static_cast<const drawing *>(store_.gco_data[of_type(DRAWING)[0]].entity);
        EXPECT_STREQ(d->name, "SHEET 1");
        EXPECT_LT(d->number, -1);  // -2, -3, ... as the run reads drafts
        ASSERT_EQ(d->view_count, 2);
        ASSERT_EQ(of_type(VIEW).size(), 2u);
        int front_id = -1, top_id = -1;
        const view *front = view_named("FRONT", &front_id), *top = view_named("TOP", &top_id);
        ASSERT_TRUE(front && top) << log;
        // Views and drawing name each other by CATIA element ids.
        const int draft_element = store_.gco_data[of_type(DRAWING)[0]].he_id;
        EXPECT_EQ(front->drawing_id, draft_element);
        EXPECT_EQ(top->drawing_id, draft_element);
        EXPECT_EQ(d->view_ids[0], store_.gco_data[front_id].he_id);
        EXPECT_EQ(d->view_ids[1], store_.gco_data[top_id].he_id);
        struct expect {
            const view *v;
            int number;
            double scale, angle, tx, ty;
        } rows[] = {{front, 2, 1.0, 0.0, 100, 100}, {top, 3, 0.5, 90.0, 300, 100}};
        for (const expect &r : rows) {
            SCOPED_TRACE(r.v->name);
            EXPECT_EQ(r.v->number, r.number);
            EXPECT_NEAR(r.v->scale.x, r.scale, 1e-6);
            EXPECT_NEAR(r.v->draw_angle, r.angle * k_deg, 1e-6);
            EXPECT_NEAR(r.v->draw_tr[0], r.tx, 1e-4);
            EXPECT_NEAR(r.v->draw_tr[1], r.ty, 1e-4);
            EXPECT_EQ(r.v->draw_data, 1);
        }
        // FRONT's plane looks at XZ: model z is drawing y.
        EXPECT_NEAR(front->model_to_draw[1][2], 1.0, 1e-12);
        // TOP is not shown: its visibility mask is all zero.
        int bits = 0;
        const unsigned char *mask = view_mask(store_.gco_data, top_id, &bits);
        ASSERT_TRUE(mask);
        EXPECT_GE(bits, store_.num_ents);
        for (int b = 0; b < bits / 8 + 1; ++b)
            ASSERT_EQ(mask[b], 0) << b;
        // FRONT shows every entry, and holds no block of the whole store
        // for it (a draft of many views held one a view).
        mask = view_mask(store_.gco_data, front_id, &bits);
        EXPECT_EQ(mask, nullptr);
        EXPECT_GE(bits, store_.num_ents);
        for (int id = 0; id < store_.num_ents; ++id)
            ASSERT_EQ(is_ent_erased_in_view(store_.gco_data[front_id].attributes, id), 0) << id;
        // TOP's filter shows layer 2, the current layer (0) and 255.
        for (int layer : {0, 2, 255})
            EXPECT_TRUE(layer_shown(top, layer)) << layer;
        for (int layer : {1, 3, 254})
            EXPECT_FALSE(layer_shown(top, layer)) << layer;
        EXPECT_TRUE(layer_shown(front, 1));
        // The grid: ten points on FRONT's plane, x = 0 .. 20, drawing y 0 and
        // 10 on model z.
        std::set<std::pair<long, long>> grid;
        for (int i : of_type(POINT)) {
            const entity_header *h = store_.gco_data[i].header;
            const point *p = static_cast<const point *>(store_.gco_data[i].entity);
            if (h->realm != 'v')
                continue;
            EXPECT_EQ(h->realm_id, 2);
            EXPECT_NEAR(p->y, 0.0, 1e-12);
            grid.insert({std::lround(p->x * 1000), std::lround(p->z * 1000)});
        }
        std::set<std::pair<long, long>> want;
        for (int x = 0; x <= 20; x += 5)
            for (int z : {0, 10})
                want.insert({x * 1000, z * 1000});
        EXPECT_EQ(grid, want) << log;
        // The 2D lines and circles sit on their planes, in the view realm.
        std::map<int, int> per_plane;
        for (int i = 0; i < store_.num_ents; ++i) {
            const entity_header *h = store_.gco_data[i].header;
            if (store_.gco_data[i].he_id >= 0 && h && (h->entity_type == STRING || h->entity_type == CONIC)) {
                EXPECT_EQ(h->realm, 'v');
                per_plane[h->realm_id]++;
            }
        }
        EXPECT_EQ(per_plane, (std::map<int, int>{{2, 2}, {3, 2}}));
        EXPECT_EQ(translator_options.read_status, 0) << log;
    }
}

TEST_F(DraftsTest, WithoutTheWordDraftNoDraftIsRead)
{
    translator_options.draft_mode = 0;
    read(tmw_drafting_model(TMW_AIX));
    EXPECT_TRUE(of_type(DRAWING).empty());
    EXPECT_TRUE(of_type(VIEW).empty());
    EXPECT_EQ(of_type(POINT).size(), 3u);
}

// Drawings take -2, -3, ... in the order read; a draft the mask leaves out
// is not read.
TEST_F(DraftsTest, DrawingNumbersCountDownAndTheMaskSelects)
{
    tmw_model m = tmw_drafting_model(TMW_AIX);
    tmw_view_def side;
    side.name = "SIDE";
    side.plane = 4;
    tmw_add_draft(m, "SHEET 2", {side});
    tmw_add_draft(m, "OTHER", {});
    read(m);
    std::vector<int> numbers;
    for (int i : of_type(DRAWING))
        numbers.push_back(static_cast<const drawing *>(store_.gco_data[i].entity)->number);
    ASSERT_EQ(numbers.size(), 3u) << progress_text();
    EXPECT_EQ(numbers[1], numbers[0] - 1);
    EXPECT_EQ(numbers[2], numbers[1] - 1);
    // A draft without views is a drawing without views.
    EXPECT_EQ(static_cast<const drawing *>(store_.gco_data[of_type(DRAWING)[2]].entity)->view_count, 0);

    reset_read();
    translator_options.draft_mode = 1;
    set_draft_mask_all(0);
    add_draft_mask_cat("SHEET%", 1);
    read(m, "masked.model");
    std::vector<std::string> names;
    for (int i : of_type(DRAWING))
        names.push_back(static_cast<const drawing *>(store_.gco_data[i].entity)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"SHEET 1", "SHEET 2"}));
    clear_draft_mask_cat();
}

// A draft of more views than a draft holds keeps the first ones and says
// so; the read has errors.
TEST_F(DraftsTest, ViewsBeyondTheHundredthAreReportedNotRead)
{
    tmw_model m = tmw_bulk_drafting_model(CAT_DRAFT_MAX_VIEWS + 2, 0, TMW_AIX);
    read(m);
    ASSERT_EQ(of_type(DRAWING).size(), 1u);
    EXPECT_EQ(static_cast<const drawing *>(store_.gco_data[of_type(DRAWING)[0]].entity)->view_count,
              int(CAT_DRAFT_MAX_VIEWS));
    EXPECT_EQ(of_type(VIEW).size(), size_t(CAT_DRAFT_MAX_VIEWS));
    EXPECT_NE(progress_text().find("Error: draft BULK has 2 views beyond the first 100 - not read"), std::string::npos)
        << progress_text();
    EXPECT_EQ(translator_options.read_status, 1);
}

// The layer mask of a view whose filter shows layer 3 while layer 7 is
// current: layers 3, 7 and 255.
TEST_F(DraftsTest, AFilteredViewShowsItsLayersTheCurrentOneAnd255)
{
    tmw_model m = tmw_drafting_model(TMW_AIX);
    m.layer = 7;
    tmw_view_def v;
    v.name = "FILTERED";
    v.plane = 5;
    v.filter_layers = {3};
    tmw_add_draft(m, "SHEET 2", {v});
    read(m);
    const view *f = view_named("FILTERED");
    ASSERT_TRUE(f);
    std::vector<int> shown;
    for (int layer = 0; layer < 256; ++layer)
        if (layer_shown(f, layer))
            shown.push_back(layer);
    EXPECT_EQ(shown, (std::vector<int>{3, 7, 255}));
}

// The transform of a plane through (10, 0, 0) with axes (0, 1, 0) and
// (0, 0, 1): rows (0, 1, 0), (0, 0, 1), (1, 0, 0), translation (10, 0, 0);
// a plane number the table does not hold takes the first frame.
TEST_F(DraftsTest, PlaneTransformsComeFromTheWorkspacesPlaneTable)
{
    tmw_model m = tmw_drafting_model(TMW_AIX);
    tmw_view_def v;
    v.name = "SIDE";
    v.plane = 4;
    const double o[3] = {10, 0, 0}, u[3] = {0, 1, 0}, w[3] = {0, 0, 1};
    std::copy(o, o + 3, v.origin);
    std::copy(u, u + 3, v.u);
    std::copy(w, w + 3, v.v);
    tmw_add_draft(m, "SHEET 2", {v});
    load_model(m);
    double t[12];
    ASSERT_EQ(get_bpln_transform(1, 4, t), 0);
    const double want[12] = {0, 1, 0, 0, 0, 1, 1, 0, 0, 10, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(t[i], want[i]) << i;
    // Plane 1's slot is empty (the initial view's plane has no frame of
    // its own); a number beyond the table takes the first nine doubles.
    double first[12], beyond[12];
    ASSERT_EQ(get_bpln_transform(1, 1, first), 0);
    ASSERT_EQ(get_bpln_transform(1, 99, beyond), 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(first[i], beyond[i]) << i;
}

// The plane search: a 2D line on the third plane of its workspace is found
// there and that plane is left current; a grid's plane is its entry's.
TEST_F(DraftsTest, ThePlaneSearchFindsTheElementsPlaneAndLeavesItCurrent)
{
    tmw_model m = tmw_drafting_model(TMW_AIX);
    load_model(m);
    struct row {
        const char *name;
        int type, plane;
    } rows[] = {{"DLF", 81, 2}, {"DLT", 81, 3}, {"DCT", 82, 3}, {"GRID1", 85, 2}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        int jent = 0;
        for (const tmw_element &e : m.elements)
            if (!e.subs.empty() && e.subs[0].data.size() >= 3 &&
                std::string(e.subs[0].data.begin(), e.subs[0].data.begin() + long(strlen(r.name))) == r.name)
                jent = e.data_dw;
        ASSERT_GT(jent, 0);
        int plane = -1;
        EXPECT_EQ(set_ent_bpln_catia(1, jent, r.type, 0, &plane), 0);
        EXPECT_EQ(plane, r.plane);
        int current = 0;
        get_cat_cur_bpln(&current);
        EXPECT_EQ(current, r.plane);
    }
    // The planes listed once are those the plane walk steps through.
    std::vector<int> walked;
    for (int after = 0, steps = 0; steps < 10; ++steps) {
        int next = 0, end = 0, ier = 0;
        cisbpl(0, after, &next, &end, &ier);
        if (end)
            break;
        walked.push_back(next);
        after = next;
    }
    EXPECT_EQ(cat_workspace_planes().planes, walked);
    EXPECT_EQ(walked.size(), 2u);
    // A point (no plane) leaves the current plane alone.
    int plane = -1;
    EXPECT_EQ(set_ent_bpln_catia(1, m.elements[1].data_dw, 1, 0, &plane), 0);
    EXPECT_EQ(plane, 0);
}

namespace {
tmw_bytes grid_bytes(const int k[4], const int s[2], double t1, double t2, bool subdivisions)
{
    const double origin[2] = {0, 0};
    tmw_element e =
        tmw_grid_element("G", subdivisions ? 85 : 92, 2, origin, 0, 3.14159265358979323846 / 2, t1, t2, k, s, TMW_AIX);
    return e.subs[1].data;
}
}  // namespace

// The grids of the edge cases: the point grid's ten points, the line
// grid's six lines, short and oversized grids.
TEST(DraftingGrids, PointAndLineGridGeometry)
{
    set_default_translator_options();
    {
        const int k[4] = {0, 0, 2, 1}, s[2] = {1, 0};
        tmw_bytes b = grid_bytes(k, s, 10, 10, true);
        double *xy = nullptr;
        long n = 0;
        ASSERT_EQ(cat_point_grid_points(b.data(), int(b.size() / 8), &xy, &n), 0);
        ASSERT_EQ(n, 10);
        // i outer: (0, 0), (0, 10), (5, 0), ...
        for (long i = 0; i < n; ++i) {
            EXPECT_NEAR(xy[2 * i], 5.0 * double(i / 2), 1e-9) << i;
            EXPECT_NEAR(xy[2 * i + 1], 10.0 * double(i % 2), 1e-9) << i;
        }
        free(xy);
    }
    {
        const int k[4] = {1, 0, 1, 2}, s[2] = {0, 0};
        tmw_bytes b = grid_bytes(k, s, 10, 5, false);
        double *l = nullptr;
        long n = 0;
        ASSERT_EQ(cat_line_grid_lines(b.data(), int(b.size() / 8), &l, &n), 0);
        ASSERT_EQ(n, 6);
        const double want[6][4] = {{-10, 0, -10, 10}, {0, 0, 0, 10},   {10, 0, 10, 10},
                                   {-10, 0, 10, 0},   {-10, 5, 10, 5}, {-10, 10, 10, 10}};
        for (int i = 0; i < 6; ++i)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(l[4 * i + c], want[i][c], 1e-9) << i << " " << c;
        free(l);
    }
    {
        // 16-bit counts of up to 65535 x 65535 points are refused before
        // anything is allocated; negative ranges and short elements too.
        const int k[4] = {-32768, -32768, 32767, 32767}, s[2] = {0, 0};
        tmw_bytes b = grid_bytes(k, s, 1, 1, true);
        double *xy = nullptr;
        long n = 0;
        EXPECT_EQ(cat_point_grid_points(b.data(), 8, &xy, &n), -2);
        EXPECT_EQ(xy, nullptr);
        const int back[4] = {2, 0, 0, 1};
        b = grid_bytes(back, s, 1, 1, true);
        EXPECT_EQ(cat_point_grid_points(b.data(), 8, &xy, &n), -1);
        EXPECT_EQ(cat_point_grid_points(b.data(), 6, &xy, &n), -1);
        EXPECT_EQ(cat_line_grid_lines(b.data(), 6, &xy, &n), -1);
    }
}

// A 6-dw grid element gives -1 and no entry.
TEST_F(DraftsTest, AShortGridElementMakesNoEntry)
{
    tmw_model m = tmw_drafting_model(TMW_AIX);
    load_model(m);
    double data[6] = {0, 0, 0, 0, 0, 0};
    const int before = store_.num_ents;
    EXPECT_EQ(dr_cat_dpg(1, 1, 6, data, 0, &store_, 0, nullptr), -1);
    EXPECT_EQ(dr_cat_dlg(1, 1, 6, data, 0, &store_, 0, nullptr), -1);
    EXPECT_EQ(store_.num_ents, before);
}

// Identifiers of 80 characters and more are cut at 80, never written past
// the name's room.
TEST_F(DraftsTest, LongIdentifiersAreCutAtEightyCharacters)
{
    tmw_model m = tmw_drafting_model(TMW_AIX);
    tmw_view_def v;
    v.name = std::string(90, 'V');
    v.plane = 4;
    tmw_add_draft(m, std::string(85, 'D'), {v});
    read(m);
    const view *long_view = view_named(std::string(80, 'V'));
    ASSERT_TRUE(long_view) << progress_text();
    bool found = false;
    for (int i : of_type(DRAWING))
        found =
            found || std::string(static_cast<const drawing *>(store_.gco_data[i].entity)->name) == std::string(80, 'D');
    EXPECT_TRUE(found);
}

// With QXC_DEV the view that stands for the sheet (scale 1, not shown,
// holding every other view) is merged into the drawing: the drawing takes
// its plane, the other views move by its translation, it is erased.
TEST_F(DraftsTest, TheDrawingEquivalentViewIsMergedWhenAskedFor)
{
    tmw_model m = tmw_drafting_model(TMW_AIX);
    tmw_view_def sheet, detail;
    sheet.name = "SHEETVIEW";
    sheet.plane = 4;
    sheet.shown = false;
    sheet.tr[0] = 5, sheet.tr[1] = 7;
    sheet.clip[0] = -1000, sheet.clip[1] = 1000, sheet.clip[2] = 1000, sheet.clip[3] = -1000;
    detail.name = "DETAIL";
    detail.plane = 5;
    detail.tr[0] = 50, detail.tr[1] = 60;
    tmw_add_draft(m, "SHEET 2", {sheet, detail});
    // A grid on the sheet view's plane lies on the drawing once merged.
    const double origin[2] = {1, 2};
    const int k[4] = {0, 0, 1, 0}, s[2] = {0, 0};
    tmw_chain_after(m, m.master_wsp, tmw_grid_element("GRIDS", 85, 4, origin, 0, 1.5707963, 10, 10, k, s, TMW_AIX));
    setenv("QXC_DEV", "1", 1);
    read(m);
    unsetenv("QXC_DEV");
    const std::string log = progress_text();
    EXPECT_NE(log.find("Info: Drawing equivalent view check requested"), std::string::npos);
    const drawing *second = nullptr;
    for (int i : of_type(DRAWING)) {
        const drawing *d = static_cast<const drawing *>(store_.gco_data[i].entity);
        if (std::string(d->name) == "SHEET 2")
            second = d;
    }
    ASSERT_TRUE(second) << log;
    EXPECT_EQ(second->number, 4);
    EXPECT_EQ(second->view_count, 1);
    EXPECT_FALSE(view_named("SHEETVIEW"));  // erased: he_id -1
    const view *d = view_named("DETAIL");
    ASSERT_TRUE(d);
    EXPECT_NEAR(d->model_origin.x, 50 - 5, 1e-5);
    EXPECT_NEAR(d->model_origin.y, 60 - 7, 1e-5);
    // The grid's two points keep drawing coordinates in the drawing realm.
    int on_sheet = 0;
    for (int i : of_type(POINT)) {
        const entity_header *h = store_.gco_data[i].header;
        if (h->realm != 'd')
            continue;
        EXPECT_EQ(h->realm_id, 4);
        const point *p = static_cast<const point *>(store_.gco_data[i].entity);
        EXPECT_NEAR(p->y, 2.0, 1e-9);
        EXPECT_NEAR(p->z, 0.0, 1e-9);
        ++on_sheet;
    }
    EXPECT_EQ(on_sheet, 2) << log;
    // SHEET 1's views hold each other's boxes but are shown: no merge.
    EXPECT_NE(log.find("Warning: A drawing equivalent view could not be identified"), std::string::npos);
}

// A 2D line in a workspace without background planes: plane 0, code 1.
TEST_F(DraftsTest, AWorkspaceWithoutPlanesGivesPlaneZeroAndCodeOne)
{
    tmw_model m =
        tmw_workspace_model("NO PLANES", TMW_AIX, {tmw_drafting_element("DL", 81, 2, {0, 1, 0, 0, 20}, TMW_AIX)});
    load_model(m);
    int plane = -1;
    EXPECT_EQ(set_ent_bpln_catia(1, m.elements[0].data_dw, 81, 0, &plane), 1);
    EXPECT_EQ(plane, 0);
}
