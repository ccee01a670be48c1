// nxpart_list's PMI lines (tools/nxpart_list_pmi.h).
#include "tools/nxpart_list_pmi.h"

#include "platform/nx_core/nx_test.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Prints the PMI of a part as nested lines: put_pmi walks the PMIs and their display instances,
// and put_instance prints one instance from a single pmi_annotation record plus a few extra
// queries. Sections that apply to some classes only are chosen by the record's class, or by the UF
// type for dimensions. Objects referred to are written through object_name, which uses
// is_pmi_object to recognise PMI that has no persistent id. An nx_open exception that is not
// caught lower down ends the whole listing in put_pmi.
const int PMI_TYPE = 247;  // the stand-in's own type of a PMI

// "body PID face N" for a face or edge, a view's name, or an object's
// persistent id.
std::string object_name(tag_t t)
{
    char buf[160];
    int type = 0, subtype = 0;
    // "none" stands for a null tag or one whose type can't be read; "?" further down means the
    // object was recognised but its body or PMI could not be found.
    if (t == NULL_TAG || UF_OBJ_ask_type_and_subtype(t, &type, &subtype) != 0)
        return "none";
    if (type == UF_view_type) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(t, name);
        return std::string("view ") + name;
    }
    // Subtype 0 falls through to the persistent id at the end; subtype 2 is handled as a face and
    // any other as an edge.
    if (type == UF_solid_type && subtype != 0) {
        bool face = subtype == 2;
        tag_t body = NULL_TAG;
        if ((face ? UF_MODL_ask_face_body(t, &body) : UF_MODL_ask_edge_body(t, &body)) != 0)
            return "?";
        uf_list_p_t list = nullptr;
        // The place counts from 1, so an item at index 2 prints as 3; it stays 0 if the listing
        // fails or does not hold the object.
        int n = 0, place = 0;
        if ((face ? UF_MODL_ask_body_faces(body, &list) : UF_MODL_ask_body_edges(body, &list)) == 0 &&
            UF_MODL_ask_list_count(list, &n) == 0)
            for (int i = 0; i < n; i++) {
                tag_t item = NULL_TAG;
                if (UF_MODL_ask_list_item(list, i, &item) == 0 && item == t)
                    place = i + 1;
            }
        // Reached whether or not the listing worked; the list starts as null for that reason.
        UF_MODL_delete_list(&list);
        std::snprintf(buf, sizeof buf, "body %lld %s %d", nx_ask_persistent_id(body), face ? "face" : "edge", place);
        return buf;
    }
    // An id of 0 would not tell such objects apart, so the sequence number of the owning PMI is
    // used. Caught here, a failed lookup costs only this name and not the rest of the listing.
    if (nx_ask_persistent_id(t) == 0 && is_pmi_object(t)) {
        try {
            std::snprintf(buf, sizeof buf, "pmi %d", nx_open::pmi_sequence_number(nx_open::pmi_of_annotation(t)));
            return buf;
        } catch (const nx_open::exception &) {
            return "?";
        }
    }
    std::snprintf(buf, sizeof buf, "%lld", nx_ask_persistent_id(t));
    return buf;
}

// Starts with a space, so callers print their indent one space short, as with the "  " before the
// origin below.
void put_point(const char *what, const double *p)
{
    std::printf(" %s (%g, %g, %g)", what, p[0], p[1], p[2]);
}

