// The PMI attribute notes read through NX Open's builders: one reader per
// note kind opens the kind's builder on the existing note only to read it
// (lettering colour and size, leaders, and per kind the surface finish
// values, the balloon's circle frame, the locator's symbol) and completes
// the dimension2 record of the entry being filled. Every builder is
// destroyed on every path, also after an NX Open exception.
#ifndef QX_NX_READ_PMI_PMI_ATTRIBUTE_NOTES_H
#define QX_NX_READ_PMI_PMI_ATTRIBUTE_NOTES_H

#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_pd.h"

struct dimension2;
struct gco_data;

// A note reader: the note's tag, the entry array and the entry count (the
// record read is that of entry *count, not yet counted). 0 always.
typedef int (*pmi_note_reader)(tag_t tag, gco_data *entries, int *count);

// The readers the product attribute asks for, in the order they run (at
// most two: a reader by the attribute type and the coordinate note reader
// by the type name "Coordinate Note", for the types 0, 1 and 14 only).
// Returns how many; *status is what RD_pmi_attribute_UG answers when none
// runs: 0, or -1 for a type outside 0 to 17 or a type-1 attribute whose
// first value is of another kind than 0, 1, 2 or 4.
int choose_pmi_attribute_readers(const UF_PD_product_attribute_t *data, pmi_note_reader readers[2], int *status);

// Runs the chosen readers on the note `tag`: the status of the last one
// that ran, else that of choose_pmi_attribute_readers.
int RD_pmi_attribute_UG(tag_t tag, const UF_PD_product_attribute_t *data, gco_data *entries, int *count);

int get_pmi_surface_finish_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_balloon_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_specific_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_generic_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_enterprise_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_part_identification_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_material_specification_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_process_specification_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_integer_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_string_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_number_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_url_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_export_control_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_company_proprietary_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_government_security_note_data(tag_t tag, gco_data *entries, int *count);
int get_pmi_locator_designator_note_data(tag_t tag, gco_data *entries, int *count);

// The leading decimal number of a surface finish's E text ("3.2 um" is
// 3.2), 0.0 when it begins with none.
double pmi_finish_e_value(const char *text);

// The note builders open now (made and not yet destroyed): 0 between
// readers.
int pmi_note_builders_open(void);

// For the readers of other files (the coordinate note's): counts a note
// builder made (+1) or destroyed (-1) for pmi_note_builders_open, and
// letters every sub-text of the record as each reader does (the note
// style's general text colour, and its size as height and width where
// they differ by more than 1e-4; 1.2 times it for a balloon), giving the
// store colour and the size when asked. NX Open exceptions are the
// caller's.
void pmi_count_note_builder(int delta);
void pmi_letter_note_texts(tag_t tag, dimension2 *record, bool balloon, int *colour, double *size);

// A note builder opened only to be read: counted while it is open,
// destroyed when the reader leaves (on every path, an NX Open exception
// included), never committed. close() destroys it now; an exception of
// Destroy leaves it counted as closed.
struct note_builder_scope {
    nx_open::pmi_builder builder;
    bool open = true;
    explicit note_builder_scope(const nx_open::pmi_builder &b) : builder(b) { pmi_count_note_builder(1); }
    ~note_builder_scope()
    {
        try {
            close();
        } catch (...) {
        }
    }
    void close()
    {
        if (!open)
            return;
        open = false;
        pmi_count_note_builder(-1);
        nx_open::destroy(builder);
    }
    note_builder_scope(const note_builder_scope &) = delete;
    note_builder_scope &operator=(const note_builder_scope &) = delete;
};

#endif
