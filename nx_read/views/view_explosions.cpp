// Exploded model views: the view is marked "Exploded" and every ditto it
// shows gets its exploded position in that view; details and dittos stay
// as the assembly walk made them.
#include "nx_read/views/view_dep_ents.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_view3d.h"
#include "gco/records/view_capture.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/drawing_views.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int VIEW_TYPE_CODE = 30312;
// Bounds the recursion in explode_children, which would otherwise not end if a detail led back to
// itself through its own dittos.
const int MAX_DITTO_DEPTH = 64;

// Does not check the range of id; callers pass an index they have already tested against num_ents
// or taken from a loop over it.
bool is_type(const gco_data *entries, int id, int type)
{
    return entries[id].header != nullptr && entries[id].header->entity_type == type;
}

// The buffer starts empty, so an entry for which nothing is copied gives an empty string, and the
// text is then left out of apply_exploded_transform's message.
std::string tag_text(gco_data *entries, int id)
{
    char text[512] = "";
    copy_tag_attribute(entries, id, text, sizeof text);
    return text;
}

// Returns the name held by the view entity itself, or an empty literal, so the caller must not
// free it and it lasts only as long as that entity.
const char *view_name_of(const gco_data *entries, int view_id)
{
    const view_3d *v = (const view_3d *)entries[view_id].entity;
    return v != nullptr && v->name != nullptr ? v->name : "";
}

// The instance and part occurrence a ditto was made from.
void ditto_origin(const gco_data &e, tag_t *inst, tag_t *occ)
{
    // The two fields swap roles with unique_occ, and the tag in tg_id is stored negated. With
    // he_id 120 and tg_id -45, unique_occ gives occurrence 120 and instance 45; without it,
    // instance 120 and occurrence 45.
    if (translator_options.unique_occ) {
        *occ = (tag_t)e.he_id;
        *inst = (tag_t)-e.tg_id;
    } else {
        *inst = (tag_t)e.he_id;
        *occ = (tag_t)-e.tg_id;
    }
}

// The members of a ditto's detail that are dittos themselves.
std::vector<int> child_dittos(const gco_data *entries, int num_ents, int ditto_id)
{
    // An empty result means either that the detail holds no dittos or that the detail index, type
    // or entity is unusable. Callers treat both alike, as a ditto to be placed itself. Members
    // outside 0 .. num_ents - 1 are passed over.
    std::vector<int> children;
    const ditto *d = (const ditto *)entries[ditto_id].entity;
    if (d == nullptr || d->detail_id < 0 || d->detail_id >= num_ents || !is_type(entries, d->detail_id, DETAIL) ||
        entries[d->detail_id].entity == nullptr)
        return children;
    const detail *det = (const detail *)entries[d->detail_id].entity;
    for (int k = 0; k < det->num_ents; k++)
        if (det->ents[k] >= 0 && det->ents[k] < num_ents && is_type(entries, det->ents[k], DITTO))
            children.push_back(det->ents[k]);
    return children;
}

// The part occurrence of inst that is the ditto's own: occ, alive, a part
// occurrence, of that instance. NULL_TAG when inst has none.
tag_t matching_occ(tag_t inst, tag_t occ)
{
    tag_t *occs = nullptr;
    int n = UF_ASSEM_ask_part_occs_of_inst(inst, &occs);
    tag_t found = NULL_TAG;
    // Stops at the first occurrence that passes all the tests; each one before it is logged with
    // the first test it failed. The array is NX's and is released with UF_free after the loop,
    // which is why the loop has no early return.
    for (int k = 0; k < n && found == NULL_TAG; k++) {
        tag_t o = occs[k];
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
        tag_t of = UF_ASSEM_ask_inst_of_part_occ(o);
        if (o != occ)
            progress_debug("INFO : part occ %d (of inst %d) does not match gco (%d)\n", (int)o, (int)inst, (int)occ);
        else if (UF_OBJ_ask_status(o) != UF_OBJ_ALIVE)
            progress_debug("INFO : part occ %d (of inst %d) is NOT alive\n", (int)o, (int)inst);
        else if (type != UF_component_type || subtype != UF_part_occurrence_subtype)
            progress_debug("INFO :  part occ %d is type, stype (%d, %d)\n", (int)o, type, subtype);
        else if (of != inst)
            progress_debug("INFO :  part occ %d has inst %d (%d)\n", (int)o, (int)of, (int)inst);
        else
            found = o;
    }
    UF_free(occs);
    return found;
}

