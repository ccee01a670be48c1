// Tolerant one-piece sheet bodies of store open solids.
#include "parasolid/write/ps_open_solid_tolerant.h"

#include "brep/fix_passes/edge_vertex_tols.h"
#include "parasolid/write/ps_fixed_solid_check.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_extraction.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/geometry/ps_entries.h"
#include "parasolid/write/ps_body_check.h"
#include "parasolid/write/ps_body_geometry.h"
#include "parasolid/write/ps_edge_vertex_tolerances.h"
#include "parasolid/write/ps_open_solid_topology.h"
#include "parasolid/write/ps_repairs.h"
#include "parasolid/write/ps_vertex_corner_gaps.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Only 1 to 99 turns tolerant modelling on; 0 and 100 both leave it off. The same number is later
// handed to the edge tolerance step.
bool ot_tolerant()
{
    return translator_options.pstolmodel >= 1 && translator_options.pstolmodel <= 99;
}

// Asks the kernel for the tag's types and ignores them: the code alone tells whether the tag still
// names an entity.
bool ot_alive(int tag)
{
    int types[3], n = 0, room = 3, ifail = 0;
    ENENTY(&tag, &room, types, &n, &ifail);
    return ifail == 0;
}

// Lists newest first, the order in which the removal works, ten tags to a line: 23 tags give lines
// of 10, 10 and 3.
void ot_list_tags(const char *heading, const std::vector<int> &tags)
{
    progress_info("%s", heading);
    std::string line;
    int on_line = 0;
    for (auto t = tags.rbegin(); t != tags.rend(); ++t) {
        line += " " + std::to_string(*t);
        if (++on_line == 10) {
            progress_info("%s\n", line.c_str());
            line.clear();
            on_line = 0;
        }
    }
    if (!line.empty())
        progress_info("%s\n", line.c_str());
}

// The build's blocks and what it made in the kernel.
struct OpenBuild {
    // The copy that healing works on. It is freed only when healed_copy says that it was filled.
    gco_block heal{};
    bool healed_copy = false;
    // The private copy the body is built from, with the solid at entry 0. Cap faces are added to
    // it, so neither the store nor the healed copy sees them.
    gco_block work{};
    bool have_work = false;
    // Filled by build_open_solid_topology and owned here. A null tags means there is no body in
    // the kernel to remove.
    int *tags = nullptr, *edge_ids = nullptr, *vertex_ids = nullptr;
    int nf = 0, nl = 0, ne = 0, nv = 0, nshells = 0;
    ps_attach_record made;
    // Set as the last act of a successful build; until then the destructor takes the body out of
    // the kernel again.
    bool keep = false;
    ps_fault_lists faults;

    ~OpenBuild()
    {
        // Must come before the frees below, because remove_attempt reads the body from tags[0].
        if (tags != nullptr && !keep)
            remove_attempt();
        free_ps_fault_lists(&faults, "Error in clean up for opensolid topology\n");
        std::free(tags);
        std::free(edge_ids);
        std::free(vertex_ids);
        if (have_work)
            free_gco_block(&work);
        if (healed_copy)
            free_gco_block(&heal);
    }
    // The sheet deleted; when it cannot be, its geometry detached and
    // deleted piece by piece. Geometry made but never attached goes too.
    void remove_attempt()
    {
        const bool debug = std::getenv("QXL_DEBUG") != nullptr;
        int body = tags[0], ifail = 0;
        DELENT(&body, &ifail);
        // With the body still there, its geometry is detached first, so that it is free of the
        // topology when its deletion is tried. A piece that fails is reported and the loop carries
        // on.
        if (ifail != 0) {
            progress_error("Error %d in deleting sheet body tag %d\n", ifail, body);
            if (debug)
                ot_list_tags("INFO : detatching geom tags :\n", made.attached);
            for (auto t = made.attached.rbegin(); t != made.attached.rend(); ++t) {
                int tag = *t, code = 0;
                DETGEO(&tag, &code);
                if (code != 0)
                    progress_error("Error %d in detatching geometry tag %d\n", code, tag);
            }
            if (debug)
                ot_list_tags("INFO : deleting geom ents :\n", made.created);
            for (auto t = made.created.rbegin(); t != made.created.rend(); ++t) {
                int tag = *t, code = 0;
                DELENT(&tag, &code);
                if (code != 0)
                    progress_error("Error %d in deleting geometry ent tag %d\n", code, tag);
            }
            return;
        }
        // Geometry attached to the body may have gone with it, so each tag is asked for before it
        // is deleted. What is left was made but did not get attached.
        for (auto t = made.created.rbegin(); t != made.created.rend(); ++t) {
            int tag = *t, code = 0;
            if (ot_alive(tag))
                DELENT(&tag, &code);
        }
    }
    // Rows run body, shells, faces, loops, edges, vertices. With 1 shell, 4 faces, 5 loops and 10
    // edges, the faces start at row 2, the edges at 11 and the vertices at 21. nshells must be set
    // before these are used.
    int first_face() const { return 1 + nshells; }
    int first_edge() const { return 1 + nshells + nf + nl; }
    int first_vertex() const { return first_edge() + ne; }
};

