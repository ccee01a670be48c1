// The reader of sewn sheets (SEW): the body the sew left read through
// Parasolid, a solid's volume primitive on it, and the sewn body taking the
// place of the target and tool bodies it was sewn from, in the feature
// table and in the store (their B-reps erased).
#include "nx_read/features/sewn_body_reader.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_psol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/brep_invalidate.h"
#include "nx_read/core/ps_solid.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/body_brep_readers.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_types.h"
#include "nx_read/features/reader_entries.h"
#include "platform/nx_ugopen/uf_modl.h"

#include <vector>

namespace {

// The operand that stands for the B-rep at `e` in the history: a BREPSOL's
// volume primitive among the entries before `below`, an OPENSOL itself; -1
// when a BREPSOL has none.
int operand_of(const gco_block *store, int e, int below)
{
    if (store->gco_data[e].header->entity_type == OPENSOL)
        return e;
    for (int k = e + 1; k < below; k++) {
        const gco_data &d = store->gco_data[k];
        if (d.header == nullptr || d.header->entity_type != PRIMSOL || d.entity == nullptr)
            continue;
        const psol *p = static_cast<const psol *>(d.entity);
        if (p->psol_type == VOLUME_KIND && p->prim_id == e)
            return k;
    }
    return -1;
}

// Earlier rows that used a sewn body's operand now use the sewn body: a
// target's tools (FEAT_NOPROCESS rows) follow it, and the first row that
// made the operand gives it up (FEAT_NOPROCESS) with its B-rep erased.
void retarget(feat_reader_args *a, int first, tag_t body, bool target)
{
    gco_block *store = a->store;
    feat &r = a->feats[a->row];
    int e = find_body_entry(store, 0, first, body);
    if (e < 0)
        return;
    progress_debug(target ? "<FEAT> -     target ref body_id (%d) found at gco id = %d\n"
                          : "<FEAT> -     tool_id (%d) found at gco id = %d\n",
                   (int)body, e);
    int s = operand_of(store, e, first);
    if (qxl_debug_set)
        progress_debug(target ? "<FEAT> - Target sol_id = %d\n" : "<FEAT> - Tool sol_id = %d\n", s);
    if (s < 0)
        return;
    if (target)
        for (int i = 0; i < a->row; i++) {
            feat &p = a->feats[i];
            if (p.gco_id != s || p.ftype_id != FEAT_NOPROCESS)
                continue;
            if (qxl_debug_set)
                progress_debug("<FEAT> - Setting previous tool 'feat[%d].gco_id' '%s' from %d to %d\n", i,
                               p.fname.c_str(), p.gco_id, r.gco_id);
            p.gco_id = r.gco_id;
        }
    for (int i = 0; i < a->row; i++) {
        feat &p = a->feats[i];
        if (p.gco_id != s || (target && p.ftype_id == FEAT_NOPROCESS))
            continue;
        store->gco_data[s].he_id = -1;
        store->gco_data[e].he_id = -1;
        invalidate_brep_entities(store->gco_data, store->num_ents - 1, e);
        p.ftype_id = FEAT_NOPROCESS;
        if (qxl_debug_set)
            progress_debug(target ? "<FEAT> - Setting Target 'feat[%d].gco_id' '%s' from %d to %d\n"
                                  : "<FEAT> - Setting Tool 'feat[%d].gco_id' '%s' from %d to %d\n",
                           i, p.fname.c_str(), p.gco_id, r.gco_id);
        p.gco_id = r.gco_id;
        r.ftype_id = FEAT_PRIM;
        break;
    }
}

}  // namespace

int RD_sewn_body_UG(feat_reader_args *a, tag_t body)
{
    const int first = *a->next_gco_id;
    int type = 0;
    UF_MODL_ask_body_type(body, &type);
    if (qxl_debug_set) {
        if (type == BODY_TYPE_SOLID)
            progress_debug("<FEAT> -     body id (%d) is a SOLID body\n", (int)body);
        else if (type == BODY_TYPE_SHEET)
            progress_debug("<FEAT> -     body id (%d) is a SHEET body\n", (int)body);
        else
            progress_debug("<FEAT> -     body id (%d) not a SHEET or a SOLID body\n", (int)body);
    }
    int brep = read_body_brep(a, body, false);
    if (brep >= 0 && type == BODY_TYPE_SOLID)
        add_volume_primitive(a, brep, body);
    if (!reads_table_row(a) || brep < 0)
        return 0;
    const feat &r = a->feats[a->row];
    for (int t : r.target_ref_feats)
        retarget(a, first, (tag_t)t, true);
    for (int t : r.tool_ref_feats)
        retarget(a, first, (tag_t)t, false);
    return 0;
}

int RD_sew_feature_UG(feat_reader_args *a)
{
    tag_t body = NULL_TAG;
    int type = 0;
    ask_feature_body_type(a->tag, &body, &type);
    const int before = *a->next_gco_id;
    if (body != NULL_TAG)
        RD_sewn_body_UG(a, body);
    // A sew whose body could not be read has no operand for its line.
    return *a->next_gco_id > before ? 0 : feature_reader_made_nothing(a);
}
