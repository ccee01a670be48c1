// Edge deletion: a short edge of the box collapses (V - E + F stays 2, the
// edge, its curve and the merged vertex are gone, the neighbours end at
// the kept vertex); a tiny edge at a cone's apex becomes a degenerate use
// with a straight u,v curve; a hole's edge shared with a disc takes the
// disc and the hole; an outer loop of that one edge with a hole is refused
// before anything changes. Loop removal by domain number.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "brep/check/open_solids.h"
#include "brep/check/topology_change_log.h"
#include "brep/split/topology_edits.h"
#include "brep/check/edge_deletion.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/pcurve_trims.h"
#include "geometry/kernels/psurface_iso_curves.h"
#include "tests/brep/topology_snapshot.h"
#include "tests/gco/capture.h"

namespace {

// V - E + F of the solid, counting the live entries its faces reach.
int ed_euler(gco_data *E, int solid)
{
    // Only the first entry of nfaces is read, for the face loop and for F alike, so the result is
    // meant for a solid with a single face count.
    const brep *b = static_cast<const brep *>(E[solid].entity);
    // Sets, because neighbouring faces reach the same edge and neighbouring edges the same vertex;
    // each id must count once. The box gives 8 - 12 + 6 = 2, and after one edge collapses 7 - 11 +
    // 6 = 2.
    std::set<int> edges, vertices;
    for (int k = 0; k < b->nfaces[0]; k++) {
        const face *f = static_cast<const face *>(E[b->faceid[k]].entity);
        for (int i = 0, n = face_entry_count(f); i < n; i++) {
            const int e = f->edgeptr[i];
            // A loop entry of 0 is a degenerate use with no edge record. Without this skip, E[0],
            // which in the box is the solid itself, would be read as an edge.
            if (e <= 0)
                continue;
            edges.insert(e);
            const edge *ed = static_cast<const edge *>(E[e].entity);
            vertices.insert(ed->vertid[0]);
            vertices.insert(ed->vertid[1]);
        }
    }
    return int(vertices.size()) - int(edges.size()) + b->nfaces[0];
}

// Adds a record entry to the store; its id.
int ed_add(gco_block *s, int type, void *record)
{
    // The entry is reached through s->gco_data after the add, and callers likewise take their E
    // after their last call here, so nothing relies on the array staying where it was.
    const int id = add_gco_entry(s);
    s->gco_data[id].he_id = id;
    s->gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
    s->gco_data[id].entity = record;
    return id;
}

}  // namespace

TEST(EdgeDeletion, AShortEdgeOfTheBoxCollapsesOntoItsOtherEnd)
{
    set_default_translator_options();
    TopoStore s("box");
    gco_data *E = s.block.gco_data;
    // Edge 13 runs from 37 to 39 between faces 2 and 4; 37 goes into 39.
    create_topology_change_log();
    ASSERT_EQ(0, delete_edge_topology(E, s.block.num_ents, 13, 37));
    // The log names the merged vertex, then the curve, then the edge.
    const topology_change_log *log = get_topology_change_log();
    ASSERT_NE(nullptr, log);
    // Fatal on purpose: the walk below indexes the three rows of want by k, so a longer list must
    // stop the test first.
    ASSERT_EQ(3, log->count);
    EXPECT_EQ(1, log->vertices);
    EXPECT_EQ(1, log->edges);
    // Each row holds id, action and entity type, in the order of the log's list.
    const int want[3][3] = {{37, 1, VERTEX}, {25, 1, STRING}, {13, 1, EDGE}};
    int k = 0;
    for (const topology_change_node *n = log->first; n; n = n->next, k++) {
        EXPECT_EQ(want[k][0], n->id);
        EXPECT_EQ(want[k][0], n->he_id);
        EXPECT_EQ(want[k][1], n->action);
        EXPECT_EQ(want[k][2], n->entity_type);
    }
    // The nodes belong to the log, so they are read before this call; log must not be used after
    // it.
    free_topology_change_log();
    EXPECT_EQ(nullptr, get_topology_change_log());
    EXPECT_EQ(2, ed_euler(E, 0));
    // Deleted entries are emptied in place: the header stays, with its type set to UNKNOWN, and no
    // other entry is renumbered. That is why 39, 16 and 17 can still be looked up by their old
    // ids.
    for (int gone : {13, 25, 37}) {
        EXPECT_EQ(nullptr, E[gone].entity) << gone;
        EXPECT_EQ(UNKNOWN, E[gone].header->entity_type) << gone;
        EXPECT_EQ(GCO_ID_FREE, E[gone].he_id) << gone;
    }
    for (int e : {16, 17}) {
        const edge *ed = static_cast<const edge *>(E[e].entity);
        EXPECT_EQ(39, ed->vertid[0]) << e;
    }
    // Faces 2 and 4 are the two that used edge 13, so each four-sided loop drops to three entries.
    EXPECT_EQ(3, static_cast<const face *>(E[2].entity)->nedges[0]);
    EXPECT_EQ(3, static_cast<const face *>(E[4].entity)->nedges[0]);
    const vertex *kept = static_cast<const vertex *>(E[39].entity);
    EXPECT_EQ(4, kept->ncurves);  // 14, 19 of its own, 16 and 17 of 37
}

