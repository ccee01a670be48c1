// VERTEX, EDGE and solid records, and the fillet sub-records: constructors,
// copies, releases and printers. Faces live in rec_face.cpp.
#include "gco/records/rec_topology.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/shared_types.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

template <typename R>
R *alloc_record(const char *name)
{
    R *r = static_cast<R *>(calloc(1, sizeof(R)));
    if (!r)
        gco_error(GCO_ALLOC_FAILED, name);
    return r;
}

// A heap copy of n ids, or null for none; *failed set when memory ran out.
int32_t *copy_ids(const int32_t *src, int32_t n, bool *failed)
{
    if (n <= 0)
        return nullptr;
    int32_t *ids = gco_dup_array(src, static_cast<size_t>(n));
    if (!ids)
        *failed = true;
    return ids;
}

// A heap copy of a text; null for none. *failed set when memory ran out.
char *copy_text(const char *text, bool *failed)
{
    if (!text)
        return nullptr;
    char *copy = strdup(text);
    if (!copy)
        *failed = true;
    return copy;
}

const char k_dashes49[] = "-------------------------------------------------\n";
const char k_dashes51[] = "---------------------------------------------------\n";

}  // namespace

// ---- vertex ------------------------------------------------------------------

vertex *create_vertex(int mode, ...)
{
    short m = static_cast<short>(mode);
    vertex *v = alloc_record<vertex>("create_vertex");
    if (!v)
        return nullptr;
    v->ent_type = VERTEX;
    if (m == -1 || m == 0)
        return v;
    if (m != 2300) {
        gco_error(GCO_BAD_CREATE_ARG, "create_vertex");
        return v;
    }
    va_list ap;
    va_start(ap, mode);
    const double *org = va_arg(ap, const double *);
    v->solid = va_arg(ap, int);
    int32_t ncurves = va_arg(ap, int);
    const int32_t *edgelist = va_arg(ap, const int32_t *);
    va_end(ap);
    if (!org || (ncurves > 0 && !edgelist)) {
        free(v);
        gco_error(GCO_NULL_POINTER, "create_vertex");
        return nullptr;
    }
    memcpy(v->org, org, sizeof v->org);
    v->ncurves = ncurves > 0 ? ncurves : 0;
    bool failed = false;
    v->edgelist = copy_ids(edgelist, v->ncurves, &failed);
    if (failed) {
        free(v);
        gco_error(GCO_ALLOC_FAILED, "create_vertex");
        return nullptr;
    }
    return v;
}

vertex *copy_vertex(vertex **address)
{
    if (!address || !*address || (*address)->ent_type != VERTEX) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_vertex");
        return nullptr;
    }
    const vertex *s = *address;
    return create_vertex(2300, s->org, s->solid, s->ncurves, s->edgelist);
}

void free_vertex(vertex **address)
{
    if (!address || !*address)
        return;
    free((*address)->edgelist);
    free(*address);
    *address = nullptr;
}

void print_vertex(const vertex *v)
{
    if (!v)
        return;
    progress_info("----------- GCO VERTEX OBJECT STRUCTURE -----------\n");
    for (int i = 0; i < 3; i++)
        progress_info("<int>\tvertex->org[%d]\t\t= %.9f\n", i, v->org[i]);
    progress_info("<int>\tvertex->solid\t\t= %d\n", v->solid);
    progress_info("<int>\tvertex->ncurves\t\t= %d\n", v->ncurves);
    for (int32_t i = 0; v->edgelist && i < v->ncurves; i++)
        progress_info("<int>\tvertex->edgelist[%d]\t= %d\n", i, v->edgelist[i]);
    progress_info("%s", k_dashes51);
}

// ---- edge --------------------------------------------------------------------

