// The PMI of a part in its part file: the part record's "pmi" value holds
// the next sequence number and one record per live PMI in creation order,
// each with its sequence number and display instances. Objects are named
// by persistent id, faces and edges by their body's id and their place in
// its faces or edges, and display instances by their place in the file's
// order of instances. Every value read is checked before it is used.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_pmi/nx_pmi_file.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_pmi/nx_pmi_model.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_codes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace nx {

namespace {

using json = nlohmann::json;

// Turns a part's PMI into JSON and back, in two passes each way so that one annotation can refer
// to another that comes later. pmi_part_json first numbers the display instances that will be kept
// in a Writer, then annotation_json writes each one, with object tags replaced by what Writer::ref
// returns. read_pmi_part first makes an object for each instance in the same order, then
// annotation_in fills them, with Reader::ref turning references back into tags. The two ref
// methods and the two sets of keys must therefore change together. The reading helpers throw Bad
// on a value they refuse, and read_pmi_part turns that into its status.
struct Bad {};

// Upper bound on the length of the lists read here, so that a damaged file cannot ask for
// unbounded work. Jogs are the exception: they take three numbers per point and are allowed three
// times as many.
const size_t MAX_ITEMS = 100000;

// Holds what a reference needs while writing. The map local must be complete before the first
// annotation is written, because ref gives null for an instance that is not in it.
struct Writer {
    Part *p;
    std::unordered_map<uint32_t, size_t> local;  // display instance slot -> place

