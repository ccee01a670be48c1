// Solids with faces on closed surfaces (a torus, spheres, holes, a cone)
// made by the kernel, read from it as the NX road reads them, prepared and
// written as CATIA V4 volumes; the written model is then examined element
// by element: every face of the volume is there, every edge element is used
// twice in opposite senses, every loop closes, and the volume the written
// faces enclose is the solid's closed form.
#include "tests/catia4_write/write_test.h"

#include "catia4_read/file/element_relations.h"
#include "catia4_read/solids/face_reader.h"
#include "catia4_read/solids/volume_reader.h"
#include "catia4_write/entities/solid_writers.h"
#include "catia4_write/solids/edge_preparation.h"
#include "catia4_write/solids/face_curve_preparation.h"
#include "catia4_write/solids/face_surface_preparation.h"
#include "catia4_write/solids/solid_passes.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_eval.h"
#include "parasolid/read/ps_body_reader.h"
#include "platform/kernel_ki/kernel_testing.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_lists.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const double pi = std::acos(-1.0);

// A tag list of one body for the booleans.
int one_body_list(int body)
{
    int type = KI_list_tag, list = 0, ifail = 0, start = 1, n = 1;
    CRLIST(&type, &list, &ifail);
    PTTGLI(&list, &start, &n, &body, &ifail);
    return ifail == 0 ? list : 0;
}

// The target with the tool subtracted (subtract) or united; 0 on failure.
int boolean_of(int target, int tool, bool subtract)
{
    int tools = one_body_list(tool), results = 0, n = 0, ifail = 0;
    if (subtract)
        SUBBYS(&target, &tools, &results, &n, &ifail);
    else
        UNIBYS(&target, &tools, &results, &n, &ifail);
    return ifail == 0 && n == 1 ? target : 0;
}

int block_of(double x, double y, double z, double lx, double ly, double lz)
{
    const double corner[3] = {x, y, z}, dx[3] = {1, 0, 0}, dy[3] = {0, 1, 0}, dz[3] = {0, 0, 1};
    const double lengths[3] = {lx, ly, lz};
    int body = 0;
    return KF_make_block(corner, dx, dy, dz, lengths, &body) == 0 ? body : 0;
}

int cylinder_of(double x, double y, double z, double radius, double length)
{
    const double at[3] = {x, y, z}, up[3] = {0, 0, 1};
    int body = 0, ifail = 0;
    CRCYSO(at, up, &radius, &length, &body, &ifail);
    return ifail == 0 ? body : 0;
}

// The bodies, in metres, and their volumes in cubic millimetres.
struct split_case {
    const char *tag;
    const char *name;
    std::function<int()> make;
    double volume;  // mm^3, the closed form
    int min_faces;  // faces the written volume has at least (closed faces split)
};

// Named by its description in the test's report.
void PrintTo(const split_case &c, std::ostream *os)
{
    *os << c.name;
}

const split_case cases[] = {
    {"Torus", "torus R 10 r 2 mm",
     [] {
         const double c[3] = {0.08, 0, 0}, z[3] = {0, 0, 1};
         int body = 0;
         return KF_make_torus(c, z, 0.010, 0.002, &body) == 0 ? body : 0;
     },
     2 * pi *pi * 10 * 2 * 2, 4},
    {"Sphere", "sphere r 5 mm",
     [] {
         const double c[3] = {0.03, 0.01, 0.01};
         int body = 0;
         return KF_make_sphere(c, 0.005, &body) == 0 ? body : 0;
     },
     4.0 / 3.0 * pi * 125, 2},
    {"SphereOnACubeCorner", "10 mm cube with a sphere r 5 mm on its corner",
     [] {
         const double c[3] = {0.03, 0.01, 0.01};
         int sphere = 0;
         if (KF_make_sphere(c, 0.005, &sphere) != 0)
             return 0;
         return boolean_of(block_of(0.02, 0, 0, 0.01, 0.01, 0.01), sphere, false);
     },
     1000 + 7.0 / 8.0 * 4.0 / 3.0 * pi * 125, 8},
    {"HoleThrough", "block 10 x 20 x 30 mm, hole r 3 mm through",
     [] {
         return boolean_of(block_of(0, 0, 0, 0.01, 0.02, 0.03), cylinder_of(0.005, 0.01, -0.001, 0.003, 0.032), true);
     },
     6000 - pi * 9 * 30, 8},
    {"BlindHole", "block 10 x 20 x 30 mm, blind hole r 3 mm 12 mm deep",
     [] {
         return boolean_of(block_of(0, 0, 0, 0.01, 0.02, 0.03), cylinder_of(0.005, 0.01, 0.018, 0.003, 0.013), true);
     },
     6000 - pi * 9 * 12, 9},
    {"Cone", "cone r 6 to 2 mm, 12 mm high",
     [] {
         const double base[3] = {0.05, 0, 0}, z[3] = {0, 0, 1};
         int body = 0;
         return KF_make_cone(base, z, 0.006, 0.002, 0.012, &body) == 0 ? body : 0;
     },
     pi * 12 / 3 * (36 + 12 + 4), 4},
};

