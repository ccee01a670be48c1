// Vertices moved onto the planes of the planar faces that meet at them:
// onto one plane, the line of two or the corner of three.
#include "brep/facets/vertex_planes.h"

#include "brep/facets/facet_entries.h"
#include "brep/facets/facet_records.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"

#include <cmath>
#include <utility>

namespace {

// Most planes a vertex's table holds; further planes are left out (three
// are enough for a corner, and the merge of parallel ones needs no more).
const int kMaxVertexPlanes = 20;

// Divides the tolerances used below, so a result of 1000 turns 1.25e-4 into 1.25e-7. Read from the
// options at each call.
double unit_length()
{
    const double f = translator_options.units_factor;
    return effective_units_factor(f);
}

}  // namespace

// Gaussian elimination on a copy of the equations, then back substitution. x is written only on
// success, so a caller can leave on -1 with nothing changed.
int solve_planes_3x3(const double N1[3], const double N2[3], const double N3[3], double D1, double D2, double D3,
                     double x[3])
{
    double a[3][4] = {{N1[0], N1[1], N1[2], D1}, {N2[0], N2[1], N2[2], D2}, {N3[0], N3[1], N3[2], D3}};
    // First pivot: the largest x component, the later row on a tie.
    int p = 0;
    for (int r = 1; r < 3; r++)
        if (std::fabs(a[r][0]) >= std::fabs(a[p][0]))
            p = r;
    if (p != 0)
        std::swap(a[0], a[p]);
    if (std::fabs(a[0][0]) < 1e-6)
        return -1;
    for (int r = 1; r < 3; r++) {
        const double f = a[r][0] / a[0][0];
        for (int c = 0; c < 4; c++)
            a[r][c] -= f * a[0][c];
    }
    // The rows are swapped only when this pivot is too small, not to find the largest. If both are
    // too small the normals are dependent.
    if (std::fabs(a[1][1]) < 1e-6) {
        if (std::fabs(a[2][1]) > 1e-6)
            std::swap(a[1], a[2]);
        else
            return -1;
    }
    const double f = a[2][1] / a[1][1];
    for (int c = 1; c < 4; c++)
        a[2][c] -= f * a[1][c];
    if (std::fabs(a[2][2]) < 1e-6)
        return -1;
    x[2] = a[2][3] / a[2][2];
    x[1] = (a[1][3] - a[1][2] * x[2]) / a[1][1];
    x[0] = (a[0][3] - a[0][1] * x[1] - a[0][2] * x[2]) / a[0][0];
    return 0;
}

