// The facetting data of a whole solid made before its faces are facetted:
// edges, vertices and faces linked, edge points, grids and boundaries, kept
// as attributes for the face facetter.
#include "brep/facets/solid_ogl_init.h"

#include "brep/facets/boundary_cure.h"
#include "brep/facets/boundary_overlaps.h"
#include "brep/facets/edge_points.h"
#include "brep/facets/edge_segments.h"
#include "brep/facets/facet_entries.h"
#include "brep/facets/facet_records.h"
#include "brep/facets/ogl_attributes.h"
#include "brep/facets/surface_grids.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/kernels/curve_lengths.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/transforms/face_loops.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Builds the linked edge, vertex and face records of one solid and stores the results as
// attributes. An id map drives the linking: a slot first holds one of these negative marks, then
// the index of the record made for that id, so a value of 0 or more means a record exists. Edges
// are numbered first, then vertices, which write their index into the edges, then faces. With the
// links in place, segment counts size the point arrays, face grids are made, and edge points and
// boundaries follow. A status of 0 carries control from step to step, and the working memory is
// freed at the end whatever the outcome.
const int not_used = -10, an_edge = -1, a_vertex = -2;

// The limit is kept between calls, so the environment is read once per run until reset_max_face_uv
// clears the flag.
bool max_face_uv_read = false;
int max_face_uv = 0;

int32_t map_get(const ogl_id_map *m, int id)
{
    // Ids outside low to high read as not used, so callers can pass an id of 0 or one belonging to
    // another solid without a range test.
    return id >= m->low && id <= m->high ? m->slots[id - m->low] : not_used;
}

void map_set(ogl_id_map *m, int id, int32_t value)
{
    // Ids outside the range are dropped silently.
    if (id >= m->low && id <= m->high)
        m->slots[id - m->low] = value;
}

// A face record whatever its he_id: a face marked invalid is still part of
// the solid and is reported when the faces are made.
const face *solid_face(gco_data *entries, int id)
{
    return id > 0 && entries[id].header && entries[id].header->entity_type == FACE
               ? static_cast<const face *>(entries[id].entity)
               : nullptr;
}

const brep *solid_record(gco_data *entries, int solid)
{
    // Closed and open solids share the brep record, so the type found is passed on for the lookup.
    const int type = facet_entry_type(entries, solid);
    if (type != BREPSOL && type != OPENSOL)
        return nullptr;
    return facet_entry_record<brep>(entries, solid, type);
}

int solid_face_count(const brep *b)
{
    // The faces of all shells lie one after another in faceid, so shells with 6 and 2 faces give
    // 8. A shell count below zero adds nothing, and a null faceid gives 0, which lets callers
    // index faceid up to this count without testing it.
    int n = 0;
    for (int s = 0; s < b->nshells && b->nfaces; s++)
        n += b->nfaces[s] > 0 ? b->nfaces[s] : 0;
    return b->faceid ? n : 0;
}

// Start (or end) point of a u,v curve: its origin plus its first (last) pole.
void uv_curve_end(const pcurve *pc, bool last, double out[2])
{
    // Each pole takes four doubles, of which the first two are used here: with 3 poles the last
    // one is read at points[8] and points[9]. The curve must have at least one pole, which the
    // caller tests.
    const int k = last ? pc->npoints - 1 : 0;
    out[0] = pc->origin[0] + pc->points[4 * k];
    out[1] = pc->origin[1] + pc->points[4 * k + 1];
}

