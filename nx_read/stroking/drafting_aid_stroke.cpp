// Drafting aids read by stroking; see drafting_aid_stroke.h.
#include "nx_read/stroking/drafting_aid_stroke.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/pmi_attributes.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/dim2_graphics.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/annotation_readers.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/stroking/pmi_aid_data.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "nx_read/core/entity_display.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/stroking/ann_arrows.h"
#include "nx_read/stroking/dim2_assoc.h"
#include "nx_read/stroking/dim2_leaders.h"
#include "nx_read/stroking/dim2_params.h"
#include "nx_read/stroking/dim2_prefs.h"
#include "nx_read/stroking/dim2_segments.h"
#include "nx_read/stroking/dim2_symbols.h"
#include "nx_read/stroking/draft_aid_leaders.h"
#include "nx_read/stroking/draft_aid_orient.h"
#include "nx_read/stroking/draft_aid_reader.h"
#include "nx_read/stroking/nx_drf_conventions.h"
#include "nx_read/stroking/pmi_leaders.h"
#include "nx_read/stroking/pmi_planarity.h"
#include "nx_read/stroking/text_stroke_buffer.h"
#include "nx_read/stroking/ug_text_controls.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_drf_pmi.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_text.h"
#include "platform/nx_ugopen/uf_ugfont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum { DIMENSION2_TYPE = 37, LEADER_GRAPHICS = 2, CENTRELINE_SUBTYPE = 19, UD_SYMBOL_SUBTYPE = 10 };
enum { ALIVE_STATUS = 3, MAX_LEADER_SEGMENTS = 6 };
const double kLineTol = 0.001;
const double kEdgeInset = 0.01;

bool debugging()
{
    return std::getenv("QXL_DEBUG") != nullptr;
}

bool render_markers()
{
    const char *v = std::getenv("QXL_DEBUG");
    return v && std::atoi(v) > 5;
}

// The aids whose feature-control-frame reference is being followed: a
// reference that leads back to one of them is not followed again.
std::vector<tag_t> following;

struct follow_guard {
    explicit follow_guard(tag_t tag) { following.push_back(tag); }
    ~follow_guard() { following.pop_back(); }
};

// The font names of the part read last, looked up once per part.
struct font_cache {
    tag_t table = NULL_TAG;
    std::vector<std::string> names;
};
font_cache fonts;

const std::string *font_name(int font)
{
    tag_t table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), NX_FONT_TABLE_TYPE, &table);
    if (table == NULL_TAG)
        return nullptr;
    // A part's font table only grows: its names are read again when another
    // table is met or the table has grown.
    int count = 0;
    check_uf_status("UF_UGFONT_ask_number_of_fonts", UF_UGFONT_ask_number_of_fonts(table, &count));
    if (table != fonts.table || count != (int)fonts.names.size()) {
        fonts = font_cache();
        progress_debug("<INFO> - No of fonts = %d\n", count);
        for (int i = 1; i <= count; i++) {
            char *name = nullptr;
            check_uf_status("UF_UGFONT_ask_font_name", UF_UGFONT_ask_font_name(table, i, &name));
            fonts.names.push_back(name ? name : "");
            progress_debug("INFO : Font id %d '%s'\n", i, fonts.names.back().c_str());
            UF_free(name);
        }
        fonts.table = table;
    }
    if (font < 1 || font > (int)fonts.names.size())
        return nullptr;
    return &fonts.names[font - 1];
}

bool is_script_font(const std::string &name)
{
    for (const char *p : {"kanji", "hirag", "chinese", "ko"})
        if (name.compare(0, std::strlen(p), p) == 0)
            return true;
    return false;
}

void transpose(const double M[9], double T[9])
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            T[3 * i + j] = M[3 * j + i];
}

// Everything one read holds of NX and of the part, released and put back
// on every path by the destructor.
struct aid_read {
    tag_t tag = NULL_TAG;
    int ntext = 0;
    UF_DRF_draft_aid_text_info_t *text = nullptr;  // owned unless gdt holds it
    UF_DRF_gdt_symbol_info_t *gdt = nullptr;
    UF_DRF_label_info_t *label = nullptr;
    aid_matrix_guard matrix;
    bool text_mode_changed = false;
    int text_mode = NX_TEXT_MODE_LOCALE;

    void free_text()
    {
        if (gdt) {
            UF_DRF_free_gdtsymbol(&gdt);
        } else if (text) {
            UF_DRF_free_text(ntext, &text);
        }
        gdt = nullptr;
        text = nullptr;
        ntext = 0;
    }
    ~aid_read()
    {
        free_text();
        if (label)
            UF_DRF_free_label(&label);
        if (text_mode_changed)
            UF_TEXT_set_text_mode(text_mode);
    }
};

// A PMI custom symbol by its class (the stand-in's subtypes are its own).
bool is_pmi_custom_symbol(tag_t tag)
{
    try {
        return nx_open::pmi_is(tag, nx_open::PMI_CUSTOM_SYMBOL);
    } catch (...) {
        return false;
    }
}

int end_read(int result)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : End RD_drafting_aid2_stroke_UG [%d]\n", result);
    return result;
}

bool has_first_line(int ntext, const UF_DRF_draft_aid_text_info_t *text)
{
    return ntext > 0 && text && text[0].num_lines > 0 && text[0].text;
}

const char *line_of(const UF_DRF_draft_aid_text_info_t &t, int j)
{
    return t.text && t.text[j] ? t.text[j] : "";
}

void set_template(tag_t tag)
{
    if (def_tag != NULL_TAG)
        return;
    int n = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    if (check_uf_status("UF_DRF_ask_draft_aid_text_info", UF_DRF_ask_draft_aid_text_info(tag, &n, &info)) != 0)
        return;
    if (has_first_line(n, info))
        def_tag = tag;
    UF_DRF_free_text(n, &info);
}

