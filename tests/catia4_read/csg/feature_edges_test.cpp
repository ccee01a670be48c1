// Edge curves of fillet and chamfer features: CATIA curves read into the
// store as curve, two vertices and an edge each, appended to the feature's
// edge list unless an edge already lies on them (ends in either direction
// and middle within 0.01 mm, every earlier edge compared); composite
// curves give one edge per member; then the edges meeting end to end with
// parallel or opposite tangents are joined into paths. Lengths in model
// units: millimetres, or inches where the row says so.
#include "catia4_read/csg/face_services.h"
#include "catia4_read/csg/feature_edges.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt.hxx>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {
using fe_line = std::array<double, 6>;  // from (x, y, z) to (x, y, z)
}  // namespace

class FeatureEdgesTest : public StoreReadTest {
protected:
    void TearDown() override
    {
        translator_options.debug_level = 0;
        g_run_log.progress_debug_enabled = 0;
        StoreReadTest::TearDown();
    }
    // A model of the lines (and a composite of the corners, when given) on
    // its workspace, in the unit (mm per model unit).
    tmw_model model(const std::vector<fe_line> &lines, double units, const std::vector<double> &corners = {})
    {
        tmw_model m = tmw_example_model("FEATURE EDGES", TMW_AIX, units);
        at_.clear();
        for (size_t k = 0; k < lines.size(); ++k) {
            m.elements.push_back(
                tmw_line_element("L" + std::to_string(k + 1), lines[k].data(), lines[k].data() + 3, TMW_AIX));
            at_.push_back(int(m.elements.size()) - 1);
            tmw_chain_first(m, at_.back());
        }
        if (!corners.empty()) {
            composite_ = tmw_add_composite_curve(m, "CCV", corners);
            tmw_chain_first(m, composite_);
        }
        return m;
    }
    // Reads the model and files a fillet of radius 2 to collect the edges.
    void open(const tmw_model &m)
    {
        ASSERT_EQ(0, read(m, "edges.model"));
        feature_info *info = create_feature_info(0);
        pfill *f = create_pfill(PSOL_FULL, info, 2.0, "2");
        free_feature_info(&info);
        psol *p = create_psol(PSOL_FULL, 23);
        p->prim = f;
        ASSERT_EQ(0, reserve_gco_entries(&store_, 1));
        feature_ = store_.num_ents;
        store_.gco_data[feature_].header = create_entity_header(HEADER_FIELDS, PRIMSOL, 1, 'm', 'y', 'y', 'g');
        store_.gco_data[feature_].entity = p;
        store_.num_ents = feature_ + 1;
    }
    int dw(int position) const { return model_.elements[size_t(position)].data_dw; }
    const feature_info *info() { return feature_edges_info(&store_, feature_); }
    int add(int position)
    {
        int ier = -99;
        add_feature_edge_curve_catia(0, dw(position), &store_, feature_, &ier);
        return ier;
    }
    // Chains the feature's edges with the debug lines on; its ier.
    int chain()
    {
        translator_options.debug_level = 21;
        g_run_log.progress_debug_enabled = 1;
        int ier = -99;
        chain_feature_edges_gco(&store_, feature_, &ier);
        translator_options.debug_level = 0;
        return ier;
    }
    const edge *edge_of(int k) { return static_cast<const edge *>(store_.gco_data[info()->edge_ids[k]].entity); }
    const vertex *vertex_of(int id) { return static_cast<const vertex *>(store_.gco_data[id].entity); }
    std::vector<int> at_;
    int composite_ = -1, feature_ = -1;
};

