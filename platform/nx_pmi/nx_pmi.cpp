// The PMI of a stand-in part: the class table, the PMI manager's
// enquiries, annotations and their builders (nx_open_pmi.h).
#include "platform/nx_core/nx_open_entry.h"
#include "platform/nx_pmi/nx_pmi_file.h"
#include "platform/nx_core/nx_undo_journal.h"
#include "platform/nx_drafting/nx_gdt.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_pmi/nx_pmi_model.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cmath>

namespace nx {

// The PmiPart is made on first ask, so calling this marks the part as having one. Enquiries that
// must leave a part untouched, such as is_pmi_object and has_pmi, test part->pmi for null
// themselves. The Part holds the raw pointer until free_pmi deletes it.
PmiPart &pmi_of(Part *part)
{
    if (part->pmi == nullptr)
        part->pmi = new PmiPart;
    return *part->pmi;
}

void free_pmi(Part *part)
{
    delete part->pmi;
    // Cleared so that a later pmi_of starts with a fresh PmiPart instead of following a deleted
    // pointer; a second free_pmi is then harmless, since deleting null does nothing.
    part->pmi = nullptr;
}

Object *new_pmi_object(Part *part, int type, int subtype)
{
    Shape shape;
    shape.type = type;
    shape.subtype = subtype;
    Object *o = create_object(part, shape);
    if (o == nullptr)
        return nullptr;
    // The part's pid counter is stepped back once per object made here, and after a failed
    // create_object it is left alone. Moving this line above the null test would shift the
    // numbering on failure.
    part->next_pid--;
    o->pid = 0;  // session only: the part record carries it
    return o;
}

// Makes a pair of objects, the PMI and its display instance, and ties their records by object
// index in both directions. The returned object is the display instance, which is the annotation
// callers work with; the PMI is reached from it through PmiInstance::pmi. Null means nothing was
// kept.
Object *make_pmi(Part *part, const nx_open::pmi_annotation_data &data, int sequence)
{
    int type = 0, subtype = 0;
    nx_open::pmi_class_type(data.cls, &type, &subtype);
    Object *pmi = new_pmi_object(part, PMI_OBJECT_TYPE, 0);
    if (pmi == nullptr)
        return nullptr;
    Object *instance = new_pmi_object(part, type, subtype);
    if (instance == nullptr) {
        // The PMI object already exists at this point, so it is deleted again; otherwise a PMI
        // without a display instance would stay in the part.
        delete_object(pmi);
        return nullptr;
    }
    // Records are written once both objects exist, so neither failure path above has a record to
    // take back.
    PmiPart &pp = pmi_of(part);
    PmiRecord &r = pp.pmis[pmi->index];
    r.sequence = sequence;
    r.instances.push_back(instance->index);
    PmiInstance &i = pp.instances[instance->index];
    i.pmi = pmi->index;
    i.data = data;
    // Keeps next_sequence above each number handed in. With next_sequence 3, a PMI made with
    // number 7 moves it to 8; a number from take_pmi_sequence is already below it and changes
    // nothing.
    if (sequence >= pp.next_sequence)
        pp.next_sequence = sequence + 1;
    return instance;
}

// Gives a number to the GD&T instances that have none (0 or less), from the same counter as the
// PMIs, so both kinds sort into one list. Numbers already set are kept, so calling it again
// changes nothing.
void number_gdt_instances(Part *part)
{
    if (part->gdt == nullptr)
        return;
    PmiPart &pp = pmi_of(part);
    // The counter must pass all numbers in use before any is handed out. Take instances numbered
    // 0, 3, 0 with next_sequence 3: this pass raises it to 4 and the next one gives 4 and 5. In a
    // single pass the first instance would get 3, which the second already has.
    for (auto &i : part->gdt->instances)
        if (i.second.sequence >= pp.next_sequence)
            pp.next_sequence = i.second.sequence + 1;
    for (auto &i : part->gdt->instances)
        if (i.second.sequence <= 0)
            i.second.sequence = pp.next_sequence++;
}

int take_pmi_sequence(Part *part)
{
    // Unnumbered GD&T instances get their numbers first, so the new annotation sorts after those
    // already in the part.
    number_gdt_instances(part);
    return pmi_of(part).next_sequence++;
}

// True for a PMI as well as for a display instance. It looks at the records alone, so a deleted
// object whose record remains still answers true; callers that care must test alive.
bool is_pmi_object(const Object *obj)
{
    const PmiPart *pp = obj->part->pmi;
    return pp != nullptr && (pp->pmis.count(obj->index) != 0 || pp->instances.count(obj->index) != 0);
}

// A part counts as having PMI when a live PMI still has a live display instance. Records outlast
// their objects, so a non-empty map is not enough. GD&T display instances are kept elsewhere and
// are not looked at here.
bool has_pmi(const Part *part)
{
    if (part->pmi == nullptr)
        return false;
    for (const auto &r : part->pmi->pmis)
        if (object_at(part, r.first)->alive)
            for (uint32_t s : r.second.instances)
                if (object_at(part, s)->alive)
                    return true;
    return false;
}

// Puts back the annotation data that commit noted under mark_id or a later mark. Creation and
// deletion leave no note here; this restores edited data alone.
void undo_pmi_to(Part *part, int mark_id)
{
    if (part->pmi == nullptr)
        return;
    std::vector<PmiUndoNote> &notes = part->pmi->undo;
    // Notes are taken newest first, so when one annotation was changed twice the oldest data is
    // written last and wins. Stopping at the first smaller id relies on mark ids rising along the
    // list: with notes under marks 3, 5, 5, an undo to 5 takes two and leaves the first.
    while (!notes.empty() && notes.back().mark_id >= mark_id) {
        auto i = part->pmi->instances.find(notes.back().slot);
        // A note whose instance has no record any more is dropped without effect.
        if (i != part->pmi->instances.end())
            i->second.data = notes.back().data;
        notes.pop_back();
    }
}

}  // namespace nx