// The stored position, as the writers read it back.
void debug_stored(int ditto_id, const char *view, const double tra[12])
{
    progress_debug(
        "INFO : QX_ATTR_EXPLODED of ditto id %d in view '%s': rotation columns (%f %f %f) (%f %f %f) "
        "(%f %f %f), translation (%f %f %f)\n",
        ditto_id, view, tra[0], tra[1], tra[2], tra[3], tra[4], tra[5], tra[6], tra[7], tra[8], tra[9], tra[10],
        tra[11]);
}

void debug_transform(const double p[4][4], const double tra[12])
{
    for (int r = 0; r < 3; r++)
        progress_debug("  %f  %f  %f  %f\n", p[r][0], p[r][1], p[r][2], p[r][3]);
    progress_debug("INFO : tra[12] :-\n");
    for (int r = 0; r < 4; r++)
        progress_debug("%f %f %f\n", tra[3 * r], tra[3 * r + 1], tra[3 * r + 2]);
}

// The ditto layout of an exploded position: the rotation's columns, then
// the translation.
void ditto_layout(const double p[4][4], double tra[12])
{
    // Turns rows into columns: p[1][0] goes to tra[1] and the x translation p[0][3] to tra[9]. The
    // bottom row is not carried over, so a weight in p[3][3] has no effect on the result unless it
    // was divided out beforehand.
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 3; r++)
            tra[3 * c + r] = p[r][c];
}

bool erased(gco_data *entries, int view_id, int id)
{
    return is_ent_erased_in_view(entries[view_id].attributes, id);
}

// Walks down to the dittos whose details hold no further dittos; only those get a position here. A
// ditto with children is passed through, and its own position is left to process_view_explosions.
int explode_children(gco_data *entries, int num_ents, int view_id, int ditto_id, tag_t explosion, const int *dittos,
                     char *done, int count, int depth)
{
    int status = 0;
    std::vector<int> children = child_dittos(entries, num_ents, ditto_id);
    if (!children.empty()) {
        // Gives up on this branch alone: siblings higher up are still visited, and 0 is returned
        // as if there had been nothing to do.
        if (depth >= MAX_DITTO_DEPTH)
            return 0;
        for (int c : children)
            status = explode_children(entries, num_ents, view_id, c, explosion, dittos, done, count, depth + 1);
        progress_debug("WARN : DETAIL WITH GCO ID %d HAS %d CHILD DITTOS\n",
                       ((const ditto *)entries[ditto_id].entity)->detail_id, (int)children.size());
        return status;
    }
    // The binary search needs dittos in ascending order, which process_view_explosions ensures by
    // collecting them in index order. The position found is also the index into done; a ditto that
    // is not in the list gets no position.
    const int *at = std::lower_bound(dittos, dittos + count, ditto_id);
    if (at == dittos + count || *at != ditto_id)
        return 0;
    int j = (int)(at - dittos);
    tag_t inst = NULL_TAG, occ = NULL_TAG;
    ditto_origin(entries[ditto_id], &inst, &occ);
    if (inst == NULL_TAG || UF_OBJ_ask_status(inst) != UF_OBJ_ALIVE)
        return 0;
    tag_t o = matching_occ(inst, occ);
    if (o == NULL_TAG)
        return 0;
    std::string text = tag_text(entries, ditto_id);
    progress_debug(" '%s'", text.c_str());
    // A ditto can be reached through several parents and also on its own turn in the main loop.
    // The first to place it sets done, and later visits in the same view stop here, so it does not
    // get a second attribute for that view.
    if (done[j] || erased(entries, view_id, ditto_id))
        return 0;
    double p[4][4];
    status = check_uf_status("UF_ASSEM_ask_comp_position", UF_ASSEM_ask_comp_position(explosion, o, p));
    if (status != 0)
        return status;
    double tra[12];
    ditto_layout(p, tra);
    progress_debug("Exploded (Abs) transform matrix (inst %d, part_occ %d", (int)inst, (int)o);
    progress_debug(" '%s'", text.c_str());
    progress_debug(" =\n");
    debug_transform(p, tra);
    // Set before the attribute is stored, so if storing fails the ditto is not tried again in this
    // view.
    done[j] = 1;
    if (put_exploded_attr(entries, ditto_id, tra, view_name_of(entries, view_id)) != 0)
        return -1;
    progress_debug("INFO : Exploded attr added on ditto id %d ", ditto_id);
    debug_stored(ditto_id, view_name_of(entries, view_id), tra);
    return status;
}

}  // namespace