// Which curves add an edge and which are found on one already: the same
// line, reversed, within the tolerance (0.01 mm, so 0.01 / 25.4 in an inch
// model), and a line met again behind another curve with the same ends.
TEST_F(FeatureEdgesTest, ACurveOnAnEdgeAlreadyThereAddsNothing)
{
    struct row {
        const char *name;
        double units;
        std::vector<fe_line> lines;  // added in this order
        std::vector<int> edges;      // the edge count after each
    };
    const fe_line a = {0, 0, 0, 10, 0, 0};
    const std::vector<row> rows = {
        {"the same line twice", 1.0, {a, a}, {1, 1}},
        {"the line reversed", 1.0, {a, {10, 0, 0, 0, 0, 0}}, {1, 1}},
        {"ends 0.005 mm off", 1.0, {a, {0, 0.005, 0, 10, -0.005, 0}}, {1, 1}},
        {"ends 0.005 in off in an inch model", 25.4, {a, {0, 0.005, 0, 10, -0.005, 0}}, {1, 2}},
        {"ends 0.02 mm off", 1.0, {a, {0, 0.02, 0, 10, 0, 0}}, {1, 2}},
        {"another line", 1.0, {a, {0, 5, 0, 10, 5, 0}}, {1, 2}},
    };
    for (const row &w : rows) {
        SCOPED_TRACE(w.name);
        reset_read();
        ASSERT_NO_FATAL_FAILURE(open(model(w.lines, w.units)));
        for (size_t k = 0; k < w.lines.size(); ++k) {
            const int before = store_.num_ents;
            EXPECT_EQ(0, add(at_[k])) << read_progress();
            EXPECT_EQ(w.edges[k], info()->num_edges) << "after line " << k + 1;
            const bool added = k == 0 || w.edges[k] > w.edges[k - 1];
            EXPECT_EQ(before + (added ? 4 : 0), store_.num_ents) << "after line " << k + 1;
        }
    }
}

// A curve with the ends of an earlier edge but another middle is stored;
// a curve on a later edge of the list is still found there: the first edge
// whose ends match does not end the search.
TEST_F(FeatureEdgesTest, EveryEarlierEdgeIsCompared)
{
    // A half circle from (10, 0, 0) over (5, 5, 0) to (0, 0, 0), then the
    // straight line between its ends, twice.
    tmw_model m = model({{0, 0, 0, 10, 0, 0}}, 1.0);
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    m.elements.push_back(tmw_plane_element("FRM", o, u, v, TMW_AIX));
    const int frame = int(m.elements.size()) - 1;
    const double half[7] = {0, 5, 0, 5, 0, 0, M_PI};
    m.elements.push_back(tmw_conic_element("ARC", frame, half, TMW_AIX));
    const int arc = int(m.elements.size()) - 1;
    tmw_chain_first(m, arc);
    ASSERT_NO_FATAL_FAILURE(open(m));
    EXPECT_EQ(0, add(arc)) << read_progress();
    ASSERT_EQ(1, info()->num_edges);
    // The arc's middle, as Open CASCADE has it, is off the line's.
    double mid[3];
    const double half_way = 0.5;
    ASSERT_EQ(0, eval_gco_curve(store_.gco_data, edge_of(0)->curvid, 1, &half_way, 1, mid));
    EXPECT_NEAR(5.0, gp_Pnt(mid[0], mid[1], mid[2]).Distance(gp_Pnt(5, 0, 0)), 1e-9) << "mm";
    EXPECT_EQ(0, add(at_[0]));
    EXPECT_EQ(2, info()->num_edges);
    const int before = store_.num_ents;
    EXPECT_EQ(0, add(at_[0]));
    EXPECT_EQ(2, info()->num_edges);
    EXPECT_EQ(before, store_.num_ents);
}

