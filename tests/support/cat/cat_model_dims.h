// Test support: older dimension elements (raw type 91) as sub-record 2
// lays them out: the counts and codes of the header, the extension groups
// of distances (from byte 36), the positions, values and tolerances, and
// their parents as tag-74 pointers.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_DIMS_H
#define QX_TESTS_SUPPORT_CAT_MODEL_DIMS_H

#include "tests/support/cat/cat_model_writer.h"

#include <string>
#include <utility>
#include <vector>

// A dimension: its subtype (16 to 18 distances, 64 to 66 angles, 81 to 86
// radii and diameters, others as they stand), ISO (0) or ANSI (1), the
// precision byte (decimals, or the angle precision type), the values
// (model units, angles in radians), tolerances when toleranced (mode byte
// above 0), the extension groups of a distance (witness count and
// extension value), the number of user texts, and the header reals: the
// dimension point, line angle, projection angle or first length, arc radius.
struct tmw_dim {
    int subtype = 17;
    int standard = 0;
    int precision = 2;
    int angle_decimals = 0;
    int texts = 0;
    bool pairs = false;
    std::vector<double> values = {50};
    std::vector<double> upper, lower;
    int tolerance_mode = 0;
    std::vector<std::pair<int, double>> groups = std::vector<std::pair<int, double>>(1, std::make_pair(2, 5.0));
    std::vector<double> positions;  // along the dimension, one per value and text
    double point[2] = {0, 0};
    double line_angle = 0, word5 = 0, radius = 0;
    // Radii and diameters: the side value before the values (above 0: drawn
    // from outside the circle), the jog angle and length of subtypes 83, 86.
    double side = 0, jog_angle = 0, jog_length = 0;
};
// Sub-record 2 of the dimension.
tmw_bytes tmw_dim_data(const tmw_dim &d, int form);
// The element on background plane `plane`, its parents the elements at the
// positions given (tag-74 pointers).
tmw_element tmw_dim_element(const std::string &name, const tmw_dim &d, int plane, const std::vector<int> &parents,
                            int form);

// An annotation element of raw type `raw`: its name in sub-record 1, data
// as sub-record 2, its parents the elements at the positions given (tag-74
// pointers).
tmw_element tmw_element_with_parents(const std::string &name, int raw, int subtype, int plane, const tmw_bytes &data,
                                     const std::vector<int> &parents, int form);

// The dimension standards record's sub-record 2 (492 bytes): terminator
// form at byte 15 (2 circle, 3 slash, else arrowhead), witness gap,
// arrowhead half-angle (radians) and length, circle diameter, the decimal
// separator code at byte 42 (0 point, 1 comma). For
// tmw_add_standards_record(m, 1, ...).
struct tmw_dim_standards {
    int terminator = 1;
    double gap = 1, half_angle = 0.2617993877991494, arrow_length = 3.5, circle_diameter = 1;
    int separator = 0;
    // Character height and width of the text size indexes 0 to 3.
    double char_height[4] = {2.5, 3.5, 5, 7}, char_width[4] = {2, 2.5, 3.5, 5};
    // The text fonts of the character sets 1 to 4, four characters each
    // (byte 152, 16 bytes); none when empty.
    std::string fonts;
};
tmw_sub_record tmw_dim_standards_sub(const tmw_dim_standards &s, int form);

#endif
