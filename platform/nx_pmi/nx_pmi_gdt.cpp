// The GD&T calls of the PMI readers, over the records the part's true GD&T
// keeps (nx_gdt_data.h): a feature's frames and size tolerance, a datum's label,
// members and targets, each target's parameters, and display instances
// with the GD&T symbols and frame curves made with them.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_gdt.h"
#include "platform/nx_drafting/nx_pmi_drafting.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_pmi/nx_pmi_model.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// A live GD&T object (type 251) of the subtype (-1 any).
int gdt_of_tag(tag_t tag, int subtype, Object **o)
{
    int status = live_object(tag, o);
    if (status != 0)
        return status;
    if ((*o)->type != UF_gdt_type || (subtype >= 0 && (*o)->subtype != subtype) || (*o)->part->gdt == nullptr)
        return NX_ERR_WRONG_TYPE;
    return 0;
}

int feature_of_tag(tag_t tag, Object **o, GdtFeature **f)
{
    int status = gdt_of_tag(tag, UF_gdt_tolerance_feature_subtype, o);
    if (status == 0)
        *f = &(*o)->part->gdt->features[(*o)->index];
    return status;
}

int live_tags(Part *p, const std::vector<uint32_t> &slots, int *n, tag_t **tags)
{
    return tags_of(live_members(p, slots), tags, n);
}

// The live tolerances of a feature of the subtype, in creation order.
std::vector<uint32_t> tolerances_of(Part *p, const GdtFeature &f, int subtype)
{
    std::vector<uint32_t> out;
    for (uint32_t s : f.tolerances) {
        Object *t = object_at(p, s);
        if (t->alive && t->subtype == subtype)
            out.push_back(s);
    }
    return out;
}

// The live display instances of a GD&T object: of a frame or size
// tolerance, those of its feature.
std::vector<Object *> instances_of(Object *o)
{
    GdtPart &g = *o->part->gdt;
    uint32_t shown = o->index;
    if (g.fcfs.count(shown))
        shown = g.fcfs[shown].feature;
    else if (g.sizes.count(shown))
        shown = g.sizes[shown].feature;
    std::vector<Object *> out;
    for (auto &i : g.instances) {
        Object *io = object_at(o->part, i.first);
        if (io->alive && i.second.object == shown)
            out.push_back(io);
    }
    return out;
}

// ---- The texts of display instances ----------------------------------------

