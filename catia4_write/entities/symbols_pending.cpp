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

void amend_cat_dep_text(cat_write_state *, int *, const int *, const void *, const void *, const void *,
                        const void *, const double *, const double *, const void *, const void *, const void *,
                        const void *, const void *, const void *, int *ier)
{
    drafting_not_built("The size of a dimension text");
    *ier = 1994;
}

void amend_cat_text(cat_write_state *, int *, const int *, const void *, const void *, const void *, const char *,
                    const double *, const void *, const void *, const void *, const void *, const void *, int *ier)
{
    drafting_not_built("The graphism of a dimension text");
    *ier = 1994;
}

void cat_create_dim_point(cat_write_state *, int *, const double *, int *, int *ier)
{
    drafting_not_built("The construction point of a dimension");
    *ier = 1994;
}

void set_cat_dim_point_mode(const int *, int *ier)
{
    *ier = 0;
}

void cat_create_dim_symbol(cat_write_state *, int *, const int *, const int *, const double *, const int *,
                           const int *, const int *, int *, int *ier)
{
    drafting_not_built("The terminator symbol of a dimension");
    *ier = 1994;
}

void cat_create_dim_arc(cat_write_state *, int *, const double *, const double *, const double *, const double *,
                        int *, int *ier)
{
    drafting_not_built("The 2D arc of a dimension");
    *ier = 1994;
}

int wr_2d_entity_catia(cat_write_state *, int *, gco_data *, int, int gco_id, int, const cat_draft_view_item *)
{
    progress_error("Error: the 2D drafting entity writer is not built yet - gco id %d not written\n", gco_id);
    translator_options.write_status = 1;
    return -1;
}