// Two segments of the plane meet (within tol).
bool segments_meet(const double a0[2], const double a1[2], const double b0[2], const double b1[2], double tol)
{
    const double r[2] = {a1[0] - a0[0], a1[1] - a0[1]}, s[2] = {b1[0] - b0[0], b1[1] - b0[1]};
    const double den = r[0] * s[1] - r[1] * s[0];
    const double q[2] = {b0[0] - a0[0], b0[1] - a0[1]};
    if (std::fabs(den) < 1e-12)
        return false;
    const double t = (q[0] * s[1] - q[1] * s[0]) / den, u = (q[0] * r[1] - q[1] * r[0]) / den;
    const double la = std::hypot(r[0], r[1]), lb = std::hypot(s[0], s[1]);
    const double ta = la > 0 ? tol / la : 0, tb = lb > 0 ? tol / lb : 0;
    return t >= -ta && t <= 1 + ta && u >= -tb && u <= 1 + tb;
}

// Leaders of a datum feature that run into its frame box collapse.
void collapse_frame_leaders(dimension2 *d, const double E[8])
{
    for (int i = 0; i < d->ngraphics; i++) {
        dim2_graphics *g = d->graphics[i];
        if (!g || g->type != LEADER_GRAPHICS || g->sub_type != DIM2_LINE)
            continue;
        dim2_line &l = g->dim_graphics.dim_line;
        const double a0[2] = {l.start.x, l.start.y}, a1[2] = {l.end.x, l.end.y};
        const bool vertical = std::fabs(l.start.x - l.end.x) < kLineTol;
        const bool horizontal = std::fabs(l.start.y - l.end.y) < kLineTol;
        if (!vertical && !horizontal)
            continue;
        double e[2][4];
        if (vertical) {
            const double lower[4] = {E[0], E[1] + kEdgeInset, E[2], E[3] + kEdgeInset};
            const double upper[4] = {E[4], E[5] - kEdgeInset, E[6], E[7] - kEdgeInset};
            std::copy(lower, lower + 4, e[0]);
            std::copy(upper, upper + 4, e[1]);
        } else {
            const double left[4] = {E[0] + kEdgeInset, E[1], E[4] + kEdgeInset, E[5]};
            const double right[4] = {E[6] - kEdgeInset, E[7], E[2] - kEdgeInset, E[3]};
            std::copy(left, left + 4, e[0]);
            std::copy(right, right + 4, e[1]);
        }
        if (segments_meet(a0, a1, e[0], e[0] + 2, kLineTol) || segments_meet(a0, a1, e[1], e[1] + 2, kLineTol)) {
            l.start = l.end;
            progress_debug("INFO : Overlapping leader with datum frame - deleted\n");
        }
    }
}

int count_leaders(const dimension2 *d)
{
    int n = 0;
    for (int i = 0; i < d->ngraphics; i++) {
        const dim2_graphics *g = d->graphics[i];
        if (!g || g->type != LEADER_GRAPHICS)
            continue;
        if (g->sub_type == DIM2_PCURVE)
            n++;
        else if (g->sub_type == DIM2_LINE) {
            const dim2_line &l = g->dim_graphics.dim_line;
            if (std::hypot(l.end.x - l.start.x, l.end.y - l.start.y) > 1e-9)
                n++;
        }
    }
    return n;
}

bool is_blank_record(const dimension2 *d)
{
    if (d->ngraphics > 0)
        return false;
    if (d->ntext <= 0)
        return true;
    if (d->ntext != 1 || !d->text[0] || d->text[0]->nstxt != 1 || !d->text[0]->stxt[0])
        return false;
    const dim2_string *s = d->text[0]->stxt[0]->string;
    return s && s->nchars == 1 && s->gco_chars && s->gco_chars[0] == 32;
}

void shift_graphics(dimension2 *d, double dx, double dy)
{
    for (int i = 0; i < d->ngraphics; i++) {
        dim2_graphics *g = d->graphics[i];
        if (!g)
            continue;
        if (g->sub_type == DIM2_LINE) {
            g->dim_graphics.dim_line.start.x += dx;
            g->dim_graphics.dim_line.start.y += dy;
            g->dim_graphics.dim_line.end.x += dx;
            g->dim_graphics.dim_line.end.y += dy;
        } else if (g->sub_type == DIM2_ARC) {
            g->dim_graphics.dim_arc.origin.x += dx;
            g->dim_graphics.dim_arc.origin.y += dy;
        }
        g->colour = 255;
    }
}

// The transpose of the first block's orient times p.
void into_plane(const Gco_char_block2 *T, const double p[3], double u[3])
{
    for (int i = 0; i < 3; i++)
        u[i] = T->orient[0][i] * p[0] + T->orient[1][i] * p[1] + T->orient[2][i] * p[2];
}

void drop_texts(dimension2 *d)
{
    for (int i = 0; i < d->ntext; i++)
        free_dim2_text(&d->text[i]);
    std::free(d->text);
    d->text = nullptr;
    d->ntext = 0;
}

