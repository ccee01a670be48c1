// Stand-in for the body readers not built yet: the reader cannot step over
// a body it does not know, so the file is refused there with a message
// rather than read wrongly.
#include "gco/dump/dump_read.h"

void *get_body_pending(gco_file_reader *r)
{
    gco_read_fail(r, "a record of a kind whose reading is not built yet");
    return nullptr;
}
