// nxpart_list's GD&T lines (tools/nxpart_list_gdt.h).
#include "tools/nxpart_list_gdt.h"

#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_so.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Features by their place in the listing (F1, F2 ...).
std::map<tag_t, int> feature_numbers;

// "body PID face N", "body PID edge N", or an object's persistent id.
std::string object_name(tag_t t)
{
    // The most telling name is tried first: a listed feature's F number, then the place of a face
    // or edge in its body, then the plain persistent id. The longest form, with a 20-character id
    // and an 11-character place, takes 42 characters and fits.
    char buf[96];
    int type = 0, subtype = 0;
    if (t == NULL_TAG || UF_OBJ_ask_type_and_subtype(t, &type, &subtype) != 0)
        return "none";
    // count is tested first because feature_numbers[t] would add an entry of 0 for a feature that
    // has no number.
    if (type == UF_gdt_type && feature_numbers.count(t)) {
        std::snprintf(buf, sizeof buf, "F%d", feature_numbers[t]);
        return buf;
    }
    if (type == UF_solid_type && subtype != 0) {
        // Subtype 2 is a face; other non-zero subtypes are handled as edges.
        bool face = subtype == 2;
        tag_t body = NULL_TAG;
        if ((face ? UF_MODL_ask_face_body(t, &body) : UF_MODL_ask_edge_body(t, &body)) != 0)
            return "?";
        uf_list_p_t list = nullptr;
        int n = 0, place = 0;
        // The place counts from 1 in the body's own list: the third face is found at i = 2 and
        // named "face 3". It stays 0 if the list cannot be read or does not hold the object.
        if ((face ? UF_MODL_ask_body_faces(body, &list) : UF_MODL_ask_body_edges(body, &list)) == 0 &&
            UF_MODL_ask_list_count(list, &n) == 0)
            for (int i = 0; i < n; i++) {
                tag_t item = NULL_TAG;
                if (UF_MODL_ask_list_item(list, i, &item) == 0 && item == t)
                    place = i + 1;
            }
        UF_MODL_delete_list(&list);
        std::snprintf(buf, sizeof buf, "body %lld %s %d", nx_ask_persistent_id(body), face ? "face" : "edge", place);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%lld", nx_ask_persistent_id(t));
    return buf;
}

// A datum feature is named by its quoted label, such as 'A'; a feature without a datum identifier
// falls back to object_name, such as F3.
std::string label_of(tag_t feature)
{
    UF_GDT_datum_t d;
    if (UF_GDT_ask_datum_identifier(feature, &d) != 0)
        return object_name(feature);
    // The label is copied because freeing the record releases what d holds.
    std::string label = d.label;
    UF_GDT_free(UF_GDT_DATUM_RECORD, &d);
    return "'" + label + "'";
}

void put_list(const char *what, const tag_t *tags, int n)
{
    std::printf(" %s", what);
    if (n == 0)
        std::printf(" none");
    // The comma goes before each name but the first, so two faces read " faces body 12 face 1,
    // body 12 face 4".
    for (int i = 0; i < n; i++)
        std::printf("%s %s", i ? "," : "", object_name(tags[i]).c_str());
}

// Prints one feature control frame: a heading, one line per row with its datum references, then
// any appended text on a line of its own.
void put_fcf(tag_t fcf)
{
    UF_GDT_fcf_data_t data;
    if (UF_GDT_ask_fcf_data(fcf, &data) != 0)
        return;
    UF_OBJ_disp_props_t p;
    // 0 is printed when the display properties cannot be read.
    int colour = UF_OBJ_ask_display_properties(fcf, &p) == 0 ? p.color : 0;
    std::printf("  fcf characteristic %d rows %d colour %d\n", data.characteristic, data.num_frames, colour);
    for (int k = 0; k < data.num_frames; k++) {
        const UF_GDT_frame_t &f = data.frames[k];
        std::printf("    row %d zone %d value %.17g material %d", k + 1, f.tolerance.zone_shape, f.tolerance.value,
                    f.tolerance.material_modifier);
        // A null pointer means that the row has no reference at that level. The levels are tested
        // one by one, so a gap does not hide a later one.
        const UF_GDT_datum_ref_t *refs[3] = {f.primary, f.secondary, f.tertiary};
        const char *names[3] = {"primary", "secondary", "tertiary"};
        for (int r = 0; r < 3; r++) {
            if (refs[r] == nullptr)
                continue;
            // The reference holds the tag of the datum feature, which label_of turns into its
            // letter or F number.
            std::printf(" %s %s", names[r], label_of(refs[r]->datum).c_str());
            for (int m = 0; m < refs[r]->num_modifiers; m++)
                std::printf(" modifier %d", refs[r]->modifiers[m]);
        }
        std::printf("\n");
    }
    // Freed only after the last row, since f and refs point into this record.
    UF_GDT_free(UF_GDT_FCF_RECORD, &data);
    int location = -1, n = 0;
    char **lines = nullptr;
    if (UF_GDT_ask_appended_text(fcf, &location, &n, &lines) == 0 && n > 0) {
        // Location 1 is below the frame; other values are shown as above.
        std::printf("    text %s", location == 1 ? "below" : "above");
        for (int i = 0; i < n; i++)
            std::printf(" '%s'", lines[i]);
        std::printf("\n");
        UF_free_string_array(n, lines);
    }
}

// Prints one size tolerance. A single question fills both the tolerance and its direction, and
// both records are freed once the line is out.
void put_size(tag_t size)
{
    UF_GDT_size_tolerance_t s;
    UF_GDT_directed_t d;
    if (UF_GDT_ask_size_tolerance(size, &s, &d) != 0)
        return;
    std::printf("  size type %d nominal %.17g upper %.17g lower %.17g", s.size_type, s.nominal, s.upper, s.lower);
    // The direction words appear only when the tolerance has objects that direct it.
    if (d.num_objects > 0) {
        std::printf(" directed %d", d.kind);
        put_list("along", d.objects, d.num_objects);
    }
    std::printf("\n");
    UF_GDT_free(UF_GDT_SIZE_RECORD, &s);
    UF_GDT_free(UF_GDT_DIRECTED_RECORD, &d);
}

// Names a point and, if it is built on scalars, adds their three values.
void put_point(tag_t point)
{
    tag_t scalars[3];
    double v[3] = {0, 0, 0};
    bool smart = UF_SO_ask_point_scalars(point, scalars) == 0;
    // smart is part of the loop condition, so the first scalar that cannot be read ends the loop,
    // and the values are printed only if all three were found.
    for (int i = 0; smart && i < 3; i++)
        smart = UF_SO_ask_double_of_scalar(scalars[i], &v[i]) == 0;
    std::printf(" point %s", object_name(point).c_str());
    if (smart)
        std::printf(" (smart %.17g %.17g %.17g)", v[0], v[1], v[2]);
}

void put_target(tag_t target)
{
    int code = 0;
    // The kind is asked before the record because it alone tells which member of the union below
    // will be valid.
    if (UF_GDT_ask_target_kind(target, &code) != 0)
        return;
    // One buffer large enough for each of the five records, as UF_GDT_ask_target writes the one
    // that fits the target's kind.
    union {
        UF_GDT_target_point_t point;
        UF_GDT_target_line_t line;
        UF_GDT_target_dia_area_t dia;
        UF_GDT_target_rect_area_t rect;
        UF_GDT_target_cyl_area_t cyl;
    } r;
    if (UF_GDT_ask_target(target, &r) != 0)
        return;
    switch (code) {
    case UF_GDT_POINT_TARGET_RECORD:
        std::printf("  target %lld point at %.17g %.17g %.17g", r.point.number, r.point.location[0],
                    r.point.location[1], r.point.location[2]);
        // The location above comes from the target's record; this adds the point object it refers
        // to, with its scalar values if it has them.
        put_point(r.point.point);
        break;
    case UF_GDT_LINE_TARGET_RECORD:
        std::printf("  target %lld line", r.line.number);
        // A line target is given by its two end points.
        put_point(r.line.points[0]);
        put_point(r.line.points[1]);
        break;
    case UF_GDT_DIA_TARGET_RECORD:
        std::printf("  target %lld circular area diameter %.17g", r.dia.number, r.dia.diameter);
        put_point(r.dia.point);
        break;
    case UF_GDT_CYL_TARGET_RECORD:
        std::printf("  target %lld cylindrical area diameter %.17g length %.17g", r.cyl.number, r.cyl.diameter,
                    r.cyl.length);
        put_point(r.cyl.point);
        break;
    // Kinds not named above are read through the rectangular member, so a new kind of record needs
    // its own case before this one.
    default:
        std::printf("  target %lld rectangular area %.17g x %.17g", r.rect.number, r.rect.length, r.rect.width);
        put_point(r.rect.point);
        break;
    }
    std::printf("\n");
}

// Prints a tolerance feature as a heading line, followed by its tolerances and then its datum
// targets on indented lines.
void put_feature(tag_t feature)
{
    UF_GDT_feature_parms_t parms;
    if (UF_GDT_ask_feature_parms(feature, &parms) != 0)
        return;
    // put_gdt must have numbered the features before this runs.
    std::printf("gdt feature F%d type %d form %d name '%s'", feature_numbers[feature], parms.feature_type, parms.form,
                parms.name.name);
    put_list("faces", parms.faces, parms.num_faces);
    UF_GDT_datum_t d;
    if (UF_GDT_ask_datum_identifier(feature, &d) == 0) {
        std::printf(" datum '%s'", d.label);
        UF_GDT_free(UF_GDT_DATUM_RECORD, &d);
    }
    UF_GDT_datum_multiple_t m;
    // A datum made of several others is shown by the labels of its parts.
    if (UF_GDT_ask_datum_multiple(feature, &m) == 0 && m.num_datums > 0) {
        std::printf(" multiple of");
        for (int i = 0; i < m.num_datums; i++)
            std::printf(" %s", label_of(m.datums[i]).c_str());
    }
    UF_GDT_free(UF_GDT_MULTIPLE_RECORD, &m);
    std::printf("\n");
    UF_GDT_free(UF_GDT_FEATURE_RECORD, &parms);
    int n = 0;
    tag_t *tols = nullptr;
    if (UF_GDT_ask_tolerances(feature, &n, &tols) == 0)
        for (int i = 0; i < n; i++) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(tols[i], &type, &subtype);
            // A tolerance that is not a control frame is tried as a size tolerance, and put_size
            // prints nothing if that question is refused.
            if (subtype == UF_gdt_fcf_subtype)
                put_fcf(tols[i]);
            else
                put_size(tols[i]);
        }
    UF_free(tols);
    tag_t *targets = nullptr;
    // n is used again here; the tolerances that it counted have been printed by now.
    if (UF_GDT_ask_targets(feature, &n, &targets) == 0)
        for (int i = 0; i < n; i++)
            put_target(targets[i]);
    UF_free(targets);
}

