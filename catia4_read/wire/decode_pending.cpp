// Stand-ins for the decoders that element decoding dispatches to but that
// are not built yet. Each writes one "not built yet" line (naming the
// element where it is given one) and fails; the read pass then reports the
// element and counts it as a read error. They are weak
// so that the real definition wins wherever it is linked in; delete one
// when its real definition lands.
#include "catia4_read/wire/element_decode.h"

#include "frame/log/run_log.h"

#define QX_DECODE_PENDING __attribute__((weak))

namespace {
int not_built(const char *what)
{
    progress_error("Error: %s is not built yet\n", what);
    return -1;
}
}  // namespace

QX_DECODE_PENDING int read_fsol_data_catia(int, short *, int, fsol **)
{
    return not_built("Decoding of facetted solids");
}

QX_DECODE_PENDING int convert_fsol_edge_loops_catia(int, short *, int, fsol **)
{
    return not_built("Decoding of polyhedral solids");
}
