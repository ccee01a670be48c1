// The NX writer's entry: starts NX, creates the output part, walks the
// store in its passes and ends with the write summary. Every way out after
// NX started closes the parts and prints the summary, and a failed write
// never leaves the run looking clean.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "brep/check/solid_check.h"
#include "brep/check/block_ps_prep.h"
#include "brep/primitives/csg_untils.h"
#include "brep/check/solid_psurfaces.h"
#include "catia4_read/file/masks.h"
#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/reports/entity_listing.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_view.h"
#include "gco/store/store.h"
#include "nx_write/core/attribute_maps.h"
#include "nx_write/core/attribute_transfer.h"
#include "nx_write/core/groups.h"
#include "nx_write/core/detail_passes.h"
#include "nx_write/core/expressions_sketches.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/finishing_steps.h"
#include "nx_write/core/solid_converter.h"
#include "nx_write/core/solid_identities.h"
#include "nx_write/core/valprops.h"
#include "nx_write/core/jt_route.h"
#include "nx_write/core/mapping_files.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/drafting_prefs.h"
#include "nx_write/features/csg_preparation.h"
#include "nx_write/features/csg_features.h"
#include "nx_write/features/drawing_updates.h"
#include "nx_write/features/detail_parts.h"
#include "nx_write/core/trimmed_faces.h"
#include "nx_write/features/assembly_occurrences.h"
#include "nx_write/drawings/view_3d_pass.h"
#include "nx_write/drawings/true_gdt.h"
#include "nx_write/drawings/drawing_writer.h"
#include "nx_write/drawings/view_pass.h"
#include "nx_write/drawings/view_3d_create.h"
#include "nx_write/core/store_preparation.h"
#include "gco/transforms/drawing_views.h"
#include "nx_write/core/written_records.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_part.h"

nx_writer_state nx_writer;

namespace {
// The mask classes (ent_type_mask entries) whose elements the CATIA V4
// reader makes into entries of the type: the entry is written when one of
// them is on. The reader selects every element by its own kind, so a
// class test of the entry's type alone would drop what the reader was
// asked for (the member lines of a composite under OFF LIN, a skin under
// OFF FAC, a mock-up solid under ON SOL with the Isol class off).
struct type_classes {
    int type;
    int classes[5];  // ends at 0
};
const type_classes kTypeClasses[] = {
    {POINT, {1, 0}},
    {CONIC, {3, 4, 5, 0}},  // circles, conics, composite members
    {STRING, {2, 5, 0}},    // lines, composite members
    {TEXT, {26, 25, 0}},
    {PCURVE, {5, 0}},  // curves, NURBS curves, composite members
    {PSURFACE, {6, 0}},
    {TCYLINDER, {6, 0}},
    {SREVOLUTION, {6, 0}},
    {PLANE, {6, 0}},
    {DIMENSION, {24, 0}},
    {DIMENSION2, {24, 25, 26, 0}},  // dimensions, 2D texts, 3D texts
    {X_HATCH, {24, 0}},
    {ESPACE, {10, 0}},
    {VERTEX, {7, 11, 27, 0}},
    {EDGE, {7, 11, 27, 0}},
    {FACE, {7, 11, 27, 0}},     // faces; faces of volumes read alone
    {OPENSOL, {7, 11, 27, 0}},  // faces, open volumes, skins
    {BREPSOL, {11, 0}},
    {FCETSOL, {8, 22, 0}},          // mock-up (isolated) solids
    {PRIMSOL, {9, 19, 29, 30, 0}},  // CSG primitives, pipes, GPR and structure profiles
    {CSGSOL, {9, 0}},
};
}  // namespace

int filter_gco_entity(gco_data entry)
{
    // Without a mask file every entity read is written.
    if (!ent_type_mask[ENT_MASK_FILE_IN_USE] || !entry.header)
        return 1;
    const type_classes *row = nullptr;
    for (const type_classes &r : kTypeClasses)
        if (r.type == entry.header->entity_type)
            row = &r;
    if (!row)
        return 1;  // always written
    bool on = false;
    for (const int *c = row->classes; *c; ++c)
        on = on || ent_type_mask[*c] != 0;
    int layer = entry.header->layer_number;
    int layer_flag = (layer >= 0 && layer < LAYER_MASK_COUNT) ? (layer_sel_mask[layer] != 0) : 0;
    return on ? layer_flag : 0;
}

