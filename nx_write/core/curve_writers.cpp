// Points, lines and conics: one store record into one NX object.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/store.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/curve_writers.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace {
// Turns point, string and conic records of the store into NX curves. The put_ functions take an
// entry by index, make its layer the work layer and hand the record to the matching wr_ function,
// which fills a UF structure and has NX create the object. A conic first has its angles normalised
// (not for a parabola), then gets an orientation matrix, and only then is created. The angles are
// changed in the record itself. A result of 0 means success; a put_ function that finds no record
// of its type gives -1 and leaves the tag as it was.
void fail_text(int status, char *message)
{
    if (UF_get_fail_message(status, message) != 0)
        snprintf(message, UF_UI_MAX_STRING_BUFSIZE, "Unable to obtain UF error message");
}

// A conic whose angles are damage is not written as some other curve: it
// is refused, and the dispatch names the entity and counts the error.
int refuse_angles(const char *what, const conic *rd)
{
    // The normalisers leave the angles untouched when they refuse, so the message shows the values
    // as stored.
    progress_error("Error - %s start/end angle %g, %g out of range\n", what, rd->start_angle, rd->end_angle);
    return -1;
}

// The record of an entry of the given type, or null.
const void *record_of(gco_data *entries, int index, int type)
{
    // The index must lie within the entries, as it is not tested here. An entry of the right type
    // without an entity gives null too, so callers need to test only the result.
    gco_data *e = &entries[index];
    if (!e->header || e->header->entity_type != type)
        return nullptr;
    return e->entity;
}
}  // namespace

int create_orient_matrix_ug(const double m[3][3], tag_t *tag)
{
    // The axes are the columns of m: x gathers m[0][0], m[1][0], m[2][0]. The third column is not
    // read, since two directions are enough to fix the frame.
    double x[3] = {m[0][0], m[1][0], m[2][0]};
    double y[3] = {m[0][1], m[1][1], m[2][1]};
    double matrix[9];
    // Axes that are parallel or of zero length define no frame, so no matrix object is requested
    // for them.
    if (UF_MTX3_initialize(x, y, matrix) != 0)
        return -1;
    int status = UF_CSYS_create_matrix(matrix, tag);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE];
        fail_text(status, message);
        progress_error("Error %d creating matrix - %s \n", status, message);
        translator_options.write_status = 1;
        return -1;
    }
    return 0;
}

int wr_point_ug(const point *rd, tag_t *tag)
{
    *tag = NULL_TAG;
    double xyz[3] = {rd->x, rd->y, rd->z};
    if (UF_CURVE_create_point(xyz, tag) != 0)
        return -1;
    // Blanking needs both the option and the environment variable. The point exists by now, so a
    // failure to blank it is logged and the result stays 0; the blanked attribute is set only when
    // NX did blank it.
    if (translator_options.krw_option && getenv("QX_BLANK_POINTS")) {
        int status = check_uf_status("UF_OBJ_set_blank_status on point", UF_OBJ_set_blank_status(*tag, UF_OBJ_BLANKED));
        if (status == 0) {
            if (getenv("QXL_DEBUG"))
                progress_info("<INFO> - Point ent '%d' blanked\n", (int)*tag);
            set_blanked_attr_ug(*tag);
        }
    }
    return 0;
}

int put_point_ug(gco_data *entries, int index, tag_t *tag)
{
    // NX puts new objects on the work layer, so the layer must be set before the point is created.
    set_work_layer_ug(entries[index].header->layer_number);
    const point *rd = (const point *)record_of(entries, index, POINT);
    return rd ? wr_point_ug(rd, tag) : -1;
}

