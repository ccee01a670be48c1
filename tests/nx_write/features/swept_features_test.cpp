// Prisms, vases, sweeps along guides, pipes, offsets and pyramids of a CSG
// solid become NX swept features (or kernel bodies) whose bodies Open
// CASCADE finds valid and equal to their closed forms (mm^3 within 1e-6
// relative); prisms run up to faces of the other operand or are split by
// trim objects; the faces of the other operand are found by their centres.
#include "tests/nx_write/features/csg_fixture.h"
#include "tests/nx_write/features/store_face_lookup.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/edge_face_boxes.h"
#include "nx_write/features/swept_features.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cfloat>
#include <cstring>

namespace {

const double kSwPi = M_PI;

struct point2 {
    double x, y;
};

class SweptFeatureTest : public CsgWriterTest {
protected:
    // A closed polygon of lines at height z; its curve ids.
    std::vector<int32_t> polygon(const std::vector<point2> &pts, double z = 0.0)
    {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < pts.size(); ++i) {
            const point2 &a = pts[i], &b = pts[(i + 1) % pts.size()];
            const double A[3] = {a.x, a.y, z}, B[3] = {b.x, b.y, z};
            ids.push_back(add_line(A, B));
            store_.gco_data[ids.back()].header->usage = 'g';
        }
        return ids;
    }
    // A full circle in the plane z as two half arcs; their ids.
    std::vector<int32_t> circle(double cx, double cy, double r, double z = 0.0)
    {
        std::vector<int32_t> ids;
        for (int h = 0; h < 2; ++h) {
            double vertex[3] = {cx, cy, z}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            ids.push_back(add(CONIC, create_conic(200, vertex, r, h * kSwPi, (h + 1) * kSwPi, orient)));
            store_.gco_data[ids.back()].header->usage = 'g';
        }
        return ids;
    }
    // The contours, each of its loops, on the plane (origin, x, y).
    cont_def *contours(const std::vector<std::vector<std::vector<int32_t>>> &sols, const double plane[9])
    {
        cont_def *def = nullptr;
        for (const auto &loops : sols) {
            std::vector<int32_t> counts, flat;
            for (const auto &l : loops) {
                counts.push_back(static_cast<int32_t>(l.size()));
                flat.insert(flat.end(), l.begin(), l.end());
            }
            cont_def *one = build_cont_def(static_cast<int>(counts.size()), counts.data(), flat.data(), 1, plane);
            if (!def) {
                def = one;
                continue;
            }
            def->sols = static_cast<cont_sol **>(std::realloc(def->sols, sizeof(cont_sol *) * (def->num_sols + 1)));
            def->sols[def->num_sols++] = one->sols[0];
            one->sols[0] = nullptr;
            one->num_sols = 0;
            free_cont_def(&one);
        }
        return def;
    }
    feature_info *faces_info(const std::vector<int32_t> &faces, int limit_kind = 0)
    {
        feature_info *info = create_feature_info(0);
        if (!faces.empty()) {
            info->num_faces = static_cast<int32_t>(faces.size());
            info->face_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * faces.size()));
            info->face_flags = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * faces.size()));
            for (size_t k = 0; k < faces.size(); ++k) {
                info->face_ids[k] = faces[k];
                info->face_flags[k] = limit_kind;
            }
        }
        return info;
    }
    int primitive(int kind, void *record)
    {
        psol *p = create_psol(0);
        p->psol_type = kind;
        p->prim = record;
        const int id = add(PRIMSOL, p);
        store_.gco_data[id].header->usage = 'g';
        return id;
    }
    // A prism of the contours along dir between the two limits, its limit
    // planes normal to dir through the limits.
    int prism(cont_def *def, std::array<double, 3> dir, double l1, double l2, const char *l1_text = nullptr,
              const char *l2_text = nullptr, std::vector<int32_t> faces = {}, int limit_kind = 0)
    {
        plswp *r = create_plswp(0);
        r->info = faces_info(faces, limit_kind);
        r->contour = def;
        for (int k = 0; k < 3; ++k)
            r->direction[k] = dir[k];
        r->sweep_mode = 1;
        r->start_limit = l1;
        r->end_limit = l2;
        if (l1_text)
            r->start_limit_exp = strdup(l1_text);
        if (l2_text)
            r->end_limit_exp = strdup(l2_text);
        const double *o = def->plane;
        for (int k = 0; k < 3; ++k) {
            r->start_plane[k] = o[k] + l1 * dir[k];
            r->end_plane[k] = o[k] + l2 * dir[k];
            r->start_plane[3 + k] = r->end_plane[3 + k] = o[3 + k];
            r->start_plane[6 + k] = r->end_plane[6 + k] = o[6 + k];
        }
        return primitive(8, r);
    }
    int vase(cont_def *def, std::array<double, 3> axis_point, std::array<double, 3> axis, double a1_deg, double a2_deg)
    {
        prswp *r = create_prswp(0);
        r->info = create_feature_info(0);
        r->contour = def;
        for (int k = 0; k < 3; ++k) {
            r->axis_point[k] = axis_point[k];
            r->axis_dir[k] = axis[k];
        }
        r->start_angle = a1_deg * kSwPi / 180.0;
        r->end_angle = a2_deg * kSwPi / 180.0;
        return primitive(6, r);
    }
    int write_alone(int primitive) { return write(csg({{CSG_NULL, primitive, 0}}, {}, "PRIM")); }
    // The one result body's measure.
    csg_body_measure only_body()
    {
        EXPECT_EQ(bodies_.size(), 1u);
        return bodies_.empty() ? csg_body_measure{} : measure(bodies_[0]);
    }
    std::vector<tag_t> features_named(const char *prefix)
    {
        std::vector<tag_t> out;
        for (tag_t f = NULL_TAG; UF_MODL_ask_next_feature(f, &f) == 0 && f != NULL_TAG;) {
            char *n = nullptr;
            if (UF_MODL_ask_feat_name(f, &n) == 0 && n) {
                if (std::strncmp(n, prefix, std::strlen(prefix)) == 0)
                    out.push_back(f);
                UF_free(n);
            }
        }
        return out;
    }
    // The faces of a B-rep solid in the store, by the middle of their box.
    int face_at(int solid, std::array<double, 3> centre)
    {
        return store_face_at(store_.gco_data, store_.num_ents, solid, centre);
    }
    // An NX block feature's body, corner lo, sizes in mm.
    tag_t nx_block(std::array<double, 3> lo, std::array<double, 3> size)
    {
        char a[32], b[32], c[32];
        std::snprintf(a, sizeof a, "%g", size[0]);
        std::snprintf(b, sizeof b, "%g", size[1]);
        std::snprintf(c, sizeof c, "%g", size[2]);
        char *edges[3] = {a, b, c};
        double corner[3] = {lo[0], lo[1], lo[2]};
        tag_t f = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(0, UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &f));
        EXPECT_EQ(0, UF_MODL_ask_feat_body(f, &body));
        return body;
    }
    const double xy_plane_[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
};

