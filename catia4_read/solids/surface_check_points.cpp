#include "catia4_read/solids/surface_check_points.h"

#include "brep/facets/face_facets.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_facets.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/facet_attributes.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_degeneracy.h"
#include "geometry/entity_ops/surface_projection.h"
#include "platform/os/os_files.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>
#include <vector>

FILE *cat_surf_check_file = nullptr;

namespace {

// A failed open is reported once; the faces after it go without the file.
bool g_check_file_failed = false;

bool surf_check_debug(void)
{
    return getenv("QXL_DEBUG") != nullptr;
}

void open_check_file_once(void)
{
    const char *path = translator_options.surf_check_file;
    if (cat_surf_check_file || g_check_file_failed || !path || !*path)
        return;
    // Never written through a link left in the file's place.
    const int fd = os_open_write_no_follow(path);
    if (fd >= 0) {
        cat_surf_check_file = fdopen(fd, "wb");
        if (!cat_surf_check_file)
            close(fd);
    }
    if (!cat_surf_check_file) {
        g_check_file_failed = true;
        progress_error("<SURF_CHCK> - Error - cannot open surface check file '%s'\n", path);
    }
}

// The face's identifier (its TAG text), or the stand-in line.
void write_face_ident(gco_data *entries, int face_id)
{
    char *tag = get_text_attribute_by_code(entries, face_id, ATTR_TAG);
    fprintf(cat_surf_check_file, "%s\n", tag && *tag ? tag : "No *FACE ident");
    free(tag);
}

int max_facets_sampled(int count)
{
    const char *text = getenv("QXL_MAX_FACETS");
    const int limit = text ? atoi(text) : 0;
    return limit > 0 && limit < count ? limit : count;
}

}  // namespace

void close_cat_surf_check_file(void)
{
    if (cat_surf_check_file)
        fclose(cat_surf_check_file);
    cat_surf_check_file = nullptr;
    g_check_file_failed = false;
}

double surf_check_facet_tol(void)
{
    translator_option_state &o = translator_options;
    if (o.surf_facet_tol >= 1e-5)
        return o.surf_facet_tol;
    if (o.surf_facet_tol >= 0) {
        progress_info("<INFO> - facet tol %f too small, using default '0.01/units'\n", o.surf_facet_tol);
        o.surf_facet_tol = -1;
    }
    const double units = effective_units_factor(o.units_factor);
    const double fallback = 0.01 / units;
    const char *text = getenv("QXL_SURF_FACET_TOL");
    double tol = fallback;
    if (text) {
        tol = atof(text);
        if (!(tol >= 1e-5)) {
            progress_info("<INFO> - Error - facet tol supplied %f too small, using default '0.01/units' = %f\n", tol,
                          fallback);
            tol = fallback;
        }
    }
    o.surf_facet_tol = tol;
    progress_info("<SURF_CHCK> - Facetting tol set to '%f'\n", tol);
    progress_info("<SURF_CHCK>      - can be set with command-line arg 'facet_tol'\n");
    progress_info("<SURF_CHCK>      -   or, env variable 'QXL_SURF_FACET_TOL'\n");
    return tol;
}

int check_face_surface_facets(int model, gco_data *entries, int face_id)
{
    surf_check_facet_tol();
    const bool debug = surf_check_debug();
    const face *f = entries[face_id].header && entries[face_id].header->entity_type == FACE
                        ? static_cast<const face *>(entries[face_id].entity)
                        : nullptr;
    const int solid = f ? f->solid : -1;
    if (debug)
        progress_info("<SURF_CHCK> - solid %d face gco_id %d miptr %d\n", solid, face_id, entries[face_id].he_id);
    ogl_fsurf work;
    init_ogl_fsurf(&work);
    if (create_ogl_face_facets(entries, face_id, &work) != 0)
        progress_error("<SURF_CHCK> - Error in processing face %d of solid %d\n", face_id, solid);
    if (debug)
        progress_info("<SURF_CHCK> - face %d fsol points total %d   facets total %d\n", face_id, work.npts,
                      work.nfacets);
    const int status = record_face_check_points(model, entries, face_id, &work);
    free_ogl_fsurf(&work);
    return status;
}

int record_face_check_points(int model, gco_data *entries, int face_id, const ogl_fsurf *fsurf)
{
    if (fsurf->nfacets <= 0)
        return 0;
    open_check_file_once();
    if (cat_surf_check_file)
        write_face_ident(entries, face_id);
    return store_facet_check_points(model, entries, face_id, fsurf);
}

int store_facet_check_points(int, gco_data *entries, int face_id, const ogl_fsurf *fsurf)
{
    const bool debug = surf_check_debug();
    const face *f = static_cast<const face *>(entries[face_id].entity);
    const int count = fsurf->nfacets;
    if (debug) {
        double box[4] = {0, 0, 0, 0};
        if (f)
            get_face_uv_box(f, box);
        progress_info("UV extents from gco = %f %f %f %f\n", box[0], box[1], box[2], box[3]);
        progress_info("No. of facets = %d\n", count);
    }
    if (count <= 0)
        return 0;
    const int n = max_facets_sampled(count);
    std::vector<double> points;
    try {
        points.reserve(3 * size_t(n));
    } catch (const std::bad_alloc &) {
        progress_error("<MALLOC ERR> - facet point processing failed\n");
        return -1;
    }
    for (int j = 0; j < n; j++) {
        const int index = int(int64_t(j) * count / n);
        const ogl_facet &facet = fsurf->facets[index];
        if (!facet.loops || facet.loops[0] < 3)
            continue;
        const int32_t *ids = facet.loops + 1;
        if (debug) {
            progress_info("Facet id '%d'\n", index);
            progress_info("   Pt ids '%d %d %d'\n", ids[0], ids[1], ids[2]);
        }
        double centre[3] = {0, 0, 0};
        bool inside = true;
        for (int k = 0; k < 3; k++) {
            if (ids[k] < 0 || ids[k] >= fsurf->npts) {
                inside = false;
                break;
            }
            for (int c = 0; c < 3; c++)
                centre[c] += fsurf->points[3 * size_t(ids[k]) + size_t(c)] / 3.0;
        }
        if (!inside)
            continue;
        if (debug)
            progress_info("<SURF_CHCK> - Median Facet Pt = %f %f %f\n", centre[0], centre[1], centre[2]);
        double foot[9] = {0}, uv[2] = {0, 0};
        if (!f || project_point_to_gco_surface(centre, entries, f->surfid, 1e-4, 0, 1, foot, uv) != 0) {
            progress_error("<SURF_CHCK> - Error in processing face %d of solid %d\n", face_id, f ? f->solid : -1);
            continue;
        }
        const double dist =
            std::sqrt((foot[0] - centre[0]) * (foot[0] - centre[0]) + (foot[1] - centre[1]) * (foot[1] - centre[1]) +
                      (foot[2] - centre[2]) * (foot[2] - centre[2]));
        if (debug) {
            progress_info("<SURF_CHCK> - Dist from gco = %f\n", dist);
            progress_info("<SURF_CHCK> - Pt on surf from gco = %f %f %f\n", foot[0], foot[1], foot[2]);
            progress_info("<SURF_CHCK> - UV on surf from gco = %f %f\n", uv[0], uv[1]);
        }
        const double *point = dist > 1e-6 ? foot : centre;
        put_facet_point_attr(entries, face_id, point, uv);
        if (cat_surf_check_file)
            fprintf(cat_surf_check_file, "%g %g %g\n", point[0], point[1], point[2]);
    }
    return 0;
}
