// What every CATIA V4 element reader asks of an element besides its
// geometry: its identifier, its colour as the store packs it (through the
// model's colour table or the built-in one), the colour an element without
// its own takes from its set, layer, type or view, its visibility in the
// drafting views, and the lines that name it in errors and progress. The
// visibility bytes themselves are decoded by cirvis (reader_services.h).
#ifndef QX_CATIA4_READ_ELEMENT_IDENTITY_H
#define QX_CATIA4_READ_ELEMENT_IDENTITY_H

struct gco_block;
struct gco_data;

enum {
    CAT_IDENT_SIZE = 81,          // identifier buffers: 80 characters and the terminator
    CAT_COLOUR_COUNT = 126,       // entries 0-125 of a colour table
    CAT_COLOUR_TYPE_TABLE = 383,  // layer and element-type colour bytes
};

// Codes of the colour and identity routines.
enum {
    CAT_CVM_BAD_LAYER = 351,
    CAT_CVM_BAD_TYPE = 408,
    CAT_CVM_BAD_MODE = 463,
    CAT_COLOUR_NO_TABLE = 466,
    CAT_IDENT_NOT_READ = 1992,
};

// Colour visualisation modes.
enum { CAT_CVM_SET = 1, CAT_CVM_LAYER = 2, CAT_CVM_ETYPE = 3, CAT_CVM_VIEW = 4 };

// The visibility record of one part of an element in one view.
struct subpart_struct {
    int bpln;    // view or background plane, -1 every view
    int number;  // -1 the whole element
    int start_arc;
    double start_parameter;
    int end_arc;
    double end_parameter;
    int isho;  // show flag
    int icol;  // colour index
    int ithk;  // thickness code
    int ilnt;  // line font
};

// The built-in colours (R, G, B in 0-1) of a model without a colour table.
extern const double default_cat_colours[CAT_COLOUR_COUNT][3];

// The identifier of an element, in ASCII, into text (CAT_IDENT_SIZE bytes
// at least), terminated after its length; length 0 when there is none.
void get_ident(const int *model, const int *jent, int *length, char *text, int *ier);

// Colour index in, packed colour R * 65536 + G * 256 + B out.
void get_cat_colour(const int *model, int *colour);
// Colour index in (0-125), its entry of the model's colour table out.
void get_cat_colour_rgb(int *colour, double *r, double *g, double *b, int *ier);
// Forgets the model's colour table (the next look-up reads it again).
void free_cat_colour_table(void);
// Forgets that the no-table warning was printed (start of a run).
void reset_cat_colour_warning(void);

// The colour index an element without its own colour takes; 0 for none.
int colour_vis_mode(int model, int jent, int ptype);
void get_cvm_colour(const int *key, const int *mode, int *colour, int *ier);
// INDEX address of the view that shows the element's background plane
// within its set (1 when none).
void find_bpln_view(const int *model, const int *jent, int *set, int *view, int *ier);
// The model's colour visualisation mode (MODEL byte 923, plus 1).
int get_cat_cvm_model(void);
// Sub-record `number` of the standards record of that subtype (0 is
// "misc1"): a new buffer of *length bytes the caller frees, or null.
unsigned char *get_cat_misc_sub_record(int subtype, int number, int occurrence, int *length, int *ier);

// The element's default visibility record handed to the drafting reader's
// per-view step, which adds the views in which the element looks different
// and attaches them to entry `second`.
int dr_vis_attr(int model, gco_data *entries, int first, int second, int jent, char *text, int a, int b, int c,
                void *p);

// The show state of an element on the entries read from it: when the
// element is in no-show (show 0), the entries first to num_ents - 1 are
// hidden (visible 'n'), or only those of entity type only_type when it is
// not 0 (a ditto kept as structure hides its DITTO, not the detail other
// dittos place). Entries are never made shown: one a reader hid stays so.
// Every element reader's caller runs it once per element read.
void keep_cat_show_state(gco_block *store, int first, int show, int only_type);

void report_ent_error_catia(int model, int jent, int ptype);
void print_ent_progress_catia(int model, int jent, int layer, const char *kind, int id);

#endif
