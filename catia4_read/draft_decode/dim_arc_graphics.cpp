// The graphics of older angle, radius and diameter dimensions: witness
// lines, circular and linear dimension lines and terminator symbols, in the
// graphic value tables of dim_graphics_tables.h.
#include "catia4_read/draft_decode/dim_graphic_counts.h"
#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "frame/log/translator_options.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <vector>

namespace {

// Turns the raw words of an angle, radius or diameter dimension into tables of doubles that hold
// its lines, arc and terminator symbols. Each decoder checks the caller's table counts, reads
// geometry and values from the record, derives the end points and writes them through the small
// put helpers. Slot 0 of a table holds the item count and the total length in doubles, and each
// item opens with a slot that gives its own length. The caller sizes the tables beforehand, so its
// counts must agree with what the form draws. The drafting standards are read only when witness
// lines or symbols need them.
struct pt {
    double x, y;
};

pt on_arc(pt c, double r, double theta)
{
    return {c.x + r * std::cos(theta), c.y + r * std::sin(theta)};
}

pt plus(pt a, double s, pt d)
{
    return {a.x + s * d.x, a.y + s * d.y};
}

void put(double *slot, pt p)
{
    slot[0] = p.x, slot[1] = p.y;
}

// Symbol items: an arrowhead (first wing, tip, second wing, flag slot), a
// slash through T at the angle (pi/4 + theta) of its form, a circle.
void put_arrow(double *slot, pt wing1, pt tip, pt wing2)
{
    // The length 8 includes this header slot: 1 + three points of 2 + the flag slot. It has to
    // agree with the step symbol_size gives for an arrow, since the decoders place the next item
    // by that step.
    dim_slot_ints(slot, 1, 8);
    put(slot + 1, wing1);
    put(slot + 3, tip);
    put(slot + 5, wing2);
    dim_slot_ints(slot + 7, 0, 1);
}

void put_slash(double *slot, pt T, double half, double theta)
{
    // A unit vector, so the slash is 2 x half long with T at its middle; the callers pass half the
    // arrow length.
    const pt d = {std::sin(QX_PI / 4 + theta), std::cos(QX_PI / 4 + theta)};
    dim_slot_ints(slot, 2, 5);
    put(slot + 1, plus(T, half, d));
    put(slot + 3, plus(T, -half, d));
}

void put_circle(double *slot, pt centre, double diameter)
{
    dim_slot_ints(slot, 3, 4);
    put(slot + 1, centre);
    slot[3] = diameter / 2;
}

// Any form other than 2 and 3 counts as an arrow, the same fallback as the else branches that draw
// the symbols. The two choices must stay in step, or items would overlap.
int symbol_size(int form)
{
    return dim_symbol_entry_size(form == 2 ? DIM_SYMBOL_CIRCLE : form == 3 ? DIM_SYMBOL_SLASH : DIM_SYMBOL_ARROW);
}

// Consecutive values lie two words apart: first = 14 and count = 2 read words 14 and 16. A count
// of 0 gives an empty vector and success.
int read_words(const dim_data &d, int first, int count, std::vector<double> *out)
{
    out->assign(size_t(count > 0 ? count : 0), 0.0);
    for (int k = 0; k < count; ++k)
        if (dim_word_real(&d, first + 2 * k, &(*out)[size_t(k)]) != 0)
            return -2;
    return 0;
}
}  // namespace

