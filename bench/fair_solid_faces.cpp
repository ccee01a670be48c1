// The fair solid peer's faces from a V4 model; see fair_solid_faces.h.
#include "bench/fair_solid_faces.h"

#include "catia4_read/driver/model_read.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/reader_entry.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cmath>
#include <cstdio>

namespace {

// The store's knots leave out the end knot of each clamped end: the
// clamped run has both.
std::vector<double> clamped(const double *knots, int count)
{
    // Repeats the first and last knot once. A cubic with 4 points is stored as 0 0 0 1 1 1, which
    // is 4 + 3 - 1 = 6 knots, and becomes the 4 + 3 + 1 = 8 knots of a full clamped run. The count
    // must be at least 1, as both end knots are read.
    std::vector<double> k(knots, knots + count);
    k.insert(k.begin(), knots[0]);
    k.push_back(knots[count - 1]);
    return k;
}

// Bezier segments of `degree` joined at full multiplicity, for a record
// that keeps no knots.
std::vector<double> bezier_knots(int degree, int npoints)
{
    std::vector<double> k;
    // Neighbouring segments share a point, so npoints - 1 must be a multiple of degree, which
    // edge_curve checks first. Degree 3 with 7 points gives 2 segments and the knots 0 four times,
    // 1 three times and 2 four times: 11 = 7 + 3 + 1.
    const int segments = (npoints - 1) / degree;
    for (int i = 0; i <= segments; i++)
        k.insert(k.end(), size_t(i == 0 || i == segments ? degree + 1 : degree), double(i));
    return k;
}

// Copies the curve of entry id into *c, or returns false with the reason in *why. Poles and
// weights of a PCURVE are appended, so *c must come in empty, and after a false return it may be
// partly filled.
bool edge_curve(const gco_data *entries, int id, fs_curve *c, std::string *why)
{
    const gco_data &e = entries[id];
    if (e.header->entity_type == STRING) {
        const string *s = static_cast<const string *>(e.entity);
        if (s->nsections != 1 || s->sections[0].npoints != 2) {
            *why = "an edge on a polyline";
            return false;
        }
        // A two-point string becomes a clamped curve of degree 1 over 0 to 1, so that make_edge
        // gets lines and curves in one form.
        c->degree = 1;
        c->knots = {0, 0, 1, 1};
        c->poles.assign(s->sections[0].points, s->sections[0].points + 6);
        return true;
    }
    if (e.header->entity_type != PCURVE) {
        *why = "an edge curve of type " + std::to_string(int(e.header->entity_type));
        return false;
    }
    const pcurve *p = static_cast<const pcurve *>(e.entity);
    c->degree = p->degree;
    if (p->knots)
        c->knots = clamped(p->knots, p->npoints + p->degree - 1);
    else if (p->form == 'z' && p->degree > 0 && (p->npoints - 1) % p->degree == 0)
        c->knots = bezier_knots(p->degree, p->npoints);
    else {
        *why = "an edge curve without knots";
        return false;
    }
    // Points are four doubles apart. The first three are relative to the curve's origin, which is
    // added here; the fourth is read only for a rational curve, so that empty weights mean not
    // rational.
    for (int i = 0; i < p->npoints; i++) {
        for (int d = 0; d < 3; d++)
            c->poles.push_back(p->points[4 * i + d] + p->origin[d]);
        if (p->rational > 0)
            c->weights.push_back(p->points[4 * i + 3]);
    }
    if (p->trim) {
        *why = "a trimmed edge curve";
        return false;
    }
    return true;
}

// Whether every u,v curve of the face runs along a side of the range
// [u0, u1] x [v0, v1]: the face is then its whole surface.
bool on_range_sides(const face *f, double u0, double u1, double v0, double v1)
{
    // The curves of all loops lie in one flat array, so the slot count is the sum over the loops.
    int slots = 0;
    for (int d = 0; d < f->ndom; d++)
        slots += f->nedges[d];
    // The tolerance grows with the range: 3e-9 for a unit square, about 2e-7 when both sides are
    // 100 long.
    const double tol = 1e-9 * (1 + std::fabs(u1 - u0) + std::fabs(v1 - v0));
    for (int s = 0; s < slots; s++) {
        const pcurve *uv = f->edgecurve ? f->edgecurve[s] : nullptr;
        if (!uv)
            return false;
        // Each flag stands for one side and is cleared by the first point off it. A curve from
        // (u0, v0) to (u0, v1) keeps only the first flag. Testing the control points is enough,
        // since a curve whose poles all lie on a line stays on that line.
        bool along[4] = {true, true, true, true};
        for (int i = 0; i < uv->npoints; i++) {
            const double u = uv->points[4 * i] + uv->origin[0], v = uv->points[4 * i + 1] + uv->origin[1];
            along[0] = along[0] && std::fabs(u - u0) < tol;
            along[1] = along[1] && std::fabs(u - u1) < tol;
            along[2] = along[2] && std::fabs(v - v0) < tol;
            along[3] = along[3] && std::fabs(v - v1) < tol;
        }
        if (!(along[0] || along[1] || along[2] || along[3]))
            return false;
    }
    // A face without any edge slot also gets here and counts as its whole surface.
    return true;
}

bool surface_face(const psurface *s, const face *f, fs_face *out, std::string *why)
{
    // The knot counts as the store keeps them, one short at each end: 4 columns of degree 3 have
    // 6. They serve both clamped and the range ends below.
    const int nu = s->ncols + s->degree_u - 1, nv = s->nrows + s->degree_v - 1;
    if (s->form != 'n' || !s->uknots || !s->vknots) {
        *why = "a surface without knots";
        return false;
    }
    out->degree_u = s->degree_u;
    out->degree_v = s->degree_v;
    out->ncols = s->ncols;
    out->nrows = s->nrows;
    out->uknots = clamped(s->uknots, nu);
    out->vknots = clamped(s->vknots, nv);
    for (int r = 0; r < s->nrows; r++)
        for (int c = 0; c < s->ncols; c++) {
            // The poles go out row by row with u running fastest, the order in which make_face
            // indexes them.
            const double *p = s->rows[r] + 4 * c;
            for (int d = 0; d < 3; d++)
                out->poles.push_back(p[d] + s->origin[d]);
            if (s->rational > 0)
                out->weights.push_back(p[3]);
        }
    // A curved face is passed on without loops, so a boundary inside the range would be lost and
    // the peer would build too large a face. Such a face is refused instead.
    if (!on_range_sides(f, s->uknots[0], s->uknots[nu - 1], s->vknots[0], s->vknots[nv - 1])) {
        *why = "a face bounded inside its surface";
        return false;
    }
    return true;
}

bool plane_face(const gco_data *entries, const plane *p, const face *f, fs_face *out, std::string *why)
{
    for (int d = 0; d < 3; d++) {
        out->origin[d] = p->org[d];
        out->u_axis[d] = p->uvec[d];
    }
    // The normal of the plane's own axes, u x v: the loops run about it.
    out->normal[0] = p->uvec[1] * p->vvec[2] - p->uvec[2] * p->vvec[1];
    out->normal[1] = p->uvec[2] * p->vvec[0] - p->uvec[0] * p->vvec[2];
    out->normal[2] = p->uvec[0] * p->vvec[1] - p->uvec[1] * p->vvec[0];
    // The slot runs on from loop to loop, because edgeptr and direction are flat over the whole
    // face: with 4 edges in the first loop, the second starts at slot 4.
    int slot = 0;
    for (int d = 0; d < f->ndom; d++) {
        out->loops.emplace_back();
        for (int i = 0; i < f->nedges[d]; i++, slot++) {
            const int id = f->edgeptr[slot];
            if (id <= 0) {
                *why = "a loop slot without an edge";
                return false;
            }
            const edge *e = static_cast<const edge *>(entries[id].entity);
            fs_edge fe;
            // Only the flag records the direction; the curve keeps the model's order of poles, and
            // make_edge turns the edge.
            fe.reversed = f->direction[slot] < 0;
            if (!edge_curve(entries, e->curvid, &fe.curve, why))
                return false;
            out->loops.back().push_back(fe);
        }
    }
    return true;
}

bool solid_faces(const gco_block &store, const brep *b, fs_solid *out, std::string *why)
{
    // The faces of all shells follow one another in faceid, so shells of 6 and 4 faces are read as
    // entries 0 to 9. The division into shells is not passed on.
    int total = 0;
    for (int s = 0; s < b->nshells; s++)
        total += b->nfaces[s];
    for (int i = 0; i < total; i++) {
        const face *f = static_cast<const face *>(store.gco_data[b->faceid[i]].entity);
        const gco_data &surface = store.gco_data[f->surfid];
        fs_face ff{};
        ff.reversed = f->dirn < 0;
        if (surface.header->entity_type == PLANE) {
            ff.plane = true;
            if (!plane_face(store.gco_data, static_cast<const plane *>(surface.entity), f, &ff, why))
                return false;
        } else if (surface.header->entity_type == PSURFACE) {
            ff.plane = false;
            if (!surface_face(static_cast<const psurface *>(surface.entity), f, &ff, why))
                return false;
        } else {
            *why = "a face on a surface of type " + std::to_string(int(surface.header->entity_type));
            return false;
        }
        out->faces.push_back(std::move(ff));
    }
    return true;
}

}  // namespace

