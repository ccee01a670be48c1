// The true GD&T writer over a store of GD&T records on the faces of an NX
// block and rod: a composite position frame of three rows with a datum
// reference per row; a circularity frame on the same face added to the
// same feature with a zone of width; a frame followed by a diameter giving
// a frame and a size tolerance; a decimal comma; rendered records left
// alone; and with drawn annotations asked for, no GD&T object at all.
#include "tests/nx_write/core/session/writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_topology.h"
#include "gco/store/relations.h"
#include "gco/transforms/gdt_frames.h"
#include "nx_write/drawings/true_gdt.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Checks the GD&T writer by a round trip through an NX part. Setup builds two solids and gives the
// store one FACE record per face, with the face's tag in tg_id. A test adds DIMENSION2 records,
// ties them to faces and datums by relations, and runs wr_true_GDT_UG over the whole store. What
// was made is then read back from the faces with the UF_GDT queries. Datum records have to be
// added before the frames that refer to them, because a relation holds the datum's store id.
class TrueGdt : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        open_new_part();
        // The rod has height 8 and diameter 10 about x = 50, so it covers x 45 to 55 and stays
        // clear of the block at x 0 to 2. UF_NULLSIGN keeps the two as separate bodies.
        double corner[3] = {0, 0, 0}, base[3] = {50, 0, 0}, up[3] = {0, 0, 1};
        char *sizes[3] = {const_cast<char *>("2"), const_cast<char *>("3"), const_cast<char *>("4")};
        tag_t block = NULL_TAG, rod = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
        ASSERT_EQ(0,
                  UF_MODL_create_cyl1(UF_NULLSIGN, base, const_cast<char *>("8"), const_cast<char *>("10"), up, &rod));
        // The block comes first, so planes[0] to planes[5] are its six faces, planes[6] and
        // planes[7] are the ends of the rod, and side holds the one cylindrical face. The tests
        // pick faces by these positions.
        for (tag_t f : {block, rod}) {
            tag_t body = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_ask_feat_body(f, &body));
            uf_list_p_t list = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_body_faces(body, &list));
            int n = 0;
            UF_MODL_ask_list_count(list, &n);
            for (int i = 0; i < n; i++) {
                tag_t t = NULL_TAG;
                int type = 0;
                UF_MODL_ask_list_item(list, i, &t);
                UF_MODL_ask_face_type(t, &type);
                int id = add(FACE, create_face(2100, -1, -1, 0, 0, 1));
                store_.gco_data[id].tg_id = (int32_t)t;
                (type == UF_MODL_CYLINDRICAL_FACE ? side : planes).push_back(id);
            }
            UF_MODL_delete_list(&list);
        }
    }
    void TearDown() override
    {
        // The last test sets this variable in the process environment, where it would stay and
        // change what the writer does in tests run afterwards.
        unsetenv("QX_UG_CREATE_NON_ASSOCIATIVE");
        WriterTest::TearDown();
    }
    void relate(int id, const std::vector<std::pair<int, int>> &rels)
    {
        for (const auto &r : rels) {
            if (store_.gco_data[id].relations == nullptr)
                store_.gco_data[id].relations = create_relations(RELATIONS_EMPTY);
            Gco_relation item = {'k', r.first, r.second};
            modify_relations(&store_.gco_data[id].relations, RELATIONS_ADD, &item);
        }
    }
    // A record of dim_type whose blocks each hold sub texts (their
    // characters), with values and relations.
    int add_gdt(int dim_type, const std::vector<std::vector<std::string>> &blocks, const std::vector<double> &values,
                const std::vector<std::pair<int, int>> &rels, const char *tag = nullptr)
    {
        dimension2 *d = create_dimension2(0);
        d->dim_type = dim_type;
        double y = 0;
        for (const auto &cells : blocks) {
            Gco_char_block2 *b = make_block(0, 0, y);
            for (const std::string &c : cells)
                add_subtext(b, make_subtext(c));
            add_block(d, b);
            y -= 5;
        }
        // The count follows the values and not the blocks, so a record can have two blocks and one
        // value. Without values the three arrays are not allocated.
        d->nvals = (int)values.size();
        if (!values.empty()) {
            d->value = static_cast<double *>(calloc(values.size(), sizeof(double)));
            d->upper_tol_value = static_cast<double *>(calloc(values.size(), sizeof(double)));
            d->lower_tol_value = static_cast<double *>(calloc(values.size(), sizeof(double)));
            for (size_t i = 0; i < values.size(); i++)
                d->value[i] = values[i], d->upper_tol_value[i] = 0.1, d->lower_tol_value[i] = 0.1;
        }
        int id = add(DIMENSION2, d, 1, tag);
        // Starting from -1 lets a test see that the writer stored a real tag here, as the datum
        // check tg_id > 0 does.
        store_.gco_data[id].tg_id = -1;
        relate(id, rels);
        return id;
    }
    static std::string ch(int code) { return std::string(1, (char)get_gdt_characteristic_char(code)); }
    std::vector<tag_t> features_of(int face_id)
    {
        int n = 0;
        tag_t *f = nullptr;
        std::vector<tag_t> out;
        if (UF_GDT_ask_features_of_face((tag_t)store_.gco_data[face_id].tg_id, &n, &f) == 0)
            out.assign(f, f + n);
        UF_free(f);
        return out;
    }
    std::vector<tag_t> tolerances_of(tag_t feature)
    {
        int n = 0;
        tag_t *t = nullptr;
        std::vector<tag_t> out;
        if (UF_GDT_ask_tolerances(feature, &n, &t) == 0)
            out.assign(t, t + n);
        UF_free(t);
        return out;
    }
    int gdt_objects()
    {
        int n = 0;
        tag_t part = UF_PART_ask_display_part();
        for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_gdt_type, &t) == 0 && t != NULL_TAG;)
            n++;
        return n;
    }
    std::vector<int> side, planes;
};

