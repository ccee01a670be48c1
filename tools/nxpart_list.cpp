// nxpart_list PART_FILE: prints the objects of a stand-in NX part file one
// per line, in creation order: persistent id, type/subtype, layer, colour,
// blank status, name and the defining data (facets, group members, a layer
// category's layers, a feature's type and objects, a trimmed sheet's loops,
// a drawing's size, scale, units and angle, a view's own layers, a component instance's file, reference set,
// placement, used arrangement and own positions per arrangement, an
// arrangement's name and role, a reference set's orientation and members, a note's origin,
// plane, view, lines, font and lettering, entity site, text angle and text box, a font table's fonts),
// each followed by its attributes on lines of their own (a body's faces,
// with their colours and attributes, after the body's); the part's
// attributes come first and its expressions last. For debugging both roads.
// With --rgb each body and face colour is followed by the palette's RGB
// values for it, which is what a colour means once a writer has adjusted
// the part's palette. The solid features follow the objects, one line each
// in model order (tools/nxpart_list_features.h). A view's orientation,
// centre, scale and clipping, a member view's drawing, reference point and
// boundary, and an object's per-view states follow its line on lines of
// their own (tools/nxpart_list_views.h). With --xmt FILE the
// part's solid bodies are also filed into one transmit file for
// kernel_list. The true GD&T follows, its tolerance features with
// what each holds, then its display instances (tools/nxpart_list_gdt.h),
// and the PMI by sequence number (tools/nxpart_list_pmi.h).
// With --strokes each drafting object's text is followed by the strokes it
// renders to (tools/nxpart_list_strokes.h).
#include "tools/nxpart_list_drafting.h"
#include "tools/nxpart_list_dims.h"
#include "tools/nxpart_list_features.h"
#include "tools/nxpart_list_gdt.h"
#include "tools/nxpart_list_strokes.h"
#include "tools/nxpart_list_tabnot.h"
#include "tools/nxpart_list_pmi.h"
#include "tools/nxpart_list_views.h"
#include "platform/nx_geometry/nx_open_datums.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_patt.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_group.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_sket_enquiry.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/nx_ugopen/uf_tabnot.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tools/tool_words.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void put_values(const double *v, int n)
{
    for (int i = 0; i < n; i++)
        std::printf(" %.17g", v[i]);
}

// A datum plane's displayed border, when it has one.
void put_datum_border(tag_t plane)
{
    double c[4][3];
    try {
        nx_open::datum_plane_get_corner_points(plane, c[0], c[1], c[2], c[3]);
    } catch (const nx_open::exception &) {
        return;
    }
    std::printf(" corners");
    for (const double *corner : c)
        put_values(corner, 3);
}

// Layers given as flags 1 to 256, as a list of numbers.
void put_layers(const int *flags)
{
    for (int i = 0; i < 256; i++)
        if (flags[i])
            std::printf(" %d", i + 1);
}

void put_matrix(tag_t matrix)
{
    double m[9];
    if (UF_CSYS_ask_matrix_values(matrix, m) == 0) {
        std::printf(" matrix %lld", nx_ask_persistent_id(matrix));
        put_values(m, 9);
    }
}

// The facet count on the object's line, then one line per facet: its
// vertices and, when it has them, its normals; last the volume the facets
// enclose (each facet fanned from its first vertex), which is the solid's
// volume when they close it with outward normals.
void put_facets(tag_t model)
{
    int n = 0, max_verts = 0;
    if (UF_FACET_ask_n_facets_in_model(model, &n) != 0 || UF_FACET_ask_max_facet_verts(model, &max_verts) != 0)
        return;
    std::printf(" facet model facets %d", n);
    std::vector<double> v(3 * (size_t)(max_verts > 0 ? max_verts : 1));
    std::vector<double> normals(v.size());
    double volume = 0;
    for (int f = UF_FACET_NULL_FACET_ID; UF_FACET_cycle_facets(model, &f) == 0 && f != UF_FACET_NULL_FACET_ID;) {
        int nv = 0, nn = 0;
        if (UF_FACET_ask_vertices_of_facet(model, f, &nv, (double(*)[3])v.data()) != 0)
            continue;
        std::printf("\n  facet %d vertices %d", f, nv);
        put_values(v.data(), 3 * nv);
        if (UF_FACET_ask_normals_of_facet(model, f, &nn, (double(*)[3])normals.data()) == 0 && nn > 0)
            std::printf(" normals"), put_values(normals.data(), 3 * nn);
        const double *a = v.data();
        for (int k = 1; k + 1 < nv; ++k) {
            const double *b = a + 3 * k, *c = a + 3 * (k + 1);
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) /
                      6.0;
        }
    }
    std::printf("\n  enclosed volume %.12g", volume);
}

