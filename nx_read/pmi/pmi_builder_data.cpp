// The PMI builder readers of the drafting-aid readers; see
// nx_read/stroking/pmi_builder_data.h.
#include "nx_read/stroking/pmi_builder_data.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/core/gdt_info.h"
#include "nx_read/pmi/pmi_leader_data.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

int open_builders = 0;

// Holds a builder opened only to be read and destroys it when the reader
// leaves, whichever way: nothing a reader does is committed. A destroy
// that fails is swallowed (the reader is leaving already).
struct builder_scope {
    nx_open::pmi_builder builder;
    explicit builder_scope(const nx_open::pmi_builder &b) : builder(b) { open_builders++; }
    ~builder_scope()
    {
        open_builders--;
        try {
            nx_open::destroy(builder);
        } catch (...) {
        }
    }
    builder_scope(const builder_scope &) = delete;
    builder_scope &operator=(const builder_scope &) = delete;
};

enum reader_kind { READ_LABEL, READ_SYMBOL, READ_FCF, READ_DATUM, READ_USER_DEFINED };

// One row per reader: the class it reads (a label may be a note or a
// label), whether it letters the record, and its exception lines.
struct reader_row {
    reader_kind kind;
    int cls;
    bool lettering;
    const char *exception_text;
    const char *unknown_text;
};

const reader_row READERS[] = {
    {READ_LABEL, nx_open::PMI_NOTE, true, "ERROR : Exception thown in 'get_pmi_label_data' for tag ",
     "ERROR : Unknown Exception thown for Label PMI Tag "},
    {READ_SYMBOL, nx_open::PMI_DATUM_TARGET, true, "ERROR : Exception thown in 'get_pmi_symbol_data' for tag ",
     "ERROR : Unknown Exception thown for Symbol Data PMI Tag "},
    {READ_FCF, nx_open::PMI_FCF, true, "ERROR : Exception thrown in 'get_pmi_fcf_data' for tag ",
     "ERROR : Unknown Exception thrown for FCF PMI Tag "},
    {READ_DATUM, nx_open::PMI_DATUM, true, "ERROR : Exception thown in 'get_pmi_datum_data' for tag ",
     "ERROR : Unknown Exception thown for PMI Tag "},
    {READ_USER_DEFINED, nx_open::PMI_CUSTOM_SYMBOL, false,
     "ERROR : Exception thown in 'get_pmi_user_defined_data' for tag ",
     "ERROR : Unknown Exception thown for User Defined Data PMI Tag "},
};

// The record's leaders as the dimension writer counts them: leader lines
// of some length (1e-6 in x or y) and leader pcurves.
int count_leader_graphics(const dimension2 *d)
{
    int n = 0;
    for (int i = 0; d->graphics && i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (!g || g->type != 2)
            continue;
        if (g->sub_type == DIM2_PCURVE) {
            n++;
        } else if (g->sub_type == DIM2_LINE) {
            const dim2_line &l = g->dim_graphics.dim_line;
            if (std::fabs(l.start.x - l.end.x) >= 1e-6 || std::fabs(l.start.y - l.end.y) >= 1e-6)
                n++;
        }
    }
    return n;
}

// NX's colour components (0 to 1) as the store's packed RGB, each
// component truncated.
int store_colour(const double rgb[3])
{
    const int r = (int)(rgb[0] * 255), g = (int)(rgb[1] * 255), b = (int)(rgb[2] * 255);
    return (r * 256 + g) * 256 + b;
}

// Every sub-text takes the lettering colour, and the general text size
// where its height is more than 1e-4 off it. A record whose first block
// has no sub-text is left as it is.
void set_lettering(dimension2 *d, const nx_open::pmi_lettering &style)
{
    const int colour = store_colour(style.color);
    progress_debug("INFO : RGB text colour (%f %f %f), gco_colour = %d)\n", style.color[0], style.color[1],
                   style.color[2], colour);
    const double size = style.size;
    if (d->ntext < 1 || !d->text || !d->text[0] || d->text[0]->nstxt < 1)
        return;
    for (int j = 0; j < d->ntext; j++) {
        Gco_char_block2 *t = d->text[j];
        for (int i = 0; t && t->stxt && i < t->nstxt; i++) {
            dim2_subtext *s = t->stxt[i];
            if (!s)
                continue;
            if (std::fabs(s->params.height - size) > 0.0001) {
                if (j == 0 && i == 0)
                    progress_debug("INFO : adjusting text height from %f to %f\n", s->params.height, size);
                s->params.height = size;
                s->params.width = size;
            }
            s->params.colour = colour;
        }
    }
}

