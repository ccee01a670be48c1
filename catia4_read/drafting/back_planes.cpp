// Background planes: their frames in the plane table of the workspace, the
// search for the plane a drafting element lies on, and the plane transform.
#include "catia4_read/drafting/back_planes.h"

#include "catia4_read/draft_decode/text_routines.h"
#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_interface_codes.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdlib>

namespace {

bool debug(int level)
{
    return translator_options.debug_level == level;
}

// 0 when the element lies on the current plane, 14 when on another, 1994
// when its entry cannot be read.
int on_current_plane(int jent)
{
    const int entry = cat_entry_of_element(jent);
    if (entry < 0)
        return CAT_ELEMENT_UNREADABLE;
    int current = 0;
    get_cat_cur_bpln(&current);
    return get_cat_ent_plane(entry) == current ? 0 : CAT_ELEMENT_OFF_PLANE;
}

// The test of the element's type on the current plane.
int plane_test(int model, int jent, int ptype)
{
    int ier = 0;
    switch (ptype) {
    case 90: {
        int ref = 0;
        double xform[6];
        get_cat_dditto_xform(model, jent, &ref, xform, &ier);
        return ier;
    }
    case 91:
        return on_current_plane(jent);
    case 99: {
        int ityptx = 0, iboxed = 0, nstext = 0, ipar = 0, istand = 0, iustv = 0, iusth = 0;
        double pt[2], ang = 0, xlinsp = 0;
        cirdtg(&model, &jent, &ityptx, &iboxed, &nstext, &ipar, pt, &ang, &istand, &xlinsp, &iustv, &iusth, &ier);
        if (debug(4))
            progress_debug("Debug: entity_bpln CAT_DTEXT ier %d bpln %d\n", ier, 0);
        return ier;
    }
    default: {
        int lmat = 0;
        cirsiz(model, jent, &lmat, &ier);
        return ier;
    }
    }
}

bool walks_planes(int ptype)
{
    switch (ptype) {
    case 80:
    case 81:
    case 82:
    case 182:
    case 83:
    case 86:
    case 186:
    case 87:
    case 187:
    case 88:
    case 188:
    case 89:
    case 93:
    case 90:
    case 91:
    case 99:
        return true;
    default:
        return false;
    }
}

// Types whose plane their INDEX entry names. The grids are among them:
// with no plane their points would name no view and be dropped.
bool names_its_plane(int ptype)
{
    return ptype == 95 || ptype == 98 || ptype == 100 || ptype == 102 || ptype == 85 || ptype == 92;
}
}  // namespace

void gcrbpl(const int *, const int *plane, double pt[3], double v1[3], double v2[3], int *ier)
{
    int wsp = 0;
    get_cat_cur_wsp(&wsp);
    const int word = cat_wsp_word(wsp);
    int type = 0, subtype = 0, number = 0;
    *ier = word >= 0 ? get_cat_index_head(word * 4, &type, &subtype, &number) : CAT_ELEMENT_UNREADABLE;
    if (*ier != 0)
        return;
    const int data = get_cat_data_ptr(word * 4);
    // The table holds every plane of the workspace and a draft's 2D elements
    // each ask for theirs: from the file, only the plane's own nine values
    // are read (a held sub-record buffer is read whole, as it is kept).
    int kind = 0, size = 0, count = 0;
    void *held = nullptr;
    get_cat_cur_buffer(&kind, &size, &count, &held);
    int offset = 0, length = 0, status = 0;
    unsigned char *table = nullptr, values[72];
    if (kind == 98 && held)
        table = data > 0 ? read_cat_sub_record(data, 9, 1, &length, &status) : nullptr;
    else if (data <= 0 || find_cat_sub_record(data, 9, 1, &offset, &length) != 0)
        length = 0;
    const int64_t doubles = length / 8;
    int64_t s = (int64_t(*plane) - 1) * 10 + 1;
    if (*plane < 1 || s + 9 > doubles)
        s = 0;
    const bool whole = kind == 98 && held;
    if ((whole && !table) || doubles < 9 || (!whole && read_cat_data(offset + int(8 * s), 72, values) != 0)) {
        *ier = status == CAT_EA_NO_MEMORY ? CAT_ELEMENT_NO_MEMORY : CAT_ELEMENT_UNREADABLE;
        free(table);
        return;
    }
    const unsigned char *d = whole ? table + 8 * s : values;
    for (int k = 0; k < 3; ++k) {
        pt[k] = util_read_model_double(d + 8 * (3 * k));
        v1[k] = util_read_model_double(d + 8 * (3 * k + 1));
        v2[k] = util_read_model_double(d + 8 * (3 * k + 2));
    }
    free(table);
}

