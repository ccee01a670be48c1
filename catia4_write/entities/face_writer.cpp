// The face writer.
#include "catia4_write/entities/face_writer.h"

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/face_elements.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/entities/entity_colour.h"
#include "catia4_write/entities/entity_dispatch.h"
#include "catia4_write/entities/face_edge_writer.h"
#include "catia4_write/entities/frame_services.h"
#include "catia4_write/entities/surface_writer.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/edge_face_boxes.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Turns one face record into CATIA elements in a fixed order: surface, loop check, display data,
// edge elements, then the face that ties them together. put_face_catia wraps wr_face_catia with
// layer, visibility and temporary display settings, while write_face_edges does the work per edge
// use. The edges carry element ids in spare, where a later use of the same edge looks for its
// twin. Edge curves are shared through a cache in the write state, so a curve found there is not
// written again. The write state also holds the current tag identifier, the face box and the
// reference point, which the steps overwrite as they go, so their order matters.
int32_t *edge_cat_edge_ids(edge *e)
{
    return e->spare;
}

// Slots 2 and 3 of spare, indexed by the same side of the edge as slots 0 and 1. A zero in the
// edge id slots reads as no element written yet for that side.
int32_t *edge_cat_curve_ids(edge *e)
{
    return e->spare + 2;
}

// Returns null when tags are off or no identifier is set, and restore_tag_ident accepts that null.
// Each copy belongs to the caller until restore_tag_ident frees it.
char *save_tag_ident(cat_write_state *ws)
{
    if (!ws->opts.use_tag || ws->tag_ident_len <= 0)
        return nullptr;
    char *copy = static_cast<char *>(malloc(size_t(ws->tag_ident_len) + 1));
    if (copy) {
        memcpy(copy, ws->tag_ident, size_t(ws->tag_ident_len));
        copy[ws->tag_ident_len] = '\0';
    }
    return copy;
}

// Ends the bracket opened by save_tag_ident and consumes the copy. A null copy sets the length to
// 0, so an identifier set for a surface or edge in between does not leak into the elements that
// follow.
void restore_tag_ident(cat_write_state *ws, char *copy)
{
    if (ws->opts.use_tag && copy) {
        size_t length = strlen(copy);
        // Leaves room for the terminator written below.
        if (length >= sizeof ws->tag_ident)
            length = sizeof ws->tag_ident - 1;
        memcpy(ws->tag_ident, copy, length);
        ws->tag_ident[length] = '\0';
        ws->tag_ident_len = int(length);
    } else {
        ws->tag_ident_len = 0;
    }
    free(copy);
}

// The search runs from the newest entry back, because a curve can be entered twice: an entry
// lacking the id the current mode needs counts as a miss, and the curve is then written and added
// again.
int find_edge_curve_cache(cat_write_state *ws, int curve_id, int ids[2])
{
    ids[0] = ids[1] = 0;
    const cat_edge_curve_cache &c = ws->edge_curve_cache;
    for (int i = c.count - 1; i >= 0; --i)
        if (c.gco_ids[i] == curve_id) {
            ids[0] = c.ids0[i];
            ids[1] = c.ids1[i];
            // The point count belongs to the curve just as the ids do. A hit skips the curve
            // writer, so the count has to be put back here.
            ws->last_crv_npts = c.npts[i];
            // Mode 3 needs the second id, other modes the first. An entry with ids {12, 0} is a
            // hit in mode 1 and a miss in mode 3.
            return ws->opts.solide_mode == 3 ? ids[1] != 0 : ids[0] != 0;
        }
    return 0;
}

