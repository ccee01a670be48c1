// Cutting-plane symbols completed in their section views; see
// cutting_plane_symbols.h.
#include "nx_read/views/cutting_plane_symbols.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_to_pcurve.h"
#include "nx_read/core/orient_matrix.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/two_point_string.h"
#include "nx_read/core/undo_mark_scope.h"
#include "nx_read/views/cutting_plane_text.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Completes cutting-plane symbols by pairing them with the views whose section plane origin lies
// at the symbol's own origin. For a pair, the section's builder supplies lettering, arrow settings
// and datum plane corners; the corners give the plane's axes, and the model's box projected on
// those axes gives the outline. Outline, arrows and text are hung on the symbol's DIMENSION2
// record, the last two by way of new store entries. As entries are appended during the work, the
// helpers reach the record by index through symbol_work.
const int PLANE_ORIGIN_CODE = 20161220;
const int PLANE_TEXT_CODE = 20161221;
const int TAG_CODE = 1001;
const double OWNER_DISTANCE = 0.001;  // part units
const int SECTION_VIEW_TYPE = 60;
const int LIGHTWEIGHT_SECTION_SUBTYPE = 17;
const int SHAFT_COLOUR = 0x205767;

struct extension_factors {
    bool read = false;
    double fx = 5.0, fy = 5.0;
};
extension_factors factors;

void read_factor(const char *name, double *value)
{
    const char *text = std::getenv(name);
    if (text == nullptr)
        return;
    *value = std::atof(text);
    if (*value > 0)
        progress_info("INFO : %s = %f\n", name, *value);
}

const extension_factors &cutting_plane_factors(void)
{
    if (!factors.read) {
        read_factor("QX_PMI_CUTTING_PLANE_X_FAC", &factors.fx);
        read_factor("QX_PMI_CUTTING_PLANE_Y_FAC", &factors.fy);
        factors.read = true;
    }
    return factors;
}

// The symbol entry of list item s, or null when it is none the reader
// made: a DIMENSION2 of the symbol kind with a text block.
dimension2 *symbol_record(gco_block *store, int s)
{
    if (s < 0 || s >= store->num_ents)
        return nullptr;
    const gco_data &e = store->gco_data[s];
    if (e.he_id < 0 || e.header == nullptr || e.header->entity_type != DIMENSION2 || e.entity == nullptr)
        return nullptr;
    dimension2 *d = (dimension2 *)e.entity;
    if (d->dim_type != DIM2_KIND_CUTTING_PLANE_SYMBOL || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr)
        return nullptr;
    return d;
}

// Each result is the dot product of a row with v. With the plane's axes as rows this turns a model
// point into plane coordinates: x and y in the plane and the depth along Z.
void times(const double m[9], const double v[3], double out[3])
{
    for (int r = 0; r < 3; r++)
        out[r] = m[3 * r] * v[0] + m[3 * r + 1] * v[1] + m[3 * r + 2] * v[2];
}

// Model point of plane coordinates c: x X + y Y + z Z.
void to_model(const double t[9], const double c[3], double out[3])
{
    // Multiplies by the transpose of the matrix used in times. For perpendicular unit rows that is
    // its inverse, so the two functions undo each other; zero or skewed rows break this.
    for (int k = 0; k < 3; k++)
        out[k] = t[k] * c[0] + t[3 + k] * c[1] + t[6 + k] * c[2];
}

void log_points(const char *title, const double p[4][3])
{
    progress_debug("INFO : %s\n", title);
    for (int k = 0; k < 4; k++)
        progress_debug("INFO : Pt%d (%f %f %f)\n", k + 1, p[k][0], p[k][1], p[k][2]);
}

// What one symbol in one view is drawn with.
struct symbol_work {
    gco_block *store;
    // An index and not a pointer, since adding entries may move the entry array; record_of looks
    // the record up anew.
    int symbol;
    int layer;
    int text_colour;
    double t[9];  // rows X, Y, Z of the plane
    double arrow_length;
    double text_size;
    int text_font;
    int arrow_option;
    std::string text;
};

dimension2 *record_of(const symbol_work &w)
{
    return (dimension2 *)w.store->gco_data[w.symbol].entity;
}

