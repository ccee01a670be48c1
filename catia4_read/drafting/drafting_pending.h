// The annotation readers that are not built yet: older (version 3)
// dimensions and texts. Each names the element as not read in the
// progress file, counts it for the run's closing lines and answers
// DIM_DECODE_NOT_BUILT, so that the annotation reader adds no second
// error line for it.
#ifndef QX_CATIA4_READ_DRAFTING_DRAFTING_PENDING_H
#define QX_CATIA4_READ_DRAFTING_DRAFTING_PENDING_H
struct gco_data;
int dr_cat_dim_v3(int model, int jent, int layer, int usage, int back_plane, int colour, int *count,
                  gco_data **entries);
int dr_cat_text_v3(int model, int jent, int layer, int usage, double view_angle, double view_scale, int colour,
                   int *count, gco_data **entries, int back_plane);
#endif
