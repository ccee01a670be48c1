// A solid's facetting data written as attributes and read back: one
// attribute of each code after writing twice, every value back bit for
// bit, a one-face edge's second face -1, and a solid never written refused.
#include "brep/facets/edge_points.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/ogl_attributes.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "tests/brep/facets/facet_solid_records.h"
#include "tests/brep/facets/facet_test_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

// The solid's face records as the initialisation fills them: real edges per
// domain, their gco ids, then their ogl_edge indexes; each edge's face_rec.
struct ogl_attr_solid {
    // -1 means not found yet; the search in make_ogl_attr_solid stops at the first solid that
    // replaces it.
    int solid = -1;
    std::vector<int32_t> face_list;
    // One entry a face. nedges holds the real edge count of each domain; edges holds all the gco
    // ids followed by all the indexes, so a face with 4 real edges has 8 values.
    std::vector<std::vector<int32_t>> nedges, edges;
    // These records borrow their nedges and edges pointers from the vectors above. They must not
    // outlive this struct or be freed like records read back from attributes.
    std::vector<ogl_face> faces;
};

// Needs r already filled by make_facet_edge_points, since it looks edges up in r and writes
// face_rec into them. It returns void because the ASSERT macros require that.
void make_ogl_attr_solid(gco_block *s, facet_solid_records *r, ogl_attr_solid *a)
{
    for (int id = 0; id < s->num_ents && a->solid < 0; id++)
        if (facet_fixture_is(s, id, BREPSOL) || facet_fixture_is(s, id, OPENSOL))
            a->solid = id;
    ASSERT_GE(a->solid, 0);
    const brep *b = static_cast<const brep *>(s->gco_data[a->solid].entity);
    // faceid is one flat list over all shells, so at keeps counting when k moves to the next
    // shell.
    for (int k = 0, at = 0; k < b->nshells; k++)
        for (int j = 0; j < b->nfaces[k]; j++)
            a->face_list.push_back(b->faceid[at++]);
    // Maps an edge's gco id to its position in r->edges, the index form that the second half of
    // each edge list needs.
    std::map<int, int> row;
    for (size_t i = 0; i < r->edge_ids.size(); i++)
        row[r->edge_ids[i]] = int(i);
    for (size_t i = 0; i < a->face_list.size(); i++) {
        const face *f = static_cast<const face *>(s->gco_data[a->face_list[i]].entity);
        std::vector<int32_t> counts, ids, index;
        // first is the start of domain d in the flat edgeptr list. It advances by the full
        // f->nedges[d], before d is incremented, and not by n, because skipped entries still take
        // up a place.
        for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
            int n = 0;
            for (int k = first; k < first + f->nedges[d]; k++)
                if (f->edgeptr[k] > 0) {
                    ids.push_back(f->edgeptr[k]);
                    index.push_back(row[f->edgeptr[k]]);
                    n++;
                }
            counts.push_back(n);
        }
        // The indexes go in only after the ids of every domain, so value i and value i + (number
        // of ids) describe the same edge.
        ids.insert(ids.end(), index.begin(), index.end());
        a->nedges.push_back(counts);
        a->edges.push_back(ids);
        // The side whose face_id matches gets this face's position in face_list. A side with
        // face_id -1 matches no face and keeps the face_rec it had.
        for (ogl_edge &e : r->edges)
            for (int k = 0; k < 2; k++)
                if (e.face_id[k] == a->face_list[i])
                    e.face_rec[k] = int(i);
    }
    // A second pass, so that the data() pointers are taken when nedges and edges are complete and
    // no longer change.
    for (size_t i = 0; i < a->face_list.size(); i++) {
        ogl_face f{};
        const face *rec = static_cast<const face *>(s->gco_data[a->face_list[i]].entity);
        f.surfid = rec->surfid;
        f.surftype = s->gco_data[rec->surfid].header->entity_type;
        f.dirn = rec->dirn;
        f.ndom = rec->ndom;
        f.nedges = a->nedges[i].data();
        f.edges = a->edges[i].data();
        a->faces.push_back(f);
    }
}

// A record without an attribute list counts as 0, which the null test in the loop condition
// provides.
int count_code(gco_block *s, int id, int code)
{
    const attributes *list = s->gco_data[id].attributes;
    int n = 0;
    for (int i = 0; list && i < list->count; i++)
        n += list->items[i].code == code;
    return n;
}

// Writes the solid's attributes, then the faces', then the edges', and stops at the first failure,
// returning its status.
int write_all(gco_block *s, facet_solid_records *r, ogl_attr_solid *a)
{
    int status =
        put_brep_sol_ogl_header(s->gco_data, a->solid, int(a->faces.size()), int(r->edges.size()), r->edge_ids.data());
    if (status == 0)
        status = put_brep_face_ogl_edges(s->gco_data, a->face_list.data(), a->faces.data(), int(a->faces.size()));
    if (status == 0)
        status = put_brep_edge_ogl_data(s->gco_data, r->edge_ids.data(), r->edges.data(), int(r->edges.size()));
    return status;
}

class OglAttributes : public FacetOptionsTest {};

}  // namespace

