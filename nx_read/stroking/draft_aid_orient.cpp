// Re-orientation of PMI drafting aids into the view that shows them; see
// draft_aid_orient.h.
#include "nx_read/stroking/draft_aid_orient.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/transforms/dim2_graphics.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/stroking/aligned_origin.h"
#include "nx_read/stroking/pmi_orient.h"
#include "nx_read/stroking/text_line_box.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Decides whether a PMI aid must be read in the frame of a view that sees it flipped, and works
// out its box, text offsets and matrix there. check_aid_orient fills an aid_orient, which
// aid_move_text_origins then applies to texts already brought into the aid's frame by
// aid_text_origins_to_frame. aid_matrix_guard swaps the aid's matrix object for the time of the
// read and puts the first one back. Boxes are four (x, y) corners in eight doubles, and matrices
// are row-major rotations whose transpose serves as the inverse.
const double kFlipAngle = 0.001;
// Left edges closer than this count as aligned already, so aid_shift_below leaves x alone.
const double kAlignGap = 0.1;

bool debugging()
{
    return std::getenv("QXL_DEBUG") != nullptr;
}

// T must be a different array from M, because entries of M are still read after T has been partly
// written.
void transpose(const double M[9], double T[9])
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            T[3 * i + j] = M[3 * j + i];
}

// V (At p).
void to_view(const double A[9], const double V[9], const double p[3], double q[3])
{
    double At[9], a[3];
    transpose(A, At);
    util_matrix3_times_vector(At, p, a);
    util_matrix3_times_vector(V, a, q);
}

void trace_box(const char *title, const double E[8])
{
    progress_debug("%s", title);
    for (int k = 0; k < 4; k++)
        progress_debug("    %f %f\n", E[2 * k], E[2 * k + 1]);
}

// The text box in the view.
void view_extents(const aid_placement &p, aid_orient *o, double line_length, double E[8], bool *extents)
{
    double corner[3] = {0, 0, 0}, l = 0, h = 0;
    int status = UF_DRF_ask_annotation_text_box(p.tag, corner, &l, &h);
    if (debugging())
        check_uf_status("calling UF_DRF_ask_annotation_text_box", status);
    // Without a box the offset is zero, but the flips already set in o stay valid for the text
    // origins.
    if (status != 0) {
        *extents = false;
        o->offset[0] = o->offset[1] = 0;
        return;
    }
    double cA[3];
    util_matrix3_times_vector(p.A, corner, cA);
    // The measured length of the first text line wins over the box length when there is one; h
    // stays that of the box.
    if (line_length > 0)
        l = line_length;
    // On a half turn the cosine is -1 and the flip below subtracts instead of adds, so the box
    // comes out the same in the aid's frame: corner (5, 8), l = 20 and text height 3 span x 5 to
    // 25 and y 8 down to 5, flipped or not.
    const double vec[3] = {l * std::cos(o->angle[0]), -p.text_height * std::cos(o->angle[1]), p.origin[2]};
    progress_debug("INFO : vec = %f %f %f\n", vec[0], vec[1], vec[2]);
    const double w1x = o->xflip ? cA[0] - vec[0] : cA[0] + vec[0];
    const double w2y = o->yflip ? cA[1] - vec[1] : cA[1] + vec[1];
    const double W[4][2] = {{cA[0], cA[1]}, {w1x, cA[1]}, {cA[0], w2y}, {w1x, w2y}};
    for (int k = 0; k < 4; k++) {
        const double w[3] = {W[k][0], W[k][1], cA[2]};
        double q[3];
        to_view(p.A, o->V, w, q);
        E[2 * k] = q[0];
        E[2 * k + 1] = q[1];
    }
    *extents = true;
    trace_box(" Dim_extents (re-oriented in View Matrix)\n", E);
    // Must come before the shift, which reads E[0] as the left edge, E[1] as the bottom and E[5]
    // as the top; a mirrored box arrives with left and right swapped.
    aid_reorder_extents(p.base_angle, E);
    if (o->associated) {
        aid_shift_below(o->assoc_extents, p.text_height, h, E, &o->yshift, &o->xshift);
        trace_box(" Dim_extents (after shifts)\n", E);
    }
    const double b[2] = {o->xshift + (o->angle[0] > kFlipAngle ? std::fabs(l * std::cos(o->angle[0])) : 0),
                         o->angle[1] > kFlipAngle ? (o->yshift + p.text_height) * std::cos(o->angle[1]) : o->yshift};
    // A text starting at the left edge in the aid's frame lands on the right edge of a mirrored
    // view, so it moves back by its length: x = 5 becomes -5 in the view, and with l = 20 the
    // offset of -20 puts it at -25, the box's left.
    o->offset[0] = o->xflip ? -std::fabs(b[0]) : 0;
    o->offset[1] = o->yflip ? -std::fabs(b[1]) : 0;
    progress_debug(" Box vec (orig) (%f %f %f) re-oriented to (%f %f %f)\n", b[0], b[1], p.origin[2], o->offset[0],
                   o->offset[1], p.origin[2]);
}

}  // namespace