// One element of the written model decoded (a surface, or a face edge's
// u,v curve), kept in a store of its own for the evaluators.
struct decoded {
    gco_block store{};
    decoded() { init_gco_block(&store, 4); }
    ~decoded() { free_gco_block(&store); }
    // Its id in the store, or -1.
    int add(int element)
    {
        gco_data e;
        if (read_back_entity(element, &e) != 0)
            return -1;
        // A face edge decodes to its u,v curve under an EDGE header: kept
        // (and released) as the curve it is.
        if (e.header && e.header->entity_type == EDGE && e.entity && *static_cast<const int32_t *>(e.entity) == PCURVE)
            e.header->entity_type = PCURVE;
        if (reserve_gco_entries(&store, 1) != 0)
            return -1;
        const int id = add_gco_entry(&store);
        store.gco_data[id] = e;
        return id;
    }
};

// Points of an edge element's u,v curve at fractions t of its range.
std::vector<std::array<double, 2>> uv_points(pcurve *uv, const std::vector<double> &t)
{
    std::vector<double> out(4 * t.size());
    std::vector<std::array<double, 2>> pts;
    if (eval_pcurve_at_params(uv, int(t.size()), t.data(), 1, out.data()) != 0)
        return pts;
    for (size_t i = 0; i < t.size(); i++)
        pts.push_back({out[3 * i], out[3 * i + 1]});
    return pts;
}

// What the examination of a written volume found.
struct written_volume {
    int faces = 0;
    int edges = 0;
    std::vector<std::string> faults;
    double volume = 0;  // mm^3, from the faces as written
};

// One edge element as its face uses it: its u,v samples and the surface
// points at its start, middle and end, in the sense its loop runs.
struct written_edge {
    int element = 0, face = 0;
    double face_sense = 1;  // +1 when the face's outside is along dP/du x dP/dv
    std::vector<std::array<double, 2>> uv;
    std::vector<std::array<double, 3>> xyz;  // the surface points of uv
    std::array<double, 3> start{}, mid{}, end{};
    void turn()
    {
        std::reverse(uv.begin(), uv.end());
        std::reverse(xyz.begin(), xyz.end());
        std::swap(start, end);
    }
};

