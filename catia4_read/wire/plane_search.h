// The background-plane search of the drafting reader, which the element
// iteration calls while drafts are read; the bodies sit with the drafting
// reader (catia4_read/drafting/back_planes.cpp, plane_state.cpp).
#ifndef QX_CATIA4_READ_WIRE_PLANE_SEARCH_H
#define QX_CATIA4_READ_WIRE_PLANE_SEARCH_H

// The background plane the element lies on, made current: 0 when a plane
// accepted the element (or its type has none, plane 0), else the last
// test's code (1 when the workspace has no plane). The subtype is not used.
int set_ent_bpln_catia(int model, int jent, int ptype, int stype, int *bpln);
// Makes the plane current; ier 0.
void cicbpl(const int *model, const int *plane, int *ier);

#endif