// ---- prisms and vases as features, by their closed forms --------------------

TEST_F(SweptFeatureTest, PrismsBecomeExtrusionsOfTheirContourArea)
{
    struct row {
        const char *name;
        int contours;  // 1: L, 2: square with a round hole, 3: two separate squares
        double length;
        double volume;
        size_t features;
    };
    const double L = 7.5;
    const row rows[] = {
        {"L-shaped polygon", 1, L, (10 * 4 + 4 * 6) * L, 1},
        {"square with a round hole", 2, L, (100 - kSwPi * 4) * L, 1},
        {"two contours two features", 3, L, 0, 2},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        cont_def *def = nullptr;
        if (r.contours == 1)
            def = contours({{polygon({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}})}}, xy_plane_);
        else if (r.contours == 2)
            def = contours({{polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), circle(5, 5, 2)}}, xy_plane_);
        else
            def = contours({{polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}})}, {polygon({{5, 0}, {8, 0}, {8, 3}, {5, 3}})}},
                           xy_plane_);
        const int id = prism(def, {0, 0, 1}, 0, r.length, nullptr, "len=7.5");
        int n = store_.num_ents, count = 0;
        tag_t *features = nullptr;
        csg_op_state op{};
        op.op_code = CSG_NULL;
        op.operand[0] = id;
        ASSERT_EQ(0, wr_linear_sweep_ug(store_.gco_data, &n, id, &op, 0, &count, &features)) << progress();
        ASSERT_EQ(static_cast<size_t>(count), r.features);
        if (r.contours == 3) {
            // The second feature refers to the length the first one named.
            char *t1 = nullptr, *l1 = nullptr, *l2 = nullptr, *t2 = nullptr, *m1 = nullptr, *m2 = nullptr;
            ASSERT_EQ(0, UF_MODL_ask_sweep_parms(features[0], 1, &t1, &l1, &l2));
            ASSERT_EQ(0, UF_MODL_ask_sweep_parms(features[1], 1, &t2, &m1, &m2));
            EXPECT_EQ(std::string(l2), "len=7.5");
            EXPECT_NE(std::string(m2).find("=len"), std::string::npos) << m2;
            for (char *t : {t1, l1, l2, t2, m1, m2})
                UF_free(t);
            double total = 0;
            for (int k = 0; k < count; ++k) {
                tag_t body = NULL_TAG;
                ASSERT_EQ(0, UF_MODL_ask_feat_body(features[k], &body));
                const csg_body_measure m = measure(body);
                EXPECT_TRUE(m.valid);
                total += m.volume;
            }
            EXPECT_TRUE(near_rel(total, (4 + 9) * L)) << total;
        } else {
            tag_t body = NULL_TAG;
            ASSERT_EQ(0, UF_MODL_ask_feat_body(features[0], &body));
            const csg_body_measure m = measure(body);
            EXPECT_TRUE(m.valid);
            EXPECT_TRUE(near_rel(m.volume, r.volume)) << m.volume << " vs " << r.volume;
        }
        std::free(features);
    }
}

