// The annotation runs of drafting objects and dimensions: what each one is
// drawn with (lines, arcs, texts and arrows in its plane), made from what
// the object holds and its preferences, and the enquiries that walk them.
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_pmi_drafting.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_drafting/nx_drf_dims.h"
#include "platform/nx_drafting/nx_tabnot.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstring>

using namespace nx;

namespace {

// Preference entries as the preference listing numbers them, from 1.
int mpi(const DraftPrefs &p, int n)
{
    return p.ints[n - 1];
}
double mpr(const DraftPrefs &p, int n)
{
    return p.reals[n - 1];
}

AnnRun line_run(int form, std::vector<double> values)
{
    AnnRun r;
    r.type = UF_DRF_ANN_LINES;
    r.form = form;
    r.values = std::move(values);
    return r;
}

AnnRun arc_run(int form, double cx, double cy, double radius, std::vector<double> angles)
{
    AnnRun r;
    r.type = UF_DRF_ANN_ARCS;
    r.form = form;
    r.origin[0] = cx, r.origin[1] = cy;
    r.extra = radius;
    r.values = std::move(angles);
    return r;
}

AnnRun arrow_run(int form, double x, double y, double angle)
{
    AnnRun r;
    r.type = UF_DRF_ANN_ARROW;
    r.form = form;
    r.origin[0] = x, r.origin[1] = y;
    r.extra = angle;
    return r;
}

// A leader from its point to `to`, with the arrowhead of the preferences
// at the point, aimed at it.
void add_leader(const double from[2], const double to[2], const DraftPrefs &prefs, std::vector<AnnRun> &lines,
                std::vector<AnnRun> &arrows)
{
    lines.push_back(line_run(UF_DRF_FORM_LEADER, {from[0], from[1], to[0], to[1]}));
    double angle = std::atan2(from[1] - to[1], from[0] - to[0]);
    int type = mpi(prefs, 30);  // "Arrowhead 1 Type"
    arrows.push_back(arrow_run(type >= 1 && type <= 7 ? type : 1, from[0], from[1], angle));
}

// The balloon of an ID symbol of `size` about c: circles (types 1 and 2) and
// squares (3 and 4), the divided kinds with their line across; other
// outlines are not drawn by the stand-in.
void add_symbol_outline(int type, double size, const double c[2], std::vector<AnnRun> &lines, std::vector<AnnRun> &arcs)
{
    double h = size / 2;
    if (type == 1 || type == 2)
        arcs.push_back(arc_run(UF_DRF_FORM_ADDED, c[0], c[1], h, {0.0, QX_TWO_PI}));
    if (type == 3 || type == 4)
        lines.push_back(line_run(UF_DRF_FORM_ADDED,
                                 {c[0] - h, c[1] - h, c[0] + h, c[1] - h, c[0] + h, c[1] - h, c[0] + h, c[1] + h,
                                  c[0] + h, c[1] + h, c[0] - h, c[1] + h, c[0] - h, c[1] + h, c[0] - h, c[1] - h}));
    if (type == 2 || type == 4)
        lines.push_back(line_run(UF_DRF_FORM_ADDED, {c[0] - h, c[1], c[0] + h, c[1]}));
}

// The point where a leader from p meets the outline of an ID symbol of
// `size` about c (its centre for outlines not drawn).
void symbol_rim(int type, double size, const double c[2], const double p[2], double out[2])
{
    double dx = p[0] - c[0], dy = p[1] - c[1];
    double len = std::hypot(dx, dy);
    double reach = 0;
    if (len > 0 && (type == 1 || type == 2))
        reach = size / 2 / len;
    else if (len > 0 && (type == 3 || type == 4))
        reach = size / 2 / std::max(std::fabs(dx), std::fabs(dy));
    if (reach > 1)
        reach = 1;
    out[0] = c[0] + dx * reach;
    out[1] = c[1] + dy * reach;
}

// The note of a drafting object with its preferences, or the drafting
// view of a PMI annotation, made into `pmi`.
const Note *note_and_prefs(tag_t tag, PmiDrafting &pmi, const DraftPrefs **prefs, int *status)
{
    Object *o;
    *status = live_object(tag, &o);
    if (*status != 0)
        return nullptr;
    Note *n = note_of(o);
    if (n != nullptr) {
        *prefs = &o->part->drf->sets[n->prefs];
        return n;
    }
    if (pmi_drafting_view(o, pmi)) {
        *prefs = &pmi.prefs;
        return &pmi.note;
    }
    *status = NX_ERR_WRONG_TYPE;
    return nullptr;
}

const std::vector<AnnRun> *runs_of(tag_t tag, PmiDrafting &pmi, int *status)
{
    const DraftPrefs *prefs;
    const Note *n = note_and_prefs(tag, pmi, &prefs, status);
    return n != nullptr ? &n->runs : nullptr;
}

// The run that ann_data names (its tag, data type and run index), checked,
// with its object's note and preferences; `pmi` holds a PMI annotation's.
int run_at(const int ann_data[10], int type, PmiDrafting &pmi, const AnnRun **run, const Note **note = nullptr,
           const DraftPrefs **prefs = nullptr)
{
    int status = 0;
    const DraftPrefs *own = nullptr;
    const Note *n = note_and_prefs((tag_t)ann_data[0], pmi, &own, &status);
    if (n == nullptr)
        return status;
    const std::vector<AnnRun> *runs = &n->runs;
    if (note != nullptr)
        *note = n;
    if (prefs != nullptr)
        *prefs = own;
    if (ann_data[1] != type || ann_data[2] < 0 || (size_t)ann_data[2] >= runs->size() ||
        (*runs)[(size_t)ann_data[2]].type != type)
        return NX_ERR_BAD_ARGUMENT;
    *run = &(*runs)[(size_t)ann_data[2]];
    return 0;
}

int segments_of(const AnnRun &r)
{
    switch (r.type) {
    case UF_DRF_ANN_LINES:
        return (int)(r.values.size() / 4);
    case UF_DRF_ANN_ARCS:
        return (int)(r.values.size() / 2);
    case UF_DRF_ANN_TEXT:
        return r.count;
    default:
        return 1;
    }
}

// Characters of a line outside its markup ("<...>"); a UTF-8 character
// counts once.
int visible_chars(const std::string &line)
{
    int n = 0;
    bool inside = false;
    for (unsigned char c : line) {
        if (c == '<')
            inside = true;
        else if (c == '>' && inside)
            inside = false;
        else if (!inside && (c & 0xC0) != 0x80)
            n++;
    }
    return n;
}

}  // namespace

