// What element access needs of the CATIA V4 readers built above it: the
// flags that the skin and CSG solid readers raise while they read, the
// numbered lists of the CSG history reader, the related-element finder,
// the per-edge colour list of polyhedral descriptions, and the visual
// attributes, layer and member counts of an element.
#ifndef QX_CATIA4_READ_READER_SERVICES_H
#define QX_CATIA4_READ_READER_SERVICES_H

// Raised by the skin reader while it reads a skin, by the CSG solid reader
// while it reads a CSG solid; element typing looks at them.
extern int cat_skin_reading;
extern int cat_csg_reading;

// What the answers about an element (its type, size, display) are read
// under besides the element itself: the block's contents, the walk's bound,
// the drafting and polyhedral settings and the readers' flags. An answer
// kept for later asks is given again only while this is the same.
struct cat_reading_state {
    int serial = 0, bound = 0, full_dra = 0, csg_reading = 0, skin_reading = 0, polyhedral = 0, csg_entity = 0;
    bool operator==(const cat_reading_state &o) const
    {
        return serial == o.serial && bound == o.bound && full_dra == o.full_dra && csg_reading == o.csg_reading &&
               skin_reading == o.skin_reading && polyhedral == o.polyhedral && csg_entity == o.csg_entity;
    }
};
cat_reading_state cat_reading_state_now(void);

// Numbered lists of fixed-size items (list numbers and item numbers from
// 1). Appends an item of item_size bytes to list *list; *list 0 makes a new
// list in the lowest free slot and returns its number there (the very first
// list is list 1 whatever *list held). A number naming no slot adds nothing
// and answers 0; a freed slot answers 196, another item size 197.
int cat_list_add(int item_size, int *list, const void *item);
// Items of a list (null and 0 for an unknown list).
const void *cat_list_items(int list, int *count);
// Statuses of the list store.
enum { CAT_LIST_BAD_ITEM = 196, CAT_LIST_BAD_SIZE = 197, CAT_LIST_NONE = 199, CAT_LIST_NO_STORE = 1997 };
// A list's item size and item count: 0, 199 or 1997.
int cat_list_query(int list, int *item_size, int *count);
// Copies item index of the list into item (the list's item size): 0, 196,
// 199 or 1997.
int cat_list_fetch(int list, int index, void *item);
// Frees one list (0: all); its number may be given to a later list. The
// store goes with its last list. 1997 for a number naming no slot.
int cat_list_release(int list);
// The same, status in the last argument.
void cat_list_info(int list, int *item_size, int *count, int *ier);
void cat_list_get(int list, int index, void *item, int *ier);
void cat_list_free(int list, int *ier);
void release_cat_lists(void);

// A 4-byte model float (IBM short form on MVS models, big-endian IEEE
// single otherwise) as an 8-byte model double of the same form.
void util_model_float_to_double(const void *model_float, void *model_double);

// Interface routines with nothing to do when a model file is read (the
// three-argument status clear is cat_clear_ier3, interface_stubs.h): a
// primitive has no identifier of its own (length 0, text untouched) and is
// always active.
void cat_noop2(void *unused);
void cat_get_prim_ident(int model, int solid, int primitive, int *length, char *ident, int *ier);
void cat_get_prim_active(int model, int primitive, int *inactive, int *ier);

// Element numbers of the entries of the given reader type that the entry at
// index_offset points to, from the occurrence-th on; a heap array the caller
// frees, or null with *count 0 when there are none.
int *find_cat_related_elements(int reader_type, int occurrence, int index_offset, int *count, int *status);

// One byte per polyhedral edge, filled by the polyhedral description when
// the option facet_colour is on; the facetted-solid reader takes it.
const unsigned char *get_cat_facet_colours(int *count);
void release_cat_facet_colours(void);
int append_cat_facet_colours(const unsigned char *bytes, int count);

// Visual attributes from the INDEX entry bytes 12-15 of an element.
void cirvis(int unused, int element, int *show, int *pick, int *colour, int *blank, int *thickness, int *line_type,
            int *status);
void cirlay(int unused, int element, int *layer, int *status);
// Member count of a composite curve (sub-record 2, first half-word).
void count_ccv_members_catia(int unused, int element, int *count, int *status);
// Member count of a contour (163) or face-type composite (164).
void count_cat_contour_members(int unused, int element, int *count, int *status);

#endif
