// The per-model steps of vo2406_v4write: one CATIA V4 model file written
// from the store (open, create, colours, drafts, details and every other
// entity, close), and the routines of each step. The steps drive the
// element interface in the order of a CATIA interface program; routines of
// that interface with nothing to do in a file writer are called all the
// same, so that their checks and messages stay where a reader expects them.
#ifndef QX_FRAME_V4WRITE_MODEL_STEPS_H
#define QX_FRAME_V4WRITE_MODEL_STEPS_H

struct cat_write_state;
struct cat_draft_views;
struct gco_block;
struct gco_data;

// Model kinds.
enum { CAT_MODEL_TOP = 0, CAT_MODEL_DETAIL = 1 };

// Results of put_model_catia. PUT_MODEL_NOT_WRITTEN: a top model made in
// the work files whose file could not be closed (a full disk): no file of
// it is left.
enum { PUT_MODEL_NOT_OPENED = -1, PUT_MODEL_NOT_CREATED = -2, PUT_MODEL_NOT_WRITTEN = -3 };

// The drafts a model holds: one view list per DRAWING written (null where
// the draft was not made), in the order of the store.
struct cat_draft_list {
    int count;
    int capacity;
    cat_draft_views **views;
};

// One CATIA model file from the store: 0, PUT_MODEL_NOT_OPENED,
// PUT_MODEL_NOT_CREATED or PUT_MODEL_NOT_WRITTEN. Later failures reach the caller through the
// element and error counts (both added to) and the write-error summary.
// title: in/out, a buffer of at least 81 bytes; an empty one becomes the
// file's base name.
int put_model_catia(const char *path, char *title, double model_dim, int model_kind, int details, gco_block *store,
                    int *elements, int *errors, int *updated);

// Logs on, puts the file's base name (at most name_size - 1 characters)
// into name and opens the output under a temporary name: 0 or the open
// failure code.
int open_model_file_catia(cat_write_state *ws, const char *kind, const char *path, char *name, int name_size);
// The default view of the model from the box of its placed entities (box
// out: minima, then maxima); clears draft_mode when the store holds no
// drawing.
void calc_view_fit_catia(cat_write_state *ws, gco_data *entries, int count, double box[6]);
// Work files, initial records, graphics standard and tolerances: 0 or the
// first failure code.
int create_model_catia(cat_write_state *ws, int *model, int details, const char *path, const char *title,
                       double model_dim, double units, int *updated);
// A source colour of the given COLOUR kind to a model colour index: 0, or
// -1 when it has none.
int map_colour_catia(cat_write_state *ws, int kind, int *colour);
// Every COLOUR attribute made a model colour (kind 1), solids' colours
// handed down to their faces, surfaces and edge curves. The sum of the
// attribute updates' results.
int map_entity_colours_catia(cat_write_state *ws, gco_data *entries, int count);
int apply_layer_filter_catia(cat_write_state *ws, int *model, int filter);
// Drafts: every accepted DRAWING made a draft with its views (one list per
// drawing), then filled with its drafting once the entities are written.
// Each answers the status of the last drawing.
int put_drafts_catia(cat_write_state *ws, int *model, gco_data *entries, int count, int *elements,
                     cat_draft_list *drafts);
int fill_drafts_catia(cat_write_state *ws, int *model, gco_data *entries, int count, int *elements,
                      cat_draft_list *drafts);
// Details (when the model carries them) and then the master workspace:
// 0; -101 when the detail table cannot grow; else the entity writer's
// last status when no element was made or 200 errors were counted.
int put_details_catia(cat_write_state *ws, int *model, int model_kind, int details, gco_block *store, int *elements,
                      int *errors, const cat_draft_list *drafts);
int set_master_workspace_catia(cat_write_state *ws, int *model, int workspace);
// Upper-cases the title into the header, writes the header records and
// assembles the file: 0 or the close failure code.
int close_model_catia(cat_write_state *ws, int *model, const char *path, const char *title, int *updated);

#endif
