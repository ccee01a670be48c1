// Pipe primitives as kernel bodies; see ps_primitive_bodies.h.
#include "parasolid/sweeps/ps_primitive_bodies.h"

#include "brep/check/block_ps_prep.h"
#include "brep/primitives/brep_linkage.h"
#include "brep/primitives/close_degenerate.h"
#include "brep/primitives/close_surface.h"
#include "brep/primitives/pipe_to_brep.h"
#include "brep/primitives/project_to_brep.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/records/record_vectors.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "parasolid/sweeps/ps_sweep_services.h"
#include "parasolid/write/ps_body_from_brep.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_sweeps.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The kind test makes the caller's cast valid. The result is also null when the entry has the
// right kind but no record, so callers need only one test.
const void *primitive_record(gco_data *entries, int psol_id, int kind)
{
    const gco_data &e = entries[psol_id];
    if (e.header == nullptr || e.entity == nullptr || e.header->entity_type != PRIMSOL)
        return nullptr;
    const psol *p = static_cast<const psol *>(e.entity);
    if (p->psol_type != kind)
        return nullptr;
    return p->prim;
}

const ppipe *pipe_record(gco_data *entries, int psol_id)
{
    return static_cast<const ppipe *>(primitive_record(entries, psol_id, 7));
}

// The body of the solid at entry 0 of a temporary block; the block freed.
int body_of_block(gco_block *block, int made, int *body)
{
    // made is the result of the step that filled the block. Passing a failure in skips the writing
    // but still frees the block, so callers need no cleanup of their own.
    int result = made;
    if (result == 0)
        result = block->num_ents > 0 ? create_ps_body_from_brep(block->gco_data, block->num_ents, 0, body) : -1;
    free_brep_table(block);
    return result;
}

// Zero tags are skipped, so callers can pass variables that were never filled. A failed deletion
// is ignored, as nothing depends on it.
void delete_pipe_tags(const std::vector<int> &tags)
{
    for (int tag : tags) {
        if (tag == 0)
            continue;
        int t = tag, ifail = 0;
        DELENT(&t, &ifail);
    }
}

// ", named N" for a pipe segment of a name (as the part would have held
// it), else "".
std::string pipe_named(const gco_data *entries, int psol_id)
{
    char name[128] = "";
    if (copy_tag_attribute(const_cast<gco_data *>(entries), psol_id, name, sizeof name) != 0 || name[0] == '\0')
        return std::string();
    return std::string(", named ") + name;
}

// Whether the body checks clean (the fault lists deleted).
int check_faults(int body, int *ifail)
{
    int n_options = 0, tokens = 0, entities = 0, positions = 0, n_faults = 0;
    CHCKEN(&body, &n_options, nullptr, &tokens, &entities, &positions, &n_faults, ifail);
    if (*ifail == 0 && n_faults > 0 && positions != 0) {
        // The tags in the positions list are read and deleted before the list itself, which is
        // needed to find them. The separate e keeps a failed read from overwriting the result of
        // the check; the zeros left in the vector are then skipped.
        std::vector<int> each(n_faults, 0);
        int start = 1, e = 0;
        GTTGLI(&positions, &start, &n_faults, each.data(), &e);
        delete_pipe_tags(each);
    }
    delete_pipe_tags({tokens, entities, positions});
    return n_faults;
}

// The first `count` tags of the entities of a class under an entity.
std::vector<int> children_of(int entity, int klass, int *ifail)
{
    int list = 0, count = 0;
    IDCOEN(&entity, &klass, &list, &count, ifail);
    std::vector<int> tags(count > 0 ? count : 0, 0);
    if (*ifail == 0 && count > 0) {
        // Kernel lists count from 1. The list is only a carrier and is deleted once its tags are
        // copied out.
        int start = 1;
        GTTGLI(&list, &start, &count, tags.data(), ifail);
    }
    delete_pipe_tags({list});
    return tags;
}

