// nxpart_list's solid features and the filing of a part's solids.
#ifndef QX_TOOLS_NXPART_LIST_FEATURES_H
#define QX_TOOLS_NXPART_LIST_FEATURES_H

#include "platform/nx_ugopen/uf_defs.h"

// One line per feature in model order: its name and type, its parameters
// ("name=formula"), its parents' names and, for a feature with a body,
// the body's persistent id, volume and area (part units) and the kernel
// check's verdict.
void put_features(tag_t part);
// The feature's references (" refs" and each role with its object), or
// nothing (nxpart_list_sweeps.cpp).
void put_feature_references(tag_t feature);
// An EXTRUDE feature's section rules, output curves, direction, limits,
// offsets and taper, or nothing (nxpart_list_extrude.cpp).
void put_extrude_section(tag_t feature);
// Whether the feature is " suppressed" or " active", and the tags of its
// references in the order of their roles (" ref_tags", a consumed face or
// edge marked so).
void put_feature_history(tag_t feature);
// Files the part's solid bodies, in creation order, into one transmit
// file for kernel_list. 0, or the failing status (with a line on standard
// error).
int file_solid_bodies(tag_t part, const char *path);

#endif
