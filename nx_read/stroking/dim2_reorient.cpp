// The re-orientation of a stroked dimension into its view and the line
// components outside an annotation's plane; see dim2_reorient.h.
#include "nx_read/stroking/dim2_reorient.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/curve_to_pcurve.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/two_point_string.h"
#include "nx_read/stroking/aligned_origin.h"
#include "nx_read/stroking/ann_arrows.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/dim2_stroke.h"
#include "nx_read/stroking/leader_graphics.h"
#include "nx_read/stroking/tol_frames.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The matrices are stored row by row, and for a pure rotation the transpose is also the inverse,
// which is how Mt and Vt are used below. `A` and `T` must be different arrays, since entries are
// written while others are still to be read.
void transpose(const double A[9], double T[9])
{
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            T[3 * c + r] = A[3 * r + c];
}

void log_matrix(const char *title, const double A[9])
{
    progress_debug("%s", title);
    for (int r = 0; r < 3; r++)
        progress_debug("%f %f %f \n", A[3 * r], A[3 * r + 1], A[3 * r + 2]);
}

// Shows the corner order used for every box here: lower left in c[0] and c[1], lower right in c[2]
// and c[3], upper left in c[4] and c[5], upper right in c[6] and c[7]. dim2_place_texts relies on
// it when it takes c[0] as the left edge and c[5] as the top.
void log_box(const char *title, const double c[8])
{
    progress_debug("%s", title);
    progress_debug(" (%f %f)                         (%f %f)\n", c[4], c[5], c[6], c[7]);
    progress_debug("     +-------------------------+\n");
    progress_debug("     |                         |\n");
    progress_debug("     +-------------------------+\n");
    progress_debug(" (%f %f)                         (%f %f)\n", c[0], c[1], c[2], c[3]);
}

// Lists the line graphics of one graphics type, last first.
int list_lines(const dimension2 *record, int type, int step, int *count, int **index, const char *what)
{
    *count = 0;
    *index = nullptr;
    // A record without graphics is an error (-1), whereas graphics without a matching line are a
    // normal 0. In both cases the outs were already cleared, so the caller can free or test them.
    if (!record || record->ngraphics <= 0 || !record->graphics) {
        progress_error("ERROR: Can't reorient dim2 graphics - ngraphics = 0\n");
        return -1;
    }
    int room = 0, n = 0;
    int *list = nullptr;
    // Walking backwards gives the indexes in falling order, which the functions that later shift
    // these lines receive as they are.
    for (int g = record->ngraphics - 1; g >= 0; g--) {
        const dim2_graphics *item = record->graphics[g];
        if (!item || item->sub_type != DIM2_LINE || item->type != type)
            continue;
        // Grows while one slot is still free, so the list has a spare place at its end. With a
        // step of 6 the first room is 6, and it becomes 12 before the sixth index is stored.
        if (n >= room - 1) {
            int *grown = static_cast<int *>(std::realloc(list, sizeof(int) * (size_t)(room + step)));
            if (!grown) {
                // When realloc fails the old block is still valid, so it is released here; the
                // caller sees a null list and a count of 0.
                progress_error(room ? "ERROR - realloc fail (%s)\n" : "ERROR - malloc fail (%s)\n", what);
                std::free(list);
                return -1;
            }
            list = grown;
            room += step;
        }
        list[n++] = g;
    }
    if (n == 0) {
        std::free(list);
        return 0;
    }
    *count = n;
    *index = list;
    return 1;
}

// Clears pointer and count after freeing, so it may be called again: before a second check of the
// views, at the end of the re-orientation and when the whole state is freed.
void release_views(dim2_reorient *ro)
{
    std::free(ro->views);
    ro->views = nullptr;
    ro->nviews = 0;
}

// The annotation does not hold the nine values itself: it names a matrix object, and that object
// is then asked for them. The order of the last two calls is therefore fixed. The statuses are not
// passed on to the caller.
void read_annotation_matrix(tag_t tag, double origin[3], tag_t *object, double M[9])
{
    UF_DRF_ask_origin(tag, origin);
    UF_CSYS_ask_matrix_of_object(tag, object);
    UF_CSYS_ask_matrix_values(*object, M);
}

void log_annotation_matrix(tag_t tag, const double M[9], const double Mt[9])
{
    progress_debug("INFO : ann (tag %d) matrix :\n", (int)tag);
    for (int r = 0; r < 3; r++)
        progress_debug("%f %f %f\n", M[3 * r], M[3 * r + 1], M[3 * r + 2]);
    double z = 0, zt = 0, e[3] = {0, 0, 0}, et[3] = {0, 0, 0};
    util_matrix_z_rotation_angle(M, &z);
    util_matrix_z_rotation_angle(Mt, &zt);
    progress_debug("INFO : Annot matrix rot angle = %f\n", z);
    progress_debug("INFO : Annot (inv) matrix rot angle = %f\n", zt);
    util_matrix_to_euler_angles(M, e);
    util_matrix_to_euler_angles(Mt, et);
    progress_debug("INFO : Annot matrix rot angles = %f %f %f\n", e[0], e[1], e[2]);
    progress_debug("INFO : Annot matrix (inv) rot angles = %f %f %f\n", et[0], et[1], et[2]);
}

// Logged only: where the annotation the dimension is aligned to lies. The
// aligned annotation is read by a nested stroke read, so this runs only
// when the trace is wanted.
void log_aligned_origin(tag_t tag)
{
    tag_t other = NULL_TAG;
    int position = 0;
    double c[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // A dimension aligned to nothing is the ordinary case and leaves without a message.
    if (check_pmi_aligned_origin(tag, &other, &position, c) != 0 || other == NULL_TAG)
        return;
    progress_debug("INFO : PMI tag %d is positioned ", (int)tag);
    progress_debug(position == 1 ? "above " : "below ");
    progress_debug(" Assoc PMI tag %d, with dim_extents :-\n", (int)other);
    log_box(" Dim_extents\n", c);
}

// The angle is in radians, as it also goes into sin, and its sign does not matter. The decision to
// turn the text uses a limit of 0.001, the box corrections 0.01, so an angle of 0.005 turns the
// text without the turned-text shifts of the corner.
bool big_base_angle(double base_angle, double limit)
{
    return std::fabs(base_angle) > limit;
}

}  // namespace

