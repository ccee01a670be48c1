// nx_stroke --orient (nx_stroke_orient.h).
#include "tools/nx_stroke_orient.h"

#include "nx_read/stroking/pmi_orient.h"
#include "platform/nx_pmi/nx_open_pmi.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The annotation's matrix: rows X, Y and Z = X x Y of its plane.
void annotation_matrix(tag_t annotation, double A[9])
{
    double xform[9];
    nx_open::pmi_annotation_plane(annotation, xform);
    // The X axis is read from elements 3 to 5 of the plane array and the Y axis from 6 to 8;
    // elements 0 to 2 are not used here.
    const double *x = xform + 3, *y = xform + 6;
    for (int c = 0; c < 3; c++)
        A[c] = x[c], A[3 + c] = y[c];
    // Z is the cross product and is not normalised, so it has unit length only when X and Y are
    // perpendicular unit vectors: X (1, 0, 0) and Y (0, 1, 0) give Z (0, 0, 1).
    A[6] = x[1] * y[2] - x[2] * y[1];
    A[7] = x[2] * y[0] - x[0] * y[2];
    A[8] = x[0] * y[1] - x[1] * y[0];
}

const char *status_word(int status)
{
    // Any value other than flipped or ok reads as "iso", even one outside 0 to 2.
    return status == PMI_VIEW_FLIPPED ? "flipped" : status == PMI_VIEW_OK ? "ok" : "iso";
}

}  // namespace

int print_pmi_orientation(tag_t part)
{
    try {
        for (tag_t annotation : nx_open::pmi_all_display_instances(part)) {
            const nx_open::pmi_annotation_data data = nx_open::pmi_annotation(annotation);
            std::printf("annotation %d %s '%s'\n", (int)annotation, nx_open::pmi_class_name(data.cls),
                        data.texts.empty() ? "" : data.texts[0].c_str());
            double A[9];
            annotation_matrix(annotation, A);
            PMI_view_struct *views = nullptr;
            int n = 0;
            check_pmi_orient_in_views(annotation, A, &views, &n);
            int tally[3] = {0, 0, 0};
            for (int i = 0; i < n; i++) {
                const int s = views[i].orient_status;
                std::printf("  view '%s' status %d (%s)\n", views[i].view_name, s, status_word(s));
                // The status indexes the tally, so the range test keeps the write inside its three
                // slots. A status outside it is still listed above but counted nowhere, and the
                // three counts then add up to less than n.
                if (s >= 0 && s <= 2)
                    tally[s]++;
            }
            std::printf("  INFO : PMI in %d views (%d flipped, %d iso %d ok)\n", n, tally[PMI_VIEW_FLIPPED],
                        tally[PMI_VIEW_ISO], tally[PMI_VIEW_OK]);
            std::free(views);
        }
    } catch (const nx_open::exception &e) {
        // One NX exception ends the whole listing, not just the annotation at hand; what was
        // printed before it stands.
        std::fprintf(stderr, "nx_stroke: %s (%d)\n", e.message.c_str(), e.code);
        return 1;
    }
    return 0;
}