namespace {
bool is_top_part(const char *name)
{
    std::string n = name ? name : "";
    if (n.size() >= 4 && n.compare(n.size() - 4, 4, ".prt") == 0)
        n.resize(n.size() - 4);
    return n == nx_writer.part_name;
}

bool live(const gco_data *e)
{
    return e->he_id >= 0 && e->header != nullptr;
}

int type_of(const gco_data *e)
{
    return e->header->entity_type;
}

// Types written by later passes or before the model pass.
bool left_to_other_passes(int type)
{
    return type == TEXT || type == DIMENSION || type == DRAWING || type == VIEW || type == DIMENSION2 ||
           type == X_HATCH || type == EXPRESSION;
}

// The first VIEW in the range for each view number.
std::unordered_map<int, int> views_by_number(gco_data *entries, int first, int last)
{
    std::unordered_map<int, int> views;
    for (int i = first; i < last; i++) {
        const gco_data *v = &entries[i];
        if (live(v) && type_of(v) == VIEW && v->entity)
            views.emplace(((const view *)v->entity)->number, i);
    }
    return views;
}

// Whether the dispatch writes an entry of this type through wr_solid_ug:
// B-rep and primitive solids always, facetted solids unless they become
// polyhedral solids, CSG solids unless their histories become features.
bool goes_to_solid_writer(int type)
{
    const translator_option_state &o = translator_options;
    return type == BREPSOL || type == PRIMSOL || (type == FCETSOL && !o.poly_sol) ||
           (type == CSGSOL && !o.smart_solids);
}

// With smart solids the feature writer hands a CSG solid's operands of
// kinds 14 and 15 (a volume or facetted solid of the store) to wr_solid_ug.
void add_csg_operand_solids(const gco_data *entries, int num_ents, int csg, std::vector<int> *out)
{
    const csol *tree = static_cast<const csol *>(entries[csg].entity);
    if (!translator_options.smart_solids || !tree || !tree->operations)
        return;
    for (int n = 0; n < tree->num_operations; n++)
        for (int side = 1; side <= 2; side++) {
            const int op = tree->operations[n][side];
            if (op <= 0 || op >= num_ents || !live(&entries[op]) || type_of(&entries[op]) != PRIMSOL ||
                !entries[op].entity)
                continue;
            const psol *p = static_cast<const psol *>(entries[op].entity);
            if ((p->psol_type == 14 || p->psol_type == 15) && p->prim_id >= 0 && p->prim_id < num_ents &&
                entries[p->prim_id].header)
                out->push_back(p->prim_id);
        }
}

// A solid entry the writer hands to wr_solid_ug as it is, and the solids
// its CSG history hands over.
void add_written_solid(const gco_data *entries, int num_ents, int id, std::vector<int> *out)
{
    const int type = type_of(&entries[id]);
    if (goes_to_solid_writer(type))
        out->push_back(id);
    else if (type == CSGSOL)
        add_csg_operand_solids(entries, num_ents, id, out);
}

// A ditto's placement scale times its mirror sense (-1 for a placement of
// negative determinant): 1 when its sub-part writes the store's own entries.
double placement_factor(const ditto *d)
{
    const double(*m)[3] = d->matrix;
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    return det < 0 ? -d->scale : d->scale;
}

void add_detail_solids(const gco_data *entries, int num_ents, int detail_id, double factor, std::vector<int> *open,
                       std::vector<int> *out);

// The solids of the details a CSG solid's ditto operands place: each
// operand's detail is written as a sub-part at the operand's own placement.
void add_csg_operand_solids(const gco_data *entries, int num_ents, const csol *tree, std::vector<int> *open,
                            std::vector<int> *out)
{
    for (int n = 0; tree->operations && n < tree->num_operations; n++)
        for (int side = 1; side <= 2; side++) {
            const int op = tree->operations[n][side];
            if (op > 0 && op < num_ents && live(&entries[op]) && type_of(&entries[op]) == DITTO && entries[op].entity) {
                const ditto *operand = static_cast<const ditto *>(entries[op].entity);
                add_detail_solids(entries, num_ents, operand->detail_id, placement_factor(operand), open, out);
            }
        }
}

// The solids of the store that the sub-part of a detail placed with this
// factor writes, with those of the details it places in turn (as
// create_detail_sub_part walks them): a detail at factor 1 writes its
// members from the store, one scaled or mirrored writes a copy of its own.
void add_detail_solids(const gco_data *entries, int num_ents, int detail_id, double factor, std::vector<int> *open,
                       std::vector<int> *out)
{
    if (detail_id < 0 || detail_id >= num_ents || !live(&entries[detail_id]) ||
        type_of(&entries[detail_id]) != DETAIL || !entries[detail_id].entity ||
        std::find(open->begin(), open->end(), detail_id) != open->end())
        return;
    const detail *d = static_cast<const detail *>(entries[detail_id].entity);
    const bool from_store = std::fabs(factor - 1.0) <= 1e-7;
    open->push_back(detail_id);
    for (int k = 0; k < d->num_ents; k++) {
        const int member = d->ents[k];
        if (member < 0 || member >= num_ents || !live(&entries[member]) || !entries[member].entity)
            continue;
        const int type = type_of(&entries[member]);
        if (type == DITTO) {
            const ditto *placed = static_cast<const ditto *>(entries[member].entity);
            add_detail_solids(entries, num_ents, placed->detail_id, factor * placement_factor(placed), open, out);
            continue;
        }
        if (type == CSGSOL)
            add_csg_operand_solids(entries, num_ents, static_cast<const csol *>(entries[member].entity), open, out);
        if (from_store && filter_gco_entity(entries[member]))
            add_written_solid(entries, num_ents, member, out);
    }
    open->pop_back();
}

// Every solid of the store the translation hands to wr_solid_ug, in the
// sub-parts of its details and in the model pass, goes through one
// converter run. Planned before the sub-parts are written.
void plan_translation_solids(gco_block *block, int first, int last)
{
    gco_data *entries = block->gco_data;
    const int num_ents = block->num_ents;
    std::unordered_map<int, int> views = views_by_number(entries, first, last);
    std::vector<int> solids, open;
    for (int i = first; i < last; i++) {
        gco_data *e = &entries[i];
        if (!live(e))
            continue;
        const int type = type_of(e);
        // The sub-parts detail_sub_part_passes writes.
        if (type == CSGSOL && e->entity) {
            add_csg_operand_solids(entries, num_ents, static_cast<const csol *>(e->entity), &open, &solids);
        } else if (type == DITTO && e->entity && e->header->usage == 'n') {
            const ditto *d = static_cast<const ditto *>(e->entity);
            int row = 0;
            const bool pattern = d->detail_id >= 0 && d->detail_id < num_ents &&
                                 get_attribute_index(entries, d->detail_id, 21002, &row) == 0 &&
                                 get_attribute_index(entries, d->detail_id, 21003, &row) != 0;
            if (!pattern)
                add_detail_solids(entries, num_ents, d->detail_id, placement_factor(d), &open, &solids);
        }
        // The model pass.
        if (e->header->usage == 'g')
            continue;
        if (e->header->realm != 'm' && (e->header->realm != 'v' || views.count(e->header->realm_id) == 0))
            continue;
        if (filter_gco_entity(*e))
            add_written_solid(entries, num_ents, i, &solids);
    }
    plan_solid_batch(entries, num_ents, solids);
}

// By entry id the one pipe (a primitive of kind 7) whose centre curves name
// the entry, -1 none, -2 more than one: in a store that holds nothing but
// points, curves, primitives, groups and the design record (a model of
// pipes among wireframe), where no entry but a pipe names a pipe's curve,
// no entry names a pipe but a group (whose members `kept` holds) and no
// solid is written twice. Empty for any other store.
void find_pipe_curve_owners(const gco_data *entries, int num_ents, std::vector<int32_t> *owner)
{
    owner->clear();
    bool pipes = false;
    for (int i = 0; i < num_ents; i++) {
        const entity_header *h = entries[i].header;
        if (!h)
            continue;
        switch (h->entity_type) {
        case UNKNOWN:
        case DESIGN:
        case POINT:
        case CONIC:
        case STRING:
        case PCURVE:
        case GROUP:
            break;
        case PRIMSOL:
            pipes = true;
            break;
        default:
            return;
        }
    }
    if (!pipes)
        return;
    owner->assign(size_t(num_ents), -1);
    for (int i = 0; i < num_ents; i++) {
        const gco_data *e = &entries[i];
        if (!e->header || e->header->entity_type != PRIMSOL || !e->entity)
            continue;
        const psol *solid = static_cast<const psol *>(e->entity);
        if (solid->psol_type != 7 || !solid->prim)
            continue;
        const ppipe *pipe = static_cast<const ppipe *>(solid->prim);
        for (int k = 0; pipe->curve_ids && k < pipe->num_curves; k++) {
            const int c = pipe->curve_ids[k];
            if (c < 0 || c >= num_ents)
                continue;
            int32_t &o = (*owner)[size_t(c)];
            o = o == -1 || o == i ? i : -2;
        }
    }
}

// Once a pipe of the model is written (its bodies are in the part), in a
// store without views no pass reads its record or its centre curves again:
// the converter read them from the store's file before the first solid was
// imported, and the passes after the model pass read a pipe's header and
// attributes only. Its record and those of its curves go back (each curve
// of the pipe's own: usage 'g', named by no other pipe, without relations,
// not held by `kept`), as a written B-rep solid's geometry does; every
// header and attribute stays. 1 when they went.
int release_written_pipe(gco_data *entries, int num_ents, int id, const std::vector<char> &kept,
                         const std::vector<int32_t> &owner)
{
    const gco_data *e = &entries[id];
    if (owner.size() != size_t(num_ents) || !e->header || !e->entity || e->tg_id <= 0 || e->relations)
        return 0;
    const entity_header *h = e->header;
    if (h->entity_type != PRIMSOL || h->realm != 'm' || h->usage != 'n' ||
        (size_t(id) < kept.size() && kept[size_t(id)]))
        return 0;
    const psol *solid = static_cast<const psol *>(e->entity);
    if (solid->psol_type != 7 || !solid->prim)
        return 0;
    const ppipe *pipe = static_cast<const ppipe *>(solid->prim);
    if (!pipe->curve_ids || pipe->num_curves <= 0)
        return 0;
    std::vector<int> curves;
    for (int k = 0; k < pipe->num_curves; k++) {
        const int c = pipe->curve_ids[k];
        if (c < 0 || c >= num_ents || owner[size_t(c)] != id)
            return 0;
        const gco_data *curve = &entries[c];
        if (!curve->header || curve->header->usage != 'g' || curve->relations ||
            (size_t(c) < kept.size() && kept[size_t(c)]))
            return 0;
        curves.push_back(c);
    }
    for (int c : curves)
        free_gco_entity(entries, c);
    free_gco_entity(entries, id);
    return 1;
}

void model_pass(const char *name, gco_block *block, int first, int last, moved_colours *moved)
{
    nx_writer.pass_created_count = 0;
    gco_data *entries = block->gco_data;
    std::unordered_map<int, int> views = views_by_number(entries, first, last);
    std::vector<char> kept;
    find_kept_records(entries, block->num_ents, &kept);
    const int no_views = store_without_views(entries, block->num_ents);
    // Without views and without matching the written faces back, a solid's
    // geometry is given back once its body is in the part.
    std::vector<int32_t> owner, pipe_owner;
    if (no_views && !solid_identities_wanted()) {
        find_solid_owners(entries, block->num_ents, &owner);
        find_pipe_curve_owners(entries, block->num_ents, &pipe_owner);
    }
    // With views, a view-dependent point or curve that its view restyles
    // in nothing goes back too, unless a pass before the view pass reads it.
    std::vector<char> view_kept;
    std::vector<int> unread;
    if (!no_views)
        unread =
            views_unread_before_view_pass(entries, block->num_ents, first, last, translator_options.skip_empty_views);
    released_view_boxes().by_view.clear();
    if (!unread.empty())
        find_view_kept_records(entries, block->num_ents, &view_kept);
    auto release = [&](int id) {
        if (!unread.empty() && release_written_view_record(entries, id, view_kept, unread, &released_view_boxes())) {
            move_written_colour(entries, block->num_ents, id, moved);
            return;
        }
        const int released = no_views ? release_written_record_moving_colour(entries, block->num_ents, id, kept, moved)
                                      : release_written_record(entries, id, kept, no_views);
        if (!released && !release_written_solid(entries, block->num_ents, id, kept, owner))
            release_written_pipe(entries, block->num_ents, id, kept, pipe_owner);
    };
    std::vector<int> deferred;
    for (int i = first; i < last; i++) {
        if (writer_at_error_limit())
            break;
        gco_data *e = &entries[i];
        if (!live(e) || left_to_other_passes(type_of(e)))
            continue;
        // A view-dependent entity belongs to the view of its realm id.
        int view_index = -1;
        if (e->header->realm == 'v') {
            auto v = views.find(e->header->realm_id);
            if (v != views.end())
                view_index = v->second;
        }
        if ((e->header->realm != 'm' && view_index < 0) || e->header->usage == 'g')
            continue;
        if (!filter_gco_entity(*e))
            continue;
        int status = process_entity(name, entries, block->num_ents, i, 1.0, nx_identity_placement);
        if (e->header->realm == 'm' && e->tg_id > 0)
            status = wr_visattr_ug((tag_t)e->tg_id, entries, block->num_ents, i, view_index);
        writer_count_status(status);
        // Records written before the batch of solids filed the store are
        // given back once it has.
        deferred.push_back(i);
        if (!solid_batch_waiting()) {
            for (int id : deferred)
                release(id);
            deferred.clear();
        }
    }
    end_solid_batch();
    for (int id : deferred)
        release(id);
}

// Sketches, the drawing pass and the dimension pass: every live entry that
// `take` accepts goes to process_entity under the error rule.
template <typename Take>
void simple_pass(const char *name, gco_block *block, int first, int last, int num_ents, Take take)
{
    for (int i = first; i < last && i < num_ents; i++) {
        if (writer_at_error_limit())
            break;
        gco_data *e = &block->gco_data[i];
        if (!live(e) || !take(e))
            continue;
        writer_count_status(process_entity(name, block->gco_data, num_ents, i, 1.0, nx_identity_placement));
    }
}

void drafting_pass(const char *name, gco_block *block, int num_ents)
{
    gco_data *entries = block->gco_data;
    index_drawings_ug(entries, num_ents);
    for (int i = 0; i < num_ents; i++) {
        if (writer_at_error_limit())
            break;
        gco_data *e = &entries[i];
        if (!live(e) || e->header->realm != 'd' || type_of(e) == DETAIL || left_to_other_passes(type_of(e)))
            continue;
        int drawing_id = -1;
        if (find_drawing_of_ent(entries, num_ents, i, &drawing_id) == -1) {
            // Without its drawing the entity cannot be placed.
            if (!translator_options.krw_option)
                writer_count_status(-1);
            continue;
        }
        int status = process_entity(name, entries, num_ents, i, 1.0, nx_identity_placement);
        if (e->tg_id >= 1)
            status = wr_visattr_ug((tag_t)e->tg_id, entries, num_ents, i, drawing_id);
        writer_count_status(status);
    }
}

// Entries of one kind with a live NX object, in store order.
std::vector<int> written_dittos(gco_block *block, bool (*take)(gco_data *, int))
{
    std::vector<int> list;
    for (int i = 0; i < block->num_ents; i++) {
        gco_data *e = &block->gco_data[i];
        if (e->he_id > 0 && e->tg_id > 0 && e->header && type_of(e) == DITTO && take(block->gco_data, i))
            list.push_back(i);
    }
    return list;
}

void report_save_failure(int status)
{
    progress_error("ERROR : Error %d in saving top level part in Unigraphics system\n", status);
    char message[UF_UI_MAX_STRING_BUFSIZE];
    if (UF_get_fail_message(status, message) != 0)
        snprintf(message, sizeof message, "Unable to obtain UF error message");
    progress_error("ERROR : %s\n", message);
    set_write_error_indicator();
}

}  // namespace

