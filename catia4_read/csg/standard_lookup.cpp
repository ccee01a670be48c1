// No table of drafting standards is kept: every name asked for is not found.
#include "catia4_read/csg/standard_lookup.h"

void util_no_match(void *, const char *, int *status)
{
    if (status)
        *status = -1;
}
