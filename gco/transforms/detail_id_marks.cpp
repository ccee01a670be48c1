// Id ranges and used-id marks of detail members: faces, the feature lists
// of primitives, and groups.
#include "gco/transforms/detail_id_marks.h"

#include <climits>
#include <vector>

#include "gco/records/rec_composite.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

namespace {

// The record of an entry of the given type, or null; ids beyond the limit
// are never read.
template <typename T>
const T *record_of(gco_data *entries, int limit, int id, int type)
{
    // The caller's type must match T, as the cast is unchecked. The result can be null even for a
    // matching header when the entry has no record.
    if (id < 0 || id >= limit || !entries[id].header || entries[id].header->entity_type != type)
        return nullptr;
    return static_cast<const T *>(entries[id].entity);
}

// Has no upper bound, unlike record_of(): the id must lie within the store. 0 stands for a
// negative id or an entry without header.
int type_at(gco_data *entries, int id)
{
    return (id >= 0 && entries[id].header) ? entries[id].header->entity_type : 0;
}

// The edge's own id is reported even when its record cannot be read; its curve and two vertices
// follow only when it can. The ids are passed on as stored, so the visitor has to cope with 0.
void visit_edge(gco_data *entries, int limit, int id, const std::function<void(int)> &visit)
{
    visit(id);
    if (const edge *e = record_of<edge>(entries, limit, id, EDGE)) {
        visit(e->curvid);
        visit(e->vertid[0]);
        visit(e->vertid[1]);
    }
}

// Walks solutions, then domains, then curves, and skips a null at each level, so a partly filled
// contour gives the curves it has.
void each_contour_curve(const cont_def *c, const std::function<void(int)> &fn)
{
    for (int i = 0; c && i < c->num_sols && c->sols; i++) {
        const cont_sol *sol = c->sols[i];
        for (int j = 0; sol && j < sol->num_doms && sol->doms; j++)
            for (int k = 0; sol->doms[j] && k < sol->doms[j]->num_curves; k++)
                if (sol->doms[j]->curve_ids)
                    fn(sol->doms[j]->curve_ids[k]);
    }
}

// Widens one id range over a group and what its members reference. group() and member() call each
// other for nested groups, and both feed update(). The bounds belong to the caller and are not set
// to a start value here.
struct GroupRange {
    gco_data *entries;
    int *lowest;
    int *highest;
    // Never shortened during a walk, so a group reached by two different paths is also opened just
    // once.
    std::vector<int> walked;
    // Solids for which get_brep_id_range() returned something other than 0; the bounds it gave are
    // still taken into the range.
    int count;

    void update(int id) { widen_id_range(id, lowest, highest); }

    void solid(int id)
    {
        int lo = 0, hi = 0;
        if (get_brep_id_range(entries, id, &lo, &hi) != 0)
            count++;
        update(lo);
        update(hi);
    }

    // Serves primitives used as operands of a CSGSOL: their feature lists are taken first, then
    // the ids particular to the kind.
    void operand_primitive(const psol *p)
    {
        int kind = p->psol_type;
        if (kind == 10 || kind == 14 || kind == 15 || !p->prim)
            return;
        // Reads a feature_info pointer from the very start of the primitive's record. Each kind
        // that gets here must keep that pointer as its first field; the kinds returned above are
        // not read this way.
        const feature_info *f = *static_cast<feature_info *const *>(p->prim);
        for (int i = 0; f && i < f->num_edges && f->edge_ids; i++)
            update(f->edge_ids[i]);
        for (int i = 0; f && i < f->num_faces && f->face_ids; i++)
            update(f->face_ids[i]);
        for (int i = 0; f && i < f->num_ref_ids && f->ref_ids; i++)
            update(f->ref_ids[i]);
        for (int i = 0; f && i < f->num_feat_faces && f->feat_face_ids; i++)
            update(f->feat_face_ids[i]);
        auto up = [this](int id) { update(id); };
        // The kind decides which struct p->prim is cast to, so a wrong pairing would read foreign
        // fields.
        switch (kind) {
        case 6:
            each_contour_curve(static_cast<const prswp *>(p->prim)->contour, up);
            break;
        case 8:
            each_contour_curve(static_cast<const plswp *>(p->prim)->contour, up);
            break;
        case 7:
        case 9: {
            const int32_t *ids = kind == 7 ? static_cast<const ppipe *>(p->prim)->curve_ids
                                           : static_cast<const prmd *>(p->prim)->curve_ids;
            int n = kind == 7 ? static_cast<const ppipe *>(p->prim)->num_curves
                              : static_cast<const prmd *>(p->prim)->num_curves;
            for (int i = 0; ids && i < n; i++)
                update(ids[i]);
            break;
        }
        case 11:
        case 12:
        case 13: {
            int id = kind == 11   ? static_cast<const pclos *>(p->prim)->surface_id
                     : kind == 12 ? static_cast<const pofst *>(p->prim)->surface_id
                                  : static_cast<const pproj *>(p->prim)->surface_id;
            update(id);
            // The surface may be given as a FACE, which has ids of its own; its range is then
            // added to the face's id.
            if (type_at(entries, id) == FACE) {
                int lo = 0, hi = 0;
                get_face_id_range(entries, id, &lo, &hi);
                update(lo);
                update(hi);
            }
            break;
        }
        case 27: {
            const pswgd *r = static_cast<const pswgd *>(p->prim);
            each_contour_curve(r->contour, up);
            for (int i = 0; r->guide_ids && i < r->num_guides; i++)
                update(r->guide_ids[i]);
            // The two references count only when positive, whereas the guide ids above are passed
            // on unchecked.
            if (r->guide_ref1 > 0)
                update(r->guide_ref1);
            if (r->guide_ref2 > 0)
                update(r->guide_ref2);
            break;
        }
        default:
            break;
        }
    }