// Must run before put_view, which edits the object in tag, and before reset, which needs entry to
// restore.
int aid_matrix_guard::take(tag_t aid)
{
    tag = aid;
    return UF_CSYS_ask_matrix_of_object(aid, &entry);
}

int aid_matrix_guard::put_view()
{
    if (made == NULL_TAG)
        return -1;
    const int status = check_uf_status("UF_CSYS_edit_matrix_of_object", UF_CSYS_edit_matrix_of_object(tag, made));
    // Marked only on success, so reset doesn't restore a matrix that was never replaced.
    if (status == 0)
        changed = true;
    return status;
}

// Can be called early and again by the destructor: changed is cleared after the first attempt, so
// the second call does nothing.
void aid_matrix_guard::reset()
{
    if (!changed)
        return;
    progress_debug("INFO : Reset dim2 orient\n");
    check_uf_status("UF_CSYS_edit_matrix_of_object", UF_CSYS_edit_matrix_of_object(tag, entry));
    changed = false;
}

aid_matrix_guard::~aid_matrix_guard()
{
    // The aid gets its own matrix back before the made one is deleted, so that it doesn't refer to
    // a deleted object.
    reset();
    if (made != NULL_TAG)
        UF_OBJ_delete_object(made);
}

void aid_extents_to_view(const double A[9], const double V[9], double depth, double E[8])
{
    // Corners keep their index, so after a mirrored view corner 0 may be the right one until
    // aid_reorder_extents sorts them.
    for (int k = 0; k < 4; k++) {
        const double w[3] = {E[2 * k], E[2 * k + 1], depth};
        double q[3];
        to_view(A, V, w, q);
        E[2 * k] = q[0];
        E[2 * k + 1] = q[1];
    }
}

void aid_reorder_extents(double base_angle, double E[8])
{
    // A box of turned text is not parallel to the axes, and its min and max would describe a
    // larger box, so it is left as it is.
    if (std::fabs(base_angle) >= kFlipAngle)
        return;
    double lo[2] = {E[0], E[1]}, hi[2] = {E[0], E[1]};
    for (int k = 1; k < 4; k++)
        for (int c = 0; c < 2; c++) {
            lo[c] = std::min(lo[c], E[2 * k + c]);
            hi[c] = std::max(hi[c], E[2 * k + c]);
        }
    const double box[8] = {lo[0], lo[1], hi[0], lo[1], lo[0], hi[1], hi[0], hi[1]};
    std::copy(box, box + 8, E);
}

