// The drawing cycle of the display part, one drawing's DRAWING entry and
// its member views' VIEW entries.
#include "nx_read/views/drawing_read.h"
#include "nx_read/views/drawing_view_objects.h"
#include "nx_read/views/pattern_parts.h"
#include "nx_read/views/section_lines.h"
#include "nx_read/views/view_3d_read.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_drawing.h"
#include "gco/records/rec_view.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/tag_map.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "platform/os/math_constants.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Turns the drawings of the display part into store entries. For each selected drawing the path
// runs from the sheet size through its member views, each followed by its dependent objects, to
// the DRAWING entry, which lists the tags of the views that were read, and then to the objects of
// the sheet itself. Pattern parts follow once the drawing cycle has ended. New entries go in at
// num_ents after room is reserved. Most failures are logged and carried along as a result while
// reading goes on, and end up in translator_options.read_status.
const int DIAGS = 271197;
// Depths that stand for an open end when a view has no front or back clipping plane.
const double NO_FRONT = 1e20, NO_BACK = -1e20;

// Sizes are in the table's own unit, millimetres or inches, height before length. A sheet code is
// the row index plus 1, so the order of the rows matters.
struct standard_sheet {
    const char *code;
    double height, length;
};
const standard_sheet METRIC[5] = {
    {"A0", 841, 1189}, {"A1", 594, 841}, {"A2", 420, 594}, {"A3", 297, 420}, {"A4", 210, 297}};
// The English letters skip G and I.
const standard_sheet ENGLISH[8] = {{"A", 8.5, 11}, {"B", 11, 17}, {"C", 17, 22}, {"D", 22, 34},
                                   {"E", 34, 44},  {"F", 28, 40}, {"H", 28, 44}, {"J", 34, 56}};

// The detailed listings appear only when the option equals this exact number; other non-zero
// values don't switch them on.
bool diags()
{
    return translator_options.rddim_diags == DIAGS;
}

// Logs NX's own text for a status, and stays silent when NX has none.
void nx_message(int status)
{
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, text) == 0 && text[0])
        progress_error("%s\n", text);
}

