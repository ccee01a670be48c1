// Test support: drafts with their views, background planes and layer
// filters, drafting grids, and the drafting example model.
#include "tests/support/cat/cat_model_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Builds drafting models: a master workspace with some 3D elements, drafts whose views each lie on
// a background plane, and 2D elements tied to a view through that plane's number. The four model
// builders go the same way: they append the view *VU1 and the 3D elements, call
// tmw_chain_workspace, add the drafts, then chain in the 2D elements. The order matters, as drafts
// and later insertions both go through m.master_wsp. Views are linked in a ring of their own,
// apart from the workspace chain that holds their axes, lines and circles.
const double k_pi = 3.14159265358979323846;

tmw_sub_record named_sub(const std::string &name, int form)
{
    tmw_sub_record s{1, {}};
    // The length is rounded up to a multiple of eight: 5 characters take 8 bytes, 9 take 16, and
    // an empty name takes none.
    tmw_put_text(s.data, name, int((name.size() + 7) / 8 * 8), form);
    return s;
}

tmw_sub_record values_sub(int number, const std::vector<double> &values, int form)
{
    tmw_sub_record s{number, {}};
    for (double v : values)
        tmw_put_double(s.data, v, form);
    return s;
}

// A 4-byte real: the big-endian IEEE single, or the IBM short form (the
// first four bytes of the long one).
void put_real(tmw_bytes &out, double value, int form)
{
    if (form == TMW_MVS) {
        uint8_t b[8];
        tmw_ibm_bytes(value, b);
        // Long and short forms share sign, exponent and leading fraction digits, so dropping the
        // last four bytes cuts the fraction off instead of rounding it.
        out.insert(out.end(), b, b + 4);
        return;
    }
    const float f = float(value);
    uint32_t bits = 0;
    memcpy(&bits, &f, 4);
    tmw_put_u32(out, bits);
}

// Sub-record 6 of a view: the show flags, a spare half-word, 13 reals.
tmw_sub_record view_body(const tmw_view_def &v, int form)
{
    tmw_sub_record s{6, {}};
    tmw_put_u16(s.data, v.shown ? 256 : 0);
    tmw_put_u16(s.data, 0);
    const double a = v.angle * k_pi / 180.0;
    // The angle comes in degrees and is stored as the rows (cos, sin) and (-sin, cos), so 90 gives
    // 0, 1, -1, 0. A clip box is held as x min, x max, y max, y min; the last two entries are
    // swapped here so that both pairs are stored as min, max.
    const double f[13] = {0,       std::cos(a), std::sin(a), -std::sin(a), std::cos(a), v.tr[0],  v.tr[1],
                          v.scale, 0,           v.clip[0],   v.clip[1],    v.clip[3],   v.clip[2]};
    for (double x : f)
        put_real(s.data, x, form);
    return s;
}

// Sub-record 21: one bit per layer, set for a layer the view hides.
tmw_sub_record layer_filter(const std::vector<int> &shown)
{
    // Starts with every layer hidden and clears the bits of those shown, the highest bit of a byte
    // being its lowest layer. Layer 2 clears 0x20 in byte 0, turning 0xFF into 0xDF. Numbers
    // outside 0 to 255 are passed over.
    tmw_sub_record s{21, tmw_bytes(32, 0xFF)};
    for (int layer : shown)
        if (layer >= 0 && layer < 256)
            s.data[size_t(layer / 8)] = uint8_t(s.data[size_t(layer / 8)] & ~(0x80 >> (layer % 8)));
    return s;
}

// Chains the element in right after the master workspace.
int chain_first(tmw_model &m, const tmw_element &e)
{
    // Each call inserts ahead of the earlier ones, so the element added last comes first on the
    // chain.
    return tmw_chain_after(m, m.master_wsp, e);
}