dim2_graphics *new_graphic(int type, int sub_type, int colour, int font, int density, double width)
{
    // Zeroed memory leaves the fields not set below at 0. The graphic belongs to the caller until
    // append_dim2_graphic takes it over.
    dim2_graphics *g = (dim2_graphics *)calloc(1, sizeof(dim2_graphics));
    if (g == nullptr)
        return nullptr;
    g->type = type;
    g->sub_type = sub_type;
    g->visible = 'y';
    g->colour = colour;
    g->line_font = font;
    g->line_density = density;
    g->line_width = width;
    return g;
}

// Step 10: the outline from corner to corner, in plane coordinates.
void add_outline(const symbol_work &w, const double e[4][3])
{
    for (int k = 0; k < 4; k++) {
        double a[3], b[3];
        times(w.t, e[k], a);
        times(w.t, e[(k + 1) % 4], b);
        dim2_graphics *g = new_graphic(11, DIM2_LINE, 10, 7, 2, -1.0);
        if (g == nullptr)
            return;
        g->dim_graphics.dim_line.start = {a[0], a[1]};
        g->dim_graphics.dim_line.end = {b[0], b[1]};
        append_dim2_graphic(record_of(w), g);
    }
}

// One arrow line: a PCURVE entry of the symbol's layer and its graphic.
void add_arrow_line(const symbol_work &w, const double a[3], const double b[3], bool shaft)
{
    string *line = nullptr;
    if (create_two_point_string(a, b, &line) != 0)
        return;
    entity_header *h = create_entity_header(HEADER_FIELDS, STRING, w.layer, 'm', 'y', 'y', 'g');
    // A failed header leaves g null and a null g leaves id at -1, so the one branch below releases
    // whatever was made. No entry is added until line, header and graphic exist.
    dim2_graphics *g = h != nullptr ? (shaft ? new_graphic(-1, DIM2_PCURVE, SHAFT_COLOUR, 7, 2, 10.0)
                                             : new_graphic(-1, DIM2_PCURVE, w.text_colour, 1, 1, -1.0))
                                    : nullptr;
    const int id = g != nullptr ? add_gco_entry(w.store) : -1;
    if (id < 0) {
        progress_error("Error - no room in the store for a cutting-plane symbol arrow\n");
        free(g);
        free_entity_header(&h);
        free_string(&line);
        return;
    }
    gco_data &e = w.store->gco_data[id];
    e.he_id = 0;
    e.header = h;
    e.entity = line;
    // The conversion works on the stored entry, so its header and line must be in place first; the
    // graphic then refers to the entry by index.
    convert_gco_curve_to_pcurve(w.store->gco_data, id);
    g->dim_graphics.dim_pcurve = id;
    append_dim2_graphic(record_of(w), g);
}

// Steps 11 and 12: an arrow at corner c and the text beyond its end.
void add_arrow(const symbol_work &w, const double c[3])
{
    const double *x = w.t, *z = w.t + 6;
    const double l = w.arrow_length;
    double a[3], b[3], h1[3], h2[3], d[3], tp[3], px[3], pz[3];
    for (int k = 0; k < 3; k++) {
        // The arrow is 3 l long and points along -Z in both cases; the option decides whether its
        // tail or its tip sits on the corner. With l = 2, option 1 puts the tail at c and the tip
        // at c - 6 Z, any other value the tail at c + 6 Z and the tip at c.
        a[k] = w.arrow_option == 1 ? c[k] : c[k] + 3 * l * z[k];
        b[k] = w.arrow_option == 1 ? c[k] - 3 * l * z[k] : c[k];
        d[k] = b[k] - a[k];
    }
    const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int k = 0; k < 3; k++) {
        // A zero arrow length or a zero normal gives dl = 0; the direction then becomes zero
        // instead of a division by zero.
        d[k] = dl > 0 ? d[k] / dl : 0;
        // The head's base lies l behind the tip and reaches l / 3 to either side: for l = 3, 3
        // back and 1 across each way.
        h1[k] = b[k] + l * z[k] + (l / 3) * x[k];
        h2[k] = b[k] + l * z[k] - (l / 3) * x[k];
        // The text point lies 2 l past the tip; px and pz, one step along X and one along Z from
        // it, set the text in the plane of the arrow and not in the section plane.
        tp[k] = b[k] + 2 * l * d[k];
        px[k] = tp[k] + l * x[k];
        pz[k] = tp[k] + l * z[k];
    }
    add_arrow_line(w, a, b, true);
    add_arrow_line(w, b, h1, false);
    add_arrow_line(w, b, h2, false);
    add_arrow_line(w, h1, h2, false);
    double r[9];
    if (create_3pt_orient_matrix(tp, px, pz, r) != 1 || w.text.empty())
        return;
    add_pmi_cutting_plane_stroke_text(w.store, w.symbol, tp, r, w.text_size, w.text_font, w.text.c_str());
}