bool has_prefix(const char *name, const char *prefix)
{
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// Width 1 gives 2 and width 2 gives 3; every other width, 0 included, gives 1.
int density_of(int width)
{
    return width == 1 ? 2 : width == 2 ? 3 : 1;
}
// Fonts outside 0 to 7 fall back to 1.
int font_of(int font)
{
    return font >= 0 && font <= 7 ? font : 1;
}
// Zero and negative colour numbers give 0 without a lookup.
int colour_of(int colour)
{
    return colour > 0 ? get_ug_colour_rgb(colour) : 0;
}

// sx is null for a view that is not a section view, and the two section rows are then left out.
void list_settings(const char *name, const UF_DRAW_view_prfs_t &p, const UF_DRAW_sxview_prfs_t *sx)
{
    progress_debug("\n");
    progress_debug("DRAW VIEW %s SETTINGS:-\n", name);
    progress_debug("-------------------------------------\n");
    const struct {
        const char *label;
        int value;
    } rows[] = {{"Hidden Line", p.hidden_line},           {"Hidden Line Colour", p.hidden_line_color},
                {"Hidden Line Font", p.hidden_line_font}, {"Hidden Line Width", p.hidden_line_width},
                {"Edge Hiding Edge", p.edge_hiding_edge}, {"Smooth Edges", p.smooth}};
    for (const auto &r : rows)
        progress_debug("%-27s= %d\n", r.label, r.value);
    progress_debug("%-27s= %f\n", "Tolerance", p.tolerance);
    const struct {
        const char *label;
        int value;
    } more[] = {{"Silhouettes", p.silhouettes},
                {"UV hatch", p.uvhatch},
                {"Smooth Edge Colour", p.smooth_edge_color},
                {"Smooth Edge Font", p.smooth_edge_font},
                {"Smooth Edge Width", p.smooth_edge_width}};
    for (const auto &r : more)
        progress_debug("%-27s= %d\n", r.label, r.value);
    if (sx != nullptr) {
        progress_debug("%-27s= %d\n", "Section Background", sx->background);
        progress_debug("%-27s= %d\n", "Section Cross Hatch", sx->crosshatch);
    }
}

// The format must take an int and then a string, in that order. The status is handed back so that
// a caller can log and return in one statement.
int view_failed(const char *format, int status, const char *name)
{
    progress_error(format, status, name);
    return status;
}

// Appends the DRAWING entry: all 16 layer and 257 entity bits set.
int write_drawing_entry(gco_block *store, tag_t drawing, const char *name, const sheet_size &s, double scale,
                        const std::vector<int32_t> &views)
{
    const uint16_t layers[1] = {0xFFFF};
    int failed = 0;
    // The mask belongs to this method, which releases it both when room is lacking and right after
    // the record is made.
    uint16_t *entities = gco_make_mask(257, nullptr, 1, &failed);
    if (failed || reserve_gco_entries(store, 1) != 0) {
        std::free(entities);
        progress_error("ERROR : No room in the store for drawing %s\n", name);
        return -1;
    }
    struct drawing *rd =
        create_drawing(1000, name, (int)drawing, s.units, 0.0, 0.0, s.length, s.height, scale, (int)views.size(),
                       views.empty() ? nullptr : views.data(), 16, layers, 257, entities, 0, 0);
    std::free(entities);
    entity_header *h = rd ? create_entity_header(HEADER_FIELDS, DRAWING, 0, 'm', 'y', 'y', 'n') : nullptr;
    if (h == nullptr) {
        // Without a header the record was never attached to the store, so it has to be freed here.
        if (rd)
            free_drawing(&rd);
        progress_error("ERROR : No memory for drawing %s\n", name);
        return -1;
    }
    gco_data &e = store->gco_data[store->num_ents];
    e.header = h;
    e.he_id = (int32_t)drawing;
    e.tg_id = 0;
    e.relations = nullptr;
    e.attributes = nullptr;
    e.entity = rd;
    if (g_run_log.progress_debug_enabled) {
        progress_debug("INFO : DRAWING entry gco id %d '%s'\n", store->num_ents, name);
        print_drawing(rd);
    }
    // The count goes up only after all fields of the entry are set, so a failure above leaves the
    // store's contents as they were.
    store->num_ents++;
    return 0;
}

}  // namespace

// The state picks the table and the unit; only a custom sheet takes its unit from nx_units, where
// 1 means millimetres and anything else inches. Example: SHEET_METRIC with code 3 gives "A2", 420
// high and 594 long, unit_code 2. An English code outside 1 to 8 keeps the name "User" and a zero
// size.
sheet_size drawing_sheet_size(int state, int code, double custom_height, double custom_length, int nx_units)
{
    sheet_size s{};
    const bool inches = state == SHEET_ENGLISH || (state != SHEET_METRIC && nx_units != 1);
    s.unit_code = inches ? 1 : 2;
    s.units = inches ? 25.4 : 1.0;
    s.units_text = inches ? "Inches" : "Millimetres";
    std::snprintf(s.size_code, sizeof s.size_code, "User");
    if (state == SHEET_ENGLISH) {
        if (code >= 1 && code <= 8) {
            std::snprintf(s.size_code, sizeof s.size_code, "%s", ENGLISH[code - 1].code);
            s.height = ENGLISH[code - 1].height, s.length = ENGLISH[code - 1].length;
        }
    } else if (state == SHEET_METRIC) {
        if (code >= 1)
            std::snprintf(s.size_code, sizeof s.size_code, "A%d", code - 1);
        if (code >= 1 && code <= 5)
            s.height = METRIC[code - 1].height, s.length = METRIC[code - 1].length;
    } else {
        s.height = custom_height, s.length = custom_length;
    }
    return s;
}

// Recovers state and code from the bare dimensions, size[0] being the length and size[1] the
// height. Example: an inch drawing of 17 by 11 matches the second English row and gives code 2,
// which drawing_sheet_size turns back into "B". The match is exact and keeps the orientation, so a
// metric sheet 210 long and 297 high stays custom with code 0.
void stand_in_sheet_state(int drawing_units, const double size[2], int *state, int *code)
{
    *state = SHEET_CUSTOM, *code = 0;
    const bool mm = drawing_units == 1;
    const standard_sheet *table = mm ? METRIC : ENGLISH;
    const int n = mm ? 5 : 8;
    for (int i = 0; i < n; i++)
        if (size[0] == table[i].length && size[1] == table[i].height) {
            *state = mm ? SHEET_METRIC : SHEET_ENGLISH, *code = i + 1;
            return;
        }
}