TEST_F(SweptFeatureTest, VasesRevolveByPappusWithTheirAnglesNormalised)
{
    struct row {
        const char *name;
        double a1, a2;            // degrees, as stored
        const char *lim1, *lim2;  // what the revolution is given
        double fraction;          // of a full turn
    };
    const row rows[] = {
        {"full turn", 0, 360, "0", "360", 1.0},
        {"quarter", 0, 90, "0", "90", 0.25},
        {"from -30 to 30 becomes 330 to 390", -30, 30, "330", "390", 60.0 / 360.0},
        {"0 to 359.99995 is a full turn", 0, 359.99995, "0", "360", 1.0},
        {"ends given the wrong way round", 90, 0, "0", "90", 0.25},
        {"far beyond a turn", 720 + 10, 720 + 100, "10", "100", 0.25},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        // A 10 x 20 section from radius 5 to 15 in the XZ plane, about z.
        const double xz[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::vector<int32_t> ids;
        const double P[4][3] = {{5, 0, 0}, {15, 0, 0}, {15, 0, 20}, {5, 0, 20}};
        for (int k = 0; k < 4; ++k)
            ids.push_back(add_line(P[k], P[(k + 1) % 4]));
        const int id = vase(contours({{ids}}, xz), {0, 0, 0}, {0, 0, 1}, r.a1, r.a2);
        ASSERT_EQ(0, write_alone(id)) << progress();
        const std::vector<tag_t> revolved = features_named("REVOLVED");
        ASSERT_EQ(revolved.size(), 1u);
        int n = 0;
        tag_t *objects = nullptr;
        UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
        char *limits[2] = {nullptr, nullptr}, *offsets[2] = {nullptr, nullptr};
        double region[3], point[3], dir[3];
        logical specified = false, solid = false;
        ASSERT_EQ(0, UF_MODL_ask_revolution(revolved[0], &n, &objects, &trim, limits, offsets, region, &specified,
                                            &solid, point, dir));
        EXPECT_NE(std::string(limits[0]).find(r.lim1), std::string::npos) << limits[0];
        EXPECT_NE(std::string(limits[1]).find(r.lim2), std::string::npos) << limits[1];
        for (char *t : {limits[0], limits[1], offsets[0], offsets[1]})
            UF_free(t);
        UF_free(objects);
        const csg_body_measure m = only_body();
        EXPECT_TRUE(m.valid);
        // Pappus: 2 pi x area x centroid radius.
        const double full = 2 * kSwPi * 200 * 10;
        EXPECT_TRUE(near_rel(m.volume, full * r.fraction)) << m.volume;
    }
}

// Angles no turn can be made of are refused at once, never looped on.
TEST_F(SweptFeatureTest, VaseAnglesThatAreNoNumbersAreRefused)
{
    const double xz[9] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {inf, -inf, std::nan("")}) {
        std::vector<int32_t> ids;
        const double P[3][3] = {{5, 0, 0}, {15, 0, 0}, {15, 0, 20}};
        for (int k = 0; k < 3; ++k)
            ids.push_back(add_line(P[k], P[(k + 1) % 3]));
        const int id = vase(contours({{ids}}, xz), {0, 0, 0}, {0, 0, 1}, 0, 0);
        static_cast<prswp *>(static_cast<psol *>(store_.gco_data[id].entity)->prim)->end_angle = bad;
        int n = store_.num_ents, count = 0;
        tag_t *features = nullptr;
        csg_op_state op{};
        EXPECT_EQ(-1, wr_rotational_sweep_ug(store_.gco_data, &n, id, &op, 0, &count, &features));
        EXPECT_EQ(count, 0);
    }
    EXPECT_NE(progress().find("ERROR : in rotational sweep definition - angles"), std::string::npos);
}

// ---- a prism up to a face of the other operand -----------------------------

TEST_F(SweptFeatureTest, PrismUpToAFaceIsTrimmedAndCombinedAndRetriedUntrimmed)
{
    for (int refusals : {0, 2}) {
        SCOPED_TRACE(refusals);
        TearDown();
        SetUp();
        // The box as the other operand: its store faces, and its NX body.
        const int box = brep_box({0, 0, 0}, {40, 40, 20});
        const int bottom = face_at(box, {20, 20, 0});
        ASSERT_GE(bottom, 0);
        const tag_t body = nx_block({0, 0, 0}, {40, 40, 20});
        // A 10 x 10 pocket from z = 30 down to the bottom face.
        const double top[9] = {0, 0, 30, 1, 0, 0, 0, 1, 0};
        const int id = prism(contours({{polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, 30)}}, top), {0, 0, -1}, 0, 5,
                             nullptr, nullptr, {bottom});
        csg_op_state op{};
        op.op_code = CSG_SUBTRACT;
        op.operand[0] = box;
        op.operand[1] = id;
        ASSERT_EQ(0, UF_MODL_create_list(&op.operand_bodies[0]));
        ASSERT_EQ(0, UF_MODL_put_list_item(op.operand_bodies[0], body));
        if (refusals)
            nx_test_fail_times("UF_MODL_create_extrusion", refusals, NX_ERR_BAD_GEOMETRY);
        int n = store_.num_ents, count = 0;
        tag_t *features = nullptr;
        ASSERT_EQ(0, wr_linear_sweep_ug(store_.gco_data, &n, id, &op, 1, &count, &features)) << progress();
        ASSERT_EQ(count, 1);
        int n_obj = 0;
        tag_t *objects = nullptr;
        UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
        char *taper = nullptr, *limits[2] = {nullptr, nullptr}, *offsets[2] = {nullptr, nullptr};
        double region[3], dir[3];
        logical specified = false, solid = false;
        ASSERT_EQ(0, UF_MODL_ask_extrusion(features[0], &n_obj, &objects, &trim, &taper, limits, offsets, region,
                                           &specified, &solid, dir));
        UF_FEATURE_SIGN sign = UF_NULLSIGN;
        ASSERT_EQ(0, UF_MODL_ask_feature_boolean(features[0], &sign));
        tag_t made = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(features[0], &made));
        const csg_body_measure m = measure(made);
        EXPECT_TRUE(m.valid);
        if (refusals == 0) {
            // Only an extrusion trimmed up to the bottom face reaches into
            // the box (its stored limits end 25 mm above it): the pocket's
            // volume shows the trim, the sign the subtraction.
            EXPECT_EQ(sign, UF_SUBTRACT);
            EXPECT_EQ(progress().find("WARNING : failure creating trimmed extrude feature"), std::string::npos);
            EXPECT_EQ(op.op_code, CSG_NULL);
            EXPECT_EQ(made, body);
            EXPECT_TRUE(near_rel(m.volume, 40 * 40 * 20 - 10 * 10 * 20)) << m.volume;
        } else {
            EXPECT_EQ(trim, nullptr);
            EXPECT_EQ(sign, UF_NULLSIGN);
            EXPECT_EQ(op.op_code, CSG_SUBTRACT);
            EXPECT_NE(made, body);
            // The prism alone, as stored: 5 mm deep.
            EXPECT_TRUE(near_rel(m.volume, 10 * 10 * 5)) << m.volume;
            const std::string log = progress();
            EXPECT_NE(log.find("WARNING : retrying with reversed direction"), std::string::npos);
            EXPECT_NE(log.find("WARNING : retrying without any trimming"), std::string::npos);
        }
        if (trim) {
            UF_free(trim->trim_objects);
            UF_free(trim->thru_bodies);
            UF_free(trim);
        }
        for (char *t : {taper, limits[0], limits[1], offsets[0], offsets[1]})
            UF_free(t);
        UF_free(objects);
        std::free(features);
        UF_MODL_delete_list(&op.operand_bodies[0]);
    }
}

