// Models that hold one element of each kind the CATIA V4 reader builds,
// from points to exact solids, beside the initial elements every model has
// (the default axis system on the master workspace, a view), each element
// shown or in no-show as asked. The show tests and the mask tests read
// them with v4read_vo2406.
#ifndef QX_TESTS_APPS_V4READ_ELEMENT_KINDS_H
#define QX_TESTS_APPS_V4READ_ELEMENT_KINDS_H

#include "tests/support/cat/cat_model_writer.h"
#include "tests/support/cat/cat_poly_segments.h"

#include <cmath>
#include <string>
#include <vector>

enum v4read_kind {
    KIND_POINT,
    KIND_LINE,
    KIND_CIRCLE,
    KIND_PLANE,
    KIND_CURVE,
    KIND_SURFACE,
    KIND_NURBS_CURVE,
    KIND_NURBS_SURFACE,
    KIND_CONSTRAINT,
    KIND_COMPOSITE,
    KIND_AXIS,
    KIND_STRUCTURE,
    KIND_GPR,
    KIND_PIPE,
    KIND_MOCKUP_SOLID,
    KIND_EXACT_SOLID,
    KIND_VOLUME,
    KIND_SKIN,
    KIND_FACE,
    KIND_DITTO,
    KIND_COUNT
};

// The identifier of each kind's element in the models below.
inline const char *v4read_kind_name(int kind)
{
    static const char *const names[KIND_COUNT] = {"PT1",     "LN1",    "CIR1", "PLN1",  "CRV1",  "SRF1", "NCV1",
                                                  "NSF1",    "CST1",   "CCV1", "AXS2",  "STR1",  "GPR1", "PIPE1",
                                                  "MOCKUP1", "SOLID1", "VOL1", "SKIN1", "FACE1", "DIT1"};
    return names[kind];
}

