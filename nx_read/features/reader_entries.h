// What the feature readers share to make their primitive: the part whose
// expressions a feature's texts name, the PRIMSOL entry itself, and the
// feature's own expressions that replace NX's parameter texts.
#ifndef QX_NX_READ_FEATURES_READER_ENTRIES_H
#define QX_NX_READ_FEATURES_READER_ENTRIES_H

#include "nx_read/features/feature_readers.h"
#include "platform/nx_ugopen/uf_defs.h"

#include <string>

// The feature's owning part (NULL_TAG when NX cannot say).
tag_t feature_owner_part(tag_t feature);

// A new feature information holding the reader's location and X direction
// (and Y direction when asked); the caller frees it. Null without memory.
struct feature_info;
feature_info *placed_feature_info(const feat_reader_args *a, bool with_y);

// Puts the primitive in a new PRIMSOL entry at *next_gco_id (the store
// grown first) under the feature's tag (usage 'g'). The record passes to
// the entry, or is released when there is no room. 0 or -2.
int add_primitive_entry(feat_reader_args *a, int kind, void *record);

// Whether the reader reads a row of the feature table (not the
// face-feature entry, and a row there is).
bool reads_table_row(const feat_reader_args *a);

// add_primitive_entry with the trace "creating `word` prim at gco id %d"
// under QXL_DEBUG, the row's gco_id the new entry. 0, or the contract's
// status when nothing was made (a null record makes nothing).
int make_reader_entry(feat_reader_args *a, int kind, const char *word, void *record);

// The count of the feature's expressions ("Failure to ask expressions of
// feature"); 0 when NX cannot give them.
int count_feature_expressions(tag_t feature);

// When the feature has more than `index` expressions, *text becomes the
// text of expression `index`; its value is compared with `value`: off by
// more than 1e-5 an "<ERROR> - " line names `what`, else a debug line. 1
// when the text was replaced, else 0.
int take_feature_expression(tag_t feature, int index, double value, const char *what, std::string *text);

#endif
