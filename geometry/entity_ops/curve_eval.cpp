// Curve evaluation of store entries by entity type, and of composite curves
// member by member.
#include "geometry/entity_ops/curve_eval.h"

#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/store/store.h"

#include <cstdlib>

namespace {

// Composites nest; a composite that (through others) holds itself would
// recurse for ever, so nesting deeper than this fails.
const int kMaxCompositeDepth = 64;

int eval_entry(gco_data *entries, int id, int nparams, const double *params, int mode, int deriv, int depth,
               double *out);

// A conic of a kind that no evaluator knows writes nothing, so it must not
// count as evaluated.
int known_conic_kind(const conic *c)
{
    return c->type == 'a' || c->type == 'e' || c->type == 'h' || c->type == 'p';
}

// Member index and its own normalised fraction for the composite parameter
// x. Values below 0 extrapolate member 0 and values beyond the end take the
// last member's end.
void locate_member(const comp_crv *cc, double x, int *member, double *fraction)
{
    int i = (x > -1.0 && x < cc->ncurves) ? (int)x : (x <= -1.0 ? 0 : cc->ncurves);
    double f = x - i;
    if (i > cc->ncurves - 1) {
        i = cc->ncurves - 1;
        f = 1.0;
    }
    if (cc->directions && cc->directions[i] == -1)
        f = 1.0 - f;
    *member = i;
    *fraction = f;
}

int eval_composite(gco_data *entries, int id, int nparams, const double *params, int mode, int deriv, int depth,
                   double *out)
{
    const comp_crv *cc = static_cast<const comp_crv *>(entries[id].entity);
    if (!cc || cc->ncurves <= 0 || !cc->curve_ids || depth >= kMaxCompositeDepth)
        return -1;
    if (nparams <= 0)
        return 0;
    double *fractions = static_cast<double *>(std::malloc(sizeof(double) * (size_t)nparams));
    int *members = static_cast<int *>(std::malloc(sizeof(int) * (size_t)nparams));
    int st = (fractions && members) ? 0 : -1;
    for (int k = 0; st == 0 && k < nparams; k++) {
        double x = (mode == 1) ? params[k] * cc->ncurves : params[k];
        locate_member(cc, x, &members[k], &fractions[k]);
    }
    // Runs of parameters on one member go to it in one call.
    const int step = deriv ? 6 : 3;
    for (int k = 0; st == 0 && k < nparams;) {
        int e = k + 1;
        while (e < nparams && members[e] == members[k])
            e++;
        st = eval_entry(entries, cc->curve_ids[members[k]], e - k, fractions + k, 1, deriv, depth + 1, out + step * k);
        k = e;
    }
    std::free(fractions);
    std::free(members);
    return st == 0 ? 0 : -1;
}

int eval_entry(gco_data *entries, int id, int nparams, const double *params, int mode, int deriv, int depth,
               double *out)
{
    if (!entries || id < 0)
        return -1;
    const gco_data &e = entries[id];
    if (!e.header || !e.entity)
        return -1;
    switch (e.header->entity_type) {
    case CONIC: {
        const conic *c = static_cast<const conic *>(e.entity);
        if (!known_conic_kind(c))
            return -1;
        if (deriv)
            eval_conic_deriv(c, nparams, params, mode, out);
        else
            eval_conic(c, nparams, params, mode, out);
        return 0;
    }
    case STRING: {
        const string *s = static_cast<const string *>(e.entity);
        return deriv ? eval_string_deriv(s, nparams, params, mode, out) : eval_string(s, nparams, params, mode, out);
    }
    case PCURVE: {
        pcurve *pc = static_cast<pcurve *>(e.entity);
        return deriv ? eval_nurbs_pcurve_deriv(pc, nparams, params, mode, out)
                     : eval_pcurve(pc, nparams, params, mode, out);
    }
    case COMP_CRV:
        return eval_composite(entries, id, nparams, params, mode, deriv, depth, out);
    default:
        return -1;
    }
}

}  // namespace

int eval_gco_curve(gco_data *entries, int id, int nparams, const double *params, int mode, double *out)
{
    return eval_entry(entries, id, nparams, params, mode, 0, 0, out);
}

int eval_gco_curve_deriv(gco_data *entries, int id, int nparams, const double *params, int mode, double *out)
{
    return eval_entry(entries, id, nparams, params, mode, 1, 0, out);
}

int eval_comp_crv(gco_data *entries, int id, int nparams, const double *params, int mode, double *out)
{
    if (!entries || id < 0)
        return -1;
    return eval_composite(entries, id, nparams, params, mode, 0, 0, out);
}

int eval_comp_crv_deriv(gco_data *entries, int id, int nparams, const double *params, int mode, double *out)
{
    if (!entries || id < 0)
        return -1;
    return eval_composite(entries, id, nparams, params, mode, 1, 0, out);
}
