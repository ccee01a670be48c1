// The collection of a detail and its copy into a store of its own.
#include "gco/transforms/detail_copy.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/store/store_kinds.h"
#include "gco/transforms/block_copy.h"
#include "gco/transforms/id_translation.h"
#include "gco/transforms/detail_id_marks.h"

namespace {

// Attribute codes read from the members. The value under ATTR_SEMANTIC_PMI or ATTR_LINKED_ID is
// collected as an id; those under ATTR_VIEW_VISIBLE_PMI only widen the range.
enum { ATTR_VIEW_VISIBLE_PMI = 30301, ATTR_SEMANTIC_PMI = 30311, ATTR_LINKED_ID = 60010 };

const char *const k_operation = "copy detail block";

// What a detail (or group) reaches: its members and every entity they
// reference, each id once, and the further ids that only widen its range.
struct Collection {
    gco_data *entries;
    int limit;             // entries that may be read
    int root;              // the detail or group collected
    std::vector<char> in;  // in[id]: taken (grown on demand)
    // Kept in the order first met. The copy does not number by this order but by ascending id.
    std::vector<int> ids;
    // These ids stretch the lowest and highest id but are not copied unless they are also in ids;
    // the copy's map holds -1 for them.
    std::vector<int> range_only;
    std::vector<int> groups_walked;
    int negative;  // solids whose topology names a negative id
    int beyond;    // references beyond the store, reported

    bool readable(int id) const { return id >= 0 && id < limit; }

    // 0 stands for no type: an id that cannot be read or has no header then fails the comparisons
    // with a real type, so callers need no check of their own.
    int type_at(int id) const { return readable(id) && entries[id].header ? entries[id].header->entity_type : 0; }

    void *record_at(int id) const { return readable(id) ? entries[id].entity : nullptr; }

    void add(int id)
    {
        // A negative id means no reference and is dropped silently, unlike one past the limit,
        // which is reported and makes the copy return -1.
        if (id < 0)
            return;
        if (id >= limit) {
            progress_error("Error in %s - detail gco id %d reaches gco id %d beyond the store\n", k_operation, root,
                           id);
            beyond++;
            return;
        }
        // Grows by half the old size beyond what is needed, so that rising ids do not resize each
        // time: size 100 and id 120 give 171.
        if ((size_t)id >= in.size())
            in.resize((size_t)id + 1 + in.size() / 2, 0);
        if (!in[id]) {
            in[id] = 1;
            ids.push_back(id);
        }
    }

    std::function<void(int)> adder()
    {
        // The callback holds a pointer to this collection, so it may be used only while the
        // collection exists and stays where it is.
        return [this](int id) { add(id); };
    }

    void solid(int id)
    {
        // The walker's result is added to the count of references beyond the store; a negative
        // result is taken as 0 so that it cannot cancel references already counted.
        beyond += std::max(0, walk_brep_topology(entries, limit, id, k_operation, adder()));
        // A face whose surface, edge curve or vertex is missing (-1).
        const brep *b = static_cast<const brep *>(record_at(id));
        // faceid is one flat list over all shells, so its length is the sum of the shell counts:
        // shells of 6 and 4 faces give 10. Negative counts are left out.
        int n = 0;
        for (int sh = 0; b && sh < b->nshells && b->nfaces; sh++)
            n += b->nfaces[sh] > 0 ? b->nfaces[sh] : 0;
        bool broken = false;
        for (int i = 0; i < n && b->faceid && !broken; i++) {
            int fid = b->faceid[i];
            if (type_at(fid) != FACE || !record_at(fid))
                continue;
            const face *f = static_cast<const face *>(record_at(fid));
            broken = f->surfid < 0;
            int slots = face_entry_count(f);
            for (int k = 0; k < slots && f->edgeptr && !broken; k++) {
                int e = f->edgeptr[k];
                // Slots of 0 or less name no edge and are passed over; they do not mark the solid
                // as broken.
                if (e > 0 && type_at(e) == EDGE && record_at(e)) {
                    const edge *ed = static_cast<const edge *>(record_at(e));
                    broken = ed->curvid < 0 || ed->vertid[0] < 0 || ed->vertid[1] < 0;
                }
            }
        }
        // One call adds at most 1, however many ids are missing, and the loops stop at the first.
        // A total other than 0 makes the copy refuse the detail.
        negative += broken ? 1 : 0;
    }

