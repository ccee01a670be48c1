// The interface routines that the drafts reader asks value by value: the
// counts (none), one value and how it was measured, the display formats of
// the six slots and their names; the tolerancing, tolerance, true value and
// description routines are empty and leave their outputs as the caller had
// them.
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_sub_records.h"
#include "catia4_read/draft_decode/ann_values.h"
#include "catia4_read/file/element_interface_codes.h"
#include "catia4_read/file/font_map.h"

#include <cstring>

namespace {
const int k_no_second_value = 5792;

int offset_of(const int *jent)
{
    return (*jent - 1) * 8;
}

// Precision type (low byte of the half-word at block + 24), factor (high
// byte of the half-word at block + 26) and precision of block k.
int block_precision(const draft_span *s, int k, int *type, int *factor, double *precision)
{
    const int at = ann_value_block_at(s, k);
    if (span_byte(s, at + 25, type) != 0 || span_byte(s, at + 26, factor) != 0 || span_real8(s, at + 8, precision) != 0)
        return SPAN_SHORT;
    return 0;
}

void put_slot(int slot, int type, int factor, double precision, int *types, int *factors, double *precisions)
{
    types[slot] = type;
    factors[slot] = factor;
    precisions[slot] = precision;
}

// The precision data of the blocks into the slots by annotation type; 0 or
// CAT_ELEMENT_UNREADABLE (an unknown type or a short sub-record).
int fill_precision_slots(const draft_span *s, int type, int n, int dual, int *types, int *factors, double *precisions)
{
    // Block k's precision data into a slot; false when it cannot be read.
    auto take = [&](int k, int slot) {
        int pt = 0, f = 0;
        double p = 0;
        if (block_precision(s, k, &pt, &f, &p) != 0)
            return false;
        put_slot(slot, pt, f, p, types, factors, precisions);
        return true;
    };
    bool ok = true;
    switch (type) {
    case ANN_DISTANCE:
    case ANN_LENGTH:
    case ANN_RADIUS:
    case ANN_DIAMETER:
        ok = take(0, 0) && (n != 2 || take(1, 3));
        break;
    case ANN_ANGULAR: {
        // The precision type goes to slot 0, factor and precision to slot 1.
        const int kept = types[1];
        ok = take(0, 1);
        if (ok) {
            types[0] = types[1];
            types[1] = kept;
        }
        ok = ok && (n != 2 || take(1, 4));
        break;
    }
    case ANN_CHAMFER:
        ok = take(0, 0) && (n != 2 || take(1, dual ? 3 : 1)) && (n != 4 || (take(2, 3) && take(3, 4)));
        break;
    default:
        ok = false;
    }
    return ok ? 0 : CAT_ELEMENT_UNREADABLE;
}

// Display format code of block k, or -1 when it cannot be read.
int block_format(const draft_span *s, int k)
{
    int code = -1;
    return span_half(s, ann_value_block_at(s, k) + 20, &code) == 0 ? code : -1;
}
}  // namespace

void get_ann_value_counts_catia(const int *, const int *, int *count1, int *count2, int *values, int *count4,
                                int *parents, int *error)
{
    *count1 = *count2 = *values = *count4 = *parents = 0;
    *error = 1;
}

void get_ann_value_catia(const int *, const int *jent, const int *index, int *measurement, double *value, int *error)
{
    *error = 0;
    draft_span s;
    if (fetch_draft_span(offset_of(jent), 164, &s) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        return;
    }
    int n = 0, block = 0, code = 0;
    double v = 0;
    if (span_byte(&s, 1, measurement) != 0 || span_half(&s, 2, &n) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
    } else if (*index == 2 && n < 2) {
        *error = k_no_second_value;
    } else {
        block = *index == 2 ? 1 : 0;
        const int at = ann_value_block_at(&s, block);
        if (span_real8(&s, at, &v) != 0 || span_half(&s, at + 20, &code) != 0) {
            *error = CAT_ELEMENT_UNREADABLE;
        } else {
            if (code > 5 && code < 14 && code != 10 && code != 11)
                v *= 180 / ANN_PI;
            *value = v;
        }
    }
    free_draft_span(&s);
}

void get_ann_tolerancing_catia(const int *, const int *, const int *, int *) {}

void get_ann_tolerance_catia(const int *, const int *, const int *, void *) {}

void get_ann_true_value_catia(const int *, const int *, const int *, int *) {}

