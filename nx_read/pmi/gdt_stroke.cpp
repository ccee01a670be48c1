// Steps of the GD&T stroke reader.
#include "nx_read/pmi/gdt_stroke.h"

#include <cstdlib>

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "geometry/kernels/matrix_tolerance.h"
#include "platform/nx_ugopen/uf_gdt.h"

int util_matrix3_differ(const double a[9], const double b[9])
{
    return util_matrix3_equal_tol(a, b, 1e-5) ? 0 : 1;
}

int move_dim2_graphics(dimension2 *target, dimension2 *source)
{
    if (!source || !target || source->ngraphics <= 0 || !source->graphics)
        return 0;
    const int n = target->ngraphics > 0 ? target->ngraphics : 0;
    void *grown = std::realloc(target->graphics, sizeof(dim2_graphics *) * (size_t)(n + source->ngraphics));
    if (!grown)
        return -1;
    target->graphics = static_cast<dim2_graphics **>(grown);
    for (int i = 0; i < source->ngraphics; i++)
        target->graphics[n + i] = source->graphics[i];
    target->ngraphics = n + source->ngraphics;
    std::free(source->graphics);
    source->graphics = nullptr;
    source->ngraphics = 0;
    return 0;
}

std::vector<int> gdt_stroke_subtypes(const int *types, int n, bool symbol_rendered)
{
    int size_req = 0;
    bool directed = false, area_req = false;
    for (int i = 0; i < n; i++) {
        if (types[i] == UF_GDT_TOL_SIZE && size_req == 0)
            size_req = 1;
        else if (types[i] == UF_GDT_TOL_DIRECTED && !directed) {
            directed = true;
            if (size_req == 0)
                size_req = 1;
        } else if (types[i] == UF_GDT_TOL_FCF)
            size_req = -1;
        if (types[i] == UF_GDT_TOL_TARGET_DIA)
            area_req = true;
    }
    std::vector<int> subtypes((size_t)(n > 0 ? n : 0), -1);
    for (int i = 0; i < n; i++) {
        const int t = types[i];
        int s = -1;
        if (t == UF_GDT_TOL_DATUM)
            s = symbol_rendered ? -1 : 1;
        else if (t == UF_GDT_TOL_FCF || size_req == 1)
            s = 0;
        else if (t == 11 || t == 12)  // wall thickness, depth
            s = 0;
        else if (t == UF_GDT_TOL_TARGET_DIA || area_req)
            s = 6;
        else if (t == UF_GDT_TOL_TARGET_RECT)
            s = 5;
        else if (t == UF_GDT_TOL_TARGET_CYL)
            s = 7;
        else if (t == UF_GDT_TOL_TARGET_LINE)
            s = 3;
        else if (t == UF_GDT_TOL_TARGET_POINT)
            s = 2;
        else
            progress_debug("INFO : Tolerance Feature (%d) type %d, datum_target_area_req = %d, size_dim_req = %d\n", i,
                           t, area_req ? 1 : 0, size_req);
        subtypes[(size_t)i] = s;
    }
    return subtypes;
}
