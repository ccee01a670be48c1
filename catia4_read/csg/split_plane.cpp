// The split plane: its placement block read from the kind-14 sub-record,
// placed by traspa then trasfc, and filed as a PLANE entry.
#include "catia4_read/csg/split_plane.h"

#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/csg/placement_plane.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"

#include <cstring>

// Turns a split-plane primitive into a PLANE entry of the store. The placement reader copies nine
// model doubles and six widened limits out of the primitive's sub-record; the second function
// makes origin, directions and normal of them, applies traspa before trasfc and files the plane. A
// failed step sets a non-zero status and ends the work before an entry is added.
void read_placement_plane_cat(int, int, int primitive, unsigned char block[72], unsigned char limits[48], int *status)
{
    int header = 0, bytes = 0;
    *status = find_csg_prim_values(primitive, &header, &bytes);
    if (*status != 0)
        return;
    unsigned char flag[2], floats[24];
    // The 112 bytes are the end of the last field read: flag at 12, block at 16 to 87, limits at
    // 88 to 111.
    if (bytes < 112 || read_cat_data(header + 12, 2, flag) != 0 || read_cat_data(header + 16, 72, block) != 0 ||
        read_cat_data(header + 88, 24, floats) != 0) {
        *status = CSG_PRIM_CUT_SHORT;
        return;
    }
    for (int i = 0; i < 6; ++i)
        util_model_float_to_double(floats + 4 * i, limits + 8 * i);
    if (int16_t(uint16_t((flag[0] << 8) | flag[1])) == -1)
        for (int k : {2, 5, 8}) {
            double v = -util_read_model_double(block + 8 * k);
            util_double_to_model(&v, block + 8 * k);
        }
}

void read_split_plane_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                            cat_id_map *, gco_block *store, int *status)
{
    unsigned char block[72], limits[48];
    read_placement_plane_cat(model, solid, primitive, block, limits, status);
    if (*status != 0) {
        // Through the run log, so that the line keeps the log's form and levels.
        progress_error("Error: reading split plane data - solid %d\n", solid);
        return;
    }
    int layer = 0, ier = 0;
    cirlay(model, solid, &layer, &ier);
    double b[9], p[12];
    for (int k = 0; k < 9; ++k)
        b[k] = util_read_model_double(block + 8 * k);
    if (make_placement_plane(b, p) != 0 || transform_placement_plane(traspa, p, p) != 0 ||
        transform_placement_plane(trasfc, p, p) != 0) {
        *status = -1;
        return;
    }
    // Negating the first direction along with the normal keeps first x second in step with the
    // normal: x, y, z becomes -x, y, -z. This must precede d, which uses the final normal.
    if (transform_4x3_determinant(trasfc) < 0)
        for (int k : {3, 4, 5, 9, 10, 11})
            p[k] = -p[k];
    const double d = -(p[0] * p[9] + p[1] * p[10] + p[2] * p[11]);
    plane *pl = create_plane(2500, p[9], p[10], p[11], d, p, p + 3, p + 6);
    // Until the append succeeds the plane still belongs to this function, so a failed append frees
    // it here.
    if (!pl || append_cat_record(store, PLANE, layer, 'y', 'n', pl, solid) < 0) {
        free_plane(&pl);
        *status = -1;
    }
}