// A prism run up to one face of the other operand: the end that faces the
// face's plane runs up to it and the other end stays, whichever way the
// prism's direction points, at the first attempt. A 10 x 10 prism 5 mm long,
// 5 mm off the 40 x 40 x 20 box, is united with it up to its top or bottom
// face: the union is the box and 10 mm of prism on that side (mm, mm^3).
TEST_F(SweptFeatureTest, APrismRunsTheEndThatFacesItsFaceUpToIt)
{
    struct row {
        const char *name;
        double z;        // the contour's plane
        double dir;      // the sweep along z: +1 or -1
        double l1, l2;   // the limits along the sweep from the contour
        double face_z;   // the box's face the prism runs up to
        double prism_z;  // the centre of the prism in the union
    };
    const row rows[] = {
        {"above, sweeping away from the top", 30, 1, -5, 0, 20, 25},
        {"above, sweeping towards the top", 30, -1, 0, 5, 20, 25},
        {"below, sweeping towards the bottom", -10, 1, 0, 5, 0, -5},
        {"below, sweeping away from the bottom", -10, -1, -5, 0, 0, -5},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        const int box = brep_box({0, 0, 0}, {40, 40, 20});
        const int face = face_at(box, {20, 20, r.face_z});
        ASSERT_GE(face, 0);
        const tag_t body = nx_block({0, 0, 0}, {40, 40, 20});
        const double plane[9] = {0, 0, r.z, 1, 0, 0, 0, 1, 0};
        const int id = prism(contours({{polygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, r.z)}}, plane), {0, 0, r.dir},
                             r.l1, r.l2, nullptr, nullptr, {face});
        csg_op_state op{};
        op.op_code = CSG_UNION;
        op.operand[0] = box;
        op.operand[1] = id;
        ASSERT_EQ(0, UF_MODL_create_list(&op.operand_bodies[0]));
        ASSERT_EQ(0, UF_MODL_put_list_item(op.operand_bodies[0], body));
        int n = store_.num_ents, count = 0;
        tag_t *features = nullptr;
        ASSERT_EQ(0, wr_linear_sweep_ug(store_.gco_data, &n, id, &op, 1, &count, &features)) << progress();
        ASSERT_EQ(count, 1);
        UF_FEATURE_SIGN sign = UF_NULLSIGN;
        ASSERT_EQ(0, UF_MODL_ask_feature_boolean(features[0], &sign));
        EXPECT_EQ(sign, UF_UNITE);
        EXPECT_EQ(op.op_code, CSG_NULL);
        tag_t made = NULL_TAG;
        ASSERT_EQ(0, UF_MODL_ask_feat_body(features[0], &made));
        EXPECT_EQ(made, body);
        const csg_body_measure m = measure(made);
        EXPECT_TRUE(m.valid);
        const double box_v = 40 * 40 * 20, prism_v = 10 * 10 * 10;
        EXPECT_TRUE(near_rel(m.volume, box_v + prism_v)) << m.volume;
        const double centre[3] = {(box_v * 20 + prism_v * 15) / (box_v + prism_v),
                                  (box_v * 20 + prism_v * 15) / (box_v + prism_v),
                                  (box_v * 10 + prism_v * r.prism_z) / (box_v + prism_v)};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(m.centre[k], centre[k], 1e-6 * 40) << k;  // mm
        const std::string log = progress();
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        EXPECT_EQ(log.find("retrying"), std::string::npos) << log;
        std::free(features);
        UF_MODL_delete_list(&op.operand_bodies[0]);
    }
}

// ---- limits and trim objects -------------------------------------------------

