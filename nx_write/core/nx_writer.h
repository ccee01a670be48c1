// The NX writer: takes a filled GCO store into one NX part.
#ifndef QX_NX_WRITE_NX_WRITER_H
#define QX_NX_WRITE_NX_WRITER_H

#include <string>

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// Run state shared by the writer's passes.
struct nx_writer_state {
    int write_error_count;        // shared error count of every pass
    int pass_created_count;       // objects created in the current pass
    int total_created_count;      // objects created in the whole run
    int extra_error_count;        // errors of detail sub-parts
    tag_t top_part;               // the output part
    double dist_tolerance;        // modelling tolerance found in the opened part
    char part_name[1024];         // output name without ".prt"
    int debug;                    // QXL_DEBUG present: the writer's diagnostics
    int trace;                    // QXL_DEBUG above 1: their finer trace as well
    int proj_angle;               // projection-angle code of the drawing writer
    int proj_angle_second;        // second angle value, changed by a seed part's drawing
    char default_char;            // replaces characters NX cannot show
    int first, last;              // entry range of the range passes
    int open_solid_count;         // open solids handed to their writer
    int open_solid_ok_faces;      // faces of open solids made into sheets
    int open_solid_failed_faces;  // faces of open solids that failed
    int source_system;            // the writer's copy of the store's source-system code
    int gdt_on_faces;             // the store's GD&T names faces or edges of its solids
    // The drawing pass's view at work: its NX name ("<DRAWING>@0" after a
    // drawing, "<VIEW>_D" after a view, the member view's name after its
    // placement; current_view_name_ug) and the views placed on drawings in
    // the current pass (view_counter_ug, reset as each pass starts).
    char view_name[UF_OBJ_NAME_BUFSIZE + 8];
    int view_counter;
};
extern nx_writer_state nx_writer;

// Scale 1 and the identity placement handed to every writer: the identity
// rotation rows followed by a zero translation.
extern const double nx_identity_placement[12];

// The run's error indicator: set by any stage of the write leg that reports
// an error; it adds one to the leg's total and makes the run not clean.
void set_write_error_indicator(void);

int put_UG_gco_block(const char *name, gco_block *block);
int filter_gco_entity(gco_data entry);
void report_write_errors(const char *name, int created, int last_status, int close_status, int total_errors);

// NX session start and output part.
int init_ug_session(int *out);
// A drawing part (kind 2) opened while the output part is open gets a
// temporary name of its own and leaves the output part's names alone.
int open_ug_output_part(const char *name, int kind, int units, int has_dittos, tag_t *part_out);
// Frees the run's temporary-file place of a drawing part that is saved
// and closed, so that a master with many drawings does not run out of
// them; the file is still renamed by the commit or removed by the discard
// (a run killed meanwhile leaves it to the next run's stale-file cleanup).
void release_ug_drawing_part_slot(const char *final_file);
// The final file name of the output part (".prt" included; empty before
// the first open).
const char *ug_output_part_final_name(void);
// Moves the saved output part from its temporary name onto the name asked
// for, then the drawing parts made beside it onto theirs; called only
// after the part was saved successfully. 0 or -1 (a drawing part that
// cannot be renamed is removed and reported).
int commit_ug_output_part(void);
// Removes the temporary files of an output part that was never committed
// and of the drawing parts made beside it.
void discard_ug_output_part(void);
// The path "dir/name" (no separator added when dir ends in one).
void join_path_ug(const char *dir, const char *name, char *out, int size);

// The error rule of every range pass: a pass stops once the shared count
// reaches max_nerr; each entity that fails counts one.
bool writer_at_error_limit(void);
void writer_count_status(int status);
// The errors of a leg or a sub-part: those counted, and one for the error
// indicator only when nothing was counted. The indicator is left by the
// writers whose failures are also counted; it adds an error of its own only
// where the errors it stands for reached no count (a failed save).
int writer_total_errors(int counted);
// "<ERROR-where> - Max number of errors ..." when the count is at the
// maximum as a pass starts (diagnostics only).
void writer_limit_message(const char *where);

// Environment of the writer: QXL_DEBUG, the projection angle and the
// replacement character, read once per run.
void read_writer_environment(void);
// The projection-angle code for a QX_DEF_PROJ_ANGLE text: none 1, "1" 2,
// "3" 1, anything else 0.
int projection_angle_code(const char *value);
// The replacement character for a QX_DEFAULT_CHAR text: none '$', digits a
// character code, anything else its first character.
char default_char_of(const char *value);
// The seed part of a run, or an empty text: the option of the part's kind,
// else the variable of a master or drawing part.
std::string seed_part_name(int kind, int has_dittos);
// A seed name with ".prt", found as given or in the seed directory of
// KRW_UGII_SEED_PART or QXL_UGII_SEED_DIR; empty when not accessible.
std::string find_seed_part(const std::string &name);

// Entity dispatch.
int process_entity(const char *name, gco_data *entries, int num_ents, int index, double scale,
                   const double placement[12]);
int set_work_layer_ug(int layer);
int restore_load_options_ug(void);
// The layer NX gets for a store layer: 1..256 as it is; else the base
// layer when that is in 1..256, else with cycling the layer's place in a
// cycle of 256 (257 -> 1, 512 -> 256), else 256.
int map_work_layer(int layer, int base_layer, int cycle_layer);
void clean_ug_obj_name(char *name);
// Names an object "ENT<tag>"; NX's status is not looked at.
int set_ent_name_ug(tag_t tag);
// The same with the name made and NX's status.
const int ENT_NAME_SIZE = 32;
int name_ent_ug(tag_t tag, char name[ENT_NAME_SIZE]);
// Names an object; NX's status is not looked at.
void set_obj_name_ug(tag_t tag, const char *name);
// The object's name into name (UF_OBJ_NAME_BUFSIZE bytes) and its length
// into *length; an empty name and 0 when NX gives none. NX's status.
int ask_ug_obj_name(tag_t tag, char *name, int *length);
// What the entity writer itself set on the object it wrote, for the
// object's progress line: the colour (-1 when it set none) and the name
// (null when it set none), each only while nothing since may have changed
// it. The line asks NX for the rest.
struct written_display {
    int colour;
    const char *name;
};
// The progress line of a written object (an error line for a status other
// than 0, none for a null tag).
void print_entity_written_ug(int index, tag_t tag, int status, const char *type_name,
                             const written_display *known = nullptr);

#endif
