// Single-face extraction: the copy is a sound one-face open solid in the
// target with fresh ids and the source's he_ids; a one-edge loop gets one
// vertex listing its edge once, a vertex loop a copied vertex, a seam used
// twice one edge whose ends the circles share; faces that
// are no face, or not in their solid, are refused with nothing made. And
// the link check of a solid: sound, a face that names another solid, an
// entry that is no face, an edge missing from its vertex.
#include "brep/facets/face_extraction.h"
#include "brep/facets/solid_topology_check.h"
#include "gco/records/loop_slots.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/store.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tests/brep/facets/facet_test_options.h"
#include "tests/gco/capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the lowest id that is a solid of either type, or -1 if there is none. Callers index the
// store with the result straight away, so the fixture has to hold a solid.
int extraction_first_solid(const gco_block *s)
{
    for (int id = 0; id < s->num_ents; id++)
        if (facet_fixture_is(s, id, BREPSOL) || facet_fixture_is(s, id, OPENSOL))
            return id;
    return -1;
}

// Ties the block to the scope, so it is freed even when a failed ASSERT leaves the test early.
struct extraction_target {
    gco_block block;
    extraction_target() { init_gco_block(&block, 6); }
    ~extraction_target() { free_gco_block(&block); }
};

class FaceExtraction : public FacetOptionsTest {};

TEST_F(FaceExtraction, CopiesAreSoundOneFaceSolids)
{
    struct extraction_case {
        const char *name;
        int vertices;      // vertices of the copy
        int vertex_loops;  // of them, vertex loops
    } cases[] = {{"box", 4, 0}, {"plate_hole", 5, 0}, {"cone_apex_cap", 2, 1}, {"cyl_patch", 4, 0}};
    for (const extraction_case &c : cases) {
        SCOPED_TRACE(c.name);
        facet_fixture_store s(c.name);
        const int solid = extraction_first_solid(&s.block);
        const brep *b = static_cast<const brep *>(s.block.gco_data[solid].entity);
        // The last face of the solid is taken, so the copy cannot succeed merely by looking at the
        // first entry of the face list.
        const int face_id = b->faceid[brep_face_total(b) - 1];
        extraction_target t;
        ProgressCapture log;
        int copy = -1;
        ASSERT_EQ(extract_face_block(s.block.gco_data, face_id, 0, &t.block, &copy), 0) << log.text();
        // The target starts empty and the solid is its first entry, hence id 0. The face follows
        // at copy + 1 and its surface at copy + 2, and the checks below depend on that order.
        EXPECT_EQ(copy, 0);
        EXPECT_EQ(check_solid_topology(t.block.gco_data, copy), 0) << log.text();
        EXPECT_EQ(log.text().find("Error in topology"), std::string::npos);
        EXPECT_EQ(t.block.gco_data[copy].header->entity_type, OPENSOL);
        // The new solid carries the he_id of the face it was made from, not that of the source
        // solid.
        EXPECT_EQ(t.block.gco_data[copy].he_id, s.block.gco_data[face_id].he_id);
        const face *f = static_cast<const face *>(t.block.gco_data[copy + 1].entity);
        EXPECT_EQ(f->solid, copy);
        EXPECT_EQ(f->surfid, copy + 2);
        int vertices = 0, loops = 0;
        for (int id = 0; id < t.block.num_ents; id++) {
            if (!facet_fixture_is(&t.block, id, VERTEX))
                continue;
            vertices++;
            const vertex *v = static_cast<const vertex *>(t.block.gco_data[id].entity);
            EXPECT_EQ(v->solid, copy);
            // A closed edge has the same vertex at both ends, so adding the edge once for each end
            // would list it twice. Comparing all pairs finds that wherever the two entries stand.
            for (int k = 0; k < v->ncurves; k++)
                for (int j = k + 1; j < v->ncurves; j++)
                    EXPECT_NE(v->edgelist[k], v->edgelist[j]) << "vertex " << id << " lists an edge twice";
        }
        // A negative entry in edgeptr stands for a vertex loop, so summing the comparisons counts
        // those loops.
        for (int k = 0, n = face_entry_count(f); k < n; k++)
            loops += f->edgeptr[k] < 0;
        EXPECT_EQ(vertices, c.vertices);
        EXPECT_EQ(loops, c.vertex_loops);
        for (int id = 0; id < t.block.num_ents; id++)
            EXPECT_EQ(t.block.gco_data[id].tg_id, -1);
    }
}

// The record may be null and be filled in later, which lets entries that refer to each other be
// made in turn. The he_id of 100 + id differs for each entry, so a copy can be traced to its
// source.
int extraction_entry(gco_block &s, int type, void *record)
{
    const int id = add_gco_entry(&s);
    s.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 3, 'm', 'y', 'y', type == OPENSOL ? 'n' : 'g');
    s.gco_data[id].entity = record;
    s.gco_data[id].he_id = 100 + id;
    return id;
}

