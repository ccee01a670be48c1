// SETLEN for store edges and vertices, with the retries of tolerant
// modelling.
#include "parasolid/write/ps_edge_vertex_tolerances.h"

#include "brep/check/solid_check_attributes.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <vector>

namespace {

// The first value of the entity's first attribute of `code`, in metres;
// 0 when there is none.
double first_tolerance_metres(gco_data *entries, int id, int code)
{
    // A scale factor of zero or less cannot turn model units into metres. The 0 returned then
    // reads as "no tolerance" to both callers, which leave the entity alone. With a scale factor
    // of 1000, a stored 0.02 becomes 0.00002 m.
    if (translator_options.scale_factor <= 0)
        return 0;
    return first_tolerance_value(entries, id, code) / translator_options.scale_factor;
}

int set_tolerance(int tag, double t, int *replacing, int *n_replacing)
{
    int ifail = 0;
    SETLEN(&tag, &t, replacing, n_replacing, &ifail);
    return ifail;
}

// The format must take a double and two ints, in the order tolerance, tag, identifier. Callers log
// before looking at the kernel's answer, so a line shows a value that was tried, not one that was
// accepted.
void tolerance_diagnostic(const char *format, double t, int tag)
{
    if (!translator_options.tolm_diags)
        return;
    // The identifier is asked for only when the diagnostics are on; if that call fails, the line
    // still goes out.
    int ident = 0, ifail = 0;
    OUIDEN(&tag, &ident, &ifail);
    progress_info(format, t, tag, ident);
}

// The first replacing entity, when the kernel handed one back.
void take_replacing(int replacing, int n_replacing, int *tag)
{
    // Without a replacing entity the caller's tag stays as it was.
    if (replacing == 0 || n_replacing < 1)
        return;
    int start = 1, one = 1, first = 0, ifail = 0;
    GTTGLI(&replacing, &start, &one, &first, &ifail);
    if (ifail == 0 && first > 0)
        *tag = first;
}

}  // namespace

double first_tolerance_value(gco_data *entries, int id, int code)
{
    int row = -1;
    if (get_attribute_index(entries, id, code, &row) != 0)
        return 0;
    double values[16] = {0};
    // n goes in as the room in values and is read back as the number of values found.
    int n = 16;
    get_attribute_double_values(entries, id, row, &n, values);
    return n < 1 ? 0 : values[0];
}

int apply_ps_edge_tolerance(gco_data *entries, int edge_id, int *tag, double factor)
{
    double c = first_tolerance_metres(entries, edge_id, CHECK_EDGE_TOL);
    if (c <= 5e-9)
        return 0;
    // With c = 1e-5 a factor of 3 gives a first try of 3e-5, and a factor of 1 gives 1.5e-5.
    double f = factor < 2 ? 1.5 : factor;
    double t = c * f;
    bool raised = false;
    if (t < translator_options.pstolmin) {
        t = translator_options.pstolmin;
        // Remembers that c times f itself has not been tried, so that it can still be offered
        // after the steps and c have been refused.
        raised = true;
    }
    int replacing = 0, n_replacing = 0;
    int code = set_tolerance(*tag, t, &replacing, &n_replacing);
    tolerance_diagnostic("TOL_MOD : Tolerance %g applied to PS EDGE tag %d id %d\n", t, *tag);
    // Each step covers a quarter of the remaining distance to c. From 3e-5 with c = 1e-5 the tries
    // are 2.5e-5, 2.125e-5, 1.84375e-5 and 1.6328125e-5. Within 5 percent of c the steps end, as c
    // itself comes next.
    for (int tries = 0; code != 0 && t > 1.05 * c && tries < 4; tries++) {
        t = 0.25 * c + 0.75 * t;
        code = set_tolerance(*tag, t, &replacing, &n_replacing);
        tolerance_diagnostic("TOL_MOD : Tolerance %g applied to EDGE PS tag %d id %d\n", t, *tag);
    }
    if (code != 0)
        code = set_tolerance(*tag, c, &replacing, &n_replacing);
    // Without the raise this value was already the first try.
    if (code != 0 && raised)
        code = set_tolerance(*tag, c * f, &replacing, &n_replacing);
    // Evaluated in this order in double precision: 51 for the factor 3, 15
    // for 1.5.
    int n = static_cast<int>((f * 1.2 - 1) * 20);
    // The last resort climbs from just above c, so the smallest value the kernel takes is kept.
    // For f = 1.5, n is 15 and the tries run from 1.05 c to 1.70 c.
    for (int k = 1; code != 0 && k < n; k++)
        code = set_tolerance(*tag, (1 + 0.05 * k) * c, &replacing, &n_replacing);
    if (code != 0)
        return -1;
    take_replacing(replacing, n_replacing, tag);
    return 0;
}

