// The lightweight section of a model view read into attributes of its
// VIEW_3D entry; see lw_section_view.h.
#include "nx_read/views/lw_section_view.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "gco/store/entity_header.h"
#include "nx_read/stroking/curve_entity.h"
#include "nx_read/views/section_bodies.h"
#include "nx_read/views/view_visibility.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_eval.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Turns a lightweight section into attributes and entries of the store. The reader resolves
// settings, cap and layer, then matches the bodies shown in the view to solids already read. It
// next walks the section planes, one or three of them, through the builder. With trimming on and
// bodies shown, it has cut solids made and hides the solids that are not targets; otherwise it
// writes only a clip plane. The section curves come last, as entries of their own. The view's
// index, fixed at the start, ties the steps together, since each lookup searches only the entries
// before it.
const int CLIP_CODE = 444445;
const int CORNER_CODE = 201612016;
const int PLANE_ORIGIN_CODE = 20161220;
const int EXTENTS_CODE = 20161222;
const int SECTION_VIEW_MARK = -999;

// Rule of the clip attributes: the clip origin adjusted along n, then n.
void write_clip(gco_data *entries, int id, const double p[3], const double n[3], bool adjust)
{
    // Starts as p, so with adjust off the attribute holds the clip origin exactly as passed.
    double org[3] = {p[0], p[1], p[2]};
    if (adjust && xsec_adjusted_point(p, n, 1, org))
        progress_debug("orgX3 (after adj) = %f %f %f\n", org[0], org[1], org[2]);
    add_double_arr_attribute(entries, id, CLIP_CODE, "CLIP_PLANE_ORG", 3, org);
    add_double_arr_attribute(entries, id, CLIP_CODE, "CLIP_PLANE_NORM", 3, n);
}

// The start and end points of a curve through its evaluator; false when
// any call fails. The evaluator is freed on every path.
bool curve_end_points(tag_t curve, double start[3], double end[3])
{
    UF_EVAL_p_t ev = nullptr;
    if (UF_EVAL_initialize(curve, &ev) != 0)
        return false;
    double limits[2] = {0, 0};
    // The chain stops at the first failure, so no point is evaluated from limits that were not
    // read. Either output may be left unset on false, and callers must not use the points then.
    bool ok = UF_EVAL_ask_limits(ev, limits) == 0 && UF_EVAL_evaluate(ev, 0, limits[0], start, nullptr) == 0 &&
              UF_EVAL_evaluate(ev, 0, limits[1], end, nullptr) == 0;
    UF_EVAL_free(ev);
    return ok;
}

// The solid bodies the view shows, with the store entry read from each
// (BREPSOL or OPENSOL, he_id the body or, for a component's body, its
// prototype; -1 none) and the layer of the last one that has an entry.
void visible_targets(tag_t view, const char *name, gco_block *store, int view_id, std::vector<tag_t> *tags,
                     std::vector<int> *ids, int *layer)
{
    tag_t obj = NULL_TAG;
    // The cycle starts from NULL_TAG and hands NULL_TAG back at its end. A failing status ends the
    // loop too, keeping the bodies gathered so far.
    while (check_uf_status("UF_VIEW_cycle_objects (Visible)",
                           UF_VIEW_cycle_objects(view, UF_VIEW_VISIBLE_OBJECTS, &obj)) == 0 &&
           obj != NULL_TAG) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(obj, &type, &subtype) != 0 || type != UF_solid_type || subtype != 0)
            continue;
        progress_debug("   View %d (%s) VISible : solid %d : %d,%d", (int)view, name, (int)obj, type, subtype);
        // The prototype goes into its own variable because obj is the cycle's cursor: overwriting
        // it would make the next call continue from the wrong object.
        tag_t body = obj;
        if (UF_ASSEM_is_occurrence(obj)) {
            body = UF_ASSEM_ask_prototype_of_occ(obj);
            progress_debug("Obj tag %d is an occurrence with  prototype  tag = %d", (int)obj, (int)body);
        }
        int found = -1;
        // Only entries in front of the view can match, so a body must be read into the store
        // before the views that show it. Two occurrences of one prototype find the same entry.
        for (int k = 1; k < view_id; k++) {
            const gco_data &e = store->gco_data[k];
            if (e.header != nullptr && (e.header->entity_type == BREPSOL || e.header->entity_type == OPENSOL) &&
                e.he_id == (int32_t)body) {
                // The layer is written only on a match, so the value the caller put there survives
                // when no visible body has an entry.
                found = k;
                *layer = e.header->layer_number;
                break;
            }
        }
        progress_debug(" (gco id %d)\n", found);
        // The displayed object is kept, not its prototype, and a body without an entry still goes
        // in with id -1. Both vectors therefore stay the same length and index k means the same
        // body in each.
        tags->push_back(obj);
        ids->push_back(found);
    }
    progress_debug("INFO :No. of Target bodies before section Cut = %d\n", (int)tags->size());
}