std::string number_text(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

// A datum reference as a frame shows it: its label (a multiple datum's
// is its name, "A-B") and its first material modifier.
std::string datum_text(const Part *p, const GdtRef &ref)
{
    const GdtPart &g = *p->gdt;
    auto f = g.features.find(ref.datum);
    std::string text = f != g.features.end() ? f->second.label : std::string();
    static const char *const modifiers[] = {"<M>", "<L>", "<S>"};
    if (!ref.modifiers.empty() && ref.modifiers[0] >= 0 && ref.modifiers[0] <= 2)
        text += modifiers[ref.modifiers[0]];
    return text;
}

// One frame row: "<&70><+>" the characteristic's symbol, the zone (its
// shape, value and material modifier) and a cell per datum reference. The
// symbol is NX's control <&n>, n the characteristic plus one, but total
// runout (13) is <&15>: <&14> is another symbol.
std::string row_text(const Part *p, int characteristic, const GdtRow &row)
{
    const int symbol = characteristic == 13 ? 15 : characteristic + 1;
    std::string text = "<&70><+><&" + std::to_string(symbol) + "><+>";
    if (row.zone_shape == 1)
        text += "<O>";
    else if (row.zone_shape == 2)
        text += "<S><O>";
    text += number_text(row.value);
    static const char *const modifiers[] = {"<M>", "<L>", "<S>"};
    if (row.material_modifier >= 0 && row.material_modifier <= 2)
        text += modifiers[row.material_modifier];
    for (const GdtRef &ref : row.refs)
        if (ref.present)
            text += "<+>" + datum_text(p, ref);
    return text + "<+><&90>";
}

std::string size_text(const GdtSize &s)
{
    std::string text = s.size_type == 3 ? "<O>" : (s.size_type == 2 ? "R" : "");
    return text + number_text(s.nominal) + " +" + number_text(s.upper) + "/" + number_text(s.lower);
}

// The text objects an instance shows, each as its lines.
std::vector<std::vector<std::string>> instance_texts(const Part *p, uint32_t object, int subtype)
{
    const GdtPart &g = *p->gdt;
    std::vector<std::vector<std::string>> texts;
    if (subtype >= 2) {
        const GdtTarget &t = g.targets.at(object);
        auto d = g.features.find(t.datum);
        std::string name = (d != g.features.end() ? d->second.label : std::string()) + std::to_string(t.number);
        std::vector<std::string> lines;
        if (t.code == UF_GDT_RECT_TARGET_RECORD)
            lines.push_back(number_text(t.values[0]) + "X" + number_text(t.values[1]));
        else if (t.code == UF_GDT_DIA_TARGET_RECORD)
            lines.push_back("<O>" + number_text(t.values[0]));
        else if (t.code == UF_GDT_CYL_TARGET_RECORD)
            lines.push_back("<O>" + number_text(t.values[0]) + "X" + number_text(t.values[1]));
        lines.push_back(name);
        texts.push_back(lines);
        return texts;
    }
    const GdtFeature &f = g.features.at(object);
    if (subtype == 1) {
        texts.push_back({"<&70><+>" + f.label + "<+><&90>"});
        return texts;
    }
    for (uint32_t s : f.tolerances) {
        const Object *t = object_at(p, s);
        if (!t->alive)
            continue;
        if (t->subtype == UF_gdt_size_tolerance_subtype) {
            texts.push_back({size_text(g.sizes.at(s).size)});
            continue;
        }
        // A text object per row, as NX shows a frame of several rows; the
        // appended text goes with the first row above or the last below.
        const GdtFcf &fcf = g.fcfs.at(s);
        const size_t first = texts.size();
        for (const GdtRow &row : fcf.rows)
            texts.push_back({row_text(p, fcf.characteristic, row)});
        if (texts.size() == first)
            texts.push_back({});
        if (fcf.text_location == 0)
            texts[first].insert(texts[first].begin(), fcf.text.begin(), fcf.text.end());
        else if (fcf.text_location == 1)
            texts.back().insert(texts.back().end(), fcf.text.begin(), fcf.text.end());
    }
    return texts;
}

// A point in the WCS's coordinates.
void to_wcs(const Part *p, const double absolute[3], double out[3])
{
    const double *o = p->wcs->d;
    const double *m = p->wcs->matrix->d;  // rows X, Y, Z
    for (int i = 0; i < 3; i++)
        out[i] =
            m[3 * i] * (absolute[0] - o[0]) + m[3 * i + 1] * (absolute[1] - o[1]) + m[3 * i + 2] * (absolute[2] - o[2]);
}

int add_line(Part *p, const double a[3], const double b[3], std::vector<uint32_t> *curves)
{
    Shape shape;
    shape.type = UF_line_type;
    for (int k = 0; k < 3; k++) {
        shape.d[k] = a[k];
        shape.d[3 + k] = b[k];
    }
    shape.nd = 6;
    tag_t t = NULL_TAG;
    int status = create_checked(p, shape, &t);
    if (status == 0)
        curves->push_back(find_object(t)->index);
    return status;
}

int add_circle(Part *p, const double centre[3], double radius, std::vector<uint32_t> *curves)
{
    Shape shape;
    shape.type = UF_circle_type;
    shape.matrix = p->wcs->matrix;
    const double d[] = {0, QX_TWO_PI, centre[0], centre[1], centre[2], radius};
    for (int k = 0; k < 6; k++)
        shape.d[k] = d[k];
    shape.nd = 6;
    tag_t t = NULL_TAG;
    int status = create_checked(p, shape, &t);
    if (status == 0)
        curves->push_back(find_object(t)->index);
    return status;
}

// An area target's cross-hatching, as NX hatches the area of a target's
// symbol: a crosshatch (25/6) inside the frame circle about the absolute
// centre, in the WCS XY plane through it, with the part's crosshatch
// preferences of the time (distance MPR[13], angle MPR[12], colour MPI[68],
// density MPI[69]), which stay its own.
int add_hatch(Part *p, const double centre[3], double radius, std::vector<uint32_t> *hatches)
{
    DraftPrefs prefs = part_prefs(p);
    double at[3];
    to_wcs(p, centre, at);
    tag_t hatch = NULL_TAG;
    int status = make_note(p, at, {}, {}, &prefs, &hatch, CROSSHATCH_SUBTYPE);
    if (status != 0)
        return status;
    Object *o = find_object(hatch);
    hatches->push_back(o->index);
    Note *n = note_of(o);
    n->hatch = true;
    n->hatch_bounds = {1};
    n->hatch_kinds = {2};  // one full circle about the origin
    n->hatch_curves = {0, 0, radius, 0, QX_TWO_PI};
    int colour = prefs.ints[67];
    if (colour >= 1 && colour < NUM_COLORS)
        o->color = (int16_t)colour;
    int density = prefs.ints[68];
    o->width = density == 2 ? UF_OBJ_WIDTH_THICK : density == 3 ? UF_OBJ_WIDTH_THIN : UF_OBJ_WIDTH_NORMAL;
    return build_runs(o, *n);
}

// The frame about a text object of its box (upper left corner, length
// along the WCS X axis, height down its Y axis): the box's four edges, or
// for a target a circle through the box's corners with, for an area, its
// horizontal diameter and the hatching inside the circle.
int add_frame(Part *p, const double ul[3], double length, double height, int subtype, std::vector<uint32_t> *curves,
              std::vector<uint32_t> *hatches)
{
    const double *m = p->wcs->matrix->d;
    double c[4][3];
    for (int k = 0; k < 3; k++) {
        c[0][k] = ul[k];
        c[1][k] = ul[k] + length * m[k];
        c[2][k] = c[1][k] - height * m[3 + k];
        c[3][k] = ul[k] - height * m[3 + k];
    }
    if (subtype < 2) {
        int status = 0;
        for (int e = 0; e < 4 && status == 0; e++)
            status = add_line(p, c[e], c[(e + 1) % 4], curves);
        return status;
    }
    double centre[3], a[3], b[3];
    const double radius = 0.5 * std::sqrt(length * length + height * height);
    for (int k = 0; k < 3; k++) {
        centre[k] = 0.5 * (c[0][k] + c[2][k]);
        a[k] = centre[k] - radius * m[k];
        b[k] = centre[k] + radius * m[k];
    }
    int status = add_circle(p, centre, radius, curves);
    if (status == 0 && subtype != 2 && subtype != 3)
        status = add_line(p, a, b, curves);
    if (status == 0 && subtype != 2 && subtype != 3)
        status = add_hatch(p, centre, radius, hatches);
    return status;
}

// Makes the instance's GD&T symbols, one under the other from the origin
// down the WCS Y axis, and their frames; what was made is listed even when
// a later step fails.
int make_instance_graphics(Part *p, GdtInstance &i, int subtype)
{
    double at[3];
    to_wcs(p, i.origin, at);
    for (const std::vector<std::string> &lines : instance_texts(p, i.object, subtype)) {
        tag_t symbol = NULL_TAG;
        int status = make_note(p, at, lines, {}, nullptr, &symbol, GDT_SYMBOL_SUBTYPE);
        if (status != 0)
            return status;
        Object *so = find_object(symbol);
        i.texts.push_back(so->index);
        Note *n = note_of(so);
        n->leader_attach = 2;
        for (int k = 0; k < 3; k++)
            n->leader[k] = i.attach_point[k];
        if ((status = build_runs(so, *n)) != 0)
            return status;
        double ul[3], length = 0, height = 0;
        if ((status = UF_DRF_ask_annotation_text_box(symbol, ul, &length, &height)) != 0 ||
            (status = add_frame(p, ul, length, height, subtype, &i.curves, &i.hatches)) != 0)
            return status;
        // The next text stands under this one, a quarter of its height off.
        at[1] -= 1.25 * height;
    }
    return 0;
}

}  // namespace

