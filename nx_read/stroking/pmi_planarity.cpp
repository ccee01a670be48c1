// The planarity check of a PMI annotation's associations and the report of
// a cutting-plane symbol; see pmi_planarity.h.
#include "nx_read/stroking/pmi_planarity.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Measures how far an annotation's associated points lie from its plane, and logs what NX holds on
// a cutting-plane symbol. The check builds the plane from the annotation's origin and its X and Y
// axes, drops each usable pick point onto it along the normal and compares the distance with 0.1.
// The symbol report works through NX lookups in which each answer feeds the next. In both,
// exceptions met while asking NX are caught and printed, not passed on to the caller.
int end_check(int result)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : End check_pmi_planar_assoc_objects [%d]\n", result);
    return result;
}

// The annotation's plane orientation, rows X, Y, Z; false when the object
// is no annotation and so has no plane.
bool annotation_orientation(tag_t tag, double M[9])
{
    if (!nx_open::pmi_is(tag, nx_open::PMI_ANNOTATION))
        return false;
    double xform[9];
    nx_open::pmi_annotation_plane(tag, xform);
    // The X axis starts at index 3 of the nine values and the Y axis at index 6; the first three
    // are not used here.
    const double *x = xform + 3, *y = xform + 6;
    for (int c = 0; c < 3; c++)
        M[c] = x[c], M[3 + c] = y[c];
    // Z is the cross product of X and Y, so (1,0,0) and (0,1,0) give (0,0,1).
    // check_pmi_planar_assoc_objects takes this row as the plane's normal.
    M[6] = x[1] * y[2] - x[2] * y[1];
    M[7] = x[2] * y[0] - x[0] * y[2];
    M[8] = x[0] * y[1] - x[1] * y[0];
    return true;
}

void log_plane(tag_t tag)
{
    if (!nx_open::pmi_is(tag, nx_open::PMI_ANNOTATION))
        return;
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    progress_debug("INFO : Plane Tag %d, Type %d %d\n", (int)tag, type, subtype);
}

}  // namespace

int check_pmi_planar_assoc_objects(tag_t tag)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin check_pmi_planar_assoc_objects\n");
    int result = 1;
    try {
        double O[3], M[9];
        // Leaves through end_check so that the closing debug line is written on this path too.
        if (!annotation_orientation(tag, M))
            return end_check(-1);
        nx_open::pmi_origin(tag, O);
        progress_debug("INFO Ann matrix\n");
        for (int r = 0; r < 3; r++)
            progress_debug(" %f %f %f\n", M[3 * r], M[3 * r + 1], M[3 * r + 2]);
        const double *N = M + 6;
        for (const nx_open::pmi_associativity &a : nx_open::pmi_associativities(tag)) {
            const double *P = a.pick_point;
            progress_debug("INFO : assocPt = (%f %f %f)\n", P[0], P[1], P[2]);
            if (std::sqrt(P[0] * P[0] + P[1] * P[1] + P[2] * P[2]) < 0.001)
                continue;  // a point at the model origin was never set
            double X[3];
            // The line through P along the normal meets the plane at X, the foot of the
            // perpendicular. A point for which no crossing is found is passed over and does not
            // change the result.
            if (util_intersect_line_plane(P, N, O, N, X) != 0)
                continue;
            const double dist = std::sqrt((P[0] - X[0]) * (P[0] - X[0]) + (P[1] - X[1]) * (P[1] - X[1]) +
                                          (P[2] - X[2]) * (P[2] - X[2]));
            // With O (0,0,5), N (0,0,1) and P (3,4,5.3), X is (3,4,5) and dist is 0.3, so the
            // result drops to 0. The loop runs on so that each such point is logged.
            if (dist > 0.1) {
                result = 0;
                progress_debug("INFO : Arrow point is not in plane of PMI (dist = %f)\n", dist);
            }
        }
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thown in 'check_pmi_planar_assoc_objects' for tag %d Message : %s Code : %d\n",
                    (int)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for PMI Tag in 'check_pmi_planar_assoc_objects'%d", (int)tag);
    }
    return end_check(result);
}

int get_cutting_plane_symbol(tag_t tag, dimension2 *, gco_block *, int)
{
    try {
        int dependent = 0;
        char view_name[UF_OBJ_NAME_BUFSIZE] = "";
        tag_t view = NULL_TAG;
        UF_VIEW_type_t type = 0;
        UF_VIEW_subtype_t subtype = 0;
        bool typed = false;
        // The calls must run in this order, as each needs the one before: the name leads to the
        // view's tag, and the tag to its type. A failed call or a zero dependent flag stops the
        // chain and leaves typed false.
        if (uc6409(tag, &dependent, view_name) == 0 && dependent &&
            UF_VIEW_ask_tag_of_view_name(view_name, &view) == 0 && UF_VIEW_ask_type(view, &type, &subtype) == 0) {
            progress_debug("INFO : View Type, Subtype = %d %d\n", (int)type, (int)subtype);
            typed = true;
        }
        if (typed && subtype == UF_VIEW_LIGHTWEIGHT_SECTION_SUBTYPE) {
            const tag_t part = nx_open::display_part();
            tag_t section = NULL_TAG;
            // A failed lookup is handled here so that the planes and views below are still logged.
            try {
                section = nx_open::pmi_find_lightweight_section(part, view_name);
            } catch (const nx_open::exception &) {
                section = NULL_TAG;  // no section of the view's name
            }
            if (section != NULL_TAG) {
                nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(section);
                // s refers into b, so its values are logged before b is destroyed.
                const nx_open::lw_section_settings &s = b.settings;
                progress_debug("INFO :  cuttingPlane Text '%s'\n", s.cutting_text.c_str());
                progress_debug("     :  cuttingPlane Text Size = %f\n", s.lettering_size);
                b.destroy();
            }
        }
        log_plane(tag);
        const std::vector<tag_t> views = nx_open::pmi_views(tag);
        progress_debug("INFO : No of views for CuttingPlane Symbol = %d\n", (int)views.size());
        for (size_t i = 0; i < views.size(); i++) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(views[i], name);
            progress_debug("INFO : View %d, Tag %d, Name '%s'\n", (int)i, (int)views[i], name);
        }
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thrown in 'get_cutting_plane_symbol' for tag %d Message : %s Code : %d\n",
                    (int)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown in 'get_cutting_plane_symbol' for tag %d\n", (int)tag);
    }
    return 0;
}
