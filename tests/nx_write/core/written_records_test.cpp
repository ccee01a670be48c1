// Which records the model pass gives back once written, and what of the
// entry stays for the passes after it.
#include "nx_write/core/written_records.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "gco/records/rec_xhatch.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// What makes entry 0 of the case; entry 1 is a written standalone point
// that may name entry 0 (relation or group member).
struct written_record_case {
    const char *what;
    int type;
    char realm;
    char usage;
    int tg_id;
    bool own_relation;    // entry 0 has a relation of its own
    bool named_by_group;  // entry 1 is a group with entry 0 as member
    bool named_by_relation;
    bool released;
    bool named_by_dimension = false;      // entry 1 is a DIMENSION2 with entry 0 as datum
    bool no_views = false;                // the store holds no view, 3D view or drawing
    bool named_by_old_dimension = false;  // entry 1 is a DIMENSION with entry 0 as datum
};

class WrittenRecords : public ::testing::TestWithParam<written_record_case> {
protected:
    void SetUp() override
    {
        init_gco_block(&store_, 1);
        ASSERT_EQ(0, expand_gco_block(&store_, 4));
    }
    void TearDown() override { free_gco_block(&store_); }

    void add(int type, char realm, char usage, int tg_id)
    {
        int id = store_.num_ents++;
        gco_data *e = &store_.gco_data[id];
        e->he_id = 100 + id;
        e->tg_id = tg_id;
        e->header = create_entity_header(HEADER_FIELDS, type, 3, int(realm), int('y'), int('y'), int(usage));
        if (type == POINT) {
            e->entity = create_point(100, 1.0, 2.0, 3.0);
        } else if (type == STRING) {
            e->entity = create_string(-1);
        } else if (type == CONIC) {
            const double vertex[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            e->entity = create_conic(200, vertex, 5.0, 0.0, 1.0, orient);
        } else if (type == GROUP) {
            const int32_t member = 0;
            e->entity = create_detail(2701, 1, &member);
        } else if (type == DIMENSION2) {
            dimension2 *d = create_dimension2(-1);
            d->ndatum = 1;
            d->datum = static_cast<dim2_datum **>(calloc(2, sizeof(dim2_datum *)));
            d->datum[0] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
            d->datum[0]->he_id = 0;  // the GCO id of entry 0
            d->datum[0]->type = 2;
            e->entity = d;
        } else if (type == DIMENSION) {
            dimension *d = static_cast<dimension *>(calloc(1, sizeof(dimension)));
            d->type = DIMENSION;
            d->ndatum = 1;
            d->datum = static_cast<dim2_datum **>(calloc(2, sizeof(dim2_datum *)));
            d->datum[0] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
            d->datum[0]->he_id = 0;
            d->datum[0]->type = 2;
            e->entity = d;
        } else if (type == PCURVE) {
            e->entity = create_pcurve(-1);
        } else if (type == PSURFACE) {
            e->entity = create_psurface(-1);
        }
        ASSERT_NE(e->entity, nullptr);
        ASSERT_EQ(0, add_tag_attribute(store_.gco_data, id, type == POINT ? "P17" : "L4"));
        ASSERT_EQ(0, add_colour_attribute(store_.gco_data, id, 100, 16777215));
        // The element's own display (all views, line font 2), as the CATIA
        // reader gives an element that is not drawn plainly.
        const int32_t display[8] = {-1, -1, 0, -1, 0, 2, -1, -1};
        ASSERT_EQ(0,
                  append_attribute(&e->attributes, ATTR_DISPLAY_RECORD, ATTR_KNOWN, "ENT VIS ATTR", 'i', 8, display));
    }

    gco_block store_;
};

TEST_P(WrittenRecords, OnlyWrittenStandaloneModelGeometryNamedByNoneGoesBack)
{
    const written_record_case &c = GetParam();
    add(c.type, c.realm, c.usage, c.tg_id);
    if (c.own_relation)
        store_.gco_data[0].relations = create_relations(RELATIONS_ARGS, 1, REL_APPLIES_TO, 'k', 1);
    add(c.named_by_group           ? GROUP
        : c.named_by_dimension     ? DIMENSION2
        : c.named_by_old_dimension ? DIMENSION
                                   : POINT,
        'm', 'n', 7);
    if (c.named_by_relation)
        store_.gco_data[1].relations = create_relations(RELATIONS_ARGS, 1, REL_APPLIES_TO, 'k', 0);

    std::vector<char> kept;
    find_kept_records(store_.gco_data, store_.num_ents, &kept);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(c.released, release_written_record(store_.gco_data, 0, kept, c.no_views ? 1 : 0) == 1) << c.what;

    gco_data *e = &store_.gco_data[0];
    ASSERT_NE(e->header, nullptr);
    EXPECT_EQ(e->tg_id, c.tg_id);
    EXPECT_EQ(e->entity == nullptr, c.released) << c.what;
    // The colour stays for the colour pass; the identifier goes with the
    // record, and the item array is cut to what is left.
    int32_t kind = 0, value = 0;
    EXPECT_EQ(0, get_colour_attribute(store_.gco_data, 0, &kind, &value));
    EXPECT_EQ(kind, 100);
    EXPECT_EQ(value, 16777215);
    char *tag = get_tag_attribute(store_.gco_data, 0);
    EXPECT_EQ(tag == nullptr, c.released) << c.what;
    free(tag);
    // The display record goes too where no view or drawing can read it
    // after the model pass.
    int row = 0;
    const bool display_kept = get_attribute_index(store_.gco_data, 0, ATTR_DISPLAY_RECORD, &row) == 0;
    EXPECT_EQ(display_kept, !(c.released && c.no_views)) << c.what;
    if (c.released) {
        const int left = c.no_views ? 1 : 2;
        EXPECT_EQ(e->attributes->count, left);
        EXPECT_EQ(e->attributes->room, left);
    }
    // Given back where no view can read it, the entry's COLOUR is all its
    // list holds: the colour moves out for the colour pass and the list goes.
    moved_colours moved;
    const bool moves = c.released && c.no_views;
    EXPECT_EQ(moves, move_written_colour(store_.gco_data, store_.num_ents, 0, &moved) == 1) << c.what;
    EXPECT_EQ(moves, e->attributes == nullptr) << c.what;
    kind = value = 0;
    EXPECT_EQ(moves, moved_colour(&moved, 0, &kind, &value) == 0) << c.what;
    if (moves) {
        EXPECT_EQ(kind, 100);
        EXPECT_EQ(value, 16777215);
    }
    EXPECT_EQ(-1, moved_colour(&moved, 1, &kind, &value)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrittenRecords,
    ::testing::Values(
        written_record_case{"written point", POINT, 'm', 'n', 5, false, false, false, true},
        written_record_case{"written string", STRING, 'm', 'n', 5, false, false, false, true},
        written_record_case{"point not written", POINT, 'm', 'n', -1, false, false, false, false},
        written_record_case{"point of a view", POINT, 'v', 'n', 5, false, false, false, false},
        written_record_case{"point of a drawing", POINT, 'd', 'n', 5, false, false, false, false},
        written_record_case{"point used by another", POINT, 'm', 'g', 5, false, false, false, false},
        written_record_case{"written conic", CONIC, 'm', 'n', 5, false, false, false, false},
        written_record_case{"point with a relation", POINT, 'm', 'n', 5, true, false, false, false},
        written_record_case{"member of a group", POINT, 'm', 'n', 5, false, true, false, false},
        written_record_case{"target of a relation", STRING, 'm', 'n', 5, false, false, true, false},
        written_record_case{"point of a datum target", POINT, 'm', 'n', 5, false, false, false, false, true},
        written_record_case{"point, no views", POINT, 'm', 'n', 5, false, false, false, true, false, true},
        written_record_case{"conic, no views", CONIC, 'm', 'n', 5, false, false, false, true, false, true},
        written_record_case{"B-spline curve, no views", PCURVE, 'm', 'n', 5, false, false, false, true, false, true},
        written_record_case{"surface, no views", PSURFACE, 'm', 'n', 5, false, false, false, true, false, true},
        written_record_case{"B-spline curve beside views", PCURVE, 'm', 'n', 5, false, false, false, false},
        written_record_case{"conic of a drawing, no views", CONIC, 'd', 'n', 5, false, false, false, false, false,
                            true},
        written_record_case{"conic in a group, no views", CONIC, 'm', 'n', 5, false, true, false, false, false, true},
        written_record_case{"conic of an old dimension's datum, no views", CONIC, 'm', 'n', 5, false, false, false,
                            false, false, true, true}));

// After the view pass: a written view-dependent point or curve goes back
// with its identifier and display records, the colour staying; what a
// later pass reads stays whole, a cross-hatching's boundary among them
// (which the model pass's own list does not keep).
struct view_record_case {
    const char *what;
    int type;
    char realm;
    char usage;
    int tg_id;
    int named_by;  // 0 none, GROUP, X_HATCH or DIMENSION2 naming entry 0
    bool own_relation;
    bool released;
};

class ViewDependentRecords : public WrittenRecords {};

TEST_F(ViewDependentRecords, OnlyAViewsOwnWrittenGeometryNamedByNoneGoesBack)
{
    const view_record_case cases[] = {
        {"point of a view", POINT, 'v', 'n', 5, 0, false, true},
        {"string of a view", STRING, 'v', 'n', 5, 0, false, true},
        {"conic of a view", CONIC, 'v', 'n', 5, 0, false, true},
        {"B-spline curve of a view", PCURVE, 'v', 'n', 5, 0, false, true},
        {"surface of a view", PSURFACE, 'v', 'n', 5, 0, false, false},
        {"string of the model", STRING, 'm', 'n', 5, 0, false, false},
        {"conic of a drawing", CONIC, 'd', 'n', 5, 0, false, false},
        {"conic used by another", CONIC, 'v', 'g', 5, 0, false, false},
        {"conic not written", CONIC, 'v', 'n', -1, 0, false, false},
        {"conic with a relation", CONIC, 'v', 'n', 5, 0, true, false},
        {"conic in a group", CONIC, 'v', 'n', 5, GROUP, false, false},
        {"conic of a dimension's datum", CONIC, 'v', 'n', 5, DIMENSION2, false, false},
        {"string bounding a cross-hatching", STRING, 'v', 'n', 5, X_HATCH, false, false},
    };
    for (const view_record_case &c : cases) {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        ASSERT_EQ(0, expand_gco_block(&store_, 4));
        add(c.type, c.realm, c.usage, c.tg_id);
        if (c.own_relation)
            store_.gco_data[0].relations = create_relations(RELATIONS_ARGS, 1, REL_APPLIES_TO, 'k', 1);
        if (c.named_by == X_HATCH) {
            const int id = store_.num_ents++;
            gco_data *h = &store_.gco_data[id];
            h->he_id = 100 + id;
            h->tg_id = 9;
            h->header = create_entity_header(HEADER_FIELDS, X_HATCH, 3, int('v'), int('y'), int('y'), int('n'));
            xhatch *x = create_xhatch(-1);
            ASSERT_NE(x, nullptr);
            x->nents = 1;
            x->ent_list = static_cast<int32_t *>(malloc(sizeof(int32_t)));
            x->ent_list[0] = store_.gco_data[0].he_id;  // boundaries are named by header id
            h->entity = x;
        } else {
            add(c.named_by != 0 ? c.named_by : POINT, 'm', 'n', 7);
        }
        std::vector<char> kept;
        find_view_kept_records(store_.gco_data, store_.num_ents, &kept);
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(c.released, release_view_dependent_record(store_.gco_data, 0, kept) == 1) << c.what;

        gco_data *e = &store_.gco_data[0];
        ASSERT_NE(e->header, nullptr);
        EXPECT_EQ(e->tg_id, c.tg_id) << c.what;
        EXPECT_EQ(e->entity == nullptr, c.released) << c.what;
        char *tag = get_tag_attribute(store_.gco_data, 0);
        EXPECT_EQ(tag == nullptr, c.released) << c.what;
        free(tag);
        int row = 0;
        EXPECT_EQ(c.released, get_attribute_index(store_.gco_data, 0, ATTR_DISPLAY_RECORD, &row) != 0) << c.what;
        int32_t kind = 0, value = 0;
        EXPECT_EQ(0, get_colour_attribute(store_.gco_data, 0, &kind, &value)) << c.what;
        EXPECT_EQ(value, 16777215) << c.what;
        EXPECT_EQ(e->attributes->count, c.released ? 1 : 3) << c.what;
        // The entry that names it is left as it was.
        EXPECT_NE(store_.gco_data[1].entity, nullptr) << c.what;
    }
}

// In the model pass: a written point or curve of a view goes back, its box
// kept for the drawing fit, only when its view is one no pass before the
// view pass reads (from views_unread_before_view_pass) and none of its
// display records restyles it in its own view; the others wait for the
// view pass.
TEST_F(ViewDependentRecords, AViewsGeometryGoesBackInTheModelPassUnlessItsViewRestylesIt)
{
    const struct {
        const char *what;
        int display_view;   // the view number of a second display record, 0 none
        int display_count;  // its values
        bool view_listed;   // the entry's view (3) is among those unread
        bool released;
    } cases[] = {
        {"own appearance only", 0, 8, true, true},
        {"restyled in another view", 5, 8, true, true},
        {"restyled in its own view", 3, 8, true, false},
        {"a display record it cannot read", 5, 4, true, false},
        {"its view read before the view pass", 0, 8, false, false},
    };
    for (const auto &c : cases) {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        ASSERT_EQ(0, expand_gco_block(&store_, 4));
        add(CONIC, 'v', 'n', 5);
        store_.gco_data[0].header->realm_id = 3;
        if (c.display_view != 0) {
            const int32_t display[8] = {c.display_view, -1, 0, -1, 0, 0, -1, -1};
            ASSERT_EQ(0, append_attribute(&store_.gco_data[0].attributes, ATTR_DISPLAY_RECORD, ATTR_KNOWN,
                                          "ENT VIS ATTR", 'i', c.display_count, display));
        }
        std::vector<char> kept;
        find_view_kept_records(store_.gco_data, store_.num_ents, &kept);
        const std::vector<int> views = c.view_listed ? std::vector<int>{1, 3} : std::vector<int>{1, 2};
        view_content_boxes boxes;
        EXPECT_EQ(c.released, release_written_view_record(store_.gco_data, 0, kept, views, &boxes) == 1) << c.what;
        EXPECT_EQ(c.released, store_.gco_data[0].entity == nullptr) << c.what;
        int row = 0;
        EXPECT_EQ(c.released, get_attribute_index(store_.gco_data, 0, ATTR_DISPLAY_RECORD, &row) != 0) << c.what;
        // The box (model units) of the arc of radius 5 about the origin in the
        // XY plane from 0 to 1 radian: x from 5 cos 1 to 5, y from 0 to 5 sin 1.
        ASSERT_EQ(boxes.by_view.count(3), c.released ? 1u : 0u) << c.what;
        if (c.released) {
            const double *b = boxes.by_view[3].b;
            EXPECT_NEAR(b[0], 5.0 * std::cos(1.0), 1e-9);
            EXPECT_NEAR(b[1], 0.0, 1e-9);
            EXPECT_NEAR(b[2], 0.0, 1e-9);
            EXPECT_NEAR(b[3], 5.0, 1e-9);
            EXPECT_NEAR(b[4], 5.0 * std::sin(1.0), 1e-9);
            EXPECT_NEAR(b[5], 0.0, 1e-9);
        }
    }
}

// The views whose entries may go in the model pass: a number two views
// share is left out (its entries are copied for the second after the model
// pass), and with empty views skipped so is a view that shows no model
// entry (its entries go onto its sheet, curves read again).
TEST(WrittenRecordsViews, ViewsUnreadBeforeTheViewPass)
{
    gco_block store;
    init_gco_block(&store, 1);
    ASSERT_EQ(0, expand_gco_block(&store, 8));
    auto add_view = [&](int number) {
        const int id = store.num_ents++;
        gco_data *e = &store.gco_data[id];
        e->he_id = 10 + id;
        e->header = create_entity_header(HEADER_TYPE, VIEW);
        view *v = create_view(0);
        v->number = number;
        e->entity = v;
        return id;
    };
    add_view(1);
    add_view(2);
    add_view(2);
    const int hiding = add_view(4);
    EXPECT_EQ(views_unread_before_view_pass(store.gco_data, store.num_ents, 0, store.num_ents, 0),
              (std::vector<int>{1, 4}));
    // No model entry at all: with empty views skipped no view shows one.
    EXPECT_TRUE(views_unread_before_view_pass(store.gco_data, store.num_ents, 0, store.num_ents, 1).empty());
    const int point = store.num_ents++;
    store.gco_data[point].he_id = 10 + point;
    store.gco_data[point].header = create_entity_header(HEADER_TYPE, POINT);
    store.gco_data[point].entity = create_point(100, 1.0, 2.0, 3.0);
    // View 4 erases the point: its mask's bit for the point is clear.
    unsigned char *mask = static_cast<unsigned char *>(calloc(2, 1));
    ASSERT_EQ(0, add_view_mask_attribute(store.gco_data, hiding, 8, mask));
    EXPECT_EQ(views_unread_before_view_pass(store.gco_data, store.num_ents, 0, store.num_ents, 1),
              (std::vector<int>{1}));
    EXPECT_EQ(views_unread_before_view_pass(store.gco_data, store.num_ents, 0, store.num_ents, 0),
              (std::vector<int>{1, 4}));
    free_gco_block(&store);
}

// Only a list that holds one COLOUR item of kind and value, or nothing, of
// an entry whose record has gone moves out; any other item keeps the list.
TEST(WrittenRecordsColours, OnlyAListOfOneColourMovesOut)
{
    const struct {
        const char *what;
        bool record;      // the record is still there
        bool colour;      // a COLOUR item of kind and value
        bool other;       // a user attribute beside it
        bool odd_colour;  // a COLOUR item of one value only
        int moved;
    } cases[] = {
        {"colour alone", false, true, false, false, 1},
        {"colour and a user attribute", false, true, true, false, 0},
        {"empty list", false, false, false, false, 1},
        {"record kept", true, true, false, false, 0},
        {"colour of one value", false, false, false, true, 0},
    };
    for (const auto &c : cases) {
        gco_block store;
        init_gco_block(&store, 1);
        ASSERT_EQ(0, expand_gco_block(&store, 2));
        store.num_ents = 2;
        for (int id = 0; id < 2; id++) {
            store.gco_data[id].he_id = 10 + id;
            store.gco_data[id].tg_id = 5;
            store.gco_data[id].header = create_entity_header(HEADER_TYPE, POINT);
        }
        gco_data *e = &store.gco_data[1];
        if (c.record)
            e->entity = create_point(100, 1.0, 2.0, 3.0);
        e->attributes = create_attributes(ATTRIBUTES_EMPTY);
        if (c.colour) {
            ASSERT_EQ(0, add_colour_attribute(store.gco_data, 1, 1, 44));
        }
        if (c.other) {
            ASSERT_EQ(0, add_int_attribute(store.gco_data, 1, 30001, "USER", 7));
        }
        if (c.odd_colour) {
            ASSERT_EQ(0, add_int_attribute(store.gco_data, 1, ATTR_COLOUR, "COLOUR", 3));
        }
        moved_colours moved;
        EXPECT_EQ(c.moved, move_written_colour(store.gco_data, store.num_ents, 1, &moved)) << c.what;
        EXPECT_EQ(c.moved == 1, e->attributes == nullptr) << c.what;
        int32_t kind = 0, value = 0;
        const bool has = c.moved == 1 && c.colour;
        EXPECT_EQ(has, moved_colour(&moved, 1, &kind, &value) == 0) << c.what;
        // The colour pass turns a moved colour into an NX index as it does
        // an item; an entry with none moved takes nothing.
        EXPECT_EQ(has ? 0 : -1, set_moved_colour(&moved, 1, 5, 12)) << c.what;
        if (has) {
            EXPECT_EQ(0, moved_colour(&moved, 1, &kind, &value));
            EXPECT_EQ(kind, 5);
            EXPECT_EQ(value, 12);
        }
        EXPECT_EQ(-1, set_moved_colour(&moved, 0, 5, 12)) << c.what;
        EXPECT_EQ(0, move_written_colour(store.gco_data, store.num_ents, 1, nullptr)) << c.what;
        free_gco_block(&store);
    }
}

// The model pass's release in a store without views gives back in one step
// what the release followed by the colour move gives back: the same record,
// list and moved colour, whatever the list holds beside the identifier and
// the display records.
TEST(WrittenRecordsColours, ReleaseMovingTheColourLeavesWhatReleaseThenMoveLeave)
{
    enum { TAG = 1, DISPLAY = 2, COLOUR = 4, USER = 8, ODD_COLOUR = 16, SECOND_COLOUR = 32 };
    const struct {
        const char *what;
        int items;
        bool kept;      // another entry names the record
        bool table;     // a table of moved colours is given
        int list_left;  // items left (-1: the list went)
    } cases[] = {
        {"identifier, display and colour", TAG | DISPLAY | COLOUR, false, true, -1},
        {"identifier and colour", TAG | COLOUR, false, true, -1},
        {"identifier and display only", TAG | DISPLAY, false, true, -1},
        {"nothing but the colour", COLOUR, false, true, -1},
        {"a user attribute beside the colour", TAG | DISPLAY | COLOUR | USER, false, true, 2},
        {"a user attribute alone", TAG | USER, false, true, 1},
        {"a colour of one value", TAG | DISPLAY | ODD_COLOUR, false, true, 1},
        {"two colours", TAG | COLOUR | SECOND_COLOUR, false, true, 2},
        {"record kept", TAG | DISPLAY | COLOUR, true, true, 3},
        {"no table", TAG | DISPLAY | COLOUR, false, false, 1},
    };
    auto make = [](gco_block *store, int items) {
        init_gco_block(store, 1);
        ASSERT_EQ(0, expand_gco_block(store, 2));
        store->num_ents = 2;
        for (int id = 0; id < 2; id++) {
            gco_data *e = &store->gco_data[id];
            e->he_id = 10 + id;
            e->tg_id = 5 + id;
            e->header = create_entity_header(HEADER_FIELDS, POINT, 3, int('m'), int('y'), int('y'), int('n'));
            e->entity = create_point(100, 1.0, 2.0, 3.0);
        }
        gco_data *e = &store->gco_data[0];
        e->attributes = create_attributes(ATTRIBUTES_EMPTY);
        const int32_t display[8] = {-1, -1, 0, -1, 0, 2, -1, -1};
        if (items & TAG) {
            ASSERT_EQ(0, add_tag_attribute(store->gco_data, 0, "P17"));
        }
        if (items & COLOUR) {
            ASSERT_EQ(0, add_colour_attribute(store->gco_data, 0, 100, 16777215));
        }
        if (items & DISPLAY) {
            ASSERT_EQ(
                0, append_attribute(&e->attributes, ATTR_DISPLAY_RECORD, ATTR_KNOWN, "ENT VIS ATTR", 'i', 8, display));
        }
        if (items & USER) {
            ASSERT_EQ(0, add_int_attribute(store->gco_data, 0, 30001, "USER", 7));
        }
        if (items & ODD_COLOUR) {
            ASSERT_EQ(0, add_int_attribute(store->gco_data, 0, ATTR_COLOUR, "COLOUR", 3));
        }
        if (items & SECOND_COLOUR) {
            const int32_t values[2] = {1, 44};
            ASSERT_EQ(0, add_int_arr_attribute(store->gco_data, 0, ATTR_COLOUR, "COLOUR", 2, values));
        }
    };
    for (const auto &c : cases) {
        gco_block before, after;
        make(&before, c.items);
        make(&after, c.items);
        std::vector<char> kept(2, 0);
        kept[0] = c.kept ? 1 : 0;
        moved_colours moved_before, moved_after;
        moved_colours *table_before = c.table ? &moved_before : nullptr;
        moved_colours *table_after = c.table ? &moved_after : nullptr;
        int released = release_written_record(before.gco_data, 0, kept, 1);
        if (released)
            move_written_colour(before.gco_data, before.num_ents, 0, table_before);
        EXPECT_EQ(released, release_written_record_moving_colour(after.gco_data, after.num_ents, 0, kept, table_after))
            << c.what;
        const gco_data *b = &before.gco_data[0], *a = &after.gco_data[0];
        EXPECT_EQ(b->entity == nullptr, a->entity == nullptr) << c.what;
        ASSERT_EQ(b->attributes == nullptr, a->attributes == nullptr) << c.what;
        EXPECT_EQ(c.list_left, a->attributes ? a->attributes->count : -1) << c.what;
        if (a->attributes && b->attributes) {
            ASSERT_EQ(b->attributes->count, a->attributes->count) << c.what;
            EXPECT_EQ(b->attributes->room, a->attributes->room) << c.what;
            for (int k = 0; k < a->attributes->count; k++) {
                EXPECT_EQ(b->attributes->items[k].code, a->attributes->items[k].code) << c.what;
                EXPECT_EQ(b->attributes->items[k].count, a->attributes->items[k].count) << c.what;
            }
        }
        int32_t kind_b = 0, value_b = 0, kind_a = 0, value_a = 0;
        const int has_b = moved_colour(table_before, 0, &kind_b, &value_b);
        EXPECT_EQ(has_b, moved_colour(table_after, 0, &kind_a, &value_a)) << c.what;
        EXPECT_EQ(kind_b, kind_a) << c.what;
        EXPECT_EQ(value_b, value_a) << c.what;
        EXPECT_EQ(moved_before.kind_value, moved_after.kind_value) << c.what;
        free_gco_block(&before);
        free_gco_block(&after);
    }
}

// Whether the store holds anything that reads written model entries after
// the model pass: a view, a 3D view or a drawing; erased entries do not count.
TEST(WrittenRecordsViews, AViewA3dViewOrADrawingKeepsTheWiderRelease)
{
    const struct {
        int type;
        int he_id;
        int without;
    } cases[] = {{POINT, 1, 1}, {VIEW, 1, 0}, {VIEW_3D, 1, 0}, {DRAWING, 1, 0}, {VIEW, -1, 1}};
    for (const auto &c : cases) {
        gco_block store;
        init_gco_block(&store, 1);
        ASSERT_EQ(0, expand_gco_block(&store, 2));
        store.num_ents = 2;
        store.gco_data[0].he_id = 1;
        store.gco_data[0].header = create_entity_header(HEADER_TYPE, POINT);
        store.gco_data[1].he_id = c.he_id;
        store.gco_data[1].header = create_entity_header(HEADER_TYPE, c.type);
        EXPECT_EQ(c.without, store_without_views(store.gco_data, store.num_ents)) << c.type;
        free_gco_block(&store);
    }
}

TEST(WrittenRecordsKept, IdsOutsideTheStoreAreIgnored)
{
    gco_block store;
    init_gco_block(&store, 1);
    ASSERT_EQ(0, expand_gco_block(&store, 2));
    store.num_ents = 1;
    gco_data *e = &store.gco_data[0];
    e->he_id = 1;
    e->header = create_entity_header(HEADER_TYPE, GROUP);
    const int32_t members[3] = {-4, 0, 99};
    e->entity = create_detail(2701, 3, members);
    e->relations = create_relations(RELATIONS_ARGS, 1, REL_APPLIES_TO, 'k', 1000);
    std::vector<char> kept;
    find_kept_records(store.gco_data, store.num_ents, &kept);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], 1);
    free_gco_block(&store);
}