// Accepts a null address or an empty one and clears the pointer, so a repeated call does nothing.
// The lists come from malloc or realloc and need free, while the struct comes from new and needs
// delete.
void free_dim2_reorient(dim2_reorient **address)
{
    if (!address || !*address)
        return;
    dim2_reorient *ro = *address;
    release_views(ro);
    std::free(ro->dual);
    std::free(ro->basic);
    // The matrix is an object in the NX part, made by reorient_try_view_matrix and owned by this
    // state. Nothing here gives the annotation its own matrix back.
    if (ro->view_matrix != NULL_TAG)
        check_uf_status("UF_OBJ_delete_object (view matrix)", UF_OBJ_delete_object(ro->view_matrix));
    delete ro;
    *address = nullptr;
}

// Decides which view the dimension follows and returns how many were flipped, 0 meaning leave it
// alone. Flipped, iso, flipped gives 2 with first_view 0, and the third view is changed to iso.
// Flipped and ok gives 0 with first_view -1, and the flipped view is changed to iso.
int dim2_tally_flipped_views(tag_t tag, PMI_view_struct *views, int nviews, int *first_view)
{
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
    *first_view = -1;
    // One view that agrees with the annotation is enough to keep its orientation, since turning it
    // would spoil that view. The flipped marks are then withdrawn so that later readers of the
    // list do not act on them.
    if (flipped == 0 || ok > 0) {
        for (int i = 0; i < nviews; i++)
            if (views[i].orient_status == PMI_VIEW_FLIPPED)
                views[i].orient_status = PMI_VIEW_ISO;
        return 0;
    }
    int counted = 0;
    for (int i = 0; i < nviews; i++) {
        if (views[i].orient_status != PMI_VIEW_FLIPPED)
            continue;
        // Just the first flipped view keeps its mark; `counted` still goes up for the others, so
        // the result is the number found, not the number left marked.
        if (counted > 0)
            views[i].orient_status = PMI_VIEW_ISO;
        else
            *first_view = i;
        progress_info("INFO : annotation orient differs in view (%d of %d) tag %d '%s' \n", i, nviews,
                      (int)views[i].view_tag, views[i].view_name);
        counted++;
    }
    (void)tag;
    return counted;
}

// Compares the axes row by row. The two flips are not tested alike: xflip is set by any difference
// above 0.001, yflip just by a half turn. A view turned half round about x gives angles 0, pi, pi
// and so yflip alone; a quarter turn in the plane gives xflip alone.
void dim2_view_flips(const double M[9], const double V[9], double a[3], int *xflip, int *yflip)
{
    for (int r = 0; r < 3; r++)
        a[r] = util_angle_between_vectors(M + 3 * r, V + 3 * r);
    *xflip = std::fabs(a[0]) > 0.001 ? 1 : 0;
    *yflip = std::fabs(a[1] - QX_PI) < 0.001 ? 1 : 0;
    // Without a y flip the angle is dropped, so that cos(a[1]) is 1 in dim2_view_box and the box
    // keeps its full height.
    if (!*yflip)
        a[1] = 0;
}

