// The per-view appearance of a written entity: its "ENT VIS ATTR" stretches
// restyled (font, width) or erased in the view they name, on a drawing's
// sheet view, or, for the entity's own line style, on the object itself.
// A stretch is given in the reader's terms (segment and parameter of the
// store curve) and turned into a part of the NX curve from 0 to 1.
#include "nx_write/drawings/view_erase.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/trimmed_faces.h"
#include "nx_write/drawings/drawing_writer.h"
#include "platform/nx_ugopen/uf_eval.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

namespace {

// Applied by check_extents before a stretch is scaled to 0 to 1, so it is measured in the curve's
// own parameter.
const double EXTENT_TOLERANCE = 0.01;  // curve parameter units

// The font an attribute asks: 0 erase, 1 to 7 that NX font, -1 none.
int mapped_font(int font)
{
    if (font == 0)
        return 0;
    // A font outside 0 to 7, such as 9 or -2, gives -1. The first pass of wr_visattr_ug then skips
    // the attribute, and the second can still apply its width.
    return font >= 1 && font <= 7 ? font : -1;
}

// The NX width of a thickness in tenths of a millimetre; -1 none.
int mapped_width(int thickness)
{
    if (thickness <= 0)
        return -1;
    // Thickness 2 becomes 0.2 and gives width 2, 6 becomes 0.6 and gives 0, and any other positive
    // value, 3 or 10 alike, gives 1. The comparisons take a tolerance because tenths are not exact
    // in binary.
    double t = thickness / 10.0;
    if (fabs(t - 0.2) < 1e-6)
        return 2;  // thin
    if (fabs(t - 0.6) < 1e-6)
        return 0;  // normal
    return 1;      // thick
}

// The extents check of a converted stretch: ends pulled onto the extents
// when just outside, -1 when the stretch lies outside them.
int check_extents(double p[2], const double extents[2])
{
    // Counts the reasons to reject. Pulling one end in scores one, and a stretch wholly past
    // either end is set to 2. With extents 0 to 10, (-1, 4) becomes (0, 4) and is kept, while (12,
    // 15) is rejected. An end outside by 0.01 or less is neither moved nor counted.
    int count = 0;
    if (p[0] - extents[0] < -EXTENT_TOLERANCE) {
        progress_debug("INFO1 : param[0]-extents[0] < -0.01\n");
        p[0] = extents[0];
        count++;
    }
    if (p[1] - extents[0] < -EXTENT_TOLERANCE) {
        progress_debug("INFO2 : param[1]-extents[0] < -0.01\n");
        count = 2;
    }
    if (extents[1] - p[0] < -EXTENT_TOLERANCE) {
        progress_debug("INFO3 : extents[1]-param[0] < -0.01\n");
        count = 2;
    }
    if (extents[1] - p[1] < -EXTENT_TOLERANCE) {
        progress_debug("INFO4 : extents[1]-param[1] < -0.01\n");
        p[1] = extents[1];
        count++;
    }
    if (count >= 2) {
        progress_debug("INFO : Param pts outside extents, ignore\n");
        return -1;
    }
    // The ends are put in ascending order only after the tests, which take p[0] as the start just
    // as it was given.
    if (p[0] > p[1])
        std::swap(p[0], p[1]);
    return 0;
}

// A string written as an NX spline: its stretch's points found on the
// spline. 0, or -1 when the spline cannot be evaluated there.
int string_on_spline(tag_t tag, const string *s, double p[2], double extents[2], int trace)
{
    // Room for two points of three coordinates: the start of the stretch at points, its end at
    // points + 3.
    double points[6];
    if (eval_string(s, 2, p, 0, points) != 0)
        return -1;
    if (trace)
        progress_debug("INFO : gco string at params (%f %f) are points (%f %f %f). (%f %f %f)\n", p[0], p[1], points[0],
                       points[1], points[2], points[3], points[4], points[5]);
    UF_EVAL_p_t ev = nullptr;
    if (check_uf_status("UF_EVAL_initialize for spline (converted from string)", UF_EVAL_initialize(tag, &ev)) != 0)
        return -1;
    int status =
        check_uf_status("UF_EVAL_ask_limits for spline (converted from string)", UF_EVAL_ask_limits(ev, extents));
    if (status == 0 && trace)
        progress_debug("INFO : Spline (from string) extents = %f, %f\n", extents[0], extents[1]);
    // The search works on copies, and p is overwritten only once both ends are found. After a
    // failure p still holds the string's own parameters, which the caller's fallback relies on.
    double q[2] = {p[0], p[1]}, closest[3];
    if (status == 0)
        status = check_uf_status("UF_EVAL_evaluate_closest_point for spline1 (converted from string)",
                                 UF_EVAL_evaluate_closest_point(ev, points, &q[0], closest));
    if (status == 0)
        status = check_uf_status("UF_EVAL_evaluate_closest_point for spline2 (converted from string)",
                                 UF_EVAL_evaluate_closest_point(ev, points + 3, &q[1], closest));
    // Freed before the status is tested, so a failed limit or closest point query does not leak
    // the evaluator.
    UF_EVAL_free(ev);
    if (status != 0)
        return -1;
    p[0] = q[0];
    p[1] = q[1];
    if (trace)
        progress_debug("INFO : converted param points = %f, %f\n", p[0], p[1]);
    return 0;
}

bool near(double a, double b, double tolerance)
{
    return fabs(a - b) < tolerance;
}

}  // namespace

