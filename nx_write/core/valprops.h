// Validation properties: the mass properties of the NX solid bodies written
// for a solid, a design, a detail or a ditto compared with those the input
// recorded (attribute MPROPS, 80001), with their deviations printed.
#ifndef QX_NX_WRITE_VALPROPS_H
#define QX_NX_WRITE_VALPROPS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// The accuracy of the mass properties: QX_UG_MASS_PROP_ACC when it is a
// number from 0 to 1, else 0.99.
double mass_prop_accuracy(void);
// Compares the bodies' properties with entry `index`'s; deviations (volume
// and area in percent, |dx| |dy| |dz|) and the centroid distance go to the
// outputs when given. 0, or NX's status when they cannot be computed.
int compare_mass_props_ug(gco_data *entries, int index, int n_bodies, const tag_t *bodies, double deviations[5],
                          double *distance);
// The name other writers use for it.
int print_mass_props_ug(gco_data *entries, int index, int n_bodies, const tag_t *bodies, double deviations[5],
                        double *distance);
// Every solid body of the part against the design or detail entry `index`;
// -1 when memory fails.
int apply_detail_valprops(tag_t part, gco_block *block, int index, int num_ents);
// The solid bodies of a component occurrence and its children against the
// ditto entry.
int apply_ditto_valprops(tag_t occurrence, gco_data *entries, int index);

// Diagnostic sums of read (80001) or calculated (980001) properties:
// volume, area and the volume-weighted centroid.
void sum_design_solid_props(gco_data *entries, int num_ents, int code, double sums[5]);
void sum_detail_solid_props(gco_data *entries, int detail_id, int code, bool dittos, double sums[5]);
void ditto_solid_props(gco_data *entries, int ditto_id, int code, double sums[5]);
double sum_design_opensol_areas(gco_data *entries, int design, int code);
double sum_detail_opensol_areas(gco_data *entries, int detail_id, int code, bool dittos);

#endif
