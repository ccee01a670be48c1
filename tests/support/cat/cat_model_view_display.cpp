// View display records of model elements (sub-record 44).
#include "tests/support/cat/cat_model_view_display.h"

// Lays out 32 bytes by hand: the plane in bytes 0 and 1, the flags in byte 7, the segments in 8 to
// 11, colour, thickness and line type in 13 to 15, and the two parameters from byte 16. Adding or
// dropping a push shifts what follows.
tmw_bytes tmw_curve_display_record(const tmw_curve_display &d, int form)
{
    tmw_bytes r;
    tmw_put_u16(r, d.plane);
    r.push_back(1);  // display values given
    r.push_back(0);
    r.push_back(0);
    r.push_back(0);
    r.push_back(d.thickness >= 0 ? 4 : 0);
    // Bit 1 says a line type is given, 8 hidden, 32 a colour; a hidden curve with colour 3 gets 8
    // + 32 = 40. Thickness has its own mark in byte 6.
    int flags = (d.line_type >= 1 ? 1 : 0) | (d.hidden ? 8 : 0) | (d.colour >= 0 ? 32 : 0);
    r.push_back(static_cast<uint8_t>(flags));
    tmw_put_u16(r, d.start_segment);
    tmw_put_u16(r, d.end_segment);
    r.push_back(0);
    r.push_back(static_cast<uint8_t>(d.colour >= 0 ? d.colour : 0));
    r.push_back(static_cast<uint8_t>(d.thickness >= 0 ? d.thickness : 0));
    // The line type less one sits in the upper four bits: type 3 gives 32, type 16 gives 240, and
    // 17 would wrap to 0.
    r.push_back(static_cast<uint8_t>(d.line_type >= 1 ? (d.line_type - 1) * 16 : 0));
    tmw_put_double(r, d.start_parameter, form);
    tmw_put_double(r, d.end_parameter, form);
    return r;
}

int tmw_add_curve_displays(tmw_model &m, int curve, const std::vector<tmw_curve_display> &displays)
{
    tmw_sub_record s{44, {}};
    for (const tmw_curve_display &d : displays) {
        tmw_bytes r = tmw_curve_display_record(d, m.form);
        s.data.insert(s.data.end(), r.begin(), r.end());
    }
    tmw_element holder;
    holder.type = 1;
    holder.subs.push_back(s);
    const int at = int(m.elements.size());
    m.elements.push_back(holder);
    // The reference is taken only after the holder is appended, since push_back may move the
    // elements. A first pointer already there is replaced, the later ones stay.
    std::vector<tmw_pointer> &p = m.elements[size_t(curve)].pointers;
    if (p.empty())
        p.push_back({0, at});
    else
        p[0] = {0, at};
    return at;
}

void tmw_add_element_displays(tmw_element &e, const std::vector<std::pair<int, bool>> &plane_hidden)
{
    tmw_sub_record s{44, {}};
    for (const auto &ph : plane_hidden) {
        tmw_put_u16(s.data, ph.first);
        s.data.push_back(1);
        for (int k = 3; k < 7; k++)
            s.data.push_back(0);
        s.data.push_back(ph.second ? 8 : 0);
        for (int k = 8; k < 16; k++)
            s.data.push_back(0);
    }
    e.subs.push_back(s);
}

// The model needs its workspace first. Each element goes in directly after it, so the chain reads
// C3D, PLN3D, L3D, the reverse of the order here.
void tmw_add_view_display_example(tmw_model &m)
{
    const int front = tmw_drafting_plane("FRONT");
    const double a[3] = {0, 0, 0}, b[3] = {20, 0, 10};
    tmw_element line = tmw_line_element("L3D", a, b, m.form);
    line.layer = 1;
    const int line_at = tmw_chain_after(m, m.master_wsp, line);
    tmw_curve_display hidden;
    hidden.plane = front;
    hidden.hidden = true;
    tmw_add_curve_displays(m, line_at, {hidden});
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 0, 1};
    tmw_element plane = tmw_plane_element("PLN3D", o, u, v, m.form);
    plane.layer = 1;
    const int plane_at = tmw_chain_after(m, m.master_wsp, plane);
    const double pi = 3.14159265358979323846;
    const double values[7] = {0, 10, 10, 5, 0, 0, 2 * pi};
    tmw_element circle = tmw_conic_element("C3D", plane_at, values, m.form);
    circle.layer = 1;
    const int circle_at = tmw_chain_after(m, m.master_wsp, circle);
    tmw_curve_display quarter;
    quarter.plane = front;
    quarter.start_parameter = 0.0;
    quarter.end_parameter = pi / 2;
    quarter.line_type = 3;
    tmw_add_curve_displays(m, circle_at, {quarter});
}
