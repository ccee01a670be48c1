// One older (version 3) CATIA dimension, element type 91, into one
// DIMENSION2 entry: values, tolerances and datums from the element
// routines, lines or arcs, terminators and witness lines from its graphic
// value tables, its texts from the text table; distances, angles, radii
// and diameters.
#include "catia4_read/draft_decode/dim_graphic_counts.h"
#include "catia4_read/draft_decode/dim_graphic_values.h"
#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "catia4_read/draft_decode/dim_line_geometry.h"
#include "catia4_read/draft_decode/dim_routines.h"
#include "catia4_read/drafting/datum_check.h"
#include "catia4_read/drafting/dim_decode.h"
#include "catia4_read/drafting/dim_graphics.h"
#include "catia4_read/drafting/dim_texts_v3.h"
#include "catia4_read/drafting/dim_v3.h"
#include "catia4_read/drafting/dim_views.h"
#include "catia4_read/drafting/older_annotations.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool debug4()
{
    return translator_options.debug_level == 4;
}

double units()
{
    const double u = translator_options.units_factor;
    return effective_units_factor(u);
}

// The terminator in force while the symbol table is walked.
struct v3_terminator {
    int type = 1, sub_type = 1;
    double width = 1.5, length = 4;
};

struct v3_symbols {
    std::vector<double> points;  // x, y of each symbol point in table order
    v3_terminator term;
};

int v3_int(const double *slot)
{
    int a = 0, b = 0;
    dim_slot_read_ints(slot, &a, &b);
    return a;
}

// Walks the symbol blocks from word 1 within the table's length.
void walk_symbols(const std::vector<double> &t, v3_symbols *out)
{
    static const char *names[10] = {"",           "arrowhead", "slash",     "circle",    "iso cumln",
                                    "ansi cumln", "frame box", "gdt targt", "gdt featr", "tnode"};
    size_t w = 1;
    while (w < t.size()) {
        int kind = 0, size = 0;
        dim_slot_read_ints(&t[w], &kind, &size);
        if (size < 1)
            break;
        if (debug4() && kind >= 1 && kind <= 9)
            progress_debug("Debug: %s at block double word %d\n", names[kind], int(w));
        const size_t need = kind == 1 ? 8 : kind == 2 ? 5 : kind == 3 ? 4 : 1;
        if (kind >= 1 && kind <= 3 && w + need <= t.size()) {
            const double *b = &t[w];
            double px = 0, py = 0;
            if (kind == 1) {
                const double mx = (b[1] + b[5]) / 2, my = (b[2] + b[6]) / 2;
                out->term.type = 1;
                out->term.sub_type = v3_int(&b[7]) == 0 ? 1 : 2;
                out->term.width = std::hypot(b[1] - b[5], b[2] - b[6]);
                out->term.length = std::hypot(b[3] - mx, b[4] - my);
                px = b[3];
                py = b[4];
            } else if (kind == 2) {
                out->term.type = 7;
                out->term.sub_type = 0;
                out->term.width = std::hypot(b[1] - b[3], b[2] - b[4]);
                px = (b[1] + b[3]) / 2;
                py = (b[2] + b[4]) / 2;
            } else {
                out->term.type = 4;
                out->term.sub_type = 3;
                out->term.width = b[3];
                px = b[1];
                py = b[2];
            }
            out->points.push_back(px);
            out->points.push_back(py);
        }
        w += size_t(size);
    }
}

// A terminator hung on graphics g.
int add_terminator(dimension2 *record, const v3_terminator &term, int g, int location, double angle, double x, double y,
                   int colour)
{
    dim2_term_symbol *s = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    if (!s)
        return -1;
    s->type = term.type;
    s->sub_type = term.sub_type;
    s->location = location;
    s->visible = 'y';
    s->length = 2 * term.length;
    s->diam = term.width;
    s->angle = angle;
    s->symbol_in = 0;
    s->colour = colour;
    s->line_font = 1;
    s->line_width = 0.2;
    s->position = {x, y};
    const int before = record->nsymbols;
    add_dim_graphic_item(record, s, g);
    if (record->nsymbols == before) {
        free(s);
        return -1;
    }
    return 0;
}

int add_line(dimension2 *record, int type, double width, int colour, double x0, double y0, double x1, double y1)
{
    const double p[6] = {x0, y0, x1, y1, 0, 0};
    return dr_cat_dim_grapics(type, width, colour, 1, 1, p, &record->ngraphics, &record->graphics);
}

