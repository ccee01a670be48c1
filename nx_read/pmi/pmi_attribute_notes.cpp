// The PMI attribute note readers (pmi_attribute_notes.h).
#include "nx_read/pmi/pmi_attribute_notes.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/pmi/pmi_leader_data.h"
#include "nx_read/pmi/coordinate_note.h"
#include "nx_read/pmi/pmi_symbol_graphics.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/nx_codes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Reads PMI attribute notes from NX into the dimension2 entry at the index the caller's count
// holds on entry. RD_pmi_attribute_UG lets choose_pmi_attribute_readers pick a reader from the
// attribute's type, and nearly every reader is a thin wrapper that passes a constant row to
// read_note. That function opens the note's builder, sets lettering and values, adds the leaders,
// closes the builder and then adds graphics or a frame as the row's flags ask. Exceptions end
// there as printed messages. This counter is shared by the builder scopes through
// pmi_count_note_builder and is 0 when opens and closes balance.
int open_builders = 0;

// Single bits, so a row can combine them, as the balloon row does with NOTE_TRACED | NOTE_BALLOON.
// NOTE_NO_CAST leaves out the class test made before the builder is opened.
enum {
    NOTE_PLAIN = 0,
    NOTE_TRACED = 1,  // begin and end lines
    NOTE_SURFACE_FINISH = 2,
    NOTE_BALLOON = 4,
    NOTE_NUMBER = 8,
    NOTE_LOCATOR = 16,
    NOTE_NO_CAST = 32
};

// What sets one note reader apart from another. read_note holds the shared steps and takes the
// differences from this row, so a change of order there reaches all readers built on it.
struct note_member {
    const char *name;
    int cls;
    int flags;
    const char *exception_text;  // before the tag
    const char *unknown_text;
};

// The entry's type is not looked at, so the index has to be that of a dimension2 entry. Null comes
// back for a missing array, a negative index or an entry without an entity.
dimension2 *record_of(gco_data *entries, int index)
{
    if (!entries || index < 0)
        return nullptr;
    gco_data &e = entries[index];
    return static_cast<dimension2 *>(e.entity);
}

int store_colour(const double rgb[3])
{
    return (int)(255.0 * rgb[0]) * 65536 + (int)(255.0 * rgb[1]) * 256 + (int)(255.0 * rgb[2]);
}

// An unset or empty map does not count as "none"; the word itself is matched in any letter case.
bool stroked_font_map_is_none()
{
    const char *m = translator_options.stroked_font_map;
    return m && *m && strcasecmp(m, "none") == 0;
}

// Recolours every subtext but resizes only those whose height is off the style's `size`. With size
// 3.5 and new height 4.2, a subtext of height 5 becomes 4.2 high and wide, and one of 3.5 keeps
// its height.
void letter_texts(dimension2 *record, double size, double new_height, int colour)
{
    // The first block stands for the record: without a subtext in it nothing is lettered, while
    // gaps in later blocks are merely skipped.
    if (!record || record->ntext < 1 || !record->text || !record->text[0] || record->text[0]->nstxt < 1)
        return;
    for (int j = 0; j < record->ntext; j++) {
        Gco_char_block2 *b = record->text[j];
        if (!b)
            continue;
        for (int i = 0; i < b->nstxt; i++) {
            dim2_subtext *s = b->stxt[i];
            if (!s)
                continue;
            if (std::fabs(s->params.height - size) > 0.0001) {
                // Logged for the very first subtext only, so a long note does not fill the log.
                if (j == 0 && i == 0)
                    progress_debug("INFO : adjusting text height from %f to %f\n", s->params.height, new_height);
                s->params.height = new_height;
                s->params.width = new_height;
            }
            s->params.colour = colour;
        }
    }
}

