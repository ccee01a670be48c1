// Details placed by dittos on their way to NX sub-parts: the CSG transform
// steps turned into dittos of new details, unique detail names and the
// sub-part file names. Other rooms and the layers above may include it.
#ifndef QX_NX_WRITE_FEATURES_DETAIL_PARTS_H
#define QX_NX_WRITE_FEATURES_DETAIL_PARTS_H

#include <cstdint>

struct gco_block;
struct gco_data;

// The pass functions convert_csg_transforms_to_dittos and
// make_detail_names_unique are declared in nx_write/core/pending_passes.h,
// where the driver finds them.

// Marks step (0-based) of the CSG entry and, through its negative operands,
// every step whose result it uses. marks holds one int per step.
void mark_csg_subtree(gco_block *store, int csg_entry, int step, int *marks);

// 0 when no detail's name begins with candidate, after appending ':' to it
// as often as needed; -1 when a name still begins with it and it already
// holds limit characters or more. Every detail's name is looked at (the
// start detail's too: a name is usable only when no name at all begins
// with it). candidate must have room for limit + 1 characters.
int check_detail_name_prefix(gco_block *store, int start_detail, char *candidate, int limit);

// 1 when the name can serve as a file name; 0 when it is null, empty, or
// '#' followed only by digits (a lone '#' included): the generated form.
int is_user_detail_name(const char *name);

// The characters after the last '/' or '\\' of a path, or all of it.
const char *detail_path_base(const char *path);

// The sub-part file name of a detail (into out, out_size bytes, cut to fit)
// from the candidate (its last path segment kept and cleaned in place), the
// prefix, the detail's entry index and its scale x factor x mirror sign:
// the numbered form (entry index) when use_number is set or the base name
// grows beyond max_base characters; *numbered says which came out.
void build_detail_part_name_ug(char *out, int out_size, char *candidate, int *numbered, const char *prefix,
                               const char *output_part_name, int entry_index, int use_number, double scale,
                               double factor, int sign, int max_base);

// The sub-part file name (path, ending in ".prt") and the component
// instance name of the detail that ditto_id places, mirrored (-1) or not
// (+1), at the accumulated scale, from the detail's texts and the output
// part's name (nx_writer.part_name). Both are cut to their buffers. The
// warnings of shortened names are written the first time a path is made
// (see detail_part_path_is_known). 0.
int make_detail_part_names(gco_data *entries, int num_ents, int ditto_id, int mirror, double scale, char *path,
                           int path_size, char *instance, int instance_size);

// The paths that sub-parts were written to in this run: 1 when the path is
// among them. The sub-part writer notes each path it writes; clear between
// runs.
int detail_part_path_is_known(const char *path);
void note_detail_part_path(const char *path);
void clear_detail_part_paths(void);

#endif