int decode_angle_dim_graphics_catia(int nbval, int subtype, int n, int nbwit, int nbcdl, int nbsmb, int length,
                                    const unsigned char *data, double *tbwit, double *tbcdl, double *tbsmb,
                                    float *angles)
{
    // nbwit between 0 and n also proves n is not negative before it sizes a vector. Symbols come
    // two per value or not at all.
    if (nbwit < 0 || nbwit > n || (nbcdl != 0 && nbcdl != 1) || (nbsmb != 0 && nbsmb != 2 * nbval) || nbval < 0)
        return -2;
    dim_data d;
    d.bytes.assign(data, data + (length > 0 ? length : 0));
    d.subtype = subtype;
    int k1 = 0;
    double cx = 0, cy = 0, theta0 = 0, R = 0;
    if (dim_byte(&d, 1, &k1) != 0 || dim_word_real(&d, 2, &cx) != 0 || dim_word_real(&d, 3, &cy) != 0 ||
        dim_word_real(&d, 4, &theta0) != 0 || dim_word_real(&d, 6, &R) != 0)
        return -2;
    // The values start behind a part whose size depends on nbval and k1: subtype 64 with nbval 2
    // and k1 1 gives 8 + 2 x 3 = word 14.
    const int vb = (subtype == 64 ? 8 : 10) + 2 * (nbval + k1);
    std::vector<double> values;
    if (read_words(d, vb, nbval, &values) != 0)
        return -2;
    const pt C = {cx, cy};
    // theta[k]: the start of segment k; theta[nbval] the end of the last.
    std::vector<double> theta(size_t(nbval) + 1, theta0);
    // The values are angles in radians that add up: theta0 0.1 with values 0.5 and 0.3 gives 0.1,
    // 0.6, 0.9.
    for (int k = 0; k < nbval; ++k)
        theta[size_t(k) + 1] = theta[size_t(k)] + values[size_t(k)];
    dim_standards st;
    if ((nbwit > 0 || nbsmb > 0) && read_dim_standards_catia(&st) != 0)
        return -3;
    if (nbwit > 0) {
        // Each group's extension value repeated by its count, the groups
        // read up to the end of the sub-record.
        std::vector<double> extension(size_t(n), 0.0);
        int taken = 0;
        for (int j = 0; taken < n; ++j) {
            int count = 0;
            double e = 0;
            // Running out of data is no error here: the witnesses not reached keep extension 0 and
            // so draw no line.
            if (dim_half(&d, 30 + 8 * j, &count) != 0 || dim_word_real(&d, 8 + 2 * j, &e) != 0)
                break;
            for (int c = 0; c < count && taken < n; ++c)
                extension[size_t(taken++)] = e;
        }
        // The last witness first; a witness without extension takes no
        // item, the later ones move up.
        int item = 0;
        for (int q = n - 1; q >= 0 && item < nbwit; --q) {
            const double e = extension[size_t(q)];
            if (std::fabs(e) <= 1e-4)
                continue;
            // The line starts one gap across the arc from the side it extends to: with R 50 and
            // gap 2, e = 10 runs from radius 48 to 60 and e = -10 from 52 to 40. A witness
            // numbered past nbval stands at the end angle.
            const double g = e > 0 ? -st.gap : st.gap, t = q <= nbval ? theta[size_t(q)] : theta[size_t(nbval)];
            double *slot = tbwit + 1 + 5 * item++;
            dim_slot_ints(slot, 1, 5);
            put(slot + 1, on_arc(C, R + g, t));
            put(slot + 3, on_arc(C, R + e, t));
        }
        // Written last because skipped witnesses lower the count: extensions 2, 0, 1 leave 2 items
        // and a length of 11, whatever nbwit was.
        dim_slot_ints(tbwit, item, 5 * item + 1);
    }
    if (nbcdl == 1) {
        dim_slot_ints(tbcdl, 1, 8);
        dim_slot_ints(tbcdl + 1, 1, 7);
        put(tbcdl + 2, C);
        tbcdl[4] = R;
        dim_slot_ints(tbcdl + 5, 1, 0);
        // The table takes its start and end angles in degrees, while the angles output below stays
        // in radians.
        tbcdl[6] = theta0 * 180 / QX_PI;
        tbcdl[7] = theta[size_t(nbval)] * 180 / QX_PI;
        for (int k = 0; k < nbval; ++k)
            angles[k] = float(values[size_t(k)]);
    }
    if (nbsmb > 0) {
        const int form = st.terminator_form, size = symbol_size(form);
        const double La = st.arrow_length, ha = st.half_angle;
        dim_slot_ints(tbsmb, nbsmb, size * nbsmb + 1);
        for (int k = 0; k < nbval; ++k) {
            const double ts = theta[size_t(k)], te = theta[size_t(k) + 1];
            const pt A = on_arc(C, R, ts), B = on_arc(C, R, te);
            // Each segment owns two items, start then end, so neighbours both draw at their shared
            // angle. With arrows of 8 slots, segment 1 has them at slots 17 and 25.
            double *a = tbsmb + 1 + size * (2 * k), *b = a + size;
            if (form == 2) {
                put_circle(a, A, st.circle_diameter);
                put_circle(b, B, st.circle_diameter);
            } else if (form == 3) {
                put_slash(a, A, La / 2, ts);
                put_slash(b, B, La / 2, te);
            } else {
                // Inside a long enough segment pointing outwards along the
                // arc; outside a short one pointing inwards.
                const double s = std::hypot(A.x - B.x, A.y - B.y) < 2.2 * La * std::cos(ha) ? -1 : 1;
                const double o0 = s * La * std::sin(ha - ts), o1 = s * La * std::cos(ha - ts);
                const double o2 = s * La * std::sin(ts + ha), o3 = s * La * std::cos(ts + ha);
                const double o4 = s * La * std::sin(te - ha), o5 = s * La * std::cos(te - ha);
                const double o6 = s * La * std::sin(te + ha), o7 = s * La * std::cos(te + ha);
                put_arrow(a, {A.x + o0, A.y + o1}, A, {A.x - o2, A.y + o3});
                put_arrow(b, {B.x + o4, B.y - o5}, B, {B.x + o6, B.y - o7});
            }
        }
    }
    return 0;
}

