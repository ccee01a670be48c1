// The number a created NX dimension shows against its record.
#include "nx_write/dimensions/created_dim_check.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/stroking/dim_text_value.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reads back the texts of a dimension made in NX and compares the number they show with the record
// in two stages. check_created_dim first takes the record's numeric value, rounded and in either
// unit, then the digits of its value text, where a tolerance may explain a difference. The texts
// come from a walk whose whole state sits in the caller's dim_ann_run: start_dim_ann_runs once,
// then next_dim_ann_run until it gives 0.
const int VALUE = 1;
// The character code that ends the nominal value in a record's text; what follows it is not read
// as part of the number.
const int PLUS_MINUS = 132;

// The text of the last text segment of the dimension, commas as points
// ("" when it has none), and the number it shows.
std::string created_text(tag_t dimension, double *number)
{
    // Overwritten by each readable text run of form 1, so the last one decides what is compared.
    std::string last;
    *number = 0;
    // Only the third kind, texts, is asked for.
    const int mask[4] = {0, 0, 1, 0};
    dim_ann_run run;
    start_dim_ann_runs(dimension, &run);
    while (next_dim_ann_run(&run, mask)) {
        if (run.form != 1)
            continue;
        char text[UF_DRF_NOTE_ROW_BUFSIZE] = "";
        if (dim_ann_run_text(&run, text) != 0)
            continue;
        // Number parsing in the C locale stops at a comma: "12,5" would read as 12, while "12.5"
        // reads whole.
        for (char *c = text; *c; c++)
            if (*c == ',')
                *c = '.';
        parse_dim_text_value(text, number);
        last = text;
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - segment at (%f, %f) angle %f: '%s' = %f\n", run.origin[0], run.origin[1],
                           run.radius_angle, text, *number);
    }
    return last;
}

// The part's unit word: "MM", "IN" or none.
const char *part_units()
{
    // For any other factor the empty word switches off the conversion in dim_value_in_part_units.
    const double f = translator_options.units_factor;
    return std::fabs(f - 1) < 1e-5 ? "MM" : units_are_inches(f, 1e-5) ? "IN" : "";
}

}  // namespace

void start_dim_ann_runs(tag_t dimension, dim_ann_run *run)
{
    *run = dim_ann_run{};
    // The cycle left at zero by the reset above is what tells NX to begin a new walk.
    run->annotation = dimension;
}

int next_dim_ann_run(dim_ann_run *run, const int mask[4])
{
    // A dimension holds few runs; the guard ends a walk NX never ends.
    if (run->cycle < 0 || run->cycle > 10000)
        return 0;
    // NX moves the cycle on by itself; a failed call ends the walk just as a cycle back at 0 does.
    if (UF_DRF_ask_ann_data(&run->annotation, mask, &run->cycle, run->data, &run->type, &run->form, &run->segments,
                            run->origin, &run->radius_angle) != 0 ||
        run->cycle == 0) {
        // With 0 left here the next call would start the walk over; -1 makes it stop at the guard
        // above.
        run->cycle = -1;
        return 0;
    }
    return 1;
}

int dim_ann_run_text(const dim_ann_run *run, char text[UF_DRF_NOTE_ROW_BUFSIZE])
{
    int length = 0;
    return uc5574(1, run->data, text, &length);
}

double dim_value_in_part_units(const dimension2 *d, double value)
{
    // Without a value format, or when either unit word is empty, the value passes through
    // unchanged.
    const dim2_value_format *fv = d && d->appearance ? d->appearance->first_value : nullptr;
    const char *unit = part_units();
    if (fv && unit[0] && fv->units[0] && strcmp(unit, fv->units) != 0)
        return strcmp(unit, "IN") == 0 ? value * 25.4 : value / 25.4;
    return value;
}

