// The symbol of a surface finish (surface_finish_symbol.h).
#include "nx_read/pmi/surface_finish_symbol.h"

#include "frame/log/run_log.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <string>

namespace {

// The standard of the word, or -1.
int standard_of_word(const std::string &word)
{
    if (word == "iso")
        return SURFIN_STANDARD_ISO;
    if (word == "ansi")
        return SURFIN_STANDARD_ANSI;
    if (word == "jis")
        return SURFIN_STANDARD_JIS;
    if (word == "din")
        return SURFIN_STANDARD_DIN;
    return -1;
}

// The match is case-sensitive and can be anywhere in the text, so "mrr_all" holds both "mrr" and
// "all".
bool holds(const std::string &text, const char *part)
{
    return text.find(part) != std::string::npos;
}

// The code of a word that holds "mrr" (kind 2) or "mrp" (kind 3).
int removal_code(const std::string &word, const char *marker, int kind)
{
    // With kind 2, "mrr" and "mrr_with_ra" give 12, a word holding "all" gives 22 and one holding
    // "basic" gives 32. "all" is tested first, so it wins when both are present.
    const std::string plain = marker;
    if (word == plain || word == plain + "_with_ra")
        return 10 + kind;
    if (holds(word, "all"))
        return 20 + kind;
    if (holds(word, "basic"))
        return 30 + kind;
    return -1;
}

}  // namespace

// In "xx:iso_surfin_mrr" the colon is at 2 and the next '_' at 6, so the standard word is "iso";
// the rest after the marker is "mrr", which gives 12.
int parse_surface_finish_symbol_name(const char *name, int *standard)
{
    if (name == nullptr)
        return -1;
    const std::string text = name;
    const size_t marker = text.find("_surfin_");
    if (marker == std::string::npos)
        return -1;
    // The standard is stored before the kind is judged, so it can be set even when the result is
    // -1. A name without a colon still gets its kind code.
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        const size_t blank = text.find('_', colon + 1);
        if (blank != std::string::npos) {
            const std::string word = text.substr(colon + 1, blank - colon - 1);
            progress_debug("INFO : Surface Finish Standard '%s'\n", word.c_str());
            const int code = standard_of_word(word);
            if (code >= 0 && standard != nullptr)
                *standard = code;
        }
    }
    // 8 is the length of "_surfin_".
    const std::string kind = text.substr(marker + 8);
    progress_debug("     : parsing roughness string '%s'\n", kind.c_str());
    if (kind == "std")
        return 11;
    if (kind == "all")
        return 21;
    if (kind == "basic")
        return 31;
    if (holds(kind, "mrr"))
        return removal_code(kind, "mrr", 2);
    if (holds(kind, "mrp"))
        return removal_code(kind, "mrp", 3);
    return -1;
}

int util_axis_angle_matrix_deg(const double axis[3], double angle, double matrix[9])
{
    // The result goes through a local matrix so that a failure leaves the caller's untouched.
    double m[9];
    if (util_axis_angle_matrix(angle * 3.14159265 / 180.0, axis, m) != 0)
        return -1;
    for (int i = 0; i < 9; i++)
        matrix[i] = m[i];
    return 0;
}
