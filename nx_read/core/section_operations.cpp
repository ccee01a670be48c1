// Master cuts, promoted-body intersections and plane splits for the
// section readers; see section_operations.h.
#include "nx_read/core/section_operations.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "platform/nx_ugopen/nx_open_exception.h"
#include "platform/nx_drafting/nx_section_booleans.h"
#include "platform/nx_drafting/nx_section_views.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns 0 when the faces or their number cannot be asked, which the plane split reads as "not
// known" rather than as a body without faces.
int face_count(tag_t body)
{
    uf_list_p_t faces = nullptr;
    int n = 0;
    if (check_uf_status("UF_MODL_ask_body_faces", UF_MODL_ask_body_faces(body, &faces)) == 0 &&
        check_uf_status("calling UF_MODL_ask_list_count", UF_MODL_ask_list_count(faces, &n)) != 0)
        n = 0;
    UF_MODL_delete_list(&faces);
    return n;
}

// Whether a piece lies behind the plane: its centre of mass, brought onto
// the plane along the normal, points back from there against the normal.
bool behind_plane(tag_t piece, const double normal[3], const double point[3], int units, double accuracy)
{
    double props[47] = {0}, stats[13] = {0}, acc[11] = {accuracy, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    tag_t one = piece;
    int status = UF_MODL_ask_mass_props_3d(&one, 1, 1, units, 1.0, 1, acc, props, stats);
    if (status != 0) {
        if (g_run_log.progress_debug_enabled)
            check_uf_status("UF_MODL_ask_mass_props_3d", status);
        // A piece whose mass properties cannot be had is reported as not behind, so the split
        // leaves it out of the kept list.
        return false;
    }
    // The centre of mass sits in elements 3 to 5 of the property array.
    double c[3] = {props[3], props[4], props[5]};
    if (units == 4)
        for (double &v : c)
            v *= 1000;  // metres to millimetres
    if (g_run_log.progress_debug_enabled)
        progress_debug("INFO : CoG of split body tag %d = (%f %f %f)\n", (int)piece, c[0], c[1], c[2]);
    // The foot of the centre on the plane, and the unit direction from it
    // to the centre: opposite the normal for a piece behind the plane.
    double s = 0;
    // s is the signed distance from the plane, which holds only for a normal of length 1. With
    // normal (0,0,1), point (0,0,10) and centre (2,3,4), s is -6.
    for (int i = 0; i < 3; i++)
        s += (c[i] - point[i]) * normal[i];
    double dir[3], len = 0;
    for (int i = 0; i < 3; i++) {
        dir[i] = c[i] - (c[i] - s * normal[i]);
        len += dir[i] * dir[i];
    }
    len = std::sqrt(len);
    double diff = 0;
    for (int i = 0; i < 3; i++) {
        // A centre practically on the plane has no direction; the zero vector avoids dividing by
        // almost nothing and lies a full unit from the normal, so such a piece counts as behind.
        const double u = len < 1e-5 ? 0 : dir[i] / len;
        diff += (u - normal[i]) * (u - normal[i]);
    }
    // The two unit vectors either coincide (difference 0, in front) or oppose each other
    // (difference 2, behind), so 0.1 only has to absorb rounding.
    return std::sqrt(diff) > 0.1;
}

}  // namespace

// Walks the features in the order NX lists them and remembers in a flag that the previous one was
// the view's cut. NX exceptions are printed and swallowed, so the result cannot tell success from
// failure: set `out` to a known text before the call.
int get_master_cut_feature_for_view(const char *view_name, char *out)
{
    const std::string wanted = view_name != nullptr ? view_name : "";
    try {
        const std::vector<nx_open::feature_entry> features = nx_open::work_part_features();
        bool found = false;
        for (size_t i = 0; i < features.size(); i++) {
            const nx_open::feature_entry &f = features[i];
            progress_debug("Feature name = '%s' '%s', Type '%s'\n", f.name.c_str(), f.name.c_str(), f.type.c_str());
            if (found) {
                // The flag lasts for one feature only; a copy that does not directly follow the
                // cut is not taken.
                found = false;
                const size_t at = f.name.find("COPY_BODY_CUT(");
                if (at != std::string::npos) {
                    // 14 is the length of "COPY_BODY_CUT(". For "COPY_BODY_CUT(12)" the digits
                    // start at 14, the bracket is at 16, and "12" is cut out.
                    const size_t from = at + 14, close = f.name.find(')', from);
                    std::string number =
                        f.name.substr(from, close == std::string::npos ? std::string::npos : close - from);
                    // Nine characters at most keep the finished text, 21 characters with
                    // "MASTER_CUT()", well within the 32 of `out`.
                    if (number.size() > 9)
                        number.resize(9);
                    if (!number.empty()) {
                        std::snprintf(out, 32, "MASTER_CUT(%s)", number.c_str());
                        break;
                    }
                }
            }
            // An empty view name would be found in every feature name, hence the test before the
            // search.
            if (f.type == "CUT" && !wanted.empty() && f.name.find(wanted) != std::string::npos)
                found = true;
        }
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'get_master_cut_feature_for_view' for view %s Message : %s Code : %d\n",
               wanted.c_str(), e.message.c_str(), e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for View %s", wanted.c_str());
    }
    return 0;
}

