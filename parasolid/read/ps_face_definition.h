// The definition of a face read from the kernel: its store record arrives
// with surface, loops and signed edge slots but no uv curves. Three passes
// complete it: a uv curve for every slot; curves moved by whole periods so
// that loops join, the outer loop first and the completions of the kernel
// surface kind (sphere poles, torus bridges and pole loops, blend gaps);
// the surface extended over all uv curves. Each step is 0 or -1 and a
// failure ends the definition; what earlier steps did stays in the face.
#ifndef QX_PARASOLID_READ_PS_FACE_DEFINITION_H
#define QX_PARASOLID_READ_PS_FACE_DEFINITION_H

struct gco_block;
struct face;
struct psurface;

// All three passes; token is the kernel surface type of the face
// (KI_surface_sphere, _torus, _blend select the completions). 0 or -1.
int define_face_ps(gco_block *store, int face_id, int token);

// Pass 1: the uv curve of every edge slot and vertex loop. A vertex loop
// that lies on no collapsed side of the surface and is its loop's only
// slot takes its loop out of the face.
int build_face_edge_uv_curves(gco_block *store, int face_id, int token);
// The line of a vertex loop slot along the collapsed u side where its
// vertex lies. 0, -1, or -2 when the vertex lies on no collapsed side.
int make_vertex_loop_uv_curve(gco_block *store, face *f, int slot);

// Pass 2 steps.
int align_face_domains_to_periods(face *f, gco_block *store);
int order_face_outer_domain(face *f);
int complete_sphere_face_poles(gco_block *store, int face_id);
int complete_torus_face_domains(gco_block *store, int face_id);
// Degenerate slots along a collapsed u side where the first domain's curves
// jump in v at the pole (box {umin, vmin, umax, vmax}, ud the u collapse
// flags, cv the v closure); *inserted receives how many (0 to 2).
int bridge_sphere_domain_poles(face *f, const double box[4], int ud, int cv, int *inserted);
int close_face_degenerate_gaps(face *f, gco_block *store);

// Pass 3: an open surface extended in u and v over the uv box of the
// face's curves; analytic surfaces are left as they are.
int extend_surface_to_face_curves(gco_block *store, int face_id);

// The psurface cut or extended (past its domain) to [a, b] in u (c 0) or
// v (c 1), its knots keeping their values, so that parameters inside the
// old domain name the same points. 0 or -1 (unchanged).
int extend_psurface_keeping_knots(psurface *ps, int c, double a, double b);

#endif