edge *create_edge(int mode, ...)
{
    short m = static_cast<short>(mode);
    edge *e = alloc_record<edge>("create_edge");
    if (!e)
        return nullptr;
    e->ent_type = EDGE;
    if (m == -1 || m == 0)
        return e;
    if (m != 2200) {
        gco_error(GCO_BAD_CREATE_ARG, "create_edge");
        return e;
    }
    va_list ap;
    va_start(ap, mode);
    e->curvid = va_arg(ap, int);
    int32_t nface = va_arg(ap, int);
    const int32_t *faceid = va_arg(ap, const int32_t *);
    const int32_t *vertid = va_arg(ap, const int32_t *);
    va_end(ap);
    if ((nface > 0 && !faceid) || !vertid) {
        free(e);
        gco_error(GCO_NULL_POINTER, "create_edge");
        return nullptr;
    }
    // The record has room for two faces: a larger count is a producer's
    // mistake and must not write past the slots.
    e->nface = nface < 0 ? 0 : (nface > 2 ? 2 : nface);
    for (int i = 0; i < 2; i++)
        e->faceid[i] = i < e->nface ? faceid[i] : -1;
    e->vertid[0] = vertid[0];
    e->vertid[1] = vertid[1];
    return e;
}

edge *copy_edge(edge **address)
{
    if (!address || !*address || (*address)->ent_type != EDGE) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_edge");
        return nullptr;
    }
    const edge *s = *address;
    return create_edge(2200, s->curvid, s->nface, s->faceid, s->vertid);
}

void free_edge(edge **address)
{
    if (!address || !*address)
        return;
    free(*address);
    *address = nullptr;
}

void print_edge(const edge *e)
{
    if (!e)
        return;
    progress_info("----------- GCO EDGE OBJECT STRUCTURE -----------\n");
    progress_info("<int>\tedge->curvid\t= %d\n", e->curvid);
    progress_info("<int>\tedge->nface\t= %d\n", e->nface);
    progress_info("<int>\tedge->faceid[0]\t= %d\n", e->faceid[0]);
    progress_info("<int>\tedge->faceid[1]\t= %d\n", e->faceid[1]);
    progress_info("<int>\tedge->vertid[0]\t= %d\n", e->vertid[0]);
    progress_info("<int>\tedge->vertid[1]\t= %d\n", e->vertid[1]);
    progress_info("%s", k_dashes49);
}

// ---- solid -------------------------------------------------------------------

static int32_t shell_face_total(const int32_t *nfaces, int32_t nshells)
{
    int64_t total = 0;
    for (int32_t i = 0; nfaces && i < nshells; i++)
        if (nfaces[i] > 0)
            total += nfaces[i];
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
}

brep *create_bsolid(int mode, ...)
{
    short m = static_cast<short>(mode);
    brep *b = alloc_record<brep>("create_bsolid");
    if (!b)
        return nullptr;
    b->ent_type = BREPSOL;
    if (m == -1 || m == 0)
        return b;
    if (m != 2400) {
        gco_error(GCO_BAD_CREATE_ARG, "create_bsolid");
        return b;
    }
    va_list ap;
    va_start(ap, mode);
    b->complet = va_arg(ap, int);
    int32_t nshells = va_arg(ap, int);
    const int32_t *nfaces = va_arg(ap, const int32_t *);
    const int32_t *faceid = va_arg(ap, const int32_t *);
    va_end(ap);
    b->nshells = nshells > 0 ? nshells : 0;
    int32_t total = shell_face_total(nfaces, b->nshells);
    if ((b->nshells > 0 && !nfaces) || (total > 0 && !faceid)) {
        free(b);
        gco_error(GCO_NULL_POINTER, "create_bsolid");
        return nullptr;
    }
    bool failed = false;
    b->nfaces = copy_ids(nfaces, b->nshells, &failed);
    b->faceid = copy_ids(faceid, total, &failed);
    if (failed) {
        gco_error(GCO_ALLOC_FAILED, "create_bsolid");
        free_bsolid(&b);
        return nullptr;
    }
    return b;
}

void free_bsolid(brep **address)
{
    if (!address || !*address)
        return;
    free((*address)->nfaces);
    free((*address)->faceid);
    free(*address);
    *address = nullptr;
}

