// Fillets and chamfers of CSG solids as NX blends and chamfers: the NX
// edges found for the reference edges (whole, overlapping, ribbons,
// directions), the features made on a 20 x 20 x 10 mm block and measured by
// Open CASCADE against closed forms, the counters of the solid's summary,
// and the feature operation dispatch.
#include "tests/nx_write/features/csg_fixture.h"

#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "nx_write/features/edge_features.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl_blends.h"

#include <algorithm>
#include <cstring>

namespace {

const double kEdgePi = 3.14159265358979323846;

class EdgeFeatureTest : public CsgWriterTest {
protected:
    // The block from the origin to (20, 20, 10) mm as an NX block feature;
    // its body.
    tag_t block_body()
    {
        const int prim = block_primitive({0, 0, 0}, {20, 20, 10});
        EXPECT_EQ(0, write(csg({{CSG_NULL, prim, 0}}, {}, "BLOCK"))) << progress();
        EXPECT_EQ(1u, bodies_.size());
        return bodies_.empty() ? NULL_TAG : bodies_[0];
    }
    int vertex_at(double x, double y, double z)
    {
        const double org[3] = {x, y, z};
        return add(VERTEX, create_vertex(2300, org, 0, 0, nullptr));
    }
    // A straight reference edge from vertex a to vertex b, its curve the
    // string from a to b.
    int line_edge(int a, int b)
    {
        const double *p = static_cast<vertex *>(store_.gco_data[a].entity)->org;
        const double *q = static_cast<vertex *>(store_.gco_data[b].entity)->org;
        const int curve = add(STRING, create_string(302, p[0], p[1], p[2], q[0], q[1], q[2], 304));
        const int32_t faces[2] = {-1, -1}, verts[2] = {a, b};
        return add(EDGE, create_edge(2200, curve, 0, faces, verts));
    }
    int edge_between(std::array<double, 3> p, std::array<double, 3> q)
    {
        return line_edge(vertex_at(p[0], p[1], p[2]), vertex_at(q[0], q[1], q[2]));
    }
    feature_info *info_of(const std::vector<int> &edges)
    {
        feature_info *info = create_feature_info(0);
        info->num_edges = static_cast<int>(edges.size());
        info->edge_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (edges.size() + 1)));
        for (size_t i = 0; i < edges.size(); ++i)
            info->edge_ids[i] = edges[i];
        return info;
    }
    int fillet(const std::vector<int> &edges, double radius, const char *text = nullptr)
    {
        pfill *f = create_pfill(0);
        f->info = info_of(edges);
        f->radius = radius;
        f->radius_exp = text ? strdup(text) : nullptr;
        psol *p = create_psol(0);
        p->psol_type = 23;
        p->prim = f;
        return add(PRIMSOL, p);
    }
    int chamfer(const std::vector<int> &edges, int subtype, double o1, double o2, double theta,
                const char *theta_text = nullptr, const std::vector<int> &source_faces = {})
    {
        pchmf *c = create_pchmf(0);
        c->info = info_of(edges);
        c->subtype = subtype;
        c->offset1 = o1;
        c->offset2 = o2;
        c->theta = theta;
        c->theta_exp = theta_text ? strdup(theta_text) : nullptr;
        if (!source_faces.empty()) {
            c->info->num_feat_faces = static_cast<int>(source_faces.size());
            c->info->feat_face_ids = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * source_faces.size()));
            for (size_t i = 0; i < source_faces.size(); ++i)
                c->info->feat_face_ids[i] = source_faces[i];
        }
        psol *p = create_psol(0);
        p->psol_type = 25;
        p->prim = c;
        return add(PRIMSOL, p);
    }
    // A source face on the plane through org spanned by u and v.
    int plane_face(std::array<double, 3> org, std::array<double, 3> u, std::array<double, 3> v)
    {
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double d = -(n[0] * org[0] + n[1] * org[1] + n[2] * org[2]);
        const int surface = add(PLANE, create_plane(2500, n[0], n[1], n[2], d, org.data(), u.data(), v.data()));
        face *f = create_face(2100, 0, surface, 0, 0, 1);
        return add(FACE, f);
    }
    // The NX edges found for the feature on the body, their directions,
    // and the start index after the search.
    struct found {
        int count = 0;
        std::vector<int> orient;
        std::vector<tag_t> edges;
        int next = 0;
        std::vector<int> reversed;
    };
    found find(int feature, tag_t body, int mode, int start = 0)
    {
        found f;
        f.next = start;
        uf_list_p_t list = nullptr;
        int *orient = nullptr;
        f.reversed.assign(16, -1);
        EXPECT_EQ(0, find_feature_edges_dir_ug(store_.gco_data, store_.num_ents, feature, body, 0, mode, &f.next,
                                               &f.count, &list, &orient, f.reversed.data()));
        for (int i = 0; i < f.count; ++i) {
            tag_t t = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &t);
            f.edges.push_back(t);
            f.orient.push_back(orient[i]);
        }
        if (list)
            UF_MODL_delete_list(&list);
        std::free(orient);
        return f;
    }
    // The start point (mm) of an NX edge.
    std::array<double, 3> edge_start(tag_t edge)
    {
        std::array<double, 3> out{};
        UF_EVAL_p_t e = nullptr;
        double lim[2], a[3];
        if (UF_EVAL_initialize(edge, &e) != 0)
            return out;
        UF_EVAL_ask_limits(e, lim);
        UF_EVAL_evaluate(e, 0, lim[0], a, nullptr);
        UF_EVAL_free(e);
        for (int k = 0; k < 3; ++k)
            out[k] = a[k];
        return out;
    }
    // The length (mm) of an NX edge.
    double edge_length(tag_t edge)
    {
        UF_EVAL_p_t e = nullptr;
        double lim[2], a[3], b[3];
        if (UF_EVAL_initialize(edge, &e) != 0)
            return -1;
        UF_EVAL_ask_limits(e, lim);
        UF_EVAL_evaluate(e, 0, lim[0], a, nullptr);
        UF_EVAL_evaluate(e, 0, lim[1], b, nullptr);
        UF_EVAL_free(e);
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    }
    csg_solid_summary_node node_{};
};