TEST_F(SweptFeatureTest, PrismLimitsReachThroughTheirTrimObjects)
{
    // Tilted limit planes through the contour start: limits -5000, +5000.
    {
        const int id = prism(contours({{polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}}, xy_plane_), {0, 0, 1}, 0, 10);
        plswp *r = static_cast<plswp *>(static_cast<psol *>(store_.gco_data[id].entity)->prim);
        r->sweep_mode = 0;
        // Both planes through the origin, tilted about x by 30 and -20 degrees.
        const double c1 = std::cos(kSwPi / 6), s1 = std::sin(kSwPi / 6), c2 = std::cos(-kSwPi / 9),
                     s2 = std::sin(-kSwPi / 9);
        const double p1[9] = {0, 0, 0, 1, 0, 0, 0, c1, s1}, p2[9] = {0, 0, 0, 1, 0, 0, 0, c2, s2};
        std::memcpy(r->start_plane, p1, sizeof p1);
        std::memcpy(r->end_plane, p2, sizeof p2);
        tag_t trims[2];
        int dirs[2];
        double limits[2];
        ASSERT_EQ(0, create_limit_planes_ug(store_.gco_data, store_.num_ents, id, trims, dirs, limits));
        EXPECT_NE(trims[0], NULL_TAG);
        EXPECT_NE(trims[1], NULL_TAG);
        EXPECT_DOUBLE_EQ(limits[0], -5000.0);
        EXPECT_DOUBLE_EQ(limits[1], 5000.0);
    }
    // A limit plane along the sweep gives no trim on its side, with a warning.
    {
        const int id = prism(contours({{polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}}, xy_plane_), {0, 0, 1}, 0, 10);
        plswp *r = static_cast<plswp *>(static_cast<psol *>(store_.gco_data[id].entity)->prim);
        r->sweep_mode = 0;
        const double along[9] = {0, 0, 5, 1, 0, 0, 0, 0, 1};
        std::memcpy(r->end_plane, along, sizeof along);
        tag_t trims[2];
        int dirs[2];
        double limits[2];
        ASSERT_EQ(0, create_limit_planes_ug(store_.gco_data, store_.num_ents, id, trims, dirs, limits));
        EXPECT_EQ(trims[1], NULL_TAG);
        EXPECT_DOUBLE_EQ(limits[1], 5000.0);
        EXPECT_TRUE(std::isfinite(limits[0]));
        EXPECT_NE(progress().find("WARNING : prism limit plane 2 parallel to the sweep direction"), std::string::npos);
    }
    struct row {
        const char *name;
        double face_z;  // the limiting plane face, normal +z
        int limit_kind;
        double limit0, limit1;
        bool trim0, trim1;
    };
    // One planar face of another solid at z = 80, hit at one point: passed
    // by 50 mm. Limit kind 4 takes the start side from limit plane 2.
    const row rows[] = {
        {"face in front at 80 is passed by 50", 80, 4, -50, 130, false, true},
        {"face at the contour start", 0, 4, -50, 50, true, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        const int solid = brep_box({-100, -100, r.face_z - 10}, {100, 100, r.face_z});
        const int top = face_at(solid, {0, 0, r.face_z});
        ASSERT_GE(top, 0);
        const int id = prism(contours({{polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}}, xy_plane_), {0, 0, 1}, 0, 0,
                             nullptr, nullptr, {top}, r.limit_kind);
        tag_t trims[2];
        int dirs[2];
        double limits[2];
        ASSERT_EQ(0, analyse_prism_trims_ug(store_.gco_data, store_.num_ents, id, trims, dirs, limits)) << progress();
        EXPECT_EQ(trims[0] != NULL_TAG, r.trim0);
        EXPECT_EQ(trims[1] != NULL_TAG, r.trim1);
        EXPECT_NEAR(limits[0], r.limit0, 1e-9);
        EXPECT_NEAR(limits[1], r.limit1, 1e-9);
        EXPECT_FALSE(std::isnan(limits[0]) || std::isnan(limits[1]));
    }
    // A face whose plane runs along the sweep line: no trim, a warning.
    {
        const int solid = brep_box({50, -100, -100}, {60, 100, 100});
        const int top = face_at(solid, {50, 0, 0});
        const int id = prism(contours({{polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}}, xy_plane_), {0, 0, 1}, 0, 0,
                             nullptr, nullptr, {top});
        tag_t trims[2];
        int dirs[2];
        double limits[2];
        ASSERT_EQ(0, analyse_prism_trims_ug(store_.gco_data, store_.num_ents, id, trims, dirs, limits));
        EXPECT_EQ(trims[0], NULL_TAG);
        EXPECT_EQ(trims[1], NULL_TAG);
        EXPECT_NE(progress().find("not met by the sweep line - no trim"), std::string::npos);
    }
}

// ---- face matching --------------------------------------------------------

TEST_F(SweptFeatureTest, FeatureFacesAreMatchedByTheirCentres)
{
    struct row {
        const char *name;
        std::vector<std::array<double, 3>> centres;  // of the store faces, on boxes at the origin or shifted
        double units;                                // units_factor: 1 mm, 25.4 inch
        bool two_bodies;
        int status;
        int chosen;
    };
    const row rows[] = {
        {"one face found", {{20, 20, 0}}, 1, false, 0, 1},
        {"centres 0.005 apart count once", {{20, 20, 0}, {20.005, 20, 0}}, 1, false, 0, 1},
        {"a face 12 mm away", {{32, 20, 0}}, 1, false, 1, 1},
        {"a face 0.5 mm away", {{20.5, 20, 0}}, 1, false, 0, 1},
        {"a face 0.5 inch away in an inch model", {{20.5, 20, 0}}, 25.4, false, 1, 1},
        {"faces on two bodies", {{20, 20, 0}, {120, 20, 0}}, 1, true, 3, 2},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        std::vector<tag_t> bodies = {nx_block({0, 0, 0}, {40, 40, 20})};
        if (r.two_bodies)
            bodies.push_back(nx_block({100, 0, 0}, {40, 40, 20}));
        std::vector<int32_t> faces;
        for (const auto &c : r.centres) {
            // A store box whose bottom face has the centre asked for.
            const int solid = brep_box({c[0] - 20, c[1] - 20, c[2]}, {c[0] + 20, c[1] + 20, c[2] + 20});
            faces.push_back(face_at(solid, c));
            ASSERT_GE(faces.back(), 0);
        }
        const int id =
            prism(contours({{polygon({{0, 0}, {1, 0}, {1, 1}})}}, xy_plane_), {0, 0, 1}, 0, 1, nullptr, nullptr, faces);
        int status = -9;
        uf_list_p_t *lists = nullptr;
        const double units = translator_options.units_factor;
        translator_options.units_factor = r.units;
        const int found = find_feature_faces_ug(store_.gco_data, store_.num_ents, id, static_cast<int>(bodies.size()),
                                                bodies.data(), &status, &lists);
        translator_options.units_factor = units;
        ASSERT_EQ(0, found);
        EXPECT_EQ(status, r.status);
        int chosen = 0;
        for (size_t b = 0; b < bodies.size(); ++b) {
            int n = 0;
            UF_MODL_ask_list_count(lists[b], &n);
            chosen += n;
            for (int k = 0; k < n; ++k) {
                tag_t f = NULL_TAG;
                double box[6];
                UF_MODL_ask_list_item(lists[b], k, &f);
                ASSERT_EQ(0, UF_MODL_ask_bounding_box(f, box));
                EXPECT_NEAR(box[2], 0.0, 1e-9);  // a bottom face
                EXPECT_NEAR(box[5], 0.0, 1e-9);
            }
            UF_MODL_delete_list(&lists[b]);
        }
        std::free(lists);
        EXPECT_EQ(chosen, r.chosen);
        if (r.status == 3) {
            EXPECT_NE(progress().find("WARNING : Trim faces belong to more than one body"), std::string::npos);
        }
    }
}

// Faces far beyond 100 m still have their own centres; faces that are no
// FACE entries are passed over.
TEST_F(SweptFeatureTest, FeatureFacesFarAwayAndNoFacesAtAll)
{
    const tag_t body = nx_block({200000, 0, 0}, {40, 40, 20});
    const int solid = brep_box({200000, 0, 0}, {200040, 40, 20});
    const int far_face = face_at(solid, {200020, 20, 0});
    ASSERT_GE(far_face, 0);
    const int plane = plane_z(3.0);
    for (const std::vector<int32_t> &faces : {std::vector<int32_t>{far_face}, std::vector<int32_t>{plane}}) {
        const int id =
            prism(contours({{polygon({{0, 0}, {1, 0}, {1, 1}})}}, xy_plane_), {0, 0, 1}, 0, 1, nullptr, nullptr, faces);
        int status = -9;
        uf_list_p_t *lists = nullptr;
        ASSERT_EQ(0, find_feature_faces_ug(store_.gco_data, store_.num_ents, id, 1, &body, &status, &lists));
        int n = 0;
        UF_MODL_ask_list_count(lists[0], &n);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(n, faces[0] == far_face ? 1 : 0);
        UF_MODL_delete_list(&lists[0]);
        std::free(lists);
    }
}

// With feat_diags the store faces are left in the part as named sheets.
TEST_F(SweptFeatureTest, FeatureFaceDiagnosticsLeaveNamedSheets)
{
    translator_options.feat_diags = 1;
    const int debug = g_run_log.progress_debug_enabled;
    g_run_log.progress_debug_enabled = 1;
    const tag_t body = nx_block({0, 0, 0}, {40, 40, 20});
    const int solid = brep_box({0, 0, 0}, {40, 40, 20});
    const int bottom = face_at(solid, {20, 20, 0});
    const int id =
        prism(contours({{polygon({{0, 0}, {1, 0}, {1, 1}})}}, xy_plane_), {0, 0, 1}, 0, 1, nullptr, nullptr, {bottom});
    const int before = store_.num_ents;
    int status = -9;
    uf_list_p_t *lists = nullptr;
    ASSERT_EQ(0, find_feature_faces_ug(store_.gco_data, store_.num_ents, id, 1, &body, &status, &lists));
    translator_options.feat_diags = 0;
    g_run_log.progress_debug_enabled = debug;
    UF_MODL_delete_list(&lists[0]);
    std::free(lists);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(store_.num_ents, before);
    const std::string log = progress();
    char sheet[64], point[64];
    std::snprintf(sheet, sizeof sheet, "name F%dFACE0 stored in part", id);
    std::snprintf(point, sizeof point, "name F%dFACP0 stored in part", id);
    EXPECT_NE(log.find(sheet), std::string::npos) << log;
    EXPECT_NE(log.find(point), std::string::npos);
}

// ---- prisms split by tilted limit planes --------------------------------

// A 10 x 10 prism from the plane z = 0 up to the tilted plane
// z = 10 + x / 2: extruded through both planes and split by them, the
// kept part is 1000 + 250 mm^3.
TEST_F(SweptFeatureTest, PrismBetweenTiltedPlanesIsSplitToThem)
{
    const int id = prism(contours({{polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}}, xy_plane_), {0, 0, 1}, 0, 10);
    plswp *r = static_cast<plswp *>(static_cast<psol *>(store_.gco_data[id].entity)->prim);
    r->sweep_mode = 0;
    const double s5 = 1.0 / std::sqrt(1.25);
    const double tilted[9] = {0, 0, 10, s5, 0, 0.5 * s5, 0, 1, 0};
    std::memcpy(r->end_plane, tilted, sizeof tilted);
    ASSERT_EQ(0, write_alone(id)) << progress();
    const std::string log = progress();
    EXPECT_NE(log.find("INFO : SPLIT+VE Operation successful - Feature Name "), std::string::npos) << log;
    EXPECT_NE(log.find("INFO : SPLIT-VE Operation successful - Feature Name "), std::string::npos) << log;
    const csg_body_measure m = only_body();
    EXPECT_TRUE(m.valid);
    EXPECT_TRUE(near_rel(m.volume, 1250.0)) << m.volume;
}

// ---- sweeps along guides ----------------------------------------------------

// A circle of radius 1 swept along a quarter arc of radius 10 (Pappus:
// pi x 1 x 5 pi mm^3, its centre on the arc). The profile moves onto the guide's end when the
// axis element's origin lies more than 0.001 mm from it.
TEST_F(SweptFeatureTest, GuidedSweepsFollowTheirGuideAndPlaceTheProfile)
{
    struct row {
        const char *name;
        bool axis;
        double offset;  // of the axis origin from the guide's start, mm along x
        bool moved;
        const char *line;
    };
    const row rows[] = {
        {"axis 0.0005 mm off moves nothing", true, 0.0005, false, "<FEAT> : Translation vector"},
        {"axis 0.002 mm off moves the profile", true, 0.002, true, "<FEAT> : Translation vector"},
        {"no axis and no reference", false, 0, false, "<FEAT> : no reference or axis information available"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        translator_options.feat_diags = 1;
        g_run_log.progress_debug_enabled = 1;
        // The circle in the XZ plane about (10, 0, 0); the guide from
        // (10, 0, 0) turning to +y about the origin.
        std::vector<int32_t> profile;
        for (int h = 0; h < 2; ++h) {
            double vertex[3] = {10, 0, 0}, orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
            profile.push_back(add(CONIC, create_conic(200, vertex, 1.0, h * kSwPi, (h + 1) * kSwPi, orient)));
        }
        const int guide = add_arc(0, 0, 10, 0, kSwPi / 2);
        const double xz[9] = {10, 0, 0, 1, 0, 0, 0, 0, 1};
        pswgd *g = create_pswgd(0);
        g->info = create_feature_info(0);
        g->contour = contours({{profile}}, xz);
        g->num_guides = 1;
        g->guide_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t)));
        g->guide_ids[0] = guide;
        g->guide_ref1 = -1;
        g->guide_ref2 = 0;
        if (r.axis) {
            espace *e = create_espace(0);
            e->offset[0] = 10 + r.offset;
            for (int k = 0; k < 3; ++k)
                e->mapping[k][k] = 1.0;
            g->guide_ref2 = add(ESPACE, e);
        }
        const int id = primitive(27, g);
        const double before = static_cast<const conic *>(store_.gco_data[profile[0]].entity)->vertex.x;
        const int status = write_alone(id);
        translator_options.feat_diags = 0;
        g_run_log.progress_debug_enabled = 0;
        ASSERT_EQ(0, status) << progress();
        const double after = static_cast<const conic *>(store_.gco_data[profile[0]].entity)->vertex.x;
        if (r.moved)
            EXPECT_NEAR(after - before, -r.offset, 1e-12);
        else
            EXPECT_EQ(after, before);
        EXPECT_NE(progress().find(r.line), std::string::npos) << progress();
        EXPECT_EQ(features_named("SWEEP").size(), 1u);
        const csg_body_measure m = only_body();
        EXPECT_TRUE(m.valid);
        // Pappus about the guide's centre: the moved circle's centre runs
        // at 10 - offset.
        const double centre_radius = r.moved ? 10 - r.offset : 10;
        EXPECT_TRUE(near_rel(m.volume, kSwPi * centre_radius * kSwPi / 2)) << m.volume;
    }
}

