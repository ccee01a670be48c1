// The lightweight section of a model view read into attributes of its
// VIEW_3D entry; see lw_section_view.h.
#include "nx_read/views/lw_section_view.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "nx_read/core/nx_read_pending.h"
#include "platform/nx/nx_open_lw_sections.h"
#include "platform/nx/uf_eval.h"

#include <cmath>
#include <vector>

namespace {

const int CLIP_CODE = 444445;
const int CORNER_CODE = 201612016;
const int PLANE_ORIGIN_CODE = 20161220;
const int EXTENTS_CODE = 20161222;
const int SECTION_VIEW_MARK = -999;

// Rule of the clip attributes: the clip origin adjusted along n, then n.
void write_clip(gco_data *entries, int id, const double p[3], const double n[3], bool adjust)
{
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
    bool ok = UF_EVAL_ask_limits(ev, limits) == 0 && UF_EVAL_evaluate(ev, 0, limits[0], start, nullptr) == 0 &&
              UF_EVAL_evaluate(ev, 0, limits[1], end, nullptr) == 0;
    UF_EVAL_free(ev);
    return ok;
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
    if (evaluated == 0)
        return;
    const double diag = std::sqrt((ext[3] - ext[0]) * (ext[3] - ext[0]) + (ext[4] - ext[1]) * (ext[4] - ext[1]) +
                                  (ext[5] - ext[2]) * (ext[5] - ext[2]));
    progress_debug("INFO : Section plane (diagDist = %f, Extents (%f %f %f)  (%f %f %f)\n", diag, ext[0], ext[1],
                   ext[2], ext[3], ext[4], ext[5]);
    add_double_arr_attribute(entries, id, EXTENTS_CODE, "SECTION_EXTENTS", 6, ext);
}

}  // namespace

int xsec_adjusted_point(const double p[3], const double n[3], int sign, double out[3])
{
    const double d = translator_options.xsec_org_offset;
    const double units = translator_options.units_factor > 0 ? translator_options.units_factor : 1.0;
    const bool moved = translator_options.xsec_org_adjust == 1 && std::fabs(d) > 1e-5;
    for (int c = 0; c < 3; c++)
        out[c] = moved ? p[c] + sign * (d / units) * n[c] : p[c];
    return moved ? 1 : 0;
}

int read_lightweight_section_view(tag_t section, tag_t view, gco_data *entries, int *count)
{
    const int id = *count;
    const view_3d *rd = (const view_3d *)entries[id].entity;
    const char *name = rd != nullptr && rd->name != nullptr ? rd->name : "";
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
    if (translator_options.show_cap == 0 || translator_options.show_cap == 1)
        cap = translator_options.show_cap;
    progress_debug("INFO : CapShown set = %d\n", cap);

    bool slice = type == nx_open::LW_SECTION_TWO_PARALLEL_PLANES;
    if (type == nx_open::LW_SECTION_ONE_PLANE && s.clip_type == nx_open::LW_CLIP_SLICE) {
        progress_debug("\tDisplay is ClipSlice\n");
        slice = true;
    }
    progress_debug(box                  ? "Section type : Box\n"
                   : slice && type != 0 ? "Section type : TwoParallelPlanes\n"
                                        : "Section type : OnePlane\n");
    const bool two = type == nx_open::LW_SECTION_TWO_PARALLEL_PLANES || box;
    double p[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    std::vector<tag_t> curves;
    const int planes = box ? 3 : 1;
    for (int m = 0; m < planes; m++) {
        if (box)
            b.set_active_plane(m + 1);
        b.active_origin(p);
        b.active_normal(n);
        progress_debug("INFO : LightweightSection Origin = (%f %f %f)\n", p[0], p[1], p[2]);
        progress_debug("INFO : LightweightSection Normal = (%f %f %f)\n", n[0], n[1], n[2]);
        if (!box && !slice)
            write_clip(entries, id, p, n, true);
        entries[id].tg_id = SECTION_VIEW_MARK;
        if (two) {
            double t = b.active_thickness();
            // Thinner than NX can show: a slab of 0.2 mm stands for it.
            if (t < 0.01)
                t = 0.2 / (translator_options.units_factor > 0 ? translator_options.units_factor : 1.0);
            progress_debug("PlaneThickness %f\n", t);
            for (int c = 0; c < 3; c++)
                n[c] = -n[c];
            double q[3];
            for (int c = 0; c < 3; c++)
                q[c] = p[c] + n[c] * t;
            progress_debug("INFO : LightweightSection (at thickness %f) Origin = (%f %f %f)\n", t, q[0], q[1], q[2]);
        }
        if (m == 0) {
            try {
                curves = b.section_curves();
            } catch (const nx_open::exception &x) {
                progress_warning("WARNING : no lightweight section curves for view '%s' (%s, code %d)\n", name,
                                 x.message.c_str(), x.code);
                curves.clear();
            }
            progress_debug("INFO : there are %d lightweight section curves for view '%s'\n", (int)curves.size(), name);
        }
    }
    b.destroy();

    if (translator_options.trim_section_bodies == 1) {
        // The cut bodies are not made yet: the view keeps its clip plane as
        // when no section solid came out.
        nx_read_not_built("Section bodies of lightweight sections (create_body_rep_of_plane_section)", true);
        if (box || cap == 1)
            write_clip(entries, id, p, n, false);
    } else {
        write_clip(entries, id, p, n, true);
    }
    (void)view;
    if (show_clip && !box) {
        add_double_arr_attribute(entries, id, CORNER_CODE, "SECTION_PLANE_CORNER_PTS", 12, corners);
        add_double_arr_attribute(entries, id, PLANE_ORIGIN_CODE, "SECTION_PLANE_ORIGIN", 3, dp_origin);
        write_extents(entries, id, curves);
    }
    return 0;
}
