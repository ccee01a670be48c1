// Tolerance features and face datums: relations of a GD&T record turned
// into face datums; the tolerance feature found for the same faces in any
// order and not for one face more; faces of NX bodies made by the
// stand-in's features classified into zone shape and feature type
// (outside and inside cylinders and spheres, a spherical cap whose middle
// lies far off the equator, a plane, a torus), and store surfaces that NX
// leaves open classified from the store.
#include "tests/nx_write/core/session/writer_fixture.h"
#include "tests/geometry/surface_records.h"

#include "brep/check/surface_simplification.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/relations.h"
#include "nx_write/drawings/tol_features.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class TolFeatures : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        open_new_part();
    }
    // A GD&T record (dim_type) with datums of these ids and relations
    // (code, value) pairs.
    int add_record(int dim_type, const std::vector<int> &datums, const std::vector<std::pair<int, int>> &rels)
    {
        dimension2 *d = create_dimension2(0);
        d->dim_type = dim_type;
        d->ndatum = (int)datums.size();
        d->datum = datums.empty() ? nullptr : static_cast<dim2_datum **>(calloc(datums.size(), sizeof(dim2_datum *)));
        for (size_t i = 0; i < datums.size(); i++) {
            d->datum[i] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
            d->datum[i]->he_id = datums[i];
            d->datum[i]->type = 8;
        }
        int id = add(DIMENSION2, d);
        if (!rels.empty())
            store_.gco_data[id].relations = create_relations(RELATIONS_EMPTY);
        for (const auto &r : rels) {
            Gco_relation item = {'k', r.first, r.second};
            modify_relations(&store_.gco_data[id].relations, RELATIONS_ADD, &item);
        }
        return id;
    }
    dimension2 *record(int id) { return static_cast<dimension2 *>(store_.gco_data[id].entity); }
    // A FACE entry of an NX face (its tag), on a surface entry, with its
    // direction against the surface.
    int add_face(tag_t nx_face, int surface = -1, int dirn = 1)
    {
        int id = add(FACE, create_face(2100, -1, surface, 0, 0, dirn));
        store_.gco_data[id].tg_id = (int32_t)nx_face;
        return id;
    }
    // The faces of the body a feature made (or changed last).
    static std::vector<tag_t> faces_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_ask_feat_body(feature, &body));
        uf_list_p_t list = nullptr;
        EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &list));
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        std::vector<tag_t> out(n);
        for (int i = 0; i < n; i++)
            UF_MODL_ask_list_item(list, i, &out[i]);
        UF_MODL_delete_list(&list);
        return out;
    }
    // The first face of the feature's body of an NX face type.
    static tag_t face_of_type(tag_t feature, int type)
    {
        for (tag_t f : faces_of(feature)) {
            int t = 0;
            if (UF_MODL_ask_face_type(f, &t) == 0 && t == type)
                return f;
        }
        return NULL_TAG;
    }
};

tag_t block(double x, double y, double z, const char *a, const char *b, const char *c,
            UF_FEATURE_SIGN sign = UF_NULLSIGN)
{
    double corner[3] = {x, y, z};
    char *sizes[3] = {const_cast<char *>(a), const_cast<char *>(b), const_cast<char *>(c)};
    tag_t t = NULL_TAG;
    EXPECT_EQ(0, UF_MODL_create_block1(sign, corner, sizes, &t));
    return t;
}

// ---- Face datums ------------------------------------------------------------

