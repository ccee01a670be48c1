// The appearance of a V4 dimension: units of its value, dual value and its
// format, standard and foreshortening. The decoding gives no values, so
// the value arrays stay empty and the shown value reaches the store as
// text only.
#include "catia4_read/drafting/ann_parameters.h"
#include "catia4_read/drafting/dim_decode.h"
#include "catia4_read/drafting/dim_v4.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Fills the appearance record that the dimension already carries, from named description
// parameters fetched through the decoding table. The first value must exist beforehand, or nothing
// is written. Most settings fall back to a fixed default when their parameter cannot be read, so a
// missing parameter does not stop the rest. Parameter buffers are freed here, while the dual
// format is handed over to the record.
bool debug_at(int level)
{
    return translator_options.debug_level == level;
}

// The caller owns the result, which is null when memory runs out; calloc leaves the fields not set
// here at zero.
dim2_value_format *dual_format(void)
{
    dim2_value_format *f = static_cast<dim2_value_format *>(calloc(1, sizeof(dim2_value_format)));
    if (!f)
        return nullptr;
    f->value_show = 1;
    f->linear_precision = 1;
    f->toler_precision = 1;
    f->fraction_denominator = 1;
    f->angular_precision = 'd';
    f->decimal_separator = '.';
    f->suppress_trailing_zeros = 'n';
    f->tolerance_show = 'n';
    f->tolerance_type = 0;
    f->tolerance_site = 1;
    strcpy(f->units, "MM");
    return f;
}

void set_standard(int model, int jent, dim2_appearance *a)
{
    int kind = ANN_PARAM_TEXT8, one = 1, status = 0;
    char *name = static_cast<char *>(
        cat_dim_decode()->parameter(model, jent, "UNMSTD  ", kind, one, "dimension standard", &status));
    if (status != 0 || !name) {
        // An unreadable parameter gives 0, the same code as ISO.
        a->standard = 0;
        free(name);
        return;
    }
    static const struct {
        const char *name;
        int standard;
    } names[5] = {{"ISO", 0}, {"JIS", 1}, {"ANSI", 2}, {"DIN", 4}, {"ASME", 5}};
    for (const auto &n : names)
        if (strcmp(name, n.name) == 0)
            a->standard = n.standard;
    if (debug_at(10))
        progress_debug("Debug: standard: %s\n", name);
    free(name);
}
}  // namespace

void dr_cat_dim_appearance_v4(int model, int jent, dimension2 *record)
{
    dim2_appearance *a = record->appearance;
    if (!a || !a->first_value)
        return;
    // A units factor within 0.001 of 1 means millimetres; any other factor is labelled as inches.
    if (translator_options.pt_assoc)
        strcpy(a->first_value->units, fabs(translator_options.units_factor - 1.0) < 0.001 ? "MM" : "IN");
    int dual = 0;
    const int has_dual = dim_int_parameter(model, jent, "UFDUAL  ", 1, 0, "dual mode", &dual) == 0;
    // A missing parameter counts as mode 1, no dual value. Modes other than 1 and 2 leave the dual
    // settings untouched.
    if (!has_dual || dual == 1) {
        a->dual_mode_display = 0;
        a->dual_mode_position = 0;
        if (has_dual && debug_at(10))
            progress_debug("Debug: no dual value\n");
    } else if (dual == 2) {
        a->dual_mode_display = 1;
        if (debug_at(10))
            progress_debug("Debug: dual value\n");
        // The old format is released first, so filling the same record again does not leak it.
        free(a->dual_value);
        a->dual_value = dual_format();
        if (!a->dual_value)
            progress_warning("Warning: allocating dual appearance memory\n");
    }
    set_standard(model, jent, a);
    // Value show and value position: the parameter service knows neither,
    // so the format keeps its decimal display.
    int ignored = 0;
    dim_int_parameter(model, jent, "UPRCFA  ", 6, 0, "value show", &ignored);
    dim_int_parameter(model, jent, "SPRLDU  ", 1, 0, "value position", &ignored);
    int folded = 0, text_pos = 0;
    // Without the parameter the flag becomes 1, not 0, unlike the text position below, which falls
    // back to 0.
    a->folded = dim_int_parameter(model, jent, "STRPAR  ", 1, 0, "foreshortened", &folded) == 0 ? folded : 1;
    int kind = ANN_PARAM_REAL, one = 1, status = 0;
    double *b = static_cast<double *>(
        cat_dim_decode()->parameter(model, jent, "SRAPLN  ", kind, one, "foreshortened break position", &status));
    // The break falls back to 0.5 when the parameter is not available.
    a->break_pos = status == 0 && b ? b[0] : 0.5;
    free(b);
    a->text_pos =
        dim_int_parameter(model, jent, "SECRPC  ", 1, 0, "foreshortened text position", &text_pos) == 0 ? text_pos : 0;
}