TEST(EdgeDeletion, AnEdgeAtTheApexOfAConeBecomesADegenerateUse)
{
    set_default_translator_options();
    TopoStore s("cone_face");
    int solid = -1, next = s.block.num_ents;
    ASSERT_EQ(0, create_open_solid_from_surface(&s.block, 0, &solid, &next));
    // The open solid's loop is (3+, 4+, 3-, 0): seam 3 from the apex vertex
    // 5 up to 6, the circle 4 at 6, the seam back and a degenerate entry at
    // the apex. That entry becomes a tiny closed edge D at the apex.
    const int fid = 8;
    face *f = static_cast<face *>(s.block.gco_data[fid].entity);
    ASSERT_EQ(0, f->edgeptr[3]);
    // Two coincident points at the origin, so the curve has no length.
    const double apex[6] = {0, 0, 0, 0, 0, 0};
    const int curve = ed_add(&s.block, STRING, create_string(301, 2, apex, 304));
    const int32_t faces[2] = {fid, -1}, ends[2] = {5, 5};
    const int d = ed_add(&s.block, EDGE, create_edge(2200, curve, 1, faces, ends));
    // Taken only now, after both entries have been added.
    gco_data *E = s.block.gco_data;
    f->edgeptr[3] = d;
    vertex *v5 = static_cast<vertex *>(E[5].entity);
    // Edge and vertex refer to each other: D names vertex 5 at both ends, so vertex 5 has to list
    // D as well. The loop at the end of the test checks that the deletion takes D out of this list
    // again.
    int32_t *list = static_cast<int32_t *>(realloc(v5->edgelist, sizeof(int32_t) * (v5->ncurves + 1)));
    ASSERT_NE(nullptr, list);
    list[v5->ncurves] = d;
    v5->edgelist = list;
    v5->ncurves++;
    // Slot 3 is the last of a loop of four, so its neighbours are slot 2 before it and slot (3 +
    // 1) % 4 = 0 after it. Their ends are saved before the deletion; each array holds the start in
    // 0 to 2 and the end in 3 to 5, with u and v first.
    double before_end[6], after_start[6];
    ASSERT_EQ(0, get_pcurve_end_points(f->edgecurve[2], before_end));
    ASSERT_EQ(0, get_pcurve_end_points(f->edgecurve[0], after_start));

    ASSERT_EQ(0, delete_edge_topology(E, s.block.num_ents, d, 5));
    // Unlike on the box, the loop keeps its length: the slot stays, its edge id goes back to 0 and
    // its curve bridges the gap from the end of slot 2 to the start of slot 0.
    EXPECT_EQ(4, f->nedges[0]);
    EXPECT_EQ(0, f->edgeptr[3]);
    ASSERT_NE(nullptr, f->edgecurve[3]);
    double line[6];
    ASSERT_EQ(0, get_pcurve_end_points(f->edgecurve[3], line));
    EXPECT_NEAR(before_end[3], line[0], 1e-12);
    EXPECT_NEAR(before_end[4], line[1], 1e-12);
    EXPECT_NEAR(after_start[0], line[3], 1e-12);
    EXPECT_NEAR(after_start[1], line[4], 1e-12);
    EXPECT_EQ(nullptr, E[d].entity);
    EXPECT_EQ(nullptr, E[curve].entity);
    ASSERT_NE(nullptr, E[5].entity);  // a closed edge keeps its vertex
    for (int i = 0; i < v5->ncurves; i++)
        EXPECT_NE(d, v5->edgelist[i]);
}

