// Selection masks of the CATIA V4 reader: which elements a run translates,
// by element kind, layer, show state, owning set or workspace name, element
// identifier and draft name, filled from the defaults, the command line and
// the mask file before the first model is read, then only consulted.
#ifndef QX_CATIA4_READ_MASKS_H
#define QX_CATIA4_READ_MASKS_H

// Mask values: the first word of a mask file line.
enum { MASK_OFF = 0, MASK_ON = 1, MASK_ONLY = 2 };

enum {
    ENT_TYPE_MASK_COUNT = 34,
    ENT_MASK_FILE_IN_USE = 33,  // entry 33: 1 while a mask file is in use
    ENT_MASK_CURVE = 5,         // bit sets: 1 plain, 2 B-spline, 4 NURBS
    ENT_MASK_SURFACE = 6,
    ENT_MASK_SOLID = 8,
    ENT_MASK_TEXT = 26,       // 3D texts carried by elements ("TEX")
    LAYER_MASK_COUNT = 1025,  // layers 0 to 1024
    LAYER_FILTER_NAME_SIZE = 80
};

// The form bits of the curve and surface entries.
enum { MASK_FORM_PLAIN = 1, MASK_FORM_BSPLINE = 2, MASK_FORM_NURBS = 4 };

// Per element kind (entries 0-32, table of the mask file keywords).
extern int ent_type_mask[ENT_TYPE_MASK_COUNT];
// Per layer.
extern int layer_sel_mask[LAYER_MASK_COUNT];
// 0: no-show elements are skipped; non-zero: read; -(n+1): read onto layer n.
extern int noshow_mode;
// -1: no layer filter; else the mask value of the FILTER line.
extern int layer_filter_mode;
// Name of the layer filter, blank-filled to 80 characters.
extern char layer_filter_name[LAYER_FILTER_NAME_SIZE + 1];

// A list of names with mask values (sets, entity tags, drafts). Names are
// held in upper case; all_flag 0 rejects names that are not listed.
// The names stay in the order given (the option table lists them so);
// lookup indexes them, so that loading and testing tens of thousands of
// names stays linear.
struct cat_name_mask_list {
    int count;
    char **names;
    int *values;
    int all_flag;
    int capacity;  // room of names and values
    void *lookup;  // the exact names and the '%' names, by position
};
extern cat_name_mask_list set_mask_list;
extern cat_name_mask_list tag_mask_list;
extern cat_name_mask_list draft_mask_list;

// Adds a name (trailing newline removed, upper-cased) or gives a name
// already listed the new value.
void add_set_mask_cat(const char *name, int value);
void add_tag_mask_cat(const char *name, int value);
void add_draft_mask_cat(const char *name, int value);
void set_set_mask_all(int value);
void set_tag_mask_all(int value);
void set_draft_mask_all(int value);
// Frees every name; all-flags back to 1 (sets, tags) and 0 (drafts).
void clear_set_mask_cat(void);
void clear_tag_mask_cat(void);
void clear_draft_mask_cat(void);

// Kind and layer masks back to their start values: every kind on but
// solids, every layer on, no-show elements skipped, no layer filter.
void reset_selection_masks_cat(void);

// Reads the mask file: 1 read, 0 no file named (empty name), -1 cannot be
// opened. Unknown words are reported and their line skipped.
int read_mask_file_catia(const char *mask_file);

// The kind value of an element times the value of its layer; 0 = skip. For
// curves and surfaces the result is the bit set of accepted forms. type is
// the reader element type, kind the dimension-text kind of type 98, show 0
// for a no-show element. A no-show element read onto a fixed layer has
// *layer changed.
int gcheck_mask_cat(int type, int kind, int *layer, int show);
// Counts an element that the masks left out (gcheck_mask_cat gave 0) by
// its kind, under the reason that keeps it out: its no-show state (the
// masks would read it otherwise), its kind entry (a mask line "ON <word>"
// would read it), or both. A kind the masks read on a layer they leave
// out is the user's layer choice and is not counted. note_kind_left_out_cat
// does the same for a kind entry that no reader type stands for (CSG
// solids, entry 9). report_left_out_cat writes one info line per kind and
// reason counted ("Info: %d no-show %s not read - the word noshow reads
// them\n", "Info: %d %s not read - the mask line ON %s reads them\n") and
// starts the counts again.
void note_left_out_cat(int type, int kind, int layer, int show);
void note_kind_left_out_cat(int entry, int layer, int show);
void report_left_out_cat(void);
// The kind entry (1-32) of ent_type_mask that selects a reader type; -1
// for the types every mask reads (dittos), -2 for types no entry selects.
int cat_mask_entry_of_type(int type, int kind);
// The value gcheck_mask_cat gives an element of the kind entry: the kind
// value times the layer value, 0 for a no-show element while no-show
// elements are skipped (a no-show element read onto a fixed layer has
// *layer changed).
int gcheck_kind_mask_cat(int entry, int *layer, int show);
// 1 (with an info line in the progress file) when the entity mask leaves
// out the NURBS curve (46) or NURBS surface (47) at jent, else 0. The forms
// come from the kind entry itself: the answer of gcheck_mask_cat is that
// entry times the layer value, and a layer value ONLY (2) shifts the bits.
int nurbs_masked_out_cat(int type, int jent, int layer);

