// The selection masks as rows of the option table.
#include "catia4_read/file/masks.h"
#include "frame/run/option_table.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdio>
#include <string>

namespace {
// This rule closes the kind rows and, at level 2, the layer rows as well. Its 73 characters are
// the width that the rows are padded to.
#define MASK_TABLE_RULE "+---------------+--------------------+----------------------------------+\n"

// The row is built in two passes: the label goes into the format first, and %%s survives as the %s
// that takes the state. A label must therefore hold no percent sign, and more than 13 characters
// would push the columns out.
void state_row(const char *label, int mask)
{
    char format[128];
    snprintf(format, sizeof format, "| %-13s | %%s                |                                  |\n", label);
    progress_options(format, mask ? "ON " : "OFF");
}

// Curve or surface forms: one row per accepted form, or the OFF row.
void form_rows(int mask, const char *const labels[3])
{
    // An empty mask still gets one OFF row, under the first label. Otherwise each of the three low
    // bits that is set gives an ON row: mask 5 prints labels[0] and labels[2].
    if (mask == 0) {
        state_row(labels[0], 0);
        return;
    }
    for (int bit = 0; bit < 3; bit++)
        if (mask & (1 << bit))
            state_row(labels[bit], 1);
}
}  // namespace

// The caller passes the masks in; kinds must reach entry 32, while layers is read at level 2
// alone.
void print_mask_rows(const int *kinds, const int *layers, int level)
{
    static const char *const curves[3] = {"Curve", "Bspline curve", "Nurbs curve"};
    static const char *const surfaces[3] = {"Surface", "Bspline surf", "Nurbs surface"};
    static const struct {
        const char *label;
        int entry;
    } rest[] = {{"Face", 7},       {"Solid", 8},       {"Csg", 9},        {"Axis", 10},  {"Brep", 11},
                {"Dpoint", 12},    {"Dline", 13},      {"Dcircle", 14},   {"Daxis", 15}, {"Dellipse", 16},
                {"Dparabola", 17}, {"Dhyperbola", 18}, {"Pipe", 19},      {"Draw", 20},  {"View", 21},
                {"Isol", 22},      {"Dcurve", 23},     {"Dimension", 24}, {"Dtext", 25}, {"Text", 26},
                {"Skin", 27},      {"CST", 28},        {"GPR", 29},       {"STR", 30},   {"COMP_CRV", 31},
                {"GROUP", 32}};

    progress_options("+-Mask-Entity---+-Mask-State---------+----------------------------------+\n");
    state_row("Point", kinds[1]);
    state_row("Line", kinds[2]);
    state_row("Arc", kinds[3]);
    state_row("Conic", kinds[4]);
    form_rows(kinds[ENT_MASK_CURVE], curves);
    state_row("Comp_crv", kinds[31]);
    form_rows(kinds[ENT_MASK_SURFACE], surfaces);
    for (const auto &r : rest)
        state_row(r.label, kinds[r.entry]);
    progress_options(MASK_TABLE_RULE);
    if (level != 2)
        return;
    for (int first = 0; first < LAYER_MASK_COUNT; first += 25) {
        int end = first + 25 < LAYER_MASK_COUNT ? first + 25 : LAYER_MASK_COUNT;
        std::string values;
        for (int k = 0; k < 25 && first + k < LAYER_MASK_COUNT; k++) {
            // A dot before every fifth value splits a row of 25 into groups of five.
            values += (k == 5 || k == 10 || k == 15 || k == 20) ? "." : " ";
            values += std::to_string(layers[first + k]);
        }
        progress_options("| Layer %3d-%3d |%s     |\n", first, end, values.c_str());
    }
    progress_options(MASK_TABLE_RULE);
}

void print_mask_table(void)
{
    // No level test is made here, so the kind rows print even at level 0.
    print_mask_rows(ent_type_mask, layer_sel_mask, translator_options.mask_print_level);
}
