// The links an edge's u,v curve carries while a CATIA V4 face is read: the
// gco id of the face's base surface and of the edge's 3D curve (0 when the
// edge has none). These two functions are the only accessors.
#ifndef QX_CATIA4_READ_SOLIDS_UV_CURVE_LINKS_H
#define QX_CATIA4_READ_SOLIDS_UV_CURVE_LINKS_H

struct pcurve;

enum { UV_LINK_SURFACE = 1, UV_LINK_CURVE = 2 };

// Both links; 0 and 0 for a null curve.
void get_uv_curve_links(const pcurve *uvc, int *surface_id, int *curve_id);
// kind UV_LINK_SURFACE or UV_LINK_CURVE; a null curve or another kind is
// left alone.
void set_uv_curve_link(pcurve *uvc, int kind, int value);

#endif
