// A CATIA V4 axis element as an ESPACE entry: its name (its first 3D text
// or its identifier), origin and axes. The model's default axis system
// "*AXS1" is left out: every model holds it and it carries no design
// intent.
#include "catia4_read/wire/texts_axes.h"

#include "catia4_read/file/element_desc.h"
#include "catia4_read/wire/decode_words.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "gco/records/rec_design.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstring>

namespace {
enum { AXIS_NAME = 81, AXIS_WORDS = 12 };

// The name: 1 from the element's first 3D text, 0 from its identifier,
// -1 when it has neither, CAT_AXIS_SKIPPED for the default axis.
int axis_name(int model, int jent, char name[AXIS_NAME])
{
    name[0] = '\0';
    if (translator_options.use_axis_text_name) {
        unsigned char values[24];
        if (get_cat_text(model, jent, AXIS_NAME, name, values) == 0 && name[0] != '\0')
            return 1;
        name[0] = '\0';
    }
    int length = 0, ier = 0;
    get_ident(&model, &jent, &length, name, &ier);
    if (ier != 0 || length <= 0)
        return -1;
    name[length < AXIS_NAME ? length : AXIS_NAME - 1] = '\0';
    if (strncmp(name, "*AXS1", 5) == 0 && (name[5] == '\0' || name[5] == ' '))
        return CAT_AXIS_SKIPPED;
    return 0;
}

// Cuts trailing blanks; the first character always stays.
void trim_name(char *name)
{
    size_t n = strlen(name);
    while (n > 1 && name[n - 1] == ' ')
        name[--n] = '\0';
}

double squared(const double v[3])
{
    return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
}

void invalid_axes(const double origin[3], const double x[3], const double y[3])
{
    progress_error("Error: Axis data invalid vector definition\n");
    progress_error("Error: Axis origin  %f %f %f\n", origin[0], origin[1], origin[2]);
    progress_error("Error: Axis vectors %f %f %f\n", x[0], x[1], x[2]);
    progress_error("Error: %f %f %f\n", y[0], y[1], y[2]);
}

// A stored Z opposite to X x Y in a component where both are clearly
// non-zero: the axis system is left-handed.
bool left_handed(const double z[3], const double stored[3])
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(z[i]) > 1e-5 && std::fabs(stored[i]) > 1e-5 && std::fabs(z[i] + stored[i]) < 1e-5)
            return true;
    return false;
}

void print_text_name(int jent, const char *name)
{
    progress_info("Info: 3d text catia id %d text ", jent);
    size_t n = strlen(name);
    if (n < 55)
        progress_continue("%s\n", name);
    else if (n < 75)
        progress_continue(" \n     %s\n", name);
    else
        progress_continue(" \n%s\n", name);
}
}  // namespace

int dr_cat_axis(int model, int jent, double *data, int lmat, int lay, int usage, gco_data *entry)
{
    char name[AXIS_NAME];
    const int named = axis_name(model, jent, name);
    if (named < 0 || named == CAT_AXIS_SKIPPED)
        return named;
    trim_name(name);
    if (lmat * 8 <= 88) {
        progress_error("Error: Insufficient data for axis %d\n", lmat * 8);
        return -1;
    }
    double w[AXIS_WORDS];
    forget_cat_refused_value();
    // The origin is a coordinate of the model, bounded as every other.
    const bool finite = cat_desc_doubles(data, 0, AXIS_WORDS, w) && cat_in_bound(w + 9, 3, "coordinate");
    double x[3] = {w[0], w[1], w[2]}, y[3] = {w[3], w[4], w[5]};
    double stored_z[3] = {w[6], w[7], w[8]};
    const double origin[3] = {w[9], w[10], w[11]};
    if (!finite) {
        report_cat_refused_value(jent);
        return -1;
    }
    if (squared(x) < 1e-4 || squared(y) < 1e-4) {
        invalid_axes(origin, x, y);
        return -1;
    }
    util_normalise_vector(x);
    util_normalise_vector(y);
    util_normalise_vector(stored_z);
    double z[3];
    util_cross_product(x, y, z);
    if (left_handed(z, stored_z)) {
        for (double &v : z)
            v = -v;
        // The coordinate-system writer refuses a left-handed system; say so
        // here, where the element is known.
        progress_warning(
            "Warning: axis system catia id %d %s is left-handed - its Z axis is "
            "kept as stored\n",
            jent, name);
    }
    const double scale[3] = {1.0, 1.0, 1.0};
    const double mapping[9] = {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2]};
    espace *rd = create_espace(1800, name, origin, scale, mapping);
    entity_header *header = create_entity_header(HEADER_FIELDS, int(ESPACE), lay, int('m'), int('y'), int('y'), usage);
    if (!rd || !header) {
        if (rd)
            free_espace(&rd);
        if (header)
            free_entity_header(&header);
        progress_error("Error: no memory for axis system catia id %d\n", jent);
        return -1;
    }
    entry->header = header;
    entry->entity = rd;
    if (named == 1)
        print_text_name(jent, name);
    return 0;
}
