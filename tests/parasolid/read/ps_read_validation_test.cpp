// The cleaning of the faces of a solid read from the kernel: a tiny edge
// between two patch faces taken out with its vertices merged (kept when
// short only at a finer tolerance or when the faces are planes), solids
// without closed patch surfaces left as they are, the QXC_VALIDATE switch
// and a solid without faces.
#include "parasolid/read/ps_read_validation.h"

#include "brep/check/analytic_to_srev.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "tests/parasolid/ps_test_store.h"
#include "tests/support/store/brep_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

int rv_solid_of(PsTestStore &st)
{
    for (int id = 0; id < st.block.num_ents; id++) {
        const gco_data &e = st.block.gco_data[id];
        if (e.header && e.he_id >= 0 && (e.header->entity_type == BREPSOL || e.header->entity_type == OPENSOL))
            return id;
    }
    return -1;
}

int rv_entries(const face *f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; d++)
        n += f->nedges[d];
    return n;
}

// V - E + F of the solid through its faces' loops.
int rv_euler(PsTestStore &st, int solid)
{
    const brep *b = st.rec<brep>(solid);
    std::set<int> faces, edges, vertices;
    for (int i = 0; i < brep_face_total(b); i++) {
        faces.insert(b->faceid[i]);
        const face *f = st.rec<face>(b->faceid[i]);
        for (int k = 0; k < rv_entries(f); k++)
            if (f->edgeptr[k] > 0) {
                edges.insert(f->edgeptr[k]);
                for (int v : st.rec<edge>(f->edgeptr[k])->vertid)
                    vertices.insert(v);
            }
    }
    return static_cast<int>(vertices.size() - edges.size() + faces.size());
}

// One use slot more in the face at `pos` (in the domain of the slot `near`).
void rv_insert_use(face *f, int pos, int near, int edge_id, int sense)
{
    int total = rv_entries(f), dom = 0;
    for (int first = 0; dom < f->ndom && first + f->nedges[dom] <= near; dom++)
        first += f->nedges[dom];
    f->edgeptr = static_cast<int32_t *>(realloc(f->edgeptr, sizeof(int32_t) * size_t(total + 1)));
    f->direction = static_cast<int32_t *>(realloc(f->direction, sizeof(int32_t) * size_t(total + 1)));
    if (f->edgecurve)
        f->edgecurve = static_cast<pcurve **>(realloc(f->edgecurve, sizeof(pcurve *) * size_t(total + 1)));
    for (int k = total; k > pos; k--) {
        f->edgeptr[k] = f->edgeptr[k - 1];
        f->direction[k] = f->direction[k - 1];
        if (f->edgecurve)
            f->edgecurve[k] = f->edgecurve[k - 1];
    }
    f->edgeptr[pos] = edge_id;
    f->direction[pos] = sense;
    if (f->edgecurve)
        f->edgecurve[pos] = nullptr;
    f->nedges[dom]++;
}

struct RvTinyEdge {
    int e0, v, w, t, f, g;
};

// An edge 1e-6 long put in at the end V of an edge E0 shared by two faces:
// E0 now ends at a new vertex W, the tiny edge runs from V to W and both
// faces' loops pass through it.
RvTinyEdge rv_add_tiny_edge(PsTestStore &st, int solid)
{
    const brep *b = st.rec<brep>(solid);
    const face *f0 = st.rec<face>(b->faceid[0]);
    RvTinyEdge out{};
    out.f = b->faceid[0];
    for (int k = 0; k < rv_entries(f0); k++)
        if (f0->edgeptr[k] > 0 && st.rec<edge>(f0->edgeptr[k])->nface == 2) {
            out.e0 = f0->edgeptr[k];
            break;
        }
    edge *e0 = st.rec<edge>(out.e0);
    out.g = e0->faceid[0] == out.f ? e0->faceid[1] : e0->faceid[0];
    out.v = e0->vertid[1];
    double p[3];
    for (int c = 0; c < 3; c++)
        p[c] = st.rec<vertex>(out.v)->org[c];
    double q[3] = {p[0] + 1e-6, p[1], p[2]};
    out.w = st.vertex_at(q);
    int curve = st.add(STRING, create_string(302, p[0], p[1], p[2], q[0], q[1], q[2], 304));
    out.t = st.edge_on(curve, out.v, out.w);
    edge *t = st.rec<edge>(out.t);
    t->nface = 2;
    t->faceid[0] = out.f;
    t->faceid[1] = out.g;
    e0 = st.rec<edge>(out.e0);
    e0->vertid[1] = out.w;
    vertex *v = st.rec<vertex>(out.v);
    std::replace(v->edgelist, v->edgelist + v->ncurves, int32_t(out.e0), int32_t(out.t));
    vertex *w = st.rec<vertex>(out.w);
    w->solid = solid;
    w->ncurves = 2;
    w->edgelist = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
    w->edgelist[0] = out.e0;
    w->edgelist[1] = out.t;
    for (int fid : {out.f, out.g}) {
        face *f = st.rec<face>(fid);
        int at = int(std::find(f->edgeptr, f->edgeptr + rv_entries(f), out.e0) - f->edgeptr);
        if (f->direction[at] > 0)
            rv_insert_use(f, at + 1, at, out.t, -1);
        else
            rv_insert_use(f, at, at, out.t, 1);
    }
    return out;
}

