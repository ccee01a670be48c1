// Stand-ins for the transformers of transforms_pending.h that are not
// built yet. Each says in one line which kind of entity it leaves where it
// was and answers -1, so that the dispatch counts the entity as not
// transformed and the run ends with errors.
#include "gco/transforms/transforms_pending.h"

#include "frame/run/run_log.h"

namespace {
int not_built(const char *what)
{
    progress_error("Error: The transform of %s is not built yet - not transformed\n", what);
    return -1;
}
}  // namespace

int transform_face(gco_data *, int, const double *, const double *, double, double)
{
    return not_built("B-rep faces");
}

int transform_brep_solid_entities(gco_data *, int, const double *, const double *, double, double)
{
    return not_built("B-rep solids");
}

int transform_fsol(int, const double *, fsol **)
{
    return not_built("facetted solids");
}

void reverse_fsol_facets(fsol *, int) {}

int rescale_fsol_points(double, fsol *)
{
    return not_built("facetted solid points");
}

int transform_fsol2(const double *, fsol2 **)
{
    return not_built("facetted solids with normals");
}

void reverse_fsol2_facets(fsol2 *) {}

int rescale_fsol2_points(double, fsol2 *)
{
    return not_built("facetted solid points");
}

int transform_primitive(const double *, const double *, double, psol **)
{
    return not_built("primitive solids");
}

int transform_csg_solid(const double *, const double *, double, csol *, gco_data *)
{
    return not_built("CSG solids");
}

int transform_dimension(const double *, gco_data *)
{
    return not_built("dimensions");
}

int transform_dimension2(const double *, gco_data *, int)
{
    return not_built("dimensions");
}

int transform_x_hatch(const double *, gco_data *)
{
    return not_built("cross-hatching");
}

int create_arc_from_3_points(const double *, conic **out)
{
    if (out)
        *out = nullptr;
    progress_error("Error: The arc through three points is not built yet - arc end not moved\n");
    return -1;
}
