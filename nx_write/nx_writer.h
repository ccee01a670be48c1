// The NX writer: takes a filled GCO store into one NX part.
#ifndef QX_NX_WRITE_NX_WRITER_H
#define QX_NX_WRITE_NX_WRITER_H

#include "platform/nx/uf_defs.h"

struct gco_block;
struct gco_data;

// Run state shared by the writer's passes.
struct nx_writer_state {
    int write_error_count;   // shared error count of every pass
    int pass_created_count;  // objects created in the current pass
    int extra_error_count;   // errors of detail sub-parts
    tag_t top_part;          // the output part
    double dist_tolerance;   // modelling tolerance found in the opened part
    char part_name[1024];    // output name without ".prt"
};
extern nx_writer_state nx_writer;

// Scale 1 and the identity placement handed to every writer: the rotation
// rows followed by a unit scale triple (no translation).
extern const double nx_identity_placement[12];

int put_UG_gco_block(const char *name, gco_block *block);
int filter_gco_entity(gco_data entry);
void report_write_errors(const char *name, int created, int last_status, int close_status,
                         int total_errors);

// NX session start and output part.
int init_ug_session(int *out);
int open_ug_output_part(const char *name, int kind, int units, int has_dittos, tag_t *part_out);
// Moves the saved output part from its temporary name onto the name asked
// for; called only after the part was saved successfully. 0 or -1.
int commit_ug_output_part(void);
// Removes the temporary file of an output part that was never committed.
void discard_ug_output_part(void);
// The path "dir/name" (no separator added when dir ends in one).
void join_path_ug(const char *dir, const char *name, char *out, int size);

// Entity dispatch.
int process_entity(const char *name, gco_data *entries, int num_ents, int index, double scale,
                   const double placement[12]);
int set_work_layer_ug(int layer);
// The layer NX gets for a store layer: 1..256 as it is; else the base
// layer when that is in 1..256, else with cycling the layer's place in a
// cycle of 256 (257 -> 1, 512 -> 256), else 256.
int map_work_layer(int layer, int base_layer, int cycle_layer);
void clean_ug_obj_name(char *name);
int set_ent_name_ug(tag_t tag);
void print_entity_written_ug(int index, tag_t tag, int status, const char *type_name);

#endif
