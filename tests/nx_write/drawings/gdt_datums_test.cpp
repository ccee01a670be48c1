// Datum identifiers, multiple datums and datum targets of true GD&T on
// the faces of an NX block: one identifier however often it is asked for,
// added to a feature that already covers its faces, typed by its face's
// store surface; an instance unless the record says none; "A-B" of a
// group; targets numbered by the digits of their labels at their points,
// and a target NX refuses named in the log.
#include "tests/nx_write/core/session/writer_fixture.h"
#include "tests/nx_write/dimensions/dim2_fixture.h"

#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/relations.h"
#include "gco/transforms/gdt_frames.h"
#include "nx_write/drawings/gdt_datums.h"
#include "nx_write/drawings/tol_features.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Fixture for datum tests. It puts a real NX block in a fresh part and gives the store one FACE
// record for each block face, already carrying that face's NX tag, so the writers under test
// resolve faces as if the body had been written earlier.
class GdtDatums : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        open_new_part();
        double corner[3] = {0, 0, 0};
        // The sizes go to NX as expression strings through a non-const parameter, hence the casts.
        // The block spans 0 to 2 in x, 0 to 3 in y and 0 to 4 in z, so the points the tests place
        // at z = 4 lie at its top.
        char *sizes[3] = {const_cast<char *>("2"), const_cast<char *>("3"), const_cast<char *>("4")};
        tag_t block = NULL_TAG, body = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block));
        ASSERT_EQ(0, UF_MODL_ask_feat_body(block, &body));
        const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        plane_id = add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
        // Four poles of x, y, z and weight 1 make a 2 by 2 net of degree 1 both ways. It is a flat
        // unit square, yet stored as a PSURFACE, so it differs from the plane by record type and
        // not by shape.
        const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
        net_id = add(PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0));
        uf_list_p_t list = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_body_faces(body, &list));
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        for (int i = 0; i < n; i++) {
            tag_t t = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &t);
            // Store surfaces alternate by list position: 0, 2, 4 refer to the plane and 1, 3, 5 to
            // the net. They need not match the geometry of the NX face whose tag the record
            // carries; the tests rely only on this parity.
            int id = add(FACE, create_face(2100, -1, i % 2 ? net_id : plane_id, 0, 0, 1));
            store_.gco_data[id].tg_id = (int32_t)t;
            faces.push_back(id);
        }
        UF_MODL_delete_list(&list);
    }
    void TearDown() override
    {
        // The environment outlives a test case, so the variable is cleared here, where it also
        // happens after a failed ASSERT; otherwise later tests in the process would inherit the
        // setting.
        unsetenv("QX_CREATE_DISPLAY_INSTANCE");
        WriterTest::TearDown();
    }
    void relate(int id, int code, int value)
    {
        // The relation list is created on first use, so a record can be related several times and
        // each call adds to the same list.
        if (store_.gco_data[id].relations == nullptr)
            store_.gco_data[id].relations = create_relations(RELATIONS_EMPTY);
        Gco_relation r = {'k', code, value};
        modify_relations(&store_.gco_data[id].relations, RELATIONS_ADD, &r);
    }
    // A DIMENSION2 of dim_type and sub_type with one text block holding
    // `text`, its TAG the same text, and datums of these ids.
    int add_dim2(int dim_type, int sub_type, const std::string &text, const std::vector<int> &datums = {})
    {
        dimension2 *d = create_dimension2(0);
        d->dim_type = dim_type;
        d->sub_type = sub_type;
        Gco_char_block2 *b = make_block(0, 1, 1, 4);
        add_subtext(b, make_subtext(text));
        add_block(d, b);
        d->ndatum = (int)datums.size();
        // One entry more than needed is allocated, so an empty list still yields a real array with
        // one null slot. The instance test fills that slot later, on a datum made without ids.
        d->datum = static_cast<dim2_datum **>(calloc(datums.size() + 1, sizeof(dim2_datum *)));
        for (size_t i = 0; i < datums.size(); i++) {
            d->datum[i] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
            d->datum[i]->he_id = datums[i];
            d->datum[i]->type = 2;
        }
        return add(DIMENSION2, d, 1, text.c_str());
    }
    // A datum feature on the faces.
    int add_datum(const std::string &label, const std::vector<int> &on, int sub_type = 0)
    {
        // In these tests dim_type 11 marks a datum feature and 12 a datum target. A datum points
        // to its faces by relation 1022 and to its targets by relation 1027; with an empty face
        // list no 1022 relation is made at all.
        int id = add_dim2(11, sub_type, label);
        for (int f : on)
            relate(id, 1022, f);
        return id;
    }
    static int instances(tag_t part)
    {
        int n = 0;
        // The cycle starts from NULL_TAG and NX hands back NULL_TAG after the last object. An
        // error code ends the loop too, so the count is then what was found so far.
        for (tag_t t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part, UF_tol_feature_instance_type, &t) == 0 && t != NULL_TAG;)
            n++;
        return n;
    }
    int plane_id = -1, net_id = -1;
    std::vector<int> faces;  // even places on the plane, odd on the net
};