// Warns where the u,v curves of consecutive entries of a domain do not
// meet: the gap above 0.01 and not small beside both curves.
void check_uv_curve_continuity(gco_data *entries, const face *f, int face_id)
{
    // The running value first is where domain d starts in the flat edgeptr and edgecurve arrays.
    // It is advanced before d, so it grows by the count of the domain just finished.
    for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++) {
        bool seen_real = false;
        for (int k = 0; k < f->nedges[d]; k++) {
            const int pos = first + k;
            if (f->edgeptr[pos] <= 0)
                continue;
            // The first real edge of a domain only sets the flag. The gap between the last and the
            // first entry of a domain is therefore not measured.
            if (!seen_real) {
                seen_real = true;
                continue;
            }
            if (k == 0 || !f->edgecurve)
                continue;
            pcurve *cur = f->edgecurve[pos], *prev = f->edgecurve[pos - 1];
            if (!cur || !prev || cur->npoints < 1 || prev->npoints < 1 || !cur->points || !prev->points)
                continue;
            double s[2], e[2];
            uv_curve_end(cur, false, s);
            uv_curve_end(prev, true, e);
            const double gap2 = (s[0] - e[0]) * (s[0] - e[0]) + (s[1] - e[1]) * (s[1] - e[1]);
            // Both sides are squares, 0.0001 being 0.01 squared. Written as a negated test, it
            // also passes over a gap that is not a number.
            if (!(gap2 > 0.0001))
                continue;
            double la = 0.0, lb = 0.0;
            // When either length cannot be calculated, the gap has nothing to be compared with and
            // the warning is given.
            const bool lengths = calc_pcurve_length(cur, &la) == 0 && calc_pcurve_length(prev, &lb) == 0;
            if (lengths && gap2 < 0.1 * std::max(la, lb))
                continue;
            progress_warning("Warning - face parametric edge curve");
            progress_warning(" discontuity - face %s %d edge %d\n", source_id_label, entries[face_id].he_id, pos);
            progress_warning("Surface %s %d\n", source_id_label, f->surfid >= 0 ? entries[f->surfid].he_id : -1);
        }
    }
}

// Position of the edge among the face's entries: the first, or the second
// when the face uses the edge twice and the first is taken.
int edge_position_in_face(const face *f, int edge_id, int occurrence)
{
    // The occurrence count goes down only on a match, because the second test runs only when the
    // first holds. With entries 7, 4, 7, edge 7 and occurrence 1, position 0 lowers the count to 0
    // and position 2 is returned. An edge used just once gives -1 for occurrence 1.
    for (int k = 0, n = face_entry_count(f); k < n; k++)
        if (f->edgeptr[k] == edge_id && occurrence-- == 0)
            return k;
    return -1;
}

}  // namespace

int read_max_face_uv(void)
{
    const char *text = std::getenv("QX_MAX_FACE_UV");
    if (!text)
        return 0;
    const char *p = text + (*text == '-' || *text == '+' ? 1 : 0);
    long value = 0;
    // Six digits are enough for 100000 and keep the sum below far from overflow. A sign with
    // nothing after it is rejected here too.
    bool good = *p != '\0' && std::strlen(p) <= 6;
    for (const char *c = p; good && *c; c++) {
        good = std::isdigit(static_cast<unsigned char>(*c)) != 0;
        value = value * 10 + (*c - '0');
    }
    // A zero, with or without a sign, means no limit and gets no warning. Other rejected values
    // reach the warning below, for example 1e3 for its letter and 250000 for its size.
    if (good && value == 0)
        return 0;
    if (!good || value > 100000) {
        progress_warning("Warning - QX_MAX_FACE_UV \"%s\" is not a whole number from 1 to 100000 - ignored\n", text);
        return 0;
    }
    return int(*text == '-' ? -value : value);
}

void reset_max_face_uv(void)
{
    max_face_uv_read = false;
    max_face_uv = 0;
}

int limit_face_grid_size(ogl_face *f, int limit)
{
    // The sign selects the reaction and the magnitude is the limit. With 200, a grid of 350 by 80
    // becomes 200 by 80; with -200 the same grid gives -1 and keeps its counts.
    const int most = limit < 0 ? -limit : limit;
    if (limit == 0 || (f->nuvals <= most && f->nvvals <= most))
        return 0;
    if (limit < 0) {
        progress_error("ERROR: irregular face data (nuvals=%d, nvvals=%d) - skipping face\n", f->nuvals, f->nvvals);
        return -1;
    }
    progress_error("ERROR: irregular face data (nuvals=%d, nvvals=%d), reset to user max (%d)\n", f->nuvals, f->nvvals,
                   limit);
    f->nuvals = std::min(f->nuvals, most);
    f->nvvals = std::min(f->nvvals, most);
    return 0;
}

