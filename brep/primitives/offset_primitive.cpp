// The offset primitive's dispatch and its psurface cases; see
// offset_primitive.h.
#include "brep/primitives/offset_primitive.h"

#include "brep/primitives/offset_edges.h"
#include "brep/primitives/offset_face_base.h"
#include "brep/primitives/offset_faces.h"
#include "brep/primitives/offset_surfaces.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "geometry/kernels/surface_closure.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Checks an offset primitive, picks the case from its base and assembles the B-rep table for
// psurface bases; a face base is handed on whole. The three psurface cases share one routine that
// makes the two offset surfaces, joins their seams, takes the corner points and then adds solid,
// faces, edges and vertices in turn. The dispatcher's checks must come first, since the later
// steps use the primitive and its base without testing them again.
const pofst *offset_of(const prim_brep_context &context)
{
    const psol *ps = static_cast<const psol *>(context.entity);
    return ps && ps->psol_type == 12 ? static_cast<const pofst *>(ps->prim) : nullptr;
}

// Makes the first and last pole line of the surface one: rows (v-closed)
// or columns, each pair replaced by its mean; weights stay.
void close_exactly(psurface *s, bool rows)
{
    const int n = rows ? s->ncols : s->nrows;
    for (int k = 0; k < n; k++) {
        // In row mode the pair is pole k of the first and last row, in column mode the two ends of
        // row k. Coordinates 1.0 and 1.2 both become 1.1.
        double *a = rows ? s->rows[0] + 4 * k : s->rows[k];
        double *b = rows ? s->rows[s->nrows - 1] + 4 * k : s->rows[k] + 4 * (s->ncols - 1);
        for (int x = 0; x < 3; x++)
            a[x] = b[x] = 0.5 * (a[x] + b[x]);
    }
}

int offset_surface_case(prim_brep_context context, gco_data *entries, int kind, gco_block *table)
{
    const pofst *o = offset_of(context);
    const int base_id = o->surface_id;
    const psurface *base = static_cast<const psurface *>(entries[base_id].entity);
    int nU = 0, nV = 0;
    if (offset_base_patches(base, &nU, &nV) != 0)
        return -1;
    offset_layout l;
    offset_layout_make(kind, nU, nV, base->degree_u, base->degree_v, &l);
    if (alloc_brep_table(context, l.entries, table) != 0) {
        free_brep_table(table);
        return -1;
    }
    double inner = 0, outer = 0;
    offset_distances(context, &inner, &outer);
    psurface *s0 = nullptr, *s1 = nullptr;
    if (make_offset_surfaces(base, inner, outer, &s0, &s1) != 0) {
        progress_info("Surface gco id %d\n", base_id);
        // The mark goes on the base's own entry in the store, so it outlives this failed
        // conversion.
        entries[base_id].header->usage = 'n';
        free_brep_table(table);
        return -1;
    }
    // The layout gives a closed direction one seam, with the last corner row or column wrapped to
    // the first. The two pole lines must therefore agree exactly before corners, faces and edges
    // are taken from them.
    if (kind != OFFSET_OPEN) {
        close_exactly(s0, kind == OFFSET_VCLOSED);
        close_exactly(s1, kind == OFFSET_VCLOSED);
    }
    std::vector<double> corners(3 * (size_t)l.V);
    for (int s = 0; s < 2; s++) {
        const psurface *surf = s ? s1 : s0;
        for (int r = 0; r < l.Ru; r++)
            for (int c = 0; c < l.Cc; c++) {
                const double *P = surf->rows[r * l.q] + 4 * (c * l.p);
                // Points are filed by vertex number, the order make_offset_vertices relies on. The
                // loops stop at Ru and Cc, so a wrapped seam corner is written once.
                double *X = &corners[3 * (size_t)offset_vertex(&l, s, r, c)];
                for (int x = 0; x < 3; x++)
                    X[x] = P[x] + surf->origin[x];
            }
    }
    // Each step runs only while status is 0, so the first failure falls through to the one cleanup
    // below.
    int status = set_brep_solid_entry(table, 0, l.F);
    if (status == 0)
        status = make_offset_faces(&l, s0, s1, 0, table);
    if (status == 0)
        status = make_offset_edges(&l, s0, s1, corners.data(), table);
    if (status == 0)
        status = make_offset_vertices(&l, corners.data(), 0, table);
    // The offset surfaces are working data, as each patch face got a surface of its own; they go
    // on success and failure alike.
    free_psurface(&s0);
    free_psurface(&s1);
    if (status != 0) {
        progress_error("Error - offset solid of surface gco id %d not made - out of memory\n", base_id);
        free_brep_table(table);
    }
    return status;
}

}  // namespace

void offset_distances(const prim_brep_context &context, double *inner, double *outer)
{
    // The face signs depend on this order. Offsets 1 and -2 give inner -2 and outer 1, whichever
    // was entered first.
    const pofst *o = offset_of(context);
    *inner = std::min(o->offset1, o->offset2);
    *outer = std::max(o->offset1, o->offset2);
}

int offset_vclosed_to_brep(prim_brep_context context, gco_data *entries, gco_block *table)
{
    // The kind is taken on the caller's word: the first and last rows are averaged together even
    // if they lie apart.
    return offset_surface_case(context, entries, OFFSET_VCLOSED, table);
}

int offset_uclosed_to_brep(prim_brep_context context, gco_data *entries, gco_block *table)
{
    return offset_surface_case(context, entries, OFFSET_UCLOSED, table);
}

int offset_open_to_brep(prim_brep_context context, gco_data *entries, gco_block *table)
{
    return offset_surface_case(context, entries, OFFSET_OPEN, table);
}

int offset_primitive_to_brep(gco_data *entries, int psol_id, double tol, gco_block *out)
{
    const prim_brep_context context = entries[psol_id];
    // The entry type is tested before offset_of, which casts the entity to a psol unseen.
    const pofst *o = context.header && context.header->entity_type == PRIMSOL ? offset_of(context) : nullptr;
    if (!o) {
        progress_error("Error - gco id %d is not an offset primitive\n", psol_id);
        return -1;
    }
    // Two equal offsets bound no material: a solid thinner than the
    // creation tolerance is no solid.
    if (std::fabs(o->offset1 - o->offset2) <= tol) {
        progress_error("Error - offset solid gco id %d has no thickness - offsets %g and %g\n", psol_id, o->offset1,
                       o->offset2);
        return -1;
    }
    const gco_data *base = o->surface_id >= 0 ? &entries[o->surface_id] : nullptr;
    // A negative surface id or an empty base entry gives type 0, which ends in the message at the
    // bottom.
    const int type = base && base->header && base->entity ? base->header->entity_type : 0;
    if (type == PSURFACE) {
        psurface *s = static_cast<psurface *>(base->entity);
        int nU = 0, nV = 0;
        // Refused before the closure test marks the record.
        if (offset_base_patches(s, &nU, &nV) != 0) {
            progress_info("Surface gco id %d\n", o->surface_id);
            return -1;
        }
        int uclosed = 0, vclosed = 0;
        double box[4];
        check_psurface_closed(s, &uclosed, &vclosed, box);
        // v is asked first, so a surface closed both ways is built as v-closed and keeps side
        // faces at its first and last columns.
        if (vclosed)
            return offset_vclosed_to_brep(context, entries, out);
        if (uclosed)
            return offset_uclosed_to_brep(context, entries, out);
        return offset_open_to_brep(context, entries, out);
    }
    if (type == FACE)
        return offset_face_to_brep(context, entries, tol, out);
    progress_error("Error - cannot create offset solid from type %d\n", type);
    return -1;
}