// Appends the element of the kind (and the elements it stands on) to a
// model whose master workspace is made, and chains it on the workspace;
// returns its position.
inline int v4read_add_kind(tmw_model &m, int kind, double at)
{
    const int form = m.form;
    const std::string name = v4read_kind_name(kind);
    std::vector<int> chained;  // positions still to chain
    int self = -1;             // positions the builders chain themselves
    auto add = [&m, &chained](const tmw_element &e) {
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(e);
        return chained.back();
    };
    const double o[3] = {at, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    switch (kind) {
    case KIND_POINT:
        add(tmw_point_element(name, at, 1, 2, form));
        break;
    case KIND_LINE: {
        const double b[3] = {at, 10, 5};
        add(tmw_line_element(name, o, b, form));
        break;
    }
    case KIND_CIRCLE: {
        // A circle of radius 5 on the frame of an unchained plane.
        const int frame = int(m.elements.size());
        const double u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        m.elements.push_back(tmw_plane_element("FRAME1", o, u, v, form));
        const double circle[7] = {0, 0, 0, 5, 0, 0, 6.2831853072};
        add(tmw_conic_element(name, frame, circle, form));
        break;
    }
    case KIND_PLANE:
        add(tmw_plane_element(name, o, x, y, form));
        break;
    case KIND_CURVE: {
        const double cx[4] = {at, 3, 0, 1}, cy[4] = {2, 0, 1.5, 0}, cz[4] = {-1, 1, 0, 0};
        add(tmw_polynomial_element(name, 3, {tmw_cubic(cx, cy, cz)}, {}, form));
        break;
    }
    case KIND_SURFACE: {
        // x = at + U, y = V, z = U V / 4 over 1 x 1 patch.
        std::vector<double> poly(12, 0.0);
        poly[0] = at, poly[1] = 1;
        poly[4 + 2] = 1;
        poly[8 + 3] = 0.25;
        add(tmw_surface_element(name, 1, 1, tmw_patches_of(1, 1, 1, 1, poly), form));
        break;
    }
    case KIND_NURBS_CURVE: {
        const std::vector<double> poles = {at, 0, 0, at + 1, 2, 0, at + 3, 2, 1, at + 4, 0, 1};
        add(tmw_nurbs_curve_element(name, poles, {1, 1, 1, 1}, tmw_knots_from_vector(2, {0, 0, 0, 0.5, 1, 1, 1}, 0, 1),
                                    false, form));
        break;
    }
    case KIND_NURBS_SURFACE: {
        const double r = 10.0, w = std::sqrt(0.5);
        std::vector<double> poles, weights;
        for (double h : {0.0, 4.0}) {
            poles.insert(poles.end(), {at + r, 0, h, at + r, r, h, at, r, h});
            weights.insert(weights.end(), {1, w, 1});
        }
        add(tmw_nurbs_surface_element(name, 3, 2, poles, weights, tmw_knots_from_vector(2, {0, 0, 0, 1, 1, 1}, 0, 1),
                                      tmw_knots_from_vector(1, {0, 0, 4, 4}, 0, 4), true, form));
        break;
    }
    case KIND_CONSTRAINT:
        add(tmw_constraint_element(name, {{3, {at, 0, 0}, {{2, {0, 0, 1}}}}, {1, {at + 10, 0, 0}, {{3, {1, 0, 0}}}}},
                                   form));
        break;
    case KIND_COMPOSITE:
        chained.push_back(tmw_add_composite_curve(m, name, {at, 0, 0, at + 10, 0, 0, at + 10, 10, 0}));
        break;
    case KIND_AXIS:
        add(tmw_axis_element(name, y, z, x, o, form));
        break;
    case KIND_STRUCTURE: {
        const double p1[3] = {at, 0, 20};
        add(tmw_structure_element(name, o, p1, x, {0, 0, 2, 0, 2, 1, 0, 1}, form));
        break;
    }
    case KIND_GPR:
        add(tmw_gpr_element(name, 1, o, x, y, 2, 1, 30, 0, form));
        break;
    case KIND_PIPE: {
        tmw_pipe_segment seg;
        seg.name = "SEG1";
        seg.a[0] = at, seg.b[0] = at + 40;
        chained.push_back(tmw_add_pipe(m, name, {seg}));
        break;
    }
    case KIND_MOCKUP_SOLID:
        self = tmw_add_polyhedron(m, name, tmw_cube_points(), tmw_cube_faces());
        break;
    case KIND_EXACT_SOLID: {
        const double lo[3] = {at, 0, 0}, size[3] = {2, 3, 4}, cog[3] = {at + 1, 1.5, 2};
        const std::vector<int> faces = tmw_add_box_faces(m, lo, size);
        self = tmw_add_solide(m, name, 3, {tmw_solide_body{{6}, faces, {1, 1, 1, 1, 1, 1}}},
                              {tmw_solid_mass_sub(24, cog, 52, form)});
        break;
    }
    case KIND_VOLUME: {
        const double lo[3] = {at, 0, 0}, size[3] = {10, 10, 10};
        const std::vector<int> faces = tmw_add_box_faces(m, lo, size);
        chained.push_back(tmw_add_volume(m, name, {6}, faces, {1, 1, 1, 1, 1, 1}));
        break;
    }
    case KIND_SKIN: {
        const double lo[3] = {at, 0, 0}, size[3] = {10, 10, 10};
        const std::vector<int> faces = tmw_add_box_faces(m, lo, size);
        self = tmw_add_skin(m, name, {faces[0], faces[1], faces[2]}, {1, 1, 1});
        break;
    }
    case KIND_FACE: {
        const double lo[3] = {at, 0, 0}, size[3] = {10, 10, 10};
        const std::vector<int> faces = tmw_add_box_faces(m, lo, size);
        // One face of the box stands alone on the workspace, named.
        chained.push_back(faces[0]);
        for (tmw_sub_record &sub : m.elements[size_t(faces[0])].subs)
            if (sub.number == 1) {
                sub.data.clear();
                tmw_put_text(sub.data, name, 8, form);
            }
        break;
    }
    case KIND_DITTO: {
        // A detail of one point, placed once, moved by (at, 0, 0).
        const int point = int(m.elements.size());
        m.elements.push_back(tmw_point_element("DP1", 0, 1, 2, form));
        const int detail = tmw_add_workspace(m, "DET1", {point}, {}, false);
        const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, at, 0, 0};
        add(tmw_ditto_element(name, detail, placement, form));
        break;
    }
    default:
        break;
    }
    for (int position : chained)
        tmw_chain_first(m, position);
    return self >= 0 ? self : chained.empty() ? -1 : chained.back();
}

// The element's show state: INDEX byte 12 bit 2 (bit 6 for pipes and
// skins) set when shown.
inline void v4read_set_shown(tmw_element &e, bool shown)
{
    const int bit = (e.type == 131 || e.type == 13) ? 0x40 : 0x04;
    e.flags = shown ? (e.flags | bit) : (e.flags & ~bit);
}

// A model holding the elements of the kinds, each shown or in no-show,
// with the default axis system and a view.
inline tmw_model v4read_kinds_model(const std::string &title, const std::vector<int> &kinds, bool shown,
                                    int form = TMW_AIX)
{
    tmw_model m = tmw_workspace_model(title, form, {tmw_default_axis(form)});
    tmw_element view;
    view.type = 30;
    view.layer = m.bpln_number;  // the view entry keeps its plane number there
    view.subs.push_back(tmw_sub_record{1, {}});
    tmw_put_text(view.subs.back().data, "*VU1", 8, form);
    m.elements.push_back(view);
    double at = 0;
    for (int kind : kinds) {
        const int element = v4read_add_kind(m, kind, at);
        v4read_set_shown(m.elements[size_t(element)], shown);
        at += 100;
    }
    return m;
}

#endif