// Must be called right after the curve is written, since it takes the point count from
// last_crv_npts.
int add_edge_curve_cache(cat_write_state *ws, int curve_id, const int ids[2])
{
    cat_edge_curve_cache &c = ws->edge_curve_cache;
    if (c.count >= c.capacity) {
        int want = c.capacity + 10;
        // The four arrays grow together. If one realloc fails, those already grown keep their new
        // pointers, and capacity and count stay as they were, so the existing entries remain
        // usable.
        for (int32_t **a : {&c.gco_ids, &c.npts, &c.ids0, &c.ids1}) {
            int32_t *grown = static_cast<int32_t *>(realloc(*a, size_t(want) * sizeof(int32_t)));
            if (!grown)
                return -1;
            *a = grown;
        }
        c.capacity = want;
    }
    c.gco_ids[c.count] = curve_id;
    c.npts[c.count] = ws->last_crv_npts;
    c.ids0[c.count] = ids[0];
    c.ids1[c.count] = ids[1];
    c.count += 1;
    return 0;
}

// Only a PSURFACE can change the patch counts; the other types keep 1 by 1. A null record or an
// unsupported type gives -1 with no message here, and wr_face_catia reports it.
int wr_face_surface_catia(cat_write_state *ws, int *model, const gco_data *surface, int ids[2], int *nu, int *nv)
{
    *nu = *nv = 1;
    if (!surface || !surface->header || !surface->entity)
        return -1;
    switch (surface->header->entity_type) {
    case PSURFACE:
        // The face reader takes polynomial base surfaces only, never NURBS.
        return wr_surface_catia(ws, model, static_cast<psurface *>(surface->entity), 0, ids, nu, nv);
    case TCYLINDER:
        return wr_tcyl_catia(ws, model, static_cast<const tcylinder *>(surface->entity), ids);
    case SREVOLUTION:
        return wr_srev_catia(ws, model, static_cast<const srevolution *>(surface->entity), ids);
    case PLANE:
        return wr_plane_catia(ws, model, static_cast<const plane *>(surface->entity), ids);
    default:
        return -1;
    }
}

