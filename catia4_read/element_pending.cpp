// Stand-ins for the drafting reader's services that the element routines
// call; each is weak, says in the progress file that it is not built yet,
// and goes when the drafting reader lands.
#include "frame/run_log.h"

#define QX_PENDING __attribute__((weak))

int set_ent_bpln_catia(int model, int jent, int ptype, int stype, int *plane);

QX_PENDING int set_ent_bpln_catia(int, int, int, int, int *plane)
{
    progress_debug("Debug: background planes of drafting elements are not built yet\n");
    *plane = 0;
    return -1;
}

#include "catia4_read/cat_state.h"

void cicbpl(const int *model, const int *plane, int *ier);

QX_PENDING void cicbpl(const int *, const int *plane, int *ier)
{
    progress_debug("Debug: background plane switch of the drafting reader is not built yet\n");
    set_cat_cur_bpln(plane);
    *ier = 0;
}
