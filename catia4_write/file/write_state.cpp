// The write state of a model: default options, the display defaults they
// give, and the state's life from creation to release.
#include "catia4_write/file/write_state.h"

#include "catia4_write/file/model_file_writer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

void set_default_cat_write_options(cat_write_options *o)
{
    // Zero is the default of every option not set below. An export_header path already held would
    // be lost here, so the options must not own one yet.
    memset(o, 0, sizeof *o);
    // -1 is distinct from an explicit OFF (0) or ON (1).
    o->noshow_axis = -1;
    o->noshow_draft_axis = -1;
    o->use_tag = 1;
    o->surfopt_tolerance = 1e-5;
    o->thickness = 2;
    o->plane_boundary = 1;
    o->surface_boundary = 1;
    o->surface_isoparm_type = 2;
    o->surface_iso_nu = 1;
    o->surface_iso_nv = 1;
    o->face_boundary = 1;
    o->face_isoparm_type = 2;
    o->face_iso_nu = 1;
    o->face_iso_nv = 1;
    o->draw_thickness = 2;
    // Only the presence of the variable counts: set to "0" or to nothing, it still turns the
    // option on.
    o->text_angle = getenv("QX_CATIAV4_USE_TEXT_ANGLE") != nullptr;
}

void cat_progress_direct(const char *format, ...)
{
    // Without a progress file the line is dropped silently.
    FILE *f = g_run_log.progress_file;
    if (!f)
        return;
    va_list ap;
    va_start(ap, format);
    vfprintf(f, format, ap);
    va_end(ap);
    fflush(f);
}

int append_cat_pair(int32_t **table, int *count, int *capacity, int32_t first, int32_t second)
{
    // Room doubles when full: an empty table (null, 0, 0) gets 16 pairs, or 128 bytes, and the
    // 17th pair makes it 32. When realloc fails, the table, count and capacity stay as they were,
    // so the caller still owns a valid table.
    if (*count >= *capacity) {
        int want = *capacity > 0 ? 2 * *capacity : 16;
        int32_t *grown = static_cast<int32_t *>(realloc(*table, size_t(want) * 2 * sizeof(int32_t)));
        if (!grown)
            return 1;
        *table = grown;
        *capacity = want;
    }
    (*table)[2 * *count] = first;
    (*table)[2 * *count + 1] = second;
    *count += 1;
    return 0;
}

namespace {
// Slots not listed keep what they held. Indexes are not checked and must lie below CAT_VISU_INTS.
void set_visu_ints(cat_visu_class *c, std::initializer_list<std::pair<int, int>> values)
{
    for (const auto &v : values)
        c->ints[v.first] = v.second;
}

// The face, skin and volume classes from the option words, their lengths
// in model units; a start part's standards, read after, may replace them.
void set_cat_visu_words(cat_write_state *ws)
{
    const translator_option_state &t = translator_options;
    const cat_write_options &o = ws->opts;
    // ws->units must be set before this runs, as open_cat_work_files does. The lengths below are
    // divided by the factor: with 25.4, a sag of 0.2 becomes about 0.00787.
    const double u = effective_units_factor(ws->units);
    cat_visu_class *face = &ws->visu_settings[1], *skin = &ws->visu_settings[4], *vol = &ws->visu_settings[7];
    // Faces mix two sources: the writer's own options, and the shared option state for shading and
    // masking.
    set_visu_ints(face, {{0, o.face_ids},
                         {1, o.face_boundary_pick},
                         {2, o.face_boundary},
                         {3, o.face_boundary_type},
                         {5, t.shade_faces},
                         {9, o.face_isoparm_pick},
                         {10, 1},
                         {12, o.face_isoparm_type},
                         {13, t.mask_face_surfaces},
                         {14, o.face_iso_nu},
                         {15, o.face_iso_nv}});
    set_visu_ints(skin, {{0, t.skin_ids},
                         {1, t.skin_boundary_pick},
                         {2, t.skin_boundary},
                         {3, t.skin_boundary_type},
                         {5, t.shade_skin},
                         {6, t.skin_edge_pick},
                         {7, t.skin_edge},
                         {8, t.skin_edge_type},
                         {9, t.skin_isoparm_pick},
                         {10, 0},
                         {12, t.skin_isoparm_type}});
    // Volumes get integer settings only; their doubles are not touched here.
    set_visu_ints(vol, {{0, t.vol_ids},
                        {5, t.shade_vol},
                        {6, t.vol_edge_pick},
                        {7, t.vol_edge},
                        {8, t.vol_edge_type},
                        {9, t.vol_isoparm_pick},
                        {10, t.vol_isoparms},
                        {12, t.vol_isoparm_type}});
    const double face_doubles[4] = {0.2 / u, 100000.0 / u, 0.0, 0.0};
    const double skin_doubles[4] = {0.2 / u, 100000.0 / u, 30.0 / u, 1000.0 / u};
    for (int k = 0; k < CAT_VISU_DOUBLES; ++k) {
        face->doubles[k] = face_doubles[k];
        skin->doubles[k] = skin_doubles[k];
    }
}
}  // namespace

