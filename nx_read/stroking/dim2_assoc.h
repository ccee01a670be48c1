// The model objects an NX annotation is attached to as the datums of its
// DIMENSION2 record: NX's drafting associativity or its PMI associations,
// bodies preferred over their faces and edges when asked, occurrences as
// their prototypes, datum points refined to the face or edge they sit on.
#ifndef QX_NX_READ_STROKING_DIM2_ASSOC_H
#define QX_NX_READ_STROKING_DIM2_ASSOC_H

#include "gco/records/rec_dimension2.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"

// Where the associations are read from: NX (dim2_nx_assoc_source) or a
// test's own. items as UF_DRF_ask_associativity_data (an array for
// UF_free), parents as UF_SO_ask_parents (an array for UF_free), pmi as
// read_tag_pmi_assoc_object (a list for free). Statuses are NX's.
struct dim2_assoc_source {
    int (*items)(void *context, int tag, int *nitems, UF_DRF_assoc_item_t **items);
    int (*parents)(void *context, int object, int *nparents, tag_t **parents);
    int (*pmi)(void *context, int tag, int *nobjects, int **objects, int *noccurrences);
    void *context;
};
const dim2_assoc_source *dim2_nx_assoc_source(void);

// By the option state's association mode (-1 drafting associativity, 1 and
// 2 PMI associations, else none), limit and body preference. 0, or -1
// when the datum list cannot grow for PMI associations. The record's
// `associative` becomes 'y' when it has datums.
int dr_ug_dim2_associativity(int tag, dimension2 *record);
int dr_ug_dim2_associativity_from(const dim2_assoc_source *source, int tag, dimension2 *record);

#endif