// Whole edges match in the first pass with their direction along the
// curve; longer NX edges through the overlap pass, and overlaps too short
// are left out.
TEST_F(EdgeFeatureTest, ReferenceEdgesFindTheirNxEdges)
{
    const tag_t body = block_body();
    ASSERT_NE(NULL_TAG, body);
    struct row {
        const char *what;
        std::array<double, 3> from, to;
        int count, orient;
    } rows[] = {
        {"the whole edge along it", {0, 0, 10}, {20, 0, 10}, 1, 1},
        {"the whole edge against it", {20, 0, 10}, {0, 0, 10}, 1, -1},
        {"a vertical edge up", {20, 20, 0}, {20, 20, 10}, 1, 0},
        {"a vertical edge down", {20, 20, 10}, {20, 20, 0}, 1, 0},
        {"a stretch of the edge inside it", {5, 0, 10}, {15, 0, 10}, 1, 1},
        {"a curve overlapping the edge's end", {19.9, 0, 10}, {40, 0, 10}, 1, 1},
        {"an overlap below 0.001 of the curve", {19.99, 0, 10}, {40, 0, 10}, 0, 0},
        {"a curve off the body", {0, 0, 11}, {20, 0, 11}, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const int feature = fillet({edge_between(r.from, r.to)}, 1.0);
        const found f = find(feature, body, 0);
        ASSERT_EQ(r.count, f.count) << progress();
        if (r.count == 1) {
            // 0: a whole edge runs with its curve when it starts where the
            // curve starts.
            const double *s0 = r.from.data();
            const std::array<double, 3> start = edge_start(f.edges[0]);
            const bool same =
                std::fabs(start[0] - s0[0]) + std::fabs(start[1] - s0[1]) + std::fabs(start[2] - s0[2]) < 1e-6;
            EXPECT_EQ(r.orient != 0 ? r.orient : (same ? 1 : -1), f.orient[0]);
            EXPECT_NEAR(r.from[2] == r.to[2] ? 20.0 : 10.0, edge_length(f.edges[0]), 1e-9);  // mm
        }
    }
}

// A ribbon follows shared vertices from its seed both ways; the start
// index moves on by its size, and a second ribbon starts there.
TEST_F(EdgeFeatureTest, RibbonsFollowSharedVertices)
{
    const tag_t body = block_body();
    const int v1 = vertex_at(0, 0, 10), v2 = vertex_at(20, 0, 10), v3 = vertex_at(20, 20, 10),
              v4 = vertex_at(0, 20, 10), v5 = vertex_at(0, 0, 0), v6 = vertex_at(20, 0, 0);
    const int e12 = line_edge(v1, v2), e23 = line_edge(v2, v3), e34 = line_edge(v3, v4), e56 = line_edge(v5, v6);
    const int feature = fillet({e12, e23, e34, e56}, 1.0);
    const found middle = find(feature, body, 1, 1);
    EXPECT_EQ(3, middle.count);
    EXPECT_EQ(4, middle.next);
    const found first = find(feature, body, 1, 0);
    EXPECT_EQ(3, first.count);
    EXPECT_EQ(3, first.next);
    const found last = find(feature, body, 1, 3);
    EXPECT_EQ(1, last.count);
    EXPECT_EQ(4, last.next);
    const found all = find(feature, body, 0);
    EXPECT_EQ(4, all.count);
}

// A variable fillet's edge running against its NX edge reverses its radius
// points, computed beside the store: a second search sees the same.
TEST_F(EdgeFeatureTest, ReversedEdgesMapRadiusPointsWithoutChangingTheStore)
{
    const tag_t body = block_body();
    const int along = edge_between({0, 0, 10}, {20, 0, 10}), against = edge_between({20, 20, 10}, {20, 0, 10});
    pvfll *v = create_pvfll(0);
    v->info = info_of({along, against});
    psol *p = create_psol(0);
    p->psol_type = 30;
    p->prim = v;
    const int feature = add(PRIMSOL, p);
    for (int pass = 0; pass < 2; ++pass) {
        const found f = find(feature, body, 0);
        ASSERT_EQ(2, f.count);
        EXPECT_EQ(0, f.reversed[0]);
        EXPECT_EQ(1, f.reversed[1]);
        EXPECT_DOUBLE_EQ(0.75, fillet_point_parameter(0.25, f.reversed[1]));
        EXPECT_DOUBLE_EQ(0.25, fillet_point_parameter(0.25, f.reversed[0]));
    }
    EXPECT_EQ(3, fillet_record_of_selected(2, 1));
}

// Blends and chamfers on the block, measured by Open CASCADE: a blended
// edge loses (1 - pi/4) r^2 L, a chamfer d1 d2 / 2 L.
TEST_F(EdgeFeatureTest, BlendsAndChamfersCutTheirClosedForms)
{
    struct row {
        const char *what;
        int kind;  // 23 fillet, 25 chamfer
        int subtype;
        double a, b, theta;
        double lost;  // mm^3
        const char *feature;
    } rows[] = {
        {"blend r 2", 23, 0, 2, 0, 0, (1 - kEdgePi / 4) * 4 * 20, "BLEND"},
        {"blend r 0.5", 23, 0, 0.5, 0, 0, (1 - kEdgePi / 4) * 0.25 * 20, "BLEND"},
        {"single offset chamfer", 25, 1, 2, 0, 0, 0.5 * 2 * 2 * 20, "CHAMFER"},
        {"subtype 7 is a single offset", 25, 7, 1, 5, 0, 0.5 * 1 * 1 * 20, "CHAMFER"},
        {"offset and 45 degrees", 25, 3, 2, 0, 45, 0.5 * 2 * 2 * 20, "CHAMFER"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        TearDown();
        SetUp();
        const tag_t body = block_body();
        const int e = edge_between({0, 0, 10}, {20, 0, 10});
        const int feature = r.kind == 23 ? fillet({e}, r.a) : chamfer({e}, r.subtype, r.a, r.b, r.theta);
        node_ = {};
        tag_t made = NULL_TAG;
        const int status = r.kind == 23
                               ? create_blend_ug(store_.gco_data, store_.num_ents, feature, 1, &body, &node_, &made)
                               : create_chamfer_ug(store_.gco_data, store_.num_ents, feature, 1, &body, &node_, &made);
        ASSERT_EQ(0, status) << progress();
        ASSERT_NE(NULL_TAG, made);
        char *type = nullptr;
        ASSERT_EQ(0, UF_MODL_ask_feat_type(made, &type));
        EXPECT_STREQ(r.feature, type);
        UF_free(type);
        EXPECT_EQ(1, r.kind == 23 ? node_.fillets_ok : node_.chamfers_ok);
        EXPECT_EQ(0, node_.fillets_failed + node_.chamfers_failed + node_.fillets_problem + node_.chamfers_problem);
        const csg_body_measure m = measure(body);
        EXPECT_TRUE(m.valid);
        EXPECT_TRUE(near_rel(m.volume, 4000.0 - r.lost)) << m.volume;
    }
}

// An offset-and-angle chamfer that came out facing the other way from its
// source face is made again with the complementary angle and the offset
// that keeps its bevel: 90-(30) and 2 / tan 60.
TEST_F(EdgeFeatureTest, ChamferFacingTheWrongWayIsMadeAgainInverted)
{
    const tag_t body = block_body();
    const int e = edge_between({0, 0, 10}, {20, 0, 10});
    // The source bevel leaves the top face at 30 degrees: 2 mm on the top
    // face, 2 tan 30 on the side.
    const double t = 2.0 * std::tan(kEdgePi / 6);
    const int source = plane_face({0, 0, 10 - t}, {1, 0, 0}, {0, 2.0, t});
    const int feature = chamfer({e}, 3, 2.0, 0.0, 30.0, "a=30 // bevel", {source});
    tag_t made = NULL_TAG;
    ASSERT_EQ(0, create_chamfer_ug(store_.gco_data, store_.num_ents, feature, 1, &body, &node_, &made)) << progress();
    ASSERT_NE(NULL_TAG, made);
    int subtype = 0;
    char *o1 = nullptr, *o2 = nullptr, *theta = nullptr;
    ASSERT_EQ(0, UF_MODL_ask_chamfer_parms(made, 0, &subtype, &o1, &o2, &theta));
    EXPECT_EQ(3, subtype);
    EXPECT_NEAR(60.0, std::atof(theta), 1e-9);
    EXPECT_NEAR(2.0 / std::tan(kEdgePi / 3), std::atof(o1), 1e-9);
    UF_free(o1);
    UF_free(o2);
    UF_free(theta);
    // The stored angle text is kept as read.
    const pchmf *c = static_cast<pchmf *>(static_cast<psol *>(store_.gco_data[feature].entity)->prim);
    EXPECT_STREQ("a=30 // bevel", c->theta_exp);
    const csg_body_measure m = measure(body);
    EXPECT_TRUE(m.valid);
    EXPECT_TRUE(near_rel(m.volume, 4000.0 - 0.5 * 2.0 * t * 20)) << m.volume;
    EXPECT_EQ(1, node_.chamfers_ok);
}

// Failures are counted once per feature and leave the reference edges as
// red curves; a 90 degree chamfer angle is refused before any division.
TEST_F(EdgeFeatureTest, FailedFeaturesAreCountedAndFiled)
{
    const tag_t body = block_body();
    // One ribbon NX refuses: the ribbon pass counts it, the first status.
    const int big = fillet({edge_between({0, 0, 10}, {20, 0, 10})}, 20.0);
    tag_t made = NULL_TAG;
    EXPECT_EQ(NX_ERR_KERNEL_FAILED, create_blend_ug(store_.gco_data, store_.num_ents, big, 1, &body, &node_, &made));
    EXPECT_EQ(NULL_TAG, made);
    EXPECT_EQ(1, node_.fillets_failed);
    EXPECT_EQ(0, node_.fillets_ok);
    // Two ribbons after a refused first attempt: both made.
    node_ = {};
    const int two = fillet({edge_between({0, 0, 10}, {20, 0, 10}), edge_between({0, 20, 0}, {20, 20, 0})}, 1.0);
    nx_test_fail_next("UF_MODL_create_blend", NX_ERR_KERNEL_FAILED);
    EXPECT_EQ(0, create_blend_ug(store_.gco_data, store_.num_ents, two, 1, &body, &node_, &made)) << progress();
    EXPECT_EQ(2, node_.fillets_ok);
    EXPECT_EQ(0, node_.fillets_failed);
    // Edges not on the body: nothing made, one failure.
    node_ = {};
    const int off = chamfer({edge_between({0, 0, 30}, {20, 0, 30})}, 1, 1, 0, 0);
    EXPECT_EQ(-1, create_chamfer_ug(store_.gco_data, store_.num_ents, off, 1, &body, &node_, &made));
    EXPECT_EQ(1, node_.chamfers_failed);
    EXPECT_NE(std::string::npos, progress().find("WARNING : Mismatch in the number of edges selected for feature"));
    // The reference edge of the chamfer that found no edges is in the
    // part as a red curve named after the feature and the edge.
    const int off_edge =
        static_cast<psol *>(store_.gco_data[off].entity)->prim
            ? static_cast<pchmf *>(static_cast<psol *>(store_.gco_data[off].entity)->prim)->info->edge_ids[0]
            : -1;
    const std::string red = "F" + std::to_string(off) + "E" + std::to_string(off_edge);
    tag_t curve = NULL_TAG;
    ASSERT_EQ(0, UF_OBJ_cycle_by_name(red.c_str(), &curve));
    ASSERT_NE(NULL_TAG, curve) << red;
    UF_OBJ_disp_props_t props{};
    ASSERT_EQ(0, UF_OBJ_ask_display_properties(curve, &props));
    EXPECT_EQ(4, props.color);
    // A right-angle chamfer.
    node_ = {};
    const int right = chamfer({edge_between({0, 20, 10}, {20, 20, 10})}, 3, 1, 0, 90);
    EXPECT_EQ(-1, create_chamfer_ug(store_.gco_data, store_.num_ents, right, 1, &body, &node_, &made));
    EXPECT_EQ(1, node_.chamfers_failed);
    const csg_body_measure m = measure(body);
    EXPECT_TRUE(m.valid);
    EXPECT_TRUE(near_rel(m.volume, 4000.0 - 2 * (1 - kEdgePi / 4) * 20)) << m.volume;
}

// The dispatch: what each operation code does with its bodies.
TEST_F(EdgeFeatureTest, FeatureOperationsDispatchByCode)
{
    const tag_t body = block_body();
    const int chamfer_prim = chamfer({edge_between({0, 0, 10}, {20, 0, 10})}, 1, 1, 0, 0);
    const int fillet_prim = fillet({edge_between({0, 20, 10}, {20, 20, 10})}, 1.0);
    struct row {
        const char *what;
        int code;
        int feature;
        int n_bodies;
        int status;
        const char *name_prefix;  // null: empty name
        const char *line;         // in the progress file
    } rows[] = {
        {"until", CSG_UNTIL, 0, 1, 0, nullptr, "WARNING : NULL operation i.e. it does NOTHING to the model \n"},
        {"transform", CSG_TRANSFORM, 0, 1, 0, nullptr, nullptr},
        {"instance", CSG_INSTANCE, 0, 1, 0, nullptr, nullptr},
        {"fillet of a chamfer record", CSG_FILLET, chamfer_prim, 1, -1, nullptr,
         "ERROR : Fillet operation has invalid primitive type\n"},
        {"shell without a body", CSG_SHELL, chamfer_prim, 0, -1, nullptr, nullptr},
        {"draft of a chamfer record", CSG_DRAFT, chamfer_prim, 1, -1, nullptr, "Error - faces for taper feature "},
        {"hole of a chamfer record", 100, chamfer_prim, 1, -1, nullptr, " is no hole\n"},
        {"unknown code", 77, chamfer_prim, 1, -1, nullptr, nullptr},
        {"fillet", CSG_FILLET, fillet_prim, 1, 0, "BLEND(", nullptr},
        {"chamfer", CSG_CHAMFER, chamfer_prim, 1, 0, "CHAMFER(", nullptr},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        const size_t before = progress().size();
        char name[CSG_NAME_SIZE] = "stale";
        uf_list_p_t list = nullptr;
        int count = -1;
        tag_t *tags = nullptr;
        EXPECT_EQ(r.status, wr_csg_feature_ug(r.code, store_.gco_data, store_.num_ents, r.feature, &body, r.n_bodies,
                                              &node_, name, &list, &count, &tags));
        ASSERT_EQ(r.n_bodies, count);
        if (count == 1) {
            EXPECT_EQ(body, tags[0]);
        }
        std::free(tags);
        if (r.name_prefix) {
            EXPECT_EQ(0, std::strncmp(name, r.name_prefix, std::strlen(r.name_prefix))) << name;
            int n = 0;
            ASSERT_NE(nullptr, list);
            UF_MODL_ask_list_count(list, &n);
            EXPECT_EQ(1, n);
        } else {
            EXPECT_STREQ("", name);
            EXPECT_EQ(nullptr, list);
        }
        if (list)
            UF_MODL_delete_list(&list);
        const std::string log = progress().substr(before);
        if (r.line) {
            const size_t at = log.find(r.line);
            EXPECT_NE(std::string::npos, at) << log;
            EXPECT_EQ(std::string::npos, log.find(r.line, at + 1)) << log;
        }
    }
}

// A reference curve split by a half-round bump on the block's front: the
// straight stretches (the two outside the bump and the diameter the union
// leaves between its coplanar faces) match in the first pass, and one half
// circle, off the curve but joining two stretches at interior points, is
// added in the third with the direction of the stretch it touches; the ends
// it used bridge no other edge.
TEST_F(EdgeFeatureTest, SplitCurvesListEveryStretchAndBridgingEdges)
{
    const tag_t body = block_body();
    double origin[3] = {10, 0, 10}, along[3] = {0, 1, 0};
    tag_t bump = NULL_TAG;
    ASSERT_EQ(0,
              UF_MODL_create_cyl1(UF_POSITIVE, origin, const_cast<char *>("20"), const_cast<char *>("4"), along, &bump))
        << progress();
    const int feature = fillet({edge_between({0, 0, 10}, {20, 0, 10})}, 1.0);
    const found f = find(feature, body, 0);
    ASSERT_EQ(4, f.count) << progress();
    const double chords[4] = {8, 8, 4, 4};  // mm
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(chords[i], edge_length(f.edges[i]), 1e-9);
        UF_EVAL_p_t ev = nullptr;
        double lim[2], mid[3];
        ASSERT_EQ(0, UF_EVAL_initialize(f.edges[i], &ev));
        UF_EVAL_ask_limits(ev, lim);
        UF_EVAL_evaluate(ev, 0, 0.5 * (lim[0] + lim[1]), mid, nullptr);
        UF_EVAL_free(ev);
        // The first three lie on the curve; the bridging half circle 2 mm off it.
        EXPECT_NEAR(i < 3 ? 0.0 : 2.0, std::fabs(mid[2] - 10.0), 1e-6);
    }
    EXPECT_EQ(f.orient[1], f.orient[3]);
}

// The circular top edge of a cylinder (radius 10 mm, height 10 mm) is
// found through its arc and blended: Pappus gives the lost volume, the
// spandrel (1 - pi/4) r^2 turned about the axis at its centroid,
// R - r (10 - 3 pi) / (12 - 3 pi) from the axis.
TEST_F(EdgeFeatureTest, CircularEdgeOfACylinderIsBlended)
{
    double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    tag_t cylinder = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(
        0, UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char *>("10"), const_cast<char *>("20"), up, &cylinder));
    ASSERT_EQ(0, UF_MODL_ask_feat_body(cylinder, &body));
    const double centre[3] = {0, 0, 10}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int arc = add(CONIC, create_conic(200, centre, 10.0, 0.0, 2 * kEdgePi, frame));
    ASSERT_GT(arc, 0);
    const int v = vertex_at(10, 0, 10);
    const int32_t faces[2] = {-1, -1}, verts[2] = {v, v};
    const int e = add(EDGE, create_edge(2200, arc, 0, faces, verts));
    const int feature = fillet({e}, 2.0);
    const found f = find(feature, body, 0);
    ASSERT_EQ(1, f.count) << progress();
    tag_t made = NULL_TAG;
    ASSERT_EQ(0, create_blend_ug(store_.gco_data, store_.num_ents, feature, 1, &body, &node_, &made)) << progress();
    EXPECT_EQ(1, node_.fillets_ok);
    const double r = 2.0, R = 10.0, spandrel = (1 - kEdgePi / 4) * r * r;
    const double lost = 2 * kEdgePi * (R - r * (10 - 3 * kEdgePi) / (12 - 3 * kEdgePi)) * spandrel;
    const csg_body_measure m = measure(body);
    EXPECT_TRUE(m.valid);
    EXPECT_TRUE(near_rel(m.volume, 1000 * kEdgePi - lost)) << m.volume << " " << 1000 * kEdgePi - lost;
}

