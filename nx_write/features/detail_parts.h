// Details placed by dittos on their way to NX sub-parts: the CSG transform
// steps turned into dittos of new details, unique detail names and the
// sub-part file names. Other rooms and the layers above may include it.
#ifndef QX_NX_WRITE_FEATURES_DETAIL_PARTS_H
#define QX_NX_WRITE_FEATURES_DETAIL_PARTS_H

#include <cstdint>

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// Before NX starts: every CSG transform step becomes a ditto of a new
// detail holding the transformed operand.
int convert_csg_transforms_to_dittos(gco_block *block);
// After NX started, before the output part is opened: every detail named,
// and the names made distinct.
int make_detail_names_unique(gco_block *block);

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

// One sub-part made or found in this run, in order of creation. A record
// is one detail at one scale and mirror sense: two details whose names
// lead to one path keep records of their own.
struct sub_part {
    int32_t slot_count;   // slots in ditto_ids and instance_names (10, grown by 10)
    int32_t ditto_count;  // dittos placing this part; the first created the record
    int32_t *ditto_ids;
    int32_t detail_id;
    double part_scale;      // the scale the detail is written at
    int32_t mirror;         // +1, or -1 for a mirroring placement
    int32_t part_state;     // 0 "New" (written here), 1 "Old" (found in the search path)
    char *part_path;        // file name with ".prt"; for "Old" the file found
    char **instance_names;  // per ditto, in the order of ditto_ids
    sub_part *next;
};

// The first record of the run's list, or null.
sub_part *sub_part_list_head(void);
// The record of the detail at that scale (model units, 1e-7 apart) and
// mirror sense, or null.
sub_part *find_sub_part(int detail_id, double scale, int mirror);
// The record that lists the ditto at that scale (one part in a million
// apart) and mirror sense, with the ditto's place in it; null when none
// does.
const sub_part *find_ditto_sub_part(int ditto_id, double scale, int mirror, int *slot);
// Appends a record (state "New") for its first ditto; null without memory.
sub_part *add_sub_part(int ditto_id, int detail_id, double scale, int mirror, const char *path, const char *instance);
// Adds a ditto and its instance name unless the record lists it already.
// 0, or -1 without memory (the record as it was).
int add_sub_part_ditto(sub_part *record, int ditto_id, const char *instance);
// Releases every record: the list is empty for the next run.
void clear_sub_part_list(void);

// 1 when the part file is found: in the search directories
// (QX_UG_SEARCH_PATH, else QX_SEARCH_PATH, PDN_PATH; read once per
// process) under its name and extension, else the path itself. *found
// gets a new heap text (the file found, else a copy of path), or null
// without memory.
int find_part_in_search_path(const char *path, char **found);
// Forgets the search directories read, so that the next look-up reads
// them again (tests and a new run with other settings).
void reset_part_search_path(void);

// The "Part Processing Summary" of the list: nothing when it is empty.
void print_part_processing_summary(void);

// The 3x3 part of a store transform (columns the axes) made exactly
// orthonormal with the same handedness, the translation kept. 0, or -1
// with its message when two axes are not at right angles (|cos| above
// 1e-6) or an axis has no length.
int orthonormalise_transform(const double source[12], double result[12]);
// The ditto as a component of the part being written (name, its file name
// without ".prt"), inside a part of that block scale and transform: the
// sub-part of its detail, scale and mirror sense, its instance and
// occurrence carrying DITTO_ID +n and -n, its attributes, colour and
// blanking. *tag the occurrence (else the instance). 0, NX's status of a
// failed add, or -1 (a transform that is not orthogonal, a ditto not in
// the sub-part list).
int wr_ditto_ug(const char *name, gco_data *entries, int index, double scale, const double block[12], tag_t *tag);
// The dispatch's writer of a ditto: the ditto's layer made the work layer
// (the component goes there), then wr_ditto_ug of the ditto inside a part
// of that scale and placement.
int put_ditto_ug(const char *name, gco_data *entries, int index, double scale, const double placement[12], tag_t *tag);

#endif