    void contour(const cont_def *c)
    {
        for (int i = 0; c && i < c->num_sols && c->sols; i++) {
            const cont_sol *sol = c->sols[i];
            for (int j = 0; sol && j < sol->num_doms && sol->doms; j++)
                for (int k = 0; sol->doms[j] && sol->doms[j]->curve_ids && k < sol->doms[j]->num_curves; k++)
                    add(sol->doms[j]->curve_ids[k]);
        }
    }

    void primitive(int id)
    {
        const psol *p = static_cast<const psol *>(record_at(id));
        if (!p)
            return;
        int kind = p->psol_type;
        // These two kinds refer to another entity through prim_id, and their prim is not read.
        // Only kind 14 goes on into the topology of a solid it names.
        if (kind == 14 || kind == 15) {
            add(p->prim_id);
            if (kind == 14 && (type_at(p->prim_id) == BREPSOL || type_at(p->prim_id) == OPENSOL))
                solid(p->prim_id);
            return;
        }
        if (kind == 10 || !p->prim)
            return;
        // prim is read as a pointer to a feature_info pointer, so the record of each kind that
        // gets here must begin with that pointer. The switch then adds the ids particular to the
        // kind.
        visit_primitive_ids(entries, limit, *static_cast<feature_info *const *>(p->prim), adder());
        switch (kind) {
        case 6:
            contour(static_cast<const prswp *>(p->prim)->contour);
            break;
        case 8:
            contour(static_cast<const plswp *>(p->prim)->contour);
            break;
        case 7: {
            const ppipe *r = static_cast<const ppipe *>(p->prim);
            for (int i = 0; r->curve_ids && i < r->num_curves; i++)
                add(r->curve_ids[i]);
            break;
        }
        case 9: {
            const prmd *r = static_cast<const prmd *>(p->prim);
            for (int i = 0; r->curve_ids && i < r->num_curves; i++)
                add(r->curve_ids[i]);
            break;
        }
        case 11:
        case 12:
        case 13: {
            int s = kind == 11   ? static_cast<const pclos *>(p->prim)->surface_id
                    : kind == 12 ? static_cast<const pofst *>(p->prim)->surface_id
                                 : static_cast<const pproj *>(p->prim)->surface_id;
            add(s);
            // When the surface id names a face, the ids that face refers to are needed as well, so
            // they are collected along with it.
            if (type_at(s) == FACE)
                visit_face_ids(entries, limit, s, adder());
            break;
        }
        case 27: {
            const pswgd *r = static_cast<const pswgd *>(p->prim);
            contour(r->contour);
            for (int i = 0; r->guide_ids && i < r->num_guides; i++)
                add(r->guide_ids[i]);
            // A value of 0 or less means the reference is not set; add alone would accept 0 as an
            // id.
            if (r->guide_ref1 > 0)
                add(r->guide_ref1);
            if (r->guide_ref2 > 0)
                add(r->guide_ref2);
            break;
        }
        default:
            break;
        }
    }

    int first_int(int id, int code, int32_t *value) const
    {
        int row = -1;
        // Answers 0 only for an integer attribute with at least one value. On -1 the caller's
        // value is left untouched.
        if (get_attribute_index(entries, id, code, &row) != 0)
            return -1;
        const Gco_attribute &a = entries[id].attributes->items[row];
        if (a.type != 'i' || a.count < 1 || !a.values)
            return -1;
        *value = a.values[0].i;
        return 0;
    }