void report_write_errors(const char *name, int created, int last_status, int close_status, int total_errors)
{
    if (total_errors > 0)
        screen_print(" \n  Write errors found - see progress file\n \n");
    if (last_status != 0) {
        if (created <= 0) {
            screen_print("  Failure to write entities to Siemens NX file  \n");
            progress_error("  Failure to write entities to Siemens NX file  \n");
            return;
        }
        screen_print("  Siemens NX write failure during part conversion\n");
        progress_error("  Siemens NX write failure during part conversion\n");
        if (total_errors >= 50) {
            screen_print("  Too many errors encountered\n");
            progress_error("  Too many errors encountered\n");
        }
        screen_print("  Not all of part has been converted\n");
        progress_error("  Not all of part has been converted\n");
    }
    int code;
    if (close_status != 0)
        code = 3;
    else if (created <= 0 && is_top_part(name))
        code = 2;
    else if (last_status == 0 && total_errors == 0)
        code = 1;
    else
        code = 0;
    char version[16];
    snprintf(version, sizeof version, "(%d)", 2406);
    // The box names the file the user finds: the name with the ".prt" that
    // the writer adds when it was not given.
    std::string file = name ? name : "";
    if (!file.empty() && !(file.size() >= 4 && file.compare(file.size() - 4, 4, ".prt") == 0))
        file += ".prt";
    print_final_status("Siemens NX", version, file.c_str(), 1, code);
}

