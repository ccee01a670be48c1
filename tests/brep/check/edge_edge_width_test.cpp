// Edge-to-edge widths of plane faces bounded by straight edges: a spike
// narrower than b reports its width, a right angle and a strip with a
// third edge between its two sides report 2b, a negative slot 0 and a
// vertex loop entry a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "brep/check/edge_edge_width.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

int eewt_add(gco_block *s, int type, void *record)
{
    const int id = add_gco_entry(s);
    s->gco_data[id].he_id = id;
    s->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
    s->gco_data[id].entity = record;
    return id;
}

// A face of z = 0 bounded by the polygon (x, y pairs), its edges in order
// as loop entries 0 .. n - 1. Returns the face id.
int eewt_polygon_face(gco_block *s, const std::vector<double> &xy)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const int plane = eewt_add(s, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, o, x, y));
    const int n = static_cast<int>(xy.size() / 2);
    std::vector<int> verts, edges;
    for (int k = 0; k < n; k++) {
        const double p[3] = {xy[2 * k], xy[2 * k + 1], 0.0};
        verts.push_back(eewt_add(s, VERTEX, create_vertex(2300, p, 0, 0, nullptr)));
    }
    const int face_id = s->num_ents + 2 * n;
    for (int k = 0; k < n; k++) {
        const int a = k, b = (k + 1) % n;
        const int c =
            eewt_add(s, STRING, create_string(302, xy[2 * a], xy[2 * a + 1], 0.0, xy[2 * b], xy[2 * b + 1], 0.0, 304));
        const int32_t faces[2] = {face_id, -1}, ends[2] = {verts[a], verts[b]};
        edges.push_back(eewt_add(s, EDGE, create_edge(2200, c, 1, faces, ends)));
    }
    face *f = create_face(2100, 0, plane, 1, n, 1);
    f->nedges[0] = n;
    for (int k = 0; k < n; k++) {
        f->edgeptr[k] = edges[k];
        f->direction[k] = 1;
    }
    EXPECT_EQ(face_id, eewt_add(s, FACE, f));
    for (int k = 0; k < n; k++) {
        vertex *v = static_cast<vertex *>(s->gco_data[verts[k]].entity);
        std::free(v->edgelist);
        v->ncurves = 2;
        v->edgelist = static_cast<int32_t *>(std::malloc(2 * sizeof(int32_t)));
        v->edgelist[0] = edges[(k + n - 1) % n];
        v->edgelist[1] = edges[k];
    }
    return face_id;
}

double eewt_width(const std::vector<double> &xy, int slot, double b, int *status)
{
    gco_block s{};
    init_gco_block(&s, 1);
    const int f = eewt_polygon_face(&s, xy);
    double w = -1.0;
    *status = calc_face_edge_edge_width(s.gco_data, s.num_ents, f, slot, b, &w);
    free_gco_block(&s);
    return w;
}

}  // namespace

TEST(EdgeEdgeWidth, SpikesRightAnglesAndEdgesBetween)
{
    set_default_translator_options();
    // Slot 0 runs from (0, 0) to (10, 0); its last sample sits at x = 9.99.
    const double spike = 9.99 * std::sin(std::atan(0.05));
    const struct {
        const char *what;
        std::vector<double> xy;
        int slot;
        double b, want;
    } cases[] = {
        {"spike: the closing edge rises 0.05 a unit", {0, 0, 10, 0, 10, 0.5}, 0, 0.6, spike},
        // From the closing edge: its first sample is 0.4995 above the base.
        {"spike seen from the other side", {0, 0, 10, 0, 10, 0.5}, 2, 0.6, 9.99 * 0.05},
        {"spike wider than b", {0, 0, 10, 0, 10, 0.5}, 0, 0.4, 0.8},
        {"right angles of a square", {0, 0, 10, 0, 10, 10, 0, 10}, 0, 0.5, 1.0},
        {"a third edge runs between the spike's sides", {0, 0, 10, 0, 10, 0.1, 3, 0.1, 3, 0.12, 10, 0.5}, 0, 0.6, 1.2},
        {"negative slot", {0, 0, 10, 0, 10, 10}, -1, 0.5, 0.0},
    };
    for (const auto &c : cases) {
        int status = -2;
        const double w = eewt_width(c.xy, c.slot, c.b, &status);
        EXPECT_EQ(0, status) << c.what;
        EXPECT_NEAR(c.want, w, 1e-9) << c.what;
    }
}

TEST(EdgeEdgeWidth, AnEntryWithoutARealEdgeFails)
{
    set_default_translator_options();
    gco_block s{};
    init_gco_block(&s, 1);
    const int f = eewt_polygon_face(&s, {0, 0, 10, 0, 10, 10});
    face *fr = static_cast<face *>(s.gco_data[f].entity);
    double w = -1.0;
    EXPECT_EQ(-1, calc_face_edge_edge_width(s.gco_data, s.num_ents, f, 3, 0.5, &w));
    fr->edgeptr[1] = 0;
    EXPECT_EQ(-1, calc_face_edge_edge_width(s.gco_data, s.num_ents, f, 1, 0.5, &w));
    EXPECT_EQ(-1, calc_face_edge_edge_width(s.gco_data, s.num_ents, 0, 0, 0.5, &w));
    free_gco_block(&s);
}