double view_angle_of(const gco_data *entries, int count, int plane, char realm)
{
    if (realm != 'v')
        return 0;
    const int v = cat_view_of_plane(entries, count, plane);
    if (v < 0)
        return 0;
    return static_cast<const view *>(entries[v].entity)->draw_angle;
}
}  // namespace

int dim_v3_precision_digits(double step, int none)
{
    double p = 1;
    for (int k = 1; k <= 19; ++k) {
        p *= 10;
        if (step * p > 1)
            return k;
    }
    return none;
}

int dim_v3_linear_precision(double step)
{
    return dim_v3_precision_digits(step, 4);
}

namespace {
// What every older dimension reads before its own graphics: values,
// tolerances, the datums the store holds, the six tables, the symbols and
// the witness count.
struct v3_common {
    int nbval = 0, nbtxt = 0, nbpar = 0, nbwit = 0, iwitns = 0, itolm[2] = {0, 0};
    int istand = 0, ifram = 0, itprec = 0;
    double preci[2] = {0, 0}, unit[2] = {0, 0};
    std::vector<int> datums;
    int n[6] = {0, 0, 0, 0, 0, 0}, len[6] = {0, 0, 0, 0, 0, 0};
    std::vector<double> t[6];
    v3_symbols sym;
    int m = 0;
};

// leader_room: how many times its length the leader table is given (the
// ANSI radius layout adds lines to it).
int read_common(int model, int jent, int count, const gco_data *entries, dimension2 *record, v3_common *c,
                int leader_room = 1)
{
    const int mnum = model;
    int ityp = 0, ier = 0;
    dim2_value_format *fv = record->appearance->first_value;
    cirdig(&mnum, &jent, &ityp, &c->nbval, &c->nbtxt, &c->nbpar, &c->nbwit, &c->iwitns, c->itolm, &ier);
    if (ier != 0)
        return -1;
    cirdis(&mnum, &jent, &c->istand, &c->ifram, c->preci, &c->itprec, c->unit, &ier);
    if (ier != 0)
        return -1;
    record->value_factor = c->unit[0];
    for (int i = 1; i <= c->nbpar; ++i) {
        int jpar = 0;
        cirdie(&mnum, &jent, &i, &jpar, &ier);
        if (ier != 0)
            continue;
        bool found = false;
        for (int e = 0; e < count && !found; ++e)
            found = entries[e].he_id == jpar;
        if (found)
            c->datums.push_back(jpar);
        else
            progress_warning("Warning: Dimension datum CATIA id %d not accessable in GCO\n", jpar);
    }
    const int nbval = c->nbval;
    if (nbval > 0) {
        record->value = static_cast<double *>(calloc(size_t(nbval), sizeof(double)));
        record->lower_tol_value = static_cast<double *>(calloc(size_t(nbval), sizeof(double)));
        record->upper_tol_value = static_cast<double *>(calloc(size_t(nbval), sizeof(double)));
        if (!record->value || !record->lower_tol_value || !record->upper_tol_value)
            return -1;
        record->nvals = nbval;
        for (int i = 1; i <= nbval; ++i) {
            cirdiv(&mnum, &jent, &i, &record->value[i - 1], &ier);
            if (c->itolm[0] != 0)
                cirdit(&mnum, &jent, &i, &record->lower_tol_value[i - 1], &record->upper_tol_value[i - 1], &ier);
        }
    }
    if (c->itolm[0] != 0) {
        fv->tolerance_show = 'y';
        fv->tolerance_type = c->itolm[0] == 1 ? 5 : 4;
    }
    int *n = c->n, *len = c->len;
    cirdgl(&mnum, &jent, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &len[0], &len[1], &len[2], &len[3], &len[4], &len[5],
           &ier);
    if (ier != 0) {
        progress_error("Error: reading annotation data\n");
        return -1;
    }
    for (int k = 0; k < 6; ++k) {
        if (len[k] <= 0) {
            progress_error("Error: in malloc for annotation data tables\n");
            return -1;
        }
        c->t[k].assign(size_t(len[k]) * size_t(k == 1 && c->istand == 1 ? leader_room : 1), 0.0);
    }
    cirdgv(&mnum, &jent, c->t[0].data(), c->t[1].data(), c->t[2].data(), c->t[3].data(), c->t[4].data(), c->t[5].data(),
           &ier);
    if (ier != 0) {
        progress_error("Error: reading annotation tables\n");
        return -1;
    }
    record->appearance->standard = c->istand == 1 ? 2 : 0;
    walk_symbols(c->t[4], &c->sym);
    // The witness count, bounded by the lines the table holds.
    int m = v3_int(&c->t[0][0]);
    if (m < 0)
        m = 0;
    if (5 * m + 1 > len[0])
        m = (len[0] - 1) / 5;
    c->m = m;
    return 0;
}

void add_witnesses(dimension2 *record, const v3_common &c, int colour)
{
    for (int k = 0; k < c.m; ++k) {
        const double *w = &c.t[0][size_t(5 * k + 2)];
        if (5 * k + 5 < c.len[0])
            add_line(record, 1, 0.2 / units(), colour, w[0], w[1], w[2], w[3]);
    }
}

int set_datums(dimension2 *record, const std::vector<dim2_datum> &found)
{
    if (!found.empty()) {
        record->datum = static_cast<dim2_datum **>(calloc(found.size(), sizeof(dim2_datum *)));
        if (!record->datum)
            return -1;
        for (const dim2_datum &d : found) {
            dim2_datum *copy = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
            if (!copy)
                break;
            *copy = d;
            record->datum[record->ndatum++] = copy;
        }
    }
    if (record->ndatum == 0)
        record->associative = 'n';
    return 0;
}

void set_common_defaults(dimension2 *record)
{
    dim2_value_format *fv = record->appearance->first_value;
    record->associative = 'y';
    fv->value_show = 1;
    strcpy(fv->units, "MM");
    fv->decimal_separator = '.';
    fv->tolerance_show = 'n';
    record->appearance->dual_mode_display = 0;
}
}  // namespace

