// Size tolerances of true GD&T on faces of NX bodies: a diameter over one
// face with its lower value negated, over two faces as a radius of half
// the values; a size whose faces already have a feature added to it and
// kept from the dimension pass; a directed size along its 1026 objects; a
// size without faces, or one NX refuses, left to the dimension writer as
// face datums.
#include "tests/nx_write/core/session/writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_topology.h"
#include "gco/store/relations.h"
#include "gco/transforms/gdt_frames.h"
#include "nx_write/drawings/gdt_sizes.h"
#include "nx_write/drawings/tol_features.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"

#include <string>
#include <vector>

namespace {

// Each test starts from a new part holding two bodies, with one FACE record in the store per NX
// face. The tests name faces by their index in `side` and `planes`, so the order in which SetUp
// collects them is part of the contract.
class GdtSizes : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        open_new_part();
        // A 2 x 3 x 4 block and a rod of diameter 10, 8 high, apart (mm).
        double corner[3] = {0, 0, 0}, base[3] = {50, 0, 0}, up[3] = {0, 0, 1};
        char *sizes[3] = {const_cast<char *>("2"), const_cast<char *>("3"), const_cast<char *>("4")};
        tag_t block = NULL_TAG, rod = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
        ASSERT_EQ(0,
                  UF_MODL_create_cyl1(UF_NULLSIGN, base, const_cast<char *>("8"), const_cast<char *>("10"), up, &rod));
        // The block goes first, so planes[0] to planes[5] are its faces and planes[6] and
        // planes[7] are the rod's caps; swapping the two would shift the indices the tests rely
        // on.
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
                // The record has no surface, loops or edges. Its link to the NX face is the tag
                // stored in tg_id, which nx() casts back to tag_t.
                int id = add(FACE, create_face(2100, -1, -1, 0, 0, 1));
                store_.gco_data[id].tg_id = (int32_t)t;
                (type == UF_MODL_CYLINDRICAL_FACE ? side : planes).push_back(id);
            }
            UF_MODL_delete_list(&list);
        }
    }
    // A size record of the code's character with value, upper and lower
    // tolerance, and relations (code, value).
    int add_size(int code, double value, double upper, double lower, const std::vector<std::pair<int, int>> &rels)
    {
        dimension2 *d = create_dimension2(0);
        d->dim_type = 1;
        Gco_char_block2 *b = make_block(0, 0, 0);
        // The code is kept nowhere else in the record: this single character of text is what tells
        // a diameter from a radius or a directed size.
        add_subtext(b, make_subtext(std::string(1, (char)get_gdt_characteristic_char(code))));
        add_block(d, b);
        d->nvals = 1;
        d->value = static_cast<double *>(calloc(1, sizeof(double)));
        d->upper_tol_value = static_cast<double *>(calloc(1, sizeof(double)));
        d->lower_tol_value = static_cast<double *>(calloc(1, sizeof(double)));
        // The lower tolerance goes in as given, a positive 0.1 in these tests, so a negative value
        // read back from NX shows that the writer changed the sign.
        d->value[0] = value, d->upper_tol_value[0] = upper, d->lower_tol_value[0] = lower;
        int id = add(DIMENSION2, d);
        // The list is created even when `rels` is empty, because the tests read a null list after
        // writing as the sign that the record was handed to the dimension writer.
        store_.gco_data[id].relations = create_relations(RELATIONS_EMPTY);
        for (const auto &r : rels) {
            Gco_relation item = {'k', r.first, r.second};
            modify_relations(&store_.gco_data[id].relations, RELATIONS_ADD, &item);
        }
        return id;
    }
    // The size tolerances on the features of a face.
    static std::vector<tag_t> tolerances_on(tag_t face)
    {
        // Collects over all features of the face, so the count alone does not tell one feature
        // with two tolerances from two features with one each. A failed query also gives an empty
        // result, the same as a face without tolerances.
        int n = 0;
        tag_t *features = nullptr;
        std::vector<tag_t> out;
        if (UF_GDT_ask_features_of_face(face, &n, &features) != 0)
            return out;
        for (int i = 0; i < n; i++) {
            int m = 0;
            tag_t *tols = nullptr;
            UF_GDT_ask_tolerances(features[i], &m, &tols);
            // The tags are copied out before the array NX returned is freed.
            out.insert(out.end(), tols, tols + m);
            UF_free(tols);
        }
        UF_free(features);
        return out;
    }
    tag_t nx(int id) const { return (tag_t)store_.gco_data[id].tg_id; }
    std::vector<int> side, planes;
};

