// PMI notes and dimensions as drafting objects (nx_pmi_drafting.h of
// platform/nx_core): the drafting calls ask their origin, plane, lettering,
// texts and annotation runs from the annotation's data here.
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_pmi_drafting.h"
#include "platform/nx_pmi/nx_pmi_model.h"
#include "platform/nx_ugopen/uf_drf_assoc.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cmath>

namespace nx {

namespace {

// The display instance's data when it is one of a drafting type, an
// attribute note or a region (a drafting region answers for its origin,
// plane and preferences as NX's annotations do), else null.
const nx_open::pmi_annotation_data *drafting_data(const Object *obj)
{
    if (obj == nullptr || !obj->alive || obj->part->pmi == nullptr)
        return nullptr;
    auto it = obj->part->pmi->instances.find(obj->index);
    if (it == obj->part->pmi->instances.end())
        return nullptr;
    const nx_open::pmi_annotation_data &d = it->second.data;
    const bool drafting =
        obj->type == DRAFTING_TYPE || obj->type == DIMENSION_TYPE || obj->type == UF_smart_model_instance_type;
    return drafting || d.cls == nx_open::PMI_REGION ? &d : nullptr;
}

// The plane's axes as matrix rows: X, Y and their cross product.
void plane_matrix(const double plane[9], double m[9])
{
    const double *x = plane + 3, *y = plane + 6;
    for (int i = 0; i < 3; i++)
        m[i] = x[i], m[3 + i] = y[i];
    m[6] = x[1] * y[2] - x[2] * y[1];
    m[7] = x[2] * y[0] - x[0] * y[2];
    m[8] = x[0] * y[1] - x[1] * y[0];
}

void in_plane(const double m[9], const double p[3], double out[2])
{
    out[0] = m[0] * p[0] + m[1] * p[1] + m[2] * p[2];
    out[1] = m[3] * p[0] + m[4] * p[1] + m[5] * p[2];
}

// The lines of a leader from its point through its jogs, in their order,
// to the origin, and its arrow at the point aimed along its first line
// (the arrow type of the preferences, as a drafting label's).
void add_leader(const nx_open::pmi_leader &l, const double m[9], const double at[2], const DraftPrefs &prefs,
                std::vector<AnnRun> &lines, std::vector<AnnRun> &arrows)
{
    std::vector<double> points;
    double p[2];
    in_plane(m, l.point, p);
    points.push_back(p[0]), points.push_back(p[1]);
    for (size_t j = 0; j + 3 <= l.jogs.size(); j += 3) {
        in_plane(m, &l.jogs[j], p);
        points.push_back(p[0]), points.push_back(p[1]);
    }
    points.push_back(at[0]), points.push_back(at[1]);
    AnnRun run;
    run.type = UF_DRF_ANN_LINES;
    run.form = UF_DRF_FORM_LEADER;
    for (size_t i = 0; i + 3 < points.size(); i += 2)
        run.values.insert(run.values.end(), {points[i], points[i + 1], points[i + 2], points[i + 3]});
    lines.push_back(run);
    AnnRun arrow;
    arrow.type = UF_DRF_ANN_ARROW;
    int type = prefs.ints[29];  // MPI[30] "Arrowhead 1 Type"
    arrow.form = type >= 1 && type <= 7 ? type : 1;
    arrow.origin[0] = points[0], arrow.origin[1] = points[1];
    arrow.extra = std::atan2(points[1] - points[3], points[0] - points[2]);
    arrows.push_back(arrow);
}

}  // namespace

bool pmi_drafting_view(const Object *obj, PmiDrafting &out)
{
    const nx_open::pmi_annotation_data *d = drafting_data(obj);
    if (d == nullptr)
        return false;
    out = PmiDrafting();
    for (int i = 0; i < 3; i++)
        out.origin[i] = d->origin[i];
    plane_matrix(d->plane, out.matrix);
    // The part's preferences lettered as the annotation is: its size and
    // aspect ratio for drafting-aid and dimension texts, its font; or the
    // set the drafting calls gave it in this session.
    auto kept = obj->part->pmi->prefs.find(obj->index);
    if (kept != obj->part->pmi->prefs.end()) {
        out.prefs = kept->second;
    } else {
        out.prefs = part_prefs(obj->part);
        out.prefs.reals[44] = out.prefs.reals[32] = d->lettering.size;    // MPR[45], MPR[33]
        out.prefs.reals[45] = out.prefs.reals[33] = d->lettering.aspect;  // MPR[46], MPR[34]
        out.prefs.ints[88] = d->lettering.font;                           // MPI[89]
    }
    // A datum target is an ID symbol whose arrowhead is a datum target's
    // (MPI[30] 6): that is what tells it from a balloon.
    if (d->cls == nx_open::PMI_DATUM_TARGET)
        out.prefs.ints[29] = 6;
    out.weld = d->cls == nx_open::PMI_LINE_WELD;
    if (d->cls == nx_open::PMI_DATUM)
        out.datum_label = d->label;
    out.note.lines = d->texts;
    out.text_entries = d->text_entries;
    const double *m = out.matrix;
    double at[2];
    in_plane(m, d->origin, at);
    std::vector<AnnRun> lines, texts, arrows;
    if (!d->line_components.empty()) {
        AnnRun run;
        run.type = UF_DRF_ANN_LINES;
        run.form = obj->type == DIMENSION_TYPE ? UF_DRF_FORM_DIMENSION : UF_DRF_FORM_ADDED;
        for (const nx_open::pmi_line_component &c : d->line_components) {
            double s[2], e[2];
            in_plane(m, c.start, s);
            in_plane(m, c.end, e);
            run.values.insert(run.values.end(), {s[0], s[1], e[0], e[1]});
        }
        lines.push_back(run);
    }
    for (const nx_open::pmi_leader &l : d->leaders)
        add_leader(l, m, at, out.prefs, lines, arrows);
    // Arrow components (a dimension line's heads) as the leaders' arrows
    // are drawn: the preferences' arrow type, the tip in the plane.
    for (const nx_open::pmi_arrow_component &a : d->arrow_components) {
        AnnRun arrow;
        arrow.type = UF_DRF_ANN_ARROW;
        const int type = out.prefs.ints[29];  // MPI[30] "Arrowhead 1 Type"
        arrow.form = type >= 1 && type <= 7 ? type : 1;
        in_plane(m, a.origin, arrow.origin);
        arrow.extra = a.angle;
        arrows.push_back(arrow);
    }
    if (!d->texts.empty()) {
        AnnRun run;
        run.type = UF_DRF_ANN_TEXT;
        run.form = obj->type == DIMENSION_TYPE ? UF_DRF_TEXT_FORM_VALUE : 1;
        run.origin[0] = at[0], run.origin[1] = at[1];
        run.extra = out.prefs.reals[3];  // MPR[4] text angle, degrees
        run.count = (int)d->texts.size();
        texts.push_back(run);
    }
    for (auto *list : {&lines, &texts, &arrows})
        for (AnnRun &r : *list)
            out.note.runs.push_back(std::move(r));
    out.value = d->value;
    for (const nx_open::pmi_associativity &a : d->associativities) {
        const Object *o = find_object(a.object);
        if (o == nullptr || !o->alive)
            continue;
        PmiDrafting::Assoc item;
        item.object = a.object, item.view = a.pick_view;
        for (int i = 0; i < 3; i++)
            item.point[i] = a.pick_point[i];
        out.assocs.push_back(item);
        if (out.num_objects == 2)
            continue;
        out.objects[out.num_objects] = a.object;
        out.views[out.num_objects++] = a.pick_view;
    }
    return true;
}

int pmi_set_prefs(const Object *obj, const DraftPrefs &prefs)
{
    if (drafting_data(obj) == nullptr)
        return -1;
    obj->part->pmi->prefs[obj->index] = prefs;
    return 0;
}

int pmi_matrix_object(Object *obj, Object **matrix)
{
    const nx_open::pmi_annotation_data *d = drafting_data(obj);
    if (d == nullptr)
        return gdt_instance_matrix_object(obj, matrix);
    // An undo may have taken away a matrix made since its mark.
    if (obj->matrix == nullptr || !obj->matrix->alive) {
        Shape shape;
        shape.type = UF_matrix_type;
        shape.nd = 9;
        plane_matrix(d->plane, shape.d);
        Object *m = create_object(obj->part, shape);
        if (m == nullptr)
            return NX_ERR_NO_MEMORY;
        obj->part->next_pid--;
        m->pid = 0;  // session only, as the annotation itself
        set_matrix(obj, m);
    }
    // A matrix may be shared with arcs and conics a view shows.
    note_view_input_change();
    double *values = own_values(obj->matrix);
    if (values == nullptr)
        return NX_ERR_NO_MEMORY;
    plane_matrix(d->plane, values);
    *matrix = obj->matrix;
    return 0;
}

int pmi_edit_matrix(Object *obj, Object *matrix)
{
    auto *d = const_cast<nx_open::pmi_annotation_data *>(drafting_data(obj));
    if (d == nullptr)
        return -1;
    for (int i = 0; i < 6; i++)
        d->plane[3 + i] = matrix->d[i];
    set_matrix(obj, matrix);
    part_changed(obj->part);
    return 0;
}

}  // namespace nx
