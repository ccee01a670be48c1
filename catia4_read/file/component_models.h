// What the session and assembly file readers share: the placement record,
// the store they fill, the model search list, the reading of one model
// file into the store as the members of a detail, the lookup of a model
// read before, and the DETAIL and DITTO entries they make.
#ifndef QX_CATIA4_READ_COMPONENT_MODELS_H
#define QX_CATIA4_READ_COMPONENT_MODELS_H

#include <cstdint>
#include <vector>

struct gco_block;
struct search_path_list;

enum {
    ATTR_REFASSYNAME = 21101,
    COMPONENT_SIGNAL = -9  // a fatal signal interrupted a model read
};

// One placement found in a session or assembly file.
struct component_ref {
    char *model_location;  // the model or file named
    char *qualifier;       // its directory (session) or sub-assembly code (assembly); may be null
    char *ref_name;        // reference element or product name; may be null
    char *instance_name;   // this placement's name; may be null
    double placement[12];  // three matrix rows, then the translation
};

// A reference with no texts and the identity placement, or null.
component_ref *create_component_ref(void);
void free_component_ref(component_ref **address);
// A heap copy of length bytes of text, NUL-terminated (null without memory).
char *copy_component_text(const char *text, int length);

// Empties the store and gives it 1000 free entries, empties the model search
// list and forgets the details found by tag. -1 with error_line written
// when the entries cannot be allocated.
int prepare_component_store(gco_block *store, const char *error_line);

// Component selection of a session or assembly read: modes 1 and 2 keep
// the selected model's entities plain (ditto mode and structure reading
// off), mode 3 keeps its structure, mode 4 changes neither.
void apply_component_selection_modes(void);

// Whether the store holds any entity that was not deleted: a component
// read that leaves none must not end as a success.
bool store_holds_live_entity(const gco_block *store);

// The directories of QX_CATIA_SEARCH_PATH (or the general search path),
// loaded on first need and kept until the next prepare_component_store.
const search_path_list *component_search_list(void);

// Reads the model file path into the store through a temporary store.
// When the file does not exist as named, the blanks of its last component
// are tried as byte 0xB1 (on a copy). With ditto mode on and a code given,
// the model's standalone entries join members and become used ('g').
// The path opened is written to opened (opened_size bytes) when given.
// 0 read (also when it held nothing), -1 not opened as a model, -9 a fatal
// signal interrupted the read (the access layer is reset), or get_cat_gco's
// failure.
int read_component_model_catia(const char *code, const char *path, std::vector<int32_t> *members, gco_block *store,
                               char *opened, int opened_size);

// The first DETAIL of the store whose TAG is name, in entry order; -1 when
// there is none. Kept in a map that follows the store's growth.
int find_detail_by_tag(gco_block *store, const char *name);

// Appends a DETAIL of the members (usage 'g', he_id as given, TAG name when
// not null): its id, or -1.
int add_component_detail(gco_block *store, const std::vector<int32_t> &members, int he_id, const char *tag);

// Appends a DITTO of detail_id placed by the raw 12 values, normalised to
// the length of the first row as its scale: its id, or -1 with an error
// line when that length is 0 or not finite, or the store cannot grow.
int add_component_ditto(gco_block *store, int detail_id, const double placement[12], int usage, int he_id,
                        const char *tag);

// The base name of a path: the part after its last '/' or '\\'.
const char *component_base_name(const char *path);

// Joins a directory and a name with the platform's separator. 0, or -1
// with an error line and out emptied when the joined name does not fit:
// a cut name would name another file.
int join_component_path(const char *directory, const char *name, char *out, int size);

// 0 when a name taken from a file may be opened: no ".." component and,
// when absolute, inside one of the allowed folders; -1 with an error line
// otherwise.
int check_component_path(const char *path, const char *home);
// 0 when a file found for a name lies, links resolved, inside the folder
// `home` or a search folder (or does not exist); -1 with an error line
// otherwise.
int confine_component_candidate(const char *candidate, const char *home);

#endif
