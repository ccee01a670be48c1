// A healed solid built in the kernel only to be checked there.
#include "parasolid/write/ps_fixed_solid_check.h"

#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/write/ps_body_geometry.h"
#include "parasolid/write/ps_topology_table.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"

#include <algorithm>

namespace {

// Everything the check made, deleted on every way out.
struct fc_attempt {
    // Row 0 of the tag table is the body, then come its shells, faces, loops, edges and vertices.
    // The tags stay here so that the destructor can find the body.
    ps_topology topo;
    ps_attach_record made;
    ps_fault_lists faults;
    ~fc_attempt()
    {
        // The fault lists are kernel entities too, so they are released along with the body and
        // the geometry.
        free_ps_fault_lists(&faults, "Error in clean up of the fixed solid's check\n");
        int ifail = 0;
        // The body goes before the geometry made for it, newest piece first. The codes are not
        // looked at: a piece that has already gone with the body gives an error, and the loop goes
        // on to the next one. An empty table means there is no body to delete.
        if (!topo.tags.empty()) {
            int body = topo.tags[0];
            DELENT(&body, &ifail);
        }
        for (auto g = made.created.rbegin(); g != made.created.rend(); ++g) {
            int tag = *g;
            DELENT(&tag, &ifail);
        }
    }
};

// Answers 0 for an id outside the store, an entry with its header or record missing, and an entity
// that is no solid. The caller then stops before it touches the kernel.
int fc_solid_kind(const gco_block *store, int solid_id)
{
    if (!store || !store->gco_data || solid_id < 0 || solid_id >= store->num_ents)
        return 0;
    const gco_data &e = store->gco_data[solid_id];
    if (!e.header || !e.entity)
        return 0;
    if (e.header->entity_type == BREPSOL)
        return KI_crtoby_solid;
    return e.header->entity_type == OPENSOL ? KI_crtoby_sheet : 0;
}

// Pairs the store's ids with the tag table by position. With 1 shell, 6 faces, 6 loops and 12
// edges, the faces start at row 2, the edges at 2 + 6 + 6 = 14 and the vertices at 14 + 12 = 26.
// The first failure ends it; what was made until then is in a.made for the destructor.
int fc_attach(gco_data *E, int solid_id, fc_attempt &a)
{
    // Held for the whole function, so an early return ends it as well.
    ps_nocheck_guard guard("Errors in applying nocheck requirements for ATTGEO %d %d\n",
                           "Errors in resetting nocheck requirements for ATTGEO %d %d\n");
    const ps_attach_style style = {"Error in creation of curve id %d he-id [%d] for original solid %d \n",
                                   "Error %d in attachment of vertex to solid topology\n", false, false};
    const brep *b = static_cast<const brep *>(E[solid_id].entity);
    const int first_face = 1 + a.topo.nshells;
    const int first_edge = first_face + a.topo.nfaces + a.topo.nloops;
    const int first_vertex = first_edge + int(a.topo.edge_ids.size());
    for (int k = 0; k < a.topo.nfaces; k++)
        if (attach_ps_face_surface(E, b->faceid[k], a.topo.tags[size_t(first_face + k)], solid_id, style, &a.made) != 0)
            return -1;
    for (size_t k = 0; k < a.topo.edge_ids.size(); k++)
        if (attach_ps_edge_curve(E, a.topo.edge_ids[k], a.topo.tags[size_t(first_edge) + k], solid_id, style,
                                 &a.made) != 0)
            return -1;
    for (size_t k = 0; k < a.topo.vertex_ids.size(); k++)
        if (attach_ps_vertex_point(E, a.topo.vertex_ids[k], a.topo.tags[size_t(first_vertex) + k], solid_id, style,
                                   &a.made) != 0)
            return -1;
    return 0;
}

}  // namespace

namespace {

// One try at the body of the kind given: 1 when it was made and checked
// (out filled), 0 when its topology or geometry could not be laid down.
int fc_try(gco_data *E, int solid_id, int kind, fix_solid_kernel_check *out)
{
    // Local to the try, so the body and geometry of a failed solid attempt are deleted before the
    // sheet attempt starts.
    fc_attempt a;
    if (make_ps_topology(E, solid_id, kind, 0, &a.topo) != 0 || a.topo.tags.empty())
        return 0;
    if (fc_attach(E, solid_id, a) != 0)
        return 0;
    const int ifail = check_ps_body(a.topo.tags[0], &a.faults, "Error in clean up of the fixed solid's check\n");
    // A code here means the check itself did not run through, which is not the same as a body with
    // faults. The try counts as failed and the code is kept for the caller.
    if (ifail != 0) {
        out->code = ifail;
        return 0;
    }
    out->built = 1;
    out->nfaults = a.faults.n_faults;
    // nfaults keeps the full count, while the tokens copied stop at the size of the array in out.
    // The kernel list is read from position 1, not 0.
    int n = std::min(a.faults.n_faults, int(FIX_SOLID_KERNEL_TOKENS)), start = 1, code = 0;
    if (n > 0 && a.faults.tokens != 0)
        GTINLI(&a.faults.tokens, &start, &n, out->tokens, &code);
    return 1;
}

}  // namespace

int check_fixed_solid_body(gco_block *store, int solid_id, fix_solid_kernel_check *out)
{
    if (!out)
        return -1;
    *out = fix_solid_kernel_check{};
    const int kind = fc_solid_kind(store, solid_id);
    if (kind == 0)
        return -1;
    gco_data *E = store->gco_data;
    if (fc_try(E, solid_id, kind, out))
        return 0;
    // A solid whose faces do not close goes to the kernel as a sheet of
    // them (the converter's answer for it): that sheet is judged instead.
    if (kind == KI_crtoby_solid) {
        // The reset wipes the code of the solid attempt, so it is saved first. It is put back only
        // when the sheet attempt fails without a code of its own.
        const int code = out->code;
        *out = fix_solid_kernel_check{};
        if (fc_try(E, solid_id, KI_crtoby_sheet, out))
            return 0;
        if (out->code == 0)
            out->code = code;
    }
    return -1;
}

int fix_brep_solid_kernel_checked(gco_block *store, int solid_id, int copied, double heal_tol, double fix_tol)
{
    // The fixer takes its body check from a shared setting. Whatever was in use is put back
    // afterwards, so later fixer calls keep the check they had.
    const fix_solid_body_check kept = fix_solid_body_check_in_use();
    set_fix_solid_body_check(check_fixed_solid_body);
    const int r = fix_brep_solid(store, solid_id, copied, heal_tol, fix_tol);
    set_fix_solid_body_check(kept);
    return r;
}
