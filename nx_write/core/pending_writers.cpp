// Stand-ins for the writers of entity kinds that are not written yet; see
// nx_write/pending_writers.h.
#include "nx_write/core/pending_writers.h"

#include "frame/log/run_log.h"
#include "nx_write/core/nx_writer.h"

namespace {
int not_written(const char *kind, int index, tag_t *tag)
{
    if (tag)
        *tag = NULL_TAG;
    progress_error("ERROR : NX writer of %s entities is not written yet - gco id %d\n", kind, index);
    return -1;
}
}  // namespace

int put_drawing_pattern_ug(gco_data *, int index, double, const double[12], tag_t *tag)
{
    return not_written("drawing pattern", index, tag);
}