// Works by marking instead of counting: an edge met in two faces, or a vertex met in many edges,
// sets the same slot again, so the counts taken from the map afterwards hold each id once. The
// solid must already be known to be a B-rep or open solid, since its record is used untested.
int mark_solid_edges_vertices(gco_data *entries, int solid, ogl_id_map *map, int *nedges, int *nverts)
{
    std::fill(map->slots, map->slots + (map->high - map->low + 1), not_used);
    const brep *b = solid_record(entries, solid);
    const int nfaces = solid_face_count(b);
    for (int i = 0; i < nfaces; i++) {
        const face *f = solid_face(entries, b->faceid[i]);
        if (!f)
            continue;
        for (int k = 0, n = face_entry_count(f); k < n && f->edgeptr; k++) {
            const int e = f->edgeptr[k];
            const edge *ed = e > 0 ? facet_entry_record<edge>(entries, e, EDGE) : nullptr;
            if (!ed)
                continue;
            map_set(map, ed->vertid[0], a_vertex);
            map_set(map, ed->vertid[1], a_vertex);
            map_set(map, e, an_edge);
        }
    }
    *nedges = int(std::count(map->slots, map->slots + (map->high - map->low + 1), an_edge));
    *nverts = int(std::count(map->slots, map->slots + (map->high - map->low + 1), a_vertex));
    return 0;
}

// Gives edge n of the list the index n and replaces its mark in the map with it. The ids must be
// those marked by mark_solid_edges_vertices, which marks an edge only when its record exists, so
// the record is not tested again.
int init_ogl_edges(gco_data *entries, ogl_id_map *map, const int32_t *edge_list, int nedges, ogl_edge *edges)
{
    for (int n = 0; n < nedges; n++) {
        const int id = edge_list[n];
        const edge *ed = facet_entry_record<edge>(entries, id, EDGE);
        ogl_edge &o = edges[n];
        o.curvid = ed->curvid;
        map_set(map, id, n);
        for (int k = 0; k < 2; k++) {
            // The value -1 stands for no face on that side, as on the free edge of an open solid.
            o.face_id[k] = o.face_pos[k] = o.face_rec[k] = -1;
            // The ends hold gco ids for now; init_ogl_vertices turns them into vertex indices.
            o.vert[k] = ed->vertid[k];
        }
        for (int k = 0; k < ed->nface && k < 2; k++) {
            const int fid = ed->faceid[k];
            const face *f = solid_face(entries, fid);
            if (!f) {
                progress_error("Error in face linkage for edge id %d - face not defined", id);
                if (entries[id].he_id < 0)
                    progress_error(" \n");
                else
                    progress_error(" - %d %d\n", entries[id].he_id, fid);
                return -1;
            }
            o.face_id[k] = fid;
            // When both sides of the edge lie on the same face, as at a seam, the second side
            // takes the second place in that face's entries, so that the two sides do not share
            // one position.
            o.face_pos[k] = edge_position_in_face(f, id, k == 1 && ed->faceid[0] == fid ? 1 : 0);
        }
    }
    return 0;
}

// Numbers the marked vertices in rising id order and links them with the edges both ways. It needs
// the edge indices that init_ogl_edges put in the map, and the vertex marks must still be there,
// as they tell which slots to take.
int init_ogl_vertices(gco_data *entries, ogl_id_map *map, int nverts, ogl_vertex *vertices, ogl_edge *edges)
{
    int n = 0;
    for (int id = map->low; id <= map->high && n < nverts; id++) {
        if (map_get(map, id) != a_vertex)
            continue;
        const vertex *v = facet_entry_record<vertex>(entries, id, VERTEX);
        ogl_vertex &o = vertices[n];
        o.id = entries[id].he_id;
        for (int c = 0; c < 3; c++)
            o.org[c] = v ? v->org[c] : 0.0;
        o.nedges = v ? v->ncurves : 0;
        // At least one element is requested, because calloc may return null for a size of zero and
        // that would be taken for a failure.
        const size_t room = size_t(o.nedges > 0 ? o.nedges : 1);
        o.edges = static_cast<int32_t *>(std::calloc(room, sizeof(int32_t)));
        o.ends = static_cast<int32_t *>(std::calloc(room, sizeof(int32_t)));
        if (!o.edges || !o.ends) {
            progress_error("OGL fsurf initialisation - memory allocation failure\n");
            return -1;
        }
        for (int k = 0; k < o.nedges; k++) {
            const int eid = v->edgelist ? v->edgelist[k] : 0;
            const int32_t row = map_get(map, eid);
            // An edge in the vertex's list that has no record in this solid is kept as -1, so the
            // positions in edges and ends stay parallel to the list.
            o.edges[k] = row >= 0 ? row : -1;
            const edge *ed = eid > 0 ? facet_entry_record<edge>(entries, eid, EDGE) : nullptr;
            if (!ed)
                continue;
            // Both ends are tested since a closed edge starts and stops at the same vertex. Both
            // of its vert entries are then set, and going from 1 down to 0 leaves end 0 in ends.
            for (int end = 1; end >= 0; end--)
                if (ed->vertid[end] == id) {
                    o.ends[k] = end;
                    if (row >= 0)
                        edges[row].vert[end] = n;
                }
        }
        // The mark gives way to the index, which repair_ogl_edge_vertex_links looks up later.
        map_set(map, id, n);
        n++;
    }
    return 0;
}

