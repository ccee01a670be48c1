// The export of the part as it is loaded in NX: the in-process read into a
// GCO dump inside an undo mark, and the driver that runs the write leg on
// that dump as a child.
#ifndef QX_PLUGIN_LAUNCH_LOADED_PART_H
#define QX_PLUGIN_LAUNCH_LOADED_PART_H

#include <vector>

struct gco_block;

// Reads the part into a store, strokes its PMI when asked, lists it and
// writes it as the GCO dump (text form with `ascii`). The outcome is the
// dump, read_status (-997 when nothing was read) and the progress file.
void ug_gco(const char *part_path, const char *dump_path, const char *version);
// ug_gco inside the undo mark "Start": whatever the read changed in the
// session is undone and the mark deleted on every path, exceptions
// included (reported on standard output). Returns 0.
int ug_gco_with_undo(const char *part_path, const char *dump_path, const char *version);

// The read leg of a route as the progress file frames it: the XML wrapper
// and the read-leg section around ug_gco_with_undo, read_status 0 before
// it; progress debug output is restored (on only with diagnostics) and the
// file flushed afterwards.
void run_wrapped_read_leg(const char *part_path, const char *output_path);

// Around the PMI pass of linked PMI: every DIMENSION2 entry that is not a
// rendered one (sub-type 99) gets its id negated, so that the pass leaves
// it alone. The hide gives the entries it negated with their ids; the
// restore gives back the ids that are still the negated ones, so an entry
// the pass invalidated (-1) stays invalid.
struct hidden_dim2 {
    int entry;
    int id;
};
std::vector<hidden_dim2> hide_unlinked_dim2_ids(gco_block *store);
void restore_unlinked_dim2_ids(gco_block *store, const std::vector<hidden_dim2> &hidden);

// The package upload of a dump written for a loaded-part package route:
// the dump copied into the package's files folder (in "package" inside the
// scratch folder, QX_KBN_SCRATCH_DIR or QXC_TEMP_DIR/Quillon_KBN), the
// package "<dump name, '.' as '_'>.kbn" built and uploaded by the package
// tool. 0, -1 (folders, or the copy failed), -2 no tool, -3 no package, -4
// no upload.
int upload_gco_kbn(const char *dump_path);
struct kbn_copy_info;
// Copies the dump into the package's files folder (nothing for a path
// without a folder): 0, or 1 when the copy failed. The copy is the
// package's root file and is deleted after packaging.
int copy_gco_to_kbn_scratch(const char *dump_path, kbn_copy_info *info);

#endif