    // Takes the member's own id first, then whatever its type references. Types without a case
    // contribute their own id alone.
    void member(int m)
    {
        update(m);
        switch (type_at(entries, m)) {
        case BREPSOL:
        case OPENSOL:
            solid(m);
            break;
        // A primitive that is itself a member gives the curves of kinds 6, 7 and 8; the feature
        // lists are read only for operands, in operand_primitive().
        case PRIMSOL: {
            const psol *p = static_cast<const psol *>(entries[m].entity);
            if (!p || !p->prim)
                break;
            auto up = [this](int id) { update(id); };
            if (p->psol_type == 6)
                each_contour_curve(static_cast<const prswp *>(p->prim)->contour, up);
            else if (p->psol_type == 8)
                each_contour_curve(static_cast<const plswp *>(p->prim)->contour, up);
            else if (p->psol_type == 7)
                for (int i = 0; i < static_cast<const ppipe *>(p->prim)->num_curves; i++)
                    update(static_cast<const ppipe *>(p->prim)->curve_ids[i]);
            break;
        }
        case CSGSOL: {
            const csol *c = static_cast<const csol *>(entries[m].entity);
            // Cells 1 and 2 of an operation are its operands, and values of 0 or less name no
            // entry. From cells 12 and -3, entry 12 is taken and opened according to its type,
            // while -3 is skipped.
            for (int i = 0; c && i < c->num_operations && c->operations; i++)
                for (int k = 1; k < 3; k++) {
                    int op = c->operations[i][k];
                    if (op <= 0)
                        continue;
                    update(op);
                    int t = type_at(entries, op);
                    if (t == BREPSOL || t == OPENSOL)
                        solid(op);
                    else if (t == PRIMSOL && entries[op].entity)
                        operand_primitive(static_cast<const psol *>(entries[op].entity));
                }
            // These ids are only added to the range; the solids behind them are not opened as the
            // operands are.
            for (int i = 0; c && c->brep_ids && i < c->num_breps; i++)
                update(c->brep_ids[i]);
            break;
        }
        case SKETCH: {
            const sketch *s = static_cast<const sketch *>(entries[m].entity);
            if (!s)
                break;
            for (int i = 0; s->prim_ids && i < s->no_of_prims; i++)
                update(s->prim_ids[i]);
            for (int i = 0; s->geom_ids && i < s->no_of_geoms; i++)
                update(s->geom_ids[i]);
            // A dimension brings in the entries its datums point to, which need not be listed in
            // the sketch. exp_ids runs parallel to dim2_ids and is read with the same index, so it
            // must be as long.
            for (int i = 0; s->dim2_ids && i < s->no_of_dim2s; i++) {
                int d = s->dim2_ids[i];
                update(d);
                if (const dimension2 *r = record_of<dimension2>(entries, INT_MAX, d, DIMENSION2))
                    for (int k = 0; r->datum && k < r->ndatum; k++)
                        if (r->datum[k])
                            update(r->datum[k]->he_id);
                if (s->exp_ids)
                    update(s->exp_ids[i]);
            }
            // Constraints work likewise: the geometries they name are added even when geom_ids
            // lacks them.
            for (int i = 0; s->con_ids && i < s->no_of_cons; i++) {
                int c = s->con_ids[i];
                update(c);
                if (const gco_constraint *r = record_of<gco_constraint>(entries, INT_MAX, c, CONSTRAINT))
                    for (int k = 0; r->con_geoms && k < r->no_of_geoms; k++)
                        if (r->con_geoms[k])
                            update(r->con_geoms[k]->geom_id);
            }
            break;
        }
        case COMP_CRV: {
            const comp_crv *c = static_cast<const comp_crv *>(entries[m].entity);
            for (int i = 0; c && c->curve_ids && i < c->ncurves; i++)
                update(c->curve_ids[i]);
            break;
        }
        case GROUP:
            group(m);
            break;
        default:
            break;
        }
    }