// The plane's frame in slot n of the workspace's sub-record 9: the plane
// number, then origin, u, v interleaved by coordinate.
void put_plane_frame(tmw_model &m, const tmw_view_def &v)
{
    // This reference and the table pointer below hold only because no element is appended to the
    // model while they are in use.
    tmw_element &w = m.elements[size_t(m.master_wsp)];
    tmw_sub_record *table = nullptr;
    for (tmw_sub_record &s : w.subs)
        if (s.number == 9)
            table = &s;
    if (!table) {
        w.subs.push_back(tmw_sub_record{9, {}});
        table = &w.subs.back();
    }
    // Slots are 80 bytes, 8 for the plane number and its padding and 72 for nine doubles, so plane
    // 3 starts at byte 160. The plane number must be at least 1, since 0 would wrap the unsigned
    // offset. Slots of planes not yet set stay zero, and a second view on the same plane
    // overwrites the first one's frame.
    const size_t at = size_t(v.plane - 1) * 80;
    if (table->data.size() < at + 80)
        table->data.resize(at + 80, 0);
    tmw_bytes slot;
    tmw_put_u16(slot, v.plane);
    slot.resize(8, 0);
    // The order is origin x, u x, v x, then the same three for y and for z.
    for (int k = 0; k < 3; ++k)
        for (const double *p : {v.origin, v.u, v.v})
            tmw_put_double(slot, p[k], m.form);
    std::copy(slot.begin(), slot.end(), table->data.begin() + long(at));
}
}  // namespace

// The workspace must already be chained, because views point to it and their axes and plane frames
// are added to it. The views form a ring that starts and ends at the draft: draft, first view,
// second view, draft. With no views the draft leads to itself. When views_out is given, the view
// positions are appended to it in the order of views.
int tmw_add_draft(tmw_model &m, const std::string &name, const std::vector<tmw_view_def> &views,
                  std::vector<int> *views_out)
{
    const int draft = int(m.elements.size());
    tmw_element d;
    d.type = 0;
    d.subtype = 161;
    d.subs.push_back(named_sub(name, m.form));
    d.subs.push_back(tmw_sub_record{108, tmw_bytes(8, 0)});
    m.elements.push_back(d);
    int previous = draft;
    for (const tmw_view_def &v : views) {
        tmw_element e;
        e.type = 30;
        e.subtype = 0x80;
        e.plane = v.plane;
        e.layer = 1;
        e.subs.push_back(named_sub(v.name, m.form));
        e.subs.push_back(view_body(v, m.form));
        // An empty list means no filter at all; passing it to layer_filter would hide every layer
        // instead.
        if (!v.filter_layers.empty())
            e.subs.push_back(layer_filter(v.filter_layers));
        e.pointers = {{0x50, m.master_wsp}};
        const int at = int(m.elements.size());
        m.elements.push_back(e);
        // Reached by position, as the push_back above may have moved the elements and left a
        // reference dangling.
        m.elements[size_t(previous)].chain_next = at;
        previous = at;
        if (views_out)
            views_out->push_back(at);
        // The view's axis element: the view matrix of its unit axes.
        tmw_element axis;
        axis.type = 83;
        axis.subtype = 129;
        axis.plane = v.plane;
        axis.layer = 1;
        axis.subs.push_back(values_sub(2, {1, 0, 0, 1, 0, 0}, m.form));
        axis.subs.push_back(tmw_words_sub(4, {14, 28, 0, 0}));
        chain_first(m, axis);
        put_plane_frame(m, v);
    }
    // Closes the ring.
    m.elements[size_t(previous)].chain_next = draft;
    return draft;
}

tmw_element tmw_grid_element(const std::string &name, int raw_type, int plane, const double origin[2], double a1,
                             double a2, double t1, double t2, const int k[4], const int s[2], int form)
{
    tmw_element e;
    e.type = raw_type;
    e.plane = plane;
    e.subs.push_back(named_sub(name, form));
    tmw_sub_record data = values_sub(2, {origin[0], origin[1], a1, a2, t1, t2}, form);
    for (int i = 0; i < 4; ++i)
        tmw_put_u16(data.data, k[i]);
    // Only this type carries the two s values. With the four zero bytes after them, they extend
    // the data from 56 to 64 bytes; other types ignore s.
    if (raw_type == 85) {
        tmw_put_u16(data.data, s[0]);
        tmw_put_u16(data.data, s[1]);
        tmw_put_u32(data.data, 0);
    }
    e.subs.push_back(data);
    return e;
}