int nx::build_runs(const Object *o, Note &n)
{
    if (n.dim)
        return build_dim_runs(o, n);
    const DraftPrefs &prefs = o->part->drf->sets[n.prefs];
    // The object's origin in its plane: every part given relative to the
    // origin (assorted parts, hatch boundaries) is moved by it.
    const double *m = o->matrix->d;
    double at[2] = {m[0] * o->d[0] + m[1] * o->d[1] + m[2] * o->d[2], m[3] * o->d[0] + m[4] * o->d[1] + m[5] * o->d[2]};
    std::vector<AnnRun> lines, arcs, texts, arrows;
    if (n.hatch) {
        std::vector<double> hatch;
        int status = hatch_lines(n, prefs, hatch);
        if (status != 0)
            return status;
        for (size_t i = 0; i < hatch.size(); i += 2)
            hatch[i] += at[0], hatch[i + 1] += at[1];
        if (!hatch.empty())
            lines.push_back(line_run(UF_DRF_FORM_HATCH, std::move(hatch)));
    } else if (n.assorted) {
        size_t s = 0;
        for (int count : n.polylines) {
            std::vector<double> v(n.segments.begin() + (long)s, n.segments.begin() + (long)(s + 4 * (size_t)count));
            for (size_t i = 0; i < v.size(); i += 2)
                v[i] += at[0], v[i + 1] += at[1];
            lines.push_back(line_run(UF_DRF_FORM_DIMENSION, std::move(v)));
            s += 4 * (size_t)count;
        }
        for (size_t i = 0; i + 5 <= n.arcs.size(); i += 5)
            arcs.push_back(arc_run(UF_DRF_FORM_DIMENSION, n.arcs[i] + at[0], n.arcs[i + 1] + at[1], n.arcs[i + 2],
                                   {n.arcs[i + 3], n.arcs[i + 4]}));
        for (size_t i = 0; i < n.lines.size(); i++) {
            AnnRun t;
            t.type = UF_DRF_ANN_TEXT;
            t.form = 1;
            t.origin[0] = n.text_pos[2 * i] + at[0], t.origin[1] = n.text_pos[2 * i + 1] + at[1];
            t.extra = mpr(prefs, 4);
            t.first = (int)i, t.count = 1;
            texts.push_back(t);
        }
        for (size_t i = 0; i < n.arrow_types.size(); i++)
            arrows.push_back(
                arrow_run(n.arrow_types[i], n.arrows[3 * i] + at[0], n.arrows[3 * i + 1] + at[1], n.arrows[3 * i + 2]));
    } else {
        if (!n.lines.empty()) {
            AnnRun t;
            t.type = UF_DRF_ANN_TEXT;
            t.form = 1;
            t.origin[0] = at[0], t.origin[1] = at[1];
            t.extra = mpr(prefs, 4);  // "Text Angle (Degrees)"
            t.count = (int)n.lines.size();
            texts.push_back(t);
        }
        double lead[2] = {m[0] * n.leader[0] + m[1] * n.leader[1] + m[2] * n.leader[2],
                          m[3] * n.leader[0] + m[4] * n.leader[1] + m[5] * n.leader[2]};
        if (n.symbol_type != 0) {
            double size = mpr(prefs, 11);  // "ID Symbol Size"
            add_symbol_outline(n.symbol_type, size, at, lines, arcs);
            if (n.leader_mode == 2) {
                double rim[2];
                symbol_rim(n.symbol_type, size, at, lead, rim);
                add_leader(lead, rim, prefs, lines, arrows);
            }
        } else if (n.leader_attach != 0 && o->subtype == LABEL_SUBTYPE) {
            add_leader(lead, at, prefs, lines, arrows);
        }
    }
    n.runs.clear();
    for (auto *list : {&lines, &arcs, &texts, &arrows})
        for (AnnRun &r : *list)
            n.runs.push_back(std::move(r));
    return 0;
}

