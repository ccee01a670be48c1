// The texts of a product definition's note (product_def_text.h).
#include "nx_read/pmi/product_def_text.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "nx_read/pmi/pmi_text_lines.h"
#include "nx_read/stroking/ug_text_controls.h"

#include <cstdlib>
#include <cstring>

namespace {

// The block being filled and the character size of its lines.
struct note_text {
    Gco_char_block2 *block = nullptr;
    double size = 3.5;
};

// The character size read and the block appended; false without a record
// or data, or without memory.
bool open_note(dimension2 *record, const UF_PD_product_attribute_t *data, note_text *note)
{
    if (record == nullptr || data == nullptr)
        return false;
    note->size = pmi_character_size();
    note->block = append_pmi_text_block(record);
    if (note->block == nullptr)
        progress_error("ERROR : no memory for the text of a product definition note\n");
    return note->block != nullptr;
}

// The next line of the block: nstxt lines, nlines the last one's number.
void add_line(note_text *note, const std::string &line)
{
    dim2_subtext *sub = append_pmi_subtext(note->block);
    if (sub == nullptr || set_pmi_subtext_line(sub, note->block->nstxt, line, note->size) != 0) {
        progress_error("ERROR : no memory for line '%s' of a product definition note\n", line.c_str());
        return;
    }
    note->block->nlines = note->block->nstxt;
}

const char *title_of(const UF_PD_titled_strings_t &item)
{
    return item.title ? item.title : "";
}

bool used(const char *string)
{
    return string != nullptr && *string != '\0';
}

void log_item(int position, const UF_PD_titled_strings_t &item)
{
    progress_debug("INFO :      Attr value dat %d title = '%s'\n", position, title_of(item));
}

void log_skip(const char *string, int position)
{
    progress_debug("INFO : skipping attr string '%s' at pos %d\n", string, position);
}

// A single line joined from the strings, logged with the count kept while
// joining.
void add_joined_line(note_text *note, const std::string &line, bool met, int count)
{
    if (!met)
        return;
    progress_debug("INFO : Adding str '%s' to dimension2\n", line.c_str());
    if ((int)line.size() != count)
        progress_debug("INFO : (Mis-match) len = %d, attr_str_len = %d\n", (int)line.size(), count);
    add_line(note, line);
}

// One line per used string at the positions first..last (every position
// for last -1), the others skipped.
int add_lines_at(dimension2 *record, const UF_PD_product_attribute_t *data, int first, int last)
{
    note_text note;
    if (!open_note(record, data, &note))
        return 0;
    for (int i = 0; i < data->num_value_dats; i++) {
        const UF_PD_titled_strings_t &item = data->value_dats[i];
        log_item(i, item);
        for (int s = 0; s < item.num_strings; s++) {
            const char *string = item.strings[s];
            if (!used(string))
                continue;
            if (i >= first && (last < 0 || i <= last))
                add_line(&note, string);
            else
                log_skip(string, i);
        }
    }
    return 0;
}

// Material and process specifications.
int add_specification_text(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    note_text note;
    if (!open_note(record, data, &note))
        return 0;
    std::string first;
    bool met = false;
    int count = 0;
    for (int i = 0; i < data->num_value_dats && i < 2; i++) {
        const UF_PD_titled_strings_t &item = data->value_dats[i];
        log_item(i, item);
        for (int s = 0; s < item.num_strings; s++) {
            const char *string = item.strings[s];
            if (!used(string))
                continue;
            met = true;
            first += i == 0 ? std::string(string) : std::string(" (") + string + ")";
            count += (int)std::strlen(string) + (i == 0 ? 0 : 3);
        }
    }
    add_joined_line(&note, first, met, count);
    for (int i = data->num_value_dats < 2 ? 0 : 2; i < data->num_value_dats; i++) {
        const UF_PD_titled_strings_t &item = data->value_dats[i];
        log_item(i, item);
        for (int s = 0; s < item.num_strings; s++) {
            const char *string = item.strings[s];
            if (!used(string))
                continue;
            if (i == 2 || i == 3)
                add_line(&note, string);
            else
                log_skip(string, i);
        }
    }
    return 0;
}

// Export control, government security and company proprietary notes.
int add_security_text(dimension2 *record, const UF_PD_product_attribute_t *data, std::string *notice)
{
    note_text note;
    if (!open_note(record, data, &note))
        return 0;
    std::string line, handed;
    bool met = false;
    int count = 0;
    for (int i = 0; i < data->num_value_dats && i < 2; i++) {
        const UF_PD_titled_strings_t &item = data->value_dats[i];
        progress_debug("INFO : attr_title [%d] = '%s'\n", i, title_of(item));
        for (int s = 0; s < item.num_strings; s++) {
            const char *string = item.strings[s];
            if (!used(string))
                continue;
            progress_debug("INFO : attr_data.value_dats[%d].dat.strings[%d] = '%s'\n", i, s, string);
            count = (int)std::strlen(string);
            if (i == 0) {
                line += string;
                met = true;
            } else {
                progress_debug("INFO : skipping attr title '%s' string '%s' at pos %d\n", title_of(item), string, i);
                handed += std::string("\n") + string;
            }
        }
    }
    add_joined_line(&note, line, met, count);
    if (notice != nullptr)
        *notice = handed;
    return 0;
}

}  // namespace

