// Draw arrows (raw 100) and hatched areas (raw 102) of a draft's views as
// CATIA V4 models store them: the element's data words in sub-record 2.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_DRAW_ARROWS_H
#define QX_TESTS_SUPPORT_CAT_MODEL_DRAW_ARROWS_H

#include "tests/support/cat/cat_model_writer.h"

#include <string>
#include <vector>

// An arrow of type `arrow_type` (the element subtype, 11 to 22) on the
// plane: start (x, y), angle (radians), length and head size, then the
// fixed-size and anchor flags; words 5 gives an arrow without the flags.
tmw_element tmw_draw_arrow(const std::string &name, int plane, int arrow_type, double x, double y, double angle,
                           double length, double head, int fixed, int anchor, int form, int words = 6);
// A hatched area of closed polygons (x, y pairs each) and a pattern code.
tmw_element tmw_hatched_area(const std::string &name, int plane, const std::vector<std::vector<double>> &polygons,
                             int code, int form);
// To the drafting example, in FRONT: an arrow of type 12 (filled) from
// (50, 10) of length 10 along x, and a hatched square (60, 0)-(70, 10) of
// pattern code 15.
void tmw_add_draw_arrows_example(tmw_model &m);

#endif