namespace nx_open {

namespace {

// One row of the class table, found by using the PMI class number as its index. The row order must
// therefore match the class constants: a class added in one place and not in the other shifts the
// rows after it.
struct ClassRow {
    const char *name;
    // Index of the parent's row, -1 at the root. Class tests climb this chain, so a parent must
    // never lead back to its child or the loops would not end.
    int base;
    // NX object type and subtype of the display instance. Type 0 marks a class that serves as a
    // base and cannot be built, see concrete().
    int type, subtype;
    // Set on the rows of type 158 and -1 elsewhere. It does not identify a class by itself:
    // PmiUrlNote and CoordinateNote both have 1.
    int attribute_type;
};

// PMI drafting aids have NX's drafting-aid subtypes, the readers pick
// their reader by them: 1 note, 2 label (a line weld is a label that is a
// weld symbol), 3 ID symbol (a datum target), 4 GD&T symbol (a frame or a
// datum feature symbol, told apart by their texts), 10 user-defined
// symbol, 13 linear centreline (a centre mark), 16 full bolt circle, 19
// cylindrical centreline (a 3D centreline), 45 cutting-plane symbol. A
// region is a drafting region (151/0). The class, not the subtype, is what
// tells a datum from a frame; the dimension subtypes are the drafting
// dimensions'; attribute notes are smart model instances.
const ClassRow CLASSES[PMI_CLASS_COUNT] = {
    {"Annotation", -1, 0, 0, -1},
    {"Dimension", PMI_ANNOTATION, 0, 0, -1},
    {"SimpleDraftingAid", PMI_ANNOTATION, 0, 0, -1},
    {"BaseHorizontalDimension", PMI_DIMENSION, 0, 0, -1},
    {"BaseVerticalDimension", PMI_DIMENSION, 0, 0, -1},
    {"BaseParallelDimension", PMI_DIMENSION, 0, 0, -1},
    {"BasePerpendicularDimension", PMI_DIMENSION, 0, 0, -1},
    {"BaseAngularDimension", PMI_DIMENSION, 0, 0, -1},
    {"BaseArcLengthDimension", PMI_DIMENSION, 0, 0, -1},
    {"BaseRadiusDimension", PMI_DIMENSION, 0, 0, -1},
    {"BaseDiameterDimension", PMI_DIMENSION, 0, 0, -1},
    {"BaseHoleDimension", PMI_DIMENSION, 0, 0, -1},
    {"BaseConcentricCircleDimension", PMI_DIMENSION, 0, 0, -1},
    {"BaseFoldedRadiusDimension", PMI_DIMENSION, 0, 0, -1},
    {"PmiHorizontalDimension", PMI_BASE_HORIZONTAL_DIMENSION, 26, 1, -1},
    {"PmiVerticalDimension", PMI_BASE_VERTICAL_DIMENSION, 26, 2, -1},
    {"PmiParallelDimension", PMI_BASE_PARALLEL_DIMENSION, 26, 3, -1},
    {"PerpendicularDimension", PMI_BASE_PERPENDICULAR_DIMENSION, 26, 5, -1},
    {"PmiPerpendicularDimension", PMI_BASE_PERPENDICULAR_DIMENSION, 26, 5, -1},
    {"PmiMinorAngularDimension", PMI_BASE_ANGULAR_DIMENSION, 26, 6, -1},
    {"PmiMajorAngularDimension", PMI_BASE_ANGULAR_DIMENSION, 26, 7, -1},
    {"PmiArcLengthDimension", PMI_BASE_ARC_LENGTH_DIMENSION, 26, 8, -1},
    {"PmiRadiusDimension", PMI_BASE_RADIUS_DIMENSION, 26, 9, -1},
    {"PmiFoldedRadiusDimension", PMI_BASE_FOLDED_RADIUS_DIMENSION, 26, 9, -1},
    {"PmiDiameterDimension", PMI_BASE_DIAMETER_DIMENSION, 26, 10, -1},
    {"PmiHoleDimension", PMI_BASE_HOLE_DIMENSION, 26, 11, -1},
    {"PmiConcentricCircleDimension", PMI_BASE_CONCENTRIC_CIRCLE_DIMENSION, 26, 12, -1},
    {"PmiNote", PMI_SIMPLE_DRAFTING_AID, 25, 1, -1},
    {"Label", PMI_SIMPLE_DRAFTING_AID, 25, 2, -1},
    {"Datum", PMI_ANNOTATION, 25, 4, -1},
    {"DatumTarget", PMI_ANNOTATION, 25, 3, -1},
    {"Fcf", PMI_ANNOTATION, 25, 4, -1},
    {"PmiCustomSymbol", PMI_ANNOTATION, 25, 10, -1},
    {"CenterMark", PMI_ANNOTATION, 25, 13, -1},
    {"PmiCenterline3d", PMI_ANNOTATION, 25, 19, -1},
    {"BoltCircleCenterline", PMI_ANNOTATION, 25, 16, -1},
    {"PmiLineWeld", PMI_ANNOTATION, 25, 2, -1},
    {"Region", PMI_ANNOTATION, 151, 0, -1},
    {"CuttingPlaneSymbol", PMI_ANNOTATION, 25, 45, -1},
    {"SurfaceFinish", PMI_ANNOTATION, 158, 0, 9},
    {"BalloonNote", PMI_ANNOTATION, 158, 0, 12},
    {"LocatorDesignator", PMI_ANNOTATION, 158, 0, 13},
    {"EnterpriseIdentification", PMI_ANNOTATION, 158, 0, 5},
    {"PartIdentification", PMI_ANNOTATION, 158, 0, 6},
    {"MaterialSpecification", PMI_ANNOTATION, 158, 0, 7},
    {"ProcessSpecification", PMI_ANNOTATION, 158, 0, 8},
    {"GeneralNote", PMI_ANNOTATION, 158, 0, 10},
    {"SpecificNote", PMI_ANNOTATION, 158, 0, 11},
    {"ExportControl", PMI_ANNOTATION, 158, 0, 15},
    {"GovernmentSecurityInformation", PMI_ANNOTATION, 158, 0, 16},
    {"CompanyProprietaryInformation", PMI_ANNOTATION, 158, 0, 17},
    {"PmiString", PMI_ANNOTATION, 158, 0, 2},
    {"PmiInteger", PMI_ANNOTATION, 158, 0, 3},
    {"PmiNumber", PMI_ANNOTATION, 158, 0, 4},
    {"PmiUrlNote", PMI_ANNOTATION, 158, 0, 1},
    {"CoordinateNote", PMI_ANNOTATION, 158, 0, 1},
};

bool valid_class(int cls)
{
    return cls >= 0 && cls < PMI_CLASS_COUNT;
}

bool concrete(int cls)
{
    // The range test has to come first, as it guards the table index.
    return valid_class(cls) && CLASSES[cls].type != 0;
}

// Finds the part or raises. As in the other helpers here, the code after raise_status counts on it
// not returning, so callers use the result without a null test.
nx::Part *part_of(tag_t part)
{
    nx::Part *p = nx::find_part(part);
    if (p == nullptr)
        raise_status(NX_ERR_BAD_TAG);
    return p;
}

// A live object, or NX_ERR_BAD_TAG.
nx::Object *live(tag_t tag)
{
    nx::Object *o = nullptr;
    int status = nx::live_object(tag, &o);
    if (status != 0)
        raise_status(status);
    return o;
}

// The PMI record of an object, when it is a live display instance.
nx::PmiInstance *instance_of(nx::Object *o)
{
    // Whether the object is alive is not tested here; callers pass one that came from live(). Null
    // also covers a PMI object itself, whose record is in pmis and not in instances.
    if (o->part->pmi == nullptr)
        return nullptr;
    auto i = o->part->pmi->instances.find(o->index);
    return i == o->part->pmi->instances.end() ? nullptr : &i->second;
}

// A GD&T display instance as a PMI of the manager: a live frame (subtype
// 0), datum feature symbol (1) or datum target's symbol (2 to 7) of a live
// GD&T object.
nx::GdtInstance *gdt_pmi_of(nx::Object *o)
{
    // The type, life and record of the instance decide, together with the life of the GD&T object
    // it shows; the subtype is not tested. Once the GD&T object is deleted its instance stops
    // counting as a PMI, even if the instance is still alive.
    if (o->type != UF_tol_feature_instance_type || !o->alive || o->part->gdt == nullptr)
        return nullptr;
    auto i = o->part->gdt->instances.find(o->index);
    if (i == o->part->gdt->instances.end() || !nx::object_at(o->part, i->second.object)->alive)
        return nullptr;
    return &i->second;
}

// The GD&T display instance a GD&T symbol was made with, when it is a PMI
// of the manager; else null.
nx::Object *gdt_pmi_of_text(nx::Object *o)
{
    const nx::GdtPart *g = o->part->gdt;
    if (g == nullptr || o->type != UF_drafting_entity_type || o->subtype != UF_draft_gdt_symbol_subtype)
        return nullptr;
    auto t = g->text_instances.find(o->index);
    if (t == g->text_instances.end())
        return nullptr;
    // text_instances gives the index of the display instance, which may be deleted by now, so it
    // must still pass gdt_pmi_of before it is returned.
    nx::Object *io = nx::object_at(o->part, t->second);
    return gdt_pmi_of(io) != nullptr ? io : nullptr;
}

// The class a GD&T symbol answers as a display instance: a frame's rows
// are an Fcf, a datum feature symbol a Datum, a target's sizes and name a
// DatumTarget; -1 for other objects.
int gdt_text_class(nx::Object *o)
{
    nx::Object *io = gdt_pmi_of_text(o);
    if (io == nullptr)
        return -1;
    // Targets are sorted out before the subtype is read: their instances have subtypes 2 to 7,
    // which the test below would take for a Datum. The lookup with at() cannot fail, because
    // gdt_pmi_of has just found this record.
    if (o->part->gdt->targets.count(o->part->gdt->instances.at(io->index).object))
        return PMI_DATUM_TARGET;
    return io->subtype == 0 ? PMI_FCF : PMI_DATUM;
}

// A GD&T symbol's data as a display instance's: its class, its instance's
// view and, for a datum feature symbol, the datum's label. The rest is the
// GD&T object's, read through the GD&T calls.
pmi_annotation_data gdt_text_data(nx::Object *o, nx::Object *io)
{
    pmi_annotation_data d;
    d.cls = gdt_text_class(o);
    const nx::GdtPart &g = *o->part->gdt;
    const nx::GdtInstance &i = g.instances.at(io->index);
    auto f = g.features.find(i.object);
    if (d.cls == PMI_DATUM && f != g.features.end())
        d.label = f->second.label;
    // A target's label is its datum's, its index its number ("B1": datum
    // B, target 1), as the datum target builder gives them.
    auto t = g.targets.find(i.object);
    if (d.cls == PMI_DATUM_TARGET && t != g.targets.end()) {
        auto datum = g.features.find(t->second.datum);
        if (datum != g.features.end() && nx::object_at(o->part, t->second.datum)->alive)
            d.label = datum->second.label;
        d.index = (int)t->second.number;
    }
    nx::Object *view = nx::object_at(o->part, i.view);
    // A deleted view is left out, so the list holds one view or none.
    if (view->alive)
        d.views.push_back(view->tag);
    // Origin and plane are the symbol's own (its origin, its matrix's X and
    // Y rows), its lettering its character size.
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // A symbol without a matrix lies in the absolute XY plane.
    const double *m = o->matrix != nullptr ? o->matrix->d : identity;
    for (int k = 0; k < 3; k++) {
        // The plane is nine numbers: a point, then the X direction, then the Y direction. The
        // point is the symbol's origin, so origin and the first three plane values agree.
        d.origin[k] = d.plane[k] = o->d[k];
        d.plane[3 + k] = m[k];
        d.plane[6 + k] = m[3 + k];
    }
    const double size = o->part->drafting_reals[44];
    // An unset or unusable preference leaves the default size of pmi_annotation_data in place,
    // since check_data refuses a size that is not positive and finite.
    if (size > 0 && std::isfinite(size))
        d.lettering.size = size;
    return d;
}

// The common way from a tag to its data: the annotation's own record, or for a GD&T symbol one
// filled in on the spot. It raises for a dead tag and for an object that is neither. The reference
// points into the part's tables, so use it before anything that may change them.
nx::PmiInstance &annotation(tag_t tag)
{
    nx::Object *o = live(tag);
    nx::PmiInstance *i = instance_of(o);
    if (i != nullptr)
        return *i;
    // A GD&T symbol answers from its GD&T's data, made again at each ask
    // (it keeps no PMI record of its own).
    nx::Object *io = gdt_pmi_of_text(o);
    if (io == nullptr)
        raise_status(NX_ERR_WRONG_TYPE);
    // The filled record is stored in the part because a reference to it is returned. This can
    // create the PmiPart of a part that had none.
    nx::PmiInstance &g = nx::pmi_of(o->part).gdt_texts[o->index];
    // NO_OBJECT tells a GD&T symbol from an ordinary annotation. It is not a usable object index,
    // so callers that follow pmi must deal with GD&T symbols first.
    g.pmi = nx::NO_OBJECT;
    g.data = gdt_text_data(o, io);
    return g;
}

// Accepts the PMI object itself, not its display instance, which raises NX_ERR_WRONG_TYPE. The
// object is handed out on success alone.
nx::PmiRecord &pmi_record(tag_t tag, nx::Object **object)
{
    nx::Object *o = live(tag);
    if (o->type != nx::PMI_OBJECT_TYPE || o->part->pmi == nullptr)
        raise_status(NX_ERR_WRONG_TYPE);
    auto r = o->part->pmi->pmis.find(o->index);
    if (r == o->part->pmi->pmis.end())
        raise_status(NX_ERR_WRONG_TYPE);
    *object = o;
    return r->second;
}

// Turns object indexes into tags, in the same order and without the deleted ones. Records keep the
// indexes of deleted instances, so lists for callers go through here.
std::vector<tag_t> live_tags(const nx::Part *p, const std::vector<uint32_t> &slots)
{
    std::vector<tag_t> out;
    for (uint32_t s : slots) {
        nx::Object *o = nx::object_at(p, s);
        if (o->alive)
            out.push_back(o->tag);
    }
    return out;
}

// Display instances of the part whose class derives from `cls`.
std::vector<tag_t> instances_of_class(tag_t part, int cls)
{
    nx::Part *p = part_of(part);
    std::vector<tag_t> out;
    if (p->pmi == nullptr)
        return out;
    for (const auto &i : p->pmi->instances) {
        nx::Object *o = nx::object_at(p, i.first);
        if (!o->alive)
            continue;
        // Climbs from the instance's own class to the root. A Label asked for as an Annotation
        // passes through SimpleDraftingAid and matches on the third step; the break keeps it from
        // being listed twice. GD&T symbols have no record in this map and do not show up.
        for (int c = i.second.data.cls; c >= 0; c = CLASSES[c].base)
            if (c == cls) {
                out.push_back(o->tag);
                break;
            }
    }
    return out;
}

// Tests n numbers, not always three; with n 0, as for a leader without jogs, it answers true
// without reading v.
bool finite3(const double *v, int n)
{
    for (int i = 0; i < n; i++)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// A live object of the builder's part (0 allowed when `optional`).
void check_object(nx::Part *p, tag_t tag, bool optional)
{
    if (tag == 0 && optional)
        return;
    nx::Object *o = live(tag);
    if (o->part != p)
        raise_status(NX_ERR_BAD_ARGUMENT);
}

// Gate in front of commit: it raises at the first broken rule and writes no annotation, so commit
// must call it before touching the part. Tags are tested as well as numbers, because objects named
// by a builder may have been deleted since they were set.
void check_data(nx::Part *p, const pmi_annotation_data &d)
{
    const double *x = d.plane + 3, *y = d.plane + 6;
    double xx = x[0] * x[0] + x[1] * x[1] + x[2] * x[2];
    double yy = y[0] * y[0] + y[1] * y[1] + y[2] * y[2];
    double xy = x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
    // X and Y must be unit length and at right angles, within 1e-9 on the squared length and the
    // dot product. An X of length 1.000001 squares to about 1.000002 and is refused. The finite
    // tests are needed beside these, since a comparison with NaN is false and would let it
    // through.
    if (!finite3(d.origin, 3) || !finite3(d.plane, 9) || !finite3(d.point, 3) || std::fabs(xx - 1) > 1e-9 ||
        std::fabs(yy - 1) > 1e-9 || std::fabs(xy) > 1e-9)
        raise_status(NX_ERR_BAD_ARGUMENT);
    // Written as !(size > 0) and not size <= 0 so that NaN is refused too; infinity needs the
    // separate isfinite test.
    if (!std::isfinite(d.value) || !std::isfinite(d.upper_tolerance) || !std::isfinite(d.lower_tolerance) ||
        !(d.lettering.size > 0) || !std::isfinite(d.lettering.size) || !(d.lettering.aspect > 0) ||
        !std::isfinite(d.lettering.aspect))
        raise_status(NX_ERR_BAD_ARGUMENT);
    for (double c : d.lettering.color)
        if (!(c >= 0 && c <= 1))
            raise_status(NX_ERR_BAD_ARGUMENT);
    const int origin_type = d.associative_origin.type;
    // Types 0, 1, 2 and 8 are accepted. Type 0 is no associative origin, 1 and 8 need an
    // annotation and 2 needs an object, as tested below.
    if (origin_type < 0 || (origin_type > 2 && origin_type != 8) || !finite3(d.associative_origin.offset, 3))
        raise_status(NX_ERR_BAD_ARGUMENT);
    // annotation() raises for a tag that is not an annotation. A GD&T symbol gets past it, is
    // known by its NO_OBJECT and is refused here, so an origin cannot hang on one.
    if ((origin_type == 1 || origin_type == 8) && annotation(d.associative_origin.annotation).pmi == nx::NO_OBJECT)
        raise_status(NX_ERR_BAD_ARGUMENT);
    if (d.associative_origin.type == 2)
        check_object(p, d.associative_origin.object, false);
    check_object(p, d.associative_origin.view, true);
    for (tag_t v : d.views) {
        nx::Object *o = live(v);
        if (o->part != p || o->type != UF_view_type)
            raise_status(NX_ERR_BAD_ARGUMENT);
    }
    for (const pmi_associativity &a : d.associativities) {
        check_object(p, a.object, false);
        check_object(p, a.pick_view, true);
        if (!finite3(a.pick_point, 3))
            raise_status(NX_ERR_BAD_ARGUMENT);
    }
    for (const pmi_leader &l : d.leaders) {
        check_object(p, l.object, true);
        check_object(p, l.view, true);
        // Jogs are points stored flat as x, y, z, so their count must divide by 3: six numbers are
        // two jogs, seven are refused. A leader may have no object and no view, but its point must
        // be finite in any case.
        if (!finite3(l.point, 3) || !std::isfinite(l.stub_size) || l.stub_size < 0 || l.stub_side < 0 ||
            l.stub_side > 1 || l.arrowhead < 0 || l.arrowhead > 21 || l.terminator_type < 0 || l.terminator_type > 4 ||
            l.jogs.size() % 3 != 0 || !finite3(l.jogs.data(), (int)l.jogs.size()))
            raise_status(NX_ERR_BAD_ARGUMENT);
    }
    for (const pmi_value &v : d.values)
        if (v.kind != 0 && v.kind != 1 && v.kind != 2 && v.kind != 4)
            raise_status(NX_ERR_BAD_ARGUMENT);
    size_t entry_lines = 0;
    for (int n : d.text_entries) {
        if (n < 1)
            raise_status(NX_ERR_BAD_ARGUMENT);
        entry_lines += (size_t)n;
    }
    // Each entry is the number of text lines it covers, so together they must use up texts
    // exactly: entries 2 and 1 need three lines. Without entries the lines are not counted.
    if (!d.text_entries.empty() && entry_lines != d.texts.size())
        raise_status(NX_ERR_BAD_ARGUMENT);
    check_object(p, d.hole_feature, true);
    if (!std::isfinite(d.id_symbol_size) || d.id_symbol_size < 0 || d.region_type < 0 || d.region_type > 4 ||
        d.decimal_place < 0 || d.decimal_place > 15 || d.standard < 0 || d.standard > 5 || !std::isfinite(d.angle))
        raise_status(NX_ERR_BAD_ARGUMENT);
    for (const pmi_line_component &l : d.line_components)
        if (!finite3(l.start, 3) || !finite3(l.end, 3))
            raise_status(NX_ERR_BAD_ARGUMENT);
    for (const pmi_text_component &t : d.text_components)
        if (!finite3(t.origin, 3))
            raise_status(NX_ERR_BAD_ARGUMENT);
    for (const pmi_arrow_component &a : d.arrow_components)
        if (!finite3(a.origin, 3) || !std::isfinite(a.angle) || a.type < 0 || a.type > 21)
            raise_status(NX_ERR_BAD_ARGUMENT);
    for (const pmi_hole_callout &c : d.hole_callout)
        for (const pmi_hole_parameter &h : c.parameters)
            if (h.type < 0 || !std::isfinite(h.upper_tolerance))
                raise_status(NX_ERR_BAD_ARGUMENT);
    nx::check_centerline(p, d);
    nx::check_custom_symbol(p, d);
    nx::check_region(p, d);
    nx::check_weld(p, d);
}

// The dimension kinds that the linear dimension builder can open; create_pmi_builder relies on
// this list.
bool linear_class(int cls)
{
    return cls == PMI_HORIZONTAL_DIMENSION || cls == PMI_VERTICAL_DIMENSION || cls == PMI_PARALLEL_DIMENSION ||
           cls == PMI_LINEAR_DIMENSION;
}

// The class a commit makes or keeps: a linear dimension builder's is the
// one its measurement method names (NX's PmiLinearDimensionBuilder), any
// other builder's its own.
int committed_class(const pmi_builder &b)
{
    if (b.data.cls != PMI_LINEAR_DIMENSION)
        return b.data.cls;
    switch (b.data.measurement_method) {
    case PMI_METHOD_INFERRED:
        // The inferred method keeps the kind an existing dimension has, and a new one becomes
        // PMI_LINEAR_DIMENSION, the same class the perpendicular method gives.
        return b.annotation != 0 ? annotation(b.annotation).data.cls : PMI_LINEAR_DIMENSION;
    case PMI_METHOD_HORIZONTAL:
        return PMI_HORIZONTAL_DIMENSION;
    case PMI_METHOD_VERTICAL:
        return PMI_VERTICAL_DIMENSION;
    case PMI_METHOD_POINT_TO_POINT:
        return PMI_PARALLEL_DIMENSION;
    case PMI_METHOD_PERPENDICULAR:
        return PMI_LINEAR_DIMENSION;
    case PMI_METHOD_CYLINDRICAL:
        raise_status(NX_ERR_NOT_SUPPORTED);  // no cylindrical PMI dimension here
    default:
        raise_status(NX_ERR_BAD_ARGUMENT);
    }
}

// Builder calls that change or commit go through this first, so a builder is finished after
// destroy and a second destroy raises as well.
void live_builder(const pmi_builder &b)
{
    if (b.destroyed)
        raise_status(NX_ERR_BAD_STATE);
}

}  // namespace

const char *pmi_class_name(int cls)
{
    return valid_class(cls) ? CLASSES[cls].name : "";
}

int pmi_class_base(int cls)
{
    // -1 is the answer both for a root class and for a number outside the table.
    return valid_class(cls) ? CLASSES[cls].base : -1;
}

void pmi_class_type(int cls, int *type, int *subtype)
{
    *type = valid_class(cls) ? CLASSES[cls].type : 0;
    *subtype = valid_class(cls) ? CLASSES[cls].subtype : 0;
}

int pmi_class_attribute_type(int cls)
{
    return valid_class(cls) ? CLASSES[cls].attribute_type : -1;
}

bool pmi_is(tag_t object, int cls)
{
    enter_call("NXOpen::NXObjectManager::Get");
    nx::Object *o = live(object);
    nx::PmiInstance *i = instance_of(o);
    // Unlike annotation(), this does not raise for a live object that is no annotation: its class
    // comes out as -1, the loop does not run and the answer is false. A dead tag still raises.
    const int own = i != nullptr ? i->data.cls : gdt_text_class(o);
    for (int c = own; c >= 0; c = CLASSES[c].base)
        if (c == cls)
            return true;
    return false;
}

int pmi_class_of(tag_t annotation_tag)
{
    enter_call("NXOpen::NXObjectManager::Get");
    return annotation(annotation_tag).data.cls;
}

std::vector<tag_t> pmi_pmis(tag_t part)
{
    enter_call("NXOpen::Annotations::PmiManager::Pmis");
    nx::Part *p = part_of(part);
    // The PMIs in the order of their numbers (their creation order), the
    // GD&T display instances among them.
    std::vector<std::pair<int, tag_t>> listed;
    if (p->pmi != nullptr)
        for (const auto &r : p->pmi->pmis) {
            nx::Object *o = nx::object_at(p, r.first);
            if (o->alive)
                listed.push_back({r.second.sequence, o->tag});
        }
    if (p->gdt != nullptr && !p->gdt->instances.empty()) {
        // Numbering comes before listing, or unnumbered instances would sort to the front with 0.
        nx::number_gdt_instances(p);  // instances of parts saved before
        for (const auto &i : p->gdt->instances) {
            nx::Object *o = nx::object_at(p, i.first);
            if (gdt_pmi_of(o) != nullptr)
                listed.push_back({i.second.sequence, o->tag});
        }
    }
    // Merges the two sources into one order: PMIs 1 and 4 with GD&T instances 2 and 3 come out as
    // 1, 2, 3, 4. Should two numbers be equal, the stable sort keeps the PMI before the GD&T
    // instance.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const std::pair<int, tag_t> &a, const std::pair<int, tag_t> &b) { return a.first < b.first; });
    std::vector<tag_t> out;
    for (const auto &l : listed)
        out.push_back(l.second);
    return out;
}

int pmi_sequence_number(tag_t pmi)
{
    enter_call("NXOpen::Annotations::Pmi::SequenceNumber");
    nx::Object *o = live(pmi);
    if (const nx::GdtInstance *g = gdt_pmi_of(o)) {
        // g points at the stored record, so the number given by the call is what the return below
        // reads.
        if (g->sequence <= 0)
            nx::number_gdt_instances(o->part);
        return g->sequence;
    }
    return pmi_record(pmi, &o).sequence;
}

std::vector<tag_t> pmi_display_instances(tag_t pmi)
{
    enter_call("NXOpen::Annotations::Pmi::GetDisplayInstances");
    nx::Object *o = live(pmi);
    // A GD&T display instance's texts (a frame's rows) are its annotations.
    if (const nx::GdtInstance *g = gdt_pmi_of(o))
        return live_tags(o->part, g->texts);
    const nx::PmiRecord &r = pmi_record(pmi, &o);
    return live_tags(o->part, r.instances);
}

tag_t pmi_of_annotation(tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::Annotation::GetPmi");
    // GD&T symbols are answered first, by their display instance, because the record annotation()
    // makes for them has no PMI index to look up.
    if (nx::Object *g = gdt_pmi_of_text(live(annotation_tag)))
        return g->tag;
    nx::PmiInstance &i = annotation(annotation_tag);
    nx::Object *pmi = nx::object_at(nx::find_object(annotation_tag)->part, i.pmi);
    // 0 when the PMI has been deleted while this annotation is still alive.
    return pmi->alive ? pmi->tag : 0;
}

std::vector<tag_t> pmi_all_display_instances(tag_t part)
{
    enter_call("NXOpen::Annotations::PmiManager::PmiDisplayInstances");
    return instances_of_class(part, PMI_ANNOTATION);
}

// Lists datums that have an annotation record. Datum feature symbols of GD&T are reached through
// pmi_pmis and pmi_display_instances instead, though pmi_is does answer PMI_DATUM for them.
std::vector<tag_t> pmi_datums(tag_t part)
{
    enter_call("NXOpen::Annotations::AnnotationManager::Datums");
    return instances_of_class(part, PMI_DATUM);
}

std::vector<tag_t> pmi_fcfs(tag_t part)
{
    enter_call("NXOpen::Annotations::AnnotationManager::Fcfs");
    return instances_of_class(part, PMI_FCF);
}

std::vector<tag_t> pmi_custom_symbols(tag_t part)
{
    enter_call("NXOpen::Annotations::AnnotationManager::CustomSymbols");
    return instances_of_class(part, PMI_CUSTOM_SYMBOL);
}

tag_t pmi_find_lightweight_section(tag_t part, const std::string &name)
{
    enter_call("NXOpen::Display::DynamicSectionCollection::FindObject");
    nx::Part *p = part_of(part);
    // The search starts from null and goes on from the last view found until there are no more. If
    // two section views share the name, the first in that order is returned.
    for (nx::Object *v = nullptr; (v = nx::next_of_type(p, UF_view_type, v));)
        if (nx::is_section_view(v) && nx::has_name(v, name))
            return v->tag;
    raise_status(NX_ERR_NOT_FOUND);
}

// Returns a copy, so changing it does not change the annotation; edits go through a builder and
// commit.
pmi_annotation_data pmi_annotation(tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::Annotation::GetData");
    return annotation(annotation_tag).data;
}

void pmi_origin(tag_t annotation_tag, double origin[3])
{
    enter_call("NXOpen::Annotations::Annotation::AnnotationOrigin");
    const pmi_annotation_data &d = annotation(annotation_tag).data;
    for (int c = 0; c < 3; c++)
        origin[c] = d.origin[c];
}

pmi_associative_origin pmi_get_associative_origin(tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::Annotation::GetAssociativeOrigin");
    return annotation(annotation_tag).data.associative_origin;
}

// Fills nine numbers: a point on the plane, its X direction and its Y direction.
void pmi_annotation_plane(tag_t annotation_tag, double xform[9])
{
    enter_call("NXOpen::Annotations::Annotation::AnnotationPlane");
    const pmi_annotation_data &d = annotation(annotation_tag).data;
    for (int c = 0; c < 9; c++)
        xform[c] = d.plane[c];
}

std::vector<pmi_associativity> pmi_associativities(tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::Annotation::GetAssociativity");
    return annotation(annotation_tag).data.associativities;
}

bool pmi_has_associative_origin(tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::Annotation::HasAssociativeOrigin");
    return annotation(annotation_tag).data.associative_origin.type != 0;
}

std::vector<tag_t> pmi_associated_objects(tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::AssociatedObject::GetObjects");
    std::vector<tag_t> out;
    for (const pmi_associativity &a : annotation(annotation_tag).data.associativities) {
        nx::Object *o = nx::find_object(a.object);
        // Deleted objects are skipped and each tag is listed once, at its first place: two
        // associativities on the same face give one entry.
        if (o != nullptr && o->alive && std::find(out.begin(), out.end(), a.object) == out.end())
            out.push_back(a.object);
    }
    return out;
}

std::vector<tag_t> pmi_views(tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::Annotation::GetViews");
    std::vector<tag_t> out;
    for (tag_t v : annotation(annotation_tag).data.views) {
        nx::Object *o = nx::find_object(v);
        if (o != nullptr && o->alive)
            out.push_back(v);
    }
    return out;
}

std::vector<tag_t> pmi_annotation_display_instances(tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::Annotation::GetDisplayInstances");
    if (nx::Object *io = gdt_pmi_of_text(live(annotation_tag)))
        return live_tags(io->part, io->part->gdt->instances.at(io->index).texts);
    nx::PmiInstance &i = annotation(annotation_tag);
    nx::Part *p = nx::find_object(annotation_tag)->part;
    // Includes the annotation asked about. The index is good because GD&T symbols have returned
    // above; operator[] with an unknown index would add an empty PMI record.
    return live_tags(p, p->pmi->pmis[i.pmi].instances);
}

std::vector<pmi_leader> pmi_leaders(tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::LeaderBuilder::Leaders");
    return annotation(annotation_tag).data.leaders;
}

pmi_component_data pmi_create_component_data(tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::AnnotationManager::CreateComponentData");
    const pmi_annotation_data &d = annotation(annotation_tag).data;
    return {d.line_components, d.text_components, d.arrow_components};
}

pmi_lettering pmi_lettering_style(tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::StyleBuilder::LetteringStyle");
    return annotation(annotation_tag).data.lettering;
}

// Sets up a builder in memory and adds no object to the part; that waits for commit. With an
// annotation the builder starts from a copy of its data, without one from defaults and the part's
// lettering.
pmi_builder create_pmi_builder(tag_t part, int cls, tag_t annotation_tag)
{
    enter_call("NXOpen::Annotations::PmiManager::CreateBuilder");
    nx::Part *p = part_of(part);
    if (!concrete(cls))
        raise_status(NX_ERR_BAD_ARGUMENT);
    pmi_builder b;
    b.part = part;
    b.data.cls = cls;
    // A new annotation letters as the part's drafting preferences say
    // (character size and aspect ratio, MPR[45] and MPR[46]).
    if (p->drafting_reals[44] > 0 && std::isfinite(p->drafting_reals[44]))
        b.data.lettering.size = p->drafting_reals[44];
    if (p->drafting_reals[45] > 0 && std::isfinite(p->drafting_reals[45]))
        b.data.lettering.aspect = p->drafting_reals[45];
    if (annotation_tag != 0) {
        nx::PmiInstance &i = annotation(annotation_tag);
        // The note builder also opens a label (a note with leaders), a
        // linear dimension's builder each kind of linear dimension.
        const bool note_on_label = cls == PMI_NOTE && i.data.cls == PMI_LABEL;
        const bool linear = cls == PMI_LINEAR_DIMENSION && linear_class(i.data.cls);
        if ((i.data.cls != cls && !note_on_label && !linear) || nx::find_object(annotation_tag)->part != p)
            raise_status(NX_ERR_WRONG_TYPE);
        b.annotation = annotation_tag;
        // Replaces all the data set so far, including the class and the lettering taken from the
        // preferences.
        b.data = i.data;
        // A label opened by the note builder stays a label.
        if (linear)
            b.data.cls = cls;
    }
    return b;
}

// Derives the annotation plane from a planar face: its point, plus X and Y directions built around
// its normal. The builder is written at the very end, so a face that is refused leaves its plane
// as it was.
void pmi_builder_plane_from_face(pmi_builder &b, tag_t face)
{
    enter_call("NXOpen::Annotations::PlaneBuilder::SetPlane");
    live_builder(b);
    int type = 0, norm_dir = 0;
    double point[3], dir[3], box[6], radius = 0, rad_data = 0;
    int status = UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir);
    if (status != 0)
        raise_status(status);
    if (type != UF_MODL_PLANAR_FACE)
        raise_status(NX_ERR_WRONG_TYPE);
    // Rounding left in the kernel's normal (below 1e-12) is dropped.
    double n[3] = {dir[0], dir[1], dir[2]}, nn = 0;
    for (double &c : n) {
        if (std::fabs(c) < 1e-12)
            c = 0;
        nn += c * c;
    }
    // Dropping small parts changes the length slightly, so the normal is made unit length again
    // from the sum of the cleaned values: (0, 1e-14, 1) becomes exactly (0, 0, 1).
    for (double &c : n)
        c /= std::sqrt(nn);
    // X follows the absolute X axis unless the normal is within 0.1 radian of it either way; then
    // the absolute Y axis is used. Projecting an axis nearly parallel to the normal would leave a
    // vector close to zero and an unreliable direction.
    double axis[3] = {1, 0, 0};
    if (std::fabs(n[0]) > std::cos(0.1))
        axis[0] = 0, axis[1] = 1;
    double dot = axis[0] * n[0] + axis[1] * n[1] + axis[2] * n[2];
    double x[3], len = 0;
    for (int c = 0; c < 3; c++) {
        // Removes the part of the axis along the normal, which leaves its projection on the face.
        x[c] = axis[c] - dot * n[c];
        len += x[c] * x[c];
    }
    len = std::sqrt(len);
    for (double &c : x)
        c /= len;
    // Y is normal cross X, of unit length already since both are unit and perpendicular. Normal
    // (0, 0, 1) gives X (1, 0, 0) and Y (0, 1, 0); normal (1, 0, 0) gives X (0, 1, 0) and Y (0, 0,
    // 1). This meets the test in check_data.
    double y[3] = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]};
    for (int c = 0; c < 3; c++) {
        b.data.plane[c] = point[c];
        b.data.plane[3 + c] = x[c];
        b.data.plane[6 + c] = y[c];
    }
}

