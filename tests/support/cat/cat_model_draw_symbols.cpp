// Draw dittos and draw symbols of the test model writer.
#include "tests/support/cat/cat_model_draw_symbols.h"

#include <cmath>

namespace {
// Exactly 8 bytes, one double word, which is why an item's length counts 1 for it.
void put_header(tmw_bytes &out, int length, int type, int subtype, int colour_byte)
{
    tmw_put_u16(out, length);
    tmw_put_u8(out, type & 0xff);
    tmw_put_u8(out, subtype & 0xff);
    tmw_put_u8(out, 0);
    tmw_put_u8(out, colour_byte);
    tmw_put_u16(out, 0);
}

tmw_sub_record placement_sub(const tmw_placement_2d &p, int form)
{
    tmw_sub_record s{2, {}};
    for (double v : {p.x, p.y, p.angle_deg * M_PI / 180.0, p.scale})
        tmw_put_double(s.data, v, form);
    return s;
}

// The unit direction from a to b is (ny, -nx), and t is the distance along it, so t1 is t0 plus
// the length. For (1, 0)-(2, 1), nx is -0.707, ny 0.707, r -0.707, and t runs from 0.707 to 2.121.
// The points must differ, because the length is a divisor.
std::vector<double> line_values(const double a[2], const double b[2])
{
    const double dx = b[0] - a[0], dy = b[1] - a[1], len = std::hypot(dx, dy);
    const double ny = dx / len, nx = -dy / len;
    const double t0 = a[0] * ny - a[1] * nx;
    return {nx, ny, a[0] * nx + a[1] * ny, t0, t0 + len};
}
}  // namespace

tmw_element tmw_draw_line(const std::string &name, int plane, const double a[2], const double b[2], int form)
{
    return tmw_drafting_element(name, 81, plane, line_values(a, b), form);
}

tmw_element tmw_draw_ditto(const std::string &name, int plane, int detail, const tmw_placement_2d &p, int form)
{
    tmw_element e = tmw_drafting_element(name, 90, plane, {}, form);
    // The element is made without values, and its last sub-record then gives way to the placement.
    e.subs.back() = placement_sub(p, form);
    // Assigning the whole list makes the workspace pointer the first and only one.
    e.pointers = {{0, detail}};
    return e;
}

tmw_element tmw_plane_axis(int plane, int form)
{
    tmw_element axis;
    axis.type = 83;
    axis.subtype = 129;
    axis.plane = plane;
    axis.layer = 1;
    tmw_sub_record unit{2, {}};
    for (double v : {1.0, 0.0, 0.0, 1.0, 0.0, 0.0})
        tmw_put_double(unit.data, v, form);
    axis.subs.push_back(unit);
    axis.subs.push_back(tmw_words_sub(4, {14, 28, 0, 0}));
    return axis;
}

tmw_symbol_item tmw_symbol_line(const double a[2], const double b[2], int colour_byte)
{
    return {81, 0, colour_byte, line_values(a, b)};
}

tmw_element tmw_symbol_definition(const std::string &name, const std::vector<tmw_symbol_item> &items, int form,
                                  int bad_item, int bad_length)
{
    tmw_element e = tmw_drafting_element(name, 94, 0, {}, form);
    tmw_sub_record s{49, {}};
    for (size_t i = 0; i < items.size(); ++i) {
        const tmw_symbol_item &it = items[i];
        // A line has 5 values, so its length is 6. Items count from 1 here, so a bad_item of 0
        // matches none. A bad length changes just this field: the data words still follow in full,
        // and the next header stays where the real length puts it.
        const int length = int(i + 1) == bad_item ? bad_length : 1 + int(it.values.size());
        put_header(s.data, length, it.type, it.subtype, it.colour_byte);
        for (double v : it.values)
            tmw_put_double(s.data, v, form);
    }
    e.subs.back() = s;
    return e;
}

tmw_element tmw_symbol_instance(const std::string &name, int plane, int definition, const tmw_placement_2d &p,
                                const std::vector<int> &suppressed, int form)
{
    tmw_element e = tmw_drafting_element(name, 95, plane, {}, form);
    e.subs.back() = placement_sub(p, form);
    // With nothing suppressed the sub-record is left out altogether rather than written with a
    // zero count.
    if (!suppressed.empty()) {
        tmw_sub_record s{42, {}};
        tmw_put_u32(s.data, uint32_t(suppressed.size()));
        tmw_put_u32(s.data, 0);
        for (int n : suppressed)
            tmw_put_u16(s.data, n);
        e.subs.push_back(s);
    }
    e.pointers = {{0, definition}};
    return e;
}

void tmw_add_draw_symbols_example(tmw_model &m)
{
    const int plane = tmw_drafting_plane("FRONT");
    const double o[2] = {0, 0}, x10[2] = {10, 0};
    // The position is read before push_back, so it is the index the line is about to get; the
    // definition below does the same. Both elements are pushed without being chained to the master
    // workspace: the line is handed to the detail workspace, and the definition is reached through
    // the instance's pointer. Each has to exist before the call that takes its position.
    const int line = int(m.elements.size());
    m.elements.push_back(tmw_draw_line("DETLINE", plane, o, x10, m.form));
    const int detail = tmw_add_workspace(m, "DETAIL1", {line}, {}, false);
    tmw_chain_after(m, m.master_wsp, tmw_draw_ditto("DD1", plane, detail, {20, 20, 90, 1}, m.form));
    const double a[2] = {1, 0}, b[2] = {2, 1}, c[2] = {1, 2};
    const int definition = int(m.elements.size());
    m.elements.push_back(tmw_symbol_definition("SYM1", {tmw_symbol_line(a, b), tmw_symbol_line(b, c)}, m.form));
    tmw_chain_after(m, m.master_wsp, tmw_symbol_instance("SI1", plane, definition, {40, 10, 0, -1}, {}, m.form));
}
