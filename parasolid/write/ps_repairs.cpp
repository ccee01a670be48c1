// Repairs of kernel curves, surfaces, edges, faces and shells.
#include "parasolid/write/ps_repairs.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "parasolid/errors/ps_errors.h"
#include "platform/kernel_ki/ki_repair.h"
#include "platform/kernel_ki/ki_session.h"

namespace {

// Asks the kernel to repair curves, surfaces, edges, faces and shells given by tag, and logs what
// came of it. Curves and surfaces go through two stages, self-intersections and then degeneracies,
// where the second works on the tag the first may have replaced. Edges, faces and shells are
// repaired in place, with a tracking record that is released after each call. Arrays the kernel
// hands back are freed here, and what leaves a function is a code and, for curves and surfaces, a
// new tag.
void repair_issue(const char *text, int tag, int code)
{
    if (translator_options.report_issues)
        report_ps_issue(text, -1, tag, code);
}

void release_tracking(PK_TOPOL_track_r_t &tracking)
{
    // Callers start with a count of 0, so a repair that failed without writing any records leads
    // to no release.
    if (tracking.n_track_records > 0)
        PK_TOPOL_track_r_f(&tracking);
}

}  // namespace

int repair_ps_surface(int *surface_tag)
{
    int n = 0;
    PK_SURF_self_int_t *self_ints = nullptr;
    // A failure of this search does not end the repair: the code is replaced by that of the
    // degeneracy search, which runs in any case.
    int code = PK_SURF_find_self_int(*surface_tag, nullptr, &n, &self_ints);
    if (code == 0 && n >= 1) {
        progress_info("INFO : Surface %d has %d self-intersections\n", *surface_tag, n);
        PK_SURF_fix_self_int_o_t options{1, 24020, 1, 24050, 1e-5, 0};
        int n_results = 0;
        PK_fix_self_int_r_t *results = nullptr;
        int fixed = PK_SURF_fix_self_int(*surface_tag, &options, &n_results, &results);
        // The tag changes only for a single result that is marked as fixed. Otherwise the old
        // surface stays and goes on to the degeneracy stage.
        if (fixed == 0 && n_results == 1 && results[0].status == KI_surf_self_int_fixed) {
            *surface_tag = results[0].geometry;
            progress_info("INFO : Self-intersections in surface %d repaired \n", *surface_tag);
        }
        // The array is freed whatever the outcome; the repaired surface is named by its tag and
        // does not live in it.
        if (results != nullptr)
            PK_MEMORY_free(results);
    }
    if (n > 0 && self_ints != nullptr)
        PK_SURF_self_ints_f(n, self_ints);

    int n_degens = 0;
    PK_SURF_degen_t *degens = nullptr;
    // Searches the surface *surface_tag names now, which is the repaired one if the first stage
    // succeeded. So a -1 or a search code can come back together with a tag that has already
    // changed.
    code = PK_SURF_find_degens(*surface_tag, nullptr, &n_degens, &degens);
    if (code != 0) {
        if (n_degens > 0 && degens != nullptr)
            PK_SURF_degens_f(n_degens, degens);
        return code;
    }
    // Nothing to fix: 0 is returned with the tag as the first stage left it.
    if (n_degens == 0)
        return 0;
    progress_info("INFO : Surface %d has %d degeneracies\n", *surface_tag, n_degens);
    PK_SURF_fix_degens_o_t options{1, {1e-5, 1e-5}};
    int n_surfaces = 0, *surfaces = nullptr;
    int result = 0;
    if (PK_SURF_fix_degens(*surface_tag, &options, &n_surfaces, &surfaces) != 0 || n_surfaces < 1) {
        // The tag is left alone here, and the clean-up below still runs, which is why the result
        // is held and not returned at once.
        result = -1;
    } else {
        *surface_tag = surfaces[0];
        progress_info("INFO : Degeneracies in surface %d repaired \n", *surface_tag);
    }
    if (surfaces != nullptr)
        PK_MEMORY_free(surfaces);
    PK_SURF_degens_f(n_degens, degens);
    return result;
}

