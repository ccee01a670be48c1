// Draw dittos and draw symbols of the test model writer: the placements,
// symbol definitions with their sub-items and the suppression lists of
// symbol instances, laid out as CATIA V4 models hold them.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_DRAW_SYMBOLS_H
#define QX_TESTS_SUPPORT_CAT_MODEL_DRAW_SYMBOLS_H

#include "tests/support/cat/cat_model_writer.h"

#include <string>
#include <vector>

// A 2D placement: position, angle (degrees) and scale (negative mirrors a
// symbol across its own y axis).
struct tmw_placement_2d {
    double x, y, angle_deg, scale;
};

// A draw line (raw 81) on plane from a to b, in the normal form the model
// stores: (r nx + t ny, r ny - t nx), t from t0 to t1.
tmw_element tmw_draw_line(const std::string &name, int plane, const double a[2], const double b[2], int form);
// A draw ditto (raw 90) on plane placing the workspace whose head is at
// position detail: sub-record 2 the placement (angle in radians).
tmw_element tmw_draw_ditto(const std::string &name, int plane, int detail, const tmw_placement_2d &p, int form);
// The view axis element (raw 83, subtype 129) that gives a workspace's
// chain background plane `plane`: a detail workspace holding it has the
// plane among its own.
tmw_element tmw_plane_axis(int plane, int form);

// One sub-item of a symbol definition: its element type, subtype, colour
// byte (index + 127; 0 for none of its own) and data words.
struct tmw_symbol_item {
    int type;
    int subtype;
    int colour_byte;
    std::vector<double> values;
};
// The sub-item of a draw line from a to b.
tmw_symbol_item tmw_symbol_line(const double a[2], const double b[2], int colour_byte = 0);
// A symbol definition (raw 94): sub-record 49 the sub-items one after the
// other, each an 8-byte header (length in double words with the header,
// type, subtype, layer, colour byte) and its data words. Its length of
// sub-item `bad_item` (1-based, 0 none) is written as bad_length.
tmw_element tmw_symbol_definition(const std::string &name, const std::vector<tmw_symbol_item> &items, int form,
                                  int bad_item = 0, int bad_length = 0);
// A symbol instance (raw 95) on plane of the definition at position
// definition: sub-record 2 the placement (angle in radians), sub-record 42
// the suppressed sub-items (32-bit count, then 16-bit numbers from byte 8)
// when there are any.
tmw_element tmw_symbol_instance(const std::string &name, int plane, int definition, const tmw_placement_2d &p,
                                const std::vector<int> &suppressed, int form);

// The drafting example's dittos and symbols, in view "FRONT" of
// tmw_drafting_model: a detail workspace "DETAIL1" holding the line
// (0, 0)-(10, 0) placed by draw ditto "DD1" at (20, 20) turned a quarter,
// and the definition "SYM1" of two lines, (1, 0)-(2, 1) and (2, 1)-(1, 2),
// placed mirrored (scale -1) by instance "SI1" at (40, 10).
void tmw_add_draw_symbols_example(tmw_model &m);

#endif