int wr_string_ug(const string *rd, tag_t *tag)
{
    *tag = NULL_TAG;
    int result = 0;
    // Each section is written with the same tag, so a later line overwrites the tag of an earlier
    // one. The first failure ends the loop, and objects made before it stay in the part. Without
    // sections the result is 0 and the tag stays null.
    for (int s = 0; s < rd->nsections && result == 0; s++) {
        const section *sec = &rd->sections[s];
        // Sections of 0 or 1 points take this way as well; a failure in result is picked up by the
        // loop condition.
        if (sec->npoints != 2) {
            result = write_polyline_section(sec, tag);
            continue;
        }
        UF_CURVE_line_t line;
        // Coordinates are packed x, y, z per point, so the second point starts at index 3.
        for (int k = 0; k < 3; k++) {
            line.start_point[k] = sec->points[k];
            line.end_point[k] = sec->points[3 + k];
        }
        int status = UF_CURVE_create_line(&line, tag);
        if (status != 0) {
            char message[UF_UI_MAX_STRING_BUFSIZE];
            if (UF_get_fail_message(status, message) != 0)
                snprintf(message, sizeof message, "Unable to obtain error message");
            progress_error("Error %d Creating Line - %s\n", status, message);
            return -1;
        }
    }
    return result;
}

int put_string_ug(gco_data *entries, int index, tag_t *tag)
{
    set_work_layer_ug(entries[index].header->layer_number);
    const string *rd = (const string *)record_of(entries, index, STRING);
    return rd ? wr_string_ug(rd, tag) : -1;
}

int wr_arc_ug(conic *rd, tag_t *tag)
{
    *tag = NULL_TAG;
    UF_CURVE_arc_t arc = {};
    // Done before the matrix is made, so that refused angles leave no matrix object behind in the
    // part.
    if (normalise_arc_angles(&rd->start_angle, &rd->end_angle) != 0)
        return refuse_angles("arc", rd);
    if (create_orient_matrix_ug(rd->orient, &arc.matrix_tag) != 0)
        return -1;
    arc.start_angle = rd->start_angle;
    arc.end_angle = rd->end_angle;
    arc.arc_center[0] = rd->vertex.x;
    arc.arc_center[1] = rd->vertex.y;
    arc.arc_center[2] = rd->vertex.z;
    arc.radius = rd->hmajor;
    int status = UF_CURVE_create_arc(&arc, tag);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE];
        fail_text(status, message);
        progress_error("Error %d creating arc - %s \n", status, message);
        translator_options.write_status = 1;
        // The UF status itself is returned here and not -1, so callers must test for non-zero.
        return status;
    }
    return 0;
}

namespace {
int write_conic(conic *rd, int conic_type, const char *what, tag_t *tag)
{
    *tag = NULL_TAG;
    UF_CURVE_conic_t data = {};
    // 2 is an ellipse, 3 a parabola and 4 a hyperbola, as the wrappers below pass them. A parabola
    // matches neither branch and its angles go to NX as stored.
    if (conic_type == 2) {
        if (normalise_ellipse_angles(&rd->start_angle, &rd->end_angle) != 0)
            return refuse_angles("ellipse", rd);
    } else if (conic_type == 4) {
        // Stored angles 6.0 and 6.5, for instance, are shifted down one turn to about -0.283 and
        // 0.217, which lie inside the open range of -pi/2 to pi/2.
        if (normalise_hyperbola_angles(&rd->start_angle, &rd->end_angle) != 0) {
            progress_error("Error - Invalid hyperbola parameters - ");
            progress_error("difference between start and end angle > pi\n");
            return -1;
        }
    }
    if (create_orient_matrix_ug(rd->orient, &data.matrix_tag) != 0)
        return -1;
    data.conic_type = conic_type;
    data.rotation_angle = rd->theta;
    data.start_param = rd->start_angle;
    data.end_param = rd->end_angle;
    data.center[0] = rd->vertex.x;
    data.center[1] = rd->vertex.y;
    data.center[2] = rd->vertex.z;
    data.k1 = rd->hmajor;
    data.k2 = rd->hminor;
    int status = UF_CURVE_create_conic(&data, tag);
    if (status != 0) {
        char message[UF_UI_MAX_STRING_BUFSIZE];
        fail_text(status, message);
        // The angles printed are the normalised ones that NX was given, not those first stored.
        if (conic_type == 4)
            progress_error("Error %d creating conic (hyperbola) - %s (start/end angle = %f, %f)\n", status, message,
                           rd->start_angle, rd->end_angle);
        else
            progress_error("Error %d creating conic (%s) - %s \n", status, what, message);
        return -1;
    }
    // A zero status without an object still counts as a failure.
    return *tag != NULL_TAG ? 0 : -1;
}

// The conic of an entry after its layer was made the work layer, or null.
conic *conic_on_work_layer(gco_data *entries, int index)
{
    // The work layer changes only once the entry is known to be a conic.
    conic *rd = (conic *)record_of(entries, index, CONIC);
    if (rd)
        set_work_layer_ug(entries[index].header->layer_number);
    return rd;
}
}  // namespace

