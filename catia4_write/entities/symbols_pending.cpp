// Stand-ins of the 2D symbol writers for the drafting geometry of the
// element interface that is not built yet. Each says so in the progress
// file, counts as a failure of the run and answers with a failure, so that
// the figure is left out of its symbol and reported.
#include "catia4_write/entities/symbol_services.h"

#include "frame/run/run_log.h"
#include "frame/run/translator_options.h"

namespace {
int symbol_geometry_not_built(const char *what)
{
    progress_error("Error: %s not built yet\n", what);
    translator_options.write_status = 1;
    return -1;
}
}  // namespace

int get_cat_view_axes(cat_write_state *, int, double *)
{
    return symbol_geometry_not_built("The axes of a drafting view");
}

int calc_cat_line_params(cat_write_state *, const double *, const double *, int, const double *, int, double *)
{
    return symbol_geometry_not_built("The 2D line of a symbol");
}

int calc_crv_characteristics_2d(cat_write_state *, unsigned char *)
{
    return symbol_geometry_not_built("The 2D curve of a symbol");
}
