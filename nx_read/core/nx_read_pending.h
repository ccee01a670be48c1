// Stages the NX reader calls that are not built yet: the feature history,
// drafting, PMI, views, drawings and assemblies readers, and the block
// operations and store services they stand for. Each stand-in in
// nx_read_pending.cpp writes one "not built yet" line (at error level,
// counted as a read error, when the part holds what it would read or an
// option asks for it; else at debug level) and answers what its caller
// takes for a failure or for "nothing there". Delete each as the real one
// lands.
#ifndef QX_NX_READ_CORE_NX_READ_PENDING_H
#define QX_NX_READ_CORE_NX_READ_PENDING_H

#include "platform/nx_ugopen/uf_defs.h"

// Writes the "not built yet" line of `what`; `asked` makes it an error.
void nx_read_not_built(const char *what, bool asked);

#endif
