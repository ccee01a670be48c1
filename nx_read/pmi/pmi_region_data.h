// The readers of NX PMI regions (the entry RD_drafting_region_UG is
// declared for the entity loop in nx_read/core/drafting_region.h). A
// region arrives as a pattern record (dim_type 17) over its boundary and
// hatch curves, either as line and arc items in a plane or as references
// to pcurve entries, or as its curves as curve entities tagged with the
// region set attribute "..._REGION_<first id>". Each reader takes the
// store whose entry array is `entries` (reading_store.h), adds its entries
// at *num_ents and advances it.
#ifndef QX_NX_READ_PMI_PMI_REGION_DATA_H
#define QX_NX_READ_PMI_PMI_REGION_DATA_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Opens the region's builder inside an undo mark, picks the reader by the
// builder's type and the option pmi_pcurves, rolls the mark back and gives
// the reader's result; -1 when the object is not a region.
int get_pmi_region_data(tag_t tag, gco_data *entries, int *num_ents);
// The readers: -1 for a region of another type (a pcurve reader also for
// a region without curves), else the status of their last step.
int get_cylindrical_region_data(tag_t tag, gco_data *entries, int *num_ents);
int get_planar_region_data(tag_t tag, gco_data *entries, int *num_ents);
int get_arbitrary_region_data(tag_t tag, gco_data *entries, int *num_ents);
int get_arbitrary_region_data_pcurves(tag_t tag, gco_data *entries, int *num_ents);
int get_rectangular_region_data_pcurves(tag_t tag, gco_data *entries, int *num_ents);

#endif