// Works in three frames: absolute, the annotation's (through M and back through Mt) and the view's
// (through V and back through Vt). P is the corner in the annotation's frame after the shifts
// below, C the corner in the view's frame. The extents are the box's upright bounds in the view.
void dim2_view_box(const dim2_view_box_input *in, double P[3], double C[3], double extents[8], double box_vec[3])
{
    const double h = in->text_height;
    // A copy, because the y flip below replaces the corner while the input stays constant.
    double corner[3] = {in->corner[0], in->corner[1], in->corner[2]};
    util_matrix3_times_vector(in->M, corner, P);
    progress_debug("INFO : Text box corner pt - (2D ann) (%f %f %f)\n", P[0], P[1], P[2]);
    const bool turned = big_base_angle(in->base_angle, 0.01) && in->text_orientation == 3;
    // Shifts in multiples of the text height. For a rotated text of height 3.5 the corner moves by
    // 7 in x and 3.5 in y; when the text is not rotated the shift follows the sine of the base
    // angle instead.
    if (in->xflip && turned) {
        if (in->text_rotated) {
            P[0] += 2 * h;
            P[1] += h;
        } else {
            P[1] += 2 * h * std::sin(in->base_angle);
            P[0] -= 2 * h * std::sin(in->base_angle);
        }
        progress_debug("INFO : Text box corner pt (xflip) - (2D ann) (%f %f %f)\n", P[0], P[1], P[2]);
    }
    // The shift depends on the texts: with a type 2 text it is 3.5 heights down, whatever the
    // angle. Without one it is one height down for level text, while turned text has its own two
    // cases.
    if (in->yflip) {
        if (!in->has_type2) {
            if (turned) {
                if (in->text_rotated) {
                    P[1] -= 5.5 * h;
                    P[0] -= 4 * h;
                } else {
                    P[1] += 2 * h * std::sin(in->base_angle);
                }
            } else {
                P[1] -= h;
            }
        } else {
            P[1] -= 3.5 * h;
        }
        progress_debug("INFO : Text box corner pt (yflip) - (2D ann) (%f %f %f)\n", P[0], P[1], P[2]);
        // Takes the shifted point back to absolute space so that C below follows it. This happens
        // for a y flip only; an x shift by itself moves P and the box but not C.
        util_matrix3_times_vector(in->Mt, P, corner);
        progress_debug("INFO : Text box corner pt - (Abs - after y_adj) (%f %f %f)\n", corner[0], corner[1], corner[2]);
    }
    util_matrix3_times_vector(in->V, corner, C);
    const double s = in->yflip && in->text_rotated && in->text_orientation == 3 ? 1.0 : -1.0;
    const double vec[3] = {in->length * std::cos(in->a[0]), in->height * s * std::cos(in->a[1]), in->origin_z};
    progress_debug("INFO : vec = %f %f %f\n", vec[0], vec[1], vec[2]);
    progress_debug("INFO : Text box corner pt - (2D ann) (%f %f %f)\n", P[0], P[1], P[2]);
    progress_debug("INFO : Text box corner pt - (2D view) (%f %f %f)\n", C[0], C[1], C[2]);
    double c[8];
    // For opposed x axes the cosine is -1, so subtracting the negative length still goes right:
    // P[0] = 5 with length 20 gives 25. With a y flip `low` lies above P: P[1] = 10 and height 4
    // give 14 instead of 6, which the view then turns over.
    const double right = in->xflip ? P[0] - vec[0] : P[0] + vec[0];
    const double low = in->yflip ? P[1] + std::fabs(vec[1]) : P[1] - std::fabs(vec[1]);
    c[4] = P[0];  // upper left
    c[5] = P[1];
    c[6] = right;  // upper right
    c[7] = P[1];
    c[0] = P[0];  // lower left
    c[1] = low;
    c[2] = right;  // lower right
    c[3] = low;
    log_box(" Dim_extents (vec applied)\n", c);
    // The start values assume view coordinates within 1e10 either way. The bounds have to be found
    // afresh, because after a flip or a turn the corner called lower left need not be the lowest
    // or leftmost one in the view.
    double xmin = 1e10, ymin = 1e10, xmax = -1e10, ymax = -1e10;
    for (int k = 0; k < 4; k++) {
        // The four corners share the depth of P, so the box stays flat in the annotation's plane
        // before it is carried over.
        const double p[3] = {c[2 * k], c[2 * k + 1], P[2]};
        double abs[3], view[3];
        util_matrix3_times_vector(in->Mt, p, abs);
        progress_debug("INFO : Dim extents (vec applied ABS) = (%f %f %f)\n", abs[0], abs[1], abs[2]);
        util_matrix3_times_vector(in->V, abs, view);
        c[2 * k] = view[0];
        c[2 * k + 1] = view[1];
        xmin = std::min(xmin, view[0]);
        xmax = std::max(xmax, view[0]);
        ymin = std::min(ymin, view[1]);
        ymax = std::max(ymax, view[1]);
    }
    log_box(" Dim_extents (re-oriented in View Matrix)\n", c);
    const double e[8] = {xmin, ymin, xmax, ymin, xmin, ymax, xmax, ymax};
    std::memcpy(extents, e, sizeof e);
    log_box(" Dim_extents (re-ordered)\n", extents);
    // The step from the box's upper left to the corner C, flat in the view, then carried through M
    // and Vt. dim2_place_texts adds its z to the depth of the texts.
    const double b[3] = {C[0] - extents[4], C[1] - extents[5], 0};
    double mb[3];
    util_matrix3_times_vector(in->M, b, mb);
    util_matrix3_times_vector(in->Vt, mb, box_vec);
    progress_debug(" Box vec (orig) (%f %f %f) re-oriented to (%f %f %f)\n", b[0], b[1], b[2], box_vec[0], box_vec[1],
                   box_vec[2]);
    progress_debug(" Angle between vectors = %f\n", util_angle_between_vectors(b, box_vec));
}

// Returns 1 with a list, 0 for none, -1 for an error. The caller owns the list and frees it;
// whatever *index held before is overwritten without being freed, so it must not still own an
// earlier one.
int get_dim2_dual_bracket_lines(const dimension2 *record, int *count, int **index)
{
    return list_lines(record, DIM2_DUAL_BRACKET_GRAPHICS, 6, count, index, "dual bracket");
}

int get_dim2_basic_tol_lines(const dimension2 *record, int *count, int **index)
{
    return list_lines(record, DIM2_BASIC_TOL_GRAPHICS, 4, count, index, "basic tol");
}

// Keeps the pairs together: values 1, 3, 2 with indexes 0, 1, 2 become 3, 2, 1 with 1, 2, 0. Equal
// values keep their order, so texts of the same height stay in NX's sequence.
void sort_values_desc(double *values, int *index, int n)
{
    if (n < 2)
        return;
    std::vector<int> pos((size_t)n);
    for (int i = 0; i < n; i++)
        pos[(size_t)i] = i;
    std::stable_sort(pos.begin(), pos.end(), [values](int a, int b) { return values[a] > values[b]; });
    // Built apart and copied back at the end, since both arrays are still being read through
    // `pos`.
    std::vector<double> v((size_t)n);
    std::vector<int> x((size_t)n);
    for (int i = 0; i < n; i++) {
        v[(size_t)i] = values[pos[(size_t)i]];
        x[(size_t)i] = index[pos[(size_t)i]];
    }
    std::copy(v.begin(), v.end(), values);
    std::copy(x.begin(), x.end(), index);
}

// An estimate from the first line alone: number of bytes times height times aspect ratio. "12.50"
// at height 3 and ratio 0.8 counts as 12. Control characters in the string count like visible
// ones, and an empty text gives 0.
double dim2_text_length(const UF_DRF_draft_aid_text_info_t *text)
{
    if (!text || text->num_lines <= 0 || !text->text || !text->text[0])
        return 0;
    return (double)std::strlen(text->text[0]) * text->height * text->aspect_ratio;
}

