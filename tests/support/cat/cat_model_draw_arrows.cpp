/*
 * Lays out the values of arrows and hatched areas in a byte buffer that becomes sub-record 2 of a
 * drafting element. Both builders write at fixed offsets, then pass the buffer to one helper that
 * pads it and swaps it in for the element's last sub-record. The example chains one of each after
 * the master workspace, in the model's own form.
 */
#include "tests/support/cat/cat_model_draw_arrows.h"

namespace {
// Sub-record 2 of the given bytes, padded to whole double words.
tmw_element drafting_data(const std::string &name, int raw_type, int subtype, int plane, tmw_bytes data, int form)
{
    tmw_element e = tmw_drafting_element(name, raw_type, plane, {}, form);
    e.subtype = subtype;
    while (data.size() % 8 != 0)
        data.push_back(0);
    e.subs.back() = tmw_sub_record{2, data};
    return e;
}

// Overwrites in place and grows the buffer with zeros when needed, so gaps between fields read as
// zero and earlier bytes survive.
void put_at(tmw_bytes &b, size_t at, const tmw_bytes &what)
{
    if (b.size() < at + what.size())
        b.resize(at + what.size(), 0);
    for (size_t k = 0; k < what.size(); ++k)
        b[at + k] = what[k];
}

tmw_bytes real(double v, int form)
{
    tmw_bytes b;
    tmw_put_double(b, v, form);
    return b;
}

tmw_bytes half(int v)
{
    tmw_bytes b;
    tmw_put_u16(b, v);
    return b;
}
}  // namespace

tmw_element tmw_draw_arrow(const std::string &name, int plane, int arrow_type, double x, double y, double angle,
                           double length, double head, int fixed, int anchor, int form, int words)
{
    tmw_bytes b;
    for (double v : {x, y, angle, length, head})
        tmw_put_double(b, v, form);
    // The five doubles fill bytes 0 to 39, so the flags open the sixth word; with words 5 they
    // must stay out.
    if (words >= 6) {
        put_at(b, 40, half(fixed));
        put_at(b, 42, half(anchor));
    }
    b.resize(size_t(8 * words), 0);
    return drafting_data(name, 100, arrow_type, plane, b, form);
}

tmw_element tmw_hatched_area(const std::string &name, int plane, const std::vector<std::vector<double>> &polygons,
                             int code, int form)
{
    // The polygon count, then from byte 32 each polygon: its point count
    // and its points; the pattern code 14 bytes behind the last.
    tmw_bytes b(32, 0);
    put_at(b, 0, half(int(polygons.size())));
    size_t at = 32;
    for (const std::vector<double> &p : polygons) {
        put_at(b, at, half(int(p.size() / 2)));
        for (size_t i = 0; i < p.size(); ++i)
            put_at(b, at + 8 + 8 * i, real(p[i], form));
        // A square has 8 values: its count is at 32, its points at 40 to 103, and the code lands
        // at 104 + 14 = 118 of 120 bytes.
        at += 8 + 8 * p.size();
    }
    put_at(b, at + 14, half(code));
    b.resize(at + 16, 0);
    return drafting_data(name, 102, 0, plane, b, form);
}

void tmw_add_draw_arrows_example(tmw_model &m)
{
    const int plane = tmw_drafting_plane("FRONT");
    tmw_chain_after(m, m.master_wsp, tmw_draw_arrow("ARROW1", plane, 12, 50, 10, 0, 10, 1, 0, 0, m.form));
    tmw_chain_after(m, m.master_wsp, tmw_hatched_area("HATCH1", plane, {{60, 0, 70, 0, 70, 10, 60, 10}}, 15, m.form));
}