namespace {
int he_of(gco_block *store, int id)
{
    return id >= 0 && id < store->num_ents ? store->gco_data[id].he_id : -1;
}

// True also guarantees a header and an entity, so callers may cast the entity at once.
bool is_type(gco_block *store, int id, int type)
{
    return id >= 0 && id < store->num_ents && store->gco_data[id].header && store->gco_data[id].entity &&
           store->gco_data[id].header->entity_type == type;
}

// An element's identifier as text, trailing blanks cut (the first kept).
std::string element_ident(cat_write_state *ws, int *model, int element)
{
    char text[80] = "";
    int length = 0, ier = 0;
    get_ident_wr(ws, model, &element, &length, text, int(sizeof text), &ier);
    if (ier != 0 || length <= 0)
        return "";
    // The conversion has to come before the trimming: an EBCDIC blank is 0x40, not the ASCII space
    // compared with below.
    if (ws->opts.mvs_model)
        util_ebcdic_ascii(text, length, EBCDIC_TO_ASCII);
    std::string s(text, size_t(length));
    while (s.size() > 1 && s.back() == ' ')
        s.pop_back();
    return s;
}

void face_line(const char *first, gco_block *store, int id, const face *f)
{
    progress_error("%s", first);
    progress_error("  Face %s %d, surface %s %d\n", source_id_label, he_of(store, id), source_id_label,
                   he_of(store, f->surfid));
}

// The face's FACET_POINT attributes: their first three values.
std::vector<double> facet_points(gco_data *entries, int id)
{
    // The values are flat, three per point, so callers step by 3 and divide the size by 3 for the
    // number of points.
    std::vector<double> out;
    const attributes *list = entries[id].attributes;
    for (int i = 0; list && i < list->count; ++i) {
        const Gco_attribute &a = list->items[i];
        if (a.code == ATTR_FACET_POINT && a.type == 'd' && a.count >= 3)
            for (int k = 0; k < 3; ++k)
                out.push_back(a.values[k].d);
    }
    return out;
}

// Writes one of two layouts: outside solid mode the face's identifier followed by its facet
// points, in solid mode a FACE block with counts, an inner point and the box. The caller has
// already checked that fcp_file is open.
void write_face_check_lines(cat_write_state *ws, int *model, gco_block *store, int id, const face *f, int e,
                            const int ids[2])
{
    FILE *fcp = ws->fcp_file;
    std::vector<double> points = facet_points(store->gco_data, id);
    if (ws->opts.solide_mode <= 0) {
        std::string ident = element_ident(ws, model, ids[0] > 0 ? ids[0] : ids[1]);
        if (ident.empty())
            return;
        // The identifier is printed with the first point, so a face without facet points leaves
        // just a blank line.
        for (size_t i = 0; i < points.size(); i += 3) {
            if (i == 0)
                fprintf(fcp, "%s\n", ident.c_str());
            fprintf(fcp, "%15.10g %15.10g %g\n", points[i], points[i + 1], points[i + 2]);
        }
        fprintf(fcp, "\n");
        return;
    }
    // Replaces the mid point stored earlier by wr_face_catia. That one has already gone into
    // face_point_sum, so the sum is unaffected.
    calc_face_inner_point(store, id, f->surfid, ws->face_box, ws->face_ref_point);
    const double *r = ws->face_ref_point, *b = ws->face_box;
    // The box is widened by this margin on all six sides. With a units factor of 2 the margin is
    // 0.01, so a side running from 0 to 5 is printed as -0.01 to 5.01.
    const double d = 0.02 / effective_units_factor(ws->units);
    fprintf(fcp, "FACE\n%d %d %d %15.10g %15.10g %g\n", f->ndom, e, int(points.size() / 3), r[0], r[1], r[2]);
    fprintf(fcp, "%15.10g %15.10g %15.10g %15.10g %15.10g %g\n", b[0] - d, b[1] - d, b[2] - d, b[3] + d, b[4] + d,
            b[5] + d);
    for (size_t i = 0; i < points.size(); i += 3)
        fprintf(fcp, "%15.10g %15.10g %g\n", points[i], points[i + 1], points[i + 2]);
    fprintf(fcp, "\n");
}

// On a plane, a rational u,v curve that is a circular arc is made again
// from the arc, so that it converts exactly.
void remake_plane_arc(cat_write_state *ws, pcurve **p)
{
    // A missing curve or one that is not rational stays as it is.
    if (!*p || (*p)->rational <= 0)
        return;
    const double tol = 0.0001 / effective_units_factor(ws->units);
    conic *arc = nullptr;
    // The old curve is freed only once its replacement exists, so a failed conversion in either
    // direction leaves the face with its curve. p points into the face record, which therefore
    // keeps the new curve.
    if (convert_pcurve_to_arc(*p, tol, &arc) == 0 && arc) {
        pcurve *made = nullptr;
        if (convert_arc_to_pcurve(arc, tol, &made) == 0 && made) {
            free_pcurve(p);
            *p = made;
        }
    }
    // A curve that is no arc leaves none to free.
    if (arc)
        free_conic(&arc);
}

// The edge curve element of an edge use (from the cache, or written and
// cached): 0, or the status after its report.
int write_face_edge_curve(cat_write_state *ws, int *model, gco_block *store, int id, const face *f, int slot, int c,
                          int jcrv[2])
{
    // A hit returns before the colour, visibility and validation steps, which were done when the
    // curve was first written.
    if (find_edge_curve_cache(ws, c, jcrv))
        return 0;
    gco_data *entries = store->gco_data;
    // The curve is tagged with its own identifier while it is written, then the previous one
    // returns before the status is looked at, so the failure path frees the copy too.
    char *saved = save_tag_ident(ws);
    if (ws->opts.use_tag)
        set_tag_ident_catia(ws, entries, c);
    int status = wr_edge_curve_catia(ws, model, &entries[c], f->direction[slot], jcrv);
    restore_tag_ident(ws, saved);
    if (status != 0) {
        progress_error("  Face creation - curve write error\n");
        progress_error("  Face %s %d, edge number %d curve %s %d\n", source_id_label, he_of(store, id), slot + 1,
                       source_id_label, he_of(store, c));
        return status;
    }
    if (add_edge_curve_cache(ws, c, jcrv) != 0) {
        progress_error("  Face creation - curve write error\n");
        progress_error("       space allocation error      \n");
        progress_error("  Face %s %d, edge number %d curve %s %d\n", source_id_label, he_of(store, id), slot + 1,
                       source_id_label, he_of(store, c));
        return -1;
    }
    if (translator_options.validate) {
        // Picks the id to record for validation: in mode 3 with {0, 57} it is 57, in mode 1 with
        // {12, 0} it is 12.
        int which = jcrv[0] >= 0 && ws->opts.solide_mode != 3 ? jcrv[0] : jcrv[1] >= 0 ? jcrv[1] : jcrv[0];
        entries[c].tg_id = map_catia_tgid(c, which);
    }
    attach_cat_colour(ws, entries, c, model, &jcrv[0]);
    // In solid mode the separate curve element is hidden. Failing to hide it gives a warning and
    // the face goes on.
    if (ws->opts.solide_mode > 0) {
        int off = 0, ier = 0;
        set_cat_show(ws, model, &jcrv[0], &off, &ier);
        if (ier != 0)
            progress_warning("Warning failed to noshow edge curve\n");
    }
    return 0;
}

// ids must be sized to 2e before write_face_edges runs, because e is derived from that size.
// written is the next free position in the first half.
struct face_edge_out {
    std::vector<int> ids;     // 2e: edge elements, then their partners
    std::vector<int> counts;  // per loop
    int written;
};

// Every edge use of the face as an edge element: 0 or the failing code
// (reported).
int write_face_edges(cat_write_state *ws, int *model, gco_block *store, int id, face *f, const int jsrf[2], int nu,
                     int nv, bool plane_surface, face_edge_out *out)
{
    gco_data *entries = store->gco_data;
    const int mode = ws->opts.solide_mode;
    const bool curve_elements = translator_options.create_edge_curves || mode > 0;
    const int e = int(out->ids.size() / 2);
    int &j = out->written;
    // slot counts all edge uses in the record, while j counts those written. A skipped use
    // advances slot alone, which keeps edgeptr, edgecurve and direction in step.
    int slot = 0;
    for (int d = 0; d < f->ndom; ++d) {
        out->counts[size_t(d)] = 0;
        for (int k = 0; k < f->nedges[d]; ++k, ++slot) {
            const int edge_id = f->edgeptr[slot];
            if (edge_id <= 0 || !is_type(store, edge_id, EDGE))
                continue;
            edge *ed = static_cast<edge *>(entries[edge_id].entity);
            // Cleared so that a point count from the previous edge cannot carry over; the cache
            // sets it again on a hit.
            ws->last_crv_npts = 0;
            const int c = ed->curvid;
            if (plane_surface)
                remake_plane_arc(ws, &f->edgecurve[slot]);
            int jcrv[2] = {0, 0};
            // With e = 4 and j = 1 the pair sits at ids[1] and ids[5]. The references stay valid
            // because the vector is not resized in this loop.
            int &twin = out->ids[size_t(j)], &partner = out->ids[size_t(e + j)];
            if (curve_elements) {
                if (c < 0 || c >= store->num_ents)
                    return -1;
                int status = write_face_edge_curve(ws, model, store, id, f, slot, c, jcrv);
                if (status != 0)
                    return status;
            } else {
                if (c < 0 || c >= store->num_ents || calc_edge_curve_record(ws, &entries[c], f->direction[slot]) != 0) {
                    progress_error("  Face creation - edge curve calc error\n");
                    return 1;
                }
                // The edge element already written for the neighbouring face
                // becomes the twin.
                for (int l = 0; l < ed->nface && l < 2; ++l)
                    if (edge_cat_edge_ids(ed)[l] != 0) {
                        // Both values come from the slots filled at the end of an earlier use.
                        // They enter wr_edg_catia through jedg, which then returns the new
                        // element's ids in the same places.
                        twin = edge_cat_edge_ids(ed)[l];
                        partner = edge_cat_curve_ids(ed)[l];
                    }
                if (translator_options.validate)
                    entries[c].tg_id = -3;
            }
            int jedg[2] = {twin, partner};
            char *saved = save_tag_ident(ws);
            if (ws->opts.use_tag)
                set_tag_ident_catia(ws, entries, edge_id);
            int status = wr_edg_catia(ws, model, jsrf, &f->edgecurve[slot], f->direction[slot], jedg, jcrv, nu, nv);
            restore_tag_ident(ws, saved);
            if (status != 0) {
                face_line("  Face creation - edge write error\n", store, id, f);
                return status;
            }
            twin = jedg[0];
            partner = jedg[1];
            if (translator_options.validate) {
                // Mode 3 identifies the edge by its partner id, the same choice as for the spare
                // slots below.
                entries[edge_id].tg_id = map_catia_tgid(edge_id, mode == 3 ? partner : twin);
                for (int v : ed->vertid)
                    if (v > -1 && v < store->num_ents)
                        entries[v].tg_id = -3;
            }
            // Files the ids under the side that belongs to this face, so that the next use of the
            // edge can find them.
            for (int l = 0; l < 2; ++l)
                if (ed->faceid[l] == id) {
                    edge_cat_edge_ids(ed)[l] = mode == 3 ? partner : twin;
                    // Without curve elements there is no curve id to keep, so the slot holds the
                    // partner, which the twin search reads back.
                    edge_cat_curve_ids(ed)[l] = curve_elements ? (mode == 3 ? jcrv[1] : jcrv[0]) : partner;
                }
            j += 1;
            out->counts[size_t(d)] += 1;
        }
    }
    return 0;
}
}  // namespace

