// Element descriptions handed to the CATIA V4 readers: an array of double
// words per reader type, the values copied from the element's sub-records in
// the model's form (big-endian IEEE or IBM hexadecimal), never converted
// here. cirsiz gives the size in dw, get_cat_ent_desc fills the array and
// never writes past the size it gives. Also the texts of text elements, CSG
// primitives with their placement, and profiles with their plane frame.
#ifndef QX_CATIA4_READ_ELEMENT_DESC_H
#define QX_CATIA4_READ_ELEMENT_DESC_H

enum {
    CAT_DESC_TOO_SMALL = -1,        // the caller's array is smaller than the description
    CAT_DESC_NO_SUB = -2,           // sub-record missing
    CAT_DESC_UNREADABLE = -3,       // sub-record unreadable or too short
    CAT_DESC_NO_DESCRIPTION = 153,  // reader type without description
    CAT_DESC_BAD_POLYHEDRON = 1889,
    CAT_DESC_NO_KIND = 3032,  // primitive subtype without kind
    CAT_POLY_NO_BODY = 4002,  // a polyhedral solid without the body asked for
};

void cirsiz(int unused, int element, int *lmat_out, int *status);
// desc holds *lmat double words; *lmat becomes the size. A positive *lmat
// smaller than the size gives CAT_DESC_TOO_SMALL and reads nothing.
void get_cat_ent_desc(int unused, int element, int *lmat, void *desc, int *status);

// The description of jent into *buffer (*size dw), grown first to lmat dw
// when it holds fewer (the buffer is malloc'ed and the caller's to free).
// 0, or the status of get_cat_ent_desc (CAT_DESC_TOO_SMALL when lmat was
// below the description's size), or CAT_EA_NO_MEMORY.
int get_cat_ent_desc_buf(int model, int jent, int lmat, double **buffer, int *size);

// Body n (from 1) of a polyhedral solid of several bodies: its size in dw
// (room for its description) and its description in the layout of a
// single body's, without facet colours. 0; CAT_POLY_NO_BODY; a walk status;
// CAT_DESC_BAD_POLYHEDRON for a body whose counts or parts do not fit.
int cat_polyhedral_body_size(int element, int body, int *size);
int cat_polyhedral_body_desc(int element, int body, unsigned char *desc, int capacity);

// Members of contours (163) and face-type composites (164).
void get_cat_member_size(int unused, int composite, int member, int *size_out, int *status);
void get_cat_vertex_words(int unused, int member, unsigned char words_out[8], int *status);
// desc holds capacity dw; the member's kind may become 4 (conic by its
// vertices).
void get_cat_member_desc(int unused, int composite, int member, int *colour_out, void *desc, int capacity,
                         int *kind_out, int *status);

// Text of a text element: values receives 3 dw as stored, text at most
// capacity - 1 characters (in ASCII), terminated. The text is the first
// sub-record 4, or the last one when the first is a point's identifier
// display (a block without characters). 0 or -1.
int get_cat_text(int unused, int element, int capacity, char *text, unsigned char values[24]);

// CSG primitives (12 dw of description and 12 dw of placement, model form)
// and profiles (9 dw of frame, model form).
void get_cat_prim_desc(int unused1, int unused2, int element, int *kind_out, int *colour_out, void *desc,
                       void *placement, int *status);
int cat_primitive_kind(int subtype);
void get_cat_profile_def(int unused1, int unused2, int element, int *count_out, void *frame, int *flag1_out,
                         int *flag2_out, int *status);
int check_cat_index_pad(int kind, int offset);
// The plane frame of a plane (a, b, c, d): origin, first and second axis.
void cat_plane_frame(const double plane[4], bool zero_origin, double origin[3], double u[3], double v[3]);

#endif
