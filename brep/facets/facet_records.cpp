// Release of a solid's facetting records and a face's facet buffers, and
// the point store: allocation, release and added points.
#include "brep/facets/facet_records.h"

#include "frame/log/run_log.h"

#include <cstdlib>
#include <initializer_list>

// Releases facetting records and buffers, and runs a point store that grows on demand. Edges and
// faces are freed member by member before their arrays, a null array is skipped, and a face's grid
// is freed only when nuvals is positive. A store has to go through alloc_ogl_point_store first,
// which overwrites its fields without freeing anything; add_ogl_store_point then appends to it and
// free_ogl_point_store releases it.
void free_ogl_solid_records(ogl_face *faces, ogl_edge *edges, int nfaces, int nedges)
{
    if (edges)
        for (int i = 0; i < nedges; i++) {
            free(edges[i].t);
            free(edges[i].ipts);
            free(edges[i].uv);
        }
    if (faces)
        for (int i = 0; i < nfaces; i++) {
            free(faces[i].nedges);
            free(faces[i].edges);
            if (faces[i].nuvals > 0) {
                free(faces[i].uvals);
                free(faces[i].vvals);
            }
        }
    free(edges);
    free(faces);
}

// Hands status back unchanged, so a caller can clean up and return in one statement. Null buffers
// are fine, as free ignores them. The grid goes only when own_grid is 1; any other value leaves it
// with the face.
int free_face_facet_buffers(int status, int own_grid, ogl_face *face, void *b0, void *b1, void *b2, void *b3, void *b4,
                            void *b5, void *b6, void *b7, void *b8, void *b9)
{
    if (own_grid == 1 && face) {
        free(face->uvals);
        free(face->vvals);
        face->uvals = nullptr;
        face->vvals = nullptr;
    }
    for (void *b : {b0, b1, b2, b3, b4, b5, b6, b7, b8, b9})
        free(b);
    return status;
}

int alloc_ogl_point_store(ogl_point_store *store, int max_pts, int max_polys, int grow_step)
{
    store->npts = 0;
    store->npolys = 0;
    store->points = nullptr;
    store->polys = nullptr;
    store->max_pts = 0;
    store->max_polys = 0;
    store->grow_step = grow_step;
    if (max_pts < 0 || max_polys < 0)
        return -1;
    // Makes up to three attempts, each with 80 % of the previous sizes, rounded down: 1000 points
    // become 800, then 640. Callers must read the capacity from max_pts and max_polys, not from
    // what they asked for.
    for (int attempt = 0;; attempt++) {
        // At least one element is requested, since malloc(0) may return null and would look like a
        // failure.
        double *points = static_cast<double *>(malloc(size_t(max_pts > 0 ? max_pts : 1) * 3 * sizeof(double)));
        ogl_polygon *polys =
            static_cast<ogl_polygon *>(calloc(size_t(max_polys > 0 ? max_polys : 1), sizeof(ogl_polygon)));
        if (points && polys) {
            store->points = points;
            store->polys = polys;
            store->max_pts = max_pts;
            store->max_polys = max_polys;
            return 0;
        }
        // One of the two may have succeeded, so both are released before the smaller attempt.
        free(points);
        free(polys);
        if (attempt == 2) {
            progress_error("Memory unavailable for reduced number - terminating\n");
            return -1;
        }
        progress_error("Failure to allocate memory for points array\n");
        progress_error("Continuing with reduced points allocation");
        max_pts = int(max_pts * 0.8);
        max_polys = int(max_polys * 0.8);
    }
}

void free_ogl_point_store(ogl_point_store *store)
{
    if (store->polys)
        for (int i = 0; i < store->npolys; i++)
            free(store->polys[i].loops);
    free(store->points);
    free(store->polys);
    store->points = nullptr;
    store->polys = nullptr;
    store->npts = 0;
    store->npolys = 0;
}

// Returns the index of the new point, or -1 with the store unchanged. Keep indices rather than
// pointers into points, because growing may move the array; for the same reason xyz must not point
// into the store.
int add_ogl_store_point(ogl_point_store *store, const double xyz[3])
{
    if (store->npts >= store->max_pts) {
        // A grow_step of zero or less still gives room for one more point. With 640 points in 640
        // places and a step of 100, the room becomes 740.
        const int step = store->grow_step > 0 ? store->grow_step : 1;
        const int room = store->max_pts + step;
        double *grown = static_cast<double *>(realloc(store->points, size_t(room) * 3 * sizeof(double)));
        if (!grown)
            return -1;
        store->points = grown;
        store->max_pts = room;
    }
    double *p = store->points + 3 * size_t(store->npts);
    p[0] = xyz[0];
    p[1] = xyz[1];
    p[2] = xyz[2];
    return store->npts++;
}
