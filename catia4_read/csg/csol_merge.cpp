// The histories of CSG solids that stand as operands of another solid's
// boolean steps, spliced into that solid's own history.
#include "catia4_read/csg/csol_merge.h"

#include "gco/records/rec_csol.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
csol *csol_of(gco_data *entries, int id)
{
    if (id <= 0 || !entries[id].header || !entries[id].entity || entries[id].header->entity_type != CSGSOL)
        return nullptr;
    return static_cast<csol *>(entries[id].entity);
}

// Inserts the m steps of n before step j of c; the operand k of that step
// (now step j + m) names n's last step. False without memory.
bool splice(csol *c, const csol *n, int j, int k)
{
    const int m = n->num_operations;
    const int total = c->num_operations + m;
    // Room for one step more, as every history keeps.
    int32_t(*ops)[3] = static_cast<int32_t(*)[3]>(calloc(size_t(total) + 1, sizeof *ops));
    int32_t *status = static_cast<int32_t *>(calloc(size_t(total) + 1, sizeof *status));
    if (!ops || !status) {
        free(ops);
        free(status);
        return false;
    }
    memcpy(ops, c->operations, size_t(j) * sizeof *ops);
    memcpy(status, c->op_status, size_t(j) * sizeof *status);
    for (int i = 0; i < m; ++i) {
        ops[j + i][0] = n->operations[i][0];
        for (int o = 1; o <= 2; ++o) {
            const int32_t v = n->operations[i][o];
            ops[j + i][o] = v < 0 ? v - j : v;
        }
        status[j + i] = n->op_status ? n->op_status[i] : 0;
    }
    for (int i = j; i < c->num_operations; ++i) {
        ops[m + i][0] = c->operations[i][0];
        for (int o = 1; o <= 2; ++o) {
            const int32_t v = c->operations[i][o];
            ops[m + i][o] = v < -j ? v - m : v;
        }
        status[m + i] = c->op_status[i];
    }
    ops[j + m][k] = -(j + m);
    free(c->operations);
    free(c->op_status);
    c->operations = ops;
    c->op_status = status;
    c->num_operations = total;
    return true;
}
}  // namespace

void merge_nested_csol_gco(int csol_id, gco_data *entries, int *status)
{
    *status = 0;
    csol *c = csol_of(entries, csol_id);
    if (!c)
        return;
    // A solid that is one nested solid (a macro bringing in one solid, or
    // the union its several make) takes that solid's history: its lone
    // step names a CSG solid, which no writer builds as a primitive.
    const csol *whole = c->num_operations == 1 && c->operations[0][0] == 0 && c->operations[0][1] != csol_id
                            ? csol_of(entries, c->operations[0][1])
                            : nullptr;
    if (whole && whole->num_operations >= 1 && !(whole->num_operations == 1 && whole->operations[0][0] == 0)) {
        const int g = c->operations[0][1], m = whole->num_operations;
        int32_t(*ops)[3] = static_cast<int32_t(*)[3]>(calloc(size_t(m) + 1, sizeof *ops));
        int32_t *steps = static_cast<int32_t *>(calloc(size_t(m) + 1, sizeof *steps));
        if (!ops || !steps) {
            free(ops);
            free(steps);
            *status = -1;
            return;
        }
        memcpy(ops, whole->operations, size_t(m) * sizeof *ops);
        for (int i = 0; i < m; ++i)
            steps[i] = whole->op_status ? whole->op_status[i] : 0;
        free(c->operations);
        free(c->op_status);
        c->operations = ops;
        c->op_status = steps;
        c->num_operations = m;
        entries[g].header->usage = 'g';
    } else if (whole) {
        const int g = c->operations[0][1];
        c->operations[0][1] = whole->operations[0][1];
        entries[g].header->usage = 'g';
    }
    int j = 0, k = 1;
    while (j < c->num_operations) {
        const int code = c->operations[j][0];
        const int g = code >= 1 && code <= 6 ? c->operations[j][k] : 0;
        const csol *n = g != csol_id ? csol_of(entries, g) : nullptr;
        if (!n || n->num_operations < 1) {
            if (++k > 2) {
                k = 1;
                ++j;
            }
            continue;
        }
        if (n->num_operations == 1 && n->operations[0][0] == 0) {
            c->operations[j][k] = n->operations[0][1];
            if (++k > 2) {  // the primitive is not looked into again
                k = 1;
                ++j;
            }
        } else {
            if (!splice(c, n, j, k)) {
                *status = -1;
                return;
            }
            // The inserted steps are examined in turn (their operands may
            // be CSG solids too: the solids a macro's union brings in), then
            // the step that named n, again from its first operand.
            k = 1;
        }
        entries[g].header->usage = 'g';
    }
}