// Step 14: the TAG names the symbol by its text and keeps an old TAG's
// parenthesised tail (its number among equal names).
void rename_symbol(gco_data *entries, int id, const std::string &text)
{
    std::string tag = "Cutting Plane Symbol " + text + " ";
    int row = -1;
    if (get_attribute_index(entries, id, TAG_CODE, &row) != 0) {
        add_text_attribute_k_u(entries, id, TAG_CODE, "TAG", tag.c_str(), ATTR_KNOWN);
        return;
    }
    const Gco_attribute &item = entries[id].attributes->items[row];
    if (item.type != 't' || item.count < 1 || item.values == nullptr || item.values[0].t == nullptr)
        return;
    const char *open = std::strchr(item.values[0].t, '(');
    // The tail is copied from the old value before the attribute is rewritten. Text A with an old
    // value ending in (2) gives Cutting Plane Symbol A (2); an old value without a parenthesis
    // gives no tail.
    if (open != nullptr)
        tag += open;
    const char *values[1] = {tag.c_str()};
    set_attribute_text_values(entries, id, row, 1, values);
}

// Steps 5.2 to 5.15 for symbol s in view j.
void complete_in_view(gco_block *store, int s, int j, const symbol_work &base, const double o[3])
{
    gco_data *entries = store->gco_data;
    const tag_t view = (tag_t)entries[j].he_id;
    const view_3d *vd = (const view_3d *)entries[j].entity;
    const std::string name = vd != nullptr && vd->name != nullptr ? vd->name : "";
    progress_debug("INFO : Section View %d (tag %d) '%s' is owner of cuttingPlaneSymbol %d (tag %d)\n", j, (int)view,
                   name.c_str(), s, (int)entries[s].he_id);
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(view, &type, &subtype);
    progress_debug("INFO : View type is %d %d\n", type, subtype);
    if (type != SECTION_VIEW_TYPE && subtype != LIGHTWEIGHT_SECTION_SUBTYPE)
        return;
    tag_t section = NULL_TAG;
    try {
        section = nx_open::find_lightweight_section(nx_open::display_part(), name);
    } catch (const nx_open::exception &x) {
        // A view name without a section is an ordinary case: the tag stays NULL_TAG and the view
        // is skipped. Any other error goes up to process_pmi_cutting_plane_symbols and ends the
        // pass.
        if (x.code != NX_ERR_NOT_FOUND)
            throw;
    }
    if (section == NULL_TAG)
        return;
    nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(section);
    const nx_open::lw_section_settings &st = b.settings;
    if (!st.show_clip || !st.symbol_shown) {
        b.destroy();
        return;
    }
    symbol_work w = base;
    w.arrow_length = st.arrowhead_length;
    w.text_size = st.lettering_size;
    w.text_font = st.lettering_font;
    w.arrow_option = st.arrow_direction_option;
    w.text = st.cutting_text;
    progress_debug("INFO :  cuttingPlane Text '%s'\n", w.text.c_str());
    progress_debug("     :  cuttingPlane Text Size = %f, Arrow Length = %f\n", w.text_size, w.arrow_length);
    add_section_plane_text_attribute(entries, s, w.text.c_str());

    double dp_origin[3], dp_normal[3], corners[12];
    b.datum_plane(dp_origin, dp_normal, corners);
    progress_debug("INFO : datumPlane Normal = %f %f %f\n", dp_normal[0], dp_normal[1], dp_normal[2]);
    progress_debug("INFO : datumPlane Origin = %f %f %f\n", dp_origin[0], dp_origin[1], dp_origin[2]);
    double p[4][3];
    std::memcpy(p, corners, sizeof p);

    // Step 6: the plane's axes from its corners.
    double *x = w.t, *y = w.t + 3, *z = w.t + 6;
    // Corner 0 is the common start: X runs to corner 1 and Y to corner 3, so the corners must come
    // in order around the rectangle.
    for (int k = 0; k < 3; k++) {
        x[k] = p[1][k] - p[0][k];
        y[k] = p[3][k] - p[0][k];
    }
    for (double *v : {x, y}) {
        const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int k = 0; k < 3; k++)
            v[k] = l < 1e-5 ? 0 : v[k] / l;
    }
    // Z is X cross Y, so the corner order also fixes which way the arrows point, along -Z.
    z[0] = x[1] * y[2] - x[2] * y[1];
    z[1] = x[2] * y[0] - x[0] * y[2];
    z[2] = x[0] * y[1] - x[1] * y[0];

    // Step 7: the model's box in the plane.
    double lo[2], hi[2];
    section_plane_extents(w.t, model_extents_min, model_extents_max, lo, hi);
    const extension_factors &f = cutting_plane_factors();
    // The factors are percent added on each side: an extent of 200 with factor 5 gives dx = 10 and
    // an outline 220 wide.
    const double dx = (hi[0] - lo[0]) * f.fx / 100, dy = (hi[1] - lo[1]) * f.fy / 100;

    // Step 8: the outline's corners, each at its datum corner's depth.
    const double c2[4][2] = {
        {lo[0] - dx, lo[1] - dy}, {hi[0] + dx, lo[1] - dy}, {hi[0] + dx, hi[1] + dy}, {lo[0] - dx, hi[1] + dy}};
    double p2d[4][3], e[4][3], box2d[4][3];
    for (int k = 0; k < 4; k++) {
        // Of the datum corner just the depth is kept; x and y come from the extended box, and
        // to_model brings the corner back to model space for the outline and the arrows.
        times(w.t, p[k], p2d[k]);
        box2d[k][0] = k == 0 || k == 3 ? lo[0] : hi[0];
        box2d[k][1] = k < 2 ? lo[1] : hi[1];
        box2d[k][2] = p2d[k][2];
        const double c[3] = {c2[k][0], c2[k][1], p2d[k][2]};
        to_model(w.t, c, e[k]);
    }
    log_points("datum Plane corner points", p);
    log_points("2D Model Extent points", box2d);
    log_points("2D datum Plane corner points", p2d);
    log_points("datum Plane corner points - EXTENDED", e);

    // Step 9: the symbol lies in the plane.
    Gco_char_block2 *block = record_of(w)->text[0];
    double placed[3];
    // The symbol's origin becomes plane coordinates to match the outline's. This overwrites the
    // model point in the record, so o has to be the caller's own copy.
    times(w.t, o, placed);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            block->orient[r][c] = w.t[3 * r + c];
    std::memcpy(block->origin, placed, sizeof placed);

    add_outline(w, e);
    add_arrow(w, e[0]);
    if (st.two_arrows)
        add_arrow(w, e[2]);
    // The array is fetched from the store again, because arrows and text have added entries and
    // the local pointer may be out of date.
    rename_symbol(store->gco_data, s, w.text);
    print_dimension2(record_of(w));
    b.destroy();
}

}  // namespace

