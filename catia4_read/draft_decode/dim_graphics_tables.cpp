// Graphic value tables and the graphics of distance dimensions.
#include "catia4_read/draft_decode/dim_graphics_tables.h"

#include "catia4_read/draft_decode/dim_graphic_counts.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Packs pairs of 32-bit integers into 8-byte table slots, and turns the sub-record of a distance
// dimension into tables of witness lines, the dimension line and terminator symbols. The decoder
// sums the stored values along one direction from one origin, and these running sums place the
// witness lines, the far end of the line and the symbols, so the three tables fit together. The
// extension groups must be counted before the values are read, because the values lie behind them.
// Failures return at once and can leave tables partly filled.
void dim_slot_ints(double *slot, int a, int b)
{
    const int32_t v[2] = {a, b};
    memcpy(slot, v, 8);
}

// The bits are copied, not converted, so a header slot holds two integers and means nothing as a
// double.
void dim_slot_read_ints(const double *slot, int *a, int *b)
{
    int32_t v[2];
    memcpy(v, slot, 8);
    *a = v[0], *b = v[1];
}

namespace {
struct pt {
    double x, y;
};

pt along(pt o, double p, double a)
{
    return {o.x + p * std::cos(a), o.y + p * std::sin(a)};
}

void put(double *slot, pt p)
{
    slot[0] = p.x, slot[1] = p.y;
}
}  // namespace