extern "C" int UF_DRF_ask_ann_data(tag_t *annotation, const int search_mask[4], int *cycle_flag, int ann_data[10],
                                   int *ann_data_type, int *ann_data_form, int *num_segments, double ann_origin[2],
                                   double *radius_angle)
{
    NX_ENTER_INIT("UF_DRF_ask_ann_data");
    if (annotation == nullptr || search_mask == nullptr || cycle_flag == nullptr || ann_data == nullptr ||
        ann_data_type == nullptr || ann_data_form == nullptr || num_segments == nullptr || ann_origin == nullptr ||
        radius_angle == nullptr || *cycle_flag < 0)
        return NX_ERR_BAD_ARGUMENT;
    int status = 0;
    if (*cycle_flag == 0)  // a dimension follows its objects from the walk's start
        refresh_dim(*annotation);
    PmiDrafting pmi;
    const std::vector<AnnRun> *runs = runs_of(*annotation, pmi, &status);
    if (runs == nullptr && tabnot_of(find_object(*annotation)) != nullptr) {
        // A tabular note keeps no runs of its own: its walk ends at once.
        *cycle_flag = 0;
        return 0;
    }
    if (runs == nullptr)
        return status;
    // The counter is the place of the last run answered, from 1; the next
    // run of a kind the mask selects is answered, and 0 ends the walk.
    for (size_t i = (size_t)*cycle_flag; i < runs->size(); i++) {
        const AnnRun &r = (*runs)[i];
        if (r.type < 1 || r.type > 4 || search_mask[r.type - 1] == 0)
            continue;
        std::memset(ann_data, 0, 10 * sizeof(int));
        ann_data[0] = (int)*annotation;
        ann_data[1] = r.type;
        ann_data[2] = (int)i;
        ann_data[3] = segments_of(r);
        *ann_data_type = r.type;
        *ann_data_form = r.form;
        *num_segments = segments_of(r);
        ann_origin[0] = r.origin[0];
        ann_origin[1] = r.origin[1];
        *radius_angle = r.extra;
        *cycle_flag = (int)i + 1;
        return 0;
    }
    *cycle_flag = 0;
    return 0;
}

