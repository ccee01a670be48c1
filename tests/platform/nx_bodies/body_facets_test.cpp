// Facet models made of bodies: closed meshes within the chord of the
// parameters, faces numbered in the body's order, the solid and model
// found from each other, and the refusals.
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "tests/platform/kernel_fixture.h"
#include "tests/platform/nx_fixture.h"

#include <cmath>
#include <set>
#include <vector>

namespace {

const double BFC_PI = 3.14159265358979323846;

// Each test starts with a part holding a 2 x 3 x 4 box and a cylinder of radius 1.5 and height 2.
// Both come out of a transmit file, so the tests facet imported bodies, and the expected volumes
// and areas follow from these sizes.
class NxBodyFacets : public NxPartTest {
protected:
    void SetUp() override
    {
        NxPartTest::SetUp();
        kernel_test_reset();
        ASSERT_EQ(0, UF_PART_new(path("facets.prt").c_str(), 1, &part));
        int bodies[2] = {kt::box_solid(2, 3, 4).body, kt::cylinder_solid(1.5, 2).body};
        std::string file = path("two.xmt_txt");
        ASSERT_EQ(0, kernel_transmit(file.c_str(), 2, bodies));
        // The originals go once they are filed, so the bodies found below can only be the imported
        // ones.
        for (int b : bodies) {
            int ifail = 0;
            DELENT(&b, &ifail);
        }
        uf_list_p_t list = nullptr;
        ASSERT_EQ(0, UF_MODL_create_list(&list));
        ASSERT_EQ(0, UF_PS_import_data(file.c_str(), &list));
        tag_t t = NULL_TAG;
        // The list must keep the order in which the bodies were filed, box then cylinder, as every
        // case below relies on which tag is which.
        ASSERT_EQ(0, UF_MODL_ask_list_item(list, 0, &t));
        box = t;
        ASSERT_EQ(0, UF_MODL_ask_list_item(list, 1, &t));
        cylinder = t;
        UF_MODL_delete_list(&list);
    }
    // The kernel is reset last, so the base class still finds its bodies while it tears down.
    void TearDown() override
    {
        NxPartTest::TearDown();
        kernel_test_reset();
    }
    tag_t part = NULL_TAG, box = NULL_TAG, cylinder = NULL_TAG;
};

struct BfcMesh {
    int facets = 0;
    int open_edges = 0;  // facet edges without a facet across
    // Signed: facets wound counterclockwise seen from outside add up to a positive volume. It is
    // the enclosed volume only when open_edges is 0.
    double volume = 0;
};

// The facets of a model: how many, whether closed, the volume they bound.
BfcMesh bfc_measure(tag_t model)
{
    BfcMesh m;
    // The null id both starts the walk and ends it. A refused call ends it too, so a bad model
    // measures as 0 facets.
    for (int f = UF_FACET_NULL_FACET_ID; UF_FACET_cycle_facets(model, &f) == 0 && f != UF_FACET_NULL_FACET_ID;) {
        m.facets++;
        int n = 0;
        double v[UF_FACET_MAX_VERTS][3];
        EXPECT_EQ(0, UF_FACET_ask_vertices_of_facet(model, f, &n, v));
        // A fan from vertex 0 splits the facet into n - 2 triangles: four vertices give (0, 1, 2)
        // and (0, 2, 3).
        for (int i = 1; i + 1 < n; i++) {
            const double *a = v[0], *b = v[i], *c = v[i + 1];
            // A sixth of a . (b x c) is the signed volume of the tetrahedron from the origin to
            // the triangle. Over a closed mesh the parts outside the body cancel, wherever the
            // origin lies, while a facet wound the wrong way would subtract and spoil the sum.
            m.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                         a[2] * (b[0] * c[1] - b[1] * c[0])) /
                        6.0;
        }
        // A crack between two facets is counted once from each side.
        for (int e = 0; e < n; e++) {
            int across = 0, back = 0;
            EXPECT_EQ(0, UF_FACET_ask_adjacent_facet(model, f, e, &across, &back));
            if (across == UF_FACET_NULL_FACET_ID)
                m.open_edges++;
        }
    }
    return m;
}