// A cylinder band cut open along a seam line that its one loop runs up and
// back down: bottom circle, seam, top circle backwards, seam backwards.
TEST_F(FaceExtraction, ASeamUsedTwiceIsOneEdgeSharingItsEnds)
{
    extraction_target source;
    gco_block &s = source.block;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1}, p0[3] = {5, 0, 0}, p1[3] = {5, 0, 4};
    // The solid comes first without a record, because the vertices and the face need its id while
    // its own record needs the id of the face.
    const int solid = extraction_entry(s, OPENSOL, nullptr);
    const int surface = extraction_entry(s, CYLINDER, create_cylinder(3000, 5.0, o, x, z));
    const int v0 = extraction_entry(s, VERTEX, create_vertex(2300, p0, solid, 0, nullptr));
    const int v1 = extraction_entry(s, VERTEX, create_vertex(2300, p1, solid, 0, nullptr));
    auto edge_of = [&](int a, int b) {
        const double *pa = a == v0 ? p0 : p1, *pb = b == v0 ? p0 : p1;
        const int c = extraction_entry(s, STRING, create_string(302, pa[0], pa[1], pa[2], pb[0], pb[1], pb[2], 304));
        // The face does not exist yet, so its id is worked out in advance: the solid, surface and
        // two vertices take offsets 0 to 3, the three edges with their curves 4 to 9, and the face
        // gets 10. An entry added in between would break this, which the ASSERT on face_id
        // catches. The edges name the face on both sides.
        const int32_t faces[2] = {solid + 10, solid + 10}, ends[2] = {a, b};
        return extraction_entry(s, EDGE, create_edge(2200, c, 2, faces, ends));
    };
    const int bottom = edge_of(v0, v0), seam = edge_of(v0, v1), top = edge_of(v1, v1);
    face *f = create_face(2100, solid, surface, 1, 4, 1);
    f->nedges[0] = 4;
    // The seam's id appears twice with opposite directions, up from v0 to v1 and back down, so the
    // one loop has four entries but only three edges.
    const int ids[4] = {bottom, seam, top, seam}, dirs[4] = {1, 1, -1, -1};
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = ids[k];
        f->direction[k] = dirs[k];
    }
    const int face_id = extraction_entry(s, FACE, f);
    ASSERT_EQ(face_id, solid + 10);
    const int32_t one = 1, list[1] = {face_id};
    s.gco_data[solid].entity = create_bsolid(2400, 1, 1, &one, list);

    extraction_target t;
    ProgressCapture log;
    int copy = -1;
    ASSERT_EQ(extract_face_block(s.gco_data, face_id, 0, &t.block, &copy), 0) << log.text();
    EXPECT_EQ(check_solid_topology(t.block.gco_data, copy), 0) << log.text();
    const face *nf = static_cast<const face *>(t.block.gco_data[copy + 1].entity);
    // Both uses of the seam must lead to the same new edge. Copying it once for each loop entry
    // would split the seam in two.
    EXPECT_EQ(nf->edgeptr[1], nf->edgeptr[3]);
    const edge *ns = static_cast<const edge *>(t.block.gco_data[nf->edgeptr[1]].entity);
    // The face lies on both sides of the seam, so the new edge lists it twice.
    EXPECT_EQ(ns->nface, 2);
    EXPECT_EQ(ns->faceid[0], copy + 1);
    EXPECT_EQ(ns->faceid[1], copy + 1);
    const edge *nb = static_cast<const edge *>(t.block.gco_data[nf->edgeptr[0]].entity);
    const edge *nt = static_cast<const edge *>(t.block.gco_data[nf->edgeptr[2]].entity);
    // The seam's ends are the circles' vertices, one at each end.
    EXPECT_EQ(ns->vertid[0], nb->vertid[0]);
    EXPECT_EQ(ns->vertid[0], nb->vertid[1]);
    EXPECT_EQ(ns->vertid[1], nt->vertid[0]);
    EXPECT_EQ(ns->vertid[1], nt->vertid[1]);
    // Sharing vertices with the circles must not go so far as to merge the seam's two ends.
    EXPECT_NE(ns->vertid[0], ns->vertid[1]);
    int vertices = 0;
    for (int id = 0; id < t.block.num_ents; id++)
        vertices += facet_fixture_is(&t.block, id, VERTEX);
    EXPECT_EQ(vertices, 2);
    // The he_id shows that the seam's far end came from v1, so the ends were not swapped in the
    // copy.
    EXPECT_EQ(t.block.gco_data[ns->vertid[1]].he_id, s.gco_data[v1].he_id);
}

