// nx_stroke --pmi-texts (nx_stroke_pmi.h).
#include "tools/nx_stroke_pmi.h"

#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "nx_read/pmi/attr_value_text.h"
#include "nx_read/pmi/pmi_text_lines.h"
#include "nx_read/pmi/product_def_text.h"
#include "nx_read/pmi/surface_finish_symbol.h"
#include "nx_read/pmi/surface_finish_text.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_pd.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void print_blocks(const dimension2 *record)
{
    for (int t = 0; t < record->ntext; t++) {
        const Gco_char_block2 *b = record->text[t];
        std::printf("  text block %d: %d lines, %d sub-texts\n", t + 1, b->nlines, b->nstxt);
        // Sub-texts are numbered from 0 here, text blocks from 1. The string behind c_str() is a
        // temporary that lives until the printf call is done.
        for (int k = 0; k < b->nstxt; k++)
            std::printf("   sub-text %d line %d height %g: '%s'\n", k, b->stxt[k]->nline, b->stxt[k]->params.height,
                        pmi_subtext_text(b->stxt[k]).c_str());
    }
}

// The texts of one product attribute, as the smart model instance reader
// chooses its reader: a surface finish by its standard, titled strings by
// the note's kind, plain values two lines each.
void print_attribute(tag_t note, const char *symbol_name, const UF_PD_product_attribute_t &data, gco_data *design)
{
    std::printf(" attribute type %d '%s' (%s): %d values, %d titled strings\n", data.attribute_type,
                data.type_name ? data.type_name : "", data.attribute_name ? data.attribute_name : "", data.num_values,
                data.num_value_dats);
    // Each attribute gets a record of its own, so the blocks printed below come from this
    // attribute alone.
    dimension2 *record = create_dimension2(1);
    if (record == nullptr)
        return;
    if (data.attribute_type == PD_SURFACE_FINISH) {
        // -1 marks the standard as unknown. The symbol name is tried first, and the note itself is
        // asked only when the name leaves the value negative.
        int standard = -1;
        const int symbol = parse_surface_finish_symbol_name(symbol_name, &standard);
        if (standard < 0)
            get_pmi_surface_finish_standard(note, &standard);
        // A negative symbol number is printed as 21. A standard that is still -1 matches neither
        // test below and goes to the general surface finish reader.
        std::printf(" surface finish symbol %d, standard %d\n", symbol < 0 ? 21 : symbol, standard);
        if (standard == SURFIN_STANDARD_JIS)
            add_jis_surface_finish_text_to_dim2(record, &data);
        else if (standard == SURFIN_STANDARD_ANSI)
            add_ansi_surface_finish_text_to_dim2(record, &data);
        else
            add_surface_finish_text_to_dim2(record, &data);
    } else if (data.num_value_dats > 0) {
        // A notice the reader hands back does not go into the printed blocks: it is hung on the
        // design entry, where print_pmi_texts looks for it after the last note.
        std::string notice;
        add_product_def_text_to_dim2(record, &data, data.attribute_type, &notice);
        if (!notice.empty())
            add_notice_text_attr(design, 0, notice.c_str());
    } else {
        add_product_attr_values_to_dim2(record, &data);
    }
    print_blocks(record);
    free_dimension2(&record);
}

int print_note(tag_t note, gco_data *design)
{
    tag_t definition = NULL_TAG;
    // Zeroed first because the definition data is freed on the failure path too, even when the
    // call that fills it was never reached.
    UF_PD_product_definition_t def = {};
    int n = 0;
    tag_t *attributes = nullptr;
    // Each query needs the result of the one before, so the first failure skips the rest and its
    // status is the one printed.
    int status = UF_PD_ask_product_definition_from_instance(note, &definition);
    if (status == 0)
        status = UF_PD_ask_product_definition_data(definition, &def);
    if (status == 0)
        status = UF_PD_ask_product_attributes(definition, &n, &attributes);
    std::printf("PMI note %u\n", (unsigned)note);
    if (status != 0) {
        std::printf(" product definition not read: status %d\n", status);
        UF_PD_free_product_definition_data(&def);
        return 1;
    }
    // A definition without an attribute or a display name gives an empty symbol name instead of a
    // null pointer.
    const std::string symbol_name =
        def.attribute && def.attribute->symbol_display_name ? def.attribute->symbol_display_name : "";
    for (int i = 0; i < n; i++) {
        UF_PD_product_attribute_t data = {};
        // An attribute that cannot be read is reported and passed over; the note still returns 0,
        // since only a failed product definition counts as an error.
        if (UF_PD_ask_product_attribute_data(attributes[i], &data) == 0)
            print_attribute(note, symbol_name.c_str(), data, design);
        else
            std::printf(" attribute %d not read\n", i + 1);
        UF_PD_free_product_attribute_data(&data);
    }
    UF_free(attributes);
    UF_PD_free_product_definition_data(&def);
    return 0;
}

}  // namespace

int print_pmi_texts(tag_t part)
{
    gco_block store;
    init_gco_block(&store, 5);
    // Makes room for one entry: entry 0 stands for the design and collects the notices of all
    // notes.
    if (expand_gco_block(&store, 1) != 0)
        return 1;
    int result = 0;
    tag_t note = NULL_TAG;
    // The cycle starts from the null tag and ends when it comes back. With |= a failed note sets
    // the result to 1 while the notes after it are still printed: 0, 1, 0 gives 1.
    while (UF_OBJ_cycle_objs_in_part(part, UF_smart_model_instance_type, &note) == 0 && note != NULL_TAG)
        result |= print_note(note, store.gco_data);
    char *notice = get_text_attribute_by_code(store.gco_data, 0, ATTR_COPYRIGHT_NOTICE_TEXT);
    if (notice != nullptr)
        std::printf("part notice text: '%s'\n", notice);
    std::free(notice);
    // The attributes are reached through the store's entry, so they have to be released before the
    // store itself.
    if (store.gco_data[0].attributes)
        free_attributes(&store.gco_data[0].attributes);
    free_gco_block(&store);
    return result;
}
