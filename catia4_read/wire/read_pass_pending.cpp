// Stand-ins for the readers and services of read_pass_pending.h that are
// not built yet. Element readers write one "not built yet" line naming the
// element, count it as a read error and answer with their failure value,
// so that an element the run cannot translate is never dropped silently;
// whole-model passes do the same for every element of their kinds that
// the element loop leaves to them. Services say at debug level that they
// are not built. Delete a stand-in when its real reader lands. The drafts
// and background-plane services are weak, so that the placement tests can
// stand in drafts, views and plane transforms of their own.
#include "catia4_read/wire/read_pass_pending.h"

#include "catia4_read/file/element_access.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdlib>

#define QX_PLACEMENT_PENDING __attribute__((weak))

namespace {
void not_built(const char *what)
{
    progress_debug("DEBG : %s is not built yet\n", what);
}

// The one line of an element that a reader not built yet leaves unread;
// the run then ends with read errors.
void element_not_read(const char *reader, int model, int jent)
{
    char text[81];
    if (get_cat_tag_text(model, jent, text) > 0)
        progress_error("Error: %s is not built yet - catia id %d ident %s not read\n", reader, jent,
                       text);
    else
        progress_error("Error: %s is not built yet - catia id %d not read\n", reader, jent);
    translator_options.read_status = 1;
}

// The whole-model passes not built yet, by their reader types.
struct pending_pass {
    const char *reader;
    int types[2];
    int ntypes;
};
enum { PASS_SOLIDE, PASS_VOLUMES, PASS_SKINS };
const pending_pass k_pending_passes[] = {
    {"The exact solid reader", {317, 0}, 1},
    {"The volume reader", {7, 0}, 1},
    {"The skin reader", {13, 35}, 2},
};

pending_passes_state g_pending = {0, 0};

// A whole-model pass not built yet: every wanted, unread element of its
// reader types is named and counted, as its reader would have read it.
// When an element loop follows, the loop does it in its own walk.
void pass_not_built(int pass, int model, const int *ids)
{
    if (g_pending.loop_follows) {
        g_pending.asked |= 1u << pass;
        return;
    }
    const char *reader = k_pending_passes[pass].reader;
    const int *types = k_pending_passes[pass].types;
    const int ntypes = k_pending_passes[pass].ntypes;
    const int bound = -ids[0];
    const int rounds = cat_element_walk_rounds();
    int jent = 0;
    for (int round = 0; round < rounds && jent >= 0; ++round) {
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adjusted = 0;
        if (next_entity(model, &jent, &ptype, &stype, &lmat, &lay, &sho, &col, &adjusted) != 0)
            continue;
        if (jent <= 0 || jent > bound || ids[jent] >= 0)
            continue;
        bool listed = false;
        for (int i = 0; i < ntypes; ++i)
            listed = listed || types[i] == ptype;
        if (listed && gcheck_mask_cat(ptype, stype, &lay, sho) > 0 &&
            check_set_mask_cat(model, jent) && check_tag_mask_cat(model, jent))
            element_not_read(reader, model, jent);
    }
}

bool is_annotation_type(int ptype)
{
    return ptype == 91 || ptype == 98 || ptype == 99 || ptype == 100 || ptype == 102;
}
}  // namespace

QX_PLACEMENT_PENDING int RD_draft_CATIA(int, int, gco_data **, int *, int, int *, int **)
{
    not_built("The draft reader");
    return -1;
}

int read_ann_gco(int model, int jent, int ptype, int, double *, int, int, int, int, int, int,
                 int *, gco_data **, int *, int, int)
{
    if (!is_annotation_type(ptype))
        return 0;
    element_not_read("The annotation reader", model, jent);
    return -1;
}

QX_PLACEMENT_PENDING int set_ent_bpln_catia(int, int, int, int, int *bpln)
{
    not_built("The background plane search");
    *bpln = 0;
    return 0;
}

QX_PLACEMENT_PENDING int get_bpln_transform(int, int, double matrix[12])
{
    not_built("The background plane transform");
    for (int i = 0; i < 12; ++i)
        matrix[i] = (i % 4 == 0) ? 1.0 : 0.0;
    return -1;
}

QX_PLACEMENT_PENDING int RD_dditto_CATIA(int model, int jent, gco_block *, int *)
{
    element_not_read("The draw ditto reader", model, jent);
    return -1;
}

int RD_dsymbol_CATIA(int model, int jent, gco_block *, int *)
{
    element_not_read("The draw symbol reader", model, jent);
    return -1;
}

int dr_cat_dpg(int model, int jent, int, double *, int, gco_block *, int, int *)
{
    element_not_read("The draw point grid reader", model, jent);
    return -1;
}

int dr_cat_dlg(int model, int jent, int, double *, int, gco_block *, int, int *)
{
    element_not_read("The draw line grid reader", model, jent);
    return -1;
}

QX_PLACEMENT_PENDING void next_cat_draft(void *, const int *, int *next, int *end, int *ier)
{
    not_built("The draft scan");
    *next = 0;
    *end = 1;
    *ier = 0;
}

int read_csg_gco(int, int, int, const int *, int *, gco_block *, int *)
{
    not_built("The CSG solids pass");
    return 0;
}

int read_solide_gco(int model, int *ids, gco_block *, int, int *)
{
    pass_not_built(PASS_SOLIDE, model, ids);
    return 0;
}

int read_vol_gco(int model, int *ids, gco_block *, int, int *)
{
    pass_not_built(PASS_VOLUMES, model, ids);
    return 0;
}

int read_skin_gco(int model, int, int *ids, gco_block *, int, int *)
{
    pass_not_built(PASS_SKINS, model, ids);
    return 0;
}

pending_passes_state begin_pending_passes(int loop_follows)
{
    pending_passes_state previous = g_pending;
    g_pending.loop_follows = loop_follows;
    g_pending.asked = 0;
    return previous;
}

void end_pending_passes(pending_passes_state previous)
{
    g_pending = previous;
}

int pending_pass_element(int model, int jent, int ptype)
{
    if (g_pending.asked == 0)
        return 0;
    for (int pass = 0; pass < int(sizeof k_pending_passes / sizeof k_pending_passes[0]); ++pass) {
        const pending_pass &p = k_pending_passes[pass];
        if ((g_pending.asked & (1u << pass)) == 0)
            continue;
        for (int i = 0; i < p.ntypes; ++i)
            if (p.types[i] == ptype) {
                element_not_read(p.reader, model, jent);
                return 1;
            }
    }
    return 0;
}

int RD_isol_CATIA(int model, int jent, gco_data **, int *, int *)
{
    element_not_read("The isolated solid reader", model, jent);
    return -1;
}

