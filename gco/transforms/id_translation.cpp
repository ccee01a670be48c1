// Renumbering of the references records and attributes hold, and the walk
// over the B-rep topology of a solid.
#include "gco/transforms/id_translation.h"

#include <algorithm>
#include <cstdlib>

#include "frame/log/run_log.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"

namespace {

enum { ATTR_VIEW_VISIBLE_PMI = 30301, ATTR_SEMANTIC_PMI = 30311, ATTR_LINKED_ID = 60010 };

void map_list(IdMap *m, int32_t *ids, int n, IdMark mark)
{
    for (int i = 0; ids && i < n; i++)
        ids[i] = map_reference(m, ids[i], mark);
}

// Only ids above 0 are references here; 0 and below mean none.
int map_positive(IdMap *m, int id, IdMark mark)
{
    return id > 0 ? map_reference(m, id, mark) : id;
}

void map_feature_info(IdMap *m, feature_info *f)
{
    if (!f)
        return;
    map_list(m, f->edge_ids, f->num_edges, ID_MARK_DETAIL);
    map_list(m, f->face_ids, f->num_faces, ID_MARK_DETAIL);
    map_list(m, f->ref_ids, f->num_ref_ids, ID_MARK_DETAIL);
    map_list(m, f->feat_face_ids, f->num_feat_faces, ID_MARK_DETAIL);
}

void map_contour(IdMap *m, cont_def *c)
{
    for (int i = 0; c && i < c->num_sols && c->sols; i++) {
        cont_sol *sol = c->sols[i];
        for (int j = 0; sol && j < sol->num_doms && sol->doms; j++)
            if (cont_dom *dom = sol->doms[j])
                map_list(m, dom->curve_ids, dom->num_curves, ID_MARK_ALWAYS);
    }
}

void map_psol(IdMap *m, psol *p)
{
    int kind = p->psol_type;
    if (kind == 14 || kind == 15) {
        p->prim_id = map_reference(m, p->prim_id, ID_MARK_DETAIL);
        return;
    }
    if (kind == 10 || !p->prim)
        return;
    map_feature_info(m, *static_cast<feature_info **>(p->prim));
    switch (kind) {
    case 6:
        map_contour(m, static_cast<prswp *>(p->prim)->contour);
        break;
    case 8:
        map_contour(m, static_cast<plswp *>(p->prim)->contour);
        break;
    case 27: {
        pswgd *r = static_cast<pswgd *>(p->prim);
        map_contour(m, r->contour);
        map_list(m, r->guide_ids, r->num_guides, ID_MARK_ALWAYS);
        r->guide_ref1 = map_positive(m, r->guide_ref1, ID_MARK_ALWAYS);
        r->guide_ref2 = map_positive(m, r->guide_ref2, ID_MARK_ALWAYS);
        break;
    }
    case 7: {
        ppipe *r = static_cast<ppipe *>(p->prim);
        map_list(m, r->curve_ids, r->num_curves, ID_MARK_DETAIL);
        break;
    }
    case 9: {
        prmd *r = static_cast<prmd *>(p->prim);
        map_list(m, r->curve_ids, r->num_curves, ID_MARK_DETAIL);
        break;
    }
    case 11:
        static_cast<pclos *>(p->prim)->surface_id =
            map_reference(m, static_cast<pclos *>(p->prim)->surface_id, ID_MARK_DETAIL);
        break;
    case 12:
        static_cast<pofst *>(p->prim)->surface_id =
            map_reference(m, static_cast<pofst *>(p->prim)->surface_id, ID_MARK_DETAIL);
        break;
    case 13:
        static_cast<pproj *>(p->prim)->surface_id =
            map_reference(m, static_cast<pproj *>(p->prim)->surface_id, ID_MARK_DETAIL);
        break;
    default:
        break;
    }
}

void map_face(IdMap *m, face *f)
{
    f->solid = map_reference(m, f->solid, ID_MARK_NONE);
    f->surfid = map_reference(m, f->surfid, ID_MARK_DETAIL);
    int slots = face_entry_count(f);
    for (int k = 0; k < slots && f->edgeptr; k++) {
        int e = f->edgeptr[k];
        if (e > 0) {
            f->edgeptr[k] = map_reference(m, e, ID_MARK_NONE);
        } else if (e < 0) {
            // A vertex loop keeps its sign; an entry that did not come
            // along stays -1 either way.
            int n = map_reference(m, -e, ID_MARK_NONE);
            f->edgeptr[k] = n >= 0 ? -n : -1;
        }
    }
}

int first_int_value(const Gco_attribute &a, int32_t *value)
{
    if (a.type != 'i' || a.count < 1 || !a.values)
        return -1;
    *value = a.values[0].i;
    return 0;
}

// A reference held by an attribute that may name an entry not taken along
// (or outside the map): it is translated only when the map has a new id.
void map_soft(IdMap *m, Gco_attribute &a)
{
    int32_t v = 0;
    if (first_int_value(a, &v) != 0 || v < m->lo || v > m->hi)
        return;
    if (m->cells[v - m->lo] >= 0)
        a.values[0].i = m->cells[v - m->lo];
}

void map_attributes(IdMap *m, gco_data *entry, int type)
{
    attributes *list = entry ? entry->attributes : nullptr;
    bool semantic_done = false, linked_done = false;
    for (int i = 0; list && list->items && i < list->count; i++) {
        Gco_attribute &a = list->items[i];
        int32_t v = 0;
        if (a.code == ATTR_SEMANTIC_PMI && type == DIMENSION2 && !semantic_done) {
            semantic_done = true;
            if (first_int_value(a, &v) == 0)
                a.values[0].i = map_reference(m, v, ID_MARK_DETAIL);
        } else if (a.code == ATTR_VIEW_VISIBLE_PMI && (type == DIMENSION2 || type == VIEW_3D)) {
            map_soft(m, a);
        } else if (a.code == ATTR_LINKED_ID && !linked_done) {
            linked_done = true;
            if (first_int_value(a, &v) == 0 && v >= m->lo && v <= m->hi)
                a.values[0].i = m->cells[v - m->lo];
        }
    }
}

}  // namespace

