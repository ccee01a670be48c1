// Lines and sub texts of annotation texts.
#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/draft_decode/ann_texts.h"
#include "catia4_read/file/element_interface_codes.h"

namespace {}

// Answers questions about the lines, strings and attributes of annotation texts through output
// pointers and a status. The element number in jent becomes an offset by (*jent - 1) * 8, and a
// failing reader is reported as CAT_ELEMENT_UNREADABLE whatever its own code was. The sub text
// count and flags are constants that depend on no input.
void get_ann_text_line_count_catia(const int *, const int *jent, const int *, const int *kind_index, int *count,
                                   int *status)
{
    *count = 0;
    *status = 0;
    const int offset = (*jent - 1) * 8, k = *kind_index;
    if (k < 0 || k > 12)
        *status = CAT_ELEMENT_UNREADABLE;
    if (k == 0) {
        int lines = 0;
        if (get_ann_desc_subkind_catia(offset, &lines) != 0)
            *status = CAT_ELEMENT_UNREADABLE;
        else
            *count = lines;
        return;
    }
    int slots[ANN_SUBTEXT_SLOTS];
    if (get_ann_subtext_kinds_catia(offset, slots) != 0)
        *status = CAT_ELEMENT_UNREADABLE;
    else if (k >= 1 && k <= 10 && slots[k - 1] == 2)
        *count = 1;
}

void get_ann_sub_text_count_catia(const int *, const int *, const int *, const int *, const int *, int *count)
{
    *count = 1;
}

void get_ann_sub_text_flags_catia(const int *, const int *, const int *, int *flag, int *present, int *status)
{
    *flag = 1;
    *present = 1;
    *status = 0;
}

void get_ann_sub_text_string_catia(const int *, const int *jent, const int reference[4], int *count, char *chars,
                                   int *status)
{
    *count = 1;
    *status = 0;
    // For indices 11 and 12 the call succeeds with a count of 1 but leaves chars unwritten.
    if (reference[1] == 11 || reference[1] == 12)
        return;
    if (get_ann_text_string_catia((*jent - 1) * 8, reference[1], reference[2], count, chars) != 0)
        *status = CAT_ELEMENT_UNREADABLE;
}

void get_ann_sub_text_attr_catia(const int *, const int *jent, const int reference[4], ann_text_attr *out, int *status)
{
    *out = ann_text_attr{};
    *status = 0;
    // Indices 11 and 12 succeed with the attributes all cleared.
    if (reference[1] == 11 || reference[1] == 12)
        return;
    if (get_ann_text_attr_catia((*jent - 1) * 8, reference[1], reference[2], out) != 0)
        *status = CAT_ELEMENT_UNREADABLE;
    // Only what the sub text's details carry.
    out->font_id = 0;
    out->length = 0;
    out->anchor = out->alignment = 0;
}
