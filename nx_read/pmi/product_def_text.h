// The texts of a product definition's note: the titled strings
// (value_dats) of a product attribute become one text block of the smart
// model instance's dimension2 record, each kind of note joining the
// strings at its fixed positions (a position is an item's index in
// value_dats) into lines its own way. Empty strings are passed over. Every
// line is one sub-text numbered from 1 (height and width the part's
// character size); a line longer than PMI_SUBTEXT_MAX_CHARS is cut with a
// warning (pmi_text_lines.h). Unless told otherwise a block's nstxt is its
// number of lines and nlines the number of its last (0 and 0 for none).
#ifndef QX_NX_READ_PMI_PRODUCT_DEF_TEXT_H
#define QX_NX_READ_PMI_PRODUCT_DEF_TEXT_H

#include "platform/nx_ugopen/uf_pd.h"

#include <string>

struct dimension2;

// Product attribute types of the notes.
enum {
    PD_ENTERPRISE_IDENTIFICATION = 5,
    PD_PART_IDENTIFICATION = 6,
    PD_MATERIAL_SPECIFICATION = 7,
    PD_PROCESS_SPECIFICATION = 8,
    PD_SURFACE_FINISH = 9,
    PD_GENERAL_NOTE = 10,
    PD_SPECIFIC_NOTE = 11,
    PD_BALLOON_NOTE = 12,
    PD_LOCATOR_DESIGNATOR = 13,
    PD_EXPORT_CONTROL = 15,
    PD_GOVERNMENT_SECURITY_INFORMATION = 16,
    PD_COMPANY_PROPRIETARY_INFORMATION = 17
};

// The member of the attribute type (any type not named above goes to the
// generic one). For the types 15, 16 and 17 *notice becomes the text the
// note hands back ("" when its second field is empty); for the others it
// is left as it was. 0.
int add_product_def_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data, int type,
                                 std::string *notice);

// One line per string at positions 0 to 3.
int add_enterprise_identification_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);
// One line "A (B) C, D - E" of the strings at positions 0 to 4.
int add_part_identification_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);
// A first line "A (B)" of positions 0 and 1, then one line per string at
// positions 2 and 3 (from position 0 when there are fewer than two items,
// so those strings are reported as skipped).
int add_material_specification_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);
int add_process_specification_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);
// One line per string at position 3.
int add_general_note_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);
// One line per string at position 3, NX's text controls read into their
// literal (parse_ug_text_controls) when it holds '<' and '>'; an empty
// literal gives no line.
int add_specific_note_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);
// One line, the strings at position 4 joined; always one sub-text (nline 0
// and no characters when the line is empty), nlines 1.
int add_balloon_note_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);
// Three sub-texts, one per line: position 1 to line 1; 2 and 4 to line 2
// and 3 and 5 to line 3, each followed by two blanks; 6 to line 3. A
// filled line k has nline k, an empty one nline 0; nlines 3 when any line
// is filled, else 1.
int add_locator_designator_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);
// The security notes: the strings at position 0 joined make the one line;
// each string at position 1 goes to *notice after a "\n".
int add_export_control_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data, std::string *notice);
int add_government_security_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data,
                                         std::string *notice);
int add_company_proprietary_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data,
                                         std::string *notice);
// One line per string at any position.
int add_generic_attr_text_to_dim2(dimension2 *record, const UF_PD_product_attribute_t *data);

#endif