// Variable fillets: a kind NX cannot make ends the feature with its own
// error alone, before any NX call.
TEST_F(EdgeFeatureTest, VariableFilletsRefuseKindsNxCannotMake)
{
    const tag_t body = block_body();
    struct row {
        int kind;
        const char *line;
    } rows[] = {
        {3, "ERROR : Face-Face Fillet not currently supported in UG \n"},
        {5, "ERROR : Tri-Tangent Fillet not currently supported in UG \n"},
        {9, "ERROR : Unknown (Type 9) Fillet not currently supported in UG \n"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.kind);
        pvfll *v = create_pvfll(0);
        v->info = info_of({edge_between({0, 0, 10}, {20, 0, 10}), edge_between({0, 20, 10}, {20, 20, 10})});
        v->num_fillet_edges = 2;
        v->fillet_edges = static_cast<fillet_edge **>(std::malloc(sizeof(fillet_edge *) * 2));
        v->fillet_edges[0] = create_fillet_edge(0);
        v->fillet_edges[0]->edge_int1 = 1;
        v->fillet_edges[1] = create_fillet_edge(0);
        v->fillet_edges[1]->edge_int1 = r.kind;
        psol *p = create_psol(0);
        p->psol_type = 30;
        p->prim = v;
        const int feature = add(PRIMSOL, p);
        const size_t before = progress().size();
        node_ = {};
        tag_t made = 1;
        EXPECT_EQ(-1, create_variable_blend_ug(store_.gco_data, store_.num_ents, feature, 1, &body, &node_, &made));
        EXPECT_EQ(NULL_TAG, made);
        const std::string log = progress().substr(before);
        EXPECT_NE(std::string::npos, log.find(r.line)) << log;
        EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
        EXPECT_EQ(0, node_.fillets_failed + node_.fillets_ok);
    }
}