TEST_F(TolFeatures, RelationsBecomeFaceDatumsUnlessTheDatumIsThereOrTheRecordIsALinearPair)
{
    struct Case {
        const char *what;
        int dim_type;
        std::vector<int> datums;
        std::vector<std::pair<int, int>> rels;
        std::vector<int> want;  // the datums' ids after
    };
    const Case cases[] = {
        {"new faces in relation order, the same one twice",
         10,
         {},
         {{1022, 5}, {1023, 7}, {1022, 5}, {1022, 6}},
         {5, 5, 6}},
        {"a datum already there is not added again", 10, {5}, {{1022, 5}, {1022, 6}}, {5, 6}},
        {"a linear record with two datums keeps them", 0, {3, 4}, {{1022, 9}}, {3, 4}},
        {"a linear record with one datum gets the face", 0, {3}, {{1022, 9}}, {3, 9}},
        {"only datum references: nothing to add", 11, {}, {{1023, 7}, {1024, 1}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int id = add_record(c.dim_type, c.datums, c.rels);
        ASSERT_EQ(0, add_face_datums_from_relations(store_.gco_data, id));
        EXPECT_EQ(nullptr, store_.gco_data[id].relations);
        dimension2 *d = record(id);
        ASSERT_EQ((int)c.want.size(), d->ndatum);
        for (size_t i = 0; i < c.want.size(); i++) {
            EXPECT_EQ(c.want[i], d->datum[i]->he_id);
            EXPECT_EQ(i < c.datums.size() ? 8 : 9, d->datum[i]->type);
        }
    }
    // Without relations nothing changes; an entry that is no DIMENSION2 is
    // refused and keeps its relations.
    int plain = add_record(10, {2}, {});
    EXPECT_EQ(0, add_face_datums_from_relations(store_.gco_data, plain));
    EXPECT_EQ(1, record(plain)->ndatum);
    int point = add_point(0, 0, 0);
    store_.gco_data[point].relations = create_relations(RELATIONS_ARGS, 1, 1022, 'k', 5);
    EXPECT_EQ(-1, add_face_datums_from_relations(store_.gco_data, point));
    EXPECT_NE(nullptr, store_.gco_data[point].relations);
}

// ---- The tolerance feature of faces -------------------------------------------

TEST_F(TolFeatures, TheFeatureOfTheSameFacesIsFoundInAnyOrderAndNotForOneFaceMore)
{
    std::vector<tag_t> faces = faces_of(block(0, 0, 0, "2", "3", "4"));
    ASSERT_EQ(6u, faces.size());
    int a = add_face(faces[0]), b = add_face(faces[1]), c = add_face(faces[2]), unwritten = add_face(NULL_TAG);
    store_.gco_data[unwritten].tg_id = -1;
    int edge = add_point(0, 0, 0);
    UF_GDT_size_tolerance_t size;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_SIZE_RECORD, &size));
    UF_GDT_feature_parms_t parms;
    ASSERT_EQ(0, UF_GDT_init(UF_GDT_FEATURE_RECORD, &parms));
    tag_t two[2] = {faces[0], faces[1]}, tol = NULL_TAG, feature = NULL_TAG;
    parms.num_faces = 2;
    parms.faces = two;
    ASSERT_EQ(0, UF_GDT_create_size_tolerance(&parms, &size, &tol));
    ASSERT_EQ(0, UF_GDT_ask_feature_of(tol, &feature));
    // A second feature on the first face alone.
    parms.num_faces = 1;
    tag_t single = NULL_TAG, single_feature = NULL_TAG;
    ASSERT_EQ(0, UF_GDT_create_size_tolerance(&parms, &size, &single));
    ASSERT_EQ(0, UF_GDT_ask_feature_of(single, &single_feature));
    struct Case {
        const char *what;
        std::vector<int32_t> ids;
        tag_t want;
    };
    const Case cases[] = {
        {"the same faces", {a, b}, feature},
        {"in another order", {b, a}, feature},
        {"one face more", {a, b, c}, NULL_TAG},
        {"the first face alone", {a}, single_feature},
        {"a face of no feature", {c}, NULL_TAG},
        {"a first face not written", {unwritten, a}, NULL_TAG},
        {"a first entry that is no face", {edge, a, b}, NULL_TAG},
        {"no ids", {}, NULL_TAG},
    };
    for (const Case &k : cases)
        EXPECT_EQ(k.want, find_tol_feature_ug(store_.gco_data, (int)k.ids.size(), k.ids.data())) << k.what;
    // NX failing to answer counts as no feature, so that one is made; a
    // feature whose faces NX does not give is passed over.
    int32_t ids[2] = {a, b};
    nx_test_fail_next("UF_GDT_ask_features_of_face", 1002);
    EXPECT_EQ(NULL_TAG, find_tol_feature_ug(store_.gco_data, 2, ids));
    nx_test_fail_next("UF_GDT_ask_faces", 1002);
    EXPECT_EQ(NULL_TAG, find_tol_feature_ug(store_.gco_data, 2, ids));
}

// ---- Classification from NX ---------------------------------------------------

