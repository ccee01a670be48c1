// Body readers of the GCO dump file, each the mirror of its body writer:
// POINT, CONIC, STRING, TEXT, PCURVE, COMP_CRV, PSURFACE, PLANE, the quadrics CYLINDER,
// CONE, SPHERE and TORUS, and the topology VERTEX, EDGE, FACE, BREPSOL and
// OPENSOL; and the reader of each type code, one per body writer. A reader takes every item first and makes the record last, so a
// body cut short leaves nothing half made.
#include "gco/dump/dump_read.h"

#include "gco/dump/dump_file.h"

#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Turns the body of one dump entry into a new record. gco_body_reader_of picks the reader for a
// type code; that reader checks the leading version or marker, takes the items in the order they
// stand in the file, then calls the create function of its kind and sets the fields that need the
// held values. The readers share no state but the gco_file_reader, whose position moves on with
// each item. Its status stays set after a failure, so one test after a run of items is enough, but
// a count has to be tested before it sizes an array. Face bodies nest curve bodies, read through
// get_pcurve.
bool body_version(gco_file_reader *r, int32_t want = 1)
{
    return gco_get_version(r, want) != 0;
}

// Centre, reference axis and axis of a quadric.
struct quadric_place {
    double centre[3], reference[3], axis[3];
};

// Takes nine doubles as three points. All three look alike in the file, so a changed order would
// not fail the reader but would silently swap the vectors. The status is left for the caller to
// test before it uses the result.
void get_placement(gco_file_reader *r, quadric_place *p)
{
    gco_get_point(r, p->centre);
    gco_get_point(r, p->reference);
    gco_get_point(r, p->axis);
}

// Works for any record that has these three array members under the same names, which is how the
// four quadric readers share it.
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

void *get_point(gco_file_reader *r)
{
    if (!body_version(r))
        return nullptr;
    double xyz[3];
    gco_get_point(r, xyz);
    // The single test covers the whole point: had one coordinate failed, the later ones would have
    // come back as 0, and they must not become a record.
    return r->status == 0 ? create_point(100, xyz[0], xyz[1], xyz[2]) : nullptr;
}

void *get_conic(gco_file_reader *r)
{
    if (!body_version(r))
        return nullptr;
    // Read as a full int32 item although the record holds a char; it is narrowed only when stored.
    const int32_t type = gco_get_int(r);
    double values[8], orient[9];
    gco_get_double_array(r, values, 8);
    gco_get_matrix(r, orient);
    if (r->status != 0)
        return nullptr;
    // Made with type 0 and then filled field by field, so that the stored numbers go in unchanged.
    conic *c = create_conic(0);
    if (!c)
        return nullptr;
    // The record as it was held, not made orthonormal again.
    c->type = char(type);
    c->vertex = {values[0], values[1], values[2]};
    c->theta = values[3];
    c->hmajor = values[4];
    c->hminor = values[5];
    c->start_angle = values[6];
    c->end_angle = values[7];
    // The nine values are row by row: orient[5] goes to row 5 / 3 = 1, column 5 % 3 = 2.
    for (int k = 0; k < 9; ++k)
        c->orient[k / 3][k % 3] = orient[k];
    return c;
}