namespace {
// The passes after NX started; any way out leads back to the caller, which
// closes the parts and writes the summary. Returns the last status.
int write_parts(const char *name, gco_block *block, bool *saved)
{
    translator_option_state &o = translator_options;
    int session = 0;
    if (init_ug_session(&session) != 0) {
        screen_print("  Error in logon to the Unigraphics system\n");
        progress_error("ERROR : Error in logon to the Unigraphics system\n");
        set_write_error_indicator();
        return -1;
    }
    if (o.assy_close)
        restore_load_options_ug();
    std::string stem = name;
    if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, ".prt") == 0)
        stem.resize(stem.size() - 4);
    snprintf(nx_writer.part_name, sizeof nx_writer.part_name, "%s", stem.c_str());
    if (o.units_factor != 0.0)
        o.scale_factor = 1000.0 / o.units_factor;

    nx_writer.first = o.from_id > -1 ? o.from_id : 0;
    nx_writer.last = o.to_id > -1 && o.to_id < block->num_ents ? o.to_id + 1 : block->num_ents;
    if (nx_writer.last > block->num_ents)
        nx_writer.last = block->num_ents;
    if (nx_writer.first > nx_writer.last)
        nx_writer.first = nx_writer.last;

    make_detail_names_unique(block);
    if (o.simplify == 1) {
        double tol = o.simplify_tol > 0.0 ? o.simplify_tol : 0.01 / o.units_factor;
        int failed = simplify_solid_psurfaces(block->gco_data, block->num_ents, tol);
        if (failed)
            progress_error("ERROR : Error simplifying solid for Unigraphics\n");
        else if (check_and_simplify_solid_edges(block->gco_data, block->num_ents, 1e-7 / o.units_factor) != 0)
            progress_error("Error simplifying edges for Parasolid\n");
        if (!failed) {
            progress_info("INFO : Following simplification:-\n");
            screen_print("  Following simplification:-\n");
            list_gco_entities(block->gco_data, &block->num_ents);
        }
    }
    // Before any pass holds the entries by address: the preparation grows the store.
    if (o.csg_prep)
        prepare_csg_solids_ug(block, nx_writer.first, nx_writer.last, o.csg_prep_tol);
    if (o.ps_fixup && prepare_block_for_ps(block) != 0) {
        // The store cannot be written; the parts are still closed and the
        // summary written by the caller.
        progress_error("ERROR : Error preparing the model for Parasolid\n");
        set_write_error_indicator();
        return -1;
    }
    if (nx_writer.debug) {
        progress_debug("Processing DITTOs found in GCO data\n");
        progress_debug("n_alloc = %d\n", block->capacity);
        progress_debug("num_ents = %d\n", block->num_ents);
    }
    if (o.create_empty_part) {
        complete_empty_details(block);
        nx_writer.last = block->num_ents;
    }
    // Dittos in the range, counted before leaf geometry adds entries.
    int dittos_in_range = 0;
    for (int i = nx_writer.first; i < nx_writer.last; i++)
        if (block->gco_data[i].header && type_of(&block->gco_data[i]) == DITTO)
            dittos_in_range++;
    if (o.leaf_geom > 0 && leaf_geometry_rounds(block, dittos_in_range) != 0)
        return -1;
    plan_translation_solids(block, nx_writer.first, nx_writer.last);
    const int sub_parts = detail_sub_part_passes(block);
    print_part_processing_summary();
    if (sub_parts != 0)
        return -1;
    if (nx_writer.debug)
        progress_debug("Any DITTOs found in GCO data are now processed\n");
    progress_info("INFO : Opening a top level part\n");

    int units = 0;
    if (units_are_inches(o.units_factor, 0.01))
        units = 2;
    else if (std::fabs(o.units_factor - 1.0) < 0.01)
        units = 1;
    int kind = o.krw_option ? 1 : 0;
    int has_dittos = 0;
    for (int i = nx_writer.first; i < nx_writer.last; i++) {
        gco_data *e = &block->gco_data[i];
        if (live(e) && type_of(e) == DITTO && e->header->usage == 'n')
            has_dittos = 1;
    }
    if (open_ug_output_part(name, kind, units, has_dittos, &nx_writer.top_part) != 0) {
        screen_print("  Error in opening the top level part in Unigraphics system\n");
        progress_error("ERROR : Error in opening the top level part in Unigraphics system\n");
        set_write_error_indicator();
        return -1;
    }
    if (o.krw_option)
        set_dimension_colours_ug();

    int first = nx_writer.first, last = nx_writer.last;
    if (o.smart_solids) {
        std::vector<int> expressions;
        for (int i = first; i < last; i++) {
            gco_data *e = &block->gco_data[i];
            if (e->header && type_of(e) == EXPRESSION && e->header->usage == 'n')
                expressions.push_back(i);
        }
        if (!expressions.empty())
            wr_expressions_ug(block->gco_data, block->num_ents, (int)expressions.size(), expressions.data());
    }
    if (o.write_attrs)
        wr_part_attributes_ug(block->gco_data, 0, nx_writer.top_part, nullptr);
    nx_writer.pass_created_count = 0;
    for (int i = first; i < last; i++) {
        if (writer_at_error_limit())
            break;
        gco_data *e = &block->gco_data[i];
        if (live(e) && type_of(e) == SKETCH && e->header->usage == 'n')
            writer_count_status(put_sketch_ug(name, block->gco_data, block->num_ents, i));
    }

    nx_writer.write_error_count = 0;
    if (nx_writer.debug && o.max_nerr <= 0)
        progress_error("<ERROR-EXTRA> - Max number of errors (%d) encountered - aborting\n",
                       nx_writer.write_error_count);
    {
        moved_colours moved;
        model_pass(name, block, first, last, &moved);
        process_colour_table_ug(block->gco_data, block->num_ents, &moved);
    }

    int extra = 0;
    if (process_multi_view_ents(name, first, last, 1.0, nx_identity_placement, &extra, block) != 0 &&
        nx_writer.pass_created_count == 0) {
        release_multi_view_ents(block, extra);
        return -1;
    }
    // The multi-view copies follow the store's entries: the drafting and
    // dimension passes take them too.
    int all = block->num_ents + extra;
    if (set_default_view_ug() != 0) {
        progress_error("ERROR : Error in defining the view in Unigraphics system\n");
        set_write_error_indicator();
    }
    wr_true_GDT_UG(block->gco_data, block->num_ents, nx_writer.top_part);
    save_drf_defaults_ug();
    writer_limit_message("DWGS");
    simple_pass(name, block, first, last, all, [](gco_data *e) { return type_of(e) == DRAWING; });
    process_views_ug(name, first, last, extra, 1.0, nx_identity_placement, block);
    writer_limit_message("DRAW");
    drafting_pass(name, block, all);
    writer_limit_message("DIMS");
    simple_pass(name, block, 0, all, all, [](gco_data *e) {
        int t = type_of(e);
        // Dimensions with relations are GD&T, written with it.
        return t == TEXT || t == X_HATCH || ((t == DIMENSION || t == DIMENSION2) && e->relations == nullptr);
    });
    if (writer_at_error_limit())
        progress_error("<ERROR-DITTO> - Max number of errors (%d) encountered - aborting\n",
                       nx_writer.write_error_count);
    int last_status = process_view_ent_visibility(first, last + extra, block);
    create_pmi_3d_views_ug(block, 0);
    if (dittos_in_range > 0) {
        std::vector<int> occs = written_dittos(block, [](gco_data *, int) { return true; });
        if (!occs.empty())
            reset_assembly_occ_tg_ids(nx_writer.top_part, block, (int)occs.size(), occs.data());
    }
    process_ent_visibility_in_3d_views(block, 0);
    delete_dummy_view_ug();
    release_multi_view_ents(block, extra);
    if (o.smart_solids)
        blank_datums_ug();
    wr_set_groups_ug(block->gco_data, block->num_ents);

    int s = UF_MODL_set_distance_tolerance(nx_writer.dist_tolerance);
    if (nx_writer.dist_tolerance > 0.0 && s != 0) {
        progress_error("ERROR : Error %d in setting distance tolerance in Unigraphics system\n", s);
        char message[UF_UI_MAX_STRING_BUFSIZE];
        if (UF_get_fail_message(s, message) == 0)
            progress_error("ERROR : %s\n", message);
        set_write_error_indicator();
    }
    if (o.set_instance_colours) {
        progress_debug("INFO : Setting instance colours\n");
        std::vector<int> coloured = written_dittos(block, [](gco_data *en, int i) {
            int32_t c = 0, k = 0;
            return get_colour_attribute(en, i, &c, &k) == 0;
        });
        for (int i : coloured) {
            char *t = get_tag_attribute(block->gco_data, i);
            if (t)
                progress_debug("INFO : ditto [%d] '%s' has instance colour set\n", i, t);
            free(t);
        }
        if (!coloured.empty())
            cycle_and_colour_assembly_occs(block, coloured.data(), (int)coloured.size());
    }
    std::vector<int> hidden = written_dittos(block, [](gco_data *en, int i) { return en[i].header->visible == 'n'; });
    for (int i : hidden) {
        char *t = get_tag_attribute(block->gco_data, i);
        if (t)
            progress_debug("INFO : ditto [%d] '%s' is  hidden in the assembly\n", i, t);
        free(t);
    }
    if (!hidden.empty())
        cycle_and_blank_assembly_occs(nx_writer.top_part, hidden.data(), (int)hidden.size());
    int32_t *layer_values = nullptr;
    if (block->num_ents > 0 && get_int_attribute_by_code(block->gco_data, 0, 20150422, &layer_values) == 256)
        last_status = set_layer_status_ug(layer_values);
    free(layer_values);

    s = UF_PART_save();
    if (s != 0)
        report_save_failure(s);
    if (nx_writer.debug)
        progress_debug("INFO : checking refsets of solids in top level part after save\n");
    check_solid_ref_sets_ug(nx_writer.top_part);
    s = UF_PART_save();
    if (s != 0)
        report_save_failure(s);
    *saved = s == 0;
    if (o.write_attrs)
        last_status = process_component_data_ug(block->gco_data, block->num_ents, nx_writer.top_part);
    process_drawing_parts_ug(block, nx_writer.top_part);
    if (UF_PART_is_modified(nx_writer.top_part)) {
        s = UF_PART_save();
        if (check_uf_status("UF_PART_save", s) != 0) {
            set_write_error_indicator();
            *saved = false;
        }
    }
    if (o.mprops && block->num_ents > 0 && block->gco_data[0].header && type_of(&block->gco_data[0]) == DESIGN)
        apply_detail_valprops(nx_writer.top_part, block, 0, block->num_ents);
    return last_status;
}
}  // namespace

