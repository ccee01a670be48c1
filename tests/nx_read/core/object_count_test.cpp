// Object enumeration and counting: the filter by kind, show state and
// layer; the store types; the weights; the walk order, each pair once.
#include "nx_read/core/object_count.h"
#include "nx_read/core/reader_state.h"
#include "tests/nx_read/nx_read_fixture.h"

#include "gco/store/entity_header.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <vector>

namespace {

class NxObjectCount : public NxReadTest {};

TEST_F(NxObjectCount, FilterByKindShowStateAndLayer)
{
    make_part("filter.prt", 1, {nxr_point(0, 0, 0)});
    open_part("filter.prt");
    tag_t point = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_object(UF_point_type, 0, &point));
    translator_option_state *o = &translator_options;
    struct filter_case {
        const char *what;
        int type;
        int show;
        int noshow;
        int mask_entry;  // entity_mask entry switched off, -1 none
        int read_datum_axis;
        int layer_value;  // layer_mask value of layer 5
        int expected;
    } cases[] = {
        {"point shown", 2, 1, 0, -1, 0, 1, 1},
        {"point of a masked kind", 2, 1, 0, 1, 0, 1, 0},
        {"blanked line, noshow off", 3, 0, 0, -1, 0, 1, 0},
        {"blanked line, noshow on", 3, 0, 1, -1, 0, 1, 1},
        {"blanked GD&T kept", 251, 0, 0, -1, 0, 1, 1},
        {"arc", 5, 1, 0, 3, 0, 1, 0},
        {"conic", 6, 1, 0, 4, 0, 1, 0},
        {"spline", 9, 1, 0, 5, 0, 1, 0},
        {"plane by the surface entry", 46, 1, 0, 6, 0, 1, 0},
        {"b-surface read", 43, 1, 0, -1, 0, 1, 1},
        {"b-surface by the surface entry", 43, 1, 0, 6, 0, 1, 0},
        {"blanked b-surface, noshow off", 43, 0, 0, -1, 0, 1, 0},
        {"csys by the axis entry", 45, 1, 0, 10, 0, 1, 0},
        {"datum axis without read_datum_axis", 196, 1, 0, -1, 0, 1, 0},
        {"datum axis with read_datum_axis", 196, 1, 0, -1, 1, 1, 1},
        {"datum axis, axis entry off", 196, 1, 0, 10, 1, 1, 0},
        {"dimension", 26, 1, 0, 24, 0, 1, 0},
        {"drafting aid by the text entry", 25, 1, 0, 26, 0, 1, 0},
        {"component", 63, 1, 0, -1, 0, 1, 1},
        {"an unknown type", 99, 1, 0, -1, 0, 1, 0},
        {"layer not read", 2, 1, 0, -1, 0, 0, 0},
        {"point on a layer only a view shows", 2, 1, 0, -1, 0, 2, 0},
        {"note on a layer only a view shows", 25, 1, 0, -1, 0, 2, 1},
        {"PMI on a layer only a view shows", 158, 1, 0, -1, 0, 2, 1},
        {"another layer value passes through", 2, 1, 0, -1, 0, 7, 7},
    };
    for (const filter_case &c : cases) {
        SCOPED_TRACE(c.what);
        set_default_translator_options();
        o->noshow = c.noshow;
        o->read_datum_axis = c.read_datum_axis;
        if (c.mask_entry >= 0)
            o->entity_mask[c.mask_entry] = 0;
        o->layer_mask[5] = c.layer_value;
        int type = c.type, layer = 5, show = c.show;
        EXPECT_EQ(c.expected, filter_ug_entity(point, &type, &layer, &show));
        EXPECT_EQ(c.type, type);
    }
    // Layers outside 1 to 1024 take no layer mask.
    set_default_translator_options();
    o->layer_mask[0] = 0;
    int type = 2, layer = 0, show = 1;
    EXPECT_EQ(1, filter_ug_entity(point, &type, &layer, &show));
    // A body NX cannot type: read by the solid entry, else as faces.
    struct body_case {
        int solid, face, expected, type;
    } bodies[] = {{1, 1, 1, 70}, {0, 1, 1, 201}, {0, 0, 0, 70}};
    for (const body_case &b : bodies) {
        set_default_translator_options();
        o->entity_mask[8] = b.solid;
        o->entity_mask[7] = b.face;
        type = 70, layer = 1, show = 1;
        EXPECT_EQ(b.expected, filter_ug_entity(point, &type, &layer, &show));
        EXPECT_EQ(b.type, type);
    }
}

