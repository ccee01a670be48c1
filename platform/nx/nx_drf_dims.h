// What an associative dimension of the stand-in measured. Private to
// platform/nx.
#ifndef QX_PLATFORM_NX_NX_DRF_DIMS_H
#define QX_PLATFORM_NX_NX_DRF_DIMS_H

#include "platform/nx/nx_drf.h"
#include "platform/nx/uf_drf_assoc.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace nx {

// Points are absolute. Linear dimensions: the two measured points (for a
// perpendicular one the foot on the line, then the point). Radial and arc
// length: the arc's centre, radius and its ends. Angular: the vertex and a
// point on each line away from it.
struct DimData {
    int kind = 0;  // the subtype
    int num_objects = 0;
    UF_DRF_object_t objects[2];
    double value = 0;  // part units, or degrees
    double points[2][3] = {{0, 0, 0}, {0, 0, 0}};
    double centre[3] = {0, 0, 0};
    double radius = 0;
    std::vector<std::string> appended[4];  // by site
};

// The coordinates of an absolute point in the plane of the rows of m.
void in_plane(const double *m, const double p[3], double out[2]);
// The "dim" value of a dimension's drf record, and back (throws on a value
// that breaks the rules; nx_drf_dim_file.cpp).
nlohmann::json dim_json(const Part *part, const DimData &dim);
std::shared_ptr<DimData> read_dim(const nlohmann::json &value, const Object *obj);

}  // namespace nx

#endif
