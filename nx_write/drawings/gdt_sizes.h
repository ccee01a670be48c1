// Size tolerances of true GD&T: the size of a GD&T record (a diameter,
// radius or directed size) on the tolerance feature of its faces, new or
// found, with a directed dimension where the size needs a direction.
#ifndef QX_NX_WRITE_DRAWINGS_GDT_SIZES_H
#define QX_NX_WRITE_DRAWINGS_GDT_SIZES_H

#include <cstdint>

struct gco_data;

// Size codes of a record's first text block and the NX size types.
enum { GDT_SIZE_DIAMETER = 5020, GDT_SIZE_DIRECTED = 5021, GDT_SIZE_RADIUS = 5022, GDT_SIZE_OTHER = 5023 };

// Writes the size tolerance of the record gdt_list[pos]. A diameter over
// more than one face becomes a radius of half the values. A record that
// ends without a size tolerance in NX has its toleranced-geometry
// relations turned into face datums, for the dimension writer; one whose
// size went onto an existing feature keeps them, so that it is not
// written twice. Returns 0 in every case; failures are logged.
int write_size_tolerance_ug(gco_data *entries, int num_ents, const int32_t *gdt_list, int pos);

#endif