TEST_F(GdtDatums, ADatumIsWrittenOnceAndTypedByItsFacesStoreSurface)
{
    int a = add_datum("A", {faces[0]}), b = add_datum("B", {faces[1]}), none = add_datum("N", {});
    int first = write_datum_identifier_ug(store_.gco_data, store_.num_ents, a);
    ASSERT_GT(first, 0) << progress();
    // The second request must give the same tag and log that it was already there. The query on
    // the face below confirms that two calls left a single feature.
    EXPECT_EQ(first, write_datum_identifier_ug(store_.gco_data, store_.num_ents, a));
    EXPECT_NE(std::string::npos, progress().find("DEBUG - Already got it\n"));
    int n = 0;
    tag_t *features = nullptr;
    ASSERT_EQ(0, UF_GDT_ask_features_of_face((tag_t)store_.gco_data[faces[0]].tg_id, &n, &features));
    EXPECT_EQ(1, n);
    UF_free(features);
    int type = -1;
    ASSERT_EQ(0, UF_GDT_ask_feature_type((tag_t)first, &type));
    EXPECT_EQ(TOL_FEATURE_PLANE, type);
    int second = write_datum_identifier_ug(store_.gco_data, store_.num_ents, b);
    ASSERT_GT(second, 0);
    ASSERT_EQ(0, UF_GDT_ask_feature_type((tag_t)second, &type));
    // The block's own face is flat, but its record refers to the net, so the feature gets type 0
    // and not TOL_FEATURE_PLANE: the store surface decides.
    EXPECT_EQ(0, type);
    UF_GDT_datum_t label;
    ASSERT_EQ(0, UF_GDT_ask_datum_identifier((tag_t)second, &label));
    EXPECT_STREQ("B", label.label);
    UF_GDT_free(UF_GDT_DATUM_RECORD, &label);
    // No face: nothing is written, and asked again it fails again.
    EXPECT_EQ(-1, write_datum_identifier_ug(store_.gco_data, store_.num_ents, none));
    // A failed write leaves no tag on the record, so the record cannot pass for one already
    // written.
    EXPECT_LE(store_.gco_data[none].tg_id, 0);
    EXPECT_NE(std::string::npos,
              progress().find("Error : Failure to identify tolerance feature for gco id " + std::to_string(none)));
}

TEST_F(GdtDatums, AFeatureOfTheSameFacesTakesTheIdentifier)
{
    UF_GDT_size_tolerance_t size;
    UF_GDT_init(UF_GDT_SIZE_RECORD, &size);
    UF_GDT_feature_parms_t parms;
    UF_GDT_init(UF_GDT_FEATURE_RECORD, &parms);
    tag_t face = (tag_t)store_.gco_data[faces[2]].tg_id, made = NULL_TAG, feature = NULL_TAG;
    parms.num_faces = 1;
    parms.faces = &face;
    // The size tolerance comes first so that NX already has a feature covering this face when the
    // datum is written. The parameters hold only a pointer to the local face tag, which must stay
    // alive during the call.
    ASSERT_EQ(0, UF_GDT_create_size_tolerance(&parms, &size, &made));
    // The create call returns the tolerance, not the feature it belongs to, so the feature is
    // asked for separately to compare it with the datum writer's result.
    ASSERT_EQ(0, UF_GDT_ask_feature_of(made, &feature));
    int a = add_datum("A", {faces[2]});
    EXPECT_EQ((int)feature, write_datum_identifier_ug(store_.gco_data, store_.num_ents, a));
    EXPECT_NE(std::string::npos, progress().find("DEBUG - Adding to existing Feature\n"));
    UF_GDT_datum_t label;
    ASSERT_EQ(0, UF_GDT_ask_datum_identifier(feature, &label));
    EXPECT_STREQ("A", label.label);
    UF_GDT_free(UF_GDT_DATUM_RECORD, &label);
}

