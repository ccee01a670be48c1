// Views' own data and objects' per-view states.
#include "platform/nx_core/nx_view_model.h"

#include "platform/nx_core/nx_drf.h"
#include "platform/nx_core/nx_rules.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_obj.h"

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

Object *find_view(Part *p, const char *name)
{
    if (name == nullptr)
        return nullptr;
    if (name[0] == '\0')
        return p->work_view;
    for (Object *v = nullptr; (v = next_of_type(p, UF_view_type, v));)
        if (has_name(v, name))
            return v;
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
            p->modified = true;
        n->view = name;
        return 0;
    }
    if (view != nullptr && !may_depend_on(obj, view))
        return NX_ERR_WRONG_TYPE;
    auto it = p->view_edits.find(obj->index);
    if (it != p->view_edits.end())
        for (size_t i = 0; i < it->second.size(); i++)
            if (it->second[i].kind == ViewEdit::DEPENDENT) {
                it->second.erase(it->second.begin() + (long)i);
                p->modified = true;
                break;
            }
    if (view != nullptr) {
        ViewEdit e;
        e.kind = ViewEdit::DEPENDENT;
        e.view = view->index;
        p->view_edits[obj->index].push_back(e);
        p->modified = true;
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

bool view_box_of(const Object *obj, const double m[9], double lo[3], double hi[3])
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