    void member(int m)
    {
        add(m);
        // add has already dealt with an id out of range; this check keeps entries[m] from being
        // read for it. A member without a header is collected but not followed further.
        if (!readable(m) || !entries[m].header)
            return;
        void *rd = entries[m].entity;
        switch (type_at(m)) {
        case BREPSOL:
        case OPENSOL:
            solid(m);
            break;
        case PRIMSOL:
            primitive(m);
            break;
        case CSGSOL: {
            const csol *c = static_cast<const csol *>(rd);
            for (int i = 0; c && c->operations && i < c->num_operations; i++)
                for (int k = 1; k < 3; k++) {
                    // Columns 1 and 2 of an operation hold its operands, where 0 or less names no
                    // entity. An operand may itself be a primitive or a solid, so it is followed
                    // like a direct member.
                    int op = c->operations[i][k];
                    if (op <= 0)
                        continue;
                    add(op);
                    if (type_at(op) == PRIMSOL)
                        primitive(op);
                    else if (type_at(op) == BREPSOL || type_at(op) == OPENSOL)
                        solid(op);
                }
            for (int i = 0; c && c->brep_ids && i < c->num_breps; i++)
                add(c->brep_ids[i]);
            break;
        }
        case DIMENSION2: {
            const dimension2 *d = static_cast<const dimension2 *>(rd);
            for (int i = 0; d && d->graphics && i < d->ngraphics; i++) {
                const dim2_graphics *g = d->graphics[i];
                // The id is read through dim_conic for all three sub types; graphics of other sub
                // types add nothing.
                if (g && (g->sub_type == DIM2_CONIC || g->sub_type == DIM2_PCURVE || g->sub_type == DIM2_FSOL))
                    add(g->dim_graphics.dim_conic);
            }
            int32_t v = 0;
            if (first_int(m, ATTR_SEMANTIC_PMI, &v) == 0)
                add(v);
            // An entity may carry this attribute several times. row starts at -1 and carries the
            // search position from call to call until no further one is found.
            for (int row = -1; find_entity_attribute(entries, m, ATTR_VIEW_VISIBLE_PMI, &row) == 0;)
                if (entries[m].attributes->items[row].type == 'i' && entries[m].attributes->items[row].count > 0)
                    range_only.push_back(entries[m].attributes->items[row].values[0].i);
            break;
        }
        case CONSTRAINT: {
            const gco_constraint *c = static_cast<const gco_constraint *>(rd);
            for (int i = 0; c && c->con_geoms && i < c->no_of_geoms; i++)
                if (c->con_geoms[i])
                    add(c->con_geoms[i]->geom_id);
            break;
        }
        case SKETCH: {
            const sketch *s = static_cast<const sketch *>(rd);
            if (!s)
                break;
            for (int i = 0; s->prim_ids && i < s->no_of_prims; i++)
                add(s->prim_ids[i]);
            for (int i = 0; s->geom_ids && i < s->no_of_geoms; i++)
                add(s->geom_ids[i]);
            for (int i = 0; s->dim2_ids && i < s->no_of_dim2s; i++) {
                int d = s->dim2_ids[i];
                add(d);
                if (type_at(d) == DIMENSION2 && record_at(d)) {
                    const dimension2 *r = static_cast<const dimension2 *>(record_at(d));
                    for (int k = 0; r->datum && k < r->ndatum; k++)
                        if (r->datum[k])
                            add(r->datum[k]->he_id);
                }
                // exp_ids runs parallel to dim2_ids and shares its count and index.
                if (s->exp_ids)
                    add(s->exp_ids[i]);
            }
            for (int i = 0; s->con_ids && i < s->no_of_cons; i++) {
                int c = s->con_ids[i];
                add(c);
                if (type_at(c) == CONSTRAINT && record_at(c)) {
                    const gco_constraint *r = static_cast<const gco_constraint *>(record_at(c));
                    // Inside a sketch the geometry of a constraint only widens the range; a
                    // constraint that is a direct member has its geometry collected. Geometry
                    // reached by this path alone is therefore not copied.
                    for (int k = 0; r->con_geoms && k < r->no_of_geoms; k++)
                        if (r->con_geoms[k])
                            range_only.push_back(r->con_geoms[k]->geom_id);
                }
            }
            break;
        }
        case COMP_CRV: {
            const comp_crv *c = static_cast<const comp_crv *>(rd);
            for (int i = 0; c && c->curve_ids && i < c->ncurves; i++)
                add(c->curve_ids[i]);
            break;
        }
        case GROUP:
            members_of(m);
            break;
        default:
            break;
        }
        // Done after the switch, so a linked entity is collected for members of every type that
        // have a header.
        int32_t v = 0;
        if (first_int(m, ATTR_LINKED_ID, &v) == 0)
            add(v);
    }

