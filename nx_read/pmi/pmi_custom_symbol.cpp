// A PMI custom symbol's geometry by smashing it inside an undo mark; see
// pmi_aid_data.h.
#include "nx_read/pmi/pmi_aid_data.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/store.h"
#include "geometry/kernels/matrix_tolerance.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/core/undo_mark_scope.h"
#include "nx_read/pmi/pmi_leader_data.h"
#include "nx_read/pmi/read_builder_scope.h"
#include "nx_read/stroking/dim2_curve_pcurves.h"
#include "nx_read/stroking/dim2_curves.h"
#include "nx_read/stroking/dim2_segments.h"
#include "nx_read/stroking/pmi_aid_data.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

enum { NX_LINE = 3, NX_ARC = 5, NX_CONIC = 6, NX_DRAFTING_AID = 25, NX_SKETCH = 134 };

int marks_left = 0;

// Counts the marks of the custom-symbol readers while they are held.
struct counted_mark {
    undo_mark_scope mark;
    explicit counted_mark(const char *name) : mark(name) { marks_left += mark.set ? 1 : 0; }
    ~counted_mark() { marks_left -= mark.set ? 1 : 0; }
};

void colour_subtexts(dimension2 *d, int colour)
{
    if (!d || d->ntext < 1 || !d->text || !d->text[0] || d->text[0]->nstxt < 1)
        return;
    for (int j = 0; j < d->ntext; j++) {
        Gco_char_block2 *t = d->text[j];
        for (int i = 0; t && t->stxt && i < t->nstxt; i++)
            if (t->stxt[i])
                t->stxt[i]->params.colour = colour;
    }
}