// The persistent ids of a heap array of tags, which is released.
// A list's count, the list deleted; -1 when it could not be had.
int list_count(int status, uf_list_p_t list)
{
    int n = -1;
    if (status != 0 || UF_MODL_ask_list_count(list, &n) != 0)
        n = -1;
    UF_MODL_delete_list(&list);
    return n;
}

// A body: its type, face, edge and vertex counts, volume, area and centre
// (the kernel's metres) and the kernel checker's verdict.
void put_body(tag_t body)
{
    int type = 0;
    if (UF_MODL_ask_body_type(body, &type) != 0)
        return;
    const char *kind = type == UF_MODL_SOLID_BODY ? "solid" : type == UF_MODL_SHEET_BODY ? "sheet" : "other";
    uf_list_p_t list = nullptr;
    int status = UF_MODL_ask_body_faces(body, &list);
    int faces = list_count(status, list);
    list = nullptr;
    status = UF_MODL_ask_body_edges(body, &list);
    int edges = list_count(status, list);
    tag_t ps = NULL_TAG;
    int vertices = -1, faults = -1;
    if (UF_PS_ask_ps_tag_of_object(body, &ps) == 0) {
        int entity = (int)ps, cls = KI_class_vertex, klist = 0, ifail = 0;
        IDCOEN(&entity, &cls, &klist, &vertices, &ifail);
        if (ifail != 0)
            vertices = -1;
        if (klist != 0)
            DELENT(&klist, &ifail);
        int tokens = 0, entities = 0, positions = 0, none = 0;
        CHCKEN(&entity, &none, nullptr, &tokens, &entities, &positions, &faults, &ifail);
        if (ifail != 0)
            faults = -1;
        for (int l : {tokens, entities, positions})
            if (l != 0)
                DELENT(&l, &ifail);
    }
    std::printf(" body %s faces %d edges %d vertices %d", kind, faces, edges, vertices);
    double acc[11] = {0.99}, props[47], stats[13];
    if (UF_MODL_ask_mass_props_3d(&body, 1, type == UF_MODL_SOLID_BODY ? 1 : 2, 4, 0.0, 1, acc, props, stats) == 0) {
        // Computed values: twelve digits, so that rounding does not show.
        std::printf(" volume %.12g area %.12g centre %.12g %.12g %.12g", props[1], props[0], props[3], props[4],
                    props[5]);
    }
    if (faults == 0)
        std::printf(" check ok");
    else if (faults > 0)
        std::printf(" check faults %d", faults);
    else
        std::printf(" check failed");
}

void put_pids(const char *what, tag_t *tags, int n)
{
    std::printf(" %s %d", what, n);
    for (int i = 0; i < n; i++)
        std::printf(" %lld", nx_ask_persistent_id(tags[i]));
    UF_free(tags);
}

// The user attributes of an object or of the part, one line each.
void put_attributes(tag_t owner, const char *indent)
{
    UF_ATTR_iterator_t iter;
    UF_ATTR_init_user_attribute_iterator(&iter);
    iter.unset = TRUE;
    UF_ATTR_info_t info;
    UF_ATTR_init_user_attribute_info(&info);
    logical has = FALSE;
    if (UF_ATTR_get_user_attribute(owner, &iter, &info, &has) != 0)
        return;
    while (has) {
        std::printf("%sattribute '%s' kind %d", indent, info.title, info.type);
        if (info.array)
            std::printf(" index %d", info.index);
        switch (info.type) {
        case UF_ATTR_integer:
            std::printf(" = %d", info.int_value);
            break;
        case UF_ATTR_bool:
            std::printf(" = %s", info.bool_value ? "true" : "false");
            break;
        case UF_ATTR_real:
            std::printf(" = %.17g", info.real_value);
            break;
        case UF_ATTR_time:
            std::printf(" = '%s'", info.time_string);
            break;
        case UF_ATTR_string:
            std::printf(" = '%s'", info.string_value);
            break;
        case UF_ATTR_reference:
            std::printf(" = ref '%s'", info.reference_value);
            break;
        default:
            break;
        }
        std::printf("\n");
        if (UF_ATTR_get_next_user_attribute(&iter, &info, &has) != 0)
            break;
    }
    UF_ATTR_free_user_attribute_info_strings(&info);
}