// The face objects of a body.
std::vector<tag_t> bfc_faces(tag_t body)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(0, UF_MODL_ask_body_faces(body, &list));
    return nx_list_objects(&list);
}

TEST_F(NxBodyFacets, SolidsFacetIntoClosedMeshesWithinTheChord)
{
    UF_FACET_parameters_t p;
    ASSERT_EQ(0, UF_FACET_ask_default_parameters(&p));
    // Closed forms: the box has volume 2 * 3 * 4 = 24 and area 2 * (6 + 8 + 12) = 52. The cylinder
    // has volume pi * 1.5^2 * 2 = 4.5 pi and area 6 pi for the side plus 4.5 pi for the two caps.
    struct {
        tag_t *body;
        int faces;
        double volume, area;
    } cases[] = {{&box, 6, 24.0, 52.0}, {&cylinder, 3, 4.5 * BFC_PI, 10.5 * BFC_PI}};
    for (const auto &c : cases) {
        tag_t model = NULL_TAG;
        ASSERT_EQ(0, UF_FACET_facet_solid(*c.body, &p, &model));
        BfcMesh m = bfc_measure(model);
        EXPECT_EQ(0, m.open_edges);
        // Chords lie inside a convex body, never farther in than the chord
        // tolerance: the volume lost is at most the area times it.
        EXPECT_LE(m.volume, c.volume + 1e-9 * c.volume);
        // With a tolerance of 0.01, for instance, the cylinder could lose at most 32.99 * 0.01,
        // about 0.33 of its 14.14.
        EXPECT_GE(m.volume, c.volume - c.area * p.surface_dist_tolerance);
        // Three faces means the cylinder, whose curved side must lose some volume to its chords.
        // The box is flat all over, so its mesh is exact up to rounding.
        if (c.faces == 3) {
            EXPECT_LT(m.volume, c.volume);
        } else {
            EXPECT_NEAR(c.volume, m.volume, 1e-9 * c.volume);
        }

        // Each face of the body has its id, and its facets cover the model once.
        int n_faces = 0;
        ASSERT_EQ(0, UF_FACET_ask_num_faces(model, &n_faces));
        EXPECT_EQ(c.faces, n_faces);
        std::set<int> ids, seen;
        for (tag_t face : bfc_faces(*c.body)) {
            int id = -1, count = 0, walked = 0;
            ASSERT_EQ(0, UF_FACET_ask_face_id_of_solid_face(model, face, &id));
            ids.insert(id);
            ASSERT_EQ(0, UF_FACET_ask_num_facets_in_face(model, id, &count));
            EXPECT_GT(count, 0);
            for (int f = UF_FACET_NULL_FACET_ID;
                 UF_FACET_cycle_facets_in_face(model, id, &f) == 0 && f != UF_FACET_NULL_FACET_ID;) {
                walked++;
                // The insert fails if the facet was already met, under this face or an earlier
                // one. Together with the size check after the loop this shows that the faces share
                // out the model's facets with none left over.
                EXPECT_TRUE(seen.insert(f).second);
            }
            EXPECT_EQ(count, walked);
        }
        EXPECT_EQ((size_t)c.faces, ids.size());
        EXPECT_EQ((size_t)m.facets, seen.size());

        // Both answers agree while the body lives; they part once it is deleted, as the last test
        // shows.
        tag_t solid = NULL_TAG, available = NULL_TAG;
        EXPECT_EQ(0, UF_FACET_ask_solid_of_model(model, &solid));
        EXPECT_EQ(*c.body, solid);
        EXPECT_EQ(0, UF_FACET_ask_available_solid(model, &available));
        EXPECT_EQ(*c.body, available);
        int n = 0;
        tag_t *models = nullptr;
        // Each body has been facetted just once by now, so exactly one model is expected. The
        // caller frees the array.
        ASSERT_EQ(0, UF_FACET_ask_models_of_solid(*c.body, &n, &models));
        ASSERT_EQ(1, n);
        EXPECT_EQ(model, models[0]);
        UF_free(models);
    }
    // The cylinder's faces carry the surface's outward normals.
    tag_t model = NULL_TAG;
    // Null parameters stand for the current defaults.
    ASSERT_EQ(0, UF_FACET_facet_solid(cylinder, nullptr, &model));
    for (int f = UF_FACET_NULL_FACET_ID; UF_FACET_cycle_facets(model, &f) == 0 && f != UF_FACET_NULL_FACET_ID;) {
        int n = 0;
        double v[3][3], nv[3][3];
        ASSERT_EQ(0, UF_FACET_ask_vertices_of_facet(model, f, &n, v));
        ASSERT_EQ(0, UF_FACET_ask_normals_of_facet(model, f, &n, nv));
        ASSERT_EQ(3, n);
        for (int i = 0; i < 3; i++) {
            // The axis is the z axis, from z = 0 to z = 2, so r is the distance from it.
            double r = std::hypot(v[i][0], v[i][1]);
            // Vertices on the rims are left out, since side and cap meet there with different
            // normals.
            bool side = std::fabs(r - 1.5) < 1e-9 && v[i][2] > 1e-9 && v[i][2] < 2 - 1e-9;
            if (side) {
                // The outward normal of the side is radial: at (0.9, 1.2, 1) r is 1.5 and the
                // normal (0.6, 0.8, 0).
                EXPECT_NEAR(v[i][0] / r, nv[i][0], 1e-9);
                EXPECT_NEAR(v[i][1] / r, nv[i][1], 1e-9);
            }
            if (std::fabs(v[i][2] - 2) < 1e-12 && r < 1.5 - 1e-9) {
                EXPECT_NEAR(1.0, nv[i][2], 1e-9);
            }
            if (std::fabs(v[i][2]) < 1e-12 && r < 1.5 - 1e-9) {
                EXPECT_NEAR(-1.0, nv[i][2], 1e-9);
            }
        }
    }
}

