// Small steps the vertex fixes of the solid fixer share: a vertex's point,
// a surface's foot with its unit normal, a curve's foot with its tangent,
// and the fixer's trace switch. For the sources of brep/fix only.
#ifndef QX_BREP_FIX_PASSES_VERTEX_FIX_GEOMETRY_H
#define QX_BREP_FIX_PASSES_VERTEX_FIX_GEOMETRY_H

struct gco_data;

// The tolerance the vertex and edge fixes' projections converge to, a
// length in model units: a twenty-fifth of fix_tol, the accuracy aimed at
// (model units), so 1e-8 mm at the accuracy of 2.5e-10 m whatever the
// model's units. A fixed 1e-8 model units was 25.4 times as loose in an
// inch model as in a millimetre one.
inline double vfix_foot_tol(double fix_tol)
{
    return fix_tol / 25;
}

// A length given in millimetres, in model units: mm over the units factor
// (effective_units_factor of the option state), for the fixes that no
// fix_tol reaches; mm itself in a millimetre model.
double vfix_mm(double mm);

// A squared length given in square millimetres, in model units squared:
// mm2 over the square of the units factor; mm2 itself in a millimetre
// model.
double vfix_mm2(double mm2);

// The org of VERTEX entry id, or null when the entry is no vertex.
double *vfix_vertex_org(gco_data *entries, int num_ents, int id);

// Entity type of entry id; -1 for an entry without header or record.
int vfix_entity_type(const gco_data *entries, int num_ents, int id);

// The foot of P on surface s, the unit normal there (cross product of the
// two partials, tolerance 1e-9) and the foot's (u, v). fresh: a search from
// scratch with periodic wrap-around; otherwise from uv, without it. 0, or
// -1 when the projection or the normal fails or gives no finite value.
int vfix_foot_normal(gco_data *entries, int s, const double P[3], double tol, bool fresh, double F[3], double N[3],
                     double uv[2]);

// The same with the partials kept (nine doubles: foot, d/du, d/dv) and no
// normal.
int vfix_foot(gco_data *entries, int s, const double P[3], double tol, int use_start, int wrap, double out9[9],
              double uv[2]);

// The curve entry's foot of P (project_point_to_gco_curve_tol) and its
// point and first derivative there (absolute parameter). 0, or -1.
int vfix_curve_foot_tangent(gco_data *entries, int curve, const double P[3], double tol, double C[3], double D[3],
                            double *t);

// True when the three values are finite.
bool vfix_finite3(const double v[3]);
double vfix_dist2(const double a[3], const double b[3]);

// The solid fixer's trace lines are written when its debug switch is on.
bool vfix_debug();

#endif
