// make_example_model --tour PATH: one model that shows what the
// translators do with each kind of data: the wireframe (points, lines, a
// composite curve), surfaces (two polynomial and two NURBS surfaces), the
// CSG solids of tmw_csg_example_model (CSG1 a box with a round hole through
// it, kept as its history and as its exact solid) and a draft "SHEET 1"
// whose view FRONT holds a 2D line and a circle.
#include "tests/support/cat/cat_model_writer.h"

#include <cmath>
#include <cstdio>
#include <string>

int write_tour_example(const char *path)
{
    tmw_model m = tmw_csg_example_model(TMW_AIX, 1.0);
    m.title = "EXAMPLE TOUR";
    // The surfaces model's four surfaces come first in its list.
    const tmw_model surfaces = tmw_surfaces_model(TMW_AIX);
    for (size_t i = 0; i < 4 && i < surfaces.elements.size(); i++) {
        m.elements.push_back(surfaces.elements[i]);
        tmw_chain_first(m, int(m.elements.size()) - 1);
    }
    tmw_view_def front;
    front.name = "FRONT";
    front.plane = tmw_drafting_plane("FRONT");
    front.tr[0] = 100, front.tr[1] = 100;
    const double fu[3] = {1, 0, 0}, fv[3] = {0, 0, 1};
    for (int i = 0; i < 3; i++)
        front.u[i] = fu[i], front.v[i] = fv[i];
    tmw_add_draft(m, "SHEET 1", {front});
    const double pi = std::acos(-1.0);
    tmw_element line = tmw_drafting_element("DLF", 81, front.plane, {0, 1, 0, 0, 20}, TMW_AIX);
    tmw_element circle = tmw_drafting_element("DCF", 82, front.plane, {10, 10, 5, 0, 2 * pi}, TMW_AIX);
    for (tmw_element *e : {&line, &circle}) {
        e->layer = 2;
        m.elements.push_back(*e);
        tmw_chain_first(m, int(m.elements.size()) - 1);
    }
    tmw_file file;
    tmw_add_model(file, m);
    tmw_end_models(file);
    if (!tmw_write(file, path)) {
        fprintf(stderr, "make_example_model: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