struct RvSmallCase {
    const char *fixture;
    double tol;
    bool removed;
};

class PsReadValidation : public PsKernelTest {};

TEST_F(PsReadValidation, TinyEdgeBetweenPatchFacesIsRemovedAndItsEndsMerged)
{
    const RvSmallCase cases[] = {
        {"psurf_box", 1e-4, true},   // 1e-6 long between two flat psurfaces
        {"psurf_box", 1e-8, false},  // not small at a finer tolerance
        {"box", 1e-4, false},        // faces on planes are left alone
    };
    for (const RvSmallCase &c : cases) {
        SCOPED_TRACE(c.fixture + std::string(" ") + std::to_string(c.tol));
        PsTestStore st;
        ASSERT_EQ(0, make_brep_fixture(c.fixture, &st.block));
        int solid = rv_solid_of(st);
        ASSERT_GE(solid, 0);
        int euler = rv_euler(st, solid);
        RvTinyEdge tiny = rv_add_tiny_edge(st, solid);
        int f_entries = rv_entries(st.rec<face>(tiny.f));
        PsLogCapture log;
        EXPECT_EQ(0, remove_small_read_edges(&st.block, 0, c.tol));
        const gco_data &t = st.block.gco_data[tiny.t];
        if (!c.removed) {
            EXPECT_EQ(EDGE, t.header->entity_type);
            EXPECT_EQ(f_entries, rv_entries(st.rec<face>(tiny.f)));
            continue;
        }
        EXPECT_EQ(0, t.header->entity_type);
        EXPECT_LT(t.he_id, 0);
        EXPECT_EQ(0, st.block.gco_data[tiny.w].header->entity_type);
        EXPECT_EQ(tiny.v, st.rec<edge>(tiny.e0)->vertid[1]);
        for (int fid : {tiny.f, tiny.g}) {
            const face *f = st.rec<face>(fid);
            EXPECT_EQ(4, rv_entries(f));
            EXPECT_EQ(f->edgeptr + 4, std::find(f->edgeptr, f->edgeptr + 4, tiny.t));
        }
        const vertex *v = st.rec<vertex>(tiny.v);
        std::vector<int> list(v->edgelist, v->edgelist + v->ncurves);
        EXPECT_EQ(1, std::count(list.begin(), list.end(), tiny.e0));
        EXPECT_EQ(0, std::count(list.begin(), list.end(), tiny.t));
        EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), list.size());
        EXPECT_EQ(euler, rv_euler(st, solid));
        EXPECT_NE(std::string::npos, log.text().find("too small")) << log.text();
    }
}

TEST_F(PsReadValidation, SolidWithoutClosedPatchSurfacesIsLeftAsItIs)
{
    for (const char *name : {"box", "psurf_box"}) {
        SCOPED_TRACE(name);
        PsTestStore st;
        ASSERT_EQ(0, make_brep_fixture(name, &st.block));
        int solid = rv_solid_of(st);
        int entries = st.block.num_ents;
        std::vector<int> faces(st.rec<brep>(solid)->faceid, st.rec<brep>(solid)->faceid + 6);
        EXPECT_EQ(0, validate_read_solid_faces(&st.block, solid, 0));
        EXPECT_EQ(entries, st.block.num_ents);
        const brep *b = st.rec<brep>(solid);
        ASSERT_EQ(6, brep_face_total(b));
        EXPECT_TRUE(std::equal(faces.begin(), faces.end(), b->faceid));
        EXPECT_EQ(2, rv_euler(st, solid));
    }
}

