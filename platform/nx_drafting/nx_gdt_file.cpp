// The GD&T of a part in its part file: the part record's "gdt" value holds
// the settings and one record per GD&T object, smart scalar and smart
// point in creation order. Objects are named by persistent id, faces and
// edges by their body's id and their place in its faces or edges, and the
// GD&T objects (which have no persistent id) by their place in the list.
// Every value read is checked before it is used.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_drafting/nx_gdt.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_codes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace nx {

namespace {

using json = nlohmann::json;

// Thrown by the reading helpers for a value that is absent, of the wrong type or out of range. It
// carries no detail because read_gdt_part turns it into a single error code; the helpers throw it
// instead of returning a status so that read_record can nest them freely.
struct Bad {};

// Upper bound on the length of one list read from the file, such as a feature's faces or the
// numbers of an option list. The list of records itself may be ten times as long.
const size_t MAX_ITEMS = 100000;

// ---- writing ----

struct Writer {
    Part *p;
    // Filled by gdt_part_json before the first record is written. An object that is not saved has
    // no entry, so references to it come out as null.
    std::unordered_map<uint32_t, size_t> local;  // GD&T slot -> place in the list

    // Names an object in one of three forms: by "pid", by "gdt" place, or by "body" with a "face"
    // or "edge" place. Null means it cannot be named: no slot, deleted, left out of the save, or
    // no longer found in its body. Reader::ref tests for the same keys, so a new form has to be
    // added on both sides.
    json ref(uint32_t slot) const
    {
        if (slot == NO_OBJECT)
            return nullptr;
        Object *o = object_at(p, slot);
        if (!o->alive)
            return nullptr;
        if (o->pid != 0)
            return {{"pid", o->pid}};
        auto l = local.find(slot);
        if (l != local.end())
            return {{"gdt", l->second}};
        // The link of a face or edge leads to its body's slot, and the body has a link of its own
        // whose ps is what body_entities is asked about. Both links are needed, as is a persistent
        // id on the body.
        auto link = p->body_links.find(slot);
        if (o->type == UF_solid_type && link != p->body_links.end()) {
            Object *body = object_at(p, link->second.body);
            auto bl = p->body_links.find(body->index);
            bool face = o->subtype == FACE_SUBTYPE;
            if (bl == p->body_links.end() || body->pid == 0)
                return nullptr;
            // Reader::ref makes the same call to turn the place back into an entity. The place
            // means the same face only as long as the list comes in the same order once the body
            // has been read back.
            std::vector<int> all = body_entities(bl->second.ps, face ? KI_class_face : KI_class_edge);
            auto at = std::find(all.begin(), all.end(), link->second.ps);
            if (at == all.end())
                return nullptr;
            // The third face of the body with id 12 is written as body 12, face 2, since places
            // count from 0.
            return {{"body", body->pid}, {face ? "face" : "edge", at - all.begin()}};
        }
        return nullptr;
    }
    // Objects that can no longer be named are dropped without a gap, so the result may be shorter
    // than the input. Where places or a count matter, the caller has to check, as gdt_part_json
    // does for the three scalars of a smart point.
    json refs(const std::vector<uint32_t> &slots) const
    {
        json a = json::array();
        for (uint32_t s : slots) {
            json r = ref(s);
            if (!r.is_null())
                a.push_back(r);
        }
        return a;
    }
};

// Written as an array of two integer lists, which options_in reads back by position.
json options_json(const GdtOptions &o)
{
    return {o.first, o.second};
}

json size_json(const GdtSize &s)
{
    // The six numbers under "formats" have no keys of their own: size_in assigns them by position,
    // so their order here and there must change together.
    return {{"type", s.size_type},
            {"nominal", s.nominal},
            {"upper", s.upper},
            {"lower", s.lower},
            {"formats", {s.nominal_format, s.upper_format, s.lower_sign, s.lower_format, s.display, s.decimals}},
            {"options", options_json(s.options)}};
}

// Writes one object under a "kind" that read_record knows. The slot must have its entry in the map
// for its type and subtype, because at() throws otherwise. References go through the writer, so
// its table of places has to be filled first.
json record_json(const Writer &w, const Object *o)
{
    const GdtPart &g = *w.p->gdt;
    uint32_t slot = o->index;
    if (o->type == SCALAR_TYPE) {
        const GdtScalar &s = g.scalars.at(slot);
        return {{"kind", "scalar"}, {"value", s.value}, {"update", s.update}};
    }
    if (o->type == UF_tol_feature_instance_type) {
        const GdtInstance &i = g.instances.at(slot);
        json r = {{"kind", "instance"},
                  {"type", i.type},
                  {"object", w.ref(i.object)},
                  {"view", w.ref(i.view)},
                  {"attach", w.ref(i.attach)},
                  {"origin", {i.origin[0], i.origin[1], i.origin[2]}},
                  {"attach_point", {i.attach_point[0], i.attach_point[1], i.attach_point[2]}}};
        // Parts whose instances have no texts or curves keep their bytes.
        json texts = w.refs(i.texts), curves = w.refs(i.curves);
        // Left out when empty, not only to keep the bytes: read_record refuses an empty list under
        // any of these three keys.
        if (!texts.empty())
            r["texts"] = texts;
        if (!curves.empty())
            r["curves"] = curves;
        // A new field: parts without hatched areas keep their bytes, and a
        // reader that does not know it keeps the crosshatch as a drawing's.
        json hatches = w.refs(i.hatches);
        if (!hatches.empty())
            r["xhatch"] = hatches;
        // 0 stands for no number and is not written; the reader accepts numbers from 1.
        if (i.sequence > 0)
            r["sequence"] = i.sequence;
        return r;
    }
    switch (o->subtype) {
    case UF_gdt_tolerance_feature_subtype: {
        const GdtFeature &f = g.features.at(slot);
        json groups = json::array();
        // A group whose faces are all gone is still written, as an empty list, so the groups after
        // it keep their places.
        for (const auto &gr : f.groups)
            groups.push_back(w.refs(gr));
        json j = {{"kind", "feature"},
                  {"faces", w.refs(f.faces)},
                  {"name", f.name},
                  {"description", f.description},
                  {"type", f.feature_type},
                  {"form", f.form},
                  {"options", options_json(f.options)},
                  {"groups", groups},
                  {"color", o->color}};
        // There is no separate flag for a datum: the presence of "label" is what makes the reader
        // set it, so even an empty label is written.
        if (f.datum) {
            j["label"] = f.label;
            if (!f.members.empty()) {
                j["members"] = w.refs(f.members);
                j["multiple_flag"] = f.multiple_flag;
            }
        }
        return j;
    }
    case UF_gdt_fcf_subtype: {
        const GdtFcf &f = g.fcfs.at(slot);
        json rows = json::array();
        for (const GdtRow &r : f.rows) {
            json refs = json::array();
            for (const GdtRef &ref : r.refs) {
                // A datum feature deleted since leaves the row without it.
                json datum = ref.present ? w.ref(ref.datum) : json();
                // A null keeps the place of a missing reference. If the second of three datums was
                // deleted, the row holds first, null, third, and the reader, which insists on
                // three entries, puts the third back at index 2.
                refs.push_back(datum.is_null() ? json() : json{{"datum", datum}, {"modifiers", ref.modifiers}});
            }
            rows.push_back({{"zone", {r.zone_shape, r.zone_flags[0], r.zone_flags[1]}},
                            {"value", r.value},
                            {"formats", {r.value_format, r.material_modifier}},
                            {"refs", refs},
                            {"options", options_json(r.options)}});
        }
        json j = {{"kind", "fcf"},
                  {"feature", w.ref(f.feature)},
                  {"characteristic", f.characteristic},
                  {"rows", rows},
                  {"color", o->color}};
        // The location is written only along with text, and the reader asks for it only then.
        if (!f.text.empty()) {
            j["text"] = f.text;
            j["text_location"] = f.text_location;
        }
        return j;
    }
    case UF_gdt_size_tolerance_subtype: {
        const GdtSizeTol &s = g.sizes.at(slot);
        json j = {{"kind", "size"}, {"feature", w.ref(s.feature)}, {"size", size_json(s.size)}};
        // If none of the directed objects can be named any more, the whole directed part is
        // dropped and the plain size stays. The reader would refuse an empty "objects" list.
        if (s.directed && !w.refs(s.directed_objects).empty())
            j["directed"] = {{"kind", s.directed_kind},
                             {"size", size_json(s.directed_size)},
                             {"objects", w.refs(s.directed_objects)}};
        return j;
    }
    // Every remaining subtype of UF_gdt_type is taken to be a datum target, so a new subtype needs
    // its own case above.
    default: {
        const GdtTarget &t = g.targets.at(slot);
        return {{"kind", "target"},
                {"code", t.code},
                {"datum", w.ref(t.datum)},
                {"number", t.number},
                {"points", w.refs(t.points)},
                {"location", {t.location[0], t.location[1], t.location[2]}},
                {"values", {t.values[0], t.values[1]}},
                {"formats", {t.formats[0], t.formats[1], t.shown, t.flag}}};
    }
    }
}

// A smart point is not picked here, since its object is an ordinary point; gdt_part_json adds
// those from the points map.
bool is_gdt_object(const Object *o)
{
    return o->pid == 0 && (o->type == UF_gdt_type || o->type == UF_tol_feature_instance_type || o->type == SCALAR_TYPE);
}

// Whether what an object belongs to is still there: a frame, size
// tolerance or target goes with its feature, an instance with its object,
// view or attach object (deleting them does not delete these).
bool owner_alive(const Part *p, const Object *o)
{
    const GdtPart &g = *p->gdt;
    // Tests slots and not pointers, so an owner that was never set counts as gone, just like a
    // deleted one.
    auto alive = [p](uint32_t slot) { return slot != NO_OBJECT && object_at(p, slot)->alive; };
    if (g.fcfs.count(o->index))
        return alive(g.fcfs.at(o->index).feature);
    if (g.sizes.count(o->index))
        return alive(g.sizes.at(o->index).feature);
    if (g.targets.count(o->index))
        return alive(g.targets.at(o->index).datum);
    if (g.instances.count(o->index)) {
        const GdtInstance &i = g.instances.at(o->index);
        return alive(i.object) && alive(i.view) && alive(i.attach);
    }
    // Features and scalars belong to nothing that is checked here, so they pass.
    return true;
}

// An instance is saved when what it shows is saved and its attach object
// can still be named.
bool instance_whole(const Writer &w, const Object *o)
{
    // Works only because the scan runs in creation order: what an instance shows was made earlier
    // and is already in the table if it is saved. This also carries a loss onward: when a feature
    // is deleted, its frame fails owner_alive and gets no place, and the frame's instance then
    // fails here although the frame itself is still alive.
    auto i = w.p->gdt->instances.find(o->index);
    return i == w.p->gdt->instances.end() ||
           (w.local.count(i->second.object) != 0 && !w.ref(i->second.attach).is_null());
}

// ---- reading ----

int int_in(const json &v, long long lo, long long hi)
{
    // A number written with a fraction part, such as 3.0, is not an integer to the json library
    // and is refused. Both bounds are inclusive and must fit an int, since the result is cast.
    if (!v.is_number_integer())
        throw Bad();
    long long x = v.get<long long>();
    if (x < lo || x > hi)
        throw Bad();
    return (int)x;
}

// As int_in, for ids, places and target numbers that may exceed an int. With hi below lo every
// value is refused, which is how a place in an empty list is caught.
long long long_in(const json &v, long long lo, long long hi)
{
    if (!v.is_number_integer())
        throw Bad();
    long long x = v.get<long long>();
    if (x < lo || x > hi)
        throw Bad();
    return x;
}

// Whole numbers are accepted too; infinities and NaN are not, so later geometry never starts from
// them.
double real_in(const json &v)
{
    if (!v.is_number())
        throw Bad();
    double x = v.get<double>();
    if (!std::isfinite(x))
        throw Bad();
    return x;
}

// The limit counts bytes, not characters.
std::string text_in(const json &v, size_t max = 4096)
{
    if (!v.is_string() || v.get_ref<const std::string &>().size() > max)
        throw Bad();
    return v.get<std::string>();
}

// Turns a missing key, or a value that is no object, into Bad. The result refers into j, so j must
// outlive it.
const json &at(const json &j, const char *key)
{
    if (!j.is_object() || !j.contains(key))
        throw Bad();
    return j.at(key);
}

// Hands back the same value, so that a caller can check a list and loop over it or index it in one
// expression.
const json &array_in(const json &v, size_t min, size_t max)
{
    if (!v.is_array() || v.size() < min || v.size() > max)
        throw Bad();
    return v;
}

// Checks only that each entry fits an int. Callers that index the result must check its size
// first, and the range of any entry that selects a case.
std::vector<int> ints_in(const json &v)
{
    std::vector<int> out;
    for (const json &x : array_in(v, 0, MAX_ITEMS))
        out.push_back(int_in(x, INT32_MIN, INT32_MAX));
    return out;
}

GdtOptions options_in(const json &v)
{
    const json &a = array_in(v, 2, 2);
    return {ints_in(a[0]), ints_in(a[1])};
}

GdtSize size_in(const json &j)
{
    GdtSize s;
    s.size_type = int_in(at(j, "type"), 0, 10);
    s.nominal = real_in(at(j, "nominal"));
    s.upper = real_in(at(j, "upper"));
    s.lower = real_in(at(j, "lower"));
    std::vector<int> f = ints_in(at(j, "formats"));
    // Must come before the indexing below, as ints_in accepts a list of any length up to the
    // limit.
    if (f.size() != 6)
        throw Bad();
    s.nominal_format = f[0], s.upper_format = f[1], s.lower_sign = f[2], s.lower_format = f[3], s.display = f[4],
    s.decimals = f[5];
    s.options = options_in(at(j, "options"));
    return s;
}

// Takes exactly n numbers; out must have room for them.
void reals_in(const json &v, double *out, size_t n)
{
    const json &a = array_in(v, n, n);
    for (size_t i = 0; i < n; i++)
        out[i] = real_in(a[i]);
}

// Holds what is needed to turn the file's names back into objects while the records are read in
// order.
struct Reader {
    Part *p;
    std::unordered_map<long long, Object *> by_pid;  // the file's objects, found once
    // The counterpart of Writer::local: the k-th object added here is the one the writer gave
    // place k. Smart point records add nothing and so take no place.
    std::vector<Object *> made;                      // the GD&T objects so far, in order