// Prints one annotation instance in a view: what it shows and where it is attached, then the
// curves and texts that draw it.
void put_instance(tag_t instance)
{
    UF_GDT_instance_t i;
    if (UF_GDT_ask_instance(instance, &i) != 0)
        return;
    // Starts empty, so a view whose name cannot be read can still be printed.
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(i.view, view);
    std::printf(
        "gdt instance type %d of %s view '%s' attach %s origin %.17g %.17g %.17g attach point %.17g %.17g %.17g\n",
        i.instance_type, object_name(i.object).c_str(), view, object_name(i.attach).c_str(), i.origin[0], i.origin[1],
        i.origin[2], i.attach_point[0], i.attach_point[1], i.attach_point[2]);
    int type = 0, subtype = 0, num_curves = 0, num_texts = 0;
    tag_t *curves = nullptr, *texts = nullptr;
    UF_OBJ_ask_type_and_subtype(instance, &type, &subtype);
    if (UF_GDT_ask_tags(instance, &curves, &num_curves, &texts, &num_texts) != 0)
        return;
    int lines = 0, arcs = 0;
    // Curves that are neither lines nor arcs count only in the total, so lines and arcs may add up
    // to less than curves.
    for (int k = 0; k < num_curves; k++) {
        UF_OBJ_ask_type_and_subtype(curves[k], &type, &subtype);
        lines += type == UF_line_type;
        arcs += type == UF_circle_type;
    }
    // Asked again because the loop above left the type and subtype of the last curve in these
    // variables.
    UF_OBJ_ask_type_and_subtype(instance, &type, &subtype);
    std::printf("  instance subtype %d texts %d curves %d (lines %d arcs %d)\n", subtype, num_texts, num_curves, lines,
                arcs);
    for (int k = 0; k < num_texts; k++) {
        // An area target's cross-hatching is a text of its instance.
        double distance = 0, angle = 0;
        UF_OBJ_ask_type_and_subtype(texts[k], &type, &subtype);
        // Cross-hatching is not a symbol text, so it is passed over below even when its distance
        // and angle cannot be read.
        if (type == UF_drafting_entity_type && subtype == UF_draft_crosshatch_subtype) {
            if (UF_GDT_ask_target_area_xhatch(texts[k], &distance, &angle) == 0)
                std::printf("    xhatch %s distance %.17g angle %.17g\n", object_name(texts[k]).c_str(), distance,
                            angle);
            continue;
        }
        UF_DRF_gdt_symbol_info_t *info = nullptr;
        if (UF_DRF_ask_gdt_symbol_info(texts[k], &info) != 0)
            continue;
        std::printf("    text %s", object_name(texts[k]).c_str());
        // The lines of the symbol's text blocks are printed one after another, with no mark
        // between blocks.
        for (int t = 0; t < info->num_text; t++)
            for (int l = 0; l < info->text[t].num_lines; l++)
                std::printf(" '%s'", info->text[t].text[l]);
        std::printf("\n");
        // Each text has its own record, so it is freed inside the loop.
        UF_DRF_free_gdtsymbol(&info);
    }
    UF_free(curves);
    UF_free(texts);
}

}  // namespace