void read_with_builder(const reader_row &r, tag_t tag, int index, gco_data *entries, int *entry_count, dimension2 *d)
{
    const int n_leaders = count_leader_graphics(d);
    const tag_t part = nx_open::display_part();
    int cls = r.cls;
    if (r.kind == READ_LABEL) {
        // A line weld is a label by its subtype but no simple drafting aid:
        // the note builder has none to open (it threw, and the line went to
        // the console for every weld), and its lettering and leaders are
        // the weld reader's.
        if (nx_open::pmi_is(tag, nx_open::PMI_LINE_WELD)) {
            progress_debug("INFO : PMI line weld %u - lettering and leaders read from its weld builder\n",
                           (unsigned)tag);
            return;
        }
        // A note and a label are both simple drafting aids, read through
        // the note builder; the stand-in's builders take the object's own
        // class.
        if (nx_open::pmi_is(tag, nx_open::PMI_LABEL)) {
            cls = nx_open::PMI_LABEL;
        } else if (!nx_open::pmi_is(tag, nx_open::PMI_NOTE)) {
            // A drafting label is no PMI: it has no builder, and its
            // lettering and leaders are the drafting aid's own.
            progress_debug("INFO : label %u is not PMI - no builder data\n", (unsigned)tag);
            return;
        }
    } else if (!nx_open::pmi_is(tag, cls) || is_gdt_display_text(tag)) {
        // A GD&T display instance's texts show their GD&T object's frame or
        // datum in its lettering: they have no builder data of their own.
        return;
    }
    builder_scope scope(nx_open::create_pmi_builder(part, cls, tag));
    const nx_open::pmi_annotation_data &data = scope.builder.data;
    bool first_line_drawn = false;
    if (r.kind == READ_DATUM) {
        const nx_open::pmi_component_data components = nx_open::pmi_create_component_data(tag);
        double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
        if (!components.lines.empty()) {
            for (int k = 0; k < 3; k++) {
                start[k] = components.lines[0].start[k];
                end[k] = components.lines[0].end[k];
            }
        }
        first_line_drawn = start[0] != end[0] || start[1] != end[1] || start[2] != end[2];
    }
    if (r.lettering)
        set_lettering(d, data.lettering);
    const std::vector<nx_open::pmi_leader> &leaders = data.leaders;
    const bool read = n_leaders <= 0 || (r.kind == READ_DATUM && first_line_drawn) ||
                      (r.kind == READ_SYMBOL && translator_options.pmi_pcurves);
    if (!read) {
        progress_debug("INFO : leader info already created\n");
        return;
    }
    const bool draw_x = data.draw_x;
    const double id_symbol_size = data.id_symbol_size;
    for (size_t k = 0; k < leaders.size(); k++) {
        if (r.kind == READ_SYMBOL)
            get_pmi_leader_data3(leaders[k], entries, index, entry_count, draw_x, id_symbol_size);
        else
            get_pmi_leader_data(leaders[k], entries, index, entry_count);
    }
}

int read_builder(const reader_row &r, tag_t tag, int index, gco_data *entries, int *entry_count)
{
    if (!entries || index < 0 || !entries[index].entity)
        return 0;
    dimension2 *d = static_cast<dimension2 *>(entries[index].entity);
    try {
        read_with_builder(r, tag, index, entries, entry_count, d);
    } catch (const nx_open::exception &e) {
        progress_error("%s%u Message : %s Code : %d\n", r.exception_text, (unsigned)tag, e.message.c_str(), e.code);
    } catch (...) {
        progress_error("%s%u\n", r.unknown_text, (unsigned)tag);
    }
    return 0;
}

}  // namespace

int get_pmi_label_data(tag_t tag, int index, gco_data *entries, int *entry_count)
{
    return read_builder(READERS[READ_LABEL], tag, index, entries, entry_count);
}

int get_pmi_symbol_data(tag_t tag, int index, gco_data *entries, int *entry_count)
{
    return read_builder(READERS[READ_SYMBOL], tag, index, entries, entry_count);
}

int get_pmi_fcf_data(tag_t tag, int index, gco_data *entries, int *entry_count)
{
    return read_builder(READERS[READ_FCF], tag, index, entries, entry_count);
}

int get_pmi_datum_data(tag_t tag, int index, gco_data *entries, int *entry_count)
{
    return read_builder(READERS[READ_DATUM], tag, index, entries, entry_count);
}

int get_pmi_user_defined_data(tag_t tag, int index, gco_data *entries, int *entry_count)
{
    return read_builder(READERS[READ_USER_DEFINED], tag, index, entries, entry_count);
}

int pmi_builder_data_open_builders(void)
{
    return open_builders;
}
