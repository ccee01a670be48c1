// The writer's passes over the store's 3D views after the model pass: the
// VIEW_3D entries written as NX model views with the PMI each names
// (view_3d_pass.cpp), and the entities each view's visibility bitmask
// hides erased from it (view_3d_visibility.cpp).
#ifndef QX_NX_WRITE_DRAWINGS_VIEW_3D_PASS_H
#define QX_NX_WRITE_DRAWINGS_VIEW_3D_PASS_H

struct gco_block;

// The store's 3D views (scope 0) or a detail's (scope its GCO id) as NX
// model views, with the PMI each names shown there only. 0.
int create_pmi_3d_views_ug(gco_block *block, int scope);
// Erases from each written 3D view the entities its visibility bitmask
// hides. 0.
int process_ent_visibility_in_3d_views(gco_block *block, int mode);

#endif
