// Part-level data on the DESIGN item: version and default view once,
// expressions as text attributes, layer categories, the GD&T standard, the
// layer mask, and the mass properties of details and dittos.
#include "nx_read/core/part_data.h"
#include "nx_read/core/reader_state.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "tests/platform/kernel_fixture.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>

namespace {

// Fills a small item store by hand and checks the attributes and mass properties that the
// part-level functions put on its items. Item 0 is the DESIGN item from set-up, which carries the
// data of the part; further items are appended by the helpers, which return the index that details
// and dittos use to refer to them. NX input comes from part files made of nxb_object rows and
// opened before the function under test runs. Attributes stay on an item for the whole test, so
// the order of the calls decides what a later call finds there.
class NxPartData : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        // add() does not look for room itself, so a test that needs more items has to raise this
        // number.
        ASSERT_EQ(0, expand_gco_block(&store_, 20));
        add(DESIGN, nullptr);
    }
    // The returned id is the index in the store, while he_id is one higher. Usage 'g' is given to
    // items that belong to another one; an item left at 'n' counts as free-standing in the
    // whole-store calculation.
    int add(int type, void *record, char usage = 'n')
    {
        int id = store_.num_ents++;
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 0, 'm', 'y', 'y', usage);
        store_.gco_data[id].entity = record;
        store_.gco_data[id].he_id = id + 1;
        return id;
    }
    // A B-rep item with its properties, an empty record standing for it.
    int solid(double volume, double area, double x, double y, double z)
    {
        int id = add(BREPSOL, nullptr, 'g');
        // This order holds for every MPROPS value in these tests: volume, area, then the centre as
        // x, y, z.
        const double v[5] = {volume, area, x, y, z};
        add_double_arr_attribute(store_.gco_data, id, ATTR_MPROPS, "MPROPS", 5, v);
        return id;
    }
    // The ids are copied into memory of the record's own, so a temporary list can be passed;
    // calloc leaves the other fields zero.
    int detail_of(const std::vector<int> &members)
    {
        detail *d = static_cast<detail *>(calloc(1, sizeof(detail)));
        d->ent_type = DETAIL;
        d->num_ents = (int)members.size();
        d->ents = static_cast<int32_t *>(malloc(members.size() * sizeof(int32_t)));
        for (size_t i = 0; i < members.size(); i++)
            d->ents[i] = members[i];
        return add(DETAIL, d, 'g');
    }
    // The twelve numbers are four rows of three: the first three rows turn, the last one shifts.
    // rows[9] to rows[11] thus land in matrix[3]. The new ditto has usage 'n' until a test makes
    // it a member.
    int ditto_of(int detail_id, double scale, const double rows[12])
    {
        ditto *d = static_cast<ditto *>(calloc(1, sizeof(ditto)));
        d->ent_type = DITTO;
        d->detail_id = detail_id;
        d->scale = scale;
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 3; c++)
                d->matrix[r][c] = rows[3 * r + c];
        return add(DITTO, d);
    }
    std::string text_of(int id, int code)
    {
        char *t = get_text_attribute_by_code(store_.gco_data, id, code);
        // A std::string must not be built from a null pointer, so a missing attribute gets a text
        // that shows up in the failure message.
        std::string s = t ? t : "<none>";
        free(t);
        return s;
    }
    int int_of(int id, int code)
    {
        int32_t *v = nullptr;
        int n = get_int_attribute_by_code(store_.gco_data, id, code, &v);
        // -999 stands for "no such attribute"; v is then still null, which free() accepts.
        int value = n >= 1 ? v[0] : -999;
        free(v);
        return value;
    }
};