// Renders every text entry into one stroke buffer and adds its strokes.
void render_texts(aid_read &rd, dimension2 *d, const nx_drf_prefs *part_prefs, const int cfw[3], const char *prefix,
                  gco_data *entries, int id)
{
    const bool attr = translator_options.pmi_attr != 0;
    std::vector<const char *> keys(rd.ntext, "");
    if (!keys.empty() && prefix[0])
        keys[0] = prefix;
    pen_data *pen = create_text_stroke_buffer();
    if (!pen) {
        progress_error("ERROR : No memory for the strokes of drafting aid %d\n", (int)rd.tag);
        return;
    }
    std::vector<std::string> shown;  // every line rendered, in order
    // The part's own preferences, set once before the aid's texts render.
    if (part_prefs)
        UF_DRF_set_preferences(part_prefs->mpi, part_prefs->mpr, part_prefs->radius, part_prefs->diameter);
    // A crosshatch (a datum target area's hatching among them) has a text
    // entry without lines, which NX refuses to render: its hatch lines are
    // its graphics, and a sound part gets no error line for it.
    int aid_type = 0, aid_subtype = 0;
    const bool hatch = UF_OBJ_ask_type_and_subtype(rd.tag, &aid_type, &aid_subtype) == 0 &&
                       aid_type == UF_drafting_entity_type && aid_subtype == UF_draft_crosshatch_subtype;
    for (int i = 0; i < rd.ntext && !hatch; i++) {
        UF_DRF_draft_aid_text_info_t &t = rd.text[i];
        progress_debug("INFO :   Text %d, num_lines of text = %d, org (%f %f %f), type = %d\n", i, t.num_lines,
                       t.origin[0], t.origin[1], t.origin[2], t.text_type);
        const int n = std::max(0, t.num_lines);
        int error = 0;
        char **lines = n ? static_cast<char **>(UF_allocate_memory(n * sizeof(char *), &error)) : nullptr;
        if (n && !lines)
            continue;
        int made = 0;
        for (; made < n; made++) {
            const char *s = line_of(t, made);
            lines[made] = static_cast<char *>(UF_allocate_memory((unsigned)std::strlen(s) + 1, &error));
            if (!lines[made])
                break;
            std::strcpy(lines[made], s);
            shown.push_back(s);
            progress_debug("INFO :    Line %d, text = '%s' (len=%d)\n", made, s, (int)std::strlen(s));
        }
        if (made == n) {
            if (attr) {
                char *literal = nullptr;
                parse_ug_text_controls(lines, n, keys.data(), i, rd.ntext, &literal);
                if (i == 0) {
                    const std::string head = std::string(prefix) + "\\w";
                    put_pmi_polyline_unicode_attr(entries, id, head.c_str());
                } else {
                    append_pmi_polyline_unicode_attr(entries, id, "\\w");
                }
                if (literal && literal[0])
                    append_pmi_polyline_unicode_attr(entries, id, literal);
                std::free(literal);
            }
            if (render_markers())
                progress_debug("INFO : Start render info >>>>\n");
            check_uf_status("UF_DRF_render_text", UF_DRF_render_text(UF_PART_ask_display_part(), rd.tag, n, lines, &t,
                                                                     &pen_callback_table, pen));
            if (render_markers())
                progress_debug("INFO : End render info >>>>\n");
        }
        UF_free_string_array(made, lines);
    }
    if (render_markers()) {
        progress_debug("INFO :  No of points stored = %d, (alloc'd = %d)\n", pen->line.n, pen->line.alloc);
        progress_debug("INFO :  No of arcs stored = %d, (alloc'd = %d)\n", pen->arc.n, pen->arc.alloc);
    }
    if (pen->line.n > 0 || pen->arc.n > 0)
        add_pen_data_to_dim2(d, pen, cfw);
    free_text_stroke_buffer(&pen);
    std::vector<const char *> line_ptrs;
    for (const std::string &l : shown)
        line_ptrs.push_back(l.c_str());
    put_params_block_strings(d, (int)rd.tag, 2, line_ptrs.data(), (int)line_ptrs.size());
}

}  // namespace

void gdt_frame_char_code(const char *line, int *code)
{
    *code = -1;
    if (!line)
        return;
    const char *lt = std::strchr(line, '<');
    if (!lt || (std::strncmp(lt, "<&60", 4) != 0 && std::strncmp(lt, "<&70", 4) != 0))
        return;
    char key[16];
    for (int n = 1; n <= 15; n++) {
        std::snprintf(key, sizeof key, "<&%d>", n);
        if (std::strstr(line, key)) {
            *code = n;
            return;
        }
    }
}

drafting_aid_kind drafting_aid_kind_of(int subtype, bool weld, int mpi30, int frame_code, bool has_text, bool pmi_attr)
{
    drafting_aid_kind k = {DIM2_KIND_TEXT, -1, "", false};
    if (pmi_attr)
        std::strcpy(k.prefix, "TXT");
    struct row {
        int subtype, dim_type, s;
    };
    static const row geometric[] = {{5, 18, 0},  {6, 17, 0},  {8, 20, 1},  {9, 20, 2},  {11, 17, 1}, {12, 17, 2},
                                    {13, 18, 1}, {14, 18, 2}, {15, 18, 3}, {16, 19, 0}, {17, 19, 1}, {18, 20, 3},
                                    {19, 18, 4}, {20, 18, 5}, {21, 18, 5}, {37, 20, 4}, {45, 30, -1}};
    switch (subtype) {
    case 1:
        k.sub_number = 1;
        std::strcpy(k.prefix, "TXT");
        break;
    case 2:
        k.dim_type = weld ? DIM2_KIND_WELD : DIM2_KIND_TEXT;
        k.sub_number = 2;
        std::strcpy(k.prefix, "FLG");
        break;
    case 3:
        if (mpi30 == 6) {
            k.dim_type = DIM2_KIND_DATUM_TARGET;
            k.sub_number = 1;
            std::strcpy(k.prefix, "TGT");
        } else {
            k.dim_type = DIM2_KIND_BALLOON;
        }
        break;
    case 4:
        k.dim_type = frame_code >= 0 ? DIM2_KIND_GDT : DIM2_KIND_DATUM_FEATURE;
        k.sub_number = frame_code >= 0 ? frame_code : -1;
        std::strcpy(k.prefix, frame_code >= 0 ? "FCF" : "DTM");
        break;
    case 7:
        k.dim_type = 16;
        break;
    case UD_SYMBOL_SUBTYPE:
        std::strcpy(k.prefix, "TXT");
        break;
    default:
        for (const row &r : geometric)
            if (r.subtype == subtype) {
                k.dim_type = r.dim_type;
                k.sub_number = r.s;
                k.geometric = true;
            }
        break;
    }
    if (!has_text)
        k.sub_number = DRAFTING_AID_NO_TEXT_NUMBER;
    if (std::strcmp(k.prefix, "TXT") == 0 && has_text) {
        k.sub_number = frame_code;
        if (frame_code >= 0)
            std::strcpy(k.prefix, "FCF");
    }
    return k;
}

int shift_frame_graphics_to_aid(tag_t tag, gco_data *entries, int gco_id, int first_text_lines)
{
    dimension2 *d = static_cast<dimension2 *>(entries[gco_id].entity);
    if (!d || d->ntext < 1 || !d->text[0])
        return -1;
    double origin[3];
    if (check_uf_status("UF_DRF_ask_origin", UF_DRF_ask_origin(tag, origin)) != 0)
        return -1;
    const Gco_char_block2 *T = d->text[0];
    if (first_text_lines > 1 && T->nstxt > 0 && T->stxt[0])
        origin[1] -= T->stxt[0]->params.height;
    double u[3];
    into_plane(T, origin, u);
    progress_info("Origin shift %f %f %f\n", u[0], u[1], u[2]);
    shift_graphics(d, u[0], u[1]);
    return 0;
}