// The cases share one part, so each uses faces of its own; on a face used before, the size would
// join the existing feature and the count of one tolerance below would fail.
TEST_F(GdtSizes, SizesLandOnTheirFacesWithTheValuesNxTakes)
{
    ASSERT_EQ(1u, side.size());
    ASSERT_EQ(8u, planes.size());  // six of the block, two caps of the rod
    struct Case {
        const char *what;
        int code;
        std::vector<std::pair<int, int>> rels;
        int size_type;
        double nominal, upper, lower;
        int feature_type;
        int face;  // the face whose feature holds it
    };
    // Each record holds 10 with tolerances 0.1 and 0.1. Over one face the nominal stays 10 and the
    // lower value becomes -0.1; over two faces all three are halved to 5, 0.05 and 0.05, and the
    // lower one keeps its positive sign.
    const Case cases[] = {
        {"a diameter over the rod's side",
         GDT_SIZE_DIAMETER,
         {{1022, side[0]}},
         3,
         10,
         0.1,
         -0.1,
         TOL_FEATURE_EXTERNAL_CYLINDER,
         side[0]},
        {"a diameter over two faces is a radius",
         GDT_SIZE_DIAMETER,
         {{1022, planes[0]}, {1022, planes[1]}},
         2,
         5,
         0.05,
         0.05,
         TOL_FEATURE_PLANE,
         planes[0]},
        {"a radius", GDT_SIZE_RADIUS, {{1022, planes[2]}}, 2, 10, 0.1, -0.1, TOL_FEATURE_PLANE, planes[2]},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int id = add_size(c.code, 10, 0.1, 0.1, c.rels);
        int32_t list[1] = {id};
        // The last argument is the index into `list`. A result of 0 does not prove that NX holds
        // the size, since a refused one returns 0 as well, hence the look at the face itself.
        ASSERT_EQ(0, write_size_tolerance_ug(store_.gco_data, store_.num_ents, list, 0));
        std::vector<tag_t> tols = tolerances_on(nx(c.face));
        ASSERT_EQ(1u, tols.size()) << progress();
        UF_GDT_size_tolerance_t s;
        ASSERT_EQ(0, UF_GDT_ask_size_tolerance(tols[0], &s, nullptr));
        EXPECT_EQ(c.size_type, s.size_type);
        EXPECT_DOUBLE_EQ(c.nominal, s.nominal);
        EXPECT_DOUBLE_EQ(c.upper, s.upper);
        EXPECT_DOUBLE_EQ(c.lower, s.lower);
        UF_GDT_free(UF_GDT_SIZE_RECORD, &s);
        tag_t feature = NULL_TAG;
        ASSERT_EQ(0, UF_GDT_ask_feature_of(tols[0], &feature));
        UF_GDT_feature_parms_t p;
        ASSERT_EQ(0, UF_GDT_ask_feature_parms(feature, &p));
        EXPECT_EQ(c.feature_type, p.feature_type);
        // The feature is named after the store id of its first face, not its NX tag: id 12 gives
        // "#12".
        EXPECT_EQ("#" + std::to_string(c.face), std::string(p.name.name));
        // With two faces the feature counts both, yet its single face group holds one.
        EXPECT_EQ((int)c.rels.size(), p.num_faces);
        ASSERT_EQ(1, p.num_face_groups);
        EXPECT_EQ(1, p.face_groups[0].num_faces);
        // Freed last, as the name and the face groups are read from the record above.
        UF_GDT_free(UF_GDT_FEATURE_RECORD, &p);
        // Written as true GD&T: the dimension pass leaves it alone.
        EXPECT_NE(nullptr, store_.gco_data[id].relations);
    }
}

TEST_F(GdtSizes, AnExistingFeatureTakesTheSizeAndTheRecordIsNotWrittenTwice)
{
    int first = add_size(GDT_SIZE_DIAMETER, 10, 0.1, 0.1, {{1022, side[0]}});
    int second = add_size(GDT_SIZE_DIAMETER, 10, 0.2, 0.2, {{1022, side[0]}});
    int32_t list[2] = {first, second};
    ASSERT_EQ(0, write_size_tolerance_ug(store_.gco_data, store_.num_ents, list, 0));
    // Index 1 picks the second record; the first must already be written so that its feature
    // exists on the face.
    ASSERT_EQ(0, write_size_tolerance_ug(store_.gco_data, store_.num_ents, list, 1));
    EXPECT_EQ(2u, tolerances_on(nx(side[0])).size());
    int n = 0;
    tag_t *features = nullptr;
    ASSERT_EQ(0, UF_GDT_ask_features_of_face(nx(side[0]), &n, &features));
    // One feature with two tolerances shows that the second size joined the first one's feature.
    EXPECT_EQ(1, n);
    UF_free(features);
    EXPECT_NE(std::string::npos, progress().find("Add size tolerance feat_tag ")) << progress();
    EXPECT_NE(nullptr, store_.gco_data[second].relations);
    // No face datums were added, unlike a record left to the dimension writer.
    EXPECT_EQ(0, static_cast<dimension2 *>(store_.gco_data[second].entity)->ndatum);
}