// Turns a stretch from store terms into curve parameters in p, with the curve's range in extents.
// When normalise comes back 1 the caller must scale p by the extents; when 0, p is used as it
// stands. Gives -1 when check_extents rejects the stretch, otherwise 0.
int convert_visattr_params_ug(tag_t tag, int curve_type, gco_data *entries, int curve_id, double p[2],
                              double extents[2], int S, int E, int trace, int *normalise)
{
    *normalise = 0;
    // Defaults for the curve types and early returns that find no range of their own.
    extents[0] = 0.0;
    extents[1] = 1.0;
    void *record = entries[curve_id].entity;
    if (!record)
        return 0;
    if (curve_type == PCURVE) {
        const pcurve *c = static_cast<const pcurve *>(record);
        if (trace)
            progress_debug("INFO :   Pcurve trimflag = %d, Param pts = %f, %f\n", c->trim, p[0], p[1]);
        // With degree 4 and 7 points, last_knot is 4 + 7 - 2 = 9, and segments below is 6 / 3 = 2.
        const int last_knot = c->degree + c->npoints - 2;
        // A trimmed pcurve takes its trim range; otherwise the first and last knot give the range,
        // and without knots it stays 0 to 1.
        if (c->trim == 1) {
            extents[0] = c->trim_start;
            extents[1] = c->trim_end;
        } else if (c->knots && last_knot >= 0) {
            extents[0] = c->knots[0];
            extents[1] = c->knots[last_knot];
        }
        if (nx_writer.debug)
            progress_debug("INFO : Pcurve extents = %f, %f\n", extents[0], extents[1]);
        // The test on degree keeps the division away from zero.
        const int segments = c->degree > 1 ? (c->npoints - 1) / (c->degree - 1) : 1;
        // This only logs. Whether the stretch is used is decided by check_extents further down.
        if (S > extents[1] || E > extents[1])
            progress_debug("INFO : Pcurve start_seg,end_seg outside extents - continue\n");
        // The reader stores a pcurve stretch as the integer part of its knot
        // value (the segment, from 0) and the fraction, whatever the form.
        if (c->form == 'n' || segments > 1) {
            // Segment 2 with fraction 0.25 becomes 2.25. With extents 0 to 4 the caller later
            // scales that to 0.5625.
            p[0] += S;
            p[1] += E;
            *normalise = 1;
        }
        if (trace)
            progress_debug("INFO :   Adjusted Param pts = %f, %f\n", p[0], p[1]);
        if (near(p[0], 0.0, 0.0001) && near(p[1], 1.0, 0.0001)) {
            p[0] = 0.0;
            p[1] = 1.0;
            *normalise = 0;
        }
        // Without normalise the stretch is taken as already lying on 0 to 1, so comparing it with
        // the knot or trim range would mean nothing.
        return *normalise ? check_extents(p, extents) : 0;
    }
    if (curve_type == CONIC) {
        const conic *c = static_cast<const conic *>(record);
        // The sum of segment and parameter is a value on the conic's angle range. With angles 0 to
        // 4, segment 1 and parameter 0.5 give 1.5, which is scaled to 0.375.
        p[0] += S;
        p[1] += E;
        extents[0] = c->start_angle;
        extents[1] = c->end_angle;
        if (nx_writer.debug)
            progress_debug("INFO : Conic extents = %f, %f (params (%f %f)\n", extents[0], extents[1], p[0], p[1]);
        // A stretch that reads 0 to 1 counts as the whole conic whatever its angles, and skips
        // both the extents check and the scaling.
        if (near(p[0], 0.0, 0.001) && near(p[1], 1.0, 0.001)) {
            p[0] = 0.0;
            p[1] = 1.0;
            return 0;
        }
        *normalise = 1;
        return check_extents(p, extents);
    }
    if (curve_type == STRING) {
        const string *s = static_cast<const string *>(record);
        if (s->nsections < 1 || !s->sections)
            return 0;
        // More than one section, or more than two points in a single one, makes a polyline. A
        // plain two-point line keeps the range 0 to 1 and needs no scaling.
        bool polyline = s->nsections > 1 || (s->nsections == 1 && s->sections[0].npoints > 2);
        if (!polyline) {
            p[0] += S;
            p[1] += E;
            return 0;
        }
        int type = 0, subtype = 0;
        // A string that NX does not hold as a spline keeps its parameters unchanged, and its
        // segment numbers are not used.
        if (UF_OBJ_ask_type_and_subtype(tag, &type, &subtype) != 0 || type != UF_spline_type)
            return 0;
        // Segments of a string count from 1, unlike those of a pcurve: segment 3 with parameter
        // 0.5 becomes 2.5. Segments 0 and 1 both add nothing.
        if (S > 1)
            p[0] += S - 1;
        if (E > 1)
            p[1] += E - 1;
        if (string_on_spline(tag, s, p, extents, trace) != 0) {
            // Where the spline cannot be asked, the string's own points
            // stand for it: its parameter runs over the point indexes.
            extents[0] = 0.0;
            // With 5 points the range is 0 to 4, so a stretch from 1 to 3 is scaled to 0.25 and
            // 0.75.
            extents[1] = s->sections[0].npoints - 1.0;
        }
        *normalise = 1;
        // No extents check is made for a string; ends that fall outside are handled by the caller
        // after scaling.
        return 0;
    }
    return 0;
}