void put_instance(tag_t a)
{
    // The record is read before anything is printed, so a failure here leaves no partial line for
    // this instance.
    nx_open::pmi_annotation_data d = nx_open::pmi_annotation(a);
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(a, &type, &subtype);
    std::printf("  %s type %d/%d views", nx_open::pmi_class_name(d.cls), type, subtype);
    std::vector<tag_t> views = nx_open::pmi_views(a);
    if (views.empty())
        std::printf(" none");
    for (size_t i = 0; i < views.size(); i++)
        std::printf("%s %s", i ? "," : "", object_name(views[i]).c_str() + 5);
    int dependent = 0;
    char in_view[UF_OBJ_NAME_BUFSIZE] = "";
    // The view name is printed only if the call succeeds and reports the instance as dependent.
    if (uc6409(a, &dependent, in_view) == 0 && dependent)
        std::printf(" dependent in %s", in_view);
    std::printf("\n   plane");
    // plane holds nine values: the origin at 0, the x direction at 3 and the y direction at 6.
    put_point("origin", d.plane);
    put_point("x", d.plane + 3);
    put_point("y", d.plane + 6);
    std::printf("\n  ");
    put_point("origin", d.origin);
    // Type 0 means the origin is not tied. Type 1 ties it to another annotation; any other type
    // takes the object field.
    if (d.associative_origin.type != 0)
        std::printf(
            " tied %d to %s", d.associative_origin.type,
            object_name(d.associative_origin.type == 1 ? d.associative_origin.annotation : d.associative_origin.object)
                .c_str());
    std::printf("\n");
    for (const std::string &t : d.texts)
        std::printf("   text '%s'\n", t.c_str());
    for (const nx_open::pmi_leader &l : d.leaders) {
        std::printf("   leader to %s in %s", object_name(l.object).c_str(), object_name(l.view).c_str());
        put_point("at", l.point);
        // jogs is a flat list of coordinates, three to a point, so six values print as 2 jogs.
        std::printf(" stub %g side %d arrowhead %d terminator %d jogs %zu\n", l.stub_size, l.stub_side, l.arrowhead,
                    l.terminator_type, l.jogs.size() / 3);
    }
    for (const nx_open::pmi_associativity &x : d.associativities) {
        std::printf("   associated %s in %s", object_name(x.object).c_str(), object_name(x.pick_view).c_str());
        put_point("at", x.pick_point);
        std::printf("\n");
    }
    // Tested on the UF type, not on d.cls like the class sections further down.
    if (type == UF_dimension_type) {
        std::printf("   value %g tolerances %g %g type %d precision %d", d.value, d.upper_tolerance, d.lower_tolerance,
                    d.tolerance_type, d.precision);
        if (d.hole_feature != NULL_TAG)
            std::printf(" hole feature %s", object_name(d.hole_feature).c_str());
        std::printf(" method %d\n", d.measurement_method);
        for (const nx_open::pmi_hole_callout &c : d.hole_callout) {
            std::printf("   callout feature type %d\n", c.feature_type);
            for (const nx_open::pmi_hole_parameter &h : c.parameters) {
                std::printf("    parameter %d display %d value '%s'", h.type, h.display ? 1 : 0, h.value.c_str());
                for (const std::string &t : h.prefix)
                    std::printf(" prefix '%s'", t.c_str());
                for (const std::string &t : h.suffix)
                    std::printf(" suffix '%s'", t.c_str());
                std::printf(" upper tolerance %g\n", h.upper_tolerance);
            }
        }
    }
    for (size_t i = 0; i < d.values.size(); i++) {
        const nx_open::pmi_value &v = d.values[i];
        std::printf("   value %zu kind %d '%s'", i, v.kind, v.title.c_str());
        for (const std::string &s : v.strings)
            std::printf(" '%s'", s.c_str());
        // The kind decides which number is meaningful: 0 the integer, 1 the real. Other kinds show
        // just their title and strings.
        if (v.kind == 0)
            std::printf(" %lld", v.integer);
        if (v.kind == 1)
            std::printf(" %g", v.number);
        std::printf("\n");
    }
    for (const nx_open::pmi_line_component &l : d.line_components) {
        std::printf("   line component %d", l.type);
        put_point("from", l.start);
        put_point("to", l.end);
        std::printf("\n");
    }
    for (const nx_open::pmi_text_component &t : d.text_components) {
        std::printf("   text component '%s'", t.text.c_str());
        put_point("at", t.origin);
        std::printf("\n");
    }
    for (const nx_open::pmi_arrow_component &a : d.arrow_components) {
        std::printf("   arrow component %d", a.type);
        put_point("at", a.origin);
        std::printf(" angle %g\n", a.angle);
    }
    if (d.cls == nx_open::PMI_COORDINATE_NOTE) {
        std::printf("  ");
        put_point("point", d.point);
        std::printf(" decimal places %d\n", d.decimal_place);
        // Runs parallel to d.coordinate, so the order matters. If PMI_COORDINATE_COMPONENTS grows,
        // the added entries would be null pointers until they are named here.
        const char *names[nx_open::PMI_COORDINATE_COMPONENTS] = {"X", "Y", "Z", "I", "J", "K", "label", "level"};
        for (int k = 0; k < nx_open::PMI_COORDINATE_COMPONENTS; k++)
            if (d.coordinate[k].toggle)
                std::printf("   %s prefix '%s' suffix '%s'\n", names[k], d.coordinate[k].prefix.c_str(),
                            d.coordinate[k].suffix.c_str());
    }
    if (d.cls == nx_open::PMI_DATUM || d.cls == nx_open::PMI_DATUM_TARGET)
        std::printf("   label '%s' index %d draw x %d id symbol size %g\n", d.label.c_str(), d.index, d.draw_x ? 1 : 0,
                    d.id_symbol_size);
    if (d.cls == nx_open::PMI_REGION) {
        std::printf("   region type %d", d.region_type);
        // One of the three is enough to print all of them; a region with curves but no origin
        // prints "origin none".
        if (d.region_origin != 0 || !d.boundary_curves.empty() || !d.hatch_curves.empty())
            std::printf(" origin %s boundary %zu hatch %zu", object_name(d.region_origin).c_str(),
                        nx_open::pmi_region_boundary_curves(a).size(), nx_open::pmi_region_hatch_curves(a).size());
        std::printf("\n");
    }
    if (d.cls == nx_open::PMI_SURFACE_FINISH)
        std::printf("   finish %d e '%s' standard %d angle %g symbol '%s'\n", d.finish, d.e_text.c_str(), d.standard,
                    d.angle, d.symbol_name.c_str());
    if (d.cls == nx_open::PMI_LINE_WELD) {
        // What the weld reader takes from its builder: the origin point and
        // its style's lettering.
        std::printf("   weld");
        if (d.weld_origin_point != 0) {
            // Zeroed first because the result of the point query is not checked; a failed read
            // prints the zeros.
            double at[3] = {0, 0, 0};
            UF_CURVE_ask_point_data(d.weld_origin_point, at);
            std::printf(" origin point %s", object_name(d.weld_origin_point).c_str());
            put_point("at", at);
        }
        std::printf(" lettering size %g colour (%g, %g, %g)\n", d.lettering.size, d.lettering.color[0],
                    d.lettering.color[1], d.lettering.color[2]);
    }
    // Sketch and pieces are tested separately, so a custom symbol may print either line, both or
    // neither.
    if (d.cls == nx_open::PMI_CUSTOM_SYMBOL && d.sketch != 0)
        std::printf("   custom symbol sketch %s\n", object_name(d.sketch).c_str());
    if (d.cls == nx_open::PMI_CUSTOM_SYMBOL && !d.pieces.empty()) {
        std::printf("   custom symbol pieces");
        for (size_t i = 0; i < d.pieces.size(); i++)
            std::printf("%s %s", i ? "," : "", object_name(d.pieces[i]).c_str());
        std::printf("\n");
    }
    if (d.cls == nx_open::PMI_CENTERLINE_3D) {
        std::printf("   centerline face %s extensions %g %g colour (%g, %g, %g)", object_name(d.face).c_str(),
                    d.extensions[0], d.extensions[1], d.centerline_color[0], d.centerline_color[1],
                    d.centerline_color[2]);
        double start[3], end[3];
        // Caught here so that missing end points cost only themselves: the line is still finished
        // and the lettering still printed. Without it the exception would reach put_pmi and end
        // the listing. start and end are uninitialised until the call returns, hence no use of
        // them in the handler.
        try {
            nx_open::pmi_centerline_points(a, start, end);
            put_point("start", start);
            put_point("end", end);
        } catch (const nx_open::exception &e) {
            std::printf(" points unknown (%d)", e.code);
        }
        std::printf("\n");
    }
    // Printed for every class, so a weld shows its lettering size and colour a second time, here
    // with font and aspect.
    std::printf("   lettering size %g colour (%g, %g, %g) font %d aspect %g\n", d.lettering.size, d.lettering.color[0],
                d.lettering.color[1], d.lettering.color[2], d.lettering.font, d.lettering.aspect);
}

}  // namespace

bool is_pmi_object(tag_t object)
{
    // Answers false for anything that can't be read, so callers need no handling of their own.
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0)
        return false;
    if (type == PMI_TYPE)
        return true;
    // Display instances are looked for among these three types only; other objects never reach the
    // class query.
    if (type != UF_drafting_entity_type && type != UF_dimension_type && type != UF_smart_model_instance_type)
        return false;
    try {
        return nx_open::pmi_is(object, nx_open::PMI_ANNOTATION);
    } catch (const nx_open::exception &) {
        return false;
    }
}

void put_pmi(tag_t part)
{
    // One try spans all PMIs: the first exception that gets this far prints the failure line, and
    // the PMIs after it are not listed.
    try {
        for (tag_t pmi : nx_open::pmi_pmis(part)) {
            std::printf("pmi %d\n", nx_open::pmi_sequence_number(pmi));
            for (tag_t a : nx_open::pmi_display_instances(pmi))
                put_instance(a);
        }
    } catch (const nx_open::exception &e) {
        std::printf("pmi failed: %s (%d)\n", e.message.c_str(), e.code);
    }
}
