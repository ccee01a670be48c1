// Sub-part file names of details: a user's name or the generated numbered
// form, with the scale and mirror sense appended where they are not 1.
#include "nx_write/features/detail_parts.h"

#include "frame/log/translator_options.h"
#include "nx_write/drawings/drawing_writer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

const char *detail_path_base(const char *path)
{
    const char *base = path;
    for (const char *p = path; *p; p++)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    return base;
}

namespace {

std::string scale_suffix(double x)
{
    char text[64];
    snprintf(text, sizeof text, "_%.6g", x);
    return text;
}

bool scaled(double x)
{
    return std::fabs(x - 1.0) > 1e-7;
}
}  // namespace

int is_user_detail_name(const char *name)
{
    if (!name || !*name)
        return 0;
    if (name[0] != '#')
        return 1;
    for (const char *p = name + 1; *p; p++)
        if (!isdigit(static_cast<unsigned char>(*p)))
            return 1;
    return 0;
}

void build_detail_part_name_ug(char *out, int out_size, char *candidate, int *numbered, const char *prefix,
                               const char *output_part_name, int entry_index, int use_number, double scale,
                               double factor, int sign, int max_base)
{
    *numbered = 0;
    if (!prefix)
        prefix = "";
    double x = scale * factor * sign;
    std::string name;
    bool numbered_form = use_number != 0 || !candidate;
    if (!numbered_form) {
        const char *last = detail_path_base(candidate);
        // A separator standing first is kept (and cleaned to '_').
        if (last != candidate && last - 1 != candidate)
            memmove(candidate, last, strlen(last) + 1);
        clean_ug_name_keep_blanks(candidate);
        name = std::string(prefix) + candidate;
        if (scaled(x) && !translator_options.keep_detail_name && !translator_options.no_append_scale)
            name += scale_suffix(x);
        numbered_form = static_cast<int>(strlen(detail_path_base(name.c_str()))) > max_base;
    }
    if (numbered_form) {
        *numbered = 1;
        name = std::string(prefix) + std::to_string(entry_index);
        if (scaled(x))
            name += scale_suffix(x);
        int k = static_cast<int>(strlen(detail_path_base(name.c_str()))) - max_base;
        if (k > 0) {
            // The characters just before the end of the output part's own
            // name go; never more than stand before that position.
            size_t pos = output_part_name ? strlen(output_part_name) : 0;
            if (pos > name.size())
                pos = name.size();
            size_t cut = static_cast<size_t>(k) < pos ? static_cast<size_t>(k) : pos;
            name.erase(pos - cut, cut);
        }
    }
    if (out_size > 0) {
        size_t n = name.size() < static_cast<size_t>(out_size - 1) ? name.size() : static_cast<size_t>(out_size - 1);
        memcpy(out, name.data(), n);
        out[n] = '\0';
    }
}