// Acts only on finish kinds 3 to 5 that have an E text and a tolerance; for others the record's
// values stay as they were.
void set_finish_values(dimension2 *record, const nx_open::pmi_annotation_data &d)
{
    if (!record || d.finish < 3 || d.finish > 5 || d.e_text.empty() || d.tolerance_type == 0)
        return;
    double *value = (double *)std::malloc(sizeof(double));
    double *upper = (double *)std::malloc(sizeof(double));
    double *lower = (double *)std::malloc(sizeof(double));
    // All three are allocated before the old arrays are freed, so running out of memory leaves the
    // record's previous values intact.
    if (!value || !upper || !lower) {
        std::free(value);
        std::free(upper);
        std::free(lower);
        progress_error("FATAL ERROR - Out of Memory in MALLOC (get_pmi_surface_finish_data)\n");
        return;
    }
    std::free(record->value);
    std::free(record->upper_tol_value);
    std::free(record->lower_tol_value);
    record->nvals = 1;
    record->value = value;
    record->upper_tol_value = upper;
    record->lower_tol_value = lower;
    value[0] = pmi_finish_e_value(d.e_text.c_str());
    upper[0] = d.upper_tolerance;
    lower[0] = d.lower_tolerance;
    // Without a value format the numbers are still stored; there is just nothing to say how they
    // are shown.
    if (!record->appearance || !record->appearance->first_value)
        return;
    dim2_value_format *f = record->appearance->first_value;
    // Indexed by NX's tolerance type and gives the record's own code: type 1 becomes 5, type 8
    // becomes 1. Index 0 is never used, as a note without tolerance has returned above.
    static const int types[9] = {0, 5, 6, 7, 8, 3, 4, 2, 1};
    f->toler_precision = d.precision;
    f->tolerance_site = 2;
    if (d.tolerance_type >= 1 && d.tolerance_type <= 8) {
        f->value_show = 1;
        f->tolerance_show = 'y';
        f->tolerance_type = types[d.tolerance_type];
    } else {
        // A type outside 1 to 8 has no code in the table. Value and tolerance are marked as not
        // shown, though the numbers stored above remain.
        f->value_show = 0;
        f->tolerance_show = 'n';
        progress_info(
            "INFO : This Tolerance type for Material Modifier surface finish types currently not "
            "supported\n");
    }
}

// Needs a record with exactly one text block that has no frame yet, so a frame already there is
// not replaced or leaked.
void add_balloon_frame(gco_data *entries, int index)
{
    dimension2 *record = record_of(entries, index);
    if (!record || record->ntext != 1 || !record->text[0] || record->text[0]->frame)
        return;
    Gco_char_block2 *b = record->text[0];
    const dim2_subtext *s = b->nstxt > 0 ? b->stxt[0] : nullptr;
    double box[8];
    double size = 0;
    // The stored text box gives the width when there is one. Otherwise it is estimated from the
    // first subtext: height 3.5, 4 characters and spacing 1 give 14, and so a frame of 16.1.
    if (get_dim_extents_attr(entries[index].attributes, box) == 1)
        size = std::fabs(box[0] - box[2]);
    else if (s)
        size = s->params.height * (s->string ? s->string->nchars : 0) * s->params.inter_char_spacing;
    // Zeroed memory, so the fields not set below start as 0 or null.
    dim2_frame *f = (dim2_frame *)std::calloc(1, sizeof(dim2_frame));
    if (!f) {
        progress_error("FATAL ERROR - Out of Memory in MALLOC (get_pmi_balloon_note_data)\n");
        return;
    }
    f->type = 7;
    f->length = f->height = 1.15 * size;
    f->end_size = -1.0;
    f->colour = f->int_colour = s ? s->params.colour : 0;
    f->line_font = 1;
    f->line_density = 1;
    f->line_width = 0.0;
    // From here the block owns the frame.
    b->frame = f;
}

