// The datum side of true GD&T: datum features become NX datum identifiers
// on tolerance features of their faces (with a display instance and their
// datum targets), groups of them multiple datums, and both the datum
// references of frame rows. Each is written once: its NX tag is kept in
// its entry's tg_id and handed out again.
#ifndef QX_NX_WRITE_DRAWINGS_GDT_DATUMS_H
#define QX_NX_WRITE_DRAWINGS_GDT_DATUMS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;
struct UF_GDT_datum_ref_s;

// Datum cells of a frame row.
enum { GDT_DATUM_PRIMARY = 5201, GDT_DATUM_SECONDARY = 5202, GDT_DATUM_TERTIARY = 5203 };
// A datum feature's sub_type that asks for no display instance.
const int GDT_DATUM_NO_INSTANCE = 11111;

// The NX tag of the datum feature's identifier (its tolerance feature's
// tag), or -1 (logged).
int write_datum_identifier_ug(gco_data *entries, int num_ents, int datum_id);
// The NX tag of the GROUP's multiple datum over its (at most three)
// members, joined as "A-B", or -1 (logged).
int write_multiple_datum_ug(gco_data *entries, int num_ents, int group_id);
// The datum reference of a frame row's cell (GDT_DATUM_...) to a datum
// feature or GROUP, with the cell's material modifier from text block
// `block` of the frame record: 0, or -1 when the datum could not be
// written (no reference then). The modifier list is on the heap (free).
int make_datum_ref_ug(gco_data *entries, int num_ents, int datum_id, int selector, int block, int fcf_id,
                      UF_GDT_datum_ref_s *ref);
// The datum targets of a datum feature on its identifier: points, lines,
// circular and rectangular areas, numbered by the digits of their labels.
// Returns 0; NX's refusals are logged.
int write_datum_targets_ug(gco_data *entries, int num_ents, int datum_id, tag_t datum_tag);
// A smart point at a POINT entry, in the part of the datum feature's body
// (or first associated entity); its tag, NULL_TAG when it was refused.
tag_t create_target_point_ug(gco_data *entries, int num_ents, int datum_id, int point_id);

#endif