// The integer of a kernel entity's attribute of the named definition: 1
// with *value, 0 when it has none (or no such definition exists).
int kernel_int_attribute(int entity, const char *title, int *value)
{
    int length = (int)std::strlen(title), definition = 0, attribute = 0, ifail = 0;
    ENDFNM(&length, title, &definition, &ifail);
    if (ifail != 0 || definition == 0)
        return 0;
    IDATEN(&entity, &definition, &attribute, &ifail);
    if (ifail != 0 || attribute == 0)
        return 0;
    int ints = 0, strings = 0, reals = 0, count = 0, start = 1, one = 1;
    OUTATT(&attribute, &ints, &strings, &reals, &ifail);
    int found = 0;
    if (ifail == 0) {
        COLIST(&ints, &count, &ifail);
        if (ifail == 0 && count > 0) {
            GTINLI(&ints, &start, &one, value, &ifail);
            found = ifail == 0;
        }
    }
    for (int l : {ints, strings, reals})
        if (l != 0)
            DELENT(&l, &ifail);
    return found;
}

// The faces of a body, one line each in the body's face order: colour,
// name and the store identity its kernel face carries ("QXL/HE_ID"), then
// the face's own attributes.
bool list_rgb = false;

// " rgb R G B" of a palette colour, when asked for.
void put_rgb(int colour)
{
    if (!list_rgb)
        return;
    char *name = nullptr;
    double rgb[3] = {0, 0, 0};
    if (UF_DISP_ask_color(colour, UF_DISP_rgb_model, &name, rgb) == 0)
        std::printf(" rgb %.4f %.4f %.4f", rgb[0], rgb[1], rgb[2]);
    UF_free(name);
}

void put_body_faces(tag_t body)
{
    uf_list_p_t list = nullptr;
    int n = 0;
    if (UF_MODL_ask_body_faces(body, &list) != 0 || UF_MODL_ask_list_count(list, &n) != 0)
        n = 0;
    for (int i = 0; i < n; i++) {
        tag_t face = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &face) != 0)
            continue;
        std::printf("  face %d", i + 1);
        UF_OBJ_disp_props_t p;
        if (UF_OBJ_ask_display_properties(face, &p) == 0) {
            std::printf(" colour %d", p.color);
            put_rgb(p.color);
        }
        char name[UF_OBJ_NAME_BUFSIZE];
        if (UF_OBJ_ask_name(face, name) == 0)
            std::printf(" name '%s'", name);
        tag_t ps = NULL_TAG;
        int he_id = 0;
        if (UF_PS_ask_ps_tag_of_object(face, &ps) == 0 && kernel_int_attribute((int)ps, "QXL/HE_ID", &he_id) == 1)
            std::printf(" he_id %d", he_id);
        std::printf("\n");
        put_attributes(face, "    ");
    }
    UF_MODL_delete_list(&list);
}

// A sketch of the part, for reading a constraint back (any sketch will
// do: the constraint names its own objects).
tag_t sketch_of_constraint(tag_t constraint)
{
    tag_t part = NULL_TAG, sketch = NULL_TAG;
    if (UF_OBJ_ask_owning_part(constraint, &part) == 0)
        UF_OBJ_cycle_objs_in_part(part, UF_sketch_type, &sketch);
    return sketch;
}

// A note: its origin, the matrix of its plane, the view it depends on, its
// lines, the font, size, aspect, entity site and text angle (degrees) of its
// own preferences, and its text box.
void put_note(tag_t note)
{
    int n = 0;
    UF_DRF_draft_aid_text_info_t *info = nullptr;
    if (UF_DRF_ask_draft_aid_text_info(note, &n, &info) != 0 || n < 1)
        return;
    std::printf(" note origin"), put_values(info[0].origin, 3);
    tag_t matrix = NULL_TAG;
    if (UF_CSYS_ask_matrix_of_object(note, &matrix) == 0)
        put_matrix(matrix);
    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE];
    if (uc6409(note, &dependent, view) == 0 && dependent)
        std::printf(" view '%s'", view);
    std::printf(" lines %d", info[0].num_lines);
    for (int i = 0; i < info[0].num_lines; i++)
        std::printf(" '%s'", info[0].text[i]);
    tag_t part = NULL_TAG, table = NULL_TAG;
    char *font = nullptr;
    if (UF_OBJ_ask_owning_part(note, &part) == 0 && UF_OBJ_cycle_objs_in_part(part, UF_font_table_type, &table) == 0 &&
        UF_UGFONT_ask_font_name(table, info[0].font, &font) == 0)
        std::printf(" font %d '%s'", info[0].font, font);
    UF_free(font);
    UF_DRF_free_text(n, &info);
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    if (UF_DRF_ask_object_preferences(note, mpi, mpr, radius, diameter) == 0)
        std::printf(" size %.17g aspect %.17g site %d angle %.17g", mpr[44], mpr[45], mpi[30], mpr[3]);
    // The text box: its upper left corner (absolute), its length along the
    // text and its height across it.
    double corner[3] = {0, 0, 0}, length = 0, height = 0;
    if (UF_DRF_ask_annotation_text_box(note, corner, &length, &height) == 0)
        std::printf(" box"), put_values(corner, 3), std::printf(" %.17g %.17g", length, height);
}

