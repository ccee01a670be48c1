// Stages of vo2406_v4write that are not built yet. Each stand-in in
// v4write_pending.cpp writes one "not built yet" line, counts a failure and
// answers the failure value its caller tests for; delete it when the real
// stage lands (a duplicate symbol then tells). A pass with nothing of its
// kinds in the store has nothing to do: it only notes that at debug level.
#ifndef QX_FRAME_V4WRITE_PENDING_H
#define QX_FRAME_V4WRITE_PENDING_H

#include <cstdint>

struct gco_block;
struct gco_data;
struct pcurve;
struct detail_file_record;
struct cat_write_state;

// ---- the sub-part outputs ----------------------------------------------------

// The sub-part file name of a detail at a scale (ending in ".model", in a
// buffer of at least 256 bytes): 1 for a new name, 0 when it has one.
int make_detail_file_name(const char *catia_file, gco_data *entries, int detail_id, int mirror, double scale,
                          char *name, detail_file_record **details);
// The IUA session procedure files and the product-structure file: 0, or
// the failure of the step.
int write_iua_session_catia(const char *catia_file, char *title, int models, gco_block *store,
                            detail_file_record *details, int *elements, int *errors, int *updated);
int write_product_structure_catia(const char *catia_file, char *title, int models, gco_block *store,
                                  detail_file_record *details, int *elements, int *errors, int *updated);

// ---- views -------------------------------------------------------------------

// The view whose visibility follows the part's hide and show state
// (create_default_visibility_state_view, create_named_visibility_state_view):
// asked for, it is said as not built and counted; 0 when not asked for, -1
// when asked for.
int write_visibility_state_view_catia(void);

#endif
