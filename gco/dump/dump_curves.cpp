// Dump bodies of the point and curve records and of the text, each writer
// beside its reader: POINT, CONIC, STRING, PCURVE, COMP_CRV and TEXT. The
// string, pcurve, point and conic bodies are also the bodies of sub-records
// (generators of surfaces, edge curves of faces). A reader takes every item
// first and makes the record last, so a body cut short leaves nothing half
// made.
#include "gco/dump/dump_bodies.h"

#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_text.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

// The body is a version number of 1 and then x, y and z; get_point takes them back in that order.
void put_point(gco_file_writer *w, const point *rd)
{
    if (!gco_dump_record_present(w, rd, "POINT"))
        return;
    gco_put_int(w, 1);
    gco_put_double(w, rd->x);
    gco_put_double(w, rd->y);
    gco_put_double(w, rd->z);
}

void *get_point(gco_file_reader *r)
{
    // The number put_point wrote first is matched before a coordinate is taken. When it is not
    // accepted, the rest of the body stays unread.
    if (!gco_get_version(r, 1))
        return nullptr;
    double xyz[3];
    gco_get_point(r, xyz);
    // One test after the last item covers all three coordinates, so a read that failed on y or z
    // makes no point.
    return r->status == 0 ? create_point(100, xyz[0], xyz[1], xyz[2]) : nullptr;
}

// The eight doubles between the type and the matrix are read back by get_conic as one array, so
// their order here fixes its indexes: vertex 0 to 2, theta 3, hmajor 4, hminor 5, start_angle 6,
// end_angle 7.
void put_conic(gco_file_writer *w, const conic *rd)
{
    if (!gco_dump_record_present(w, rd, "CONIC"))
        return;
    gco_put_int(w, 1);
    // Plain char is signed on some platforms and unsigned on others. Going through signed char
    // makes a byte of 0xFF come out as -1 on both.
    gco_put_int(w, (signed char)rd->type);
    gco_put_double(w, rd->vertex.x);
    gco_put_double(w, rd->vertex.y);
    gco_put_double(w, rd->vertex.z);
    gco_put_double(w, rd->theta);
    gco_put_double(w, rd->hmajor);
    gco_put_double(w, rd->hminor);
    gco_put_double(w, rd->start_angle);
    gco_put_double(w, rd->end_angle);
    gco_put_matrix(w, &rd->orient[0][0]);
}

void *get_conic(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    const int32_t type = gco_get_int(r);
    double values[8], orient[9];
    gco_get_double_array(r, values, 8);
    gco_get_matrix(r, orient);
    if (r->status != 0)
        return nullptr;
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
    // The matrix lies row by row in the flat array: k = 5 goes to row 5 / 3 = 1, column 5 % 3 = 2.
    for (int k = 0; k < 9; ++k)
        c->orient[k / 3][k % 3] = orient[k];
    return c;
}

// After the version comes a section count, then one point list per section. get_string expects a
// list to be a short point count followed by three doubles per point.
void put_string(gco_file_writer *w, const string *rd)
{
    if (!gco_dump_record_present(w, rd, "STRING"))
        return;
    gco_put_int(w, 1);
    // A null section array is written as zero sections whatever nsections says, so the count does
    // not announce lists that the loop cannot supply.
    int16_t n = rd->sections ? rd->nsections : 0;
    gco_put_short(w, n);
    for (int i = 0; i < n && w->status == 0; i++)
        gco_put_point_list(w, rd->sections[i].npoints, rd->sections[i].points);
}

void *get_string(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    const int16_t n = gco_get_short(r);
    // The count is held against the file before the vector is sized by it, so a damaged count does
    // not turn into a huge allocation. A section is reckoned at 4 bytes here; its points are
    // checked on their own below.
    if (r->status != 0 || !gco_count_fits(r, n, 4, "a section count beyond the file"))
        return nullptr;
    std::vector<std::vector<double>> sections(static_cast<size_t>(n));
    for (std::vector<double> &s : sections) {
        const int16_t points = gco_get_short(r);
        // Three doubles per point: 10 points ask for 30 items of 8 bytes, 240 bytes in all. The
        // product is formed in 64 bits.
        if (r->status != 0 || !gco_count_fits(r, 3 * int64_t(points), 8, "a point count beyond the file"))
            return nullptr;
        s.resize(3 * size_t(points));
        gco_get_double_array(r, s.data(), 3 * points);
    }
    if (r->status != 0)
        return nullptr;
    // The string starts empty and grows by one section per pass, so a body with no sections gives
    // an empty string and not null.
    string *out = create_string(0);
    for (const std::vector<double> &s : sections) {
        if (!out)
            break;
        // The section count shows whether the append took place: it has to go from 2 to 3, for
        // instance. If it did not, the whole string is given up. The loop depends on free_string
        // clearing the pointer, since both the null test at its head and the returned value rest
        // on that.
        const int16_t before = out->nsections;
        modify_string(&out, 1, int(s.size() / 3), s.data());
        if (out && out->nsections != before + 1)
            free_string(&out);
    }
    return out;
}