    // An object reference: to an object of the file, a face or edge of one
    // of its bodies, or an earlier GD&T object. Null is refused.
    Object *ref(const json &r) const
    {
        // contains() is false for null and for anything that is no object, so such a value falls
        // through to at() below and is refused there.
        if (r.contains("pid")) {
            auto f = by_pid.find(long_in(r.at("pid"), 1, 1LL << 53));
            if (f == by_pid.end())
                throw Bad();
            return f->second;
        }
        if (r.contains("gdt")) {
            // Only objects already made can be named: after three of them, places 0 to 2 are valid
            // and 3 is refused.
            long long k = long_in(r.at("gdt"), 0, (long long)made.size() - 1);
            return made[k];
        }
        // Subtype 0 is the body itself; a face or edge, which shares the type, cannot stand in for
        // one.
        auto f = by_pid.find(long_in(at(r, "body"), 1, 1LL << 53));
        if (f == by_pid.end() || f->second->type != UF_solid_type || f->second->subtype != 0)
            throw Bad();
        auto link = p->body_links.find(f->second->index);
        if (link == p->body_links.end())
            throw Bad();  // a damaged body has no faces to name
        bool face = r.contains("face");
        std::vector<int> all = body_entities(link->second.ps, face ? KI_class_face : KI_class_edge);
        long long k = long_in(at(r, face ? "face" : "edge"), 0, (long long)all.size() - 1);
        // The null check reports a failed allocation as such, so that it is not taken for a
        // damaged file.
        Object *o = sub_object(f->second, all[k], face ? FACE_SUBTYPE : EDGE_SUBTYPE);
        if (o == nullptr)
            throw std::bad_alloc();
        return o;
    }
    // A negative subtype accepts any subtype, as used for views. The type test keeps a file from
    // putting, say, a point where a face is expected.
    Object *ref_of(const json &r, int type, int subtype) const
    {
        Object *o = ref(r);
        if (o->type != type || (subtype >= 0 && o->subtype != subtype))
            throw Bad();
        return o;
    }
    std::vector<uint32_t> refs_of(const json &a, int type, int subtype) const
    {
        std::vector<uint32_t> out;
        for (const json &r : array_in(a, 0, MAX_ITEMS))
            out.push_back(ref_of(r, type, subtype)->index);
        return out;
    }
    // To be called exactly once for each record that has a place in the list, and in file order;
    // an extra or missing call would shift every later "gdt" reference.
    Object *add(int type, int subtype)
    {
        Object *o = new_gdt_object(p, type, subtype);
        if (o == nullptr)
            throw std::bad_alloc();
        made.push_back(o);
        return o;
    }
};

// Refuses a slot whose feature is not stored yet, which matters while a feature is still being
// read.
GdtFeature &feature_at(Part *p, uint32_t slot)
{
    auto f = p->gdt->features.find(slot);
    if (f == p->gdt->features.end())
        throw Bad();
    return f->second;
}

// Builds one record and stores it in the map for its kind. References to owners are resolved
// before add() is called, so a frame, target or instance cannot name itself. An exception leaves
// the objects made so far in the part.
void read_record(Reader &r, const json &j)
{
    Part *p = r.p;
    GdtPart &g = gdt_of(p);
    std::string kind = text_in(at(j, "kind"), 16);
    if (kind == "scalar") {
        Object *o = r.add(SCALAR_TYPE, 0);
        g.scalars[o->index] = {real_in(at(j, "value")), int_in(at(j, "update"), 0, 4)};
    } else if (kind == "point") {
        // A smart point: a point object of the file and its scalars.
        Object *pt = r.ref_of(at(j, "point"), UF_point_type, 0);
        GdtSmartPoint sp;
        std::vector<uint32_t> s = r.refs_of(at(j, "scalars"), SCALAR_TYPE, 0);
        // The count must be checked before the copy, because scalars has a fixed size.
        if (s.size() != 3)
            throw Bad();
        std::copy(s.begin(), s.end(), sp.scalars);
        sp.update = int_in(at(j, "update"), 0, 4);
        // Keyed by the point's own slot, so no new object is made.
        g.points[pt->index] = sp;
    } else if (kind == "feature") {
        Object *o = r.add(UF_gdt_type, UF_gdt_tolerance_feature_subtype);
        o->color = (int16_t)int_in(at(j, "color"), 1, NUM_COLORS - 1);
        GdtFeature f;
        f.faces = r.refs_of(at(j, "faces"), UF_solid_type, FACE_SUBTYPE);
        f.name = text_in(at(j, "name"));
        f.description = text_in(at(j, "description"));
        f.feature_type = int_in(at(j, "type"), 0, 30);
        f.form = int_in(at(j, "form"), 0, 10);
        f.options = options_in(at(j, "options"));
        for (const json &gr : array_in(at(j, "groups"), 0, MAX_ITEMS))
            f.groups.push_back(r.refs_of(gr, UF_solid_type, FACE_SUBTYPE));
        if (j.contains("label")) {
            f.datum = true;
            f.label = text_in(j.at("label"));
            if (j.contains("members")) {
                f.members = r.refs_of(j.at("members"), UF_gdt_type, UF_gdt_tolerance_feature_subtype);
                // Members must be datums already read. The feature being read is in the made list
                // but not yet in the map, so naming itself as a member is refused here.
                for (uint32_t m : f.members)
                    if (!feature_at(p, m).datum)
                        throw Bad();
                f.multiple_flag = int_in(at(j, "multiple_flag"), INT32_MIN, INT32_MAX);
            }
        }
        g.features[o->index] = std::move(f);
    } else if (kind == "fcf" || kind == "size") {
        bool fcf = kind == "fcf";
        Object *fo = r.ref_of(at(j, "feature"), UF_gdt_type, UF_gdt_tolerance_feature_subtype);
        Object *o = r.add(UF_gdt_type, fcf ? UF_gdt_fcf_subtype : UF_gdt_size_tolerance_subtype);
        // A feature's list of tolerances is not in the file; it is rebuilt here in record order
        // from the frames and size tolerances that name it.
        feature_at(p, fo->index).tolerances.push_back(o->index);
        if (fcf) {
            o->color = (int16_t)int_in(at(j, "color"), 1, NUM_COLORS - 1);
            GdtFcf f;
            f.feature = fo->index;
            f.characteristic = int_in(at(j, "characteristic"), 0, 13);
            for (const json &row : array_in(at(j, "rows"), 1, 16)) {
                GdtRow k;
                std::vector<int> zone = ints_in(at(row, "zone")), formats = ints_in(at(row, "formats"));
                // The sizes are tested first, so the entries after them are indexed only when they
                // exist.
                if (zone.size() != 3 || formats.size() != 2 || zone[0] < 0 || zone[0] > 2 || formats[1] < 0 ||
                    formats[1] > 4)
                    throw Bad();
                k.zone_shape = zone[0], k.zone_flags[0] = zone[1], k.zone_flags[1] = zone[2];
                k.value = real_in(at(row, "value"));
                k.value_format = formats[0], k.material_modifier = formats[1];
                const json &refs = array_in(at(row, "refs"), 3, 3);
                // A null entry leaves this reference at its default and the others at their own
                // index.
                for (int i = 0; i < 3; i++) {
                    if (refs[i].is_null())
                        continue;
                    Object *d = r.ref_of(at(refs[i], "datum"), UF_gdt_type, UF_gdt_tolerance_feature_subtype);
                    if (!feature_at(p, d->index).datum)
                        throw Bad();
                    k.refs[i].present = true;
                    k.refs[i].datum = d->index;
                    k.refs[i].modifiers = ints_in(at(refs[i], "modifiers"));
                }
                k.options = options_in(at(row, "options"));
                f.rows.push_back(std::move(k));
            }
            if (j.contains("text")) {
                for (const json &line : array_in(j.at("text"), 1, 1000))
                    f.text.push_back(text_in(line));
                f.text_location = int_in(at(j, "text_location"), 0, 1);
            }
            g.fcfs[o->index] = std::move(f);
        } else {
            GdtSizeTol s;
            s.feature = fo->index;
            s.size = size_in(at(j, "size"));
            if (j.contains("directed")) {
                const json &d = j.at("directed");
                s.directed = true;
                s.directed_kind = int_in(at(d, "kind"), 0, 1);
                s.directed_size = size_in(at(d, "size"));
                // Any object that can be named is accepted here, without a check of its type.
                for (const json &x : array_in(at(d, "objects"), 1, MAX_ITEMS))
                    s.directed_objects.push_back(r.ref(x)->index);
            }
            g.sizes[o->index] = std::move(s);
        }
    } else if (kind == "target") {
        Object *d = r.ref_of(at(j, "datum"), UF_gdt_type, UF_gdt_tolerance_feature_subtype);
        if (!feature_at(p, d->index).datum)
            throw Bad();
        GdtTarget t;
        t.code = int_in(at(j, "code"), 0, 100);
        // A line target needs two points, and each of the other accepted codes one.
        size_t npoints = t.code == UF_GDT_LINE_TARGET_RECORD ? 2 : 1;
        if (t.code != UF_GDT_POINT_TARGET_RECORD && t.code != UF_GDT_LINE_TARGET_RECORD &&
            t.code != UF_GDT_DIA_TARGET_RECORD && t.code != UF_GDT_RECT_TARGET_RECORD &&
            t.code != UF_GDT_CYL_TARGET_RECORD)
            throw Bad();
        t.datum = d->index;
        t.number = long_in(at(j, "number"), 0, INT64_MAX);
        t.points = r.refs_of(at(j, "points"), UF_point_type, 0);
        if (t.points.size() != npoints)
            throw Bad();
        reals_in(at(j, "location"), t.location, 3);
        reals_in(at(j, "values"), t.values, 2);
        std::vector<int> f = ints_in(at(j, "formats"));
        if (f.size() != 4)
            throw Bad();
        t.formats[0] = f[0], t.formats[1] = f[1], t.shown = f[2], t.flag = f[3];
        Object *o = r.add(UF_gdt_type, UF_gdt_datum_target_subtype);
        g.targets[o->index] = t;
        // The datum's list of targets is likewise rebuilt and not stored.
        feature_at(p, d->index).targets.push_back(o->index);
    } else if (kind == "instance") {
        GdtInstance i;
        i.type = int_in(at(j, "type"), 1, 8);
        Object *obj = r.ref(at(j, "object")), *att = r.ref(at(j, "attach"));
        // The instance has to show a GD&T object and be attached to a face or edge, not to a whole
        // body.
        if (obj->type != UF_gdt_type || att->type != UF_solid_type || att->subtype == 0)
            throw Bad();
        i.object = obj->index;
        i.view = r.ref_of(at(j, "view"), UF_view_type, -1)->index;
        i.attach = att->index;
        reals_in(at(j, "origin"), i.origin, 3);
        reals_in(at(j, "attach_point"), i.attach_point, 3);
        for (const char *key : {"texts", "curves", "xhatch"}) {
            if (!j.contains(key))
                continue;
            // The key is told by its first letter, here and in the type check below, with "xhatch"
            // as the fallback. A further key would need its own test in both places.
            std::vector<uint32_t> &into = key[0] == 't' ? i.texts : key[0] == 'c' ? i.curves : i.hatches;
            for (const json &x : array_in(j.at(key), 1, MAX_ITEMS)) {
                Object *m = r.ref(x);
                const bool drafting = m->type == UF_drafting_entity_type;
                bool ok = key[0] == 't'   ? drafting && m->subtype == UF_draft_gdt_symbol_subtype
                          : key[0] == 'c' ? m->type == UF_line_type || m->type == UF_circle_type
                                          : drafting && m->subtype == UF_draft_crosshatch_subtype;
                // These are ordinary drafting objects and curves saved with the part, so each must
                // have a persistent id.
                if (m->pid == 0 || !ok)
                    throw Bad();
                into.push_back(m->index);
            }
        }
        // Parts saved before instances were PMIs have no number yet.
        if (j.contains("sequence"))
            i.sequence = int_in(j.at("sequence"), 1, 1 << 30);
        // The subtype depends on the object shown, so its record must already be stored; the order
        // of the list ensures that.
        Object *o = r.add(UF_tol_feature_instance_type, gdt_instance_subtype(p, i.object, i.type));
        // The way back from a text to its instance is not in the file and is rebuilt here.
        for (uint32_t t : i.texts)
            g.text_instances[t] = o->index;
        g.instances[o->index] = i;
    } else {
        throw Bad();
    }
}

}  // namespace

