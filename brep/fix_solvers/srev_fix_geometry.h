// Small steps the surface-of-revolution fixes share: the records they read
// and rewrite (a surface of revolution, a conic's world frame, an edge's
// curve replaced in its store entry), the marks an edge refit leaves on its
// vertices, the axis trace and the loop over the edges a face shares with
// its neighbour. For the sources of brep/fix only.
#ifndef QX_BREP_FIX_SOLVERS_SREV_FIX_GEOMETRY_H
#define QX_BREP_FIX_SOLVERS_SREV_FIX_GEOMETRY_H

#include "brep/fix_passes/plane_fix_geometry.h"
#include "brep/prep/fixer_tables.h"

#include <vector>

struct gco_block;
struct conic;
struct srevolution;
struct string;

// The SREVOLUTION record of entry id, or null.
srevolution *sfix_srev(gco_block *store, int id);

// The generator kind of the surface (2 conic, 3 string, 6 pcurve), 0 when
// it has none.
int sfix_generator_kind(const srevolution *s);

// The surface's evaluation cache dropped after its axis or generator moved.
void sfix_touched(srevolution *s);

// A conic's world centre and its frame's column j (0 x, 1 y, 2 normal).
void sfix_conic_centre(const conic *c, double C[3]);
void sfix_conic_column(const conic *c, int j, double out[3]);

// The conic's vertex and orientation rebuilt from the world centre C and
// the axes x and y (util_make_orthonormal_axes; x and y may be changed).
// 0, or -1 with the conic unchanged.
int sfix_place_conic(conic *c, const double C[3], double x[3], double y[3]);

// The curve entry of edge row e, or -1.
int sfix_edge_curve(gco_block *store, const edge_data &e);

// True when the edge's two ends are one vertex.
bool sfix_closed_edge(gco_block *store, const edge_data &e);

// The record of entry id freed and replaced by `record` of entity type
// `type` (same gco id).
void sfix_replace_curve(gco_block *store, int id, int type, void *record);

// A new record of entity type `type` freed (conic, string or pcurve).
void sfix_free_curve(int type, void **record);

// The record printed by its kind (conic, string, pcurve).
void sfix_print_curve(int type, const void *record);

// The binding an edge refit leaves on the vertex at end `end` (0 start,
// 1 end) of curve `curve`: a free vertex is bound once (ctype 1), a vertex
// bound once a second time (ctype 3); others keep their marks.
void sfix_mark_vertex(vertex_data &v, int curve, int end);

// The message of a failed refit or a missing edge on its channel.
void sfix_report(int channel, const char *format, int value);

// The two axis points as "x y z, x y z" (eight decimals).
void sfix_trace_axis(const string *axis);

// The edges of face `row` that it shares with surface `other`; when there
// is none, `location_msg` on `channel` (0 debug lines under the switch, 1
// progress_error, 2 debug lines always, 3 information lines, 4
// information lines under the switch).
std::vector<int> sfix_shared_edges(const face_data *faces, int row, const edge_data *edges, int surface, int other,
                                   const char *location_msg, int channel);

// refit(edge row) for each shared edge; a failure writes `refit_msg` with
// the edge's gco id on `channel` and the loop goes on. 0, or -1 when one
// failed.
template <typename Refit>
int sfix_refit_each(const std::vector<int> &shared, const edge_data *edges, Refit refit, const char *refit_msg,
                    int channel)
{
    int result = 0;
    for (int r : shared)
        if (refit(r) != 0) {
            sfix_report(channel, refit_msg, edges[r].id);
            result = -1;
        }
    return result;
}

// Both: -1 when there is no shared edge.
template <typename Refit>
int sfix_refit_shared_edges(const face_data *faces, int row, int surface, int other, const edge_data *edges,
                            Refit refit, const char *refit_msg, const char *location_msg, int channel)
{
    const std::vector<int> shared = sfix_shared_edges(faces, row, edges, surface, other, location_msg, channel);
    return shared.empty() ? -1 : sfix_refit_each(shared, edges, refit, refit_msg, channel);
}

#endif
