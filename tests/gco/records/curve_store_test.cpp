// Curve and text records inside a store: the prints by entry type, and a
// store holding one entity of every such kind copied and released whole.
#include "gco/reports/curve_prints.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_text.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"

#include "tests/gco/capture_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Fills a store with one record of each of six curve and text kinds, then checks copying, release,
// the content test and the printed reports. fill_curves builds the records and add_entity hangs
// each on a new entry with its own header, so ids follow the order of the calls: 0 point, 1 conic,
// 2 string, 3 text, 4 pcurve, 5 composite. The print tests address entries by these ids, so a
// reordering of fill_curves changes what they look at. The identity matrix here is the orientation
// given to the conic.
const double k_identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Hooks a finished record onto a new entry and returns its id. The entry is looked up after
// add_gco_entry, so the reference points into the array as it stands after the addition. The
// record pointer is stored as it is, not copied, so the caller must not free it.
int32_t add_entity(gco_block *store, int type, void *record)
{
    int32_t id = add_gco_entry(store);
    gco_data &e = store->gco_data[id];
    e.he_id = id;
    e.header = create_entity_header(601, type);
    e.entity = record;
    return id;
}

// One entity of each curve and text kind, each in a non-default mode.
void fill_curves(gco_block *store)
{
    const double centre[3] = {1, 2, 0};
    // Three poles of four numbers, x, y, z and weight: (0, 0, 0), (1, 1, 0) and (2, 0, 0), each
    // with weight 1.
    const double poles[12] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1};
    const double six[6] = {0, 0, 0, 2, 0, 0};
    const int32_t ids[2] = {1, 2}, dirs[2] = {1, 1}, cont[2] = {0, 0};
    add_entity(store, POINT, create_point(100, 1.0, 2.0, 3.0));
    add_entity(store, CONIC, create_conic(200, centre, 2.0, 0.0, 3.141592653589793, k_identity));
    // The same two points serve both sections of the string, which is why its print shows an
    // identical pair twice.
    add_entity(store, STRING, create_string(303, six, 301, 2, six, 304));
    text *t = create_text(500, 1, 0.0, 0.0, 0.0, 'l', 'b', 0, 'n', 4.0, 1.0, 0.0, 2.5, 0.0, 1.5, 0.0, 0, "SIMPLEX");
    // The text gets one line with one character by hand. nchars must match the length of
    // gco_chars, as the array carries no size of its own.
    t->string = static_cast<text_line *>(calloc(1, sizeof(text_line)));
    t->string[0].nchars = 1;
    t->string[0].gco_chars = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
    t->string[0].gco_chars[0] = 'Q';
    add_entity(store, TEXT, t);
    pcurve *c = create_pcurve(700, 2, 3, poles);
    // A non-zero origin makes the difference between stored and placed poles visible: the pole (1,
    // 1, 0) is printed as (1, 6, 0).
    c->origin[1] = 5;
    add_entity(store, PCURVE, c);
    // The members 1 and 2 are the ids of the conic and the string added above.
    add_entity(store, COMP_CRV, create_comp_crv(3700, 2, ids, dirs, cont, 0, 0.01));
}

}  // namespace

TEST(CurveStore, EveryKindCopiesPrintsAlikeAndReleases)
{
    gco_block store;
    init_gco_block(&store, 1);
    fill_curves(&store);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < store.num_ents; i++)
        ids.push_back(i);
    gco_block copy;
    init_gco_block(&copy, 1);
    ASSERT_EQ(copy_gco_entity_list(store.gco_data, ids.data(), (int)ids.size(), &copy, store.num_ents), 0);
    ASSERT_EQ(copy.num_ents, store.num_ents);
    std::vector<std::string> printed;
    for (int32_t i = 0; i < store.num_ents; i++) {
        // Different record pointers show that the copy does not simply refer to the records of the
        // source.
        EXPECT_NE(copy.gco_data[i].entity, store.gco_data[i].entity);
        // The source has to be printed now, because it is released before the copy is printed.
        printed.push_back(capture_info([&] { print_gco_data(&store.gco_data[i]); }));
        // Guards the later comparison: two empty prints would also be equal.
        EXPECT_GT(printed.back().size(), 100u) << i;
    }
    // Released before the copy is read, so that data still shared between the two stores would be
    // gone when the copy is printed.
    free_gco_block(&store);
    for (int32_t i = 0; i < copy.num_ents; i++)
        EXPECT_EQ(capture_info([&] { print_gco_data(&copy.gco_data[i]); }), printed[i]) << i;
    for (int32_t i = 0; i < copy.num_ents; i++) {
        // Releasing a single entity must also clear its pointer. free_gco_block then runs over
        // entries that no longer hold a record.
        free_gco_entity(copy.gco_data, i);
        EXPECT_EQ(copy.gco_data[i].entity, nullptr) << i;
    }
    free_gco_block(&copy);
}