TEST_F(PsReadValidation, SwitchedOffOrWithoutFaces)
{
    PsTestStore st;
    ASSERT_EQ(0, make_brep_fixture("psurf_box", &st.block));
    int solid = rv_solid_of(st);
    setenv("QXC_VALIDATE", "OFF", 1);
    EXPECT_EQ(0, validate_closed_surface_split(&st.block, solid, 0, 0));
    unsetenv("QXC_VALIDATE");
    int32_t none = 0, no_face = 0;
    int empty = st.add(OPENSOL, create_bsolid(2400, 1, 1, &none, &no_face));
    ASSERT_NE(nullptr, st.block.gco_data[empty].entity);
    EXPECT_EQ(-1, validate_closed_surface_split(&st.block, empty, 0, 0));
    EXPECT_EQ(-1, validate_closed_surface_split(&st.block, st.block.num_ents + 5, 0, 0));
}

// One closed patch face whose split fails costs that face alone: the
// band of cyl_two_circles on a psurface closed round its axis, behind a
// face on a copy of that psurface whose one edge lies on no curve (its u,v
// curves cannot be made). The failing face is invalidated and named, the
// split goes on and the band is still cut into its two halves.
TEST_F(PsReadValidation, AFaceThatCannotBeSplitCostsThatFaceAlone)
{
    PsTestStore st;
    ASSERT_EQ(0, make_brep_fixture("cyl_two_circles", &st.block));
    const int solid = rv_solid_of(st);
    ASSERT_GE(solid, 0);
    const int band = st.rec<brep>(solid)->faceid[0];
    ASSERT_EQ(0, convert_face_cylinder_to_srev(st.block.gco_data, st.block.num_ents, band, st.rec<face>(band)->surfid));
    auto patch_of_band = [&]() {
        psurface *ps = nullptr;
        EXPECT_EQ(0, convert_srevolution_to_psurface(st.rec<srevolution>(st.rec<face>(band)->surfid), 1e-7, &ps));
        return st.add(PSURFACE, ps);
    };
    const int patch = patch_of_band(), other_patch = patch_of_band();
    face *b = st.rec<face>(band);
    b->surfid = patch;
    for (int k = 0; k < rv_entries(b); k++)
        if (b->edgecurve && b->edgecurve[k])
            free_pcurve(&b->edgecurve[k]);
    const double at[3] = {5, 0, 0};
    const int v = st.vertex_at(at);
    const int bad_edge = st.edge_on(other_patch, v, v);
    const int lost = st.add(FACE, create_face(2100, solid, other_patch, 1, 1, 1));
    face *f = st.rec<face>(lost);
    f->nedges[0] = 1;
    f->edgeptr[0] = bad_edge;
    f->direction[0] = 1;
    edge *e = st.rec<edge>(bad_edge);
    e->nface = 1;
    e->faceid[0] = lost;
    const int32_t counts[1] = {2}, ids[2] = {lost, band};
    brep *old = st.rec<brep>(solid);
    free_bsolid(&old);
    st.block.gco_data[solid].entity = create_bsolid(2400, 1, 1, counts, ids);
    PsLogCapture log;
    EXPECT_NE(0, validate_closed_surface_split(&st.block, solid, 0, 0));
    EXPECT_EQ(-1, st.block.gco_data[lost].he_id);
    EXPECT_NE(std::string::npos, log.text().find("processing gco face " + std::to_string(lost) + " ")) << log.text();
    const brep *sb = st.rec<brep>(solid);
    int halves = 0;
    for (int k = 0; k < brep_face_total(sb); k++) {
        const gco_data &g = st.block.gco_data[sb->faceid[k]];
        if (sb->faceid[k] != lost && g.he_id >= 0 && g.header && g.header->entity_type == FACE)
            halves++;
    }
    EXPECT_EQ(2, halves) << log.text();
}

}  // namespace