TEST_F(OglAttributes, WrittenTwiceAndReadBackExactly)
{
    for (const char *name : {"box", "cyl_patch", "plate_hole"}) {
        facet_fixture_store fixture(name);
        ASSERT_EQ(0, fixture.status);
        gco_block *s = &fixture.block;
        facet_solid_records r;
        ASSERT_EQ(0, make_facet_edge_points(s, &r));
        ogl_attr_solid a;
        make_ogl_attr_solid(s, &r, &a);
        ASSERT_EQ(0, write_all(s, &r, &a)) << name;
        // The second write meets attributes that already exist. It must replace them; appending
        // would make the counts below 2.
        ASSERT_EQ(0, write_all(s, &r, &a)) << name;
        for (int code : {OGL_SOL_HEADER, OGL_SOL_EDGE_LIST})
            EXPECT_EQ(count_code(s, a.solid, code), 1) << name << " " << code;
        for (int f : a.face_list)
            for (int code : {OGL_FACE_NEDGES_LIST, OGL_FACE_EDGE_LIST})
                EXPECT_EQ(count_code(s, f, code), 1) << name << " " << code;
        for (int e : r.edge_ids)
            for (int code : {OGL_EDGE_DATA, OGL_EDGE_CURVE_T, OGL_EDGE_UV, OGL_EDGE_TPT, OGL_EDGE_IPTS})
                EXPECT_EQ(count_code(s, e, code), 1) << name << " " << code;

        ogl_face *faces = nullptr;
        ogl_edge *edges = nullptr;
        int nfaces = 0, nedges = 0;
        // The reader gets only the store and the solid's id, so whatever it returns has come from
        // the attributes and the records they belong to.
        ASSERT_EQ(0, ogl_fsurf_reinit(s->gco_data, a.solid, &faces, &edges, &nfaces, &nedges)) << name;
        ASSERT_EQ(nfaces, int(a.faces.size()));
        ASSERT_EQ(nedges, int(r.edges.size()));
        for (int i = 0; i < nedges; i++) {
            const ogl_edge &w = r.edges[size_t(i)], &g = edges[i];
            EXPECT_EQ(g.curvid, w.curvid);
            EXPECT_EQ(g.npts, w.npts);
            EXPECT_EQ(g.npts_plan, w.npts_plan);
            for (int k = 0; k < 2; k++) {
                EXPECT_EQ(g.face_id[k], w.face_id[k]);
                EXPECT_EQ(g.face_pos[k], w.face_pos[k]);
                EXPECT_EQ(g.face_rec[k], w.face_rec[k]);
            }
            if (w.face_id[1] < 0) {
                // Checked against -1 itself, since the comparisons above only show that both sides
                // agree.
                EXPECT_TRUE(g.face_pos[1] == -1 && g.face_rec[1] == -1) << name;
            }
            EXPECT_EQ(0, std::memcmp(g.t, w.t, sizeof(double) * size_t(w.npts)));
            // uv holds four doubles a point, so an edge of 10 points compares 40 doubles.
            EXPECT_EQ(0, std::memcmp(g.uv, w.uv, sizeof(double) * 4 * size_t(w.npts)));
            // tpt is a fixed array inside the record, so sizeof covers all of it, unlike the other
            // three, whose size depends on npts.
            EXPECT_EQ(0, std::memcmp(g.tpt, w.tpt, sizeof w.tpt));
            EXPECT_EQ(0, std::memcmp(g.ipts, w.ipts, sizeof(int32_t) * size_t(w.npts)));
        }
        for (int i = 0; i < nfaces; i++) {
            EXPECT_EQ(faces[i].surfid, a.faces[size_t(i)].surfid);
            EXPECT_EQ(faces[i].surftype, a.faces[size_t(i)].surftype);
            EXPECT_EQ(faces[i].ndom, a.faces[size_t(i)].ndom);
            // No u grid values come back with the faces; their count is 0 after reading.
            EXPECT_EQ(faces[i].nuvals, 0);
            EXPECT_EQ(std::vector<int32_t>(faces[i].nedges, faces[i].nedges + faces[i].ndom), a.nedges[size_t(i)]);
            // The length comes from the expected list, ids and indexes together, so both halves
            // are compared.
            EXPECT_EQ(std::vector<int32_t>(faces[i].edges, faces[i].edges + a.edges[size_t(i)].size()),
                      a.edges[size_t(i)]);
        }
        // The records read back belong to the caller and are released on every pass of the loop,
        // before the pointers are declared anew.
        free_ogl_solid_records(faces, edges, nfaces, nedges);
    }
}

TEST_F(OglAttributes, MissingOrShortAttributesAreRefused)
{
    facet_fixture_store fixture("cyl_patch");
    ASSERT_EQ(0, fixture.status);
    gco_block *s = &fixture.block;
    facet_solid_records r;
    ASSERT_EQ(0, make_facet_edge_points(s, &r));
    ogl_attr_solid a;
    make_ogl_attr_solid(s, &r, &a);
    ogl_face *faces = nullptr;
    ogl_edge *edges = nullptr;
    int nfaces = 0, nedges = 0;
    EXPECT_EQ(-1, ogl_fsurf_reinit(s->gco_data, a.solid, &faces, &edges, &nfaces, &nedges)) << "never written";
    ASSERT_EQ(0, write_all(s, &r, &a));
    // The last edge's points cut short by one.
    const ogl_edge &last = r.edges.back();
    // The old attribute is removed first so that the shortened one is the only one of its code.
    // Its length, npts - 1, then disagrees with the point count stored for the edge.
    ASSERT_EQ(0, delete_attributes_by_code(s->gco_data, r.edge_ids.back(), OGL_EDGE_IPTS));
    ASSERT_EQ(0, add_int_arr_attribute_k_u(s->gco_data, r.edge_ids.back(), OGL_EDGE_IPTS, "BREP_FACE_OGL_EDGE_IPTS",
                                           last.npts - 1, last.ipts, 'u'));
    EXPECT_EQ(-1, ogl_fsurf_reinit(s->gco_data, a.solid, &faces, &edges, &nfaces, &nedges)) << "short";
    // After a refusal the caller holds no face records, so there are none to free here.
    EXPECT_EQ(faces, nullptr);
}