// Finds edge ends that still hold a gco id because the vertex's own edge list does not name the
// edge. Say an edge runs from vertex 12 to 15 and 15 does not list it: its second end is still 15,
// the map gives index 3 for that id, so the end becomes 3 and the edge is added to the lists of
// vertex 3.
int repair_ogl_edge_vertex_links(gco_data *entries, ogl_id_map *map, int nedges, ogl_edge *edges, int nverts,
                                 ogl_vertex *vertices)
{
    for (int i = 0; i < nedges; i++) {
        ogl_edge &o = edges[i];
        const face *f = facet_entry_record<face>(entries, o.face_id[0], FACE);
        if (!f || o.face_pos[0] < 0 || o.face_pos[0] >= face_entry_count(f))
            continue;
        const edge *ed = facet_entry_record<edge>(entries, f->edgeptr[o.face_pos[0]], EDGE);
        // The record is reached through the face position, and a matching curve confirms that it
        // is the edge this entry was made from.
        if (!ed || ed->curvid != o.curvid)
            continue;
        for (int end = 0; end < 2; end++) {
            const int g = ed->vertid[end];
            // An end that differs from the gco id has already been turned into an index.
            if (o.vert[end] != g)
                continue;
            const int he = g >= 0 ? entries[g].he_id : -1;
            // An equal value does not prove that the link is absent: id 3 may also be vertex
            // number 3. The map and the stored he_id together settle it.
            if (g >= 0 && g < nverts && vertices[g].id == he && map_get(map, g) == g)
                continue;  // the id happens to be its own record index
            int row = map_get(map, g);
            if (row < 0 || row >= nverts) {
                row = -1;
                // When the map has no index for the vertex, one with the same he_id is taken
                // instead.
                for (int v = 0; v < nverts && row < 0; v++)
                    if (vertices[v].id == he)
                        row = v;
            }
            if (row < 0) {
                const vertex *vr = facet_entry_record<vertex>(entries, g, VERTEX);
                progress_info("Topology for brep id %d incorrectly defined\n", vr ? vr->solid : -1);
                progress_info("Links between edges and vertices not set and cannot be repaired\n");
                return -1;
            }
            o.vert[end] = row;
            ogl_vertex &v = vertices[row];
            bool listed = false;
            for (int k = 0; k < v.nedges; k++)
                listed = listed || v.edges[k] == i;
            // The end may have been unset although the vertex knows the edge; a second entry would
            // list the edge twice.
            if (listed)
                continue;
            // Each result is stored as soon as it succeeds, since realloc has then released the
            // old block. If only the second call fails, both pointers are still valid for the
            // caller to free. The count goes up last, once both arrays have the room.
            int32_t *e2 = static_cast<int32_t *>(std::realloc(v.edges, size_t(v.nedges + 1) * sizeof(int32_t)));
            if (e2)
                v.edges = e2;
            int32_t *n2 = static_cast<int32_t *>(std::realloc(v.ends, size_t(v.nedges + 1) * sizeof(int32_t)));
            if (n2)
                v.ends = n2;
            if (!e2 || !n2) {
                progress_error("OGL fsurf initialisation - memory allocation failure\n");
                return -1;
            }
            v.edges[v.nedges] = i;
            v.ends[v.nedges] = end;
            v.nedges++;
        }
    }
    return 0;
}

