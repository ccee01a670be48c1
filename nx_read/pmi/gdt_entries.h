// The GD&T readers' steps on the store: a display instance's record made
// an entry, and the datum entry of a tag found through the tag map.
#ifndef QX_NX_READ_PMI_GDT_ENTRIES_H
#define QX_NX_READ_PMI_GDT_ENTRIES_H

#include "platform/nx_ugopen/uf_defs.h"

#include <cstdint>
#include <string>
#include <vector>

struct gco_block;
struct dimension2;
struct UF_GDT_frame_s;

// `record` (owned, may be null) put into a new entry at the count with a
// DIMENSION2 header, its dim_type set to `dim_type` when it is -1 and
// dim_type is 0 or more, for a store service to take over: its index, or
// -1 (the record freed) when there is none or no entry can be made.
int gdt_hand_over_record(gco_block *store, dimension2 *record, int dim_type);
// Undoes gdt_hand_over_record for entry i (-1: nothing) when the service
// did not take it.
void gdt_drop_handed_over(gco_block *store, int i);
// The first entry of `tag` that is a datum feature (DIMENSION2 of dim_type
// 11) or, with `groups`, a GROUP; -1 when none.
int gdt_find_datum_entry(const gco_block *store, tag_t tag, bool groups);
// The label a frame shows for the tolerance feature holding a datum: its
// datum identifier's ("A"), or a multiple datum's members' joined by '-'
// ("A-B"); "" when it has none.
std::string gdt_datum_label(tag_t feature);
// Where an object without a display instance stands: the middle of its
// first face's parameter box (part units), or that face's box centre when
// the face cannot be evaluated. False without a face that answers either.
bool gdt_feature_point(const std::vector<int32_t> &faces, double out[3]);
// The rows of a frame that no display instance shows, written as NX shows
// a frame's rows (one text block each, its cells the characteristic's
// symbol, the zone and the datum references), appended to the record: the
// first row's origin at `origin` (part units) in the model's XY plane, each
// next row two character sizes below, in the part's character size. The
// number of rows written.
int add_gdt_frame_row_texts(dimension2 *record, int characteristic, const UF_GDT_frame_s *rows, int nrows,
                            const double origin[3]);

#endif