int is_exploded_position_moved(tag_t explosion, tag_t occ)
{
    // Compares the top three rows with the identity exactly, without a tolerance: a translation of
    // 25 in p[0][3] counts as moved, and so does a rounding difference of 1e-12. The bottom row is
    // not looked at, and a position that cannot be read counts as not moved.
    double p[4][4];
    if (check_uf_status("UF_ASSEM_ask_comp_position", UF_ASSEM_ask_comp_position(explosion, occ, p)) != 0)
        return 0;
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++)
            if (p[r][c] != (r == c ? 1.0 : 0.0))
                return 1;
    return 0;
}

int apply_exploded_transform(gco_data *entries, int view_id, int ditto_id, tag_t explosion, const char *tag_text,
                             tag_t occ)
{
    double p[4][4];
    int status = check_uf_status("UF_ASSEM_ask_comp_position", UF_ASSEM_ask_comp_position(explosion, occ, p));
    // Nothing has been stored at this point, and the caller sets done only on a 0 status, so the
    // ditto still counts as unplaced in this view.
    if (status != 0)
        return status;
    progress_debug("Exploded (Abs) transform matrix (part_occ %d", (int)occ);
    if (tag_text != nullptr && tag_text[0] != '\0')
        progress_debug(" '%s'", tag_text);
    progress_debug(" =\n");
    // A projective position cannot stand for a placement: a zero weight
    // would divide by zero.
    if (p[3][3] == 0.0 || !std::isfinite(p[3][3])) {
        progress_error(
            "ERROR : Exploded position of part occ %d has weight %f - ditto id %d keeps no exploded "
            "position in view '%s'\n",
            (int)occ, p[3][3], ditto_id, view_name_of(entries, view_id));
        return -1;
    }
    // Brings the position to weight 1: with weight 2 the factor is 0.5, and a translation of 30
    // becomes 15. Scaling the top three rows is enough, because ditto_layout reads no others.
    if (p[3][3] != 1.0) {
        double f = 1.0 / p[3][3];
        progress_debug(
            "INFO : Values in e_pos matrix returned from UF_ASSEM_ask_comp_position to be multiplied by %f \n", f);
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 4; c++)
                p[r][c] *= f;
    }
    double tra[12];
    ditto_layout(p, tra);
    debug_transform(p, tra);
    if (put_exploded_attr(entries, ditto_id, tra, view_name_of(entries, view_id)) != 0)
        return -1;
    progress_debug("INFO : Exploded attr added on ditto id %d \n", ditto_id);
    debug_stored(ditto_id, view_name_of(entries, view_id), tra);
    return 0;
}

int explode_child_dittos(gco_data *entries, int num_ents, int view_id, int ditto_id, tag_t explosion, const int *dittos,
                         char *done, int count)
{
    // Starts the walk at depth 0; the depth is kept out of the public signature so that callers
    // cannot begin part way to the limit.
    return explode_children(entries, num_ents, view_id, ditto_id, explosion, dittos, done, count, 0);
}

