// The NX object types that take part in per-view visibility: erased or
// restyled in a view by the writer, read back per view by the reader.
#ifndef QX_NX_READ_VIEWS_VIEW_VIS_TYPES_H
#define QX_NX_READ_VIEWS_VIEW_VIS_TYPES_H

// 1 when objects of the NX type and subtype take part in view visibility
// (curves, points, drafting objects, features, solid bodies, component
// occurrences), else 0.
int is_view_vis_type_ug(int type, int subtype);

#endif
