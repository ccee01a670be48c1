/*
 * Reads the faces of a written model back from its INDEX and DATA sections and checks their
 * geometry and topology by calculation. Surfaces become polynomial patches and edges become curves
 * in the surface's u,v parameters, so points, tangents, areas and volumes follow by evaluating
 * them. One walk object carries faces, edge uses and a surface cache through the steps: read,
 * choose a reference height, evaluate, then check loops. For volumes, the twin check and the shell
 * counts follow, and they rely on the loop directions found before. Problems are gathered as text
 * lines in the result, and a status tells whether the file could be read.
 */
#include "tests/support/cat/cat_written_solids.h"

#include "tests/support/cat/cat_written_records.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <sstream>

namespace {

// ---- polynomials in two local parameters -------------------------------------

struct cws_poly {
    // These are counts, not degrees: a constant has one coefficient in each direction.
    int nu = 1, nv = 1;        // coefficients along u and along v
    std::vector<double> c{0};  // coefficient of u^i v^j at i + nu j
    // Reads 0 above the stored degrees, which lets poly_sub combine polynomials of different
    // sizes.
    double at(int i, int j) const { return i < nu && j < nv ? c[size_t(i + nu * j)] : 0.0; }
};

cws_poly poly_of(int nu, int nv)
{
    cws_poly p;
    p.nu = nu;
    p.nv = nv;
    p.c.assign(size_t(nu * nv), 0.0);
    return p;
}

cws_poly poly_mul(const cws_poly &a, const cws_poly &b)
{
    // Degrees add, so counts add less one: 2 and 2 coefficients give 3.
    cws_poly p = poly_of(a.nu + b.nu - 1, a.nv + b.nv - 1);
    for (int j = 0; j < a.nv; ++j)
        for (int i = 0; i < a.nu; ++i)
            for (int l = 0; l < b.nv; ++l)
                for (int k = 0; k < b.nu; ++k)
                    p.c[size_t(i + k + p.nu * (j + l))] += a.at(i, j) * b.at(k, l);
    return p;
}

cws_poly poly_sub(const cws_poly &a, const cws_poly &b)
{
    cws_poly p = poly_of(std::max(a.nu, b.nu), std::max(a.nv, b.nv));
    for (int j = 0; j < p.nv; ++j)
        for (int i = 0; i < p.nu; ++i)
            p.c[size_t(i + p.nu * j)] = a.at(i, j) - b.at(i, j);
    return p;
}

cws_poly poly_du(const cws_poly &a)
{
    // A constant keeps one coefficient, which stays 0, so the result is still a polynomial that
    // poly_eval can take.
    cws_poly p = poly_of(std::max(1, a.nu - 1), a.nv);
    for (int j = 0; j < a.nv; ++j)
        for (int i = 1; i < a.nu; ++i)
            p.c[size_t(i - 1 + p.nu * j)] = i * a.at(i, j);
    return p;
}

cws_poly poly_dv(const cws_poly &a)
{
    cws_poly p = poly_of(a.nu, std::max(1, a.nv - 1));
    for (int j = 1; j < a.nv; ++j)
        for (int i = 0; i < a.nu; ++i)
            p.c[size_t(i + p.nu * (j - 1))] = j * a.at(i, j);
    return p;
}

// The antiderivative along u that is 0 at u = 0.
cws_poly poly_integral_u(const cws_poly &a)
{
    // One coefficient more along u. The coefficients of u^0 stay 0, which makes the result vanish
    // at u = 0.
    cws_poly p = poly_of(a.nu + 1, a.nv);
    for (int j = 0; j < a.nv; ++j)
        for (int i = 0; i < a.nu; ++i)
            p.c[size_t(i + 1 + p.nu * j)] = a.at(i, j) / (i + 1);
    return p;
}

// Horner's rule in u for each row, then in v over the rows. With nu = 2 and c = {1, 2, 3, 0} at
// (1, 1), the rows give 3 and 3, and the sum is 3 * 1 + 3 = 6.
double poly_eval(const cws_poly &p, double u, double v)
{
    double sum = 0;
    for (int j = p.nv - 1; j >= 0; --j) {
        double row = 0;
        for (int i = p.nu - 1; i >= 0; --i)
            row = row * u + p.c[size_t(i + p.nu * j)];
        sum = sum * v + row;
    }
    return sum;
}

// ---- surfaces: patch grids and face-support planes ---------------------------

struct cws_patch {
    cws_poly x, y, z;
    cws_poly xu, yu, zu, xv, yv, zv;
    cws_poly area;   // antiderivative along u of (z - z0) (xu yv - xv yu)
    cws_poly whole;  // area at u = 1, a polynomial in v
};

// Global parameters are the patch index plus the local value, so u = 2.25 lies in the third patch
// along u at 0.25. A plane is one bilinear patch whose parameters may take any value.
struct cws_surface {
    int npu = 0, npv = 0;
    bool plane = false;
    std::vector<cws_patch> patches;  // u index outer
    double z0 = 0;
};

// Prepares the integrand of the volume. By Green's theorem the integral of (z - z0)(xu yv - xv yu)
// over a region in u,v equals the loop integral of its antiderivative in u times dv, so a face's
// share can be summed along its edges alone.
void finish_patch(cws_patch *p, double z0)
{
    p->xu = poly_du(p->x), p->yu = poly_du(p->y), p->zu = poly_du(p->z);
    p->xv = poly_dv(p->x), p->yv = poly_dv(p->y), p->zv = poly_dv(p->z);
    cws_poly z = p->z;
    // Only the copy is lowered by z0; the patch's own z keeps the true height for points and
    // distances.
    z.c[0] -= z0;
    p->area = poly_integral_u(poly_mul(z, poly_sub(poly_mul(p->xu, p->yv), poly_mul(p->xv, p->yu))));
    // The whole patch width, a polynomial in v kept as the first parameter.
    p->whole = poly_of(p->area.nv, 1);
    // Adding the coefficients over i evaluates the antiderivative at u = 1.
    for (int j = 0; j < p->area.nv; ++j)
        for (int i = 0; i < p->area.nu; ++i)
            p->whole.c[size_t(j)] += p->area.at(i, j);
}

// 0, or a line saying why the surface element cannot be evaluated.
std::string read_surface(const cws_file &f, int address, double z0, cws_surface *s)
{
    // Returns an empty string on success. The positions, derivatives and integrals of all patches
    // are prepared here, so z0 must be settled before a surface is read for integration.
    cws_entry e;
    cws_bytes b;
    if (!cws_entry_at(f, address, &e))
        return "no INDEX entry";
    if (!cws_sub_record(f, e, 2, &b))
        return "no geometry sub-record";
    s->z0 = z0;
    // A plane holds nine doubles, three per coordinate: the constant, the u factor and the v
    // factor.
    if (e.type == 4) {
        if (b.size() < 72)
            return "short plane";
        double d[9];
        for (int k = 0; k < 9; ++k)
            d[k] = cws_double_at(b, 8 * size_t(k), f.mvs);
        cws_patch p;
        cws_poly *axes[3] = {&p.x, &p.y, &p.z};
        for (int k = 0; k < 3; ++k) {
            *axes[k] = poly_of(2, 2);
            // The order is 1, u, v, uv, so the last coefficient is 0 for a plane.
            axes[k]->c = {d[3 * k], d[3 * k + 1], d[3 * k + 2], 0.0};
        }
        finish_patch(&p, z0);
        s->plane = true;
        s->npu = s->npv = 1;
        s->patches.push_back(p);
        return "";
    }
    if (e.type != 5)
        return "surface of INDEX type " + std::to_string(e.type) + " not evaluated";
    s->npu = cws_be16_at(b, 0);
    s->npv = cws_be16_at(b, 2);
    // Each count is at most 32767, so the product fits an int; the upper limit keeps damaged
    // counts from starting a huge read.
    if (s->npu < 1 || s->npv < 1 || s->npu * s->npv > 100000)
        return "bad patch counts";
    size_t at = 32;
    for (int k = 0; k < s->npu * s->npv; ++k) {
        const int words = cws_be16_at(b, at), c = cws_be16_at(b, at + 2), d = cws_be16_at(b, at + 4);
        // A patch has a header of 5 double words and c * d coefficients for each of three
        // coordinates: 4 by 4 needs 3 * 16 + 5 = 53. Reads past the body return 0, so a truncated
        // patch fails here as well.
        if (c < 1 || d < 1 || words != 3 * c * d + 5 || at + size_t(words) * 8 > b.size())
            return "bad patch " + std::to_string(k);
        cws_patch p;
        cws_poly *axes[3] = {&p.x, &p.y, &p.z};
        for (int a = 0; a < 3; ++a) {
            *axes[a] = poly_of(c, d);
            // Coefficients are stored one coordinate after the other, in the same order that
            // cws_poly uses, u running fastest.
            for (int n = 0; n < c * d; ++n)
                axes[a]->c[size_t(n)] = cws_double_at(b, at + 40 + 8 * size_t(a * c * d + n), f.mvs);
        }
        finish_patch(&p, z0);
        s->patches.push_back(p);
        at += size_t(words) * 8;
    }
    return "";
}

// ---- edge elements -----------------------------------------------------------

struct cws_segment {
    // Patch numbers count from 1; eval_edge takes 1 off to get the index.
    int pu = 1, pv = 1;
    std::vector<double> cu, cv;  // power form in t, local to the patch
};

// The part of a segment that the edge really uses. The segment index counts from 0, unlike the
// numbers in the file.
struct cws_piece {
    int segment;
    double t0, t1;
};

// One edge element as a face sees it. It belongs to one surface; the neighbouring face has an
// element of its own, tied to this one by the ring.
struct cws_edge {
    int entry = 0;
    int next = 0, previous = 0;  // twin ring
    int surface = 0;             // INDEX address of the surface element
    int users = 0;
    std::vector<cws_segment> segments;
    std::vector<cws_piece> pieces;
};

// Takes the ring links and the surface from the first three pointers, the used range from
// sub-record 3 and the curve from sub-record 2. After an empty answer the edge has at least one
// piece, which later code relies on when it takes the first and the last.
std::string read_edge(const cws_file &f, const cws_entry &e, cws_edge *edge)
{
    edge->entry = e.address;
    edge->users = e.users;
    edge->next = cws_entry_pointer(f, e.address, 0, nullptr);
    edge->previous = cws_entry_pointer(f, e.address, 1, nullptr);
    edge->surface = cws_entry_pointer(f, e.address, 2, nullptr);
    cws_bytes range, body;
    if (!cws_sub_record(f, e, 3, &range) || range.size() < 24 || !cws_sub_record(f, e, 2, &body))
        return "edge without its curve";
    const int first = cws_be16_at(range, 0), last = cws_be16_at(range, 2);
    const double t0 = cws_double_at(range, 8, f.mvs), t1 = cws_double_at(range, 16, f.mvs);
    const int count = cws_be16_at(body, 0);
    size_t at = 8;
    for (int s = 0; s < count; ++s) {
        const int words = cws_be16_at(body, at), n = cws_be16_at(body, at + 2);
        // Two double words of header, then n coefficients for u and n for v: a cubic has 2 * 4 + 2
        // = 10.
        if (n < 1 || words != 2 * n + 2 || at + size_t(words) * 8 > body.size())
            return "bad edge segment " + std::to_string(s + 1);
        cws_segment g;
        g.pu = cws_be16_at(body, at + 8);
        g.pv = cws_be16_at(body, at + 10);
        for (int k = 0; k < n; ++k) {
            g.cu.push_back(cws_double_at(body, at + 16 + 8 * size_t(k), f.mvs));
            g.cv.push_back(cws_double_at(body, at + 16 + 8 * size_t(n + k), f.mvs));
        }
        edge->segments.push_back(g);
        at += size_t(words) * 8;
    }
    if (first < 1 || last < first || last > count)
        return "edge range " + std::to_string(first) + ".." + std::to_string(last) + " outside its " +
               std::to_string(count) + " segments";
    // The first piece starts at t0, the last ends at t1, and those between run from 0 to 1. Range
    // 2..4 with t0 = 0.25 and t1 = 0.5 gives segment 1 from 0.25 to 1, segment 2 whole, and
    // segment 3 from 0 to 0.5.
    for (int s = first; s <= last; ++s)
        edge->pieces.push_back({s - 1, s == first ? t0 : 0.0, s == last ? t1 : 1.0});
    return "";
}

// ---- evaluation along an edge --------------------------------------------------

struct cws_point {
    double p[3] = {};       // on the surface
    double d[3] = {};       // dP/dt
    double u = 0, v = 0;    // global surface parameters
    double du = 0, dv = 0;  // their derivatives in t
    double integral = 0;    // G(u, v): the area polynomial from u = 0
};

// Horner's rule for the value and the slope together. The slope is advanced first because it needs
// the value of the step before. For {1, 2, 3} at t = 2 the value runs 3, 8, 17 and the slope 0, 3,
// 14.
double power(const std::vector<double> &c, double t, double *derivative)
{
    double value = 0, slope = 0;
    for (size_t k = c.size(); k-- > 0;) {
        slope = slope * t + value;
        value = value * t + c[k];
    }
    *derivative = slope;
    return value;
}

// The point of patch (iu, iv) at local (ul, vl), moving at (dul, dvl).
bool eval_local(const cws_surface &s, int iu, int iv, double ul, double vl, double dul, double dvl, cws_point *out)
{
    // Only the patch index is checked; a local parameter outside 0 to 1 is evaluated by extending
    // the polynomial.
    if (iu < 0 || iv < 0 || iu >= s.npu || iv >= s.npv)
        return false;
    const cws_patch &p = s.patches[size_t(iu * s.npv + iv)];
    const cws_poly *pos[3] = {&p.x, &p.y, &p.z};
    const cws_poly *du[3] = {&p.xu, &p.yu, &p.zu};
    const cws_poly *dv[3] = {&p.xv, &p.yv, &p.zv};
    for (int k = 0; k < 3; ++k) {
        out->p[k] = poly_eval(*pos[k], ul, vl);
        // The chain rule: the surface's derivatives weighted by the speed of the curve in u and v.
        out->d[k] = poly_eval(*du[k], ul, vl) * dul + poly_eval(*dv[k], ul, vl) * dvl;
    }
    out->u = iu + ul;
    out->v = iv + vl;
    out->du = dul;
    out->dv = dvl;
    double g_value = poly_eval(p.area, ul, vl);
    // The patch's own antiderivative starts at its left side. Adding the full width of the patches
    // before it in the same v row makes the integral start at global u = 0: patch 2 adds patches 0
    // and 1.
    for (int k = 0; k < iu; ++k)
        g_value += poly_eval(s.patches[size_t(k * s.npv + iv)].whole, vl, 0.0);
    out->integral = g_value;
    return true;
}

// The one place where an edge's curve is put on its surface: t gives local u,v and their slopes,
// and the surface gives the point, the tangent and the integrand.
bool eval_edge(const cws_surface &s, const cws_segment &g, double t, cws_point *out)
{
    double dul = 0, dvl = 0;
    const double ul = power(g.cu, t, &dul), vl = power(g.cv, t, &dvl);
    return eval_local(s, g.pu - 1, g.pv - 1, ul, vl, dul, dvl, out);
}

// Gauss-Legendre nodes and weights on [0, 1].
const std::vector<std::pair<double, double>> &gauss_rule()
{
    // Built on the first call and kept, since every integral uses the same 20 nodes.
    static std::vector<std::pair<double, double>> rule;
    if (!rule.empty())
        return rule;
    const int n = 20;
    for (int i = 1; i <= n; ++i) {
        // A close first guess for the i-th root of the Legendre polynomial of degree n, refined
        // below by Newton steps.
        double x = std::cos(M_PI * (i - 0.25) / (n + 0.5)), dp = 0;
        for (int it = 0; it < 100; ++it) {
            double p0 = 1, p1 = x;
            // The three-term recurrence leaves the polynomial of degree n in p1 and that of degree
            // n - 1 in p0; both are needed for the derivative.
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (x * p1 - p0) / (x * x - 1);
            const double step = p1 / dp;
            x -= step;
            if (std::fabs(step) < 1e-16)
                break;
        }
        // Moves the root from [-1, 1] to [0, 1]. The usual weight has 2 in its numerator and is
        // halved with the interval's length.
        rule.push_back({0.5 * (1 - x), 1.0 / ((1 - x * x) * dp * dp)});
    }
    return rule;
}

struct cws_sums {
    double volume = 0;  // the loop integral of G dv
    double area = 0;    // the loop integral of u dv: the signed u,v area
    bool ok = true;
};

// Integrates in the direction of the edge's own curve; callers multiply by the turn to get the
// loop's direction. Each piece is cut into four parts with 20 nodes in each. A point outside the
// patches clears ok and leaves the sums incomplete.
void integrate_edge(const cws_surface &s, const cws_edge &e, cws_sums *sums)
{
    const int parts = 4;
    for (const cws_piece &piece : e.pieces) {
        const cws_segment &g = e.segments[size_t(piece.segment)];
        const double h = (piece.t1 - piece.t0) / parts;
        for (int k = 0; k < parts; ++k)
            for (const auto &node : gauss_rule()) {
                cws_point q;
                if (!eval_edge(s, g, piece.t0 + h * (k + node.first), &q)) {
                    sums->ok = false;
                    return;
                }
                sums->volume += node.second * h * q.integral * q.dv;
                sums->area += node.second * h * q.u * q.dv;
            }
    }
}

// A straight u,v step between two loop edges that meet in space but not
// in u,v: the collapsed side of a surface at a pole or an apex, which a
// CATIA V4 face leaves without an edge. Cut where it crosses patch lines.
void integrate_gap(const cws_surface &s, double u0, double v0, double u1, double v1, cws_sums *sums)
{
    std::vector<double> cuts = {0.0, 1.0};
    for (int axis = 0; axis < 2; ++axis) {
        const double a = axis ? v0 : u0, b = axis ? v1 : u1;
        // A plane has no patch lines to cut at, and a step with no change along this axis would
        // divide by zero.
        if (s.plane || a == b)
            continue;
        // Whole numbers are the patch lines. From u = 0.5 to 2.5 the cuts for 1 and 2 lie at 0.25
        // and 0.75 of the way.
        for (double k = std::ceil(std::min(a, b)); k < std::max(a, b); k += 1.0)
            cuts.push_back((k - a) / (b - a));
    }
    std::sort(cuts.begin(), cuts.end());
    const double du = u1 - u0, dv = v1 - v0;
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        const double h = cuts[c + 1] - cuts[c];
        // Cuts repeat when the step starts on a patch line or crosses a corner, and such empty
        // parts are skipped.
        if (h <= 0)
            continue;
        // The middle of the part decides the patch, because its ends may lie on a line shared by
        // two. The limits keep a step along the last border, where u equals npu, in the last
        // patch.
        const double mu = u0 + du * (cuts[c] + 0.5 * h), mv = v0 + dv * (cuts[c] + 0.5 * h);
        const int iu = s.plane ? 0 : std::min(s.npu - 1, std::max(0, int(std::floor(mu))));
        const int iv = s.plane ? 0 : std::min(s.npv - 1, std::max(0, int(std::floor(mv))));
        for (const auto &node : gauss_rule()) {
            const double t = cuts[c] + h * node.first;
            cws_point q;
            if (!eval_local(s, iu, iv, u0 + du * t - iu, v0 + dv * t - iv, du, dv, &q)) {
                sums->ok = false;
                return;
            }
            sums->volume += node.second * h * q.integral * q.dv;
            sums->area += node.second * h * q.u * q.dv;
        }
    }
}

double distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// A u,v step whose points all lie at its ends' point in space.
bool collapsed_gap(const cws_surface &s, const cws_point &from, const cws_point &to, double tolerance)
{
    // Compares three points on the way with the start only; check_loops measures the distance
    // between the two ends itself.
    for (double f : {0.25, 0.5, 0.75}) {
        const double u = from.u + f * (to.u - from.u), v = from.v + f * (to.v - from.v);
        const int iu = s.plane ? 0 : std::min(s.npu - 1, std::max(0, int(std::floor(u))));
        const int iv = s.plane ? 0 : std::min(s.npv - 1, std::max(0, int(std::floor(v))));
        cws_point q;
        if (!eval_local(s, iu, iv, u - iu, v - iv, 0, 0, &q) || distance(q.p, from.p) > tolerance)
            return false;
    }
    return true;
}

// ---- the walk of one volume --------------------------------------------------

struct cws_use {
    // One edge as used by one loop. Uses are stored face by face and loop by loop, so a running
    // index with the loop counts finds them again.
    cws_edge edge;
    int face = 0, loop = 0, shell = 0;
    cws_point start, end, middle;
    bool evaluated = false;
    bool degenerate = false;
    int turn = 1;  // +1 when the loop runs along the edge's curve, -1 against it
};