// An assorted-parts object: its arcs, polylines, arrows and texts, each
// given in its plane, then its note data.
void put_assorted(tag_t object)
{
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    if (UF_DRF_ask_assortpart(object, &arcs, &arrows, &lines, &texts) != 0)
        return;
    std::printf(" assorted arcs %d", arcs.num_arcs);
    if (arcs.num_arcs > 0)
        put_values(arcs.arc_data, 5 * arcs.num_arcs);
    int segments = 0;
    for (int i = 0; i < lines.num_lines; i++)
        segments += lines.num_segments[i];
    std::printf(" polylines %d segments %d", lines.num_lines, segments);
    if (segments > 0)
        put_values(lines.segments, 4 * segments);
    std::printf(" arrows %d", arrows.num_arrows);
    for (int i = 0; i < arrows.num_arrows; i++) {
        std::printf(" type %d at", arrows.arrow_types[i]);
        put_values(&arrows.arrow_data[3 * i], 3);
    }
    std::printf(" texts %d", texts.num_texts);
    for (int i = 0; i < texts.num_texts; i++) {
        std::printf(" '%s' at", texts.texts[i]);
        put_values(&texts.origins[2 * i], 2);
    }
    UF_DRF_free_assortpart(&arcs, &arrows, &lines, &texts);
    tag_t matrix = NULL_TAG;
    if (UF_CSYS_ask_matrix_of_object(object, &matrix) == 0)
        put_matrix(matrix);
}

void put_font_table(tag_t table)
{
    int n = 0;
    if (UF_UGFONT_ask_number_of_fonts(table, &n) != 0)
        return;
    std::printf(" font table %d", n);
    for (int i = 1; i <= n; i++) {
        char *name = nullptr;
        if (UF_UGFONT_ask_font_name(table, i, &name) == 0)
            std::printf(" '%s'", name);
        UF_free(name);
    }
}

// An arrangement: its name and whether it is its part's default and active one.
void put_arrangement(tag_t arrangement)
{
    char *name = nullptr;
    if (UF_ASSEM_ask_name_of_arrangement(arrangement, &name) != 0)
        return;
    std::printf(" arrangement '%s'", name);
    UF_free(name);
    tag_t part = UF_PART_ask_display_part(), is_default = NULL_TAG, active = NULL_TAG;
    UF_ASSEM_ask_default_arrangement(part, &is_default);
    UF_ASSEM_ask_active_arrangement(part, &active);
    if (is_default == arrangement)
        std::printf(" default");
    if (active == arrangement)
        std::printf(" active");
}

// An instance's used arrangement and its own positions in the arrangements
// of its part.
void put_arrangement_use(tag_t instance)
{
    tag_t used = NULL_TAG;
    char *name = nullptr;
    if (UF_ASSEM_ask_used_arrangement(instance, &used) == 0 && used != NULL_TAG &&
        UF_ASSEM_ask_name_of_arrangement(used, &name) == 0)
        std::printf(" used arrangement '%s'", name);
    UF_free(name);
    int n = 0;
    tag_t *list = nullptr;
    if (UF_ASSEM_ask_arrangements_in_part(UF_ASSEM_ask_parent_of_instance(instance), &n, &list) != 0)
        return;
    for (int i = 0; i < n; i++) {
        double origin[3], matrix[9];
        logical own = FALSE;
        if (nx_assem_ask_instance_position(instance, list[i], origin, matrix, &own) != 0 || !own)
            continue;
        std::printf(" in arrangement %lld origin", nx_ask_persistent_id(list[i]));
        put_values(origin, 3);
        std::printf(" matrix");
        put_values(matrix, 9);
    }
    UF_free(list);
}

