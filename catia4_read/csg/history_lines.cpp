// Room made for new lines in a CSG solid's history, the later lines and
// the operands that name them moved down.
#include "catia4_read/csg/history_lines.h"

#include "gco/records/rec_csol.h"

#include <cstdint>
#include <cstdlib>

int insert_csol_lines_gco(csol *c, int i, int k)
{
    if (!c || k < 0 || i < 0 || i >= c->num_operations)
        return -1;
    if (k == 0)
        return 0;
    const int n = c->num_operations, total = n + k;
    // The operation array keeps its room for one more line.
    int32_t(*ops)[3] = static_cast<int32_t(*)[3]>(realloc(c->operations, sizeof(int32_t[3]) * size_t(total + 1)));
    if (!ops)
        return -1;
    c->operations = ops;
    int32_t *status = static_cast<int32_t *>(realloc(c->op_status, sizeof(int32_t) * size_t(total + 1)));
    if (!status)
        return -1;
    c->op_status = status;
    for (int line = n - 1; line > i; --line) {
        for (int w = 0; w < 3; ++w) {
            int32_t v = ops[line][w];
            if (w > 0 && v < 0 && -v > i)
                v -= k;
            ops[line + k][w] = v;
        }
        status[line + k] = status[line];
    }
    for (int line = i + 1; line <= i + k; ++line) {
        ops[line][0] = ops[line][1] = ops[line][2] = 0;
        status[line] = 1;
    }
    ops[total][0] = ops[total][1] = ops[total][2] = 0;
    status[total] = 0;
    c->num_operations = total;
    return 0;
}