TEST(CurveStore, ContentTestByKind)
{
    conic *c = create_conic(0);
    string *s = create_string(0);
    pcurve *p = create_pcurve(0);
    text *t = nullptr;
    point *pt = create_point(0);
    // A result of 0 is given for the conic, string and pcurve created with 0 and for the null text
    // pointer. A point created with 0 already gives -1, so the kinds do not share one rule.
    EXPECT_EQ(check_null_structure(CONIC, &c), 0);
    EXPECT_EQ(check_null_structure(STRING, &s), 0);
    EXPECT_EQ(check_null_structure(PCURVE, &p), 0);
    EXPECT_EQ(check_null_structure(TEXT, &t), 0);
    EXPECT_EQ(check_null_structure(POINT, &pt), -1);
    // The variables are used again for new records, so the first ones must be freed here or their
    // pointers would be lost.
    free_conic(&c);
    free_string(&s);
    free_pcurve(&p);
    c = create_conic(-1);
    s = create_string(-1);
    p = create_pcurve(-1);
    t = create_text(0);
    // Created with -1, the same three kinds now give -1, and so does a text once it exists at all,
    // even when created with 0.
    EXPECT_EQ(check_null_structure(CONIC, &c), -1);
    EXPECT_EQ(check_null_structure(STRING, &s), -1);
    EXPECT_EQ(check_null_structure(PCURVE, &p), -1);
    EXPECT_EQ(check_null_structure(TEXT, &t), -1);
    free_conic(&c);
    free_string(&s);
    free_pcurve(&p);
    free_text(&t);
    free_point(&pt);
}

TEST(CurveStore, CurvePrintsByEntryType)
{
    gco_block store;
    init_gco_block(&store, 1);
    fill_curves(&store);
    // print_gco_curve: the record printer of conics, strings and pcurves only.
    for (int32_t i = 0; i < store.num_ents; i++) {
        // The expected text comes from the print function registered for the kind, so the test
        // follows the record format and checks only which types are passed on.
        std::string out = capture_info([&] { print_gco_curve(store.gco_data, i); });
        int type = store.gco_data[i].header->entity_type;
        if (type == CONIC || type == STRING || type == PCURVE)
            EXPECT_EQ(out, capture_info([&] { gco_kind(type)->print(store.gco_data[i].entity); }));
        else
            EXPECT_EQ(out, "") << i;
    }
    // A half circle of radius 2 about (1, 2, 0): five points, no closing line.
    std::string conic_points = capture_info([&] { print_curve_points(store.gco_data, 1); });
    // The points lie at 0, 9, 90, 171 and 180 degrees, that is at 0, 0.05, 0.5, 0.95 and 1 of the
    // range. For 9 degrees: x = 1 + 2 * cos 9 = 2.975376681 and y = 2 + 2 * sin 9 = 2.312868930.
    EXPECT_EQ(conic_points,
              "----------- GCO CONIC EVALUATED POINTS ------------\n"
              "     X 3.000000000 Y 2.000000000 Z 0.000000000,\n"
              "     X 2.975376681 Y 2.312868930 Z 0.000000000,\n"
              "     X 1.000000000 Y 4.000000000 Z 0.000000000,\n"
              "     X -0.975376681 Y 2.312868930 Z 0.000000000,\n"
              "     X -1.000000000 Y 2.000000000 Z 0.000000000,\n");
    EXPECT_EQ(capture_info([&] { print_curve_points(store.gco_data, 2); }),
              "----------- GCO STRING CONTROL POINTS   -----------\n"
              "     X 0.000000000 Y 0.000000000 Z 0.000000000,\n"
              "     X 2.000000000 Y 0.000000000 Z 0.000000000,\n"
              " \n"
              "     X 0.000000000 Y 0.000000000 Z 0.000000000,\n"
              "     X 2.000000000 Y 0.000000000 Z 0.000000000,\n"
              " \n"
              "---------------------- END ---------------------------\n");
    // Control points placed at the pcurve's origin (0, 5, 0).
    EXPECT_EQ(capture_info([&] { print_curve_points(store.gco_data, 4); }),
              "----------- GCO PCURVE CONTROL POINTS   -----------\n"
              "     X 0.000000000 Y 5.000000000 Z 0.000000000,\n"
              "     X 1.000000000 Y 6.000000000 Z 0.000000000,\n"
              "     X 2.000000000 Y 5.000000000 Z 0.000000000,\n"
              " \n"
              "---------------------- END ---------------------------\n");
    // Entry 0 is the point, which has no curve points and prints nothing, not even a heading.
    EXPECT_EQ(capture_info([&] { print_curve_points(store.gco_data, 0); }), "");
    free_gco_block(&store);
}
