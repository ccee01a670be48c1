// Face curve lists on planes: lines, arcs and pcurves of the edges mapped
// onto the plane's axes, each the way its loop runs; an edge off the plane
// fails and marks the face; a face marked already, or on another surface,
// is not rebuilt.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "brep/check/face_curvelist_tol.h"
#include "frame/run/run_log.h"
#include "frame/run/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "tests/gco/capture.h"

namespace {

class FaceCurvelistTol : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        init_gco_block(&store_, 1);
        capture_ = new ProgressCapture();
    }
    void TearDown() override
    {
        delete capture_;
        free_gco_block(&store_);
    }
    int add(int type, void *record)
    {
        int id = add_gco_entry(&store_);
        store_.gco_data[id].he_id = id;
        store_.gco_data[id].header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', 'g');
        store_.gco_data[id].entity = record;
        return id;
    }
    int add_edge(int curve)
    {
        const double o[3] = {0, 0, 0};
        int32_t v[2] = {add(VERTEX, create_vertex(2300, o, 0, 0, nullptr)),
                        add(VERTEX, create_vertex(2300, o, 0, 0, nullptr))};
        int32_t faces[2] = {-1, -1};
        return add(EDGE, create_edge(2200, curve, 0, faces, v));
    }
    // A one-loop face on the surface over the edges with their senses.
    int add_face(int surface, const std::vector<int> &edges, const std::vector<int> &senses)
    {
        face *f = create_face(2100, 0, surface, 1, (int)edges.size(), 1);
        f->nedges[0] = (int)edges.size();
        for (size_t k = 0; k < edges.size(); k++)
            f->edgeptr[k] = edges[k], f->direction[k] = senses[k];
        return add(FACE, f);
    }
    const face *face_of(int id) { return static_cast<const face *>(store_.gco_data[id].entity); }
    std::string progress() { return capture_->text(); }

    gco_block store_{};
    ProgressCapture *capture_ = nullptr;
};

// (u, v) of a face's u,v curve at a fraction of its range.
void fct_uv(const pcurve *c, double t, double out[2])
{
    double p[3];
    ASSERT_EQ(0, eval_pcurve_at_params(c, 1, &t, 1, p));
    out[0] = p[0], out[1] = p[1];
}

}  // namespace

TEST_F(FaceCurvelistTol, EdgesOfEveryKindLieOnThePlanesAxesTheirLoopsWay)
{
    // The plane z = 2 with its origin at (1, 1, 2), u along y, v along -x.
    const double org[3] = {1, 1, 2}, u[3] = {0, 1, 0}, v[3] = {-1, 0, 0};
    const int plane_id = add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, -2.0, org, u, v));
    // A line (1, 1, 2) - (1, 5, 2); a half circle about (1, 3, 2) of radius
    // 2 from (1, 5, 2) back to (1, 1, 2) through (-1, 3, 2).
    const int line = add_edge(add(STRING, create_string(302, 1.0, 1.0, 2.0, 1.0, 5.0, 2.0, 304)));
    const double centre[3] = {1, 3, 2}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int arc = add_edge(add(CONIC, create_conic(200, centre, 2.0, M_PI / 2, 3 * M_PI / 2, frame)));
    // The same line walked against its own way.
    const int back = add_edge(add(STRING, create_string(302, 1.0, 5.0, 2.0, 1.0, 1.0, 2.0, 304)));
    const int f1 = add_face(plane_id, {line, arc}, {1, 1});
    const int f2 = add_face(plane_id, {back, arc}, {-1, 1});
    for (int id : {f1, f2}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(0, make_face_curvelist_tol(store_.gco_data, store_.num_ents, id, 1e-6, 1)) << progress();
        const face *f = face_of(id);
        struct uv_case {
            int k;
            double t, u, v;
        } cases[] = {{0, 0, 0, 0}, {0, 1, 4, 0}, {1, 0, 4, 0}, {1, 0.5, 2, 2}, {1, 1, 0, 0}};
        for (const uv_case &c : cases) {
            double uv[2];
            fct_uv(f->edgecurve[c.k], c.t, uv);
            EXPECT_NEAR(c.u, uv[0], 1e-9) << c.k << " at " << c.t;
            EXPECT_NEAR(c.v, uv[1], 1e-9) << c.k << " at " << c.t;
        }
    }
}

TEST_F(FaceCurvelistTol, WhatCannotBeBuiltFailsAndMarksOnlyWhereItShould)
{
    const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int plane_id = add(PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    const int net = add(PSURFACE, create_psurface(800, 1, 1, 2, 2, poles, 0.0));
    const int lifted = add_edge(add(STRING, create_string(302, 0.0, 0.0, 0.001, 1.0, 0.0, 0.0, 304)));
    const int flat = add_edge(add(STRING, create_string(302, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 304)));
    struct fail_case {
        const char *name;
        int surface, edge, report, he_id_after;
        const char *line;
    } cases[] = {
        {"edge off the plane, reported", plane_id, lifted, 1, -9999, "Error in generation of face "},
        {"edge off the plane, quiet", plane_id, lifted, 0, -9999, nullptr},
        {"a psurface", net, flat, 1, 0, nullptr},
    };
    for (const fail_case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = (int)progress().size();
        const int id = add_face(c.surface, {c.edge, flat}, {1, 1});
        EXPECT_EQ(-1, make_face_curvelist_tol(store_.gco_data, store_.num_ents, id, 1e-4, c.report));
        EXPECT_EQ(c.he_id_after == 0 ? id : c.he_id_after, store_.gco_data[id].he_id);
        const std::string said = progress().substr((size_t)before);
        EXPECT_EQ(c.line != nullptr, said.find("Error in generation of face") != std::string::npos) << said;
    }
    // A face marked once is not built again, good as its edges may be.
    const int marked = add_face(plane_id, {flat, flat}, {1, -1});
    store_.gco_data[marked].he_id = -9999;
    EXPECT_EQ(-1, make_face_curvelist_tol(store_.gco_data, store_.num_ents, marked, 1e-4, 1));
    store_.gco_data[marked].he_id = marked;
    EXPECT_EQ(0, make_face_curvelist_tol(store_.gco_data, store_.num_ents, marked, 1e-4, 1));
}
