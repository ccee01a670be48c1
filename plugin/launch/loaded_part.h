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

// The package upload of a dump written for a loaded-part package route: 0,
// or -1 to -4.
int upload_gco_kbn(const char *dump_path);

#endif
