// The datums of the DIMENSION2 entries of a read resolved to the entries
// read from their objects, after the whole part is read.
#ifndef QX_NX_READ_STROKING_PMI_DATUM_ATTRS_H
#define QX_NX_READ_STROKING_PMI_DATUM_ATTRS_H

struct gco_data;

// Every datum of the DIMENSION2 entries first .. end - 1 becomes the index
// of the first entry read from its object (an EDGE, FACE, BREPSOL, DITTO or
// DIMENSION2; a component datum also by the entry's target tag), named by
// an "AT-TYPE" attribute ("FACE,<tag>"); a datum without one is removed.
// Always 0.
int add_pmi_datum_attributes(gco_data *entries, int first, int end);

#endif