    void members_of(int x)
    {
        // A group met again (one that holds itself) adds nothing new.
        if (std::find(groups_walked.begin(), groups_walked.end(), x) != groups_walked.end())
            return;
        // Recorded before descending: if group A holds B and B holds A, the second visit to A
        // returns at once instead of recursing without end.
        groups_walked.push_back(x);
        const detail *d = static_cast<const detail *>(record_at(x));
        for (int i = 0; d && d->ents && i < d->num_ents; i++)
            member(d->ents[i]);
    }
};

Collection collect(gco_data *entries, int limit, int detail_id)
{
    // The values are given by position, so a field added to Collection or moved within it must be
    // matched here.
    Collection c = {entries, limit, detail_id, {}, {}, {}, {}, 0, 0};
    int type = c.type_at(detail_id);
    // Any other type leaves the collection empty, and its range is then the id itself.
    if (type == DETAIL || type == GROUP)
        c.members_of(detail_id);
    return c;
}

void range_of(const Collection &c, int detail_id, int *lowest, int *highest)
{
    *lowest = *highest = detail_id;
    // The range starts from the detail's own id and only grows: detail 50 with members 47 and 60
    // and a range-only id 72 gives 47 to 72.
    for (int id : c.ids)
        widen_id_range(id, lowest, highest);
    for (int id : c.range_only)
        if (id >= 0)
            widen_id_range(id, lowest, highest);
}

void copy_lists(gco_data *s, gco_data *d, char usage)
{
    if (s->header) {
        d->header = copy_entity_header(&s->header);
        if (d->header)
            d->header->usage = usage;
    }
    if (s->relations)
        d->relations = copy_relations(&s->relations);
    if (s->attributes)
        d->attributes = copy_attributes(&s->attributes);
}

bool detail_copy_type(int type)
{
    return block_copy_type(type) && type != DETAIL && type != X_HATCH;
}

}  // namespace

int get_detail_id_range(gco_data *entries, int detail_id, int *lowest, int *highest)
{
    // With INT_MAX as the limit no id counts as beyond the store, so the caller must ensure that
    // each id the detail reaches lies inside it.
    Collection c = collect(entries, INT_MAX, detail_id);
    range_of(c, detail_id, lowest, highest);
    return c.negative;
}

int mark_detail_ids(gco_data *entries, int detail_id, int base, int32_t *flags, int nflags)
{
    Collection c = collect(entries, INT_MAX, detail_id);
    int outside = 0;
    for (int id : c.ids) {
        // flags[0] stands for id base: with base 100 and 50 flags, id 149 sets flags[49] and id
        // 150 is counted as outside.
        if (id - base >= 0 && id - base < nflags)
            flags[id - base] = 1;
        else
            outside++;
    }
    return outside;
}

int copy_detail_block(gco_data *entries, int detail_id, gco_block *out)
{
    return copy_detail_block_in(entries, INT_MAX, detail_id, out);
}

