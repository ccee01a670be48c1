// Mapping files and the store changes of the writer before NX starts:
// layer maps, the scale to millimetres and empty details.
#include <cstdlib>
#include <fstream>

#include "gco/store/attributes.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_drawing.h"
#include "nx_write/core/detail_passes.h"
#include "nx_write/core/finishing_steps.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "gco/records/rec_ditto.h"
#include "nx_write/core/mapping_files.h"
#include "nx_write/core/store_preparation.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "writer_fixture.h"

TEST_F(WriterTest, LayerMapFileMovesEntitiesToTheirMappedLayers)
{
    std::string map = part("layers.map");
    {
        std::ofstream out(map);
        out << "# input output\n5 7\n300 5\n5 300\n  6 9\n6 8\n";
    }
    scoped_env v("QX_LAY_MAP_FILE", map);
    add_point(1, 1, 1, 5);
    add_point(2, 2, 2, 6);
    add_point(3, 3, 3, 12);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    auto objects = read_back(part());
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].layer, 7);
    EXPECT_EQ(objects[1].layer, 8);  // the later line for layer 6 wins
    EXPECT_EQ(objects[2].layer, 12);
}

TEST_F(WriterTest, MissingLayerMapFileIsReportedAndMapsNothing)
{
    scoped_env v("QX_LAY_MAP_FILE", part("none.map"));
    add_point(1, 1, 1, 5);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_EQ(read_back(part())[0].layer, 5);
    EXPECT_NE(
        progress().find("Layer number mapping file '" + part("none.map") + "' does not exist or is not accessible\n"),
        std::string::npos);
    EXPECT_TRUE(writer_maps.layer_map_file.empty());
}

TEST_F(WriterTest, LayerWidthIsUsedForItsLayerOnlyAndTheDefaultComesBack)
{
    std::string map = part("widths.map");
    {
        std::ofstream(map) << "5 1\n12 3\n";
    }
    scoped_env v("QX_LAY_THICK_MAP_FILE", map);
    add_point(1, 1, 1, 5);
    add_point(2, 2, 2, 6);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_EQ(writer_maps.layer_width_map[12], 3);
    EXPECT_STREQ(width_code_name(3), "Original");
    auto objects = read_back(part());
    ASSERT_EQ(objects.size(), 2u);
    UF_OBJ_disp_props_t thick = {}, plain = {};
    ASSERT_EQ(UF_OBJ_ask_display_properties(objects[0].tag, &thick), 0);
    ASSERT_EQ(UF_OBJ_ask_display_properties(objects[1].tag, &plain), 0);
    EXPECT_EQ(thick.line_width, 1);
    EXPECT_NE(plain.line_width, 1);
}

TEST_F(WriterTest, ModelInMetresIsScaledToMillimetres)
{
    translator_options.units_factor = 1000;
    add_point(1, -2, 0.5, 3, "P");
    double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    add_line(a, b);
    ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0);
    EXPECT_EQ(translator_options.units_factor, 1.0);
    EXPECT_NE(progress().find("INFO : Scaling GCO data to millimetres\n"), std::string::npos);
    auto objects = read_back(part());
    ASSERT_EQ(objects.size(), 2u);
    double xyz[3];
    ASSERT_EQ(UF_CURVE_ask_point_data(objects[0].tag, xyz), 0);
    EXPECT_DOUBLE_EQ(xyz[0], 1000);
    EXPECT_DOUBLE_EQ(xyz[1], -2000);
    EXPECT_DOUBLE_EQ(xyz[2], 500);
    UF_CURVE_line_t line = {};
    ASSERT_EQ(UF_CURVE_ask_line_data(objects[1].tag, &line), 0);
    EXPECT_DOUBLE_EQ(line.end_point[0], 1000);
    int units = 0;
    ASSERT_EQ(UF_PART_ask_units(UF_PART_ask_display_part(), &units), 0);
    EXPECT_EQ(units, UF_PART_METRIC);
}

TEST_F(WriterTest, EmptyDetailsGetAPointAndADittoEach)
{
    for (int k = 0; k < 2; k++) {
        int id = add(DETAIL, create_detail(2700, 0, nullptr));
        store_.gco_data[id].header->usage = 'g';
    }
    int before = store_.num_ents;
    ASSERT_EQ(complete_empty_details(&store_), 0);
    ASSERT_EQ(store_.num_ents, before + 4);
    const int kinds[4] = {POINT, DITTO, POINT, DITTO};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(store_.gco_data[before + k].header->entity_type, kinds[k]) << k;
    const detail *d = (const detail *)store_.gco_data[0].entity;
    ASSERT_EQ(d->num_ents, 1);
    EXPECT_EQ(d->ents[0], before);
    EXPECT_EQ(store_.gco_data[0].header->usage, 'n');
    const ditto *placed = (const ditto *)store_.gco_data[before + 1].entity;
    EXPECT_EQ(placed->detail_id, 0);
    EXPECT_EQ(placed->matrix[3][0], 0.0);
    EXPECT_EQ(placed->matrix[0][0], 1.0);
}

