// The probe's close primitives: a tube closed in u (a rational quadratic
// circle swept straight along z) and open patches (half a cylinder, a
// twisted bilinear square, a triangle with one side collapsed), each closed
// by close_primitive_to_brep after the degenerate-segment fix, as the
// Parasolid interface calls them.
#include "tools/brep_probe_convert.h"

#include "brep/primitives/close_degenerate.h"
#include "brep/primitives/close_surface.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The net: rows of (x, y, z, w) poles.
struct probe_net {
    int du = 1, dv = 1, ncols = 0, nrows = 0, rational = 0;
    std::vector<double> poles, uknots, vknots;
};

// Adds the surface, the close primitive over it and returns the primitive's
// conversion into the table.
int close_net(const probe_net &n, gco_block *store, gco_block *table)
{
    const double origin[3] = {0, 0, 0};
    psurface *s = create_psurface(802, n.du, n.dv, n.ncols, n.nrows, n.poles.data(), 0.0, n.uknots.data(),
                                  n.vknots.data(), origin, 0, 0, n.rational, 0, 0, 0, 0);
    const int surface = probe_add_entry(store, PSURFACE, s);
    pclos *c = create_pclos(0);
    c->surface_id = surface;
    psol *ps = create_psol(0);
    ps->psol_type = 11;
    ps->prim = c;
    const int prim = probe_add_entry(store, PRIMSOL, ps);
    store->gco_data[prim].header->usage = 'n';
    const int fixed = fix_close_surface_degenerate(s, 0.001 / translator_options.units_factor);
    std::printf("convert close: degenerate fix %d\n", fixed);
    return close_primitive_to_brep(store->gco_data[prim], store->gco_data, table);
}

// The quarter-circle poles of a rational quadratic arc of `spans` quarter
// turns from angle 0 at radius r in z: 2 spans + 1 poles.
void arc_row(double r, int quarters, double z, std::vector<double> *poles)
{
    const double w = std::sqrt(0.5);
    for (int j = 0; j <= 2 * quarters; j++) {
        const double a = j * QX_PI / 4, scale = j % 2 ? r / w : r;
        poles->insert(poles->end(), {scale * std::cos(a), scale * std::sin(a), z, j % 2 ? w : 1.0});
    }
}

std::vector<double> knots_from(double start, std::initializer_list<double> k)
{
    std::vector<double> out;
    for (double x : k)
        out.push_back(start + x);
    return out;
}

int convert_tube(const probe_values &v, const std::map<std::string, std::string> &, gco_block *store, gco_block *table)
{
    const double r = v.at("radius"), l = v.at("length"), k = v.at("knot-start");
    if (!(r > 0) || !(l > 0)) {
        std::fprintf(stderr, "brep_probe: a tube needs --radius and --length above 0\n");
        return -1;
    }
    probe_net n;
    n.du = 2;
    n.ncols = 9;
    n.nrows = 2;
    n.rational = 1;
    arc_row(r, 4, 0, &n.poles);
    arc_row(r, 4, l, &n.poles);
    n.uknots = knots_from(k, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4});
    n.vknots = knots_from(k, {0, 1});
    return close_net(n, store, table);
}

// Reverses the order of the poles in each row (the columns), which turns
// the surface's normal round.
void reverse_columns(probe_net *n)
{
    for (int r = 0; r < n->nrows; r++)
        for (int a = 0, b = n->ncols - 1; a < b; a++, b--)
            for (int x = 0; x < 4; x++)
                std::swap(n->poles[4 * (r * n->ncols + a) + x], n->poles[4 * (r * n->ncols + b) + x]);
}

int convert_patch(const probe_values &v, const std::map<std::string, std::string> &words, gco_block *store,
                  gco_block *table)
{
    const double r = v.at("radius"), l = v.at("length");
    const std::string shape = words.at("shape");
    if (!(r > 0) || !(l > 0)) {
        std::fprintf(stderr, "brep_probe: a patch needs --radius and --length above 0\n");
        return -1;
    }
    probe_net n;
    if (shape == "half-cylinder") {
        // Half a cylinder of radius r about z, from z = 0 to z = length.
        n.du = 2;
        n.ncols = 5;
        n.nrows = 2;
        n.rational = 1;
        arc_row(r, 2, 0, &n.poles);
        arc_row(r, 2, l, &n.poles);
        n.uknots = {0, 0, 1, 1, 2, 2};
        n.vknots = {0, 1};
    } else if (shape == "bilinear") {
        // The square of side length, its corner (length, length) raised by
        // radius: four straight sides, no two faces in one plane.
        n.ncols = n.nrows = 2;
        n.poles = {0, 0, 0, 1, l, 0, 0, 1, 0, l, 0, 1, l, l, r, 1};
        n.uknots = n.vknots = {0, 1};
    } else if (shape == "triangle") {
        // A quadratic net over the triangle (0, 0), (0, length) and the apex
        // (length, length / 2), whose last column has collapsed onto the
        // apex; its middle pole raised by radius.
        n.du = n.dv = 2;
        n.ncols = n.nrows = 3;
        const double apex[3] = {l, l / 2, 0};
        for (int row = 0; row < 3; row++) {
            const double start[3] = {0, row * l / 2, 0};
            for (int col = 0; col < 3; col++) {
                const double f = col / 2.0;
                n.poles.insert(n.poles.end(), {start[0] + f * (apex[0] - start[0]), start[1] + f * (apex[1] - start[1]),
                                               row == 1 && col == 1 ? r : 0.0, 1.0});
            }
        }
        n.uknots = n.vknots = {0, 0, 1, 1};
    } else {
        std::fprintf(stderr, "brep_probe: no patch shape \"%s\" (half-cylinder, bilinear, triangle)\n", shape.c_str());
        return -1;
    }
    if (v.at("reverse") != 0)
        reverse_columns(&n);
    return close_net(n, store, table);
}

}  // namespace

const probe_convert_kind probe_close_tube_kind = {
    "close-tube", "radius=5 length=10 knot-start=0",
    "a circle of RADIUS about z swept LENGTH along z, closed in u, its knots from KNOT-START", convert_tube};

const probe_convert_kind probe_close_patch_kind = {
    "close-patch", "shape=half-cylinder radius=2 length=5 reverse=0",
    "an open patch of SHAPE half-cylinder, bilinear or triangle (RADIUS its radius or rise), "
    "its normal turned round when REVERSE is not 0",
    convert_patch};
