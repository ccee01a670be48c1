// The model views of an NX part as VIEW_3D store entries: the view cycle,
// one view's record (orientation, centre, scale, clipping, perspective,
// layer mask), its fitting and camera, and the publish-for-disclosure test.
// read_3d_views, is_a_std_view and is_a_section_view, which the reader's
// core calls, are declared in nx_read/core/model_view_steps.h.
#ifndef QX_NX_READ_VIEWS_VIEW_3D_READ_H
#define QX_NX_READ_VIEWS_VIEW_3D_READ_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// Entries a caller of RD_view_3d_UG keeps free past *count: the view's own.
const int VIEW_3D_ROOM = 1;

// The view read when it is published for disclosure or the filter is off:
// its entry index, -1 when reading failed, 0 when the filter left it out.
int RD_view_3d_UG(tag_t view, const char *name, gco_block *store);
// One view into a new VIEW_3D entry at store->num_ents (room for it made
// by the caller): its index, or -1. The section readers may append after it.
int Read_view_3d_UG(tag_t view, const char *name, gco_block *store);
// The "QX_GCO_VIEW_3D_LAYMASK" attribute: 0 added, 1 the entry has one,
// -1 not a VIEW_3D entry or the store failed.
int add_view_3d_layer_mask(gco_data *entries, int id, int n, const int *values);

// Fits the view as the options say, takes the fitted origin and scale into
// its record and its camera as attributes; every change to the part is
// rolled back. The view's entry is store->gco_data[store->num_ents]. 0
// always.
int get_pmi_model_view_data(tag_t view, gco_block *store);

// 1 when the view's first "NX_Disclosure" attribute is true, 0 when it is
// false, missing or cannot be read.
int is_publish_for_disclosure(tag_t view);

// The customer fitting default as read once a run (-1: unreadable), and
// the reset of the run's view flags (a new run reads it again).
int model_view_fitting_default(void);
void reset_model_view_state(void);

#endif
