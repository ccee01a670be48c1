// X_HATCH record: constructor, copy, release and printer.
#include "gco/records/rec_xhatch.h"

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"

#include <cstdlib>
#include <cstring>

namespace {

const char *const kHatchType[] = {"Unknown",
                                  "Iron/General Use",
                                  "Steel",
                                  "Copper/Brass",
                                  "Rubber/Plastic",
                                  "Titanm/Refractory",
                                  "Marble/Slate/Glass",
                                  "Lead",
                                  "Al/Magnesium",
                                  "Electrical Windings",
                                  "Thermal Insulation",
                                  "Aluminium 2",
                                  "Brick",
                                  "Herringbone",
                                  "Hexagon",
                                  "Ply",
                                  "Soil",
                                  "Dashed",
                                  "Solid",
                                  "Dot"};

template <typename T>
bool copy_array(T **to, const T *from, int32_t n)
{
    *to = nullptr;
    if (n < 1 || !from)
        return true;
    *to = static_cast<T *>(malloc(static_cast<size_t>(n) * sizeof(T)));
    if (!*to)
        return false;
    memcpy(*to, from, static_cast<size_t>(n) * sizeof(T));
    return true;
}

}  // namespace

xhatch *create_xhatch(int mode)
{
    short m = static_cast<short>(mode);
    xhatch *rd = static_cast<xhatch *>(calloc(1, sizeof(xhatch)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_xhatch");
        return nullptr;
    }
    rd->ent_type = X_HATCH;
    rd->hatch_type = (m == 0) ? -1 : 1;
    if (m != 0 && m != -1)
        gco_error(GCO_BAD_CREATE_ARG, "create_xhatch");
    return rd;
}

xhatch *copy_xhatch(xhatch **address)
{
    if (!address || !*address)
        return nullptr;
    const xhatch *s = *address;
    xhatch *rd = create_xhatch(0);
    if (!rd)
        return nullptr;
    rd->hatch_type = s->hatch_type;
    rd->angle = s->angle;
    rd->offset = s->offset;
    rd->tolerance = s->tolerance;
    bool ok =
        copy_array(&rd->nbnd_graphics, s->nbnd_graphics, s->nbnds) && copy_array(&rd->ent_list, s->ent_list, s->nents);
    rd->nbnds = rd->nbnd_graphics ? s->nbnds : 0;
    rd->nents = rd->ent_list ? s->nents : 0;
    if (ok && s->ngraphics > 0 && s->graphics) {
        rd->graphics =
            static_cast<dim2_graphics **>(calloc(static_cast<size_t>(s->ngraphics), sizeof(dim2_graphics *)));
        ok = rd->graphics != nullptr;
        if (ok)
            rd->ngraphics = s->ngraphics;
        for (int32_t i = 0; ok && i < s->ngraphics; i++) {
            rd->graphics[i] = copy_dim2_graphics(s->graphics[i]);
            ok = rd->graphics[i] || !s->graphics[i];
        }
    }
    if (ok && s->nlines > 0 && s->lines) {
        rd->lines = static_cast<dim2_line **>(calloc(static_cast<size_t>(s->nlines), sizeof(dim2_line *)));
        ok = rd->lines != nullptr;
        if (ok)
            rd->nlines = s->nlines;
        for (int32_t i = 0; ok && i < s->nlines; i++) {
            if (!s->lines[i])
                continue;
            ok = copy_array(&rd->lines[i], s->lines[i], 1);
        }
    }
    if (!ok) {
        gco_error(GCO_ALLOC_FAILED, "copy_xhatch");
        free_xhatch(&rd);
    }
    return rd;
}

void free_xhatch(xhatch **address)
{
    if (!address || !*address)
        return;
    xhatch *rd = *address;
    free(rd->nbnd_graphics);
    for (int32_t i = 0; rd->graphics && i < rd->ngraphics; i++)
        free_dim2_graphics(&rd->graphics[i]);
    free(rd->graphics);
    free(rd->ent_list);
    for (int32_t i = 0; rd->lines && i < rd->nlines; i++)
        free(rd->lines[i]);
    free(rd->lines);
    free(rd);
    *address = nullptr;
}

void print_xhatch(const xhatch *rd)
{
    if (!rd)
        return;
    progress_info("------------- GCO X_HATCH OBJECT STRUCTURE ------------\n");
    progress_info("<int>    rd->hatch_type = %d %s\n", rd->hatch_type,
                  rd->hatch_type >= 0 && rd->hatch_type < 20 ? kHatchType[rd->hatch_type] : "unknown");
    int32_t nbnds = rd->nbnd_graphics ? rd->nbnds : 0;
    progress_info("<int>    rd->nbnds = %d\n", rd->nbnds);
    for (int32_t b = 0; b < nbnds; b++)
        progress_info("<int>    rd->nbnd_graphics[%d] = %d\n", b, rd->nbnd_graphics[b]);
    progress_info("<int>    rd->ngraphics = %d\n", rd->ngraphics);
    // The boundary counts come with the record: never walk past the lists.
    int32_t next = 0;
    int32_t ngraphics = rd->graphics ? rd->ngraphics : 0;
    for (int32_t b = 0; b < nbnds; b++) {
        progress_info("Boundary %d %d entities\n", b, rd->nbnd_graphics[b]);
        for (int32_t k = 0; k < rd->nbnd_graphics[b] && next < ngraphics; k++, next++)
            if (rd->graphics[next])
                print_dim2_graphics(rd->graphics[next], next, 0);
    }
    progress_info("<int>    rd->nents = %d\n", rd->nents);
    next = 0;
    int32_t nents = rd->ent_list ? rd->nents : 0;
    for (int32_t b = 0; b < nbnds; b++) {
        progress_info("Boundary %d %d entities\n", b, rd->nbnd_graphics[b]);
        for (int32_t k = 0; k < rd->nbnd_graphics[b] && next < nents; k++, next++)
            progress_info("<int>    rd->ent_list[%d] = %d\n", next, rd->ent_list[next]);
    }
    progress_info("<double> rd->angle = %f\n", rd->angle);
    progress_info("<double> rd->offset = %f\n", rd->offset);
    progress_info("<double> rd->tolerance = %f\n", rd->tolerance);
    progress_info("<int>    rd->nlines = %d\n", rd->nlines);
    for (int32_t i = 0; rd->lines && i < rd->nlines; i++) {
        if (!rd->lines[i])
            continue;
        progress_info("<double> rd->lines[%d]->start.x = %f \n", i, rd->lines[i]->start.x);
        progress_info("<double> rd->lines[%d]->start.y = %f \n", i, rd->lines[i]->start.y);
        progress_info("<double> rd->lines[%d]->end.x = %f \n", i, rd->lines[i]->end.x);
        progress_info("<double> rd->lines[%d]->end.y = %f \n", i, rd->lines[i]->end.y);
    }
    progress_info("-------------------------------------------------------\n");
}
