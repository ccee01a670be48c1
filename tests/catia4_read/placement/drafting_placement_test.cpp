// Drafting elements placed by the read pass: on the plane of a drawing they
// keep drawing coordinates in the drawing realm; on a view's plane they are
// moved by the plane's transform into the view realm; on a plane whose
// transform cannot be had they are reported and never moved by a matrix
// that failed; on any other plane they are not wanted. The drafts, views
// and plane transforms come from the stand-ins below, in place of the
// drafting reader's own, so that each case stands alone; the entities move
// by the store's own transform.
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_id_map.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/drafting/back_planes.h"
#include "catia4_read/drafting/drafts.h"
#include "catia4_read/drafting/draw_dittos.h"
#include "catia4_read/driver/model_read.h"
#include "frame/log/program_identity.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/catia4_read/model_fixture.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {
enum { DRAWING_PLANE = 2, VIEW_PLANE = 3, OTHER_PLANE = 4, BROKEN_VIEW_PLANE = 5, DRAFT = 99 };
const double k_view_shift = 100.0;

void add_entry(gco_data **entries, int *num_ents, int type, void *record)
{
    gco_data *e = &(*entries)[*num_ents];
    e->header = create_entity_header(HEADER_TYPE, type);
    e->entity = record;
    e->he_id = DRAFT;
    ++*num_ents;
}
}  // namespace

// One draft holding a drawing on plane 2 and views on planes 3 and 5.
void next_cat_draft(void *, const int *current, int *next, int *end, int *ier)
{
    *ier = 0;
    *end = *current != 0;
    *next = *current == 0 ? DRAFT : 0;
}

int RD_draft_CATIA(int, int, gco_data **entries, int *num_ents, int, int *, int **)
{
    drawing *d = create_drawing(-1);
    d->number = DRAWING_PLANE;
    add_entry(entries, num_ents, DRAWING, d);
    for (int plane : {VIEW_PLANE, BROKEN_VIEW_PLANE}) {
        view *v = create_view(-1);
        v->number = plane;
        add_entry(entries, num_ents, VIEW, v);
    }
    return 0;
}

// The element's plane as its INDEX entry holds it, made the current plane
// as the drafting reader makes it.
int set_ent_bpln_catia(int, int jent, int, int, int *bpln)
{
    *bpln = get_cat_ent_plane(cat_entry_of_element(jent));
    set_cat_cur_bpln(bpln);
    return 0;
}

// The view on plane 3 lies 100 along x; the transform of plane 5 cannot be
// had, and what it leaves in the matrix is no placement.
int get_bpln_transform(int, int bpln, double m[12])
{
    for (int i = 0; i < 12; ++i)
        m[i] = (i % 4 == 0) ? 1.0 : 0.0;
    if (bpln != VIEW_PLANE) {
        m[9] = 999.0;
        return -1;
    }
    m[9] = k_view_shift;
    return 0;
}

// A draw ditto places one point at (1, 1).
int RD_dditto_CATIA(int, int jent, gco_block *store, cat_id_map *ids)
{
    int n = store->num_ents;
    add_entry(&store->gco_data, &n, POINT, create_point(100, 1.0, 1.0, 0.0));
    store->gco_data[n - 1].he_id = jent;
    set_cat_id(ids, jent, n - 1);
    store->num_ents = n;
    return 0;
}

class PlacementTest : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        reset_selection_masks_cat();
        init_gco_block(&store_, 1);
        translator_options.draft_mode = 1;
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        free(current_model_path);
        current_model_path = nullptr;
        ModelFileTest::TearDown();
    }
    gco_block store_;
};

namespace {
struct placed {
    char realm;
    int realm_id;
    double x, y;
};
}  // namespace

TEST_F(PlacementTest, DraftingElementsGoToTheirDrawingOrViewOrAreReported)
{
    tmw_model m;
    m.title = "PLACEMENT";
    tmw_element view;
    view.type = 30;
    tmw_sub_record ident{1, {}};
    tmw_put_text(ident.data, "*VU1", 8, TMW_AIX);
    view.subs.push_back(ident);
    m.elements.push_back(view);
    std::vector<int> chained;
    auto add = [&](const tmw_element &e) {
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
    };
    add(tmw_point_element("PT", 4, 5, 6, TMW_AIX));
    add(tmw_drafting_element("DPDRW", 80, DRAWING_PLANE, {7, 8}, TMW_AIX));
    add(tmw_drafting_element("DPVIEW", 80, VIEW_PLANE, {7, 8}, TMW_AIX));
    add(tmw_drafting_element("DPOFF", 80, OTHER_PLANE, {7, 8}, TMW_AIX));
    add(tmw_drafting_element("DPFAIL", 80, BROKEN_VIEW_PLANE, {7, 8}, TMW_AIX));
    for (auto [name, plane] : {std::pair<const char *, int>{"DDVIEW", VIEW_PLANE}, {"DDFAIL", BROKEN_VIEW_PLANE}}) {
        tmw_element dd = tmw_drafting_element(name, 90, plane, {0}, TMW_AIX);
        add(dd);
    }
    tmw_chain_workspace(m, chained);
    tmw_file f;
    tmw_add_model(f, m);
    tmw_end_models(f);
    std::string path = write(f, "placement.model");
    ASSERT_EQ(0, open(path, 1));
    current_model_path = strdup(path.c_str());
    ASSERT_EQ(0, get_cat_gco(&store_));

    // Entries by element name; the draw dittos' points by their ditto.
    std::map<std::string, placed> by_name;
    for (int i = 1; i < store_.num_ents; ++i) {
        const gco_data &e = store_.gco_data[i];
        if (!e.header || e.header->entity_type != POINT)
            continue;
        char text[81];
        std::string name = get_cat_tag_text(1, e.he_id, text) > 0 ? text : "";
        const point *p = static_cast<const point *>(e.entity);
        by_name[name] = {e.header->realm, e.header->realm_id, p->x, p->y};
    }
    const std::string log = progress_text();
    struct expected {
        const char *name;
        char realm;
        int realm_id;
        double x, y;
    } rows[] = {
        {"PT", 'm', 0, 4, 5},
        {"DPDRW", 'd', DRAWING_PLANE, 7, 8},               // drawing coordinates kept
        {"DPVIEW", 'v', VIEW_PLANE, 7 + k_view_shift, 8},  // moved onto the view
        {"DDVIEW", 'v', VIEW_PLANE, 1 + k_view_shift, 1},
        {"DDFAIL", 'v', BROKEN_VIEW_PLANE, 1, 1},  // never moved by a failed matrix
    };
    for (const expected &r : rows) {
        SCOPED_TRACE(r.name);
        auto found = by_name.find(r.name);
        ASSERT_NE(found, by_name.end()) << log;
        EXPECT_EQ(r.realm, found->second.realm);
        EXPECT_EQ(r.realm_id, found->second.realm_id);
        EXPECT_EQ(r.x, found->second.x);
        EXPECT_EQ(r.y, found->second.y);
    }
    EXPECT_EQ(by_name.count("DPOFF"), 0u);   // on no drawing or view: not wanted
    EXPECT_EQ(by_name.count("DPFAIL"), 0u);  // no transform: reported, not kept
    EXPECT_NE(std::string::npos, log.find("ident DPFAIL")) << log;
    EXPECT_NE(std::string::npos, log.find("ident DDFAIL")) << log;
    EXPECT_EQ(std::string::npos, log.find("ident DPOFF")) << log;
    EXPECT_EQ(1, translator_options.read_status);
}
