// Curve end points: the curve evaluated at the two ends of its normalised
// parameter range.
#include "geometry/entity_ops/curve_end_points.h"

#include "geometry/entity_ops/curve_eval.h"

int get_curve_end_points(gco_data *entries, int id, double ends[6])
{
    const double ends_of_range[2] = {0.0, 1.0};
    return eval_gco_curve(entries, id, 2, ends_of_range, 1, ends) == 0 ? 0 : -1;
}
