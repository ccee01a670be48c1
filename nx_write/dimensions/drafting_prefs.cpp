// Drafting preference settings around the creation of dimensions, labels
// and notes.
#include "nx_write/dimensions/drafting_prefs.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_text.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>
#include <vector>

saved_drf_defaults drf_defaults;

int save_drf_defaults_ug(void)
{
    saved_drf_defaults &d = drf_defaults;
    int status = UF_DRF_ask_preferences(d.mpi, d.mpr, d.radius, d.diameter);
    if (status != 0) {
        progress_error("Error in getting default drafting parameters \n");
        set_write_error_indicator();
        check_uf_status("UF_DRF_ask_preferences", status);
        return -1;
    }
    uf5523(d.char_ints, d.char_reals);
    return 0;
}

int set_dim2_create_width_ug(int width)
{
    int status = check_uf_status("UF_OBJ_set_create_width (UF_dimension_type)",
                                 UF_OBJ_set_cre_width(UF_dimension_type, -1, width));
    status = check_uf_status("UF_OBJ_set_create_width (UF_dimension_type, horiz subtype)",
                             UF_OBJ_set_cre_width(UF_dimension_type, UF_DRF_horizontal_subtype, width));
    status = check_uf_status("UF_OBJ_set_create_width (UF_drafting_entity_type)",
                             UF_OBJ_set_cre_width(UF_drafting_entity_type, UF_draft_text_subtype, width));
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    status = check_uf_status("UF_DRF_ask_preferences", UF_DRF_ask_preferences(mpi, mpr, radius, diameter));
    if (status == 0) {
        // The densities of both extension and arrow lines, both arrow heads
        // and the four text kinds.
        const int entries[] = {44, 47, 50, 53, 56, 59, 81, 84, 87, 90};
        for (int n : entries)
            mpi[n - 1] = width + 1;
        status = check_uf_status("UF_DRF_set_preferences", UF_DRF_set_preferences(mpi, mpr, radius, diameter));
    }
    if (nx_writer.debug)
        progress_debug("<INFO> - Dim2 width set to %d\n", width);
    return status;
}

namespace {

struct leader_info {
    int gid;
    double start[3], end[3];
    double length;
    int orient;  // 1 horizontal, 2 vertical, 3 oblique
};

double dist2(const double a[2], double x, double y)
{
    return std::hypot(a[0] - x, a[1] - y);
}

}  // namespace