void print_brep(const brep *b)
{
    if (!b)
        return;
    progress_info("----------- GCO BREP OBJECT STRUCTURE -----------\n");
    progress_info("<int>   brep->complet  = %d\n", b->complet);
    progress_info("<int>   brep->nshells  = %d\n", b->nshells);
    for (int32_t i = 0; b->nfaces && i < b->nshells; i++)
        progress_info("<int>   brep->nfaces[%d]  = %d\n", i, b->nfaces[i]);
    int32_t total = shell_face_total(b->nfaces, b->nshells);
    for (int32_t i = 0; b->faceid && i < total; i++)
        progress_info("<int>   brep->faceid[%3d]  = %d\n", i, b->faceid[i]);
    progress_info("%s", k_dashes49);
}

// ---- fillet sub-records ------------------------------------------------------

fillet_point *create_fillet_point(int mode, ...)
{
    short m = static_cast<short>(mode);
    fillet_point *p = alloc_record<fillet_point>("create_fillet_point");
    if (!p)
        return nullptr;
    if (m == -1 || m == 0)
        return p;
    if (m != 2600) {
        gco_error(GCO_BAD_CREATE_ARG, "create_fillet_point");
        return p;
    }
    va_list ap;
    va_start(ap, mode);
    p->radius = va_arg(ap, double);
    const char *radius_exp = va_arg(ap, const char *);
    p->parameter = va_arg(ap, double);
    p->point_flag = va_arg(ap, int);
    p->point_value = va_arg(ap, double);
    va_end(ap);
    bool failed = false;
    p->radius_exp = copy_text(radius_exp, &failed);
    if (failed) {
        free(p);
        gco_error(GCO_ALLOC_FAILED, "create_fillet_point");
        return nullptr;
    }
    return p;
}

void free_fillet_point(fillet_point **address)
{
    if (!address || !*address)
        return;
    free((*address)->radius_exp);
    free(*address);
    *address = nullptr;
}

fillet_edge *create_fillet_edge(int mode, ...)
{
    short m = static_cast<short>(mode);
    fillet_edge *fe = alloc_record<fillet_edge>("create_fillet_edge");
    if (!fe)
        return nullptr;
    if (m == -1 || m == 0)
        return fe;
    if (m != 2600) {
        gco_error(GCO_BAD_CREATE_ARG, "create_fillet_edge");
        return fe;
    }
    va_list ap;
    va_start(ap, mode);
    fe->edge_int1 = va_arg(ap, int);
    fe->edge_int2 = va_arg(ap, int);
    fe->edge_int3 = va_arg(ap, int);
    fe->value1 = va_arg(ap, double);
    const char *text1 = va_arg(ap, const char *);
    fe->value2 = va_arg(ap, double);
    const char *text2 = va_arg(ap, const char *);
    int32_t num_points = va_arg(ap, int);
    fillet_point *const *points = va_arg(ap, fillet_point *const *);
    va_end(ap);
    if (num_points > 0 && !points) {
        free(fe);
        gco_error(GCO_NULL_POINTER, "create_fillet_edge");
        return nullptr;
    }
    bool failed = false;
    fe->text1 = copy_text(text1, &failed);
    fe->text2 = copy_text(text2, &failed);
    if (!failed && num_points > 0) {
        fe->fillet_points =
            static_cast<fillet_point **>(calloc(static_cast<size_t>(num_points), sizeof(fillet_point *)));
        failed = !fe->fillet_points;
    }
    if (!failed && fe->fillet_points) {
        fe->num_points = num_points;
        for (int32_t i = 0; i < num_points && !failed; i++) {
            const fillet_point *s = points[i];
            if (!s)
                continue;  // an absent point stays absent
            fe->fillet_points[i] =
                create_fillet_point(2600, s->radius, s->radius_exp, s->parameter, s->point_flag, s->point_value);
            failed = !fe->fillet_points[i];
        }
    }
    if (failed) {
        gco_error(GCO_ALLOC_FAILED, "create_fillet_edge");
        free_fillet_edge(&fe);
        return nullptr;
    }
    return fe;
}

void free_fillet_edge(fillet_edge **address)
{
    if (!address || !*address)
        return;
    fillet_edge *fe = *address;
    for (int32_t i = 0; fe->fillet_points && i < fe->num_points; i++)
        free_fillet_point(&fe->fillet_points[i]);
    free(fe->fillet_points);
    free(fe->text1);
    free(fe->text2);
    free(fe);
    *address = nullptr;
}
