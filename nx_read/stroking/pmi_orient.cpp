// The orientation check of an annotation against its views; see
// pmi_orient.h.
#include "nx_read/stroking/pmi_orient.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "geometry/kernels/matrix_tolerance.h"
#include "gco/transforms/dim2_graphics.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Classifies how an annotation's X, Y and Z axes stand against those of each view that shows it,
// and holds two environment settings read once per run. Both public checks lead into orient_check,
// which fills one record per view, has judge_view sort it, and hands candidates for flipped to
// flip_test for the final word. With several views it starts at a third of the tolerance and
// widens it until a pass finds a flipped view. The static env record carries the settings and the
// log-once flags between calls until it is reset.
struct stroking_environment {
    bool tol_read = false, fill_read = false, tol_reported = false, tol_reported2 = false;
    double view_matrix_tol = 0.5;
    int arrow_fill_factor = 10;
};
stroking_environment env;

// An element neither near 0 nor near +-1 at tolerance t.
bool oblique(double e, double t)
{
    // The larger t is, the fewer elements count as oblique: 0.7 is oblique at 0.167, since 0.7 and
    // 0.3 both reach it, but not at 0.5, where 0.3 falls short.
    return std::fabs(e) >= t && std::fabs(1.0 - std::fabs(e)) >= t;
}

// The iso flag of M at t and its row flags (rows holding an oblique element).
int iso_flags(const double M[9], double t, int rows[3])
{
    int iso = 0;
    for (int r = 0; r < 3; r++) {
        rows[r] = 0;
        for (int c = 0; c < 3; c++)
            if (oblique(M[3 * r + c], t))
                rows[r] = 1;
        iso |= rows[r];
    }
    return iso;
}

void row_angles(const double A[9], const double V[9], double a[3])
{
    // Angles are in radians, since callers compare them with QX_PI / 2; a larger size means the
    // two axes point in opposing directions.
    for (int j = 0; j < 3; j++)
        a[j] = util_angle_between_vectors(A + 3 * j, V + 3 * j);
}

void copy_name(char *to, const char *from)
{
    std::snprintf(to, PMI_VIEW_NAME_SIZE, "%s", from ? from : "");
}

// Reads one view into its record.
void read_view(tag_t tag, tag_t view, PMI_view_struct *r, bool log_angles)
{
    // Later passes read into the same records, so what an earlier pass left, including a matrix
    // replaced by flip_test, is wiped here first.
    std::memset(r, 0, sizeof *r);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(view, name);
    copy_name(r->view_name, name);
    r->view_tag = view;
    double M[9];
    nx_open::view_matrix(view, M);
    std::memcpy(r->view_matrix, M, sizeof M);
    progress_debug("INFO : Ann Tag %d is in view '%s'\n", (int)tag, r->view_name);
    progress_debug("INFO : View Matrix is\n");
    for (int i = 0; i < 3; i++)
        progress_debug("%f %f %f\n", M[3 * i], M[3 * i + 1], M[3 * i + 2]);
    if (!log_angles)
        return;
    double angles[3] = {0, 0, 0};
    util_matrix_to_euler_angles(M, angles);
    progress_debug("INFO : View matrix rot angles = %f %f %f\n", angles[0], angles[1], angles[2]);
}

// The status of one view at tolerance t (before the flip test).
int judge_view(const double A[9], const PMI_view_struct *r, double t, int ann_iso, const int ann_rows[3],
               bool single_view)
{
    const double *V = &r->view_matrix[0][0];
    double a[3];
    row_angles(A, V, a);
    progress_debug("INFO : ----------------------------------------------------------\n");
    progress_debug("INFO : Orig Ann-View '%s' Vector angle diff (X Y Z) = %f %f %f\n", r->view_name, a[0], a[1], a[2]);
    progress_debug("INFO : ----------------------------------------------------------\n");
    int view_rows[3];
    const int view_iso = iso_flags(V, t, view_rows);
    progress_debug("INFO : ann_iso = %d (%d %d %d), View iso = %d (%d %d %d)\n", ann_iso, ann_rows[0], ann_rows[1],
                   ann_rows[2], view_iso, view_rows[0], view_rows[1], view_rows[2]);
    // With no oblique row on either side the comparison's 1 or 0 is itself the status, so
    // PMI_VIEW_OK and PMI_VIEW_FLIPPED must keep those values.
    if (!view_iso && !ann_iso)
        return util_matrix3_equal_tol(A, V, t);
    progress_debug("\n");
    // An axis is straight when its row is free of oblique elements in both matrices. The Z rows
    // play no part in this choice.
    const bool x_straight = !view_rows[0] && !ann_rows[0], y_straight = !view_rows[1] && !ann_rows[1];
    // PMI_VIEW_FLIPPED is provisional here, a request for flip_test. When just the view is
    // oblique, one straight axis is enough; a lone view also qualifies when its X or Y axis lies
    // more than a quarter turn from the annotation's.
    if (view_iso && !ann_iso) {
        if (x_straight || y_straight)
            return PMI_VIEW_FLIPPED;
        if (single_view && !ann_rows[0] && std::fabs(a[0]) > QX_PI / 2)
            return PMI_VIEW_FLIPPED;
        if (single_view && !ann_rows[1] && std::fabs(a[1]) > QX_PI / 2)
            return PMI_VIEW_FLIPPED;
    } else if (ann_iso && !view_iso && (x_straight || y_straight))
        return PMI_VIEW_FLIPPED;
    // Reached when both matrices are oblique, or when one is and no test above picked the view
    // out; flip_test is then not run.
    return PMI_VIEW_ISO;
}