void section_plane_extents(const double t[9], const double box_min[3], const double box_max[3], double lo[2],
                           double hi[2])
{
    lo[0] = lo[1] = HUGE_VAL;
    hi[0] = hi[1] = -HUGE_VAL;
    for (int k = 0; k < 8; k++) {
        // The bits of k choose the sides: k = 5 is binary 101, giving the largest x, the smallest
        // y and the largest z.
        const double corner[3] = {(k & 1) ? box_max[0] : box_min[0], (k & 2) ? box_max[1] : box_min[1],
                                  (k & 4) ? box_max[2] : box_min[2]};
        double c[3];
        times(t, corner, c);
        for (int a = 0; a < 2; a++) {
            lo[a] = std::fmin(lo[a], c[a]);
            hi[a] = std::fmax(hi[a], c[a]);
        }
    }
}

void reset_cutting_plane_factors(void)
{
    // Both values go back to 5 along with the flag, since read_factor would otherwise leave an old
    // value standing for a variable no longer set.
    factors = extension_factors();
}

int get_section_plane_origin(gco_data *entries, int id, double origin[3])
{
    Gco_attribute *item = find_attribute_item(entries, id, PLANE_ORIGIN_CODE, 0, 0);
    if (item == nullptr || item->type != 'd' || item->count < 3 || item->values == nullptr)
        return 0;
    for (int k = 0; k < 3; k++)
        origin[k] = item->values[k].d;
    return 1;
}