struct cws_face {
    int entry = 0;
    int shell = 0;
    // +1 or -1 from the volume's table: the factor on the face's share of the volume and on the
    // direction of its edges in the twin check. A face walked alone keeps +1.
    int sense = 1;
    std::vector<int> loop_counts;
    int surface = 0;
};

struct cws_walk {
    const cws_file *f;
    double tolerance;
    cws_volume *out;
    std::vector<cws_face> faces;
    std::vector<cws_use> uses;
    // Leads from an edge's INDEX address to its place in uses, which is how a ring link finds the
    // face on the other side. A repeated address leaves the last use here.
    std::map<int, size_t> use_of_entry;
    // Pointers into this map stay valid while more surfaces are added, so callers may hold one
    // during later look-ups, but not across the clear in pick_z0.
    std::map<int, cws_surface> surfaces;
    double z0 = 0;
    bool have_z0 = false;

    void fault(const std::string &line) { out->faults.push_back(line); }
};

std::string face_name(const cws_walk &w, int face)
{
    return "face " + std::to_string(face + 1) + " (entry " + std::to_string(w.faces[size_t(face)].entry) + ")";
}

// The shell table and face list of a volume (kind 2) or of a companion
// (kind 59, its faces after two ring pointers).
bool read_volume_table(cws_walk &w, const cws_entry &e)
{
    // The table holds the shell count, a face count per shell and one sense byte per face. The
    // faces are the entry's pointers, shell after shell.
    cws_bytes t;
    const bool companion = e.type == 254;
    if (!cws_sub_record(*w.f, e, companion ? 59 : 2, &t)) {
        w.fault("volume without its shell table");
        return false;
    }
    const int shells = cws_be16_at(t, 0);
    std::vector<int> counts;
    int total = 0;
    for (int s = 0; s < shells; ++s) {
        counts.push_back(cws_be16_at(t, 2 + 2 * size_t(s)));
        total += counts.back();
    }
    const int first = companion ? 2 : 0;
    // The pointer count must match exactly, since the faces are taken from the pointers by
    // position; a difference would read words that are no faces.
    if (shells < 1 || total < 1 || e.pointers != total + first) {
        w.fault("shell table of " + std::to_string(shells) + " shells and " + std::to_string(total) +
                " faces against " + std::to_string(e.pointers) + " pointers");
        return false;
    }
    // The sense bytes start at the next multiple of 8 bytes after the counts: 1 to 3 shells give
    // byte 8, and 4 shells give 2 * (1 + 4 + 3) = 16.
    const size_t senses = 2 * size_t(1 + shells + (3 - shells % 4));
    int k = 0;
    for (int s = 0; s < shells; ++s) {
        w.out->shells.push_back(cws_shell());
        for (int j = 0; j < counts[size_t(s)]; ++j, ++k) {
            cws_face face;
            face.entry = cws_entry_pointer(*w.f, e.address, first + k, nullptr);
            face.shell = s;
            // A zero byte, or one beyond the table's end, means -1.
            face.sense = senses + size_t(k) < t.size() && t[senses + size_t(k)] ? 1 : -1;
            w.faces.push_back(face);
        }
    }
    return true;
}