// Cuts a trailing "_D@" plus digits from the NX name: in "TOP_D@12" two digits follow the marker,
// so 3 of the 8 characters remain, "TOP". The buffer size n must be at least 1, as longer names
// are cut to n - 1 characters to leave room for the terminator.
void drawing_view_store_name(const char *nx_name, char *out, size_t n)
{
    size_t len = std::strlen(nx_name), keep = len;
    size_t digits = 0;
    while (digits < len && std::isdigit((unsigned char)nx_name[len - 1 - digits]))
        digits++;
    // The strict length test keeps a name that is nothing but the suffix, such as "_D@12", from
    // becoming empty.
    if (digits > 0 && len > digits + 3 && std::strncmp(nx_name + len - digits - 3, "_D@", 3) == 0)
        keep = len - digits - 3;
    if (keep > n - 1)
        keep = n - 1;
    std::memcpy(out, nx_name, keep);
    out[keep] = '\0';
}

// Mode 2 takes every drawing, mode 1 only the one whose name matches exactly, and any other mode
// none. A null name never matches.
bool draft_selects(int draft_mode, const char *draft_name, const char *name)
{
    if (draft_mode == 2)
        return true;
    return draft_mode == 1 && draft_name != nullptr && name != nullptr && std::strcmp(draft_name, name) == 0;
}

// Starts with all layers visible and clears bits only for kind 2, where a 0 in layers hides that
// layer. Bits count from the top of each 16-bit word and are numbered by layer: layer 20 is word
// 1, bit 0x8000 >> 4 = 0x0800, and layer 256 needs the seventeenth word.
void view_layer_bits(int kind, const int layers[256], uint16_t mask[17])
{
    for (int w = 0; w < 17; w++)
        mask[w] = 0xFFFF;
    if (kind != 2 || layers == nullptr)
        return;
    for (int layer = 1; layer <= 256; layer++)
        if (layers[layer - 1] == 0)
            mask[layer / 16] &= (uint16_t) ~(0x8000u >> (layer % 16));
    // Bit 0 belongs to no layer number in the loop above; it is made to follow layer 256.
    if (layers[255] == 0)
        mask[0] &= (uint16_t)~0x8000u;
}

// Factor that takes part lengths to drawing lengths, with unit_code 1 for inches. An inch part on
// a millimetre drawing gives 25.4, the reverse 1/25.4, and equal units 1.
double part_to_drawing_factor(double units_factor, int unit_code)
{
    const bool inch_part = units_are_inches(units_factor, 0.0);
    if (inch_part == (unit_code == 1))
        return 1.0;
    return inch_part ? 25.4 : 1.0 / 25.4;
}

