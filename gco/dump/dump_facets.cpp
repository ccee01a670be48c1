// The facet block at the end of a GCO dump file, written and read back:
// its opening string, version and surface count, then each facetted
// surface (put_facet_surface and its reader side by side).
//
// A facet carries its per-index normals only when it has them, and nothing
// in the file says so. The facet makers give every facet of a face or
// surface record its normals and no facet of a facetted solid's record any,
// so the reader decides per record: it reads the record both ways and takes
// the one that ends where the next record (or the file) begins with every
// loop naming a point of the record, trying the form with normals first.
#include "gco/dump/dump_facets.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/dump/ogl_fsurf_ops.h"
#include "gco/store/store.h"

ogl_fsurfs_block_builder gco_dump_facet_builder = nullptr;

namespace {

// The block keeps point indexes in 16 bits: the largest index any loop of
// the surface names (-1 when it names none) and the smallest.
void facet_index_range(const ogl_fsurf *s, int32_t *low, int32_t *top)
{
    *top = -1;
    *low = 0;
    for (int f = 0; f < s->nfacets && s->facets; f++) {
        const ogl_facet *facet = &s->facets[f];
        int at = 0;
        for (int l = 0; l < facet->nloops && facet->loops; l++) {
            const int k = facet->loops[at++];
            for (int j = 0; j < k; j++, at++) {
                *top = facet->loops[at] > *top ? facet->loops[at] : *top;
                *low = facet->loops[at] < *low ? facet->loops[at] : *low;
            }
        }
    }
}

}  // namespace

void put_facet_surface(gco_file_writer *w, const ogl_fsurf *s)
{
    if (!s)
        return;
    // An index above 32767 would come back as another point: such a
    // surface is refused, and the block with it, rather than written wrong.
    int32_t low = 0, top = -1;
    facet_index_range(s, &low, &top);
    if (top > INT16_MAX) {
        progress_error(
            "Error - facetted surface of %d points has point indexes above 32767 - "
            "facet block not written\n",
            s->npts);
        w->status = -1;
        return;
    }
    if (low < 0 || top >= s->npts) {
        progress_error(
            "Error - facetted surface of %d points has point index %d outside its points - "
            "facet block not written\n",
            s->npts, low < 0 ? low : top);
        w->status = -1;
        return;
    }
    gco_put_int(w, 1);
    gco_put_int(w, s->npts);
    gco_put_int(w, s->nfacets);
    for (int i = 0; i < s->npts && w->status == 0; i++) {
        gco_end_text_line(w);
        gco_put_double_array(w, s->points ? s->points + 3 * i : nullptr, 3);
    }
    for (int i = 0; i < s->npts && w->status == 0; i++) {
        gco_end_text_line(w);
        gco_put_double_array(w, s->uvpts ? s->uvpts + 2 * i : nullptr, 2);
    }
    for (int f = 0; f < s->nfacets && s->facets && w->status == 0; f++) {
        const ogl_facet *facet = &s->facets[f];
        gco_end_text_line(w);
        gco_put_point(w, facet->normal);
        gco_put_int(w, facet->nloops);
        int at = 0;
        int indexes = 0;
        for (int l = 0; l < facet->nloops && facet->loops && w->status == 0; l++) {
            int k = facet->loops[at++];
            gco_put_int(w, k);
            for (int j = 0; j < k && w->status == 0; j++)
                gco_put_int(w, facet->loops[at++]);  // checked above to fit 16 bits
            indexes += k > 0 ? k : 0;
        }
        gco_put_int(w, facet->face_id);
        if (facet->normals && indexes > 0)
            gco_put_double_array(w, facet->normals, 3 * indexes);
    }
}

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
    s->points = static_cast<double *>(
        gco_get_new_block(r, 3 * int64_t(npts), sizeof(double), 8, "a facet point count beyond the file"));
    s->uvpts = static_cast<double *>(
        gco_get_new_block(r, 2 * int64_t(npts), sizeof(double), 8, "a facet point count beyond the file"));
    if (s->points && s->uvpts)
        s->npts = s->max_pts = npts;
    for (int32_t i = 0; i < s->npts && r->status == 0; ++i)
        gco_get_point(r, s->points + 3 * size_t(i));
    for (int32_t i = 0; i < s->npts && r->status == 0; ++i)
        gco_get_double_array(r, s->uvpts + 2 * size_t(i), 2);
    if (r->status == 0) {
        s->facets = static_cast<ogl_facet *>(
            gco_get_new_block(r, nfacets, sizeof(ogl_facet), 32, "a facet count beyond the file"));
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
        gco_read_fail(
            r, last ? "data after the facet block" : "a facetted surface that does not end where the next begins");
    }
    return nullptr;
}

}  // namespace

void write_facet_block(gco_file_writer *w, gco_data *entries, int count)
{
    double units = translator_options.units_factor;
    if (1e-8 / units > translator_options.surf_facet_tol)
        translator_options.surf_facet_tol = units > 0 ? 0.1 / units : 0.1;
    ogl_fsurf **surfaces = nullptr;
    int m = 0;
    gco_block store = {entries, count, count, 0};
    if (!gco_dump_facet_builder) {
        progress_error("Error - this program cannot facet the model - facet block written empty\n");
        surfaces = nullptr;
        m = 0;
        if (w->status == 0)
            w->status = -1;
    } else if (gco_dump_facet_builder(&store, &surfaces, &m) != 0) {
        if (w->status == 0)
            w->status = -1;
        m = 0;
    }
    // The block is written even after a failure, with what there is.
    int status = w->status;
    w->status = 0;
    gco_end_text_line(w);
    gco_put_string(w, "QXL OGL ");
    gco_put_int(w, 1);
    gco_put_int(w, m);
    if (m > 0 && w->status == 0) {
        progress_write_ents("Writing %d facetted surfaces data to file\n", m);
        for (int i = 0; i < m && w->status == 0; i++)
            put_facet_surface(w, surfaces ? surfaces[i] : nullptr);
    }
    if (w->status == 0)
        w->status = status;
    free_read_facet_block(&surfaces, m);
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

void free_read_facet_block(ogl_fsurf ***surfaces, int count)
{
    if (!surfaces || !*surfaces)
        return;
    for (int i = 0; i < count; ++i)
        free_surface(&(*surfaces)[i]);
    free(*surfaces);
    *surfaces = nullptr;
}