    // Tries the names from most to least direct: persistent id, place among the written instances,
    // then place in a body. The result is null when none applies, and Reader::ref reads null back
    // as tag 0, so callers either keep the null or drop the entry.
    json ref(tag_t tag) const
    {
        Object *o = tag != 0 ? find_object(tag) : nullptr;
        // A deleted object or one of another part cannot be found again from this part's file, so
        // it is written as no reference at all.
        if (o == nullptr || !o->alive || o->part != p)
            return nullptr;
        if (o->pid != 0)
            return {{"pid", o->pid}};
        // This has to come after the persistent id test and before the body test. An instance that
        // was left out of the file is missing from the map and falls through to null.
        auto l = local.find(o->index);
        if (l != local.end())
            return {{"pmi", l->second}};
        // Faces and edges without an id of their own are reached through body_links, which leads
        // from the object's slot to its kernel entity and its body.
        auto link = p->body_links.find(o->index);
        if (o->type == UF_solid_type && link != p->body_links.end()) {
            Object *body = object_at(p, link->second.body);
            auto bl = p->body_links.find(body->index);
            bool face = o->subtype == FACE_SUBTYPE;
            // The body must itself be nameable by a persistent id. A link that names the object as
            // its own body means it is no face or edge, so it has no place to write.
            if (bl == p->body_links.end() || body->pid == 0 || body == o)
                return nullptr;
            // The place counts in the order body_entities returns. Reader::ref asks for the same
            // list, so both sides must use the same class and the same order.
            std::vector<int> all = body_entities(bl->second.ps, face ? KI_class_face : KI_class_edge);
            auto at = std::find(all.begin(), all.end(), link->second.ps);
            if (at == all.end())
                return nullptr;
            // The fifth face of the body with id 12 becomes {"body": 12, "face": 4}. The key tells
            // the reader which of the two lists the place belongs to.
            return {{"body", body->pid}, {face ? "face" : "edge", at - all.begin()}};
        }
        return nullptr;
    }
};

// Copies n values from v into a JSON array. The count must match the one given to reals_in for the
// same key, since that accepts no other length.
json reals(const double *v, int n)
{
    return std::vector<double>(v, v + n);
}

json callout_json(const std::vector<nx_open::pmi_hole_callout> &callouts)
{
    json a = json::array();
    for (const nx_open::pmi_hole_callout &c : callouts) {
        json ps = json::array();
        for (const nx_open::pmi_hole_parameter &p : c.parameters)
            ps.push_back({{"type", p.type},
                          {"display", p.display},
                          {"prefix", p.prefix},
                          {"suffix", p.suffix},
                          {"value", p.value},
                          {"upper_tolerance", p.upper_tolerance}});
        a.push_back({{"feature_type", c.feature_type}, {"parameters", ps}});
    }
    return a;
}

// Writes one display instance. The keys in the main object are always present and the reader
// demands them, while those added further down are optional. A new field belongs with the optional
// ones, tested with contains on reading, or files written before it would be refused.
json annotation_json(const Writer &w, const nx_open::pmi_annotation_data &d)
{
    json assocs = json::array(), views = json::array(), leaders = json::array(), values = json::array();
    // An associated object deleted since is no longer associated.
    for (const nx_open::pmi_associativity &a : d.associativities)
        if (!w.ref(a.object).is_null())
            assocs.push_back(
                {{"object", w.ref(a.object)}, {"view", w.ref(a.pick_view)}, {"point", reals(a.pick_point, 3)}});
    // A view that can no longer be named is dropped, because the reader refuses an entry of this
    // list that is not a view.
    for (tag_t v : d.views) {
        json r = w.ref(v);
        if (!r.is_null())
            views.push_back(r);
    }
    // Unlike associativities and views, a leader stays when its object or view is gone: those
    // become null, and its point, stub and jogs are still written.
    for (const nx_open::pmi_leader &l : d.leaders)
        leaders.push_back({{"object", w.ref(l.object)},
                           {"view", w.ref(l.view)},
                           {"point", reals(l.point, 3)},
                           {"stub_size", l.stub_size},
                           {"stub_side", l.stub_side},
                           {"arrowhead", l.arrowhead},
                           {"terminator", l.terminator_type},
                           {"jogs", l.jogs}});
    for (const nx_open::pmi_value &v : d.values)
        values.push_back({{"kind", v.kind},
                          {"title", v.title},
                          {"strings", v.strings},
                          {"integer", v.integer},
                          {"number", v.number}});
    json coordinate = json::array();
    for (const nx_open::pmi_coordinate_component &c : d.coordinate)
        coordinate.push_back({{"toggle", c.toggle}, {"prefix", c.prefix}, {"suffix", c.suffix}});
    json lines = json::array(), texts = json::array();
    for (const nx_open::pmi_line_component &l : d.line_components)
        lines.push_back({{"type", l.type}, {"start", reals(l.start, 3)}, {"end", reals(l.end, 3)}});
    for (const nx_open::pmi_text_component &t : d.text_components)
        texts.push_back({{"text", t.text}, {"origin", reals(t.origin, 3)}});
    const nx_open::pmi_associative_origin &ao = d.associative_origin;
    json origin = {{"type", ao.type},
                   {"annotation", w.ref(ao.annotation)},
                   {"object", w.ref(ao.object)},
                   {"view", w.ref(ao.view)},
                   {"offset", reals(ao.offset, 3)}};
    if (ao.type == 8)  // only aligned origins have a position: other parts keep their bytes
        origin["alignment_position"] = ao.alignment_position;
    // Nested braces of key and value pairs become JSON objects, while the two bare numbers under
    // "tolerances" become an array. Their order, upper then lower, is what annotation_lettering_in
    // counts on.
    json j = {{"class", nx_open::pmi_class_name(d.cls)},
              {"origin", reals(d.origin, 3)},
              {"plane", reals(d.plane, 9)},
              {"associative_origin", origin},
              {"associativities", assocs},
              {"views", views},
              {"leaders", leaders},
              {"lettering",
               {{"size", d.lettering.size},
                {"color", reals(d.lettering.color, 3)},
                {"font", d.lettering.font},
                {"aspect", d.lettering.aspect}}},
              {"texts", d.texts},
              {"value", d.value},
              {"tolerances", {d.upper_tolerance, d.lower_tolerance}},
              {"tolerance_type", d.tolerance_type},
              {"precision", d.precision},
              {"hole", w.ref(d.hole_feature)},
              {"measurement_method", d.measurement_method},
              {"line_components", lines},
              {"text_components", texts},
              {"hole_callout", callout_json(d.hole_callout)},
              {"values", values},
              {"point", reals(d.point, 3)},
              {"decimal_place", d.decimal_place},
              {"coordinate", coordinate},
              {"finish", d.finish},
              {"e", d.e_text},
              {"label", d.label},
              {"index", d.index},
              {"draw_x", d.draw_x},
              {"id_symbol_size", d.id_symbol_size},
              {"region_type", d.region_type}};
    // Only an annotation with arrow components has them: other parts keep
    // their bytes.
    if (!d.arrow_components.empty()) {
        json arrows = json::array();
        for (const nx_open::pmi_arrow_component &a : d.arrow_components)
            arrows.push_back({{"type", a.type}, {"origin", reals(a.origin, 3)}, {"angle", a.angle}});
        j["arrow_components"] = arrows;
    }
    // Only a 3D centre line has one: other annotations keep their bytes.
    if (d.cls == nx_open::PMI_CENTERLINE_3D)
        j["centerline"] = {
            {"face", w.ref(d.face)}, {"extensions", reals(d.extensions, 2)}, {"color", reals(d.centerline_color, 3)}};
    // Only a region with an origin or curves has one.
    if (d.cls == nx_open::PMI_REGION &&
        (!w.ref(d.region_origin).is_null() || !d.boundary_curves.empty() || !d.hatch_curves.empty())) {
        // The lists may end up empty when their curves were all deleted, and the reader allows
        // that. The origin may be null in the same way.
        json boundary = json::array(), hatch = json::array();
        for (tag_t t : d.boundary_curves)
            if (!w.ref(t).is_null())
                boundary.push_back(w.ref(t));
        for (tag_t t : d.hatch_curves)
            if (!w.ref(t).is_null())
                hatch.push_back(w.ref(t));
        j["region"] = {{"origin", w.ref(d.region_origin)}, {"boundary", boundary}, {"hatch", hatch}};
    }
    // Without a point that can be named the key is left out, and the reader then leaves
    // weld_origin_point as it was.
    if (d.cls == nx_open::PMI_LINE_WELD && !w.ref(d.weld_origin_point).is_null())
        j["weld"] = {{"origin_point", w.ref(d.weld_origin_point)}};
    if (d.cls == nx_open::PMI_CUSTOM_SYMBOL) {
        // A symbol without pieces keeps the bytes it had before they were
        // kept.
        json pieces = json::array();
        for (tag_t t : d.pieces)
            if (!w.ref(t).is_null())
                pieces.push_back(w.ref(t));
        // The sketch may be null here when only pieces remain. The "pieces" key is added
        // afterwards, and only for a list that is not empty.
        if (!w.ref(d.sketch).is_null() || !pieces.empty())
            j["custom_symbol"] = {{"sketch", w.ref(d.sketch)}};
        if (!pieces.empty())
            j["custom_symbol"]["pieces"] = pieces;
    }
    // Only a surface finish whose standard, angle or symbol name is not the
    // default has one: other annotations keep their bytes.
    if (d.cls == nx_open::PMI_SURFACE_FINISH && (d.standard != 1 || d.angle != 0 || !d.symbol_name.empty()))
        j["surface_finish"] = {{"standard", d.standard}, {"angle", d.angle}, {"symbol", d.symbol_name}};
    // Only a note of more than one text entry has them.
    if (!d.text_entries.empty())
        j["text_entries"] = d.text_entries;
    return j;
}

// ---- reading ----

const json &at(const json &j, const char *key)
{
    // The test comes first because nlohmann's own lookup throws its own exception type for a
    // missing key. Here a value that is no object and a missing key both end in Bad.
    if (!j.is_object() || !j.contains(key))
        throw Bad();
    return j.at(key);
}

// Returns the same array it was given, not a copy, so callers can loop over the result directly.
// Both bounds are inclusive: equal bounds demand an exact length.
const json &array_in(const json &j, size_t lo, size_t hi)
{
    if (!j.is_array() || j.size() < lo || j.size() > hi)
        throw Bad();
    return j;
}

// Accepts integers as well as fractions, since a whole number may be stored without a decimal
// point. Infinity and NaN are refused so that they cannot reach later geometry.
double real_in(const json &j)
{
    if (!j.is_number())
        throw Bad();
    double v = j.get<double>();
    if (!std::isfinite(v))
        throw Bad();
    return v;
}

// Both bounds are inclusive. A number stored as a fraction is refused even when its value is
// whole, so 3 passes and 3.0 does not. Callers that index a list pass its size minus one as hi,
// which makes an empty list refuse every place.
long long long_in(const json &j, long long lo, long long hi)
{
    if (!j.is_number_integer())
        throw Bad();
    long long v = j.get<long long>();
    if (v < lo || v > hi)
        throw Bad();
    return v;
}

int int_in(const json &j, int lo, int hi)
{
    // The bounds are ints, so a value that passed them loses nothing in the cast.
    return (int)long_in(j, lo, hi);
}

std::string text_in(const json &j)
{
    if (!j.is_string())
        throw Bad();
    return j.get<std::string>();
}

// Fills exactly n values of out. If a later element is refused, the earlier ones are already
// stored, which does no harm to callers that give up on the exception.
void reals_in(const json &j, double *out, size_t n)
{
    const json &a = array_in(j, n, n);
    for (size_t i = 0; i < n; i++)
        out[i] = real_in(a[i]);
}

// The counterpart of Writer. Both by_pid and made must be filled before ref is first called, since
// it only looks things up in them.
struct Reader {
    Part *p;
    std::unordered_map<long long, Object *> by_pid;
    std::vector<Object *> made;  // display instances in the file's order

