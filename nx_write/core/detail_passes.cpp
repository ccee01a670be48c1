// Passes over the dittos of the store before the output part is opened.
#include "nx_write/core/detail_passes.h"

#include <cstdlib>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"

// Runs the passes over the entries from nx_writer.first up to nx_writer.last. leaf_geometry_rounds
// makes room in the store and then repeats its round while this flag, shared with the
// geometry-node processing, reports a change. detail_sub_part_passes first serves the dittos used
// as operands of CSG solids and then the dittos themselves. The steps called may append entries,
// so the loops read the bounds again on each turn. Reaching the error limit ends a loop quietly,
// while a failing step returns -1 at once.
bool leaf_geometry_modified = false;

namespace {
// A negative he_id takes an entry out of the passes even when it still has a header.
bool live(const gco_data *e)
{
    return e->he_id >= 0 && e->header != nullptr;
}

// he_id is not looked at here; the pass over the dittos adds live() for that.
bool is_ditto(const gco_data *e)
{
    return e->header && e->header->entity_type == DITTO && e->entity;
}

// Room for the entries the rounds may add, had up front.
int enlarge_for_leaf_geometry(gco_block *block, int ditto_count)
{
    // With a capacity of 1000, 950 entries and 80 dittos, 1030 places are needed, so the block is
    // expanded by 30 further down.
    if (block->capacity >= block->num_ents + ditto_count) {
        progress_debug("<DIAGS> - memory allocated should be sufficient to\n");
        progress_debug("          cater for 'leaf_geom' option processing\n");
        return 0;
    }
    progress_warning("<WARNING> - additional memory may need to be allocated\n");
    progress_warning("            to cater for 'leaf_geom' option processing\n");
    progress_warning("   No of allocated entities = %d\n", block->capacity);
    progress_warning("   No of actual    entities = %d\n", block->num_ents);
    progress_warning("   No of dittos = %d\n", ditto_count);
    // Not an error: the rounds go ahead and the store has to grow when an entry is really added.
    if (getenv("QXL_NOALLOC")) {
        progress_warning("<WARNING> - QXL_NOALLOC set - no upfront memory allocated\n");
        return 0;
    }
    progress_info("Attempting to allocate potential memory reqmts up front\n");
    if (expand_gco_block(block, block->num_ents + ditto_count - block->capacity) != 0) {
        progress_error("Fatal Error - Failure to allocate memory\n");
        progress_error("Try 'setenv QXL_NOALLOC 1' and re-run\n");
        progress_error("- this will only attempt to allocate memory\n");
        progress_error("  if required\n");
        return -1;
    }
    progress_info("Success - potential memory reqmts to support 'leaf_geom'\n");
    progress_info("          acquired up front\n");
    return 0;
}
}  // namespace

int leaf_geometry_rounds(gco_block *block, int ditto_count)
{
    if (enlarge_for_leaf_geometry(block, ditto_count) != 0) {
        set_write_error_indicator();
        return -1;
    }
    // One round unless the variable says otherwise. atoi gives 0 for text that is not a number,
    // and then no round runs and the result is still 0.
    int max_rounds = 1;
    if (const char *v = getenv("QXL_LEAF_GEOM_MAXLOOP")) {
        max_rounds = atoi(v);
        progress_info("Max loops for leaf geom processing set to %d\n", max_rounds);
    }
    // Set only to let the first round start; each round clears it, and it must be set again during
    // the round for another to follow.
    leaf_geometry_modified = true;
    for (int round = 1; leaf_geometry_modified && round <= max_rounds; round++) {
        leaf_geometry_modified = false;
        reset_geometry_node_index();
        nx_writer.pass_created_count = 0;
        writer_limit_message("LEAF_GEOM");
        // Entries appended during a round are visited in the same round.
        for (int i = nx_writer.first; i < nx_writer.last && i < block->num_ents; i++) {
            // Ends this round only; what was done so far stands and is not reported as a failure.
            if (writer_at_error_limit())
                break;
            // Fetched anew on every turn, and not used after process_geometry_nodes, which may
            // grow the store.
            gco_data *e = &block->gco_data[i];
            if (!is_ditto(e))
                continue;
            if (nx_writer.debug) {
                const ditto *d = (const ditto *)e->entity;
                progress_debug("DittO found GCO id %d , detail %d , scale %g\n", i, d->detail_id, d->scale);
            }
            if (process_geometry_nodes(-1, i, block) != 0) {
                progress_error("Error calling process_geometry_nodes \n");
                return -1;
            }
            // Widens the range to the whole store, also when it ended earlier before, and the
            // wider range stays in force for later passes.
            nx_writer.last = block->num_ents;
        }
        if (nx_writer.debug) {
            progress_debug("    <DIAGS> - modified_geom_nodes =  %d\n", leaf_geometry_modified);
            screen_print("    <DIAGS> - loop %d - modified_geom_nodes =  %d\n", round, leaf_geometry_modified);
        }
    }
    return 0;
}

