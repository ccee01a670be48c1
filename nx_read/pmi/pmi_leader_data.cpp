// The leaders of a PMI annotation's builder; see pmi_leader_data.h.
#include "nx_read/pmi/pmi_leader_data.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "nx_read/pmi/pmi_arrowheads.h"
#include "nx_read/stroking/pmi_leaders.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

enum { LEADER_PLAIN = 0, LEADER_ALL_AROUND = 1, LEADER_FLAG = 3, LEADER_NO_STUB = 4, LEADER_DATUM = 5 };
enum { ITEM_EXTENSION = 1, ITEM_RENDERED_TEXT = 12 };
enum { STUB_LEFT = 0, STUB_RIGHT = 1 };
enum { NO_ARROW = 8 };

// The record of the entry when it has a first text block with a first
// sub-text (which every step below reads), else null.
dimension2 *lettered_record(gco_data *entries, int index)
{
    if (!entries || index < 0)
        return nullptr;
    dimension2 *d = static_cast<dimension2 *>(entries[index].entity);
    if (!d || d->ntext < 1 || !d->text || !d->text[0] || d->text[0]->nstxt < 1 || !d->text[0]->stxt ||
        !d->text[0]->stxt[0])
        return nullptr;
    return d;
}

// A model point in the annotation frame of the record's first text block.
void to_annotation_frame(const Gco_char_block2 *t, const double p[3], double local[3])
{
    for (int i = 0; i < 3; i++)
        local[i] = t->orient[0][i] * p[0] + t->orient[1][i] * p[1] + t->orient[2][i] * p[2];
}