// Collects the view's settings through a row of NX queries before anything is put into the store.
// Display settings and angle have fallbacks, so their failure is logged and the view is still
// read; failure of the layer, reference point, centre, scale, clipping or matrix queries gives the
// view up with its status.
int Read_drawing_view_UG(const char *drawing_name, tag_t drawing, int unit_code, const char *name, tag_t *view,
                         gco_block *store)
{
    const tag_t v = *view;
    // A view that already has its VIEW entry counts as read, so a repeated call adds no second
    // one.
    if (find_gco_id_by_tag(store->gco_data, store->num_ents, (int32_t)v, VIEW) >= 0)
        return 0;
    const bool section = has_prefix(name, "SX@");
    // The zeroed settings stand when NX cannot supply them: hidden lines, smooth edges and
    // silhouettes then come out as off.
    UF_DRAW_view_prfs_t p{};
    int irc = UF_DRAW_ask_view_display(v, &p);
    if (irc != 0) {
        progress_error("Error in reading Draw view settings- %d\n", irc);
        nx_message(irc);
    }
    UF_DRAW_sxview_prfs_t sx{};
    if (section && (irc = UF_DRAW_ask_sxview_display(v, &sx)) != 0) {
        progress_error("Error in reading Section view settings- %d\n", irc);
        nx_message(irc);
    }
    if (diags())
        list_settings(name, p, section ? &sx : nullptr);

    uint16_t layer_mask[17];
    int kind = 1, layers[256];
    if ((irc = uc6446(name, &kind, layers)) != 0)
        return view_failed("Error %d trying to obtain layer visibility of view %s\n", irc, name);
    view_layer_bits(kind, layers, layer_mask);
    int failed = 0;
    uint16_t *entity_mask = gco_make_mask(257, nullptr, 1, &failed);
    if (failed)
        return view_failed("Error %d: no memory for the masks of view %s\n", -1, name);
    // Releases the entity mask on each of the many returns below, so none of them has to free it.
    struct mask_guard {
        uint16_t *m;
        ~mask_guard() { std::free(m); }
    } guard{entity_mask};

    double ref[2] = {0, 0}, borders[4] = {0, 0, 0, 0}, centre[3] = {0, 0, 0}, cscale = 1, ref2[2] = {0, 0};
    double scale = 1, clip[2] = {0, 0}, m[9];
    int clip_status[2] = {1, 1};
    if ((irc = uc6483(drawing_name, name, ref)) != 0)
        return view_failed("Error %d trying to obtain reference point of view %s\n", irc, name);
    if ((irc = uc6485(name, borders)) == NX_ERR_NOT_SUPPORTED) {
        // A view without a manual boundary: NX would work the border out
        // from what the view shows; the view keeps its reference point.
        progress_warning("WARNING : View %s has no boundary of its own - its extents are its reference point\n", name);
        borders[0] = borders[2] = ref[0], borders[1] = borders[3] = ref[1];
    } else if (irc != 0) {
        return view_failed("Error %d trying to obtain borders for view %s\n", irc, name);
    }
    if ((irc = uc6430(name, centre, &cscale)) != 0)
        return view_failed("Error %d trying to obtain centre and scale for view %s\n", irc, name);
    // This scale is the one used for placing the view; cscale from the centre query serves only
    // the diagnostic listing.
    if ((irc = uc6442(name, ref2, &scale)) != 0) {
        progress_error("Error %d in getting view %d (%s) drawing parameters\n", irc, (int)v, name);
        return irc;
    }
    if ((irc = uc6436(name, clip_status, clip)) != 0)
        return view_failed("Error %d trying to obtain clipping for view %s\n", irc, name);
    // The store's depth runs along the view's z, towards the viewer: the
    // front plane is its zmax, the back plane its zmin (as the writer sets
    // them again), a plane that is off the open end.
    const double zmax = clip_status[0] == 1 ? NO_FRONT : clip[0];
    const double zmin = clip_status[1] == 1 ? NO_BACK : clip[1];
    for (double &x : m)
        x = -9999;
    if ((irc = uc6433(name, m)) != 0)
        return view_failed("Error %d trying to obtain matrix for view %s\n", irc, name);
    // Rounding noise in the matrix is set to exact zero before the turn and the placement use it.
    for (double &x : m)
        if (std::fabs(x) < 1e-9)
            x = 0;
    if (diags()) {
        progress_debug("............View %d name is %s, reference point = %.6g , %.6g\n", (int)v, name, ref[0], ref[1]);
        progress_debug("............Borders are: Left %.6g, Bottom %.6g, Right %.6g, Top %.6g\n", borders[0],
                       borders[1], borders[2], borders[3]);
        progress_debug("............Centre is: X %.6g, Y %.6g, Z %.6g, Scale % .6g\n", centre[0], centre[1], centre[2],
                       cscale);
        progress_debug("............Clipping is: Front %.6g, Back %.6g\n", zmax, zmin);
        for (int r = 0; r < 3; r++)
            progress_debug("............Matrix (Row %d) is:  %.6g,  %.6g,  %.6g\n", r + 1, m[3 * r], m[3 * r + 1],
                           m[3 * r + 2]);
    }
    double angle = 0;
    if ((irc = UF_DRAW_ask_view_angle(v, &angle)) != 0) {
        progress_error("Error in getting view angle- %d\n", irc);
        nx_message(irc);
        angle = 0;
    }
    if (diags())
        progress_debug("INFO : View Name %s : Angle = %f\n", name, angle);
    // The member view turns its modelling view's axes on the sheet by its
    // angle, about its reference point: model_to_draw holds the turned axes
    // (as the V4 reader's views hold theirs), draw_angle the turn.
    const double turn = std::isfinite(angle) ? angle * (QX_PI / 4) / 45.0 : 0.0;
    if (turn != 0.0) {
        const double c = std::cos(turn), s = std::sin(turn);
        for (int k = 0; k < 3; k++) {
            // Both old values are read before either row is written. With a turn of 90 degrees the
            // new first row is the negated old second row and the new second row the old first;
            // the third row, the viewing direction, stays.
            const double x = m[k], y = m[3 + k];
            m[k] = c * x - s * y;
            m[3 + k] = s * x + c * y;
        }
    }

    // The model point the view puts at its reference point is the view's
    // centre (part units): the stand-in places a view by its centre.
    const double f = part_to_drawing_factor(translator_options.units_factor, unit_code);
    // Uses the rows after the turn, so this has to follow the rotation above. The offset makes the
    // centre land on the reference point: with reference x 100, scale 2 and a centre 10 along the
    // view's x, tx is 100 - 20 = 80, and 80 + 2 * 10 gives 100 again.
    double vx = 0, vy = 0;
    for (int k = 0; k < 3; k++)
        vx += m[k] * f * centre[k], vy += m[3 + k] * f * centre[k];
    const double tx = ref[0] - scale * vx, ty = ref[1] - scale * vy;

    const int hidden = p.hidden_line != 0 ? 1 : 0, smooth = p.smooth != 0 ? 1 : 0;
    // Background and cross hatching follow the section settings only for names starting with
    // "SX@"; other views have both on.
    const int background = section ? (sx.background != 0 ? 1 : 0) : 1;
    const int xhatch = section ? (sx.crosshatch != 0 ? 1 : 0) : 1;
    const int view_type = has_prefix(name, "DETAIL@") ? 2 : 0;
    // Room is reserved before the record is built, so that once record and header exist the entry
    // can be filled without a further failure.
    if (reserve_gco_entries(store, 1) != 0)
        return view_failed("Error %d: no room in the store for view %s\n", -1, name);
    char store_name[UF_OBJ_NAME_BUFSIZE];
    drawing_view_store_name(name, store_name, sizeof store_name);
    struct view *rd = create_view(1602, store_name, (int)v, (int)drawing, borders[0], borders[1], borders[2],
                                  borders[3], zmin, zmax, scale, scale, tx, ty, m, 257, layer_mask, 257, entity_mask, 1,
                                  turn, tx, ty, hidden, colour_of(p.hidden_line_color), font_of(p.hidden_line_font),
                                  density_of(p.hidden_line_width), -1.0, smooth, colour_of(p.smooth_edge_color),
                                  font_of(p.smooth_edge_font), density_of(p.smooth_edge_width), -1.0,
                                  p.silhouettes != 0 ? 1 : 0, background, xhatch, view_type, -1, -1);
    entity_header *h = rd ? create_entity_header(HEADER_FIELDS, VIEW, 0, 'm', 'y', 'y', 'n') : nullptr;
    if (h == nullptr) {
        if (rd)
            free_view(&rd);
        return view_failed("Error %d: no memory for view %s\n", -1, name);
    }
    gco_data &e = store->gco_data[store->num_ents];
    e.header = h;
    e.he_id = (int32_t)v;
    e.tg_id = 0;
    e.relations = nullptr;
    e.attributes = nullptr;
    e.entity = rd;
    if (g_run_log.progress_debug_enabled) {
        progress_debug("INFO : VIEW entry gco id %d '%s'\n", store->num_ents, name);
        print_view(rd);
    }
    // Counted last, when the entry is complete; lookups by tag that run up to num_ents find the
    // view from here on.
    store->num_ents++;
    return 0;
}

