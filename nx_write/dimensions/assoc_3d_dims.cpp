// 3D associative dimensions: the associative family run in the model, in
// a coordinate system of the record's text plane.
#include "nx_write/dimensions/assoc_3d_dims.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/profile_dimensions.h"
#include "nx_write/core/csys_writers.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/assoc_dim_core.h"
#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/text_width.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const int ATTR_STEP_CHARS_ADJUSTED = 5430101;

int traced_end(int result)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : End create_3d_associative_dimension2_ug [%d]\n", result);
    return result;
}

// What the writer changes in the session and puts back on every path.
struct session_state {
    tag_t wcs = NULL_TAG, csys = NULL_TAG;
    char work_view[UF_OBJ_NAME_BUFSIZE] = "";
    int display = 0;  // 0: not asked
};

// The text plane's coordinate system made the WCS: its axes the columns
// of text[0]'s orient, its origin the plane's offset along the third
// column (the zero point for a plane through it). 0 or -1.
int set_text_plane_wcs(const dimension2 *d, session_state &s)
{
    const Gco_char_block2 *b = d->text[0];
    const double z = b->origin[2];
    double origin[3], m9[9];
    for (int i = 0; i < 3; i++) {
        origin[i] = std::fabs(z) > 1e-6 ? z * b->orient[i][2] : 0.0;
        for (int k = 0; k < 3; k++)
            m9[3 * i + k] = b->orient[i][k];
    }
    int status = UF_CSYS_ask_wcs(&s.wcs);
    if (status != 0) {
        s.wcs = NULL_TAG;
        return wcs_failure_ug("Error %d asking WCS - %s \n", status);
    }
    if (create_csys_ug(origin, m9, &s.csys) != 0) {
        s.csys = NULL_TAG;
        return -1;
    }
    if ((status = UF_CSYS_set_wcs(s.csys)) != 0)
        return wcs_failure_ug("Error %d setting WCS - %s \n", status);
    return 0;
}

// The WCS, work view and display back as they were, the temporary csys
// deleted. The result, or -1 when the session could not be put back.
int restore_session(const session_state &s, int result)
{
    if (s.csys != NULL_TAG) {
        int status = s.wcs != NULL_TAG ? UF_CSYS_set_wcs(s.wcs) : 0;
        if (status != 0)
            result = wcs_failure_ug("Error %d resetting WCS - %s \n", status);
        if ((status = UF_OBJ_delete_object(s.csys)) != 0) {
            progress_error("Error %d deleting coordinate system UG tag %d \n", status, (int)s.csys);
            set_write_error_indicator();
            result = -1;
        }
    }
    if (s.display != 0) {
        int now = 0;
        if (UF_DRAW_ask_display_state(&now) == 0 && now != s.display)
            check_uf_status("UF_DRAW_set_display_state", UF_DRAW_set_display_state(s.display));
    }
    if (s.work_view[0]) {
        tag_t work = NULL_TAG;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (UF_VIEW_ask_work_view(&work) != 0 || UF_OBJ_ask_name(work, name) != 0 ||
            std::strcmp(name, s.work_view) != 0) {
            const int status = uc6449(s.work_view);
            if (status != 0) {
                progress_error("Error %d in setting work view %s back\n", status, s.work_view);
                set_write_error_indicator();
                result = -1;
            }
        }
    }
    return result;
}

}  // namespace

int create_3d_associative_dimension2_ug(gco_data *entries, int num_ents, int id, int drawing_id, tag_t *tag)
{
    *tag = NULL_TAG;
    if (translator_options.dev_debug)
        progress_info("DEBG : Begin create_3d_associative_dimension2_ug\n");
    if (id < 0 || id >= num_ents || !entries[id].header || entries[id].header->entity_type != DIMENSION2 ||
        !entries[id].entity)
        return traced_end(-1);
    dimension2 *d = static_cast<dimension2 *>(entries[id].entity);
    if (d->dim_type == DIM2_KIND_LINEAR)
        classify_face_edge_dimension2(entries, num_ents, id);
    if (std::getenv("QX_ADJUST_STEP_CHAR_WIDTH") && check_attribute_code(entries, id, ATTR_STEP_CHARS_ADJUSTED) == 0) {
        fit_dim2_text_spacing(d);
        add_int_attribute(entries, id, ATTR_STEP_CHARS_ADJUSTED, "adjusted", ATTR_STEP_CHARS_ADJUSTED);
    }
    session_state s;
    tag_t work = NULL_TAG;
    if (UF_VIEW_ask_work_view(&work) != 0 || UF_OBJ_ask_name(work, s.work_view) != 0) {
        work = NULL_TAG;
        s.work_view[0] = '\0';
    }
    if (UF_DRAW_ask_display_state(&s.display) != 0)
        s.display = 0;
    int result = 0;
    if (d->ntext > 0 && d->text && d->text[0])
        result = set_text_plane_wcs(d, s);
    if (result == 0)
        result = create_assoc_dimension_core(entries, num_ents, id, drawing_id, assoc_family{true, work}, d, tag);
    if (result == 0 && *tag != NULL_TAG) {
        const int status = uc6401("", *tag);
        progress_info("UC6401 for %d - return code %d\n", (int)*tag, status);
    }
    result = restore_session(s, result);
    if (result != 0 && *tag != NULL_TAG) {
        // The session could not be put back: the record goes to its
        // fallback, so the dimension made goes rather than stand twice.
        check_uf_status("deleting 3D associative dim", UF_OBJ_delete_object(*tag));
        *tag = NULL_TAG;
    }
    return traced_end(result);
}
