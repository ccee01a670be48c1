// The dimension check's shared records and its error reporter.
#include "plugin/pmi/dim_check_records.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The state is a single shared object that check_dim2_consistency resets and its helpers read
// directly, so only one check can run at a time.
dim2_check_state dim2_check;
int dim2_check_banner_shown = 0;

int report_dim2_error(const char *message, int *count)
{
    progress_debug("<ERR-DIM2> : %s\n", message ? message : "");
    // A null count drops the tally, but the message is still written.
    if (count)
        (*count)++;
    return 0;
}

int report_dim2_errorf(int *count, const char *format, ...)
{
    char message[512];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    return report_dim2_error(message, count);
}

int clear_empty_dim2_texts(dimension2 *record)
{
    int changed = 0;
    for (int i = 0; record && record->text && i < record->ntext; i++) {
        Gco_char_block2 *t = record->text[i];
        if (!t || t->nstxt != 0 || !t->stxt)
            continue;
        // Only the list itself is freed, because nstxt 0 means that it holds no sub-texts; the
        // null pointer then lets tests of stxt alone see an empty text.
        free(t->stxt);
        t->stxt = nullptr;
        changed = 1;
    }
    return changed;
}

void init_tparam(tparam *tparams, int i)
{
    tparam &p = tparams[i];
    memset(&p, 0, sizeof(p));
    p.is_stxt = 1;
    p.tol_show = ' ';
    p.justification = p.vjustification = p.horiz_just = ' ';
    p.proportional = p.mirror = p.direction = ' ';
}
