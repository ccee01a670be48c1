// The edge sections of the face structure dump: every edge of a dumped face
// held against its surface, its neighbours in the loop and its vertices,
// 2D (u,v) curve and 3D curve alike.
#ifndef QX_PARASOLID_WRITE_FACE_DUMP_EDGES_H
#define QX_PARASOLID_WRITE_FACE_DUMP_EDGES_H

struct gco_data;
struct face;

// The running state of one face dump, local to the call.
struct face_dump_state {
    gco_data *entries;
    const face *f;
    int face_id;          // -1 for a face given by record
    int mode;             // 1 and 3 add the structure dumps, 2 and 3 the point lists
    double tolerance;     // 3D tolerance of the dump (model units)
    int surface_kind;     // entity type of the base surface
    double box[4];        // surface box umin, vmin, umax, vmax
    int ucode, vcode;     // psurface degeneracy codes
    double degen_a[3];    // psurface: origin + first pole of the first row
    double degen_b[3];    //   and origin + last pole of the last row
    int degenerate_face;  // a psurface with a code above 0
    double samples[20];   // 0, 1/19, ..., 1
    double prev2d[2];     // end of the previous 2D edge in the loop
    double prev3d[3];     // end of the previous 3D edge in the loop
};

// Start and end of a store curve (conic at 0 and 1 of its normalised range,
// string its first section's first and last points, pcurve its end points).
// 0; 1 for a pcurve (degree and npoints out when not null); -2 for a conic
// of an unknown type (kind_code its type), -3 for another kind of entity
// (kind_code its type), -1 when the evaluation fails.
int dump_curve_end_points(gco_data *entries, int curve_id, double start[3], double end[3], int *kind_code);

// One edge's section: edge_index within its domain, face_index in the
// face's edge arrays. Updates prev2d and prev3d.
void dump_face_edge_section(face_dump_state *st, int edge_index, int face_index);

#endif