// A drawing: its size, scale, units, projection angle, whether it is the
// part's current one and whether it is out of date.
void put_drawing(tag_t drawing)
{
    UF_DRAW_info_t info;
    if (UF_DRAW_ask_drawing_info(drawing, &info) != 0)
        return;
    std::printf(" size %.17g %.17g scale %.17g units %s angle %s", info.size[0], info.size[1], info.drawing_scale,
                info.drawing_units == 2 ? "inch" : "mm", info.projection_angle == 1 ? "first" : "third");
    tag_t current = NULL_TAG;
    if (UF_DRAW_ask_current_drawing(&current) == 0 && current == drawing)
        std::printf(" current");
    logical stale = false;
    if (UF_DRAW_is_object_out_of_date(drawing, &stale) == 0 && stale)
        std::printf(" out of date");
}

// A pattern: its pattern part, origin, scale, orientation and how many
// objects it places.
void put_pattern(tag_t pattern)
{
    char name[UF_OBJ_NAME_BUFSIZE], archive[MAX_FSPEC_BUFSIZE];
    int dependency = 0, layer = 0, retrieved = 0, content = 0;
    double p[UF_PATT_PLACEMENT_VALUES];
    if (uc5822(pattern, name, archive, &dependency, &layer, &retrieved, p) != 0)
        return;
    UF_PATT_ask_content_count(pattern, &content);
    std::printf(" pattern '%s' part '%s' origin %.17g %.17g %.17g scale %.17g orientation", name, archive, p[9], p[10],
                p[11], p[12]);
    for (int i = 0; i < 9; i++)
        std::printf(" %.17g", p[i]);
    std::printf(" objects %d%s", content, retrieved == 1 ? "" : " part missing");
}

