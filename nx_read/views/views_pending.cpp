// Stand-ins of the assembly walk's feature processing; see views_pending.h.
#include "nx_read/views/views_pending.h"

#include "nx_read/core/nx_read_pending.h"

int RD_expression_entities_UG(gco_block *)
{
    nx_read_not_built("Expressions of a part as store items (RD_expression_entities_UG)", true);
    return -1;
}