int detail_sub_part_passes(gco_block *block)
{
    nx_writer.pass_created_count = 0;
    writer_limit_message("CSG");
    for (int i = nx_writer.first; i < nx_writer.last && i < block->num_ents; i++) {
        if (writer_at_error_limit())
            break;
        gco_data *e = &block->gco_data[i];
        if (!live(e) || e->header->entity_type != CSGSOL || !e->entity)
            continue;
        const csol *tree = (const csol *)e->entity;
        for (int n = 0; tree->operations && n < tree->num_operations; n++) {
            // Columns 1 and 2 of an operation hold its operands; column 0 is not needed here.
            for (int k = 1; k <= 2; k++) {
                int op = tree->operations[n][k];
                // Only a positive value is followed as a store index, so entry 0 can never be an
                // operand.
                if (op <= 0 || op >= block->num_ents || !is_ditto(&block->gco_data[op]))
                    continue;
                ditto *d = (ditto *)block->gco_data[op].entity;
                if (d->detail_id < 0)
                    continue;
                // Nothing here remembers operands already handled, so a ditto used by two
                // operations is handed over twice.
                if (create_detail_sub_part(block, block->num_ents, op, d->detail_id, &d->matrix[0][0], d->scale, 1) !=
                    0) {
                    progress_error("ERROR : Error Creating Scaled Macro Primitive \n");
                    return -1;
                }
            }
        }
    }
    nx_writer.pass_created_count = 0;
    writer_limit_message("DITTO");
    for (int i = nx_writer.first; i < nx_writer.last && i < block->num_ents; i++) {
        if (writer_at_error_limit())
            break;
        gco_data *e = &block->gco_data[i];
        // Dittos with any other usage are passed over here, though the operand pass above takes
        // them whatever their usage.
        if (!live(e) || !is_ditto(e) || e->header->usage != 'n')
            continue;
        ditto *d = (ditto *)e->entity;
        if (nx_writer.debug)
            progress_debug("DITTO found GCO id %d , Detail %d , Scale %g\n", i, d->detail_id, d->scale);
        if (d->detail_id < 0 || d->detail_id >= block->num_ents)
            continue;
        const detail *members = (const detail *)block->gco_data[d->detail_id].entity;
        // Only receives the row found; the test rests on the return values, attribute 21002 being
        // present and 21003 absent.
        int row = 0;
        // A drawing pattern is written by the dispatch instead.
        bool pattern = get_attribute_index(block->gco_data, d->detail_id, 21002, &row) == 0 &&
                       get_attribute_index(block->gco_data, d->detail_id, 21003, &row) != 0;
        if (!members || members->num_ents < 0 || pattern)
            continue;
        // The scale is not tested here, so a detail placed at scale 1 is handed over as well.
        if (create_detail_sub_part(block, block->num_ents, i, d->detail_id, &d->matrix[0][0], d->scale, 0) != 0) {
            progress_error("ERROR : Error creating scaled detail \n");
            return -1;
        }
    }
    return 0;
}