// The flip test: the annotation's matrix with the rows that point against
// the view's negated; 1 when none was.
int flip_test(const double A[9], PMI_view_struct *r, double t)
{
    double a[3], F[9];
    row_angles(A, &r->view_matrix[0][0], a);
    // Angles of (3.14, 3.14, 0) negate the X and Y rows, so F differs from A and the result is 0,
    // PMI_VIEW_FLIPPED. With all three within a quarter turn F equals A and the result is 1,
    // PMI_VIEW_OK.
    for (int j = 0; j < 3; j++)
        for (int c = 0; c < 3; c++)
            F[3 * j + c] = std::fabs(a[j]) > QX_PI / 2 ? -A[3 * j + c] : A[3 * j + c];
    std::memcpy(r->view_matrix, F, sizeof F);
    return util_matrix3_equal_tol(A, F, t);
}

// Makes `view` the work view of the display part's current layout.
void make_work_view(tag_t part, const PMI_view_struct *r)
{
    const nx_open::layout layout = nx_open::current_layout(part);
    const nx_open::view now = nx_open::work_view(part);
    progress_debug("INFO : Current View Layout '%s'\n", layout.name.c_str());
    progress_debug("INFO : Current work view (Tag %d) is '%s'\n", (int)now.tag, now.name.c_str());
    const nx_open::view found = nx_open::find_modeling_view(part, r->view_name);
    nx_open::replace_view(part, now.tag, found.tag, false);
    const nx_open::view after = nx_open::work_view(part);
    progress_debug("INFO : New work view (Tag %d) is '%s'\n", (int)after.tag, after.name.c_str());
}

// Puts the work view of the start back when the check replaced it.
void restore_work_view(tag_t part, tag_t original)
{
    // orient_check also calls this after its own handlers, where an exception would escape to the
    // caller, and before handing over its records, where one would lead to their being freed. NX
    // exceptions are therefore ended here.
    try {
        const nx_open::view now = nx_open::work_view(part);
        if (now.tag != original)
            nx_open::replace_view(part, now.tag, original, false);
    } catch (const nx_open::exception &e) {
        std::printf(
            "ERROR : Exception thrown in 'check_pmi_orient_in_views' putting back work view %d Message : %s "
            "Code : %d\n",
            (int)original, e.message.c_str(), e.code);
    }
}

}  // namespace

double stroking_view_matrix_tol(void)
{
    // The value is kept until reset_stroking_environment, so later changes to the variable go
    // unseen. Text that is not a number reads as 0 through atof, not as the default.
    if (!env.tol_read) {
        const char *s = std::getenv("QX_VIEW_MATRIX_TOL");
        env.view_matrix_tol = s ? std::atof(s) : 0.5;
        env.tol_read = true;
    }
    return env.view_matrix_tol;
}

int stroking_arrow_fill_factor(void)
{
    if (!env.fill_read) {
        const char *s = std::getenv("QXL_ARROW_FILL_FAC");
        env.arrow_fill_factor = s ? std::atoi(s) : 10;
        env.fill_read = true;
    }
    return env.arrow_fill_factor;
}

void reset_stroking_environment(void)
{
    env = stroking_environment();
}