// Fills the loop counts of the faces and appends their edge uses. The first thing that cannot be
// read ends the walk with false, because the uses would no longer match the loop counts.
bool read_faces(cws_walk &w)
{
    for (size_t i = 0; i < w.faces.size(); ++i) {
        cws_face &face = w.faces[i];
        cws_entry e;
        cws_bytes loops;
        if (!cws_entry_at(*w.f, face.entry, &e) || e.type != 6 || !cws_sub_record(*w.f, e, 2, &loops)) {
            w.fault(face_name(w, int(i)) + ": not a face element");
            return false;
        }
        const int n = cws_be16_at(loops, 0);
        int total = 0;
        for (int l = 0; l < n; ++l) {
            face.loop_counts.push_back(cws_be16_at(loops, 2 + 2 * size_t(l)));
            total += face.loop_counts.back();
        }
        // The edges of all loops share one pointer list, so the counts must add up to its length.
        if (n < 1 || total != e.pointers) {
            w.fault(face_name(w, int(i)) + ": loop list of " + std::to_string(total) + " edges against " +
                    std::to_string(e.pointers) + " pointers");
            return false;
        }
        int k = 0;
        for (int l = 0; l < n; ++l)
            for (int j = 0; j < face.loop_counts[size_t(l)]; ++j, ++k) {
                cws_use use;
                cws_entry ee;
                const int address = cws_entry_pointer(*w.f, face.entry, k, nullptr);
                if (!cws_entry_at(*w.f, address, &ee) || ee.type != 249) {
                    w.fault(face_name(w, int(i)) + ": pointer " + std::to_string(k + 1) + " is no edge element");
                    return false;
                }
                const std::string why = read_edge(*w.f, ee, &use.edge);
                if (!why.empty()) {
                    w.fault(face_name(w, int(i)) + ": " + why);
                    return false;
                }
                use.face = int(i);
                use.loop = l;
                use.shell = face.shell;
                // A second use is recorded as a fault but the walk goes on; the map then leads to
                // the later use.
                if (w.use_of_entry.count(address))
                    w.fault(face_name(w, int(i)) + ": edge element " + std::to_string(address) + " used again");
                w.use_of_entry[address] = w.uses.size();
                w.uses.push_back(use);
            }
        // Without this stop, uses.back() below would belong to the face before, or to nothing at
        // all.
        if (total == 0) {
            w.fault(face_name(w, int(i)) + ": no edges");
            return false;
        }
        // The last edge names the surface for the whole face; evaluate_uses compares the other
        // edges with it.
        face.surface = w.uses.back().edge.surface;
    }
    return true;
}

