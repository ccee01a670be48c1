// The facet block at the end of a GCO dump file read back: the mirror of
// put_facet_surface for each facetted surface of the block.
//
// A facet carries its per-index normals only when it has them, and nothing
// in the file says so. The facet makers give every facet of a face or
// surface record its normals and no facet of a facetted solid's record any,
// so the reader decides per record: it reads the record both ways and takes
// the one that ends where the next record (or the file) begins with every
// loop naming a point of the record, trying the form with normals first.
#include "gco/dump/dump_read.h"

#include "gco/dump/dump_facets.h"
#include "gco/dump/ogl_fsurf_ops.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void free_surface(ogl_fsurf **address)
{
    if (!*address)
        return;
    free_ogl_fsurf(*address);
    free(*address);
    *address = nullptr;
}

// One facet's loops into `loops`; the number of indexes they hold.
int64_t get_loops(gco_file_reader *r, int32_t nloops, std::vector<int32_t> &loops)
{
    int64_t indexes = 0;
    if (nloops < 0 || !gco_count_fits(r, nloops, 4, "a loop count beyond the file"))
        return 0;
    for (int32_t l = 0; l < nloops && r->status == 0; ++l) {
        const int32_t k = gco_get_int(r);
        loops.push_back(k);
        if (k > 0 && gco_count_fits(r, k, 4, "an index count beyond the file")) {
            for (int32_t j = 0; j < k && r->status == 0; ++j)
                loops.push_back(gco_get_int(r));
            indexes += k;
        }
    }
    return indexes;
}

// One record read with or without per-index normals; `plausible` tells
// whether every count was non-negative and every index named a point.
ogl_fsurf *get_surface_as(gco_file_reader *r, bool with_normals, bool *plausible)
{
    *plausible = true;
    if (!gco_get_version(r, 1))
        return nullptr;
    const int32_t npts = gco_get_count(r, 40, "a facet point count beyond the file");
    const int32_t nfacets = gco_get_count(r, 32, "a facet count beyond the file");
    if (r->status != 0)
        return nullptr;
    ogl_fsurf *s = static_cast<ogl_fsurf *>(calloc(1, sizeof(ogl_fsurf)));
    if (!s) {
        gco_read_fail(r, "no memory for a facetted surface");
        return nullptr;
    }
    s->points = static_cast<double *>(gco_get_new_block(r, 3 * int64_t(npts), sizeof(double), 8, "a facet point count beyond the file"));
    s->uvpts = static_cast<double *>(gco_get_new_block(r, 2 * int64_t(npts), sizeof(double), 8, "a facet point count beyond the file"));
    if (s->points && s->uvpts)
        s->npts = s->max_pts = npts;
    for (int32_t i = 0; i < s->npts && r->status == 0; ++i)
        gco_get_point(r, s->points + 3 * size_t(i));
    for (int32_t i = 0; i < s->npts && r->status == 0; ++i)
        gco_get_double_array(r, s->uvpts + 2 * size_t(i), 2);
    if (r->status == 0) {
        s->facets = static_cast<ogl_facet *>(gco_get_new_block(r, nfacets, sizeof(ogl_facet), 32, "a facet count beyond the file"));
        if (s->facets)
            s->nfacets = s->max_facets = nfacets;
    }
    std::vector<int32_t> loops;
    for (int32_t f = 0; f < s->nfacets && r->status == 0; ++f) {
        ogl_facet &facet = s->facets[f];
        gco_get_point(r, facet.normal);
        facet.nloops = gco_get_int(r);
        loops.clear();
        const int64_t indexes = get_loops(r, facet.nloops, loops);
        facet.face_id = gco_get_int(r);
        if (r->status != 0)
            break;
        if (facet.nloops < 0)
            *plausible = false;
        for (size_t at = 0; at < loops.size();) {
            const int32_t k = loops[at++];
            *plausible = *plausible && k >= 0;
            for (int32_t j = 0; j < k; ++j, ++at)
                *plausible = *plausible && loops[at] >= 0 && loops[at] < s->npts;
        }
        if (!loops.empty()) {
            facet.loops = static_cast<int32_t *>(malloc(loops.size() * sizeof(int32_t)));
            if (!facet.loops) {
                gco_read_fail(r, "no memory for a facetted surface");
                break;
            }
            memcpy(facet.loops, loops.data(), loops.size() * sizeof(int32_t));
        }
        if (with_normals && indexes > 0)
            facet.normals = gco_get_new_doubles(r, int32_t(3 * indexes > INT32_MAX ? -1 : 3 * indexes),
                                                "facet normals beyond the file");
    }
    if (r->status != 0)
        free_surface(&s);
    return s;
}

// 1 when nothing but line ends is left.
bool at_end(gco_file_reader *r)
{
    int64_t at = r->pos;
    while (at < r->size && (r->data[at] == '\n' || r->data[at] == '\r'))
        ++at;
    return at == r->size;
}

// 1 when the record just read ends where the next one, or the file, does.
bool ends_well(const gco_file_reader *r, bool last)
{
    if (r->status != 0)
        return false;
    gco_file_reader look = *r;
    if (last)
        return at_end(&look);
    int32_t marker = 0;
    return gco_peek_int(&look, &marker) && marker == 1;
}

ogl_fsurf *get_facet_surface(gco_file_reader *r, bool last)
{
    for (int pass = 0; pass < 2; ++pass) {
        for (bool with_normals : {true, false}) {
            gco_file_reader look = *r;
            bool plausible = false;
            ogl_fsurf *s = get_surface_as(&look, with_normals, &plausible);
            if (s && ends_well(&look, last) && (plausible || pass == 1)) {
                *r = look;
                return s;
            }
            free_surface(&s);
        }
    }
    // Neither form fits: the reading without normals names the fault.
    bool plausible = false;
    ogl_fsurf *s = get_surface_as(r, false, &plausible);
    if (s) {
        free_surface(&s);
        gco_read_fail(r, last ? "data after the facet block" : "a facetted surface that does not end where the next begins");
    }
    return nullptr;
}

}  // namespace

void free_read_facet_block(ogl_fsurf ***surfaces, int count)
{
    if (!surfaces || !*surfaces)
        return;
    for (int i = 0; i < count; ++i)
        free_surface(&(*surfaces)[i]);
    free(*surfaces);
    *surfaces = nullptr;
}

int get_facet_block(gco_file_reader *r, ogl_fsurf ***surfaces)
{
    if (surfaces)
        *surfaces = nullptr;
    char *magic = gco_get_string(r);
    const bool ogl = magic && strcmp(magic, "QXL OGL ") == 0;
    free(magic);
    if (r->status == 0 && !ogl)
        gco_read_fail(r, "data after the last entry");
    if (!gco_get_version(r, 1))
        return -1;
    const int32_t m = gco_get_count(r, 12, "a facetted surface count beyond the file");
    if (r->status != 0)
        return -1;
    if (m == 0) {
        if (!at_end(r))
            gco_read_fail(r, "data after the facet block");
        return r->status == 0 ? 0 : -1;
    }
    ogl_fsurf **list = static_cast<ogl_fsurf **>(calloc(size_t(m), sizeof(ogl_fsurf *)));
    if (!list) {
        gco_read_fail(r, "no memory for the facet block");
        return -1;
    }
    for (int32_t i = 0; i < m && r->status == 0; ++i)
        list[i] = get_facet_surface(r, i == m - 1);
    if (r->status != 0 || !surfaces) {
        free_read_facet_block(&list, m);
        return r->status == 0 ? m : -1;
    }
    *surfaces = list;
    return m;
}