TEST_F(NxObjectCount, StoreTypesAndWeights)
{
    const int map[][2] = {{2, POINT},     {3, STRING},      {196, STRING},    {5, CONIC},        {6, CONIC},
                          {9, PCURVE},    {25, DIMENSION2}, {26, DIMENSION2}, {151, DIMENSION2}, {158, DIMENSION2},
                          {45, ESPACE},   {46, PLANE},      {197, PLANE},     {63, DITTO},       {70, BREPSOL},
                          {139, FCETSOL}, {12, -1},         {43, -1}};
    for (const auto &m : map)
        EXPECT_EQ(m[1], map_ug_type_to_gco(m[0])) << m[0];
    translator_options.use_fsol2 = 1;
    EXPECT_EQ(FSOL2, map_ug_type_to_gco(139));

    const int weights[][4] = {{3, 0, 1, 151}, {3, 11, 1, 451}, {3, 11, 4, 604}, {3, 5, 1, 151}, {0, 0, 1, 1}};
    for (const auto &w : weights)
        EXPECT_EQ(w[3], body_weight_ug(w[0], w[1], w[2])) << w[0] << " " << w[1] << " " << w[2];
    // Through the stand-in, which has no bodies and no bounded surfaces: a
    // plane-like object weighs 12 x 4 + 9, a body NX cannot count nothing.
    make_part("weights.prt", 1, {nxr_point(0, 0, 0)});
    open_part("weights.prt");
    tag_t point = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_ask_object(UF_point_type, 0, &point));
    EXPECT_EQ(57, estimate_boundary_entries_ug(point));
    EXPECT_EQ(0, estimate_body_entries_ug(point));
}

TEST_F(NxObjectCount, TheWalkHandsOutEachObjectOnceInPairOrder)
{
    nxb_object axis;
    axis.type = 196;
    axis.values = {0, 0, 0, 0, 0, 1};
    nxb_object axis2 = axis;
    axis2.values = {1, 0, 0, 1, 0, 1};
    nxb_object blanked = nxr_line({0, 0, 0, 1, 1, 1});
    blanked.blank = 1;
    make_part("walk.prt", 1,
              {axis, nxr_line({0, 0, 0, 1, 0, 0}), nxr_point(1, 2, 3), axis2, blanked, nxr_point(4, 5, 6)});
    open_part("walk.prt");
    ug_type_position = 0;
    std::vector<std::pair<int, int>> seen;
    tag_t previous = NULL_TAG;
    for (int guard = 0; guard < 50; guard++) {
        tag_t tag;
        int type, subtype, layer, show, end, error;
        next_entity_ug(previous, &tag, &type, &subtype, &layer, &show, &end, &error);
        EXPECT_EQ(0, error);
        if (end)
            break;
        seen.push_back({type, show});
        previous = tag;
    }
    // Points, then lines (the blanked one not shown), then each datum axis
    // once, at the end of the list.
    std::vector<std::pair<int, int>> expected = {{2, 1}, {2, 1}, {3, 1}, {3, 0}, {196, 1}, {196, 1}};
    EXPECT_EQ(expected, seen);
    EXPECT_EQ(0, ug_type_position);

    // The count: the blanked line is left out, the datum axes only with
    // read_datum_axis; each listed object weighs 1.
    for (int datum : {0, 1}) {
        translator_options.read_datum_axis = datum;
        tag_t *list = nullptr;
        int listed = 0, solids = 0;
        int count = count_ents_ug(&list, &listed, &solids);
        EXPECT_EQ(datum ? 5 : 3, count);
        EXPECT_EQ(count, listed);
        EXPECT_EQ(0, solids);
        free(list);
    }
}