// The layer of the last body of the part read into the store, 0 none.
int part_body_layer(tag_t part, gco_block *store, int view_id)
{
    int layer = 0;
    tag_t body = NULL_TAG;
    // Compares the part's own tags with he_id, with no step to a prototype. Each later match
    // overwrites the layer, while the inner break only ends the search for the current body.
    while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body) == 0 && body != NULL_TAG) {
        int type = 0, subtype = 0;
        check_uf_status("UF_OBJ_ask_type_and_subtype for view visible bodies",
                        UF_OBJ_ask_type_and_subtype(body, &type, &subtype));
        if (subtype != 0)
            continue;
        progress_debug("INFO : Body Tag %d \n", (int)body);
        for (int k = 1; k < view_id; k++) {
            const gco_data &e = store->gco_data[k];
            if (e.header != nullptr && (e.header->entity_type == BREPSOL || e.header->entity_type == OPENSOL) &&
                e.he_id == (int32_t)body) {
                layer = e.header->layer_number;
                break;
            }
        }
    }
    return layer;
}

// The cap colour as the closest NX colour of its packed value.
int cap_colour_index(const double rgb[3])
{
    const int32_t packed = pack_cap_colour(rgb);
    // Unpacks the rounded channels, so the colour looked up is the one the packed value can hold:
    // 0.5 becomes 128 and is looked up as 128/255, about 0.502.
    double rounded[3] = {((packed >> 16) & 255) / 255.0, ((packed >> 8) & 255) / 255.0, (packed & 255) / 255.0};
    int index = 7;
    // Index 7 is set again on failure, so the result does not depend on what the call left in
    // index.
    if (UF_DISP_ask_closest_color(UF_DISP_rgb_model, rounded, UF_DISP_CCM_EUCLIDEAN_DISTANCE, &index) != 0)
        index = 7;
    return index;
}

// Hides in the view the solids read before it that no target list holds
// (the view does not show them), keeping the targets as they are.
void blank_other_solids(gco_block *store, int view_id, tag_t view, const char *name, const std::vector<int> &ids)
{
    progress_debug("INFO : blanking solids in view '%s'\n", name);
    for (int k = 1; k < view_id; k++) {
        const gco_data &e = store->gco_data[k];
        // Entries without a header or with no positive he_id are passed over, so the tag logged
        // below is that of a real source object.
        if (e.header == nullptr || e.he_id <= 0 ||
            (e.header->entity_type != BREPSOL && e.header->entity_type != OPENSOL))
            continue;
        bool target = false;
        // Targets that had no entry carry -1, which can never equal k, so they protect nothing
        // here.
        for (int id : ids)
            target = target || id == k;
        if (target)
            continue;
        progress_debug("INFO : blanking solid gco id %d (Tag %d)\n", k, (int)e.he_id);
        add_3d_view_vis_attribute(store->num_ents, store->gco_data, k, view_id, view, VIEW_VIS_HIDDEN);
    }
}

