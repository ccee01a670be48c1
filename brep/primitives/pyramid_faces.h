// The faces of a pyramid primitive's B-rep: the base plane and its face,
// and per base curve the ruled surface from the curve to the apex with its
// face. The pyramid's table builder lays out the entries and passes the ids
// the faces refer to.
#ifndef QX_BREP_PRIMITIVES_PYRAMID_FACES_H
#define QX_BREP_PRIMITIVES_PYRAMID_FACES_H

struct face;
struct gco_data;
struct plane;
struct prmd;
struct psurface;

// The base plane (normal X x Y of the base placement, axes the placement's
// orthonormal frame) and its face of one loop over the base edges in order,
// each used forwards with the base curve in plane coordinates as its uv
// curve (none for a curve neither string nor pcurve). *sign is -1 when the
// apex lies below the plane (against X x Y), else +1; the face's dirn is
// -*sign. 0, or -1 after its message when the placement has no normal.
int make_pyramid_base_face(const prmd *p, gco_data *entries, int solid, int surface, const int *base_edges, int *sign,
                           plane **plane_out, face **face_out);

// The side surface of one base curve: row 0 the curve's poles (a string:
// the line through its first two points), row 1 the apex as often, u knots
// the curve's, v knots 0 and 1, its origin the curve's first point. Its
// face (dirn = sign) uses edges[0..3] = base edge, side edge at the curve's
// end, 0 (the apex), side edge at the curve's start with directions 1, 1,
// 1, -1 and uv curves round the parameter box. 0, or -1 after "Unsupported
// curve type %d for pyramid" for another kind of curve.
int make_pyramid_side_face(const prmd *p, gco_data *base_curve, int solid, int surface, const int edges[4], int sign,
                           psurface **surface_out, face **face_out);

#endif