void clear_cat_edge_curve_cache(cat_write_state *ws)
{
    // The ids held belong to elements of one model and must not be found again while the next is
    // written.
    ws->edge_curve_cache.count = 0;
}

// The tables are cleared to null, so a repeated call does nothing. The shell table sol_shell_faces
// is not released here but with the state.
void free_cat_solid_tables(cat_write_state *ws)
{
    cat_solid_ctx &c = ws->solid_ctx;
    free(c.sol_face_sense);
    free(c.sol_face_colour);
    c.sol_face_sense = c.sol_face_colour = nullptr;
}

void set_cat_display_defaults(cat_write_state *ws)
{
    // The values are copied, so a start part's standards can replace them without changing the
    // run's options.
    const cat_write_options &o = ws->opts;
    cat_display_defaults &d = ws->display;
    d.point_type = o.point_type;
    d.curve_type = o.curve_type;
    d.plane_boundary_type = o.plane_boundary_type;
    d.thickness = o.thickness;
    // Lines have no option of their own and follow the curve type.
    d.line_type = o.curve_type;
    d.face_boundary_pick = o.face_boundary_pick;
    d.face_isoparm_pick = o.face_isoparm_pick;
    d.point_ids = o.point_ids;
    d.plane_ids = o.plane_ids;
    d.plane_boundary = o.plane_boundary;
    d.face_ids = o.face_ids;
    d.surface_boundary = o.surface_boundary;
    d.surface_boundary_pick = o.surface_boundary_pick;
    d.surface_isoparm_pick = o.surface_isoparm_pick;
    d.face_boundary = o.face_boundary;
    d.surface_boundary_type = o.surface_boundary_type;
    d.surface_isoparm_type = o.surface_isoparm_type;
    d.surface_iso_nu = o.surface_iso_nu;
    d.surface_iso_nv = o.surface_iso_nv;
    d.face_boundary_type = o.face_boundary_type;
    d.face_isoparm_type = o.face_isoparm_type;
    d.face_iso_nu = o.face_iso_nu;
    d.face_iso_nv = o.face_iso_nv;
    d.draw_thickness = o.draw_thickness;
    d.draw_curve_type = o.draw_curve_type;
    d.draw_point_type = o.draw_point_type;
    d.draw_line_type = o.draw_line_type;
    set_cat_visu_words(ws);
}

cat_write_state *create_cat_write_state(void)
{
    // Zeroed memory gives null pointers and zero counts, so the state can be released even if no
    // model was ever opened. The display settings stay zero until open_cat_work_files, which knows
    // the units they need.
    cat_write_state *ws = static_cast<cat_write_state *>(calloc(1, sizeof(cat_write_state)));
    if (!ws)
        return nullptr;
    set_default_cat_write_options(&ws->opts);
    // Eight blanks and the terminator fill the nine bytes.
    memcpy(ws->logon_name, "        ", 9);
    // 0 is a valid descriptor, and release_cat_writer closes any that is not negative; left at
    // zero, it would close standard input.
    for (cat_work_file &w : ws->work)
        w.fd = -1;
    for (cat_chain_row &c : ws->chains)
        c.last = c.run_first = c.run_last = -1;
    ws->cur_pick = ws->cur_show = 1;
    ws->text_just_code = 1;
    ws->text_writing_rule = 2;
    ws->colours.state = -1;
    for (int32_t &c : ws->ident_counters)
        c = 1;
    // These two families start at 2, as open_cat_work_files sets them again for each model.
    ws->ident_counters[CAT_ID_AXS] = ws->ident_counters[CAT_ID_SET] = 2;
    return ws;
}

void free_cat_write_state(cat_write_state **ws)
{
    if (!ws || !*ws)
        return;
    // This must come before the release: it removes the work files by their paths, which
    // release_cat_writer frees. The other way round, the files would stay on disk.
    abandon_cat_model(*ws);
    release_cat_writer(*ws);
    cat_edge_curve_cache &cache = (*ws)->edge_curve_cache;
    // release_cat_writer leaves these arrays alone because they serve one model after another, so
    // they are freed only here.
    for (int32_t *a : {cache.gco_ids, cache.npts, cache.ids0, cache.ids1})
        free(a);
    free_cat_solid_tables(*ws);
    free((*ws)->solid_ctx.sol_shell_faces);
    free((*ws)->face_iso_data);
    free((*ws)->opts.export_header);
    free((*ws)->pending_axis_name);
    // The start part and the side files are not closed here, since the state does not own them.
    free(*ws);
    *ws = nullptr;
}