extern "C" int uc5574(int segment, const int ann_data[10], char text[UF_DRF_NOTE_ROW_BUFSIZE], int *length)
{
    NX_ENTER_INIT("uc5574");
    if (ann_data == nullptr || text == nullptr || length == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    const AnnRun *r = nullptr;
    const Note *note = nullptr;
    PmiDrafting pmi;
    int status = run_at(ann_data, UF_DRF_ANN_TEXT, pmi, &r, &note);
    if (status != 0)
        return status;
    if (segment < 1 || segment > r->count)
        return NX_ERR_BAD_ARGUMENT;
    const std::string &line = note->lines[(size_t)(r->first + segment - 1)];
    copy_text(text, UF_DRF_NOTE_ROW_BUFSIZE, line);
    *length = 64 * visible_chars(line);
    return 0;
}

extern "C" int UF_DRF_ask_text_data(int segment, const int ann_data[10], char **text, int *size, int *length)
{
    NX_ENTER_INIT("UF_DRF_ask_text_data");
    if (ann_data == nullptr || text == nullptr || size == nullptr || length == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *text = nullptr;
    const AnnRun *r = nullptr;
    const Note *note = nullptr;
    PmiDrafting pmi;
    int status = run_at(ann_data, UF_DRF_ANN_TEXT, pmi, &r, &note);
    if (status != 0)
        return status;
    if (segment < 1 || segment > r->count)
        return NX_ERR_BAD_ARGUMENT;
    const std::string &line = note->lines[(size_t)(r->first + segment - 1)];
    *text = dup_text(line);
    if (*text == nullptr)
        return NX_ERR_NO_MEMORY;
    *size = (int)line.size();
    *length = 64 * visible_chars(line);
    return 0;
}

extern "C" int UF_DRF_ask_arrow_data(const int ann_data[10], UF_DRF_arrow_info_t *arrow)
{
    NX_ENTER_INIT("UF_DRF_ask_arrow_data");
    if (ann_data == nullptr || arrow == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    const AnnRun *r = nullptr;
    PmiDrafting pmi;
    const DraftPrefs *own = nullptr;
    int status = run_at(ann_data, UF_DRF_ANN_ARROW, pmi, &r, nullptr, &own);
    if (status != 0)
        return status;
    const DraftPrefs &prefs = *own;
    arrow->type = r->form;
    arrow->filled = r->form == 1 || r->form == 4;
    arrow->origin[0] = r->origin[0], arrow->origin[1] = r->origin[1];
    arrow->angle = r->extra;
    arrow->included_angle = mpr(prefs, 28) * QX_PI / 180;  // "Arrowhead Included Angle"
    arrow->length = mpr(prefs, 6);                         // "Arrow Size"
    arrow->height = 2 * arrow->length * std::tan(arrow->included_angle / 2);
    return 0;
}

extern "C" int UF_DRF_ask_ann_line_seg_ends(int *line_segment, int ann_data[10], double line_endpoints[4])
{
    NX_ENTER_INIT("UF_DRF_ask_ann_line_seg_ends");
    if (line_segment == nullptr || ann_data == nullptr || line_endpoints == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    const AnnRun *r = nullptr;
    PmiDrafting pmi;
    int status = run_at(ann_data, UF_DRF_ANN_LINES, pmi, &r);
    if (status != 0)
        return status;
    if (*line_segment < 1 || *line_segment > segments_of(*r))
        return NX_ERR_BAD_ARGUMENT;
    std::memcpy(line_endpoints, r->values.data() + 4 * (size_t)(*line_segment - 1), 4 * sizeof(double));
    return 0;
}

extern "C" int UF_DRF_ask_ann_arc_seg_angles(int *arc_segment, int *ann_data, double arc_angles[2])
{
    NX_ENTER_INIT("UF_DRF_ask_ann_arc_seg_angles");
    if (arc_segment == nullptr || ann_data == nullptr || arc_angles == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    const AnnRun *r = nullptr;
    PmiDrafting pmi;
    int status = run_at(ann_data, UF_DRF_ANN_ARCS, pmi, &r);
    if (status != 0)
        return status;
    if (*arc_segment < 1 || *arc_segment > segments_of(*r))
        return NX_ERR_BAD_ARGUMENT;
    std::memcpy(arc_angles, r->values.data() + 2 * (size_t)(*arc_segment - 1), 2 * sizeof(double));
    return 0;
}
