// View display records of model elements (sub-record 44) for the CATIA V4
// test models: how an element looks in the views of a draft. A curve's
// records (32 bytes each) lie on the element its first INDEX pointer names;
// another element's (16 bytes) on the element itself.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_VIEW_DISPLAY_H
#define QX_TESTS_SUPPORT_CAT_MODEL_VIEW_DISPLAY_H

#include "tests/support/cat/cat_model_writer.h"

#include <vector>

// One display of a curve in the view on background plane `plane`: the
// stretch (segments and parameters of the element; segments 0 and
// parameters 0 the whole element), hidden or shown, and where given (>= 0)
// the CATIA line type (1 to 16), thickness and colour.
struct tmw_curve_display {
    int plane;
    int start_segment = 0;
    double start_parameter = 0.0;
    int end_segment = 0;
    double end_parameter = 0.0;
    bool hidden = false;
    int line_type = -1;
    int thickness = -1;
    int colour = -1;
};
// The 32-byte record of a display, parameters in the model's form.
tmw_bytes tmw_curve_display_record(const tmw_curve_display &d, int form);
// Gives the curve at position `curve` these displays: a holder element
// (raw type 1, on no chain) carrying sub-record 44, named by the curve's
// first INDEX pointer. Returns the holder's position.
int tmw_add_curve_displays(tmw_model &m, int curve, const std::vector<tmw_curve_display> &displays);
// The elements' own records: hidden (or not) in the view on each plane.
void tmw_add_element_displays(tmw_element &e, const std::vector<std::pair<int, bool>> &plane_hidden);

// To the drafting example (tmw_drafting_model): a 3D line L3D (0, 0, 0) to
// (20, 0, 10) on layer 1, hidden in FRONT, and a 3D circle C3D of radius 5
// about (10, 0, 10) in the XZ plane (its plane PLN3D) on layer 1, dashed
// (CATIA line type 3) in FRONT over its first quarter, 0 to pi / 2.
void tmw_add_view_display_example(tmw_model &m);

#endif