int apply_ps_vertex_tolerance(gco_data *entries, int vertex_id, int *tag)
{
    double a = first_tolerance_metres(entries, vertex_id, CHECK_VERTEX_TOL);
    if (a <= 5e-9)
        return 0;
    double least = translator_options.pstolmin;
    // t is where the tries begin and b the level they sink towards. With a = 2e-6 and pstolmin =
    // 1e-5 they start at 1e-5 and move towards 2e-6; with a = 2e-5 they start there and move
    // towards 1e-5.
    double t = a > least ? a : least, b = a < least ? a : least;
    double current = 0;
    int ifail = 0;
    OUTLEN(tag, &current, &ifail);
    // An unreadable tolerance counts as 0, so the store's value is still offered.
    if (ifail != 0)
        current = 0;
    // A vertex that is already as loose as wanted is left alone; this function does not tighten
    // one.
    if (t <= current)
        return 0;
    int replacing = 0, n_replacing = 0;
    int code = set_tolerance(*tag, t, &replacing, &n_replacing);
    tolerance_diagnostic("TOL_MOD : Tolerance %g applied to PS VERTEX tag %d id %d\n", t, *tag);
    // From t = 1e-5 and b = 2e-6 the steps give 8e-6, 6.5e-6, 5.375e-6 and 4.53125e-6, as long as
    // they stay above the current tolerance.
    for (int tries = 0; code != 0 && t > 1.05 * b && t > current && tries < 4; tries++) {
        t = 0.25 * b + 0.75 * t;
        // Tested again after the step, before the kernel sees the value. The earlier refusal is
        // still in code, so leaving here ends in -1.
        if (t <= current)
            break;
        code = set_tolerance(*tag, t, &replacing, &n_replacing);
        tolerance_diagnostic("TOL_MOD : Tolerance %g applied to PS VERTEX tag %d id %d\n", t, *tag);
    }
    if (code != 0)
        return -1;
    take_replacing(replacing, n_replacing, tag);
    return 0;
}

namespace {

// The entities of a class connected to an entity; false after the trace
// messages when they cannot be read.
bool connected(int entity, int klass, std::vector<int> *out, const char *trace, const char *read)
{
    int list = 0, count = 0, ifail = 0;
    IDCOEN(&entity, &klass, &list, &count, &ifail);
    // An empty answer counts as a failure too, so a true result means at least one entity in out.
    bool ok = ifail == 0 && count > 0;
    if (!ok) {
        progress_error("%s", trace);
    } else {
        out->assign(static_cast<size_t>(count), 0);
        int start = 1;
        GTTGLI(&list, &start, &count, out->data(), &ifail);
        if (ifail != 0) {
            progress_error("%s", read);
            ok = false;
        }
    }
    // The kernel's list is deleted on success and failure alike, since the tags have been copied
    // to out by now. The code of the deletion is kept apart and does not alter the result.
    if (list != 0) {
        int ignored = 0;
        DELENT(&list, &ignored);
    }
    return ok;
}

// The kernel tolerance of one entity raised by the factor (to pstolmin at
// least).
void raise_tolerance(int tag, double factor)
{
    double current = 0;
    int ifail = 0;
    OUTLEN(&tag, &current, &ifail);
    // A tolerance below pstolmin goes to pstolmin without the factor. With pstolmin 1e-5 and
    // factor 3, 4e-6 becomes 1e-5 and 2e-5 becomes 6e-5.
    double t = current < translator_options.pstolmin ? translator_options.pstolmin : current * factor;
    int replacing = 0, n_replacing = 0;
    set_tolerance(tag, t, &replacing, &n_replacing);
    tolerance_diagnostic("TOL_MOD : Tolerance %g applied to PS tag %d id %d\n", t, tag);
}

// The position is read only for the log; when it cannot be read, the tolerance is raised all the
// same.
void raise_vertex(int vertex, double factor)
{
    int point = 0, ifail = 0;
    IDPOFV(&vertex, &point, &ifail);
    if (ifail != 0 || point == 0) {
        progress_error("Point trace error for vertex\n");
    } else {
        double xyz[3] = {0, 0, 0};
        OUTPOI(&point, xyz, &ifail);
        if (ifail != 0) {
            progress_error("Point coords read error for vertex\n");
        } else {
            // The kernel's metres go back to model units for the log: 0.0125 m is written as 12.5
            // at a scale factor of 1000.
            double s = translator_options.scale_factor;
            progress_write_ents("Vertex coords %.8f %.8f %.8f\n", xyz[0] * s, xyz[1] * s, xyz[2] * s);
        }
    }
    raise_tolerance(vertex, factor);
}

}  // namespace