TEST_F(TolFeatures, NxFacesAreClassifiedByTheSideTheirNormalFaces)
{
    // A plate with a hole through it, a ball, a plate with a spherical
    // void, a cap of a ball above z = 2.1 (its face's middle at about 67
    // degrees latitude, where the distance from the pole axis says
    // nothing of the side).
    tag_t plate = block(0, 0, 0, "20", "20", "4");
    double base[3] = {10, 10, -1}, up[3] = {0, 0, 1};
    tag_t hole = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_cyl1(UF_NEGATIVE, base, const_cast<char *>("6"), const_cast<char *>("6"), up, &hole));
    double centre[3] = {100, 0, 0};
    tag_t ball = NULL_TAG, rod = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_sphere1(UF_NULLSIGN, centre, const_cast<char *>("6"), &ball));
    double rod_base[3] = {200, 0, 0};
    ASSERT_EQ(0,
              UF_MODL_create_cyl1(UF_NULLSIGN, rod_base, const_cast<char *>("10"), const_cast<char *>("8"), up, &rod));
    tag_t box = block(290, -10, -10, "20", "20", "20");
    double void_centre[3] = {300, 0, 0};
    tag_t cavity = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_sphere1(UF_NEGATIVE, void_centre, const_cast<char *>("6"), &cavity));
    double cap_centre[3] = {400, 0, 0};
    tag_t cap = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_sphere1(UF_NULLSIGN, cap_centre, const_cast<char *>("6"), &cap));
    block(390, -10, -10, "20", "20", "12.1", UF_NEGATIVE);
    struct Case {
        const char *what;
        tag_t feature;
        int face_type, zone, type;
    };
    const Case cases[] = {
        {"a plate's face", plate, UF_MODL_PLANAR_FACE, 0, TOL_FEATURE_PLANE},
        {"a hole", plate, UF_MODL_CYLINDRICAL_FACE, 1, TOL_FEATURE_INTERNAL_CYLINDER},
        {"a rod", rod, UF_MODL_CYLINDRICAL_FACE, 1, TOL_FEATURE_EXTERNAL_CYLINDER},
        {"a ball", ball, UF_MODL_SPHERICAL_FACE, 2, TOL_FEATURE_EXTERNAL_SPHERE},
        {"a spherical void", box, UF_MODL_SPHERICAL_FACE, 2, TOL_FEATURE_INTERNAL_SPHERE},
        {"a cap far off the equator", cap, UF_MODL_SPHERICAL_FACE, 2, TOL_FEATURE_EXTERNAL_SPHERE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tag_t face = face_of_type(c.feature, c.face_type);
        ASSERT_NE(NULL_TAG, face);
        int id = add_face(face), zone = -9, type = -9;
        ASSERT_EQ(0, get_tol_feature_type_ug(store_.gco_data, id, &zone, &type)) << progress();
        EXPECT_EQ(c.zone, zone);
        EXPECT_EQ(c.type, type);
    }
    // The cap's middle really is far off the equator: 2R cos(latitude) < R.
    tag_t cap_face = face_of_type(cap, UF_MODL_SPHERICAL_FACE);
    double uv[4];
    ASSERT_EQ(0, UF_MODL_ask_face_uv_minmax(cap_face, uv));
    double mid[2] = {(uv[0] + uv[1]) / 2, (uv[2] + uv[3]) / 2}, P[3], u1[3], v1[3], u2[3], v2[3], N[3], radii[2];
    ASSERT_EQ(0, UF_MODL_ask_face_props(cap_face, mid, P, u1, v1, u2, v2, N, radii));
    EXPECT_LT(std::hypot(P[0] + 3 * N[0] - 400, P[1] + 3 * N[1]), 3.0) << "mm";

    // Refusals: no face, a face never written, NX failing.
    int point = add_point(0, 0, 0), unwritten = add_face(NULL_TAG);
    int zone = 0, type = 0;
    EXPECT_EQ(-1, get_tol_feature_type_ug(store_.gco_data, point, &zone, &type));
    EXPECT_EQ(-1, get_tol_feature_type_ug(store_.gco_data, unwritten, &zone, &type));
    EXPECT_NE(std::string::npos,
              progress().find("Error - Invalid ug tag 0, for gco face id " + std::to_string(unwritten)))
        << progress();
    int plate_face = add_face(face_of_type(plate, UF_MODL_PLANAR_FACE));
    for (const char *call : {"UF_MODL_ask_face_data", "UF_MODL_ask_face_uv_minmax", "UF_MODL_ask_face_props"}) {
        nx_test_fail_next(call, 1002);
        EXPECT_EQ(-1, get_tol_feature_type_ug(store_.gco_data, plate_face, &zone, &type)) << call;
        EXPECT_NE(std::string::npos, progress().find(std::string("ERROR : ") + call)) << progress();
    }
}