const cws_surface *surface_of(cws_walk &w, int address, std::string *why)
{
    // Reads a surface once and keeps it, as the edges of a face share it. Failures are not kept:
    // the next call reads again and sets the reason again. On a hit, the reason is left untouched.
    auto it = w.surfaces.find(address);
    if (it != w.surfaces.end())
        return &it->second;
    cws_surface s;
    *why = read_surface(*w.f, address, w.z0, &s);
    if (!why->empty())
        return nullptr;
    return &(w.surfaces[address] = s);
}

// The reference height of the divergence integral: the first edge's start,
// so that the integrand stays of the size of the body wherever it lies.
void pick_z0(cws_walk &w)
{
    std::string why;
    for (const cws_use &u : w.uses) {
        const cws_surface *s = surface_of(w, u.edge.surface, &why);
        cws_point q;
        // The first use that can be evaluated decides; if there is none, the height stays 0.
        if (s && eval_edge(*s, u.edge.segments[size_t(u.edge.pieces[0].segment)], u.edge.pieces[0].t0, &q)) {
            w.z0 = q.p[2];
            break;
        }
    }
    // The surfaces read so far had their integrals made with a height of 0, so they must be read
    // again with the chosen one.
    w.surfaces.clear();
}

// Finds the start, end and middle of each use in space and in u,v. A use that fails is reported
// and stays unevaluated, and the later checks pass over it.
void evaluate_uses(cws_walk &w)
{
    for (cws_use &u : w.uses) {
        std::string why;
        const cws_surface *s = surface_of(w, u.edge.surface, &why);
        if (!s) {
            w.fault(face_name(w, u.face) + ": surface " + std::to_string(u.edge.surface) + ": " + why);
            continue;
        }
        if (u.edge.surface != w.faces[size_t(u.face)].surface)
            w.fault(face_name(w, u.face) + ": edges on different surfaces");
        const cws_piece &a = u.edge.pieces.front(), &b = u.edge.pieces.back();
        // With three pieces this is the second, taken at the middle of its t range. The point lies
        // inside the edge but need not halve its length.
        const cws_piece &m = u.edge.pieces[u.edge.pieces.size() / 2];
        u.evaluated = eval_edge(*s, u.edge.segments[size_t(a.segment)], a.t0, &u.start) &&
                      eval_edge(*s, u.edge.segments[size_t(b.segment)], b.t1, &u.end) &&
                      eval_edge(*s, u.edge.segments[size_t(m.segment)], 0.5 * (m.t0 + m.t1), &u.middle);
        if (!u.evaluated) {
            w.fault(face_name(w, u.face) + ": edge " + std::to_string(u.edge.entry) + " outside its surface's patches");
            continue;
        }
        // The middle is tested as well, so a closed edge such as a full circle, whose ends meet,
        // is not taken for a point.
        u.degenerate = distance(u.start.p, u.end.p) <= w.tolerance && distance(u.start.p, u.middle.p) <= w.tolerance;
    }
}

void gap(cws_walk &w, double d)
{
    w.out->largest_gap = std::max(w.out->largest_gap, d);
}

// The other edge element in the ring of `edge`: the ring holds the edge's
// two uses and, when edge curves are elements, the curve's geometry. 0 for
// an edge alone in its ring, -1 for a ring of more edges or a broken one.
int ring_twin(const cws_walk &w, int edge)
{
    // An edge element keeps its ring words first; the curve's geometry
    // sub-element keeps them after its two own pointers.
    auto ring_word = [&w](int entry, int which) {
        // An entry that cannot be read keeps type -1, and a pointer outside the section reads as
        // 0, which the walk below takes for a broken ring.
        cws_entry e;
        cws_entry_at(*w.f, entry, &e);
        return cws_entry_pointer(*w.f, entry, (e.type == 249 ? 0 : 2) + which, nullptr);
    };
    // Follows the next links and checks at each step that the entry reached names the one just
    // left as its previous. In a ring of edge, curve, twin, the curve is passed over, the twin is
    // noted, and the return to the start gives the answer.
    int twin = 0, at = edge;
    for (int steps = 0; steps < 8; ++steps) {
        const int next = ring_word(at, 0);
        cws_entry e;
        if (!cws_entry_at(*w.f, next, &e) || ring_word(next, 1) != at)
            return -1;
        if (next == edge)
            return twin;
        if (e.type == 249) {
            // A second other edge in the ring means that more than two faces meet there.
            if (twin != 0)
                return -1;
            twin = next;
        }
        at = next;
    }
    // Eight steps without coming back to the start count as a broken ring.
    return -1;
}

// The distance of a point from a use's curve on its surface: the nearest
// of 64 samples a piece, narrowed by golden sections around it. -1 when
// the curve cannot be evaluated.
double distance_to_use(cws_walk &w, const cws_use &u, const double p[3])
{
    std::string why;
    const cws_surface *s = surface_of(w, u.edge.surface, &why);
    if (!s)
        return -1;
    auto at = [&](const cws_piece &piece, double t) {
        cws_point q;
        // Whether a point can be evaluated depends on the segment's patch and not on t, so a
        // failure shows at the first sample of a piece.
        if (!eval_edge(*s, u.edge.segments[size_t(piece.segment)], t, &q))
            return -1.0;
        return distance(p, q.p);
    };
    double best = -1;
    for (const cws_piece &piece : u.edge.pieces) {
        const int n = 64;
        const double h = (piece.t1 - piece.t0) / n;
        int k_best = 0;
        double d_best = -1;
        for (int k = 0; k <= n; ++k) {
            const double d = at(piece, piece.t0 + h * k);
            if (d < 0)
                return -1;
            if (d_best < 0 || d < d_best)
                d_best = d, k_best = k;
        }
        // The minimum is sought between the neighbours of the best sample, held inside the piece
        // when that sample is an end.
        double lo = piece.t0 + h * std::max(0, k_best - 1), hi = piece.t0 + h * std::min(n, k_best + 1);
        const double g = 0.5 * (std::sqrt(5.0) - 1);
        // Each step keeps about 0.618 of the interval, so 60 steps shrink it to roughly 3e-13 of
        // its width.
        for (int it = 0; it < 60; ++it) {
            const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
            if (at(piece, a) < at(piece, b))
                hi = b;
            else
                lo = a;
        }
        // The best sample still counts, in case the narrowing settled on a worse local minimum.
        d_best = std::min(d_best, at(piece, 0.5 * (lo + hi)));
        if (best < 0 || d_best < best)
            best = d_best;
    }
    return best;
}

