// Stand-in for the older text reader (drafting_pending.h): weak, so that
// the real reader replaces it without a change here.
#include "catia4_read/drafting/drafting_pending.h"

#include "catia4_read/drafting/dim_decode.h"
#include "catia4_read/wire/read_pass_pending.h"

#define QX_PENDING __attribute__((weak))

QX_PENDING int dr_cat_text_v3(int model, int jent, int, int, double, double, int, int *, gco_data **, int)
{
    count_not_built_cat("older text reader", "older texts", model, jent);
    return DIM_DECODE_NOT_BUILT;
}