// A sweep that NX makes as a sheet is undone and made once more without
// the profile's sketch: a sheet the first time only gives the solid of the
// second pass; sheets both times leave nothing and fail.
TEST_F(SweptFeatureTest, GuidedSweepsMadeAsSheetsAreRetriedWithoutTheirSketch)
{
    struct row {
        const char *name;
        int sheets;  // passes that make a sheet
        bool made;
        const char *line;
    };
    const row rows[] = {
        {"a sheet once", 1, true, "INFO : Removing sketch and retrying"},
        {"sheets twice", 2, false, "ERROR : Failed to create Sweep Feature"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        std::vector<int32_t> profile;
        for (int h = 0; h < 2; ++h) {
            double vertex[3] = {10, 0, 0}, orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
            profile.push_back(add(CONIC, create_conic(200, vertex, 1.0, h * kSwPi, (h + 1) * kSwPi, orient)));
        }
        const int guide = add_arc(0, 0, 10, 0, kSwPi / 2);
        const double xz[9] = {10, 0, 0, 1, 0, 0, 0, 0, 1};
        pswgd *g = create_pswgd(0);
        g->info = create_feature_info(0);
        g->contour = contours({{profile}}, xz);
        g->num_guides = 1;
        g->guide_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t)));
        g->guide_ids[0] = guide;
        g->guide_ref1 = -1;
        g->guide_ref2 = 0;
        const int id = primitive(27, g);
        nx_test_fail_times("nx_sweep_sheet", r.sheets, 1);
        const int status = write_alone(id);
        nx_test_fail_next("nx_sweep_sheet", 0);
        EXPECT_NE(progress().find("ERROR : Sheet body created as Sweep Feature"), std::string::npos) << progress();
        EXPECT_NE(progress().find(r.line), std::string::npos) << progress();
        // No sheet stays: the failed passes' features went.
        int sheets = 0;
        for (tag_t b = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, &b) == 0 && b != NULL_TAG;) {
            int type = 0;
            if (UF_MODL_ask_body_type(b, &type) == 0 && type == UF_MODL_SHEET_BODY)
                ++sheets;
        }
        EXPECT_EQ(0, sheets);
        if (!r.made) {
            EXPECT_NE(0, status);
            EXPECT_TRUE(features_named("SWEEP").empty());
            continue;
        }
        ASSERT_EQ(0, status) << progress();
        EXPECT_EQ(features_named("SWEEP").size(), 1u);
        const csg_body_measure m = only_body();
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, kSwPi * 10 * kSwPi / 2)) << m.volume;
    }
}