int set_leader_stub_length_ug(gco_data *entries, int id)
{
    const dimension2 *d = static_cast<const dimension2 *>(entries[id].entity);
    int leaders = 0, frames = 0, lines = 0, others = 0;
    if (!d || count_dim2_graphics(d, &leaders, &frames, &lines, &others) != 0 || leaders <= 1)
        return -1;
    bool text_anchor = false, symbol_anchor = false;
    double anchor[2] = {0, 0}, symbol[2] = {0, 0};
    if (d->ntext > 0 && d->text && d->text[0]) {
        const Gco_char_block2 *t0 = d->text[0];
        const dim2_subtext *s0 = t0->nstxt > 0 && t0->stxt ? t0->stxt[0] : nullptr;
        text_anchor = true;
        if (s0 && s0->origin_in_use == 1)
            anchor[0] = s0->origin.x, anchor[1] = s0->origin.y;
        else
            anchor[0] = t0->origin[0], anchor[1] = t0->origin[1];
    }
    for (int s = 0; s < d->nsymbols && d->term_symbols; s++) {
        const dim2_term_symbol *t = d->term_symbols[s];
        if (t && t->type != 0 && t->type != -1) {
            symbol_anchor = true;
            symbol[0] = t->position.x, symbol[1] = t->position.y;
            break;
        }
    }
    std::vector<leader_info> info;
    for (int g = 0; g < d->ngraphics && d->graphics; g++) {
        const dim2_graphics *gr = d->graphics[g];
        if (!gr || gr->type != 2 || gr->sub_type != DIM2_LINE)
            continue;
        const dim2_line &l = gr->dim_graphics.dim_line;
        if (std::fabs(l.end.x - l.start.x) < 1e-6 && std::fabs(l.end.y - l.start.y) < 1e-6)
            continue;
        leader_info li{g, {l.start.x, l.start.y, 0}, {l.end.x, l.end.y, 0}, 0, -1};
        li.length = std::hypot(l.end.x - l.start.x, l.end.y - l.start.y);
        li.orient = std::fabs(l.end.x - l.start.x) < 1e-4 ? 2 : std::fabs(l.end.y - l.start.y) < 1e-4 ? 1 : 3;
        info.push_back(li);
    }
    if (info.empty()) {
        progress_error("Error - unable to extract leader line info\n");
        return -1;
    }
    if (nx_writer.debug) {
        progress_debug("DEBUG : Leader info :\n");
        for (size_t i = 0; i < info.size(); i++) {
            const leader_info &li = info[i];
            progress_debug("DEBUG : leader_info[%d].gid = %d\n", (int)i, li.gid);
            progress_debug("DEBUG : leader_info[%d].start = (%f %f %f)\n", (int)i, li.start[0], li.start[1],
                           li.start[2]);
            progress_debug("DEBUG : leader_info[%d].end = (%f %f %f)\n", (int)i, li.end[0], li.end[1], li.end[2]);
            progress_debug("DEBUG : leader_info[%d].length = %f\n", (int)i, li.length);
            progress_debug("DEBUG : leader_info[%d].orient = %d\n", (int)i, li.orient);
        }
    }
    int chosen = -1;
    if (symbol_anchor) {
        double best = -1e20;
        for (size_t i = 0; i < info.size(); i++) {
            double ds = dist2(symbol, info[i].start[0], info[i].start[1]);
            if (ds < 1e-4)
                continue;
            double de = dist2(symbol, info[i].end[0], info[i].end[1]);
            if (ds > best)
                best = ds, chosen = (int)i;
            if (de > best)
                best = de, chosen = (int)i;
        }
        if (chosen >= 0 && nx_writer.debug)
            progress_debug("INFO : Using leader stub id %d\n", info[(size_t)chosen].gid);
    }
    if (chosen < 0 && text_anchor) {
        double best = 1e20;
        for (size_t i = 0; i < info.size(); i++) {
            double ds = dist2(anchor, info[i].start[0], info[i].start[1]);
            double de = dist2(anchor, info[i].end[0], info[i].end[1]);
            if (ds < best)
                best = ds, chosen = (int)i;
            if (de < best)
                best = de, chosen = (int)i;
        }
        if (chosen >= 0 && nx_writer.debug)
            progress_debug("INFO : Using Leader stub id %d\n", info[(size_t)chosen].gid);
    }
    if (chosen < 0) {
        int horiz = -1, vert = -1, nh = 0, nv = 0, shortest = 0;
        for (size_t i = 0; i < info.size(); i++) {
            if (info[i].orient == 1)
                ++nh, horiz = (int)i;
            if (info[i].orient == 2)
                ++nv, vert = (int)i;
            if (info[i].length < info[(size_t)shortest].length)
                shortest = (int)i;
        }
        chosen = nh == 1 ? horiz : nv == 1 ? vert : shortest;
        if (nx_writer.debug)
            progress_debug("INFO : Using Leader Stub id %d\n", info[(size_t)chosen].gid);
    }
    double stub = info[(size_t)chosen].length;
    const leader_info &c = info[(size_t)chosen];
    if (text_anchor) {
        if (c.orient == 1 && anchor[0] >= std::fmin(c.start[0], c.end[0]) &&
            anchor[0] <= std::fmax(c.start[0], c.end[0]))
            stub = 0;
        if (c.orient == 2 && anchor[1] >= std::fmin(c.start[1], c.end[1]) &&
            anchor[1] <= std::fmax(c.start[1], c.end[1]))
            stub = 0;
    }
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    if (UF_DRF_ask_preferences(mpi, mpr, radius, diameter) != 0) {
        progress_error("Error in getting drafting parameters for dimension %d\n", id);
        set_write_error_indicator();
        return -1;
    }
    mpr[9] = stub;
    if (nx_writer.debug) {
        if (stub != 0)
            progress_debug("INFO : Setting leader stub length = %f\n", stub);
        else
            progress_debug("INFO : Setting leader stub length = 0.0\n");
    }
    if (UF_DRF_set_preferences(mpi, mpr, radius, diameter) != 0) {
        progress_error("Error in setting drafting parameters for dimension %d\n", id);
        set_write_error_indicator();
        return -1;
    }
    return 0;
}

int reapply_label_prefs_ug(tag_t tag)
{
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    if (check_uf_status("UF_DRF_ask_object_preferences",
                        UF_DRF_ask_object_preferences(tag, mpi, mpr, radius, diameter)) != 0)
        return -1;
    if (nx_writer.debug)
        progress_debug("<DIM_INFO> - Leader line from L/R = %d\n", mpi[1]);
    if (check_uf_status("UF_DRF_set_object_preferences",
                        UF_DRF_set_object_preferences(tag, mpi, mpr, radius, diameter)) != 0)
        return -1;
    return 0;
}

int set_text_drafting_params_ug(const text *t, int i, int r)
{
    if (!t)
        return 0;
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    if (uc5520(mpi, mpr, radius, diameter) != 0) {
        progress_error("Error in getting drafting parameters for dimension \n");
        set_write_error_indicator();
        return -1;
    }
    int ci[UF_DRF_CHAR_INTS] = {0};
    double cr[UF_DRF_CHAR_REALS] = {0};
    uf5523(ci, cr);
    char vj = t->params.vjustification, hj = t->params.justification;
    int vert = vj == 't' ? 0 : vj == 'm' ? 1 : vj == 'b' ? 2 : -100;
    int horiz = hj == 'l' ? 1 : hj == 'c' ? 2 : hj == 'r' ? 3 : -100;
    int site = 3 * vert + horiz;
    if (site >= 1 && site <= 9)
        mpi[30] = site;
    mpi[i + 1] = strcmp(t->font_name, "DSUS") == 0 ? 3 : t->font_name[0] ? 1 : t->font_id;
    if (t->params.height > 0) {
        mpr[r] = t->params.height;
        if (t->params.width > 0)
            mpr[r + 1] = t->params.width / t->params.height;
    }
    mpr[r + 2] = t->params.inter_char_spacing;
    mpr[r + 3] = t->params.line_spacing;
    mpr[3] = t->params.base_angle * QX_DEGREES_PER_RADIAN;
    if (uc5521(mpi, mpr, radius, diameter) != 0) {
        progress_error("Error in setting drafting parameters for dimension \n");
        set_write_error_indicator();
        return -1;
    }
    cr[0] = t->params.slant * QX_DEGREES_PER_RADIAN;
    uf5524(ci, cr);
    return 0;
}
