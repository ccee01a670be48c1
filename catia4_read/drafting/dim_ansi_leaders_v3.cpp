// The ANSI layout of an older radius or diameter dimension: its texts
// stand horizontally in the view beside the leader, and the leader lines
// are cut where the texts' box crosses them.
#include "catia4_read/draft_decode/dim_graphics_tables.h"
#include "catia4_read/drafting/dim_v3.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>

namespace {

// Measures the texts' common box, cuts the leader lines where that box covers them, then moves the
// texts onto the cut. Geometry is worked out in the turned view frame, while both tables are read
// and written in the unturned one. The steps depend on their order: the first text's origin gives
// the anchor A, the line loop projects A onto each line it handles and leaves the last foot in F,
// and the final pass shifts the texts from A to F.
struct al_pt {
    double x, y;
};

al_pt turned(al_pt p, double a)
{
    return {p.x * std::cos(a) - p.y * std::sin(a), p.y * std::cos(a) + p.x * std::sin(a)};
}

double *line_at(double *leaders, int z)
{
    return leaders + 5 * z + 2;
}

// The tolerance applies to x and y separately, so the test is a square around the point, not a
// circle.
bool near_point(const double *points, int npoints, double x, double y, double tol)
{
    for (int k = 0; k < npoints; ++k)
        if (std::fabs(points[2 * k] - x) <= tol && std::fabs(points[2 * k + 1] - y) <= tol)
            return true;
    return false;
}

// The parameter along q0 -> q1 where it meets the edge e0 -> e1 strictly
// inside the edge; false when parallel or outside.
bool crossing(al_pt q0, al_pt q1, al_pt e0, al_pt e1, double *t)
{
    const double dx = q1.x - q0.x, dy = q1.y - q0.y, ex = e1.x - e0.x, ey = e1.y - e0.y;
    const double den = dx * ey - dy * ex;
    if (std::fabs(den) < 1e-12)
        return false;
    const double wx = e0.x - q0.x, wy = e0.y - q0.y;
    const double s = (wx * dy - wy * dx) / den;
    // Only the edge parameter is limited; *t may lie outside 0 to 1, and the caller's comparisons
    // with lo and hi sort that out.
    if (!(s > 0 && s < 1))
        return false;
    *t = (wx * ey - wy * ex) / den;
    return true;
}

// Calls visit(item) for each text item of kinds 1 to 7 in the table.
template <typename Visit>
void each_text_item(double *texts, int text_length, Visit visit)
{
    for (int at = 1; at < text_length;) {
        int kind = 0, size = 0;
        dim_slot_read_ints(&texts[at], &kind, &size);
        // A size below 1 would never advance and one past the end would read outside the table, so
        // either ends the walk.
        if (size < 1 || at + size > text_length)
            break;
        if (kind >= 1 && kind <= 7 && size > 9)
            visit(&texts[at]);
        at += size;
    }
}

void remove_line(double *leaders, int z, int *count)
{
    // Only the coordinates move down; the kind and size pairs stay in their slots.
    for (int k = z; k + 1 < *count; ++k)
        memcpy(line_at(leaders, k), line_at(leaders, k + 1), 4 * sizeof(double));
    --*count;
}
}  // namespace

