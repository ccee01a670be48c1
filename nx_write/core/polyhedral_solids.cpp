// Facetted solids as NX facet models, one NX call per facet. A marked fsol
// ("CGR") holds triangle strips and fans whose normals follow the positions
// in its point array; an unmarked one holds polygons, triangulated first;
// an fsol2 holds strips and fans (the fans taken whole, as polygons) with a
// normal array of their own, grouped by face.
//
// Every point id of a facet is checked against the record before any is
// used, and every buffer is sized from the facet itself: a damaged record
// costs the facet, never a read outside the record.
#include "nx_write/core/polyhedral_solids.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "brep/facets/fsol_triangulation.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_fsol.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

namespace {

enum { STRIP = 0, FAN = 1 };

// Positions and normals of a record, three doubles per point; a point id
// is good below `count`.
struct vertex_source {
    const double *points;
    const double *normals;
    int count;
};

void report_nx_code(int code)
{
    char message[UF_UI_MAX_STRING_BUFSIZE];
    if (UF_get_fail_message(code, message) != 0)
        snprintf(message, sizeof message, "Unable to obtain UF error message");
    progress_error("Error code %d, %s\n", code, message);
}

void facet_failed(const char *line, int code)
{
    progress_error("%s", line);
    report_nx_code(code);
    translator_options.write_status = 1;
}

bool poly_diags(void)
{
    return translator_options.poly_diags != 0;
}

// The vertex list of a facet: its count and ids (none without a list).
int list_of(const int32_t *loops, const int32_t **ids)
{
    *ids = loops ? loops + 1 : nullptr;
    return loops && loops[0] > 0 ? loops[0] : 0;
}

bool ids_in_range(const int32_t *ids, int n, int count, int ifac)
{
    for (int k = 0; k < n; k++) {
        if (ids[k] < 0 || ids[k] >= count) {
            progress_error(
                "ERROR : Facet %d names vertex id %d outside the %d points of the "
                "solid - facet not written\n",
                ifac, ids[k], count);
            translator_options.write_status = 1;
            return false;
        }
    }
    return true;
}

// The ids, ten to a line (the first line nine).
void print_ids(const int32_t *ids, int n)
{
    for (int k = 0; k < n; k++)
        progress_debug("%d%c", ids[k], (k % 10 == 8 || k == n - 1) ? '\n' : ' ');
}

// With QXL_PRINT_FACET_PTS every vertex of a list becomes a point named by
// its id, to find a bad facet on screen.
void print_facet_points(const vertex_source &src, const int32_t *ids, int n, const char *prefix)
{
    if (!getenv("QXL_PRINT_FACET_PTS"))
        return;
    for (int k = 0; k < n; k++) {
        tag_t point = NULL_TAG;
        int s = UF_CURVE_create_point(&src.points[3 * (size_t)ids[k]], &point);
        if (check_uf_status("UF_CURVE_create_point", s) != 0)
            continue;
        char name[32];
        snprintf(name, sizeof name, "%s%d", prefix, ids[k]);
        set_obj_name_ug(point, name);
    }
}

void print_added(int facet_id, const double (*positions)[3], int n)
{
    progress_debug("Facet added to model - facet id %d\n", facet_id);
    for (int k = 0; k < n; k++)
        progress_debug("Vertex %d X=%.6f Y=%.6f Z=%.6f \n", k, positions[k][0], positions[k][1], positions[k][2]);
}

// The triangles of a strip (every second one with its first two corners
// swapped, so that all keep one winding) or a fan, one NX call each.
int add_triangles(const vertex_source &src, const int32_t *ids, int n, int ifac, tag_t model, int kind,
                  const char *failure)
{
    bool normals = src.normals && !getenv("QXL_FACET_NO_NORMALS");
    int status = 0;
    double positions[3][3], vertex_normals[3][3];
    const int no_adjacent[3] = {UF_FACET_NULL_FACET_ID, UF_FACET_NULL_FACET_ID, UF_FACET_NULL_FACET_ID};
    for (int i = 0; i + 2 < n; i++) {
        int at[3] = {i, i + 1, i + 2};
        if (kind == FAN)
            at[0] = 0;
        else if (i % 2 == 1)
            at[0] = i + 1, at[1] = i;
        for (int k = 0; k < 3; k++) {
            const double *p = &src.points[3 * (size_t)ids[at[k]]];
            const double *q = src.normals ? &src.normals[3 * (size_t)ids[at[k]]] : nullptr;
            for (int c = 0; c < 3; c++) {
                positions[k][c] = p[c];
                vertex_normals[k][c] = q ? q[c] : 0.0;
            }
        }
        if (poly_diags()) {
            int first = kind == FAN ? 1 : i + 1;
            progress_debug("INFO : ifac (%d),iverts (%d %d %d) => vertex id = %d %d %d\n", ifac, first, i + 2, i + 3,
                           ids[at[0]], ids[at[1]], ids[at[2]]);
            for (int k = 0; k < 3; k++) {
                progress_debug("INFO : facet_verts[%d][] = %f %f %f\n", k, positions[k][0], positions[k][1],
                               positions[k][2]);
                progress_debug("INFO :  norm_verts[%d][] = %f %f %f\n", k, vertex_normals[k][0], vertex_normals[k][1],
                               vertex_normals[k][2]);
            }
        }
        int facet_id = UF_FACET_NULL_FACET_ID;
        status = UF_FACET_add_facet_to_model(model, 3, positions, normals ? vertex_normals : nullptr, no_adjacent,
                                             &facet_id);
        if (status != 0) {
            facet_failed(failure, status);
            continue;
        }
        if (poly_diags())
            print_added(facet_id, positions, 3);
    }
    return status;
}

// One strip or fan: its ids checked, listed with poly_diags (an fsol2
// strip with its colour), shown as points on request, then its triangles.
int add_list(const vertex_source &src, const int32_t *loops, int ifac, tag_t model, int kind, const int32_t *colour)
{
    const int32_t *ids = nullptr;
    int n = list_of(loops, &ids);
    if (!ids_in_range(ids, n, src.count, ifac))
        return -1;
    if (poly_diags()) {
        if (kind == FAN)
            progress_debug("INFO : FAN facet %d has %d vertices\n", ifac, n);
        else if (colour)
            progress_debug("INFO : Tristrip facet %d (colour %d) has %d vertices\n", ifac, *colour, n);
        else
            progress_debug("INFO : Tristrip facet %d has %d vertices\n", ifac, n);
        print_ids(ids, n);
    }
    print_facet_points(src, ids, n, kind == FAN ? "F" : "");
    return add_triangles(
        src, ids, n, ifac, model, kind,
        kind == FAN ? "Error adding FAN facet in Unigraphics\n" : "Error adding TRIstrip facet in Unigraphics\n");
}

// A marked fsol keeps each point's normal in the second half of its points.
vertex_source marked_source(const fsol *rd)
{
    int half = rd->npts / 2;
    return {&rd->points[0][0], &rd->points[half][0], half};
}

vertex_source fsol2_source(const fsol2 *rd)
{
    return {&rd->points[0].x, &rd->normals[0].x, rd->npts};
}

// Ends a facet model: adjacencies and the end of its edits.
void finish_model(tag_t model)
{
    int s = UF_FACET_rebuild_adjacencies(model);
    if (s != 0)
        facet_failed("Error rebuilding facet adjacencies in Unigraphics\n", s);
    s = UF_FACET_model_edits_done(model);
    if (s != 0)
        facet_failed("Error completing facetted model in Unigraphics\n", s);
}

// A new facet model in the display part; 0, or -1 after its messages.
int new_model(tag_t *model)
{
    *model = NULL_TAG;
    tag_t part = UF_PART_ask_display_part();
    if (part == NULL_TAG) {
        progress_error("Error part tag not obtained for facetted solid\n");
        translator_options.write_status = 1;
        return -1;
    }
    int s = UF_FACET_create_model(part, model);
    if (s != 0) {
        *model = NULL_TAG;
        facet_failed("Error creating facetted solid in Unigraphics\n", s);
        return -1;
    }
    return 0;
}

// A solid given up half way: its unfinished model leaves the part.
int abandon_model(tag_t model, int ifac, tag_t *tag)
{
    progress_error("Error number of domains incorrect -facet %d\n", ifac);
    translator_options.write_status = 1;
    check_uf_status("UF_OBJ_delete_object", UF_OBJ_delete_object(model));
    *tag = NULL_TAG;
    return -1;
}

// The first CGR_FLAG text attribute decides whether the points hold
// normals after the positions.
bool has_cgr_marker(const gco_data *e)
{
    const attributes *list = e->attributes;
    for (int i = 0; list && list->items && i < list->count; i++) {
        const Gco_attribute &a = list->items[i];
        if (a.code == 46238 && a.type == 't' && strcmp(a.name, "CGR_FLAG") == 0)
            return a.count >= 1 && a.values && a.values[0].t && strcmp(a.values[0].t, "CGR") == 0;
    }
    return false;
}

// One polygon of an unmarked fsol, triangulated by now.
void add_polygon(const fsol *rd, int ifac, tag_t model)
{
    const int32_t *ids = nullptr;
    int n = list_of(rd->facets[ifac].loops, &ids);
    if (n != 3) {
        progress_error("Error number of vertices incorrect -facet %d\n", ifac);
        translator_options.write_status = 1;
    }
    if (n == 0 || !ids_in_range(ids, n, rd->npts, ifac))
        return;
    std::vector<double> positions(3 * (size_t)n);
    std::vector<int> adjacent((size_t)n, UF_FACET_NULL_FACET_ID);
    for (int k = 0; k < n; k++)
        for (int c = 0; c < 3; c++)
            positions[3 * (size_t)k + c] = rd->points[ids[k]][c];
    int facet_id = UF_FACET_NULL_FACET_ID;
    auto xyz = (const double(*)[3])positions.data();
    int s = UF_FACET_add_facet_to_model(model, n, xyz, nullptr, adjacent.data(), &facet_id);
    if (s != 0)
        facet_failed("Error adding facet in Unigraphics\n", s);
    else if (poly_diags())
        print_added(facet_id, xyz, n);
}

// A fan of an fsol2 as one polygon, with its normals.
void add_fan_polygon2(const fsol2 *rd, int ifac, tag_t model)
{
    const int32_t *ids = nullptr;
    int n = list_of(rd->facets[ifac].loops, &ids);
    progress_debug("INFO : Fan facet %d has %d vertices\n", ifac, n);
    if (n == 0 || !ids_in_range(ids, n, rd->npts, ifac))
        return;
    std::vector<double> positions(3 * (size_t)n), normals(3 * (size_t)n);
    std::vector<int> adjacent((size_t)n, UF_FACET_NULL_FACET_ID);
    for (int k = 0; k < n; k++) {
        const Avector &p = rd->points[ids[k]], &q = rd->normals[ids[k]];
        double *to = &positions[3 * (size_t)k], *nto = &normals[3 * (size_t)k];
        to[0] = p.x, to[1] = p.y, to[2] = p.z;
        nto[0] = q.x, nto[1] = q.y, nto[2] = q.z;
        progress_debug("INFO :       facet_verts[%d][] = %f %f %f\n", k, p.x, p.y, p.z);
        progress_debug("INFO :        norm_verts[%d][] = %f %f %f\n", k, q.x, q.y, q.z);
    }
    int facet_id = UF_FACET_NULL_FACET_ID;
    auto xyz = (const double(*)[3])positions.data();
    int s = UF_FACET_add_facet_to_model(model, n, xyz, (const double(*)[3])normals.data(), adjacent.data(), &facet_id);
    if (s != 0) {
        char line[80];
        snprintf(line, sizeof line, "Error adding facet (nverts=%d) in Unigraphics\n", n);
        facet_failed(line, s);
    } else if (poly_diags()) {
        print_added(facet_id, xyz, n);
    }
}

}  // namespace

