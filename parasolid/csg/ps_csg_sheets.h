// Sheet bodies of the surfaces that split CSG solids: the NX writer turns
// every splitting surface of a CSG history into a kernel sheet before it
// rebuilds the history as features. A B-spline surface is cut into patches
// at its interior C0 knot lines; the patches and one "rubber" face round
// their free boundary are laid down as a closed shell in one call, the
// geometry attached, and the rubber face pierced, which leaves the patches
// as a sheet. A cylinder, cone, sphere or torus becomes a sheet from its
// surface alone.
//
// Every function takes the store's entries and the surface's gco id and
// puts the body tag in *body (-1 until the body exists).
#ifndef QX_PARASOLID_CSG_PS_CSG_SHEETS_H
#define QX_PARASOLID_CSG_PS_CSG_SHEETS_H

struct gco_data;

// A psurface as a sheet: one Bezier patch through its surface alone; else
// by closure (v first, then u), a collapsed u = umin boundary, or the open
// layout. 0 with the body (or with -1 in it when the check rejected the
// body); -1 after an error line. With the option "nocheck" off, the body is
// checked: a body on which the checker itself failed (fault 13829) is kept,
// reported and counted in write_status.
int create_ps_sheet_body(gco_data *entries, int surface_id, int *body);
// The layouts the dispatcher picks, for a surface closed in v, closed in u
// (not in v), and collapsed at u = umin (degenerate code 1, the only code
// laid out; another answers -1 after an error line).
int create_ps_sheet_body_vclosed(gco_data *entries, int surface_id, int *body);
int create_ps_sheet_body_uclosed(gco_data *entries, int surface_id, int *body);
int create_ps_sheet_body_degenerate(gco_data *entries, int surface_id, int degenerate_code, int closed_u, int closed_v,
                                    int *body);

// A cylinder, cone, sphere or torus (types 31 to 34) as a sheet. 0, the
// code of the failed surface creation, or the kernel's code (reported and
// counted in write_status); -1 for another entity type.
int create_ps_analytic_body(gco_data *entries, int surface_id, int *body);

#endif