// The section curves as entries shown only in the view.
void add_section_curves(gco_block *store, int view_id, tag_t view, const std::vector<tag_t> &curves)
{
    // With no curves, or when the store cannot be extended, the view simply gets no curve entries.
    if (curves.empty() || reserve_gco_entries(store, 1) != 0)
        return;
    // The slot at num_ents may already be filled, as it is by the view's own entry when no body
    // was added. Stepping past it keeps the first curve from overwriting it.
    if (store->gco_data[store->num_ents].header != nullptr)
        store->num_ents++;
    for (tag_t curve : curves) {
        const int first = store->num_ents;
        // A curve that fails, or that reports success without adding an entry, is skipped;
        // otherwise the lines below would mark a slot that holds no curve.
        if (add_curve_entity_to_gco(curve, store) != 0 || store->num_ents == first)
            continue;
        store->gco_data[first].header->visible = 'y';
        add_3d_view_vis_attribute(store->num_ents, store->gco_data, first, view_id, view, VIEW_VIS_DEPENDENT);
    }
}

// "SECTION_EXTENTS": the box of every end point of the curves evaluated,
// begun from the first point.
void write_extents(gco_data *entries, int id, const std::vector<tag_t> &curves)
{
    double ext[6] = {0, 0, 0, 0, 0, 0};
    int evaluated = 0;
    for (size_t i = 0; i < curves.size(); i++) {
        double s[3], e[3];
        if (!curve_end_points(curves[i], s, e))
            continue;
        // The first evaluated start point replaces the zeros, so the model origin does not stretch
        // the box. One line from (1,1,0) to (4,5,0) gives lows (1,1,0), highs (4,5,0) and a
        // diagonal of 5.
        if (evaluated++ == 0)
            for (int c = 0; c < 3; c++)
                ext[c] = ext[c + 3] = s[c];
        for (int c = 0; c < 3; c++) {
            ext[c] = std::fmin(ext[c], std::fmin(s[c], e[c]));
            ext[c + 3] = std::fmax(ext[c + 3], std::fmax(s[c], e[c]));
        }
        progress_debug("INFO Section curve %d, Limits (%f %f %f) (%f %f %f)\n", (int)i + 1, s[0], s[1], s[2], e[0],
                       e[1], e[2]);
    }
    // Without a single evaluated curve no attribute is written, rather than a box of zeros.
    if (evaluated == 0)
        return;
    // The diagonal is only logged; the attribute holds the three lows followed by the three highs.
    const double diag = std::sqrt((ext[3] - ext[0]) * (ext[3] - ext[0]) + (ext[4] - ext[1]) * (ext[4] - ext[1]) +
                                  (ext[5] - ext[2]) * (ext[5] - ext[2]));
    progress_debug("INFO : Section plane (diagDist = %f, Extents (%f %f %f)  (%f %f %f)\n", diag, ext[0], ext[1],
                   ext[2], ext[3], ext[4], ext[5]);
    add_double_arr_attribute(entries, id, EXTENTS_CODE, "SECTION_EXTENTS", 6, ext);
}

}  // namespace

int32_t pack_cap_colour(const double rgb[3])
{
    int32_t c[3];
    for (int i = 0; i < 3; i++) {
        // NaN and both infinities become 0 before clamping, so lround gets a value from 0 to 255
        // and the packed result stays within 0 to 0xFFFFFF.
        const double v = std::isfinite(rgb[i]) ? std::fmin(1.0, std::fmax(0.0, rgb[i])) : 0.0;
        c[i] = (int32_t)std::lround(v * 255.0);
    }
    return (c[0] * 256 + c[1]) * 256 + c[2];
}

int xsec_adjusted_point(const double p[3], const double n[3], int sign, double out[3])
{
    const double d = translator_options.xsec_org_offset;
    const double units = effective_units_factor(translator_options.units_factor);
    // The absolute value lets a negative offset through, which moves the point against sign * n.
    const bool moved = translator_options.xsec_org_adjust == 1 && std::fabs(d) > 1e-5;
    // With an offset of 2.54, a units value of 25.4, sign -1 and n = (0,0,1), the point (1,2,3)
    // becomes (1,2,2.9).
    for (int c = 0; c < 3; c++)
        out[c] = moved ? p[c] + sign * (d / units) * n[c] : p[c];
    return moved ? 1 : 0;
}

