// The layout of one block of an open-contour rotational sweep and its
// builders (rotational_sweep_open.cpp, rotational_sweep_open_faces.cpp,
// rotational_sweep_open_edges.cpp). A contour of a curves from P(0) to
// P(a); an end off the axis (c0, c1 set) is closed by a disc (full turn)
// or by a line to its foot on the axis, whose sweep is a sector. The
// elements of a part turn are the start line, the curves, the end line.
#ifndef QX_BREP_PRIMITIVES_ROTATIONAL_SWEEP_OPEN_H
#define QX_BREP_PRIMITIVES_ROTATIONAL_SWEEP_OPEN_H

#include <vector>

#include "brep/primitives/rotational_sweep_builders.h"

struct prswp;
struct string;

struct open_block {
    int kind;  // 4 full turn, 5 more than half, 6 half or less
    int B, a, c0, c1;
    int m() const { return c0 + c1; }
    int n() const { return a + m(); }
    bool full() const { return kind == 4; }
    int K() const { return kind == 6 ? 1 : 2; }   // pieces
    int Nd() const { return kind == 5 ? 3 : 2; }  // distinct stations
    int np() const { return full() ? a : n(); }   // profile edges per station
    int F() const { return full() ? 2 * a + m() : kind == 5 ? 2 * n() + 2 : n() + 2; }
    int E() const { return Nd() * np() + K() * (n() - 1) + (full() ? 0 : 1); }
    int V() const { return a + 1 + (Nd() - 1) * (n() - 1) + (full() ? 0 : m()); }
    int size() const { return 1 + 2 * F() + 2 * E() + V(); }
    // The surface of pair k; its face follows.
    int pair(int k) const { return B + 2 * k + 1; }
    // The face (id) of element k on piece i; case 4: of curve k.
    int swept(int i, int k) const
    {
        if (full())
            return pair(i == 0 ? c0 + k : a + m() + k) + 1;
        return pair(i * n() + k) + 1;
    }
    int start_disc() const { return pair(0) + 1; }
    int end_disc() const { return pair(c0 + a) + 1; }
    int start_side() const { return pair(kind == 5 ? 2 * n() : n()) + 1; }
    int end_side() const { return start_side() + 2; }
    int E0() const { return B + 2 * F() + 1; }
    // The profile edge of element k (case 4: curve k) at station st.
    int profile(int st, int k) const { return E0() + (st % Nd()) * (np() + n() - 1) + k; }
    // The arc through P(i) on piece q (P(i) off the axis or inside).
    int arc(int q, int i) const { return E0() + q * (np() + n() - 1) + np() + c0 + i - 1; }
    int axis_edge() const { return E0() + Nd() * np() + K() * (n() - 1); }
    int curve_of(int e) const { return e + E(); }
    int V0() const { return E0() + 2 * E(); }
    bool on_axis(int i) const { return (i == 0 && !c0) || (i == a && !c1); }
    bool has_arc(int i) const { return !on_axis(i); }
    int vertex(int st, int i) const
    {
        st %= Nd();
        if (st == 0 || on_axis(i))
            return V0() + i;
        return V0() + a + 1 + (st - 1) * (n() - 1) + c0 + i - 1;
    }
    int F0() const { return V0() + a + 1 + (Nd() - 1) * (n() - 1); }
    int F1() const { return F0() + c0; }
    int start_axis_vertex() const { return c0 ? F0() : V0(); }
    int end_axis_vertex() const { return c1 ? F1() : V0() + a; }
    // The curve index of element k, -1 for the start line, a for the end line.
    int curve_of_element(int k) const { return k - c0 < a ? k - c0 : a; }
};

// One block's frames and points: the stations' angles and turns (null for
// the contour's own place), the profile points at each distinct station,
// the feet F0 and F1 and the closing lines (part turns).
struct open_sweep {
    const prswp *vase;
    gco_data *entries;
    const int *curve_ids;
    revolution_frame f;
    double angle[3];
    double turn[3][12];
    bool turned[3];
    std::vector<double> P[3];  // 3 (a + 1) doubles per station
    double F0[3], F1[3];
    string *start_line, *end_line, *axis_line;
    const double *turn_at(int st) const { return turned[st] ? turn[st] : nullptr; }
    const double *point(int st, int i) const { return &P[st][3 * i]; }
};

// The ends of the contour on (0) or off (1) the axis: an end within
// 0.25 mm (in model units) of it along r is on it.
void classify_contour_ends(const prswp *v, const double r[3], const double P0[3], const double Pa[3], int *c0, int *c1);

// Moves the start (end 0) or end (end 1) of the contour curve onto the
// axis in the entry array and the point with it; a conic is replaced by
// its rational pcurve so moved. 0, or -1 after a message, nothing moved.
int snap_contour_end_to_axis(int end, gco_data *entries, int curve_id, const prswp *v, double point[3]);

// The faces of the block; 0, or -1 after a message (the rest still made).
int build_open_faces(gco_block *t, const open_block &b, const open_sweep &w);

// The edges with their curves and the vertices of the block; 0, or -1
// after a message (the rest still made).
int build_open_edges(gco_block *t, const open_block &b, const open_sweep &w);
void build_open_vertices(gco_block *t, const open_block &b, const open_sweep &w, int *status);

// The sector's arc from polar angle t0 to t1 in segments of at most about
// 60 degrees (at least one); its pole count is 2 h + 1.
int sector_arc_segments(double t0, double t1);

#endif
