// Sewing of the one-face sheets of one store solid into as few kernel
// bodies as will sew, in batches for large solids, under one roll-back mark.
#ifndef QX_PARASOLID_WRITE_PS_SEW_BODIES_H
#define QX_PARASOLID_WRITE_PS_SEW_BODIES_H

struct gco_data;
struct PK_BODY_sew_bodies_o_s;

// Sewing states: the first attempt, batches, batches of which more than one
// was sewn (given back), and a last single batch.
enum { PS_SEW_FIRST = 0, PS_SEW_BATCHES = 1, PS_SEW_BATCHES_SEWN = 2, PS_SEW_SINGLE = 3 };

// The bodies (kernel class 5006) among tags[0 .. *ntags - 1] sewn, the
// assemblies (5008) kept; anything else is reported and left out. is_brep
// is 1 for a BREPSOL, nfailed the run's count of failed faces. In states 1
// and 2 the bodies go in QX_SEW_CHOP batches (5 when unset, one when there
// are fewer than 50 bodies a batch); each batch sews at most batch-size
// bodies and a single body left over is kept unsewn. Afterwards the tags
// hold the sewn bodies, then the unsewn ones, batch by batch, then the
// assemblies once. `capacity` is the room of the array; a count above it is
// refused. A sewing failure goes back to the mark: in states 1 to 3 the
// tags come back as they were, the solid error flag is set and the state
// becomes 0; in state 0 no tag is left. Options: pssew / nosew, split_brep,
// sew_increm; QX_SEW_CHOP, QX_SEW_DEL_DUPL and QXL_DEBUG. 0 when tags
// remain, else -1.
int sew_ps_bodies(int is_brep, int nfailed, int *tags, int capacity, int *ntags, int *state);

// The option record of the kernel's sewing with the number of iterations
// (18078 in place of 18076 under QX_SEW_DEL_DUPL, which deletes duplicates).
void fill_ps_sew_options(int iterations, PK_BODY_sew_bodies_o_s *options);

// "INFO : Entities Created : n Bodies : m Wire Assemblies" at the level of
// entities written (the singular for one).
void report_ps_entities_created(int bodies, int assemblies);

// 1 when the solid's attributes hold an item of code 21117 (its faces are
// grouped and must not be sewn), else 0.
int solid_has_grouped_faces(gco_data *entries, int gco_id);

#endif
