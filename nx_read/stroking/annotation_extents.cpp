// The text box of an NX annotation as corners in its record's annotation
// frame (annotation_box.h, and get_annotation_extenst of
// nx_read/core/annotation_extents.h).
#include "nx_read/core/annotation_extents.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/annotation_box.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <cmath>

namespace {

// Below this a box side is taken for one NX did not measure.
const double kEmptySide = 1e-5;

// Null covers a missing record, an empty block list and a null first block, so callers need a
// single test.
const Gco_char_block2 *first_text(const dimension2 *d)
{
    return d && d->ntext > 0 && d->text ? d->text[0] : nullptr;
}

}  // namespace

int annotation_box_corners(const dimension2 *dim2, const double upper_left[3], double length, double height,
                           double corners[8])
{
    const Gco_char_block2 *T = first_text(dim2);
    if (!T)
        return -1;
    // Without graphics a zero side is not replaced, and the corners then fall together along that
    // side.
    if (dim2->ngraphics > 0 && (std::fabs(length) < kEmptySide || std::fabs(height) < kEmptySide)) {
        const dim2_subtext *S = T->nstxt > 0 && T->stxt ? T->stxt[0] : nullptr;
        if (!S)
            return -1;
        const int nchars = S->string ? S->string->nchars : 0;
        // Both sides are replaced even if only one was empty. Five characters of width 2 and
        // spacing 1.1 give length 11; height 3 with line spacing 1.5 gives 4.5. A missing string
        // counts as no characters and ends in -1.
        height = S->params.height * S->params.line_spacing;
        length = nchars * S->params.width * S->params.inter_char_spacing;
        if (std::fabs(length) < kEmptySide || std::fabs(height) < kEmptySide)
            return -1;
    }
    // The block's orient has the plane's axes as columns; its transpose
    // takes a model point into the plane.
    double to_plane[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            to_plane[3 * i + j] = T->orient[j][i];
    double u[3];
    // The point is only turned, with no origin subtracted, and its depth u[2] is not used.
    util_matrix3_times_vector(to_plane, upper_left, u);
    const double a = T->params.base_angle;
    const double along[2] = {length * std::cos(a), length * std::sin(a)};
    const double down[2] = {height * std::sin(a), -height * std::cos(a)};
    // The order is lower left, lower right, upper left, upper right as seen along the text. With
    // the upper-left corner at (1, 5), length 4, height 2 and angle 0 they are (1, 3), (5, 3), (1,
    // 5) and (5, 5).
    corners[0] = u[0] + down[0];
    corners[1] = u[1] + down[1];
    corners[2] = u[0] + down[0] + along[0];
    corners[3] = u[1] + down[1] + along[1];
    corners[4] = u[0];
    corners[5] = u[1];
    corners[6] = u[0] + along[0];
    corners[7] = u[1] + along[1];
    return 0;
}

int get_annotation_extenst(tag_t tag, const dimension2 *dim2, double corners[8])
{
    if (!first_text(dim2))
        return -1;
    double upper_left[3] = {0, 0, 0}, length = 0, height = 0;
    const int status = UF_DRF_ask_annotation_text_box(tag, upper_left, &length, &height);
    // The status is reported only in debug runs; otherwise a failed enquiry shows just as -1.
    if (qxl_debug_set)
        check_uf_status("calling UF_DRF_ask_annotation_text_box (get_annotation_extenst)", status);
    if (status != 0)
        return -1;
    progress_debug("INFO : text box origin (%f %f %f), box_height = %f, box_length = %f\n", upper_left[0],
                   upper_left[1], upper_left[2], height, length);
    return annotation_box_corners(dim2, upper_left, length, height, corners);
}