TEST_F(NxBodyFacets, SetDefaultsHoldForLaterFacettingAndBadOnesAreRefused)
{
    UF_FACET_parameters_t p;
    ASSERT_EQ(0, UF_FACET_ask_default_parameters(&p));
    tag_t coarse = NULL_TAG, fine = NULL_TAG;
    // Facetted before the defaults change, so that it can be compared with the finer mesh.
    ASSERT_EQ(0, UF_FACET_facet_solid(cylinder, nullptr, &coarse));
    UF_FACET_parameters_t q = p;
    q.surface_dist_tolerance = p.surface_dist_tolerance / 10;
    q.max_facet_edges = 30;
    q.store_face_tags = 1;
    ASSERT_EQ(0, UF_FACET_set_default_parameters(&q));
    UF_FACET_parameters_t back;
    ASSERT_EQ(0, UF_FACET_ask_default_parameters(&back));
    EXPECT_EQ(30, back.max_facet_edges);
    EXPECT_EQ(q.surface_dist_tolerance, back.surface_dist_tolerance);
    ASSERT_EQ(0, UF_FACET_facet_solid(cylinder, nullptr, &fine));
    BfcMesh a = bfc_measure(coarse), b = bfc_measure(fine);
    // A tenth of the chord tolerance needs more facets, and the volume rises towards 4.5 pi from
    // below.
    EXPECT_GT(b.facets, a.facets);
    EXPECT_GT(b.volume, a.volume);
    EXPECT_GE(b.volume, 4.5 * BFC_PI - 10.5 * BFC_PI * q.surface_dist_tolerance);

    // NaN compares false with everything, so a plain test for "not above 0" written as <= 0 would
    // let it through.
    const double nan = std::nan("");
    struct {
        int edges;
        double chord, angle;
    } bad[] = {{2, 0.01, 0.5}, {3, 0.0, 0.5}, {3, -1, 0.5}, {3, nan, 0.5}, {3, 0.01, 0.0}};
    for (const auto &c : bad) {
        UF_FACET_parameters_t r = p;
        r.max_facet_edges = c.edges;
        r.surface_dist_tolerance = c.chord;
        r.surface_angular_tolerance = c.angle;
        // A value other than NULL_TAG, so the check below shows that the refused call itself
        // clears the result.
        tag_t model = 7;
        EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_FACET_set_default_parameters(&r)) << c.edges << " " << c.chord;
        EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_FACET_facet_solid(cylinder, &r, &model));
        EXPECT_EQ(NULL_TAG, model);
    }
    // The refused settings left the last good ones in force.
    ASSERT_EQ(0, UF_FACET_ask_default_parameters(&back));
    EXPECT_EQ(30, back.max_facet_edges);
}