void aid_shift_below(const double F[8], double text_height, double h, double E[8], double *yshift, double *xshift)
{
    *yshift = *xshift = 0;
    // With F's bottom at 10, text height 4, h = 6 and E's top at 12, the new top is 8 and the
    // bottom 2. yshift runs from the old top to the new bottom, so it is 10 and includes h.
    if (E[5] > F[1]) {
        const double old_top = E[5];
        const double top = F[1] - text_height / 2;
        E[5] = E[7] = top;
        E[1] = E[3] = top - h;
        *yshift = old_top - E[1];
    }
    // Positive when E lies to the right of F: left edges 12.5 and 10 give d = 2.5, taken off all
    // four corners.
    const double d = E[0] - F[0];
    if (std::fabs(d) > kAlignGap) {
        for (int k = 0; k < 4; k++)
            E[2 * k] -= d;
        *xshift = d;
    }
}

void aid_move_text_origins(const aid_orient &o, const double A[9], double text_height, double h, const double E[8],
                           UF_DRF_draft_aid_text_info_s *text, int ntext)
{
    // Negative line counts are taken as 0 here and in before, so the two sums agree.
    int total = 0;
    for (int i = 0; i < ntext; i++)
        total += std::max(0, text[i].num_lines);
    double step = 0;
    if (std::fabs(o.yshift) > kFlipAngle && total > 1) {
        step = h / total;
        progress_debug("INFO : Tot nlines = %d, shiftYincr = %f\n", total, step);
    }
    int before = 0;
    for (int i = 0; i < ntext; i++) {
        // p points into the entry itself, so the origin is changed in place; its z is kept, as
        // only x and y of q are used.
        double *p = text[i].origin;
        progress_debug("INFO : (Original) text %d, org (%f %f %f), type = %d\n", i, p[0], p[1], p[2],
                       text[i].text_type);
        double q[3];
        to_view(A, o.V, p, q);
        p[0] = o.associated ? E[0] : q[0] + o.offset[0];
        p[1] = q[1] + o.offset[1];
        // Earlier entries end up higher: with h = 12 and entries of 2 and 1 lines, step is 4, the
        // first rises by 8 and the second by 0. The y-flip rule is used only without such a step:
        // 3 lines of height 5 rise by 12.
        if (std::fabs(step) > kFlipAngle && total > 1)
            p[1] += (total - before - 1) * step;
        else if (o.yflip && text[i].num_lines > 1)
            p[1] += (text[i].num_lines - 1) * text_height * 1.2;
        before += std::max(0, text[i].num_lines);
        progress_debug("INFO : (After) text %d, orgAbs (%f %f %f)\n", i, p[0], p[1], p[2]);
    }
}

void aid_text_origins_to_frame(const double A[9], UF_DRF_draft_aid_text_info_s *text, int ntext)
{
    for (int i = 0; i < ntext; i++) {
        double q[3];
        // Goes through q so that the product doesn't overwrite the origin it is reading.
        util_matrix3_times_vector(A, text[i].origin, q);
        std::copy(q, q + 3, text[i].origin);
    }
}

void aid_text_origins_to_model(const double M[9], UF_DRF_draft_aid_text_info_s *text, int ntext)
{
    double Mt[9];
    transpose(M, Mt);
    aid_text_origins_to_frame(Mt, text, ntext);
}