// A smashed note drawn into the record: in place when its matrix agrees
// with the record's frame (or the option orient_pmi_in_view is off), else
// its new graphics moved by the shift of its origin between the frames.
// A record without a text block takes the model frame.
void add_note(tag_t note, dimension2 *d, bool pcurves)
{
    const int first = d->ngraphics;
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    if (check_uf_status("UF_DRF_ask_object_preferences",
                        UF_DRF_ask_object_preferences(note, mpi, mpr, radius, diameter)) != 0)
        return;
    double A[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (d->ntext > 0 && d->text && d->text[0])
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                A[3 * i + j] = d->text[0]->orient[j][i];
    double O[3] = {0, 0, 0}, M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    UF_DRF_ask_origin(note, O);
    progress_debug("INFO : Custom tag origin - (orig) (%f %f %f)\n", O[0], O[1], O[2]);
    tag_t matrix = NULL_TAG;
    if (UF_CSYS_ask_matrix_of_object(note, &matrix) == 0)
        UF_CSYS_ask_matrix_values(matrix, M);
    progress_debug("INFO : ann (tag %u) matrix :\n", (unsigned)note);
    for (int i = 0; i < 3; i++)
        progress_debug("%f %f %f\n", M[3 * i], M[3 * i + 1], M[3 * i + 2]);
    double Mt[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            Mt[3 * i + j] = M[3 * j + i];
    const bool matches = util_matrix3_equal_tol(A, pcurves ? M : Mt, 0.2) == 1;
    const int mask[4] = {1, 1, 1, 1};
    double value = 0;
    if (matches || !translator_options.orient_pmi_in_view) {
        dr_ug_dim2_ann_data((int)note, 2, d, mask, mpi, mpr, &value);
        return;
    }
    double p[3], delta[3];
    for (int i = 0; i < 3; i++)
        p[i] = Mt[3 * i] * O[0] + Mt[3 * i + 1] * O[1] + Mt[3 * i + 2] * O[2];
    for (int i = 0; i < 3; i++)
        delta[i] = A[3 * i] * p[0] + A[3 * i + 1] * p[1] + A[3 * i + 2] * p[2] - O[i];
    progress_debug("INFO : Org shift %f %f %f\n", delta[0], delta[1], delta[2]);
    dr_ug_dim2_ann_data((int)note, 2, d, mask, mpi, mpr, &value);
    for (int i = first; d->graphics && i < d->ngraphics; i++) {
        dim2_graphics *g = d->graphics[i];
        if (!g)
            continue;
        if (g->sub_type == DIM2_LINE) {
            g->dim_graphics.dim_line.start.x += delta[0];
            g->dim_graphics.dim_line.start.y += delta[1];
            g->dim_graphics.dim_line.end.x += delta[0];
            g->dim_graphics.dim_line.end.y += delta[1];
        } else if (g->sub_type == DIM2_ARC) {
            g->dim_graphics.dim_arc.origin.x += delta[0];
            g->dim_graphics.dim_arc.origin.y += delta[1];
        }
    }
}

// Where the pcurve variant's entries go: the store and its running id.
struct pcurve_target {
    gco_block *store = nullptr;
    int *last = nullptr;
};

void add_smashed_object(int k, tag_t object, dimension2 *d, const pcurve_target *pc)
{
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0)
        return;
    if (pc) {
        progress_debug("INFO : Object %d, tag %u is type, subtype %d, %d\n", k, (unsigned)object, type, subtype);
    } else {
        progress_debug("INFO : Object %d, Tag %u is type, subtype %d %d ", k, (unsigned)object, type, subtype);
        UF_OBJ_disp_props_t props;
        int status = UF_OBJ_ask_display_properties(object, &props);
        if (std::getenv("QXL_DEBUG") != nullptr)
            check_uf_status("UF_OBJ_ask_display_properties", status);
        if (status == 0)
            progress_debug("colour %d", props.color);
        progress_debug("\n");
    }
    switch (type) {
    case NX_LINE:
    case NX_ARC:
    case NX_CONIC:
        if (pc)
            add_curve_pcurves_data_to_dim2(object, d, pc->store, pc->last);
        else if (type == NX_LINE)
            add_line_to_dim2(object, d);
        else if (type == NX_ARC)
            add_arc_to_dim2(object, d);
        else
            progress_debug("INFO : Smash entities type %d not currently supported\n", type);
        break;
    case NX_SKETCH:
        if (pc)
            add_sketch_geoms_to_dim2(object, d, pc->store, pc->last);
        else
            add_sketch_to_dim2(object, d);
        break;
    case NX_DRAFTING_AID:
        add_note(object, d, pc != nullptr);
        break;
    default:
        progress_debug("INFO : Smash entities type %d not currently supported\n", type);
        break;
    }
}

// The smash and the reading of its pieces. The mark, held first, is
// undone last: after the builders are destroyed, on every way out.
void smash_and_read(tag_t tag, dimension2 *d, gco_data *entries, int *cur_id, bool pcurves)
{
    if (!nx_open::pmi_is(tag, nx_open::PMI_CUSTOM_SYMBOL))
        return;
    counted_mark mark(pcurves ? "Smash Custom Symbol" : "Custom");
    const tag_t part = pcurves ? nx_open::work_part() : nx_open::display_part();
    pmi_read_builder symbol(nx_open::create_pmi_builder(part, nx_open::PMI_CUSTOM_SYMBOL, tag));
    const nx_open::pmi_lettering &style = symbol.builder.data.lettering;
    const int colour = pmi_packed_colour(style.color);
    progress_debug("INFO : RGB text colour (%f %f %f), gco_colour = %d)\n", style.color[0], style.color[1],
                   style.color[2], colour);
    colour_subtexts(d, colour);
    pcurve_target target;
    const int entry_id = cur_id ? *cur_id : -1;
    int last = entry_id;
    if (pcurves) {
        target.store = reading_store_of(entries);
        target.last = &last;
        if (!target.store) {
            progress_error("ERROR : custom symbol (tag %u) read without its store: nothing smashed\n", (unsigned)tag);
            return;
        }
        if (entry_id >= 0 && reserve_record_entry(target.store, entry_id) != 0)
            return;
        double e[8];
        if (entry_id >= 0 && get_dim_extents_attr(target.store->gco_data[entry_id].attributes, e) == 1)
            progress_debug("INFO : dim_extents => box length = %f, box_height = %f\n", e[2] - e[0], e[5] - e[1]);
    }
    read_builder_scope<nx_open::smash_custom_symbol_builder> smash(nx_open::create_smash_custom_symbol_builder(part));
    smash.builder.symbols.clear();
    smash.builder.symbols.push_back(tag);
    if (nx_open::validate(smash.builder)) {
        nx_open::commit(smash.builder);
        const std::vector<tag_t> objects = nx_open::get_committed_objects(smash.builder);
        progress_debug("INFO : No of smashed objects = %d\n", (int)objects.size());
        for (size_t k = 0; k < objects.size() && objects[k] != NULL_TAG; k++)
            add_smashed_object((int)k, objects[k], d, pcurves ? &target : nullptr);
    } else {
        progress_error("INFO : Custom symbol (Tag %u) cannot be smashed (invalid)\n", (unsigned)tag);
    }
    if (!pcurves)
        return;
    gco_data *now = target.store->gco_data;
    if (last > entry_id && now[last].header)
        last++;
    if (cur_id)
        *cur_id = last;
    if (entry_id >= 0)
        now[entry_id].entity = d;
    if (target.store->capacity <= target.store->num_ents)
        expand_gco_block(target.store, 1);
    for (size_t i = 0; i < symbol.builder.data.leaders.size(); i++) {
        int count = target.store->num_ents;
        get_pmi_leader_data(symbol.builder.data.leaders[i], target.store->gco_data, entry_id, &count);
    }
}

int read_custom(const char *name, tag_t tag, dimension2 *d, gco_data *entries, int *cur_id, bool pcurves)
{
    const bool dev = translator_options.dev_debug != 0;
    if (dev)
        progress_debug("DEBG : Begin %s\n", name);
    try {
        smash_and_read(tag, d, entries, cur_id, pcurves);
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thrown in 'get_custom_data' for tag %u Message : %s Code : %d\n", (unsigned)tag,
                    e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for Custom PMI Tag %u", (unsigned)tag);
    }
    if (dev)
        progress_debug("DEBG : End %s [0]\n", name);
    return 0;
}

}  // namespace

int pmi_custom_marks_left()
{
    return marks_left;
}

int get_custom_data(tag_t tag, dimension2 *dim2)
{
    return read_custom("get_custom_data", tag, dim2, nullptr, nullptr, false);
}

int get_custom_data_pcurves(tag_t tag, dimension2 *dim2, gco_data *entries, int *cur_id)
{
    return read_custom("get_custom_data_pcurves", tag, dim2, entries, cur_id, true);
}

int get_pmi_custom_data(tag_t tag, dimension2 *dim2, gco_data *entries, int *cur_id)
{
    const bool dev = translator_options.dev_debug != 0;
    if (dev)
        progress_debug("DEBG : Begin get_pmi_custom_data\n");
    const int result = translator_options.pmi_pcurves ? get_custom_data_pcurves(tag, dim2, entries, cur_id)
                                                      : get_custom_data(tag, dim2);
    if (dev)
        progress_debug("DEBG : End get_pmi_custom_data [%d]\n", result);
    return result;
}