// A variable fillet on the 20 mm top edge of the block becomes an edge
// blend with its radius points: radii 2 at both ends, or one point of
// radius 2 (the blend's default radius), lose the constant blend's
// (1 - pi/4) r^2 L exactly; radii rising from 1 to 3 lose more than the
// constant blend of radius 1 and less than that of radius 3 (about the
// mean of r^2, 13/3 mm^2, times (1 - pi/4) L: the section is not exactly
// a quarter circle of the local radius).
TEST_F(EdgeFeatureTest, VariableFilletsBlendWithTheirRadiusPoints)
{
    struct row {
        const char *name;
        std::vector<std::array<double, 2>> points;  // radius (mm), parameter
        double mean_r2;                             // mm^2
        bool exact;
    } rows[] = {
        {"two points of radius 2", {{2, 0}, {2, 1}}, 4, true},
        {"one point of radius 2", {{2, 0.5}}, 4, true},
        {"radius rising from 1 to 3", {{1, 0}, {3, 1}}, 13.0 / 3.0, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        const tag_t body = block_body();
        pvfll *v = create_pvfll(0);
        v->info = info_of({edge_between({0, 0, 10}, {20, 0, 10})});
        v->num_fillet_edges = 1;
        v->fillet_edges = static_cast<fillet_edge **>(std::malloc(sizeof(fillet_edge *)));
        std::vector<fillet_point *> points;
        for (const auto &p : r.points)
            points.push_back(create_fillet_point(2600, p[0], static_cast<const char *>(nullptr), p[1], 0, 0.0));
        v->fillet_edges[0] =
            create_fillet_edge(2600, 1, 0, 0, 0.0, static_cast<const char *>(nullptr), 0.0,
                               static_cast<const char *>(nullptr), static_cast<int>(points.size()), points.data());
        for (fillet_point *p : points)
            free_fillet_point(&p);
        psol *p = create_psol(0);
        p->psol_type = 30;
        p->prim = v;
        const int feature = add(PRIMSOL, p);
        node_ = {};
        tag_t made = NULL_TAG;
        ASSERT_EQ(0, create_variable_blend_ug(store_.gco_data, store_.num_ents, feature, 1, &body, &node_, &made))
            << progress();
        EXPECT_NE(NULL_TAG, made);
        EXPECT_EQ(1, node_.fillets_ok);
        const csg_body_measure m = measure(body);
        EXPECT_TRUE(m.valid) << "Open CASCADE's checker refuses the body";
        const double spandrel = 1 - kEdgePi / 4, expected = 4000 - spandrel * r.mean_r2 * 20;
        if (r.exact) {
            EXPECT_TRUE(near_rel(m.volume, expected)) << m.volume << " mm^3, expected " << expected;
        } else {
            EXPECT_LT(m.volume, 4000 - spandrel * 1 * 20);
            EXPECT_GT(m.volume, 4000 - spandrel * 9 * 20);
            EXPECT_NEAR(expected, m.volume, 0.05 * spandrel * r.mean_r2 * 20);
        }
    }
}

}  // namespace
