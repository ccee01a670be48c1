// The parameter service of V4 annotations: a fixed set of eleven codes
// worked out from the annotation's decoded data; every other code fails,
// and the reader that asked takes its default.
#include "catia4_read/drafting/ann_parameters.h"

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_chain_counts.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/draft_decode/ann_value_readers.h"
#include "catia4_read/file/element_interface_codes.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include <cstring>

namespace {
// The integer and real branches index the buffer as a plain int or double array, so their values
// sit 4 or 8 bytes apart at its front. Whole slots are the step of the text cut alone, which for
// kind 18 clears byte 8 of each.
enum { SLOT_BYTES = 16 };

// The comparison covers eight characters, so a code must carry its padding blanks: "SPTACT" ended
// after six characters does not match "SPTACT  ". Characters after the eighth are ignored.
bool is(const char *code, const char *name)
{
    return strncmp(code, name, 8) == 0;
}

// Code 0, which get_dim_parameter uses when the standard cannot be read, lands on "UNKNOWN". With
// its terminator that is 8 bytes, the longest name here, so each one fits a slot.
const char *standard_name(int code)
{
    static const char *const k_names[] = {"ISO", "ANSI", "DIN", "JIS", "ASME"};
    return code >= 1 && code <= 5 ? k_names[code - 1] : "UNKNOWN";
}

// The positioning codes of a simple text or a text with leader.
struct text_codes {
    // Filled only for the two text types; for the others the fields stay 0 and integer_parameter
    // answers with fixed values instead.
    int position, direction, orientation, writing;
};

// "SMECHA  " and "SMESRE  " of a chamfer; 0 or CAT_ELEMENT_UNREADABLE.
int chamfer_values(int offset, bool per_measure, int count, int *out)
{
    int measure = 0;
    if (get_ann_chamfer_type_catia(offset, &measure) != 0)
        return CAT_ELEMENT_UNREADABLE;
    if (!per_measure) {
        out[0] = measure;
        return 0;
    }
    int lines = 0, symbols = 0;
    if (count_ann_dim_line_components_catia(offset, &lines) != 0 || count_ann_symbols_catia(offset, &symbols) != 0)
        return CAT_ELEMENT_UNREADABLE;
    // Three pairs pass: one symbol with one line gives 1, one symbol with two lines gives 2, two
    // symbols with one line give 3.
    if ((symbols != 1 && symbols != 2) || (lines != 1 && lines != 2) || (symbols == 2 && lines == 2))
        return CAT_ELEMENT_UNREADABLE;
    // The measure counts from 1 and picks the one slot written: measure 2 of count 3, with one
    // symbol and two lines, gives 0, 2, 0. A measure outside the array leaves the zeros and still
    // succeeds.
    if (measure >= 1 && measure <= count)
        out[measure - 1] = symbols == 1 ? lines : 3;
    return 0;
}

int integer_parameter(int offset, int type, const text_codes &text, const char *code, int count, int *out)
{
    const bool text_type = type == ANN_SIMPLE_TEXT || type == ANN_TEXT_LEADER;
    int standard = 1;
    // An unreadable standard does not fail the request; it counts as 1, so "SPTACT  " of a
    // dimension then gives 5.
    if (get_ann_std_catia(offset, &standard) != 0)
        standard = 1;
    if (is(code, "SPTACT  ")) {
        out[0] = text_type ? text.position : standard == ANN_STD_ANSI ? 3 : 5;
    } else if (is(code, "SRFDI6  ")) {
        out[0] = text_type ? text.direction : 0;
    } else if (is(code, "SMODO6  ")) {
        out[0] = text_type ? text.orientation : 5;
    } else if (is(code, "SECRIT  ")) {
        out[0] = text_type ? text.writing : 1;
    } else if (is(code, "UFDUAL  ")) {
        int dual = 0;
        // Only a flag that was read and equals 1 gives 2; a failed read gives 1, not an error.
        out[0] = get_ann_dual_flag_catia(offset, &dual) == 0 && dual == 1 ? 2 : 1;
    } else if (is(code, "SMECHA  ") || is(code, "SMESRE  ")) {
        // Cleared first because chamfer_values sets one slot at most, and because other annotation
        // types succeed with this all-zero answer.
        for (int k = 0; k < count; ++k)
            out[k] = 0;
        if (type == ANN_CHAMFER)
            return chamfer_values(offset, is(code, "SMESRE  "), count, out);
    } else {
        return CAT_ELEMENT_UNREADABLE;
    }
    return 0;
}

int real_parameter(int offset, const char *code, int count, double *out)
{
    if (is(code, "UPACLN  ")) {
        out[0] = 1.4;
        return 0;
    }
    if (!is(code, "SSYLO1  ") && !is(code, "SECHE5  "))
        return CAT_ELEMENT_UNREADABLE;
    // Whatever the symbol reader reports: the values it cannot decode stay 0.
    int c1 = 0, c2 = 0, c3 = 0, k1 = 0, k2 = 0, k3 = 0, si = 0, sc = 0, constant = 0;
    double rc = 0, rd = 0, length = 0, scale = 0;
    get_ann_symbol_size_catia(offset, &c1, &c2, &c3, &k1, &k2, &k3, &si, &sc, &constant, &rc, &rd, &length, &scale);
    if (is(code, "SECHE5  ")) {
        out[0] = scale;
        return 0;
    }
    // With c1 not above 0 only the first value is written; the rest keep what the caller's buffer
    // held, which is zero when util_dim_yrepn allocated it.
    for (int k = 0; k < (c1 > 0 ? count : 1); ++k)
        out[k] = length;
    return 0;
}
}  // namespace