int dr_cat_dim_dist_v3(int model, int jent, int back_plane, char realm, int colour, int count, const gco_data *entries,
                       dimension2 *record)
{
    const int mnum = model;
    const double u = units();
    int ier = 0;
    dim2_value_format *fv = record->appearance->first_value;
    record->dim_type = DIM2_KIND_LINEAR;
    record->sub_type = 4;
    if (translator_options.pt_assoc)
        strcpy(fv->units, std::fabs(u - 1) < 0.001 ? "MM" : "IN");
    double dimpt[2] = {0, 0};
    cirddl(&mnum, &jent, dimpt, &record->dim_angle, &record->proj_angle, &ier);
    if (ier != 0)
        return -1;
    v3_common c;
    if (read_common(model, jent, count, entries, record, &c) != 0)
        return -1;
    record->picture_number = back_plane;
    if (c.itprec == 1 || c.itprec == 2 || c.itprec == 3) {
        fv->angular_precision = c.itprec == 1 ? 'd' : c.itprec == 2 ? 'm' : 's';
    } else {
        fv->linear_precision = dim_v3_linear_precision(c.preci[0]);
        fv->toler_precision = fv->linear_precision;
    }
    const v3_symbols &sym = c.sym;
    const int N = int(sym.points.size() / 2);
    const int nbval = c.nbval;
    std::vector<double> *t = c.t;
    int *n = c.n, *len = c.len;
    // Extension pieces outside the arrows.
    double pieces[8] = {0};
    int npieces = 0;
    if (n[1] > 0 && len[1] >= 6 && N >= 2) {
        const double lx = t[1][2], ly = t[1][3], dx = t[1][4] - lx, dy = t[1][5] - ly, l2 = dx * dx + dy * dy;
        if (l2 > 0) {
            double t0 = ((sym.points[0] - lx) * dx + (sym.points[1] - ly) * dy) / l2;
            double t1 = ((sym.points[2] - lx) * dx + (sym.points[3] - ly) * dy) / l2;
            if (t0 > t1)
                std::swap(t0, t1);
            if (t0 > 0.05) {
                const double p[4] = {lx, ly, lx + t0 * dx, ly + t0 * dy};
                memcpy(pieces + 4 * npieces++, p, sizeof p);
            }
            if (t1 < 0.95) {
                const double p[4] = {lx + t1 * dx, ly + t1 * dy, lx + dx, ly + dy};
                memcpy(pieces + 4 * npieces++, p, sizeof p);
            }
        }
    }
    double gap[4] = {0, 0, 0, 0};
    const bool ansi = record->appearance->standard == 2;
    if (ansi && N >= 2) {
        const double view_angle = view_angle_of(entries, count, back_plane, realm);
        fit_ansi_distance_text_catia(t[5].data(), len[5], nbval, sym.points.data(), gap, npieces, pieces, N,
                                     view_angle);
    }
    dr_cat_dim_texts_v3(record, colour, t[5].data(), len[5]);
    const double line_width = (ansi ? 0.2 : 0.1) / u;
    if (N >= 2) {
        for (int i = 0; i < nbval; ++i) {
            int p = 4 * i;
            if (p > 2 * N - 4)
                p = 2 * N - 4;
            const double *s0 = &sym.points[size_t(p)], *s1 = &sym.points[size_t(p + 2)];
            if (ansi && npieces == 0) {
                const int g0 = add_line(record, 0, line_width, colour, s0[0], s0[1], gap[0], gap[1]);
                const int g1 = add_line(record, 0, line_width, colour, gap[2], gap[3], s1[0], s1[1]);
                if (g0 < 0 || g1 < 0)
                    return -1;
                add_terminator(record, sym.term, g0, 1, record->dim_angle, s0[0], s0[1], colour);
                add_terminator(record, sym.term, g1, 2, record->dim_angle - 180, s1[0], s1[1], colour);
            } else {
                const int g = add_line(record, 0, line_width, colour, s0[0], s0[1], s1[0], s1[1]);
                if (g < 0)
                    return -1;
                add_terminator(record, sym.term, g, 1, record->dim_angle, s0[0], s0[1], colour);
                add_terminator(record, sym.term, g, 2, record->dim_angle - 180, s1[0], s1[1], colour);
            }
        }
    }
    for (int k = 0; k < npieces; ++k) {
        const double *p = pieces + 4 * k;
        if (std::fabs(p[2] - p[0]) + std::fabs(p[3] - p[1]) > 0.001)
            add_line(record, 0, 0.2 / u, colour, p[0], p[1], p[2], p[3]);
    }
    add_witnesses(record, c, colour);
    // Datums found on the lines.
    std::vector<dim2_datum> kept;
    for (int jpar : c.datums) {
        const int point = check_datum_dim_catia(model, jent, count, entries, jpar, back_plane, record);
        if (point >= 0)
            kept.push_back(dim2_datum{jpar, back_plane, 2, point});
    }
    return set_datums(record, kept);
}