bool has_gdt(const Part *part)
{
    // The settings alone (which the writer sets in every part) are not
    // kept: a part without GD&T keeps its bytes.
    const GdtPart *g = part->gdt;
    // Frames, size tolerances and targets are not asked about, since each is saved only while its
    // feature is alive.
    return g != nullptr && (!g->features.empty() || !g->scalars.empty() || !g->instances.empty());
}

// Works in two passes: the first picks the objects to save and numbers them, the second writes
// them using those numbers. The part must already have its GD&T, as has_gdt establishes; it is not
// made here.
json gdt_part_json(Part *part)
{
    Writer w{part, {}};
    std::vector<Object *> objects;
    for (Object *o = nullptr; (o = next_object(part, o));)
        if (is_gdt_object(o) && owner_alive(part, o) && instance_whole(w, o)) {
            // The place is the list's size before the object is added, so the first one gets 0.
            w.local[o->index] = objects.size();
            objects.push_back(o);
        }
    json records = json::array();
    const GdtPart &g = *part->gdt;
    for (Object *o : objects)
        records.push_back(record_json(w, o));
    // Smart points after every scalar: each names its point and scalars.
    for (const auto &sp : g.points) {
        json point = w.ref(sp.first);
        json scalars = w.refs({sp.second.scalars[0], sp.second.scalars[1], sp.second.scalars[2]});
        // A smart point that has lost its point or any of its three scalars is left out whole,
        // because the reader accepts no fewer than three.
        if (!point.is_null() && scalars.size() == 3)
            records.push_back(
                {{"kind", "point"}, {"point", point}, {"scalars", scalars}, {"update", sp.second.update}});
    }
    return {{"edge_selection", g.edge_selection}, {"instance_display", g.instance_display}, {"records", records}};
}

// Returns 0 or an error code and lets no exception out. The objects that records refer to by
// persistent id must already be in the part, as the table of ids is filled once at the start. On
// failure, what was read up to then is not taken back.
int read_gdt_part(const json &gdt, Part *part)
{
    try {
        Reader r{part, {}, {}};
        for (Object *o = nullptr; (o = next_object(part, o));)
            if (o->pid != 0)
                r.by_pid[o->pid] = o;
        GdtPart &g = gdt_of(part);
        g.edge_selection = int_in(at(gdt, "edge_selection"), 0, 3);
        g.instance_display = int_in(at(gdt, "instance_display"), 0, 1);
        for (const json &j : array_in(at(gdt, "records"), 0, 10 * MAX_ITEMS))
            read_record(r, j);
        return 0;
    } catch (const std::bad_alloc &) {
        // Caught ahead of the general case, which would otherwise report a lack of memory as a
        // damaged file.
        return NX_ERR_NO_MEMORY;
    } catch (...) {
        // Covers Bad and also whatever the json library throws.
        return NX_ERR_DAMAGED_PART_FILE;
    }
}

}  // namespace nx
