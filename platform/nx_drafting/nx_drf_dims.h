// What an associative dimension of the stand-in measured. Private to
// platform/nx.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_DRF_DIMS_H
#define QX_PLATFORM_NX_DRAFTING_NX_DRF_DIMS_H

#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_obj.h"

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
    // Ordinates. An origin: its point is points[0], its name the value
    // text. A margin: its type, a point of its line (points[0], the offset
    // applied) and direction. An ordinate dimension: the measured point
    // (points[0]), its origin's point (points[1]) and, on a margin, the
    // margin's point and direction.
    int ord_quadrant = 0, ord_arrows = 0, ord_display = 0;
    std::string ord_name;
    tag_t ord_origin = NULL_TAG, ord_margin = NULL_TAG;
    int margin_type = 0;
    double margin_at[3] = {0, 0, 0};
    double margin_dir[2] = {0, 0};
    int text_flag = 0;
    bool on_drawing = false;  // made in the drawing display
};

// A body's kernel edge as a line (its ends, d[0..5]) or an arc (start and
// end angle, centre, radius; axes the rows X and Y of its plane), in part
// units (`unit` metres each), when every point checked along it lies on
// one (nx_drf_dim_edges.cpp). 0, NX_ERR_NOT_SUPPORTED for another curve,
// or the edge's status.
int edge_as_curve(int ps_edge, double unit, int *type, double d[6], double axes[6]);
// The tolerance lines a dimension's preferences give (nx_drf_dim_runs.cpp).
std::vector<std::string> dim_tolerance_lines(const DraftPrefs &prefs);
// The point an object structure names (an end of a point, line or arc, or
// an arc's centre): absolute, or on the drawing (a model object through
// its member view, whose drawing scale `scale` answers; 1 otherwise).
// 0 or an NX status.
int dim_point(const UF_DRF_object_t *given, bool on_drawing, double out[3], double *scale);
// Measures a dimension again from its objects when they are all alive and
// still measurable, and remakes its text and runs when anything changed.
void refresh_dim(tag_t dimension);
// The same for an origin or ordinate dimension, into `fresh`
// (nx_drf_ordinates.cpp). 0 or an NX status.
int refresh_ordinate(const Object *obj, DimData &fresh);
// The plane a dimension made now lies in: the rows of the WCS matrix, or
// the drawing's (identity) in the drawing display.
const double *dim_plane(const Part *p);
// Makes the drafting object of a measured dimension (type 26 unless told
// otherwise) with its text origin given as a note's. 0 or an NX status.
int make_dim_object(Part *p, const double origin[3], std::shared_ptr<DimData> dim, tag_t *out,
                    int type = UF_dimension_type);

// The coordinates of an absolute point in the plane of the rows of m.
void in_plane(const double *m, const double p[3], double out[2]);
// The "dim" value of a dimension's drf record, and back (throws on a value
// that breaks the rules; nx_drf_dim_file.cpp).
nlohmann::json dim_json(const Part *part, const DimData &dim);
std::shared_ptr<DimData> read_dim(const nlohmann::json &value, const Object *obj);

}  // namespace nx

#endif