// Records the layout as indexes and numbers without holding on to the texts, so they can be freed
// afterwards. dim2_place_texts applies it later to a fresh reading, which must have the same texts
// in the same order.
void dim2_analyse_texts(const UF_DRF_draft_aid_text_info_t *texts, int n, double h, const double corner[3],
                        dim2_text_layout *L)
{
    *L = dim2_text_layout();
    L->n = n;
    if (n <= 0)
        return;
    const size_t N = (size_t)n;
    L->x_order.resize(N);
    L->y_order.resize(N);
    L->row_partner.assign(N, -1);
    L->line_num.assign(N, 1);
    L->x_offset.resize(N);
    std::vector<double> y(N);
    for (int i = 0; i < n; i++) {
        L->x_order[(size_t)i] = i;
        L->y_order[(size_t)i] = i;
        y[(size_t)i] = texts[i].origin[1];
        L->x_offset[(size_t)i] = std::fabs(texts[i].origin[0] - corner[0]);
    }
    // Sorts `y` along with the order, so from here on y[i] belongs to the i-th text from the top
    // and no longer to text i.
    sort_values_desc(y.data(), L->y_order.data(), n);
    progress_debug("Y-coord order :\n");
    for (int i = 0; i < n; i++)
        progress_debug("%d ", L->y_order[(size_t)i]);
    progress_debug("\n");

    // Rows: texts whose y lies within half a text height of the row's top
    // text. x_order starts as the identity, so a row's positions are its
    // texts' indexes; they are given to its texts in ascending x.
    for (int i = 0; i < n;) {
        int j = i + 1;
        const double top = y[(size_t)i];
        // Measures from the row's top text, not from the neighbour, so a row cannot creep
        // downwards. At height 4 the values 10, 8.5 and 7.5 give one row of two, since 2.5 is not
        // below 2, and the third text starts its own.
        while (j < n && top - y[(size_t)j] < h / 2)
            j++;
        if (j - i > 1) {
            // If texts 0 and 2 share a row and text 2 is further left, the positions are 0, 2 and
            // the members 2, 0, so x_order becomes 2, 1, 0. Text 1, outside the row, keeps its
            // place.
            std::vector<int> members(L->y_order.begin() + i, L->y_order.begin() + j);
            std::vector<int> positions = members;
            std::sort(positions.begin(), positions.end());
            std::stable_sort(members.begin(), members.end(),
                             [texts](int a, int b) { return texts[a].origin[0] < texts[b].origin[0]; });
            const int k = j - i;
            int k2 = 0, k3 = 0;
            for (int t : members) {
                k2 += texts[t].text_type == 2;
                k3 += texts[t].text_type == 3;
            }
            // Counts the pairs in the row that hold at least one text of the type: all pairs less
            // those without it. Three texts with one of type 2 give 3 - 1 = 2.
            L->rows_type2 += k * (k - 1) / 2 - (k - k2) * (k - k2 - 1) / 2;
            L->rows_type3 += k * (k - 1) / 2 - (k - k3) * (k - k3 - 1) / 2;
            bool moved = false;
            for (size_t m = 0; m < members.size(); m++) {
                moved |= L->x_order[(size_t)positions[m]] != members[m];
                L->x_order[(size_t)positions[m]] = members[m];
                // The row is known by its lowest text index, which the text with that index gets
                // too. What placement tests is just whether it differs from -1.
                L->row_partner[(size_t)members[m]] = positions[0];
            }
            if (moved)
                progress_debug("INFO : Re-ordering text in x-order\n");
        }
        i = j;
    }

    // Lines down the y order.
    for (int i = 0; i + 1 < n; i++) {
        const int a = L->y_order[(size_t)i], b = L->y_order[(size_t)i + 1];
        // Lines need a gap of more than a full height, rows one of less than half. At height 4 two
        // texts 3 apart are therefore on one line without forming a row.
        if (texts[a].origin[1] - texts[b].origin[1] > h) {
            // Counts the line breaks that touch a type 2 text, above or below; together with the
            // rows this tells dim2_place_texts whether the dual brackets must move.
            if (texts[a].text_type == 2 || texts[b].text_type == 2)
                L->gaps_type2++;
            L->nlines++;
            L->line_num[(size_t)b] = L->nlines;
            progress_debug("INFO : Assigning line num in y-order\n");
        } else {
            L->line_num[(size_t)a] = L->line_num[(size_t)b] = L->nlines;
        }
    }
    progress_debug("Text index x-coord order = \n");
    for (int i = 0; i < n; i++)
        progress_debug("%d ", L->x_order[(size_t)i]);
    progress_debug("\n");
    for (int i = 0; i < n; i++)
        progress_debug("%d ", L->row_partner[(size_t)i]);
    progress_debug("\nText x-offset from  box edge = \n");
    for (int i = 0; i < n; i++)
        progress_debug("%f ", L->x_offset[(size_t)i]);
    progress_debug("\nLine num (nlines= %d) y-coord order = \n", L->nlines);
    for (int i = 0; i < n; i++)
        progress_debug("%d ", L->line_num[(size_t)i]);
    progress_debug("\n");

    // Notes one text for each role. When several share a type, the last in x order wins, and types
    // 6 and 7 share one slot.
    for (int p = 0; p < n; p++) {
        const int t = L->x_order[(size_t)p];
        switch (texts[t].text_type) {
        case 1:
            L->type1 = t;
            break;
        case 2:
            L->type2 = t;
            break;
        case 5:
            L->type5 = t;
            break;
        case 6:
        case 7:
            L->type67 = t;
            break;
        default:
            break;
        }
    }
}

