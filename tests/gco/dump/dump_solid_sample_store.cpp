// The solid, feature-history and material entities of the dump's golden
// files; every value is fixed so the files never change by themselves.
#include "tests/gco/dump/dump_sample_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "gco/store/entity_header.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_material.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_topology.h"

namespace {

const double kOrigin[3] = {0, 0, 0};
const double kX[3] = {1, 0, 0};
const double kY[3] = {0, 1, 0};
// An origin, an X direction and a Y direction, three doubles each.
const double kPlane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Info 7: edges 11 and 12; faces 21 (read) and -1 (not found); located at
// (1, 2, 3) along X and Y; reference 31; feature face 41.
feature_info *sample_info(int32_t info_id)
{
    const int32_t edges[] = {11, 12};
    // Edges, faces, references and feature faces each go with a count in the call below, while
    // flags has none: it runs parallel to faces, 1 for 21 and 0 for -1.
    const int32_t faces[] = {21, -1};
    const int32_t flags[] = {1, 0};
    const int32_t refs[] = {31};
    const int32_t feat[] = {41};
    const double at[3] = {1, 2, 3};
    return create_feature_info(PSOL_FULL, info_id, 2, edges, 2, faces, flags, at, kX, kY, 1, refs, 1, feat);
}

// Gives a heap copy, because the facets keep the pointer they are assigned; an array on the stack
// would be gone when the sample function returns. Null when the allocation fails.
int32_t *ints(std::initializer_list<int32_t> values)
{
    int32_t *a = static_cast<int32_t *>(malloc(values.size() * sizeof(int32_t)));
    if (a)
        std::copy(values.begin(), values.end(), a);
    return a;
}

// A tetrahedron's four corners; a triangle facet and a four-sided facet
// marked with -2 (its loop is not written).
fsol *sample_fsol()
{
    fsol *rd = create_fsol(FSOL_FULL, 4, 2);
    if (!rd)
        return nullptr;
    const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Copies 12 doubles in one go, which relies on the points lying in memory as packed x, y, z
    // triples.
    memcpy(rd->points, corners, sizeof corners);
    rd->facets[0].normal[2] = -1;
    rd->facets[0].nloops = 1;
    // The vertex count, then indexes from 0 into points. The order 0, 2, 1 turns from +Y to +X,
    // and the cross product of those is (0, 0, -1), the normal set above.
    rd->facets[0].loops = ints({3, 0, 2, 1});
    rd->facets[1].normal[0] = 1;
    rd->facets[1].nloops = -2;
    rd->facets[1].loops = ints({4, 0, 1, 2, 3});
    rd->facets[1].colour = 33554437;  // second palette range, colour 5
    return rd;
}

// One triangle of face 7 with its vertex normals, and face 7's facet list.
fsol2 *sample_fsol2()
{
    fsol2 *rd = create_fsol2(FSOL2_FULL, 3, 1);
    if (!rd)
        return nullptr;
    // Only coordinates that differ from zero are set here; the rest stay as create_fsol2 left
    // them.
    rd->points[1].x = 1;
    rd->points[2].y = 1;
    for (int i = 0; i < 3; i++)
        rd->normals[i].z = 1;
    Facet2 &f = rd->facets[0];
    f.facet_type = 2;
    f.nloops = 1;
    f.face_id = 7;
    f.loops = ints({3, 0, 1, 2});
    // This is 16777216 + 3, where sample_fsol's second facet has 2 * 16777216 + 5.
    f.colour = 16777219;
    rd->ffac = static_cast<Face_facets **>(calloc(1, sizeof *rd->ffac));
    if (rd->ffac) {
        // Counted only once the list exists, so nfaces never promises an array that is not there.
        rd->nfaces = 1;
        rd->ffac[0] = static_cast<Face_facets *>(calloc(1, sizeof(Face_facets)));
        if (rd->ffac[0]) {
            rd->ffac[0]->face_id = 7;
            rd->ffac[0]->nfacets = 1;
            // Index 0 is the only facet above. Its face_id and the one in this list must both be 7
            // to describe the same face.
            rd->ffac[0]->facet_ids = ints({0});
        }
    }
    return rd;
}

// Wraps a primitive's record in a psol. As prim is an untyped pointer, nothing checks that it fits
// kind: 3 must come with a prot, 8 with a plswp, 26 with a pshll. A null prim gives null, which
// add_sample_entry then reports as -1, so create calls can be nested without checks.
psol *sample_psol(int kind, void *prim)
{
    if (!prim)
        return nullptr;
    psol *rd = create_psol(PSOL_FULL, kind);
    if (rd)
        rd->prim = prim;
    return rd;
}

// A shell of thickness 2 whose two faces are 1 and 1.5 thick.
pshll *sample_shell(feature_info *fi)
{
    // create_pthck is given no count, so each array needs one value and one text per face of the
    // info, which has two.
    const double t1[] = {1.0, 1.5};
    const char *e1[] = {"t", "t*1.5"};
    pthck *a = create_pthck(PSOL_FULL, fi, t1, e1);
    const double t2[] = {3.0, 0.5};
    const char *e2[] = {"3", "0.5"};
    pthck *b = create_pthck(PSOL_FULL, fi, t2, e2);
    pthck *both[] = {a, b};
    pshll *rd = a && b ? create_pshll(PSOL_FULL, fi, 2.0, "t", 0.0, "0.0", 2, both) : nullptr;
    // Both thickness records still belong to this function after create_pshll, so they are freed
    // whether or not a shell was made.
    free_pthck(&a);
    free_pthck(&b);
    return rd;
}

// One fillet edge of two points, radius 2 then 3 along the edge.
pvfll *sample_variable_fillet(feature_info *fi)
{
    // A radius with its text, the position along the edge, a flag and a value. The positions 0 and
    // 1 put the two points at the ends of the edge.
    fillet_point *p = create_fillet_point(2600, 2.0, "r", 0.0, 1, 0.25);
    fillet_point *q = create_fillet_point(2600, 3.0, "r+1", 1.0, 0, 0.75);
    fillet_point *points[] = {p, q};
    // Each level is built only if the one below it exists, so a failed point gives no edge, no
    // fillet and finally a null result.
    fillet_edge *e = p && q ? create_fillet_edge(2600, 1, 2, 3, 1.0, "v1", 2.0, "v2", 2, points) : nullptr;
    fillet_edge *edges[] = {e};
    pvfll *rd = e ? create_pvfll(PSOL_FULL, fi, 1, 0, 1, 0, 1, 0.01, 1, edges) : nullptr;
    free_fillet_edge(&e);
    free_fillet_point(&p);
    free_fillet_point(&q);
    return rd;
}

material *sample_material()
{
    // The element type of each array must match the format letter passed with it, since the values
    // go in without their type: d double, f float, i int32_t, t text, c char, s int16_t.
    const double density[] = {7.85};
    // A float is written widened to a double. 0.25 is exact in both, so it reads 0.25 in the text
    // form, while 0.1f would show extra digits.
    const float poisson[] = {0.25f};
    const int32_t grade[] = {4, 5};
    const char *finish[] = {"grey"};
    const char marks[] = {'x'};
    const int16_t shine[] = {7};
    material_parameter *analysis[] = {
        create_material_parameter(MATERIAL_PARAM_VALUES, 'a', 1, "DENSITY", 'd', 1, density),
        create_material_parameter(MATERIAL_PARAM_VALUES, 'a', 2, "POISSON", 'f', 1, poisson),
        create_material_parameter(MATERIAL_PARAM_VALUES, 'a', 3, "GRADE", 'i', 2, grade),
    };
    material_parameter *render[] = {
        create_material_parameter(MATERIAL_PARAM_VALUES, 'r', 4, "FINISH", 't', 1, finish),
        create_material_parameter(MATERIAL_PARAM_VALUES, 'r', 5, "MARK", 'c', 1, marks),
        create_material_parameter(MATERIAL_PARAM_VALUES, 'r', 6, "SHINE", 's', 1, shine),
        nullptr,  // a parameter left out is written as -1
    };
    material *rd = create_material(MATERIAL_COPY, "STEEL", "METAL", 3, 3, analysis, 4, render);
    // By reference, because free_material_parameter takes the address of the pointer.
    for (material_parameter *&p : analysis)
        free_material_parameter(&p);
    for (material_parameter *&p : render)
        free_material_parameter(&p);
    return rd;
}

}  // namespace