namespace {

// plate_hole with a disc face (face id returned) on the hole's circle 15,
// in the same solid 16; with hole_first the plate lists its hole first.
int ed_add_disc(gco_block *s, bool hole_first)
{
    gco_data *E = s->gco_data;
    face *plate = static_cast<face *>(E[17].entity);
    if (hole_first) {
        // (4, 7, 10, 12 | 15) becomes (15 | 4, 7, 10, 12).
        int32_t ids[5], dirs[5];
        pcurve *curves[5];
        for (int k = 0; k < 5; k++) {
            // Slot 4 wraps to 0 and slots 0 to 3 move up by one. The copy goes through
            // temporaries, since writing in place would overwrite entries not yet read.
            ids[(k + 1) % 5] = plate->edgeptr[k];
            dirs[(k + 1) % 5] = plate->direction[k];
            curves[(k + 1) % 5] = plate->edgecurve ? plate->edgecurve[k] : nullptr;
        }
        for (int k = 0; k < 5; k++) {
            plate->edgeptr[k] = ids[k];
            plate->direction[k] = dirs[k];
            if (plate->edgecurve)
                plate->edgecurve[k] = curves[k];
        }
        // nedges divides the flat arrays into loops, so the counts have to follow the new order:
        // slot 0 is now the first loop and slots 1 to 4 the second.
        plate->nedges[0] = 1;
        plate->nedges[1] = 4;
    }
    // One loop with one entry, on the plate's own surface, so no second surface record is added.
    face *disc = create_face(2100, 16, plate->surfid, 1, 1, 1);
    disc->nedges[0] = 1;
    disc->edgeptr[0] = 15;
    disc->direction[0] = 1;
    const int did = ed_add(s, FACE, disc);
    E = s->gco_data;
    brep *b = static_cast<brep *>(E[16].entity);
    const int32_t nfaces[1] = {2}, ids[2] = {17, did};
    // A new record with room for two faces replaces the old one. It copies complet from b, so it
    // must be built before b is freed.
    brep *grown = create_bsolid(2400, b->complet, 1, nfaces, ids);
    free_bsolid(&b);
    E[16].entity = grown;
    edge *e = static_cast<edge *>(E[15].entity);
    // The edge has to name both faces, as the two loops name the edge; the deletion starts from
    // the edge.
    e->nface = 2;
    e->faceid[0] = 17;
    e->faceid[1] = did;
    return did;
}

}  // namespace

TEST(EdgeDeletion, AHoleEdgeSharedWithADiscTakesTheDiscAndTheHole)
{
    set_default_translator_options();
    TopoStore s("plate_hole");
    const int disc = ed_add_disc(&s.block, false);
    gco_data *E = s.block.gco_data;
    ASSERT_EQ(0, delete_edge_topology(E, s.block.num_ents, 15, 14));
    EXPECT_EQ(nullptr, E[disc].entity);
    EXPECT_EQ(nullptr, E[15].entity);
    EXPECT_EQ(nullptr, E[13].entity);
    const face *plate = static_cast<const face *>(E[17].entity);
    // The plate had two loops, four outer edges and the circle. With the circle gone only the
    // outer loop is left, still in first place.
    EXPECT_EQ(1, plate->ndom);
    EXPECT_EQ(4, plate->nedges[0]);
    const brep *b = static_cast<const brep *>(E[16].entity);
    EXPECT_EQ(1, b->nfaces[0]);
    EXPECT_EQ(17, b->faceid[0]);
}

TEST(EdgeDeletion, TheEdgeOfALastDiscFaceTakesTheSolid)
{
    set_default_translator_options();
    TopoStore s("plate_hole");
    const int disc = ed_add_disc(&s.block, false);
    gco_data *E = s.block.gco_data;
    // With the plate gone the disc is the solid's only face, and edge 15 the only edge of that
    // face.
    ASSERT_EQ(0, delete_face_from_solid(E, s.block.num_ents, 17));
    // Started after the plate's removal, so the log holds only what the edge deletion does; its
    // first node is then the solid, 16.
    create_topology_change_log();
    ASSERT_EQ(0, delete_edge_topology(E, s.block.num_ents, 15, 14));
    for (int gone : {disc, 15, 13, 14, 16})
        EXPECT_EQ(nullptr, E[gone].entity) << gone;
    const topology_change_log *log = get_topology_change_log();
    ASSERT_NE(nullptr, log);
    EXPECT_EQ(1, log->breps);
    EXPECT_EQ(16, log->first->id);
    free_topology_change_log();
    for (int id = 0; id < s.block.num_ents; id++)
        EXPECT_EQ(nullptr, E[id].entity) << id;
}

