// Views' own data and objects' per-view states.
#include "platform/nx_drafting/nx_view_model.h"

#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nx {

namespace {

// Points along a curve for its box: enough that the box of a circle is
// within 1e-5 of its radius (and exact where the samples meet the
// extremes, as they do for views along the curve's axes).
const int BOX_SAMPLES = 720;

void curve_point(const Object *o, double t, double p[3])
{
    const double *d = o->d;
    const double *m = o->matrix != nullptr ? o->matrix->d : nullptr;
    double x = 0, y = 0;
    const double *c = nullptr;
    switch (o->type) {
    case UF_line_type:
        for (int i = 0; i < 3; i++)
            p[i] = d[i] + t * (d[3 + i] - d[i]);
        return;
    case UF_circle_type: {
        double a = d[0] + t * (d[1] - d[0]);
        x = d[5] * std::cos(a), y = d[5] * std::sin(a), c = d + 2;
        break;
    }
    case UF_conic_type: {
        double a = d[1] + t * (d[2] - d[1]), lx, ly;
        if (o->kind == UF_conic_ellipse_subtype)
            lx = d[6] * std::cos(a), ly = d[7] * std::sin(a);
        else if (o->kind == UF_conic_parabola_subtype)
            lx = a * a / (4 * d[6]), ly = a;
        else
            lx = d[6] / std::cos(a), ly = d[7] * std::tan(a);
        x = std::cos(d[0]) * lx - std::sin(d[0]) * ly, y = std::sin(d[0]) * lx + std::cos(d[0]) * ly, c = d + 3;
        break;
    }
    default:
        eval_spline(o, d[0] + t * (d[1] - d[0]), p);
        return;
    }
    for (int i = 0; i < 3; i++)
        p[i] = c[i] + x * m[i] + y * m[3 + i];
}

}  // namespace

namespace {

// The last views found by name: writers ask for one view by its name many
// times in a row, and the walk over the part's views grew with them. A kept
// view is the first of its name still while it lives and keeps the name and
// no view has been named since (views made since come after it).
struct FoundView {
    const Part *part = nullptr;
    tag_t part_tag = NULL_TAG;
    unsigned long long names = 0;
    std::string name;
    Object *view = nullptr;
};

FoundView found_views[4];
unsigned found_next = 0;

}  // namespace

Object *find_view(Part *p, const char *name)
{
    if (name == nullptr)
        return nullptr;
    if (name[0] == '\0')
        return p->work_view;
    const std::string wanted(name);  // made once, not once a view
    for (const FoundView &f : found_views)
        if (f.view != nullptr && f.part == p && f.part_tag == p->tag && f.names == view_name_changes &&
            f.name == wanted && f.view->alive && f.view->part == p && f.view->type == UF_view_type &&
            has_name(f.view, wanted))
            return f.view;
    for (Object *v = nullptr; (v = next_of_type(p, UF_view_type, v));)
        if (has_name(v, wanted)) {
            FoundView &f = found_views[found_next++ % 4];
            f.part = p, f.part_tag = p->tag, f.names = view_name_changes, f.name = wanted, f.view = v;
            return v;
        }
    // NX's own names of the standard isometric and trimetric views name
    // them too, unless a view of the part holds the name, and so do the
    // older upper-case names of the six orthographic views.
    if (std::strcmp(name, "TFR-ISO") == 0)
        return find_view(p, "Isometric");
    if (std::strcmp(name, "TFR-TRI") == 0)
        return find_view(p, "Trimetric");
    static const char *const legacy[][2] = {{"TOP", "Top"},   {"FRONT", "Front"},   {"RIGHT", "Right"},
                                            {"BACK", "Back"}, {"BOTTOM", "Bottom"}, {"LEFT", "Left"}};
    for (const auto &l : legacy)
        if (std::strcmp(name, l[0]) == 0)
            return find_view(p, l[1]);
    return nullptr;
}

