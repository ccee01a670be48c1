// Relations between the elements of the current model: the record walk over
// an element's DATA records and continuations, composite and contour
// members, references of volumes, skins and faces, supports of faces and
// edges, CSG operation trees, background planes, draw dittos, polyhedral
// bodies and the drafting table. Element numbers in and out unless a word
// index is named; statuses as below (0 success).
#ifndef QX_CATIA4_READ_ELEMENT_RELATIONS_H
#define QX_CATIA4_READ_ELEMENT_RELATIONS_H

#include "catia4_read/file/element_interface_codes.h"

enum {
    CAT_REL_BOUND = 1991,       // the walk used up the element-count bound
    CAT_REL_NO_POINTER = 1992,  // a needed pointer is missing, or a count negative
    CAT_REL_UNREADABLE = CAT_ELEMENT_UNREADABLE,
    CAT_REL_KIND = 1997,     // not a kind handled, or incomplete data
    CAT_REL_NOTHING = 1998,  // no memory, or nothing usable found
    CAT_REL_NO_DATA = 1999,  // a continuation without DATA address
    CAT_REL_NOT_A_REF = 2061,
    CAT_REL_OFF_PLANE = CAT_ELEMENT_OFF_PLANE,
};

// One sub-record met by the record walk: DATA byte offsets of its record and
// header, its number and its 16- and 32-bit lengths in dw (header included).
struct cat_sub_header {
    int record;
    int header;
    int number;
    int l16;
    int l32;
};

// Which word-11 entries the record walk goes on into, by reader type.
enum {
    CAT_WALK_NEGATIVE,       // < 0
    CAT_WALK_BELOW_MINUS_1,  // < -1
    CAT_WALK_NOT_MINUS_99,   // < 0 and not -99
    CAT_WALK_NOT_POSITIVE,   // <= 0
};

// Walks the element's DATA records, from its own through the word-11
// entries that the rule accepts, calling visit for each sub-record header
// until it returns non-zero (then the walk returns 0). At most (element-
// count bound - 1) records; a zero sub-record length ends a record.
// Statuses 1991, 1992, 1999.
int cat_record_walk(int element, int rule, int (*visit)(const cat_sub_header *h, void *context), void *context);

int get_cat_curve_kind(int word_index);
void get_cat_nurbs_count(int unused, int element, int *count_out, int *status);
void cisbpl(int unused, int after, int *plane_out, int *end_out, int *status);
void get_cat_dditto_xform(int unused, int element, int *ref_out, double xform[6], int *status);
void get_cat_csg_count(int unused, int element, int *count_out, int *status);
// 1 when the element is a CSG solid: a solid (reader type 117) whose
// operation tree (sub-record 11) lists at least one operation; a mock-up
// (polyhedral) solid has none.
int cat_is_csg_solid(int element);
// list holds 3n integers; see the CSG operation list layout.
void get_cat_csg_list(int unused, const int elements[2], int n, int *list, int *status);
void get_cat_operand_kind(int element, int *kind_out, int *status);
void get_cat_next_member(int unused, int element, int after, int *member_out, int *support_out, int *kind_out,
                         int *end_out, int *status);
void get_cat_next_ref(int unused, int element, int after, int *next_out, int *end_out, int *status);
void get_cat_face_surface(int unused, int element, int *surface_out, int *type_out, int *status);
void cirmnp(int unused, int element, int *curve_out, int *kind_out, int *status);
// faces, orientations and values are list numbers of cat_list_add (0 for a
// new list), filled with 4-byte items.
void get_cat_skin_faces(int unused, int element, int *faces, int *orientations, int *values, int *status);
void count_isol_bodies_catia(int unused, int element, int *count_out, int *status);
// header: the DATA byte offset of a polyhedral body sub-record header.
void check_cat_poly_body(int header, int *end_out, int *status);
void get_cat_isol_ref(int unused1, int unused2, int element, int *ref_out, int *status);
int build_cat_draft_table(void);
// The table as built (null before) and its workspace count; freed between
// models.
const int *get_cat_draft_table(int *cells, int *workspaces);
void free_cat_draft_table(void);
// members receives at most capacity element numbers.
void get_ccv_members_catia(int unused, int element, int *count_out, int *members, int capacity, int *status);
void get_cat_mass_props(int unused, int element, double props[11], int *status);

#endif