int put_UG_gco_block(const char *name, gco_block *block)
{
    translator_option_state &o = translator_options;
    if (o.dev_debug)
        progress_info("DEBG : Begin put_UG_gco_block\n");
    if (!block || !name || !name[0]) {
        progress_error("ERROR : No NX part name or no model to write\n");
        o.write_status = 1;
        return -1;
    }
    // write_status doubles as the run's error indicator during the leg; an
    // error counted before the leg (on the command line) is kept.
    int earlier_errors = o.write_status;
    o.write_status = 0;
    // The surface check matches written faces by their store identities,
    // which the solid converter attaches only in association mode.
    if (o.surf_check)
        o.dim_assoc = 0;
    nx_writer.extra_error_count = 0;
    nx_writer.pass_created_count = 0;
    nx_writer.total_created_count = 0;
    nx_writer.open_solid_count = 0;
    nx_writer.open_solid_ok_faces = 0;
    nx_writer.open_solid_failed_faces = 0;
    nx_writer.top_part = NULL_TAG;
    nx_writer.dist_tolerance = 0.0;
    nx_writer.part_name[0] = '\0';
    reset_face_writer_ug();
    clear_bsolid_summary();
    clear_csg_solid_summary();
    reset_profile_sketches();
    clear_sub_part_list();
    clear_detail_part_paths();
    released_view_boxes().by_view.clear();

    if (o.tess_output) {
        // The viewer route writes no NX part and runs none of the passes.
        // An error reported on the way (the dump, the script's progress
        // file) keeps the run from looking clean even when the script
        // succeeded.
        int result = write_jt_via_converter(name, block);
        if (result != 0 || o.write_status != 0 || earlier_errors)
            o.write_status = 1;
        if (o.dev_debug)
            progress_info("DEBG : End put_UG_gco_block [%d]\n", result);
        return result;
    }
    read_writer_environment();
    read_writer_mapping_files();
    read_writer_attribute_files(block);
    if (o.krw_option)
        set_drawing_origin(block);
    const char *dim_text = getenv("QX_SCALE_DIM_TEXT");
    if (dim_text)
        scale_dim_text(block, atof(dim_text));
    if (map_entity_layers(block->gco_data, block->num_ents, 1, 256) != 0)
        progress_error("<INFO> - Error - attempting to map out-of-range layers\n");
    if (o.plane_create == 1)
        convert_degenerate_psurfs(block);
    // Entities the scaling could not scale and CSG solids whose UNTIL
    // operations could not be converted are errors of the leg: the part may
    // be inconsistent.
    int preparation_errors = scale_store_to_millimetres(block);
    if (o.smart_solids) {
        convert_csg_transforms_to_dittos(block);
        if (o.convert_untils)
            preparation_errors += convert_csg_untils(block, o.feat_diags);
    }

    // GD&T reaches its faces through their NX tags, which only the matching
    // of the written bodies to the store gives them.
    nx_writer.gdt_on_faces = store_has_gdt_on_topology(block->gco_data, block->num_ents) ? 1 : 0;
    bool saved = false;
    int last_status = write_parts(name, block, &saved);
    released_view_boxes().by_view.clear();

    int close_status = UF_PART_close_all();
    if (saved && close_status == 0) {
        if (commit_ug_output_part() != 0) {
            set_write_error_indicator();
            close_status = -1;
        }
    } else {
        discard_ug_output_part();
        if (close_status == 0 && !saved)
            close_status = -1;  // no part reached the user's file
    }
    // The session ends on every way out of the leg, so that nothing it
    // made for itself (its system log) outlives the run.
    if (UF_is_initialized() == 1)
        UF_terminate();
    int total = writer_total_errors(nx_writer.write_error_count + nx_writer.extra_error_count + preparation_errors);
    nx_writer.write_error_count = total;
    free_writer_attribute_tables();
    remove_solid_converter_files();
    link_ps_lists_to_block(block->gco_data, block->num_ents);
    // A failure anywhere in the leg never leaves the run looking clean.
    if (earlier_errors || total > 0 || close_status != 0 || last_status != 0)
        o.write_status = 1;
    progress_info("INFO : %d entities written to the NX part, %d errors\n", nx_writer.total_created_count, total);
    report_write_errors(name, nx_writer.total_created_count, last_status, close_status, total);
    if (o.dev_debug)
        progress_info("DEBG : End put_UG_gco_block [%d]\n", close_status);
    return close_status;
}