int add_listed_leaders_to_dim2(dimension2 *d, const UF_DRF_label_info_t *info, const int *mpi, bool all_around,
                               int first_graphic, bool with_arrows, const double *to_plane, const double *view)
{
    int total = 0;
    for (int i = 0; i < info->num_leaders; i++) {
        const UF_DRF_label_leader_t &l = info->leaders[i];
        if (l.num_segments < 1 || l.num_segments > MAX_LEADER_SEGMENTS || !l.segments)
            continue;
        const int first = d->ngraphics;
        for (int k = 0; k < l.num_segments; k++) {
            add_leader_segment_to_dim2(d, l.segments, k, mpi);
            total++;
        }
        if (info->num_leaders == 1 && total == 2 && all_around && l.num_segments == 2)
            add_all_around_circle_to_dim2(d);
        if (to_plane && d->ngraphics > first)
            reorient_dim2_graphics(d, first, d->ngraphics, to_plane, view);
        if (info->num_arrows > 0 && with_arrows) {
            const int symbols = d->nsymbols;
            for (int a = 0; a < info->num_arrows; a++) {
                const UF_DRF_label_arrow_t &ar = info->arrows[a];
                attach_arrow_to_dim2_leader(d, first_graphic, ar.origin, ar.type, ar.filled, ar.angle, ar.size);
            }
            if (d->nsymbols > symbols) {
                d->sub_type = -1;
                if (to_plane)
                    reorient_dim2_symbols(d, symbols, d->nsymbols, to_plane, view);
            }
        }
    }
    return total;
}

