// The VIEW and DRAWING entries of the store by background plane number,
// kept as the store grows: the annotation readers find an element's view
// or drawing without a scan of the store for each element.
#ifndef QX_CATIA4_READ_DRAFTING_DIM_VIEWS_H
#define QX_CATIA4_READ_DRAFTING_DIM_VIEWS_H
struct gco_data;
// Index of the first VIEW (DRAWING) among entries [0, count) numbered
// plane, or -1.
int cat_view_of_plane(const gco_data *entries, int count, int plane);
int cat_drawing_of_plane(const gco_data *entries, int count, int plane);
// Index of the DRAWING whose he_id is the view's drawing_id, or -1.
int cat_drawing_of_view(const gco_data *entries, int count, int view_index);
// Puts a DIMENSION2 record into entry *count (the caller has reserved it)
// with its header (realm 'd' on a drawing's plane, else 'v'; realm_id the
// plane) and counts it: 0, or -1 with the record freed.
struct dimension2;
int cat_add_dim_entry(gco_data *entries, int *count, int jent, int layer, int usage, int back_plane,
                      dimension2 *record);
#endif