// What may hold a B-rep solid's geometry after its body is written.
enum solid_hold {
    NOT_WRITTEN = 1,           // the solid has no NX object
    USED_BY_ANOTHER = 2,       // the solid's usage is 'g'
    IN_GROUP = 4,              // a group names the solid
    FACE_DATUM = 8,            // a DIMENSION2 measures the face
    EDGE_RELATION = 16,        // the edge has a relation of its own
    SURFACE_STANDALONE = 32,   // the surface is written by the model pass too
    SURFACE_SHARED = 64,       // a second solid's face lies on the surface
    CSG_IN_STORE = 128,        // the store holds a CSG solid
    DIMENSION_IN_STORE = 256,  // the store holds a DIMENSION2 naming none of it
    GROUP_OF_OTHER = 512,      // a group names only a point of its own
};

struct written_solid_case {
    const char *what;
    int holds;  // solid_hold bits
    bool released;
};

// Entry 0 a BREPSOL of one face (1) on the surface 2, bounded by the edge 3
// (its curve 4, a closed circle through the vertex 5), the face's u,v curve
// held by the face; then what the case adds.
class WrittenSolids : public ::testing::TestWithParam<written_solid_case> {
protected:
    void SetUp() override
    {
        init_gco_block(&store_, 1);
        ASSERT_EQ(0, expand_gco_block(&store_, 12));
    }
    void TearDown() override { free_gco_block(&store_); }