int repair_ps_curve(int *curve_tag)
{
    int n = 0;
    PK_CURVE_self_int_t *self_ints = nullptr;
    int code = PK_CURVE_find_self_int(*curve_tag, nullptr, &n, &self_ints);
    if (code == 0 && n >= 1) {
        progress_info("INFO : Curve %d has %d self-intersections\n", *curve_tag, n);
        PK_CURVE_fix_self_int_o_t options{2, 24020, 1, 1e-5, 0, 0.0, 25711};
        int n_results = 0;
        PK_fix_self_int_r_t *results = nullptr;
        int fixed = PK_CURVE_fix_self_int(*curve_tag, &options, &n_results, &results);
        // As for surfaces, one result marked as fixed is needed. Anything else is reported as an
        // issue and the repair goes on with the old curve.
        if (fixed == 0 && n_results == 1 && results[0].status == KI_curve_self_int_fixed) {
            *curve_tag = results[0].geometry;
            progress_info("INFO : Self-intersections in curve %d repaired \n", *curve_tag);
        } else {
            repair_issue("Repair Curve Issue (self-intersect)", *curve_tag, fixed);
        }
        if (results != nullptr)
            PK_MEMORY_free(results);
    }
    if (n > 0 && self_ints != nullptr)
        PK_CURVE_self_ints_f(n, self_ints);

    int n_degens = 0;
    PK_CURVE_degen_t *degens = nullptr;
    // This second search must follow the first repair, because it reads the tag that the repair
    // may have replaced.
    code = PK_CURVE_find_degens(*curve_tag, nullptr, &n_degens, &degens);
    if (code != 0) {
        if (n_degens > 0 && degens != nullptr)
            PK_CURVE_degens_f(n_degens, degens);
        return code;
    }
    if (n_degens == 0)
        return 0;
    progress_info("INFO : Curve %d has %d degeneracies\n", *curve_tag, n_degens);
    PK_CURVE_fix_degens_o_t options{1, {1e-5, 1e-5}};
    int n_curves = 0, *curves = nullptr;
    int result = 0;
    int fixed = PK_CURVE_fix_degens(*curve_tag, &options, &n_curves, &curves);
    // Exactly one curve is accepted, since one tag has to stand for the old one: a call that
    // succeeds with two curves counts as a failure and keeps the tag.
    if (fixed != 0 || n_curves != 1) {
        // When the call itself succeeded but the number of curves was wrong, its code is 0, so -1
        // is reported in its place.
        repair_issue("Repair Curve Issue (fix de-gen) ", *curve_tag, fixed != 0 ? fixed : -1);
        result = -1;
    } else {
        *curve_tag = curves[0];
        progress_info("INFO : Degeneracies in curve %d repaired \n", *curve_tag);
    }
    if (curves != nullptr)
        PK_MEMORY_free(curves);
    PK_CURVE_degens_f(n_degens, degens);
    return result;
}

int repair_ps_edges(int n_edges, const int *edge_tags)
{
    // Returned as it is when there are no edges.
    int code = -1;
    PK_EDGE_repair_o_t options{3, 1, 1e-5, 256};
    // One call per edge, so a failure is tied to its tag and the remaining edges are still tried.
    // The code returned is that of the last call: if the second of three edges fails and the third
    // succeeds, the result is 0 and the failure shows only in the log and the issue report.
    for (int k = 0; k < n_edges; k++) {
        // Fresh for each call, so records already released are not released again.
        PK_TOPOL_track_r_t tracking{0, nullptr};
        code = PK_EDGE_repair(1, &edge_tags[k], &options, &tracking);
        if (code != 0) {
            progress_info("INFO : Edge %d tag %d Return code from edge repair = %d\n", k, edge_tags[k], code);
            repair_issue("Repair Edge Issue ", edge_tags[k], code);
        }
        release_tracking(tracking);
    }
    return code;
}

int repair_ps_faces(int n_faces, const int *face_tags)
{
    int code = -1;
    PK_FACE_repair_o_t options{1, 257};
    // Works as for edges: each face is tried on its own, failures are logged by tag, and the last
    // code is returned.
    for (int k = 0; k < n_faces; k++) {
        PK_TOPOL_track_r_t tracking{0, nullptr};
        code = PK_FACE_repair(1, &face_tags[k], &options, &tracking);
        if (code != 0) {
            progress_info("INFO : Face %d tag %d Return code from face repair = %d\n", k, face_tags[k], code);
            if (code == KI_su_self_intersect)
                progress_info("INFO : Self-intersection in face\n");
            repair_issue("Repair Face Issue ", face_tags[k], code);
        }
        release_tracking(tracking);
    }
    return code;
}

int repair_ps_shells(int body_tag)
{
    PK_BODY_repair_shells_o_t options{1, 5607, 24590};
    PK_TOPOL_track_r_t tracking{0, nullptr};
    int status = 0;
    // Two answers come back: the code says whether the call ran, the status what became of the
    // shells. The status is read only when the code is 0, and it is logged but not returned, so a
    // 0 from here does not mean that the shells were repaired.
    int code = PK_BODY_repair_shells(body_tag, &options, &tracking, &status);
    if (code != 0) {
        progress_info("INFO : Body tag %d Return code from face repair = %d\n", body_tag, code);
        repair_issue("Repair Shell Issue ", body_tag, code);
    } else if (status == KI_repair_shells_failed) {
        progress_info("INFO : Body tag %d Shell repair unsuccessful\n", body_tag);
    } else if (status == KI_repair_shells_partial) {
        progress_info("INFO : Body tag %d Shell repair partially successful\n", body_tag);
    }
    release_tracking(tracking);
    return code;
}
