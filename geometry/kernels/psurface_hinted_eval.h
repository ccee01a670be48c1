// One-pair psurface evaluation for point inversion: knots and basis buffers
// come from an evaluation context that the caller sets up once per
// inversion, and a span hint per direction lets successive calls on nearby
// parameters skip the span search.
#ifndef QX_GEOMETRY_PSURFACE_HINTED_EVAL_H
#define QX_GEOMETRY_PSURFACE_HINTED_EVAL_H

struct psurface;

// The knots of one psurface (the record's own for form 'n', uniform
// vectors built once for 's' and 'z') and the two basis buffers (degree + 1
// values, then their first derivatives). One context serves every call of
// one inversion; two inversions use two contexts.
struct psurface_eval_context {
    const psurface *surface;
    const double *u_knots;
    const double *v_knots;
    double *u_basis;
    double *v_basis;
    double *owned;  // uniform knots and basis buffers, one block
    // The parameter each basis buffer holds the values of, and the span it
    // was found on: a parameter asked again (a side of the patch held while
    // the other parameter moves) takes them as they are.
    double held_u, held_v;
    int held_u_span, held_v_span;
    bool holds_u, holds_v;
};

// Sets the context up for the surface: 0, or -1 (context empty) for an
// unsupported form ("  Unsupported surface\n"), missing knots or poles, a
// degree outside 1 .. 49 or pole counts that do not fit the degrees.
int init_psurface_eval_context(psurface_eval_context *ctx, const psurface *s);
// Releases what the context owns and empties it.
void free_psurface_eval_context(psurface_eval_context *ctx);

// Point and first derivatives (9 doubles) at uv. u_span and v_span carry a
// relative span hint in (-1 for none) and the span used out, clamped to
// 0 .. ncols - degree_u - 1 (nrows - degree_v - 1). A parameter outside the
// domain is evaluated on the end span's polynomial extended. 0, or -1 with
// a message when a basis fails (out and spans unchanged), when the context
// is not this surface's, or when a rational weight sum is below 1e-12.
int eval_psurface_deriv_hinted(const double uv[2], const psurface *s, double out[9], int *u_span, int *v_span,
                               psurface_eval_context *ctx);

// The parameter box {umin, vmin, umax, vmax}: first and last stored knot
// for form 'n'; 0, 0, ncols - degree_u, nrows - degree_v otherwise.
void get_psurface_extents(const psurface *s, double box[4]);

#endif
