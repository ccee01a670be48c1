// Mass properties of bodies.
//
// For a solid body the amount is its volume and the periphery its surface
// area; for a sheet body the amount is its area and the periphery the length
// of its free boundary; for a wire body the amount is its length and the
// periphery 0. The mass is amount x density, the centre is the centre of
// gravity, the inertia the nine values of the inertia tensor about the
// centre (row by row, mass-weighted). Metres. A solid that is inside out has
// a negative volume (`check_ps_body_against_store` turns it the right way
// when so).
#ifndef QX_PLATFORM_KERNEL_KI_KI_MASS_H
#define QX_PLATFORM_KERNEL_KI_KI_MASS_H

#include "platform/kernel_ki/ki_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The selector says how much is computed: 14001 periphery and amount,
// 14002 also the mass, 14003 also the centre, 14004 also the inertia.
// `accuracy` lies from 0 to 1 (1 the most accurate); whatever its value the
// stand-in integrates faces on planes, cylinders, cones, spheres, tori and
// surfaces swung or extruded from lines and circles, bounded by lines,
// conics or polynomial curves in their parameters, exactly (to rounding)
// and other faces to a relative 1e-12 (kernel_mass.h). Out: five real lists, those not
// computed 0: the periphery (one value), the amount (one), the mass (one),
// the centre (three), the inertia (nine). The caller deletes them.
// `create_ps_body_from_brep` and `check_ps_body_against_store` pass density
// 1, 14002 and 0.95 and read the area from the first list and the volume
// from the second; `put_brep_solid_ps` passes 14003 and reads the centre
// from the fourth.
void MASSPR(const int *body, const double *density, const int *selector, const double *accuracy, int *periphery,
            int *amount, int *mass, int *centre, int *inertia, int *ifail);

// Options of PK_TOPOL_eval_mass_props, version 7. `summarize_ps_bodies`
// passes mass 14001 or 14002, periphery 14006 or 14005 and bound 14007 with
// the further fields 0, 0, 25083, 25083, 0, 26570, 27270, 0, 0, 26960, 0;
// `RD_body` passes 14003, 14006, 14007 and the same further fields. The
// stand-in reads the version and the first three fields only.
typedef struct PK_TOPOL_eval_mass_props_o_s {
    int o_t_version;
    int mass;       // 14001 .. 14004 as for MASSPR
    int periphery;  // 14005 not asked, 14006 asked
    int bound;      // 14007
    int reserved[11];
} PK_TOPOL_eval_mass_props_o_t;

// Mass properties of n_topols bodies taken together; a solid region
// (PK_BODY_ask_regions) stands for the material it bounds. Outputs not asked stay
// 0; a null pointer for one of them is allowed. `centre` takes three values,
// `inertia` nine.
int PK_TOPOL_eval_mass_props(int n_topols, const int topols[], double accuracy,
                             const PK_TOPOL_eval_mass_props_o_t *options, double *amount, double *mass,
                             double centre[3], double inertia[9], double *periphery);

#ifdef __cplusplus
}
#endif

#endif