    void group(int g)
    {
        // A group met again (one that holds itself) adds nothing new.
        for (int w : walked)
            if (w == g)
                return;
        // Noted before the members are walked. If group 4 holds 7 and 7 holds 4, the second visit
        // to 4 finds it here and returns; noted afterwards, the recursion would not end.
        walked.push_back(g);
        update(g);
        // A GROUP entry keeps its members in the same record struct as a DETAIL, hence the cast to
        // detail.
        const detail *d = record_of<detail>(entries, INT_MAX, g, GROUP);
        for (int i = 0; d && d->ents && i < d->num_ents; i++)
            member(d->ents[i]);
    }
};

}  // namespace

void visit_face_ids(gco_data *entries, int limit, int face_id, const std::function<void(int)> &visit)
{
    visit(face_id);
    const face *f = record_of<face>(entries, limit, face_id, FACE);
    if (!f)
        return;
    visit(f->surfid);
    int slots = face_entry_count(f);
    // The sign of a slot decides. From the slots 12, -30 and 0, edge 12 is opened and reported
    // with its curve and vertices, 30 is reported as a bare id, and 0 is passed over.
    for (int k = 0; k < slots && f->edgeptr; k++) {
        int e = f->edgeptr[k];
        if (e > 0)
            visit_edge(entries, limit, e, visit);
        else if (e < 0)
            visit(-e);
    }
}

// Nothing is filtered for repeats: an edge listed directly and also by a face is visited twice, so
// the visitor must tolerate that. Edge lists skip ids of 0 or less; face lists pass each id to
// visit_face_ids(), which reports it and opens only what record_of() accepts.
void visit_primitive_ids(gco_data *entries, int limit, const feature_info *info, const std::function<void(int)> &visit)
{
    if (!info)
        return;
    auto edges = [&](const int32_t *ids, int n) {
        for (int i = 0; ids && i < n; i++)
            if (ids[i] > 0)
                visit_edge(entries, limit, ids[i], visit);
    };
    auto faces = [&](const int32_t *ids, int n) {
        for (int i = 0; ids && i < n; i++)
            visit_face_ids(entries, limit, ids[i], visit);
    };
    edges(info->edge_ids, info->num_edges);
    faces(info->face_ids, info->num_faces);
    edges(info->ref_ids, info->num_ref_ids);
    faces(info->feat_face_ids, info->num_feat_faces);
}

// Only sets cells and never clears them, so marks of several faces can gather in one array that
// the caller has zeroed. With lowest 100 and 50 cells, id 120 sets marks[20], while ids 99 and 150
// fall outside and are ignored.
void mark_face_ids(gco_data *entries, int face, int lowest, int32_t *marks, int nmarks)
{
    visit_face_ids(entries, INT_MAX, face, [=](int id) {
        if (id - lowest >= 0 && id - lowest < nmarks)
            marks[id - lowest] = 1;
    });
}

// The result is 0 in every case, also when ids fell outside the marks or info is null.
int mark_primitive_ids(gco_data *entries, const feature_info *info, int lowest, int32_t *marks, int nmarks)
{
    visit_primitive_ids(entries, INT_MAX, info, [=](int id) {
        if (id - lowest >= 0 && id - lowest < nmarks)
            marks[id - lowest] = 1;
    });
    return 0;
}

int get_group_id_range(gco_data *entries, int group, int *lowest, int *highest)
{
    // The values follow the order of GroupRange's fields, so a reordering there must be repeated
    // here.
    GroupRange r = {entries, lowest, highest, {}, 0};
    r.group(group);
    return r.count;
}