int read_note(const note_member &m, tag_t tag, gco_data *entries, int *count)
{
    // Taken once at the start, because `count` is also handed to the leader reader, which may add
    // entries. The note's record stays the one at this index throughout.
    const int index = count ? *count : -1;
    if ((m.flags & NOTE_TRACED) && translator_options.dev_debug)
        progress_debug("DEBG : Begin %s\n", m.name);
    try {
        tag_t part = nx_open::display_part();
        // Thrown to the handler below, so a wrong class is reported like any failure inside NX and
        // the record is left untouched.
        if (!(m.flags & NOTE_NO_CAST) && !nx_open::pmi_is(tag, m.cls))
            throw nx_open::exception{"the object is not of the note's class", NX_ERR_WRONG_TYPE};
        note_builder_scope scope(nx_open::create_pmi_builder(part, m.cls, tag));
        // A reference into the scope's builder, so it must be used only before scope.close().
        const nx_open::pmi_annotation_data &d = scope.builder.data;
        dimension2 *record = record_of(entries, index);
        if (m.flags & NOTE_SURFACE_FINISH)
            set_finish_values(record, d);
        if (m.flags & NOTE_NUMBER)
            progress_debug("INFO : Number value = %f\n", d.values.empty() ? 0.0 : d.values[0].number);
        // Lettering comes before the balloon frame, which takes its colour, and at need its size,
        // from the first subtext.
        pmi_letter_note_texts(tag, record, (m.flags & NOTE_BALLOON) != 0, nullptr, nullptr);
        const std::vector<nx_open::pmi_leader> leaders = nx_open::pmi_leaders(tag);
        for (size_t j = 0; j < leaders.size(); j++)
            get_pmi_leader_data(leaders[j], entries, index, count);
        scope.close();
        // With stroke_pmi on, the symbol's graphics are not built here.
        if ((m.flags & NOTE_SURFACE_FINISH) && !translator_options.stroke_pmi)
            get_surface_finish_graphics(entries, index);
        // Added after the lettering is final, so the frame fits the text as stored.
        if (m.flags & NOTE_BALLOON)
            add_balloon_frame(entries, index);
        if (m.flags & NOTE_LOCATOR)
            get_locator_designator_graphics(entries, index);
    } catch (const nx_open::exception &e) {
        std::printf("%s for tag %u Message : %s Code : %d\n", m.exception_text, (unsigned)tag, e.message.c_str(),
                    e.code);
    } catch (...) {
        std::printf("%s%u", m.unknown_text, (unsigned)tag);
    }
    // The messages above go to stdout through its buffer; flushing makes them visible at once,
    // even if the run ends abruptly later.
    std::fflush(stdout);
    if ((m.flags & NOTE_TRACED) && translator_options.dev_debug)
        progress_debug("DEBG : End %s [0]\n", m.name);
    // Also returned after an exception: a note that could not be read does not stop the caller,
    // and the printed message is its only trace.
    return 0;
}

// `#fn` turns the reader's name into both the trace name and part of the exception text, so they
// cannot differ from the function. The row is static and constant, hence built once and shared by
// all calls.
#define NOTE_MEMBER(fn, cls, flags, unknown)                                                                      \
    int fn(tag_t tag, gco_data *entries, int *count)                                                              \
    {                                                                                                             \
        static const note_member m = {#fn, nx_open::cls, flags, "ERROR : Exception thown in '" #fn "'", unknown}; \
        return read_note(m, tag, entries, count);                                                                 \
    }

}  // namespace

// Expanded after the unnamed namespace has closed, which gives the readers external linkage
// although the macro is written inside it.
NOTE_MEMBER(get_pmi_surface_finish_data, PMI_SURFACE_FINISH, NOTE_TRACED | NOTE_SURFACE_FINISH,
            "ERROR : Unknown Exception thown for Surface Finish PMI Tag ")
NOTE_MEMBER(get_pmi_balloon_note_data, PMI_BALLOON_NOTE, NOTE_TRACED | NOTE_BALLOON,
            "ERROR : Unknown Exception thown for PMI Tag ")
NOTE_MEMBER(get_pmi_specific_note_data, PMI_SPECIFIC_NOTE, NOTE_PLAIN,
            "ERROR : Unknown Exception thown for Specific Note PMI Tag ")