int copy_detail_block_in(gco_data *entries, int count, int detail_id, gco_block *out)
{
    if (!entries || !out || detail_id < 0 || detail_id >= count)
        return -1;
    init_gco_block(out, -1);
    Collection c = collect(entries, count, detail_id);
    int lo = 0, hi = 0;
    range_of(c, detail_id, &lo, &hi);
    // Refused before any entry is made, since a solid with a missing surface, curve or vertex
    // could not have all its references translated.
    if (c.negative != 0 || lo < 0)
        return -1;
    // The map covers the whole range; only the collection is numbered.
    const int size = hi - lo + 1;
    std::vector<int32_t> map((size_t)size, 0);
    for (int id : c.ids)
        map[id - lo] = 1;
    int n = 0;
    // Turns the marks into new ids from 1 upwards in ascending source order, with -1 for ids not
    // copied. With lo = 10 and 10, 12 and 13 collected, the map becomes 1, -1, 2, 3.
    for (int i = 0; i < size; i++)
        map[i] = map[i] ? ++n : -1;
    // One entry more than the collection: entry 0 is the detail itself.
    if (expand_gco_block(out, n + 1) != 0) {
        progress_error("Error - Out of Memory for detail processing - Aborting\n");
        return -1;
    }
    for (int k = 0; k <= n; k++)
        add_gco_entry(out);
    // Taken once all n + 1 entries exist; no entry is added after this, so the pointer stays good
    // for both passes.
    gco_data *dst = out->gco_data;
    copy_lists(&entries[detail_id], &dst[0], 'g');
    // The first pass gives each copied entry its header and lists, so that they are all in place,
    // through dst, when the second pass translates references to entries with higher ids.
    for (int r = lo; r <= hi; r++) {
        int k = map[r - lo];
        if (k <= 0)
            continue;
        gco_data *s = &entries[r];
        dst[k].he_id = s->he_id >= 0 ? s->he_id : 0;
        copy_lists(s, &dst[k], 'n');
    }
    // One map serves the whole second pass: source_id changes with each record, while failures
    // adds up and decides the result at the end. It points into the vector, which must not be
    // resized from here on.
    IdMap m = {map.data(), lo, hi, dst, true, k_operation, detail_id, 0};
    std::vector<int> sketch_dims;
    for (int r = lo; r <= hi; r++) {
        int k = map[r - lo];
        gco_data *s = &entries[r];
        if (k <= 0 || !s->header)
            continue;
        int type = s->header->entity_type;
        if (!detail_copy_type(type)) {
            progress_error("Error in copy detail block - unsupported type %d\n", type);
            free_gco_block(out);
            return -1;
        }
        m.source_id = r;
        gco_data *d = &dst[k];
        // A DITTO keeps what the first pass gave it; its record is neither copied nor translated.
        if (type == DITTO)
            continue;
        if (type == GROUP) {
            if (s->entity && copy_group_entity(dst, k, reinterpret_cast<detail **>(&s->entity)) != 0) {
                free_gco_block(out);
                return -1;
            }
        } else {
            d->entity = copy_block_record(s);
        }
        // A source without a record is accepted; a record that yielded no copy is a failure and
        // gives up the whole block.
        if (s->entity && !d->entity) {
            progress_error("Error in copy detail block - gco_id %d to %d\n", r, k);
            free_gco_block(out);
            return -1;
        }
        // Overrides the 'n' that the first pass set for all collected entries.
        if (type == VERTEX || type == EDGE)
            d->header->usage = 'g';
        translate_record_references(&m, type, d->entity, d, &sketch_dims);
    }
    // Left until after the loop because a dimension with a higher id than its sketch has no copied
    // record yet when the sketch is handled.
    translate_sketch_datums(&m, sketch_dims);
    dst[0].he_id = -1;
    dst[0].tg_id = -1;
    for (int r = lo; r <= hi; r++)
        if (map[r - lo] > 0)
            dst[map[r - lo]].tg_id = entries[r].tg_id;
    // References that could not be translated or lie beyond the store give -1, but the block stays
    // filled, and freeing it is left to the caller.
    return (m.failures > 0 || c.beyond > 0) ? -1 : 0;
}
