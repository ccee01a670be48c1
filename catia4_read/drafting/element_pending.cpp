// Stand-ins for the drafting reader's services that the element routines
// call: weak, each does the least its callers rely on, says in the progress
// file that the drafting reader is not built yet, and goes when that reader
// lands.
#include "catia4_read/wire/kanji_convert.h"
#include "frame/log/run_log.h"

#define QX_PENDING __attribute__((weak))

// A Kanji text stays unconverted: its reader counts it as not read.
QX_PENDING int util_kanji_convert(char *, int)
{
    progress_debug("DEBG : Kanji texts are not built yet\n");
    return -1;
}