namespace {

void log_rows(const char *title, const double A[9])
{
    progress_debug("%s", title);
    for (int r = 0; r < 3; r++)
        progress_debug("%f %f %f \n", A[3 * r], A[3 * r + 1], A[3 * r + 2]);
}

// The comparisons of the annotation turned by the base angle against the
// view, from either side.
void log_base_angle_rows(const double M[9], const double R[9], const PMI_view_struct *r)
{
    // With axes as rows, R M turns the annotation about its own Z axis and M R turns it about the
    // model's z. Both are logged for comparison, and M itself is left alone.
    const double *V = &r->view_matrix[0][0];
    double P[9], a[3];
    util_multiply_matrix3(R, M, P);
    log_rows("INFO : base_angle x aMatrix\n", P);
    row_angles(P, V, a);
    progress_debug("INFO : Rot Ann-View Vector angle diff (X Y Z) = %f %f %f\n", a[0], a[1], a[2]);
    util_multiply_matrix3(M, R, P);
    log_rows("INFO : aMatrix x base_angle\n", P);
    row_angles(P, V, a);
    progress_debug("INFO : Ann Rot-View Vector angle diff (X Y Z) = %f %f %f\n", a[0], a[1], a[2]);
}

// Both members of the check: `with_base` the one that may turn M by the
// base angle (in the caller's matrix) before judging.
int orient_check(tag_t tag, double *M, PMI_view_struct **out_views, int *out_count, bool with_base, double base_angle)
{
    const char *who = with_base ? "check_pmi_orient_in_views2" : "check_pmi_orient_in_views";
    const double T = stroking_view_matrix_tol();
    bool &reported = with_base ? env.tol_reported2 : env.tol_reported;
    if (!reported) {
        progress_info("INFO : Tol used for deciding flip = %f\n", T);
        reported = true;
    }
    *out_count = 0;
    // Declared outside the try so that the clean-up after the handlers can still see them.
    tag_t part = NULL_TAG, original = NULL_TAG;
    bool replaced = false;
    PMI_view_struct *views = nullptr;
    double R[9];
    make_rotation_matrix_z(base_angle, R);
    try {
        part = nx_open::display_part();
        const nx_open::view work = nx_open::work_view(part);
        original = work.tag;
        if (!with_base) {
            tag_t uf_work = NULL_TAG;
            check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&uf_work));
            double angles[3] = {0, 0, 0};
            util_matrix_to_euler_angles(M, angles);
            progress_debug("INFO : Ann matrix rot angles = %f %f %f\n", angles[0], angles[1], angles[2]);
        }
        const std::vector<tag_t> shown = nx_open::pmi_views(tag);
        if (shown.empty())
            return 0;
        const int n = (int)shown.size();
        // A single view is judged once at the full tolerance T. Several go through up to three
        // passes at T/3, 2T/3 and T, so 0.167, 0.333 and 0.5 for the default.
        const int passes = n == 1 ? 1 : 3;
        views = static_cast<PMI_view_struct *>(std::malloc(sizeof(PMI_view_struct) * (size_t)n));
        if (!views) {
            progress_error("Error: malloc'ing PMI_view_struct for PMI tag %d\n", (int)tag);
            return -1;
        }
        int flipped = 0;
        // The count is tested between passes, so a pass that finds a flipped view still judges the
        // remaining views at the same tolerance.
        for (int p = 0; p < passes && flipped == 0; p++) {
            const double t = (p + 1) * T / passes;
            for (int m = 0; m < n; m++) {
                PMI_view_struct *r = &views[m];
                read_view(tag, shown[m], r, !with_base);
                if (with_base) {
                    log_rows("INFO :  aMatrix\n", M);
                    double a[3];
                    row_angles(M, &r->view_matrix[0][0], a);
                    progress_debug("INFO : Orig Ann-View '%s' Vector angle diff (X Y Z) = %f %f %f\n", r->view_name,
                                   a[0], a[1], a[2]);
                    log_base_angle_rows(M, R, r);
                    // M must be turned once for the whole call. Turning it for each view would add
                    // up: two views over three passes at 30 degrees would end at 180.
                    if (p == 0 && m == 0 && std::fabs(base_angle) > 0.001) {
                        progress_debug("INFO : Applying base_angle rot to aMatrix\n");
                        double turned[9];
                        util_multiply_matrix3(R, M, turned);
                        std::memcpy(M, turned, sizeof turned);
                    }
                }
                int ann_rows[3];
                // The annotation is held to the full T in each pass while the view is held to t,
                // and the flags are taken here because M may just have been turned.
                const int ann_iso = iso_flags(M, T, ann_rows);
                r->orient_status = judge_view(M, r, t, ann_iso, ann_rows, n == 1);
                if (r->orient_status != PMI_VIEW_FLIPPED)
                    continue;
                r->orient_status = flip_test(M, r, t);
                if (r->orient_status != PMI_VIEW_FLIPPED)
                    continue;
                flipped++;
                progress_debug("INFO : Current work view (Tag %d) is '%s'\n", (int)work.tag, work.name.c_str());
                if (r->view_tag != work.tag) {
                    make_work_view(part, r);
                    replaced = true;
                }
            }
        }
        if (replaced)
            restore_work_view(part, original);
        *out_views = views;
        *out_count = n;
        return 0;
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception %s in '%s' for tag %d Message : %s Code : %d\n", with_base ? "thown" : "thrown",
                    who, (int)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception %s for PMI Tag %d", with_base ? "thown" : "thrown", (int)tag);
    }
    // A failure frees the records and leaves *out_views as it was, while the result is still 0, so
    // callers must go by *out_count.
    if (replaced)
        restore_work_view(part, original);
    std::free(views);
    *out_count = 0;
    return 0;
}

}  // namespace

int check_pmi_orient_in_views(tag_t tag, const double ann_matrix[9], PMI_view_struct **out_views, int *out_count)
{
    double M[9];
    std::memcpy(M, ann_matrix, sizeof M);
    return orient_check(tag, M, out_views, out_count, false, 0.0);
}

int check_pmi_orient_in_views2(tag_t tag, double ann_matrix[9], PMI_view_struct **out_views, int *out_count,
                               double base_angle)
{
    return orient_check(tag, ann_matrix, out_views, out_count, true, base_angle);
}