TEST_F(NxPartData, VersionAndDefaultViewAreAddedOnce)
{
    EXPECT_EQ(0, add_version_attribute(store_.gco_data, 0, "27.1.001"));
    // The second version is refused with -2 and the first text stays.
    EXPECT_EQ(-2, add_version_attribute(store_.gco_data, 0, "other"));
    EXPECT_EQ("27.1.001", text_of(0, 33300002));
    // Here 1 means added and 0 means that the item has a default view already; a null name gives
    // -1. Name and number both remain those of "Top".
    EXPECT_EQ(1, add_def_view_attributes("Top", 4711, store_.gco_data, 0));
    EXPECT_EQ(0, add_def_view_attributes("Front", 4712, store_.gco_data, 0));
    EXPECT_EQ(-1, add_def_view_attributes(nullptr, 4712, store_.gco_data, 0));
    EXPECT_EQ("Top", text_of(0, 20150213));
    EXPECT_EQ(4711, int_of(0, 20150216));
}

TEST_F(NxPartData, ExpressionsCategoriesStandardAndLayers)
{
    // The expressions are split at '=' into name and value, and "kept" meets a name that is
    // already on the item. The first category uses the lowest and the highest layer, the second
    // has no layers at all.
    std::vector<nxb_object> rows(5);
    rows[0].type = NXB_EXPRESSION, rows[0].name = "p1=25.4";
    rows[1].type = NXB_EXPRESSION, rows[1].name = "len=p1*2";
    rows[2].type = NXB_EXPRESSION, rows[2].name = "kept=1";
    rows[3].type = UF_layer_category_type, rows[3].name = "EDGES", rows[3].layers = {1, 256};
    rows[4].type = UF_layer_category_type, rows[4].name = "NONE";
    make_part("data.prt", 1, rows);
    tag_t part = open_part("data.prt");
    // A name the item has already is not added again.
    add_text_attribute_k_u(store_.gco_data, 0, 0, "kept", "old", ATTR_UNKNOWN);
    int added = 0;
    ASSERT_EQ(0, get_nx_part_expressions(store_.gco_data, 0, part, &added));
    EXPECT_EQ(2, added);
    const attributes *list = store_.gco_data[0].attributes;
    // "kept" was there before, so the two new ones follow it at positions 1 and 2.
    ASSERT_EQ(3, list->count);
    EXPECT_STREQ("p1", list->items[1].name);
    EXPECT_STREQ("25.4", list->items[1].values[0].t);
    EXPECT_EQ('u', list->items[1].flag);
    EXPECT_STREQ("len", list->items[2].name);
    EXPECT_STREQ("p1*2", list->items[2].values[0].t);
    EXPECT_TRUE(logged("INFO : EXPRESSION : string = 'p1=25.4' exp_name = 'p1', exp_val_str = '25.4'\n"));

    ASSERT_EQ(0, RD_layer_categories_UG(store_.gco_data, 0, part, &added));
    // The count is set anew by each call: adding to the 2 from the expressions would have given 4.
    // The category without layers is counted too.
    EXPECT_EQ(2, added);
    // Fetched again, because adding items can move the list in memory.
    list = store_.gco_data[0].attributes;
    const Gco_attribute &cat = list->items[3];
    EXPECT_EQ(20309, cat.code);
    EXPECT_EQ('k', cat.flag);
    EXPECT_STREQ("EDGES", cat.name);
    // A category holds one flag per layer, with layer n at index n - 1: layers 1 and 256 set the
    // flags 0 and 255.
    ASSERT_EQ(256, cat.count);
    for (int i = 0; i < 256; i++)
        EXPECT_EQ(i == 0 || i == 255 ? 1 : 0, cat.values[i].i) << i;

    struct standard_case {
        // An NX code without a counterpart, 4 here, still returns 0 but adds nothing, which int_of
        // shows as -999.
        int nx, expected;
    } standards[] = {{1, 5303}, {2, 5301}, {3, 5302}, {4, -999}};
    for (const standard_case &c : standards) {
        // A new item for each row, so that the value of an earlier row cannot be taken for this
        // one.
        int id = add(DESIGN, nullptr);
        ASSERT_EQ(0, UF_GDT_set_tolerancing_standard(part, c.nx));
        EXPECT_EQ(0, add_gdt_standard_attribute(part, store_.gco_data, id));
        EXPECT_EQ(c.expected, int_of(id, 120906)) << c.nx;
    }
    nx_test_fail_next("UF_GDT_ask_tolerancing_standard", NX_ERR_BAD_TAG);
    EXPECT_EQ(-1, add_gdt_standard_attribute(part, store_.gco_data, 0));

    ASSERT_EQ(0, UF_LAYER_set_status(3, UF_LAYER_REFERENCE_LAYER));
    ASSERT_EQ(0, UF_LAYER_set_status(4, UF_LAYER_INACTIVE_LAYER));
    EXPECT_EQ(0, RD_layer_status_UG(store_.gco_data, 0, part));
    // The second call finds the mask in place and answers 1 instead of adding another.
    EXPECT_EQ(1, RD_layer_status_UG(store_.gco_data, 0, part));
    int32_t *mask = nullptr;
    ASSERT_EQ(256, get_int_attribute_by_code(store_.gco_data, 0, 20150422, &mask));
    // Index 2 is layer 3: a reference layer counts as on. Layer 4 is inactive and off, and layer
    // 5, whose status was not touched, is on.
    EXPECT_EQ(1, mask[2]);
    EXPECT_EQ(0, mask[3]);
    EXPECT_EQ(1, mask[4]);
    free(mask);
    int other = add(POINT, nullptr);
    int values[2] = {1, 1};
    EXPECT_EQ(-1, add_part_laymask_attribute(store_.gco_data, other, 2, values));
}

