// The face surface pass over a part of many faces: each face comes out with
// the very records it gets when it is prepared in a part of its own, on
// surfaces of every size the pass meets one after another (so that nothing
// of one face's working arrays reaches the next), and its outline stays
// where it was on the model.
#include "catia4_write/solids/face_surface_preparation.h"
#include "gco/records/rec_quadric.h"
#include "geometry/entity_ops/surface_eval.h"
#include "tests/catia4_write/solids/edge_patch_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// One kind of face surface: degrees, stored knots, poles made from the
// column and row numbers, weights when rational, and the u ranges of the
// faces that share it (the v range is the middle of the surface).
struct surface_kind {
    const char *name;
    int du, dv;
    std::vector<double> uk, vk;
    bool rational;
    std::vector<double> face_u;  // pairs u0, u1
};

const std::vector<surface_kind> &kinds()
{
    static const std::vector<surface_kind> k = {
        // Bicubic, two patches in u, shared by two faces across the break.
        {"bicubic pair", 3, 3, {0, 0, 0, 2, 2, 2, 5, 5, 5}, {0, 0, 0, 4, 4, 4}, false, {0.5, 3.0, 2.5, 4.5}},
        // Quintic by quadratic, rational, three by two spans.
        {"rational quintic", 5, 2, {0, 0, 0, 0, 0, 1, 2.5, 4, 4, 4, 4, 4}, {0, 0, 1.5, 3, 3}, true, {0.3, 3.7}},
        // Bicubic of four by three spans with single knots.
        {"bicubic grid", 3, 3, {0, 0, 0, 1, 2, 3, 4, 4, 4}, {0, 0, 0, 1, 2, 3, 3, 3}, false, {0.2, 3.9}},
        // A flat bilinear patch whose loop has no 3D edges: the plane cannot
        // take its curves, so it stays a psurface with the face as it was.
        {"flat bilinear", 1, 1, {0, 1}, {0, 1}, false, {0.1, 0.9}},
    };
    return k;
}

int add_kind_surface(brep_test_store &st, const surface_kind &k)
{
    const int nc = (int)k.uk.size() - k.du + 1, nr = (int)k.vk.size() - k.dv + 1;
    const bool flat = k.du == 1 && k.dv == 1;
    std::vector<double> poles;
    for (int r = 0; r < nr; r++)
        for (int c = 0; c < nc; c++) {
            const double x = 5.0 * c / (nc - 1), y = 4.0 * r / (nr - 1);
            const double z = flat ? 0.0 : 0.1 * c * r - 0.05 * (c % 2);
            const double w = k.rational ? 1.0 + 0.15 * ((c + 2 * r) % 3) : 1.0;
            poles.insert(poles.end(), {x, y, z, w});
        }
    const double origin[3] = {0, 0, 0};
    return st.add(PSURFACE, create_psurface(802, k.du, k.dv, nc, nr, poles.data(), 0.0, k.uk.data(), k.vk.data(),
                                            origin, 0, 0, k.rational ? 1 : 0, 0, 0, 0, 0));
}

// A rectangle in u, v whose first side is a cubic that bows in v; the loop
// entries are degenerate (no 3D edges).
int add_kind_face(brep_test_store &st, int surf, double u0, double u1, double v0, double v1)
{
    face *f = create_face(2100, 0, surf, 1, 4, 1);
    f->nedges[0] = 4;
    const double bow = 0.1 * (v1 - v0);
    const std::vector<double> cubic = {
        u0, v0, 0, 1, u0 + (u1 - u0) / 3, v0 + bow, 0, 1, u0 + 2 * (u1 - u0) / 3, v0 - bow, 0, 1, u1, v0, 0, 1};
    f->edgecurve[0] = prep_pcurve(3, cubic, {0, 0, 0, 1, 1, 1});
    f->edgecurve[1] = prep_uv_line(u1, v0, u1, v1);
    f->edgecurve[2] = prep_uv_line(u1, v1, u0, v1);
    f->edgecurve[3] = prep_uv_line(u0, v1, u0, v0);
    for (int k = 0; k < 4; k++) {
        f->edgeptr[k] = 0;
        f->direction[k] = 1;
    }
    return st.add(FACE, f);
}

// A surface of the kind and its faces; their ids.
std::vector<int> add_group(brep_test_store &st, const surface_kind &k)
{
    std::vector<int> ids = {add_kind_surface(st, k)};
    const double v0 = k.vk.front(), v1 = k.vk.back();
    for (size_t i = 0; i + 1 < k.face_u.size(); i += 2)
        ids.push_back(
            add_kind_face(st, ids[0], k.face_u[i], k.face_u[i + 1], v0 + 0.2 * (v1 - v0), v0 + 0.8 * (v1 - v0)));
    return ids;
}

std::vector<double> doubles(const double *p, int n)
{
    return p ? std::vector<double>(p, p + n) : std::vector<double>();
}

