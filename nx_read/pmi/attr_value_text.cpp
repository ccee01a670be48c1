// The texts of a product attribute's values and the notice text
// (attr_value_text.h).
#include "nx_read/pmi/attr_value_text.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "nx_read/pmi/pmi_text_lines.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Puts attribute values and the notice text into the store's records. Each product attribute value
// becomes a text block of two lines, so a number 2.5 titled "Mass" gives "Number" and "Mass: 2.5".
// Lack of memory for a block ends the loop, while a failed line ends only its own block; the
// return is 0 either way, and errors show in the log. The notice text is handled separately, by
// extending an attribute of an existing entry.
int add_product_attr_values_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    if (record == nullptr || data == nullptr)
        return 0;
    const double size = pmi_character_size();
    for (int i = 0; i < data->num_values; i++) {
        const UF_PD_attribute_value_t &value = data->values[i];
        Gco_char_block2 *block = append_pmi_text_block(record);
        if (block == nullptr) {
            progress_error("ERROR : no memory for the text of attr value %d\n", i);
            return 0;
        }
        const char *kind = "?";
        std::string text;
        switch (value.value_type) {
        case 0:
            kind = "Integer";
            text = std::to_string(value.int_value);
            break;
        case 1:
            kind = "Number";
            text = pmi_number_text(value.num_value);
            break;
        case 2:
            kind = "String";
            break;
        case 3:
            kind = "List";
            break;
        case 4:
            kind = "URL Note";
            break;
        default:
            text = "?????";
            progress_error("ERROR: Unrecognised attr value type %d\n", value.value_type);
            break;
        }
        // The three kinds that carry a string share this step; a null string becomes empty text,
        // so the line still shows the title and colon.
        if (value.value_type >= 2 && value.value_type <= 4)
            text = value.str_value ? value.str_value : "";
        const std::string line = std::string(value.title ? value.title : "") + ": " + text;
        progress_debug("INFO :      Attr value %d type %d value = '%s'\n", i, value.value_type, kind);
        progress_debug("INFO :      Attr value %d type %d value = '%s'\n", i, value.value_type, line.c_str());
        const std::string lines[2] = {kind, line};
        for (int k = 0; k < 2; k++) {
            dim2_subtext *sub = append_pmi_subtext(block);
            if (sub == nullptr || set_pmi_subtext_line(sub, k + 1, lines[k], size) != 0) {
                progress_error("ERROR : no memory for line %d of attr value %d\n", k + 1, i);
                break;
            }
            // The line count is brought up to date after each line that was set, so a block whose
            // second line fails still counts its first.
            block->nlines = block->nstxt;
        }
    }
    return 0;
}

int add_notice_text_attr(gco_data *entries, int id, const char *text)
{
    if (text == nullptr || *text == '\0') {
        progress_debug("INFO : No Copyright text  set!!\n");
        return -1;
    }
    int row = -1;
    // A nonzero result is taken to mean that the entry has no such attribute yet, and it is
    // created with the text alone.
    if (get_attribute_index(entries, id, ATTR_COPYRIGHT_NOTICE_TEXT, &row) != 0)
        return add_text_attribute_k_u(entries, id, ATTR_COPYRIGHT_NOTICE_TEXT, ATTR_COPYRIGHT_NOTICE_NAME, text,
                                      ATTR_KNOWN) == 0
                   ? 0
                   : -1;
    std::string joined = text;
    int n = 1;
    char *current = nullptr;
    // A row whose text cannot be read, or is empty, takes the new text alone.
    if (get_attribute_text_values(entries, id, row, &n, &current) == 0 && current != nullptr && *current != '\0') {
        progress_debug("INFO : Current Copyright text '%s'\n", current);
        // A current text "A" and a new text "B" give "A", an empty line and "B". The join copies
        // the current text, which is why it can be freed next.
        joined = std::string(current) + "\n\n" + text;
    }
    std::free(current);
    // The array borrows the characters of joined, which must stay unchanged until the call below
    // has returned.
    const char *values[1] = {joined.c_str()};
    return set_attribute_text_values(entries, id, row, 1, values) == 0 ? 0 : -1;
}