// A composite of n members adds n curves, 2n vertices and n edges: each
// edge's vertices at its curve's ends (as Open CASCADE has the corners),
// naming that edge, the entries standing for the composite element.
TEST_F(FeatureEdgesTest, ACompositeAddsAnEdgePerMember)
{
    const std::vector<double> corners = {0, 0, 0, 10, 0, 0, 10, 10, 0, 10, 10, 7};
    ASSERT_NO_FATAL_FAILURE(open(model({}, 1.0, corners)));
    const int before = store_.num_ents;
    EXPECT_EQ(0, add(composite_)) << read_progress();
    const int n = 3;
    EXPECT_EQ(before + 4 * n, store_.num_ents);
    ASSERT_EQ(n, info()->num_edges);
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        const edge *e = edge_of(k);
        ASSERT_TRUE(e);
        EXPECT_EQ(0, e->nface);
        for (int end = 0; end < 2; ++end) {
            const vertex *v = vertex_of(e->vertid[end]);
            ASSERT_TRUE(v);
            const gp_Pnt want(corners[size_t(3 * (k + end))], corners[size_t(3 * (k + end) + 1)],
                              corners[size_t(3 * (k + end) + 2)]);
            EXPECT_NEAR(0.0, want.Distance(gp_Pnt(v->org[0], v->org[1], v->org[2])), 1e-9) << "vertex (mm)";
            ASSERT_EQ(1, v->ncurves);
            EXPECT_EQ(info()->edge_ids[k], v->edgelist[0]);
            EXPECT_EQ(VERTEX, store_.gco_data[e->vertid[end]].header->entity_type);
        }
        for (int id : {e->curvid, e->vertid[0], e->vertid[1], info()->edge_ids[k]}) {
            EXPECT_EQ(dw(composite_), store_.gco_data[id].he_id) << id;
            EXPECT_EQ(-1, store_.gco_data[id].tg_id) << id;
        }
    }
}

// An element that is no curve adds nothing and says so.
TEST_F(FeatureEdgesTest, AnElementThatIsNoCurveAddsNothing)
{
    tmw_model m = model({{0, 0, 0, 10, 0, 0}}, 1.0);
    m.elements.push_back(tmw_point_element("PT", 1, 2, 3, TMW_AIX));
    tmw_chain_first(m, int(m.elements.size()) - 1);
    ASSERT_NO_FATAL_FAILURE(open(m));
    const int before = store_.num_ents;
    EXPECT_NE(0, add(int(m.elements.size()) - 1));
    EXPECT_EQ(before, store_.num_ents);
    EXPECT_EQ(0, info()->num_edges);
    EXPECT_EQ(1u, count_in_progress(" is no edge curve\n")) << read_progress();
}

