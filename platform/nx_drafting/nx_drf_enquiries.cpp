// Enquiries of drafting objects beside their texts and runs: PMI display
// instances, weld symbols, reference dimensions, associative origins and
// the parents of smart objects, each answering "none" the way its call
// says it when the stand-in does not model what it asks for.
#include "platform/nx_core/nx_drf.h"
#include "platform/nx_core/nx_gdt.h"
#include "platform/nx_core/nx_rules.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_so.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace nx;

namespace {

// A live drafting object or dimension.
int annotation(tag_t tag, Object **obj)
{
    int status = live_object(tag, obj);
    if (status != 0)
        return status;
    return note_of(*obj) != nullptr ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

extern "C" int UF_DRF_is_pmi_display_instance(tag_t object, logical *is_display_instance)
{
    NX_ENTER_INIT("UF_DRF_is_pmi_display_instance");
    if (is_display_instance == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *is_display_instance = false;
    Object *o;
    return annotation(object, &o);
}

extern "C" int UF_DRF_ask_weld_symbol(tag_t label, UF_DRF_weld_symbol_t **weld)
{
    NX_ENTER_INIT("UF_DRF_ask_weld_symbol");
    if (weld == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *weld = nullptr;
    Object *o;
    int status = annotation(label, &o);
    if (status != 0)
        return status;
    return o->type == DRAFTING_TYPE && o->subtype == LABEL_SUBTYPE ? NX_ERR_NOT_WELD : NX_ERR_WRONG_TYPE;
}

extern "C" int UF_DRF_ask_suppress_view_update(int *suppress)
{
    NX_ENTER_PART("UF_DRF_ask_suppress_view_update", p);
    (void)p;
    if (suppress == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *suppress = 0;
    return 0;
}

extern "C" int UF_DRF_ask_dim_reference_type(tag_t dimension, logical *is_reference)
{
    NX_ENTER_INIT("UF_DRF_ask_dim_reference_type");
    if (is_reference == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *is_reference = false;
    Object *o;
    int status = annotation(dimension, &o);
    if (status != 0)
        return status;
    return o->type == DIMENSION_TYPE ? 0 : NX_ERR_WRONG_TYPE;
}

extern "C" int UF_DRF_has_associative_origin(tag_t object, logical *has_origin)
{
    NX_ENTER_INIT("UF_DRF_has_associative_origin");
    if (has_origin == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *has_origin = false;
    Object *o;
    return annotation(object, &o);
}

extern "C" int UF_SO_ask_parents(tag_t object, int filter, int *num_parents, tag_t **parents)
{
    NX_ENTER_INIT("UF_SO_ask_parents");
    (void)filter;
    if (num_parents == nullptr || parents == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_parents = 0;
    *parents = nullptr;
    Object *o;
    int status = live_object(object, &o);
    if (status != 0)
        return status;
    // The smart objects of the stand-in with parents: points placed by
    // three scalars.
    if (o->type != UF_point_type || o->part->gdt == nullptr || o->part->gdt->points.count(o->index) == 0)
        return NX_ERR_NOT_SMART;
    const GdtSmartPoint &sp = o->part->gdt->points[o->index];
    auto *out = static_cast<tag_t *>(std::calloc(3, sizeof(tag_t)));
    if (out == nullptr)
        return NX_ERR_NO_MEMORY;
    int n = 0;
    for (int i = 0; i < 3; i++) {
        Object *s = object_at(o->part, sp.scalars[i]);
        if (s != nullptr && s->alive)
            out[n++] = s->tag;
    }
    *num_parents = n;
    *parents = out;
    return 0;
}

extern "C" void UF_MTX2_vec_multiply(const double vec[2], const double mtx[4], double vec_product[2])
{
    double x = mtx[0] * vec[0] + mtx[1] * vec[1];
    double y = mtx[2] * vec[0] + mtx[3] * vec[1];
    vec_product[0] = x, vec_product[1] = y;
}

namespace {

// A point of an object's plane (its runs' coordinates) in absolute
// coordinates, at the depth of its origin.
void plane_to_absolute(const Object *o, double x, double y, double out[3])
{
    const double *m = o->matrix->d;
    double z = m[6] * o->d[0] + m[7] * o->d[1] + m[8] * o->d[2];
    for (int i = 0; i < 3; i++)
        out[i] = m[i] * x + m[3 + i] * y + m[6 + i] * z;
}

int id_symbol(tag_t tag, Object **obj, Note **note)
{
    int status = annotation(tag, obj);
    if (status != 0)
        return status;
    *note = note_of(*obj);
    return (*obj)->type == DRAFTING_TYPE && (*obj)->subtype == ID_SYMBOL_SUBTYPE ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

extern "C" int UF_DRF_ask_id_symbol_info(tag_t symbol, UF_DRF_id_symbol_info_t **info)
{
    NX_ENTER_INIT("UF_DRF_ask_id_symbol_info");
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *info = nullptr;
    Object *o;
    Note *n;
    int status = id_symbol(symbol, &o, &n);
    if (status != 0)
        return status;
    auto *out = static_cast<UF_DRF_id_symbol_info_t *>(std::calloc(1, sizeof(UF_DRF_id_symbol_info_t)));
    if (out == nullptr)
        return NX_ERR_NO_MEMORY;
    out->type = n->symbol_type;
    out->leader_mode = n->leader_mode;
    for (int i = 0; i < 3; i++)
        out->origin[i] = o->d[i];
    out->size = o->part->drf->sets[n->prefs].reals[10];  // MPR[11] "ID Symbol Size"
    if (!n->lines.empty())
        copy_text(out->upper, sizeof out->upper, n->lines[0]);
    if (n->lines.size() > 1)
        copy_text(out->lower, sizeof out->lower, n->lines[1]);
    *info = out;
    return 0;
}

extern "C" int UF_DRF_free_idsymbol(UF_DRF_id_symbol_info_t **info)
{
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::free(*info);
    *info = nullptr;
    return 0;
}

extern "C" int UF_DRF_ask_id_symbol_geometry(tag_t symbol, int *num_lines, UF_DRF_symbol_line_t **lines, int *num_arcs,
                                             UF_DRF_symbol_arc_t **arcs)
{
    NX_ENTER_INIT("UF_DRF_ask_id_symbol_geometry");
    if (num_lines == nullptr || lines == nullptr || num_arcs == nullptr || arcs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_lines = *num_arcs = 0;
    *lines = nullptr;
    *arcs = nullptr;
    Object *o;
    Note *n;
    int status = id_symbol(symbol, &o, &n);
    if (status != 0)
        return status;
    std::vector<UF_DRF_symbol_line_t> ls;
    std::vector<UF_DRF_symbol_arc_t> as;
    for (const AnnRun &r : n->runs) {
        if (r.form != UF_DRF_FORM_ADDED)
            continue;
        if (r.type == UF_DRF_ANN_LINES)
            for (size_t k = 0; k + 3 < r.values.size(); k += 4)
                ls.push_back({{r.values[k], r.values[k + 1]}, {r.values[k + 2], r.values[k + 3]}});
        if (r.type == UF_DRF_ANN_ARCS)
            for (size_t k = 0; k + 1 < r.values.size(); k += 2)
                as.push_back({{r.origin[0], r.origin[1]}, r.extra, r.values[k], r.values[k + 1]});
    }
    if (!ls.empty()) {
        *lines = static_cast<UF_DRF_symbol_line_t *>(std::calloc(ls.size(), sizeof(UF_DRF_symbol_line_t)));
        if (*lines == nullptr)
            return NX_ERR_NO_MEMORY;
        std::copy(ls.begin(), ls.end(), *lines);
    }
    if (!as.empty()) {
        *arcs = static_cast<UF_DRF_symbol_arc_t *>(std::calloc(as.size(), sizeof(UF_DRF_symbol_arc_t)));
        if (*arcs == nullptr) {
            std::free(*lines);
            *lines = nullptr;
            return NX_ERR_NO_MEMORY;
        }
        std::copy(as.begin(), as.end(), *arcs);
    }
    *num_lines = (int)ls.size();
    *num_arcs = (int)as.size();
    return 0;
}

extern "C" int UF_DRF_ask_label_info(tag_t label, UF_DRF_label_info_t **info)
{
    NX_ENTER_INIT("UF_DRF_ask_label_info");
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *info = nullptr;
    Object *o;
    int status = annotation(label, &o);
    if (status != 0)
        return status;
    if (o->type != DRAFTING_TYPE || o->subtype != LABEL_SUBTYPE)
        return NX_ERR_WRONG_TYPE;
    const Note &n = *note_of(o);
    const DraftPrefs &prefs = o->part->drf->sets[n.prefs];
    auto *out = static_cast<UF_DRF_label_info_t *>(std::calloc(1, sizeof(UF_DRF_label_info_t)));
    if (out == nullptr)
        return NX_ERR_NO_MEMORY;
    for (int i = 0; i < 3; i++)
        out->origin[i] = o->d[i];
    out->text_above = n.text_above;
    size_t leaders = 0, arrows = 0;
    for (const AnnRun &r : n.runs) {
        leaders += r.type == UF_DRF_ANN_LINES && r.form == UF_DRF_FORM_LEADER;
        arrows += r.type == UF_DRF_ANN_ARROW;
    }
    out->leaders = static_cast<UF_DRF_label_leader_t *>(std::calloc(leaders + 1, sizeof(UF_DRF_label_leader_t)));
    out->arrows = static_cast<UF_DRF_label_arrow_t *>(std::calloc(arrows + 1, sizeof(UF_DRF_label_arrow_t)));
    if (out->leaders == nullptr || out->arrows == nullptr) {
        UF_DRF_free_label(&out);
        return NX_ERR_NO_MEMORY;
    }
    for (const AnnRun &r : n.runs) {
        if (r.type == UF_DRF_ANN_LINES && r.form == UF_DRF_FORM_LEADER) {
            UF_DRF_label_leader_t &l = out->leaders[out->num_leaders++];
            size_t segments = r.values.size() / 4;
            l.segments = static_cast<double *>(std::calloc(6 * segments + 1, sizeof(double)));
            if (l.segments == nullptr) {
                UF_DRF_free_label(&out);
                return NX_ERR_NO_MEMORY;
            }
            for (size_t k = 0; k < segments; k++) {
                plane_to_absolute(o, r.values[4 * k], r.values[4 * k + 1], l.segments + 6 * k);
                plane_to_absolute(o, r.values[4 * k + 2], r.values[4 * k + 3], l.segments + 6 * k + 3);
            }
            l.num_segments = (int)segments;
        } else if (r.type == UF_DRF_ANN_ARROW) {
            UF_DRF_label_arrow_t &a = out->arrows[out->num_arrows++];
            a.type = r.form;
            a.filled = r.form == 1 || r.form == 4;
            plane_to_absolute(o, r.origin[0], r.origin[1], a.origin);
            a.angle = r.extra;
            a.size = prefs.reals[5];  // MPR[6] "Arrow Size"
        }
    }
    *info = out;
    return 0;
}

extern "C" int UF_DRF_free_label(UF_DRF_label_info_t **info)
{
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (*info != nullptr) {
        for (int i = 0; (*info)->leaders != nullptr && i < (*info)->num_leaders; i++)
            std::free((*info)->leaders[i].segments);
        std::free((*info)->leaders);
        std::free((*info)->arrows);
        std::free(*info);
    }
    *info = nullptr;
    return 0;
}