int process_view_explosions(gco_block *store, int first)
{
    // The array and the count are taken once for the whole run, so the loops below rely on no
    // entries being added to the store while they work.
    gco_data *entries = store->gco_data;
    int num_ents = store->num_ents;
    std::vector<int> dittos;
    // Dittos are collected from entry 0, although views are only taken from first on, since a view
    // can show dittos read before it. Going by rising index leaves the list sorted, as the search
    // in explode_children requires.
    for (int i = 0; i < num_ents; i++)
        if (is_type(entries, i, DITTO) && entries[i].he_id > 0 && entries[i].entity != nullptr)
            dittos.push_back(i);
    if (dittos.empty())
        return 0;
    progress_debug("INFO : there are %d dittos\n", (int)dittos.size());
    // done[j] belongs to dittos[j] and says that this ditto has been dealt with in the current
    // view. It is shared by this loop and the walk through the children.
    std::vector<char> done(dittos.size(), 0);
    int status = 0;
    for (int v = std::max(first, 0); v < num_ents; v++) {
        if (!is_type(entries, v, VIEW_3D) || entries[v].he_id <= 0)
            continue;
        tag_t explosion = NULL_TAG;
        status = check_uf_status("UF_ASSEM_ask_view_explosion",
                                 UF_ASSEM_ask_view_explosion((tag_t)entries[v].he_id, &explosion));
        // A view without an explosion is left before anything is marked in done, so skipping the
        // reset at the end of the loop body does no harm.
        if (status != 0 || explosion == NULL_TAG)
            continue;
        progress_debug("INFO : View (tag %d) '%s' gco id %d is exploded\n", entries[v].he_id, view_name_of(entries, v),
                       v);
        // The view is marked before its dittos are looked at, so it counts as exploded even if
        // none of them ends up with a position.
        if (add_text_attribute_k_u(entries, v, VIEW_TYPE_CODE, "VIEW_TYPE", "Exploded", 'u') == 0)
            progress_debug("INFO : VIEW_TYPE Exploded added on view gco id %d\n", v);
        for (size_t j = 0; j < dittos.size(); j++) {
            int d = dittos[j];
            tag_t inst = NULL_TAG, occ = NULL_TAG;
            ditto_origin(entries[d], &inst, &occ);
            if (inst == NULL_TAG || UF_OBJ_ask_status(inst) != UF_OBJ_ALIVE)
                continue;
            tag_t o = matching_occ(inst, occ);
            if (o == NULL_TAG)
                continue;
            std::string text = tag_text(entries, d);
            progress_debug(" '%s'", text.c_str());
            progress_debug(" in view '%s'\n", view_name_of(entries, v));
            std::vector<int> children = child_dittos(entries, num_ents, d);
            // The walk gets the same dittos and done arrays, so a child placed here is passed over
            // when its own turn comes in this loop.
            for (int c : children)
                status = explode_child_dittos(entries, num_ents, v, c, explosion, dittos.data(), done.data(),
                                              (int)dittos.size());
            // A ditto without children gets its position even if that is the identity. One with
            // children only has them reported here, its children having been handled just above.
            if (!children.empty())
                progress_debug("WARN : AND HAS %d CHILD DITTOS\n", (int)children.size());
            else if (!done[j] && !erased(entries, v, d) &&
                     (status = apply_exploded_transform(entries, v, d, explosion, text.c_str(), o)) == 0)
                done[j] = 1;
            // This is where a ditto with children can get a position of its own, and only if the
            // explosion moves it off the identity. A childless ditto placed just above is kept out
            // by done, so it is not stored twice.
            if (is_exploded_position_moved(explosion, o) && !done[j] && !erased(entries, v, d) &&
                (status = apply_exploded_transform(entries, v, d, explosion, text.c_str(), o)) == 0)
                done[j] = 1;
        }
        // Positions are kept per view, so the marks must not outlive one: without the reset, a
        // ditto placed in the first exploded view would get no position in the second.
        std::fill(done.begin(), done.end(), 0);
    }
    return status;
}