double dist(const std::array<double, 3> &a, const std::array<double, 3> &b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

std::string point_text(const std::array<double, 3> &p)
{
    char text[96];
    snprintf(text, sizeof text, "(%.4f, %.4f, %.4f)", p[0], p[1], p[2]);
    return text;
}

// The loop's edges turned so that each starts where the one before ends
// (CATIA V4 face edges carry no sense of their own); false when no choice of
// senses closes the loop within tol.
bool chain_loop(std::vector<written_edge> &loop, double tol)
{
    if (loop.size() < 2)
        return loop.empty() || dist(loop[0].start, loop[0].end) <= tol;
    for (int first = 0; first < 2; first++) {
        std::vector<written_edge> l = loop;
        if (first == 1)
            l[0].turn();
        bool ok = true;
        for (size_t j = 1; j < l.size() && ok; j++) {
            if (dist(l[j - 1].end, l[j].start) <= tol)
                continue;
            l[j].turn();
            ok = dist(l[j - 1].end, l[j].start) <= tol;
        }
        if (ok && dist(l.back().end, l.front().start) <= tol) {
            loop = l;
            return true;
        }
    }
    return false;
}

// The loop's u,v polygon: its edges' samples, each gap between two edges
// (along a collapsed side of the surface) as a line of 16 steps.
std::vector<std::array<double, 2>> loop_polygon(const std::vector<written_edge> &loop)
{
    std::vector<std::array<double, 2>> out;
    for (size_t j = 0; j < loop.size(); j++) {
        const std::vector<std::array<double, 2>> &a = loop[j].uv;
        out.insert(out.end(), a.begin(), a.end());
        const std::array<double, 2> &to = loop[(j + 1) % loop.size()].uv.front();
        for (int i = 1; i < 16; i++)
            out.push_back(
                {a.back()[0] + (to[0] - a.back()[0]) * i / 16.0, a.back()[1] + (to[1] - a.back()[1]) * i / 16.0});
    }
    if (!out.empty())
        out.push_back(out.front());
    return out;
}

double signed_area(const std::vector<std::array<double, 2>> &p)
{
    double a = 0;
    for (size_t i = 1; i < p.size(); i++)
        a += p[i - 1][0] * p[i][1] - p[i][0] * p[i - 1][1];
    return 0.5 * a;
}

// The volume element of the model opened last, examined through its
// elements: its shell table, its faces' loop tables, surfaces and edge
// elements, the edges' twins, and the volume of z n_z over the faces (the
// divergence of (0, 0, z)), each face as a loop integral in its u,v: the
// integral of f over the face is that of F dv round its loops, F(u, v) the
// integral of f from a fixed u. Loops are taken anticlockwise round the
// face (the first loop outer), and the face's sense in the volume says on
// which side of dP/du x dP/dv its outside lies.
written_volume examine_volume(int jvol)
{
    written_volume out;
    volume_shell_table table{};
    int ier = 0;
    get_volume_shell_table(1, jvol, &table, &ier);
    if (ier != 0) {
        out.faults.push_back("no shell table, ier " + std::to_string(ier));
        return out;
    }
    out.faces = table.nfaces;
    std::vector<written_edge> edges;
    const double tol = 1e-3;  // mm, edge ends and twins
    for (int k = 0; k < table.nfaces; k++) {
        const int jface = table.faces[k];
        const double sense = table.senses[k] == 1 ? 1.0 : -1.0;
        const std::string name = "face " + std::to_string(jface);
        // The loop table: 16-bit words, the loop count then each loop's edges.
        int model = 1, lmat = 0, st = 0, element = jface;
        cirsiz(0, jface, &lmat, &st);
        std::vector<double> desc(size_t(lmat > 0 ? lmat : 1));
        dr_cat_data(&model, &element, &lmat, desc.data(), &st);
        const unsigned char *b = reinterpret_cast<const unsigned char *>(desc.data());
        const int nloops = (b[0] << 8) | b[1];
        std::vector<int> counts;
        for (int l = 1; l <= nloops; l++)
            counts.push_back((b[2 * l] << 8) | b[2 * l + 1]);
        std::vector<int> refs;
        for (int previous = 0, step = 0; step < 1000; step++) {
            int next = 0, end = 0;
            get_cat_next_ref(0, jface, previous, &next, &end, &ier);
            if (ier != 0 || end)
                break;
            refs.push_back(next);
            previous = next;
        }
        int total = 0;
        for (int c : counts)
            total += c;
        if (total != int(refs.size())) {
            out.faults.push_back(name + ": " + std::to_string(refs.size()) + " edges for a loop table of " +
                                 std::to_string(total));
            continue;
        }
        int jsrf = 0, stype = 0;
        get_cat_face_surface(0, jface, &jsrf, &stype, &ier);
        decoded d;
        const int sid = ier == 0 ? d.add(jsrf) : -1;
        if (sid < 0) {
            out.faults.push_back(name + ": surface not decoded");
            continue;
        }
        std::vector<std::vector<written_edge>> loops;
        size_t at = 0;
        for (int l = 0; l < nloops; l++) {
            std::vector<written_edge> loop;
            for (int j = 0; j < counts[size_t(l)]; j++, at++) {
                const int eid = d.add(refs[at]);
                const gco_data *ed = eid >= 0 ? &d.store.gco_data[eid] : nullptr;
                pcurve *uv =
                    ed && ed->entity && ed->header->entity_type == PCURVE ? static_cast<pcurve *>(ed->entity) : nullptr;
                const int n = 64;
                std::vector<double> t(n + 1);
                for (int i = 0; i <= n; i++)
                    t[size_t(i)] = double(i) / n;
                written_edge we;
                we.element = refs[at];
                we.face = jface;
                we.face_sense = sense;
                if (uv)
                    we.uv = uv_points(uv, t);
                if (we.uv.size() != t.size()) {
                    out.faults.push_back(name + ": edge " + std::to_string(refs[at]) + " not decoded");
                    continue;
                }
                for (const std::array<double, 2> &q : we.uv) {
                    double p3[3] = {0, 0, 0};
                    eval_gco_surface(d.store.gco_data, sid, 1, q.data(), p3);
                    we.xyz.push_back({p3[0], p3[1], p3[2]});
                }
                we.start = we.xyz.front();
                we.mid = we.xyz[size_t(n / 2)];
                we.end = we.xyz.back();
                loop.push_back(we);
            }
            if (!chain_loop(loop, tol)) {
                out.faults.push_back(name + ": loop " + std::to_string(l) + " of " + std::to_string(loop.size()) +
                                     " edges does not close");
                continue;
            }
            loops.push_back(loop);
        }
        if (loops.empty())
            continue;
        const double u0 = loops[0][0].uv[0][0];
        // F(u, v): Gauss points over 8 equal pieces of [u0, u].
        auto F = [&](double u, double v) {
            static const double g[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563,
                                        0.8611363115940526};
            static const double w[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538};
            const int pieces = 8;
            const double h = (u - u0) / pieces;
            double sum = 0;
            for (int q = 0; q < pieces; q++)
                for (int r = 0; r < 4; r++) {
                    const double uv2[2] = {u0 + h * (q + 0.5 + 0.5 * g[r]), v};
                    double s[9];
                    if (eval_gco_surface_deriv(d.store.gco_data, sid, 1, uv2, s) != 0)
                        continue;
                    sum += w[r] * 0.5 * h * s[2] * (s[3] * s[7] - s[4] * s[6]);
                }
            return sum;
        };
        double integral = 0;
        for (size_t l = 0; l < loops.size(); l++) {
            std::vector<std::array<double, 2>> poly = loop_polygon(loops[l]);
            const double area = signed_area(poly);
            if ((l == 0) != (area > 0)) {
                for (written_edge &e : loops[l])
                    e.turn();
                std::reverse(loops[l].begin(), loops[l].end());
                std::reverse(poly.begin(), poly.end());
            }
            double prev = F(poly[0][0], poly[0][1]);
            for (size_t i = 1; i < poly.size(); i++) {
                const double cur = F(poly[i][0], poly[i][1]);
                integral += 0.5 * (prev + cur) * (poly[i][1] - poly[i - 1][1]);
                prev = cur;
            }
            edges.insert(edges.end(), loops[l].begin(), loops[l].end());
        }
        out.volume += sense * integral;
    }
    free_volume_shell_table(&table);
    out.edges = int(edges.size());
    // Twins: each edge element's connection chain leads to one other edge
    // element of the volume and back; seen from the outside of their faces
    // the two run opposite ways. An edge of no length (a pole's) has no
    // twin to match.
    for (const written_edge &e : edges) {
        const std::string name = "edge " + std::to_string(e.element) + " of face " + std::to_string(e.face);
        if (dist(e.start, e.end) < tol && dist(e.start, e.mid) < tol)
            continue;
        int next = 0, is_edge = 0, end = 0;
        cisedg(1, e.element, 0, &next, &is_edge, &end, &ier);
        const written_edge *twin = nullptr;
        for (const written_edge &o : edges)
            if (o.element == next && next != e.element)
                twin = &o;
        if (!twin) {
            out.faults.push_back(name + ": no twin among the volume's edges (its chain gives " + std::to_string(next) +
                                 ")");
            continue;
        }
        int back = 0;
        cisedg(1, twin->element, 0, &back, &is_edge, &end, &ier);
        if (back != e.element)
            out.faults.push_back(name + ": its twin's chain goes on to " + std::to_string(back));
        const bool same_way = e.face_sense * twin->face_sense > 0;
        const std::array<double, 3> &ts = same_way ? twin->end : twin->start, &te = same_way ? twin->start : twin->end;
        // The twin's middle on this edge's curve (its 64 chords, each well
        // within 0.05 mm of the curve on these sizes).
        double off = 1e30;
        for (const std::array<double, 3> &q : e.xyz)
            off = std::min(off, dist(q, twin->mid));
        if (dist(e.start, ts) > tol || dist(e.end, te) > tol || off > 0.05)
            out.faults.push_back(name + ": not run the other way by its twin " + std::to_string(twin->element) + " (" +
                                 point_text(e.start) + " to " + point_text(e.end) + " through " + point_text(e.mid) +
                                 ", twin " + point_text(twin->start) + " to " + point_text(twin->end) + " through " +
                                 point_text(twin->mid) + ")");
    }
    out.volume = std::fabs(out.volume);
    return out;
}

class FaceSplitWrite : public CatWriteTest, public ::testing::WithParamInterface<split_case> {
protected:
    void SetUp() override
    {
        CatWriteTest::SetUp();
        kernel_test_reset();
        translator_options.scale_factor = 1000;  // kernel metres to millimetres
        translator_options.units_factor = 1;
    }
    void TearDown() override
    {
        kernel_test_reset();
        CatWriteTest::TearDown();
    }
};

}  // namespace