int add_tristrip_facets_ug(const fsol *rd, int ifac, tag_t model)
{
    return add_list(marked_source(rd), rd->facets[ifac].loops, ifac, model, STRIP, nullptr);
}

int add_fan_facets_ug(const fsol *rd, int ifac, tag_t model)
{
    return add_list(marked_source(rd), rd->facets[ifac].loops, ifac, model, FAN, nullptr);
}

int add_tristrip_facets2_ug(const fsol2 *rd, int ifac, tag_t model)
{
    const Facet2 &f = rd->facets[ifac];
    return add_list(fsol2_source(rd), f.loops, ifac, model, STRIP, &f.colour);
}

int get_facet_colour_ug(int packed, int rgb[3], int *colour, char **name)
{
    unpack_rgb(packed, rgb);
    double unit[3] = {rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0};
    return get_closest_ug_colour(unit, colour, name);
}

int wr_polyhedral_solid_ug(gco_data *entries, int, int index, tag_t *tag)
{
    *tag = NULL_TAG;
    gco_data *e = &entries[index];
    fsol *rd = (fsol *)e->entity;
    if (!rd || rd->nfac < 0 || rd->npts < 0 || (rd->nfac > 0 && (!rd->facets || !rd->points))) {
        progress_error("Error - facetted solid gco id %d holds no facet data\n", index);
        translator_options.write_status = 1;
        return -1;
    }
    bool marked = has_cgr_marker(e);
    if (!marked && triangulate_fsol_facets(rd) != 0) {
        progress_error("Error converting facetted solid to triangular format\n");
        translator_options.write_status = 1;
        return -1;
    }
    tag_t model = NULL_TAG;
    if (new_model(&model) != 0)
        return -1;
    if (g_run_log.progress_debug_enabled)
        print_fsol(rd, get_fsol_data_format(e));
    for (int i = 0; i < rd->nfac; i++) {
        const Facet &f = rd->facets[i];
        if (marked) {
            // The domain count names the kind of list: -2 a fan.
            if (f.nloops == -2)
                add_fan_facets_ug(rd, i, model);
            else
                add_tristrip_facets_ug(rd, i, model);
            continue;
        }
        if (f.nloops != 1)
            return abandon_model(model, i, tag);
        add_polygon(rd, i, model);
    }
    finish_model(model);
    *tag = model;
    return 0;
}