// A trimmed sheet holds its loop curves; a part with one, saved and opened
// again, lists only its free curves, not the curves of the loop, whether
// the curves the sheet was trimmed with were kept or deleted. The sheet is
// listed as its sheet body, its B-surface not on its own; a loop that
// crosses itself bounds no face, and that B-surface is named as not read.
TEST_F(NxObjectCount, ATrimmedSheetIsListedAsItsSheetBodyAndItsCurvesNotAsFreeCurves)
{
    struct trim_case {
        const char *what;
        bool keep_originals;
        bool crossed;
        int lines, bodies;
    } cases[] = {
        {"originals deleted", false, false, 1, 1},
        {"originals kept", true, false, 5, 1},
        {"a loop crossing itself", false, true, 1, 0},
    };
    for (const trim_case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = std::string("trim_") + std::to_string(&c - cases) + ".prt";
        make_part(file, 1, {nxr_line({20, 0, 0, 30, 0, 0})});
        open_part(file);
        // The plane z = 0 over [0, 10] x [0, 10], trimmed to a square (or a
        // bow tie over its corners).
        const double knots[4] = {0, 0, 1, 1};
        const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
        tag_t sheet = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_bsurf(2, 2, 2, 2, knots, knots, poles, &sheet, nullptr, nullptr));
        const double square[4][2] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}}, bow[4][2] = {{2, 2}, {8, 8}, {8, 2}, {2, 8}};
        const double(*corners)[2] = c.crossed ? bow : square;
        std::vector<tag_t> loop;
        for (int i = 0; i < 4; i++) {
            const double *a = corners[i], *b = corners[(i + 1) % 4];
            UF_CURVE_line_t l = {{a[0], a[1], 0}, {b[0], b[1], 0}};
            tag_t t = NULL_TAG;
            ASSERT_EQ(0, UF_CURVE_create_line(&l, &t));
            loop.push_back(t);
        }
        const double tolerance = 0.001;
        const int flag = 1, loops = 1, per_loop[1] = {4}, types[1] = {1}, directions[4] = {1, 1, 1, 1};
        int status = -1;
        uf5409(&sheet, &tolerance, &flag, &loops, per_loop, types, loop.data(), directions, &status);
        ASSERT_EQ(0, status);
        if (!c.keep_originals) {
            for (tag_t t : loop)
                ASSERT_EQ(0, UF_OBJ_delete_object(t));
        }
        ASSERT_EQ(0, UF_PART_save());
        ASSERT_EQ(0, UF_PART_close_all());
        open_part(file);
        ug_type_position = 0;
        translator_options.read_status = 0;
        tag_t *list = nullptr;
        int listed = 0, solids = 0;
        count_ents_ug(&list, &listed, &solids);
        int lines = 0, bodies = 0, surfaces = 0;
        for (int i = 0; i < listed; i++) {
            int type = 0, subtype = 0;
            ASSERT_EQ(0, UF_OBJ_ask_type_and_subtype(list[i], &type, &subtype));
            lines += type == UF_line_type;
            bodies += type == UF_solid_type;
            surfaces += type == UF_bsurface_type;
        }
        free(list);
        // The free line, and the kept originals, which are curves of their own.
        EXPECT_EQ(c.lines, lines);
        EXPECT_EQ(c.bodies, bodies);
        EXPECT_EQ(0, surfaces);
        // Tags are per session: the reopened part's B-surface has its own.
        const std::string named =
            " has no sheet body (its loops bound no face on it) - not read, as it would lose "
            "its trim";
        EXPECT_EQ(c.crossed, logged(named)) << progress();
        EXPECT_EQ(c.crossed ? 1 : 0, translator_options.read_status);
        EXPECT_FALSE(logged("not built yet"));
        ASSERT_EQ(0, UF_PART_close_all());
    }
}

TEST_F(NxObjectCount, EveryPairOfTheWalkIsDistinct)
{
    EXPECT_EQ(87, ug_type_count);
    for (int i = 0; i < ug_type_count; i++)
        for (int j = i + 1; j < ug_type_count; j++)
            EXPECT_FALSE(ug_type_list[i].type == ug_type_list[j].type &&
                         ug_type_list[i].subtype == ug_type_list[j].subtype)
                << i << " " << j;
}

}  // namespace