TEST_P(FaceSplitWrite, ClosedFacesReachTheVolumeWholeAndEnclosingTheSolid)
{
    const split_case &c = GetParam();
    SCOPED_TRACE(c.name);
    const int body = c.make();
    ASSERT_NE(0, body);
    decoded read;  // the store the body is read into
    gco_block &s = read.store;
    int merged = 0;
    ASSERT_EQ(0, RD_body(body, &s, &merged)) << progress_text();
    int solid = -1;
    for (int id = 0; id < s.num_ents; id++)
        if (s.gco_data[id].header && s.gco_data[id].he_id >= 0 && s.gco_data[id].entity &&
            s.gco_data[id].header->entity_type == BREPSOL)
            solid = id;
    ASSERT_GE(solid, 0) << "the read left no closed solid\n" << progress_text();
    // The preparation passes the CATIA V4 writer runs before its solids.
    int errors = 0;
    reset_edge_work_fields_catia(s.gco_data, s.num_ents);
    ASSERT_EQ(0, prep_face_curves_catia(&s, &errors));
    ASSERT_NE(-1, prep_solid_edges_catia(s.gco_data, s.num_ents, &errors));
    ASSERT_NE(-1, prep_face_surfaces_catia(&s, &errors));
    fix_planar_solids_catia(s.gco_data, s.num_ents, &errors);
    fix_solide_catia(&s);
    ASSERT_NE(-1, convert_analytic_surfs_catia(s.gco_data, s.num_ents, &errors));
    EXPECT_EQ(0, errors) << progress_text();
    ASSERT_EQ(BREPSOL, s.gco_data[solid].header->entity_type) << progress_text();
    cwf_model m = model("split.model");
    int element = 0, written = -1;
    m.writes = [&](cat_write_state *ws) {
        int model = 1;
        written = WR_solide_CATIA(ws, &model, &s, solid, &element);
        return 0;
    };
    ASSERT_TRUE(cwf_write_model(m).ok());
    ASSERT_EQ(0, written) << progress_text();
    ASSERT_GT(element, 0);
    ASSERT_EQ(0, open_model(m.path));
    written_volume v = examine_volume(element);
    EXPECT_GE(v.faces, c.min_faces);
    EXPECT_TRUE(v.faults.empty()) << v.faults.size() << " faults, the first: " << v.faults.front();
    // The written faces' loop integrals within 0.5 % of the closed form.
    EXPECT_NEAR(c.volume, v.volume, 0.005 * c.volume) << v.faces << " faces, " << v.edges << " edges";
}

INSTANTIATE_TEST_SUITE_P(Solids, FaceSplitWrite, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<split_case> &info) { return std::string(info.param.tag); });