void *get_string(gco_file_reader *r)
{
    if (!body_version(r))
        return nullptr;
    const int16_t n = gco_get_short(r);
    // Every section begins with its own point count, so n sections need at least 4 bytes each in
    // the binary form. The test has to precede the vector below, because a negative n cast to
    // size_t would ask for an enormous size.
    if (r->status != 0 || !gco_count_fits(r, n, 4, "a section count beyond the file"))
        return nullptr;
    std::vector<std::vector<double>> sections(static_cast<size_t>(n));
    for (std::vector<double> &s : sections) {
        const int16_t points = gco_get_short(r);
        // The count is widened before it is multiplied and covers three doubles a point: 5 points
        // are 15 items, or 120 bytes in the binary form.
        if (r->status != 0 || !gco_count_fits(r, 3 * int64_t(points), 8, "a point count beyond the file"))
            return nullptr;
        s.resize(3 * size_t(points));
        gco_get_double_array(r, s.data(), 3 * points);
    }
    if (r->status != 0)
        return nullptr;
    // Starts from an empty string record and appends one section at a time, all of them already
    // read, so nothing below can fail the reader.
    string *out = create_string(0);
    for (const std::vector<double> &s : sections) {
        if (!out)
            break;
        // The section count is the only sign used here that an append worked. When it has not
        // grown by exactly one the record is dropped, since a string with a section missing would
        // pass for a complete one. The null test at the top of the loop then relies on free_string
        // having cleared the pointer.
        const int16_t before = out->nsections;
        modify_string(&out, 1, int(s.size() / 3), s.data());
        if (out && out->nsections != before + 1)
            free_string(&out);
    }
    return out;
}

// The form letter decides what follows the poles: only form 'n' carries knots, origin, trim, range
// and flags. The poles, four doubles each, are read before the form is looked at, for all forms
// alike.
void *get_pcurve(gco_file_reader *r)
{
    if (!body_version(r))
        return nullptr;
    const char form = char(gco_get_int(r));
    const int16_t degree = gco_get_short(r);
    const int16_t npoints = gco_get_short(r);
    // A negative pole count is taken as no poles here instead of failing; the branches below
    // decide whether such a curve is allowed.
    if (r->status != 0 || !gco_count_fits(r, npoints > 0 ? 4 * int64_t(npoints) : 0, 8, "a pole count beyond the file"))
        return nullptr;
    std::vector<double> points(npoints > 0 ? 4 * static_cast<size_t>(npoints) : 0);
    gco_get_double_array(r, points.data(), int(points.size()));
    if (r->status != 0)
        return nullptr;
    pcurve *c = nullptr;
    if (form == 'n') {
        // The file holds degree - 1 more knots than poles: a cubic with 4 poles has 4 + 3 - 1 = 6
        // knots. Both operands are 16-bit and are added as int, so the sum cannot overflow.
        const int nknots = npoints + degree - 1;
        if (!gco_count_fits(r, nknots > 0 ? nknots : 0, 8, "a knot count beyond the file"))
            return nullptr;
        std::vector<double> knots(nknots > 0 ? static_cast<size_t>(nknots) : 0);
        gco_get_double_array(r, knots.data(), int(knots.size()));
        double origin[3], range[2];
        gco_get_point(r, origin);
        const int16_t trim = gco_get_short(r);
        range[0] = gco_get_double(r);
        range[1] = gco_get_double(r);
        int16_t flags[5];
        for (int16_t &f : flags)
            f = gco_get_short(r);
        if (r->status != 0)
            return nullptr;
        // Only the 'n' form refuses an empty curve; the other forms keep one as a bare record.
        // With both values at least 1 there is at least 1 + 1 - 1 = 1 knot, so neither array
        // handed to create_pcurve is empty.
        if (degree < 1 || npoints < 1) {
            gco_read_fail(r, "a NURBS curve without poles");
            return nullptr;
        }
        c = create_pcurve(702, int(degree), int(npoints), points.data(), knots.data(), origin, int(trim), range,
                          int(flags[0]), int(flags[1]), int(flags[2]), int(flags[3]), int(flags[4]));
        if (c) {
            // The range as it was held, whatever the trim flag says.
            c->trim_start = range[0];
            c->trim_end = range[1];
        }
    } else if (degree >= 1 && npoints >= 1) {
        // Every form but 'z' is made through 700, so the letter from the file is put back
        // afterwards to keep the forms apart.
        c = create_pcurve(form == 'z' ? 701 : 700, int(degree), int(npoints), points.data());
        if (c)
            c->form = form;
    } else {
        // A curve without a usable size still gives a record, so that its entry survives the
        // reading with its form and degree.
        c = create_pcurve(0);
        if (c) {
            c->form = form;
            c->degree = degree;
        }
    }
    return c;
}

