// Stand-ins of the 2D symbol and dimension text writers for the drafting
// elements of the element interface that are not built yet. Each says so
// in the progress file, counts as a failure of the run and answers with a
// failure, so that the figure or text is left out or left unfinished and
// reported.
#include "catia4_write/entities/symbol_services.h"

#include "frame/run/run_log.h"
#include "frame/run/translator_options.h"

namespace {
int drafting_not_built(const char *what)
{
    progress_error("Error: %s not built yet\n", what);
    translator_options.write_status = 1;
    return -1;
}
}  // namespace

int get_cat_view_axes(cat_write_state *, int, double *)
{
    return drafting_not_built("The axes of a drafting view");
}

int calc_cat_line_params(cat_write_state *, const double *, const double *, int, const double *, int, double *)
{
    return drafting_not_built("The 2D line of a symbol");
}

int calc_crv_characteristics_2d(cat_write_state *, unsigned char *)
{
    return drafting_not_built("The 2D curve of a symbol");
}

void cat_create_dim_line(cat_write_state *, int *, const double *, const int *, const double *, const int *, int *,
                         int *ier)
{
    drafting_not_built("The 2D line of a dimension");
    *ier = 1994;
}

int map_line_density_catia(int, double *)
{
    drafting_not_built("The thickness of a drafting line");
    return 2;
}

void amend_cat_dep_text(cat_write_state *, int *, const int *, const double *, int *ier)
{
    drafting_not_built("The size of a dimension text");
    *ier = 1994;
}

void amend_cat_text(cat_write_state *, int *, const int *, const char *, const double *, int *ier)
{
    drafting_not_built("The graphism of a dimension text");
    *ier = 1994;
}