TEST_F(TrueGdt, CharacteristicsMapToNxNumbers)
{
    // Entry code - 5001 is the NX number: 5003 gives want[2] = 2 and 5009 gives want[8] = 9. The
    // frame test below meets 2 and 9 again as the characteristics read back from NX.
    const int want[14] = {6, 12, 2, 10, 3, 1, 8, 7, 9, 4, 5, 0, 11, 13};
    for (int code = 5001; code <= 5014; code++)
        EXPECT_EQ(want[code - 5001], map_gdt_characteristic(code)) << code;
    for (int code : {5000, 5015, 5020, 5023, -1})
        EXPECT_EQ(-1, map_gdt_characteristic(code)) << code;
}

TEST_F(TrueGdt, FramesSizesAndDatumsBecomeNxGdtOnTheirFaces)
{
    int a = add_gdt(11, {{"A"}}, {}, {{1022, planes[4]}}, "A");
    int b = add_gdt(11, {{"B"}}, {}, {{1022, planes[5]}}, "B");
    // Three rows of position, each with its datum; the trailing separator
    // is dropped before the rows are read.
    const std::string pos = ch(5009);
    // Relation 1022 names the toleranced face. After it, a 1023 names a datum and the 1024 behind
    // it ends the row, so the three rows refer to A, B and A.
    int composite = add_gdt(10, {{pos}, {pos}, {pos}}, {0.1, 0.2, 0.3},
                            {{1022, side[0]}, {1023, a}, {1024, 1}, {1023, b}, {1024, 1}, {1023, a}, {1024, 1}});
    int round = add_gdt(10, {{ch(5003)}}, {0.05}, {{1022, side[0]}});
    int flat_and_size = add_gdt(10, {{ch(5006)}, {ch(5020)}}, {10}, {{1022, planes[2]}});
    int rendered = add_gdt(10, {{pos}}, {0.1}, {{1022, planes[3]}});
    // Marks the record as rendered, which has to happen before the writer runs. Otherwise it is a
    // normal position frame on a face of its own, so nothing else can explain why it is skipped.
    static_cast<dimension2 *>(store_.gco_data[rendered].entity)->sub_type = 99;

    ASSERT_EQ(0, wr_true_GDT_UG(store_.gco_data, store_.num_ents, UF_PART_ask_display_part()));

    // The rod's side: one feature holding the composite and the circularity.
    std::vector<tag_t> rod = features_of(side[0]);
    ASSERT_EQ(1u, rod.size()) << progress();
    // The tolerances are expected in the order of the records: the composite first, then the
    // circularity frame that was added later.
    std::vector<tag_t> frames = tolerances_of(rod[0]);
    ASSERT_EQ(2u, frames.size()) << progress();
    UF_GDT_fcf_data_t f;
    ASSERT_EQ(0, UF_GDT_ask_fcf_data(frames[0], &f));
    EXPECT_EQ(9, f.characteristic);
    ASSERT_EQ(3, f.num_frames);
    const int datum_of_row[3] = {a, b, a};
    for (int k = 0; k < 3; k++) {
        EXPECT_DOUBLE_EQ(0.1 * (k + 1), f.frames[k].tolerance.value) << k;
        EXPECT_EQ(1, f.frames[k].tolerance.zone_shape) << k;
        ASSERT_NE(nullptr, f.frames[k].primary) << k;
        // The writer put the tag of the datum feature into the datum record's tg_id, so the row
        // must point to that very feature. Rows 0 and 2 share the one for A.
        EXPECT_EQ((tag_t)store_.gco_data[datum_of_row[k]].tg_id, f.frames[k].primary->datum) << k;
        EXPECT_EQ(nullptr, f.frames[k].secondary);
    }
    // The rows' memory has to be released before f is filled again for the second frame, or the
    // pointers to it are lost.
    UF_GDT_free(UF_GDT_FCF_RECORD, &f);
    ASSERT_EQ(0, UF_GDT_ask_fcf_data(frames[1], &f));
    EXPECT_EQ(2, f.characteristic);
    EXPECT_EQ(0, f.frames[0].tolerance.zone_shape);  // circularity: a zone of width on a cylinder
    UF_GDT_free(UF_GDT_FCF_RECORD, &f);
    UF_GDT_feature_parms_t p;
    ASSERT_EQ(0, UF_GDT_ask_feature_parms(rod[0], &p));
    EXPECT_EQ(4, p.feature_type);
    EXPECT_EQ("#" + std::to_string(side[0]), std::string(p.name.name));
    UF_GDT_free(UF_GDT_FEATURE_RECORD, &p);

    // A frame followed by a diameter: one frame and one size tolerance.
    std::vector<tag_t> plate = features_of(planes[2]);
    ASSERT_EQ(1u, plate.size());
    std::vector<tag_t> held = tolerances_of(plate[0]);
    ASSERT_EQ(2u, held.size());
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(held[1], &type, &subtype);
    EXPECT_EQ(UF_gdt_size_tolerance_subtype, subtype);

    // Each datum feature once, although two rows referred to A.
    EXPECT_GT(store_.gco_data[a].tg_id, 0);
    EXPECT_EQ(1u, features_of(planes[4]).size());
    // The rendered record is neither placed, collected nor converted.
    EXPECT_TRUE(features_of(planes[3]).empty());
    // Conversion takes the relations away, as the drawn annotation test shows with a null pointer,
    // so a list that is still here means the record was left alone.
    EXPECT_NE(nullptr, store_.gco_data[rendered].relations);
    (void)composite, (void)round, (void)flat_and_size;
}