// Object, view and point are stored as given; whether they are usable is tested by check_data at
// commit.
void pmi_builder_add_leader(pmi_builder &b, tag_t object, tag_t view, const double point[3])
{
    enter_call("NXOpen::Annotations::LeaderDataList::Append");
    live_builder(b);
    pmi_leader l;
    l.object = object;
    l.view = view;
    for (int c = 0; c < 3; c++)
        l.point[c] = point[c];
    // The part's stub size (MPR[10]).
    nx::Part *p = part_of(b.part);
    // A negative or non-finite preference becomes 0, as check_data would otherwise refuse the
    // leader at commit.
    l.stub_size = p->drafting_reals[9] >= 0 && std::isfinite(p->drafting_reals[9]) ? p->drafting_reals[9] : 0;
    b.data.leaders.push_back(l);
}

// Makes a new annotation when the builder has none, else writes the builder's data over the
// existing one. The class and data checks come before either, so a refused commit leaves stored
// annotations unchanged.
tag_t commit(pmi_builder &b)
{
    enter_call("NXOpen::Builder::Commit");
    live_builder(b);
    nx::Part *p = part_of(b.part);
    if (!concrete(b.data.cls))
        raise_status(NX_ERR_BAD_ARGUMENT);
    const int cls = committed_class(b);
    // An existing annotation keeps its kind. A horizontal dimension reopened with the vertical
    // method comes out here with NX_ERR_NOT_SUPPORTED, while the inferred method always matches.
    if (b.annotation != 0 && annotation(b.annotation).data.cls != cls)
        // A method naming another kind of dimension: NX makes that one, the
        // stand-in does not change an object's kind.
        raise_status(b.data.cls == PMI_LINEAR_DIMENSION ? NX_ERR_NOT_SUPPORTED : NX_ERR_BAD_ARGUMENT);
    check_data(p, b.data);
    // Worked on as a copy so that the builder keeps its own class: a linear dimension builder must
    // stay PMI_LINEAR_DIMENSION for its measurement method to be read again.
    pmi_annotation_data made = b.data;
    made.cls = cls;
    if (b.annotation == 0) {
        // NX makes a note given a leader a label (draft-aid subtype 2),
        // which its readers open with the note builder again.
        if (made.cls == PMI_NOTE && !made.leaders.empty())
            made.cls = PMI_LABEL;
        nx::Object *o = nx::make_pmi(p, made, nx::take_pmi_sequence(p));
        if (o == nullptr)
            raise_status(NX_ERR_NO_MEMORY);
        // The builder now belongs to the annotation it made, so committing it again does not make
        // a second one.
        b.annotation = o->tag;
        return o->tag;
    }
    nx::PmiInstance &i = annotation(b.annotation);
    const std::vector<nx::UndoMark> &marks = nx::session().undo_marks;
    // The old data must be noted before it is overwritten below. It is filed under the newest undo
    // mark, and undo_pmi_to brings it back when undoing to that mark or an earlier one. With no
    // mark set there is nothing to return to and no note is kept.
    if (!marks.empty())
        p->pmi->undo.push_back({marks.back().id, nx::find_object(b.annotation)->index, i.data});
    i.data = made;
    // A changed annotation is a change of the part: a save writes it.
    part_changed(p);
    return b.annotation;
}

void destroy(pmi_builder &b)
{
    enter_call("NXOpen::Builder::Destroy");
    live_builder(b);
    // Ends the use of the builder and nothing more; annotations it committed stay in the part.
    b.destroyed = true;
}

void pmi_delete(tag_t annotation_tag)
{
    enter_call("NXOpen::Session::UpdateManager::AddToDeleteList");
    // A GD&T symbol goes with its display instance (UF_OBJ_delete_object).
    if (gdt_pmi_of_text(live(annotation_tag)) != nullptr)
        raise_status(NX_ERR_WRONG_TYPE);
    nx::PmiInstance &i = annotation(annotation_tag);
    nx::Object *o = nx::find_object(annotation_tag);
    nx::Part *p = o->part;
    // Copied out before the delete, so the steps after it do not depend on the record i refers to.
    uint32_t pmi = i.pmi;
    nx::delete_object(o);
    // A PMI goes with its last live display instance; while another one is alive it stays. The
    // test has to follow the delete, or the instance being removed would still count.
    if (live_tags(p, p->pmi->pmis[pmi].instances).empty())
        nx::delete_object(nx::object_at(p, pmi));
}

}  // namespace nx_open
