// The model views of an assembly read as a new user reads them: a view
// hiding a component keeps its ditto's bit clear, an exploded view is
// marked and each ditto it shows gets its exploded position once (checked
// against Open CASCADE's transform of the same motion); exploded
// positions in the ditto layout; the PMI items linked to the views that
// show them.
#include "nx_read/core/model_view_steps.h"
#include "nx_read/core/nx_reader.h"
#include "nx_read/views/view_dep_ents.h"
#include "nx_read/views/view_visibility.h"

#include "gco/records/rec_ditto.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/transforms/drawing_views.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/nx_read/nx_read_fixture.h"
#include "tests/support/nx/nx_views_assembly_example.h"
#include "tests/support/nx/nx_views_example.h"

#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

std::string tag_of(gco_block &s, int i)
{
    char text[256] = "";
    copy_tag_attribute(s.gco_data, i, text, sizeof text);
    return text;
}

std::string view_name(gco_block &s, int i)
{
    return ((const view_3d *)s.gco_data[i].entity)->name;
}

// The "QX_ATTR_EXPLODED" rows of an entry: view name, then 12 numbers.
std::vector<std::vector<std::string>> exploded_rows(gco_block &s, int id)
{
    std::vector<std::vector<std::string>> rows;
    const attributes *a = s.gco_data[id].attributes;
    for (int k = 0; a != nullptr && k < a->count; k++)
        if (a->items[k].code == 20160805) {
            std::vector<std::string> row;
            for (int j = 0; j < a->items[k].count; j++)
                row.push_back(a->items[k].values[j].t ? a->items[k].values[j].t : "");
            rows.push_back(row);
        }
    return rows;
}

// The 12 numbers of a ditto-layout transform from Open CASCADE's.
std::vector<double> occ_layout(const gp_Trsf &t)
{
    std::vector<double> v;
    for (int c = 1; c <= 4; c++)
        for (int r = 1; r <= 3; r++)
            v.push_back(t.Value(r, c));
    return v;
}

void expect_layout(const std::vector<std::string> &row, const std::vector<double> &want)
{
    ASSERT_EQ(13u, row.size());
    for (int i = 0; i < 12; i++)
        EXPECT_NEAR(want[i], std::atof(row[i + 1].c_str()), 1e-6) << i;  // "%f": six decimals, mm
}

class ViewsOfAnAssembly : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, nxb_build_views_assembly_example(path("top_views.prt").c_str(), nullptr));
        nx_test_reset();
        translator_options.read_views = 1;
        translator_options.print_vismask = 1;
        translator_options.read_exploded_views = 1;
    }
    int read() { return read_nx_part(path("top_views.prt").c_str(), &store_, path("o.model").c_str()); }
    std::map<std::string, int> views()
    {
        std::map<std::string, int> got;
        for (int i = 0; i < store_.num_ents; i++)
            if (store_.gco_data[i].header && store_.gco_data[i].header->entity_type == VIEW_3D &&
                store_.gco_data[i].header->usage == 'n')
                got[view_name(store_, i)] = i;
        return got;
    }
    int top_ditto(const std::string &name)
    {
        for (int i = 0; i < store_.num_ents; i++)
            if (store_.gco_data[i].header && store_.gco_data[i].header->entity_type == DITTO &&
                store_.gco_data[i].header->usage == 'n' && tag_of(store_, i) == name)
                return i;
        return -1;
    }
};