int wr_ellipse_ug(conic *rd, tag_t *tag)
{
    return write_conic(rd, 2, "ellipse", tag);
}

int wr_parabola_ug(conic *rd, tag_t *tag)
{
    return write_conic(rd, 3, "parabola", tag);
}

int wr_hyperbola_ug(conic *rd, tag_t *tag)
{
    // write_conic normalises the angles within the record, so this line shows them as stored and
    // the one after the call shows what NX received.
    if (nx_writer.debug)
        progress_debug("Before - end_angle = %f, start_angle= %f, angle = %f\n", rd->end_angle, rd->start_angle,
                       rd->end_angle - rd->start_angle);
    int status = write_conic(rd, 4, "hyperbola", tag);
    if (nx_writer.debug && status == 0)
        progress_debug("After - end_angle = %f, start_angle= %f, angle = %f\n", rd->end_angle, rd->start_angle,
                       rd->end_angle - rd->start_angle);
    return status;
}

int wr_conic_ug(conic *rd, tag_t *tag)
{
    // Works on a bare record, so the layer is left to the caller. For an unknown letter no writer
    // runs to clear the tag, hence the default case does it.
    switch (rd->type) {
    case 'a':
        return wr_arc_ug(rd, tag);
    case 'e':
        return wr_ellipse_ug(rd, tag);
    case 'p':
        return wr_parabola_ug(rd, tag);
    case 'h':
        return wr_hyperbola_ug(rd, tag);
    default:
        *tag = NULL_TAG;
        return -1;
    }
}

int put_arc_ug(gco_data *entries, int index, tag_t *tag)
{
    conic *rd = conic_on_work_layer(entries, index);
    return rd ? wr_arc_ug(rd, tag) : -1;
}

int put_ellipse_ug(gco_data *entries, int index, tag_t *tag)
{
    conic *rd = conic_on_work_layer(entries, index);
    return rd ? wr_ellipse_ug(rd, tag) : -1;
}

int put_parabola_ug(gco_data *entries, int index, tag_t *tag)
{
    conic *rd = conic_on_work_layer(entries, index);
    return rd ? wr_parabola_ug(rd, tag) : -1;
}

int put_hyperbola_ug(gco_data *entries, int index, tag_t *tag)
{
    conic *rd = conic_on_work_layer(entries, index);
    return rd ? wr_hyperbola_ug(rd, tag) : -1;
}

int put_conic_ug(gco_data *entries, int index, tag_t *tag)
{
    // Looked up here just for the type letter; the chosen put_ function looks it up again and sets
    // the layer. An unknown letter therefore changes neither the work layer nor the tag.
    const conic *rd = (const conic *)record_of(entries, index, CONIC);
    if (!rd)
        return -1;
    switch (rd->type) {
    case 'a':
        return put_arc_ug(entries, index, tag);
    case 'e':
        return put_ellipse_ug(entries, index, tag);
    case 'p':
        return put_parabola_ug(entries, index, tag);
    case 'h':
        return put_hyperbola_ug(entries, index, tag);
    default:
        return -1;
    }
}
