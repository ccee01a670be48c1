// A store B-rep solid made into one kernel solid body from its whole
// topology at once: a working copy prepared and repaired, the topology laid
// down by CRTOBY, geometry attached, tolerances, repairs, the check with
// tolerant retries, simplification, mass properties and attributes.
#ifndef QX_PARASOLID_WRITE_PS_BODY_FROM_BREP_H
#define QX_PARASOLID_WRITE_PS_BODY_FROM_BREP_H

struct gco_data;

// Results of create_ps_body_from_brep beside 0 and -1.
enum { PS_BODY_NONE = 1 };

// The body of solid entry solid_id (num_ents entries in the store). 0 with
// *body the new solid body (the result of attaching the solid's
// attributes, a kernel code, when that fails); PS_BODY_NONE, *body 0, when
// the solid has no record or its edges shrank away; -1 after the lines
// that say why (the callers then sew the body), *body 0 and nothing of the
// attempt left in the kernel. The store's own entries are not changed
// when the working copy can be made. The kernel's interface parameters 12
// and 10 read back as before on every way out.
int create_ps_body_from_brep(gco_data *entries, int num_ents, int solid_id, int *body);

#endif
