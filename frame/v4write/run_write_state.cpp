// The run's CATIA V4 write state and the writer options it takes from the
// option state.
#include "frame/v4write/run_write_state.h"

#include "catia4_write/file/write_state.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/v4write/mask_file_catia.h"
#include "frame/v4write/part_driver.h"
#include "frame/v4write/run_start_part.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Shared by the functions below. A state is made only while this is null, so it has to be null
// again after a release for a later run to get its own.
cat_write_state *g_run_state;

const int k_catia_v3_on = 3697;
}  // namespace

// Can be called repeatedly on the same options, but export_header must be null or a heap string on
// entry, because it is freed first.
void fill_cat_write_options(cat_write_options *w)
{
    const translator_option_state &o = translator_options;
    free(w->export_header);
    // Defaults go in before the options, since the version, the two noshow fields and
    // surfopt_tolerance are set only under a condition and otherwise keep their default.
    set_default_cat_write_options(w);
    w->mvs_model = o.mvs ? 1 : 0;
    w->v3_model = o.catia_v3 == k_catia_v3_on ? 1 : 0;
    // A version longer than the field is cut to fit and still terminated.
    if (o.catia_version)
        snprintf(w->version, sizeof w->version, "%s", o.catia_version);
    // Zero and negative modes both mean no draft: -1 gives 0, 2 gives 1.
    w->draft = o.draft_mode > 0 ? 1 : 0;
    w->draw_symbols = o.draw_symbols;
    w->draw_nfigs = o.draw_nfigs;
    w->rux_options = o.rux_drafting;
    w->override_colour = o.override_colour;
    w->mdim_given = o.mdim_given ? 1 : 0;
    w->keep_tmp_files = o.keep_tmp_files;
    w->export_file = o.output_kind == CAT_OUT_EXPORT ? 1 : 0;
    // A private copy, released by the next fill. A missing or empty name becomes null.
    w->export_header = o.export_header_file && o.export_header_file[0] ? strdup(o.export_header_file) : nullptr;
    if (const int *noshow = noshow_table()) {
        w->noshow_axis = noshow[NOSHOW_SLOT_AXIS];
        w->noshow_draft_axis = noshow[NOSHOW_SLOT_AXIS_DRAW];
    }
    w->use_tag = o.tag_names;
    w->solide_mode = o.solide;
    w->nurbs = o.create_nurbs;
    w->surfopt = o.surfopt;
    // A zero or negative tolerance counts as not given.
    if (o.surfopt_tol > 0.0)
        w->surfopt_tolerance = o.surfopt_tol;
    w->debug_level = o.debug_level;
    w->point_type = o.point_type;
    w->point_ids = o.point_ids;
    w->thickness = o.thickness;
    w->curve_type = o.curve_type;
    w->plane_ids = o.plane_ids;
    w->plane_boundary = o.plane_boundary;
    w->plane_boundary_type = o.plane_boundary_type;
    w->surface_boundary = o.surf_boundary;
    w->surface_boundary_type = o.surf_boundary_type;
    w->surface_boundary_pick = o.surf_boundary_pick;
    w->surface_isoparm_type = o.surf_isoparm_type;
    w->surface_isoparm_pick = o.surf_isoparm_pick;
    w->shade_surf = o.shade_surf;
    w->surface_iso_nu = o.surf_isoparms_nu;
    w->surface_iso_nv = o.surf_isoparms_nv;
    w->face_ids = o.face_ids;
    w->face_boundary = o.face_boundary;
    w->face_boundary_type = o.face_boundary_type;
    w->face_boundary_pick = o.face_boundary_pick;
    w->face_isoparm_type = o.face_isoparm_type;
    w->face_isoparm_pick = o.face_isoparm_pick;
    w->face_iso_nu = o.face_isoparms_nu;
    w->face_iso_nv = o.face_isoparms_nv;
    w->draw_thickness = o.draw_thickness;
    w->draw_curve_type = o.draw_curve_type;
    w->draw_point_type = o.draw_point_type;
    w->draw_line_type = o.draw_line_type;
}

cat_write_state *run_cat_write_state(void)
{
    if (!g_run_state) {
        g_run_state = create_cat_write_state();
        // Filled at once, so a caller that skips prepare_run_cat_write_state still gets the run's
        // options.
        if (g_run_state)
            fill_cat_write_options(&g_run_state->opts);
    }
    return g_run_state;
}

cat_write_state *prepare_run_cat_write_state(void)
{
    cat_write_state *ws = run_cat_write_state();
    if (!ws)
        return nullptr;
    // Repeats the fill just done when the state is new; for later models it picks up options
    // changed since.
    fill_cat_write_options(&ws->opts);
    // A start part that is open is read again from its start, in the form
    // the model is written in now.
    const std::string &path = translator_options.start_part_file;
    if (run_start_part() && !path.empty()) {
        int code = open_start_part(path.c_str());
        // A failed reopening is reported but does not stop the model.
        if (code != 0)
            report_start_part_code(code, path.c_str());
    }
    // Asked for again after the reopening, so no pointer from before it is kept.
    ws->start_part = run_start_part();
    return ws;
}

void release_run_cat_write_state(void)
{
    free_cat_write_state(&g_run_state);
}

const char *cat_work_file_path(int index)
{
    // Never creates a state, so asking before the first model gives null.
    if (!g_run_state || index < 0 || index >= CAT_WORK_FILES)
        return nullptr;
    return g_run_state->work[index].path;
}