void get_dim_parameter(const int *, const int *element, const char *code, const int *kind, const int *count,
                       void *buffer, int *kind_out, int *status)
{
    *status = 0;
    // Element ids count double words from 1, so element 3 starts at byte 16.
    const int offset = (*element - 1) * 8;
    int type = 0, subtype = 0;
    get_ann_type_catia(offset, &type, &subtype);
    text_codes text = {0, 0, 0, 0};
    if (type == ANN_SIMPLE_TEXT || type == ANN_TEXT_LEADER) {
        double point[3] = {0, 0, 0};
        int codes[3] = {0, 0, 0}, fourth = 0;
        if (get_ann_text_params_catia(offset, type, point, codes, &text.position, &fourth, &text.direction,
                                      &text.orientation, &text.writing) != 0)
            *status = CAT_ELEMENT_UNREADABLE;
    }
    // Checked before the branches, since they write the first value without looking at count.
    if (*count <= 0)
        *status = CAT_ELEMENT_UNREADABLE;
    int r = 0;
    if (*status != 0) {
        // Nothing more to decode: the request has failed.
    } else if (*kind == ANN_PARAM_INT) {
        r = integer_parameter(offset, type, text, code, *count, static_cast<int *>(buffer));
    } else if (*kind == ANN_PARAM_REAL) {
        r = real_parameter(offset, code, *count, static_cast<double *>(buffer));
    } else if (*kind == ANN_PARAM_TEXT8) {
        int standard = 0;
        if (!is(code, "UNMSTD  "))
            r = CAT_ELEMENT_UNREADABLE;
        else if (get_ann_std_catia(offset, &standard) != 0)
            standard = 0;
        // Only the first slot receives the name, whatever count is.
        if (r == 0)
            strcpy(static_cast<char *>(buffer), standard_name(standard));
    }
    if (r != 0)
        *status = r;
    if (*status == 0)
        *kind_out = 2;
}

void *util_dim_yrepn(const int *model, const int *element, const char *code, const int *kind, const int *count,
                     const char *label, int *kind_out, int *status)
{
    *status = 0;
    const bool traced = translator_options.debug_level == 20;
    // At least one slot is requested, so a null result means lack of memory; a count of 0 or less
    // is then refused by get_dim_parameter.
    const size_t slots = *count > 0 ? size_t(*count) : 1;
    unsigned char *buffer = static_cast<unsigned char *>(calloc(slots, SLOT_BYTES));
    if (!buffer) {
        if (traced)
            progress_warning("Warning: mallocing memory in util_dim_yrepn\n");
        *status = CAT_ELEMENT_NO_MEMORY;
        return nullptr;
    }
    get_dim_parameter(model, element, code, kind, count, buffer, kind_out, status);
    if (*status != 0) {
        // Freed here, so the caller owns a buffer only when the result is not null.
        free(buffer);
        if (traced)
            progress_warning("Warning: %d getting %s parameter for %s\n", *status, code, label);
        return nullptr;
    }
    // A text never runs past its own width in its slot.
    if (*kind > 10 && *kind - 10 < SLOT_BYTES)
        for (int k = 0; k < *count; ++k)
            buffer[size_t(k) * SLOT_BYTES + size_t(*kind - 10)] = 0;
    return buffer;
}