TEST_F(GdtSizes, ADirectedSizeListsItsObjectsAndOnlyFacesJoinTheFeature)
{
    int point = add_point(0, 0, 0);
    // The tag is really that of a block face, so if the point stays out of the feature, it is the
    // store record's type that decides and not the NX object.
    store_.gco_data[point].tg_id = (int32_t)nx(planes[5]);  // any written object
    // The point comes before planes[4] to show that an object which is no face does not end the
    // search for further faces.
    int id = add_size(GDT_SIZE_DIRECTED, 3, 0.1, 0.1, {{1022, planes[3]}, {1026, point}, {1026, planes[4]}});
    int32_t list[1] = {id};
    ASSERT_EQ(0, write_size_tolerance_ug(store_.gco_data, store_.num_ents, list, 0));
    std::vector<tag_t> tols = tolerances_on(nx(planes[3]));
    ASSERT_EQ(1u, tols.size()) << progress();
    UF_GDT_size_tolerance_t s;
    UF_GDT_directed_t d;
    ASSERT_EQ(0, UF_GDT_ask_size_tolerance(tols[0], &s, &d));
    EXPECT_EQ(1, s.size_type);
    EXPECT_EQ(0, d.kind);
    ASSERT_EQ(2, d.num_objects);
    // The objects keep the order of the 1026 relations, and the 1022 face is not among them.
    EXPECT_EQ(nx(planes[5]), d.objects[0]);
    EXPECT_EQ(nx(planes[4]), d.objects[1]);
    EXPECT_DOUBLE_EQ(-0.1, d.size.lower);
    UF_GDT_free(UF_GDT_SIZE_RECORD, &s);
    UF_GDT_free(UF_GDT_DIRECTED_RECORD, &d);
    // The face after the point joined the feature; the point did not.
    tag_t feature = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_ask_feature_of(tols[0], &feature));
    int n = 0;
    tag_t *faces = nullptr;
    ASSERT_EQ(0, UF_GDT_ask_faces(feature, &n, &faces));
    // planes[3] comes from the 1022 relation and planes[4] from the 1026 one; the count must hold
    // before faces[1] is read.
    ASSERT_EQ(2, n);
    EXPECT_EQ(nx(planes[4]), faces[1]);
    UF_free(faces);
}

TEST_F(GdtSizes, ASizeNxCannotTakeBecomesFaceDatumsForTheDimensionWriter)
{
    int point = add_point(0, 0, 0);
    int faceless = add_size(GDT_SIZE_DIAMETER, 10, 0.1, 0.1, {{1022, point}});
    // A rod cap is a valid face, so nothing but the forced error below stops this size.
    int refused = add_size(GDT_SIZE_DIAMETER, 10, 0.1, 0.1, {{1022, planes[6]}});
    int32_t list[2] = {faceless, refused};
    ASSERT_EQ(0, write_size_tolerance_ug(store_.gco_data, store_.num_ents, list, 0));
    // Armed between the two writes so that the failure falls on the second record.
    nx_test_fail_next("UF_GDT_create_size_tolerance", 1002);
    ASSERT_EQ(0, write_size_tolerance_ug(store_.gco_data, store_.num_ents, list, 1));
    for (int id : {faceless, refused}) {
        // The dropped relations mark the record as one for the dimension writer; sizes written as
        // true GD&T keep theirs.
        EXPECT_EQ(nullptr, store_.gco_data[id].relations) << id;
        dimension2 *d = static_cast<dimension2 *>(store_.gco_data[id].entity);
        // One 1022 relation gives one datum, and it has type 9 for the point as well as for the
        // face.
        ASSERT_EQ(1, d->ndatum) << id;
        EXPECT_EQ(9, d->datum[0]->type);
    }
    EXPECT_TRUE(tolerances_on(nx(planes[6])).empty());
    const std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("Create size tolerance for gco id " + std::to_string(faceless))) << log;
    EXPECT_NE(std::string::npos, log.find("ERROR : calling UF_GDT_create/add_size_tolerance")) << log;
}

}  // namespace