TEST_F(GdtDatums, InstancesUnlessTheRecordSaysNoneAndGroupsJoinTheirLabels)
{
    // This must be set before the first write, since the instance counts below depend on it.
    setenv("QX_CREATE_DISPLAY_INSTANCE", "1", 1);
    // The datum features' faces have written edges to attach to.
    tag_t part = UF_PART_ask_display_part();
    // The two datums use different faces, so each gets a feature of its own. Only the second
    // carries the sub type that suppresses its instance.
    int shown = add_datum("A", {faces[0]}), hidden = add_datum("B", {faces[2]}, GDT_DATUM_NO_INSTANCE);
    // Attach objects: the first datum of the record when written.
    int point = add_point(0, 0, 4);
    // The point record is given the face's tag, so the attach object leads to existing NX geometry
    // without the point itself being written.
    store_.gco_data[point].tg_id = store_.gco_data[faces[0]].tg_id;
    dimension2 *s = static_cast<dimension2 *>(store_.gco_data[shown].entity);
    s->datum[0] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
    s->datum[0]->he_id = point;
    s->ndatum = 1;
    ASSERT_GT(write_datum_identifier_ug(store_.gco_data, store_.num_ents, shown), 0) << progress();
    EXPECT_EQ(1, instances(part)) << progress();
    ASSERT_GT(write_datum_identifier_ug(store_.gco_data, store_.num_ents, hidden), 0);
    // The count stays at 1 although the environment variable is still on: the record's sub type
    // wins.
    EXPECT_EQ(1, instances(part));

    int group = add(GROUP, nullptr);
    detail *g = static_cast<detail *>(calloc(1, sizeof(detail)));
    g->ent_type = GROUP;
    g->num_ents = 2;
    g->ents = static_cast<int32_t *>(calloc(2, sizeof(int32_t)));
    // The order of members matters: it gives the label "A-B" and puts the tag of A first in the
    // multiple datum. Both members were written above and carry their tags.
    g->ents[0] = shown, g->ents[1] = hidden;
    store_.gco_data[group].entity = g;
    int multiple = write_multiple_datum_ug(store_.gco_data, store_.num_ents, group);
    ASSERT_GT(multiple, 0) << progress();
    EXPECT_EQ(multiple, store_.gco_data[group].tg_id);
    UF_GDT_datum_t label;
    ASSERT_EQ(0, UF_GDT_ask_datum_identifier((tag_t)multiple, &label));
    EXPECT_STREQ("A-B", label.label);
    UF_GDT_free(UF_GDT_DATUM_RECORD, &label);
    UF_GDT_datum_multiple_t m;
    ASSERT_EQ(0, UF_GDT_ask_datum_multiple((tag_t)multiple, &m));
    ASSERT_EQ(2, m.num_datums);
    EXPECT_EQ((tag_t)store_.gco_data[shown].tg_id, m.datums[0]);
    UF_GDT_free(UF_GDT_MULTIPLE_RECORD, &m);
    // A reference to the group is a reference to its multiple datum.
    UF_GDT_datum_ref_t ref;
    ASSERT_EQ(0, make_datum_ref_ug(store_.gco_data, store_.num_ents, group, GDT_DATUM_PRIMARY, 1, shown, &ref));
    EXPECT_EQ((tag_t)multiple, ref.datum);
    // The modifiers come from the C heap and belong to the caller, so they are released with free
    // and not UF_free.
    free(ref.modifiers);
}