// Sets the global translator options and run log, so two calls must not run at the same time.
// Solids are appended to the list, and a model without any gives 0 and adds nothing.
int read_fair_solid_faces(const char *path, std::vector<fs_solid> *solids, std::string *why)
{
    set_default_translator_options();
    reset_run_log_state();
    FILE *sink = fopen("/dev/null", "w");
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_file = sink;
    char title[CAT_TITLE_SIZE] = "";
    // Failure is assumed until the store has been read, so the branches that only set *why return
    // -1.
    int r = -1;
    if (open_cat_model("MODEL   ", title, path, 1) != 0) {
        *why = "the model cannot be opened";
    } else {
        reset_selection_masks_cat();
        gco_block store;
        init_gco_block(&store, 1);
        if (get_cat_gco(&store) != 0) {
            *why = "the model cannot be read";
        } else {
            r = 0;
            for (int i = 0; i < store.num_ents && r == 0; i++) {
                const gco_data &e = store.gco_data[i];
                if (e.he_id < 0 || !e.header || !e.entity || e.header->entity_type != BREPSOL)
                    continue;
                // The solid is filled in place at the end of the list, so when a face is refused
                // the unfinished solid stays there; the list is complete only when the result is
                // 0.
                solids->emplace_back();
                if (!solid_faces(store, static_cast<const brep *>(e.entity), &solids->back(), why))
                    r = -1;
            }
        }
        // Runs whether or not the store could be read. The solids hold copies in their own vectors
        // and outlive the store.
        close_cat_model(nullptr);
        free_gco_block(&store);
    }
    // The log must let go of the sink before it is closed, or later output would go to a closed
    // file.
    g_run_log.progress_file = nullptr;
    if (sink)
        fclose(sink);
    return r;
}