TEST_F(TrueGdt, ADecimalCommaSetsTheDecimalPointPreference)
{
    // The value is a double and has no separator of its own, so the comma can be found in the text
    // "0,05" alone.
    add_gdt(10, {{ch(5006), "0,05"}}, {0.05}, {{1022, planes[1]}});
    ASSERT_EQ(0, wr_true_GDT_UG(store_.gco_data, store_.num_ents, UF_PART_ask_display_part()));
    int mpi[100];
    double mpr[70];
    char radius[27], diameter[27];
    ASSERT_EQ(0, UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
    EXPECT_EQ(2, mpi[16]);
}

TEST_F(TrueGdt, DrawnAnnotationsOnlyMakeNoGdtAndLeaveFaceDatums)
{
    struct Case {
        const char *value;
        bool gdt;
    };
    // Case counts in the value: "ON" suppresses the GD&T objects, "on" does not.
    const Case cases[] = {{"GDT", false}, {"ON", false}, {"on", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        setenv("QX_UG_CREATE_NON_ASSOCIATIVE", c.value, 1);
        int frame = add_gdt(10, {{ch(5006)}}, {0.05}, {{1022, planes[0]}});
        // Records of earlier rounds stay in the store and go through the writer again, so the
        // count is taken afresh in each round.
        int before = gdt_objects();
        ASSERT_EQ(0, wr_true_GDT_UG(store_.gco_data, store_.num_ents, UF_PART_ask_display_part()));
        if (c.gdt) {
            EXPECT_GT(gdt_objects(), before);
            continue;
        }
        EXPECT_EQ(before, gdt_objects());
        EXPECT_EQ(nullptr, store_.gco_data[frame].relations);
        dimension2 *d = static_cast<dimension2 *>(store_.gco_data[frame].entity);
        // In place of the relation the record now has one datum entry with the face's store id in
        // he_id. The size is asserted first because the lines below read datum[0].
        ASSERT_EQ(1, d->ndatum);
        EXPECT_EQ(planes[0], d->datum[0]->he_id);
        EXPECT_EQ(9, d->datum[0]->type);
    }
}

}  // namespace