int line_pipe(const string *s, double r, int *body)
{
    const double *p = s->sections[0].points;
    double d[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    double sc = translator_options.scale_factor;
    // p is in model units, while the length is wanted in kernel units, as r already is. With a
    // scale of 1000, d = (300, 400, 0) gives 0.25 and a length of 0.5. The limit of 1e-8 on the
    // square refuses lines shorter than 1e-4.
    double squared = (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / (sc * sc);
    if (squared < 1e-8)
        return -1;
    // The length must be taken before d is normalised, which loses it.
    double length = std::sqrt(squared);
    util_normalise_vector(d);
    double at[3] = {p[0] / sc, p[1] / sc, p[2] / sc};
    int ifail = 0;
    CRCYSO(at, d, &r, &length, body, &ifail);
    return ifail;
}

int arc_pipe(gco_data *entries, int id, const conic *c, double r, int *body)
{
    double sc = translator_options.scale_factor;
    // At parameter 0 the evaluator gives the arc's start and its first derivative. The point is
    // scaled to kernel units; the tangent is not, because it is normalised.
    double zero = 0, st[6];
    if (eval_gco_curve_deriv(entries, id, 1, &zero, 1, st) != 0)
        return -1;
    double S[3] = {st[0] / sc, st[1] / sc, st[2] / sc}, T[3] = {st[3], st[4], st[5]};
    if (util_normalise_vector(T) != 0)
        return -1;
    const double local[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    double C[3], Z[3];
    for (int i = 0; i < 3; i++) {
        C[i] = (c->orient[i][0] * local[0] + c->orient[i][1] * local[1] + c->orient[i][2] * local[2]) / sc;
        Z[i] = c->orient[i][2];
    }
    // R divides further down, so zero or less is refused here.
    double R = c->hmajor / sc;
    if (R <= 0)
        return -1;
    int circle = 0, ifail = 0;
    CRCICU(S, T, &r, &circle, &ifail);
    if (ifail != 0)
        return ifail;
    // The tube starts as a minimum body. A circle is scribed on it, one of the resulting faces
    // gets a plane to become a disc, and the disc is swung about the arc's axis. Several failure
    // returns below leave the body in *body for pipe_primitive_kernel_body to delete.
    int point = 0;
    CRMINO(&point, body, &ifail);
    if (ifail != 0)
        return ifail;
    double on[3];
    // S - C has length R, so the step has length r and points away from the arc's centre. With C =
    // (0,0,0), S = (10,0,0) and r = 2 the point is (12,0,0), which is on the circle because this
    // direction is square to T. Using it as both ends scribes the full circle.
    for (int i = 0; i < 3; i++)
        on[i] = S[i] + (S[i] - C[i]) * r / R;
    int made = 0;
    SCRIBE(body, &circle, on, on, &made, &ifail);
    if (ifail != 0)
        return ifail;
    std::vector<int> shells = children_of(*body, KI_class_shell, &ifail);
    std::vector<int> faces =
        ifail == 0 && !shells.empty() ? children_of(shells[0], KI_class_face, &ifail) : std::vector<int>();
    if (ifail != 0 || faces.empty())
        return ifail != 0 ? ifail : -1;
    int plane = 0, sense = 1;
    CRPLSU(S, T, &plane, &ifail);
    if (ifail != 0)
        return ifail;
    ATTGEO(&faces[0], &plane, &sense, &ifail);
    // A failed check could also report no faults, so ifail is tested along with the count.
    bool clean = ifail == 0 && check_faults(*body, &ifail) == 0 && ifail == 0;
    if (!clean) {
        // The disc may be the other face of the scribed circle.
        DETGEO(&faces[0], &ifail);
        // clean is used here for whether a second face exists to try. The plane must come off the
        // first face before it goes onto the other.
        clean = ifail == 0 && faces.size() > 1;
        if (clean)
            ATTGEO(&faces[1], &plane, &sense, &ifail);
        clean = clean && ifail == 0 && check_faults(*body, &ifail) == 0 && ifail == 0;
        if (!clean) {
            progress_error("Error in toroidal pipe creation\n");
            return -1;
        }
    }
    // The swing covers the arc's own extent: from 0 to pi/2 it makes a quarter bend.
    double angle = c->end_angle - c->start_angle;
    int list = 0;
    SWIENT(body, C, Z, &angle, &list, &ifail);
    delete_pipe_tags({list});
    return ifail;
}

}  // namespace

// Handles one curve only: a two-point line becomes a cylinder, an arc a swung disc. Other shapes
// give -1, and pipe_primitive_to_ps then builds the pipe through its B-rep.
int pipe_primitive_kernel_body(int psol_id, gco_data *entries, int *body)
{
    *body = 0;
    const ppipe *p = pipe_record(entries, psol_id);
    if (p == nullptr || p->num_curves != 1 || p->curve_ids == nullptr)
        return -1;
    int id = p->curve_ids[0];
    const gco_data &e = entries[id];
    if (e.header == nullptr || e.entity == nullptr)
        return -1;
    double r = p->outer_radius / translator_options.scale_factor;
    int result = -1;
    if (e.header->entity_type == STRING) {
        const string *s = static_cast<const string *>(e.entity);
        if (s->nsections != 1 || s->sections[0].npoints != 2)
            return -1;
        result = line_pipe(s, r, body);
    } else if (e.header->entity_type == CONIC) {
        const conic *c = static_cast<const conic *>(e.entity);
        if (c->hminor != 0)
            return -1;
        result = arc_pipe(entries, id, c, r, body);
    }
    // The helpers may fail after creating a body, so it is deleted here and the tag reset; the
    // caller sees a tag only on success.
    if (result != 0 && *body != 0) {
        delete_pipe_tags({*body});
        *body = 0;
    }
    return result;
}

// Returns 1 at the first arc that is too tight. An entry that is no pipe gives 0, so 0 does not
// prove the entry is one. Both radii are compared in model units: a tube of 5 on a bend of 5 is
// refused, one of 4.9 is not.
int pipe_bend_too_tight(int psol_id, const gco_data *entries, int say)
{
    const ppipe *p = pipe_record(const_cast<gco_data *>(entries), psol_id);
    if (p == nullptr || p->curve_ids == nullptr)
        return 0;
    for (int k = 0; k < p->num_curves; k++) {
        const int id = p->curve_ids[k];
        if (id < 0)
            continue;
        const gco_data &e = entries[id];
        if (e.header == nullptr || e.entity == nullptr || e.header->entity_type != CONIC)
            continue;
        const conic *c = static_cast<const conic *>(e.entity);
        // A tube whose wall reaches the arc's axis folds onto itself there.
        if (c->type == 'a' && c->hminor == 0 && p->outer_radius >= c->hmajor) {
            if (say) {
                progress_error(
                    "Error - pipe primitive %d (he_id %d%s) is not converted: its tube of outer radius %g model "
                    "units is thicker than its bend, the arc %d of radius %g model units\n",
                    psol_id, entries[psol_id].he_id, pipe_named(entries, psol_id).c_str(), p->outer_radius, id,
                    c->hmajor);
            }
            return 1;
        }
    }
    return 0;
}

// The bend test comes first, since both routes would otherwise try to build a tube that folds. The
// direct kernel body is preferred, and the B-rep follows if it fails or there are several curves.
int pipe_primitive_to_ps(int psol_id, gco_data *entries, int *body)
{
    *body = 0;
    const ppipe *p = pipe_record(entries, psol_id);
    if (p == nullptr) {
        progress_error("Error - entry %d is not a pipe primitive\n", psol_id);
        return -1;
    }
    if (pipe_bend_too_tight(psol_id, entries, 1))
        return -1;
    if (p->num_curves == 1 && pipe_primitive_kernel_body(psol_id, entries, body) == 0) {
        attach_pipe_monikers(*body);
        return 0;
    }
    gco_block brep;
    init_gco_block(&brep, -1);
    int result = pipe_to_brep(entries[psol_id], entries, &brep);
    // The linkage check only reports: the body is built whatever it finds.
    if (result == 0)
        check_brep_linkage_default(&brep, 0);
    result = body_of_block(&brep, result, body);
    // The body's faces may have been kept after a repair that did not
    // close its shell: a body the kernel's check faults is not a pipe.
    int ifail = 0;
    // The check runs only on a body that was made; with none, the earlier result is returned
    // unchanged.
    const int faults = result == 0 && *body != 0 ? check_faults(*body, &ifail) : 0;
    if (faults > 0) {
        progress_error(
            "Error - pipe primitive %d (he_id %d%s) of outer radius %g model units is not converted: "
            "the body made of its faces fails the kernel's check (%d faults)\n",
            psol_id, entries[psol_id].he_id, pipe_named(entries, psol_id).c_str(), p->outer_radius, faults);
        delete_pipe_tags({*body});
        *body = 0;
        return -1;
    }
    return result;
}

int close_primitive_to_ps(int psol_id, gco_data *entries, int *body)
{
    *body = 0;
    const pclos *c = static_cast<const pclos *>(primitive_record(entries, psol_id, 11));
    if (c == nullptr) {
        progress_error("Error - entry %d is not a close primitive\n", psol_id);
        return -1;
    }
    const gco_data &target = entries[c->surface_id];
    int type = target.header != nullptr ? target.header->entity_type : 0;
    // The record carries no store size: the body is built from a copy of the
    // solid, and the bound only keeps the fallback from reading past it.
    if (type == BREPSOL)
        return create_ps_body_from_brep(entries, c->surface_id + 1, c->surface_id, body);
    // An empty entry has type 0 and ends here as well.
    if (type != PSURFACE)
        return -1;
    // The surface is handed over for repair before the solid is closed from the same entries. 1
    // means it was changed and 0 that nothing was needed; another value is only reported, and the
    // closing is still tried.
    int fixed =
        fix_close_surface_degenerate(static_cast<psurface *>(target.entity), 0.001 / translator_options.units_factor);
    if (fixed == 1)
        progress_write_ents("Degenerate surface fixed for close solid\n");
    else if (fixed != 0)
        progress_error("Error in processing degenerate surface for close solid\n");
    gco_block brep;
    init_gco_block(&brep, -1);
    return body_of_block(&brep, close_primitive_to_brep(entries[psol_id], entries, &brep), body);
}

int project_primitive_to_ps(int psol_id, gco_data *entries, int *body)
{
    *body = 0;
    // Only the kind matters here; the builder below takes the whole entry and finds the record
    // itself.
    if (primitive_record(entries, psol_id, 13) == nullptr) {
        progress_error("Error - entry %d is not a project primitive\n", psol_id);
        return -1;
    }
    gco_block brep;
    init_gco_block(&brep, -1);
    int result = project_primitive_to_brep(entries[psol_id], entries, &brep);
    // The block is prepared only after a successful build. A failure of either step goes through
    // body_of_block, which frees the block and returns the code.
    if (result == 0)
        result = prepare_block_for_ps(&brep);
    return body_of_block(&brep, result, body);
}
