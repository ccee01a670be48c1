// Annotation text elements of drawing dimensions: element type 98 in the
// current view, whose DATA record holds six bodies (position, format, two
// fixed parts, the characters and a trailer). The same six bodies stand in
// the text figures of 2D symbols. Sizes are millimetres in model units.
#ifndef QX_CATIA4_WRITE_ELEMENTS_ANNOTATION_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_ANNOTATION_ELEMENTS_H

#include "catia4_write/file/write_state.h"

// The pi the annotation and dimension elements turn their angles from
// degrees into radians with: the ten digits CATIA's own annotations are
// written with, not QX_PI.
const double CAT_ANN_PI = 3.141592654;

// The most characters one annotation text holds.
enum { CAT_ANN_MAX_CHARS = 132 };

// The six bodies in their order, each a heap block and its size in bytes.
enum {
    CAT_ANN_POSITION,
    CAT_ANN_FORMAT,
    CAT_ANN_FIXED1,
    CAT_ANN_FIXED2,
    CAT_ANN_TEXT,
    CAT_ANN_TRAILER,
    CAT_ANN_BODIES
};
struct cat_ann_bodies {
    unsigned char *body[CAT_ANN_BODIES];
    int size[CAT_ANN_BODIES];
};

// Each builder allocates its body: 0, or -1 when memory runs out.
// The angle (degrees, stored in radians) and the position (x, y) in the view.
int build_cat_ann_position(const cat_write_state *ws, double angle, const double position[2], unsigned char **body,
                           int *size);
// Sizes, the angle (degrees) and the current justification code and
// writing rule.
int build_cat_ann_format(const cat_write_state *ws, double angle, unsigned char **body, int *size);
int build_cat_ann_sr162(const cat_write_state *ws, unsigned char **body, int *size);
int build_cat_ann_sr164(const cat_write_state *ws, unsigned char **body, int *size);
// n CATIA character codes; with font kind 2 the ratio follows them.
int build_cat_ann_text(const cat_write_state *ws, int n, const char *chars, int font_kind, double font_ratio,
                       unsigned char **body, int *size);
int build_cat_ann_sr166(const cat_write_state *ws, unsigned char **body, int *size);
// All six in order, with the current font kind and ratio; the first failure
// ends the building (what was built is released): 0 or -1.
int build_cat_ann_bodies(const cat_write_state *ws, double angle, const double position[2], int n, const char *chars,
                         cat_ann_bodies *out);
void free_cat_ann_bodies(cat_ann_bodies *b);

// The DATA record of the six bodies; rec_serial advances. 0 or -1.
int build_cat_ann_rec(cat_write_state *ws, const cat_ann_bodies *b, unsigned char **record, int *size);
// Its INDEX entry on the view plane, pointing twice at itself, joined to
// chain row 1; the element id (DATA address) goes out. 0, -1 when memory
// runs out, or the row's code.
int build_cat_ann_index(cat_write_state *ws, unsigned char **entry, int data_size, int view_plane, int *element);

// Creates an annotation text of length CATIA character codes (1 to 132) at
// the position of the current view, turned by angle degrees. ier 0 with the
// element id set, or CAT_ELEMENT_FAILED when a body, the record or the entry cannot be
// built or written (nothing further is written).
void cat_create_annotation(cat_write_state *ws, int *model, const double *angle, const double position[2],
                           const int *length, const char *chars, int *element, int *ier);

#endif