// Along a straight guide with a reference plane the sweep is free-form; a
// profile of two loops cannot be, and is swept along the guide instead.
TEST_F(SweptFeatureTest, GuidedSweepsFreeFormOrAlongTheGuide)
{
    struct row {
        const char *name;
        bool hole;
        const char *line;
        double volume;         // mm^3
        bool free_form_fails;  // the free-form sweep refused, the one along the guide made
    };
    const row rows[] = {
        {"one loop: free-form", false, "<FEAT> : Creating Sweep as Swept Free-Form Feature", 100 * 20, false},
        {"two loops: along the guide", true, "WARNING : Multiple Domains are not allowed in Free-Form Swept Feature",
         (100 - 16) * 20, false},
        // A fall-back that succeeds leaves a warning, never an "ERROR" line
        // in a run that ends well.
        {"free-form refused: along the guide", false, "WARNING : Failure creating Free Form Swept feature - ", 100 * 20,
         true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        if (r.free_form_fails)
            nx_test_fail_next("UF_MODL_create_sweep", NX_ERR_KERNEL_FAILED);
        translator_options.feat_diags = 1;
        g_run_log.progress_debug_enabled = 1;
        std::vector<std::vector<int32_t>> loops = {polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})};
        if (r.hole)
            loops.push_back(polygon({{3, 3}, {3, 7}, {7, 7}, {7, 3}}));
        const double a[3] = {0, 0, 0}, b[3] = {0, 0, 20};
        const int guide = add_line(a, b);
        pswgd *g = create_pswgd(0);
        g->info = create_feature_info(0);
        g->contour = contours({loops}, xy_plane_);
        g->num_guides = 1;
        g->guide_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t)));
        g->guide_ids[0] = guide;
        g->guide_ref1 = plane_z(0.0);
        g->guide_ref2 = 0;
        const int id = primitive(27, g);
        const int status = write_alone(id);
        translator_options.feat_diags = 0;
        g_run_log.progress_debug_enabled = 0;
        ASSERT_EQ(0, status) << progress();
        EXPECT_NE(progress().find(r.line), std::string::npos) << progress();
        // The free-form sweep is made as asked, not after a failure.
        if (!r.hole && !r.free_form_fails) {
            EXPECT_EQ(progress().find("Failure creating Free Form Swept feature"), std::string::npos) << progress();
        }
        EXPECT_EQ(progress().find("ERROR"), std::string::npos) << progress();
        const csg_body_measure m = only_body();
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, r.volume)) << m.volume;
    }
}