// Works in a fixed order: judge the views, fill V, the angles and the flips, then compute the box,
// which reads all of them. The views array is freed on both ways out.
int check_aid_orient(const aid_placement &p, gco_data *entries, int gco_id, double E[8], bool *extents, aid_orient *o)
{
    int suppress = 0;
    check_uf_status("UF_DRF_ask_suppress_view_update", UF_DRF_ask_suppress_view_update(&suppress));
    progress_debug("UF_DRF_ask_suppress_view_update returns %d\n", suppress);
    double z = 0;
    util_matrix_z_rotation_angle(p.A, &z);
    progress_debug("INFO : Annot matrix rot angle = %f\n", z);
    PMI_view_struct *views = nullptr;
    int nviews = 0;
    int first = -1, differing = 0;
    if (check_pmi_orient_in_views(p.tag, p.A, &views, &nviews) == 0 && nviews > 0 && views) {
        int flipped = 0, iso = 0, ok = 0;
        for (int i = 0; i < nviews; i++) {
            if (views[i].orient_status == PMI_VIEW_FLIPPED)
                flipped++;
            else if (views[i].orient_status == PMI_VIEW_ISO)
                iso++;
            else
                ok++;
        }
        progress_debug("INFO : PMI in %d views (%d flipped, %d iso %d ok)\n", nviews, flipped, iso, ok);
        // A single straight view keeps the aid as it is; iso views don't weigh either way. With 2
        // flipped, 1 iso and 0 straight the aid is re-oriented, with 1 straight it is not.
        if (flipped > 0 && ok == 0)
            for (int i = 0; i < nviews; i++) {
                if (views[i].orient_status != PMI_VIEW_FLIPPED)
                    continue;
                progress_info("INFO : annotation orient differs in view (%d of %d) tag %d '%s' \n", i, nviews,
                              (int)views[i].view_tag, views[i].view_name);
                if (first < 0) {
                    first = i;
                } else {
                    // Only the first flipped view sets the new frame; the others are relabelled
                    // after being counted in differing.
                    views[i].orient_status = PMI_VIEW_ISO;
                    progress_debug("INFO : view (%d of %d) '%s' is marked iso\n", i, nviews, views[i].view_name);
                }
                differing++;
            }
    }
    if (first < 0) {
        if (*extents)
            put_dim_extents_attr(entries, gco_id, E);
        std::free(views);
        return 0;
    }
    if (differing > 1) {
        progress_debug("INFO : PMI orient does not match view orient\n");
        progress_debug("        but PMI is displayed in %d views [NOT YET FULLY SUPPORTED]\n", differing);
        progress_debug("  -- The PMI will be reoriented to that of the FIRST view (%d) only\n", first);
    }
    // Clears the flag so that the box passed in, which belongs to the aid's old frame, is not
    // stored unless view_extents replaces it.
    o->reoriented = true;
    *extents = false;
    double line_length = 0, line_height = 0;
    get_text_line0_box_size(p.tag, &line_length, &line_height);
    progress_debug("IFO : Text line 0 length = %f, height = %f\n", line_length, line_height);
    tag_t other = NULL_TAG;
    int position = 0;
    double F[8];
    // F is filled by the call, so it is copied only when the call succeeded and the position is 1,
    // below the other annotation.
    if (check_pmi_aligned_origin(p.tag, &other, &position, F) == 0 && position == 1) {
        o->associated = true;
        std::copy(F, F + 8, o->assoc_extents);
        progress_debug("INFO : PMI tag %d is positioned below assoc PMI tag %d\n", (int)p.tag, (int)other);
    }
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            o->V[3 * i + j] = views[first].view_matrix[i][j];
    transpose(o->V, o->Vt);
    char work[UF_OBJ_NAME_BUFSIZE] = "";
    uc6448(work);
    progress_debug("INFO : Current work view = '%s'\n", work);
    // Compares the axes row by row: a view from behind gives about (pi, 0, pi) and sets xflip
    // only, a half turn within the plane gives (pi, pi, 0) and sets both.
    for (int i = 0; i < 3; i++)
        o->angle[i] = util_angle_between_vectors(p.A + 3 * i, o->V + 3 * i);
    progress_debug("INFO : Ann-View Vector angle diff (X Y Z) = %f %f %f\n", o->angle[0], o->angle[1], o->angle[2]);
    o->xflip = o->angle[0] > kFlipAngle;
    o->yflip = std::fabs(o->angle[1] - QX_PI) < kFlipAngle;
    progress_debug("INFO : xflip = %d, yflip = %d\n", (int)o->xflip, (int)o->yflip);
    view_extents(p, o, line_length, E, extents);
    if (*extents)
        put_dim_extents_attr(entries, gco_id, E);
    // When NX can't make the matrix, view_matrix stays null while reoriented is true and the
    // result is still 0, so the caller has to test view_matrix itself.
    tag_t made = NULL_TAG;
    if (check_uf_status("UF_CSYS_create_matrix", UF_CSYS_create_matrix(o->V, &made)) == 0 && made != NULL_TAG)
        o->view_matrix = made;
    std::free(views);
    return 0;
}