// Chains: which pairs join (ends closer than 0.01 mm, so 0.01 / 25.4 in in
// an inch model; tangents parallel or opposite), what a join changes (the
// second edge takes the first's vertex, the dropped one erased) and the
// paths and order that result.
TEST_F(FeatureEdgesTest, TangentEdgesChainIntoPaths)
{
    const double c = 10 * std::cos(std::acos(0.9)), s = 10 * std::sin(std::acos(0.9));
    struct row {
        const char *name;
        double units;
        std::vector<fe_line> lines;
        int joins;          // dropped vertices
        const char *paths;  // the path debug lines, in order
    };
    const std::vector<row> rows = {
        {"one edge", 1.0, {{0, 0, 0, 10, 0, 0}}, 0, "<FEAT> : Path 1 : 0 \n"},
        {"at an angle of dot 0.9", 1.0, {{0, 0, 0, 10, 0, 0}, {10, 0, 0, 10 + c, s, 0}}, 0, "<FEAT> : Path 1 : 0 \n"},
        {"opposite, end to end", 1.0, {{0, 0, 0, 10, 0, 0}, {20, 0, 0, 10, 0, 0}}, 1, "<FEAT> : Path 1 : 0 1 \n"},
        {"0.02 mm apart", 1.0, {{0, 0, 0, 10, 0, 0}, {10.02, 0, 0, 20, 0, 0}}, 0, "<FEAT> : Path 1 : 0 \n"},
        {"0.005 mm apart", 1.0, {{0, 0, 0, 10, 0, 0}, {10.005, 0, 0, 20, 0, 0}}, 1, "<FEAT> : Path 1 : 0 1 \n"},
        {"0.005 in apart in an inch model",
         25.4,
         {{0, 0, 0, 10, 0, 0}, {10.005, 0, 0, 20, 0, 0}},
         0,
         "<FEAT> : Path 1 : 0 \n"},
        {"0.0002 in apart in an inch model",
         25.4,
         {{0, 0, 0, 10, 0, 0}, {10.0002, 0, 0, 20, 0, 0}},
         1,
         "<FEAT> : Path 1 : 0 1 \n"},
        {"two paths, an edge of the second swapped to second",
         1.0,
         {{0, 0, 0, 10, 0, 0}, {10, 0, 0, 20, 0, 0}, {0, 50, 0, 0, 60, 0}, {0, 60, 0, 0, 70, 0}},
         2,
         "<FEAT> : Swapping edges 1 2\n<FEAT> : Path 1 : 0 2 \n<FEAT> : Path 2 : 1 3 \n"},
        {"the last edge joining nothing is in no path",
         1.0,
         {{0, 0, 0, 10, 0, 0}, {10, 0, 0, 20, 0, 0}, {0, 50, 0, 0, 60, 0}},
         1,
         "<FEAT> : Path 1 : 0 1 \n"},
    };
    for (const row &w : rows) {
        SCOPED_TRACE(w.name);
        reset_read();
        ASSERT_NO_FATAL_FAILURE(open(model(w.lines, w.units)));
        for (int p : at_)
            ASSERT_EQ(0, add(p)) << read_progress();
        ASSERT_EQ(int(w.lines.size()), info()->num_edges);
        EXPECT_EQ(0, chain());
        int erased = 0;
        for (int id : entries_of_type(VERTEX))
            erased += store_.gco_data[id].he_id == -1;
        EXPECT_EQ(w.joins, erased);
        const std::string said = read_progress();
        EXPECT_NE(std::string::npos, said.find(w.paths)) << said;
        // Those paths and no others.
        size_t listed = 0, wanted = 0;
        for (size_t at = said.find("<FEAT> : Path "); at != std::string::npos; at = said.find("<FEAT> : Path ", at + 1))
            ++listed;
        for (const char *at = strstr(w.paths, "Path "); at; at = strstr(at + 1, "Path "))
            ++wanted;
        EXPECT_EQ(wanted, listed) << said;
        if (w.joins == 1 && w.lines.size() == 2) {
            // The second edge now ends at the first's vertex.
            const edge *a = edge_of(0), *b = edge_of(1);
            EXPECT_TRUE(b->vertid[0] == a->vertid[1] || b->vertid[1] == a->vertid[1]) << said;
        }
    }
}

// A - B - C stored A, C, B: one path, the order kept; B's first vertex is
// A's last, its last C's first, and both of B's own vertices are erased.
TEST_F(FeatureEdgesTest, AChainStoredOutOfOrderIsOnePath)
{
    ASSERT_NO_FATAL_FAILURE(open(model({{0, 0, 0, 10, 0, 0}, {20, 0, 0, 30, 0, 0}, {10, 0, 0, 20, 0, 0}}, 1.0)));
    for (int p : at_)
        ASSERT_EQ(0, add(p));
    const int ids[3] = {info()->edge_ids[0], info()->edge_ids[1], info()->edge_ids[2]};
    const int b_own[2] = {edge_of(2)->vertid[0], edge_of(2)->vertid[1]};
    EXPECT_EQ(0, chain());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(ids[k], info()->edge_ids[k]) << "order kept";
    EXPECT_EQ(edge_of(0)->vertid[1], edge_of(2)->vertid[0]);
    EXPECT_EQ(edge_of(1)->vertid[0], edge_of(2)->vertid[1]);
    EXPECT_EQ(-1, store_.gco_data[b_own[0]].he_id);
    EXPECT_EQ(-1, store_.gco_data[b_own[1]].he_id);
    const std::string said = read_progress();
    EXPECT_NE(std::string::npos, said.find("<FEAT> : Path 1 : 0 1 2 \n")) << said;
    EXPECT_EQ(std::string::npos, said.find("<FEAT> : Path 2")) << said;
}