// The ids come from the work block, where the solid is entry 0; solid_id is the caller's number
// for it. The caps have left both the face list and the tag table by now, so face k matches face
// row k.
int ot_attach(OpenBuild &b, int solid_id)
{
    ps_nocheck_guard guard("Errors in applying nocheck requirements for ATTGEO %d %d\n",
                           "Errors in resetting nocheck requirements for ATTGEO %d %d\n");
    const ps_attach_style style = {"Error in creation of curve id %d he-id [%d] for orignal solid %d\n",
                                   "Error %d in attachment of vertex to opensolid topology\n", false, false};
    gco_data *E = b.work.gco_data;
    const brep *s = static_cast<const brep *>(E[0].entity);
    for (int k = 0; k < b.nf; k++)
        if (attach_ps_face_surface(E, s->faceid[k], b.tags[b.first_face() + k], solid_id, style, &b.made) != 0)
            return -1;
    for (int k = 0; k < b.ne; k++)
        if (attach_ps_edge_curve(E, b.edge_ids[k], b.tags[b.first_edge() + k], solid_id, style, &b.made) != 0)
            return -1;
    for (int k = 0; k < b.nv; k++)
        if (attach_ps_vertex_point(E, b.vertex_ids[k], b.tags[b.first_vertex() + k], solid_id, style, &b.made) != 0)
            return -1;
    return 0;
}

// The check, the mend and the store's explanation: the current code (10
// for a body the explanation kept), or -1 when the body is given up.
int ot_check_body(OpenBuild &b, int body)
{
    // Only a check that ran and found nothing passes at once. A code or a fault count leads on to
    // the mend and the explanation.
    int ifail = check_ps_body(body, &b.faults, "Error in clean up for opensolid topology\n");
    if (ifail == 0 && b.faults.n_faults == 0)
        return 0;
    if (ot_tolerant())
        progress_info("INFO : CHCKEN returns error %d (%d faults) for sheet body tag %d\n", ifail, b.faults.n_faults,
                      body);
    int code = -1, state = 0;
    // Mending changes the body, so it is tried only when QX_PS_MEND is set in the environment.
    const bool mend = std::getenv("QX_PS_MEND") != nullptr;
    if (mend) {
        progress_error("Solid mend attempt in progress\n");
        int option = 1, mf = 0;
        MENDEN(&body, &option, &state, &mf);
        if (mf == 0 && state == KI_mend_ok) {
            progress_error("Solid mend successful ");
            // A mended body is checked afresh, since the old fault lists describe it as it was. It
            // must come out with no faults at all; any left give the body up without asking the
            // store.
            ifail = check_ps_body(body, &b.faults, "Error in clean up for opensolid topology\n");
            if (ifail != 0 || b.faults.n_faults != 0) {
                progress_continue(" - but CHCKEN gives %d faults, ifail = %d\n", b.faults.n_faults, ifail);
                return -1;
            }
            progress_continue(" - CHCKEN OK\n");
            return 0;
        }
    }
    // Reached without a mend or after one that did not succeed, so the fault lists are still those
    // of the first check. Only the answer 10 keeps the body.
    code =
        check_ps_body_against_store(body, b.faults.tokens, b.faults.entities, b.faults.positions, b.faults.n_faults,
                                    b.work.gco_data, 0, b.tags, b.first_face(), b.nf, b.first_edge(), b.ne, b.edge_ids);
    if (code != 10) {
        if (mend) {
            progress_error("CHCKEN gives %d errors - MENDEN returns %d, retcod = %d\n", b.faults.n_faults, code, state);
            progress_error("Solid mend unsuccessful\n");
        }
        return -1;
    }
    return code;
}

}  // namespace

