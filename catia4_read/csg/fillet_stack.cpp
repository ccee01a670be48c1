// The list of fillet and chamfer value stacks of the solid being read:
// append, find, walk and free.
#include "catia4_read/csg/fillet_stack.h"

#include "frame/log/run_log.h"

#include <cstdlib>

namespace {
fillet_stack *g_head = nullptr;
fillet_stack *g_tail = nullptr;
}  // namespace

fillet_stack *append_fillet_stack(int kind, int gco_id)
{
    fillet_stack *s = static_cast<fillet_stack *>(calloc(1, sizeof(fillet_stack)));
    if (!s)
        return nullptr;
    s->kind = kind;
    s->gco_id = gco_id;
    if (g_tail)
        g_tail->next = s;
    else
        g_head = s;
    g_tail = s;
    return s;
}

fillet_stack *find_fillet_stack(int gco_id)
{
    for (fillet_stack *s = g_head; s; s = s->next)
        if (s->gco_id == gco_id)
            return s;
    progress_error("ERROR  : fillet/chamfer not found \n");
    return nullptr;
}

fillet_stack *fillet_stack_list(void)
{
    return g_head;
}

void free_fillet_stacks(void)
{
    while (g_head) {
        fillet_stack *next = g_head->next;
        free(g_head->radius);
        free(g_head->offset1);
        free(g_head->offset2);
        free(g_head->angle);
        free(g_head->number);
        free(g_head->edge);
        free(g_head);
        g_head = next;
    }
    g_tail = nullptr;
}