// Every use rings with one twin of the same shell on another face; the
// two, each taken the way its loop runs and its face faces, run opposite.
void check_twins(cws_walk &w)
{
    // Runs after check_loops, which sets the turns used for the direction test. Edges that shrink
    // to a point have no tangent to compare and are passed over.
    for (size_t i = 0; i < w.uses.size(); ++i) {
        const cws_use &a = w.uses[i];
        if (!a.evaluated || a.degenerate)
            continue;
        const std::string name = face_name(w, a.face) + " edge " + std::to_string(a.edge.entry);
        if (a.edge.users != 1)
            w.fault(name + ": named by " + std::to_string(a.edge.users) + " faces");
        const int twin = ring_twin(w, a.edge.entry);
        if (twin <= 0) {
            w.fault(name + (twin == 0 ? ": free, no twin" : ": rings with more than one twin"));
            continue;
        }
        auto it = w.use_of_entry.find(twin);
        if (it == w.use_of_entry.end()) {
            w.fault(name + ": its twin " + std::to_string(twin) + " is used by no face of the volume");
            continue;
        }
        const cws_use &b = w.uses[it->second];
        // The ring is also walked from the twin, which must lead back to this edge.
        if (ring_twin(w, twin) != a.edge.entry)
            w.fault(name + ": its twin rings elsewhere");
        if (b.shell != a.shell)
            w.fault(name + ": its twin lies in shell " + std::to_string(b.shell + 1));
        if (!b.evaluated)
            continue;
        // The same edge: its ends on both faces.
        const double same = std::max(distance(a.start.p, b.start.p), distance(a.end.p, b.end.p));
        // The two curves may be stored in either direction, so the ends are matched both ways and
        // the better match counts.
        const double crossed = std::max(distance(a.start.p, b.end.p), distance(a.end.p, b.start.p));
        const double d = std::min(same, crossed);
        gap(w, d);
        // Twins this far apart are not compared further, as their middle and tangents would say
        // nothing about a shared edge.
        if (d > w.tolerance) {
            char text[120];
            snprintf(text, sizeof text, ": does not meet its twin (%.3g apart)", d);
            w.fault(name + text);
            continue;
        }
        // Between its ends: the middle of the use from its twin's curve,
        // measured (the writer's u,v curves of the two faces are fitted
        // each within the model's point tolerance, not to one another).
        w.out->largest_spread = std::max(w.out->largest_spread, distance_to_use(w, b, a.middle.p));
        // The tangents where the two meet, each along its face's boundary.
        const cws_point &pb = distance(a.start.p, b.start.p) <= distance(a.start.p, b.end.p) ? b.start : b.end;
        // Turn times sense gives each curve the direction of its face's boundary. In a
        // consistently oriented body the two directions oppose, so the product with the tangents
        // must be negative; with both factors +1 the stored curves themselves must run opposite
        // ways. Only the sign is used, so the speed of each curve does not matter.
        const double ka = a.turn * w.faces[size_t(a.face)].sense, kb = b.turn * w.faces[size_t(b.face)].sense;
        const double along = ka * kb * (a.start.d[0] * pb.d[0] + a.start.d[1] * pb.d[1] + a.start.d[2] * pb.d[2]);
        if (along >= 0)
            w.fault(name + ": runs the same way as its twin");
    }
}

// The ends of a use in u,v, taken the way the loop runs.
const cws_point &use_end(const cws_use &u, bool last)
{
    // With turn -1 the roles swap: the loop enters at the curve's end and leaves at its start.
    return (u.turn > 0) == last ? u.end : u.start;
}

// Uses the global parameters, so points in different patches can be compared.
double uv_distance(const cws_point &a, const cws_point &b)
{
    return std::hypot(a.u - b.u, a.v - b.v);
}

// The way a loop runs through its edges, from the order the face lists
// them: each edge starts where the one before it ended. A loop of one or
// two edges has no order of its own to show; it runs as a face's loops
// must (the first anticlockwise, every other clockwise).
void orient_loop(cws_walk &w, size_t first, size_t n)
{
    for (size_t j = 0; j < n; ++j)
        w.uses[first + j].turn = 1;
    if (n < 2)
        return;
    cws_use &a = w.uses[first], &b = w.uses[first + 1];
    // The first two pairs leave the first edge at its end, the last two at its start, so the index
    // of the smallest distance tells how the first edge runs.
    const double ends[4] = {uv_distance(a.end, b.start), uv_distance(a.end, b.end), uv_distance(a.start, b.start),
                            uv_distance(a.start, b.end)};
    const int best = int(std::min_element(ends, ends + 4) - ends);
    a.turn = best < 2 ? 1 : -1;
    // Each further edge is entered at whichever end lies nearer to where the edge before it was
    // left; a tie counts as forward. The second edge is decided here too.
    for (size_t j = 1; j < n; ++j) {
        const cws_use &p = w.uses[first + j - 1];
        cws_use &u = w.uses[first + j];
        const cws_point &free_end = use_end(p, true);
        u.turn = uv_distance(free_end, u.start) <= uv_distance(free_end, u.end) ? 1 : -1;
    }
}