// Whether an edge lies on a surface: both vertices and the curve's points
// at a quarter, half and three quarters within the tolerance (0.01 mm), as
// Open CASCADE's projection onto the same surface has it; a half circle
// whose ends lie on a plane its middle leaves is off it, and a surface no
// point can be projected onto holds no edge.
TEST_F(FeatureEdgesTest, AnEdgeLiesOnASurfaceWhereEveryPointDoes)
{
    tmw_model m = model({{0, 0, 0, 10, 0, 0},
                         {0, 5, 0.005, 10, 5, 0.005},
                         {0, 8, 0.02, 10, 8, 0.02},
                         {0, 0, 0, 10, 0, 0.02},
                         {5, 0, 0, 5, 0, 10}},
                        1.0);
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    m.elements.push_back(tmw_plane_element("FRM", o, u, v, TMW_AIX));
    const double half[7] = {0, 5, 0, 5, 0, 0, M_PI};
    m.elements.push_back(tmw_conic_element("ARC", int(m.elements.size()) - 1, half, TMW_AIX));
    const int arc = int(m.elements.size()) - 1;
    tmw_chain_first(m, arc);
    ASSERT_NO_FATAL_FAILURE(open(m));
    for (int p : at_)
        ASSERT_EQ(0, add(p));
    ASSERT_EQ(0, add(arc));
    ASSERT_EQ(6, info()->num_edges);
    // The surfaces: z = 0, y = 0, the cylinder of radius 5 about z, and a
    // curve entry no point projects onto.
    auto file = [&](int type, void *record) {
        EXPECT_EQ(0, reserve_gco_entries(&store_, 1));
        const int id = store_.num_ents++;
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
        store_.gco_data[id].entity = record;
        return id;
    };
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
    const int z0 = file(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, zero, x, y));
    const int y0 = file(PLANE, create_plane(2500, 0.0, 1.0, 0.0, 0.0, zero, x, z));
    const int cyl = file(CYLINDER, create_cylinder(3000, 5.0, zero, x, z));
    const int curve = edge_of(0)->curvid;
    Handle(Geom_Surface) occ_z0 = new Geom_Plane(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1));
    Handle(Geom_Surface) occ_y0 = new Geom_Plane(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0));
    Handle(Geom_Surface) occ_cyl = new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 5.0);
    const double tol = 0.01;  // mm
    struct row {
        const char *name;
        int edge, surface;
        Handle(Geom_Surface) reference;  // null: no projection
        int known;                       // the answer by construction
    };
    const std::vector<row> rows = {
        {"a line on z = 0", 0, z0, occ_z0, 1},
        {"a line 0.005 mm above", 1, z0, occ_z0, 1},
        {"a line 0.02 mm above", 2, z0, occ_z0, 0},
        {"a line rising off it", 3, z0, occ_z0, 0},
        {"a line on the cylinder", 4, cyl, occ_cyl, 1},
        {"a line off the cylinder", 0, cyl, occ_cyl, 0},
        {"the half circle on z = 0", 5, z0, occ_z0, 1},
        {"the half circle's ends on y = 0", 5, y0, occ_y0, 0},
        {"a surface nothing projects onto", 0, curve, nullptr, 0},
    };
    const double params[3] = {0.25, 0.5, 0.75};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        const edge *e = edge_of(r.edge);
        std::vector<gp_Pnt> points;
        for (int end = 0; end < 2; ++end) {
            const double *q = vertex_of(e->vertid[end])->org;
            points.push_back(gp_Pnt(q[0], q[1], q[2]));
        }
        double P[9];
        ASSERT_EQ(0, eval_gco_curve(store_.gco_data, e->curvid, 3, params, 1, P));
        for (int k = 0; k < 3; ++k)
            points.push_back(gp_Pnt(P[3 * k], P[3 * k + 1], P[3 * k + 2]));
        int want = r.reference.IsNull() ? 0 : 1;
        for (const gp_Pnt &q : points)
            if (!r.reference.IsNull()) {
                GeomAPI_ProjectPointOnSurf foot(q, r.reference);
                if (foot.NbPoints() == 0 || foot.LowerDistance() > tol)
                    want = 0;
            }
        EXPECT_EQ(r.known, want) << "Open CASCADE";
        EXPECT_EQ(want, edge_lies_on_surface_gco(info()->edge_ids[r.edge], r.surface, tol, store_.gco_data));
    }
}
