// CSG transform steps become dittos: the transformed operand (a primitive,
// or the steps that produced it) moves into a CSG solid of its own, wrapped
// in a new detail and placed by a new identity ditto, on which the
// transform step then operates. The detail is written later as a sub-part.
#include "nx_write/features/detail_parts.h"

#include "brep/primitives/csg_untils.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/reports/csg_reports.h"
#include "gco/store/store.h"
#include "nx_write/features/csg_writer.h"

#include <vector>

namespace {
void feat_diag(const char *text)
{
    if (translator_options.feat_diags)
        progress_debug("%s", text);
}

void feat_history(gco_block *store, int id)
{
    if (translator_options.feat_diags)
        print_csg_history(store->gco_data, store->num_ents, id);
}

csol *csg_of(gco_block *store, int id)
{
    return static_cast<csol *>(store->gco_data[id].entity);
}

// Appends one entry written through another entity (usage 'g').
int append_entry(gco_block *store, int type, int layer, void *record)
{
    int id = add_gco_entry(store);
    if (id < 0)
        return -1;
    gco_data &e = store->gco_data[id];
    e.he_id = 0;
    e.header = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', 'y', 'g');
    e.entity = record;
    return id;
}

// The new CSG solid, its detail and the identity ditto placing it: the
// ditto's id, or -1 when an entry could not be made.
int append_ditto_of(gco_block *store, const std::vector<int32_t> &steps, const std::vector<int32_t> &status,
                    int *csg_id, int *detail_id)
{
    static const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    csol *solid = create_csol(CSOL_FULL, static_cast<int>(status.size()), steps.data(), status.data(), 0,
                              static_cast<const int32_t *>(nullptr));
    if (!solid)
        return -1;
    int g = append_entry(store, CSGSOL, 1, solid);
    if (g < 0) {
        free_csol(&solid);
        return -1;
    }
    int32_t member = g;
    detail *d = create_detail(2700, 1, &member);
    int h = d ? append_entry(store, DETAIL, 0, d) : -1;
    if (h < 0) {
        free_detail(&d);
        return -1;
    }
    ditto *placed = create_ditto(2710, h, 1.0, identity);
    int m = placed ? append_entry(store, DITTO, 0, placed) : -1;
    if (m < 0) {
        free_ditto(&placed);
        return -1;
    }
    *csg_id = g;
    *detail_id = h;
    return m;
}

// Moves the steps that produce operand 1 of the transform step t (0-based)
// into steps/status; the other steps close up in the old table with their
// statuses. t's new position (0-based) in the old table, or -1 (nothing
// moved) when a step that stays uses the result of one that would move.
int extract_subtree(gco_block *store, int entry, int t, std::vector<int32_t> *steps, std::vector<int32_t> *status)
{
    csol *s = csg_of(store, entry);
    int n = s->num_operations;
    std::vector<int> marks(n, 0);
    mark_csg_subtree(store, entry, -s->operations[t][1] - 1, marks.data());
    marks[t] = 0;
    for (int i = 0; i < n; i++)
        for (int j = 1; j <= 2 && !marks[i]; j++) {
            int32_t operand = s->operations[i][j];
            bool uses_moved = operand < 0 && -operand <= n && marks[-operand - 1];
            if (uses_moved && !(i == t && j == 1))
                return -1;
        }
    // New positions: marked steps go to the new table, the others stay.
    std::vector<int> moved_to(n, 0);
    int p = 0, k = 0;
    for (int i = 0; i < n; i++)
        moved_to[i] = marks[i] ? ++p : ++k;
    auto renumber = [&](int32_t operand) { return operand < 0 && -operand <= n ? -moved_to[-operand - 1] : operand; };
    for (int i = 0; i < n; i++)
        if (marks[i]) {
            steps->push_back(s->operations[i][0]);
            steps->push_back(renumber(s->operations[i][1]));
            steps->push_back(renumber(s->operations[i][2]));
            status->push_back(1);
        }
    int kept = 0;
    for (int i = 0; i < n; i++)
        if (!marks[i]) {
            int32_t code = s->operations[i][0];
            int32_t a = renumber(s->operations[i][1]);
            int32_t b = renumber(s->operations[i][2]);
            s->operations[kept][0] = code;
            s->operations[kept][1] = a;
            s->operations[kept][2] = b;
            if (s->op_status)
                s->op_status[kept] = s->op_status[i];
            kept++;
        }
    s->num_operations = kept;
    return moved_to[t] - 1;
}
}  // namespace

void mark_csg_subtree(gco_block *store, int csg_entry, int step, int *marks)
{
    const csol *s = csg_of(store, csg_entry);
    // An explicit stack: a long history must not exhaust the call stack,
    // and a step naming itself or a later step must not loop.
    std::vector<int> pending{step};
    while (!pending.empty()) {
        int i = pending.back();
        pending.pop_back();
        if (i < 0 || i >= s->num_operations || marks[i])
            continue;
        marks[i] = 1;
        for (int j = 1; j <= 2; j++) {
            int32_t operand = s->operations[i][j];
            if (operand < 0 && -operand - 1 < i)
                pending.push_back(-operand - 1);
        }
    }
}

int convert_csg_transforms_to_dittos(gco_block *store)
{
    feat_diag("<FEAT> : Begin CSG search for transforms\n");
    if (translator_options.feat_diags)
        print_current_time();
    int count = store->num_ents;
    for (int entry = 0; entry < count; entry++) {
        const gco_data &e = store->gco_data[entry];
        if (e.he_id < 0 || !e.header || e.header->entity_type != CSGSOL || !e.entity)
            continue;
        feat_diag("<FEAT> : CSG found - checking for transforms\n");
        feat_history(store, entry);
        bool changed = false;
        for (int t = 0; t < csg_of(store, entry)->num_operations; t++) {
            csol *s = csg_of(store, entry);
            int32_t operand1 = s->operations[t][1];
            // Operand 1 of 0, or naming no earlier step, gives nothing to move.
            if (s->operations[t][0] != CSG_TRANSFORM || s->operations[t][2] < 1 || operand1 == 0 ||
                (operand1 < 0 && -operand1 - 1 >= t))
                continue;
            feat_diag("<FEAT> : Transform found - change to ditto\n");
            if (store->num_ents + 100 > store->capacity) {
                int status = expand_gco_block(store, 500);
                if (status != 0) {
                    progress_error("ERROR : unable to extend storage - no memory\n");
                    return status;
                }
            }
            std::vector<int32_t> steps;
            std::vector<int32_t> status;
            if (operand1 > 0) {
                steps = {CSG_NULL, operand1, 0};
                status = {1};
            } else {
                int moved = extract_subtree(store, entry, t, &steps, &status);
                if (moved < 0) {
                    progress_info(
                        "CSG %d step %d : the transformed result is also used by another step - "
                        "transform kept\n",
                        entry, t + 1);
                    continue;
                }
                t = moved;
            }
            int g = 0, h = 0;
            int m = append_ditto_of(store, steps, status, &g, &h);
            if (m < 0) {
                progress_error("ERROR : unable to extend storage - no memory\n");
                return -1;
            }
            csg_of(store, entry)->operations[t][1] = m;
            changed = true;
            if (translator_options.feat_diags)
                progress_debug("<FEAT> : Transform changed - ditto %d detail %d new CSG %d \n", m, h, g);
            feat_history(store, g);
        }
        if (changed) {
            feat_diag("<FEAT> : After CSG change to ditto\n");
            feat_history(store, entry);
        }
    }
    feat_diag("<FEAT> : After CSG search for transforms\n");
    if (translator_options.feat_diags)
        print_current_time();
    return 0;
}