TEST_F(TolFeatures, AFaceNxLeavesOpenIsClassifiedByItsStoreSurface)
{
    // A cone's face: NX gives no type of its own for it, and its store
    // surface, a plane entity, settles nothing either.
    double base[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    char *diameters[2] = {const_cast<char *>("4"), const_cast<char *>("2")};
    tag_t cone = NULL_TAG;
    ASSERT_EQ(0, UF_MODL_create_cone1(UF_NULLSIGN, base, const_cast<char *>("5"), diameters, up, &cone));
    const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    int plane_id = add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
    int id = add_face(face_of_type(cone, UF_MODL_CONICAL_FACE), plane_id);
    int zone = 0, type = 0;
    EXPECT_EQ(-1, get_tol_feature_type_ug(store_.gco_data, id, &zone, &type));
    EXPECT_NE(std::string::npos, progress().find("Unable to determine type of feature\n")) << progress();
    // A flat bilinear net in its place: a plane, whatever NX called it.
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    int net = add(PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0));
    static_cast<face *>(store_.gco_data[id].entity)->surfid = net;
    ASSERT_EQ(0, get_tol_feature_type_ug(store_.gco_data, id, &zone, &type));
    EXPECT_EQ(0, zone);
    EXPECT_EQ(TOL_FEATURE_PLANE, type);
}

// Surfaces of revolution about the z axis: of a straight generator from
// (x0, 0, z0) to (x1, 0, z1), and of an arc of radius r in the x z plane
// centred at (cx, 0, 0) (a sphere on the axis, a torus off it).
srevolution *line_revolution(double x0, double z0, double x1, double z1)
{
    const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    return make_srevolution(a0, a1, make_string_generator({x0, 0, z0, x1, 0, z1}));
}

srevolution *arc_revolution(double cx, double r, double start, double end)
{
    const double v[3] = {cx, 0, 0}, xz[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0}, a0[3] = {0, 0, 0}, a1[3] = {0, 0, 1};
    conic *c = create_conic(200, v, r, start, end, xz);
    generator *g = make_generator(2, c);
    free_conic(&c);
    return make_srevolution(a0, a1, g);
}

// The sense the store's simplification gives a surface of revolution.
int sense_of(gco_data *entries, int id, int kind)
{
    void *primitive = nullptr;
    int type = 0, sense = 0;
    EXPECT_EQ(0, simplify_srevolution(static_cast<srevolution *>(entries[id].entity), 1e-4, &primitive, &type, &sense));
    EXPECT_EQ(kind, type);
    if (type == CYLINDER) {
        cylinder *c = static_cast<cylinder *>(primitive);
        free_cylinder(&c);
    } else if (type == SPHERE) {
        sphere *c = static_cast<sphere *>(primitive);
        free_sphere(&c);
    } else if (type == TORUS) {
        torus *c = static_cast<torus *>(primitive);
        free_torus(&c);
    }
    return sense;
}

TEST_F(TolFeatures, StoreSurfacesGiveTheirTypeBySenseAndFaceDirection)
{
    const double flat[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    const double bent[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0.5, 1};
    int cyl = add(SREVOLUTION, line_revolution(5, 0, 5, 10)), cone = add(SREVOLUTION, line_revolution(5, 0, 3, 10));
    int ball = add(SREVOLUTION, arc_revolution(0, 4, -1.2, 1.3)),
        ring = add(SREVOLUTION, arc_revolution(5, 2, 0, 6.28));
    int net = add(PSURFACE, create_psurface(800, 1, 1, 2, 2, flat, 0.0));
    int twisted = add(PSURFACE, create_psurface(800, 1, 1, 2, 2, bent, 0.0));
    int point = add_point(0, 0, 0);
    // The face's direction against the primitive's sense decides the side.
    int cs = sense_of(store_.gco_data, cyl, CYLINDER), ss = sense_of(store_.gco_data, ball, SPHERE);
    struct Case {
        const char *what;
        int surface, dirn, result, zone, type;
    };
    const Case cases[] = {
        {"a cylinder against the face", cyl, -cs, 0, 1, TOL_FEATURE_EXTERNAL_CYLINDER},
        {"a cylinder along the face", cyl, cs, 0, 1, TOL_FEATURE_INTERNAL_CYLINDER},
        {"a sphere against the face", ball, -ss, 0, 2, TOL_FEATURE_EXTERNAL_SPHERE},
        {"a sphere along the face", ball, ss, 0, 2, TOL_FEATURE_INTERNAL_SPHERE},
        {"a torus", ring, 1, 0, 1, TOL_FEATURE_REVOLVED},
        {"a flat net", net, 1, 0, 0, TOL_FEATURE_PLANE},
        {"a cone", cone, 1, -1, -1, -1},
        {"a twisted net", twisted, 1, -1, -1, -1},
        {"no surface of a kind", point, 1, -1, -1, -1},
    };
    for (const Case &c : cases) {
        int id = add_face(NULL_TAG, c.surface, c.dirn), zone = -9, type = -9;
        EXPECT_EQ(c.result, get_tol_feature_type_gco(store_.gco_data, id, &zone, &type)) << c.what;
        EXPECT_EQ(c.zone, zone) << c.what;
        EXPECT_EQ(c.type, type) << c.what;
    }
}

}  // namespace