TEST(EdgeDeletion, RefusalsComeBeforeAnyChange)
{
    set_default_translator_options();
    {
        SCOPED_TRACE("an outer loop of the one edge with a hole");
        TopoStore s("plate_hole");
        ed_add_disc(&s.block, true);
        // The refusal is proved by comparing the whole store as text before and after, not just by
        // the return value.
        const std::string before = topo_snapshot(&s.block);
        EXPECT_EQ(-1, delete_edge_topology(s.block.gco_data, s.block.num_ents, 15, 14));
        EXPECT_EQ(before, topo_snapshot(&s.block));
    }
    struct Case {
        const char *what;
        int edge_id, vertex_id;
    };
    // The edge id also selects the damage done below: 22 and 24 get a broken store, the other
    // cases run on the intact box.
    const Case cases[] = {
        {"a vertex that is no end of the edge", 13, 44},
        {"a face as the edge", 2, 37},
        {"an edge beyond the store", 1000, 37},
        {"an edge with a bad face", 22, 43},
        {"a removed vertex listing an edge that does not end at it", 24, 41},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TopoStore s("box");
        gco_data *E = s.block.gco_data;
        if (c.edge_id == 22)
            static_cast<edge *>(E[22].entity)->faceid[1] = s.block.num_ents + 9;
        if (c.edge_id == 24) {
            vertex *v = static_cast<vertex *>(E[41].entity);
            for (int i = 0; i < v->ncurves; i++)
                if (v->edgelist[i] != 24) {
                    // One entry of the vertex's list other than 24 is overwritten with 18, and the
                    // break leaves the rest alone. Edge 24 itself stays listed, so only the
                    // foreign entry can cause the refusal.
                    v->edgelist[i] = 18;
                    break;
                }
        }
        // Taken after the damage, so the damage is part of the state that must stay the same. Each
        // case has its own store, and none inherits another's damage.
        const std::string before = topo_snapshot(&s.block);
        EXPECT_EQ(-1, delete_edge_topology(E, s.block.num_ents, c.edge_id, c.vertex_id));
        EXPECT_EQ(before, topo_snapshot(&s.block));
    }
}

TEST(EdgeDeletion, LoopsRemovedByNumber)
{
    face *f = create_face(2100, 1, 2, 3, 6, 1);
    // Three loops in one flat array: slots 0 to 2, slot 3, and slots 4 and 5.
    const int counts[3] = {3, 1, 2}, ids[6] = {11, 12, 13, 21, 31, 32};
    for (int d = 0; d < 3; d++)
        f->nedges[d] = counts[d];
    for (int k = 0; k < 6; k++) {
        f->edgeptr[k] = ids[k];
        f->direction[k] = k % 2 ? -1 : 1;
        // Curve k starts at u = k, which lets a curve be recognised after it has moved to another
        // slot.
        create_uv_line_pcurve(k, 0, k, 1, &f->edgecurve[k]);
    }
    {
        ProgressCapture log;
        // Loops are numbered from 0, so 3 is the first number past the end of three loops.
        EXPECT_EQ(-3, remove_face_domain(3, &f));
        const std::string text = log.text();
        // The message is matched in two pieces, which leaves open what stands between "non" and
        // "existing".
        EXPECT_NE(std::string::npos, text.find("Error - face domain removal is required for a non"));
        EXPECT_NE(std::string::npos, text.find("existing face domain\n"));
        EXPECT_EQ(3, f->ndom);
    }
    // Removing loop 1 takes out slot 3 alone; old slots 4 and 5 move down to 3 and 4, bringing ids
    // 31 and 32 and directions 1 and -1 with them.
    ASSERT_EQ(0, remove_face_domain(1, &f));
    ASSERT_EQ(2, f->ndom);
    EXPECT_EQ(3, f->nedges[0]);
    EXPECT_EQ(2, f->nedges[1]);
    EXPECT_EQ(31, f->edgeptr[3]);
    EXPECT_EQ(32, f->edgeptr[4]);
    EXPECT_EQ(1, f->direction[3]);
    EXPECT_EQ(-1, f->direction[4]);
    // The start u is the origin plus the first stored point. It gives 4, so the curve moved down
    // together with its edge id.
    EXPECT_EQ(4.0, f->edgecurve[3]->origin[0] + f->edgecurve[3]->points[0]);
    free_face(&f);
}
