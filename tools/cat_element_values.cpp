/*
 * Turns one element, given by its INDEX entry, into a single line of decoded values. A draw arrow
 * is read straight from its data sub-record; any other element has its type and size looked up,
 * its description loaded and decoded into a gco_data record, and that record printed according to
 * the entity type in its header. Failures become text in the line, so the caller can go on to the
 * next element. Buffers and decoded records are released here before the text is returned.
 */
#include "tools/cat_element_values.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/element_iteration.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
// Each call formats into 256 bytes and vsnprintf cuts whatever is longer. Knots and points of
// unbounded number are therefore appended one call at a time, never gathered into one format.
void add(std::string &out, const char *format, ...)
{
    char text[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    out += text;
}

// Reads exactly three doubles from v, so it can also point into an array whose points are spaced
// wider than that.
void add_xyz(std::string &out, const char *label, const double *v)
{
    add(out, " %s %.10g %.10g %.10g", label, v[0], v[1], v[2]);
}

// The entity pointer is untyped and is cast on the strength of the header's entity_type alone.
// Header and entity must both be set and agree, or the wrong structure is read.
void print_record(std::string &out, const gco_data &e)
{
    switch (e.header->entity_type) {
    case POINT: {
        const point *p = static_cast<const point *>(e.entity);
        const double xyz[3] = {p->x, p->y, p->z};
        add_xyz(out, "point", xyz);
        break;
    }
    case STRING: {
        const string *s = static_cast<const string *>(e.entity);
        add(out, " string");
        for (int i = 0; i < s->nsections; ++i)
            for (int k = 0; k < s->sections[i].npoints; ++k)
                add_xyz(out, "|", &s->sections[i].points[3 * k]);
        break;
    }
    case CONIC: {
        const conic *c = static_cast<const conic *>(e.entity);
        const double vertex[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
        add(out, " conic %c", c->type);
        add_xyz(out, "vertex", vertex);
        add(out, " theta %.10g major %.10g minor %.10g range %.10g %.10g", c->theta, c->hmajor, c->hminor,
            c->start_angle, c->end_angle);
        const char *axis[3] = {"x", "y", "z"};
        for (int j = 0; j < 3; ++j) {
            // The axes are the columns of orient, not its rows: x is orient[0][0], orient[1][0],
            // orient[2][0].
            const double column[3] = {c->orient[0][j], c->orient[1][j], c->orient[2][j]};
            add_xyz(out, axis[j], column);
        }
        break;
    }
    case PLANE: {
        const plane *p = static_cast<const plane *>(e.entity);
        add(out, " plane %.10g %.10g %.10g %.10g", p->a, p->b, p->c, p->d);
        add_xyz(out, "origin", p->org);
        add_xyz(out, "u", p->uvec);
        add_xyz(out, "v", p->vvec);
        break;
    }
    case CST: {
        const cst *c = static_cast<const cst *>(e.entity);
        add(out, " cst inverted %d", c->inv_dir);
        for (int i = 0; i < c->num_points; ++i) {
            const cst_point_block &b = c->cst_pt_blk[i];
            add(out, " | lock %d code %d", b.pt_lock_con, b.constraints);
            add_xyz(out, "at", b.cst_pt);
            // The number of vectors follows from the constraint code, and the pointer is tested
            // first because a point may carry none. The curve value below is optional in the same
            // way.
            for (int v = 0; b.cst_vec && v < cst_vector_count(b.constraints); ++v) {
                const double d[3] = {b.cst_vec[v].i, b.cst_vec[v].j, b.cst_vec[v].k};
                add_xyz(out, "vector", d);
            }
            if (b.cst_crv)
                add(out, " value %.10g", *b.cst_crv);
        }
        break;
    }
    case PCURVE: {
        const pcurve *c = static_cast<const pcurve *>(e.entity);
        // A form of 0 is replaced by a dash, since a zero character printed with %c would end the
        // text there and lose the rest of this piece.
        add(out, " pcurve %c degree %d points %d trim %d range %.10g %.10g", c->form ? c->form : '-', c->degree,
            c->npoints, c->trim, c->trim_start, c->trim_end);
        add_xyz(out, "origin", c->origin);
        add(out, " knots");
        // The knot count is points + degree - 1: a cubic with 4 points has 3 + 4 - 1 = 6 knots.
        // Without a knot array the label stands alone.
        for (int i = 0; c->knots && i < c->npoints + c->degree - 1; ++i)
            add(out, " %.10g", c->knots[i]);
        for (int i = 0; i < c->npoints; ++i)
            add_xyz(out, "|", &c->points[4 * i]);
        break;
    }
    case PSURFACE: {
        const psurface *ps = static_cast<const psurface *>(e.entity);
        add(out, " psurface %c degrees %d %d net %d x %d closed %d %d degen %d pdegen %d", ps->form ? ps->form : '-',
            ps->degree_u, ps->degree_v, ps->ncols, ps->nrows, ps->uclosed, ps->vclosed, ps->degen_code,
            ps->pdegen_code);
        add_xyz(out, "origin", ps->origin);
        add(out, " uknots");
        // Columns go with u and rows with v. A net of 4 x 2 with degrees 3 and 1 prints 4 + 3 - 1
        // = 6 u knots and 2 + 1 - 1 = 2 v knots.
        for (int i = 0; ps->uknots && i < ps->ncols + ps->degree_u - 1; ++i)
            add(out, " %.10g", ps->uknots[i]);
        add(out, " vknots");
        for (int i = 0; ps->vknots && i < ps->nrows + ps->degree_v - 1; ++i)
            add(out, " %.10g", ps->vknots[i]);
        for (int r = 0; r < ps->nrows; ++r)
            for (int c = 0; c < ps->ncols; ++c)
                add_xyz(out, "|", ps->rows[r] + 4 * c);
        break;
    }
    default: {
        const char *name = gco_type_name(e.header->entity_type);
        add(out, " %s", name ? name : "?");
        break;
    }
    }
}
// Raw type of a draw arrow (a dimension's terminator symbol).
const int k_arrow_type = 100;

// A draw arrow as CATIA draws it: a line from the stored point along the
// stored angle and length, its head at the far end.
std::string arrow_values(int entry)
{
    int status = 0, length = 0;
    unsigned char *sub = read_cat_sub_record(get_cat_data_ptr(entry), 2, 1, &length, &status);
    std::string out = "  values";
    // The five doubles read below take 40 bytes, so a shorter sub-record is reported as having no
    // data.
    if (!sub || status != 0 || length < 40) {
        add(out, " - (no arrow data)\n");
    } else {
        double v[5];
        for (int k = 0; k < 5; ++k)
            v[k] = util_read_model_double(sub + 8 * k);
        // The angle is in radians. Start (10, 20), angle 0 and length 5 give the head at (15, 20);
        // the scale is printed but does not enter the head position.
        add(out, " arrow start %.10g %.10g head %.10g %.10g angle %.10g length %.10g scale %.10g\n", v[0], v[1],
            v[0] + v[3] * std::cos(v[2]), v[1] + v[3] * std::sin(v[2]), v[2], v[3], v[4]);
    }
    // The sub-record buffer belongs to this function. Both branches come through here, and free
    // accepts the null of a failed read.
    free(sub);
    return out;
}
}  // namespace

std::string cat_element_values(int entry)
{
    int32_t raw = 0;
    if (cat_read_byte(CAT_BLOCK_INDEX, int64_t(entry) + 4, &raw) == 0 && raw == k_arrow_type)
        return arrow_values(entry);
    int element = cat_element_of_entry(entry);
    int model = 1, type = 0, subtype = 0, spare = 0, lmat = 0, status = 0;
    cirtps(&model, &element, &type, &subtype, &spare, &status);
    // The size is asked for only when the type is known; otherwise lmat stays 0 and the status of
    // the first call is kept for the test below.
    if (status == 0)
        cirsiz(0, element, &lmat, &status);
    std::string out = "  values";
    if (status != 0 || lmat <= 0) {
        add(out, " - (no description)\n");
        return out;
    }
    // lmat counts 8-byte words, so a description of 3 takes 24 bytes.
    void *xmat = calloc(size_t(lmat), 8);
    if (xmat)
        dr_cat_data(&model, &element, &lmat, xmat, &status);
    gco_data e{-1, -1, nullptr, nullptr, nullptr, nullptr};
    // A failed allocation leaves status at 0 from the earlier calls, so -1 is printed in its
    // place.
    if (!xmat || status != 0)
        add(out, " - (description status %d)", xmat ? status : -1);
    else if (dr_cat_ent(model, element, xmat, lmat, type, subtype, 0, 'n', &e) != 0)
        add(out, " - (not decoded, reader type %d)", type);
    else {
        // A face edge decodes to its u,v curve under an EDGE header: shown
        // and released as the curve it is.
        if (e.header->entity_type == EDGE && e.entity && *static_cast<const int32_t *>(e.entity) == PCURVE)
            e.header->entity_type = PCURVE;
        print_record(out, e);
    }
    out += "\n";
    free(xmat);
    // The entity is freed while its header still exists, because the header says what kind it is.
    // The pointers in e start as null, so these tests skip whatever was not created when loading
    // or decoding failed.
    if (e.header) {
        free_gco_entity(&e, 0);
        free_entity_header(&e.header);
    }
    if (e.attributes)
        free_attributes(&e.attributes);
    return out;
}