int add_product_def_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data, int type,
                                 std::string *notice)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin add_product_def_text_to_dim2\n");
    switch (type) {
    case PD_ENTERPRISE_IDENTIFICATION:
        add_enterprise_identification_text_to_dim2(record, data);
        break;
    case PD_PART_IDENTIFICATION:
        add_part_identification_text_to_dim2(record, data);
        break;
    case PD_MATERIAL_SPECIFICATION:
        add_material_specification_text_to_dim2(record, data);
        break;
    case PD_PROCESS_SPECIFICATION:
        add_process_specification_text_to_dim2(record, data);
        break;
    case PD_GENERAL_NOTE:
        add_general_note_text_to_dim2(record, data);
        break;
    case PD_SPECIFIC_NOTE:
        add_specific_note_text_to_dim2(record, data);
        break;
    case PD_BALLOON_NOTE:
        add_balloon_note_text_to_dim2(record, data);
        break;
    case PD_LOCATOR_DESIGNATOR:
        add_locator_designator_text_to_dim2(record, data);
        break;
    case PD_EXPORT_CONTROL:
        add_export_control_text_to_dim2(record, data, notice);
        break;
    case PD_GOVERNMENT_SECURITY_INFORMATION:
        add_government_security_text_to_dim2(record, data, notice);
        break;
    case PD_COMPANY_PROPRIETARY_INFORMATION:
        add_company_proprietary_text_to_dim2(record, data, notice);
        break;
    default:
        add_generic_attr_text_to_dim2(record, data);
        break;
    }
    if (translator_options.dev_debug)
        progress_debug("DEBG : End add_product_def_text_to_dim2 [0]\n");
    return 0;
}

int add_enterprise_identification_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    return add_lines_at(record, data, 0, 3);
}

int add_part_identification_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    static const char *const before[5] = {"", " (", " ", " ", " - "};
    static const char *const after[5] = {"", ")", ",", "", ""};
    note_text note;
    if (!open_note(record, data, &note))
        return 0;
    std::string line;
    bool met = false;
    int count = 0;
    for (int i = 0; i < data->num_value_dats; i++) {
        const UF_PD_titled_strings_t &item = data->value_dats[i];
        log_item(i, item);
        for (int s = 0; s < item.num_strings; s++) {
            const char *string = item.strings[s];
            if (!used(string))
                continue;
            count += (int)std::strlen(string);
            if (i > 4) {
                log_skip(string, i);
                continue;
            }
            met = true;
            line += std::string(before[i]) + string + after[i];
            count += (int)(std::strlen(before[i]) + std::strlen(after[i]));
        }
    }
    add_joined_line(&note, line, met, count);
    return 0;
}

int add_material_specification_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    return add_specification_text(record, data);
}

int add_process_specification_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    return add_specification_text(record, data);
}

int add_general_note_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    return add_lines_at(record, data, 3, 3);
}