int retry_tolerant_model(int tokens, int entities, int n_faults, double factor, gco_data *entries, int n_edges,
                         int n_vertices, int first_edge, int first_vertex, const int *edge_ids, const int *vertex_ids,
                         int *tags)
{
    // A negative count is taken as no faults; the token test then passes and the roll-back goes
    // ahead.
    int n = n_faults > 0 ? n_faults : 0;
    std::vector<int> token(n, 0), entity(n, 0);
    int start = 1, ifail = 0;
    if (n > 0) {
        GTINLI(&tokens, &start, &n, token.data(), &ifail);
        if (ifail == 0)
            GTTGLI(&entities, &start, &n, entity.data(), &ifail);
    }
    if (ifail != 0)
        return -1;
    // All tokens are tested before the roll-back, so one unsuitable fault among many leaves the
    // model untouched.
    for (int t : token)
        if (t != 13818 && t != 13822 && t != 13823)
            return -1;

    ROLBLM(&ifail);
    if (ifail == 0) {
        for (int k = 0; k < n_edges; k++)
            apply_ps_edge_tolerance(entries, edge_ids[k], &tags[first_edge + k], static_cast<int>(factor));
        // The answers for single edges and vertices are not collected: the 0 below says that the
        // retry was made, not that each value was accepted.
        for (int k = 0; k < n_vertices; k++)
            apply_ps_vertex_tolerance(entries, vertex_ids[k], &tags[first_vertex + k]);
        return 0;
    }
    progress_error("Error %d in roll back for tolerant model processing\n", ifail);
    // Here the first tolerances are still in place, so only the faulty entities are raised from
    // their current values. An entity reached through two faults is raised twice: with factor 3,
    // 2e-5 goes to 6e-5 and then 1.8e-4 if the kernel accepts both.
    for (int k = 0; k < n; k++) {
        std::vector<int> vertices, edges;
        if (token[k] == 13818) {
            if (!connected(entity[k], KI_class_vertex, &vertices, "Edge trace error for vertices\n",
                           "Vertex trace error for vertex list\n"))
                continue;
            for (int v : vertices)
                raise_vertex(v, factor);
        } else {
            // A face is named: its tolerance means nothing to the kernel, those
            // of its edges and vertices do.
            if (connected(entity[k], KI_class_edge, &edges, "Face trace error for edges\n",
                          "Edge trace error for edge list\n"))
                for (int e : edges)
                    raise_tolerance(e, factor);
            // Read independently of the edges, so the vertices are raised even when the edge list
            // could not be read.
            if (connected(entity[k], KI_class_vertex, &vertices, "Face trace error for vertices\n",
                          "Vertex trace error for vertex list\n"))
                for (int v : vertices)
                    raise_tolerance(v, factor);
        }
    }
    return 0;
}