int tmw_drafting_plane(const std::string &view)
{
    // 0 stands for an unknown name, and tmw_drafting_view relies on it.
    return view == "FRONT" ? 2 : view == "TOP" ? 3 : 0;
}

int tmw_drafting_view(const tmw_model &m, const std::string &view)
{
    const int plane = tmw_drafting_plane(view);
    // The test on plane keeps an unknown name from matching a view whose plane number is 0; the
    // result is then -1.
    for (size_t i = 0; plane > 0 && i < m.elements.size(); ++i)
        if (m.elements[i].type == 30 && m.elements[i].plane == plane)
            return int(i);
    return -1;
}

tmw_model tmw_drafting_model(int form)
{
    tmw_model m;
    m.title = "DRAFTING EXAMPLE";
    m.form = form;
    tmw_element view;
    view.type = 30;
    view.subs.push_back(named_sub("*VU1", form));
    m.elements.push_back(view);
    std::vector<int> chained;
    for (int i = 0; i < 3; ++i) {
        chained.push_back(int(m.elements.size()));
        tmw_element p = tmw_point_element("P" + std::to_string(i + 1), 10.0 * i, 5.0 * i, 0, form);
        p.layer = 1;
        m.elements.push_back(p);
    }
    chained.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_default_axis(form));
    // Has to come before tmw_add_draft and chain_first, which both work on the master workspace.
    tmw_chain_workspace(m, chained);
    tmw_view_def front, top;
    front.name = "FRONT";
    front.plane = tmw_drafting_plane("FRONT");
    front.tr[0] = 100, front.tr[1] = 100;
    top.name = "TOP";
    top.plane = tmw_drafting_plane("TOP");
    top.scale = 0.5;
    top.angle = 90;
    top.tr[0] = 300, top.tr[1] = 100;
    top.shown = false;
    // TOP shows layer 2 alone: its line and circle stay visible, while the points P1 to P3 and its
    // own axis, all on layer 1, are hidden. FRONT has no filter.
    top.filter_layers = {2};
    // TOP looks down on the XY plane from above, FRONT at the XZ plane.
    const double fu[3] = {1, 0, 0}, fv[3] = {0, 0, 1};
    std::copy(fu, fu + 3, front.u);
    std::copy(fv, fv + 3, front.v);
    tmw_add_draft(m, "SHEET 1", {front, top});
    for (const tmw_view_def *v : {&front, &top}) {
        // The first letter tells the views' elements apart: DLF and DCF on FRONT, DLT and DCT on
        // TOP.
        const std::string n = v->name.substr(0, 1);
        // The five values are the unit normal, the distance along it, and the start and end
        // parameters, so this line runs from (0, 0) to (20, 0).
        tmw_element line = tmw_drafting_element("DL" + n, 81, v->plane, {0, 1, 0, 0, 20}, form);
        line.layer = 2;
        chain_first(m, line);
        tmw_element circle = tmw_drafting_element("DC" + n, 82, v->plane, {10, 10, 5, 0, 2 * k_pi}, form);
        circle.layer = 2;
        chain_first(m, circle);
    }
    const double origin[2] = {0, 0};
    const int k[4] = {0, 0, 2, 1}, s[2] = {1, 0};
    chain_first(m, tmw_grid_element("GRID1", 85, front.plane, origin, 0, k_pi / 2, 10, 10, k, s, form));
    return m;
}

