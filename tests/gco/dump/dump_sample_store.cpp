/*
 * Builds a store of points, curves, surfaces, topology and a text from literal values.
 * make_geometry_sample_store makes each record with its create function and hands the pointer to
 * add_sample_entry, which puts it in a new entry with a header of the given type. Entries refer to
 * one another by id, and ids follow the order of the calls, so that order is part of the data. A
 * failure does not stop the filling; it only turns the final result into -1.
 */
#include "tests/gco/dump/dump_sample_store.h"

#include "gco/store/entity_header.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_topology.h"

#include <cstdlib>

int add_sample_entry(gco_block *store, int type, void *record)
{
    // A failed create call can be passed straight in, so callers need no check of their own. No
    // entry is added then, and the entries after it get ids one lower.
    if (!record)
        return -1;
    int32_t id = add_gco_entry(store);
    if (id < 0)
        return -1;
    gco_data *e = &store->gco_data[id];
    e->he_id = id + 100;
    e->header = create_entity_header(HEADER_TYPE, type);
    // Set before the header is checked, so the entry holds the record even when -1 is returned for
    // a missing header. The pointer itself is kept, so the caller must not free the record
    // afterwards.
    e->entity = record;
    return e->header ? 0 : -1;
}

int make_geometry_sample_store(gco_block *store)
{
    static const double origin[3] = {0, 0, 0};
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const double line[6] = {0, 0, 0, 10, 0, 0};
    // Quarter circle of radius 2 as a rational quadratic.
    static const double poles[12] = {2, 0, 0, 1, 2, 2, 0, 0.7071067811865476, 0, 2, 0, 1};
    // Three poles of degree 2 take 3 + 2 + 1 = 6 knots, 0,0,0,1,1,1; without the first and the
    // last, 0,0,1,1 remain.
    static const double knots[4] = {0, 0, 1, 1};  // the stored knots drop the outer two
    static const double range[2] = {0, 1};
    static const double centre[3] = {1, 2, 3};
    static const double x_axis[3] = {1, 0, 0};
    static const double y_axis[3] = {0, 1, 0};
    static const double z_axis[3] = {0, 0, 1};
    // Ids 2 and 3 are the string and the pcurve added below, counting from 0 in an empty store. An
    // entry inserted ahead of them would make the composite name other records.
    static const int32_t members[2] = {2, 3};
    static const int32_t senses[2] = {1, -1};
    static const int32_t smooth[2] = {0, 1};
    static const int32_t faces[2] = {9, -1};
    static const int32_t ends[2] = {10, 11};
    static const int32_t edges[1] = {8};
    static const int32_t shell[1] = {1};
    static const int32_t face_ids[1] = {9};

    // Each call gives 0 or -1, so OR-ing the results keeps a single -1 to the end.
    int failed = 0;
    failed |= add_sample_entry(store, POINT, create_point(100, 1.0, 2.0, 3.0));
    failed |= add_sample_entry(store, CONIC, create_conic(200, origin, 5.0, 0.0, 1.5707963267948966, identity));
    failed |= add_sample_entry(store, STRING, create_string(303, line, 304));
    failed |= add_sample_entry(store, PCURVE, create_pcurve(702, 2, 3, poles, knots, origin, 1, range, 0, 1, 0, 2, 1));
    failed |= add_sample_entry(store, COMP_CRV, create_comp_crv(3700, 2, members, senses, smooth, 0, 0.001));
    failed |= add_sample_entry(store, PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, origin, x_axis, y_axis));
    failed |= add_sample_entry(store, CYLINDER, create_cylinder(3000, 2.5, centre, x_axis, z_axis));
    failed |= add_sample_entry(store, CONE, create_cone(3100, 1.0, 0.5, centre, x_axis, z_axis));
    failed |= add_sample_entry(store, VERTEX, create_vertex(2300, line, 7, 1, edges));
    failed |= add_sample_entry(store, EDGE, create_edge(2200, 2, 1, faces, ends));
    failed |= add_sample_entry(store, SPHERE, create_sphere(3200, 4.0, centre, x_axis, z_axis));
    failed |= add_sample_entry(store, TORUS, create_torus(3300, 5.0, 1.0, centre, x_axis, z_axis));
    failed |= add_sample_entry(store, BREPSOL, create_bsolid(2400, 1, 1, shell, face_ids));

    // A text of one line "Hi" at (1, 2, 3).
    text *t = create_text(500, 1, 1.0, 2.0, 3.0, 'l', 'b', 'p', 'n', 3.5, 0.35, 0.0, 2.5, 0.0, 1.5, 0.5, 7, "SIMPLEX");
    if (t) {
        t->string = static_cast<text_line *>(calloc(1, sizeof(text_line)));
        if (t->string) {
            t->string[0].nchars = 2;
            // One int32_t per character and no terminator: nchars alone gives the length, so the
            // two must change together.
            t->string[0].gco_chars = static_cast<int32_t *>(malloc(2 * sizeof(int32_t)));
            if (t->string[0].gco_chars) {
                t->string[0].gco_chars[0] = 'H';
                t->string[0].gco_chars[1] = 'i';
            }
        }
    }
    failed |= add_sample_entry(store, TEXT, t);

    // A bilinear NURBS patch of 2 x 2 poles.
    static const double patch[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1};
    // Two poles of degree 1 take four knots, 0,0,1,1; less the outer two, 0,1 remain. The same
    // array serves both directions.
    static const double unit_knots[2] = {0, 1};
    failed |= add_sample_entry(
        store, PSURFACE,
        create_psurface(802, 1, 1, 2, 2, patch, 0.0, unit_knots, unit_knots, origin, 1, 1, 0, 0, 0, 0, 0));

    // Swept and ruled surfaces over the line and the arc above.
    string *axis = create_string(303, line, 304);
    conic *arc = create_conic(200, origin, 5.0, 0.0, 1.5707963267948966, identity);
    point *tip = create_point(100, 0.0, 0.0, 1.0);
    generator *g_arc = create_generator(1200, CONIC, (void **)&arc);
    generator *g_line = create_generator(1200, STRING, (void **)&axis);
    failed |= add_sample_entry(store, TCYLINDER,
                               create_tcylinder(1100, 0.0, 2.0, STRING, (void **)&axis, POINT, (void **)&tip));
    failed |= add_sample_entry(store, SREVOLUTION, create_srevolution(1300, 0.0, 3.141592653589793, &axis, &g_arc));
    failed |= add_sample_entry(store, RSURFACE, create_rsurface(1400, 0, 1, 0.0, 1.0, &axis, &g_arc, &g_line));
    // These five are helpers and never became entries, so they are released here, after the ruled
    // surface, which is the last to take any of them.
    free_generator(&g_arc);
    free_generator(&g_line);
    free_string(&axis);
    free_conic(&arc);
    free_point(&tip);

    // A face of one domain of two edges with their u,v curves.
    static const double uv[8] = {0, 0, 0, 1, 1, 0, 0, 1};
    face *f = create_face(2100, 12, 14, 1, 2, 1);
    if (f) {
        // The counts per domain must add up to the face's edge count, here 2 in its single domain.
        f->nedges[0] = 2;
        for (int i = 0; i < 2; i++) {
            // Both uses name entry 9, the edge, once forward and once reversed.
            f->edgeptr[i] = 9;
            f->direction[i] = i == 0 ? 1 : -1;
            f->edgecurve[i] = create_pcurve(701, 1, 2, uv);
        }
    }
    failed |= add_sample_entry(store, FACE, f);
    return failed ? -1 : 0;
}