int map_reference(IdMap *m, int id, IdMark mark)
{
    if (id < 0)
        return id;
    if (id < m->lo || id > m->hi) {
        progress_error(
            "Error in %s - gco id %d refers to gco id %d, outside the entities "
            "taken along\n",
            m->operation, m->source_id, id);
        m->failures++;
        return -1;
    }
    int n = m->cells[id - m->lo];
    bool mark_it = mark == ID_MARK_ALWAYS || (mark == ID_MARK_DETAIL && m->detail_marks);
    if (n >= 0 && mark_it && m->target && m->target[n].header)
        m->target[n].header->usage = 'g';
    return n;
}

void translate_record_references(IdMap *m, int type, void *record, gco_data *entry, std::vector<int> *sketch_dims)
{
    if (record) {
        switch (type) {
        case VERTEX: {
            vertex *v = static_cast<vertex *>(record);
            v->solid = map_reference(m, v->solid, ID_MARK_NONE);
            map_list(m, v->edgelist, v->ncurves, ID_MARK_NONE);
            break;
        }
        case EDGE: {
            edge *e = static_cast<edge *>(record);
            e->curvid = map_reference(m, e->curvid, ID_MARK_DETAIL);
            for (int k = 0; k < e->nface && k < 2; k++)
                e->faceid[k] = map_reference(m, e->faceid[k], ID_MARK_NONE);
            e->vertid[0] = map_reference(m, e->vertid[0], ID_MARK_NONE);
            e->vertid[1] = map_reference(m, e->vertid[1], ID_MARK_NONE);
            break;
        }
        case FACE:
            map_face(m, static_cast<face *>(record));
            break;
        case BREPSOL:
        case OPENSOL: {
            brep *b = static_cast<brep *>(record);
            int n = 0;
            for (int sh = 0; sh < b->nshells && b->nfaces; sh++)
                n += b->nfaces[sh] > 0 ? b->nfaces[sh] : 0;
            map_list(m, b->faceid, n, ID_MARK_DETAIL);
            break;
        }
        case PRIMSOL:
            map_psol(m, static_cast<psol *>(record));
            break;
        case CSGSOL: {
            csol *c = static_cast<csol *>(record);
            for (int i = 0; i < c->num_operations && c->operations; i++)
                for (int k = 1; k < 3; k++)
                    c->operations[i][k] = map_positive(m, c->operations[i][k], ID_MARK_DETAIL);
            map_list(m, c->brep_ids, c->num_breps, ID_MARK_DETAIL);
            break;
        }
        case DETAIL:
        case GROUP: {
            detail *d = static_cast<detail *>(record);
            map_list(m, d->ents, d->num_ents, ID_MARK_DETAIL);
            break;
        }
        case DITTO: {
            ditto *d = static_cast<ditto *>(record);
            d->detail_id = map_reference(m, d->detail_id, ID_MARK_NONE);
            break;
        }
        case DIMENSION2: {
            dimension2 *d = static_cast<dimension2 *>(record);
            for (int i = 0; i < d->ngraphics && d->graphics; i++) {
                dim2_graphics *g = d->graphics[i];
                if (g && (g->sub_type == DIM2_CONIC || g->sub_type == DIM2_PCURVE || g->sub_type == DIM2_FSOL))
                    g->dim_graphics.dim_conic = map_reference(m, g->dim_graphics.dim_conic, ID_MARK_DETAIL);
            }
            break;
        }
        case CONSTRAINT: {
            gco_constraint *c = static_cast<gco_constraint *>(record);
            for (int i = 0; i < c->no_of_geoms && c->con_geoms; i++)
                if (c->con_geoms[i])
                    c->con_geoms[i]->geom_id = map_reference(m, c->con_geoms[i]->geom_id, ID_MARK_NONE);
            break;
        }
        case SKETCH: {
            sketch *s = static_cast<sketch *>(record);
            map_list(m, s->prim_ids, s->no_of_prims, ID_MARK_NONE);
            map_list(m, s->geom_ids, s->no_of_geoms, ID_MARK_NONE);
            map_list(m, s->dim2_ids, s->no_of_dim2s, ID_MARK_NONE);
            map_list(m, s->exp_ids, s->no_of_dim2s, ID_MARK_NONE);
            map_list(m, s->con_ids, s->no_of_cons, ID_MARK_NONE);
            for (int i = 0; sketch_dims && i < s->no_of_dim2s && s->dim2_ids; i++)
                if (s->dim2_ids[i] >= 0)
                    sketch_dims->push_back(s->dim2_ids[i]);
            break;
        }
        case COMP_CRV: {
            comp_crv *c = static_cast<comp_crv *>(record);
            map_list(m, c->curve_ids, c->ncurves, ID_MARK_DETAIL);
            break;
        }
        default:
            break;
        }
    }
    map_attributes(m, entry, type);
}

