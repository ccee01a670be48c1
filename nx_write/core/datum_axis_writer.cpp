// A STRING marked as an axis becomes an NX datum axis from its first point
// towards its second; when the datum feature is refused a fixed datum axis
// stands in.
#include <cmath>
#include <cstdio>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"
#include "nx_write/core/curve_writers.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_features/nx_open_features.h"
#include "platform/nx_ugopen/uf_modl.h"

// Makes a datum axis from the first two points of a string's first section. put_datum_axis_ug
// clears the tag, sets the work layer and calls create_datum_axis, which catches every exception
// and returns 0 in either case. The tag is thus the only sign of success, and one that is still
// null leads to the fixed datum axis.
int create_datum_axis(const double start[3], const double end[3], tag_t *tag)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : Begin create_datum_axis\n");
    try {
        nx_open::datum_axis_builder builder;
        builder.type = 7;
        double length = 0.0;
        for (int i = 0; i < 3; i++) {
            builder.point[i] = start[i];
            builder.vector[i] = end[i] - start[i];
            length += builder.vector[i] * builder.vector[i];
        }
        // From (0,0,0) to (3,4,0) the vector is (3,4,0), the sum of squares 25 and the end
        // distance 5.
        builder.end_distance = std::sqrt(length);
        *tag = nx_open::commit(builder);
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'create_datum_axis' - Message : %s Code : %d\n", e.message.c_str(), e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown creating DatumAxis \n");
    }
    if (translator_options.dev_debug)
        progress_info("DEBG : End create_datum_axis [0]\n");
    return 0;
}

int put_datum_axis_ug(gco_data *entries, int index, tag_t *tag)
{
    *tag = NULL_TAG;
    set_work_layer_ug(entries[index].header->layer_number);
    const string *rd = (const string *)entries[index].entity;
    // Two points are required; further points and sections are ignored.
    if (!rd || rd->nsections < 1 || rd->sections[0].npoints < 2 || !rd->sections[0].points)
        return -1;
    const double *a = rd->sections[0].points, *b = a + 3;
    create_datum_axis(a, b, tag);
    // Works only because the tag was cleared at the start.
    if (*tag != NULL_TAG)
        return 0;
    return check_uf_status("UF_MODL_create_fixed_daxis", UF_MODL_create_fixed_daxis(a, b, tag));
}