// Each loop closes, and circulates as the face promises; the face's
// contribution to the volume from its loops.
void check_loops(cws_walk &w, std::vector<double> *face_volumes, std::vector<int> *loops_of_shell)
{
    // Index of the loop's first use. It moves on before a loop can be skipped, so the following
    // loops stay matched to their edges.
    size_t k = 0;
    face_volumes->assign(w.faces.size(), 0.0);
    for (size_t i = 0; i < w.faces.size(); ++i) {
        const cws_face &face = w.faces[i];
        std::string why;
        const cws_surface *s = surface_of(w, face.surface, &why);
        for (size_t l = 0; l < face.loop_counts.size(); ++l) {
            const size_t first = k, n = size_t(face.loop_counts[l]);
            k += n;
            (*loops_of_shell)[size_t(face.shell)] += 1;
            bool evaluated = true;
            for (size_t j = 0; j < n; ++j)
                evaluated = evaluated && w.uses[first + j].evaluated;
            // A loop with an unevaluated edge adds nothing to the volume, since a partial sum
            // would mislead.
            if (!s || !evaluated)
                continue;
            // The turns must be known before the sums, because the integrals of single edges
            // follow the curves and not the loop.
            orient_loop(w, first, n);
            std::vector<cws_sums> sums(n);
            cws_sums loop;
            for (size_t j = 0; j < n; ++j) {
                cws_use &a = w.uses[first + j];
                // The last edge is followed by the first; in a loop of one edge, that is the edge
                // itself.
                const cws_use &b = w.uses[first + (j + 1) % n];
                integrate_edge(*s, a.edge, &sums[j]);
                loop.ok = loop.ok && sums[j].ok;
                loop.area += a.turn * sums[j].area;
                loop.volume += a.turn * sums[j].volume;
                const cws_point &from = use_end(a, true), &to = use_end(b, false);
                // Ends that differ in u,v may still be one point in space. Then the missing step
                // is integrated, as the loop integral needs a closed path in u,v; otherwise it is
                // a fault. The step already follows the loop, so it takes no turn factor.
                if (uv_distance(from, to) > 1e-12) {
                    if (collapsed_gap(*s, from, to, w.tolerance))
                        integrate_gap(*s, from.u, from.v, to.u, to.v, &loop);
                    else
                        w.fault(face_name(w, int(i)) + " loop " + std::to_string(l + 1) + ": jumps in u,v after edge " +
                                std::to_string(j + 1));
                }
                // Measured in space as well as in u,v, and kept as the largest gap even when it is
                // within the tolerance.
                const double d = distance(use_end(a, true).p, use_end(b, false).p);
                gap(w, d);
                if (d > w.tolerance) {
                    char text[120];
                    snprintf(text, sizeof text, " loop %zu: open after edge %zu (%.3g apart)", l + 1, j + 1, d);
                    w.fault(face_name(w, int(i)) + text);
                }
            }
            const bool outer = l == 0;
            // One or two edges fit together either way round, so the direction is chosen by the
            // sign the loop's position asks for, and the turns and sums are reversed together.
            // Loops of three or more edges keep what their order showed and are reported below if
            // it is wrong.
            if (n < 3 && (loop.area > 0) != outer) {
                for (size_t j = 0; j < n; ++j)
                    w.uses[first + j].turn = -w.uses[first + j].turn;
                loop.area = -loop.area;
                loop.volume = -loop.volume;
            }
            if (!loop.ok)
                continue;
            // A hole runs clockwise, so its own sign takes its share off the face; the sense then
            // sets the sign of the whole face.
            face_volumes->at(i) += face.sense * loop.volume;
            const bool anticlockwise = loop.area > 0;
            if (anticlockwise != outer) {
                char text[160];
                snprintf(text, sizeof text, " loop %zu: runs %s in u,v (area %.6g)", l + 1,
                         anticlockwise ? "anticlockwise" : "clockwise", loop.area);
                w.fault(face_name(w, int(i)) + text);
            }
        }
    }
}