// Applies the entity's ENT_VIS_ATTR entries in two passes, fonts first, then erasures and widths.
// Target is the id of a drawing or view entry, or negative for the object itself. Gives 1 for an
// invalid tag or entry, -1 when an attribute cannot be read, otherwise 0. A failed NX edit does
// not change the result; it sets translator_options.write_status.
int wr_visattr_ug(tag_t tag, gco_data *entries, int count, int id, int target)
{
    (void)count;
    if (tag == 0 || tag == static_cast<tag_t>(-1) || !entries || id < 0 || entries[id].he_id < 0 ||
        !entries[id].header) {
        if (nx_writer.debug)
            progress_warning("Warning - Object tag passed to 'wr_visattr_ug' is invalid (%d)\n", static_cast<int>(tag));
        return 1;
    }
    const attributes *list = entries[id].attributes;
    bool any = false;
    // Entities without such an attribute leave here, before any change of the current view.
    for (int k = 0; list && k < list->count && !any; k++)
        any = list->items[k].code == ENT_VIS_ATTR_CODE;
    if (!any)
        return 0;
    // The environment as read when the run started, not searched again per entity.
    const int trace = nx_writer.trace;
    // The target: a drawing's sheet view, a view's number, or none.
    const bool to_drawing = target >= 0 && entries[target].header && entries[target].header->entity_type == DRAWING;
    const bool to_view = target >= 0 && entries[target].header && entries[target].header->entity_type == VIEW;
    std::string saved;
    // Edits go to the current view, so a drawing's sheet view is made current for both passes. Its
    // name is the drawing's in upper case plus "@0": "Sheet1" gives "SHEET1@0". The old name is
    // kept and must be set back before returning.
    if (to_drawing) {
        saved = current_view_name_ug();
        const drawing *d = static_cast<const drawing *>(entries[target].entity);
        std::string sheet = d && d->name ? d->name : "";
        for (char &c : sheet)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        sheet += "@0";
        if (nx_writer.debug) {
            progress_debug("INFO : Drawing id = %d, Draw view name = %s\n", target, sheet.c_str());
            progress_debug("INFO : Original viewname = %s\n", saved.c_str());
        }
        set_current_view_name_ug(sheet.c_str());
    }
    // Without a view the number is -1, so the filter below then picks the attributes whose view
    // number is -1. For a drawing the filter accepts every attribute.
    const int view_number = to_view ? static_cast<const view *>(entries[target].entity)->number : -1;
    const bool none = !to_drawing && !to_view;
    auto applies = [&](const ent_vis_attr &a) { return to_drawing || a.view_number == view_number; };
    // The curve of the entity: an edge's own curve.
    int curve_id = id;
    if (entries[id].header->entity_type == EDGE && entries[id].entity) {
        // An edge's parameters are those of the curve it refers to. If that id is negative or its
        // entry has no header, the edge stands for itself and its parameters pass through
        // unconverted.
        int c = static_cast<const edge *>(entries[id].entity)->curvid;
        if (c >= 0 && entries[c].header)
            curve_id = c;
    }
    // The curve's type decides how parameters are converted; the entity's own type decides what
    // may be restyled or erased.
    const int curve_type = entries[curve_id].header->entity_type;
    const int main_type = entries[id].header->entity_type;
    int nx_type = 0, nx_subtype = 0;
    UF_OBJ_ask_type_and_subtype(tag, &nx_type, &nx_subtype);
    const char *vname = nullptr;
    // An unreadable attribute sets the write status and returns -1. Both passes then leave their
    // loop by break, so the current view is still restored at the end.
    auto read = [&](int k, ent_vis_attr *a) {
        if (read_ent_vis_attr(&list->items[k], a) == 0)
            return 0;
        progress_error("Error retrieving ENT_VIS_ATTR for gco entity %d\n", id);
        translator_options.write_status = 1;
        return -1;
    };
    // A stretch of the curve restyled in the current view (font 0 hides it).
    auto restyle = [&](const char *what, const double range[2], int font, int width) {
        // The view is asked for at each call, so the edit lands in the sheet view when one was
        // made current above.
        const char *vname = current_view_name_ug();
        int status = uc6406(vname, tag, range, -1, font, width);
        if (status != 0) {
            progress_error("Error %d modifying Col/Font/Width of curve %d (type %d, stype %d) in view %s\n", status,
                           static_cast<int>(tag), nx_type, nx_subtype, vname);
            progress_error("      - modifying Col = %d, Font = %d, Width  = %d, (params %f, %f)\n", -1, font, width,
                           range[0], range[1]);
            translator_options.write_status = 1;
        } else if (nx_writer.debug) {
            progress_debug("INFO :   %s %d (gco id %d) name '%s' modified (parms %f to %f) in view %s\n", what,
                           static_cast<int>(tag), id, "", range[0], range[1], vname);
            progress_debug("INFO :   Obj type %d, stype %d, Modified font (%d), colour (%d), width (%d)\n", nx_type,
                           nx_subtype, font, -1, width);
        }
    };
    // The stretch of an attribute on the NX curve from 0 to 1, with the
    // width; false when it is to be skipped.
    auto stretch = [&](const ent_vis_attr &a, double range[2], int *width, bool outside_test) {
        double p[2] = {a.start_parameter, a.end_parameter}, extents[2];
        int normalise = 0;
        if (convert_visattr_params_ug(tag, curve_type, entries, curve_id, p, extents, a.start_segment, a.end_segment,
                                      trace, &normalise) == -1)
            return false;
        // Takes up rounding, so that a stretch meant to start at 0 or end at 1 does so exactly.
        if (near(p[0], 0.0, 0.001))
            p[0] = 0.0;
        if (near(p[1], 1.0, 0.001))
            p[1] = 1.0;
        // Equal extents would divide by zero and are left unscaled. With extents 2 to 6, a stretch
        // from 3 to 5 becomes 0.25 to 0.75.
        if (normalise && extents[1] != extents[0]) {
            p[0] = (p[0] - extents[0]) / (extents[1] - extents[0]);
            p[1] = (p[1] - extents[0]) / (extents[1] - extents[0]);
            if (nx_writer.debug)
                progress_debug("INFO :   Normalised param points = %f, %f\n", p[0], p[1]);
        }
        // Used by the font pass only; the second pass repairs its range itself. An end less than
        // 0.001 outside is snapped, so -0.0005 becomes 0, while a start of -0.2 drops the
        // attribute.
        if (outside_test && (p[0] < 0.0 || p[1] > 1.0)) {
            if (p[0] < 0.0 && p[0] > -0.001)
                p[0] = 0.0;
            if (p[1] > 1.0 && p[1] < 1.001)
                p[1] = 1.0;
            if (p[0] < 0.0 || p[1] > 1.0) {
                progress_info("INFO :   Normalised param points = %f, %f outside (0,1) range - ignoring vis edits\n",
                              p[0], p[1]);
                return false;
            }
        }
        *width = mapped_width(a.line_thickness);
        if (nx_writer.debug && a.line_thickness > 0)
            progress_debug("INFO : Line thickness = %f\n", a.line_thickness / 10.0);
        range[0] = p[0];
        range[1] = p[1];
        return true;
    };
    int result = 0;
    // First pass: fonts.
    for (int k = 0; list && k < list->count && result == 0; k++) {
        if (list->items[k].code != ENT_VIS_ATTR_CODE)
            continue;
        ent_vis_attr a;
        if (read(k, &a) != 0) {
            result = -1;
            break;
        }
        // Fonts 0 and -1, an erasure and no font, are left to the second pass.
        int font = mapped_font(a.line_font);
        if (font < 1 || !applies(a))
            continue;
        if (trace)
            progress_debug("INFO :    Font change to %d, attrs -> start/end seg = %d, %d, Param pts = %f, %f\n", font,
                           a.start_segment, a.end_segment, a.start_parameter, a.end_parameter);
        double range[2];
        int width = -1;
        // The stretch is converted before the target is looked at, so an attribute with an
        // unusable range does not change the object's own font either.
        if (!stretch(a, range, &width, true))
            continue;
        vname = current_view_name_ug();
        // With no drawing or view, the font is set on the object as a whole; range and width are
        // not applied.
        if (none && a.view_number == -1) {
            int displayable = 0;
            // The font is set only where NX says the object's type can be displayed.
            if (UF_OBJ_is_type_displayable(nx_type, &displayable) == 0 && displayable) {
                // The display as it stands is asked for the diagnostics only.
                UF_OBJ_disp_props_t props{};
                if (nx_writer.debug && UF_OBJ_ask_display_properties(tag, &props) == 0) {
                    progress_debug("INFO :   current font (new) = %d (%d), colour (new) = %d (%d)\n", props.font, font,
                                   props.color, -1);
                    progress_debug("INFO :   current width (new) = %d (%d)\n", props.line_width, width);
                }
                check_uf_status("UF_OBJ_set_font", UF_OBJ_set_font(tag, font));
            }
            continue;
        }
        // Only a curve has stretches of its own font: a point or another
        // object keeps its font in the view.
        if (main_type != EDGE && main_type != CONIC && main_type != STRING && main_type != PCURVE)
            continue;
        // Font and width go in one call, which is why the second pass can skip every attribute
        // with a font of 1 to 7.
        restyle("curve", range, font, width);
    }
    // Second pass: erasures and widths.
    int processed = 0;
    // Runs once all fonts are set. It takes the attributes the first pass left: font 0, which
    // erases, and -1, where only the width may change.
    for (int k = 0; list && k < list->count && result == 0; k++) {
        if (list->items[k].code != ENT_VIS_ATTR_CODE)
            continue;
        ent_vis_attr a;
        if (read(k, &a) != 0) {
            result = -1;
            break;
        }
        int font = mapped_font(a.line_font);
        if (font > 0 || !applies(a))
            continue;
        if (nx_writer.debug) {
            progress_debug("INFO :  in wr_visattr_ug for gco_id %d (maintype = %d, curvetype = %d), font_id = %d\n", id,
                           main_type, curve_type, font);
            progress_debug("INFO :  Processing ENT_VIS_ATTR %d\n", ++processed);
        }
        double range[2];
        int width = -1;
        if (!stretch(a, range, &width, false))
            continue;
        // Range repair.
        if ((range[0] < 0 && range[1] < 0) || (range[0] > 1 && range[1] > 1)) {
            // When both ends lie beyond the same side, the whole curve is taken: (1.2, 1.5)
            // becomes (0, 1).
            range[0] = 0.0;
            range[1] = 1.0;
        } else if (range[0] > range[1]) {
            std::swap(range[0], range[1]);
        }
        // Here one end is still outside: (-0.2, 0.5) becomes (0, 0.5). An upper end of up to
        // 1.0001 passes as it is.
        if (range[0] < 0 || range[1] > 1.0001) {
            if (nx_writer.debug)
                progress_debug("INFO :   Warning - Adjusting inconsistent normalised param points = %f, %f\n", range[0],
                               range[1]);
            if (range[0] < 0)
                range[0] = 0;
            if (range[1] > 1)
                range[1] = 1;
        }
        vname = current_view_name_ug();
        // Font 0 over the whole curve erases the object itself. Font 0 over a part goes on to
        // restyle, which hides just that stretch.
        if (font == 0 && near(range[0], 0.0, 0.001) && near(range[1], 1.0, 0.001)) {
            // An edge or face whose parent body is already erased in this view needs no erasure of
            // its own.
            if ((main_type == EDGE || main_type == FACE) && is_parent_body_erased(entries, id, tag, vname) != 0)
                continue;
            // A feature is erased through its body, and only if that is a solid of subtype 0.
            // Whatever the outcome, the feature's own tag is not passed to uc6400.
            if (nx_type == UF_feature_type) {
                tag_t body = NULL_TAG;
                if (check_uf_status("calling UF_MODL_ask_feat_body", UF_MODL_ask_feat_body(tag, &body)) == 0) {
                    int bt = 0, bs = 0;
                    UF_OBJ_ask_type_and_subtype(body, &bt, &bs);
                    if (bt == UF_solid_type && bs == 0) {
                        if (nx_writer.debug)
                            progress_debug("INFO :   Erasing body_tag %d for feature %d in view '%s'\n",
                                           static_cast<int>(body), static_cast<int>(tag), vname);
                        erase_body_in_view_ug(body, vname);
                    }
                }
                continue;
            }
            int status = uc6400(vname, tag);
            if (status == 0) {
                if (nx_writer.debug)
                    progress_debug("INFO :   curve %d name '%s' (gco id %d) erased in view %s\n", static_cast<int>(tag),
                                   "", id, vname);
                // The break leaves only this loop, with result still 0, so the current view is
                // restored below.
                break;  // nothing more of it shows in the view
            }
            progress_error("Error %d erasing curve %d (gco id %d), (type %d, stype %d) in view %s\n", status,
                           static_cast<int>(tag), id, nx_type, nx_subtype, vname);
            translator_options.write_status = 1;
            continue;
        }
        if (main_type != EDGE && main_type != CONIC && main_type != STRING && main_type != PCURVE)
            continue;
        // A curve running against the store's direction needs its stretch mirrored: (0.1, 0.3)
        // becomes (0.7, 0.9). The whole curve mirrors onto itself, so the direction is not asked
        // for then.
        if (!(near(range[0], 0.0, 1e-5) && near(range[1], 1.0, 0.0001)) &&
            check_edge_direction_ug(entries, id, tag) == -1) {
            double s = 1.0 - range[1], e = 1.0 - range[0];
            if (nx_writer.debug)
                progress_debug("INFO :   curve opposite dirn - param change (%f, %f) to (%f, %f)\n", range[0], range[1],
                               s, e);
            range[0] = s;
            range[1] = e;
        }
        if (none && a.view_number == -1)
            continue;  // no font to set on the object, and its width stays
        if (font == -1 && width == -1)
            continue;  // nothing to change; NX would take back an earlier stretch
        // Reached with font 0 for a partial stretch, or with font -1 and a real width.
        restyle("Entity", range, font, width);
    }
    // Both passes come through here, also after a read error, so the caller gets back the view
    // that was current before.
    if (to_drawing)
        set_current_view_name_ug(saved.c_str());
    return result;
}