void put_data(tag_t t, int type, int subtype)
{
    double v[3];
    switch (type) {
    case UF_point_type:
        if (UF_CURVE_ask_point_data(t, v) == 0)
            std::printf(" point"), put_values(v, 3);
        break;
    case UF_line_type: {
        UF_CURVE_line_t l;
        if (UF_CURVE_ask_line_data(t, &l) != 0)
            break;
        std::printf(" line start"), put_values(l.start_point, 3);
        std::printf(" end"), put_values(l.end_point, 3);
        break;
    }
    case UF_circle_type: {
        UF_CURVE_arc_t a;
        if (UF_CURVE_ask_arc_data(t, &a) != 0)
            break;
        std::printf(" arc centre"), put_values(a.arc_center, 3);
        std::printf(" radius %.17g angles %.17g %.17g", a.radius, a.start_angle, a.end_angle);
        put_matrix(a.matrix_tag);
        break;
    }
    case UF_conic_type: {
        UF_CURVE_conic_t c;
        if (UF_CURVE_ask_conic_data(t, &c) != 0)
            break;
        std::printf(" conic %d centre", c.conic_type), put_values(c.center, 3);
        std::printf(" k1 %.17g k2 %.17g rotation %.17g parameters %.17g %.17g", c.k1, c.k2, c.rotation_angle,
                    c.start_param, c.end_param);
        put_matrix(c.matrix_tag);
        break;
    }
    case UF_spline_type: {
        UF_CURVE_spline_t s;
        if (UF_CURVE_ask_spline_data(t, &s) != 0)
            break;
        std::printf(" spline poles %d order %d range %.17g %.17g knots", s.num_poles, s.order, s.start_param,
                    s.end_param);
        put_values(s.knots, s.num_poles + s.order);
        std::printf(" poles");
        put_values(&s.poles[0][0], 4 * s.num_poles);
        UF_free(s.knots);
        UF_free(s.poles);
        break;
    }
    case UF_matrix_type: {
        double m[9];
        if (UF_CSYS_ask_matrix_values(t, m) == 0)
            std::printf(" values"), put_values(m, 9);
        break;
    }
    case UF_coordinate_system_type: {
        tag_t m;
        if (UF_CSYS_ask_csys_info(t, &m, v) != 0)
            break;
        std::printf(" origin"), put_values(v, 3);
        put_matrix(m);
        break;
    }
    case UF_datum_axis_type: {
        double b[3];
        if (UF_MODL_ask_datum_axis_data(t, v, b) != 0)
            break;
        std::printf(" from"), put_values(v, 3), std::printf(" to"), put_values(b, 3);
        break;
    }
    case UF_datum_plane_type: {
        double n[3];
        if (UF_MODL_ask_datum_plane(t, v, n) != 0)
            break;
        std::printf(" point"), put_values(v, 3), std::printf(" normal"), put_values(n, 3);
        put_datum_border(t);
        break;
    }
    case UF_layer_category_type: {
        UF_LAYER_category_info_t info;
        if (UF_LAYER_ask_category_info(t, &info) != 0)
            break;
        int flags[256];
        for (int i = 0; i < 256; i++)
            flags[i] = info.layer_mask[i] ? 1 : 0;
        std::printf(" category description '%s' layers", info.descr);
        put_layers(flags);
        break;
    }
    case UF_feature_type: {
        char *ftype = nullptr;
        int n = 0;
        tag_t *objects = nullptr;
        if (UF_MODL_ask_feat_type(t, &ftype) != 0)
            break;
        std::printf(" feature %s objects", ftype);
        UF_free(ftype);
        if (UF_MODL_ask_feat_object(t, &n, &objects) == 0)
            for (int i = 0; i < n; i++)
                std::printf(" %lld", nx_ask_persistent_id(objects[i]));
        UF_free(objects);
        double d[3], limits[2];
        if (subtype == UF_feature_revolved_subtype && UF_MODL_ask_revolved(t, v, d, limits) == 0) {
            std::printf(" axis point"), put_values(v, 3);
            std::printf(" direction"), put_values(d, 3), std::printf(" angles"), put_values(limits, 2);
        } else if (subtype == UF_feature_tabulated_subtype && UF_MODL_ask_tabulated(t, d, limits) == 0) {
            std::printf(" direction"), put_values(d, 3), std::printf(" limits"), put_values(limits, 2);
        } else if (subtype == UF_feature_trimmed_subtype) {
            tag_t sheet = NULL_TAG;
            double tol = 0;
            int loops = 0, *counts = nullptr, *types = nullptr, *dirs = nullptr;
            if (nx_ask_trimmed_sheet(t, &sheet, &tol, &loops, &counts, &types, &dirs) == 0) {
                int curves = 0;
                std::printf(" sheet %lld tolerance %.17g loops %d types", nx_ask_persistent_id(sheet), tol, loops);
                for (int i = 0; i < loops; i++)
                    std::printf(" %d", types[i]), curves += counts[i];
                std::printf(" curves");
                for (int i = 0; i < loops; i++)
                    std::printf(" %d", counts[i]);
                std::printf(" directions");
                for (int i = 0; i < curves; i++)
                    std::printf(" %d", dirs[i]);
            }
            UF_free(counts);
            UF_free(types);
            UF_free(dirs);
        }
        break;
    }
    case UF_drawing_type:
        put_drawing(t);
        break;
    case UF_pattern_type:
        put_pattern(t);
        break;
    case UF_tabular_note_type:
        put_tabular_note(t);
        break;
    case UF_view_type: {
        char name[UF_OBJ_NAME_BUFSIZE];
        int kind = 0, flags[256];
        if (UF_OBJ_ask_name(t, name) != 0 || uc6446(name, &kind, flags) != 0 || kind != 2)
            break;
        std::printf(" own layers");
        put_layers(flags);
        break;
    }
    case UF_occ_instance_type: {
        char file[MAX_FSPEC_BUFSIZE], refset[MAX_ENTITY_NAME_SIZE + 1], name[MAX_ENTITY_NAME_SIZE + 1];
        double origin[3], matrix[9], transform[4][4];
        if (UF_ASSEM_ask_component_data(t, file, refset, name, origin, matrix, transform) != 0)
            break;
        const char *base = std::strrchr(file, '/');
        std::printf(" instance part %s refset '%s' origin", base ? base + 1 : file, refset);
        put_values(origin, 3);
        std::printf(" matrix");
        put_values(matrix, 9);
        put_arrangement_use(t);
        break;
    }
    case UF_arrangement_type:
        put_arrangement(t);
        break;
    case UF_reference_set_type: {
        double origin[3], matrix[9];
        if (UF_ASSEM_ask_orientation(t, origin, matrix) != 0)
            break;
        std::printf(" reference set origin");
        put_values(origin, 3);
        std::printf(" matrix");
        put_values(matrix, 9);
        tag_t *members = nullptr;
        int n = 0;
        if (UF_ASSEM_ask_ref_set_members(t, &n, &members) == 0)
            put_pids("members", members, n);
        break;
    }
    case UF_faceted_model_type:
        put_facets(t);
        break;
    case UF_solid_type:
        if (subtype == 0)
            put_body(t);
        break;
    case UF_drafting_entity_type:
        if (subtype == UF_draft_note_subtype)
            put_note(t);
        if (subtype == UF_draft_label_subtype || subtype == UF_draft_gdt_symbol_subtype) {
            std::printf(subtype == UF_draft_label_subtype ? " label" : " gdt symbol");
            int attach = 0, above = 0;
            double leader[3];
            if (UF_DRF_ask_leader_of_label(t, &attach, leader, &above) == 0) {
                std::printf(" attach %d above %d leader", attach, above);
                put_values(leader, 3);
            }
            put_note(t);
        }
        if (subtype == UF_draft_id_symbol_subtype) {
            int kind = 0, mode = 0, attach = 0, above = 0;
            double leader[3];
            if (UF_DRF_ask_id_symbol_kind(t, &kind, &mode) == 0)
                std::printf(" id symbol type %d leader mode %d", kind, mode);
            if (UF_DRF_ask_leader_of_label(t, &attach, leader, &above) == 0) {
                std::printf(" attach %d leader", attach);
                put_values(leader, 3);
            }
            put_note(t);
        }
        if (subtype == UF_draft_user_symbol_subtype)
            put_ud_symbol(t);
        if (subtype == UF_draft_assorted_parts_subtype)
            put_assorted(t);
        if (subtype == UF_draft_crosshatch_subtype)
            put_crosshatch(t);
        if (subtype == UF_draft_assorted_parts_subtype || subtype == UF_draft_crosshatch_subtype)
            put_runs(t);
        break;
    case UF_dimension_type:
        if (subtype == UF_dim_assorted_parts_subtype)
            put_assorted(t), put_runs(t);
        else
            put_dimension(t), put_runs(t);
        break;
    case UF_font_table_type:
        put_font_table(t);
        break;
    case UF_group_type: {
        tag_t *members = nullptr;
        int n = 0;
        if (UF_GROUP_ask_group_data(t, &members, &n) == 0)
            put_pids("group members", members, n);
        break;
    }
    case UF_expression_type: {
        char *text = nullptr;
        if (UF_MODL_ask_exp_tag_string(t, &text) == 0)
            std::printf(" expression '%s'", text);
        UF_free(text);
        break;
    }
    case UF_sketch_type: {
        int n = 0;
        tag_t *geoms = nullptr;
        if (UF_SKET_ask_geoms_of_sketch(t, &n, &geoms) == 0)
            put_pids("sketch geometry", geoms, n);
        break;
    }
    case UF_sketch_constraint_type: {
        int code = 0, n = 0;
        tag_t *objects = nullptr;
        if (subtype == 1) {
            UF_SKET_dim_object_t *dims = nullptr;
            tag_t dimension = NULL_TAG, exp = NULL_TAG;
            if (UF_SKET_read_dimensional_constraint(sketch_of_constraint(t), t, &code, &n, &dims, &dimension, &exp) ==
                0) {
                std::printf(" dimensional constraint code %d objects %d", code, n);
                for (int i = 0; i < n; i++)
                    std::printf(" %lld", nx_ask_persistent_id(dims[i].object_tag));
                std::printf(" expression %lld", nx_ask_persistent_id(exp));
            }
            UF_free(dims);
        } else {
            UF_SKET_con_geom_t *geoms = nullptr;
            if (UF_SKET_read_geometric_constraint(sketch_of_constraint(t), t, &code, &n, &geoms) == 0) {
                std::printf(" geometric constraint code %d", code);
                objects = static_cast<tag_t *>(std::calloc((size_t)(n > 0 ? n : 1), sizeof(tag_t)));
                for (int i = 0; objects != nullptr && i < n; i++)
                    objects[i] = geoms[i].geom_tag;
                put_pids("objects", objects, objects != nullptr ? n : 0);  // frees the array
                objects = nullptr;
            }
            UF_free(geoms);
        }
        break;
    }
    case UF_bsurface_type: {
        UF_MODL_bsurface_t b;
        if (UF_MODL_ask_bsurf(t, &b) != 0)
            break;
        std::printf(" bsurface poles %d %d orders %d %d uknots", b.num_poles_u, b.num_poles_v, b.order_u, b.order_v);
        put_values(b.knots_u, b.num_poles_u + b.order_u);
        std::printf(" vknots");
        put_values(b.knots_v, b.num_poles_v + b.order_v);
        std::printf(" poles");
        put_values(&b.poles[0][0], 4 * b.num_poles_u * b.num_poles_v);
        UF_MODL_free_bsurf_data(&b);
        break;
    }
    case UF_plane_type: {
        double normal[3];
        if (UF_MODL_ask_plane(t, v, normal) != 0)
            break;
        std::printf(" plane origin"), put_values(v, 3), std::printf(" normal"), put_values(normal, 3);
        break;
    }
    default:
        break;
    }
}

