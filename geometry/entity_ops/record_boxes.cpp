/*
 * Each record type is walked point by point into add_point3_to_box, which moves bounds outwards
 * and never inwards, so several calls can share one box that the caller has emptied once. Missing
 * entities or arrays are passed over without touching the box. Curves and surfaces contribute
 * control points rather than evaluated points, so their box can be larger than the shape. Solids
 * own no points here: their shells are resolved to face indices and handed to calc_face_extents
 * with the same box.
 */
#include "geometry/entity_ops/record_boxes.h"

#include "gco/records/rec_fsol.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/edge_face_boxes.h"

#include <climits>

void add_point_to_box(double x, double y, double z, double box[6])
{
    const double p[3] = {x, y, z};
    add_point3_to_box(p, box);
}

void add_point3_to_box(const double *p, double box[6])
{
    for (int k = 0; k < 3; ++k) {
        // Two separate tests, since the first point put into an empty box must set both bounds: x
        // = 5 becomes minimum and maximum. With an else the maximum would stay at its negative
        // start value.
        if (p[k] < box[k])
            box[k] = p[k];
        if (p[k] > box[k + 3])
            box[k + 3] = p[k];
    }
}

void calc_point_extents(const gco_data *entry, double box[6])
{
    const point *p = static_cast<const point *>(entry->entity);
    if (p)
        add_point_to_box(p->x, p->y, p->z, box);
}

void calc_string_extents(const gco_data *entry, double box[6])
{
    const string *s = static_cast<const string *>(entry->entity);
    if (!s || !s->sections)
        return;
    for (int i = 0; i < s->nsections; ++i)
        for (int k = 0; s->sections[i].points && k < s->sections[i].npoints; ++k)
            add_point3_to_box(&s->sections[i].points[3 * k], box);
}

void calc_pcurve_extents(const gco_data *entry, double box[6])
{
    const pcurve *c = static_cast<const pcurve *>(entry->entity);
    if (!c || !c->points)
        return;
    for (int i = 0; i < c->npoints; ++i) {
        // Four doubles per control point, so point 2 starts at index 8; the origin shifts the
        // first three.
        const double *p = &c->points[4 * i];
        add_point_to_box(p[0] + c->origin[0], p[1] + c->origin[1], p[2] + c->origin[2], box);
    }
}

void calc_psurface_extents(const gco_data *entry, double box[6])
{
    const psurface *s = static_cast<const psurface *>(entry->entity);
    if (!s || !s->rows)
        return;
    // Rows are separate arrays; a null row is skipped and the next ones still count.
    for (int r = 0; r < s->nrows; ++r)
        for (int c = 0; s->rows[r] && c < s->ncols; ++c) {
            const double *p = &s->rows[r][4 * c];
            add_point_to_box(p[0] + s->origin[0], p[1] + s->origin[1], p[2] + s->origin[2], box);
        }
}

void calc_fsol_extents(const gco_data *entry, double box[6])
{
    const fsol *f = static_cast<const fsol *>(entry->entity);
    if (!f || !f->points)
        return;
    const int format = get_fsol_data_format(entry);
    // Only the leading part of the array holds positions: with npts 12, format 1 reads 6 entries,
    // format 2 reads 4.
    const int n = format == 1 ? f->npts / 2 : format == 2 ? f->npts / 3 : f->npts;
    for (int i = 0; i < n; ++i)
        add_point3_to_box(f->points[i], box);
}

void calc_plane_extents(const gco_data *entry, double box[6])
{
    const plane *p = static_cast<const plane *>(entry->entity);
    if (p)
        add_point3_to_box(p->org, box);
}

void calc_brep_extents_in(gco_data *entries, int count, int index, double box[6])
{
    if (!entries || index < 0 || index >= count || !entries[index].header || !entries[index].entity)
        return;
    const int t = entries[index].header->entity_type;
    if (t != BREPSOL && t != OPENSOL)
        return;
    const brep *b = static_cast<const brep *>(entries[index].entity);
    // Offset of the current shell in faceid, where the shells' faces follow one another: with
    // nfaces {6, 4} the second shell reads faceid[6] to faceid[9].
    int first = 0;
    for (int sh = 0; sh < b->nshells && b->nfaces && b->faceid; sh++) {
        for (int k = 0; k < b->nfaces[sh]; k++)
            calc_face_extents(entries, count, b->faceid[first + k], box);
        first += b->nfaces[sh] > 0 ? b->nfaces[sh] : 0;
    }
}

void calc_brep_extents(gco_data *entries, int index, double box[6])
{
    // INT_MAX stands in for the entry count, so index must already be valid for entries.
    calc_brep_extents_in(entries, INT_MAX, index, box);
}
