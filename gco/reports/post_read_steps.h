// Steps the entity listing runs after its table. The surface-check summary
// is check_summary.cpp, the model analysis model_analysis.h. The face survey of the surface check (list_surface_types, its records and
// their release) is brep/facets/facet_point_survey.h.
#ifndef QX_GCO_POST_READ_STEPS_H
#define QX_GCO_POST_READ_STEPS_H

#include "brep/facets/facet_point_survey.h"
#include "gco/records/attribute_dump.h"
#include "gco/store/store.h"

// The READ leg and Surface Checking boxes at the INFO level, every line
// tagged "<CHCK>"; stores each body's largest spacing and its face index at
// the higher diagnostics level. -1 without a word when surf_check is off or
// surf_check_report is 0; else 0.
int print_check_summary(int body_count, surf_check_solid *bodies);
int analyse_gco_model(gco_block *store, double tolerance, int solid_id);

#endif