// Every number of the surface record, in a fixed order.
std::vector<double> surface_numbers(const gco_data &e)
{
    std::vector<double> out = {(double)e.header->entity_type};
    if (e.header->entity_type == PLANE) {
        const plane *p = static_cast<const plane *>(e.entity);
        for (int q = 0; q < 3; q++)
            out.insert(out.end(), {p->org[q], p->uvec[q], p->vvec[q]});
        return out;
    }
    const psurface *s = static_cast<const psurface *>(e.entity);
    out.insert(out.end(), {(double)s->form, (double)s->degree_u, (double)s->degree_v, (double)s->ncols,
                           (double)s->nrows, (double)s->rational, s->origin[0], s->origin[1], s->origin[2]});
    const std::vector<double> poles = doubles(s->rows[0], 4 * s->ncols * s->nrows);
    out.insert(out.end(), poles.begin(), poles.end());
    if (s->form == 'n') {
        const std::vector<double> u = doubles(s->uknots, s->ncols + s->degree_u - 1);
        const std::vector<double> v = doubles(s->vknots, s->nrows + s->degree_v - 1);
        out.insert(out.end(), u.begin(), u.end());
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

// Every number of the face's loop and u,v curves.
std::vector<double> face_numbers(const face *f)
{
    std::vector<double> out = {(double)f->ndom, (double)f->nedges[0]};
    for (int k = 0; k < f->nedges[0]; k++) {
        out.insert(out.end(), {(double)f->edgeptr[k], (double)f->direction[k]});
        const pcurve *c = f->edgecurve[k];
        if (!c) {
            out.push_back(-1);
            continue;
        }
        out.insert(out.end(), {(double)c->degree, (double)c->npoints, (double)c->rational, c->origin[0], c->origin[1],
                               c->origin[2], c->trim_start, c->trim_end});
        const std::vector<double> p = doubles(c->points, 4 * c->npoints);
        const std::vector<double> kn = doubles(c->knots, c->npoints + c->degree - 1);
        out.insert(out.end(), p.begin(), p.end());
        out.insert(out.end(), kn.begin(), kn.end());
    }
    return out;
}

// The model points at the start of each u,v curve of the face.
std::vector<double> outline_points(gco_data *entries, int face_id)
{
    const face *f = static_cast<const face *>(entries[face_id].entity);
    std::vector<double> out;
    for (int k = 0; k < f->nedges[0]; k++) {
        const pcurve *c = f->edgecurve[k];
        const double uv[2] = {c->points[0] + c->origin[0], c->points[1] + c->origin[1]};
        double p[3] = {0, 0, 0};
        EXPECT_EQ(0, eval_gco_surface(entries, f->surfid, 1, uv, p));
        out.insert(out.end(), {p[0], p[1], p[2]});
    }
    return out;
}

}  // namespace

TEST(FaceSurfacePreparation, ManyFacesGetTheRecordsEachGetsAlone)
{
    ep_options(1000.0);
    // Kinds in an order that puts every size after every other: large
    // working arrays before small ones and back.
    std::vector<int> order;
    for (int round = 0; round < 30; round++)
        for (int i = 0; i < 4; i++)
            order.push_back(round % 2 ? 3 - i : (i + round) % 4);
    brep_test_store all;
    std::vector<std::vector<int>> groups;
    for (int kind : order)
        groups.push_back(add_group(all, kinds()[(size_t)kind]));
    std::vector<std::vector<double>> outlines;
    size_t faces = 0;
    for (const auto &g : groups)
        for (size_t i = 1; i < g.size(); i++, faces++)
            outlines.push_back(outline_points(all.block.gco_data, g[i]));
    ASSERT_EQ(150u, faces);
    int errors = 0;
    ASSERT_EQ(0, prep_face_surfaces_catia(&all.block, &errors));
    EXPECT_EQ(0, errors);

    size_t face_index = 0;
    for (size_t g = 0; g < groups.size(); g++) {
        const surface_kind &k = kinds()[(size_t)order[g]];
        brep_test_store alone;
        const std::vector<int> ids = add_group(alone, k);
        int alone_errors = 0;
        ASSERT_EQ(0, prep_face_surfaces_catia(&alone.block, &alone_errors)) << k.name;
        EXPECT_EQ(0, alone_errors) << k.name;
        EXPECT_EQ(surface_numbers(alone.block.gco_data[ids[0]]), surface_numbers(all.block.gco_data[groups[g][0]]))
            << k.name << " in group " << g;
        for (size_t i = 1; i < ids.size(); i++, face_index++) {
            // Still a live face under its own id, never marked failed.
            EXPECT_EQ(groups[g][i], all.block.gco_data[groups[g][i]].he_id) << k.name << " in group " << g;
            EXPECT_EQ(face_numbers(alone.face_at(ids[i])), face_numbers(all.face_at(groups[g][i])))
                << k.name << " face " << i << " in group " << g;
            // The outline is where it was on the model, through the new
            // surface and the curves on its patch numbers.
            const std::vector<double> now = outline_points(all.block.gco_data, groups[g][i]);
            ASSERT_EQ(outlines[face_index].size(), now.size());
            for (size_t q = 0; q < now.size(); q++)
                EXPECT_NEAR(outlines[face_index][q], now[q], 1e-9) << k.name << " group " << g << " value " << q;
        }
    }
    EXPECT_EQ(150u, face_index);
}