int wr_face_catia(cat_write_state *ws, int *model, gco_block *store, int id, int subordinate, int ids[2])
{
    if (!is_type(store, id, FACE))
        return -1;
    gco_data *entries = store->gco_data;
    face *f = static_cast<face *>(entries[id].entity);
    // The box starts inside out, minima at 1000000 and maxima at -1000000, so it holds no valid
    // extent until calc_face_extents fills it, which happens in solid mode.
    for (int k = 0; k < 3; ++k) {
        ws->face_box[k] = 1000000.0;
        ws->face_box[k + 3] = -1000000.0;
    }
    int jsrf[2] = {0, 0};
    // Pick and show are restored right after the surface is written, before its status is tested,
    // so a failed plane does not leave them at 0 for later elements.
    const int pick = ws->cur_pick, show = ws->cur_show;
    const bool plane_surface = is_type(store, f->surfid, PLANE);
    if (plane_surface) {
        // The unnamed face-support plane, never picked nor shown.
        jsrf[0] = -1;
        ws->cur_pick = 0;
        ws->cur_show = 0;
    }
    int nu = 1, nv = 1;
    char *saved = save_tag_ident(ws);
    if (ws->opts.use_tag)
        set_tag_ident_catia(ws, entries, f->surfid);
    int status = f->surfid >= 0 && f->surfid < store->num_ents
                     ? wr_face_surface_catia(ws, model, &entries[f->surfid], jsrf, &nu, &nv)
                     : -1;
    restore_tag_ident(ws, saved);
    ws->cur_pick = pick;
    ws->cur_show = show;
    if (status != 0) {
        face_line("  Face creation - surface write error\n", store, id, f);
        return status;
    }
    // A plane starts with jsrf[0] at -1; if it is still negative after the write, the second id
    // stands for the surface.
    if (translator_options.validate)
        entries[f->surfid].tg_id = map_catia_tgid(f->surfid, jsrf[0] < 0 ? jsrf[1] : jsrf[0]);
    status = attach_cat_colour(ws, entries, f->surfid, model, &jsrf[0]);
    if (check_face_edge_continuity(ws, store, id) != 0)
        return -1;
    int e = 0;
    for (int d = 0; d < f->ndom; ++d)
        e += f->nedges[d];
    // Two loops of 4 and 3 edges give e = 7, 14 ids and 2 counts. A face with no loops still gets
    // one count.
    face_edge_out edges{std::vector<int>(size_t(2 * e), 0), std::vector<int>(size_t(f->ndom > 0 ? f->ndom : 1), 0), 0};
    if (build_face_uv_boundary(ws, store, id, f->surfid) != 0) {
        face_line("Error building srec3 for face\n", store, id, f);
        return -1;
    }
    if (ws->opts.solide_mode > 0)
        calc_face_extents(entries, store->num_ents, id, ws->face_box);
    calc_face_mid_point(store, id, f->surfid, ws->face_ref_point);
    // Accumulates over the faces written; nothing here resets it.
    for (int k = 0; k < 3; ++k)
        ws->face_point_sum[k] += ws->face_ref_point[k];
    int r = write_face_edges(ws, model, store, id, f, jsrf, nu, nv, plane_surface, &edges);
    if (r != 0) {
        // A failed edge stops the face before cat_create_face, so the display data is released
        // here and its pointer and count cleared, leaving nothing stale for the next face.
        free(ws->face_iso_data);
        ws->face_iso_data = nullptr;
        ws->face_iso_items = 0;
        return r;
    }
    const int j = edges.written;
    // Skipped edge uses leave a gap between the two halves, which is closed here for solid mode.
    // With e = 5 and j = 4, ids[5..8] move to ids[4..7]; the ranges overlap, hence memmove.
    if (ws->opts.solide_mode > 0 && j < e)
        memmove(&edges.ids[size_t(j)], &edges.ids[size_t(e)], size_t(j) * sizeof(int));
    ws->face_shaded = subordinate == 0 && ws->visu_settings[1].ints[5] ? 1 : 0;
    int ier = 0;
    cat_create_face(ws, model, &f->ndom, edges.counts.data(), edges.ids.data(), ids, &ier);
    if (ier == 0) {
        if (translator_options.validate)
            entries[id].tg_id = map_catia_tgid(id, ws->opts.solide_mode == 3 ? ids[1] : ids[0]);
        // A plane is left out because it was already written with show at 0. hide receives the
        // error code of this call, not a visibility.
        if (!plane_surface && (subordinate == 1 || ws->visu_settings[1].ints[13])) {
            int off = 0, hide = 0;
            set_cat_show(ws, model, &jsrf[0], &off, &hide);
            if (hide != 0)
                progress_warning("Warning failed to noshow face surface\n");
        }
        status = attach_cat_colour(ws, entries, id, model, &ids[0]);
        if (ws->fcp_file)
            write_face_check_lines(ws, model, store, id, f, e, ids);
    } else if (ier == 2000) {
        progress_error("Error: failed to create face as it had 0 edges\n");
        status = ier;
    } else {
        status = ier;
    }
    return status;
}

