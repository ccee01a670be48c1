// The limits of the kinds of objects, and the rules the core applies
// itself when it makes and reads objects: a width, an object's data, a
// shape's values and an object made when it passes. Declared here so that
// every include points down; their bodies are with the rules of the kinds
// (platform/nx_geometry, nx_geom_rules.cpp), whose nx_rules.h holds the
// rest.
#ifndef QX_PLATFORM_NX_CORE_NX_RULE_CALLS_H
#define QX_PLATFORM_NX_CORE_NX_RULE_CALLS_H

#include "platform/nx_core/nx_model.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstddef>

namespace nx {

const int POINT_TYPE = UF_point_type;
const int MATRIX_TYPE = UF_matrix_type;
const int CSYS_TYPE = UF_coordinate_system_type;
const int VIEW_TYPE = UF_view_type;

const size_t NAME_MAX = UF_OBJ_NAME_NCHARS;
const size_t ATTR_TITLE_MAX = UF_ATTR_MAX_TITLE_NCHARS;
const size_t ATTR_STRING_MAX = UF_ATTR_MAX_STRING_NCHARS;
const size_t COLOR_NAME_MAX = 32;
const int FONT_MAX = UF_OBJ_FONT_MAX;
const int WIDTH_MAX = UF_OBJ_WIDTH_9;
const int SPLINE_ORDER_MAX = 25;
const int SPLINE_POLES_MAX = 1000000;

bool valid_width(int width);
// 0 when the object's type, subtype and data agree with the rules of its
// kind; NX_ERR_BAD_GEOMETRY for bad values, NX_ERR_WRONG_TYPE for a kind
// the stand-in does not make.
int check_object_data(const Shape *shape);
// The values of a shape set to the n given (at most MAX_VALUES).
void set_values(Shape &shape, const double *values, size_t n);
// Makes an object in `part` from a filled-in shape (type, subtype and the
// data of its kind; `matrix` the matrix object) when it passes the rules.
int create_checked(Part *part, const Shape &shape, tag_t *tag);

}  // namespace nx

#endif