// Solves Ni . x = Di for the offset x from the planes and subtracts it: the distance to plane i
// then drops by exactly Di, which puts the vertex on that plane.
void fix_vertex_to_planes(double org[3], int nplanes, double *dists, double (*normals)[3])
{
    const bool diags = translator_options.soldiags == 1;
    // Parallel (or opposite) planes act as one at the mean of their distances.
    for (int i = 0; i < nplanes - 1; i++) {
        double lo = dists[i], hi = dists[i];
        for (int j = i + 1; j < nplanes;) {
            const double dot =
                normals[i][0] * normals[j][0] + normals[i][1] * normals[j][1] + normals[i][2] * normals[j][2];
            // Within 0.01 of 1 means normals up to about 8 degrees apart.
            if (std::fabs(std::fabs(dot) - 1.0) < 0.01) {
                lo = std::min(lo, dists[j]);
                hi = std::max(hi, dists[j]);
                for (int k = j; k < nplanes - 1; k++) {
                    dists[k] = dists[k + 1];
                    for (int c = 0; c < 3; c++)
                        normals[k][c] = normals[k + 1][c];
                }
                // The next plane has moved into slot j, so j stays.
                nplanes--;
            } else {
                j++;
            }
        }
        // The middle of the range, not the average of all: 0.001, 0.002 and 0.006 give 0.0035.
        dists[i] = (lo + hi) / 2.0;
        if (hi - lo > 5e-4 / unit_length()) {
            progress_warning("Warning - vertex at %f %f %f  incorrect for > 1 plane\n", org[0], org[1], org[2]);
            progress_warning("        dists %f %f\n", lo, hi);
        }
    }
    if (nplanes < 1)
        return;
    if (nplanes == 1) {
        for (int c = 0; c < 3; c++)
            org[c] -= dists[0] * normals[0][c];
        if (diags)
            progress_info("vertex fix 2 - dist %f vert %f %f %f\n", dists[0], org[0], org[1], org[2]);
        return;
    }
    double x[3];
    if (nplanes == 2) {
        // The third equation, the line's direction with distance 0, forbids a move along the line,
        // so the vertex goes to the line's nearest point.
        double N3[3];
        if (util_unit_cross_product(normals[0], normals[1], N3, 0.001) != 0)
            return;
        if (solve_planes_3x3(normals[0], normals[1], N3, dists[0], dists[1], 0.0, x) != 0)
            return;
        for (int c = 0; c < 3; c++)
            org[c] -= x[c];
        if (diags) {
            progress_info("vertex fix - 2 planes - dists %f, %f", dists[0], dists[1]);
            progress_info(" vert %f %f %f\n", org[0], org[1], org[2]);
        }
        return;
    }
    // Only the first three planes left by the merge are used. If their normals lie in one plane
    // the system is singular and the vertex stays.
    if (solve_planes_3x3(normals[0], normals[1], normals[2], dists[0], dists[1], dists[2], x) != 0)
        return;
    for (int c = 0; c < 3; c++)
        org[c] -= x[c];
    if (diags) {
        progress_info("vertex fix - 3 planes - dists %f, %f, %f", dists[0], dists[1], dists[2]);
        progress_info(" vert %f %f %f\n", org[0], org[1], org[2]);
    }
}

// Works vertex by vertex, so those moved before a -1 stay moved.
int fix_vertices_to_planes(gco_data *entries, const ogl_edge *edges, int nverts, ogl_vertex *vertices)
{
    const double threshold = 1.25e-4 / unit_length();
    for (int v = 0; v < nverts; v++) {
        ogl_vertex &vx = vertices[v];
        int ids[kMaxVertexPlanes];
        double dists[kMaxVertexPlanes], normals[kMaxVertexPlanes][3];
        int n = 0;
        for (int k = 0; k < vx.nedges; k++) {
            const int e = vx.edges[k];
            if (e < 0)
                return -1;
            for (int side = 0; side < 2; side++) {
                const face *f = facet_entry_record<face>(entries, edges[e].face_id[side], FACE);
                if (!f || facet_entry_type(entries, f->surfid) != PLANE)
                    continue;
                // Edges at the vertex can share a face, and faces can share a surface, so a plane
                // may be met repeatedly; it is entered once, by its surfid.
                bool seen = false;
                for (int i = 0; i < n && !seen; i++)
                    seen = ids[i] == f->surfid;
                if (seen || n == kMaxVertexPlanes)
                    continue;
                const plane *pl = static_cast<const plane *>(entries[f->surfid].entity);
                // The normal is built straight in slot n, which counts only after n++; the size
                // test above keeps n within the table.
                if (!pl || util_unit_cross_product(pl->uvec, pl->vvec, normals[n], 0.001) != 0) {
                    progress_error("Failure to evaluate plane data for vertex %f %f %f\n", vx.org[0], vx.org[1],
                                   vx.org[2]);
                    progress_error(" in plane %s %d\n", source_id_label, entries[f->surfid].he_id);
                    return -1;
                }
                ids[n] = f->surfid;
                // Positive on the side the normal points to: a plane at z 5 with normal (0, 0, 1)
                // and a vertex at z 5.002 give 0.002.
                dists[n] = (vx.org[0] - pl->org[0]) * normals[n][0] + (vx.org[1] - pl->org[1]) * normals[n][1] +
                           (vx.org[2] - pl->org[2]) * normals[n][2];
                n++;
            }
        }
        // One plane out of tolerance is enough, and then the whole table is passed on, so that
        // planes already met can also constrain the move.
        bool off = false;
        for (int i = 0; i < n; i++)
            off = off || std::fabs(dists[i]) > threshold;
        if (off)
            fix_vertex_to_planes(vx.org, n, dists, normals);
    }
    return 0;
}