int fail(const char *what, int status)
{
    char msg[UF_UI_MAX_STRING_BUFSIZE];
    UF_get_fail_message(status, msg);
    std::fprintf(stderr, "nxpart_list: %s: %s (%d)\n", what, msg, status);
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    const char *usage = "usage: nxpart_list [--rgb] [--strokes] [--xmt FILE.xmt_txt] PART_FILE\n";
    const tool_option options[] = {{"--rgb", 0}, {"--strokes", 0}, {"--xmt", 1}, {nullptr, 0}};
    const int words = tool_words(argc, argv, options);
    if (words != TOOL_GO_ON) {
        std::fputs(usage, words == TOOL_HELP ? stdout : stderr);
        return words;
    }
    const char *xmt = nullptr;
    bool list_strokes = false;
    while (argc > 2 && (std::strcmp(argv[1], "--rgb") == 0 || std::strcmp(argv[1], "--xmt") == 0 ||
                        std::strcmp(argv[1], "--strokes") == 0)) {
        if (std::strcmp(argv[1], "--rgb") == 0) {
            list_rgb = true;
        } else if (std::strcmp(argv[1], "--strokes") == 0) {
            list_strokes = true;
        } else {
            xmt = argv[2];
            argv++;
            argc--;
        }
        argv++;
        argc--;
    }
    if (argc != 2 || std::strcmp(argv[1], "--xmt") == 0 || std::strcmp(argv[1], "--rgb") == 0) {
        std::fputs(usage, stderr);
        return 2;
    }
    int status = UF_initialize();
    if (status != 0)
        return fail("initialise", status);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t ls;
    status = UF_PART_open(argv[1], &part, &ls);
    UF_PART_free_load_status(&ls);
    if (status != 0)
        return fail(argv[1], status);
    int units = 0;
    UF_PART_ask_units(part, &units);
    std::printf("part %s units %s\n", argv[1], units == 2 ? "inch" : "mm");
    put_attributes(part, "part ");
    put_layout();
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        // Faces and edges are listed with their body; the listing itself gives
        // them objects, which the part file does not hold.
        if (type == UF_solid_type && subtype != 0)
            continue;
        if (is_gdt_object(type))
            continue;  // listed by put_gdt
        if (is_pmi_object(t))
            continue;  // listed by put_pmi
        std::printf("%lld type %d/%d", nx_ask_persistent_id(t), type, subtype);
        UF_OBJ_disp_props_t p;
        if (UF_OBJ_ask_display_properties(t, &p) == 0) {
            std::printf(" layer %d colour %d", p.layer, p.color);
            if (type == UF_solid_type)
                put_rgb(p.color);
            std::printf(" blank %d", p.blank_status);
        }
        if (UF_OBJ_ask_status(t) == UF_OBJ_CONDEMNED)
            std::printf(" condemned");
        char name[UF_OBJ_NAME_BUFSIZE];
        if (UF_OBJ_ask_name(t, name) == 0)
            std::printf(" name '%s'", name);
        put_data(t, type, subtype);
        std::printf("\n");
        put_view_state(t, type);
        if (list_strokes && (type == UF_drafting_entity_type || type == UF_dimension_type))
            put_strokes(part, t);
        if (type == UF_tabular_note_type)
            put_tabular_cells(part, t, list_strokes);
        put_attributes(t, "  ");
        if (type == UF_solid_type && subtype == 0)
            put_body_faces(t);
    }
    try {
        for (const nx_open::expression_group &g : nx_open::expression_groups(part))
            for (const std::string &e : g.equations)
                std::printf("expression %s\n", e.c_str());
    } catch (const nx_open::exception &e) {
        return fail("expressions", e.code);
    }
    put_features(part);
    put_gdt(part);
    put_pmi(part);
    if (xmt != nullptr && file_solid_bodies(part, xmt) != 0)
        return 1;
    UF_terminate();
    return 0;
}