// The tag is looked up from the name and written over the caller's value, so the caller must go on
// with the returned tag.
int RD_drawing_view_UG(const char *drawing_name, tag_t drawing, int unit_code, const char *name, tag_t *view,
                       gco_block *store)
{
    int irc = UF_VIEW_ask_tag_of_view_name(name, view);
    if (irc != 0)
        return view_failed("Error %d trying to obtain the tag of view %s\n", irc, name);
    // A filtered view returns 0 like one that was read. The caller tells the two apart by looking
    // for a VIEW entry.
    if (translator_options.pfd_views_filter && !is_publish_for_disclosure(*view)) {
        progress_info("INFO : View %s is not published for disclosure - not read\n", name);
        return 0;
    }
    return Read_drawing_view_UG(drawing_name, drawing, unit_code, name, view, store);
}

namespace {

// Section views read after their section line are marked once all the
// drawing's views are read: every section line of the drawing marks the
// VIEW entries it names.
void mark_drawing_section_views(gco_block *store, int first)
{
    // Starts at the first entry added for this drawing, so section lines of earlier drawings are
    // not gone through again.
    for (int i = first; i < store->num_ents; i++) {
        const gco_data &e = store->gco_data[i];
        if (e.header == nullptr || e.header->entity_type != DIMENSION2 || e.he_id <= 0)
            continue;
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype((tag_t)e.he_id, &type, &subtype) == 0 && type == UF_section_line_type)
            mark_section_views_UG((tag_t)e.he_id, store->gco_data, store->num_ents);
    }
}