int check_created_dim(const dimension2 *d, tag_t dimension)
{
    if (!d)
        return 0;
    const dim2_value_format *fv = d->appearance ? d->appearance->first_value : nullptr;
    const bool values = d->nvals > 0 && d->value && fv;
    double r = 0, c = 0;
    if (values) {
        // The value as the record's precision shows it.
        char printed[64];
        // A precision outside 0 to 20 falls back to four decimals.
        const int precision = fv->linear_precision >= 0 && fv->linear_precision <= 20 ? fv->linear_precision : 4;
        // Rounding goes through print and parse: 12.3456 at precision 2 becomes 12.35, the number
        // a dimension of that precision shows.
        snprintf(printed, sizeof printed, "%.*f", precision, d->value[0]);
        r = atof(printed);
        c = dim_value_in_part_units(d, r);
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - Original dim info\n<DIM_INFO> - Dim value = %f\n", d->value[0]);
    }
    double n = 0;
    const std::string created = created_text(dimension, &n);
    // A record without a value format (a V4 annotation's) has no precision
    // to round by and shows no tolerance: its value text alone is compared.
    const bool text_only = !fv && d->nvals > 0 && d->value;
    // With no value in the record there is nothing to compare, and the dimension is accepted.
    if (!values && !text_only)
        return 0;
    if (values) {
        const int p = fv->linear_precision;
        // One step of the last shown decimal for precisions 1 to 3, and 0.0001 for all others, 0
        // included.
        const double t = p == 1 ? 0.1 : p == 2 ? 0.01 : p == 3 ? 0.001 : 1e-4;
        const double v0 = d->value[0];
        // Rejected only when far from every candidate. For 12.3456 at precision 2 and equal units,
        // a shown 12.345 passes, being within 0.01 of 12.35, while 12.4 gives 1.
        if (std::fabs(n - r) > 1e-4 && std::fabs(n - c) > 1e-4 && std::fabs(n - v0) > 1e-4 && std::fabs(n - r) > t &&
            std::fabs(n - c) > t)
            return 1;
    }
    // The record's own value text.
    std::string taken;
    // Ends at the first value block that yields characters.
    for (int b = 0; d->text && b < d->ntext && taken.empty(); b++) {
        const Gco_char_block2 *blk = d->text[b];
        if (!blk || blk->text_type != VALUE)
            continue;
        if (blk->nstxt < 1 || !blk->stxt || !blk->stxt[0])
            return 1;
        const dim2_string *s = blk->stxt[0]->string;
        for (int k = 0; s && s->gco_chars && k < s->nchars; k++) {
            const int ch = s->gco_chars[k];
            // "25", the sign and "0.1" give 25; without the stop the digits would run together as
            // 250.1.
            if (ch == PLUS_MINUS)
                break;
            if ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == ',' || ch == '.')
                taken += ch == ',' ? '.' : (char)ch;
        }
    }
    // A value text without digits or signs leaves nothing more to compare.
    if (taken.empty())
        return 0;
    const double v = atof(taken.c_str());
    double w = atof(created.c_str());
    // atof gives 0 for a text that opens with a letter, so "R12.5" is read again from its first
    // digit. A true zero comes out as 0 again.
    if (std::fabs(w) < 1e-4) {
        const size_t at = created.find_first_of("0123456789.");
        w = at == std::string::npos ? 0 : atof(created.c_str() + at);
    }
    if (nx_writer.debug)
        progress_debug("<DIM_INFO> - Orig dim value text = '%f', created = '%f'\n", v, w);
    if (std::fabs(v - w) <= 1e-4)
        return 0;
    progress_debug("<DIM_INFO> - Possible rounding error - orig dim value (%f) created value (%f)\n", v, w);
    const bool tol = !text_only && d->lower_tol_value && d->upper_tol_value;
    // Both tolerances are added as signed numbers: 10 with -0.1 and 0.2 accepts a created 9.9 or
    // 10.2.
    if (tol && (std::fabs(v + d->lower_tol_value[0] - w) < 1e-4 || std::fabs(v + d->upper_tol_value[0] - w) < 1e-4)) {
        progress_debug("<DIM_INFO> - dim value + tol value match created value\n");
        return 0;
    }
    return -2;
}
