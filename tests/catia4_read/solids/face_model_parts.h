// Small pieces of the CATIA V4 models the face tests write: the base model
// and straight u,v segments of face edges.
#ifndef QX_TESTS_CATIA4_READ_SOLIDS_FACE_MODEL_PARTS_H
#define QX_TESTS_CATIA4_READ_SOLIDS_FACE_MODEL_PARTS_H

#include "tests/support/cat/cat_model_writer.h"

// A straight u,v segment from (u0, v0) to (u1, v1), local to its patch.
inline tmw_poly_segment frt_uv_segment(double u0, double v0, double u1, double v1, int pu = 1, int pv = 1)
{
    tmw_poly_segment s{2, {u0, u1 - u0, v0, v1 - v0}};
    s.patch_u = pu;
    s.patch_v = pv;
    return s;
}

inline tmw_model frt_base_model(int form, double units)
{
    tmw_model m = tmw_workspace_model("FACES", form, {tmw_default_axis(form)});
    m.units = units;
    return m;
}

#endif
