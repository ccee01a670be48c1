// Dump bodies of the analytic surfaces and the B-rep topology: PLANE,
// CYLINDER, CONE, SPHERE, TORUS, VERTEX, EDGE, FACE, BREPSOL and OPENSOL.
#include "gco/dump/dump_bodies.h"

#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"

void put_plane_items(gco_file_writer *w, const plane *rd)
{
    gco_put_double(w, rd->a);
    gco_put_double(w, rd->b);
    gco_put_double(w, rd->c);
    gco_put_double(w, rd->d);
    gco_put_point(w, rd->org);
    gco_put_point(w, rd->uvec);
    gco_put_point(w, rd->vvec);
}

void put_plane(gco_file_writer *w, const plane *rd)
{
    if (!gco_dump_record_present(w, rd, "PLANE"))
        return;
    gco_put_int(w, 1);
    put_plane_items(w, rd);
}

namespace {
void put_placement(gco_file_writer *w, const double *centre, const double *reference,
                   const double *axis)
{
    gco_put_point(w, centre);
    gco_put_point(w, reference);
    gco_put_point(w, axis);
}
} // namespace

void put_cylinder(gco_file_writer *w, const cylinder *rd)
{
    if (!gco_dump_record_present(w, rd, "CYLINDER"))
        return;
    gco_put_int(w, 1);
    gco_put_double(w, rd->radius);
    put_placement(w, rd->centre_point, rd->reference_axis, rd->centre_vector);
}

void put_cone(gco_file_writer *w, const cone *rd)
{
    if (!gco_dump_record_present(w, rd, "CONE"))
        return;
    gco_put_int(w, 1);
    gco_put_double(w, rd->radius);
    gco_put_double(w, rd->cone_angle);
    put_placement(w, rd->centre_point, rd->reference_axis, rd->centre_vector);
}

void put_sphere(gco_file_writer *w, const sphere *rd)
{
    if (!gco_dump_record_present(w, rd, "SPHERE"))
        return;
    gco_put_int(w, 1);
    gco_put_double(w, rd->radius);
    put_placement(w, rd->centre_point, rd->reference_axis, rd->centre_vector);
}

void put_torus(gco_file_writer *w, const torus *rd)
{
    if (!gco_dump_record_present(w, rd, "TORUS"))
        return;
    gco_put_int(w, 1);
    gco_put_double(w, rd->major_radius);
    gco_put_double(w, rd->minor_radius);
    put_placement(w, rd->centre_point, rd->reference_axis, rd->centre_vector);
}

void put_vertex(gco_file_writer *w, const vertex *rd)
{
    if (!gco_dump_record_present(w, rd, "VERTEX"))
        return;
    gco_put_int(w, 1);
    gco_put_point(w, rd->org);
    gco_put_int(w, rd->solid);
    int n = rd->ncurves > 0 ? rd->ncurves : 0;
    gco_put_int(w, n);
    gco_put_int_array(w, rd->edgelist, n);
}

void put_edge(gco_file_writer *w, const edge *rd)
{
    if (!gco_dump_record_present(w, rd, "EDGE"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, rd->curvid);
    gco_put_int(w, rd->nface);
    gco_put_int(w, rd->faceid[0]);
    gco_put_int(w, rd->faceid[1]);
    gco_put_int(w, rd->vertid[0]);
    gco_put_int(w, rd->vertid[1]);
    gco_put_int_array(w, rd->spare, 4);
}

void put_face(gco_file_writer *w, const face *rd)
{
    if (!gco_dump_record_present(w, rd, "FACE"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, rd->solid);
    gco_put_int(w, rd->surfid);
    int ndom = rd->ndom > 0 ? rd->ndom : 0;
    gco_put_int(w, ndom);
    gco_put_int_array(w, rd->nedges, ndom);
    int total = 0;
    for (int i = 0; i < ndom && rd->nedges; i++)
        total += rd->nedges[i] > 0 ? rd->nedges[i] : 0;
    gco_put_int_array(w, rd->edgeptr, total);
    gco_put_int_array(w, rd->direction, total);
    // Edge curves go out only when every entry has one.
    bool all_curves = total > 0 && rd->edgecurve;
    for (int i = 0; all_curves && i < total; i++)
        all_curves = rd->edgecurve[i] != nullptr;
    gco_put_int(w, all_curves ? 1 : 0);
    for (int i = 0; all_curves && i < total && w->status == 0; i++)
        put_pcurve(w, rd->edgecurve[i]);
    gco_put_int(w, rd->dirn);
}

void put_brep(gco_file_writer *w, const brep *rd)
{
    if (!gco_dump_record_present(w, rd, "BREPSOL"))
        return;
    gco_put_int(w, 666999666);
    gco_put_int(w, rd->complet);
    int nshells = rd->nshells > 0 ? rd->nshells : 0;
    gco_put_int(w, nshells);
    gco_put_int_array(w, rd->nfaces, nshells);
    int total = 0;
    for (int i = 0; i < nshells && rd->nfaces; i++)
        total += rd->nfaces[i] > 0 ? rd->nfaces[i] : 0;
    gco_put_int_array(w, rd->faceid, total);
}