// Rewrites the texts' origins in two passes: the first lays them out from the upper left of the
// extents, the second sets their heights anew relative to a reference text. The frame lines follow
// last, as they are moved by the final positions.
int dim2_place_texts(dim2_reorient *ro, dimension2 *record, UF_DRF_draft_aid_text_info_t *texts, int n, double h,
                     double depth)
{
    const dim2_text_layout &L = ro->layout;
    if (n <= 0)
        return 0;
    // The layout's arrays are as long as the text count at analysis, so another count would index
    // them wrongly. Nothing has been moved yet at this point.
    if (n != L.n) {
        progress_error("ERROR : Dimension texts changed from %d to %d while re-oriented - left in place\n", L.n, n);
        return -1;
    }
    const size_t N = (size_t)n;
    // The type 5 text is preferred as reference, then type 1. A single text, or texts without
    // either type, keep the heights of the first pass.
    const int ref = n > 1 ? (L.type5 >= 0 ? L.type5 : L.type1) : -1;
    // Filled from the origins as read, so this must come before the loop that overwrites them.
    std::vector<double> adj(N, 0.0);
    if (ref >= 0) {
        const double ref_y = texts[ref].origin[1];
        double basic = 0;
        // The room taken by a basic tolerance frame counts just when there is a type 6 or 7 text,
        // no type 2 text, and frame lines were found. A frame 8 high with text height 2.66 gives 8
        // - 2 = 6.
        if (L.type67 >= 0 && L.type2 < 0 && ro->basic_found) {
            double box[8];
            if (get_dim2_basic_tol_box(record, ro->nbasic, ro->basic, box) == 0) {
                const double lo = std::min(std::min(box[1], box[3]), std::min(box[5], box[7]));
                const double hi = std::max(std::max(box[1], box[3]), std::max(box[5], box[7]));
                basic = (hi - lo) - h / 1.33;
            }
        }
        const int ref_line = L.line_num[(size_t)ref];
        for (int i = 0; i < n; i++) {
            if (i == ref || L.line_num[(size_t)i] == ref_line)
                adj[(size_t)i] = ref_line > 1 ? basic : 0;
            else if (basic < 1e-4)
                adj[(size_t)i] = ref_y - texts[i].origin[1];
            else
                adj[(size_t)i] = ref_y + basic - texts[i].origin[1] - h;
        }
        progress_debug("INFO : Y adj = :-\n");
        for (int i = 0; i < n; i++)
            progress_debug("%f ", adj[(size_t)i]);
        progress_debug("\n");
    }
    progress_debug("INFO : Nun Text = %d\n", n);
    double row = 0;
    // Goes through the texts in reading order; `row` is the length already used up on the current
    // line, measured from the left edge of the extents.
    for (int p = 0; p < n; p++) {
        const int t = L.x_order[(size_t)p];
        UF_DRF_draft_aid_text_info_t &x = texts[t];
        const double len = dim2_text_length(&x);
        progress_debug("INFO : (Original) text %d (%d) '%s', org (%f %f %f), type = %d\n", p, t,
                       x.num_lines > 0 && x.text && x.text[0] ? x.text[0] : "", x.origin[0], x.origin[1], x.origin[2],
                       x.text_type);
        // Compares with the text placed just before, so a line starts wherever the line number
        // changes along the x order.
        const bool new_line =
            p > 0 && L.nlines > 1 && L.line_num[(size_t)L.x_order[(size_t)p - 1]] != L.line_num[(size_t)t];
        if (new_line)
            row = 0;
        // The distance from the box edge is applied to the first text of a line; those after it
        // are positioned by the running length alone.
        const double offset = p == 0 || new_line ? L.x_offset[(size_t)t] : 0;
        progress_debug("INFO : xoffset for text %d (%d) = %f (cum_text_len = %f)\n", p, t, offset, row);
        x.origin[0] = ro->dim_extents[0] + offset + row;
        // At height 2 a text of length 12 with offset 1 moves the next one to 12 + 0.6 + 1 = 13.6
        // from the edge. A text without a row partner adds nothing.
        if (L.row_partner[(size_t)t] != -1)
            row += len + 0.3 * h + offset;
        const int line = L.line_num[(size_t)t];
        x.origin[1] = ro->dim_extents[5] - (h * line + (line - 1) * h * 0.5);
        x.origin[2] = depth + ro->box_vec[2];
        progress_debug("INFO : (after) text %d (%d), org (%f %f %f)\n", p, t, x.origin[0], x.origin[1], x.origin[2]);
    }
    if (ref >= 0) {
        for (int i = 0; i < n; i++) {
            const int t = L.y_order[(size_t)i];
            const double before[3] = {texts[t].origin[0], texts[t].origin[1], texts[t].origin[2]};
            // Keeps the old vertical distance when no frame is involved. With the reference at 10
            // and another text at 4 the offset is 6, so a reference now at 50 puts that text at
            // 44. x and z stay as the first pass left them.
            texts[t].origin[1] = texts[ref].origin[1] - adj[(size_t)t];
            progress_debug("INFO : Orig (%f %f %f) => (after y_adj) text %d (%d), org (%f %f %f)\n", before[0],
                           before[1], before[2], i, t, texts[t].origin[0], texts[t].origin[1], texts[t].origin[2]);
        }
    }
    if (ro->basic_found && L.type67 >= 0) {
        const double width = ro->dim_extents[2] - ro->dim_extents[0];
        const double height = ro->dim_extents[5] - ro->dim_extents[1];
        shift_dim2_basic_tol_lines(record, texts, n, width, height, ro->nbasic, ro->basic);
    }
    // The brackets are moved only as a complete set of six lines, and only when a type 2 text
    // shares a row or borders on a line break.
    if ((L.rows_type2 > 0 || L.gaps_type2 > 0) && L.type2 >= 0 && ro->ndual == 6)
        shift_dim2_dual_bracket_lines(record, ro->xflip, ro->yflip, texts, L.type2, ro->ndual, ro->dual);
    return 0;
}