TEST_F(ViewsOfAnAssembly, AHiddenSubKeepsItsBitClearAndTheLiftedSubItsExplodedPosition)
{
    EXPECT_GE(read(), 1);
    EXPECT_EQ(0, translator_options.read_status) << progress();
    std::map<std::string, int> v = views();
    ASSERT_EQ(1u, v.count("HIDE"));
    ASSERT_EQ(1u, v.count("EXPLODED"));
    int sub1 = top_ditto("SUB_1"), sub2 = top_ditto("SUB_2");
    ASSERT_GT(sub1, 0);
    ASSERT_GT(sub2, 0);
    const attributes *hide = store_.gco_data[v["HIDE"]].attributes;
    ASSERT_NE(nullptr, find_attribute_item(store_.gco_data, v["HIDE"], 1, 0, 2)) << progress();
    EXPECT_TRUE(is_ent_erased_in_view(hide, sub2)) << "the turned sub is hidden";
    EXPECT_FALSE(is_ent_erased_in_view(hide, sub1));
    EXPECT_EQ(VIEW_VIS_HIDDEN, get_3d_view_vis_state(store_.num_ents, store_.gco_data, sub2, v["HIDE"]));
    EXPECT_TRUE(logged("View ent vis bitmask (nbits = ")) << progress();
    EXPECT_TRUE(logged("for view " + std::to_string(v["HIDE"]) + " 'HIDE'"));

    char *type = get_text_attribute_by_code(store_.gco_data, v["EXPLODED"], 30312);
    EXPECT_STREQ("Exploded", type);
    std::free(type);
    EXPECT_EQ(nullptr, get_text_attribute_by_code(store_.gco_data, v["HIDE"], 30312)) << "no explosion there";

    gp_Trsf lifted;
    lifted.SetTranslation(gp_Vec(0, 0, 50));
    std::vector<std::vector<std::string>> rows = exploded_rows(store_, sub1);
    ASSERT_EQ(1u, rows.size()) << progress();
    EXPECT_EQ("EXPLODED", rows[0][0]);
    expect_layout(rows[0], occ_layout(lifted));
    // Every ditto has at most one position in the one exploded view.
    for (int i = 0; i < store_.num_ents; i++)
        if (store_.gco_data[i].header && store_.gco_data[i].header->entity_type == DITTO) {
            EXPECT_LE(exploded_rows(store_, i).size(), 1u) << tag_of(store_, i);
        }
}

class ExplodedPositions : public NxReadTest {};

// An exploded position in the ditto layout: the rotation's columns, then
// the translation; the identity is not moved.
TEST_F(ExplodedPositions, ColumnsThenTranslationAndTheIdentityIsNotMoved)
{
    nxb_views_example ex;
    ASSERT_EQ(0, nxb_build_views_example(path("v.prt").c_str(), &ex));
    ASSERT_EQ(0, reserve_gco_entries(&store_, 2));
    int v = add_gco_entry(&store_), d = add_gco_entry(&store_);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    store_.gco_data[v].header = create_entity_header(HEADER_FIELDS, VIEW_3D, 0, 'm', 'y', 'y', 'n');
    store_.gco_data[v].entity =
        create_view_3d(3403, "MyView", o, x, y, 0, 1.0, 0, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0.0, 0.0);
    store_.gco_data[v].he_id = (int32_t)ex.my_view;
    store_.gco_data[d].header = create_entity_header(HEADER_FIELDS, DITTO, 1, 'm', 'y', 'y', 'n');
    store_.gco_data[d].entity = create_ditto(0);
    store_.gco_data[d].he_id = (int32_t)ex.bolt_b;
    tag_t occ_b = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, ex.bolt_b);
    ASSERT_EQ(0, apply_exploded_transform(store_.gco_data, v, d, ex.explosion, "BOLT_B", occ_b));
    gp_Trsf turn, move;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 2);
    move.SetTranslation(gp_Vec(-50, 0, 40));
    std::vector<std::vector<std::string>> rows = exploded_rows(store_, d);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("MyView", rows[0][0]);
    expect_layout(rows[0], occ_layout(move * turn));
    EXPECT_EQ("0.000000", rows[0][1]);
    EXPECT_EQ("1.000000", rows[0][2]) << "first column (0, 1, 0)";
    EXPECT_EQ("-1.000000", rows[0][4]) << "second column (-1, 0, 0)";
    EXPECT_EQ(1, is_exploded_position_moved(ex.explosion, occ_b));

    // A fresh explosion leaves each component where the assembly puts it:
    // BOLT_A at (50, 0, 0) is moved off the identity, a component at the
    // origin would not be; a component the explosion cannot give is not.
    tag_t fresh = NULL_TAG;
    ASSERT_EQ(0, UF_ASSEM_create_explosion(ex.part, "Fresh", &fresh));
    EXPECT_EQ(1, is_exploded_position_moved(fresh, UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, ex.bolt_a)));
    EXPECT_EQ(0, is_exploded_position_moved(fresh, ex.layer12_line));
    // Only a DITTO takes the attribute.
    EXPECT_NE(0, apply_exploded_transform(store_.gco_data, v, v, ex.explosion, "", occ_b));
}