TEST_F(NxBodyFacets, DeadAndWrongTagsAreRefused)
{
    tag_t model = NULL_TAG, plain = NULL_TAG, solid = NULL_TAG;
    ASSERT_EQ(0, UF_FACET_facet_solid(box, nullptr, &model));
    ASSERT_EQ(0, UF_FACET_create_model(part, &plain));
    int n = 0, id = 0;
    tag_t *models = nullptr;
    // A model made facet by facet has no solid and no faces.
    EXPECT_EQ(0, UF_FACET_ask_solid_of_model(plain, &solid));
    EXPECT_EQ(NULL_TAG, solid);
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_FACET_ask_num_faces(plain, &n));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_FACET_ask_num_facets_in_face(plain, 0, &n));
    // Face ids out of range, a face of another body, a body for a face.
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_FACET_ask_num_facets_in_face(model, 6, &n));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_FACET_ask_num_facets_in_face(model, -1, &n));
    // Here id is the position of the walk, a facet and not a face; 6 is no facet of face 0 to go
    // on from.
    id = 6;
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_FACET_cycle_facets_in_face(model, 0, &id));
    EXPECT_EQ(NX_ERR_BAD_ARGUMENT, UF_FACET_ask_face_id_of_solid_face(model, bfc_faces(cylinder)[0], &id));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_FACET_ask_face_id_of_solid_face(model, plain, &id));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_FACET_ask_face_id_of_solid_face(model, box, &id));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_FACET_facet_solid(plain, nullptr, &solid));
    EXPECT_EQ(NX_ERR_WRONG_TYPE, UF_FACET_ask_models_of_solid(plain, &n, &models));
    // An armed failure is answered without a model.
    nx_test_fail_next("UF_FACET_facet_solid", NX_ERR_KERNEL_FAILED);
    tag_t none = 5;
    EXPECT_EQ(NX_ERR_KERNEL_FAILED, UF_FACET_facet_solid(cylinder, nullptr, &none));
    // The cylinder has not been facetted in this test, so no models means that the failed call
    // left nothing behind.
    ASSERT_EQ(0, UF_FACET_ask_models_of_solid(cylinder, &n, &models));
    EXPECT_EQ(0, n);
    EXPECT_EQ(nullptr, models);

    // The body gone: its model stays, with no solid available.
    ASSERT_EQ(0, UF_OBJ_delete_object(box));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_FACET_facet_solid(box, nullptr, &solid));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_FACET_ask_models_of_solid(box, &n, &models));
    EXPECT_EQ(0, UF_FACET_ask_available_solid(model, &solid));
    EXPECT_EQ(NULL_TAG, solid);
    // The model still remembers the tag of its solid, dead or not; only the question for an
    // available solid checks that it lives.
    EXPECT_EQ(0, UF_FACET_ask_solid_of_model(model, &solid));
    EXPECT_EQ(box, solid);
    // The model gone: every model call refuses its tag.
    ASSERT_EQ(0, UF_OBJ_delete_object(model));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_FACET_ask_num_faces(model, &n));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_FACET_ask_solid_of_model(model, &solid));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_FACET_ask_available_solid(model, &solid));
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_FACET_cycle_facets_in_face(model, 0, &id));
    // A live model answers this same face with NX_ERR_BAD_ARGUMENT, so the dead model's tag takes
    // precedence here.
    EXPECT_EQ(NX_ERR_BAD_TAG, UF_FACET_ask_face_id_of_solid_face(model, bfc_faces(cylinder)[0], &id));
}

}  // namespace