int init_ogl_faces(gco_data *entries, ogl_id_map *map, const int32_t *face_list, int nfaces, ogl_face *faces,
                   int nedges, ogl_edge *edges)
{
    // An invalid face does not stop the loop, so all invalid faces of the solid are reported
    // before the step fails.
    bool invalid = false;
    for (int i = 0; i < nfaces; i++) {
        const int fid = face_list[i];
        map_set(map, fid, i);
        const face *f = fid >= 0 ? solid_face(entries, fid) : nullptr;
        if (!f || entries[fid].he_id < 0) {
            progress_error("Error - this solid contains an invalid face - gco id %d\n", fid);
            invalid = true;
            continue;
        }
        ogl_face &o = faces[i];
        o.surfid = f->surfid;
        o.surftype = facet_entry_type(entries, f->surfid);
        o.dirn = f->dirn;
        o.ndom = f->ndom;
        o.nuvals = o.nvvals = 0;
        int real = 0;
        for (int k = 0, n = face_entry_count(f); k < n; k++)
            real += f->edgeptr[k] > 0;
        o.nedges = static_cast<int32_t *>(std::calloc(size_t(f->ndom > 0 ? f->ndom : 1), sizeof(int32_t)));
        // Two halves of equal length: gco ids first, then the map's edge indices in the same
        // order. Entries 5, 0, 9 split into domains of 2 and 1 have two real edges, giving domain
        // counts 1 and 1 and the array 5, 9, index of 5, index of 9. The extra element keeps the
        // size above zero.
        o.edges = static_cast<int32_t *>(std::calloc(2 * size_t(real) + 1, sizeof(int32_t)));
        if (!o.nedges || !o.edges) {
            progress_error("OGL fsurf initialisation - memory allocation failure\n");
            return -1;
        }
        int w = 0;
        for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], d++)
            for (int k = 0; k < f->nedges[d]; k++) {
                const int e = f->edgeptr[first + k];
                // Entries without a real edge are left out, so the domain counts here can be
                // smaller than those of the face record, and positions in the two do not have to
                // agree.
                if (e <= 0)
                    continue;
                o.nedges[d]++;
                o.edges[w] = e;
                o.edges[real + w] = map_get(map, e);
                w++;
            }
        check_uv_curve_continuity(entries, f, fid);
    }
    // This waits until the loop above has put the index of every listed face in the map; an edge
    // may refer to a face that comes later in the list.
    for (int n = 0; n < nedges; n++)
        for (int k = 0; k < 2; k++)
            edges[n].face_rec[k] = edges[n].face_id[k] < 0 ? -1 : map_get(map, edges[n].face_id[k]);
    if (invalid) {
        progress_error("Invalid solid\n");
        return -1;
    }
    return 0;
}