int decode_dist_dim_graphics_catia(int nbval, int n, int nbwit, int nbldl, int nbsmb, int length,
                                   const unsigned char *data, double *tbwit, double *tbldl, double *tbsmb)
{
    if (nbwit < 0 || nbldl != 1 || nbsmb < 0)
        return -2;
    dim_data d;
    d.bytes.assign(data, data + (length > 0 ? length : 0));
    d.subtype = 17;
    int k1 = 0, layout = 0, groups = 0;
    if (dim_byte(&d, 1, &k1) != 0 || dim_byte(&d, 6, &layout) != 0 || dim_extension_groups_catia(&d, n, &groups) != 0)
        return -2;
    // In layout 201 only every second value counts: of 10, 11, 20, 21 the values 10 and 20 are
    // used and D becomes 30.
    const int step = layout == 201 ? 2 : 1;
    // The values lie behind blocks of varying size; with 2 groups, k1 = 3 and one value the first
    // is read at 10 + 4 + 6 + 2 = 22.
    const int vb = 10 + 2 * groups + 2 * k1 + 2 * nbval;
    std::vector<double> values(size_t(nbval > 0 ? nbval : 0));
    for (int k = 0; k < nbval; ++k)
        if (dim_word_real(&d, vb + 2 * k, &values[size_t(k)]) != 0)
            return -2;
    double D = 0;
    for (int k = 0; k < nbval; k += step)
        D += values[size_t(k)];
    double ox = 0, oy = 0, a = 0, oblique = 0;
    if (dim_word_real(&d, 2, &ox) != 0 || dim_word_real(&d, 3, &oy) != 0 || dim_word_real(&d, 4, &a) != 0 ||
        dim_word_real(&d, 5, &oblique) != 0)
        return -2;
    const pt O = {ox, oy};
    // Witness lines stand square to the dimension line, turned further by the oblique angle.
    const double wa = a + QX_PI / 2 + oblique;
    dim_standards st;
    if ((nbwit > 0 || nbsmb > 0) && read_dim_standards_catia(&st) != 0)
        return -3;
    if (nbwit > 0) {
        // Each group's extension value for as many witness positions as its
        // count; a count of 0 or less leaves the rest at 0.
        std::vector<double> extension(size_t(n > 0 ? n : 0), 0.0);
        int taken = 0;
        for (int j = 0; taken < n; ++j) {
            int count = 0;
            double e = 0;
            // The group list has no stored end that is checked here: a count of 0, or a half or
            // real that cannot be read, closes it without an error. Counts 2 and 1 with extensions
            // 5 and 8 give 5, 5, 8.
            if (dim_half(&d, 38 + 8 * j, &count) != 0 || count <= 0 || dim_word_real(&d, 10 + 2 * j, &e) != 0)
                break;
            for (int c = 0; c < count && taken < n; ++c)
                extension[size_t(taken++)] = e;
        }
        dim_slot_ints(tbwit, nbwit, 5 * nbwit + 1);
        int item = 0;
        for (int j = n - 1; j >= 0; --j) {
            const double e = extension[size_t(j)];
            if (std::fabs(e) <= 1e-4)
                continue;
            if (item == nbwit)
                return -2;
            // Position j lies behind j used values: 10 and 20 put positions 0, 1 and 2 at 0, 10
            // and 30.
            double p = 0;
            for (int i = 0; i < j && i * step < nbval; ++i)
                p += values[size_t(i * step)];
            // The line starts one gap across the dimension line from its extension: with gap 2, an
            // extension of 20 runs from -2 to 20 and one of -20 from 2 to -20.
            const double g = e > 0 ? -st.gap : st.gap;
            const pt at = along(O, p, a);
            double *slot = tbwit + 1 + 5 * item++;
            dim_slot_ints(slot, 1, 5);
            put(slot + 1, along(at, g, wa));
            put(slot + 3, along(at, e, wa));
        }
    }
    dim_slot_ints(tbldl, 1, 6);
    dim_slot_ints(tbldl + 1, 1, 5);
    put(tbldl + 2, O);
    put(tbldl + 4, along(O, D, a));
    if (nbsmb > 0) {
        const int form = st.terminator_form;
        const int size = dim_symbol_entry_size(form == 2   ? DIM_SYMBOL_CIRCLE
                                               : form == 3 ? DIM_SYMBOL_SLASH
                                                           : DIM_SYMBOL_ARROW);
        // Circles and slashes are left out at both ends of a value too short for them; a circle of
        // diameter 2 needs at least 2.2. Arrows have no such limit.
        const double minimum = form == 2   ? 1.1 * st.circle_diameter
                               : form == 3 ? 1.1 * st.arrow_length * std::cos(double(0.7853981f))
                                           : 0;
        dim_slot_ints(tbsmb, nbsmb, size * nbsmb + 1);
        int item = 0;
        double P = 0;
        for (int k = 0; k < nbval; k += step) {
            // Every drawn value gets a symbol at both its ends, so inner positions get two: 10 and
            // 20 give symbols at 0, 10, 10 and 30.
            const double v = values[size_t(k)], Q = P + v;
            const bool drawn = form == 2 || form == 3 ? std::fabs(v) >= minimum : true;
            for (int end = 0; drawn && end < 2; ++end) {
                // Checked before the slot is formed, so nothing is written past nbsmb items.
                if (item == nbsmb)
                    return -2;
                const pt T = along(O, end == 0 ? P : Q, a);
                double *slot = tbsmb + 1 + size * item++;
                // The sign turns the arrow's barbs from its tip back into the stretch: forward
                // from P, backward from Q.
                const double La = st.arrow_length, ha = st.half_angle, out = end == 0 ? 1 : -1;
                if (form == 2) {
                    dim_slot_ints(slot, 3, 4);
                    put(slot + 1, T);
                    slot[3] = st.circle_diameter / 2;
                } else if (form == 3) {
                    const double h = La / 2, q = QX_PI / 4 + a;
                    dim_slot_ints(slot, 2, 5);
                    put(slot + 1, {T.x + h * std::sin(q), T.y + h * std::cos(q)});
                    put(slot + 3, {T.x - h * std::sin(q), T.y - h * std::cos(q)});
                } else {
                    dim_slot_ints(slot, 1, 8);
                    put(slot + 1, {T.x + out * La * std::cos(a - ha), T.y + out * La * std::sin(a - ha)});
                    put(slot + 3, T);
                    put(slot + 5, {T.x + out * La * std::cos(a + ha), T.y + out * La * std::sin(a + ha)});
                    dim_slot_ints(slot + 7, 0, 1);
                }
            }
            P = Q;
        }
    }
    return 0;
}