NOTE_MEMBER(get_pmi_generic_note_data, PMI_GENERAL_NOTE, NOTE_PLAIN,
            "ERROR : Unknown Exception thown for Generic Note PMI Tag ")
NOTE_MEMBER(get_pmi_enterprise_note_data, PMI_ENTERPRISE_IDENTIFICATION, NOTE_PLAIN,
            "ERROR : Unknown Exception thown for Enterprise Note PMI Tag ")
NOTE_MEMBER(get_pmi_part_identification_note_data, PMI_PART_IDENTIFICATION, NOTE_NO_CAST,
            "ERROR : Unknown Exception thown for Part Id Note PMI Tag ")
NOTE_MEMBER(get_pmi_material_specification_note_data, PMI_MATERIAL_SPECIFICATION, NOTE_PLAIN,
            "ERROR : Unknown Exception thown for Material Specification PMI Tag ")
NOTE_MEMBER(get_pmi_process_specification_note_data, PMI_PROCESS_SPECIFICATION, NOTE_PLAIN,
            "ERROR : Unknown Exception thown for Proess Specification PMI Tag ")
NOTE_MEMBER(get_pmi_integer_note_data, PMI_INTEGER, NOTE_PLAIN,
            "ERROR : Unknown Exception thown for Integer Note PMI Tag ")
NOTE_MEMBER(get_pmi_string_note_data, PMI_STRING, NOTE_PLAIN,
            "ERROR : Unknown Exception thown for String Note PMI Tag ")
NOTE_MEMBER(get_pmi_number_note_data, PMI_NUMBER, NOTE_NUMBER,
            "ERROR : Unknown Exception thown for Number Note PMI Tag ")
NOTE_MEMBER(get_pmi_export_control_note_data, PMI_EXPORT_CONTROL, NOTE_PLAIN,
            "ERROR : Unknown Exception thown for Export Control PMI Tag ")
NOTE_MEMBER(get_pmi_company_proprietary_note_data, PMI_COMPANY_PROPRIETARY_INFORMATION, NOTE_PLAIN,
            "ERROR : Unknown Exception thown for PMI Tag ")
NOTE_MEMBER(get_pmi_government_security_note_data, PMI_GOVERNMENT_SECURITY_INFORMATION, NOTE_PLAIN,
            "ERROR : Unknown Exception thown for Govmt Security PMI Tag ")
NOTE_MEMBER(get_pmi_locator_designator_note_data, PMI_LOCATOR_DESIGNATOR, NOTE_TRACED | NOTE_LOCATOR,
            "ERROR : Unknown Exception thown for Locator Designator PMI Tag ")

// The URL note's exception text doubles its opening quote, as NX's does.
int get_pmi_url_note_data(tag_t tag, gco_data *entries, int *count)
{
    static const note_member m = {"get_pmi_url_note_data", nx_open::PMI_URL_NOTE, NOTE_PLAIN,
                                  "ERROR : Exception thown in ''get_pmi_url_note_data'",
                                  "ERROR : Unknown Exception thown for PMI URL Note Tag "};
    return read_note(m, tag, entries, count);
}

// Takes the leading number and ignores what follows: "3.2 max" gives 3.2. Text that starts with no
// number gives 0, and so do "inf" and "nan", which strtod accepts but a stored value must not
// hold.
double pmi_finish_e_value(const char *text)
{
    if (!text)
        return 0.0;
    char *end = nullptr;
    double v = std::strtod(text, &end);
    return end == text || !std::isfinite(v) ? 0.0 : v;
}

int pmi_note_builders_open(void)
{
    return open_builders;
}

// Adds delta as given, without a lower limit, so each opening has to be matched by one closing for
// the count to return to 0.
void pmi_count_note_builder(int delta)
{
    open_builders += delta;
}