// The bodies belong to the feature committed here, so they must be read before the caller rolls
// back to its mark; after that the tags in the list no longer stand for them.
int intersect_promoted_body(tag_t target, tag_t tool, tag_t **bodies, int *count)
{
    // No undo mark of its own: the caller's mark takes the feature back
    // once the bodies are read.
    try {
        nx_open::boolean_builder b = nx_open::create_boolean_builder();
        b.tolerance = 0.01;
        b.operation = nx_open::BOOLEAN_INTERSECT;
        b.target = target;
        b.tools = {tool};
        b.commit();
        // The bodies are asked for while the builder still exists, then it is destroyed.
        const std::vector<tag_t> left = b.committed_bodies();
        b.destroy();
        // The extra element keeps the request above zero bytes, since malloc(0) may return null
        // and would look like a lack of memory. A successful call can therefore give a count of 0
        // with a list that still has to be freed.
        tag_t *list = (tag_t *)std::malloc((left.size() + 1) * sizeof(tag_t));
        if (list == nullptr)
            return -1;
        int n = 0;
        for (tag_t t : left) {
            int type = 0, subtype = 0;
            // Subtype 0 of the solid type is the body itself; faces and edges carry other subtypes
            // and are dropped.
            if (check_uf_status("UF_OBJ_ask_type_and_subtype for Feature intersect entity",
                                UF_OBJ_ask_type_and_subtype(t, &type, &subtype)) == 0 &&
                type == UF_solid_type && subtype == 0)
                list[n++] = t;
        }
        *bodies = list;
        *count = n;
        return 0;
    } catch (const nx_open::exception &e) {
        printf("ERROR : Exception thrown in 'intersect_promoted_body' for tag %d Message : %s Code : %d\n", (int)target,
               e.message.c_str(), e.code);
    } catch (...) {
        printf("ERROR : Unknown Exception thrown for intersect_promoted_body Tag %d", (int)target);
    }
    return -1;
}

// Splits the body in the part itself and sorts the resulting pieces by their centre of mass.
// `normal` and `point` must describe the same plane as the `plane` tag, because NX cuts with the
// tag while the side is judged from the two vectors.
int split_body_at_section_plane(tag_t body, tag_t plane, const double normal[3], const double point[3], int *count,
                                tag_t **kept)
{
    if (translator_options.dev_debug)
        progress_debug("DEBG : Begin split_body_at_section_plane\n");
    if (body == NULL_TAG)
        return 0;
    const double uf = effective_units_factor(translator_options.units_factor);
    // The code chosen here also tells behind_plane whether the centre comes back in metres: only 4
    // is scaled by 1000, to match a point in millimetres.
    const int units = units_are_inches(uf, 0.001) ? 1 : 4;
    const double accuracy = 0.01 / uf;
    // Counted before the split, because the split changes the body this is compared with.
    const int before = face_count(body);
    progress_debug("INFO : Attempt split body on tag %d\n", (int)body);
    tag_t one = body, *pieces = nullptr;
    int n = 0;
    int status = UF_MODL_split_body(1, &one, plane, &n, &pieces);
    std::vector<tag_t> keep;
    if (status == 0) {
        progress_debug("INFO : No of split bodies = %d\n", n);
        // One piece alone does not say whether the plane met the body, so the face counts decide:
        // 6 before and 6 after means untouched and nothing is kept, 6 and 7 means it was cut. A
        // count below 1 is unknown and also keeps nothing.
        if (n == 1) {
            const int after = face_count(pieces[0]);
            if (before < 1 || after < 1 || before == after)
                progress_debug("INFO : No splitting done - plane outside of body\n");
            else
                keep.push_back(pieces[0]);
        } else {
            for (int i = 0; i < n; i++) {
                progress_debug("INFO : split body tag %d\n", (int)pieces[i]);
                int type = 0;
                // Sheet bodies and pieces whose type cannot be asked are passed over before the
                // costlier mass calculation.
                if (UF_MODL_ask_body_type(pieces[i], &type) == 0 && type == UF_MODL_SOLID_BODY &&
                    behind_plane(pieces[i], normal, point, units, accuracy)) {
                    progress_debug("INFO :\t- keep body tag %d\n", (int)pieces[i]);
                    keep.push_back(pieces[i]);
                }
            }
        }
        // Only the array of tags is released; the pieces stay in the part, and their tags live on
        // in `keep`.
        UF_free(pieces);
    } else if (g_run_log.progress_debug_enabled) {
        check_uf_status("UF_MODL_split_body", status);
    }
    progress_debug("IFO : No of split bodies kept = %d\n", (int)keep.size());
    *count = (int)keep.size();
    *kept = nullptr;
    // With nothing kept the list stays null and the count 0, which is also what a failed split
    // leaves beside its NX status.
    if (!keep.empty()) {
        *kept = (tag_t *)std::malloc(keep.size() * sizeof(tag_t));
        if (*kept == nullptr) {
            *count = 0;
            return -1;
        }
        std::memcpy(*kept, keep.data(), keep.size() * sizeof(tag_t));
    }
    return status;
}
