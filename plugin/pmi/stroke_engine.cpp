// The stroke engine: the preprocessing pass and the stroking pass over the
// store read in NX, each switched by the read-leg options, and the driver
// that turns every eligible model dimension into its rendered record.
#include "plugin/pmi/stroke_engine.h"

#include "frame/log/error_count.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "plugin/pmi/dim_preprocess.h"
#include "plugin/pmi/dim_stroking.h"
#include "plugin/pmi/stroke_fonts.h"

#include <cstdlib>
#include <string>

int is_dim2_rendered(const dimension2 *dim2)
{
    return dim2 && (dim2->sub_type == DIM2_RENDERED_SUB_TYPE || dim2->sub_type == DIM2_PRESTROKED_SUB_TYPE ||
                    dim2->dim_type == DIM2_KIND_RENDERED_TEXT || dim2->dim_type == DIM2_KIND_RENDERED_DIM);
}

namespace {

bool model_dimension(const gco_data &e)
{
    return e.he_id >= 0 && e.header && e.header->entity_type == DIMENSION2 && e.header->realm == 'm' && e.entity;
}

enum stroker { NOT_STROKED, GENERAL, SURFACE_FINISH };

stroker stroker_of(int dim_type)
{
    if ((dim_type >= DIM2_KIND_LINEAR && dim_type <= DIM2_KIND_ARC_LENGTH) ||
        (dim_type >= DIM2_KIND_ORDINATE && dim_type <= DIM2_KIND_BALLOON) || dim_type == DIM2_KIND_WELD ||
        dim_type == DIM2_KIND_NOA || dim_type == DIM2_KIND_LOCATOR_DESIGNATOR)
        return GENERAL;
    return dim_type == DIM2_KIND_SURFACE_FINISH ? SURFACE_FINISH : NOT_STROKED;
}

// Whether the general stroker has anything of the record to draw: a
// graphic, a framed text, or a sub-text of some height holding a character
// other than a blank. A semantic record the reader made without lettering
// (a datum target's or a size tolerance's, drawn by its display instance)
// and an empty note have none: stroking them would replace their strings
// by a blank text and draw nothing.
bool has_something_to_draw(const dimension2 *d)
{
    if (d->ngraphics > 0)
        return true;
    for (int t = 0; d->text && t < d->ntext; t++) {
        const Gco_char_block2 *b = d->text[t];
        if (!b)
            continue;
        if (b->frame)
            return true;
        for (int j = 0; b->stxt && j < b->nstxt; j++) {
            const dim2_subtext *st = b->stxt[j];
            if (st && st->frame)
                return true;
            if (!st || !(st->params.height > 0.0) || !st->string || !st->string->gco_chars)
                continue;
            for (int i = 0; i < st->string->nchars; i++)
                if (st->string->gco_chars[i] != 0 && st->string->gco_chars[i] != ' ')
                    return true;
        }
    }
    return false;
}

}  // namespace

int prepare_sfinish_texts(gco_block *store)
{
    for (int id = 0; store && id < store->num_ents; id++) {
        const gco_data &e = store->gco_data[id];
        if (!model_dimension(e))
            continue;
        dimension2 *d = static_cast<dimension2 *>(e.entity);
        if (!is_dim2_rendered(d) && d->dim_type == DIM2_KIND_SURFACE_FINISH)
            set_sfinish_tolerance_text(d);
    }
    return 0;
}

int stroke_dim2_entities(gco_block *store)
{
    prepare_sfinish_texts(store);
    const int missing = load_stroke_char_data(store);
    for (int id = 0; id < store->num_ents; id++) {
        gco_data &e = store->gco_data[id];
        if (!model_dimension(e))
            continue;
        dimension2 *d = static_cast<dimension2 *>(e.entity);
        if (!translator_options.stroke_all_pmi && is_dim2_rendered(d))
            continue;
        progress_debug("INFO : Stroking dim2 id %d, type = %d\n", id, d->dim_type);
        const int picture = d->picture_number;
        const stroker s = stroker_of(d->dim_type);
        if (s == NOT_STROKED) {
            d->picture_number = picture;
            progress_info("INFO : Error stroking dim2 id %d\n", id);
            continue;
        }
        if (s == GENERAL && !has_something_to_draw(d)) {
            progress_info("INFO : dim2 id %d has no lettered text or graphics to stroke - left as read\n", id);
            continue;
        }
        const int result =
            s == GENERAL ? stroke_dim2_general(store->gco_data, id) : stroke_dim2_sfinish(store->gco_data, id);
        dimension2 *now = static_cast<dimension2 *>(e.entity);
        now->picture_number = picture;
        if (result == 0) {
            progress_debug("INFO : dim2 id %d stroked\n", id);
            if (g_run_log.progress_debug_enabled)
                print_dimension2(now);
        } else {
            progress_info("INFO : Error stroking dim2 id %d\n", id);
        }
    }
    return missing > 0 ? -1 : 0;
}