TEST_F(FaceExtraction, FacesOutsideTheirSolidAreRefusedWithNothingMade)
{
    facet_fixture_store s("box");
    const int solid = extraction_first_solid(&s.block);
    brep *b = static_cast<brep *>(s.block.gco_data[solid].entity);
    const int face_id = b->faceid[0];
    extraction_target t;
    // An id no call would hand back, so the last check can tell that a refused call leaves the
    // output alone.
    int copy = -7;
    // The id given is the solid's own, which is no face, and this has a code of its own, -1.
    EXPECT_EQ(extract_face_block(s.block.gco_data, solid, 0, &t.block, &copy), -1);
    // The face still names the solid, but the solid's list no longer holds the face, so the link
    // is broken from one side only.
    b->faceid[0] = b->faceid[1];
    EXPECT_EQ(extract_face_block(s.block.gco_data, face_id, 0, &t.block, &copy), -2);
    // The list is put right first, so the next refusal comes only from the face naming itself as
    // its solid.
    b->faceid[0] = face_id;
    static_cast<face *>(s.block.gco_data[face_id].entity)->solid = face_id;
    EXPECT_EQ(extract_face_block(s.block.gco_data, face_id, 0, &t.block, &copy), -2);
    EXPECT_EQ(t.block.num_ents, 0);
    EXPECT_EQ(copy, -7);
}

TEST_F(FaceExtraction, TheTopologyCheckNamesEachFault)
{
    facet_fixture_store s("box");
    const int solid = extraction_first_solid(&s.block);
    gco_data *e = s.block.gco_data;
    brep *b = static_cast<brep *>(e[solid].entity);
    face *f = static_cast<face *>(e[b->faceid[0]].entity);
    edge *ed = static_cast<edge *>(e[f->edgeptr[0]].entity);
    vertex *v = static_cast<vertex *>(e[ed->vertid[0]].entity);
    // With progress output switched on, the empty text below means that the check had nothing to
    // report and not that it was muted.
    g_run_log.progress_info_enabled = 1;
    {
        ProgressCapture log;
        EXPECT_EQ(check_solid_topology(e, solid), 0);
        EXPECT_EQ(log.text(), "");
    }
    // Two faults and a wrong target all return -1, so the result alone does not tell them apart.
    // The message does, and the advice to extract and resew comes only with the broken links.
    struct fault_case {
        const char *line;
        int result;
        bool resew;
    } cases[] = {
        {"does not link to solid", -1, true},
        {"is not a face", -2, false},
        {"does not link to edge", -1, true},
        {"is not a brep solid or open solid", -1, false},
    };
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(cases[k].line);
        // Each pass damages the same solid, so the values are kept here and put back at the end;
        // otherwise a later case would report an earlier fault.
        const int keep_solid = f->solid, keep_face = b->faceid[1], keep_edge = v->edgelist[0];
        const int ncurves = v->ncurves;
        int target = solid;
        if (k == 0)
            f->solid = b->faceid[1];
        if (k == 1)
            b->faceid[1] = f->surfid;
        // Each mention of the edge is replaced by the next entry in the vertex's list, or by -1 if
        // that is the same edge. For edge a, a list a, b, c becomes b, b, c: the edge is gone
        // while the length stays the same.
        if (k == 2)
            for (int q = 0; q < v->ncurves; q++)
                if (v->edgelist[q] == f->edgeptr[0])
                    v->edgelist[q] =
                        v->edgelist[(q + 1) % ncurves] == f->edgeptr[0] ? -1 : v->edgelist[(q + 1) % ncurves];
        // A surface is given in place of the solid, so the check has to stop at the entry's type.
        if (k == 3)
            target = f->surfid;
        ProgressCapture log;
        EXPECT_EQ(check_solid_topology(e, target), cases[k].result);
        const std::string said = log.text();
        EXPECT_NE(said.find(cases[k].line), std::string::npos) << said;
        EXPECT_EQ(said.find("extract and resew") != std::string::npos, cases[k].resew) << said;
        f->solid = keep_solid;
        b->faceid[1] = keep_face;
        v->edgelist[0] = keep_edge;
        if (k == 2) {
            // Put the list back as the fixture made it.
            facet_fixture_store fresh("box");
            // Restoring entry 0 is not enough here, as the edge may have stood elsewhere in the
            // list. The vertex is looked up by the same id, which relies on the fixture building
            // the box with the same ids each time.
            const vertex *w = static_cast<const vertex *>(fresh.block.gco_data[ed->vertid[0]].entity);
            for (int q = 0; q < w->ncurves; q++)
                v->edgelist[q] = w->edgelist[q];
        }
    }
}

}  // namespace
