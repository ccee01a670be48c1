// Face services of the feature readers: the stored extents of a face or
// surface element, whether an edge lies on a surface, and the faces of a
// step's local solid.
#include "catia4_read/csg/face_services.h"

#include "catia4_read/csg/hist_tables.h"
#include "catia4_read/csg/relimited_edges.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"

#include <cmath>
#include <cstdlib>

namespace {
enum {
    READER_PLANE = 4,
    READER_SURFACE = 5,
    READER_FACE = 6,
    SUB_SURFACE_EXTENTS = 2,
    SUB_FACE_EXTENTS = 180,
    AT_EXTENTS = 8,
};

// The six model floats at body bytes 8 to 31 of the element's sub-record.
int read_extents(int element, int number, double extents[6])
{
    int length = 0, status = 0;
    unsigned char *b = read_cat_sub_record(cat_record_of(element), number, 1, &length, &status);
    if (!b)
        return status != 0 ? status : CAT_EA_NOT_FOUND;
    if (length < AT_EXTENTS + 24) {
        free(b);
        return CAT_EA_NOT_FOUND;
    }
    for (int k = 0; k < 6; ++k) {
        unsigned char wide[8];
        util_model_float_to_double(b + AT_EXTENTS + 4 * k, wide);
        extents[k] = util_read_model_double(wide);
    }
    free(b);
    return 0;
}

// The distance from X to its foot on the surface; false when there is none.
bool distance_to(const double X[3], gco_data *entries, int surface, double *out)
{
    double foot[9], uv[2] = {0, 0};
    if (project_point_to_gco_surface(X, entries, surface, 1e-9, 0, 1, foot, uv) != 0)
        return false;
    *out = std::sqrt((X[0] - foot[0]) * (X[0] - foot[0]) + (X[1] - foot[1]) * (X[1] - foot[1]) +
                     (X[2] - foot[2]) * (X[2] - foot[2]));
    return std::isfinite(*out);
}

bool on_surface(const double X[3], gco_data *entries, int surface, double tol)
{
    double d = 0;
    return distance_to(X, entries, surface, &d) && d <= tol;
}
}  // namespace

void get_face_extents_cat(int element, double extents[6], int *status)
{
    const int entry = element > 0 ? cat_entry_of_element(element) : -1;
    const int type = entry >= 0 ? get_cat_ent_type_at(entry) : 0;
    if (type == READER_PLANE) {
        *status = -1;
    } else if (type == READER_SURFACE) {
        *status = read_extents(element, SUB_SURFACE_EXTENTS, extents);
    } else if (type == READER_FACE) {
        *status = read_extents(element, SUB_FACE_EXTENTS, extents);
        if (*status == CAT_EA_NOT_FOUND) {
            int surface = 0, surface_type = 0, st = 0;
            get_cat_face_surface(0, element, &surface, &surface_type, &st);
            if (st == 0 && surface > 0 && surface != element)
                get_face_extents_cat(surface, extents, status);
        }
    }
}

int edge_lies_on_surface_gco(int edge_id, int surface_id, double tol, gco_data *entries)
{
    if (!entries || edge_id < 0 || !entries[edge_id].header || entries[edge_id].header->entity_type != EDGE ||
        !entries[edge_id].entity)
        return 0;
    const edge *e = static_cast<const edge *>(entries[edge_id].entity);
    for (int end = 0; end < 2; ++end) {
        const int v = e->vertid[end];
        if (v < 0 || !entries[v].header || entries[v].header->entity_type != VERTEX || !entries[v].entity)
            return 0;
        // A point that cannot be projected is not known to lie on it.
        if (!on_surface(static_cast<const vertex *>(entries[v].entity)->org, entries, surface_id, tol))
            return 0;
    }
    const double params[3] = {0.25, 0.5, 0.75};
    double P[9];
    if (eval_gco_curve(entries, e->curvid, 3, params, 1, P) != 0)
        return 0;
    for (int k = 0; k < 3; ++k)
        if (!on_surface(P + 3 * k, entries, surface_id, tol))
            return 0;
    return 1;
}

int *get_step_local_solid_faces(int kind, int *count)
{
    *count = 0;
    // For the current row the lookup answers the other operand's element
    // (the solid the feature read as this operand acts on); its out
    // parameter "other" is this operand's own.
    int self = 0, operation = 0, type = 0;
    const int other = get_cat_hist_elem(0, &self, &operation, &type);
    const int local = kind == 36 ? operation : other;
    if (local <= 0) {
        progress_error("ERROR  : Verify that solid is smart and updated\n");
        return nullptr;
    }
    int *faces = nullptr, *positions = nullptr, n = 0, status = 0;
    get_cat_local_solid_faces(local, 0, &faces, &n, &positions, &status);
    free(positions);
    for (int i = 0; i < n; ++i)
        faces[i] = cat_element_of_entry(faces[i]);
    *count = faces ? n : 0;
    return faces;
}