int create_open_solid_tolerant(gco_data *entries, int num_ents, int solid_id, int *body)
{
    if (body != nullptr)
        *body = 0;
    if (entries == nullptr || body == nullptr || solid_id < 0 || solid_id >= num_ents ||
        entries[solid_id].header == nullptr || entries[solid_id].entity == nullptr)
        return -1;
    const int type = entries[solid_id].header->entity_type;
    if (type != OPENSOL && type != BREPSOL)
        return -1;
    const translator_option_state &o = translator_options;
    // The attribute definitions must exist before attach_ps_attributes runs below. A colour tag of
    // 0 means they have not been made yet.
    if (ps_attribute_definitions.colour == 0)
        define_ps_attribute_tags();
    // Owns the blocks, the tag table and the kernel entities from here on, so a plain return is
    // enough to undo a failed build.
    OpenBuild b;
    // source and S name the solid in whichever block holds it: the caller's entries, or entry 0 of
    // the healed copy.
    gco_data *source = entries;
    int S = solid_id;
    if (o.heal) {
        gco_block view{};
        gco_block *target = &view;
        if (copy_brep_block(entries, solid_id, &b.heal) == 0) {
            b.healed_copy = true;
            target = &b.heal;
            source = b.heal.gco_data;
            S = 0;
        } else {
            // A view over the caller's own entries, with nothing of its own to free. Healing then
            // works directly on the store.
            view.gco_data = entries;
            view.num_ents = view.capacity = num_ents;
            view.source_system = -1;
        }
        // A negative heal_tol asks for the default of 0.001 divided by units_factor: 0.001 for a
        // factor of 1, about 0.0000394 for 25.4. A heal_tol of 0 is taken as given.
        double tol = o.heal_tol >= 0 ? o.heal_tol : 0.001 / o.units_factor;
        // A failed healing is only reported; the build goes on with the solid as healing left it.
        if (fix_brep_solid_kernel_checked(target, S, b.healed_copy ? 1 : 0, tol, o.scale_factor * 2.5e-10) != 0)
            progress_info("Unsuccessful result for healing process\n");
        // Read again, because the block's entry array may have been moved while healing.
        if (b.healed_copy)
            source = b.heal.gco_data;
    }
    if (ot_tolerant()) {
        double gap = 0;
        gco_block measured{};
        if (b.healed_copy) {
            // Copies only the block's own fields: the entries are shared with the healed copy, so
            // this one must not be freed.
            measured = b.heal;
        } else {
            measured.gco_data = entries;
            measured.num_ents = measured.capacity = num_ents;
            measured.source_system = -1;
        }
        // Runs before the work copy is taken, so that what it writes to the entries is carried
        // into the copy. Failures here and in the next check are reported and do not stop the
        // build.
        if (calc_ps_edge_vertex_tols(&measured, S, &gap) != 0)
            progress_error("Error in edge and vertex tolerance calcs for tolerant modelling\n");
        if (o.vertex_check && check_vertex_edge_curve_tols(source, S) != 0)
            progress_error("Error in checks for vertex edge curve tolerance\n");
    }
    if (copy_brep_block(source, S, &b.work) != 0)
        return -1;
    b.have_work = true;
    if (build_open_solid_topology(&b.work, 0, &b.tags, &b.edge_ids, &b.vertex_ids, &b.nf, &b.nl, &b.ne, &b.nv) != 0)
        return -1;
    // The topology step does not hand back the shell count, and the row functions used by
    // ot_attach need it.
    b.nshells = static_cast<const brep *>(b.work.gco_data[0].entity)->nshells;
    if (ot_attach(b, solid_id) != 0)
        return -1;
    gco_data *E = b.work.gco_data;
    // Tolerances go on after the curves and points are attached. Each call gets the address of its
    // row in the table.
    if (ot_tolerant()) {
        for (int k = 0; k < b.ne; k++)
            apply_ps_edge_tolerance(E, b.edge_ids[k], &b.tags[b.first_edge() + k], o.pstolmodel);
        for (int k = 0; k < b.nv; k++)
            apply_ps_vertex_tolerance(E, b.vertex_ids[k], &b.tags[b.first_vertex() + k]);
    }
    const int sheet = b.tags[0];
    // Read from the source solid, not from the work copy.
    attach_ps_attributes(source, S, sheet);
    if (o.repair_bodies) {
        repair_ps_edges(b.ne, &b.tags[b.first_edge()]);
        repair_ps_faces(b.nf, &b.tags[b.first_face()]);
        repair_ps_shells(sheet);
    }
    int code = 0;
    // With the check off, code stays 0, as for a body that passed. Otherwise 10 can also reach the
    // simplification, for faults that the store explained.
    if (!o.nocheck) {
        code = ot_check_body(b, sheet);
        if (code < 0)
            return -1;
    }
    code = simplify_ps_body(sheet, code);
    print_gco_tag_map(0, source[S].he_id, sheet, code, "sheet body");
    print_ps_body_mass(sheet);
    // From here the body belongs to the caller; the destructor frees only the tables, lists and
    // blocks.
    b.keep = true;
    *body = sheet;
    return 0;
}