namespace {

// What the steps of one read share: the aid and its entry, what NX says of
// it, the record being made and the part state the read holds (rd, put
// back when the read's work leaves).
struct da2_work {
    tag_t tag = NULL_TAG;
    int subtype = 0;  // as the caller read it
    // The entry array, taken again from the store after the PMI data
    // readers, which may move it; entry is entries[id] as the read found it,
    // entry_now the same entry taken again.
    gco_data *entries = nullptr;
    int id = 0;
    gco_data *entry = nullptr;
    gco_data *entry_now = nullptr;
    aid_read rd;
    logical instance = false;
    int nx_type = 0, nx_subtype = 0;
    bool weld = false;
    // The part's preferences, set again before the texts render, and the
    // aid's own (the part's when the aid's cannot be read).
    nx_drf_prefs part = {}, prefs = {};
    bool part_ok = false;
    int leader_side = 1, cfw[3] = {1, 1, 1};
    double arrow_size = -1.0, stub_size = 0, text_height = 0;
    aid_placement place = {};
    double At[9] = {};
    double E[8] = {0, 0, 0, 0, 0, 0, 0, 0}, box_h = 0;
    bool extents = false;
    aid_orient orient;
    UF_DRF_label_info_t *leader_info = nullptr;
    bool has_text = false;
    dimension2 *d = nullptr;
    bool frame_reference = false;
    drafting_aid_kind kind = {};
    int walk_start = 0;
    bool leaders_drawn = false, arrows_drawn = false;
    bool skip_instance = false;
    gco_block *store = nullptr;
    int alive = ALIVE_STATUS;
};

// The entry as the read finds it.
void da2_trace_entry(da2_work &w)
{
    progress_debug("\nINFO : processing tag %d (sub_type %d) in RD_drafting_aid2_stroke_UG\n", (int)w.tag, w.subtype);
    if (translator_options.pmi_attr) {
        char *had = nullptr;
        if (get_pmi_polyline_unicode_attr(w.entries, w.id, &had) == 0 && had)
            progress_info("INFO : Dim has unicode attr '%s'\n", had);
        std::free(had);
    }
}

// Whether the aid is a PMI display instance, its NX type and subtype; the
// entry takes its tag.
void da2_ask_object(da2_work &w)
{
    if (check_uf_status("UF_DRF_is_pmi_display_instance", UF_DRF_is_pmi_display_instance(w.tag, &w.instance)) != 0)
        w.instance = false;
    progress_debug("INFO : Draft aid tag %d is %sa display instance\n", (int)w.tag, w.instance ? "" : "NOT ");
    UF_OBJ_ask_type_and_subtype(w.tag, &w.nx_type, &w.nx_subtype);
    progress_debug("INFO : draft aid tag %d, type %d, subtype %d\n", (int)w.tag, w.nx_type, w.nx_subtype);
    w.entry->he_id = (int)w.tag;
}

// A label that is a weld symbol.
void da2_test_weld(da2_work &w)
{
    if (w.nx_type == NX_DRAFTING_ENTITY_TYPE && w.nx_subtype == 2) {
        UF_DRF_weld_symbol_t *ws = nullptr;
        const int status = UF_DRF_ask_weld_symbol(w.tag, &ws);
        if (status != 0 && status != NX_ERR_NOT_WELD)
            check_uf_status("UF_DRF_ask_weld_symbol", status);
        w.weld = status == 0 ? true : is_weld_symbol(w.tag) == 1;
        UF_free(ws);
    } else if (w.nx_type == NX_DRAFTING_ENTITY_TYPE) {
        // A PMI line weld by its class, whatever subtype it comes with.
        w.weld = is_weld_symbol(w.tag) == 1;
    }
}

// The part's and the aid's preferences, and the sizes, lettering and
// placement the read takes from the aid's; the placement starts here.
void da2_read_preferences(da2_work &w)
{
    nx_drf_prefs &part = w.part, &prefs = w.prefs;
    w.part_ok = UF_DRF_ask_preferences(part.mpi, part.mpr, part.radius, part.diameter) == 0;
    const int status = UF_DRF_ask_object_preferences(w.tag, prefs.mpi, prefs.mpr, prefs.radius, prefs.diameter);
    if (debugging())
        check_uf_status("calling UF_DRF_ask_object_preferences", status);
    const bool prefs_ok = status == 0;
    if (!prefs_ok && w.part_ok)
        prefs = part;
    int alignment = 1;
    double base_angle = 0;
    if (prefs_ok) {
        w.leader_side = drf_mpi(prefs, 2);
        w.arrow_size = drf_mpi(prefs, 30) >= 6 ? 0 : drf_mpr(prefs, 6);
        w.stub_size = drf_mpr(prefs, 10);
        base_angle = drf_mpr(prefs, 4) * std::atan(1.0) / 45;
        w.text_height = drf_mpr(prefs, 45);
        w.cfw[0] = drf_mpi(prefs, 88);
        w.cfw[2] = drf_mpi(prefs, 90);
        alignment = drf_mpi(prefs, 31);
    }
    progress_debug("INFO : base_angle = %f, text_height = %f, line_space_fac = %f\n", base_angle, w.text_height,
                   prefs_ok ? drf_mpr(prefs, 46) : 0.0);
    progress_debug("INFO : Colour = %d, Font = %d, width = %d\n", w.cfw[0], w.cfw[1], w.cfw[2]);
    static const char *const sites[9] = {"'Top Left'\n",    "'Top Center'\n",    "'Top Right'\n",
                                         "'Mid Left'\n",    "'Mid Center'\n",    "'Mid Right'\n",
                                         "'Bottom Left'\n", "'Bottom Center'\n", "'Bottom Right'\n"};
    progress_debug("INFO : Entity site - alignment position is %s",
                   sites[alignment >= 1 && alignment <= 9 ? alignment - 1 : 0]);
    w.place = {w.tag, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, base_angle, w.text_height};
}

// The aid's origin and matrix, its text box as extents (stored at once
// unless the view check may replace them), and the view check of a PMI aid.
void da2_place_text_box(da2_work &w)
{
    aid_placement &place = w.place;
    UF_DRF_ask_origin(w.tag, place.origin);
    w.rd.matrix.take(w.tag);
    UF_CSYS_ask_matrix_values(w.rd.matrix.entry, place.A);
    transpose(place.A, w.At);
    double corner[3] = {0, 0, 0}, box_l = 0;
    const int status = UF_DRF_ask_annotation_text_box(w.tag, corner, &box_l, &w.box_h);
    if (debugging())
        check_uf_status("calling UF_DRF_ask_annotation_text_box", status);
    if (status == 0) {
        double c[3];
        util_matrix3_times_vector(place.A, corner, c);
        const double box_h = w.box_h;
        const double box[8] = {c[0], c[1] - box_h, c[0] + box_l, c[1] - box_h, c[0], c[1], c[0] + box_l, c[1]};
        std::copy(box, box + 8, w.E);
        w.extents = true;
        if (!translator_options.orient_pmi_in_view)
            put_dim_extents_attr(w.entries, w.id, w.E);
    }
    if (translator_options.orient_pmi_in_view && w.instance && is_orientable_drafting_aid(w.tag) && !w.weld) {
        check_aid_orient(place, w.entries, w.id, w.E, &w.extents, &w.orient);
        w.rd.matrix.made = w.orient.view_matrix;
    }
}

// A note or label whose text begins "#" goes to the reader without
// stroking, in UTF-8 text mode when its font is a script font: true, with
// that reader's result, when the read ends so.
bool da2_hand_to_unstroked_reader(da2_work &w, int *result)
{
    aid_read &rd = w.rd;
    const std::string *name = font_name(rd.text[0].font);
    if (name && is_script_font(*name)) {
        UF_TEXT_ask_text_mode(&rd.text_mode);
        if (UF_TEXT_set_text_mode(NX_TEXT_MODE_UTF8) == 0)
            rd.text_mode_changed = rd.text_mode != NX_TEXT_MODE_UTF8;
        rd.free_text();
        UF_DRF_ask_draft_aid_text_info(w.tag, &rd.ntext, &rd.text);
    }
    rd.free_text();
    int index = w.id;
    *result = RD_drafting_aid2_UG(w.tag, w.subtype, w.entries, &index);
    return true;
}

// The aid's text entries, and the leaders a GD&T symbol lists: true, with
// the read's result, when the aid went to the reader without stroking.
bool da2_read_texts(da2_work &w, int *result)
{
    aid_read &rd = w.rd;
    const tag_t tag = w.tag;
    progress_debug("INFO : Draft Aid tag %d, subtype %d\n", (int)tag, w.nx_subtype);
    if (w.nx_type == NX_DRAFTING_ENTITY_TYPE && w.nx_subtype == 4) {
        if (check_uf_status("UF_DRF_ask_gdt_symbol_info", UF_DRF_ask_gdt_symbol_info(tag, &rd.gdt)) == 0 && rd.gdt) {
            rd.ntext = rd.gdt->num_text;
            rd.text = rd.gdt->text;
            if (pmi_release_ok != 0 && rd.gdt->leader_info.num_leaders > 0)
                w.leader_info = &rd.gdt->leader_info;
        }
    } else if (w.nx_type == NX_DRAFTING_ENTITY_TYPE && (w.nx_subtype == 1 || w.nx_subtype == 2)) {
        const int status = UF_DRF_ask_draft_aid_text_info(tag, &rd.ntext, &rd.text);
        check_uf_status("calling UF_DRF_ask_draft_aid_text_info", status);
        if (status == 0 && has_first_line(rd.ntext, rd.text) && line_of(rd.text[0], 0)[0] == '#')
            return da2_hand_to_unstroked_reader(w, result);
        if (status != 0)
            rd.ntext = 0;
    } else if (w.nx_type == NX_DRAFTING_ENTITY_TYPE) {
        const int status = UF_DRF_ask_draft_aid_text_info(tag, &rd.ntext, &rd.text);
        if (status != 0) {
            progress_error("Error - unsupported gtag text type %d, %d\n", w.nx_type, w.nx_subtype);
            rd.ntext = 0;
            rd.text = nullptr;
        }
    }
    if (!rd.text)
        rd.ntext = 0;
    w.has_text = rd.ntext > 0;
    return false;
}

// A note "<!FCF=tag>" is the feature control frame it refers to: the frame
// is read into this entry and its record, without its texts and moved off
// the frame's origin, becomes this aid's.
void da2_follow_frame_reference(da2_work &w)
{
    aid_read &rd = w.rd;
    const tag_t tag = w.tag;
    if (rd.ntext != 1 || !has_first_line(rd.ntext, rd.text))
        return;
    const char *first = line_of(rd.text[0], 0);
    const size_t len = std::strlen(first);
    if (len <= 10 || len >= 18 || std::strncmp(first, "<!FCF=", 6) != 0)
        return;
    const tag_t frame = (tag_t)std::atoi(first + 6);
    int ftype = 0, fsub = 0;
    if (frame != NULL_TAG)
        UF_OBJ_ask_type_and_subtype(frame, &ftype, &fsub);
    double forigin[3] = {0, 0, 0};
    UF_DRF_ask_origin(frame, forigin);
    progress_info("FCF new_tag origin %f %f %f\n", forigin[0], forigin[1], forigin[2]);
    progress_info("draft-aid origin %f %f %f\n", w.place.origin[0], w.place.origin[1], w.place.origin[2]);
    const bool cycle = frame == tag || std::find(following.begin(), following.end(), frame) != following.end();
    if (cycle && ftype == NX_DRAFTING_ENTITY_TYPE) {
        progress_warning(
            "Warning - feature control frame reference of drafting aid %d leads back to %d - "
            "not followed\n",
            (int)tag, (int)frame);
        return;
    }
    if (frame == NULL_TAG || ftype != NX_DRAFTING_ENTITY_TYPE)
        return;
    follow_guard guard(tag);
    int index = w.id;
    if (RD_drafting_aid2_stroke_UG(frame, fsub, w.entries, &index) != 0 || !w.entry->entity)
        return;
    dimension2 *d = static_cast<dimension2 *>(w.entry->entity);
    w.d = d;
    w.frame_reference = true;
    if (d->ntext > 0 && d->text[0]) {
        const Gco_char_block2 *T = d->text[0];
        progress_info("Original origin %f %f %f\n", T->origin[0], T->origin[1], T->origin[2]);
        double v[3];
        into_plane(T, forigin, v);
        progress_info("FCF transformed origin %f %f %f\n", v[0], v[1], v[2]);
        shift_graphics(d, -v[0], -v[1]);
    }
    drop_texts(d);
}

// What the log says of an aid that has no text to render.
void da2_trace_text_count(const da2_work &w)
{
    if (!w.has_text && w.nx_subtype != UD_SYMBOL_SUBTYPE) {
        progress_info("No text info read from draft aid (tag %d, subtype = %d) for rendering\n", (int)w.tag,
                      w.nx_subtype);
        progress_info(" - continuing with graphic data (lines/arrows/etc)\n");
    }
    progress_debug("INFO :   draft tag %d return %d text ents\n", (int)w.tag, w.rd.ntext);
}

// The record, unless a frame reference gave it: 0, or -2 (the entry left
// free) when there is no memory for it.
int da2_make_record(da2_work &w)
{
    if (w.d)
        return 0;
    dimension2 *d = create_dimension2(0);
    if (!d) {
        progress_error("ERROR : No memory for the record of drafting aid %d\n", (int)w.tag);
        w.entry->he_id = -1;
        return -2;
    }
    d->type = DIMENSION2_TYPE;
    d->dim_type = 23;
    d->sub_type = -1;
    w.d = d;
    return 0;
}

// The aid's kind, by its subtype and the frame code its text carries.
void da2_choose_kind(da2_work &w)
{
    int frame_code = -1;
    if (w.has_text) {
        const UF_DRF_draft_aid_text_info_t &first = w.rd.text[0];
        const int lines = w.nx_subtype == 4 ? first.num_lines : std::min(1, first.num_lines);
        for (int j = 0; j < lines; j++) {
            int c = -1;
            gdt_frame_char_code(line_of(first, j), &c);
            if (c >= 0) {
                frame_code = c;
                break;
            }
        }
    }
    w.kind = drafting_aid_kind_of(w.nx_subtype, w.weld, drf_mpi(w.prefs, 30), frame_code, w.has_text,
                                  translator_options.pmi_attr != 0);
}

// The leaders NX lists for a label (of its prototype for an occurrence when
// dittos are not kept); none at all with basic_leaders.
void da2_read_label_leaders(da2_work &w)
{
    const translator_option_state &o = translator_options;
    const tag_t tag = w.tag;
    if (w.nx_type == NX_DRAFTING_ENTITY_TYPE && w.nx_subtype == 2) {
        tag_t asked = tag;
        if (!o.offditto && o.ref_set && UF_ASSEM_is_occurrence(tag)) {
            asked = UF_ASSEM_ask_prototype_of_occ(tag);
            progress_debug("INFO : draft tag is an occurrence tag %d, proto tag %d\n", (int)tag, (int)asked);
        }
        if (pmi_release_ok != 0) {
            if (check_uf_status("calling UF_DRF_ask_label_info", UF_DRF_ask_label_info(asked, &w.rd.label)) == 0 &&
                w.rd.label && w.rd.label->num_leaders > 0)
                w.leader_info = w.rd.label;
        } else {
            const char *msg =
                "INFO : NX9 label leader info retrieval unsupported for this version of NX9 (9.0.1 or "
                "later is reqd)\n";
            progress_info("%s", msg);
            screen_print("%s", msg);
        }
    }
    if (o.basic_leaders)
        w.leader_info = nullptr;
}

// The kind into the record, rendered, and its params block at the aid's
// origin; a frame reference's graphics go to this aid.
void da2_set_kind_and_origin(da2_work &w)
{
    dimension2 *d = w.d;
    d->dim_type = w.kind.dim_type;
    d->sub_type = DIM2_RENDERED_SUB_TYPE;
    if (!w.frame_reference)
        d->picture_number = 100 * w.kind.dim_type + w.kind.sub_number;
    dr_ug_dim2_origin((int)w.tag, d);
    if (w.frame_reference)
        shift_frame_graphics_to_aid(w.tag, w.entries, w.id, w.has_text ? w.rd.text[0].num_lines : 0);
}

// The lines and arcs of the annotation segments, then its arrows (an ID
// symbol's datum target arrow as type 16), taken into the view's frame for
// a re-oriented aid. Listed leaders and arrows count as drawn when the walks
// drew something.
void da2_walk_segments_and_arrows(da2_work &w)
{
    dimension2 *d = w.d;
    w.walk_start = d->ngraphics;
    const int mask[4] = {1, 1, 0, 0};
    double value = 0;
    dr_ug_dim2_ann_data((int)w.tag, 2, d, mask, w.prefs.mpi, w.prefs.mpr, &value);
    w.leaders_drawn = w.leader_info && d->ngraphics > w.walk_start;
    nx_drf_prefs arrow_prefs = w.prefs;
    if (w.nx_subtype == 3 && drf_mpi(arrow_prefs, 30) == 6)
        drf_mpi(arrow_prefs, 30) = 16;
    const int arrows_start = d->ngraphics;
    add_ann_arrows_to_dim2(w.tag, d, &arrow_prefs);
    w.arrows_drawn = w.leader_info && w.leader_info->num_arrows > 0 && d->ngraphics > arrows_start;
    if (w.orient.reoriented && d->ngraphics > w.walk_start)
        reorient_dim2_graphics(d, w.walk_start, d->ngraphics, w.At, w.orient.V);
}

// The leaders NX lists, unless the walk drew them (and, with pmi_pcurves,
// only for an aid whose objects lie in its plane).
void da2_add_listed_leaders(da2_work &w)
{
    const int planar = check_pmi_planar_assoc_objects(w.tag);
    const UF_DRF_label_info_t *info = w.leader_info;
    if (!info || info->num_leaders <= 0 || w.leaders_drawn || (translator_options.pmi_pcurves && planar == 0))
        return;
    dimension2 *d = w.d;
    const bool all_around = drf_mpi(w.prefs, 35) == 1 || is_all_around_leader(w.tag) == 1;
    // Fitting their arrowheads leaves the record's sub_type at -1: the
    // record stays a rendered one.
    const int sub_type = d->sub_type;
    add_listed_leaders_to_dim2(d, info, w.prefs.mpi, all_around, w.walk_start, !w.arrows_drawn,
                               w.orient.reoriented ? w.At : nullptr, w.orient.V);
    d->sub_type = sub_type;
}

// A re-oriented aid takes the view's matrix again and its params block is
// made again in the view's frame.
void da2_rebuild_params_in_view(da2_work &w)
{
    if (!w.orient.reoriented || w.orient.view_matrix == NULL_TAG)
        return;
    w.rd.matrix.put_view();
    drop_texts(w.d);
    dr_ug_dim2_origin((int)w.tag, w.d);
}

// The leaders of a datum feature that run into its frame, then the
// graphics' colours from the aid's preferences.
void da2_finish_graphics(da2_work &w)
{
    dimension2 *d = w.d;
    if (translator_options.check_leaders && w.extents && d->dim_type == DIM2_KIND_DATUM_FEATURE && d->ngraphics > 0)
        collapse_frame_leaders(d, w.E);
    if (d->ngraphics > 0) {
        int first_dim = -1, first_ext = -1;
        set_dim2_graphics_prefs(d, w.prefs, &first_dim, &first_ext);
    }
}

// The texts rendered into strokes, each at the origin the re-orientation
// gave it in the aid's frame when it was re-oriented.
void da2_render_texts(da2_work &w)
{
    if (!w.has_text)
        return;
    aid_read &rd = w.rd;
    if (w.orient.reoriented) {
        const aid_placement &place = w.place;
        aid_text_origins_to_frame(place.A, rd.text, rd.ntext);
        aid_move_text_origins(w.orient, place.A, w.text_height, w.box_h, w.E, rd.text, rd.ntext);
        aid_text_origins_to_model(rd.matrix.changed ? w.orient.V : place.A, rd.text, rd.ntext);
    }
    render_texts(rd, w.d, w.part_ok ? &w.part : nullptr, w.cfw, w.kind.prefix, w.entries, w.id);
}

// A user-defined symbol's own geometry, and what fills an aid NX renders
// nothing for: a centre line's, a custom symbol's (whose instance data is
// then not read) or a cutting-plane symbol's; a weld symbol's data.
void da2_add_symbols(da2_work &w)
{
    dimension2 *d = w.d;
    const tag_t tag = w.tag;
    if (w.nx_subtype == UD_SYMBOL_SUBTYPE)
        dr_ug_dim2_ud_symbol(d, w.prefs.mpi, w.prefs.mpr, (int)tag);
    // The PMI data readers add entries through the store's growth, which
    // may move its array (and this entry).
    w.store = reading_store_of(w.entries);
    if (d->ngraphics == 0 && !w.weld) {
        progress_debug("Warning 1 - No render info returned for tag %d\n", (int)tag);
        int next = w.id;
        if (w.nx_subtype == CENTRELINE_SUBTYPE) {
            d->dim_type = DIM2_KIND_CENTRE_LINE;
            d->sub_type = DIM2_RENDERED_SUB_TYPE;
            get_centerline_data(tag, d, w.entries, &next);
        } else if (w.nx_subtype == UD_SYMBOL_SUBTYPE || is_pmi_custom_symbol(tag)) {
            get_pmi_custom_data(tag, d, w.entries, &next);
            w.skip_instance = d->ngraphics > 0;
        } else if (w.nx_subtype == 45) {
            get_cutting_plane_symbol(tag, d, nullptr, w.id);
        }
        if (d->ngraphics == 0)
            progress_debug("Warning 2 - No render info returned for tag %d\n", (int)tag);
    }
    if (w.weld) {
        int next = w.id;
        get_weld_data(tag, d, w.entries, &next);
        d->sub_type = -1;
    }
}

// The record into the entry (taken again from the store), its extents and
// the PMI instance data, after which the entry's record is the one read on.
void da2_store_entry(da2_work &w)
{
    if (w.store)
        w.entries = w.store->gco_data;
    gco_data &entry_now = w.entries[w.id];
    w.entry_now = &entry_now;
    w.alive = w.nx_subtype == UD_SYMBOL_SUBTYPE ? UF_OBJ_ask_status(w.tag) : ALIVE_STATUS;
    entry_now.he_id = (int)w.tag;
    entry_now.entity = w.d;
    if (!w.orient.reoriented && !w.extents) {
        if (translator_options.pmi_pcurves && w.d->ngraphics > 0)
            calc_dim2_sim_extents(w.entries, w.id);
        else
            add_dim_extents_attribute(w.tag, w.entries, w.id);
    }
    if (!w.skip_instance) {
        int next = w.id;
        get_draft_aid_instance_data(w.tag, w.nx_subtype, w.id, w.entries, &next);
        w.d = static_cast<dimension2 *>(entry_now.entity);
    }
}

// The box a basic leader is drawn to, measured on a scratch copy of the
// record (which keeps it): NX's box, or the re-oriented extents in the
// view's plane; a balloon's is the square round its last rendered circle.
bool da2_basic_leader_box(da2_work &w, gco_data *scratch, double B[8])
{
    const dimension2 *d = w.d;
    bool have = false;
    if (!w.orient.reoriented && scratch->entity && add_dim_extents_attribute(w.tag, scratch, 0) == 0 &&
        get_dim_extents_attr(scratch->attributes, B)) {
        have = true;
    } else if (w.orient.reoriented && w.extents) {
        std::copy(w.E, w.E + 8, B);
        aid_extents_to_view(w.place.A, w.orient.V, w.place.origin[2], B);
        put_dim_extents_attr(scratch, 0, B);
        have = true;
    }
    if (d->dim_type == DIM2_KIND_BALLOON) {
        for (int i = d->ngraphics - 1; i >= 0; i--) {
            const dim2_graphics *g = d->graphics[i];
            if (g && g->type == DIM2_RENDERED_TEXT_GRAPHICS && g->sub_type == DIM2_ARC) {
                const dim2_arc &c = g->dim_graphics.dim_arc;
                const double r = c.radius;
                const double sq[8] = {c.origin.x - r, c.origin.y - r, c.origin.x + r, c.origin.y - r,
                                      c.origin.x - r, c.origin.y + r, c.origin.x + r, c.origin.y + r};
                std::copy(sq, sq + 8, B);
                have = true;
                break;
            }
        }
    }
    return have;
}

// A basic leader from the aid's first associativity to its text box (on
// the side the arrow lies, for an aid x-flipped into its view) or, without
// a box, to its text origin.
void da2_add_leader_to_box_or_origin(da2_work &w, const double arrow[3])
{
    dimension2 *d = w.d;
    gco_data scratch = {};
    scratch.he_id = scratch.tg_id = -1;
    scratch.header = create_entity_header(HEADER_FIELDS, DIMENSION2_TYPE, 0, 'm', 'y', 'y', 'n');
    scratch.entity = copy_dimension2(&d);
    double B[8];
    const bool have = da2_basic_leader_box(w, &scratch, B);
    int side = w.leader_side;
    const int line_font = drf_mpi(w.prefs, 49);
    if (have) {
        progress_debug("INFO : Creating basic leader using extents\n");
        if (w.orient.reoriented && w.orient.xflip) {
            double q[3];
            util_matrix3_times_vector(w.orient.V, arrow, q);
            if (B[0] > q[0])
                side = 1;
            else if (q[0] > B[2])
                side = 2;
        }
        add_leader_to_dim2_text_box(d, arrow, w.stub_size, w.arrow_size, line_font, side, B, w.entries, &w.id);
    } else {
        progress_debug("INFO : Creating basic leader\n");
        add_leader_to_dim2_text_origin(d, arrow, w.stub_size, w.arrow_size, line_font, w.entries, &w.id);
    }
    delete_gco_entity(&scratch, 0);
}

// The aid's datums, and a basic leader for an aid NX gives associativities
// but no leader (never for a geometric aid).
void da2_add_datums_and_basic_leader(da2_work &w)
{
    dimension2 *d = w.d;
    if (!d || w.alive != ALIVE_STATUS || w.weld)
        return;
    dr_ug_dim2_associativity((int)w.tag, d);
    int nitems = 0;
    UF_DRF_assoc_item_t *items = nullptr;
    if (d->ndatum >= 0 && w.nx_subtype != 6 &&
        check_uf_status("calling UF_DRF_ask_associativity_data",
                        UF_DRF_ask_associativity_data(w.tag, &nitems, &items)) == 0 &&
        nitems > 0 && items) {
        progress_debug("INFO : num leaders = %d\n", nitems);
        if (count_leaders(d) == 0 && !w.kind.geometric)
            da2_add_leader_to_box_or_origin(w, items[0].point);
    }
    UF_free(items);
}

// The end: a cutting-plane symbol is listed for the views reader at the
// aid's origin; a record with nothing in it is dropped (-2, the entry
// left free). 0 with the record in the entry.
int da2_finish(da2_work &w)
{
    dimension2 *d = w.d;
    gco_data &entry_now = *w.entry_now;
    if (d && d->dim_type == DIM2_KIND_CUTTING_PLANE_SYMBOL) {
        cutting_plane_symbol_ids.push_back(w.id);
        if (d->ntext > 0 && d->text[0])
            std::copy(w.place.origin, w.place.origin + 3, d->text[0]->origin);
    } else if (!d || is_blank_record(d)) {
        progress_warning("Warning - No valid info returned for PMI tag %d\n", (int)w.tag);
        free_dimension2(&d);
        entry_now.entity = nullptr;
        if (entry_now.attributes)
            free_attributes(&entry_now.attributes);
        entry_now.he_id = -1;
        return -2;
    }
    if (translator_options.rddim_diags)
        print_dimension2(d);
    return 0;
}

}  // namespace

int RD_drafting_aid2_stroke_UG(tag_t tag, int subtype, gco_data *entries, int *gco_id)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : Begin RD_drafting_aid2_stroke_UG\n");
    da2_work w;
    w.tag = w.rd.tag = tag;
    w.subtype = subtype;
    set_template(tag);
    w.entries = entries;
    w.id = *gco_id;
    w.entry = &entries[w.id];
    da2_trace_entry(w);
    da2_ask_object(w);
    da2_test_weld(w);
    da2_read_preferences(w);
    da2_place_text_box(w);
    int handed_over = 0;
    if (da2_read_texts(w, &handed_over))
        return end_read(handed_over);
    da2_follow_frame_reference(w);
    da2_trace_text_count(w);
    if (da2_make_record(w) != 0)
        return end_read(-2);
    da2_choose_kind(w);
    da2_read_label_leaders(w);
    da2_set_kind_and_origin(w);
    da2_walk_segments_and_arrows(w);
    da2_add_listed_leaders(w);
    da2_rebuild_params_in_view(w);
    da2_finish_graphics(w);
    da2_render_texts(w);
    da2_add_symbols(w);
    da2_store_entry(w);
    da2_add_datums_and_basic_leader(w);
    return end_read(da2_finish(w));
}