int put_face_catia(cat_write_state *ws, int *model, gco_block *store, int id, int subordinate, int *id0, int *id1)
{
    *id0 = *id1 = 0;
    if (!is_type(store, id, FACE)) {
        progress_error("Error: no face record - gco id %d not written\n", id);
        return -1;
    }
    // These settings are shared by the whole write, so the changed value may last for this face
    // only. From here on there is no early return, and the restore at the end is reached on
    // failure too.
    cat_visu_class &surface = ws->visu_settings[6];
    const int saved[3] = {surface.ints[5], surface.ints[2], surface.ints[10]};
    surface.ints[5] = ws->visu_settings[1].ints[13] == 0 ? 1 : 0;
    int ids[2] = {0, 0}, ier = 0;
    int layer = store->gco_data[id].header->layer_number;
    // The layer is set before anything of the face is written.
    set_cat_layer(ws, model, &layer, &ier);
    int status = wr_face_catia(ws, model, store, id, subordinate, ids);
    // A face is hidden when its record says so, in solid mode, or when it is subordinate and edge
    // curves are created.
    if (status == 0 && (store->gco_data[id].header->visible == 'n' || ws->opts.solide_mode > 0 ||
                        (translator_options.create_edge_curves && subordinate == 1))) {
        int off = 0;
        ier = 0;
        set_cat_show(ws, model, &ids[0], &off, &ier);
        if (ier != 0) {
            progress_warning("Warning failed to noshow face entity\n");
            // The face exists by now, so its ids are still handed back although the status reports
            // the failure.
            status = ier;
        }
    }
    *id0 = ids[0];
    *id1 = ids[1];
    surface.ints[5] = saved[0];
    surface.ints[2] = saved[1];
    surface.ints[10] = saved[2];
    return status;
}
