// What the feature history reader tells of a part's solid bodies: the boxed
// summaries before (what it will try with each body) and after (what came
// of it), and the mass properties of a rebuilt body on its CSG solid.
#ifndef QX_NX_READ_FEATURES_FEATURE_SUMMARY_H
#define QX_NX_READ_FEATURES_FEATURE_SUMMARY_H

#include "nx_read/core/feature_prepass.h"

struct gco_data;

// post 0: the "Feature Pre Processing Summary", one row per node with its
// action (F, FX or PS), its key and legend, and the warning of the
// unsupported features left out; post 1: the "Feature Post Processing
// Summary" of the bodies that had no unsupported feature with children.
void print_feat_preprocess_summary(Feature_process_list *head, int post);
// The body's mass properties as the MPROPS attribute (80001) of the last
// CSG solid among the entries [first, end). 0.
int add_csg_mprops_attrs(tag_t body, int first, int end, gco_data *entries, Feature_process_list *head);

#endif