// All views go into a single draft, so the reader's limit of 100 views per draft bears directly on
// the views argument.
tmw_model tmw_bulk_drafting_model(int views, int lines, int form)
{
    tmw_model m;
    m.title = "BULK DRAFTING";
    m.form = form;
    tmw_element view;
    view.type = 30;
    view.subs.push_back(named_sub("*VU1", form));
    m.elements.push_back(view);
    std::vector<int> chained = {int(m.elements.size())};
    m.elements.push_back(tmw_default_axis(form));
    tmw_chain_workspace(m, chained);
    std::vector<tmw_view_def> defs(static_cast<size_t>(views));
    for (int v = 0; v < views; ++v) {
        defs[size_t(v)].name = "V" + std::to_string(v + 1);
        // Planes count from 2, so the first slot of the workspace's frame table stays zero.
        defs[size_t(v)].plane = v + 2;
        defs[size_t(v)].tr[0] = 50.0 * v;
    }
    tmw_add_draft(m, "BULK", defs);
    for (int v = 0; v < views; ++v)
        for (int i = 0; i < lines; ++i)
            chain_first(m, tmw_drafting_element("", 81, v + 2, {0, 1, double(v), double(i), double(i + 10)}, form));
    return m;
}

tmw_model tmw_views_drafting_model(int views, int elements, int form)
{
    tmw_model m;
    m.title = "DRAFTING VIEWS";
    m.form = form;
    tmw_element view;
    view.type = 30;
    view.subs.push_back(named_sub("*VU1", form));
    m.elements.push_back(view);
    std::vector<int> chained;
    for (int i = 0; i < 3; ++i) {
        chained.push_back(int(m.elements.size()));
        m.elements.push_back(tmw_point_element("P" + std::to_string(i + 1), 10.0 * i, 5.0 * i, 0, form));
    }
    chained.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_default_axis(form));
    tmw_chain_workspace(m, chained);
    // A draft holds at most the reader's 100 views: more go to drafts of
    // their own, each laid out on its sheet as the first.
    const int per_draft = 100;
    // 250 views make three drafts, VIEWS, VIEWS 2 and VIEWS 3, of 100, 100 and 50 views; zero
    // views make none.
    for (int first = 0; first < views; first += per_draft) {
        std::vector<tmw_view_def> defs(static_cast<size_t>(std::min(per_draft, views - first)));
        for (int v = first; v < first + int(defs.size()); ++v) {
            tmw_view_def &d = defs[size_t(v - first)];
            const int on_sheet = v - first;
            d.name = "V" + std::to_string(v + 1);
            // Name and plane follow the overall index v, not the place on the sheet, so they stay
            // unique across drafts and the 2D elements below can find their view by v + 2.
            d.plane = v + 2;
            d.origin[2] = 10.0 * v;
            // Ten views to a row, 150 apart: the view with on_sheet 23 sits at (550, 400).
            d.tr[0] = 100.0 + 150.0 * (on_sheet % 10), d.tr[1] = 100.0 + 150.0 * (on_sheet / 10);
        }
        tmw_add_draft(m, first == 0 ? "VIEWS" : "VIEWS " + std::to_string(first / per_draft + 1), defs);
    }
    for (int v = 0; v < views; ++v)
        for (int i = 0; i < elements; ++i)
            chain_first(m,
                        i % 5 == 4
                            ? tmw_drafting_element("", 82, v + 2, {double(i), double(v), 2, 0, 2 * k_pi}, form)
                            : tmw_drafting_element("", 81, v + 2, {0, 1, double(v), double(i), double(i + 10)}, form));
    return m;
}