// ---- tubes and thickened sheets ------------------------------------------------

// A pipe whose second centre curve cannot be written answers that curve's
// code after writing the third.
TEST_F(SweptFeatureTest, TubeWithACentreCurveThatCannotBeWritten)
{
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, c[3] = {10, 10, 0};
    const int first = add_line(a, b), bad = add_point(10, 0, 0), third = add_line(b, c);
    ppipe *p = create_ppipe(0);
    p->num_curves = 3;
    p->curve_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * 3));
    p->curve_ids[0] = first;
    p->curve_ids[1] = bad;
    p->curve_ids[2] = third;
    p->outer_radius = 1.0;
    const int id = primitive(7, p);
    int n = store_.num_ents;
    tag_t tag = NULL_TAG;
    EXPECT_EQ(-1, wr_tube_ug(store_.gco_data, &n, id, &tag));
    EXPECT_EQ(tag, NULL_TAG);
    int lines = 0;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_line_type, &t) == 0 && t;)
        ++lines;
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(features_named("TUBE").empty());
}

// An offset based on a face thickens the face's whole open solid.
TEST_F(SweptFeatureTest, OffsetOfAFaceThickensItsOpenSolid)
{
    const int box = brep_box({0, 0, 0}, {10, 20, 5});
    const int bottom = face_at(box, {5, 10, 0});
    ASSERT_GE(bottom, 0);
    // The bottom face alone as an open solid.
    brep *sheet = create_bsolid(-1);
    sheet->complet = 0;
    sheet->nshells = 1;
    sheet->nfaces = static_cast<int32_t *>(std::malloc(sizeof(int32_t)));
    sheet->faceid = static_cast<int32_t *>(std::malloc(sizeof(int32_t)));
    sheet->nfaces[0] = 1;
    sheet->faceid[0] = bottom;
    const int open = add(OPENSOL, sheet);
    static_cast<face *>(store_.gco_data[bottom].entity)->solid = open;
    pofst *o = create_pofst(0);
    o->info = create_feature_info(0);
    o->surface_id = bottom;
    o->offset1 = 0.0;
    o->offset2 = 2.0;
    const int id = primitive(12, o);
    ASSERT_EQ(0, write_alone(id)) << progress();
    EXPECT_NE(progress().find("Type SHEET BODY"), std::string::npos) << progress();
    const csg_body_measure m = only_body();
    EXPECT_TRUE(m.valid);
    EXPECT_TRUE(near_rel(m.volume, 400.0)) << m.volume;
}

// ---- the converter's fall-back -------------------------------------------------

// A profile NX cannot sweep (a free-form side): a prism of pcurves only and
// every vase go to the GCO-to-Parasolid converter with their contour as
// read (the pcurves put back), a prism with a line among its pcurves does
// not.
TEST_F(SweptFeatureTest, ProfilesNxRefusesFallBackToTheConverterAsRead)
{
    struct row {
        const char *name;
        bool vase;
        bool line_among;
        bool converter;
    };
    const row rows[] = {
        {"prism of pcurves", false, false, true},
        {"prism with a line among pcurves", false, true, false},
        {"vase with a line among pcurves", true, true, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        // A 10 x 10 square whose far side bulges out by 3 mm, in the plane
        // through (5, 0, 0) spanned by x and w, as pcurves (the first
        // side a line when asked).
        const double w[3] = {0, r.vase ? 0.0 : 1.0, r.vase ? 1.0 : 0.0};
        auto at = [&](double u, double v, double *out) {
            out[0] = 5 + u;
            out[1] = v * w[1];
            out[2] = v * w[2];
            out[3] = 1;
        };
        std::vector<int32_t> ids;
        const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (int k = 0; k < 4; ++k) {
            const double *a = corners[k], *b = corners[(k + 1) % 4];
            double poles[16];
            if (k == 2) {
                at(a[0], a[1], poles);
                at(7, 13, poles + 4);
                at(3, 13, poles + 8);
                at(b[0], b[1], poles + 12);
            } else {
                for (int q = 0; q < 4; ++q)
                    at(a[0] + (b[0] - a[0]) * q / 3.0, a[1] + (b[1] - a[1]) * q / 3.0, poles + 4 * q);
            }
            if (k == 0 && r.line_among) {
                const double A[3] = {poles[0], poles[1], poles[2]}, B[3] = {poles[12], poles[13], poles[14]};
                ids.push_back(add_line(A, B));
            } else {
                ids.push_back(add(PCURVE, create_pcurve(701, 3, 4, poles)));
            }
            store_.gco_data[ids.back()].header->usage = 'g';
        }
        const double plane[9] = {5, 0, 0, 1, 0, 0, 0, w[1], w[2]};
        const int id = r.vase ? vase(contours({{ids}}, plane), {0, 0, 0}, {0, 0, 1}, 0, 90)
                              : prism(contours({{ids}}, plane), {0, 0, 1}, 0, 10);
        int n = store_.num_ents, count = 0;
        tag_t *features = nullptr;
        csg_op_state op{};
        const int status = r.vase ? wr_rotational_sweep_ug(store_.gco_data, &n, id, &op, 0, &count, &features)
                                  : wr_linear_sweep_ug(store_.gco_data, &n, id, &op, 0, &count, &features);
        std::free(features);
        const std::string log = progress();
        EXPECT_EQ(r.converter, log.find("Invoking GCO->PS converter") != std::string::npos) << log;
        if (!r.converter) {
            EXPECT_NE(0, status);
            continue;
        }
        // What the converter was given: the pcurves as they were read.
        for (size_t k = r.line_among ? 1 : 0; k < ids.size(); ++k)
            EXPECT_EQ(PCURVE, store_.gco_data[ids[k]].header->entity_type) << k;
    }
}

}  // namespace