TEST_F(NxPartData, DittosPlaceTheirDetailsProperties)
{
    // Volume 10, area 6 and centre (1, 0, 0) are the base of the numbers below.
    int s1 = solid(10, 6, 1, 0, 0);
    int base = detail_of({s1});
    const double shifted_a[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 100, 0, 0};
    const double shifted_b[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 200, 0};
    // Two dittos of one detail: twice its volume, the mean of the centres.
    int a = ditto_of(base, 1.0, shifted_a), b = ditto_of(base, 1.0, shifted_b);
    for (int id : {a, b})
        store_.gco_data[id].header->usage = 'g';
    int top = detail_of({a, b});
    const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    double v[5] = {0, 0, 0, 0, 0};
    // The centres land at (101, 0, 0) and (1, 200, 0). With equal volumes their mean is (51, 100,
    // 0), and the volumes and areas add up to 20 and 12.
    calc_detail_valprops(store_.gco_data, top, v, 2, identity);
    EXPECT_DOUBLE_EQ(20, v[0]);
    EXPECT_DOUBLE_EQ(12, v[1]);
    EXPECT_DOUBLE_EQ(51, v[2]);
    EXPECT_DOUBLE_EQ(100, v[3]);

    // A ditto of scale 2, turned a quarter about z: eight times the volume,
    // four times the area, the centre scaled and turned by its rotation.
    const double turned[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 5, 5};
    int big = ditto_of(base, 2.0, turned);
    for (int mode : {1, 2}) {
        // The array still holds the results of the call before, so these values also show that the
        // function replaces them and does not add to them. Volume 10 times 2 cubed is 80, area 6
        // times 2 squared is 24.
        calc_ditto_valprops(store_.gco_data, big, v, mode, identity);
        EXPECT_DOUBLE_EQ(80, v[0]);
        EXPECT_DOUBLE_EQ(24, v[1]);
        EXPECT_DOUBLE_EQ(5, v[2]);  // (1, 0, 0) 2 R = (0, 2, 0), + (5, 5, 5)
        EXPECT_DOUBLE_EQ(7, v[3]);
        EXPECT_DOUBLE_EQ(5, v[4]);
    }
    // The whole store: the free-standing ditto only (solids and the other
    // dittos are members).
    calc_top_level_valprops(store_.gco_data, store_.num_ents, v);
    EXPECT_DOUBLE_EQ(80, v[0]);

    // A detail's own properties with its dittos' added.
    const double own[5] = {4, 1, 0, 0, 0}, placed[5] = {4, 1, 1, 1, 1};
    add_double_arr_attribute(store_.gco_data, top, ATTR_MPROPS, "MPROPS", 5, own);
    // Only the first ditto gets properties; the second has none and adds nothing. The centre (1,
    // 1, 1) is given before placement, and the shift by 100 takes its x to 101.
    add_double_arr_attribute(store_.gco_data, a, ATTR_MPROPS, "MPROPS", 5, placed);
    add_ditto_props_to_detail(store_.gco_data, top);
    Gco_attribute *m = find_attribute_item(store_.gco_data, top, ATTR_MPROPS, 'd', 5);
    ASSERT_NE(nullptr, m);
    EXPECT_DOUBLE_EQ(8, m->values[0].d);
    EXPECT_DOUBLE_EQ(2, m->values[1].d);
    EXPECT_DOUBLE_EQ(50.5, m->values[2].d);  // (0 + 101) / 2
}