// A pattern part's object read as a view-dependent object of the view the
// pattern places it in; the curves of a section line in a pattern part are
// not erased (the list is the call's own).
int read_pattern_object(tag_t object, gco_block *store, const pattern_ref *ref)
{
    return RD_view_dep_entity_UG(object, store, ref->view_tag, ref->view_name, (tag_t)ref->drawing_tag, ref->unit_code,
                                 nullptr, nullptr);
}

}  // namespace

// Opens the drawing, then reads views, drawing entry and sheet objects in that order. Failure to
// open it, to get its size or its views, or to store its entry ends the read at once. Failures of
// single views or objects only set the result, in which the last one wins.
int RD_drawing_UG(tag_t drawing, const char *name, gco_block *store)
{
    int irc = check_uf_status("UF_DRAW_open_drawing", UF_DRAW_open_drawing(drawing));
    if (irc != 0)
        return irc;
    UF_DRAW_info_t info{};
    if ((irc = check_uf_status("UF_DRAW_ask_drawing_info", UF_DRAW_ask_drawing_info(drawing, &info))) != 0) {
        progress_error("Error %d trying to obtain size of drawing %s\n", irc, name);
        return irc;
    }
    int n = 0;
    tag_t *views = nullptr;
    if ((irc = check_uf_status("UF_DRAW_ask_views", UF_DRAW_ask_views(drawing, &n, &views))) != 0) {
        progress_error("Error %d trying to obtain number of views in drawing %s\n", irc, name);
        return irc;
    }
    progress_read_ents("Drawing %d name is %s number of views %d\n", (int)drawing, name, n);
    int state = SHEET_CUSTOM, code = 0;
    // NX gives only dimensions here, so state and code are worked out first and then turned into
    // the full sheet description. Length is size[0] and height size[1], which is why the custom
    // arguments are passed in swapped order.
    stand_in_sheet_state(info.drawing_units, info.size, &state, &code);
    const sheet_size s = drawing_sheet_size(state, code, info.size[1], info.size[0], info.drawing_units == 1 ? 1 : 2);
    progress_read_ents("Drawing is in %s, size code %s, size %.6g X %.6g\n", s.units_text, s.size_code, s.height,
                       s.length);

    // A view that cannot be read is left out with its message; the drawing
    // keeps the others and its own entry.
    int result = 0;
    // Must be noted before the views are read, since the section marking later begins at this
    // index.
    const int first = store->num_ents;
    std::vector<int32_t> read;
    for (int i = 0; i < n; i++) {
        char vname[UF_OBJ_NAME_BUFSIZE] = "";
        if ((irc = UF_OBJ_ask_name(views[i], vname)) != 0) {
            progress_error("Error %d trying to obtain name of view %d\n", irc, i);
            result = irc;
            continue;
        }
        // A copy, because the call below overwrites it with the tag found by name.
        tag_t v = views[i];
        if ((irc = RD_drawing_view_UG(name, drawing, s.unit_code, vname, &v, store)) != 0) {
            progress_error("Error %d processing view %d (%s)\n", irc, i, vname);
            result = irc;
            continue;
        }
        if (find_gco_id_by_tag(store->gco_data, store->num_ents, (int32_t)v, VIEW) < 0)
            continue;  // left out by the disclosure filter, with its objects
        if ((irc = process_drawing_view_objects_UG(store, v, vname, drawing, s.unit_code)) != 0) {
            progress_error("Error %d processing view dependent entities in view %d (%s)\n", irc, i, vname);
            result = irc;
        }
        // A view whose objects failed is still listed, as its own VIEW entry exists.
        read.push_back((int32_t)v);
    }
    UF_free(views);
    mark_drawing_section_views(store, first);
    // Written after the views because the record holds the tags of those that were read, not the
    // full list from NX.
    if ((irc = write_drawing_entry(store, drawing, name, s, info.drawing_scale, read)) != 0)
        return irc;

    // Objects placed on the sheet itself are read under the name of the drawing's own view, with a
    // null view tag. If that name cannot be had, the drawing's name plus "@0" takes its place,
    // "SH1@0" for a drawing "SH1".
    tag_t sheet = NULL_TAG;
    char sname[UF_OBJ_NAME_BUFSIZE] = "";
    if (check_uf_status("UF_DRAW_ask_view_of_drawing", UF_DRAW_ask_view_of_drawing(drawing, &sheet)) != 0 ||
        check_uf_status("UF_OBJ_ask_name of drawing view", UF_OBJ_ask_name(sheet, sname)) != 0)
        std::snprintf(sname, sizeof sname, "%s@0", name);
    if ((irc = process_drawing_view_objects_UG(store, NULL_TAG, sname, drawing, s.unit_code)) != 0) {
        progress_error("Error %d processing view dependent entities in view %d (%s)\n", irc, n, sname);
        result = irc;
    }
    return result;
}

