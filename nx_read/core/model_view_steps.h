// The model-view steps of a part read that the core calls and the views
// room writes (view_std_tests.cpp, view_3d_read.cpp, view_dep_ents.cpp,
// view_dep_pmi.cpp in nx_read/views): declared here, where the entity loop
// and the view setup find them, so that every include points down.
#ifndef QX_NX_READ_CORE_MODEL_VIEW_STEPS_H
#define QX_NX_READ_CORE_MODEL_VIEW_STEPS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// The standard and section view tests, and one VIEW_3D entry per model
// view of the part (the store grown for each).
int is_a_std_view(tag_t view, const char *name, int drafting_test);
int is_a_section_view(tag_t view);
int read_3d_views(tag_t part, gco_block *store);
// The part's model views read_3d_views would read (named, of the model
// type, and not a standard view when those are ignored); read nothing.
int count_3d_views(tag_t part);
// Per view the bit string of the entries it shows (VIEW_3D entries
// view_start .. count - 1) and its listing, and the PMI items linked to
// the views of the part whose entries start at `first` (the store grown
// for what it reads).
int process_3d_view_dep_ents(gco_data *entries, int view_start, int count);
int print_view_ent_vis_bitmask(gco_data *entries, int index);
int check_view_dependent_pmi(tag_t part, gco_block *store, int first);

#endif