int wr_polyhedral_solid2_ug(gco_data *entries, int, int index, tag_t *tag)
{
    *tag = NULL_TAG;
    const fsol2 *rd = (const fsol2 *)entries[index].entity;
    if (!rd || rd->nfaces <= 0 || !rd->ffac) {
        progress_error("ERROR : fsol2 with no face grouping not yet done\n");
        return -1;
    }
    if (rd->nfac < 0 || rd->npts < 0 || (rd->nfac > 0 && (!rd->facets || !rd->points || !rd->normals))) {
        progress_error("Error - facetted solid gco id %d holds no facet data\n", index);
        translator_options.write_status = 1;
        return -1;
    }
    tag_t model = NULL_TAG;
    if (new_model(&model) != 0)
        return -1;
    for (int g = 0; g < rd->nfaces; g++) {
        const Face_facets *face = rd->ffac[g];
        if (!face || face->nfacets < 0 || (face->nfacets > 0 && !face->facet_ids))
            continue;
        progress_debug("INFO : Processing face id %d (%d of %d), no of facets = %d\n", face->face_id, g, rd->nfaces,
                       face->nfacets);
        for (int k = 0; k < face->nfacets; k++) {
            int ifac = face->facet_ids[k];
            if (ifac < 0 || ifac >= rd->nfac) {
                progress_error(
                    "ERROR : Face id %d names facet %d of the %d facets of the "
                    "solid - facet not written\n",
                    face->face_id, ifac, rd->nfac);
                translator_options.write_status = 1;
                continue;
            }
            const Facet2 &f = rd->facets[ifac];
            if (f.nloops != 1)
                return abandon_model(model, ifac, tag);
            if (k == 0 && g_run_log.progress_debug_enabled) {
                int rgb[3] = {0, 0, 0}, colour = 0;
                char *name = nullptr;
                if (get_facet_colour_ug(f.colour, rgb, &colour, &name) == 0)
                    progress_debug("     : Face colour = RGB (%d %d %d) UG colour ='%s'\n", rgb[0], rgb[1], rgb[2],
                                   name ? name : "");
                UF_free(name);
            }
            if (f.facet_type == 3)
                add_fan_polygon2(rd, ifac, model);
            else
                add_tristrip_facets2_ug(rd, ifac, model);
        }
    }
    finish_model(model);
    *tag = model;
    return 0;
}

int put_polyhedral_solid_ug(gco_data *entries, int index, tag_t *tag)
{
    set_work_layer_ug(entries[index].header->layer_number);
    return wr_polyhedral_solid_ug(entries, 0, index, tag);
}

int put_polyhedral_solid2_ug(gco_data *entries, int index, tag_t *tag)
{
    set_work_layer_ug(entries[index].header->layer_number);
    return wr_polyhedral_solid2_ug(entries, 0, index, tag);
}
