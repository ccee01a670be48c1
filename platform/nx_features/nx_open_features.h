// The object interface of the NX stand-in for datum features: what a
// datum-axis or datum-csys builder of the display part commits. Failures
// are thrown as nx_open::exception, as NX Open throws its own.
#ifndef QX_PLATFORM_NX_FEATURES_NX_OPEN_FEATURES_H
#define QX_PLATFORM_NX_FEATURES_NX_OPEN_FEATURES_H

#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_ugopen/uf_defs.h"

namespace nx_open {

// A datum-axis builder: its type, its point, its vector and the end
// distance along the vector. Type 7 (point and direction) is the only one
// served.
struct datum_axis_builder {
    int type = 0;
    double point[3] = {0, 0, 0};
    double vector[3] = {0, 0, 0};
    double end_distance = 0.0;
};

// A datum-csys builder: origin, the X, Y and Z rows of an orthonormal
// right-handed matrix, and the display scale.
struct datum_csys_builder {
    double origin[3] = {0, 0, 0};
    double x[3] = {1, 0, 0};
    double y[3] = {0, 1, 0};
    double z[3] = {0, 0, 1};
    double display_scale = 1.0;
};

// Commits a builder in the display part and gives the tag of the object
// made: a datum axis (UF_datum_axis_type) or a coordinate system. Throws
// nx_open::exception when there is no display part or NX refuses the data.
tag_t commit(const datum_axis_builder &builder);
tag_t commit(const datum_csys_builder &builder);

}  // namespace nx_open

#endif