// Walks the drawings of the display part with NX's object cycle, which starts from a null tag and
// ends with one. A drawing that fails does not stop the others, and its status is kept as the
// result.
int RD_drawings_UG(gco_block *store)
{
    const translator_option_state *o = &translator_options;
    tag_t part = UF_PART_ask_display_part();
    tag_t drawing = NULL_TAG;
    int irc = UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &drawing);
    // Without a first answer from the cycle there is nothing to walk, so the failure is recorded
    // in read_status and returned straight away.
    if (irc != 0) {
        progress_error("Error trying to obtain tag of first drawing\n");
        translator_options.read_status = 1;
        return irc;
    }
    int result = 0;
    while (drawing != NULL_TAG) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if ((irc = UF_OBJ_ask_name(drawing, name)) != 0) {
            progress_error("Error %d trying to obtain drawing name\n", irc);
            // The drawing is skipped but the cycle still moves on below.
            result = irc;
        } else if (draft_selects(o->draft_mode, o->draft_name, name) &&
                   (irc = RD_drawing_UG(drawing, name, store)) != 0) {
            progress_error("Error trying to retrieve drawing \n");
            result = irc;
        }
        // Runs for unselected and failed drawings too, as it alone advances the loop. When it
        // fails the walk has to end, since there is no reliable next tag.
        if ((irc = UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &drawing)) != 0) {
            progress_error("Error trying to obtain the next drawing\n");
            result = irc;
            break;
        }
    }
    // Each pattern's part is read into its placing view once every drawing
    // is read; a part that cannot be read counts in read_status by itself.
    set_pattern_object_reader(read_pattern_object);
    if (RD_pattern_parts_UG(store, pattern_refs) != 0) {
        progress_error("ERROR : No room in the store for the objects of the drawing patterns\n");
        result = -1;
    }
    // The flag is only ever raised here, so a failure that was recorded earlier survives a clean
    // run.
    if (result != 0)
        translator_options.read_status = 1;
    return result;
}