int read_lightweight_section_view(tag_t section, tag_t view, gco_block *store)
{
    // Kept apart from num_ents, which moves on as bodies and curves are added, while every
    // attribute must still go to this entry.
    const int id = store->num_ents;
    std::string name;
    {
        const view_3d *rd = (const view_3d *)store->gco_data[id].entity;
        // The name is copied, so later log lines do not rely on a pointer into the store; a
        // missing record or name gives an empty string.
        name = rd != nullptr && rd->name != nullptr ? rd->name : "";
    }
    nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(section);
    const nx_open::lw_section_settings &s = b.settings;
    const bool show_clip = s.show_clip;
    const int type = s.type;
    const bool box = type == nx_open::LW_SECTION_BOX;

    double dp_origin[3], dp_normal[3], corners[12];
    b.datum_plane(dp_origin, dp_normal, corners);
    progress_debug("INFO : datumPlane Normal = %f %f %f\n", dp_normal[0], dp_normal[1], dp_normal[2]);
    progress_debug("INFO : datumPlane Origin = %f %f %f\n", dp_origin[0], dp_origin[1], dp_origin[2]);
    progress_debug("INFO : Datum Plane Corner Pts\n     : (%f %f %f) (%f %f %f)\n     (%f %f %f) (%f %f %f)\n",
                   corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], corners[6], corners[7],
                   corners[8], corners[9], corners[10], corners[11]);

    int cap = s.show_cap ? 1 : 0;
    progress_debug("INFO : g_showCap = %d, CapShown read = %d\n", translator_options.show_cap, cap);
    // An option of 0 or 1 overrides the section's own cap setting; any other value leaves it in
    // force.
    if (translator_options.show_cap == 0 || translator_options.show_cap == 1)
        cap = translator_options.show_cap;
    progress_debug("INFO : CapShown set = %d\n", cap);
    const int cap_colour = cap_colour_index(s.cap_color);

    tag_t part = nx_open::display_part();
    // Called first to give a fallback: visible_targets then replaces the layer if a body shown in
    // the view has an entry.
    int layer = part_body_layer(part, store, id);
    std::vector<tag_t> target_tags;
    std::vector<int> target_ids;
    visible_targets(view, name.c_str(), store, id, &target_tags, &target_ids, &layer);

    bool slice = type == nx_open::LW_SECTION_TWO_PARALLEL_PLANES;
    if (type == nx_open::LW_SECTION_ONE_PLANE && s.clip_type == nx_open::LW_CLIP_SLICE) {
        progress_debug("\tDisplay is ClipSlice\n");
        slice = true;
    }
    progress_debug(box                  ? "Section type : Box\n"
                   : slice && type != 0 ? "Section type : TwoParallelPlanes\n"
                                        : "Section type : OnePlane\n");
    // Not the same as slice: a one-plane section with slice clipping has slice set but no
    // thickness read, and a box has two set without slice.
    const bool two = type == nx_open::LW_SECTION_TWO_PARALLEL_PLANES || box;
    double p[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    // Box arrays: per axis its first plane (high, n) and second (low, -n).
    double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, origins[18] = {0}, normals[18] = {0}, thickness[3] = {0, 0, 0};
    double first_p[3] = {0, 0, 0}, first_n[3] = {0, 0, 1}, slab_t = 0;
    std::vector<tag_t> curves;
    const int planes = box ? 3 : 1;
    for (int m = 0; m < planes; m++) {
        // Plane numbers start at 1, and the plane must be made active before the origin, normal
        // and thickness below are read from the builder.
        if (box)
            b.set_active_plane(m + 1);
        b.active_origin(p);
        b.active_normal(n);
        progress_debug("INFO : LightweightSection Origin = (%f %f %f)\n", p[0], p[1], p[2]);
        progress_debug("INFO : LightweightSection Normal = (%f %f %f)\n", n[0], n[1], n[2]);
        if (!box && !slice)
            write_clip(store->gco_data, id, p, n, true);
        store->gco_data[id].tg_id = SECTION_VIEW_MARK;
        // The first plane is saved because n is reversed in place below and a box overwrites p and
        // n on each pass.
        if (m == 0)
            for (int c = 0; c < 3; c++) {
                first_p[c] = p[c];
                first_n[c] = n[c];
            }
        if (two) {
            double t = b.active_thickness();
            // Thinner than NX can show: a slab of 0.2 mm stands for it.
            if (t < 0.01)
                t = 0.2 / effective_units_factor(translator_options.units_factor);
            progress_debug("PlaneThickness %f\n", t);
            // Keeps the normal as read, because n is about to be turned round to step from p to
            // the opposite face q.
            const double n0[3] = {n[0], n[1], n[2]};
            for (int c = 0; c < 3; c++)
                n[c] = -n[c];
            double q[3];
            for (int c = 0; c < 3; c++)
                q[c] = p[c] + n[c] * t;
            progress_debug("INFO : LightweightSection (at thickness %f) Origin = (%f %f %f)\n", t, q[0], q[1], q[2]);
            // low: the smaller x (Q when equal); d from low to high.
            const bool q_low = q[0] <= p[0];
            const double *low = q_low ? q : p, *high = q_low ? p : q;
            for (int c = 0; c < 3; c++) {
                // The axis runs from low to high whichever way the normal points. With p =
                // (5,0,0), t = 2 and normal (1,0,0), q is (3,0,0) and the axis is (1,0,0); with
                // normal (-1,0,0), q is (7,0,0) and the axis is again (1,0,0).
                axes[3 * m + c] = q[0] <= p[0] ? n0[c] : -n0[c];
                // Each axis takes six numbers, the high plane's three and then the low plane's:
                // for m = 1 the high origin is at 6 to 8 and the low one at 9 to 11.
                origins[6 * m + c] = high[c];
                normals[6 * m + c] = n0[c];
                origins[6 * m + 3 + c] = low[c];
                normals[6 * m + 3 + c] = -n0[c];
            }
            thickness[m] = t;
            if (m == 0)
                slab_t = t;
        }
        if (m == 0) {
            // Asked for once, on the first pass. A failure here costs the view only its curves;
            // the bodies and clip are still handled.
            try {
                curves = b.section_curves();
            } catch (const nx_open::exception &x) {
                progress_warning("WARNING : no lightweight section curves for view '%s' (%s, code %d)\n", name.c_str(),
                                 x.message.c_str(), x.code);
                curves.clear();
            }
            progress_debug("INFO : there are %d lightweight section curves for view '%s'\n", (int)curves.size(),
                           name.c_str());
        }
    }
    // The last use of the builder: clip flag, type, cap, planes and curves have all been copied
    // into locals by now.
    b.destroy();

    if (!target_tags.empty() && translator_options.trim_section_bodies == 1) {
        section_targets targets;
        // The struct borrows the vectors' storage, so neither vector may be resized until the
        // cutting calls have returned.
        targets.ids = target_ids.data();
        targets.tags = target_tags.data();
        targets.count = (int)target_tags.size();
        // The entry count is the sign of success: if it is unchanged after the call, nothing was
        // cut and the other solids must not be hidden.
        const int before = store->num_ents;
        if (box)
            create_body_rep_of_box_section(view, id, store, axes, origins, normals, thickness, targets, layer,
                                           cap_colour, cap);
        else
            create_body_rep_of_plane_section(view, id, store, first_p, first_n, targets, layer, cap_colour, cap,
                                             slice ? 1 : 0, slice ? slab_t : 0.0);
        // Nothing cut: the view keeps its clip plane as given.
        if (store->num_ents == before)
            write_clip(store->gco_data, id, p, n, false);
        else
            blank_other_solids(store, id, view, name.c_str(), target_ids);
    } else {
        write_clip(store->gco_data, id, p, n, true);
    }
    if (show_clip && !box) {
        add_double_arr_attribute(store->gco_data, id, CORNER_CODE, "SECTION_PLANE_CORNER_PTS", 12, corners);
        add_double_arr_attribute(store->gco_data, id, PLANE_ORIGIN_CODE, "SECTION_PLANE_ORIGIN", 3, dp_origin);
    }
    // Added after the count has been compared, so curve entries cannot pass for cut bodies. The
    // entry array is fetched from the store again afterwards, since adding curves may have
    // extended it.
    add_section_curves(store, id, view, curves);
    if (show_clip && !box)
        write_extents(store->gco_data, id, curves);
    return 0;
}