// Returns 0, -2 for counts or data that do not fit, -3 for an unknown subtype and -4 when the
// standards cannot be read. nbldl is both input and output: one form lowers it to 1.
int decode_radius_dim_graphics_catia(int nbval, int *nbldl, int nbsmb, int subtype, int flag, int length,
                                     const unsigned char *data, double *tbldl, double *tbsmb)
{
    if (subtype < 1 || subtype > 6)
        return -3;
    const bool shouldered = flag != 0, jog = subtype == 3 || subtype == 6;
    // The lines and symbols the form draws; the tables were sized by them.
    const int lines = jog || shouldered ? 2 : 1;
    const int symbols = subtype == 1 || (subtype == 2 && shouldered) ? 2 : 1;
    if ((*nbldl != 1 && *nbldl != 2) || *nbldl < lines || (nbsmb != 0 && nbsmb != symbols) || nbval < 0)
        return -2;
    dim_data d;
    d.bytes.assign(data, data + (length > 0 ? length : 0));
    d.subtype = 80 + subtype;
    int k1 = 0;
    double cx = 0, cy = 0, phi = 0, e = 0, q = 0;
    if (dim_byte(&d, 1, &k1) != 0 || dim_word_real(&d, 2, &cx) != 0 || dim_word_real(&d, 3, &cy) != 0 ||
        dim_word_real(&d, 4, &phi) != 0 || dim_word_real(&d, 5, &e) != 0)
        return -2;
    // Jog forms hold two extra words, 8 and 9, which move the values on by two. With k1 1, subtype
    // 3 has q at word 17 and values from 18; subtype 2 has them at 15 and 16.
    const int vb = 2 * k1 + (jog ? 16 : 14);
    std::vector<double> values;
    if (dim_word_real(&d, vb - 1, &q) != 0 || read_words(d, vb, nbval, &values) != 0)
        return -2;
    double sum = 0;
    for (double v : values)
        sum += v;
    // Subtypes 1 to 3 measure a diameter, the others a radius: values 30 and 10 give r = 20 for
    // subtype 2 but 40 for subtype 5.
    const double r = subtype <= 3 ? sum / 2 : sum;
    const pt C = {cx, cy}, u = {std::cos(phi), std::sin(phi)};
    const pt A = plus(C, r, u), Aopp = plus(C, -r, u);
    dim_slot_ints(tbldl, *nbldl, 5 * *nbldl + 1);
    for (int l = 0; l < *nbldl; ++l)
        dim_slot_ints(tbldl + 1 + 5 * l, 1, 5);
    // Coordinates begin after the table header and the item's own header; the second item's header
    // is slot 6, so its points start at 7.
    double *l1 = tbldl + 2, *l2 = tbldl + 7;
    auto line = [](double *slot, pt from, pt to) {
        put(slot, from);
        put(slot + 2, to);
    };
    const pt M = {(Aopp.x + A.x) / 2, (Aopp.y + A.y) / 2};
    if (subtype == 1) {
        if (shouldered)
            line(l1, Aopp, M), line(l2, M, A);
        else
            line(l1, Aopp, A);
    } else if ((subtype == 2 || subtype == 5) && shouldered) {
        const double s = q > 0 ? 1 : -1;
        // With r 20 and e 5, measured along u from C: subtype 2 runs from -20 to 25 for q > 0,
        // subtype 5 from 0 to 25, and subtype 5 with q < 0 from 20 to -25.
        if (subtype == 2 || q < 0)
            put(l1, plus(C, -s * r, u));
        else if (q > 0)
            put(l1, C);
        // A subtype 5 with q exactly 0 keeps the caller's start.
        const pt K = plus(C, s * (r + e), u);
        put(l1 + 2, K);
        put(l2, K);
        const double shoulder = 10 / translator_options.units_factor;  // 10 mm
        // The shoulder is horizontal and leads away from the line's start in x; equal x values
        // send it left.
        put(l2 + 2, {K.x > l1[0] ? K.x + shoulder : K.x - shoulder, K.y});
    } else if (subtype == 2 || subtype == 5 || jog) {
        double *main = jog ? l2 : l1;
        // Past A by e when q > 0; otherwise through the centre and past the opposite end by e.
        // With r 20 and e 5 the end is at 25 or -25 along u.
        const pt end = q > 0 ? plus(A, e, u) : plus(A, -(2 * r + e), u);
        line(main, A, end);
        if (jog) {
            double jog_angle = 0, jog_length = 0;
            // The headers and the main line are already written here, so a -2 leaves tbldl partly
            // filled.
            if (dim_word_real(&d, 8, &jog_angle) != 0 || dim_word_real(&d, 9, &jog_length) != 0)
                return -2;
            line(l1, end, on_arc(end, jog_length, phi + jog_angle));
        }
    } else {
        // Only subtype 4 gets here. An e of practically 0 means the line starts at the centre;
        // otherwise r 20 and e -5 start it at 15.
        const pt P = plus(C, std::fabs(e) < 1e-6 ? 0 : r + e, u);
        if (shouldered && e >= 0) {
            const pt mid = {(P.x + A.x) / 2, (P.y + A.y) / 2};
            line(l1, P, mid), line(l2, mid, A);
        } else {
            line(l1, P, A);
            if (shouldered) {
                *nbldl = 1;
                // The shouldered form was sized for two lines but draws one when e is negative, so
                // count and length are rewritten to 1 and 6.
                dim_slot_ints(tbldl, 1, 6);
            }
        }
    }
    if (nbsmb == 0)
        return 0;
    dim_standards st;
    if (read_dim_standards_catia(&st) != 0)
        return -4;
    const int form = st.terminator_form, size = symbol_size(form);
    const double La = st.arrow_length, ha = st.half_angle;
    dim_slot_ints(tbsmb, nbsmb, size * nbsmb + 1);
    double *a = tbsmb + 1, *b = a + size;
    // Both offsets point outwards along phi, spread by the half angle. Subtracting them from A
    // puts the wings on the centre side, adding them puts the wings beyond A.
    const pt o1 = {La * std::cos(phi - ha), La * std::sin(phi - ha)},
             o2 = {La * std::cos(phi + ha), La * std::sin(phi + ha)};
    if (form == 2) {
        put_circle(a, A, st.circle_diameter);
        if (nbsmb == 2)
            put_circle(b, Aopp, st.circle_diameter);
    } else if (form == 3) {
        put_slash(a, A, La / 2, phi);
        if (nbsmb == 2)
            put_slash(b, Aopp, La / 2, phi);
    } else if (nbsmb == 2) {
        // Both tips out of the circle.
        put_arrow(a, plus(A, -1, o1), A, plus(A, -1, o2));
        put_arrow(b, plus(Aopp, 1, o1), Aopp, plus(Aopp, 1, o2));
    } else {
        // Outwards for a radius drawn from inside; at the centre for a
        // dimension drawn from outside.
        const double s = subtype == 4 && (q < 0 || shouldered) ? -1 : 1;
        put_arrow(a, plus(A, s, o1), A, plus(A, s, o2));
    }
    return 0;
}
