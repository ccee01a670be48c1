// Rules of the writer that need no NX session: angle ranges, object
// names, work layers, paths and the identity placement.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "nx_write/core/curve_writers.h"
#include "nx_write/core/nx_writer.h"
#include "platform/os/math_constants.h"

const double nx_identity_placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

namespace {}

int map_work_layer(int layer, int base_layer, int cycle_layer)
{
    if (layer >= 1 && layer <= 256)
        return layer;
    if (base_layer >= 1 && base_layer <= 256)
        return base_layer;
    if (cycle_layer && layer > 0)
        return (layer - 1) % 256 + 1;  // 257 -> 1, 512 -> 256: never layer 0
    return 256;
}

void join_path_ug(const char *dir, const char *name, char *out, int size)
{
    if (size <= 0)
        return;
    std::string joined = dir ? dir : "";
    if (!joined.empty() && joined.back() != '/')
        joined += '/';
    joined += name ? name : "";
    snprintf(out, (size_t)size, "%s", joined.c_str());
}

namespace {
// The characters an object's name keeps: the letters and digits of ASCII
// (the program keeps the C locale) and five marks; an object's name is
// cleaned for every entity written, so each character is one look-up.
struct name_characters {
    bool kept[256];
};

constexpr name_characters make_name_characters()
{
    name_characters n{};
    for (int c = 0; c < 256; c++) {
        const int lower = c | 0x20;
        n.kept[c] = (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'z') || c == '-' || c == '_' || c == '.' ||
                    c == '#' || c == '/';
    }
    return n;
}

constexpr name_characters k_name_characters = make_name_characters();
}  // namespace

void clean_ug_obj_name(char *name)
{
    if (!name)
        return;
    size_t n = strlen(name);
    size_t end = n;
    while (end > 0 && name[end - 1] == ' ')
        end--;
    if (end == 0)
        return;  // only blanks: left as it is
    size_t start = 0;
    while (start < end && name[start] == ' ')
        start++;
    size_t out = 0;
    for (size_t i = start; i < end && out < 30; i++) {
        const unsigned char c = (unsigned char)name[i];
        name[out++] = k_name_characters.kept[c] ? (char)c : '_';
    }
    name[out] = '\0';
}

namespace {
// Angles beyond this many radians are damage, not whole turns to shed: a
// turn added to 1e17 changes nothing, so no loop would ever end.
const double k_angle_limit = 1e6;

bool angles_in_range(double start, double end)
{
    return std::isfinite(start) && std::isfinite(end) && std::fabs(start) <= k_angle_limit &&
           std::fabs(end) <= k_angle_limit;
}

// Raises a reversed end by whole turns: one step, then at most one more
// for rounding, never a loop over the turns.
void raise_reversed_end(double start, double *end)
{
    if (*end - start < 0.0)
        *end += std::ceil((start - *end) / QX_TWO_PI) * QX_TWO_PI;
    if (*end - start < 0.0)
        *end += QX_TWO_PI;
}
}  // namespace

int normalise_arc_angles(double *start, double *end)
{
    if (!angles_in_range(*start, *end))
        return -1;
    if (std::fabs(*end - *start - QX_TWO_PI) < 1e-4) {
        *start = 0.0;
        *end = QX_TWO_PI;
    }
    if (std::fabs(*end - *start - QX_TWO_PI) > 1000.0) {
        *start = 0.0;
        *end = QX_TWO_PI;
        return 0;
    }
    raise_reversed_end(*start, end);
    if (*end - *start > QX_TWO_PI)
        *end = *start + QX_TWO_PI;
    return 0;
}

int normalise_ellipse_angles(double *start, double *end)
{
    if (!angles_in_range(*start, *end))
        return -1;
    if (std::fabs(*end - *start - QX_TWO_PI) < 1e-4) {
        *start = 0.0;
        *end = QX_TWO_PI;
        return 0;
    }
    // Whole turns, not a remainder: an end of exactly two or four turns
    // stays a full turn instead of collapsing onto the start. The range
    // check above bounds these loops to a few hundred thousand turns.
    for (double *a : {end, start}) {
        if (*a < 0.0)
            *a += std::ceil(-*a / QX_TWO_PI) * QX_TWO_PI;
        while (*a > QX_TWO_PI)
            *a -= QX_TWO_PI;
    }
    raise_reversed_end(*start, end);
    if (*end - *start > QX_TWO_PI)
        *end = *start + QX_TWO_PI;
    return 0;
}

int normalise_hyperbola_angles(double *start, double *end)
{
    if (!(std::fabs(*end - *start) < QX_PI))
        return -1;
    // Angles this far out cannot be shifted by whole turns.
    if (!(std::fabs(*start) < 1e6) || !(std::fabs(*end) < 1e6))
        return -1;
    while (*start <= -QX_PI / 2.0) {
        *start += QX_TWO_PI;
        *end += QX_TWO_PI;
    }
    while (*end >= QX_PI / 2.0) {
        *start -= QX_TWO_PI;
        *end -= QX_TWO_PI;
    }
    return 0;
}
