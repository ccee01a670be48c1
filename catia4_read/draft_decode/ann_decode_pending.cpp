// Stand-ins for the annotation value readers that are not built yet: weak,
// each says so in the progress file and fails, so that the standard
// parameters lookup reports the parameter as not available and its caller
// takes its default. Each goes when its reader lands.
#include "catia4_read/draft_decode/ann_value_readers.h"

#include "frame/log/run_log.h"

#define QX_PENDING __attribute__((weak))

namespace {
// Code of a reader that is not built.
const int k_not_built = -99;
}  // namespace

QX_PENDING int get_ann_text_params_catia(int offset, int, double *, int *, int *, int *, int *, int *, int *)
{
    progress_debug("Debug: text parameters of annotation %d are not built yet\n", offset / 8 + 1);
    return k_not_built;
}

QX_PENDING int get_ann_symbol_size_catia(int offset, int *, int *, int *, int *, int *, int *, int *, int *, int *,
                                         double *, double *, double *, double *)
{
    progress_debug("Debug: symbol values of annotation %d are not built yet\n", offset / 8 + 1);
    return k_not_built;
}

QX_PENDING int get_ann_chamfer_type_catia(int offset, int *)
{
    progress_debug("Debug: chamfer measure type of annotation %d is not built yet\n", offset / 8 + 1);
    return k_not_built;
}
