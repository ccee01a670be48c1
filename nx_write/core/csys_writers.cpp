// Axis systems become NX datum coordinate systems; when NX refuses the
// datum feature a plain coordinate system stands in. NX has no left-handed
// coordinate systems: such an axis system is reported and counted.
#include <cmath>
#include <cstdlib>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_design.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/curve_writers.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_features/nx_open_features.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_obj.h"

// A null attribute has a title and no value, so its presence on the object is the whole mark.
int set_blanked_attr_ug(tag_t tag)
{
    UF_ATTR_value_t value = {};
    value.type = UF_ATTR_null;
    int status = check_uf_status("UF_ATTR_assign for null ", UF_ATTR_assign(tag, "QX_BLANKED", value));
    if (status == 0 && getenv("QXL_DEBUG"))
        progress_debug("<ATTR> - null attr successfully assigned\n");
    return status;
}

int create_csys(const double origin[3], const double matrix[9], tag_t *tag)
{
    // No exception leaves this function: the caller gets 1 and can still try a plain coordinate
    // system. The tag is written only after a successful commit.
    try {
        nx_open::datum_csys_builder builder;
        for (int i = 0; i < 3; i++) {
            // Column i of the matrix is an axis: x is made of elements 0, 3 and 6, y of 1, 4 and
            // 7, z of 2, 5 and 8.
            builder.origin[i] = origin[i];
            builder.x[i] = matrix[3 * i];
            builder.y[i] = matrix[3 * i + 1];
            builder.z[i] = matrix[3 * i + 2];
        }
        builder.display_scale = 1.0;
        *tag = nx_open::commit(builder);
        return 0;
    } catch (const nx_open::exception &e) {
        progress_error("WARN : Unable to create csys: '%s'\n", e.message.c_str());
    } catch (...) {
        progress_error("ERROR : Unknown Exception thrown create_csys.\n");
    }
    return 1;
}

int create_csys_ug(const double origin[3], const double matrix[9], tag_t *tag)
{
    *tag = NULL_TAG;
    // The same nine values in rows of three, not transposed, so the axes are still in the columns.
    const double m[3][3] = {
        {matrix[0], matrix[1], matrix[2]}, {matrix[3], matrix[4], matrix[5]}, {matrix[6], matrix[7], matrix[8]}};
    tag_t matrix_tag = NULL_TAG;
    if (create_orient_matrix_ug(m, &matrix_tag) != 0)
        return -1;
    int status = UF_CSYS_create_csys(origin, matrix_tag, tag);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE];
        if (UF_get_fail_message(status, message) != 0)
            snprintf(message, sizeof message, "Unable to obtain UF error message");
        progress_error("Error %d creating CSYS - %s \n", status, message);
        // Set here and not in create_csys, because a refused datum feature can still be replaced
        // by this plain system.
        translator_options.write_status = 1;
        *tag = NULL_TAG;
        return -1;
    }
    if (getenv("QX_BLANK_WCS_SYMBOL") && translator_options.krw_option) {
        // Blanking is an extra: if it fails, the coordinate system stays visible and the result is
        // still 0. The mark is put on only after NX has really blanked the object.
        int s = check_uf_status("UF_OBJ_set_blank_status on WCS symbol", UF_OBJ_set_blank_status(*tag, UF_OBJ_BLANKED));
        if (s == 0) {
            if (getenv("QXL_DEBUG"))
                progress_info("<INFO> - WCS symbol '%d' blanked\n", (int)*tag);
            set_blanked_attr_ug(*tag);
        }
    }
    return 0;
}

int wr_csys_ug(gco_data *entry, tag_t *tag)
{
    *tag = NULL_TAG;
    // A missing entry or header ends in the same -1 as a missing record, so the header can be used
    // freely below.
    const espace *rd = entry && entry->header ? (const espace *)entry->entity : nullptr;
    if (!rd)
        return -1;
    double R[9];
    // The record keeps the axes in its rows, while both creators read them from columns, hence the
    // swapped indexes. A first row of (0, 1, 0) lands in R[0], R[3] and R[6], which create_csys
    // reads back as the X axis.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            R[3 * i + j] = rd->mapping[j][i];
    double det = 0.0;
    util_matrix3_determinant(R, &det);
    // The sign tells the handedness: X (1,0,0), Y (0,1,0) and Z (0,0,-1) give -1 and are refused
    // before anything is made in NX.
    if (det < 0.0) {
        progress_error("Error - CSYS matrix supplied is not right handed - unsupported in UG\n");
        return -1;
    }
    if (getenv("QXL_DEBUG")) {
        progress_debug("Espace->name = '%s'\n", rd->name ? rd->name : "");
        progress_debug("Espace->offset = %f %f %f\n", rd->offset[0], rd->offset[1], rd->offset[2]);
        progress_debug("Espace->scale  = %f %f %f\n", rd->scale[0], rd->scale[1], rd->scale[2]);
        progress_debug("Espace->rot matrix\n");
        for (int i = 0; i < 3; i++)
            progress_debug("%f %f %f\n", rd->mapping[i][0], rd->mapping[i][1], rd->mapping[i][2]);
    }
    // Must come before the creation, since NX puts new objects on the current work layer.
    set_work_layer_ug(entry->header->layer_number);
    // Gives a warning and no more; the matrix goes to NX unchanged, and NX decides whether to take
    // it.
    if (util_matrix3_check_orthogonal(R, 1e-10))
        progress_warning("WARN : Matrix is not orthogonal to a tolerance %g\n", 1e-10);
    if (create_csys(rd->offset, R, tag) == 0)
        return 0;
    progress_info("INFO : Creating 'dumb' datum csys\n");
    return create_csys_ug(rd->offset, R, tag);
}