// The part's solid body (a cylinder of radius 1.5 m and height 2 m in a
// millimetre part) gives the item its MPROPS; a part without bodies gives
// none, and an object that is no body is refused by NX.
TEST_F(NxPartData, MassPropertiesOfThePartsSolids)
{
    int body = kt::cylinder_solid(1.5, 2).body, ifail = 0;
    std::string xmt = path("cylinder.xmt_txt");
    ASSERT_EQ(0, kernel_transmit(xmt.c_str(), 1, &body));
    // The body is needed only in the file, which the part row below names.
    DELENT(&body, &ifail);
    nxb_object row;
    row.type = UF_solid_type;
    row.text = xmt;
    make_part("mass.prt", 1, {nxr_point(0, 0, 0), row});
    tag_t part = open_part("mass.prt");
    // Set to a known level, so the check after the call can tell whether it was put back.
    g_run_log.progress_debug_enabled = 0;
    int before = 0;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t; t = UF_OBJ_cycle_all(part, t))
        before++;
    EXPECT_EQ(0, RD_valprops_UG(part, store_.gco_data, 0, -1, nullptr));
    EXPECT_EQ(0, g_run_log.progress_debug_enabled);  // the level comes back
    Gco_attribute *m = find_attribute_item(store_.gco_data, 0, ATTR_MPROPS, 'd', 5);
    ASSERT_NE(nullptr, m);
    const double pi = 3.14159265358979323846;
    // The volume is pi * 1.5 * 1.5 * 2 = 4.5 pi cubic metres, times 1e9 for cubic millimetres. The
    // area is 6 pi for the side plus 4.5 pi for the two ends, times 1e6. The tolerance is
    // relative, one millionth of each value.
    EXPECT_NEAR(4.5 * pi * 1e9, m->values[0].d, 1e-6 * 4.5 * pi * 1e9);
    EXPECT_NEAR(10.5 * pi * 1e6, m->values[1].d, 1e-6 * 10.5 * pi * 1e6);
    // The centre lies at half the height of 2 m, in millimetres.
    EXPECT_NEAR(1000, m->values[4].d, 1e-6);
    int after = 0;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t; t = UF_OBJ_cycle_all(part, t))
        after++;
    EXPECT_EQ(before, after);  // the absolute WCS made for NX went again
    // NX asked for the properties of an object that is no body refuses it.
    translator_options.read_status = 0;
    tag_t some = UF_OBJ_cycle_all(part, NULL_TAG);
    // The NX error reaches the caller three ways: a result other than 0, a log line naming the NX
    // call, and a read status of 1.
    EXPECT_NE(0, apply_mprops_ug(store_.gco_data, 0, 1, &some));
    EXPECT_TRUE(logged("ERROR : UF_MODL_ask_mass_props_3d - The object is of the wrong type for this operation\n"));
    EXPECT_EQ(1, translator_options.read_status);
}

}  // namespace
