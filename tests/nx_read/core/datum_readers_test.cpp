// Datum axes and coordinate systems: the stand-alone axis as a STRING of
// its origin and end, its length from size, box or 100; subordinate and
// repeated axes not read; a coordinate system as an ESPACE.
#include "nx_read/core/datum_readers.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/tag_map.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_design.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace {

class NxDatumReaders : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        reset_gco_tag_map();
        ASSERT_EQ(0, expand_gco_block(&store_, 50));
    }
    tag_t first(int type)
    {
        tag_t t = NULL_TAG;
        UF_MODL_ask_object(type, 0, &t);
        return t;
    }
    const double *axis_points(int id) { return static_cast<string *>(store_.gco_data[id].entity)->sections[0].points; }
};

TEST_F(NxDatumReaders, AStandAloneAxisBecomesAStringOfItsLength)
{
    nxb_object axis;
    axis.type = 196, axis.values = {1, 2, 3, 1, 2, 13}, axis.layer = 40, axis.blank = 1;
    make_part("axis.prt", 1, {axis});
    open_part("axis.prt");
    tag_t t = first(UF_datum_axis_type);
    struct length_case {
        const char *failing[2];
        double expected_z;
    } cases[] = {
        {{nullptr, nullptr}, 13},                                       // its size, 10
        {{"UF_MODL_ask_daxis_size", nullptr}, 13},                      // the box diagonal, 10
        {{"UF_MODL_ask_daxis_size", "UF_MODL_ask_bounding_box"}, 103},  // 100
    };
    for (const length_case &c : cases) {
        SCOPED_TRACE(c.expected_z);
        reset_gco_tag_map();
        for (const char *call : c.failing)
            if (call)
                nx_test_fail_next(call, NX_ERR_NOT_SUPPORTED);
        int count = store_.num_ents;
        ASSERT_EQ(0, RD_datum_axis_UG(t, 40, store_.gco_data, &store_.num_ents));
        ASSERT_EQ(count + 1, store_.num_ents);
        const gco_data &e = store_.gco_data[count];
        EXPECT_EQ((int32_t)t, e.he_id);
        ASSERT_NE(nullptr, e.header);
        EXPECT_EQ(STRING, e.header->entity_type);
        EXPECT_EQ(40, e.header->layer_number);
        EXPECT_EQ('n', e.header->visible);
        EXPECT_EQ(std::vector<double>({1, 2, 3, 1, 2, c.expected_z}),
                  std::vector<double>(axis_points(count), axis_points(count) + 6));
        char *type = get_csys_type_attribute(store_.gco_data, count);
        EXPECT_STREQ("Axis", type);
        free(type);
        // Once read, the same axis is not read again.
        EXPECT_EQ(-1, RD_datum_axis_UG(t, 40, store_.gco_data, &store_.num_ents));
        EXPECT_EQ(count + 1, store_.num_ents);
        store_.gco_data[count].he_id = -1;  // erased: the next case reads it again
    }
    EXPECT_TRUE(logged("INFO : Datum Axis already processed at gco id 0\n"));
    EXPECT_TRUE(logged("INFO : Datum Axis Length = 10.000000\n"));
}

TEST_F(NxDatumReaders, AnAxisOfAnotherFeatureIsNotRead)
{
    nxb_object axis;
    axis.type = 196, axis.values = {0, 0, 0, 5, 0, 0};
    make_part("sub.prt", 1, {axis});
    open_part("sub.prt");
    tag_t t = first(UF_datum_axis_type);
    tag_t feature = NULL_TAG;
    ASSERT_EQ(0, nx_test_create_feature("DATUM_CSYS", 1, &t, &feature));
    EXPECT_EQ(-1, RD_datum_axis_UG(t, 1, store_.gco_data, &store_.num_ents));
    EXPECT_EQ(0, store_.num_ents);
    EXPECT_TRUE(logged("INFO : Subordinate Datum Axis - NOT processed\n"));
}

TEST_F(NxDatumReaders, CoordinateSystemsBecomeEspacesInTheirOwnUnits)
{
    const std::vector<double> turned = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    nxb_object named, plain;
    named.type = 45, named.values = {10, 20, 30}, named.matrix = turned, named.name = "CS1";
    plain.type = 45, plain.values = {1, 2, 3};
    make_part("csys.prt", 2, {named, plain});
    open_part("csys.prt");
    component_units_factor = 25.4;  // no conversion for coordinate systems
    translator_options.units_factor = 1.0;
    tag_t t = NULL_TAG;
    std::vector<espace *> spaces;
    while (UF_MODL_ask_object(UF_coordinate_system_type, 0, &t) == 0 && t != NULL_TAG) {
        gco_data &e = store_.gco_data[store_.num_ents];
        ASSERT_EQ(0, RD_csys_UG(t, &e));
        spaces.push_back(static_cast<espace *>(e.entity));
        store_.gco_data[store_.num_ents].header = create_entity_header(HEADER_TYPE, ESPACE);
        store_.gco_data[store_.num_ents].he_id = (int32_t)t;
        store_.num_ents++;
    }
    component_units_factor = 0.0;
    ASSERT_EQ(2u, spaces.size());
    EXPECT_STREQ("CS1", spaces[0]->name);
    EXPECT_STREQ("", spaces[1]->name);
    EXPECT_EQ(20.0, spaces[0]->offset[1]);
    EXPECT_EQ(1.0, spaces[0]->scale[2]);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(turned[i], spaces[0]->mapping[i / 3][i % 3]) << i;
    // An object that is neither a b-surface nor a plane is no surface.
    int gco_type = 0, nx_type = 0;
    const char *label = "";
    gco_data spare = {-1, -1, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(-1, RD_surface_UG(first(UF_coordinate_system_type), &spare, &gco_type, &label, &nx_type));
    EXPECT_EQ(UF_coordinate_system_type, nx_type);
    EXPECT_TRUE(logged("Error - unsupported surface type 45\n"));
}

}  // namespace