// Follows the plan of get_pcurve in two directions: sizes, one extra value, the pole net, then
// knots, origin and seven flags for form 'n' only.
void *get_psurface(gco_file_reader *r)
{
    if (!body_version(r))
        return nullptr;
    const char form = char(gco_get_int(r));
    int16_t sizes[4];
    for (int16_t &v : sizes)
        v = gco_get_short(r);
    const double extra = gco_get_double(r);
    const int16_t degree_u = sizes[0], degree_v = sizes[1], ncols = sizes[2], nrows = sizes[3];
    // Widened to 64 bits before multiplying, since two sizes of 32767 times 4 would exceed an
    // int32. A 4 by 4 net gives 64 doubles, or 512 bytes in the binary form. If either size is
    // below 1 there is no net at all.
    const int64_t poles = ncols > 0 && nrows > 0 ? 4 * int64_t(ncols) * nrows : 0;
    if (r->status != 0 || !gco_count_fits(r, poles, 8, "a pole count beyond the file"))
        return nullptr;
    std::vector<double> net(static_cast<size_t>(poles));
    gco_get_double_array(r, net.data(), int(net.size()));
    if (r->status != 0)
        return nullptr;
    // Degree 0 is accepted here, unlike in get_pcurve, where a degree below 1 leads to the bare
    // record or a failure.
    const bool sized = degree_u >= 0 && degree_v >= 0 && ncols >= 1 && nrows >= 1;
    psurface *q = nullptr;
    if (form == 'n') {
        const int nu = ncols + degree_u - 1, nv = nrows + degree_v - 1;
        // Both knot lists are tested as one sum, because each could fit in the bytes left while
        // the two together do not.
        if (!gco_count_fits(r, int64_t(nu > 0 ? nu : 0) + (nv > 0 ? nv : 0), 8, "a knot count beyond the file"))
            return nullptr;
        std::vector<double> uknots(nu > 0 ? static_cast<size_t>(nu) : 0), vknots(nv > 0 ? static_cast<size_t>(nv) : 0);
        gco_get_double_array(r, uknots.data(), int(uknots.size()));
        gco_get_double_array(r, vknots.data(), int(vknots.size()));
        double origin[3];
        gco_get_point(r, origin);
        int16_t flags[7];
        for (int16_t &f : flags)
            f = gco_get_short(r);
        if (r->status != 0)
            return nullptr;
        // The sizes alone do not ensure knots: one column of degree 0 gives 1 + 0 - 1 = 0 of them.
        // Hence the separate test of both vectors, which also keeps null data pointers from
        // create_psurface.
        if (!sized || uknots.empty() || vknots.empty()) {
            gco_read_fail(r, "a NURBS surface without poles");
            return nullptr;
        }
        q = create_psurface(802, int(degree_u), int(degree_v), int(ncols), int(nrows), net.data(), extra,
                            uknots.data(), vknots.data(), origin, int(flags[0]), int(flags[1]), int(flags[2]),
                            int(flags[3]), int(flags[4]), int(flags[5]), int(flags[6]));
    } else if (sized) {
        q = create_psurface(form == 'z' ? 801 : 800, int(degree_u), int(degree_v), int(ncols), int(nrows), net.data(),
                            extra);
        if (q)
            q->form = form;
    } else {
        // Reached by forms other than 'n' when a degree is negative or a size is below 1; the
        // record keeps form, degrees and the extra value.
        q = create_psurface(0);
        if (q) {
            q->form = form;
            q->degree_u = degree_u;
            q->degree_v = degree_v;
            q->extra = extra;
        }
    }
    return q;
}

