// Enquiries of drafting objects beside their texts and runs: PMI display
// instances, weld symbols, reference dimensions, associative origins and
// the parents of smart objects, each answering "none" the way its call
// says it when the stand-in does not model what it asks for.
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_drf_dims.h"
#include "platform/nx_drafting/nx_gdt.h"
#include "platform/nx_drafting/nx_pmi_drafting.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_mtx.h"
#include "platform/nx_ugopen/uf_so.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

namespace {

// A live drafting object or dimension.
int annotation(tag_t tag, Object **obj)
{
    // The lookup status goes back unchanged, so note_of sees only an object that live_object
    // accepted.
    int status = live_object(tag, obj);
    if (status != 0)
        return status;
    // The object stays in *obj even with this wrong type answer. Several callers take exactly this
    // status as the cue to try the same object with pmi_drafting_view, so another code here would
    // cut off their PMI branch.
    return note_of(*obj) != nullptr ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

extern "C" int UF_DRF_ask_weld_symbol(tag_t label, UF_DRF_weld_symbol_t **weld)
{
    NX_ENTER_INIT("UF_DRF_ask_weld_symbol");
    // The output pointer is tested before the lookup so that it can be cleared first. A failure
    // further down then leaves a null pointer with the caller, not an old one.
    if (weld == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *weld = nullptr;
    Object *o;
    int status = annotation(label, &o);
    // A PMI label answers from its class: a line weld is a weld symbol,
    // whose record holds nothing (its data is its builder's).
    PmiDrafting pmi;
    // The status test comes first because o is read in the tests after it; other failures of
    // annotation stop here and fall through to the plain status return.
    if (status == NX_ERR_WRONG_TYPE && pmi_drafting_view(o, pmi) && o->subtype == LABEL_SUBTYPE) {
        if (!pmi.weld)
            return NX_ERR_NOT_WELD;
        *weld = static_cast<UF_DRF_weld_symbol_t *>(std::calloc(1, sizeof(UF_DRF_weld_symbol_t)));
        // The zeroed record belongs to the caller from here on.
        return *weld != nullptr ? 0 : NX_ERR_NO_MEMORY;
    }
    if (status != 0)
        return status;
    // An object that got this far has a note. A label is the right sort of object without a weld,
    // so it gets NX_ERR_NOT_WELD; other annotations get the wrong type.
    return o->type == DRAFTING_TYPE && o->subtype == LABEL_SUBTYPE ? NX_ERR_NOT_WELD : NX_ERR_WRONG_TYPE;
}

extern "C" int UF_DRF_ask_suppress_view_update(int *suppress)
{
    NX_ENTER_PART("UF_DRF_ask_suppress_view_update", p);
    (void)p;
    // The answer is a constant 0: no state of the part is read, and the part the entry macro names
    // p goes unused.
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
    // A PMI dimension is never a reference dimension.
    PmiDrafting pmi;
    // Clearing the status lets a PMI object go on to the type test at the end, which still turns
    // away PMI labels and frames that are not dimensions.
    if (status == NX_ERR_WRONG_TYPE && pmi_drafting_view(o, pmi))
        status = 0;
    if (status != 0)
        return status;
    // The flag was set to false before the lookup, so success and failure both leave it false;
    // only the status tells a dimension from something else.
    return o->type == DIMENSION_TYPE ? 0 : NX_ERR_WRONG_TYPE;
}

extern "C" int UF_DRF_has_associative_origin(tag_t object, logical *has_origin)
{
    NX_ENTER_INIT("UF_DRF_has_associative_origin");
    if (has_origin == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *has_origin = false;
    Object *o;
    // The answer is false for every annotation, and the status only says whether the tag is one.
    // There is no PMI branch here, so an object without a note gets NX_ERR_WRONG_TYPE.
    return annotation(object, &o);
}

extern "C" void UF_MTX2_vec_multiply(const double vec[2], const double mtx[4], double vec_product[2])
{
    // The matrix is stored by rows and multiplies a column vector: {0, -1, 1, 0} turns (1, 0) into
    // (0, 1). Both sums are finished before anything is written, so vec_product may be the same
    // array as vec.
    double x = mtx[0] * vec[0] + mtx[1] * vec[1];
    double y = mtx[2] * vec[0] + mtx[3] * vec[1];
    vec_product[0] = x, vec_product[1] = y;
}

namespace {

// A point of an object's plane (its runs' coordinates; `m` the plane's
// rows X, Y and normal) in absolute coordinates, at the depth of its origin.
void plane_to_absolute(const double m[9], const double origin[3], double x, double y, double out[3])
{
    // Only the origin's depth along the normal is used. x and y already count from the plane's own
    // zero, so adding the whole origin would shift the point twice. With identity rows, origin (5,
    // 6, 7) and x = 1, y = 2, the result is (1, 2, 7).
    double z = m[6] * origin[0] + m[7] * origin[1] + m[8] * origin[2];
    for (int i = 0; i < 3; i++)
        out[i] = m[i] * x + m[3 + i] * y + m[6 + i] * z;
}

int id_symbol(tag_t tag, Object **obj, Note **note)
{
    // The note is filled in only after annotation succeeds, so it is not null when this returns 0.
    // A caller must not read it after a failed status, since it may never have been set.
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
    // calloc matters here: texts the symbol lacks are not written below and stay empty strings.
    auto *out = static_cast<UF_DRF_id_symbol_info_t *>(std::calloc(1, sizeof(UF_DRF_id_symbol_info_t)));
    if (out == nullptr)
        return NX_ERR_NO_MEMORY;
    out->type = n->symbol_type;
    out->leader_mode = n->leader_mode;
    for (int i = 0; i < 3; i++)
        out->origin[i] = o->d[i];
    // The size is not kept on the symbol itself. It comes from the preference set that the note
    // refers to by index in the part's drafting data.
    out->size = o->part->drf->sets[n->prefs].reals[10];  // MPR[11] "ID Symbol Size"
    // The first line is the upper text and the second the lower one; further lines are not
    // reported.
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
    // Freeing a null record does nothing, and the pointer is cleared afterwards, so calling this
    // again with the same variable frees nothing twice.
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
    // The runs are collected in vectors first because the number of lines and arcs is known only
    // after the walk, and each result must be one block.
    std::vector<UF_DRF_symbol_line_t> ls;
    std::vector<UF_DRF_symbol_arc_t> as;
    for (const AnnRun &r : n->runs) {
        // Leader runs have another form and are left out here, so only the symbol's added shapes
        // are counted.
        if (r.form != UF_DRF_FORM_ADDED)
            continue;
        // Each line takes four values, x and y of both ends, and shares no point with the next.
        // Eight values give two lines; ten also give two, because the bound drops an incomplete
        // tail. The coordinates stay in the symbol's plane, unlike those of leader_info_of.
        if (r.type == UF_DRF_ANN_LINES)
            for (size_t k = 0; k + 3 < r.values.size(); k += 4)
                ls.push_back({{r.values[k], r.values[k + 1]}, {r.values[k + 2], r.values[k + 3]}});
        // One run can hold several arcs: they share its origin and its extra value, and each takes
        // two entries of values.
        if (r.type == UF_DRF_ANN_ARCS)
            for (size_t k = 0; k + 1 < r.values.size(); k += 2)
                as.push_back({{r.origin[0], r.origin[1]}, r.extra, r.values[k], r.values[k + 1]});
    }
    // An empty list keeps its null pointer and zero count, so no block is allocated for it.
    if (!ls.empty()) {
        *lines = static_cast<UF_DRF_symbol_line_t *>(std::calloc(ls.size(), sizeof(UF_DRF_symbol_line_t)));
        if (*lines == nullptr)
            return NX_ERR_NO_MEMORY;
        std::copy(ls.begin(), ls.end(), *lines);
    }
    if (!as.empty()) {
        *arcs = static_cast<UF_DRF_symbol_arc_t *>(std::calloc(as.size(), sizeof(UF_DRF_symbol_arc_t)));
        // The result is all or nothing: the lines already allocated are released again, and the
        // counts are still zero because they are set last.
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

namespace {

// Releases what hangs from the record but not the record itself, which may be embedded in a GD&T
// record. It also copes with a half-filled one: leaders not yet reached have null segments, which
// free ignores.
void free_leader_info(UF_DRF_label_info_t *info)
{
    for (int i = 0; info->leaders != nullptr && i < info->num_leaders; i++)
        std::free(info->leaders[i].segments);
    std::free(info->leaders);
    std::free(info->arrows);
    info->leaders = nullptr;
    info->arrows = nullptr;
}

// The leaders and arrowheads of an annotation's runs into `out`.
int leader_info_of(const Note &n, const DraftPrefs &prefs, const double origin[3], const double m[9],
                   UF_DRF_label_info_t *out)
{
    // `out` must arrive zeroed, because num_leaders and num_arrows are counted up from what they
    // hold.
    for (int i = 0; i < 3; i++)
        out->origin[i] = origin[i];
    out->text_above = n.text_above;
    // This first pass only counts, each matching run adding 1, so that the arrays can be allocated
    // at full size. Its conditions must match those of the second pass, or the second would write
    // past the end.
    size_t leaders = 0, arrows = 0;
    for (const AnnRun &r : n.runs) {
        leaders += r.type == UF_DRF_ANN_LINES && r.form == UF_DRF_FORM_LEADER;
        arrows += r.type == UF_DRF_ANN_ARROW;
    }
    // The extra element keeps the request above zero bytes, so a null pointer can only mean that
    // memory ran out, even with no leaders at all.
    out->leaders = static_cast<UF_DRF_label_leader_t *>(std::calloc(leaders + 1, sizeof(UF_DRF_label_leader_t)));
    out->arrows = static_cast<UF_DRF_label_arrow_t *>(std::calloc(arrows + 1, sizeof(UF_DRF_label_arrow_t)));
    if (out->leaders == nullptr || out->arrows == nullptr) {
        free_leader_info(out);
        return NX_ERR_NO_MEMORY;
    }
    for (const AnnRun &r : n.runs) {
        if (r.type == UF_DRF_ANN_LINES && r.form == UF_DRF_FORM_LEADER) {
            // The count goes up before the segments are allocated. If that allocation fails, the
            // clean-up visits this entry too and finds a null pointer in it.
            UF_DRF_label_leader_t &l = out->leaders[out->num_leaders++];
            size_t segments = r.values.size() / 4;
            // Four plane values become six absolute ones per segment. A run of eight values has
            // two segments: 13 doubles are requested, the second segment starting at index 6 and
            // its end point at index 9.
            l.segments = static_cast<double *>(std::calloc(6 * segments + 1, sizeof(double)));
            if (l.segments == nullptr) {
                free_leader_info(out);
                return NX_ERR_NO_MEMORY;
            }
            for (size_t k = 0; k < segments; k++) {
                plane_to_absolute(m, origin, r.values[4 * k], r.values[4 * k + 1], l.segments + 6 * k);
                plane_to_absolute(m, origin, r.values[4 * k + 2], r.values[4 * k + 3], l.segments + 6 * k + 3);
            }
            l.num_segments = (int)segments;
        } else if (r.type == UF_DRF_ANN_ARROW) {
            UF_DRF_label_arrow_t &a = out->arrows[out->num_arrows++];
            a.type = r.form;
            // The run's form serves as the arrowhead type; types 1 and 4 count as filled, the same
            // rule as in instance_leader.
            a.filled = r.form == 1 || r.form == 4;
            plane_to_absolute(m, origin, r.origin[0], r.origin[1], a.origin);
            // The angle is passed on as the run holds it, measured in the plane, while the arrow's
            // position is converted to absolute coordinates.
            a.angle = r.extra;
            a.size = prefs.reals[5];  // MPR[6] "Arrow Size"
        }
    }
    return 0;
}

// The leaders and arrowheads of a label or GD&T symbol into `out`.
int leader_info(const Object *o, UF_DRF_label_info_t *out)
{
    // The note is dereferenced unchecked, so the caller must have had the object accepted by
    // annotation or subtyped first.
    const Note &n = *note_of(o);
    return leader_info_of(n, o->part->drf->sets[n.prefs], o->d, o->matrix->d, out);
}

// Whether the GD&T symbol is the first of a live display instance: the one
// at the instance's origin, which NX draws with the instance's leader.
bool leads_instance(const Object *o)
{
    const GdtPart *g = o->part->gdt;
    if (g == nullptr)
        return false;
    // The instance's index is resolved to an object to see that it is alive, and texts is tested
    // for being empty before its first entry is compared. Later symbols of the same instance do
    // not match, so the leader is given once.
    for (const auto &i : g->instances)
        if (object_at(o->part, i.first)->alive && !i.second.texts.empty() && i.second.texts[0] == o->index)
            return true;
    return false;
}

// The leader of an instance's first GD&T symbol: one segment from its
// leader point (the instance's attach point) to its origin, with the
// preferences' "Arrowhead 1 Type" at the point aimed along it, in absolute
// coordinates as a label's. Its runs stay its text only.
int instance_leader(const Object *o, UF_DRF_label_info_t *out)
{
    const Note &n = *note_of(o);
    const DraftPrefs &prefs = o->part->drf->sets[n.prefs];
    const double *m = o->matrix->d;  // rows: the plane's X, Y, normal
    auto *leader = static_cast<UF_DRF_label_leader_t *>(std::calloc(1, sizeof(UF_DRF_label_leader_t)));
    auto *arrow = static_cast<UF_DRF_label_arrow_t *>(std::calloc(1, sizeof(UF_DRF_label_arrow_t)));
    double *segment = static_cast<double *>(std::calloc(6, sizeof(double)));
    // One test covers all three allocations; free ignores the ones that are null.
    if (leader == nullptr || arrow == nullptr || segment == nullptr) {
        std::free(leader);
        std::free(arrow);
        std::free(segment);
        return NX_ERR_NO_MEMORY;
    }
    for (int k = 0; k < 3; k++) {
        segment[k] = n.leader[k];
        segment[3 + k] = o->d[k];
    }
    // The vector from the symbol's origin to the leader point is projected on the plane's X and Y
    // rows, since the angle is one within the plane. With identity rows, origin (0, 0, 0) and
    // leader point (3, 3, 0), dx and dy are 3 and the angle is pi / 4.
    double dx = 0, dy = 0;
    for (int k = 0; k < 3; k++) {
        dx += m[k] * (n.leader[k] - o->d[k]);
        dy += m[3 + k] * (n.leader[k] - o->d[k]);
    }
    const int type = prefs.ints[29];  // MPI[30] "Arrowhead 1 Type"
    // A preference outside 1 to 7 falls back to type 1, which is also a filled one.
    arrow->type = type >= 1 && type <= 7 ? type : 1;
    arrow->filled = arrow->type == 1 || arrow->type == 4;
    for (int k = 0; k < 3; k++)
        arrow->origin[k] = n.leader[k];
    arrow->angle = std::atan2(dy, dx);
    arrow->size = prefs.reals[5];  // MPR[6] "Arrow Size"
    leader->num_segments = 1;
    leader->segments = segment;
    // leader_info_of allocates its arrays even when it finds no leaders, so they must be released
    // before the pointers are replaced. From here the record owns the new blocks, and
    // free_leader_info releases them like any others.
    free_leader_info(out);
    out->leaders = leader;
    out->num_leaders = 1;
    out->arrows = arrow;
    out->num_arrows = 1;
    return 0;
}

// Like annotation, this leaves the object in *obj with a wrong type answer, which the callers need
// for their PMI test.
int subtyped(tag_t tag, int subtype, Object **obj)
{
    int status = annotation(tag, obj);
    if (status != 0)
        return status;
    return (*obj)->type == DRAFTING_TYPE && (*obj)->subtype == subtype ? 0 : NX_ERR_WRONG_TYPE;
}

// An array of strings in one block for UF_free: the pointers, then the
// texts.
char **string_block(const std::vector<std::string> &lines)
{
    // The pointers come first so that they are aligned at the start of the block. With 8-byte
    // pointers, "AB" and "C" take 16 + 3 + 2 = 21 bytes, and the texts start at offsets 16 and 19.
    size_t bytes = lines.size() * sizeof(char *);
    for (const std::string &l : lines)
        bytes += l.size() + 1;
    // For an empty list malloc(0) may return null, which would look like a failure; both callers
    // therefore call this only when there are lines.
    auto **out = static_cast<char **>(std::malloc(bytes));
    if (out == nullptr)
        return nullptr;
    char *at = reinterpret_cast<char *>(out + lines.size());
    for (size_t i = 0; i < lines.size(); i++) {
        std::memcpy(at, lines[i].c_str(), lines[i].size() + 1);
        out[i] = at;
        at += lines[i].size() + 1;
    }
    return out;
}

}  // namespace

extern "C" int UF_DRF_ask_label_info(tag_t label, UF_DRF_label_info_t **info)
{
    NX_ENTER_INIT("UF_DRF_ask_label_info");
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *info = nullptr;
    Object *o;
    int status = subtyped(label, LABEL_SUBTYPE, &o);
    // A PMI label (a line weld too) answers its leaders in its plane.
    PmiDrafting pmi;
    // subtyped gives the wrong type both for an object without a note and for a note of another
    // subtype, so the subtype is tested again before the PMI view is asked for.
    const bool is_pmi = status == NX_ERR_WRONG_TYPE && o->subtype == LABEL_SUBTYPE && pmi_drafting_view(o, pmi);
    if (status != 0 && !is_pmi)
        return status;
    auto *out = static_cast<UF_DRF_label_info_t *>(std::calloc(1, sizeof(UF_DRF_label_info_t)));
    if (out == nullptr)
        return NX_ERR_NO_MEMORY;
    status = is_pmi ? leader_info_of(pmi.note, pmi.prefs, pmi.origin, pmi.matrix, out) : leader_info(o, out);
    // leader_info_of has already released its arrays when it fails, so only the record is left to
    // free.
    if (status != 0) {
        std::free(out);
        return status;
    }
    *info = out;
    return 0;
}

extern "C" int UF_DRF_free_label(UF_DRF_label_info_t **info)
{
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // The inner arrays go first, since they can be reached only through the record.
    if (*info != nullptr)
        free_leader_info(*info);
    std::free(*info);
    *info = nullptr;
    return 0;
}

extern "C" int UF_DRF_ask_gdt_symbol_info(tag_t symbol, UF_DRF_gdt_symbol_info_t **info)
{
    NX_ENTER_INIT("UF_DRF_ask_gdt_symbol_info");
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *info = nullptr;
    Object *o;
    int status = subtyped(symbol, GDT_SYMBOL_SUBTYPE, &o);
    // A PMI frame or datum answers from its own data in its plane: its
    // texts, a datum without texts its label in a frame.
    PmiDrafting pmi;
    const bool is_pmi = status == NX_ERR_WRONG_TYPE && o->subtype == GDT_SYMBOL_SUBTYPE && pmi_drafting_view(o, pmi);
    if (status != 0 && !is_pmi)
        return status;
    // A datum labelled A gets the single line "<&70><+>A<+><&90>". It is added only to this call's
    // own view, and it keeps the test for empty lines below from ending the call without a text.
    if (is_pmi && pmi.note.lines.empty() && !pmi.datum_label.empty())
        pmi.note.lines.push_back("<&70><+>" + pmi.datum_label + "<+><&90>");
    auto *out = static_cast<UF_DRF_gdt_symbol_info_t *>(std::calloc(1, sizeof(UF_DRF_gdt_symbol_info_t)));
    if (out == nullptr)
        return NX_ERR_NO_MEMORY;
    status = is_pmi ? leader_info_of(pmi.note, pmi.prefs, pmi.origin, pmi.matrix, &out->leader_info)
                    : leader_info(o, &out->leader_info);
    // A leader found in the runs takes precedence. One is made up only for a symbol that has an
    // attachment and comes first in its instance.
    if (status == 0 && !is_pmi && out->leader_info.num_leaders == 0 && note_of(o)->leader_attach != 0 &&
        leads_instance(o))
        status = instance_leader(o, &out->leader_info);
    if (status != 0) {
        std::free(out);
        return status;
    }
    // The text entry as the text information gives it (its failures are
    // this call's); none for a PMI frame without texts.
    const Note &n = is_pmi ? pmi.note : *note_of(o);
    const DraftPrefs &prefs = is_pmi ? pmi.prefs : o->part->drf->sets[n.prefs];
    if (n.lines.empty()) {
        *info = out;
        return 0;
    }
    out->text = static_cast<UF_DRF_draft_aid_text_info_t *>(std::calloc(1, sizeof(UF_DRF_draft_aid_text_info_t)));
    char **lines = string_block(n.lines);
    // The lines are not yet attached to the record, so they are freed separately. The free
    // function handles the rest, including a text entry whose own pointer is still null.
    if (out->text == nullptr || lines == nullptr) {
        std::free(lines);
        UF_DRF_free_gdtsymbol(&out);
        return NX_ERR_NO_MEMORY;
    }
    out->num_text = 1;
    UF_DRF_draft_aid_text_info_t &t = out->text[0];
    t.text_type = 1;
    t.num_lines = (int)n.lines.size();
    t.text = lines;
    // A font number below 1 is reported as 1.
    t.font = prefs.ints[88] >= 1 ? prefs.ints[88] : 1;  // MPI[89]
    t.size = t.height = prefs.reals[44];                // MPR[45] size, [46] aspect, [47] gap
    t.aspect_ratio = prefs.reals[45];
    t.gap = prefs.reals[46];
    for (int i = 0; i < 3; i++)
        t.origin[i] = is_pmi ? pmi.origin[i] : o->d[i];
    *info = out;
    return 0;
}

extern "C" int UF_DRF_free_gdtsymbol(UF_DRF_gdt_symbol_info_t **info)
{
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (*info != nullptr) {
        free_leader_info(&(*info)->leader_info);
        // There is at most one text entry, so freeing the block of the first one covers them all.
        if ((*info)->text != nullptr)
            std::free((*info)->text[0].text);  // the lines are one block
        std::free((*info)->text);
    }
    std::free(*info);
    *info = nullptr;
    return 0;
}

extern "C" int UF_DRF_ask_associativity_data(tag_t object, int *num_items, UF_DRF_assoc_item_t **items)
{
    NX_ENTER_INIT("UF_DRF_ask_associativity_data");
    if (num_items == nullptr || items == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_items = 0;
    *items = nullptr;
    Object *o;
    int status = annotation(object, &o);
    // A PMI annotation gives an item per live associated object, with the
    // view and point it was picked at (how the point was taken is not
    // kept).
    PmiDrafting pmi;
    const bool is_pmi = status == NX_ERR_WRONG_TYPE && pmi_drafting_view(o, pmi);
    if (status != 0 && !is_pmi)
        return status;
    std::vector<UF_DRF_assoc_item_t> out;
    if (is_pmi) {
        for (const PmiDrafting::Assoc &a : pmi.assocs) {
            UF_DRF_assoc_item_t item{};
            item.object1 = a.object;
            item.view = a.view;
            for (int i = 0; i < 3; i++)
                item.point[i] = a.point[i];
            out.push_back(item);
        }
    } else if (const Note &n = *note_of(o); n.dim != nullptr) {
        // The count is limited to 2 as well, because objects and points have room for two entries;
        // each object is paired with the point of the same index.
        for (int k = 0; k < n.dim->num_objects && k < 2; k++) {
            const UF_DRF_object_t &g = n.dim->objects[k];
            UF_DRF_assoc_item_t item{};
            item.object1 = g.object_tag;
            item.object2 = g.object2_tag;
            item.view = g.object_view_tag;
            item.assoc_type = g.object_assoc_type;
            item.assoc_modifier = g.object_assoc_modifier;
            for (int i = 0; i < 3; i++)
                item.point[i] = n.dim->points[k][i];
            out.push_back(item);
        }
    } else if (n.symbol_type != 0 && n.leader_mode != 2) {
        // An ID symbol without a leader points at nothing.
    } else if (n.leader_attach == 1) {
        // Both outputs were cleared at the start, so the caller sees no items with this status.
        return NX_ERR_NOT_SUPPORTED;  // the object pointed at is not kept
    } else if (n.leader_attach == 2) {
        // Only the point is known here; the object and view tags stay zero from the initialiser.
        UF_DRF_assoc_item_t item{};
        for (int i = 0; i < 3; i++)
            item.point[i] = n.leader[i];
        out.push_back(item);
    }
    // With nothing to report the call still succeeds, with a null pointer and a count of zero.
    if (!out.empty()) {
        *items = static_cast<UF_DRF_assoc_item_t *>(std::calloc(out.size(), sizeof(UF_DRF_assoc_item_t)));
        if (*items == nullptr)
            return NX_ERR_NO_MEMORY;
        std::copy(out.begin(), out.end(), *items);
    }
    *num_items = (int)out.size();
    return 0;
}

extern "C" int UF_DRF_ask_dimension_text(tag_t dimension, int *num_main, char ***main_text, int *num_dual,
                                         char ***dual_text)
{
    NX_ENTER_INIT("UF_DRF_ask_dimension_text");
    if (num_main == nullptr || main_text == nullptr || num_dual == nullptr || dual_text == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_main = *num_dual = 0;
    *main_text = *dual_text = nullptr;
    Object *o;
    int status = annotation(dimension, &o);
    // A PMI dimension's texts are its main text; it has no dual one.
    PmiDrafting pmi;
    bool is_pmi = status == NX_ERR_WRONG_TYPE && pmi_drafting_view(o, pmi);
    if (is_pmi)
        status = 0;
    if (status != 0)
        return status;
    // This test applies to PMI objects too, whose status was cleared above, so a PMI label does
    // not pass as a dimension.
    if (o->type != DIMENSION_TYPE)
        return NX_ERR_WRONG_TYPE;
    const Note &n = is_pmi ? pmi.note : *note_of(o);
    // The count is set only after the block exists, so running out of memory leaves zero lines and
    // a null pointer. The lines share one block and are freed as one.
    if (!n.lines.empty() && (*main_text = string_block(n.lines)) == nullptr)
        return NX_ERR_NO_MEMORY;
    *num_main = (int)n.lines.size();
    return 0;
}

extern "C" int UF_DRF_ask_ordorigin_info(tag_t origin, UF_DRF_ordorigin_info_t *info)
{
    NX_ENTER_INIT("UF_DRF_ask_ordorigin_info");
    if (info == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // The caller supplies this record, so nothing is allocated. It is cleared before the lookup,
    // so a failed call leaves zeros in it.
    std::memset(info, 0, sizeof *info);
    Object *o;
    int status = annotation(origin, &o);
    if (status != 0)
        return status;
    const Note &n = *note_of(o);
    // The subtype alone is not enough: the measured data is dereferenced below, so a note without
    // it is refused as well.
    if (o->type != DIMENSION_TYPE || o->subtype != UF_dim_ordinate_origin_subtype || n.dim == nullptr)
        return NX_ERR_WRONG_TYPE;
    const DimData &d = *n.dim;
    info->quadrant = d.ord_quadrant;
    info->origin_display = d.ord_display;
    copy_text(info->name, sizeof info->name, d.ord_name);
    info->arrow_display = d.ord_arrows;
    int font = o->part->drf->sets[n.prefs].ints[88];  // MPI[89]
    info->symbol_font = font >= 1 ? font : 1;
    // The count is capped at two, the number of objects DimData has room for, and the loop below
    // relies on that.
    info->num_objects = d.num_objects < 2 ? d.num_objects : 2;
    for (int k = 0; k < info->num_objects; k++)
        info->objects[k] = d.objects[k];
    return 0;
}

extern "C" int UF_DRF_ask_associative_origin(tag_t object, UF_DRF_assoc_origin_t *origin_data, double origin[3])
{
    NX_ENTER_INIT("UF_DRF_ask_associative_origin");
    if (origin_data == nullptr || origin == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = annotation(object, &o);
    // A live annotation gets NX_ERR_NOT_FOUND, and neither output is written on any path, so a
    // caller must not read them after this call.
    return status != 0 ? status : NX_ERR_NOT_FOUND;
}