int object_and_view(const char *view_name, tag_t object, Object **obj, Object **view)
{
    *view = nullptr;
    if (view_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    int status = live_object(object, obj);
    if (status == 0)
        *view = find_view((*obj)->part, view_name);
    return status;
}

ViewData &view_data(Object *view)
{
    return view->part->view_data[view->index];
}

ViewData view_data_or_default(const Object *view)
{
    auto it = view->part->view_data.find(view->index);
    return it == view->part->view_data.end() ? ViewData() : it->second;
}

bool is_sheet_view(const Object *view)
{
    // A drawing's sheet view is named after it: "<NAME>@0".
    std::string name = name_of(view);
    if (view->type != UF_view_type || name.size() <= 2 || name.compare(name.size() - 2, 2, "@0") != 0)
        return false;
    for (Object *d = nullptr; (d = next_of_type(view->part, UF_drawing_type, d));)
        if (has_name(d, name.substr(0, name.size() - 2)))
            return true;
    return false;
}

bool is_member_view(const Object *view)
{
    auto it = view->part->view_data.find(view->index);
    return it != view->part->view_data.end() && it->second.drawing != NO_OBJECT;
}

Object *member_drawing(const Object *view)
{
    auto it = view->part->view_data.find(view->index);
    if (it == view->part->view_data.end() || it->second.drawing == NO_OBJECT)
        return nullptr;
    Object *d = object_at(view->part, it->second.drawing);
    return d->alive ? d : nullptr;
}

Object *dependent_view(const Object *obj)
{
    Part *p = obj->part;
    if (const Note *n = note_of(obj))
        return n->view.empty() ? nullptr : find_view(p, n->view.c_str());
    auto it = p->view_edits.find(obj->index);
    if (it == p->view_edits.end())
        return nullptr;
    for (const ViewEdit &e : it->second)
        if (e.kind == ViewEdit::DEPENDENT) {
            Object *v = object_at(p, e.view);
            return v->alive ? v : nullptr;
        }
    return nullptr;
}

bool erased_in(const Object *obj, const Object *view)
{
    auto it = obj->part->view_edits.find(obj->index);
    if (it == obj->part->view_edits.end())
        return false;
    for (const ViewEdit &e : it->second)
        if (e.view == view->index && (e.kind == ViewEdit::ERASED || (e.kind == ViewEdit::RESTYLED && e.font == 0 &&
                                                                     e.range[0] <= 0 && e.range[1] >= 1)))
            return true;
    return false;
}

Object *view_state_of(const Object *obj, const std::vector<ViewEdit> *edits, const Object *view, bool *erased)
{
    *erased = false;
    Part *p = obj->part;
    const Note *n = note_of(obj);
    Object *own = nullptr;
    bool dependent_seen = n != nullptr;
    if (edits != nullptr)
        for (const ViewEdit &e : *edits) {
            if (e.kind == ViewEdit::DEPENDENT && !dependent_seen) {
                dependent_seen = true;
                Object *v = object_at(p, e.view);
                own = v->alive ? v : nullptr;
            }
            if (e.view == view->index && (e.kind == ViewEdit::ERASED || (e.kind == ViewEdit::RESTYLED && e.font == 0 &&
                                                                         e.range[0] <= 0 && e.range[1] >= 1)))
                *erased = true;
        }
    if (n != nullptr)
        own = n->view.empty() ? nullptr : find_view(p, n->view.c_str());
    return own;
}

bool may_depend_on(const Object *obj, const Object *view)
{
    // Points and curves may also depend on a model view (they are then
    // drawn in it alone).
    bool wire = obj->type == UF_point_type || obj->type == UF_line_type || obj->type == UF_circle_type ||
                obj->type == UF_conic_type || obj->type == UF_spline_type;
    return wire || note_of(obj) != nullptr || is_member_view(view) || is_sheet_view(view);
}

int set_dependency(Object *obj, Object *view)
{
    Part *p = obj->part;
    if (Note *n = note_of(obj)) {
        std::string name = view != nullptr ? name_of(view) : std::string();
        if (n->view != name)
            part_changed(p);
        n->view = name;
        return 0;
    }
    if (view != nullptr && !may_depend_on(obj, view))
        return NX_ERR_WRONG_TYPE;
    note_view_state_change();
    forget_fit_chunk(obj);
    auto it = p->view_edits.find(obj->index);
    if (it != p->view_edits.end())
        for (size_t i = 0; i < it->second.size(); i++)
            if (it->second[i].kind == ViewEdit::DEPENDENT) {
                it->second.erase(it->second.begin() + (long)i);
                part_changed(p);
                break;
            }
    if (view != nullptr) {
        ViewEdit e;
        e.kind = ViewEdit::DEPENDENT;
        e.view = view->index;
        p->view_edits[obj->index].push_back(e);
        part_changed(p);
    }
    return 0;
}

bool drawing_or_view_named(const Part *p, const std::string &name)
{
    for (int type : {UF_drawing_type, UF_view_type})
        for (Object *o = nullptr; (o = next_of_type(p, type, o));)
            if (has_name(o, name))
                return true;
    return false;
}

Object *sheet_view_of(const Object *drawing)
{
    Object *v = find_view(drawing->part, (name_of(drawing) + "@0").c_str());
    return v != nullptr && !is_member_view(v) ? v : nullptr;
}

int rename_with_views(Object *obj, const std::string &name)
{
    Part *p = obj->part;
    Object *sheet = obj->type == UF_drawing_type ? sheet_view_of(obj) : nullptr;
    if (sheet != nullptr) {
        if (name.size() + 2 > NAME_MAX)
            return NX_ERR_NAME_TOO_LONG;
        Object *holder = find_view(p, (name + "@0").c_str());
        if (holder != nullptr && holder != sheet)
            return NX_ERR_EXISTS;
    }
    Object *view = obj->type == UF_view_type ? obj : sheet;
    std::string old_view = view != nullptr ? name_of(view) : std::string();
    int status = set_object_name(obj, name);
    if (status == 0 && sheet != nullptr)
        status = set_object_name(sheet, name + "@0");
    if (status != 0 || view == nullptr)
        return status;
    std::string new_view = name_of(view);
    for (Object *o = nullptr; (o = next_object(p, o));)
        if (Note *n = note_of(o))
            if (!old_view.empty() && n->view == old_view)
                n->view = new_view;
    return 0;
}

void delete_drawing_views(Object *drawing)
{
    Part *p = drawing->part;
    std::vector<Object *> gone;
    if (Object *sheet = sheet_view_of(drawing))
        gone.push_back(sheet);
    for (Object *v = nullptr; (v = next_of_type(p, UF_view_type, v));)
        if (member_drawing(v) == drawing)
            gone.push_back(v);
    // The objects drawn in those views go with them.
    std::vector<Object *> drawn;
    for (Object *o = next_object(p, nullptr); o != nullptr; o = next_object(p, o))
        if (Object *in = dependent_view(o))
            if (std::find(gone.begin(), gone.end(), in) != gone.end())
                drawn.push_back(o);
    for (Object *o : drawn)
        if (o->alive)
            delete_object(o);
    for (Object *v : gone)
        if (v != p->work_view)
            delete_object(v);
}

int lie_on_drawing(Part *p, tag_t made)
{
    if (session().display_state != UF_DRAW_DRAWING_STATE || p->current_drawing == nullptr)
        return 0;
    Object *sheet = find_view(p, (name_of(p->current_drawing) + "@0").c_str());
    Object *o = find_object(made);
    return sheet == nullptr || o == nullptr ? 0 : set_dependency(o, sheet);
}

namespace {

// Points view_box_of takes of the object; 0 for kinds it has no box of.
int box_samples(const Object *obj)
{
    switch (obj->type) {
    case UF_point_type:
        return 1;
    case UF_line_type:
        return 2;
    case UF_circle_type:
    case UF_conic_type:
    case UF_spline_type:
        return BOX_SAMPLES + 1;
    default:
        return 0;
    }
}

// Point k of the object's samples in the view's axes.
void view_sample(const Object *obj, const double m[9], int k, int samples, double v[3])
{
    double p[3];
    if (samples == 1)
        p[0] = obj->d[0], p[1] = obj->d[1], p[2] = obj->d[2];
    else
        curve_point(obj, (double)k / (samples - 1), p);
    for (int r = 0; r < 3; r++)
        v[r] = m[3 * r] * p[0] + m[3 * r + 1] * p[1] + m[3 * r + 2] * p[2];
}

}  // namespace

namespace {

// The exact box of the samples, found without taking them all. Each
// sample's view coordinates are those view_sample computes, and the box
// is folded over them in the order of the samples, as taking every one
// would; what is left out are runs of samples that bounds prove lie
// strictly inside the box of those taken (the box is then the same, bit
// for bit). The bounds of a run of samples: for circles and conics, the
// curve's coordinate along each view axis in closed form over the run's
// parameter interval, from its ends and its extreme points; for a spline,
// the hull of the poles its spans hold there.
struct BoxSearch {
    const Object *obj = nullptr;
    const double *m = nullptr;
    int samples = 0;
    // Closed forms of one view axis along a circle or conic of parameter a:
    //   SINE   mid + P cos a + Q sin a
    //   SQUARE mid + P a^2 + Q a
    //   SECANT mid + (P + Q sin a) / cos a
    enum Form { SINE, SQUARE, SECANT, HULL } form = SINE;
    double mid[3] = {}, P[3] = {}, Q[3] = {};
    double from = 0, to = 0;  // the parameter of the first and last sample
    // What rounding may take a computed sample from its closed form or
    // beyond its hull, per axis.
    double slack[3] = {};
    // Axes along which every sample has the same value (the curve lies in
    // a plane across the axis, its points' coordinates along it taken as
    // they are): the first and last samples give its box.
    bool flat[3] = {};
    // Spline: the poles in view axes, and the knots.
    std::vector<double> view_poles;
    const double *knots = nullptr, *poles = nullptr;
    int order = 0, npoles = 0;
    unsigned char taken[BOX_SAMPLES + 1] = {};
    double values[3 * (BOX_SAMPLES + 1)];  // 3 per sample taken
    double lo[3] = {}, hi[3] = {};
    bool any = false;
    // A box the caller folds this one into (none: null): a run whose bound
    // lies strictly inside it along the axis searched changes no bound of
    // the fold, and is not taken.
    const double *held_lo = nullptr, *held_hi = nullptr;
    // The cosine and sine of a sample's parameter (SINE, SECANT), found
    // once: the bounds of every run ending there, along every axis, use them.
    unsigned char trig_found[BOX_SAMPLES + 1] = {};
    double trig[2 * (BOX_SAMPLES + 1)];
    // Per axis, the extreme points of its closed form within the whole
    // parameter range (their parameters and values), found at the first
    // bounds asked of the axis: a run's bounds take those inside it.
    static const int MOST_EXTREMES = 8;
    bool extremes_found[3] = {};
    int extremes[3] = {};
    double extreme_at[3][MOST_EXTREMES], extreme_value[3][MOST_EXTREMES];
};

double sample_parameter(const BoxSearch &s, int k)
{
    // As curve_point places the sample (monotone in k).
    const double t = (double)k / (s.samples - 1);
    return s.from + t * (s.to - s.from);
}

double closed_value(const BoxSearch &s, int r, double a)
{
    switch (s.form) {
    case BoxSearch::SINE:
        return s.mid[r] + s.P[r] * std::cos(a) + s.Q[r] * std::sin(a);
    case BoxSearch::SQUARE:
        return s.mid[r] + s.P[r] * a * a + s.Q[r] * a;
    default:
        return s.mid[r] + (s.P[r] + s.Q[r] * std::sin(a)) / std::cos(a);
    }
}

// The closed form's value at sample k (SINE, SECANT from the sample's
// cosine and sine, found once), as closed_value gives it at the sample's
// parameter.
double sample_value(BoxSearch &s, int r, int k)
{
    const double a = sample_parameter(s, k);
    if (s.form == BoxSearch::SQUARE)
        return closed_value(s, r, a);
    double *cs = &s.trig[2 * (size_t)k];
    if (!s.trig_found[k]) {
        cs[0] = std::cos(a), cs[1] = std::sin(a);
        s.trig_found[k] = 1;
    }
    if (s.form == BoxSearch::SINE)
        return s.mid[r] + s.P[r] * cs[0] + s.Q[r] * cs[1];
    return s.mid[r] + (s.P[r] + s.Q[r] * cs[1]) / cs[0];
}

// The extreme points of axis r within the whole range, once.
void find_extremes(BoxSearch &s, int r)
{
    s.extremes_found[r] = true;
    const double a = std::fmin(s.from, s.to), b = std::fmax(s.from, s.to);
    int &n = s.extremes[r];
    auto take = [&](double x) {
        if (x >= a && x <= b && n < BoxSearch::MOST_EXTREMES) {
            s.extreme_at[r][n] = x;
            s.extreme_value[r][n] = closed_value(s, r, x);
            n++;
        }
    };
    switch (s.form) {
    case BoxSearch::SINE: {
        // Extremes where -P sin a + Q cos a = 0, every half turn: the
        // walk tries seven at most, as set_closed_forms takes ranges of less
        // than 16 only, so the room holds every one.
        const double phi = std::atan2(s.Q[r], s.P[r]);
        for (double i = std::ceil((a - phi) / QX_PI) - 1; phi + i * QX_PI <= b; i += 1)
            take(phi + i * QX_PI);
        break;
    }
    case BoxSearch::SQUARE:
        if (s.P[r] != 0)
            take(-s.Q[r] / (2 * s.P[r]));
        break;
    default:
        // Extreme where Q + P sin a = 0.
        if (s.P[r] != 0 && std::fabs(s.Q[r] / s.P[r]) <= 1)
            take(std::asin(-s.Q[r] / s.P[r]));
        break;
    }
}

// Bounds of axis r over the parameters a..b (a <= b) whose closed values
// are va and vb: the ends and the extreme points between them.
void closed_bounds(BoxSearch &s, int r, double a, double b, double va, double vb, double *low, double *high)
{
    *low = std::fmin(va, vb), *high = std::fmax(va, vb);
    if (!s.extremes_found[r])
        find_extremes(s, r);
    for (int i = 0; i < s.extremes[r]; i++) {
        const double x = s.extreme_at[r][i];
        if (x > a && x < b) {
            const double v = s.extreme_value[r][i];
            *low = std::fmin(*low, v), *high = std::fmax(*high, v);
        }
    }
}

// The span eval_spline takes for parameter t.
int spline_span(const BoxSearch &s, double t)
{
    int span = s.order - 1;
    while (span < s.npoles - 1 && s.knots[span + 1] <= t)
        span++;
    return span;
}

// Bounds of axis r of a spline over a..b within one span: the hull of the
// piece's own poles there (its blossoms: de Boor's steps, each at a or b),
// which shrinks about the piece as the run does.
void piece_bounds(const BoxSearch &s, int r, int span, double a, double b, double *low, double *high)
{
    const int k = s.order, p = k - 1;
    const double *row = s.m + 3 * r, *u = s.knots;
    for (int j = 0; j <= p; j++) {
        double w[SPLINE_ORDER_MAX][2];  // the coordinate times the weight, the weight
        for (int i = 0; i < k; i++) {
            const double *h = s.poles + 4 * (span - p + i);
            w[i][0] = row[0] * h[0] + row[1] * h[1] + row[2] * h[2];
            w[i][1] = h[3];
        }
        for (int level = 1; level <= p; level++) {
            const double t = level <= p - j ? a : b;
            for (int i = p; i >= level; i--) {
                const int at = span - p + i;
                const double den = u[at + k - level] - u[at];
                const double f = den == 0 ? 0 : (t - u[at]) / den;
                for (int c = 0; c < 2; c++)
                    w[i][c] = (1 - f) * w[i - 1][c] + f * w[i][c];
            }
        }
        const double v = w[p][0] / w[p][1];
        *low = j == 0 ? v : std::fmin(*low, v);
        *high = j == 0 ? v : std::fmax(*high, v);
    }
}

// Bounds of axis r over samples k0..k1.
void run_bounds(BoxSearch &s, int r, int k0, int k1, double *low, double *high)
{
    double a = sample_parameter(s, k0), b = sample_parameter(s, k1);
    if (s.form != BoxSearch::HULL) {
        double va = sample_value(s, r, k0), vb = sample_value(s, r, k1);
        if (a > b)
            std::swap(a, b), std::swap(va, vb);
        closed_bounds(s, r, a, b, va, vb, low, high);
    } else {
        if (a > b)
            std::swap(a, b);
        const int span = spline_span(s, a), last = spline_span(s, b), first = span - s.order + 1;
        if (span == last && s.order <= SPLINE_ORDER_MAX) {
            piece_bounds(s, r, span, a, b, low, high);
            *low -= s.slack[r];
            *high += s.slack[r];
            return;
        }
        *low = *high = s.view_poles[3 * first + r];
        for (int i = first + 1; i <= last; i++) {
            *low = std::fmin(*low, s.view_poles[3 * i + r]);
            *high = std::fmax(*high, s.view_poles[3 * i + r]);
        }
    }
    *low -= s.slack[r];
    *high += s.slack[r];
}

void take_sample(BoxSearch &s, int k)
{
    if (s.taken[k])
        return;
    s.taken[k] = 1;
    double *v = &s.values[3 * (size_t)k];
    view_sample(s.obj, s.m, k, s.samples, v);
    for (int r = 0; r < 3; r++) {
        s.lo[r] = s.any ? std::fmin(s.lo[r], v[r]) : v[r];
        s.hi[r] = s.any ? std::fmax(s.hi[r], v[r]) : v[r];
    }
    s.any = true;
}

// The bound of samples k0..k1 along axis r that the search holds against
// the box: the upper one searching upwards (up), else the lower.
double run_bound(BoxSearch &s, int r, bool up, int k0, int k1)
{
    double low, high;
    run_bounds(s, r, k0, k1, &low, &high);
    return up ? high : low;
}

// Takes the samples k0..k1 (of the given bound) that could reach past the
// box along axis r, upwards or downwards: the run is halved while its bound
// crosses the box, the half of the farther bound first, so that the samples
// near the extreme, taken first, rule out the rest.
void search_run(BoxSearch &s, int r, bool up, int k0, int k1, double bound)
{
    if (up ? bound < s.hi[r] : bound > s.lo[r])
        return;
    if (s.held_lo != nullptr && (up ? bound < s.held_hi[r] : bound > s.held_lo[r]))
        return;
    // A short run is taken whole: a spline's sample costs less than the
    // bounds of its piece, a circle's or conic's more than their closed
    // forms. More samples taken never change the box.
    if (k1 - k0 < (s.form == BoxSearch::HULL ? 12 : 4)) {
        for (int k = k0; k <= k1; k++)
            take_sample(s, k);
        return;
    }
    const int half = k0 + (k1 - k0) / 2;
    const double first = run_bound(s, r, up, k0, half), second = run_bound(s, r, up, half + 1, k1);
    if (up ? first >= second : first <= second) {
        search_run(s, r, up, k0, half, first);
        search_run(s, r, up, half + 1, k1, second);
    } else {
        search_run(s, r, up, half + 1, k1, second);
        search_run(s, r, up, k0, half, first);
    }
}

bool finite_all(const double *v, int n)
{
    for (int i = 0; i < n; i++)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The closed forms of a circle or conic in the view's axes; false where
// they do not hold (or rounding could not be bounded).
bool set_closed_forms(BoxSearch &s)
{
    const Object *o = s.obj;
    const double *d = o->d, *m = s.m;
    if (o->matrix == nullptr)
        return false;
    const double *X = o->matrix->d, *Y = o->matrix->d + 3;
    const bool circle = o->type == UF_circle_type;
    const double *c = circle ? d + 2 : d + 3;
    if (!finite_all(d, circle ? 6 : 8) || !finite_all(X, 6) || !finite_all(m, 9))
        return false;
    s.from = circle ? d[0] : d[1];
    s.to = circle ? d[1] : d[2];
    const double lo_a = std::fmin(s.from, s.to), hi_a = std::fmax(s.from, s.to);
    const double reach = std::fmax(std::fabs(lo_a), std::fabs(hi_a));
    if (!(reach < 1e6))
        return false;
    double grow = 1;  // the most the closed form's own factors grow
    const double cr = circle ? 1 : std::cos(d[0]), sr = circle ? 0 : std::sin(d[0]);
    double F = 0, G = 0;  // the factors of lx and ly
    if ((circle || o->kind == UF_conic_ellipse_subtype) && !(hi_a - lo_a < 16))
        return false;
    if (circle) {
        s.form = BoxSearch::SINE, F = G = d[5];
    } else if (o->kind == UF_conic_ellipse_subtype) {
        s.form = BoxSearch::SINE, F = d[6], G = d[7];
    } else if (o->kind == UF_conic_parabola_subtype) {
        if (d[6] == 0)
            return false;
        s.form = BoxSearch::SQUARE, F = 1 / (4 * d[6]), G = 1;
        grow = 1 + reach * reach;
    } else {
        // Secant and tangent grow without bound towards a quarter turn.
        const double cmin = std::cos(reach);
        if (!(reach < 1.5 && cmin > 0.05))
            return false;
        s.form = BoxSearch::SECANT, F = d[6], G = d[7];
        grow = 1 / cmin;
    }
    for (int r = 0; r < 3; r++) {
        const double *row = m + 3 * r;
        const double rx = row[0] * X[0] + row[1] * X[1] + row[2] * X[2];
        const double ry = row[0] * Y[0] + row[1] * Y[1] + row[2] * Y[2];
        s.mid[r] = row[0] * c[0] + row[1] * c[1] + row[2] * c[2];
        s.P[r] = F * (cr * rx + sr * ry);
        s.Q[r] = G * (-sr * rx + cr * ry);
        // Each sample is some ten roundings of terms no larger than these
        // (its parameter's among them); this is far more than they take.
        const double size = std::fabs(row[0] * c[0]) + std::fabs(row[1] * c[1]) + std::fabs(row[2] * c[2]) +
                            (std::fabs(F) + std::fabs(G)) * (std::fabs(rx) + std::fabs(ry) + 1) * grow * (1 + reach);
        s.slack[r] = 1e-11 * size + 1e-300;
        // Each sample's coordinate is then the same sum of the same nonzero
        // terms, or zero.
        s.flat[r] = true;
        for (int i = 0; i < 3; i++)
            if (row[i] != 0 && (X[i] != 0 || Y[i] != 0))
                s.flat[r] = false;
    }
    return true;
}

// The poles of a spline in the view's axes, when the spline's samples lie
// in their hull (positive weights, sampled within its knots).
bool set_hull(BoxSearch &s)
{
    const Object *o = s.obj;
    const int order = o->order, n = (int)o->npoles;
    const double *u = knots_of(o), *poles = poles_of(o);
    if (u == nullptr || poles == nullptr || order < 1 || n < order || !finite_all(s.m, 9) ||
        !finite_all(u, n + order) || !finite_all(poles, 4 * n) || !finite_all(o->d, 2))
        return false;
    s.from = o->d[0], s.to = o->d[1];
    if (!(std::fmin(s.from, s.to) >= u[order - 1] && std::fmax(s.from, s.to) <= u[n]))
        return false;
    double wlo = poles[3], whi = poles[3];
    for (int i = 1; i < n; i++)
        wlo = std::fmin(wlo, poles[4 * i + 3]), whi = std::fmax(whi, poles[4 * i + 3]);
    if (!(wlo > 0.0 && whi <= 1e3 * wlo))
        return false;
    s.form = BoxSearch::HULL;
    s.knots = u, s.poles = poles, s.order = order, s.npoles = n;
    s.view_poles.resize(3 * (size_t)n);
    double size[3] = {};
    for (int i = 0; i < n; i++) {
        const double *h = poles + 4 * i;
        const double P[3] = {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
        for (int r = 0; r < 3; r++) {
            const double *row = s.m + 3 * r;
            s.view_poles[3 * i + r] = row[0] * P[0] + row[1] * P[1] + row[2] * P[2];
            size[r] =
                std::fmax(size[r], std::fabs(row[0] * P[0]) + std::fabs(row[1] * P[1]) + std::fabs(row[2] * P[2]));
        }
    }
    for (int r = 0; r < 3; r++) {
        s.slack[r] = 1e-9 * size[r] + 1e-300;
        // Zero poles along the axis's own coordinates give every sample
        // a zero coordinate along it.
        s.flat[r] = true;
        for (int i = 0; i < n && s.flat[r]; i++)
            for (int c = 0; c < 3; c++)
                if (s.m[3 * r + c] != 0 && poles[4 * i + c] != 0)
                    s.flat[r] = false;
    }
    return true;
}

// The box of the samples of a circle, conic or spline by search; false
// where the bounds do not hold (the caller then takes every sample).
bool searched_box(const Object *obj, const double m[9], int samples, double lo[3], double hi[3],
                  const double *held_lo = nullptr, const double *held_hi = nullptr)
{
    if (samples > BOX_SAMPLES + 1)
        return false;
    BoxSearch s;
    s.obj = obj, s.m = m, s.samples = samples;
    s.held_lo = held_lo, s.held_hi = held_hi;
    if (!(obj->type == UF_spline_type ? set_hull(s) : set_closed_forms(s)))
        return false;
    take_sample(s, 0);
    take_sample(s, samples - 1);
    for (int r = 0; r < 3; r++)
        for (bool up : {true, false})
            if (!s.flat[r])
                search_run(s, r, up, 0, samples - 1, run_bound(s, r, up, 0, samples - 1));
    // Folded again in the samples' order: where samples tie (a zero and a
    // negative zero), the one kept is the one taking every sample keeps.
    bool first = true;
    for (int k = 0; k < samples; k++) {
        if (!s.taken[k])
            continue;
        const double *v = &s.values[3 * (size_t)k];
        for (int r = 0; r < 3; r++) {
            lo[r] = first ? v[r] : std::fmin(lo[r], v[r]);
            hi[r] = first ? v[r] : std::fmax(hi[r], v[r]);
        }
        first = false;
    }
    // Samples that tie keep the bits of the one folded last, which only a
    // zero and a negative zero tell apart: a box searched beside a held one
    // takes fewer samples, so a bound at zero is searched again without it.
    if (held_lo != nullptr)
        for (int r = 0; r < 3; r++)
            if (lo[r] == 0 || hi[r] == 0)
                return searched_box(obj, m, samples, lo, hi);
    return true;
}

// Whether every sample of a conic lies strictly inside lo..hi: the bounds
// of its closed forms over its whole range, with what rounding may take a
// sample past them; along an axis its plane lies across, the one value
// every sample has.
// Whether the closed forms' bounds over the whole range lie strictly
// inside lo..hi when the bounds of their two terms are taken apart: a few
// operations, looser than the search of run_bounds but enough for a conic
// well inside the box, as most are.
bool conic_terms_inside(const BoxSearch &s, const double lo[3], const double hi[3])
{
    const double a0 = std::fmin(s.from, s.to), a1 = std::fmax(s.from, s.to);
    const bool spans_zero = a0 <= 0 && a1 >= 0;
    double flo, fhi, glo, ghi;  // the bounds of the terms of P and Q
    if (s.form == BoxSearch::SINE) {
        flo = glo = -1, fhi = ghi = 1;
    } else if (s.form == BoxSearch::SQUARE) {
        flo = spans_zero ? 0 : std::fmin(a0 * a0, a1 * a1), fhi = std::fmax(a0 * a0, a1 * a1);
        glo = a0, ghi = a1;
    } else if (s.form == BoxSearch::SECANT) {
        // Within a quarter turn the secant grows with |a|, the tangent with a.
        const double nearest = spans_zero ? 0 : std::fmin(std::fabs(a0), std::fabs(a1));
        flo = 1 / std::cos(nearest), fhi = 1 / std::cos(std::fmax(std::fabs(a0), std::fabs(a1)));
        glo = std::tan(a0), ghi = std::tan(a1);
    } else {
        return false;
    }
    for (int r = 0; r < 3; r++) {
        const double P = s.P[r], Q = s.Q[r];
        const double low = s.mid[r] + std::fmin(P * flo, P * fhi) + std::fmin(Q * glo, Q * ghi);
        const double high = s.mid[r] + std::fmax(P * flo, P * fhi) + std::fmax(Q * glo, Q * ghi);
        if (!(low - s.slack[r] > lo[r] && high + s.slack[r] < hi[r]))
            return false;
    }
    return true;
}

// The most a conic's point may lie from its centre along each of its two
// axes, from its semi-axes and the reach of its parameter, without its
// closed forms; false where it has no such bound (a hyperbola too near a
// quarter turn).
bool conic_reach(const Object *obj, double *reach)
{
    const double *d = obj->d;
    const double a = std::fmax(std::fabs(d[1]), std::fabs(d[2]));
    double lx, ly;  // the most |lx| and |ly| take (curve_point's names)
    if (obj->kind == UF_conic_ellipse_subtype) {
        // A point of an ellipse lies no farther from its centre than its
        // larger semi-axis.
        *reach = std::fmax(std::fabs(d[6]), std::fabs(d[7]));
        return true;
    }
    if (obj->kind == UF_conic_parabola_subtype) {
        lx = a * a / (4 * std::fabs(d[6])), ly = a;
    } else {
        if (!(a < 1.5))
            return false;
        lx = std::fabs(d[6]) / std::cos(a), ly = std::fabs(d[7]) * std::tan(a);
    }
    // The turn of the conic's axes keeps the distance from the centre.
    *reach = std::sqrt(lx * lx + ly * ly);
    return true;
}

// Whether a conic lies strictly inside lo..hi by its reach about its
// centre along the matrix's two axes: a few operations that tell it for
// most conics well inside the box without their closed forms.
bool conic_reach_inside(const Object *obj, const double m[9], const double lo[3], const double hi[3])
{
    double reach = 0;
    if (obj->matrix == nullptr || !conic_reach(obj, &reach))
        return false;
    const double *c = obj->d + 3, *X = obj->matrix->d, *Y = obj->matrix->d + 3;
    for (int k = 0; k < 3; k++) {
        const double *row = m + 3 * k;
        const double mid = row[0] * c[0] + row[1] * c[1] + row[2] * c[2];
        const double spread = std::fabs(row[0] * X[0] + row[1] * X[1] + row[2] * X[2]) +
                              std::fabs(row[0] * Y[0] + row[1] * Y[1] + row[2] * Y[2]);
        // What rounding may take a sample past the bound, generously: each
        // coordinate is a few roundings of terms no larger than these.
        double size = std::fabs(row[0] * c[0]) + std::fabs(row[1] * c[1]) + std::fabs(row[2] * c[2]) + 3 * reach;
        for (int i = 0; i < 3; i++)
            size += 3 * reach * std::fabs(row[i]) * (std::fabs(X[i]) + std::fabs(Y[i]));
        const double margin = 1e-9 * size + 1e-300;
        if (!(mid - reach * spread - margin > lo[k] && mid + reach * spread + margin < hi[k]))
            return false;
    }
    return true;
}

bool conic_inside(const Object *obj, const double m[9], const double lo[3], const double hi[3])
{
    if (conic_reach_inside(obj, m, lo, hi))
        return true;
    BoxSearch s;
    s.obj = obj, s.m = m, s.samples = BOX_SAMPLES + 1;
    if (!set_closed_forms(s))
        return false;
    if (conic_terms_inside(s, lo, hi))
        return true;
    double first[3];
    view_sample(obj, m, 0, s.samples, first);
    for (int r = 0; r < 3; r++) {
        double low = first[r], high = first[r];
        if (!s.flat[r])
            run_bounds(s, r, 0, s.samples - 1, &low, &high);
        if (!(low > lo[r] && high < hi[r]))
            return false;
    }
    return true;
}

}  // namespace

bool view_box_of(const Object *obj, const double m[9], double lo[3], double hi[3])
{
    return view_box_beside(obj, m, nullptr, nullptr, lo, hi);
}

bool view_box_beside(const Object *obj, const double m[9], const double held_lo[3], const double held_hi[3],
                     double lo[3], double hi[3])
{
    const int samples = box_samples(obj);
    if (samples == 0)
        return false;
    if (samples > 2 && searched_box(obj, m, samples, lo, hi, held_lo, held_hi))
        return true;
    return view_box_of_every_sample(obj, m, lo, hi);
}

bool view_box_of_every_sample(const Object *obj, const double m[9], double lo[3], double hi[3])
{
    const int samples = box_samples(obj);
    if (samples == 0)
        return false;
    for (int k = 0; k < samples; k++) {
        double v[3];
        view_sample(obj, m, k, samples, v);
        for (int r = 0; r < 3; r++) {
            lo[r] = k == 0 ? v[r] : std::fmin(lo[r], v[r]);
            hi[r] = k == 0 ? v[r] : std::fmax(hi[r], v[r]);
        }
    }
    return true;
}

void take_view_box_ends(const Object *obj, const double m[9], double lo[3], double hi[3], bool *any)
{
    const int samples = box_samples(obj);
    if (samples == 0)
        return;
    for (int k : {0, samples - 1}) {
        double v[3];
        view_sample(obj, m, k, samples, v);
        for (int r = 0; r < 3; r++) {
            lo[r] = *any ? std::fmin(lo[r], v[r]) : v[r];
            hi[r] = *any ? std::fmax(hi[r], v[r]) : v[r];
        }
        *any = true;
    }
}

bool view_box_inside(const Object *obj, const double m[9], const double lo[3], const double hi[3])
{
    // Each axis's bounds of the object's points: the centre and the radius
    // along both of its axes for a circle, the poles for a spline of
    // positive weights sampled within its knots (its points lie in their
    // hull). Strictly inside means by more than what rounding could take a
    // sample beyond the bounds.
    double low[3], high[3], size[3];
    if (obj->type == UF_circle_type && obj->matrix != nullptr) {
        const double *d = obj->d, *x = obj->matrix->d, *c = d + 2;
        const double r = std::fabs(d[5]);
        for (int k = 0; k < 3; k++) {
            const double *row = m + 3 * k;
            const double mid = row[0] * c[0] + row[1] * c[1] + row[2] * c[2];
            const double reach = r * (std::fabs(row[0] * x[0] + row[1] * x[1] + row[2] * x[2]) +
                                      std::fabs(row[0] * x[3] + row[1] * x[4] + row[2] * x[5]));
            low[k] = mid - reach;
            high[k] = mid + reach;
            size[k] = std::fabs(row[0] * c[0]) + std::fabs(row[1] * c[1]) + std::fabs(row[2] * c[2]) + 3 * r;
        }
    } else if (obj->type == UF_spline_type) {
        const int order = obj->order, n = (int)obj->npoles;
        const double *u = knots_of(obj), *poles = poles_of(obj);
        if (u == nullptr || poles == nullptr || order < 1 || n < order)
            return false;
        const double from = std::fmin(obj->d[0], obj->d[1]), to = std::fmax(obj->d[0], obj->d[1]);
        if (!(from >= u[order - 1] && to <= u[n]))
            return false;
        // Weights far apart could take a sample's rounding past the margin.
        double wlo = poles[3], whi = poles[3];
        for (int i = 1; i < n; i++) {
            wlo = std::fmin(wlo, poles[4 * i + 3]);
            whi = std::fmax(whi, poles[4 * i + 3]);
        }
        if (!(wlo > 0.0 && whi <= 1e3 * wlo))
            return false;
        for (int i = 0; i < n; i++) {
            const double *h = poles + 4 * i;
            const double P[3] = {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
            for (int k = 0; k < 3; k++) {
                const double *row = m + 3 * k;
                const double v = row[0] * P[0] + row[1] * P[1] + row[2] * P[2];
                const double a = std::fabs(row[0] * P[0]) + std::fabs(row[1] * P[1]) + std::fabs(row[2] * P[2]);
                low[k] = i == 0 ? v : std::fmin(low[k], v);
                high[k] = i == 0 ? v : std::fmax(high[k], v);
                size[k] = i == 0 ? a : std::fmax(size[k], a);
            }
        }
    } else if (obj->type == UF_conic_type) {
        return conic_inside(obj, m, lo, hi);
    } else {
        return false;
    }
    for (int k = 0; k < 3; k++) {
        const double margin = 1e-9 * size[k] + 1e-300;
        if (!(low[k] - margin > lo[k] && high[k] + margin < hi[k]))
            return false;
    }
    return true;
}

}  // namespace nx