// The name tests, given the identifier the element access layer decoded:
// the identifier of the element's owning set or workspace (blank or none
// when it has none) for the set list, the element's own identifier (none or
// blank: its DATA pointer is compared as "%d") for the tag list. A listed
// name ending in '%' matches every identifier that begins with the rest.
// 1 when the list is empty or the test does not apply.
int check_set_mask_name_cat(const char *owner_identifier);
int check_tag_mask_name_cat(const char *identifier, int data_pointer);
// The draft-name test: the listed value, the all-flag for an unlisted
// name, 1 for an empty list.
int check_draft_mask_cat(const char *draft_name);

// Option-table rows of the set and tag lists (OPTIONS level).
void print_set_mask_cat(void);
void print_tag_mask_cat(void);
// Rows of the draft list; the table does not print them (the draft row
// names the draft being read instead).
void print_draft_mask_cat(void);

// Owner lookup: the workspace or set header that owns an element, and the
// set it lies in, as element numbers (DATA pointers); CAT_NO_OWNER when
// there is none. *set_kind -1 takes the owner from the header the element
// scan entered last (the scan-position cell holds the INDEX word position
// of that header, 2(p-1) for the entry at dw p); any other value walks the
// element's chain to its header. A set found gives its subtype (35-37) in
// *set_kind. *value is the element's background plane number (INDEX entry
// bytes 6-7). *status 0, or the failure of the walk.
enum { CAT_NO_OWNER = 1 };  // element 1 is the DATA header, never an element
void get_cat_ent_set(int model, int element, int *set_kind, int *set, int *owner, int *value, int *status);
// Forgets the owners found by chain walks; at the end of every model.
void release_cat_owner_cache(void);

// Identifier of an element (sub-record 1) in ASCII as stored, blank padding
// included, and its length; empty and 0 when it has none or it is unreadable.
int cat_mask_ident(int element, char text[81]);

// The set and tag tests of an element (element number): the value the set
// list gives the name of the element's owner, the value the tag list gives
// its own identifier; 1 when the list is empty or the test does not apply.
int check_set_mask_cat(int model, int element);
int check_tag_mask_cat(int model, int element);

// Applies a layer filter: flags holds one bit per layer, byte k/8 bit
// (7 - k mod 8) clear when layer k is in the filter; count bytes. Every
// layer in the filter takes layer_filter_mode; the layers are listed in
// the progress file under name.
void apply_layer_filter_cat(const char *name, const unsigned char *flags, int count);

// The model's layer filter, once per model: nothing without a FILTER line.
// CURRENT_LAYER_FILTER takes the model's current filter (MODEL bytes
// 1024-1055); another name the layer-filter element of that name. *status
// 0, or the failure that fails the model's read (1991, 1992 for the walk,
// -2 no layer bits, -3 unreadable). A name the model does not hold changes
// nothing.
void dr_cat_filter(int model, int element_count, int *status);

// The layers of a layer filter as 256 flags (1: the layer is shown): with
// element 0 the model's current filter (*kind 1); else the filter of the
// element's layer-filter sub-record, where the current layer counts as
// shown only on the current background plane. *kind 1 every layer shown,
// 2 all but the current layer, 3 the current and others hidden, 0 others
// hidden. A failing read sets *status and leaves the rest.
enum { CAT_FILTER_LAYERS = 256 };
void get_current_layer_filter_cat(int element, int *kind, int flags[CAT_FILTER_LAYERS], int *status);

#endif