    // A reference's tag: null is 0.
    tag_t ref(const json &r) const
    {
        if (r.is_null())
            return 0;
        // A reference that is neither null nor an object has none of these keys, so it falls
        // through to the lookup of "body", which throws.
        if (r.contains("pid")) {
            auto f = by_pid.find(long_in(r.at("pid"), 1, 1LL << 53));
            if (f == by_pid.end())
                throw Bad();
            return f->second->tag;
        }
        // The place counts instances across all PMI of the file, not within one. With three
        // instances made, 0 to 2 are accepted.
        if (r.contains("pmi"))
            return made[long_in(r.at("pmi"), 0, (long long)made.size() - 1)]->tag;
        auto f = by_pid.find(long_in(at(r, "body"), 1, 1LL << 53));
        // The id must lead to a body, not merely to some object: an object of another type, or a
        // solid entity with a nonzero subtype, is refused before its faces or edges are asked for.
        if (f == by_pid.end() || f->second->type != UF_solid_type || f->second->subtype != 0)
            throw Bad();
        auto link = p->body_links.find(f->second->index);
        if (link == p->body_links.end())
            throw Bad();
        bool face = r.contains("face");
        std::vector<int> all = body_entities(link->second.ps, face ? KI_class_face : KI_class_edge);
        // For a body with six faces only 0 to 5 pass. Without a "face" key an "edge" key is
        // required, and at throws when both are missing.
        long long k = long_in(at(r, face ? "face" : "edge"), 0, (long long)all.size() - 1);
        // Gives the object that stands for this kernel entity. No object is treated as lack of
        // memory rather than damage, and so takes the other way out of read_pmi_part.
        Object *o = sub_object(f->second, all[k], face ? FACE_SUBTYPE : EDGE_SUBTYPE);
        if (o == nullptr)
            throw std::bad_alloc();
        return o->tag;
    }
};

// Finds the class by comparing the name with those the writer uses, so renaming a class makes
// older files unreadable.
int class_in(const json &j)
{
    std::string name = text_in(j);
    for (int c = 0; c < nx_open::PMI_CLASS_COUNT; c++) {
        int type = 0, subtype = 0;
        nx_open::pmi_class_type(c, &type, &subtype);
        // A class number whose object type is 0 is passed over, so its name is never accepted from
        // a file.
        if (type != 0 && name == nx_open::pmi_class_name(c))
            return c;
    }
    throw Bad();
}

// Where the annotation sits: its origin, plane and associative origin.
void annotation_placement_in(const Reader &r, const json &j, nx_open::pmi_annotation_data &d)
{
    reals_in(at(j, "origin"), d.origin, 3);
    reals_in(at(j, "plane"), d.plane, 9);
    const json &ao = at(j, "associative_origin");
    d.associative_origin.type = int_in(at(ao, "type"), 0, 8);
    // The range check lets 0 to 8 through and this narrows it to 0, 1, 2 and 8. A 5, for instance,
    // passes the first test and fails here.
    if (d.associative_origin.type > 2 && d.associative_origin.type != 8)
        throw Bad();
    // Older files and origins that are not aligned lack the key, and then the field keeps its
    // initial value.
    if (ao.contains("alignment_position"))  // written since aligned origins are kept
        d.associative_origin.alignment_position = int_in(at(ao, "alignment_position"), 0, 1000);
    d.associative_origin.annotation = r.ref(at(ao, "annotation"));
    d.associative_origin.object = r.ref(at(ao, "object"));
    d.associative_origin.view = r.ref(at(ao, "view"));
    reals_in(at(ao, "offset"), d.associative_origin.offset, 3);
}

// What it is attached to: its associated objects, views and leaders.
void annotation_attachments_in(const Reader &r, const json &j, nx_open::pmi_annotation_data &d)
{
    for (const json &a : array_in(at(j, "associativities"), 0, MAX_ITEMS)) {
        nx_open::pmi_associativity x;
        // A null object or view is accepted here and gives tag 0.
        x.object = r.ref(at(a, "object"));
        x.pick_view = r.ref(at(a, "view"));
        reals_in(at(a, "point"), x.pick_point, 3);
        d.associativities.push_back(x);
    }
    for (const json &v : array_in(at(j, "views"), 0, MAX_ITEMS)) {
        tag_t t = r.ref(v);
        Object *o = find_object(t);
        // An id that leads to some other kind of object must not get into views, because other
        // code, such as orphan_symbol, takes its entries for views.
        if (o == nullptr || o->type != UF_view_type)
            throw Bad();
        d.views.push_back(t);
    }
    for (const json &l : array_in(at(j, "leaders"), 0, MAX_ITEMS)) {
        nx_open::pmi_leader x;
        x.object = r.ref(at(l, "object"));
        x.view = r.ref(at(l, "view"));
        reals_in(at(l, "point"), x.point, 3);
        x.stub_size = real_in(at(l, "stub_size"));
        x.stub_side = int_in(at(l, "stub_side"), 0, 1);
        x.arrowhead = int_in(at(l, "arrowhead"), 0, 21);
        x.terminator_type = int_in(at(l, "terminator"), 0, 4);
        const json &jogs = array_in(at(l, "jogs"), 0, 3 * MAX_ITEMS);
        // Jogs are one flat list of x, y, z, so six numbers are two points and seven are damage.
        if (jogs.size() % 3 != 0)
            throw Bad();
        for (const json &c : jogs)
            x.jogs.push_back(real_in(c));
        d.leaders.push_back(x);
    }
}

// Its lettering and texts, and a dimension's value, tolerances and hole.
void annotation_lettering_in(const Reader &r, const json &j, nx_open::pmi_annotation_data &d)
{
    const json &le = at(j, "lettering");
    d.lettering.size = real_in(at(le, "size"));
    reals_in(at(le, "color"), d.lettering.color, 3);
    d.lettering.font = int_in(at(le, "font"), 0, 1 << 20);
    d.lettering.aspect = real_in(at(le, "aspect"));
    for (const json &t : array_in(at(j, "texts"), 0, MAX_ITEMS))
        d.texts.push_back(text_in(t));
    d.value = real_in(at(j, "value"));
    // Read through a pair so that the length is checked along with the values: the upper tolerance
    // comes first, then the lower.
    double tol[2];
    reals_in(at(j, "tolerances"), tol, 2);
    d.upper_tolerance = tol[0];
    d.lower_tolerance = tol[1];
    d.tolerance_type = int_in(at(j, "tolerance_type"), 0, 1000);
    d.precision = int_in(at(j, "precision"), 0, 1000);
    d.hole_feature = r.ref(at(j, "hole"));
    d.measurement_method = int_in(at(j, "measurement_method"), 0, 1000);
}

// A dimension's line, text and arrow components.
void annotation_components_in(const json &j, nx_open::pmi_annotation_data &d)
{
    for (const json &l : array_in(at(j, "line_components"), 0, MAX_ITEMS)) {
        nx_open::pmi_line_component x;
        x.type = int_in(at(l, "type"), 0, 1000);
        reals_in(at(l, "start"), x.start, 3);
        reals_in(at(l, "end"), x.end, 3);
        d.line_components.push_back(x);
    }
    for (const json &t : array_in(at(j, "text_components"), 0, MAX_ITEMS)) {
        nx_open::pmi_text_component x;
        x.text = text_in(at(t, "text"));
        reals_in(at(t, "origin"), x.origin, 3);
        d.text_components.push_back(x);
    }
    // Absent unless the annotation has arrows, so a missing key is an empty list and no damage.
    if (j.contains("arrow_components"))
        for (const json &a : array_in(at(j, "arrow_components"), 0, MAX_ITEMS)) {
            nx_open::pmi_arrow_component x;
            x.type = int_in(at(a, "type"), 0, 21);
            reals_in(at(a, "origin"), x.origin, 3);
            x.angle = real_in(at(a, "angle"));
            d.arrow_components.push_back(x);
        }
}

// A hole callout's features and their parameters.
void annotation_hole_callout_in(const json &j, nx_open::pmi_annotation_data &d)
{
    for (const json &c : array_in(at(j, "hole_callout"), 0, MAX_ITEMS)) {
        nx_open::pmi_hole_callout x;
        x.feature_type = int_in(at(c, "feature_type"), 0, 1000);
        for (const json &p : array_in(at(c, "parameters"), 0, MAX_ITEMS)) {
            nx_open::pmi_hole_parameter y;
            y.type = int_in(at(p, "type"), 0, 1000);
            const json &display = at(p, "display");
            if (!display.is_boolean())
                throw Bad();
            y.display = display.get<bool>();
            for (const json &t : array_in(at(p, "prefix"), 0, MAX_ITEMS))
                y.prefix.push_back(text_in(t));
            for (const json &t : array_in(at(p, "suffix"), 0, MAX_ITEMS))
                y.suffix.push_back(text_in(t));
            y.value = text_in(at(p, "value"));
            y.upper_tolerance = real_in(at(p, "upper_tolerance"));
            x.parameters.push_back(y);
        }
        d.hole_callout.push_back(x);
    }
}

// An attribute note's values.
void annotation_values_in(const json &j, nx_open::pmi_annotation_data &d)
{
    for (const json &v : array_in(at(j, "values"), 0, MAX_ITEMS)) {
        nx_open::pmi_value x;
        x.kind = int_in(at(v, "kind"), 0, 4);
        // Kinds 0, 1, 2 and 4 are accepted; 3 lies within the range but is refused by itself.
        if (x.kind == 3)
            throw Bad();
        x.title = text_in(at(v, "title"));
        for (const json &t : array_in(at(v, "strings"), 0, MAX_ITEMS))
            x.strings.push_back(text_in(t));
        // Limited to 2 to the 53rd either way, the span in which a double holds every whole number
        // exactly.
        x.integer = long_in(at(v, "integer"), -(1LL << 53), 1LL << 53);
        x.number = real_in(at(v, "number"));
        d.values.push_back(x);
    }
}

// A coordinate note's point and lines, and the symbols' own fields.
void annotation_symbol_fields_in(const json &j, nx_open::pmi_annotation_data &d)
{
    reals_in(at(j, "point"), d.point, 3);
    d.decimal_place = int_in(at(j, "decimal_place"), 0, 15);
    // The length must be exact because the loop below fills a fixed number of components by index.
    const json &coordinate =
        array_in(at(j, "coordinate"), nx_open::PMI_COORDINATE_COMPONENTS, nx_open::PMI_COORDINATE_COMPONENTS);
    for (int k = 0; k < nx_open::PMI_COORDINATE_COMPONENTS; k++) {
        const json &toggle = at(coordinate[k], "toggle");
        if (!toggle.is_boolean())
            throw Bad();
        d.coordinate[k].toggle = toggle.get<bool>();
        d.coordinate[k].prefix = text_in(at(coordinate[k], "prefix"));
        d.coordinate[k].suffix = text_in(at(coordinate[k], "suffix"));
    }
    d.finish = int_in(at(j, "finish"), 0, 1000);
    d.e_text = text_in(at(j, "e"));
    d.label = text_in(at(j, "label"));
    d.index = int_in(at(j, "index"), 0, 1 << 30);
    const json &draw_x = at(j, "draw_x");
    if (!draw_x.is_boolean())
        throw Bad();
    d.draw_x = draw_x.get<bool>();
    d.id_symbol_size = real_in(at(j, "id_symbol_size"));
    d.region_type = int_in(at(j, "region_type"), 0, 4);
}

// What only some kinds carry: a centre line's, a region's, a weld's, a
// custom symbol's, a note's text entries and a surface finish's.
void annotation_kind_data_in(const Reader &r, const json &j, nx_open::pmi_annotation_data &d)
{
    // For each group here the key decides, not d.cls. A missing key leaves the fields at their
    // initial values, which is why the writer may omit a group that holds nothing else.
    if (j.contains("centerline")) {
        const json &c = j.at("centerline");
        d.face = r.ref(at(c, "face"));
        reals_in(at(c, "extensions"), d.extensions, 2);
        reals_in(at(c, "color"), d.centerline_color, 3);
    }
    if (j.contains("region")) {
        const json &g = j.at("region");
        d.region_origin = r.ref(at(g, "origin"));
        // The curves are ordinary references, so every object they name must already be in the
        // part or among the instances made in the first pass.
        for (const json &c : array_in(at(g, "boundary"), 0, MAX_ITEMS))
            d.boundary_curves.push_back(r.ref(c));
        for (const json &c : array_in(at(g, "hatch"), 0, MAX_ITEMS))
            d.hatch_curves.push_back(r.ref(c));
    }
    if (j.contains("weld"))
        d.weld_origin_point = r.ref(at(j.at("weld"), "origin_point"));
    if (j.contains("custom_symbol")) {
        const json &c = j.at("custom_symbol");
        d.sketch = r.ref(at(c, "sketch"));
        if (c.contains("pieces"))
            for (const json &t : array_in(at(c, "pieces"), 0, MAX_ITEMS))
                d.pieces.push_back(r.ref(t));
    }
    // The list must have at least one entry when present, since the writer leaves the key out for
    // an empty one.
    if (j.contains("text_entries"))
        for (const json &n : array_in(j.at("text_entries"), 1, MAX_ITEMS))
            d.text_entries.push_back(int_in(n, 1, 1 << 20));
    if (j.contains("surface_finish")) {
        const json &f = j.at("surface_finish");
        // When the group is missing the fields keep their initial values, so those must stay equal
        // to the defaults annotation_json compares against: 1, 0 and an empty name.
        d.standard = int_in(at(f, "standard"), 0, 5);
        d.angle = real_in(at(f, "angle"));
        d.symbol_name = text_in(at(f, "symbol"));
    }
}

// Fills an annotation of which only the class is set. The lists are appended to, so d must start
// empty: reading twice into the same data would double them. All display instances of the file
// must have been made before.
void annotation_in(const Reader &r, const json &j, nx_open::pmi_annotation_data &d)
{
    annotation_placement_in(r, j, d);
    annotation_attachments_in(r, j, d);
    annotation_lettering_in(r, j, d);
    annotation_components_in(j, d);
    annotation_hole_callout_in(j, d);
    annotation_values_in(j, d);
    annotation_symbol_fields_in(j, d);
    annotation_kind_data_in(r, j, d);
}

// A cutting-plane symbol whose section view was deleted goes with it.
bool orphan_symbol(const Part *p, const nx_open::pmi_annotation_data &d)
{
    if (d.cls != nx_open::PMI_CUTTING_PLANE_SYMBOL)
        return false;
    // The first view is the one the symbol depends on. A symbol with no view counts as orphaned
    // too, so it is left out of the file.
    Object *v = d.views.empty() ? nullptr : find_object(d.views[0]);
    return v == nullptr || !v->alive || v->part != p;
}

}  // namespace

