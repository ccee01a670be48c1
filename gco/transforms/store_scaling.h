// Scaling of the whole store to millimetres, with the mass properties of
// details and designs and the placements of dittos.
#ifndef QX_BREP_STORE_SCALING_H
#define QX_BREP_STORE_SCALING_H

struct gco_block;
struct gco_data;

// Scales every live model entity about the origin by factor, each entity
// once however many owners, groups and details reach it. Returns the
// number of entity transforms and MPROPS updates that failed: 0 when all
// succeeded.
int scale_gco_block(gco_block *block, double factor);
// Gives every member of a group the usage 'n' or 'g', sub-groups too;
// faces, edges and vertices keep theirs, and with QX_TGROUP_OFF set so do
// solids; member ids outside the num_ents entries are skipped. -1 for an
// entry that is not a group (or lies outside the store) or a bad usage.
int set_group_member_usage(gco_data *entries, int num_ents, int group_id, char usage);
// The five MPROPS values (volume, area, centre x, y, z) of a design,
// detail or ditto: 0, or -1 when there are none.
int get_mprops_attribute(gco_data *entries, int id, double values[5]);
// Stores n values as the entity's MPROPS attribute: 0 or -1.
int set_mprops_attribute(gco_data *entries, int id, const double *values, int n);
// A ditto's scale times factor, its translation moved by the transform and
// its rotation times the rotation. 0, or -1 for a missing record.
int scale_ditto(void *record, const double transform[12], const double rotation[12], double factor);

#endif