void *get_comp_crv(gco_file_reader *r)
{
    if (!body_version(r, 9))
        return nullptr;
    const int32_t n = gco_get_int(r);
    // Three lists of n ids follow, so the test covers 3 * n items, multiplied in 64 bits.
    if (r->status != 0 || !gco_count_fits(r, 3 * int64_t(n), 4, "a member count beyond the file"))
        return nullptr;
    std::vector<int32_t> lists(3 * static_cast<size_t>(n));
    for (int32_t &v : lists)
        v = gco_get_int(r);
    const int32_t closed = gco_get_int(r);
    const double tolerance = gco_get_double(r);
    if (r->status != 0)
        return nullptr;
    // With no members there are no lists to pass on, but the closed flag and the tolerance were
    // still in the file and are kept.
    if (n == 0) {
        comp_crv *c = create_comp_crv(0);
        if (c) {
            c->closed = closed;
            c->tolerance = tolerance;
        }
        return c;
    }
    // The three lists lie end to end in one vector: for n = 4 they start at 0, 4 and 8.
    return create_comp_crv(3700, int(n), lists.data(), lists.data() + n, lists.data() + 2 * n, int(closed),
                           tolerance);
}

plane *get_plane_items(gco_file_reader *r)
{
    // Four coefficients and three vectors of three make 13: org takes items 4 to 6, uvec 7 to 9
    // and vvec 10 to 12.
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

void *get_plane(gco_file_reader *r)
{
    return body_version(r) ? get_plane_items(r) : nullptr;
}

// The radius precedes the placement in the file. The other quadric readers do the same, with one
// more leading number for cone and torus.
void *get_cylinder(gco_file_reader *r)
{
    if (!body_version(r))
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

void *get_cone(gco_file_reader *r)
{
    if (!body_version(r))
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

void *get_sphere(gco_file_reader *r)
{
    if (!body_version(r))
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

void *get_torus(gco_file_reader *r)
{
    if (!body_version(r))
        return nullptr;
    // Major comes before minor; both are plain doubles, so a swap would go unnoticed by the
    // reader.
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

namespace {
// count int32 items, checked against the bytes left first.
bool get_int_list(gco_file_reader *r, int64_t count, std::vector<int32_t> &out, const char *what)
{
    // Must come before the resize, so that a false count cannot claim memory the file could never
    // fill. The count is 64-bit because callers also pass sums of several counts.
    if (!gco_count_fits(r, count, 4, what))
        return false;
    out.resize(static_cast<size_t>(count));
    for (int32_t &v : out)
        v = gco_get_int(r);
    return r->status == 0;
}
}  // namespace

void *get_text_body(gco_file_reader *r)
{
    const int32_t nlines = gco_get_int(r);
    if (r->status != 0 || !gco_count_fits(r, nlines, 4, "a line count beyond the file"))
        return nullptr;
    // An empty line still has its own character count, which is why 4 bytes a line was the least
    // to test for.
    std::vector<std::vector<int32_t>> lines(static_cast<size_t>(nlines));
    for (std::vector<int32_t> &line : lines) {
        const int32_t nchars = gco_get_int(r);
        if (r->status != 0 || !get_int_list(r, nchars, line, "a character count beyond the file"))
            return nullptr;
    }
    double origin[3], params[7], orient[9];
    gco_get_point(r, origin);
    char marks[4];
    for (char &c : marks)
        c = gco_get_char(r);
    gco_get_double_array(r, params, 7);
    gco_get_matrix(r, orient);
    const int32_t font_id = gco_get_int(r);
    // This is the first heap memory held by hand, and it is taken last: the early returns above
    // have nothing to free, and from here on every path passes the free at the end. After a
    // failure it is null, which free accepts.
    char *font = gco_get_string(r);
    text *t = r->status == 0 ? create_text(0) : nullptr;
    if (t && nlines > 0) {
        // Zeroed so that, if the memory for a later line runs out, the lines not yet filled hold
        // null pointers when free_text is given the record.
        t->string = static_cast<text_line *>(calloc(static_cast<size_t>(nlines), sizeof(text_line)));
        if (t->string)
            t->nlines = nlines;
        for (int32_t i = 0; t->string && i < nlines; ++i) {
            const std::vector<int32_t> &line = lines[size_t(i)];
            t->string[i].nchars = int32_t(line.size());
            t->string[i].gco_chars =
                static_cast<int32_t *>(malloc((line.empty() ? 1 : line.size()) * sizeof(int32_t)));
            if (!t->string[i].gco_chars) {
                free_text(&t);
                break;
            }
            for (size_t k = 0; k < line.size(); ++k)
                t->string[i].gco_chars[k] = line[k];
        }
        // Reached with a null array when calloc failed; a text that lost its lines is not handed
        // out. The block below is skipped once free_text has cleared t.
        if (t && !t->string)
            free_text(&t);
    }
    if (t) {
        t->origin = {origin[0], origin[1], origin[2]};
        text_params &p = t->params;
        p.justification = marks[0];
        p.vjustification = marks[1];
        p.proportional = marks[2];
        p.mirror = marks[3];
        p.height = params[0];
        p.thickness = params[1];
        p.slant = params[2];
        p.width = params[3];
        p.base_angle = params[4];
        p.line_spacing = params[5];
        p.inter_char_spacing = params[6];
        for (int k = 0; k < 9; ++k)
            t->orient[k / 3][k % 3] = orient[k];
        t->font_id = font_id;
        // A name longer than the field is cut to fit and still ends in a zero byte.
        snprintf(t->font_name, sizeof t->font_name, "%s", font ? font : "");
    }
    free(font);
    return t;
}

void *get_text(gco_file_reader *r)
{
    return body_version(r) ? get_text_body(r) : nullptr;
}

void *get_vertex(gco_file_reader *r)
{
    if (!body_version(r))
        return nullptr;
    double org[3];
    gco_get_point(r, org);
    const int32_t solid = gco_get_int(r);
    const int32_t n = gco_get_int(r);
    std::vector<int32_t> edges;
    if (r->status != 0 || !get_int_list(r, n, edges, "an edge count beyond the file"))
        return nullptr;
    // The vector goes away on return, so the record must not keep this pointer.
    return create_vertex(2300, org, int(solid), int(n), n > 0 ? edges.data() : nullptr);
}

void *get_edge(gco_file_reader *r)
{
    if (!body_version(r))
        return nullptr;
    std::vector<int32_t> v;
    // Ten ints in fixed places: item 1 is the face count, 2 and 3 the faces, 4 and 5 the end
    // vertices, 6 to 9 the spares.
    if (!get_int_list(r, 10, v, "an edge cut short"))
        return nullptr;
    const int32_t faces[2] = {v[2], v[3]}, ends[2] = {v[4], v[5]};
    edge *e = create_edge(2200, int(v[0]), 2, faces, ends);
    if (e) {
        // The edge is made with 2 faces whatever the file says, then gets the held count, so both
        // face slots keep their ids even when the count is 1.
        e->nface = v[1];
        for (int k = 0; k < 2; ++k) {
            e->faceid[k] = v[2 + size_t(k)];
            e->vertid[k] = v[4 + size_t(k)];
        }
        for (int k = 0; k < 4; ++k)
            e->spare[k] = v[6 + size_t(k)];
    }
    return e;
}

// Domains are stored flat: one edge count per domain, then the edge ids of all domains in a row,
// their directions in the same order, and optionally one curve per edge entry. Unlike the other
// readers here it makes records, the curves, before the body is fully read, so it has to free them
// on failure.
void *get_face(gco_file_reader *r)
{
    if (!body_version(r))
        return nullptr;
    const int32_t solid = gco_get_int(r);
    const int32_t surfid = gco_get_int(r);
    const int32_t ndom = gco_get_int(r);
    std::vector<int32_t> nedges, edgeptr, direction;
    if (r->status != 0 || !get_int_list(r, ndom, nedges, "a domain count beyond the file"))
        return nullptr;
    int64_t total = 0;
    // Negative counts add nothing: 4, -1 and 3 give 7 entries. The sum is 64-bit so that many
    // large counts cannot overflow it.
    for (int32_t n : nedges)
        total += n > 0 ? n : 0;
    if (!get_int_list(r, total, edgeptr, "an edge entry count beyond the file") ||
        !get_int_list(r, total, direction, "an edge entry count beyond the file"))
        return nullptr;
    const int32_t with_curves = gco_get_int(r);
    std::vector<pcurve *> curves;
    for (int64_t i = 0; with_curves == 1 && i < total && r->status == 0; ++i) {
        pcurve *c = static_cast<pcurve *>(get_pcurve(r));
        if (c)
            curves.push_back(c);
        else
            gco_read_fail(r, "an edge curve that cannot be made");
    }
    const int32_t dirn = gco_get_int(r);
    face *f = r->status == 0 ? create_face(2100, int(solid), int(surfid), int(ndom), int(total), int(dirn)) : nullptr;
    if (!f) {
        // The vector holds bare pointers, so its own end would not free the curves.
        for (pcurve *c : curves)
            free_pcurve(&c);
        return nullptr;
    }
    for (size_t i = 0; i < nedges.size(); ++i)
        f->nedges[i] = nedges[i];
    for (size_t i = 0; i < edgeptr.size(); ++i) {
        f->edgeptr[i] = edgeptr[i];
        f->direction[i] = direction[i];
    }
    // Curve i belongs to edge entry i. The face holds the pointers from here on, so they are not
    // freed in this reader.
    for (size_t i = 0; i < curves.size(); ++i)
        f->edgecurve[i] = curves[i];
    return f;
}

void *get_brep(gco_file_reader *r)
{
    // A solid's body begins with its marker instead of a version.
    if (!body_version(r, 666999666))
        return nullptr;
    const int32_t complet = gco_get_int(r);
    const int32_t nshells = gco_get_int(r);
    std::vector<int32_t> nfaces, faceid;
    if (r->status != 0 || !get_int_list(r, nshells, nfaces, "a shell count beyond the file"))
        return nullptr;
    // Face ids of all shells follow one another: shells of 6 and 2 faces give 8 ids, the last two
    // being the second shell's.
    int64_t total = 0;
    for (int32_t n : nfaces)
        total += n > 0 ? n : 0;
    if (!get_int_list(r, total, faceid, "a face count beyond the file"))
        return nullptr;
    return create_bsolid(2400, int(complet), int(nshells), nshells > 0 ? nfaces.data() : nullptr,
                         total > 0 ? faceid.data() : nullptr);
}

// Answers null for a type without a case, so callers must test the result before calling it. A new
// body reader is not reached through this function until it has a case here.
gco_body_reader gco_body_reader_of(int type)
{
    switch (type) {
    case POINT: return get_point;
    case CONIC: return get_conic;
    case STRING: return get_string;
    case TEXT: return get_text;
    case PCURVE: return get_pcurve;
    case PSURFACE: return get_psurface;
    case TCYLINDER: return get_tcylinder;
    case SREVOLUTION: return get_srevolution;
    case RSURFACE: return get_rsurface;
    case PLANE: return get_plane;
    case VERTEX: return get_vertex;
    case EDGE: return get_edge;
    case FACE: return get_face;
    // Both solid types have the same body and so share one reader.
    case BREPSOL:
    case OPENSOL: return get_brep;
    case CYLINDER: return get_cylinder;
    case CONE: return get_cone;
    case SPHERE: return get_sphere;
    case TORUS: return get_torus;
    case COMP_CRV: return get_comp_crv;
    case DESIGN: return get_design;
    case DRAWING: return get_drawing;
    case VIEW: return get_view;
    case ESPACE: return get_espace;
    case DETAIL: return get_detail;
    case GROUP: return get_group;
    case DITTO: return get_ditto;
    case DIMENSION2: return get_dimension2;
    case X_HATCH: return get_xhatch;
    case VIEW_3D: return get_view_3d;
    case FCETSOL: return get_fsol;
    case PRIMSOL: return get_psol;
    case CSGSOL: return get_csol;
    case CST: return get_cst;
    case CONSTRAINT: return get_constraint;
    case SKETCH: return get_sketch;
    case EXPRESSION: return get_expression;
    case FSOL2: return get_fsol2;
    case MATERIAL: return get_material;
    default: return nullptr;
    }
}
