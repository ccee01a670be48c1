// Test support: the line descriptions of V4 annotation elements. Sub-record
// 161 laid out with its five sections apart (section 1 the doubles D(0..7),
// section 3 the 4-byte reals F(0..47), section 4 the half-words H(0..31),
// section 5 the bytes B(0..63)), and sub-record 163 with the dimension line,
// its secondary and second-group counts, the extension-line origins and the
// leader groups of a text with leader.
#ifndef QX_TESTS_SUPPORT_CAT_MODEL_ANN_LINES_H
#define QX_TESTS_SUPPORT_CAT_MODEL_ANN_LINES_H

#include "tests/support/cat/cat_model_writer.h"

#include <array>
#include <utility>
#include <vector>

// Cells by index; the header half-word 1 (section 2 size) is a1.
struct tmw_ann_cells {
    std::vector<std::pair<int, double>> d, f;
    std::vector<std::pair<int, int>> h, b;
    int a1 = 0;
};
// Sub-record 161 data holding the cells (section 2 is a1 double words).
tmw_bytes tmw_ann_cells_sub(const tmw_ann_cells &c, int form);

// What an annotation's lines are drawn from, in model units and radians.
// The dimension line runs from line1 to line2 (an arc about centre when
// plot is 2); the extension lines start at the measured points origin1 and
// origin2. secondary: the secondary components beyond the main one (even);
// second_group: the size of the second group of (leader) components.
struct tmw_ann_lines {
    int side = 1;
    int plot = 1;
    double line1[2] = {0, 10}, line2[2] = {25.4, 10}, centre[2] = {0, 0};
    double origin1[2] = {0, 0}, origin2[2] = {25.4, 0};
    bool single = false;  // one extension line
    int secondary = 0;
    int second_group = 0;
    double overrun = 2.5;  // second overrun E of the main component
    double thickness = 0.35;
    int colour = 0;
    double gap = 1.5, overshoot = 2.5;  // extension lines
    double ext_thickness = 0.25;
    int ext_colour = 0;
    double stored_length = 0;  // signed stored length of the extension lines
    double secondary_overrun = 0, secondary_length = 4, secondary_angle = 0;
    int secondary_along = 0;  // 1: the secondary component follows the line
    double leader_length = 8, leader_second = 5, leader_angle = 0.5, leader_second_angle = 0;
    int leader_along = 0;  // 1: the second leader component follows the first
    int orientation = 1;   // text orientation code
    int orientation_mode = 0;
    double text_angle = 0;  // explicit text angle (orientation code 5)
    double chain_overrun = 0;
    // The symbol list after the symbol count: position code and size code
    // of each item; empty gives a dimension with two extension lines and
    // two symbols its arrows at point 1 and point 2 (0x101, 0x102).
    std::vector<std::pair<int, int>> symbol_items;
};

// Length in half-words of a symbol list item of that size code (4 for a
// code outside the table; cat_model_ann_frames.cpp).
int tmw_ann_symbol_item_length(int size_code);

// The cells of the line description for the annotation's type, standard,
// link flag and lines (no dual value, frame, category or sub texts).
tmw_ann_cells tmw_ann_line_cells(const tmw_annotation &a, const tmw_ann_lines &l);
// Sub-record 163 of a dimension kind for those lines.
tmw_bytes tmw_ann_line_geometry(const tmw_annotation &a, const tmw_ann_lines &l, int form);
// Replaces sub-records 161 and 163 of an annotation element by these.
void tmw_ann_put_lines(tmw_element &e, const tmw_annotation &a, const tmw_ann_lines &l, int form);
// Sub-record 163 of a text with leader: one leader group per polyline,
// without attribute block, or with thickness and colour when given.
struct tmw_ann_leader {
    std::vector<std::array<double, 2>> points;
    double thickness = 0;  // with an attribute block when above 0
    int colour = 0;
};
tmw_bytes tmw_ann_leader_geometry(const std::vector<tmw_ann_leader> &leaders, int form);

// The text description of a simple text or text with leader: the anchor
// code (1 to 9, its place on the text's box), the line alignment (1 left,
// 3 right, else centred), thickness and colour in sub-record 161, and the
// text layout of sub-record 166: lines[i] the text numbers (from 1, over
// the items of kinds 9 and 15) on line i + 1.
struct tmw_ann_text_layout {
    int anchor = 5;
    int alignment = 2;
    double thickness = 0.25;
    int colour = 0;
    std::vector<std::vector<int>> lines = {{1}};
    // Each line a group of class 40 that holds its one text itself.
    bool class40 = false;
};
// Replaces sub-records 161 and 166 of the annotation element by these.
void tmw_ann_put_text_layout(tmw_element &e, const tmw_annotation &a, const tmw_ann_text_layout &t, int form);

// The annotations whose lines the examples show, on background plane
// `plane` after element `after`: line descriptions for the annotations of
// tmw_add_example_annotations and tmw_add_example_value_annotations (the
// positions they returned, `first` and `shown`), then a distance with a second group of two leader components, a radius
// with a circular extension line, an angle of 40 degrees, a text with a
// three-point leader and a chain of three distances from one origin.
// Returns their positions (second group, radius, angle, text, chain owner).
std::vector<int> tmw_add_example_line_annotations(tmw_model &m, int after, int plane, const std::vector<int> &first,
                                                  const std::vector<int> &shown);

#endif