// Sets height and colour on the record's texts from the note's style. Either output pointer may be
// null; the outputs are set even when the record is null or has no text.
void pmi_letter_note_texts(tag_t tag, dimension2 *record, bool balloon, int *colour_out, double *size_out)
{
    // The builder's lettering style, as its StyleBuilder gives it.
    const nx_open::pmi_lettering lettering = nx_open::pmi_lettering_style(tag);
    const int colour = store_colour(lettering.color);
    progress_debug("INFO : RGB text colour (%f %f %f), gco_colour = %d)\n", lettering.color[0], lettering.color[1],
                   lettering.color[2], colour);
    double height = lettering.size;
    // A balloon's new height is a fifth larger unless the stroked font map is "none": a style size
    // of 3.5 gives 4.2.
    if (balloon && !stroked_font_map_is_none())
        height = lettering.size * 1.2;
    letter_texts(record, lettering.size, height, colour);
    if (colour_out)
        *colour_out = colour;
    // The style's own size, not the enlarged balloon height.
    if (size_out)
        *size_out = lettering.size;
}

// Fills `readers` from the front and returns how many were set. Status -1 marks missing data, a
// type outside 0 to 17 or a value type without a reader; a type that simply has none gives 0
// readers and status 0.
int choose_pmi_attribute_readers(const UF_PD_product_attribute_t *data, pmi_note_reader readers[2], int *status)
{
    int n = 0;
    *status = 0;
    if (!data) {
        *status = -1;
        return 0;
    }
    const int type = data->attribute_type;
    // Indexed by attribute type. The null places, 0, 1 and 14, are the types whose reader is
    // settled by the type name or the first value instead.
    static const pmi_note_reader by_type[18] = {nullptr,
                                                nullptr,
                                                get_pmi_string_note_data,
                                                get_pmi_integer_note_data,
                                                get_pmi_number_note_data,
                                                get_pmi_enterprise_note_data,
                                                get_pmi_part_identification_note_data,
                                                get_pmi_material_specification_note_data,
                                                get_pmi_process_specification_note_data,
                                                get_pmi_surface_finish_data,
                                                get_pmi_generic_note_data,
                                                get_pmi_specific_note_data,
                                                get_pmi_balloon_note_data,
                                                get_pmi_locator_designator_note_data,
                                                nullptr,
                                                get_pmi_export_control_note_data,
                                                get_pmi_government_security_note_data,
                                                get_pmi_company_proprietary_note_data};
    // Keeps the table lookup below within its 18 places.
    if (type < 0 || type > 17) {
        *status = -1;
        return 0;
    }
    const bool coordinate = (type == 0 || type == 1 || type == 14) && data->type_name &&
                            std::strcmp(data->type_name, "Coordinate Note") == 0;
    // A coordinate note is an object of its own class: a value reader asked of
    // it throws "not of the note's class" and reads nothing, so the
    // coordinate reader alone takes it.
    if (type == 1 && !coordinate) {
        // Only the first value decides. An attribute of type 1 without values gets no reader, and
        // the status stays 0.
        if (data->num_values > 0 && data->values) {
            switch (data->values[0].value_type) {
            case 0:
                readers[n++] = get_pmi_integer_note_data;
                break;
            case 1:
                readers[n++] = get_pmi_number_note_data;
                break;
            case 2:
                readers[n++] = get_pmi_string_note_data;
                break;
            case 4:
                readers[n++] = get_pmi_url_note_data;
                break;
            default:
                *status = -1;
                break;
            }
        }
    } else if (by_type[type]) {
        readers[n++] = by_type[type];
    }
    // The types that can be coordinate notes are null in the table, so this is then the sole
    // reader and the two places in `readers` are never exceeded.
    if (coordinate)
        readers[n++] = get_pmi_coordinate_note_data;
    return n;
}

// With no reader chosen the chooser's status is returned, so null data gives -1; otherwise the
// status of the last reader run replaces it.
int RD_pmi_attribute_UG(tag_t tag, const UF_PD_product_attribute_t *data, gco_data *entries, int *count)
{
    pmi_note_reader readers[2] = {nullptr, nullptr};
    int status = 0;
    const int n = choose_pmi_attribute_readers(data, readers, &status);
    for (int i = 0; i < n; i++)
        status = readers[i](tag, entries, count);
    return status;
}
