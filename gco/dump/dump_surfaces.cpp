// Dump bodies of the analytic surfaces, each writer beside its reader:
// PLANE, CYLINDER, CONE, SPHERE and TORUS. A reader takes every item first
// and makes the record last.
#include "gco/dump/dump_bodies.h"

#include "gco/records/rec_quadric.h"

namespace {

// The order centre, reference, axis is what get_quadric cuts back out of its nine doubles, so both
// must change together.
void put_placement(gco_file_writer *w, const double *centre, const double *reference, const double *axis)
{
    gco_put_point(w, centre);
    gco_put_point(w, reference);
    gco_put_point(w, axis);
}

// A quadric's body after its version: `n` values of its own (into
// `values`), then its centre, reference axis and axis. The record is made
// once every item was read, with its placement set; the caller sets its
// own values.
template <typename Q>
Q *get_quadric(gco_file_reader *r, Q *(*create)(int, ...), double *values, int n)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    gco_get_double_array(r, values, n);
    double place[9];
    gco_get_double_array(r, place, 9);
    // No record is made after a failed read, so there is nothing to release; the loop's test on q
    // covers that case as well as a failed create.
    Q *q = r->status == 0 ? create(-1) : nullptr;
    // The three triples lie end to end in `place`: for k = 1 the centre takes place[1], the
    // reference axis place[4] and the axis place[7].
    for (int k = 0; q && k < 3; ++k) {
        q->centre_point[k] = place[k];
        q->reference_axis[k] = place[3 + k];
        q->centre_vector[k] = place[6 + k];
    }
    return q;
}

}  // namespace

// Neither a version nor a null test is made here: put_plane does both first, and any other caller
// must pass a record that exists.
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
    // Four coefficients and three triples make 4 + 3 * 3 = 13. org starts at v[4], uvec at v[7]
    // and vvec at v[10], so uvec[2] comes from v[9].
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
    double radius = 0.0;
    // The create function given picks the record type. radius is filled before the record exists
    // and is copied in only if one was made.
    cylinder *q = get_quadric(r, create_cylinder, &radius, 1);
    if (q)
        q->radius = radius;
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
    // v must follow the order of put_cone: radius first, then cone_angle. A swap would pass
    // unnoticed, since both are plain doubles.
    double v[2] = {0.0, 0.0};
    cone *q = get_quadric(r, create_cone, v, 2);
    if (q) {
        q->radius = v[0];
        q->cone_angle = v[1];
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
    double radius = 0.0;
    sphere *q = get_quadric(r, create_sphere, &radius, 1);
    if (q)
        q->radius = radius;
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
    // Two values as for the cone, the major radius before the minor, as put_torus writes them
    // ahead of the placement.
    double v[2] = {0.0, 0.0};
    torus *q = get_quadric(r, create_torus, v, 2);
    if (q) {
        q->major_radius = v[0];
        q->minor_radius = v[1];
    }
    return q;
}