// Gives the value of the part record. p->pmi is used without a test, so the part must have PMI.
json pmi_part_json(Part *p)
{
    // The first loop only decides what is kept and numbers it. Writing has to wait for its end,
    // since an annotation may refer to an instance further on whose place would not be known yet.
    Writer w{p, {}};
    std::vector<std::pair<const PmiRecord *, std::vector<uint32_t>>> live;
    for (const auto &r : p->pmi->pmis) {
        if (!object_at(p, r.first)->alive)
            continue;
        std::vector<uint32_t> instances;
        for (uint32_t s : r.second.instances)
            if (object_at(p, s)->alive && !orphan_symbol(p, p->pmi->instances.at(s).data)) {
                // Places run over all PMI without gaps and skip what is left out: if slots 40, 41
                // and 42 are met and 41 is deleted, 40 gets 0 and 42 gets 1. This needs the size
                // taken before the subscript inserts the slot, as C++17 orders an assignment.
                w.local[s] = w.local.size();
                instances.push_back(s);
            }
        // A PMI whose display instances were all deleted goes with them.
        if (!instances.empty())
            live.push_back({&r.second, instances});
    }
    json pmis = json::array();
    // Goes through the records and instances in the order they were numbered in. Any sorting or
    // skipping here would shift the places already given out.
    for (const auto &r : live) {
        json instances = json::array();
        for (uint32_t s : r.second)
            instances.push_back(annotation_json(w, p->pmi->instances.at(s).data));
        pmis.push_back({{"sequence", r.first->sequence}, {"instances", instances}});
    }
    // The next number is written even when higher sequences were deleted, so that a number once
    // given is not handed out again after reading.
    return {{"next_sequence", p->pmi->next_sequence}, {"pmis", pmis}};
}