void translate_sketch_datums(IdMap *m, const std::vector<int> &sketch_dims)
{
    std::vector<int> done;
    for (int id : sketch_dims) {
        if (std::find(done.begin(), done.end(), id) != done.end())
            continue;
        done.push_back(id);
        gco_data *e = &m->target[id];
        if (!e->header || e->header->entity_type != DIMENSION2 || !e->entity)
            continue;
        dimension2 *d = static_cast<dimension2 *>(e->entity);
        for (int k = 0; k < d->ndatum && d->datum; k++)
            if (d->datum[k])
                d->datum[k]->he_id = map_reference(m, d->datum[k]->he_id, ID_MARK_NONE);
    }
}

int walk_brep_topology(gco_data *entries, int limit, int solid, const char *operation,
                       const std::function<void(int)> &visit)
{
    int missing = 0;
    auto readable = [&](int id) {
        if (id < 0)
            return false;
        if (id >= limit) {
            progress_error(
                "Error in %s - solid gco id %d refers to gco id %d beyond the "
                "store\n",
                operation, solid, id);
            missing++;
            return false;
        }
        return true;
    };
    auto take = [&](int id) {
        // An entry without a header is not taken along; the references to
        // it become -1.
        if (!readable(id) || !entries[id].header)
            return false;
        visit(id);
        return true;
    };
    if (!readable(solid) || !entries[solid].header || !entries[solid].entity)
        return -1;
    const brep *b = static_cast<const brep *>(entries[solid].entity);
    int n = 0;
    for (int sh = 0; sh < b->nshells && b->nfaces; sh++)
        n += b->nfaces[sh] > 0 ? b->nfaces[sh] : 0;
    for (int i = 0; i < n && b->faceid; i++) {
        int fid = b->faceid[i];
        if (!readable(fid) || !entries[fid].header || !entries[fid].entity || entries[fid].header->entity_type != FACE)
            continue;
        visit(fid);
        const face *f = static_cast<const face *>(entries[fid].entity);
        take(f->surfid);
        int slots = face_entry_count(f);
        for (int k = 0; k < slots && f->edgeptr; k++) {
            int e = f->edgeptr[k];
            if (e == 0)
                continue;
            if (!take(e < 0 ? -e : e) || e < 0)
                continue;
            if (!entries[e].entity || entries[e].header->entity_type != EDGE)
                continue;
            const edge *ed = static_cast<const edge *>(entries[e].entity);
            take(ed->curvid);
            take(ed->vertid[0]);
            take(ed->vertid[1]);
        }
    }
    return missing;
}

bool block_copy_type(int type)
{
    if (type < 1 || type > 48)
        return false;
    switch (type) {
    case DESIGN_INSTANCE:
    case DIMENSION:
    case COMPLEX:
    case ENTITY_HEADER:
    case RELATIONS:
    case ATTRIBUTES:
    case GENERATOR:
    case HENTITY:
    case 43:
        return false;
    default:
        return true;
    }
}

void *copy_block_record(gco_data *entry)
{
    if (!entry || !entry->header || !entry->entity)
        return nullptr;
    int type = entry->header->entity_type;
    if (type == BREPSOL || type == OPENSOL) {
        const brep *b = static_cast<const brep *>(entry->entity);
        return create_bsolid(2400, (int)b->complet, (int)b->nshells, b->nfaces, b->faceid);
    }
    const gco_kind_ops *ops = gco_kind(type);
    return (ops && ops->copy) ? ops->copy(&entry->entity) : nullptr;
}