tmw_model tmw_turned_views_model(int form, bool clip_boxes, bool inch)
{
    tmw_model m;
    m.title = inch ? "TURNED VIEWS INCH" : "TURNED VIEWS";
    m.form = form;
    // An inch model keeps its unit (25.4 mm) and every length in inches:
    // its model dimension, the sheet places and clip boxes of its views.
    m.units = inch ? 25.4 : 1.0;
    m.dimension = inch ? 40.0 : 1000.0;
    tmw_element view;
    view.type = 30;
    view.subs.push_back(named_sub("*VU1", form));
    m.elements.push_back(view);
    // The model geometry the views show: a point that each view shows
    // inside its 2D content, (5, 5) on its plane.
    std::vector<int> chained = {int(m.elements.size())};
    // Seen from the views' common origin (5, -3, 2), the point is offset by (5, 5, 5), which is
    // why it falls on (5, 5) in all three frames.
    m.elements.push_back(tmw_point_element("M1", 10, 2, 7, form));
    chained.push_back(int(m.elements.size()));
    m.elements.push_back(tmw_default_axis(form));
    tmw_chain_workspace(m, chained);
    // Sheet lengths: millimetres, or their round inch counterparts.
    const double place[2] = {inch ? 4.0 : 100.0, inch ? 6.0 : 150.0};
    const double around = inch ? 1.5 : 40.0, beside[2] = {inch ? 2.5 : 60.0, inch ? 4.0 : 100.0};
    const double unbounded = inch ? 20.0 : 500.0;
    const double angles[5] = {0, 30, 90, -90, 180}, scales[3] = {0.25, 0.5, 2};
    const double frames[3][2][3] = {{{1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}}};
    std::vector<tmw_view_def> defs(15);
    // The frame changes every five views, the angle runs with i % 5 and the scale with i % 3. As 3
    // and 5 have no common factor, the 15 views cover each pairing of angle and scale exactly
    // once. View i = 7 gets the second frame, 90 degrees, scale 0.5 and the sheet place (400, 250)
    // in millimetres.
    for (int i = 0; i < 15; ++i) {
        tmw_view_def &d = defs[size_t(i)];
        d.name = "V" + std::to_string(i + 1);
        d.plane = i + 2;
        d.origin[0] = 5, d.origin[1] = -3, d.origin[2] = 2;
        std::copy(frames[i / 5][0], frames[i / 5][0] + 3, d.u);
        std::copy(frames[i / 5][1], frames[i / 5][1] + 3, d.v);
        d.scale = scales[i % 3];
        d.angle = angles[i % 5];
        d.tr[0] = place[0] + place[1] * (i % 5);
        d.tr[1] = place[0] + place[1] * (i / 5);
        // With clip boxes on, views 0 to 2 and 9 to 11 get a box around their place, 3 to 5 and 12
        // to 14 one beside it, and 6 to 8 an all-zero box. With them off, each view gets the wide
        // box of row 0.
        const int kind = (i / 3) % 3;
        const double box[3][4] = {{-unbounded, unbounded, unbounded, -unbounded},
                                  {d.tr[0] - around, d.tr[0] + around, d.tr[1] + around, d.tr[1] - around},
                                  {d.tr[0] + beside[0], d.tr[0] + beside[1], d.tr[1] + beside[1], d.tr[1] + beside[0]}};
        const int pick = clip_boxes ? kind + 1 : 0;
        // Pick 3 has no row in box, so it must be caught before the copy below.
        if (pick == 3)
            std::fill(d.clip, d.clip + 4, 0.0);
        else
            std::copy(box[pick], box[pick] + 4, d.clip);
    }
    tmw_add_draft(m, "TURNED", defs);
    // Line (2, 3) -> (-7, 11): its unit normal (-u.y, u.x) of its direction
    // u, the distance n . start and the parameters u . start, u . end.
    const double a[2] = {2, 3}, b[2] = {-7, 11};
    // The direction is (-9, 8) over a length of about 12.04, so u is (-0.747, 0.664) and n is
    // (-0.664, -0.747). The stored distance is then about -3.57 and the parameters about 0.50 and
    // 12.54, whose difference is the length again.
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    const double u[2] = {(b[0] - a[0]) / len, (b[1] - a[1]) / len}, n[2] = {-u[1], u[0]};
    // Each view gets the same line and arc, so differences on the sheet come from the views alone.
    // The inch model uses the same numbers, which then count as inches.
    for (int i = 0; i < 15; ++i) {
        const int plane = i + 2;
        chain_first(m, tmw_drafting_element("L" + std::to_string(i + 1), 81, plane,
                                            {n[0], n[1], n[0] * a[0] + n[1] * a[1], u[0] * a[0] + u[1] * a[1],
                                             u[0] * b[0] + u[1] * b[1]},
                                            form));
        chain_first(m, tmw_drafting_element("A" + std::to_string(i + 1), 82, plane, {4, 5, 3, 0.3, 2.1}, form));
    }
    return m;
}
