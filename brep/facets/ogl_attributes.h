// A solid's facetting data kept as attributes on the solid, its faces and
// its edges between the solid initialisation and the face facetter, and
// read back into fresh face and edge records. The codes, names and value
// counts are a format: the two stages meet only through them.
#ifndef QX_BREP_OGL_ATTRIBUTES_H
#define QX_BREP_OGL_ATTRIBUTES_H

#include <cstdint>

struct gco_data;
struct ogl_face;
struct ogl_edge;

enum ogl_attribute_code {
    OGL_FACE_NEDGES_LIST = 11011,
    OGL_FACE_EDGE_LIST = 11012,
    OGL_EDGE_DATA = 11021,
    OGL_EDGE_CURVE_T = 11022,
    OGL_EDGE_UV = 11023,
    OGL_EDGE_TPT = 11024,
    OGL_EDGE_IPTS = 11025,
    OGL_SOL_HEADER = 11101,
    OGL_SOL_EDGE_LIST = 11102,
};

// Each writer replaces an attribute of the same code; 0, or -1 at the
// first failure. edge_list: the edges' gco ids in ogl_edge order;
// face_list: the solid's faceid list.
int put_brep_sol_ogl_header(gco_data *entries, int solid, int nfaces, int nedges, const int32_t *edge_list);
int put_brep_face_ogl_edges(gco_data *entries, const int32_t *face_list, const ogl_face *faces, int nfaces);
int put_brep_edge_ogl_data(gco_data *entries, const int32_t *edge_list, const ogl_edge *edges, int nedges);

// New ogl_face and ogl_edge arrays from the attributes (free them with
// free_ogl_solid_records): 0, or -1 when an attribute is missing or short
// or memory runs out.
int ogl_fsurf_reinit(gco_data *entries, int solid, ogl_face **faces_out, ogl_edge **edges_out, int *nfaces_out,
                     int *nedges_out);

#endif