// What one leader is made of, from start values to the leader builder.
struct leader_work {
    dimension2 *record = nullptr;
    const Gco_char_block2 *text = nullptr;
    double arrow[3] = {0, 0, 0};
    double attach[3] = {0, 0, 0};
    double local[3] = {0, 0, 0};
    int leader_type = LEADER_PLAIN;
    std::vector<double> jogs;
    double stub_size = 0;
    int stub_side = STUB_LEFT;
    int symbol_type = 1, symbol_sub_type = 1;
    double symbol_size = -1.0;
    bool prefs_read = false;
    double mpr[UF_DRF_MPR_COUNT] = {};
    bool box = false;
    double e[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

// Step 3: the terminator size from the object's drafting preferences.
void read_object_preferences(leader_work &w, int he_id)
{
    if (he_id <= 0)
        return;
    int mpi[UF_DRF_MPI_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    if (UF_DRF_ask_object_preferences((tag_t)he_id, mpi, w.mpr, radius, diameter) == 0) {
        w.prefs_read = true;
        w.symbol_size = w.mpr[5];
    }
}

bool read_box_attribute(leader_work &w, const gco_data &entry)
{
    w.box = get_dim_extents_attr(entry.attributes, w.e) == 1;
    return w.box;
}

// A datum target's box: the square around the last rendered-text arc
// larger than the text height (its circle).
bool datum_target_circle_box(leader_work &w)
{
    const double h = w.text->stxt[0]->params.height;
    for (int i = w.record->ngraphics - 1; i >= 0; i--) {
        const dim2_graphics *g = w.record->graphics ? w.record->graphics[i] : nullptr;
        if (!g || g->type != ITEM_RENDERED_TEXT || g->sub_type != DIM2_ARC)
            continue;
        const dim2_arc &a = g->dim_graphics.dim_arc;
        if (a.radius <= h)
            continue;
        const double x0 = a.origin.x - a.radius, x1 = a.origin.x + a.radius;
        const double y0 = a.origin.y - a.radius, y1 = a.origin.y + a.radius;
        const double box[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
        for (int k = 0; k < 8; k++)
            w.e[k] = box[k];
        w.box = true;
        return true;
    }
    return false;
}

// Step 5: the middle of the box's left edge, or the text origin.
void first_attach_point(leader_work &w)
{
    const double *o = w.text->origin;
    if (w.box && w.record->dim_type != DIM2_KIND_SURFACE_FINISH) {
        w.attach[0] = w.e[0];
        w.attach[1] = (w.e[1] + w.e[7]) / 2;
    } else {
        w.attach[0] = o[0];
        w.attach[1] = o[1];
    }
    w.attach[2] = o[2];
}

void set_stub_side(leader_work &w, bool right)
{
    if (right) {
        if (w.stub_side == STUB_LEFT)
            progress_debug("INFO : StubSide is LEFT but arrow pt to the right of origin - switch to RIGHT\n");
        w.stub_side = STUB_RIGHT;
    } else {
        if (w.stub_side == STUB_RIGHT)
            progress_debug("INFO : StubSide is RIGHT but arrow pt to the left of origin - switch to LEFT\n");
        w.stub_side = STUB_LEFT;
    }
}

// Step 10: the stub line, and a right stub's attach point.
void place_stub(leader_work &w)
{
    progress_debug("INFO : Stub size = %f %s\n", w.stub_size,
                   w.stub_side == STUB_LEFT    ? " from LEFT"
                   : w.stub_side == STUB_RIGHT ? " from RIGHT"
                                               : "");
    if (w.stub_side != STUB_RIGHT || !w.box)
        return;
    if (w.record->dim_type != DIM2_KIND_SURFACE_FINISH) {
        w.attach[0] = w.e[2];
        w.attach[1] = (w.e[3] + w.e[5]) / 2;
    }
    w.attach[2] = w.text->origin[2];
}

// Step 11: NX's terminator type as the leader type.
void decide_leader_type(leader_work &w, int terminator_type, bool datum_target)
{
    const char *name = "?";
    w.leader_type = LEADER_PLAIN;
    switch (terminator_type) {
    case 0:
        name = "Plain";
        break;
    case 1:
        name = "AllAround";
        w.leader_type = LEADER_ALL_AROUND;
        break;
    case 2:
        if (w.record->dim_type == DIM2_KIND_DATUM_TARGET) {
            name = "PlainNoStub";
            w.leader_type = LEADER_NO_STUB;
        } else {
            name = "Plain";
        }
        break;
    case 3:
        name = "FlagType";
        w.leader_type = LEADER_FLAG;
        break;
    case 4:
        if (!datum_target) {
            name = "DatumType";
            w.leader_type = LEADER_DATUM;
        }
        break;
    default:
        break;
    }
    progress_debug("INFO : Leader Type = %d (%s)\n", terminator_type, name);
}

// Step 12: a flag leader leaves the box edge its arrow lies on.
void attach_flag(leader_work &w)
{
    if (w.leader_type != LEADER_FLAG || !w.box)
        return;
    const double x = w.local[0], y = w.local[1];
    if (std::fabs(x - w.e[0]) < 0.01)
        w.attach[0] = w.e[0];
    else if (std::fabs(x - w.e[2]) < 0.01)
        w.attach[0] = w.e[2];
    else if (std::fabs(y - w.e[1]) < 0.01)
        w.attach[1] = w.e[1];
    else if (std::fabs(y - w.e[5]) < 0.01)
        w.attach[1] = w.e[5];
    else
        progress_debug("INFO : Leader flag type but unable to determine orientation\n");
}

// Step 13: a datum leader leaves the middle of the box side facing its
// arrow.
void attach_datum(leader_work &w)
{
    if (w.leader_type != LEADER_DATUM || !w.box)
        return;
    const double x = w.local[0], y = w.local[1];
    const double *e = w.e;
    if (e[0] > x)
        w.attach[0] = e[0], w.attach[1] = (e[1] + e[5]) / 2;
    else if (x > e[2])
        w.attach[0] = e[2], w.attach[1] = (e[3] + e[7]) / 2;
    else if (e[1] > y)
        w.attach[0] = (e[0] + e[2]) / 2, w.attach[1] = e[1];
    else if (y > e[5])
        w.attach[0] = (e[4] + e[6]) / 2, w.attach[1] = e[5];
    else
        progress_debug("INFO : Leader datum type but unable to determine orientation\n");
}

// Step 14: the terminator; a datum target draws its no-arrow kind as a
// cross when it asks for one.
void decide_terminator(leader_work &w, int arrowhead, bool datum_target, bool draw_x)
{
    const char *name = nullptr;
    if (datum_target && arrowhead == NO_ARROW && draw_x) {
        name = "X-Arrow";
        w.symbol_type = 2;
        w.symbol_sub_type = 0;
        if (w.prefs_read)
            w.symbol_size = w.mpr[44];
    } else {
        name = pmi_arrowhead_terminator(arrowhead, PMI_ARROWHEADS_LEADER, &w.symbol_type, &w.symbol_sub_type);
    }
    progress_debug("INFO : Arrow Type = %d (%s)\n", arrowhead, name);
}

// Step 15: the jog points, three doubles each. NX's jog list gives its
// size and its selection objects apart; here a list whose doubles are no
// whole number of points is the one whose two counts differ.
void read_jogs(leader_work &w, const std::vector<double> &jogs)
{
    const int n = (int)((jogs.size() + 2) / 3), complete = (int)(jogs.size() / 3);
    if (n <= 0)
        return;
    if (complete != n) {
        progress_error("ERROR: leader jog count error (%d %d)\n", n, complete);
        return;
    }
    for (int i = 0; i < n; i++) {
        progress_debug("INFO : jog pt (%f %f %f)\n", jogs[3 * i], jogs[3 * i + 1], jogs[3 * i + 2]);
        w.jogs.insert(w.jogs.end(), jogs.begin() + 3 * i, jogs.begin() + 3 * i + 3);
    }
}

// Step 16. The reader holds the entry array, not the store: the leader
// is drawn in the annotation plane (no pcurve entries can be added).
int add_leader(leader_work &w, int index, int *entry_count)
{
    return add_pmi_leader_to_dim2(w.record, w.arrow, w.attach, (int)(w.jogs.size() / 3),
                                  w.jogs.empty() ? nullptr : w.jogs.data(), w.leader_type, w.stub_size, w.stub_side,
                                  w.symbol_type, w.symbol_sub_type, w.symbol_size, nullptr, index, entry_count);
}

void read_leader(const nx_open::pmi_leader &leader, gco_data *entries, int index, int *entry_count, dimension2 *record)
{
    translator_option_state *o = &translator_options;
    leader_work w;
    w.record = record;
    w.text = record->text[0];
    read_object_preferences(w, entries[index].he_id);
    if (o->calc_dim_extents)
        calc_dim2_sim_extents(entries, index);
    read_box_attribute(w, entries[index]);
    const double mid = (w.e[0] + w.e[2]) / 2;
    first_attach_point(w);
    for (int i = 0; i < 3; i++)
        w.arrow[i] = leader.point[i];
    progress_debug("INFO : Arrow location %f %f %f\n", w.arrow[0], w.arrow[1], w.arrow[2]);
    w.stub_size = leader.stub_size;
    w.stub_side = leader.stub_side;
    to_annotation_frame(w.text, w.arrow, w.local);
    if (w.box && o->check_stub)
        set_stub_side(w, w.local[0] > mid);
    place_stub(w);
    decide_leader_type(w, leader.terminator_type, false);
    attach_flag(w);
    attach_datum(w);
    decide_terminator(w, leader.arrowhead, false, false);
    read_jogs(w, leader.jogs);
    add_leader(w, index, entry_count);
    add_datum_symbol_line((tag_t)entries[index].he_id, index, entries, entry_count);
}

void read_leader3(const nx_open::pmi_leader &leader, gco_data *entries, int index, int *entry_count, dimension2 *record,
                  bool draw_x, double id_symbol_size)
{
    translator_option_state *o = &translator_options;
    leader_work w;
    w.record = record;
    w.text = record->text[0];
    read_object_preferences(w, entries[index].he_id);
    const bool circle = (record->dim_type == DIM2_KIND_BALLOON || record->dim_type == DIM2_KIND_DATUM_TARGET) &&
                        datum_target_circle_box(w);
    if (!circle) {
        read_box_attribute(w, entries[index]);
        if (o->calc_dim_extents) {
            calc_dim2_sim_extents(entries, index);
            read_box_attribute(w, entries[index]);
        }
    }
    first_attach_point(w);
    for (int i = 0; i < 3; i++)
        w.arrow[i] = leader.point[i];
    progress_debug("INFO : Arrow location %f %f %f\n", w.arrow[0], w.arrow[1], w.arrow[2]);
    to_annotation_frame(w.text, w.arrow, w.local);
    w.stub_size = leader.stub_size;
    w.stub_side = leader.stub_side;
    if (w.box)
        set_stub_side(w, w.local[0] > w.e[0]);
    place_stub(w);
    decide_leader_type(w, leader.terminator_type, true);
    attach_flag(w);
    if (w.leader_type != LEADER_NO_STUB) {
        w.stub_size += id_symbol_size / 4;
        progress_debug("INFO : Stub size (adj) = %f \n", w.stub_size);
    }
    decide_terminator(w, leader.arrowhead, true, draw_x);
    read_jogs(w, leader.jogs);
    add_leader(w, index, entry_count);
}

// A record the leader readers cannot place a leader on.
void report_unlettered(const char *reader, int index)
{
    progress_debug("INFO : %s - entry %d has no text block with a sub-text, no leader read\n", reader, index);
}

}  // namespace

int get_pmi_leader_data(const nx_open::pmi_leader &leader, gco_data *entries, int index, int *entry_count)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin get_pmi_leader_data\n");
    dimension2 *record = lettered_record(entries, index);
    if (!record) {
        report_unlettered("get_pmi_leader_data", index);
    } else {
        try {
            read_leader(leader, entries, index, entry_count, record);
        } catch (const nx_open::exception &e) {
            std::printf("ERROR : Exception thown in 'get_pmi_leader_data' for tag %p Message : %s Code : %d\n",
                        (const void *)&leader, e.message.c_str(), e.code);
        } catch (...) {
            std::printf("ERROR : Unknown Exception thown for PMI leader ");
        }
    }
    if (translator_options.dev_debug)
        progress_debug("DEBG : End get_pmi_leader_data [0]\n");
    return 0;
}

int get_pmi_leader_data3(const nx_open::pmi_leader &leader, gco_data *entries, int index, int *entry_count, bool draw_x,
                         double id_symbol_size)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin get_pmi_leader_data3\n");
    progress_debug("INFO : in get_pmi_datum_target_leader_data()\n");
    dimension2 *record = lettered_record(entries, index);
    if (!record) {
        report_unlettered("get_pmi_leader_data3", index);
    } else {
        try {
            read_leader3(leader, entries, index, entry_count, record, draw_x, id_symbol_size);
        } catch (const nx_open::exception &e) {
            std::printf("ERROR : Exception thrown in 'get_pmi_leader_data3' for tag %p Message : %s Code : %d\n",
                        (const void *)&leader, e.message.c_str(), e.code);
        } catch (...) {
            std::printf("ERROR : Unknown Exception thrown for PMI Leader3 ");
        }
    }
    if (translator_options.dev_debug)
        progress_debug("DEBG : End get_pmi_leader_data3 [0]\n");
    return 0;
}

int add_datum_symbol_line(tag_t tag, int index, gco_data *entries, int *)
{
    dimension2 *d = lettered_record(entries, index);
    if (!d || tag == NULL_TAG)
        return 0;
    nx_open::display_part();
    if (!nx_open::pmi_is(tag, nx_open::PMI_DATUM))
        return 0;
    const nx_open::pmi_component_data data = nx_open::pmi_create_component_data(tag);
    if (data.lines.size() < 3)
        return 0;
    double s[3], t[3];
    to_annotation_frame(d->text[0], data.lines[0].start, s);
    to_annotation_frame(d->text[0], data.lines[0].end, t);
    if (s[0] == t[0] && s[1] == t[1])
        return 0;
    dim2_graphics **grown =
        static_cast<dim2_graphics **>(std::realloc(d->graphics, sizeof(dim2_graphics *) * (d->ngraphics + 1)));
    if (!grown) {
        progress_error("ERROR : No memory for the extension line of datum symbol %u\n", (unsigned)tag);
        return 0;
    }
    d->graphics = grown;
    dim2_graphics *g = static_cast<dim2_graphics *>(std::calloc(1, sizeof(dim2_graphics)));
    if (!g) {
        progress_error("ERROR : No memory for the extension line of datum symbol %u\n", (unsigned)tag);
        return 0;
    }
    g->type = ITEM_EXTENSION;
    g->sub_type = DIM2_LINE;
    g->dim_graphics.dim_line.start = {s[0], s[1]};
    g->dim_graphics.dim_line.end = {t[0], t[1]};
    g->visible = 'y';
    g->colour = d->text[0]->stxt[0]->params.colour;
    g->line_font = 1;
    g->line_density = 1;
    g->line_width = -1.0;
    g->nsymbols = 0;
    g->term_symbols = nullptr;
    d->graphics[d->ngraphics++] = g;
    return 0;
}