TEST_F(GdtDatums, TargetsAreNumberedByTheirLabelsDigitsAtTheirPoints)
{
    int a = add_datum("A", {faces[0]});
    int p1 = add_point(1, 2, 4), p2 = add_point(1.5, 0.5, 4);
    struct Case {
        const char *label;
        int kind;
        std::vector<int> points;
        long long number;
        int code;
    };
    // The number is read from the digits of the label: "A12" gives 12, and "A", having none, gives
    // 0. The line target takes two points, the others one. Targets are related to the datum in
    // this order, and the loop below matches them to the cases by index.
    const Case cases[] = {
        {"A12", GDT_TARGET_POINT, {p1}, 12, UF_GDT_POINT_TARGET_RECORD},
        {"A", GDT_TARGET_POINT, {p2}, 0, UF_GDT_POINT_TARGET_RECORD},
        {"A3", GDT_TARGET_LINE, {p1, p2}, 3, UF_GDT_LINE_TARGET_RECORD},
        {"A4", GDT_TARGET_CIRCLE, {p1}, 4, UF_GDT_DIA_TARGET_RECORD},
        {"A5", GDT_TARGET_RECTANGLE, {p2}, 5, UF_GDT_RECT_TARGET_RECORD},
    };
    for (const Case &c : cases) {
        int t = add_dim2(12, c.kind, c.label, c.points);
        dimension2 *d = static_cast<dimension2 *>(store_.gco_data[t].entity);
        d->nvals = 2;
        d->value = static_cast<double *>(calloc(2, sizeof(double)));
        // Every target gets the same two values, even kinds that are not checked for a size. For
        // the circle the first one, 2, must come back as the diameter.
        d->value[0] = 2, d->value[1] = 1;
        relate(a, 1027, t);
    }
    // This target is related last, so leaving it out does not shift the indexes of the five before
    // it, and the datum is still written.
    int odd = add_dim2(12, 5299, "A9", {p1});
    relate(a, 1027, odd);
    int datum = write_datum_identifier_ug(store_.gco_data, store_.num_ents, a);
    ASSERT_GT(datum, 0) << progress();
    int n = 0;
    tag_t *targets = nullptr;
    ASSERT_EQ(0, UF_GDT_ask_targets((tag_t)datum, &n, &targets));
    ASSERT_EQ(5, n) << progress();  // the target of no known kind is left out
    for (int i = 0; i < n; i++) {
        SCOPED_TRACE(cases[i].label);
        int code = 0;
        ASSERT_EQ(0, UF_GDT_ask_target_kind(targets[i], &code));
        EXPECT_EQ(cases[i].code, code);
        // NX fills the record that belongs to the target's own kind, so the code asked for above
        // tells which member of the union may be read.
        union {
            UF_GDT_target_point_t point;
            UF_GDT_target_line_t line;
            UF_GDT_target_dia_area_t dia;
            UF_GDT_target_rect_area_t rect;
        } r;
        ASSERT_EQ(0, UF_GDT_ask_target(targets[i], &r));
        long long number = code == UF_GDT_POINT_TARGET_RECORD  ? r.point.number
                           : code == UF_GDT_LINE_TARGET_RECORD ? r.line.number
                           : code == UF_GDT_DIA_TARGET_RECORD  ? r.dia.number
                                                               : r.rect.number;
        EXPECT_EQ(cases[i].number, number);
        if (code == UF_GDT_POINT_TARGET_RECORD && cases[i].number == 12) {
            EXPECT_EQ(1, r.point.location[0]);
            EXPECT_EQ(2, r.point.location[1]);
            EXPECT_EQ(4, r.point.location[2]);
            double xyz[3];
            // The position is checked twice, in the target record and on the NX point object it
            // refers to. With p1 at (1, 2, 4) all coordinates differ, so swapped axes would show.
            ASSERT_EQ(0, UF_CURVE_ask_point_data(r.point.point, xyz));
            EXPECT_EQ(2, xyz[1]);
        }
        if (code == UF_GDT_DIA_TARGET_RECORD) {
            EXPECT_EQ(2, r.dia.diameter);
            EXPECT_EQ(2, r.dia.diameter_format);
        }
    }
    UF_free(targets);
}

TEST_F(GdtDatums, ATargetNxRefusesIsNamedInTheLog)
{
    int a = add_datum("A", {faces[0]});
    int p = add_point(1, 1, 4);
    int t = add_dim2(12, GDT_TARGET_POINT, "A1", {p});
    relate(a, 1027, t);
    // The failure is armed just before the write and makes the next call of this one function
    // return 1002; earlier setup is unaffected.
    nx_test_fail_next("UF_GDT_create_target_point", 1002);
    // A refused target does not fail its datum: the identifier is still returned. The log must
    // hold both the failing NX call and the store id of the target, so the record can be found.
    ASSERT_GT(write_datum_identifier_ug(store_.gco_data, store_.num_ents, a), 0);
    const std::string log = progress();
    EXPECT_NE(std::string::npos, log.find("ERROR : calling UF_GDT_create_target_point")) << log;
    EXPECT_NE(std::string::npos, log.find("Error : Datum target " + std::to_string(t))) << log;
}

}  // namespace
