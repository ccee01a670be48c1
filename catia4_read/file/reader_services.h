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

// Appends an item of item_size bytes to numbered list *list; *list 0 makes
// a new list and returns its number there. Returns 0 (-1 without memory).
int cat_list_add(int item_size, int *list, const void *item);
// Items of a list (null and 0 for an unknown list) and the release of all.
const void *cat_list_items(int list, int *count);
void release_cat_lists(void);
// Statuses of the list access.
enum { CAT_LIST_BAD_ITEM = 196, CAT_LIST_NONE = 199, CAT_LIST_NO_STORE = 1997 };
// A list's item size and item count.
void cat_list_info(int list, int *item_size, int *count, int *ier);
// Copies item index (from 1) of the list into item (the list's item size).
void cat_list_get(int list, int index, void *item, int *ier);
// Frees one list; its number may be given to a later list.
void cat_list_free(int list, int *ier);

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
void cirvis(int unused, int element, int *show, int *pick, int *colour, int *blank, int *thickness,
            int *line_type, int *status);
void cirlay(int unused, int element, int *layer, int *status);
// Member count of a composite curve (sub-record 2, first half-word).
void count_ccv_members_catia(int unused, int element, int *count, int *status);
// Member count of a contour (163) or face-type composite (164).
void count_cat_contour_members(int unused, int element, int *count, int *status);

#endif
