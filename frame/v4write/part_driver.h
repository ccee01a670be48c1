// The per-part writing driver of vo2406_v4write: the store the NX reader
// filled becomes one CATIA V4 model, or one sub-part model per detail and
// scale followed by the top model and the session or structure file.
#ifndef QX_FRAME_V4WRITE_PART_DRIVER_H
#define QX_FRAME_V4WRITE_PART_DRIVER_H

#include "frame/v4write/detail_list.h"

struct gco_block;
struct gco_data;

// Results of wr_model_catia.
enum {
    WR_MODEL_DONE = 0,
    WR_MODEL_SIGNAL = 1,         // a trapped signal ended the writing
    WR_MODEL_NAME_LIMIT = -1,    // the output name is beyond CATIA's limits
    WR_MODEL_SOLID_PREP = -3,    // a solid preparation pass failed
    WR_MODEL_ANALYTIC = -4,      // the analytic surface conversion failed
    WR_MODEL_INITIAL_DATA = -5,  // the initial data could not be prepared
    WR_MODEL_NO_MEMORY = -6,     // the store could not grow
    WR_MODEL_NO_ELEMENTS = -10,  // no CATIA element was created
    WR_MODEL_NOT_WRITTEN = -11   // the top model's file could not be written (a full disk)
};

// Output kinds of the option state.
enum { CAT_OUT_MODEL = 0, CAT_OUT_SESSION = 2, CAT_OUT_ASSEMBLY = 3, CAT_OUT_EXPORT = 4, CAT_OUT_PS_ASSY = 5 };

// mdim_given when the model_dimension option gave the model dimension.
enum { MDIM_GIVEN_BY_OPTION = 210797 };

// The model dimension in model units, handed to every model of the run.
extern double model_dim;

// The run: the CATIA file name (changed in place for session and ps_assy
// output), the CATIA title (a buffer of at least 81 bytes) and the store.
int wr_model_catia(char *catia_file, char *catia_title, gco_block *store);

// One detail at one scale as a sub-part model, and for assembly output the
// details its dittos place: 0 when written, reused, skipped or ended by a
// trapped signal, else the failure.
int wr_detail_model_catia(const char *catia_file, char *title, double model_dimension, int *elements, int *errors,
                          gco_data *entries, int num_ents, int detail_id, const double placement[4][3], double scale,
                          int report, int *models, detail_file_record **details, int *updated);

// Index of the last directory separator ('\' or '/') of the path; -1 when
// there is none or the path is null.
int last_dir_separator(const char *path);

// Tolerances and small features of every live BREPSOL and OPENSOL: 0, or
// -1 when any solid failed (the others are still done).
int fix_small_features_catia(gco_block *store, double tolerance);

// ---- the settings of a run (steps of wr_model_catia) -----------------------

// CATIA's limits on the output name: the session directory (44 characters)
// and the base name (79). Lower-cases a ps_assy path and capitalises a
// session base name in place. 0, or WR_MODEL_NAME_LIMIT after the message.
int check_catia_output_name(char *catia_file, int output_kind);
// The side file name: the CATIA file name with everything from its last
// '.' (not its first character) replaced by the extension; empty without one.
void make_side_file_name(const char *catia_file, const char *extension, char *out, int size);
// MVS output cannot carry drafting: mvs is cleared with the message.
void check_mvs_draft_mode(void);
// The start part of start_part_prefix when no start part file was given.
void open_prefix_start_part(void);
// The message of open_start_part's code for the path.
void report_start_part_code(int code, const char *path);
// model_dim and the facet and surface tolerances from the units, the
// smart_solids option and a given model dimension; returns model_dim.
double set_model_dimension_catia(void);
// PUTCATDEBUG, source_id_label and the display standards in model units.
void take_run_debug_level(void);
void settle_source_id_label(void);
void scale_display_standards(void);

// The line naming a trapped signal.
const char *trapped_signal_text(int signal);
// The lines of a trapped signal on standard output and in the progress
// file; where is "EXITING" for the run, the CATIA file name for a sub-part.
void report_trapped_signal_catia(int signal, const char *where);
// The warning about sub-part files that exist already is given once a run.
void arm_existing_sub_part_warning(void);
// True once the run has used a sub-part file it found on disk.
bool existing_sub_parts_used(void);

// The steps the driver hands work to; tests put their own in place.
struct wr_model_steps {
    int (*put_model)(const char *path, char *title, double model_dim, int model_kind, int details, gco_block *store,
                     int *elements, int *errors, int *updated);
    int (*make_detail_file_name)(const char *catia_file, gco_data *entries, int detail_id, int mirror, double scale,
                                 char *name, detail_file_record **details);
    int (*copy_detail_block)(gco_data *entries, int detail_id, gco_block *out);
    int (*transform_entity_range)(gco_data *entries, int first, int last, const double matrix[4][3]);
    int (*write_iua_session)(const char *catia_file, char *title, int models, gco_block *store,
                             detail_file_record *details, int *elements, int *errors, int *updated);
    int (*write_product_structure)(const char *catia_file, char *title, int models, gco_block *store,
                                   detail_file_record *details, int *elements, int *errors, int *updated);
};
extern wr_model_steps wr_steps;
// The built-in steps.
void reset_wr_model_steps(void);

#endif