class ViewDependentPmi : public NxReadTest {
protected:
    // A part of a note on layer 1 and one on layer 12 beside the standard
    // views; the store holds an entry for each note.
    void make(bool with_notes)
    {
        ASSERT_EQ(0, UF_initialize());
        ASSERT_EQ(0, UF_PART_new(path("pmi.prt").c_str(), 1, &part_));
        double at[3] = {0, 0, 0};
        char line1[] = "A", *text[] = {line1};
        if (with_notes) {
            ASSERT_EQ(0, UF_DRF_create_note(1, text, at, 0, &note_));
            at[0] = 30;
            ASSERT_EQ(0, UF_DRF_create_note(1, text, at, 0, &note12_));
            ASSERT_EQ(0, UF_OBJ_set_layer(note12_, 12));
        }
        ASSERT_EQ(0, reserve_gco_entries(&store_, 3));
        add(POINT, 1, 1);
        if (with_notes) {
            dim_ = add(DIMENSION2, (int32_t)note_, 1);
            dim12_ = add(DIMENSION2, (int32_t)note12_, 12);
        }
    }
    int add(int type, int32_t he_id, int layer)
    {
        int id = add_gco_entry(&store_);
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', 'y', 'n');
        store_.gco_data[id].he_id = he_id;
        return id;
    }
    int links(int id)
    {
        int n = 0;
        const attributes *a = store_.gco_data[id].attributes;
        for (int k = 0; a != nullptr && k < a->count; k++)
            n += a->items[k].code == 30301;
        return n;
    }
    int view_of(const char *name)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(0, UF_VIEW_ask_tag_of_view_name(name, &t));
        int id = -1;
        find_gco_by_he_id(t, store_.gco_data, store_.num_ents, VIEW_3D, 0, &id);
        return id;
    }
    tag_t part_ = NULL_TAG, note_ = NULL_TAG, note12_ = NULL_TAG;
    int dim_ = -1, dim12_ = -1;
};

// A note every view shows is linked to each view entry, both ways, once;
// the one on a layer Top's recorded layers hide gets state 0 there and no
// link.
TEST_F(ViewDependentPmi, ANoteIsLinkedToEachViewShowingItOnce)
{
    make(true);
    int first_view = store_.num_ents;
    ASSERT_EQ(0, read_3d_views(part_, &store_));
    ASSERT_GT(store_.num_ents, first_view);
    int top = view_of("Top");
    ASSERT_GT(top, 0);
    int32_t mask[256];
    for (int &m : mask)
        m = 1;
    mask[11] = 0;
    ASSERT_EQ(0, add_int_arr_attribute(store_.gco_data, top, 20141222, "QX_GCO_VIEW_3D_LAYMASK", 256, mask));
    for (int run = 0; run < 2; run++)
        ASSERT_EQ(0, check_view_dependent_pmi(part_, &store_, 0)) << progress();
    int views = 0;
    for (int i = first_view; i < store_.num_ents; i++)
        if (store_.gco_data[i].header->entity_type == VIEW_3D) {
            views++;
            EXPECT_EQ(-2, find_int_attribute_value(store_.gco_data, dim_, 30301, i)) << view_name(store_, i);
            EXPECT_EQ(-2, find_int_attribute_value(store_.gco_data, i, 30301, dim_));
        }
    EXPECT_EQ(views, links(dim_)) << "one link per view, a second run adds none";
    EXPECT_EQ(0, find_int_attribute_value(store_.gco_data, dim12_, 30301, top));
    EXPECT_EQ(0, find_int_attribute_value(store_.gco_data, top, 30301, dim12_));
    EXPECT_EQ(VIEW_VIS_HIDDEN, get_3d_view_vis_state(store_.num_ents, store_.gco_data, dim12_, top));
    EXPECT_EQ(views - 1, links(dim12_));
}

TEST_F(ViewDependentPmi, APartWithoutPmiReturnsAtOnce)
{
    make(false);
    ASSERT_EQ(0, read_3d_views(part_, &store_));
    size_t before = progress().size();
    ASSERT_EQ(0, check_view_dependent_pmi(part_, &store_, 0));
    std::string after = progress().substr(before);
    EXPECT_NE(std::string::npos, after.find("INFO : Checking view dependent pmi in 3D views"));
    EXPECT_EQ(std::string::npos, after.find("INFO : Cycling 3D views")) << after;
}

}  // namespace