TEST_F(WriterTest, LayerStatusOfTheFirstEntryIsAppliedOnlyWith256Values)
{
    for (int count : {256, 255}) {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        int first = add_point(1, 2, 3, 4);
        std::vector<int32_t> values((size_t)count, 0);
        values[2] = 1;  // layer 3: the work layer
        values[4] = 1;  // layer 5: active
        ASSERT_EQ(add_int_arr_attribute(store_.gco_data, first, 20150422, "LAYERS", count, values.data()), 0);
        ASSERT_EQ(put_UG_gco_block(part().c_str(), &store_), 0) << count;
        read_back(part());
        int work = 0, five = 0, seven = 0;
        UF_LAYER_ask_work_layer(&work);
        UF_LAYER_ask_status(5, &five);
        UF_LAYER_ask_status(7, &seven);
        if (count == 256) {
            EXPECT_EQ(work, 3);
            EXPECT_EQ(five, UF_LAYER_ACTIVE_LAYER);
            EXPECT_EQ(seven, UF_LAYER_INACTIVE_LAYER);
        } else {
            EXPECT_NE(seven, UF_LAYER_INACTIVE_LAYER);
        }
    }
}

TEST_F(WriterTest, DimensionTextSizesAreScaled)
{
    dimension2 *dim = create_dimension2(-1);
    dim->ntext = 1;
    dim->text = (Gco_char_block2 **)calloc(1, sizeof(Gco_char_block2 *));
    dim->text[0] = create_dim2_text(0);
    dim->text[0]->nstxt = 1;
    dim->text[0]->stxt = (dim2_subtext **)calloc(1, sizeof(dim2_subtext *));
    dim->text[0]->stxt[0] = create_dim2_subtext(0);
    dim->text[0]->stxt[0]->params.height = 2.5;
    dim->text[0]->stxt[0]->params.width = 2.0;
    add(DIMENSION2, dim);
    EXPECT_EQ(scale_dim_text(&store_, 1.5), 0);
    EXPECT_DOUBLE_EQ(dim->text[0]->stxt[0]->params.height, 3.75);
    EXPECT_DOUBLE_EQ(dim->text[0]->stxt[0]->params.width, 3.0);
}

TEST_F(WriterTest, LeafGeometryRoomIsHadUpFrontUnlessNoallocIsSet)
{
    for (bool noalloc : {false, true}) {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        do
            add_point(0, 0, 0);
        while (store_.num_ents < store_.capacity);
        nx_writer.first = 0;
        nx_writer.last = store_.num_ents;
        if (noalloc)
            setenv("QXL_NOALLOC", "1", 1);
        EXPECT_EQ(leaf_geometry_rounds(&store_, 5), 0);
        unsetenv("QXL_NOALLOC");
        if (noalloc)
            EXPECT_EQ(store_.capacity, store_.num_ents);
        else
            EXPECT_GE(store_.capacity, store_.num_ents + 5);
    }
    std::string log = progress();
    EXPECT_NE(log.find("<WARNING> - additional memory may need to be allocated\n"), std::string::npos);
    EXPECT_NE(log.find("Success - potential memory reqmts to support 'leaf_geom'\n"), std::string::npos);
    EXPECT_NE(log.find("<WARNING> - QXL_NOALLOC set - no upfront memory allocated\n"), std::string::npos);
}

TEST_F(WriterTest, DrawingFrameGrowsOnlyWhenBothOriginValuesAreSet)
{
    struct {
        const char *origin;
        double grow_x, grow_y;
    } cases[] = {{"0 5", 0, 0}, {"10 5", 20, 10}, {"10", 0, 0}};
    for (auto &c : cases) {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        drawing *d = create_drawing(-1);
        d->extents.max_extent.x = 100;
        d->extents.max_extent.y = 50;
        add(DRAWING, d);
        scoped_env origin("QX_SET_DRAW_ORIGIN", c.origin);
        scoped_env adjust("QX_ADJUST_DRAW_FRAME", "2");
        set_drawing_origin(&store_);
        EXPECT_DOUBLE_EQ(d->extents.max_extent.x, 100 + c.grow_x) << c.origin;
        EXPECT_DOUBLE_EQ(d->extents.max_extent.y, 50 + c.grow_y) << c.origin;
    }
}