void get_description_sizes_catia(const char *, const int *, int *, int *, int *, int *) {}

void get_description_values_catia(const char *, const int *, double *, int *, char *, int *, int *) {}

void get_frame_description_name_catia(const int *, const int *, char *, int *) {}

void get_ann_display_formats_catia(const int *, const int *jent, const int *, char *names, char *graphism_name,
                                   int *precision_types, int *factors, double *precisions, double *height, int *error)
{
    *error = 0;
    const int offset = offset_of(jent);
    draft_span s160, s165, s164;
    s165.data = s164.data = nullptr;
    s165.length = s164.length = 0;
    if (fetch_draft_span(offset, 160, &s160) != 0 || fetch_draft_span(offset, 165, &s165) != 0 ||
        fetch_draft_span(offset, 164, &s164) != 0) {
        *error = CAT_ELEMENT_UNREADABLE;
        free_draft_span(&s160);
        free_draft_span(&s165);
        free_draft_span(&s164);
        return;
    }
    double base = 0, factor = 0;
    int dual = 0, n = 0, type = 0, graphism = 0;
    if (span_real4(&s165, 8, &base) != 0 || span_real4(&s164, 24, &factor) != 0)
        *error = CAT_ELEMENT_UNREADABLE;
    else
        *height = base * factor;
    if (*error == 0 && get_ann_dual_flag_catia(offset, &dual) != 0)
        *error = CAT_ELEMENT_UNREADABLE;
    if (*error == 0 &&
        (span_half(&s164, 2, &n) != 0 || span_byte(&s160, 4, &type) != 0 || span_half(&s164, 30, &graphism) != 0))
        *error = CAT_ELEMENT_UNREADABLE;
    if (*error == 0) {
        int codes[ANN_FORMAT_SLOTS] = {-1, -1, -1, -1, -1, -1};
        codes[type == ANN_ANGULAR ? 1 : 0] = block_format(&s164, 0);
        if (type != ANN_CHAMFER && n == 2) {
            codes[type == ANN_ANGULAR ? 4 : 3] = block_format(&s164, 1);
        } else if (type == ANN_CHAMFER && n == 2) {
            codes[dual ? 3 : 1] = block_format(&s164, 1);
        } else if (type == ANN_CHAMFER && n == 4) {
            codes[1] = block_format(&s164, 2);
            codes[3] = block_format(&s164, 1);
            codes[4] = block_format(&s164, 3);
        }
        get_display_format_names_catia(&graphism, codes, graphism_name, names);
        static const int k_types[ANN_FORMAT_SLOTS] = {1, 1, 0, 1, 1, 0};
        static const double k_precisions[ANN_FORMAT_SLOTS] = {0.1, 0.1, 0, 0.1, 0.1, 0};
        for (int k = 0; k < ANN_FORMAT_SLOTS; ++k)
            put_slot(k, k_types[k], k_types[k], k_precisions[k], precision_types, factors, precisions);
        *error = fill_precision_slots(&s164, type, n, dual, precision_types, factors, precisions);
    }
    free_draft_span(&s160);
    free_draft_span(&s165);
    free_draft_span(&s164);
}

void get_display_format_names_catia(const int *graphism, const int codes[ANN_FORMAT_SLOTS], char *graphism_name,
                                    char *names)
{
    static const char *const k_names[14] = {"NUM.DIMM", "NUM,DIMM", "NUM.DINC", "NUM.DIMP", "ANS.DIMM",
                                            "NUM.ADMS", "NUM,ADMS", "INC.ADMS", "NUM.ARAD", "DISTMM  ",
                                            "DISTINCH", "ANGLEDEC", "ANGLEDMS", "FEET-INC"};
    char name[ANN_FORMAT_NAME] = {0};
    int style = 0;
    float r1 = 0, r2 = 0, r3 = 0;
    get_font_map_entry(*graphism, FONT_SELECT_NAME, name, &style, &r1, &r2, &r3);
    name[ANN_FORMAT_NAME - 1] = 0;
    memcpy(graphism_name, name, ANN_FORMAT_NAME);
    for (int k = 0; k < ANN_FORMAT_SLOTS; ++k) {
        char *slot = names + ANN_FORMAT_NAME * k;
        memset(slot, 0, ANN_FORMAT_NAME);
        // A code outside the table names nothing, as an unset slot does.
        if (codes[k] >= 1 && codes[k] <= 14)
            memcpy(slot, k_names[codes[k] - 1], 8);
    }
}