namespace {

// 2 to 5. The views that show the annotation, checked again with the
// annotation turned by its base angle when the text angle is used.
void reorient_check_views(dim2_stroke_state *state)
{
    const tag_t tag = state->tag;
    dim2_reorient *ro = state->reorient;
    progress_debug("INFO : checking PMI orient in view(s)\n");
    // When the check fails or finds no view, the status stays 0 and the caller drops the
    // re-orientation.
    if (check_pmi_orient_in_views(tag, state->M, &ro->views, &ro->nviews) == 0 && ro->nviews > 0)
        ro->orient_status_in_view = dim2_tally_flipped_views(tag, ro->views, ro->nviews, &ro->first_view);
    progress_debug("INFO : orient_status_in_view = %d\n", ro->orient_status_in_view);
    const bool use_angle = translator_options.use_pmi_text_angle != 0;
    // The second check is worthwhile only when the first found a flipped view and the text really
    // is drawn at an angle; otherwise the first result stands.
    if (ro->orient_status_in_view == 0 || !big_base_angle(state->base_angle, 0.001) || !use_angle)
        return;
    progress_debug("INFO : Re-checking PMI orient in view(s) for base_angle %f\n", state->base_angle);
    // The second check fills the same pointer, so the first list has to be freed and the results
    // reset beforehand.
    release_views(ro);
    ro->orient_status_in_view = 0;
    ro->first_view = -1;
    if (check_pmi_orient_in_views2(tag, state->M, &ro->views, &ro->nviews, state->base_angle) == 0)
        for (int i = 0; i < ro->nviews; i++) {
            // Unlike the tally after the first check, a view that agrees does not cancel the
            // flipped ones here, and the views keep their marks. The test before the increment
            // below catches the first flipped view.
            if (ro->views[i].orient_status != PMI_VIEW_FLIPPED)
                continue;
            progress_info("INFO : annotation orient differs in view (%d of %d) tag %d '%s' \n", i, ro->nviews,
                          (int)ro->views[i].view_tag, ro->views[i].view_name);
            if (ro->orient_status_in_view++ == 0)
                ro->first_view = i;
        }
}

// 6. The dimension is re-oriented (its text turned with a base angle) and
// its texts' layout analysed: 0, or 1 when its texts cannot be read.
int reorient_analyse_texts(dim2_stroke_state *state)
{
    const tag_t tag = state->tag;
    dim2_reorient *ro = state->reorient;
    if (ro->orient_status_in_view > 1) {
        progress_debug("INFO : PMI orient does not match view orient\n");
        progress_debug("        but PMI is displayed in %d views [NOT YET FULLY SUPPORTED]\n", ro->nviews);
        progress_debug("  -- The PMI will be reoriented to that of the FIRST view only\n");
    }
    // Set before the texts are read, so it also holds when the reading fails and the result is 1.
    state->reoriented = 1;
    if (big_base_angle(state->base_angle, 0.001) && translator_options.use_pmi_text_angle != 0)
        state->text_rotated = 1;
    int n = 0;
    UF_DRF_draft_aid_text_info_t *texts = nullptr;
    if (check_uf_status("calling UF_DRF_ask_draft_aid_text_info", UF_DRF_ask_draft_aid_text_info(tag, &n, &texts)) !=
        0) {
        progress_error("Error - Unable to read text info from dim (tag %d, subtype %d) for rendering\n", (int)tag,
                       state->subtype);
        return 1;
    }
    double corner0[3] = {0, 0, 0}, length0 = 0, height0 = 0, P0[3] = {0, 0, 0};
    // If the text box cannot be had, P0 stays at zero and the x offsets are measured from there.
    if (UF_DRF_ask_annotation_text_box(tag, corner0, &length0, &height0) == 0)
        util_matrix3_times_vector(state->M, corner0, P0);
    for (int i = 0; i < n; i++) {
        double abs[3];
        util_matrix3_times_vector(ro->Mt, texts[i].origin, abs);
        progress_debug("INFO : (Original orient) text %d '%s', org (%f %f %f), type = %d\n", i,
                       texts[i].num_lines > 0 && texts[i].text && texts[i].text[0] ? texts[i].text[0] : "",
                       texts[i].origin[0], texts[i].origin[1], texts[i].origin[2], texts[i].text_type);
        progress_debug("INFO : (Orig) text %d, orgAbs (%f %f %f)\n", i, abs[0], abs[1], abs[2]);
    }
    // A dimension without texts is not given up: the layout stays empty, the graphics are still
    // turned, and the placement later returns at once.
    if (n <= 0) {
        progress_error("Error - No text info read from dim (tag %d, subtype = %d) for rendering\n", (int)tag,
                       state->subtype);
        progress_info("please check output - continuing with graphic data (lines/arrows/etc)\n");
    } else {
        // Has to run while the annotation still has its own matrix, because the origins and P0 are
        // compared in that frame.
        dim2_analyse_texts(texts, n, state->text_height, P0, &ro->layout);
    }
    if (texts)
        UF_DRF_free_text(n, &texts);
    return 0;
}

// 7 and 8. Logged only: the aligned origin (only when wanted: it reads
// another annotation) and the work view.
void reorient_log_work_view(tag_t tag)
{
    if (qxl_debug_set)
        log_aligned_origin(tag);
    char work_name[UF_OBJ_NAME_BUFSIZE] = "";
    uc6448(work_name);
    progress_debug("INFO : Current work view = '%s'\n", work_name);
    tag_t work = NULL_TAG;
    check_uf_status("UF_VIEW_ask_tag_of_view_name for current work view",
                    UF_VIEW_ask_tag_of_view_name(work_name, &work));
    UF_VIEW_ask_work_view(&work);
}

// 9 and 10. The first flipped view's frame and the flips.
void reorient_take_view_frame(dim2_stroke_state *state)
{
    dim2_reorient *ro = state->reorient;
    // Valid because the caller goes on only when a flipped view was found, so first_view is a real
    // index. The matrix is copied, which lets the view list be freed before V is last used.
    std::memcpy(ro->V, &ro->views[ro->first_view].view_matrix[0][0], sizeof ro->V);
    transpose(ro->V, ro->Vt);
    log_matrix("vMatrix before normalise\n", ro->V);
    log_matrix("vMatrix after normalise\n", ro->V);
    dim2_view_flips(state->M, ro->V, ro->a, &ro->xflip, &ro->yflip);
    progress_debug("INFO : =====================================================\n");
    progress_debug("INFO : Ann-View Vector angle diff (X Y Z) = %f %f %f\n", ro->a[0], ro->a[1], ro->a[2]);
    progress_debug("INFO : =====================================================\n");
    progress_debug("INFO : xflip = %d, yflip = %d\n", ro->xflip, ro->yflip);
}

// 11 to 17. The text box in the view, stored as the entry's extents.
void reorient_view_box(dim2_stroke_state *state, double origin_z)
{
    dim2_reorient *ro = state->reorient;
    dim2_view_box_input in;
    std::memset(&in, 0, sizeof in);
    in.M = state->M;
    in.Mt = ro->Mt;
    in.V = ro->V;
    in.Vt = ro->Vt;
    // On failure the extents and box_vec keep their initial state and no attribute is written. The
    // failure is reported just at the debug level, but the return below does not depend on that.
    const int status = UF_DRF_ask_annotation_text_box(state->tag, in.corner, &in.length, &in.height);
    if (g_run_log.progress_debug_enabled)
        check_uf_status("calling UF_DRF_ask_annotation_text_box", status);
    if (status != 0)
        return;
    progress_debug("INFO : Text box corner pt - (orig) (%f %f %f), box_length = %f, box_height = %f\n", in.corner[0],
                   in.corner[1], in.corner[2], in.length, in.height);
    in.text_height = state->text_height;
    in.base_angle = state->base_angle;
    // MPI[9], where the value 3 together with a base angle selects the turned-text shifts in
    // dim2_view_box.
    in.text_orientation = drf_mpi(state->prefs, 9);
    in.text_rotated = state->text_rotated;
    in.xflip = ro->xflip;
    in.yflip = ro->yflip;
    std::memcpy(in.a, ro->a, sizeof in.a);
    // Relies on the layout, so the texts must have been analysed before this step.
    in.has_type2 = ro->layout.type2 >= 0;
    in.origin_z = origin_z;
    double P[3], C[3];
    dim2_view_box(&in, P, C, ro->dim_extents, ro->box_vec);
    put_dim_extents_attr(state->entries, state->entry, ro->dim_extents);
}

// 18 and 19. The switch to the view's matrix tried once, and the
// annotation's own matrix put back.
void reorient_try_view_matrix(dim2_stroke_state *state)
{
    const tag_t tag = state->tag;
    dim2_reorient *ro = state->reorient;
    tag_t view_matrix = NULL_TAG;
    if (check_uf_status("UF_CSYS_create_matrix", UF_CSYS_create_matrix(ro->V, &view_matrix)) != 0 ||
        view_matrix == NULL_TAG)
        return;
    // Kept at once, so that the matrix object is deleted with the state even when the trial below
    // fails.
    ro->view_matrix = view_matrix;
    int edit = UF_CSYS_edit_matrix_of_object(tag, view_matrix);
    if (g_run_log.progress_debug_enabled)
        check_uf_status("UF_CSYS_edit_matrix_of_object", edit);
    if (edit != 0)
        return;
    // Seeded with the identity, then read back from NX to log what the switch has done to the
    // annotation.
    double o[3] = {0, 0, 0}, N[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t now = NULL_TAG;
    read_annotation_matrix(tag, o, &now, N);
    progress_debug("INFO : Dim (Tag %d) re-oriented\n", (int)tag);
    progress_debug(" Org (%f %f %f)\nMatrix\n", o[0], o[1], o[2]);
    log_matrix("", N);
    // Later reads up to reorient_stroked_dimension_graphics see the annotation in its own
    // orientation again; that function makes the lasting switch.
    check_uf_status("UF_CSYS_edit_matrix_of_object", UF_CSYS_edit_matrix_of_object(tag, state->own_matrix));
}

}  // namespace

// The first of three steps, followed by reorient_stroked_dimension_graphics and
// place_reoriented_dimension_texts. A result of 0 covers both outcomes, and state->reorient tells
// them apart: null when the dimension stays as it is, set when it is turned. 1 means that the
// texts could not be read.
int reorient_stroked_dimension(dim2_stroke_state *state)
{
    const tag_t tag = state->tag;
    // Drops what an earlier run left in the state, including its matrix object in NX.
    free_dim2_reorient(&state->reorient);
    dim2_reorient *ro = new dim2_reorient();
    state->reorient = ro;

    // 1. The annotation's geometry read again.
    double origin[3] = {0, 0, 0};
    tag_t object = NULL_TAG;
    read_annotation_matrix(tag, origin, &object, state->M);
    transpose(state->M, ro->Mt);
    log_annotation_matrix(tag, state->M, ro->Mt);

    reorient_check_views(state);
    // 6. An annotation no view sees flipped stays as it is.
    if (ro->orient_status_in_view == 0) {
        // The cleared pointer is the signal on which the two later steps return without doing
        // anything.
        free_dim2_reorient(&state->reorient);
        return 0;
    }
    if (reorient_analyse_texts(state) != 0)
        return 1;
    reorient_log_work_view(tag);
    // The order matters: the frame needs the flipped view, the box needs the frame and the text
    // layout, and the trial switch needs V.
    reorient_take_view_frame(state);
    reorient_view_box(state, origin[2]);
    reorient_try_view_matrix(state);

    // 20.
    release_views(ro);
    return 0;
}

// Must run between the other two steps: it sets on_view, the lists of frame lines and the new text
// block whose z the placement takes as depth.
int reorient_stroked_dimension_graphics(dim2_stroke_state *state)
{
    dim2_reorient *ro = state->reorient;
    dimension2 *d = state->record;
    if (!ro || !d)
        return 0;
    // 21. Lines, arcs and arrows into the view.
    if (state->first_stroke > 0)
        reorient_dim2_graphics(d, 0, state->first_stroke, ro->Mt, ro->V);
    // 22. The annotation's matrix the view's until the read ends.
    if (ro->view_matrix != NULL_TAG)
        ro->on_view = check_uf_status("UF_CSYS_edit_matrix_of_object",
                                      UF_CSYS_edit_matrix_of_object(state->tag, ro->view_matrix)) == 0;
    // 23. The first text block again, in the view's orientation.
    for (int i = 0; i < d->ntext; i++)
        free_dim2_text(&d->text[i]);
    // The blocks are freed one by one above and the array here; the count must go back to 0 before
    // the text is read again. That reading comes after the switch of matrix, so the new block
    // carries the view's orientation.
    std::free(d->text);
    d->text = nullptr;
    d->ntext = 0;
    dr_ug_dim2_origin((int)state->tag, d);
    // 24. The frame lines the placement moves.
    if (ro->xflip || ro->yflip) {
        // Without a flip the lists stay empty, and dim2_place_texts then leaves the frame lines
        // alone, as it asks for six bracket lines and a found frame.
        get_dim2_dual_bracket_lines(d, &ro->ndual, &ro->dual);
        ro->basic_found = get_dim2_basic_tol_lines(d, &ro->nbasic, &ro->basic) != 0;
    }
    return 0;
}

// Changes the caller's texts in place. `order`, when given, needs room for ntexts numbers and
// receives the text index for each place in reading order. When the placement fails, both are left
// as they were.
int place_reoriented_dimension_texts(dim2_stroke_state *state, UF_DRF_draft_aid_text_info_t *texts, int ntexts,
                                     int *order)
{
    dim2_reorient *ro = state->reorient;
    if (!ro || !state->record)
        return 0;
    // The depth comes from the first text block, or is 0 when the record has none.
    double depth = 0;
    if (state->record->ntext > 0 && state->record->text && state->record->text[0])
        depth = state->record->text[0]->origin[2];
    const int status = dim2_place_texts(ro, state->record, texts, ntexts, state->text_height, depth);
    if (status == 0 && order)
        for (int p = 0; p < ntexts; p++)
            order[p] = ro->layout.x_order[(size_t)p];
    // The texts are placed in the view's frame; NX renders a text entry
    // from its origin in model space, which the view's frame, now the
    // annotation's, takes back to the placed point.
    if (status == 0 && ro->on_view)
        for (int i = 0; i < ntexts; i++) {
            // The product is built apart and copied back, so the origin is not overwritten while
            // it is being read.
            double q[3];
            util_matrix3_times_vector(ro->Vt, texts[i].origin, q);
            std::memcpy(texts[i].origin, q, sizeof q);
        }
    return status;
}

// Adds the annotation's line components that leave its plane, each as an entry of its own linked
// to the record by a graphic. *index is the last entry in use and moves on by one for every line
// kept; the caller must provide the room, which is not checked here.
int check_annotation_component_data(tag_t tag, dimension2 *record, int entry, gco_data *entries, int *index)
{
    // The plane and the colour both come from the first text block and its first sub-text, so
    // without them there is nothing to compare the lines with.
    if (!record || record->ntext <= 0 || !record->text || !record->text[0] || record->text[0]->nstxt <= 0 ||
        !record->text[0]->stxt || !record->text[0]->stxt[0])
        return -1;
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin check_annotation_component_data\n");
    const Gco_char_block2 *block = record->text[0];
    const int colour = block->stxt[0]->params.colour;
    const double *O = &block->orient[0][0];
    double P0[3];
    // P0 is a point of the text's plane, and the third column of the orientation is the plane's
    // normal.
    util_matrix3_times_vector(O, block->origin, P0);
    const double N[3] = {block->orient[0][2], block->orient[1][2], block->orient[2][2]};
    const int s = *index;
    int result = 0;
    bool walked = false;
    try {
        const nx_open::pmi_component_data data = nx_open::pmi_create_component_data(tag);
        for (size_t c = 0; c < data.lines.size(); c++) {
            const nx_open::pmi_line_component &line = data.lines[c];
            progress_debug("INFO : LineComp %d start (%f %f %f) End (%f %f %f)\n", (int)c, line.start[0], line.start[1],
                           line.start[2], line.end[0], line.end[1], line.end[2]);
            double X[3], d = 0;
            // Goes from the point along the normal to the plane, so the distance to X is the
            // point's height above it. A line for which this cannot be worked out is skipped.
            result = util_intersect_line_plane(line.start, N, P0, N, X) == 0 ? 0 : -1;
            if (result != 0)
                continue;
            util_calc_distance(line.start, X, &d);
            // Up to 0.1 counts as lying in the plane. A start 0.05 off and an end 0.3 off still
            // make the line an outside one; if the start is already too far, the end is not
            // tested.
            bool outside = d > 0.1;
            if (outside) {
                progress_debug("INFO : LineComp Start point is not in plane of PMI\n");
            } else {
                result = util_intersect_line_plane(line.end, N, P0, N, X) == 0 ? 0 : -1;
                if (result != 0)
                    continue;
                util_calc_distance(line.end, X, &d);
                outside = d > 0.1;
                if (outside)
                    progress_debug("INFO : LineComp End point is not in plane of PMI\n");
            }
            if (!outside)
                continue;
            const int k = ++*index;
            string *str = nullptr;
            if (create_two_point_string(line.start, line.end, &str) != 0) {
                progress_error("Error creating line for dim2 lineComp %d\n", (int)c);
                // Gives the entry back, so that the entries added stay consecutive; the links made
                // below count on that.
                --*index;
                continue;
            }
            gco_data &e = entries[k];
            e.he_id = (int)tag;
            e.header = create_entity_header(HEADER_FIELDS, 3, 0, 'm', 'y', 'y', 'g');
            e.entity = str;
            add_colour_attribute(entries, k, 100, colour);
            result = convert_gco_curve_to_pcurve(entries, k);
        }
        // Reached only when all lines were gone through, so after an exception no graphics are
        // linked to the record.
        walked = true;
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thown in 'check_annotation_component_data' for tag %d Message : %s Code : %d\n",
                    (int)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for Annotation ComponentData PMI Tag %d\n", (int)tag);
    }
    if (walked && *index > s) {
        const int added = *index - s;
        // A negative result means that no room could be had, and the loop below then does nothing.
        const int first = reserve_dim2_graphics(record, added, "pcurve");
        for (int i = 0; first >= 0 && i < added; i++) {
            dim2_graphics *g = record->graphics[first + i];
            g->type = -1;
            g->sub_type = DIM2_PCURVE;
            // Graphic i points to entry s + 1 + i: with s = 10 and two lines added these are
            // entries 11 and 12.
            g->dim_graphics.dim_pcurve = s + 1 + i;
            set_dim2_style(g, colour, 1, 1, -1.0);
            if (entries[s + 1 + i].header)
                entries[s + 1 + i].header->usage = 'g';
        }
        entries[entry].entity = record;
    }
    if (translator_options.dev_debug)
        progress_debug("DEBG : End check_annotation_component_data [%d]\n", result);
    // `result` is overwritten line by line, so it tells how the last line examined went, not
    // whether all of them succeeded.
    return result;
}