// Needs the objects that annotations refer to in the part already, as they are looked up and not
// made here. Returns 0 or NX_ERR_DAMAGED_PART_FILE, but lack of memory leaves as an exception that
// the caller must expect.
int read_pmi_part(const json &j, Part *p)
{
    try {
        Reader r{p, {}, {}};
        // Runs before any PMI is made, so the table holds what the rest of the file brought in.
        // Objects without an id are left out and can be named only by place.
        for (uint32_t i = 0; i < p->count; i++) {
            Object *o = object_at(p, i);
            if (o->alive && o->pid != 0)
                r.by_pid[o->pid] = o;
        }
        const json &pmis = array_in(at(j, "pmis"), 0, MAX_ITEMS);
        // The next number bounds the sequences below: with 4, a PMI may have 1, 2 or 3, and with 1
        // no PMI is possible at all.
        int next = int_in(at(j, "next_sequence"), 1, 1 << 30);
        // The objects first, so that annotations may name later ones.
        std::vector<const json *> records;
        for (const json &pm : pmis) {
            int sequence = int_in(at(pm, "sequence"), 1, next - 1);
            // An empty list is refused, which also ensures that each PMI gets its first instance.
            // The writer drops a PMI that has none.
            const json &instances = array_in(at(pm, "instances"), 1, MAX_ITEMS);
            Object *first = nullptr;
            for (const json &in : instances) {
                nx_open::pmi_annotation_data d;
                d.cls = class_in(at(in, "class"));
                Object *o = nullptr;
                if (first == nullptr) {
                    // Makes the PMI together with its first display instance and returns that
                    // instance, which is why its index is looked up in instances below. So far d
                    // holds only the class.
                    o = make_pmi(p, d, sequence);
                    if (o == nullptr)
                        throw std::bad_alloc();
                    first = o;
                } else {
                    // Further instances join the PMI just made instead of starting one, each with
                    // the object type of its own class.
                    int type = 0, subtype = 0;
                    nx_open::pmi_class_type(d.cls, &type, &subtype);
                    o = new_pmi_object(p, type, subtype);
                    if (o == nullptr)
                        throw std::bad_alloc();
                    // The link is kept both ways: the PMI lists the slot of the instance, and the
                    // instance record names the slot of its PMI. Both have to be entered.
                    uint32_t pmi = p->pmi->instances.at(first->index).pmi;
                    p->pmi->pmis.at(pmi).instances.push_back(o->index);
                    p->pmi->instances[o->index] = PmiInstance{pmi, d};
                }
                // The two lists run in parallel, and the position in made is the place that Writer
                // gave the instance. Every instance must be added exactly once, in file order.
                r.made.push_back(o);
                records.push_back(&in);
            }
        }
        // By now every instance has a tag, so references between annotations resolve in either
        // direction.
        for (size_t k = 0; k < r.made.size(); k++) {
            nx_open::pmi_annotation_data &d = p->pmi->instances.at(r.made[k]->index).data;
            annotation_in(r, *records[k], d);
            // A cutting-plane symbol depends in its section view.
            if (d.cls == nx_open::PMI_CUTTING_PLANE_SYMBOL && !d.views.empty())
                depend_in_view(r.made[k], find_object(d.views[0]));
        }
        // When the file lists no PMI, nothing above has made p->pmi and it may be null; the number
        // is then not kept.
        if (p->pmi != nullptr)
            p->pmi->next_sequence = next;
    } catch (const std::bad_alloc &) {
        // Must stand before the general handler, which would otherwise report a shortage of memory
        // as a damaged file.
        throw;
    } catch (...) {
        // Takes in Bad as well as the exceptions of the JSON library and the containers, so no
        // form of bad content gets past this function as an exception.
        return NX_ERR_DAMAGED_PART_FILE;
    }
    return 0;
}

}  // namespace nx