int add_specific_note_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    note_text note;
    if (!open_note(record, data, &note))
        return 0;
    for (int i = 0; i < data->num_value_dats; i++) {
        const UF_PD_titled_strings_t &item = data->value_dats[i];
        log_item(i, item);
        for (int s = 0; s < item.num_strings; s++) {
            const char *string = item.strings[s];
            if (!used(string))
                continue;
            if (i != 3) {
                log_skip(string, i);
                continue;
            }
            std::string line = string;
            if (std::strchr(string, '<') != nullptr && std::strchr(string, '>') != nullptr) {
                const char *lines[1] = {string};
                const char *keys[2] = {"", ""};
                char *literal = nullptr;
                if (parse_ug_text_controls(lines, 1, keys, 0, 2, &literal) == 0 && literal != nullptr)
                    line = literal;
                else
                    progress_warning("WARNING : text controls of note string '%s' not read - kept as written\n",
                                     string);
                std::free(literal);
            }
            if (!line.empty())
                add_line(&note, line);
        }
    }
    return 0;
}

int add_balloon_note_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin add_balloon_note_text_to_dim2\n");
    note_text note;
    if (!open_note(record, data, &note))
        return 0;
    std::string line;
    for (int i = 0; i < data->num_value_dats; i++) {
        const UF_PD_titled_strings_t &item = data->value_dats[i];
        log_item(i, item);
        for (int s = 0; s < item.num_strings; s++) {
            const char *string = item.strings[s];
            if (!used(string) || i < 4)
                continue;
            if (i == 4)
                line += string;
            else
                progress_debug("INFO : Unrecognised attr string '%s' at pos %d\n", string, i);
        }
    }
    dim2_subtext *sub = append_pmi_subtext(note.block);
    if (sub == nullptr) {
        progress_error("ERROR : no memory for the line of a balloon note\n");
    } else if (line.empty()) {
        sub->nline = 0;
    } else {
        progress_debug("INFO :      Pos %d, string = '%s'\n", 4, line.c_str());
        if (set_pmi_subtext_line(sub, 1, line, note.size) != 0)
            progress_error("ERROR : no memory for the line of a balloon note\n");
    }
    note.block->nlines = 1;
    if (translator_options.dev_debug)
        progress_debug("DEBG : End add_balloon_note_text_to_dim2 [0]\n");
    return 0;
}

int add_locator_designator_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    // Position -> line (0 not used) and whether two blanks follow the string.
    static const int line_of[7] = {0, 1, 2, 3, 2, 3, 3};
    static const bool blanks[7] = {false, false, true, true, true, true, false};
    note_text note;
    if (!open_note(record, data, &note))
        return 0;
    std::string lines[3];
    for (int i = 0; i < data->num_value_dats; i++) {
        const UF_PD_titled_strings_t &item = data->value_dats[i];
        progress_info("INFO :      Attr value dat %d title = '%s'\n", i, title_of(item));
        if (i > 6 || line_of[i] == 0)
            continue;
        for (int s = 0; s < item.num_strings; s++) {
            const char *string = item.strings[s];
            if (used(string))
                lines[line_of[i] - 1] += std::string(string) + (blanks[i] ? "  " : "");
        }
    }
    bool any = false;
    for (int k = 0; k < 3; k++) {
        dim2_subtext *sub = append_pmi_subtext(note.block);
        if (sub == nullptr) {
            progress_error("ERROR : no memory for line %d of a locator designator\n", k + 1);
            break;
        }
        if (lines[k].empty())
            continue;
        any = true;
        progress_debug("INFO :      Pos %d, string = '%s'\n", k, lines[k].c_str());
        if (set_pmi_subtext_line(sub, k + 1, lines[k], note.size) != 0)
            progress_error("ERROR : no memory for line %d of a locator designator\n", k + 1);
    }
    note.block->nlines = any ? 3 : 1;
    return 0;
}

int add_export_control_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data, std::string *notice)
{
    return add_security_text(record, data, notice);
}

int add_government_security_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data, std::string *notice)
{
    return add_security_text(record, data, notice);
}

int add_company_proprietary_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data, std::string *notice)
{
    return add_security_text(record, data, notice);
}

int add_generic_attr_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data)
{
    return add_lines_at(record, data, 0, -1);
}