int dr_cat_dim_angle_v3(int model, int jent, int back_plane, char realm, int colour, int count, const gco_data *entries,
                        dimension2 *record)
{
    const int mnum = model;
    const double u = units();
    int ier = 0;
    dim2_value_format *fv = record->appearance->first_value;
    record->dim_type = DIM2_KIND_ANGULAR;
    record->sub_type = DIM2_UNDEFINED_SUB_TYPE;
    record->proj_angle = 0;
    double centre[2] = {0, 0}, radius = 0;
    cirdan(&mnum, &jent, centre, &record->dim_angle, &radius, &ier);
    if (ier != 0)
        return -1;
    v3_common c;
    if (read_common(model, jent, count, entries, record, &c) != 0)
        return -1;
    record->picture_number = back_plane;
    if (c.itprec == 1 || c.itprec == 2 || c.itprec == 3) {
        fv->angular_precision = c.itprec == 1 ? 'd' : c.itprec == 2 ? 'm' : 's';
        fv->linear_precision = 0;
    } else {
        fv->angular_precision = 'l';
        int k = dim_v3_precision_digits(c.preci[0], 1);
        if (c.preci[0] < 1e-5)
            k = 1;
        fv->linear_precision = fv->toler_precision = k;
    }
    const int N = int(c.sym.points.size() / 2);
    int arcs = N / 2;
    if (arcs > c.nbval)
        arcs = c.nbval;
    const bool ansi = record->appearance->standard == 2;
    std::vector<double> gaps(size_t(2 * (c.nbval > 0 ? c.nbval : 1)), 0.0);
    if (ansi && c.nbval > 0)
        fit_ansi_angle_text_catia(c.t[5].data(), c.len[5], 2 * arcs, c.nbval, record->value, gaps.data(), centre,
                                  radius, record->dim_angle);
    dr_cat_dim_texts_v3(record, colour, c.t[5].data(), c.len[5]);
    double a = record->dim_angle * QX_PI / 180;
    for (int k = 0; k < arcs; ++k) {
        const double b = a + record->value[k] * QX_PI / 180;
        const double sx = centre[0] + radius * std::cos(a), sy = centre[1] + radius * std::sin(a);
        const double ex = centre[0] + radius * std::cos(b), ey = centre[1] + radius * std::sin(b);
        const double sa = (a + QX_PI / 2) * 180 / QX_PI, ea = (b - QX_PI / 2) * 180 / QX_PI;
        if (ansi) {
            const double g0 = gaps[size_t(2 * k)], g1 = gaps[size_t(2 * k + 1)];
            const double p0[6] = {
                sx, sy, centre[0] + radius * std::cos(g0), centre[1] + radius * std::sin(g0), centre[0], centre[1]};
            const double p1[6] = {
                centre[0] + radius * std::cos(g1), centre[1] + radius * std::sin(g1), ex, ey, centre[0], centre[1]};
            const int i0 = dr_cat_dim_grapics(0, 0.2 / u, colour, 1, 2, p0, &record->ngraphics, &record->graphics);
            const int i1 = dr_cat_dim_grapics(0, 0.2 / u, colour, 1, 2, p1, &record->ngraphics, &record->graphics);
            if (i0 < 0 || i1 < 0)
                return -1;
            add_terminator(record, c.sym.term, i0, 1, sa, sx, sy, colour);
            add_terminator(record, c.sym.term, i1, 2, ea, ex, ey, colour);
        } else {
            const double p[6] = {sx, sy, ex, ey, centre[0], centre[1]};
            const int g = dr_cat_dim_grapics(0, 0.1 / u, colour, 1, 2, p, &record->ngraphics, &record->graphics);
            if (g < 0)
                return -1;
            add_terminator(record, c.sym.term, g, 1, sa, sx, sy, colour);
            add_terminator(record, c.sym.term, g, 2, ea, ex, ey, colour);
        }
        a = b;
    }
    add_witnesses(record, c, colour);
    // Datums: arcs for conics, lines for strings, points otherwise.
    std::vector<dim2_datum> kept;
    for (int jpar : c.datums) {
        int type = 2;
        for (int e = 0; e < count; ++e)
            if (entries[e].he_id == jpar && entries[e].header) {
                type = entries[e].header->entity_type == CONIC ? 5 : entries[e].header->entity_type == STRING ? 3 : 2;
                break;
            }
        kept.push_back(dim2_datum{jpar, back_plane, type, 0});
    }
    (void)realm;
    return set_datums(record, kept);
}