int free_stroked_fonts(stroke_font_file_table *files, stroke_font_record **fonts, int32_t *nfonts)
{
    progress_debug("nfontFiles = %d\n", files->count);
    if (files->count > 0) {
        for (int32_t i = 0; i < files->count; i++)
            free(files->paths[i]);
    }
    free(files->paths);
    free(files->font_ids);
    *files = {0, nullptr, nullptr};
    progress_debug("nfonts = %d\n", *nfonts);
    for (int32_t i = 0; *fonts && i < *nfonts; i++)
        free_stroke_font_record(&(*fonts)[i]);
    free(*fonts);
    *fonts = nullptr;
    *nfonts = 0;
    return 0;
}

int stroke_gco_block(gco_block *store)
{
    if (!store) {
        progress_debug("Stroke Engine : Null GCO Block\n");
        return 0;
    }
    progress_debug("INFO : Gco file contains %d entities\n", store->num_ents);
    if (store->num_ents <= 0) {
        progress_debug("Stroke Engine : No entities found\n");
        return 0;
    }
    bool any = false;
    for (int id = 0; id < store->num_ents && !any; id++) {
        const gco_data &e = store->gco_data[id];
        any = e.header && e.header->entity_type == DIMENSION2 && e.header->realm == 'm';
    }
    if (!any)
        return 0;
    if (!translator_options.stroked_font_map) {
        char *path = nullptr;
        if (get_stroked_font_map_file(&path) == 0)
            translator_options.stroked_font_map = path;
    }
    const int fonts_missing = stroke_dim2_entities(store) != 0;
    // Every table of the pass goes with it, whether or not a font loaded.
    free_stroked_fonts(&stroke_font_files, &stroke_font_records, &nstroke_font_records);
    reset_stroke_fonts();
    if (fonts_missing) {
        // The PMI is written, but not all of it drawn: the read leg counts
        // an error so that the run is not summarised as clean.
        progress_error(
            "ERROR : PMI stroking could not load all its stroked fonts - their texts are drawn in the "
            "built-in font without a mapping file, else not at all\n");
        if (translator_options.read_status == 0)
            translator_options.read_status = 1;
    }
    return 1;
}

int run_stroke_engine(gco_block *store, const char *path)
{
    const long errors_before = progress_errors_reported();
    const int debug_before = g_run_log.progress_debug_enabled;
    g_run_log.progress_debug_enabled = translator_options.stroke_debug ? 1 : 0;
    if (translator_options.pp_pmi) {
        preprocess_dim2_block(store);
        if (path && store)
            put_gco_file((std::string(path) + ".pp").c_str(), GCO_DUMP_BINARY, store->gco_data, store->num_ents);
    }
    if (translator_options.stroke_pmi) {
        if (stroke_gco_block(store))
            progress_info("INFO : PMI has been stroked\n");
        if (path && store)
            put_gco_file((std::string(path) + ".stroked").c_str(), GCO_DUMP_BINARY, store->gco_data, store->num_ents);
    }
    g_run_log.progress_debug_enabled = debug_before;
    const int errors = (int)(progress_errors_reported() - errors_before);
    if (errors > 0) {
        progress_error("ERROR : PMI stroking reported %d error line%s - the PMI may not be drawn as NX shows it\n",
                       errors, errors == 1 ? "" : "s");
        if (translator_options.read_status == 0)
            translator_options.read_status = 1;
    }
    return errors;
}
