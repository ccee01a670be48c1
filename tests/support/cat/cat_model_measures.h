// Measures of the example models' solids, computed rather than typed in.
#ifndef QX_TESTS_SUPPORT_CAT_CAT_MODEL_MEASURES_H
#define QX_TESTS_SUPPORT_CAT_CAT_MODEL_MEASURES_H

// The measures of a cone about z (radius r0 at z = 0, r1 at z = height)
// cut to the square prism |x|, |y| <= half and to 0 <= z <= top (top at
// most height): its volume, its area and the height of its centroid
// (model units), integrated from its cross-sections.
void tmw_cone_box_measures(double r0, double r1, double height, double half, double top, double *volume, double *area,
                           double *centroid_z);

#endif
