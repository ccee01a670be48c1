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
    // One walk of the workspace's chain meets the view axes in the order
    // the plane walk (cisbpl) gives their planes, each step of which starts
    // from the workspace again; a plane met twice ends the list, as it
    // would turn that walk round for ever.
    const int start = cat_record_of(wsp);
    int at = start, after = 0;
    for (int steps = 0; start >= 0 && steps < cat_walk_bound(); ++steps) {
        at = get_cat_chain_next(at);
        if (at < 0 || at == start)
            break;
        const int s = get_cat_ent_subtype_at(at);
        if (get_cat_ent_type_at(at) != 83 || (s != 128 && s != 129))
            continue;
        const int plane = get_cat_ent_plane(at);
        bool met = false;
        for (int p : g_planes.planes)
            met = met || p == plane;
        if (met)
            break;
        if (trace)
            progress_debug("Debug: cisbpl nump %d numf %d iend %d ier1 %d\n", after, plane, 0, 0);
        g_planes.planes.push_back(plane);
        g_planes.errors.push_back(0);
        after = plane;
    }
    if (trace)
        progress_debug("Debug: cisbpl nump %d numf %d iend %d ier1 %d\n", after, 0, 1, 0);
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
