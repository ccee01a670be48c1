// The current background plane and the planes of the drawings: what the
// element counting and the grid readers ask of the drafting reader.
#include "catia4_read/drafting/back_planes.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/read_pass.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

namespace {
cat_plane_list g_planes;
}  // namespace

void release_cat_plane_list_cache(void)
{
    g_planes = cat_plane_list{};
}

const cat_plane_list &cat_workspace_planes(void)
{
    int wsp = 0;
    get_cat_cur_wsp(&wsp);
    if (g_planes.known && g_planes.wsp == wsp)
        return g_planes;
    g_planes = cat_plane_list{};
    g_planes.wsp = wsp;
    g_planes.known = true;
    const bool trace = translator_options.debug_level == 4;
    int after = 0;
    for (int steps = 0; steps <= cat_walk_bound(); ++steps) {
        int plane = 0, end = 0, ier = 0;
        cisbpl(0, after, &plane, &end, &ier);
        if (trace)
            progress_debug("Debug: cisbpl nump %d numf %d iend %d ier1 %d\n", after, plane, end, ier);
        if (end)
            break;
        // A plane met twice would turn the walk round for ever.
        bool met = false;
        for (int p : g_planes.planes)
            met = met || p == plane;
        if (met)
            break;
        g_planes.planes.push_back(plane);
        g_planes.errors.push_back(ier);
        after = plane;
    }
    return g_planes;
}

void cicbpl(const int *, const int *plane, int *ier)
{
    set_cat_cur_bpln(plane);
    *ier = 0;
}

int is_bpln_of_drawing(const gco_data *entries, int count, int plane)
{
    if (cat_bpln_planes *loop = cat_loop_bpln_planes()) {
        update_bpln_planes(loop, entries, count);
        return bpln_on_drawing(loop, plane);
    }
    cat_bpln_planes planes;
    update_bpln_planes(&planes, entries, count);
    return bpln_on_drawing(&planes, plane);
}

int is_bpln_wanted(const gco_data *entries, int count, int plane)
{
    if (cat_bpln_planes *loop = cat_loop_bpln_planes()) {
        update_bpln_planes(loop, entries, count);
        return bpln_planes_wanted(loop, plane);
    }
    return check_bpln_wanted(plane, entries, count);
}