int find_root(std::vector<int> &parent, int i)
{
    // Shortens the path on the way up by linking each visited face to its grandparent.
    while (parent[size_t(i)] != i)
        i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

void count_shells(cws_walk &w, const std::vector<double> &face_volumes, const std::vector<int> &loops_of_shell)
{
    std::vector<int> parent(w.faces.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Joins the faces on both sides of each edge through the ring's next link. If that link names
    // a curve element, it is not in the map; in a ring of edge, curve, twin, the twin's own next
    // link leads straight back and makes the join.
    for (const cws_use &a : w.uses) {
        auto it = w.use_of_entry.find(a.edge.next);
        if (!a.degenerate && it != w.use_of_entry.end())
            parent[size_t(find_root(parent, a.face))] = find_root(parent, w.uses[it->second].face);
    }
    for (size_t s = 0; s < w.out->shells.size(); ++s) {
        cws_shell &shell = w.out->shells[s];
        std::vector<const double *> points;
        std::vector<int> roots;
        int uses = 0;
        for (size_t i = 0; i < w.faces.size(); ++i)
            if (w.faces[i].shell == int(s)) {
                shell.faces += 1;
                shell.volume += face_volumes[i];
                roots.push_back(find_root(parent, int(i)));
            }
        for (const cws_use &u : w.uses)
            if (u.shell == int(s) && u.evaluated && !u.degenerate) {
                uses += 1;
                points.push_back(u.start.p);
                points.push_back(u.end.p);
            }
        std::vector<const double *> distinct;
        // Each point is compared with those already kept, and points within the tolerance count as
        // one vertex.
        for (const double *p : points) {
            bool seen = false;
            for (const double *q : distinct)
                seen = seen || distance(p, q) <= w.tolerance;
            if (!seen)
                distinct.push_back(p);
        }
        // std::unique drops only neighbouring repeats, so the roots are sorted first. The count
        // left is the number of connected groups of faces; a shell in one piece gives 1.
        std::sort(roots.begin(), roots.end());
        shell.pieces = int(std::unique(roots.begin(), roots.end()) - roots.begin());
        shell.loops = loops_of_shell[s];
        // Each edge of a closed shell is used twice, once by each face; an odd number of uses is
        // reported below.
        shell.edges = uses / 2;
        shell.vertices = int(distinct.size());
        // Loops beyond the first of each face are taken off. A cube gives 8 - 12 + 6 - 0 = 2; a
        // block with a square hole through it gives 16 - 24 + 10 - (12 - 10) = 0.
        shell.euler = shell.vertices - shell.edges + shell.faces - (shell.loops - shell.faces);
        if (uses % 2)
            w.fault("shell " + std::to_string(s + 1) + ": an odd number of edge uses");
        w.out->volume += shell.volume;
    }
}

// When the table or a face cannot be read, the volume keeps the faults found so far and its sums
// stay 0.
void walk_volume(const cws_file &f, const cws_entry &e, double tolerance, cws_volume *out)
{
    cws_walk w{&f, tolerance, out, {}, {}, {}, {}};
    out->entry = e.address;
    out->companion = e.type == 254;
    if (!read_volume_table(w, e) || !read_faces(w))
        return;
    // The height must be chosen before any surface is kept for the integrals.
    pick_z0(w);
    evaluate_uses(w);
    for (const cws_use &u : w.uses) {
        out->edge_uses += 1;
        out->degenerate_uses += u.degenerate ? 1 : 0;
    }
    std::vector<double> face_volumes;
    std::vector<int> loops_of_shell(out->shells.size(), 0);
    // Sets the turns and the face volumes that the next two steps read.
    check_loops(w, &face_volumes, &loops_of_shell);
    check_twins(w);
    count_shells(w, face_volumes, loops_of_shell);
}

void walk_face(const cws_file &f, const cws_entry &e, double tolerance, cws_face_walk *out)
{
    // The walk reports into a volume, so a temporary one stands in, with a single shell for the
    // face to belong to. Only its faults and largest gap are copied to the result. Twins are not
    // checked, since the neighbouring faces are not read.
    cws_volume faults;
    faults.shells.push_back(cws_shell());
    cws_walk w{&f, tolerance, &faults, {}, {}, {}, {}};
    out->entry = e.address;
    cws_face face;
    face.entry = e.address;
    w.faces.push_back(face);
    if (read_faces(w)) {
        pick_z0(w);
        evaluate_uses(w);
        std::vector<double> volumes;
        std::vector<int> loops(1, 0);
        check_loops(w, &volumes, &loops);
        cws_entry se;
        if (cws_entry_at(f, w.faces[0].surface, &se))
            out->surface_type = se.type;
        std::string why;
        const cws_surface *s = surface_of(w, w.faces[0].surface, &why);
        if (s) {
            out->patches_u = s->npu, out->patches_v = s->npv;
        }
        // Runs through the uses in the order in which read_faces stored them, so it must advance
        // by one for each edge of each loop.
        size_t k = 0;
        for (size_t l = 0; s && l < w.faces[0].loop_counts.size(); ++l) {
            cws_loop loop;
            loop.edges = w.faces[0].loop_counts[l];
            for (int j = 0; j < loop.edges; ++j, ++k) {
                const cws_use &u = w.uses[k];
                cws_sums sums;
                integrate_edge(*s, u.edge, &sums);
                // Sums the edges only; steps across a collapsed side, which check_loops adds to
                // its own area, are not in this figure.
                loop.uv_area += u.turn * sums.area;
                // The pieces the way the loop runs.
                std::vector<cws_piece> pieces = u.edge.pieces;
                // Against the curve, the last piece comes first, and each piece is then run from
                // t1 to t0.
                if (u.turn < 0)
                    std::reverse(pieces.begin(), pieces.end());
                for (const cws_piece &piece : pieces) {
                    const cws_segment &g = u.edge.segments[size_t(piece.segment)];
                    const double a = u.turn > 0 ? piece.t0 : piece.t1, b = u.turn > 0 ? piece.t1 : piece.t0;
                    // Nine points a piece with both ends included, so the joint of two pieces
                    // appears twice.
                    for (int step = 0; step <= 8; ++step) {
                        cws_point q;
                        if (eval_edge(*s, g, a + (b - a) * step / 8, &q))
                            loop.points.push_back({q.p[0], q.p[1], q.p[2]});
                    }
                    // Half the loop integral of P x dP, the vector area. An anticlockwise unit
                    // square in the x,y plane gives (0, 0, 1). Steps across a collapsed side need
                    // no share, because the point in space does not move there.
                    for (const auto &node : gauss_rule()) {
                        cws_point q;
                        if (!eval_edge(*s, g, piece.t0 + (piece.t1 - piece.t0) * node.first, &q))
                            continue;
                        // The turn supplies the loop's direction, so the nodes can be taken in the
                        // curve's own order.
                        const double h = 0.5 * u.turn * node.second * (piece.t1 - piece.t0);
                        out->vector_area[0] += h * (q.p[1] * q.d[2] - q.p[2] * q.d[1]);
                        out->vector_area[1] += h * (q.p[2] * q.d[0] - q.p[0] * q.d[2]);
                        out->vector_area[2] += h * (q.p[0] * q.d[1] - q.p[1] * q.d[0]);
                    }
                }
            }
            out->loops.push_back(loop);
        }
    }
    out->largest_gap = faults.largest_gap;
    out->faults = faults.faults;
}

}  // namespace

// Walks every face element of the INDEX by itself, whether or not a volume refers to it. With a
// nonzero status the list is empty.
std::vector<cws_face_walk> check_cat_written_faces(const std::string &path, double tolerance, int *status)
{
    std::vector<cws_face_walk> out;
    cws_file f;
    *status = cws_read_file(path, &f);
    if (*status != 0)
        return out;
    int address = 1;
    for (size_t steps = 0; steps < f.index.size() / 8; ++steps) {
        cws_entry e;
        if (!cws_entry_at(f, address, &e))
            break;
        const int length = cws_be16_at(f.index, size_t(address - 1) * 8);
        if (e.type == 6) {
            out.push_back(cws_face_walk());
            walk_face(f, e, tolerance, &out.back());
        }
        // An entry of no length is still examined, then ends the walk, since the next address
        // cannot be found from it.
        if (length < 1)
            break;
        address += length;
    }
    return out;
}

// Checks each volume, and each companion of type 254, on its own. The answer carries the read
// status, and with a nonzero one it holds no volumes.
cws_model check_cat_written_solids(const std::string &path, double tolerance)
{
    cws_model m;
    cws_file f;
    m.status = cws_read_file(path, &f);
    if (m.status != 0)
        return m;
    m.mvs = f.mvs;
    int address = 1;
    for (size_t steps = 0; steps < f.index.size() / 8; ++steps) {
        cws_entry e;
        if (!cws_entry_at(f, address, &e))
            break;
        const int length = cws_be16_at(f.index, size_t(address - 1) * 8);
        if ((e.type == 7 && e.subtype == 0) || (e.type == 254 && e.subtype == 0)) {
            m.volumes.push_back(cws_volume());
            walk_volume(f, e, tolerance, &m.volumes.back());
        }
        if (length < 1)
            break;
        address += length;
    }
    return m;
}

// One line per volume, then its shells and its faults, with numbers to 12 significant digits.
std::string cws_report(const cws_model &m)
{
    std::ostringstream o;
    o.precision(12);
    o << "model status " << m.status << ", " << m.volumes.size() << " volume(s)\n";
    for (const cws_volume &v : m.volumes) {
        o << (v.companion ? "volume companion " : "volume ") << v.entry << ": " << v.shells.size()
          << " shell(s), volume " << v.volume << ", " << v.edge_uses << " edge uses (" << v.degenerate_uses
          << " degenerate), largest gap " << v.largest_gap << ", largest spread " << v.largest_spread << "\n";
        for (const cws_shell &s : v.shells)
            o << "  shell: F " << s.faces << " L " << s.loops << " E " << s.edges << " V " << s.vertices << " euler "
              << s.euler << " pieces " << s.pieces << " volume " << s.volume << "\n";
        for (const std::string &f : v.faults)
            o << "  fault: " << f << "\n";
    }
    return o.str();
}