int get_bpln_transform(int model, int bpln, double m[12])
{
    double pt[3] = {0, 0, 0}, v1[3] = {1, 0, 0}, v2[3] = {0, 1, 0};
    int ier = 0;
    if (debug(4))
        progress_debug("Debug: in get_bpln_transform\n");
    gcrbpl(&model, &bpln, pt, v1, v2, &ier);
    if (debug(4))
        progress_debug("Debug: in get_bpln_transform ccrbpl err %d\n", ier);
    for (int i = 0; i < 12; ++i)
        m[i] = (i % 4 == 0 && i < 9) ? 1.0 : 0.0;
    if (ier == 0) {
        for (int k = 0; k < 3; ++k) {
            m[k] = v1[k];
            m[3 + k] = v2[k];
            m[9 + k] = pt[k];
        }
        m[6] = v1[1] * v2[2] - v1[2] * v2[1];
        m[7] = v1[2] * v2[0] - v1[0] * v2[2];
        m[8] = v1[0] * v2[1] - v1[1] * v2[0];
    }
    if (debug(4)) {
        progress_debug("Debug: pt %f %f %f\n", pt[0], pt[1], pt[2]);
        progress_debug("Debug: v1 %f %f %f\n", v1[0], v1[1], v1[2]);
        progress_debug("Debug: v2 %f %f %f\n", v2[0], v2[1], v2[2]);
        progress_debug("Debug: in get_bpln_transform transform set ier %d\n", ier);
    }
    return ier;
}

int set_ent_bpln_catia(int model, int jent, int ptype, int, int *bpln)
{
    *bpln = 0;
    if (names_its_plane(ptype)) {
        const int entry = cat_entry_of_element(jent);
        int type = 0, subtype = 0, plane = 0;
        if (entry < 0 || get_cat_index_head(entry, &type, &subtype, &plane) != 0)
            return CAT_ELEMENT_UNREADABLE;
        *bpln = plane;
        int ier = 0;
        cicbpl(&model, bpln, &ier);
        return 0;
    }
    if (!walks_planes(ptype))
        return 0;
    const cat_plane_list &list = cat_workspace_planes();
    int ier = 1;
    // The plane the element's entry names is tried first: the walk takes
    // the first plane that accepts the element, and only that one can.
    const int entry = cat_entry_of_element(jent);
    const int own = entry >= 0 ? get_cat_ent_plane(entry) : -1;
    for (size_t i = 0; i < list.planes.size(); ++i)
        if (list.planes[i] == own && own != 0) {
            *bpln = own;
            cicbpl(&model, bpln, &ier);
            ier = plane_test(model, jent, ptype);
            if (ier == 0)
                return 0;
            break;
        }
    ier = 1;
    for (size_t i = 0; i < list.planes.size() && ier != 0; ++i) {
        if (list.errors[i] != 0) {
            progress_error("Error: finding next background plane %d\n", list.errors[i]);
            progress_debug("Debug: cisbpl - nump %d numf %d iend %d ier %d\n", i > 0 ? list.planes[i - 1] : 0,
                           list.planes[i], 0, list.errors[i]);
        }
        *bpln = list.planes[i];
        int dummy = 0;
        cicbpl(&model, bpln, &dummy);
        ier = plane_test(model, jent, ptype);
    }
    return ier;
}
