// Solids written through the outside GCO-to-Parasolid converter: one solid
// filed as a GCO dump, converted by the child program solidconv361, its
// transmit file imported into the NX part, and every body healed, coloured,
// given its density and name, listed and measured. Also the list of B-rep
// solids converted in a run and its summary.
#ifndef QX_NX_WRITE_SOLID_CONVERTER_H
#define QX_NX_WRITE_SOLID_CONVERTER_H

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// One per B-rep solid given to the converter in a run, in call order.
struct bsolid_summary_node {
    int32_t success;   // 1 when no face failed and the transmit file was made
    int32_t he_id;     // he_id of the solid entry
    int32_t gco_id;    // its index in the store
    int32_t ok_faces;  // the converter's counts for a failed solid, else 0
    int32_t failed_faces;
    bsolid_summary_node *next;
};
// The list's first node (null when empty), and its emptying at a run's start.
bsolid_summary_node *bsolid_summary_list(void);
void clear_bsolid_summary(void);
// Appends a node {0, he_id, gco_id, 0, 0}; null without memory.
bsolid_summary_node *append_bsolid_summary(int he_id, int gco_id);

// Writes solid entry `index` (types 26, 28, 29, 30) into the open part;
// *tag_out the first imported body that is alive. 0, or -1 on failure.
int wr_solid_ug(gco_data *entries, int num_ents, int index, tag_t *tag_out);
// The dispatch's writers of solid entries: the entry's layer becomes the
// work layer, then wr_solid_ug.
int put_brep_solid_ug(gco_data *entries, int num_ents, int index, tag_t *tag);
int put_facetted_solid_ug(gco_data *entries, int num_ents, int index, tag_t *tag);
int put_primitive_solid_ug(gco_data *entries, int num_ents, int index, tag_t *tag);
// The colour all faces of a B-rep or open solid share: kind and value, or
// -1 and -1 when they do not share one (or there are no faces).
void get_solid_face_colour(gco_data *entries, int index, int32_t *kind_out, int32_t *colour_out);
// Healing of an imported body: its consistency before and after (debug
// level) and the heal's problem states with their texts.
void heal_imported_body(tag_t body);
// The name of body i of an import: the base, with "#i" after the first, at
// most 128 characters.
std::string imported_body_name(const std::string &base, int i);
// The converter's exit code with its text, as an error line.
void report_solid_converter_exit_code(int code);
const char *solid_converter_exit_text(int code);
// The kernel's attribute definition of a name: 0 with *def_out, or -1.
int find_ps_attribute_definition(const char *name, int *def_out);

// What the converter's progress file said: the summary counts (-1 when not
// read), the face counts of a failed solid, and whether it reported the
// transmit file made.
struct solid_converter_summary {
    int solids, successes, failures;
    int ok_faces, failed_faces;
    bool file_created;
};
// Copies the converter's progress file into the run's own progress file,
// with "gco id " lines folded into one count and, for a B-rep solid with
// the summary on, its summary read. 0, or -1 when the file cannot be read.
int copy_converter_progress(const char *path, bool brep, solid_converter_summary *out);
// The same in two steps: the file's lines (in pieces of at most 255
// characters; -1 when it cannot be read), and the copy of lines [from, to)
// of them, with the summary read from those lines alone; the "gco id "
// lines are folded only with fold_read_lines (the file's first lines, where
// the converter reads its dump).
int read_converter_progress(const char *path, std::vector<std::string> *lines);
void copy_converter_lines(const std::vector<std::string> &lines, size_t from, size_t to, bool brep,
                          solid_converter_summary *out, bool fold_read_lines);

// The solids a model pass is about to hand to wr_solid_ug (B-rep, and
// facetted, primitive and CSG solids; store indexes in ascending order),
// converted together: the first of them to reach wr_solid_ug files the
// store once and starts the converter once for all of them, with their
// ranges as "from" / "to" and "solid_files"; each solid then takes its own
// lines, summary and transmit file from that run at its turn. A solid the
// plan does not hold, another store, fewer than two solids or a converter
// progress file of /dev/null take the road of one solid a run.
// end_solid_batch, after the pass (and in remove_solid_converter_files),
// copies the run's closing lines and removes what is left of its files.
void plan_solid_batch(gco_data *entries, int num_ents, const std::vector<int> &solids);
void end_solid_batch(void);
// True while a planned batch has not filed the store yet: the whole store
// goes into its file, so no record may be given back before then.
bool solid_batch_waiting(void);

// The end of a run: ends a planned batch, deletes the shared GCO file of
// kinds 28-30 alone and the last transmit file unless they are to be kept,
// and forgets the shared stem, so that the next run files its store anew.
void remove_solid_converter_files(void);
// The same without ending a planned batch: a sub-part's start and end,
// whose solids may be the batch's.
void remove_shared_solid_files(void);

// Re-derives each node's gco_id from its he_id (the B-rep entry with that
// he_id); prints the list as the "Solid Processing Summary".
int link_ps_lists_to_block(gco_data *entries, int num_ents);
void print_solid_summary(void);

#endif