extern "C" int UF_GDT_create_instance(int instance_type, tag_t object, tag_t view, tag_t attach, const double origin[3],
                                      const double attach_point[3], tag_t *instance)
{
    NX_ENTER_INIT("UF_GDT_create_instance");
    if (instance == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *instance = NULL_TAG;
    Object *o, *v, *a;
    int status = live_object(object, &o);
    if (status == 0)
        status = typed_object(view, UF_view_type, &v);
    if (status == 0)
        status = live_object(attach, &a);
    if (status != 0)
        return status;
    if (o->type != UF_gdt_type || o->part->gdt == nullptr ||
        (o->subtype != UF_gdt_tolerance_feature_subtype && o->subtype != UF_gdt_datum_target_subtype))
        return NX_ERR_WRONG_TYPE;
    if (a->type != UF_solid_type || (a->subtype != FACE_SUBTYPE && a->subtype != EDGE_SUBTYPE))
        return NX_ERR_WRONG_TYPE;
    if (v->part != o->part || a->part != o->part || instance_type < 1 || instance_type > 8 || origin == nullptr ||
        attach_point == nullptr || !finite_values(origin, 3) || !finite_values(attach_point, 3))
        return NX_ERR_BAD_ARGUMENT;
    Part *p = o->part;
    GdtInstance i;
    i.type = instance_type;
    i.object = o->index;
    i.view = v->index;
    i.attach = a->index;
    for (int k = 0; k < 3; k++) {
        i.origin[k] = origin[k];
        i.attach_point[k] = attach_point[k];
    }
    const int subtype = gdt_instance_subtype(p, o->index, instance_type);
    status = make_instance_graphics(p, i, subtype);
    Object *io = status == 0 ? new_gdt_object(p, UF_tol_feature_instance_type, subtype) : nullptr;
    if (io == nullptr) {
        // Nothing of a refused instance stays.
        for (const std::vector<uint32_t> *made : {&i.texts, &i.curves, &i.hatches})
            for (Object *m : live_members(p, *made))
                delete_object(m);
        return status != 0 ? status : NX_ERR_NO_MEMORY;
    }
    // The instance is a PMI of the part with a sequence number of its own.
    i.sequence = take_pmi_sequence(p);
    GdtPart &g = gdt_of(p);
    for (uint32_t t : i.texts)
        g.text_instances[t] = io->index;
    g.instances[io->index] = std::move(i);
    part_changed(p);
    *instance = io->tag;
    return 0;
}

int nx::gdt_instance_matrix_object(Object *obj, Object **matrix)
{
    if (obj->type != UF_tol_feature_instance_type || obj->part->gdt == nullptr)
        return -1;
    auto i = obj->part->gdt->instances.find(obj->index);
    if (i == obj->part->gdt->instances.end())
        return -1;
    const Object *symbol = nullptr;
    for (const Object *t : live_members(obj->part, i->second.texts))
        if (symbol == nullptr && t->matrix != nullptr)
            symbol = t;
    if (symbol == nullptr)
        return -1;
    // Made on first use, session only as the instance itself; an undo may
    // have taken away one made since its mark.
    if (obj->matrix == nullptr || !obj->matrix->alive) {
        Shape shape;
        shape.type = UF_matrix_type;
        shape.nd = 9;
        std::memcpy(shape.d, symbol->matrix->d, 9 * sizeof(double));
        Object *m = create_object(obj->part, shape);
        if (m == nullptr)
            return NX_ERR_NO_MEMORY;
        obj->part->next_pid--;
        m->pid = 0;
        set_matrix(obj, m);
    }
    // A matrix may be shared with arcs and conics a view shows.
    note_view_input_change();
    double *values = own_values(obj->matrix);
    if (values == nullptr)
        return NX_ERR_NO_MEMORY;
    std::memcpy(values, symbol->matrix->d, 9 * sizeof(double));
    *matrix = obj->matrix;
    return 0;
}

extern "C" int UF_GDT_ask_tags(tag_t object, tag_t **curves, int *num_curves, tag_t **texts, int *num_texts)
{
    NX_ENTER_INIT("UF_GDT_ask_tags");
    if (curves == nullptr || num_curves == nullptr || texts == nullptr || num_texts == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *curves = *texts = nullptr;
    *num_curves = *num_texts = 0;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    std::vector<Object *> instances;
    if (o->type == UF_tol_feature_instance_type && o->part->gdt != nullptr) {
        instances.push_back(o);
    } else if ((status = gdt_of_tag(object, -1, &o)) == 0) {
        // A frame or size tolerance is shown by its feature's tolerance
        // instances only: a datum feature symbol of the same feature shows
        // the datum, not the frame, and its text is none of the frame's.
        const GdtPart &g = *o->part->gdt;
        const bool tolerance = g.fcfs.count(o->index) || g.sizes.count(o->index);
        for (Object *io : instances_of(o))
            if (!tolerance || io->subtype == 0)
                instances.push_back(io);
    } else {
        return status;
    }
    std::vector<uint32_t> c, t;
    for (Object *io : instances) {
        const GdtInstance &i = o->part->gdt->instances[io->index];
        c.insert(c.end(), i.curves.begin(), i.curves.end());
        // An area's cross-hatching is one of its texts, as NX lists it.
        t.insert(t.end(), i.texts.begin(), i.texts.end());
        t.insert(t.end(), i.hatches.begin(), i.hatches.end());
    }
    if ((status = live_tags(o->part, c, num_curves, curves)) != 0)
        return status;
    if ((status = live_tags(o->part, t, num_texts, texts)) != 0) {
        UF_free(*curves);
        *curves = nullptr;
        *num_curves = 0;
    }
    return status;
}

extern "C" int UF_GDT_ask_tol_feat_instance(tag_t object, int *num_instances, tag_t **instances)
{
    NX_ENTER_INIT("UF_GDT_ask_tol_feat_instance");
    if (num_instances == nullptr || instances == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_instances = 0;
    *instances = nullptr;
    Object *o;
    int status = gdt_of_tag(object, -1, &o);
    if (status != 0)
        return status;
    return tags_of(instances_of(o), instances, num_instances);
}

extern "C" int UF_GDT_ask_fcf_tags(tag_t feature, int *num_fcfs, tag_t **fcfs)
{
    NX_ENTER_INIT("UF_GDT_ask_fcf_tags");
    if (num_fcfs == nullptr || fcfs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_fcfs = 0;
    *fcfs = nullptr;
    Object *o;
    GdtFeature *f;
    int status = feature_of_tag(feature, &o, &f);
    if (status != 0)
        return status;
    return live_tags(o->part, tolerances_of(o->part, *f, UF_gdt_fcf_subtype), num_fcfs, fcfs);
}

namespace {

// The size tolerance a call names: a size tolerance's own tag, or a
// feature's first (NX_ERR_NOT_FOUND when it has none).
int size_of_tag(tag_t object, Object **size)
{
    Object *o;
    int status = gdt_of_tag(object, -1, &o);
    if (status != 0)
        return status;
    if (o->subtype == UF_gdt_size_tolerance_subtype) {
        *size = o;
        return 0;
    }
    if (o->subtype != UF_gdt_tolerance_feature_subtype)
        return NX_ERR_WRONG_TYPE;
    std::vector<uint32_t> sizes =
        tolerances_of(o->part, o->part->gdt->features[o->index], UF_gdt_size_tolerance_subtype);
    if (sizes.empty())
        return NX_ERR_NOT_FOUND;
    *size = object_at(o->part, sizes[0]);
    return 0;
}

}  // namespace

extern "C" int UF_GDT_ask_size_tolerance_tag(tag_t feature, tag_t *size_tag)
{
    NX_ENTER_INIT("UF_GDT_ask_size_tolerance_tag");
    if (size_tag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *size_tag = NULL_TAG;
    Object *o;
    GdtFeature *f;
    int status = feature_of_tag(feature, &o, &f);
    if (status != 0)
        return status;
    std::vector<uint32_t> sizes = tolerances_of(o->part, *f, UF_gdt_size_tolerance_subtype);
    if (!sizes.empty())
        *size_tag = object_at(o->part, sizes[0])->tag;
    return 0;
}

extern "C" int UF_GDT_ask_fcf_parms(tag_t fcf, UF_GDT_fcf_data_t *parms)
{
    NX_ENTER_INIT("UF_GDT_ask_fcf_parms");
    return gdt_ask_fcf(fcf, parms);
}

extern "C" int UF_GDT_ask_size_tolerance_parms(tag_t object, UF_GDT_size_tolerance_t *parms)
{
    NX_ENTER_INIT("UF_GDT_ask_size_tolerance_parms");
    if (parms == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *s;
    int status = size_of_tag(object, &s);
    return status != 0 ? status : gdt_ask_size(s->tag, parms, nullptr);
}

extern "C" int UF_GDT_ask_directed_dimension(tag_t object, UF_GDT_directed_t *directed)
{
    NX_ENTER_INIT("UF_GDT_ask_directed_dimension");
    if (directed == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *directed = UF_GDT_directed_t{};
    Object *s;
    int status = size_of_tag(object, &s);
    if (status != 0)
        return status;
    if (!s->part->gdt->sizes[s->index].directed)
        return NX_ERR_NOT_FOUND;
    UF_GDT_size_tolerance_t size;
    return gdt_ask_size(s->tag, &size, directed);
}

extern "C" int UF_GDT_ask_datum_multiple_parms(tag_t feature, UF_GDT_datum_multiple_t **parms)
{
    NX_ENTER_INIT("UF_GDT_ask_datum_multiple_parms");
    if (parms == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *parms = nullptr;
    Object *o;
    GdtFeature *f;
    int status = feature_of_tag(feature, &o, &f);
    if (status != 0)
        return status;
    if (!f->datum || f->members.empty())
        return NX_ERR_NOT_FOUND;
    std::vector<Object *> members = live_members(o->part, f->members);
    size_t head = (sizeof(UF_GDT_datum_multiple_t) + sizeof(tag_t) - 1) / sizeof(tag_t) * sizeof(tag_t);
    char *block = static_cast<char *>(std::calloc(1, head + members.size() * sizeof(tag_t)));
    if (block == nullptr)
        return NX_ERR_NO_MEMORY;
    auto *r = reinterpret_cast<UF_GDT_datum_multiple_t *>(block);
    r->num_datums = (int)members.size();
    r->datums = members.empty() ? nullptr : reinterpret_cast<tag_t *>(block + head);
    for (size_t k = 0; k < members.size(); k++)
        r->datums[k] = members[k]->tag;
    r->flag = f->multiple_flag;
    *parms = r;
    return 0;
}

extern "C" int UF_GDT_ask_label_of_datum(tag_t feature, char **label)
{
    NX_ENTER_INIT("UF_GDT_ask_label_of_datum");
    if (label == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *label = nullptr;
    Object *o;
    GdtFeature *f;
    int status = feature_of_tag(feature, &o, &f);
    if (status != 0)
        return status;
    if (!f->datum || !f->members.empty())
        return NX_ERR_NOT_FOUND;
    *label = dup_text(f->label);
    return *label != nullptr ? 0 : NX_ERR_NO_MEMORY;
}

extern "C" int UF_GDT_ask_targets_of_datum(tag_t feature, int *num_targets, tag_t **targets)
{
    NX_ENTER_INIT("UF_GDT_ask_targets_of_datum");
    if (num_targets == nullptr || targets == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_targets = 0;
    *targets = nullptr;
    Object *o;
    GdtFeature *f;
    int status = feature_of_tag(feature, &o, &f);
    if (status != 0)
        return status;
    return live_tags(o->part, f->targets, num_targets, targets);
}

namespace {

// The target a GD&T object shows, for the calls that are asked through an
// instance's texts: a target itself, the display instance of one, or the
// crosshatch of an area target's instance (as the readers come to it).
// NX_ERR_WRONG_TYPE for anything else.
int target_of(tag_t tag, Object **target)
{
    Object *o;
    int status = live_object(tag, &o);
    if (status != 0)
        return status;
    const GdtPart *g = o->part->gdt;
    if (g == nullptr)
        return NX_ERR_WRONG_TYPE;
    uint32_t shown = NO_OBJECT;
    if (o->type == UF_gdt_type && o->subtype == UF_gdt_datum_target_subtype) {
        shown = o->index;
    } else if (o->type == UF_tol_feature_instance_type) {
        auto i = g->instances.find(o->index);
        if (i != g->instances.end())
            shown = i->second.object;
    } else if (o->type == DRAFTING_TYPE && o->subtype == CROSSHATCH_SUBTYPE) {
        for (const auto &i : g->instances)
            for (uint32_t h : i.second.hatches)
                if (h == o->index && object_at(o->part, i.first)->alive)
                    shown = i.second.object;
    }
    if (shown == NO_OBJECT || !g->targets.count(shown) || !object_at(o->part, shown)->alive)
        return NX_ERR_WRONG_TYPE;
    *target = object_at(o->part, shown);
    return 0;
}

// A target of the record code, into its record; the record is cleared
// first, so a caller that asks a target of another kind (the circle of a
// rectangular area's hatching) finds no data in it, only the status.
template <typename Record>
int target_parms(tag_t tag, int code, Record *record)
{
    if (record == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(static_cast<void *>(record), 0, sizeof *record);
    Object *o;
    int status = target_of(tag, &o);
    if (status != 0)
        return status;
    if (o->part->gdt->targets[o->index].code != code)
        return NX_ERR_WRONG_TYPE;
    return gdt_ask_target(o->tag, record);
}

}  // namespace

extern "C" int UF_GDT_ask_target_point_parms(tag_t target, UF_GDT_target_point_t *parms)
{
    NX_ENTER_INIT("UF_GDT_ask_target_point_parms");
    return target_parms(target, UF_GDT_POINT_TARGET_RECORD, parms);
}

extern "C" int UF_GDT_ask_target_line_parms(tag_t target, UF_GDT_target_line_t *parms)
{
    NX_ENTER_INIT("UF_GDT_ask_target_line_parms");
    return target_parms(target, UF_GDT_LINE_TARGET_RECORD, parms);
}

extern "C" int UF_GDT_ask_target_dia_parms(tag_t target, UF_GDT_target_dia_area_t *parms)
{
    NX_ENTER_INIT("UF_GDT_ask_target_dia_parms");
    return target_parms(target, UF_GDT_DIA_TARGET_RECORD, parms);
}

extern "C" int UF_GDT_ask_target_rect_parms(tag_t target, UF_GDT_target_rect_area_t *parms)
{
    NX_ENTER_INIT("UF_GDT_ask_target_rect_parms");
    return target_parms(target, UF_GDT_RECT_TARGET_RECORD, parms);
}

extern "C" int UF_GDT_ask_target_cyl_parms(tag_t target, UF_GDT_target_cyl_area_t *parms)
{
    NX_ENTER_INIT("UF_GDT_ask_target_cyl_parms");
    return target_parms(target, UF_GDT_CYL_TARGET_RECORD, parms);
}

extern "C" int UF_GDT_ask_target_area_xhatch(tag_t target, double *distance, double *angle)
{
    NX_ENTER_INIT("UF_GDT_ask_target_area_xhatch");
    if (distance == nullptr || angle == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *distance = *angle = 0;
    Object *o;
    int status = live_object(target, &o);
    if (status != 0)
        return status;
    GdtPart *g = o->part->gdt;
    if (g == nullptr)
        return NX_ERR_WRONG_TYPE;
    // The instances asked about and the target they show: the instance
    // named, the one whose hatching is named (as the readers ask, going
    // through an instance's texts), or those of the target named.
    std::vector<Object *> asked;
    uint32_t shown = NO_OBJECT;
    if (o->type == UF_tol_feature_instance_type && g->instances.count(o->index)) {
        asked.push_back(o);
        shown = g->instances[o->index].object;
    } else if (o->type == DRAFTING_TYPE && o->subtype == CROSSHATCH_SUBTYPE) {
        for (auto &i : g->instances)
            for (uint32_t h : i.second.hatches)
                if (h == o->index && object_at(o->part, i.first)->alive) {
                    asked.push_back(object_at(o->part, i.first));
                    shown = i.second.object;
                }
        if (asked.empty())
            return NX_ERR_WRONG_TYPE;  // a crosshatch of its own
    } else if ((status = gdt_of_tag(target, UF_gdt_datum_target_subtype, &o)) == 0) {
        asked = instances_of(o);
        shown = o->index;
    } else {
        return status;
    }
    auto t = g->targets.find(shown);
    if (t == g->targets.end() || t->second.code == UF_GDT_POINT_TARGET_RECORD ||
        t->second.code == UF_GDT_LINE_TARGET_RECORD)
        return NX_ERR_WRONG_TYPE;  // no area
    for (Object *io : asked)
        for (Object *h : live_members(o->part, g->instances[io->index].hatches)) {
            const Note *n = note_of(h);
            if (n == nullptr || !n->hatch)
                continue;
            const DraftPrefs &prefs = o->part->drf->sets[n->prefs];
            *distance = prefs.reals[12];  // MPR[13], part units
            *angle = prefs.reals[11];     // MPR[12], degrees
            return 0;
        }
    // An area shown nowhere, or only by instances of a part saved before
    // areas were hatched.
    return NX_ERR_NOT_FOUND;
}