int add_section_plane_text_attribute(gco_data *entries, int id, const char *text)
{
    if (check_attribute_code(entries, id, PLANE_TEXT_CODE) != 0)
        return -2;
    add_text_attribute_k_u(entries, id, PLANE_TEXT_CODE, "QX_ATTR_SECTION_PLANE_TEXT", text, ATTR_KNOWN);
    return 0;
}

int process_pmi_cutting_plane_symbols(gco_block *store, int view_start)
{
    if (g_run_log.progress_debug_enabled) {
        const tag_t part = UF_PART_ask_display_part();
        char name[MAX_FSPEC_BUFSIZE] = "";
        UF_PART_ask_part_name(part, name);
        progress_debug("INFO :  Current part tag = %d '%s'\n", (int)part, name);
    }
    if (cutting_plane_symbol_ids.empty())
        return -1;
    // Datum planes and builders asked for below are undone with the mark.
    undo_mark_scope mark;
    cutting_plane_factors();
    double d2 = 0;
    for (int k = 0; k < 3; k++)
        d2 += (model_extents_max[k] - model_extents_min[k]) * (model_extents_max[k] - model_extents_min[k]);
    progress_debug("INFO : Model Extents dist = %f\n", std::sqrt(d2));
    progress_debug("INFO : Model width extents X Y Z = %f %f %f\n", model_extents_max[0] - model_extents_min[0],
                   model_extents_max[1] - model_extents_min[1], model_extents_max[2] - model_extents_min[2]);
    // The try block surrounds the whole loop, so a throw for one symbol also leaves the ones after
    // it uncompleted; the result is still 0.
    try {
        for (size_t i = 0; i < cutting_plane_symbol_ids.size(); i++) {
            const int s = (int)cutting_plane_symbol_ids[i];
            const dimension2 *d = symbol_record(store, s);
            if (d == nullptr)
                continue;
            const Gco_char_block2 *first = d->text[0];
            symbol_work base = {};
            base.store = store;
            base.symbol = s;
            base.layer = store->gco_data[s].header->layer_number;
            base.text_colour = first->nstxt > 0 && first->stxt != nullptr && first->stxt[0] != nullptr
                                   ? first->stxt[0]->params.colour
                                   : 0;
            // The origin is copied because complete_in_view replaces the one in the record by
            // plane coordinates, and later views must still be compared with the model point.
            const double o[3] = {first->origin[0], first->origin[1], first->origin[2]};
            // num_ents is read anew each round and grows as strokes are appended; those entries
            // are not VIEW_3D and fail the test below. There is no stop at the first match, so one
            // symbol can be completed in several views.
            for (int j = view_start < 0 ? 0 : view_start; j < store->num_ents; j++) {
                gco_data &v = store->gco_data[j];
                double at[3];
                if (v.header == nullptr || v.header->entity_type != VIEW_3D || v.he_id <= 0 ||
                    v.attributes == nullptr || get_section_plane_origin(store->gco_data, j, at) != 1)
                    continue;
                const double dist = std::sqrt((at[0] - o[0]) * (at[0] - o[0]) + (at[1] - o[1]) * (at[1] - o[1]) +
                                              (at[2] - o[2]) * (at[2] - o[2]));
                // Being off by 0.0005 along all three axes gives 0.00087 and still matches; 0.0006
                // along all three gives 0.00104 and does not.
                if (dist <= OWNER_DISTANCE)
                    complete_in_view(store, s, j, base, o);
            }
        }
    } catch (const nx_open::exception &x) {
        std::printf("ERROR : Exception thrown in 'process_pmi_cutting_plane_symbols' : Message : %s Code : %d\n",
                    x.message.c_str(), x.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown processing PMI CuttingPlane Symbols ");
    }
    return 0;
}
