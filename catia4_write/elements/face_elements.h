// Face elements: the CATIA V4 face ("*FAC") that lists its boundary loops
// and points to the edge elements made for it, its companion element in a
// solide mode, and the face's isoparametric display data built from its
// boundary polygons in the base surface's parameters.
#ifndef QX_CATIA4_WRITE_ELEMENTS_FACE_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_FACE_ELEMENTS_H

#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/write_state.h"

// A face from its edge elements: nloops loops of counts[l] edges; edge_ids
// holds the e edge element ids loop by loop and, in solide modes 2 and 3,
// the e edge companion ids after them. ids[0] the face element (not made
// in mode 3), ids[1] the face companion (modes 2 and 3). Takes and frees
// face_iso_data. ier: 0; 2000 no loop or an empty first loop (nothing
// made); 1 or 3 memory; 951-953 edge words; 4 work-file write; or the
// chain status.
void cat_create_face(cat_write_state *ws, int *model, const int *nloops, const int *counts, const int *edge_ids,
                     int ids[2], int *ier);

// The isoparametric display data (8-byte items, big-endian, floats IEEE)
// of a face whose boundary polygons, loop by loop and each closed, are in
// points (u, v interleaved; points on an isoparametric line are moved just
// off it). plane: the base surface is a plane. None when no line and no
// boundary is to be shown. collapsed, when given: the u of the surface's
// two u sides and the v of its two v sides (u min, u max, v min, v max),
// NaN for a side that does not collapse to a point; a span with a
// crossing on a collapsed side is not judged by the circulation test (a
// pole's degenerate loop crosses its lines both ways). Returns 0.
int build_cat_face_isoparms(cat_write_state *ws, int nloops, const int *loop_points, double *points, int plane, int nu,
                            int nv, unsigned char **items, int *count, const double *collapsed = nullptr);

// How many faces build_cat_face_isoparms has found with a boundary of the
// wrong circulation since the program started: a solid writer compares the
// count before and after its faces to name the solid that holds one.
int cat_face_circulation_faults();

// The shading sub-record (kind 173) of faces, skins, volumes and solides:
// words 1, 1; the two sag and step doubles; half-words -1, -1; float 0.7;
// the shading word and a zero word.
void put_cat_shading_body(cat_rec *r, double first, double second, int word);

// The identifier display (kind 4) at a point given as three doubles.
void put_cat_ident_display_at(cat_rec *r, const double point[3]);

// A display group of four bytes: F(pick, show), 0, third, 16 line type.
void put_cat_display_bytes(cat_rec *r, int pick, int show, int third, int type);

// Display byte of a pick and show pair.
inline int cat_display_byte(int pick, int show)
{
    return 1 + (pick ? 0x22 : 0) + (show ? 0x44 : 0);
}

#endif