    int add(int type, void *record, char usage, int tg_id = -1)
    {
        int id = store_.num_ents++;
        gco_data *e = &store_.gco_data[id];
        e->he_id = 100 + id;
        e->tg_id = tg_id;
        e->header = create_entity_header(HEADER_FIELDS, type, 3, int('m'), int('y'), int('y'), int(usage));
        e->entity = record;
        return id;
    }

    void add_solid(int32_t first, int32_t surface, char usage, int tg_id)
    {
        const int32_t nf[1] = {1}, fids[1] = {first + 1};
        ASSERT_EQ(first, add(BREPSOL, create_bsolid(2400, 1, 1, nf, fids), usage, tg_id));
        face *f = create_face(2100, first, surface, 1, 1, 1);
        ASSERT_NE(f, nullptr);
        f->nedges[0] = 1;
        f->edgeptr[0] = first + 3;
        f->edgecurve[0] = create_pcurve(-1);
        ASSERT_EQ(first + 1, add(FACE, f, 'g'));
        ASSERT_EQ(0, add_colour_attribute(store_.gco_data, first + 1, 100, 4));
    }

    gco_block store_;
};

TEST_P(WrittenSolids, AWrittenSolidGivesBackTheGeometryOnlyItReads)
{
    const written_solid_case &c = GetParam();
    add_solid(0, 2, (c.holds & USED_BY_ANOTHER) ? 'g' : 'n', (c.holds & NOT_WRITTEN) ? -1 : 9);
    ASSERT_EQ(2, add(PSURFACE, create_psurface(-1), (c.holds & SURFACE_STANDALONE) ? 'n' : 'g'));
    const int32_t faces[2] = {1, -1}, ends[2] = {5, 5};
    ASSERT_EQ(3, add(EDGE, create_edge(2200, 4, 1, faces, ends), 'g'));
    const double centre[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(4, add(CONIC, create_conic(200, centre, 5.0, 0.0, 6.283185307179586, frame), 'g'));
    const double at[3] = {5, 0, 0};
    const int32_t edges[1] = {3};
    ASSERT_EQ(5, add(VERTEX, create_vertex(2300, at, 0, 1, edges), 'g'));
    if (c.holds & EDGE_RELATION)
        store_.gco_data[3].relations = create_relations(RELATIONS_ARGS, 1, REL_APPLIES_TO, 'k', 4);
    if (c.holds & IN_GROUP) {
        const int32_t member = 0;
        add(GROUP, create_detail(2701, 1, &member), 'n', 7);
    }
    if (c.holds & GROUP_OF_OTHER) {
        const int32_t member = store_.num_ents + 1;
        add(GROUP, create_detail(2701, 1, &member), 'n', 7);
        add(POINT, create_point(100, 1.0, 2.0, 3.0), 'n', 7);
    }
    if (c.holds & FACE_DATUM) {
        dimension2 *d = create_dimension2(-1);
        d->ndatum = 1;
        d->datum = static_cast<dim2_datum **>(calloc(2, sizeof(dim2_datum *)));
        d->datum[0] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
        d->datum[0]->he_id = 1;
        d->datum[0]->type = 2;
        add(DIMENSION2, d, 'n', 7);
    }
    if (c.holds & SURFACE_SHARED)
        add_solid(store_.num_ents, 2, 'n', 8);
    if (c.holds & CSG_IN_STORE)
        add(CSGSOL, nullptr, 'n', 8);
    if (c.holds & DIMENSION_IN_STORE)
        add(DIMENSION2, create_dimension2(-1), 'n', 8);

    std::vector<char> kept;
    find_kept_records(store_.gco_data, store_.num_ents, &kept);
    std::vector<int32_t> owner;
    find_solid_owners(store_.gco_data, store_.num_ents, &owner);
    EXPECT_EQ(c.released, release_written_solid(store_.gco_data, store_.num_ents, 0, kept, owner) == 1) << c.what;
    for (int id = 1; id <= 5; id++)
        EXPECT_EQ(store_.gco_data[id].entity == nullptr, c.released) << c.what << ", entry " << id;
    // The colour pass still finds the solid's faces and their colour.
    ASSERT_NE(store_.gco_data[0].entity, nullptr);
    for (int id = 0; id <= 5; id++)
        ASSERT_NE(store_.gco_data[id].header, nullptr);
    int32_t kind = 0, value = 0;
    EXPECT_EQ(0, get_colour_attribute(store_.gco_data, 1, &kind, &value));
    EXPECT_EQ(value, 4);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenSolids,
                         ::testing::Values(written_solid_case{"written solid", 0, true},
                                           written_solid_case{"solid not written", NOT_WRITTEN, false},
                                           written_solid_case{"solid used by another", USED_BY_ANOTHER, false},
                                           written_solid_case{"solid in a group", IN_GROUP, false},
                                           written_solid_case{"face measured by a dimension", FACE_DATUM, false},
                                           written_solid_case{"edge with a relation", EDGE_RELATION, false},
                                           written_solid_case{"surface written alone too", SURFACE_STANDALONE, false},
                                           written_solid_case{"surface of two solids", SURFACE_SHARED, false},
                                           written_solid_case{"CSG solid in the store", CSG_IN_STORE, false},
                                           written_solid_case{"dimension in the store", DIMENSION_IN_STORE, false},
                                           written_solid_case{"group of a point in the store", GROUP_OF_OTHER, true}));

}  // namespace