// The body has two lengths. Form, degree, pole count and poles are common to all forms; the knots,
// origin, trim range and flags follow for form 'n' alone. get_pcurve branches on the same form
// letter, so the two must change together.
void put_pcurve(gco_file_writer *w, const pcurve *rd)
{
    if (!gco_dump_record_present(w, rd, "PCURVE"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, (signed char)rd->form);
    gco_put_short(w, rd->degree);
    // The pole count goes out as held, even if it is negative, while the pole array is then
    // written empty. The reader clamps in the same way, so both agree on what follows. A pole is
    // four doubles: 5 poles give 20.
    gco_put_short(w, rd->npoints);
    gco_put_double_array(w, rd->points, rd->npoints > 0 ? 4 * rd->npoints : 0);
    if (rd->form != 'n')
        return;  // uniform B-splines and Beziers carry no knots or extents
    // The knot count is not stored but worked out on both sides: 7 poles of degree 3 have 7 + 3 -
    // 1 = 9 knots. A change to this formula must be made in get_pcurve too, or all items after the
    // knots are misread.
    int nknots = rd->npoints + rd->degree - 1;
    gco_put_double_array(w, rd->knots, nknots > 0 ? nknots : 0);
    gco_put_point(w, rd->origin);
    gco_put_short(w, rd->trim);
    gco_put_double(w, rd->trim_start);
    gco_put_double(w, rd->trim_end);
    gco_put_short(w, rd->uniform);
    gco_put_short(w, rd->rational);
    gco_put_short(w, rd->closed);
    gco_put_short(w, rd->iges_type);
    gco_put_short(w, rd->planar);
}

void *get_pcurve(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    const char form = char(gco_get_int(r));
    const int16_t degree = gco_get_short(r);
    const int16_t npoints = gco_get_short(r);
    if (r->status != 0 || !gco_count_fits(r, npoints > 0 ? 4 * int64_t(npoints) : 0, 8, "a pole count beyond the file"))
        return nullptr;
    std::vector<double> points(npoints > 0 ? 4 * static_cast<size_t>(npoints) : 0);
    gco_get_double_array(r, points.data(), int(points.size()));
    if (r->status != 0)
        return nullptr;
    pcurve *c = nullptr;
    if (form == 'n') {
        const int nknots = npoints + degree - 1;
        // The knot count comes from two values in the file, so it gets its own check before memory
        // is taken for it.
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
        // An 'n' curve with no poles or a degree below 1 fails the read. The other forms accept
        // the same values and come back as an empty record in the last branch.
        if (degree < 1 || npoints < 1) {
            gco_read_fail(r, "a NURBS curve without poles");
            return nullptr;
        }
        // The flags go in as they were written: uniform, rational, closed, iges_type, planar.
        c = create_pcurve(702, int(degree), int(npoints), points.data(), knots.data(), origin, int(trim), range,
                          int(flags[0]), int(flags[1]), int(flags[2]), int(flags[3]), int(flags[4]));
        if (c) {
            // The range as it was held, whatever the trim flag says.
            c->trim_start = range[0];
            c->trim_end = range[1];
        }
    } else if (degree >= 1 && npoints >= 1) {
        // Form 'z' is made through 701 and the remaining forms through 700. The stored letter is
        // then put back, so that forms sharing 700 stay distinct.
        c = create_pcurve(form == 'z' ? 701 : 700, int(degree), int(npoints), points.data());
        if (c)
            c->form = form;
    } else {
        // Without poles or a usable degree the record keeps only its form and degree.
        c = create_pcurve(0);
        if (c) {
            c->form = form;
            c->degree = degree;
        }
    }
    return c;
}

void put_comp_crv(gco_file_writer *w, const comp_crv *rd)
{
    if (!gco_dump_record_present(w, rd, "COMP_CRV"))
        return;
    gco_put_int(w, 9);
    // A negative member count is written as 0, and the three lists are then empty as well.
    int n = rd->ncurves > 0 ? rd->ncurves : 0;
    gco_put_int(w, n);
    gco_put_int_array(w, rd->curve_ids, n);
    gco_put_int_array(w, rd->directions, n);
    gco_put_int_array(w, rd->continuity, n);
    gco_put_int(w, rd->closed);
    gco_put_double(w, rd->tolerance);
}

void *get_comp_crv(gco_file_reader *r)
{
    if (!gco_get_version(r, 9))
        return nullptr;
    const int32_t n = gco_get_int(r);
    // A member takes one integer in each of the three lists, 12 bytes together: 100 members need
    // 300 integers.
    if (r->status != 0 || !gco_count_fits(r, 3 * int64_t(n), 4, "a member count beyond the file"))
        return nullptr;
    // The three lists share one vector, one after the other. With n = 4 the curve ids are at 0 to
    // 3, the directions at 4 to 7 and the continuity at 8 to 11.
    std::vector<int32_t> lists(3 * static_cast<size_t>(n));
    for (int32_t &v : lists)
        v = gco_get_int(r);
    const int32_t closed = gco_get_int(r);
    const double tolerance = gco_get_double(r);
    if (r->status != 0)
        return nullptr;
    // The empty record is made without arguments, so its closed flag and tolerance have to be set
    // by hand or they would be lost.
    if (n == 0) {
        comp_crv *c = create_comp_crv(0);
        if (c) {
            c->closed = closed;
            c->tolerance = tolerance;
        }
        return c;
    }
    return create_comp_crv(3700, int(n), lists.data(), lists.data() + n, lists.data() + 2 * n, int(closed), tolerance);
}

// This body carries no version number, because the text slots of a DIMENSION embed it as it
// stands. put_text puts the version in front for a TEXT record.
void put_text_body(gco_file_writer *w, const text *rd)
{
    if (!gco_dump_record_present(w, rd, "TEXT"))
        return;
    int n = rd->nlines > 0 ? rd->nlines : 0;
    gco_put_int(w, n);
    for (int i = 0; i < n && w->status == 0; i++) {
        // Lines not attached yet are written empty.
        const text_line *line = rd->string ? &rd->string[i] : nullptr;
        int nchars = line && line->nchars > 0 ? line->nchars : 0;
        gco_put_int(w, nchars);
        gco_put_int_array(w, line ? line->gco_chars : nullptr, nchars);
    }
    gco_put_double(w, rd->origin.x);
    gco_put_double(w, rd->origin.y);
    gco_put_double(w, rd->origin.z);
    const text_params &p = rd->params;
    // The four marks and the seven doubles after them are read back as two small arrays, so this
    // order fixes the indexes of marks and params in get_text_body.
    gco_put_char(w, p.justification);
    gco_put_char(w, p.vjustification);
    gco_put_char(w, p.proportional);
    gco_put_char(w, p.mirror);
    gco_put_double(w, p.height);
    gco_put_double(w, p.thickness);
    gco_put_double(w, p.slant);
    gco_put_double(w, p.width);
    gco_put_double(w, p.base_angle);
    gco_put_double(w, p.line_spacing);
    gco_put_double(w, p.inter_char_spacing);
    gco_put_matrix(w, &rd->orient[0][0]);
    gco_put_int(w, rd->font_id);
    gco_put_string(w, rd->font_name);
}

void *get_text_body(gco_file_reader *r)
{
    const int32_t nlines = gco_get_int(r);
    if (r->status != 0 || !gco_count_fits(r, nlines, 4, "a line count beyond the file"))
        return nullptr;
    std::vector<std::vector<int32_t>> lines(static_cast<size_t>(nlines));
    for (std::vector<int32_t> &line : lines) {
        const int32_t nchars = gco_get_int(r);
        if (r->status != 0 || !gco_get_int_vector(r, nchars, line, "a character count beyond the file"))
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
    // The font name is a heap block of its own. There is no return between here and the free at
    // the end, and a new one would leak it.
    char *font = gco_get_string(r);
    text *t = r->status == 0 ? create_text(0) : nullptr;
    if (t && nlines > 0) {
        // The zeroed block leaves null character pointers in lines not filled yet, so a release
        // part way meets no stray pointers.
        t->string = static_cast<text_line *>(calloc(static_cast<size_t>(nlines), sizeof(text_line)));
        if (t->string)
            t->nlines = nlines;
        for (int32_t i = 0; t->string && i < nlines; ++i) {
            const std::vector<int32_t> &line = lines[size_t(i)];
            t->string[i].nchars = int32_t(line.size());
            // An empty line still gets room for one value, because malloc(0) may return null and
            // that would be taken for a lack of memory.
            t->string[i].gco_chars = static_cast<int32_t *>(malloc((line.empty() ? 1 : line.size()) * sizeof(int32_t)));
            if (!t->string[i].gco_chars) {
                // The loop must end here, as its condition reads through t. The tests of t further
                // down depend on free_text clearing it.
                free_text(&t);
                break;
            }
            for (size_t k = 0; k < line.size(); ++k)
                t->string[i].gco_chars[k] = line[k];
        }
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
        // A name longer than the field is cut and still ends in NUL; a missing name becomes an
        // empty one.
        snprintf(t->font_name, sizeof t->font_name, "%s", font ? font : "");
    }
    free(font);
    return t;
}

void put_text(gco_file_writer *w, const text *rd)
{
    if (!gco_dump_record_present(w, rd, "TEXT"))
        return;
    gco_put_int(w, 1);
    put_text_body(w, rd);
}

void *get_text(gco_file_reader *r)
{
    return gco_get_version(r, 1) ? get_text_body(r) : nullptr;
}
