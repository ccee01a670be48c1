// Stand-in for the drafting reader's background plane switch that the
// draw-ditto count calls: weak, it makes the plane current, says in the
// progress file that the drafting reader is not built yet, and goes when
// that reader lands.
#include "catia4_read/cat_state.h"
#include "frame/run_log.h"

void cicbpl(const int *model, const int *plane, int *ier);

__attribute__((weak)) void cicbpl(const int *, const int *plane, int *ier)
{
    progress_debug("Debug: background plane switch of the drafting reader is not built yet\n");
    set_cat_cur_bpln(plane);
    *ier = 0;
}
