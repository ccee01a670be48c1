// The check attributes a solid's faces, edges and vertices carry, removed
// before the solid is measured again.
#ifndef QX_BREP_SOLID_CHECK_ATTRIBUTES_H
#define QX_BREP_SOLID_CHECK_ATTRIBUTES_H

struct gco_data;

// From every face of the solid one attribute of each of the codes 5020,
// 5025, 5026 and all of 5030, 5035, 5040; from each edge of its loops one
// of 5001, 5003, 5010, 5101 and from the edge's vertices (and vertex
// loops) one of 5002, 5004. Ids at or beyond the store's num_ents entries
// are skipped. Returns 0.
int clear_solid_check_attributes(gco_data *entries, int num_ents, int solid);

#endif