// Each step runs only while status is 0, and failures after the map is allocated fall through to
// the common release at the end instead of returning.
int ogl_fsurf_init(gco_block *store, int solid)
{
    if (!max_face_uv_read) {
        max_face_uv = read_max_face_uv();
        max_face_uv_read = true;
    }
    gco_data *entries = store->gco_data;
    const brep *b = solid >= 0 && solid < store->num_ents ? solid_record(entries, solid) : nullptr;
    if (!b)
        return -1;
    // The map covers only the ids the solid uses, not the store from 0.
    ogl_id_map map{nullptr, get_solid_min_gco_id(entries, store->num_ents, solid),
                   get_solid_max_gco_id(entries, store->num_ents, solid)};
    // An empty or negative id range would give the map no usable size.
    if (map.low < 0 || map.high < map.low)
        return -1;
    map.slots = static_cast<int32_t *>(std::malloc(size_t(map.high - map.low + 1) * sizeof(int32_t)));
    if (!map.slots)
        return -1;
    const int nfaces = solid_face_count(b);
    const int32_t *face_list = b->faceid;
    translator_option_state &opt = translator_options;
    const double tol = opt.surf_facet_tol;

    int nedges = 0, nverts = 0;
    mark_solid_edges_vertices(entries, solid, &map, &nedges, &nverts);
    // The counts are raised to at least 1 so that a null pointer means only that memory ran out.
    // Zeroed records also let the release code run on records whose inner arrays were not yet
    // allocated.
    ogl_edge *edges = static_cast<ogl_edge *>(std::calloc(size_t(nedges > 0 ? nedges : 1), sizeof(ogl_edge)));
    ogl_vertex *vertices = static_cast<ogl_vertex *>(std::calloc(size_t(nverts > 0 ? nverts : 1), sizeof(ogl_vertex)));
    ogl_face *faces = static_cast<ogl_face *>(std::calloc(size_t(nfaces > 0 ? nfaces : 1), sizeof(ogl_face)));
    int32_t *edge_list = static_cast<int32_t *>(std::calloc(size_t(nedges > 0 ? nedges : 1), sizeof(int32_t)));
    ogl_point_store points{};
    int status = 0;
    if (!edges || !vertices || !faces || !edge_list) {
        progress_error("OGL fsurf initialisation - memory allocation failure\n");
        status = -1;
    } else {
        // The list is filled while the edge marks are still in the map, because init_ogl_edges
        // overwrites them. Scanning upwards puts the ids in rising order, and the count from the
        // marking step matches the room allocated.
        for (int id = map.low, n = 0; id <= map.high; id++)
            if (map_get(&map, id) == an_edge)
                edge_list[n++] = id;
    }
    if (status == 0)
        status = init_ogl_edges(entries, &map, edge_list, nedges, edges);
    if (status == 0)
        status = init_ogl_vertices(entries, &map, nverts, vertices, edges);
    if (status == 0)
        status = repair_ogl_edge_vertex_links(entries, &map, nedges, edges, nverts, vertices);
    if (status == 0)
        status = init_ogl_faces(entries, &map, face_list, nfaces, faces, nedges, edges);
    int max_segs = 1, total = 0;
    if (status == 0) {
        // Edges are divided with a tenth of the facet tolerance, so 0.1 becomes 0.01 for them,
        // while the face grids below get the full value. The option is shared state, so it is put
        // back at once, before the status is looked at.
        opt.surf_facet_tol = tol / 10.0;
        status = nedges > 0 ? calc_edge_segment_counts(entries, nedges, edges, &max_segs, &total) : 0;
        opt.surf_facet_tol = tol;
        max_segs = std::max(max_segs, 1);
        for (int n = 0; status == 0 && n < nedges; n++) {
            ogl_edge &e = edges[n];
            // Keeps the calculated count apart from npts.
            e.npts_plan = e.npts;
            // All edges get arrays for the largest segment count; max_segs segments have one point
            // more than that.
            e.t = static_cast<double *>(std::calloc(size_t(max_segs) + 1, sizeof(double)));
            e.ipts = static_cast<int32_t *>(std::calloc(size_t(max_segs) + 1, sizeof(int32_t)));
            e.uv = static_cast<double *>(std::calloc(4 * (size_t(max_segs) + 1), sizeof(double)));
            if (!e.t || !e.ipts || !e.uv) {
                progress_error("OGL fsurf initialisation - memory allocation failure\n");
                status = -1;
            }
        }
    }
    // The totals from the segment step size the store, so it cannot be allocated earlier. The
    // lower bounds cover a solid without edges.
    if (status == 0 && alloc_ogl_point_store(&points, std::max(2 * total, 2), 1, std::max(2 * nedges, 1)) != 0) {
        progress_error("Initial data allocation failure\n");
        status = -1;
    }
    for (int k = 0; status == 0 && k < nfaces; k++) {
        // The limit is applied directly after each grid is made, so the boundary step works with
        // the reduced counts.
        if (create_fsurf_grid_by_type(entries, k, faces, tol) != 0 || limit_face_grid_size(&faces[k], max_face_uv) != 0)
            status = -1;
    }
    if (status == 0) {
        opt.surf_facet_tol = tol / 10.0;
        // Runs with the same reduced tolerance as the segment counts, for which the arrays were
        // sized.
        status = make_solid_edge_points(entries, max_segs, nedges, edges, nverts, vertices, &points);
        opt.surf_facet_tol = tol;
    }
    // Only a solid made of a single face gets this step, and it comes before the boundaries are
    // built from the edge points.
    if (status == 0 && nfaces == 1)
        status = cure_face_boundary_self_intersection(entries, nedges, edges);
    if (status == 0)
        status = make_face_boundaries(entries, faces, nfaces, edges, &points);
    // The point store, the vertices and the map serve only the steps above. They are released on
    // success and failure alike, and the attributes are written from the faces, edges and edge
    // list alone.
    free_ogl_point_store(&points);
    // The loop is skipped when the vertex array itself could not be allocated.
    for (int v = 0; vertices && v < nverts; v++) {
        std::free(vertices[v].edges);
        std::free(vertices[v].ends);
    }
    std::free(vertices);
    std::free(map.slots);
    if (status == 0)
        status = put_brep_sol_ogl_header(entries, solid, nfaces, nedges, edge_list);
    if (status == 0)
        status = put_brep_face_ogl_edges(entries, face_list, faces, nfaces);
    if (status == 0)
        status = put_brep_edge_ogl_data(entries, edge_list, edges, nedges);
    // A count of 0 goes with an array that was not allocated, so no record is visited through a
    // null pointer.
    free_ogl_solid_records(faces, edges, faces ? nfaces : 0, edges ? nedges : 0);
    std::free(edge_list);
    opt.surf_facet_tol = tol;
    return status;
}