// Only the type decides here, whatever the subtype. Scalars count as well, though put_gdt shows
// them only through the points of targets.
bool is_gdt_object(int type)
{
    return type == UF_gdt_type || type == UF_tol_feature_instance_type || type == UF_scalar_type;
}

// Works in two passes: the first collects and numbers the features, the second prints them. A
// feature may refer to one that comes later in the part, and object_name can give its F number
// only if the numbering is complete.
void put_gdt(tag_t part)
{
    int mode = 0, info = 0;
    std::vector<tag_t> features, instances;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        if (type == UF_gdt_type && subtype == UF_gdt_tolerance_feature_subtype) {
            features.push_back(t);
            // The size after the push is the number, so the first feature is F1.
            feature_numbers[t] = (int)features.size();
        } else if (type == UF_tol_feature_instance_type) {
            instances.push_back(t);
        }
    }
    // Without a tolerance feature nothing is printed, not even instances that were found.
    if (features.empty())
        return;
    // The heading needs both settings; if either cannot be read, it is left out and the listing
    // goes on.
    if (UF_GDT_ask_non_feature_edge_selection(&mode) == 0 && UF_GDT_ask_instance_display_information(&info) == 0)
        std::printf("gdt edge selection %d instance display %d\n", mode, info);
    for (tag_t f : features)
        put_feature(f);
    // Instances come last, so the features they name by F number have already had their turn.
    for (tag_t i : instances)
        put_instance(i);
}