int make_solid_sample_store(gco_block *store)
{
    const double p1[3] = {1, 2, 3};
    // The axis runs from z = 3 to z = 13, which agrees with the height of 10 given to the
    // cylinder.
    const double p2[3] = {1, 2, 13};
    const double up_by_two[3] = {0, 0, 2};  // stored at unit length
    // The sweep's end plane at z = 10 goes with its end limit of 10, as kPlane goes with the start
    // limit of 0.
    const double plane_at_ten[9] = {0, 0, 10, 1, 0, 0, 0, 1, 0};
    const int32_t loop_counts[] = {3, 2};
    // The curves of both loops end to end: the first 3 belong to loop one and the last 2 to loop
    // two, so loop_counts must add up to this length.
    const int32_t loop_curves[] = {50, 51, 52, 60, 61};
    // Two operations of three integers each, (1, 3, 4) and (2, -1, 5), with one status per
    // operation in op_status.
    const int32_t operations[] = {1, 3, 4, 2, -1, 5};
    const int32_t op_status[] = {0, -2};
    const int32_t breps[] = {8};
    // First point: 2 vectors and a curvature (111); second: a curvature only (5).
    const cst_point_code codes[] = {{1, 0, 111}, {0, 0, 5}};
    // Code 111 uses 3 coordinates, two vectors of 3 and a curvature, 10 values; code 5 uses 3
    // coordinates and a curvature, 4 values. Together they make 14, so a changed code needs a
    // changed list.
    const double cst_values[14] = {1, 2, 3, 1, 0, 0, 0, 1, 0, 0.5, 4, 5, 6, 0.25};
    const double help[3] = {7, 8, 9};
    const int32_t prims[] = {61, 62};
    const int32_t geoms[] = {63};
    const int32_t dims[] = {64, 65};
    // Parallel to dims: the sketch gets one count of 2 for both arrays.
    const int32_t exps[] = {66, 67};
    const int32_t cons[] = {68};

    feature_info *fi = sample_info(7);
    cont_def *profile = build_cont_def(2, loop_counts, loop_curves, 1, kPlane);
    Constraint_geometry *g1 = create_constraint_geometry(CONSTRAINT_FULL, 61, 1, 0, 0, kOrigin, 0.0);
    Constraint_geometry *g2 = create_constraint_geometry(CONSTRAINT_FULL, 62, 2, 1, 1, help, 0.5);
    Constraint_geometry *pair[] = {g1, g2};
    // These four are inputs to the create calls below and never pass through add_sample_entry's
    // null check, so they are tested here, before the store is touched.
    if (!fi || !profile || !g1 || !g2) {
        free_feature_info(&fi);
        free_cont_def(&profile);
        free(g1);
        free(g2);
        return -1;
    }

    int failed = 0;
    failed |= add_sample_entry(store, FCETSOL, sample_fsol());
    failed |= add_sample_entry(store, FSOL2, sample_fsol2());
    // Each value comes with an expression text beside it, and both are written as given: 10.0 with
    // "h" becomes 10,1,h, the 1 being the text's length.
    failed |= add_sample_entry(store, PRIMSOL,
                               sample_psol(3, create_prot(PSOL_FULL, fi, p1, p2, 1.5, "r1", 1.5, "r1", 10.0, "h")));
    failed |=
        add_sample_entry(store, PRIMSOL,
                         sample_psol(8, create_plswp(PSOL_FULL, fi, profile, up_by_two, 1, 0.0, "s", 10.0, "e", kPlane,
                                                     plane_at_ten, 0.0, "0.0", 0.0, "0.0", 3.0, "taper", 0)));
    failed |= add_sample_entry(store, PRIMSOL,
                               sample_psol(16, create_phole(PSOL_FULL, fi, 1, 5.0, "d", 8.0, "dp", 118.0, "tip", 0, 0.0,
                                                            "0.0", 9.0, "cb", 2.0, "cbd", 0.0, "0.0")));
    failed |= add_sample_entry(store, PRIMSOL, sample_psol(26, sample_shell(fi)));
    failed |= add_sample_entry(store, PRIMSOL, sample_psol(30, sample_variable_fillet(fi)));
    failed |=
        add_sample_entry(store, PRIMSOL, sample_psol(10, create_plane(2500, 0.0, 0.0, 1.0, 10.0, kOrigin, kX, kY)));
    // Kind 14 has an id in place of a primitive record and is written as 8,14,12. sample_psol
    // would return null for it, so the psol is made directly.
    psol *volume = create_psol(PSOL_FULL, 14);
    if (volume)
        volume->prim_id = 12;
    failed |= add_sample_entry(store, PRIMSOL, volume);
    failed |= add_sample_entry(store, CSGSOL, create_csol(CSOL_FULL, 2, operations, op_status, 1, breps));
    failed |= add_sample_entry(store, CST, create_cst(CST_FULL, 2, 1, codes, cst_values));
    failed |= add_sample_entry(store, CONSTRAINT, create_gco_constraint(CONSTRAINT_FULL, 4, 2, pair));
    failed |=
        add_sample_entry(store, SKETCH, create_sketch(SKETCH_FULL, kPlane, 2, prims, 1, geoms, 2, dims, exps, 1, cons));
    failed |= add_sample_entry(store, EXPRESSION, create_expression(EXPRESSION_FULL, 0, "p1=2*p0", 2.0, 0.0, 10.0));
    failed |= add_sample_entry(store, MATERIAL, sample_material());
    // One info serves five primitives, and the profile and the geometries are shared the same way,
    // so they are freed only after the last record that takes them.
    free_feature_info(&fi);
    free_cont_def(&profile);
    free(g1);
    free(g2);
    return failed ? -1 : 0;
}
