// Dump bodies of the analytic surfaces, each writer beside its reader:
// PLANE, CYLINDER, CONE, SPHERE and TORUS. A reader takes every item first
// and makes the record last.
#include "gco/dump/dump_bodies.h"

#include "gco/records/rec_quadric.h"

namespace {

void put_placement(gco_file_writer *w, const double *centre, const double *reference,
                   const double *axis)
{
    gco_put_point(w, centre);
    gco_put_point(w, reference);
    gco_put_point(w, axis);
}

// Centre, reference axis and axis of a quadric.
struct quadric_place {
    double centre[3], reference[3], axis[3];
};

void get_placement(gco_file_reader *r, quadric_place *p)
{
    gco_get_point(r, p->centre);
    gco_get_point(r, p->reference);
    gco_get_point(r, p->axis);
}

template <typename Q>
void set_placement(Q *q, const quadric_place &p)
{
    for (int k = 0; k < 3; ++k) {
        q->centre_point[k] = p.centre[k];
        q->reference_axis[k] = p.reference[k];
        q->centre_vector[k] = p.axis[k];
    }
}

}  // namespace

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

plane *get_plane_items(gco_file_reader *r)
{
    double v[13];
    gco_get_double_array(r, v, 13);
    if (r->status != 0)
        return nullptr;
    plane *p = create_plane(0);
    if (!p)
        return nullptr;
    p->a = v[0];
    p->b = v[1];
    p->c = v[2];
    p->d = v[3];
    for (int k = 0; k < 3; ++k) {
        p->org[k] = v[4 + k];
        p->uvec[k] = v[7 + k];
        p->vvec[k] = v[10 + k];
    }
    return p;
}

void put_plane(gco_file_writer *w, const plane *rd)
{
    if (!gco_dump_record_present(w, rd, "PLANE"))
        return;
    gco_put_int(w, 1);
    put_plane_items(w, rd);
}

void *get_plane(gco_file_reader *r)
{
    return gco_get_version(r, 1) ? get_plane_items(r) : nullptr;
}

void put_cylinder(gco_file_writer *w, const cylinder *rd)
{
    if (!gco_dump_record_present(w, rd, "CYLINDER"))
        return;
    gco_put_int(w, 1);
    gco_put_double(w, rd->radius);
    put_placement(w, rd->centre_point, rd->reference_axis, rd->centre_vector);
}

void *get_cylinder(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    const double radius = gco_get_double(r);
    quadric_place p;
    get_placement(r, &p);
    cylinder *q = r->status == 0 ? create_cylinder(-1) : nullptr;
    if (q) {
        q->radius = radius;
        set_placement(q, p);
    }
    return q;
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

void *get_cone(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    const double radius = gco_get_double(r);
    const double angle = gco_get_double(r);
    quadric_place p;
    get_placement(r, &p);
    cone *q = r->status == 0 ? create_cone(-1) : nullptr;
    if (q) {
        q->radius = radius;
        q->cone_angle = angle;
        set_placement(q, p);
    }
    return q;
}

void put_sphere(gco_file_writer *w, const sphere *rd)
{
    if (!gco_dump_record_present(w, rd, "SPHERE"))
        return;
    gco_put_int(w, 1);
    gco_put_double(w, rd->radius);
    put_placement(w, rd->centre_point, rd->reference_axis, rd->centre_vector);
}

void *get_sphere(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    const double radius = gco_get_double(r);
    quadric_place p;
    get_placement(r, &p);
    sphere *q = r->status == 0 ? create_sphere(-1) : nullptr;
    if (q) {
        q->radius = radius;
        set_placement(q, p);
    }
    return q;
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

void *get_torus(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    const double major = gco_get_double(r);
    const double minor = gco_get_double(r);
    quadric_place p;
    get_placement(r, &p);
    torus *q = r->status == 0 ? create_torus(-1) : nullptr;
    if (q) {
        q->major_radius = major;
        q->minor_radius = minor;
        set_placement(q, p);
    }
    return q;
}
