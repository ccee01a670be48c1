// Drawings written as CATIA V4 drafts by the V4 drafting writer and read
// back by the drafts reader: each store view comes back a VIEW of the same
// name, scale, angle, translation and rotation into the drawing, in both
// machine forms.
#include "tests/catia4_write/drawing_fixtures.h"

#include "catia4_read/drafting/drafts.h"
#include "catia4_write/entities/draft_writer.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cmath>
#include <map>

class DraftsReadBack : public CatWriteTest {
protected:
    // Writes the drawing into a model of the form and reads the model's
    // drafts into store.
    void write_and_read(test_store &s, int drawing_id, int mvs, gco_block *store)
    {
        cwf_model m = model(mvs ? "read_back_mvs.model" : "read_back.model", mvs);
        m.options = [](cat_write_options *o) { o->draft = 1; };
        int status = -1;
        m.writes = [&](cat_write_state *ws) {
            int model_number = 1, n = 0;
            cat_draft_view_item *items = nullptr;
            status = wr_draft_catia(ws, &model_number, drawing_id, s.entries.data(), int(s.entries.size()), nullptr, &n,
                                    &items);
            free(items);
            return 0;
        };
        cwf_result r = cwf_write_model(m);
        ASSERT_TRUE(r.ok()) << r.create << " " << r.close;
        ASSERT_EQ(0, status);
        ASSERT_EQ(0, open_model(path(mvs ? "read_back_mvs.model" : "read_back.model")));
        translator_options.draft_mode = 2;
        ASSERT_EQ(0, reserve_gco_entries(store, 64));
        int *drawings = nullptr, drawing_count = 0, current = 0;
        for (int steps = 0; steps < 10; ++steps) {
            int next = 0, end = 0, ier = 0;
            next_cat_draft(nullptr, &current, &next, &end, &ier);
            ASSERT_EQ(0, ier);
            if (end)
                break;
            int n = store->num_ents;
            EXPECT_EQ(0, RD_draft_CATIA(1, next, &store->gco_data, &n, store->capacity, &drawing_count, &drawings));
            store->num_ents = n;
            current = next;
        }
        free(drawings);
        // The new model's own draft, then the drawing written.
        std::vector<std::string> names;
        for (int i = 0; i < store->num_ents; ++i)
            if (store->gco_data[i].header && store->gco_data[i].header->entity_type == DRAWING)
                names.push_back(static_cast<const drawing *>(store->gco_data[i].entity)->name);
        EXPECT_EQ(drawing_count, int(names.size()));
        EXPECT_EQ(1, std::count(names.begin(), names.end(), std::string("SHEET1")));
    }
};

// FRONT, TOP and SIDE, SIDE turned by 30 degrees on the drawing (its
// model_to_draw holds the turned axes of a view looking along -x): each
// comes back with its scale, place and rotation, and SIDE as a CATIA view
// at 30 degrees on a plane of the axes before the turn.
TEST_F(DraftsReadBack, TwoViewsReadBackEqual)
{
    for (int mvs : {0, 1}) {
        SCOPED_TRACE(mvs);
        test_store s;
        const double sheet[4] = {0, 0, 420, 297};
        std::vector<dwf_view> views(3);
        views[0].name = "FRONT";
        views[0].number = 1;
        views[0].scale = 1.0;
        views[0].origin[0] = 100;
        views[0].origin[1] = 100;
        views[1].name = "TOP";
        views[1].number = 2;
        views[1].scale = 0.5;
        views[1].origin[0] = 300;
        views[1].origin[1] = 120;
        // TOP looks down the model's y: its drawing axes are model x and z.
        const double top[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
        std::copy(top, top + 9, views[1].rotation);
        views[2].name = "SIDE";
        views[2].number = 3;
        views[2].scale = 2.0;
        views[2].origin[0] = 200;
        views[2].origin[1] = 220;
        views[2].turn = M_PI / 6;
        // Drawing x and y of a view looking along -x (model y and z) turned
        // by 30 degrees: (c y - s z, s y + c z).
        const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
        const double side[9] = {0, c, -sn, 0, sn, c, 1, 0, 0};
        std::copy(side, side + 9, views[2].rotation);
        const int drawing_id = dwf_add_drawing(s, "SHEET1", 1, 1.0, sheet, views);
        gco_block store;
        init_gco_block(&store, 1);
        write_and_read(s, drawing_id, mvs, &store);
        std::map<std::string, const view *> read;
        for (int i = 0; i < store.num_ents; ++i)
            if (store.gco_data[i].header && store.gco_data[i].header->entity_type == VIEW) {
                const view *v = static_cast<const view *>(store.gco_data[i].entity);
                read[v->name ? v->name : ""] = v;
            }
        for (size_t k = 0; k < views.size(); ++k) {
            const dwf_view &w = views[k];
            SCOPED_TRACE(w.name);
            ASSERT_EQ(1u, read.count(w.name)) << read.size();
            const view *v = read[w.name];
            EXPECT_NEAR(v->scale.x, w.scale, 1e-6);
            EXPECT_NEAR(v->draw_angle, w.turn, 1e-6);  // radians
            EXPECT_NEAR(v->draw_tr[0], w.origin[0], 1e-6);
            EXPECT_NEAR(v->draw_tr[1], w.origin[1], 1e-6);
            EXPECT_NEAR(v->model_origin.x, w.origin[0], 1e-6);
            EXPECT_NEAR(v->model_origin.y, w.origin[1], 1e-6);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    EXPECT_NEAR(v->model_to_draw[i][j], w.rotation[3 * i + j], 1e-6) << i << " " << j;
        }
        free_gco_block(&store);
        reset_cat_state();
    }
}