int dr_cat_dim_radius_v3(int model, int jent, int back_plane, char realm, int colour, int count,
                         const gco_data *entries, dimension2 *record)
{
    const int mnum = model;
    const double u = units();
    int ier = 0;
    dim2_value_format *fv = record->appearance->first_value;
    record->dim_type = DIM2_KIND_RADIUS;
    record->proj_angle = 0;
    int kind = 0, icir = 0;
    double dimpt[2] = {0, 0}, xlen1 = 0, xlen2 = 0, ang2 = 0;
    cirdrd(&mnum, &jent, &kind, &icir, dimpt, &record->dim_angle, &xlen1, &xlen2, &ang2, &ier);
    if (debug4())
        progress_debug(
            "Debug: cirdrd - jent %d ityprd %d icir %d dimpt %f %f dim->dim_angle %f xlen1 %f xlen2 %f ang2 %f "
            "ier %d\n",
            jent, kind, icir, dimpt[0], dimpt[1], record->dim_angle, xlen1, xlen2, ang2, ier);
    if (ier != 0 || kind < 1 || kind > 6)
        return -1;
    if (icir == 2) {
        progress_warning("Warning: datum not arc, 'radius diameter' dimension not processed\n");
        return -1;
    }
    // Radius kind: diameter inner, outer (twice), radial inner, outer (twice).
    static const int sub_types[7] = {0, 3, 1, 1, 2, 0, 0};
    record->sub_type = sub_types[kind];
    const int symbol_in = kind == 1 || kind == 4 ? 0 : 1;
    v3_common c;
    if (read_common(model, jent, count, entries, record, &c, 2) != 0)
        return -1;
    record->picture_number = back_plane;
    if (c.itprec == 1 || c.itprec == 2 || c.itprec == 3) {
        fv->angular_precision = c.itprec == 1 ? 'd' : c.itprec == 2 ? 'm' : 's';
    } else if (c.itprec == 0) {
        fv->linear_precision = dim_v3_linear_precision(c.preci[0]);
        fv->toler_precision = fv->linear_precision;
    }
    const bool ansi = record->appearance->standard == 2;
    const double view_angle = ansi ? view_angle_of(entries, count, back_plane, realm) : 0;
    std::vector<double> &leaders = c.t[1];
    const int room = int(leaders.size());
    int L = c.n[1] < 0 ? 0 : c.n[1];
    if (5 * L + 1 > c.len[1])
        L = (c.len[1] - 1) / 5;
    const int N = int(c.sym.points.size() / 2);
    if (ansi)
        dr_cat_dim_ansi_leaders_v3(c.t[5].data(), c.len[5], kind, &L, N, c.sym.points.data(), leaders.data(), room,
                                   view_angle);
    dr_cat_dim_texts_v3(record, colour, c.t[5].data(), c.len[5]);
    const double width = (ansi ? 0.2 : 0.1) / u, near = 0.1 / u;
    // Leader lines; each symbol point hangs on the first line that has it at
    // an end, one near no end on the first line.
    std::vector<int> lines;
    for (int z = 0; z < L && 5 * z + 5 < room; ++z) {
        const double *w = &leaders[size_t(5 * z + 2)];
        const int g = add_line(record, 0, width, colour, w[0], w[1], w[2], w[3]);
        if (g < 0)
            return -1;
        lines.push_back(g);
    }
    for (int k = 0; k < N && !lines.empty(); ++k) {
        const double sx = c.sym.points[size_t(2 * k)], sy = c.sym.points[size_t(2 * k + 1)];
        int g = lines[0], location = 0;
        double angle = record->dim_angle + 180, px = sx, py = sy;
        for (size_t z = 0; z < lines.size() && location == 0; ++z) {
            const double *w = &leaders[size_t(5 * z + 2)];
            if (std::fabs(sx - w[0]) <= near && std::fabs(sy - w[1]) <= near)
                g = lines[z], location = 1, px = w[0], py = w[1];
            else if (std::fabs(sx - w[2]) <= near && std::fabs(sy - w[3]) <= near)
                g = lines[z], location = 2, angle = record->dim_angle, px = w[2], py = w[3];
        }
        if (location != 0)
            progress_info("ANS POINT : X%fY%f\n", px, py);
        if (add_terminator(record, c.sym.term, g, location, angle, px, py, colour) == 0)
            record->term_symbols[record->nsymbols - 1]->symbol_in = symbol_in;
    }
    add_witnesses(record, c, colour);
    for (int k = 0; k < c.m && 5 * k + 5 < c.len[0]; ++k) {
        const double x = c.t[0][size_t(5 * k + 4)], y = c.t[0][size_t(5 * k + 5)];
        progress_info("X%fY%f\n", x * std::cos(view_angle) - y * std::sin(view_angle),
                      y * std::cos(view_angle) + x * std::sin(view_angle));
    }
    std::vector<dim2_datum> kept;
    for (int jpar : c.datums)
        kept.push_back(dim2_datum{jpar, back_plane, 5, 0});
    return set_datums(record, kept);
}

