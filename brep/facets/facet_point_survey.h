// The survey of the sample points that the surface check keeps on faces
// (FACET_POINT attributes): per solid, each face's surface kind and point
// count and, at the higher diagnostics level, how close its two nearest
// points lie, for the surface check summary of the entity listing.
#ifndef QX_BREP_FACETS_FACET_POINT_SURVEY_H
#define QX_BREP_FACETS_FACET_POINT_SURVEY_H

#include <cstdint>

struct gco_data;

struct surf_check_face {
    int32_t face_id;  // gco id
    int32_t face_he_id;
    char kind[8];  // surface kind text ("PSURF ", "CYL   ", ...)
    int32_t npts;  // FACET_POINTs found on the face
    double p1[3];  // the closest pair, when measured
    double p2[3];
    double min_dist;  // 1000000.0 until measured
};

struct surf_check_solid {
    int32_t solid_id;  // gco id
    int32_t solid_he_id;
    int32_t nfaces;
    double max_dist;   // set by the summary
    int32_t max_face;  // -1 until the summary sets it
    surf_check_face *faces;
};

// With surf_check on and surf_check_report 1 or more: one record for the
// face under its solid's record (appended when new) in *solids of *nsolids.
// 0; -1 when the face has no FACET_POINT (it is listed with 0 points), when
// the check or its diagnostics are off, or the entry is no face (nothing
// added then). Ids the face names outside the num_ents entries name no
// solid (-1) and no surface (an empty kind text).
int list_surface_types(gco_data *entries, int num_ents, int face_id, int *nsolids, surf_check_solid **solids);
// Releases the records that list_surface_types gathered.
void free_body_check_records(int nsolids, surf_check_solid *solids);

// The x, y, z of every FACET_POINT of the entry in a new array (free()).
// 0, or -1 with *npts 0 and no array when there is none.
int get_face_facet_points(gco_data *entries, int face_id, int *npts, double **points);
// The smallest distance between two of the count points (1000000.0 when
// fewer than two) and that pair (untouched when there is none). 0.
int find_min_point_distance(int count, const double *points, double *min_dist, double pair[6]);

// The surface kind text of an entity type: "" for a kind without one.
const char *surface_kind_text(int type);

#endif