int dr_cat_dim_ansi_leaders_v3(double *texts, int text_length, int radius_kind, int *nleaders, int npoints,
                               const double *points, double *leaders, int room, double view_angle)
{
    const double phi = view_angle;
    const double tol = 0.1 / effective_units_factor(translator_options.units_factor);
    // The text items (kinds 1 to 7): width, height, first origin.
    double W = 0, H = 0, c0 = 0;
    al_pt A{0, 0};
    bool any = false;
    each_text_item(texts, text_length, [&](const double *item) {
        int n = 0, spare = 0;
        dim_slot_read_ints(&item[9], &n, &spare);
        const double pitch = item[4] * item[7];
        // The widths add up along one row, with half a pitch extra for the first text: 5 and 3
        // characters at pitch 2 give 10 + 1 + 6 = 17.
        W += (n > 0 ? n : 0) * pitch;
        if (!any) {
            W += 0.5 * pitch;
            c0 = pitch;
            A = turned({item[1], item[2]}, phi);
        }
        H = std::fmax(H, item[3]);
        any = true;
    });
    int L = *nleaders;
    if (!any || L < 1)
        return 0;
    // A second leader line of a radius drawn from inside is dropped when
    // the table does not give it as a line item.
    if (radius_kind == 4 && L == 2) {
        int item = 0, size = 0;
        dim_slot_read_ints(&leaders[6], &item, &size);
        if (item != 1)
            L = 1;
    }
    int first = 0;
    if (!(L == 1 || radius_kind == 1 || radius_kind == 4)) {
        first = 1;
        const double *l1 = line_at(leaders, 1);
        const al_pt s = turned({l1[0], l1[1]}, phi), e = turned({l1[2], l1[3]}, phi);
        if (c0 > 0 && c0 < 10)
            A.x = e.x > s.x ? s.x + W / 2 + 2 * c0 : s.x - W / 2 - 2 * c0;
        A.y = s.y;
    }
    al_pt F = A;
    const int original = L;
    int processed = first, z = first;
    // Pieces appended during the loop are not cut again, because processed counts just the lines
    // present at its start.
    while (processed < original && z < L) {
        ++processed;
        double *w = line_at(leaders, z);
        const bool at_start = near_point(points, npoints, w[0], w[1], tol);
        const bool at_end = near_point(points, npoints, w[2], w[3], tol);
        const al_pt q0 = turned({w[0], w[1]}, phi), q1 = turned({w[2], w[3]}, phi);
        const double dx = q1.x - q0.x, dy = q1.y - q0.y, l2 = dx * dx + dy * dy;
        // The foot of A on the line becomes the centre of the box; a line of zero length takes its
        // start point.
        const double tA = l2 > 0 ? ((A.x - q0.x) * dx + (A.y - q0.y) * dy) / l2 : 0;
        F = {q0.x + tA * dx, q0.y + tA * dy};
        // The kept parts are 0 to lo and hi to 1. An end on one of the given points starts with a
        // 2.5 percent stub, so that it stays attached.
        double lo = at_start ? 0.025 : 0, hi = at_end ? 0.975 : 1;
        const double x0 = F.x - W / 2, x1 = F.x + W / 2, y0 = F.y - 0.75 * H, y1 = F.y + 0.75 * H;
        const al_pt edges[4][2] = {
            {{x0, y1}, {x1, y1}}, {{x0, y0}, {x1, y0}}, {{x0, y0}, {x0, y1}}, {{x1, y0}, {x1, y1}}};
        bool crossed = false;
        for (const auto &e : edges) {
            double t = 0;
            if (!crossing(q0, q1, e[0], e[1], &t))
                continue;
            crossed = true;
            if (t > tA && t < hi)
                hi = t;
            else if (t < tA && t > lo)
                lo = t;
        }
        if (!crossed) {
            ++z;
            continue;
        }
        const double sx = w[0], sy = w[1], ex = w[2], ey = w[3];
        // A first part under a tenth of the line that touches no given point is dropped, and the
        // line then starts at hi. If the far part is just as short and free, the whole line goes.
        if (!at_start && lo < 0.1) {
            if (!at_end && hi > 0.9) {
                remove_line(leaders, z, &L);
                continue;  // the next line now stands at z
            }
            w[0] = sx + hi * (ex - sx), w[1] = sy + hi * (ey - sy);
        } else {
            // With lo 0.4 and hi 0.6 the line keeps 0 to 0.4 and a new line takes 0.6 to 1. The
            // last slot written is 5 * L + 5, which must lie inside room.
            if ((at_end || hi <= 0.9) && 5 * L + 5 < room) {
                double *added = line_at(leaders, L);
                dim_slot_ints(added - 1, 1, 5);
                added[0] = sx + hi * (ex - sx), added[1] = sy + hi * (ey - sy), added[2] = ex, added[3] = ey;
                ++L;
            }
            w[2] = sx + lo * (ex - sx), w[3] = sy + lo * (ey - sy);
        }
        ++z;
    }
    F.x -= W / 2;
    F.y -= H * (radius_kind == 1 || radius_kind == 4 ? 0.75 : 0.5);
    each_text_item(texts, text_length, [&](double *item) {
        const double a = item[5] * QX_PI / 180 + phi;
        const al_pt o = turned({item[1], item[2]}, phi);
        const double dx = o.x - A.x, dy = o.y - A.y;
        // The offset from A is turned back by the text's own angle in the view, so a slanted row
        // becomes level.
        const al_pt Q{F.x + dx * std::cos(a) + dy * std::sin(a), F.y - dx * std::sin(a) + dy * std::cos(a)};
        if (translator_options.debug_level == 4)
            progress_debug("INS LINE : X%fY%f,X%f,Y%f,X%f\n", Q.x, Q.y, Q.x + W, Q.y + H, Q.x);
        const al_pt back = turned(Q, -phi);
        item[1] = back.x, item[2] = back.y;
        // The view turns the text by phi, so storing -phi makes it horizontal there.
        item[5] = -phi * 180 / QX_PI;
    });
    *nleaders = L;
    if (room > 0)
        dim_slot_ints(leaders, L, 5 * L + 1);
    return 0;
}
