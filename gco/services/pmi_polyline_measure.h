// The measured PMI polyline attributes of a dimension: the length and
// centre of gravity of its graphics, which need the curve measures.
#ifndef QX_GCO_SERVICES_PMI_POLYLINE_MEASURE_H
#define QX_GCO_SERVICES_PMI_POLYLINE_MEASURE_H

struct gco_data;

// For a DIMENSION2 with at least one text block: measures its graphics and
// sets (or adds) PMI_POLYLINE_LEN and PMI_POLYLINE_COG; a measurement that
// fails stores 0 and (0, 0, 0). 0, or -1 for another entry or a failed
// allocation.
int put_pmi_polyline_attrs(gco_data *entries, int id);

#endif