int dr_cat_dim_v3(int model, int jent, int layer, int usage, int back_plane, int colour, int *count, gco_data **entries)
{
    const int mnum = model;
    int ityp = 0, nbval = 0, nbtxt = 0, nbpar = 0, nbwit = 0, iwitns = 0, itolm[2] = {0, 0}, ier = 0;
    cirdig(&mnum, &jent, &ityp, &nbval, &nbtxt, &nbpar, &nbwit, &iwitns, itolm, &ier);
    if (debug4())
        progress_debug(
            "Debug: cirdig - jdim %d ityp %d nbval %d nbtxt %d nbpar %d nbwit %d iwitns %d itolm %d %d "
            "ier %d\n",
            jent, ityp, nbval, nbtxt, nbpar, nbwit, iwitns, itolm[0], itolm[1], ier);
    if (ier != 0)
        return ier;
    if (ityp != 1 && ityp != 4 && ityp != 5)
        return 5064;
    dimension2 *record = create_dimension2(-2);
    if (!record)
        return -1;
    set_common_defaults(record);
    const char realm = cat_drawing_of_plane(*entries, *count, back_plane) >= 0 ? 'd' : 'v';
    if (debug4())
        progress_debug(ityp == 1   ? "Debug: DISTANCE dimension\n"
                       : ityp == 4 ? "Debug: ANGLE dimension.\n"
                                   : "Debug: RADIUS/DIAMETER dimension.\n");
    const int status = ityp == 1 ? dr_cat_dim_dist_v3(model, jent, back_plane, realm, colour, *count, *entries, record)
                       : ityp == 4
                           ? dr_cat_dim_angle_v3(model, jent, back_plane, realm, colour, *count, *entries, record)
                           : dr_cat_dim_radius_v3(model, jent, back_plane, realm, colour, *count, *entries, record);
    if (status != 0) {
        free_dimension2(&record);
        return status;
    }
    return cat_add_dim_entry(*entries, count, jent, layer, usage, back_plane, record);
}
