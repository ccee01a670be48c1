// GD&T display instances rendered at PMI read level 1: each text object
// stroked into an entry of its own, the frame curves drawn into the first
// one's record, and the model origin of a text object.
#include "nx_read/pmi/gdt_render.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_conic.h"
#include "gco/store/store_pool.h"
#include "gco/records/rec_dimension2.h"
#include "gco/services/pmi_polyline_measure.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/dimension_stroking.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/drafting_aid_stroke.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/core/reading_store.h"
#include "nx_read/core/gdt_info.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_gdt.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Logs the NX text for a failed UF status as a warning. The fixed text is used both when the
// lookup fails and when it succeeds but leaves the buffer empty, so a line is logged either way.
void gdt_warn_fail(int status)
{
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, message) != 0 || !message[0])
        std::snprintf(message, sizeof message, "Unable to obtain UF error message");
    progress_warning("%s\n", message);
}

// Makes a zeroed graphic of type 11 with the display colour, font and width of the curve. Type 11
// is the mark has_render_graphics looks for, so a graphic made otherwise would not stop the frame
// from being drawn twice. The caller fills in the geometry and passes it on to gdt_append_graphic;
// null means out of memory.
dim2_graphics *gdt_render_graphic(tag_t curve, int sub_type)
{
    dim2_graphics *g = static_cast<dim2_graphics *>(std::calloc(1, sizeof(dim2_graphics)));
    if (!g)
        return nullptr;
    int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
    get_ug_display_info(curve, &type, &subtype, &layer, &show, &colour, &font, &width);
    g->type = 11;
    g->sub_type = sub_type;
    g->visible = 'y';
    g->colour = get_ug_colour_rgb(colour);
    g->line_font = font;
    g->line_density = 1;
    g->line_width = (double)width;
    return g;
}

// Takes over g whatever the outcome: on success the record holds it, on failure it is freed here,
// so a caller must not touch g afterwards. A null g is refused, which lets callers pass on the
// result of gdt_render_graphic unchecked.
bool gdt_append_graphic(dimension2 *record, dim2_graphics *g)
{
    if (!g)
        return false;
    // The result goes to a separate pointer because a failed realloc leaves the old array valid;
    // the record then keeps its graphics and its count as they were.
    void *grown = std::realloc(record->graphics, sizeof(dim2_graphics *) * (size_t)(record->ngraphics + 1));
    if (!grown) {
        // A conic graphic holds its conic record there, from the store pool.
        gco_pool_free(g->term_symbols, 0);
        std::free(g);
        return false;
    }
    record->graphics = static_cast<dim2_graphics **>(grown);
    record->graphics[record->ngraphics++] = g;
    return true;
}

// A model point in the annotation frame: p . O.
void gdt_to_frame(const double O[9], double p[3])
{
    // Works in place. Component j of the result is the sum of p[i] * O[3 * i + j], so the columns
    // of O are the axes of the annotation frame; the normal test in gdt_curve_arc relies on the
    // same layout.
    util_vector_times_matrix3(p, O);
}

// Adds a curve to the record as a 2D line in the annotation frame. plane_z is the z of the first
// text block's origin, against which the depth of the line is checked; a line in another plane is
// left out and still answers 0.
int gdt_curve_line(tag_t curve, dimension2 *record, const double O[9], double plane_z)
{
    UF_CURVE_line_t line;
    const int status = check_uf_status("UF_CURVE_ask_line_data", UF_CURVE_ask_line_data(curve, &line));
    if (status != 0)
        return status;
    double *a = line.start_point, *b = line.end_point;
    progress_debug("line start/end pts (%f %f %f) (%f %f %f)\n", a[0], a[1], a[2], b[0], b[1], b[2]);
    gdt_to_frame(O, a);
    gdt_to_frame(O, b);
    progress_debug("Re-oriented line start/end pts (%f %f %f) (%f %f %f)\n", a[0], a[1], a[2], b[0], b[1], b[2]);
    // The matrix of the curve is only logged. Failing to get it changes neither the line nor the
    // status.
    tag_t matrix = NULL_TAG;
    double m[9];
    if (UF_CSYS_ask_matrix_of_object(curve, &matrix) != 0)
        progress_debug("Failure to get matrix of object\n");
    else if (UF_CSYS_ask_matrix_values(matrix, m) != 0)
        progress_debug("Failure to read matrix values\n");
    else
        progress_debug("Matrix %f, %f, %f\n,       %f, %f, %f\n,       %f, %f, %f\n", m[0], m[1], m[2], m[3], m[4],
                       m[5], m[6], m[7], m[8]);
    // Only the start point is tested. Within 1.0 of the text plane the line is kept as it is;
    // otherwise it must lie at the mirrored depth, and is then turned half round the x axis by
    // negating y and z of both ends. With plane_z 5, a start z of 4.5 is kept, -5 is turned to 5,
    // and 2 is dropped.
    if (std::fabs(a[2] - plane_z) > 1.0) {
        if (std::fabs(a[2] + plane_z) >= 1e-5)
            return status;
        progress_debug("Re-oriented line values inconsistent with previous plane\n");
        a[1] = -a[1], a[2] = -a[2], b[1] = -b[1], b[2] = -b[2];
    }
    dim2_graphics *g = gdt_render_graphic(curve, DIM2_LINE);
    if (g) {
        g->dim_graphics.dim_line.start = {a[0], a[1]};
        g->dim_graphics.dim_line.end = {b[0], b[1]};
    }
    gdt_append_graphic(record, g);
    return status;
}

// Adds an arc to the record in one of two forms. An arc parallel to the text plane stays a circle
// there and becomes a 2D arc; a tilted one does not, so it is kept as a conic built from the
// untransformed centre and the arc's own matrix.
int gdt_curve_arc(tag_t curve, dimension2 *record, const double O[9])
{
    UF_CURVE_arc_t arc;
    int status = check_uf_status("UF_CURVE_ask_arc_data", UF_CURVE_ask_arc_data(curve, &arc));
    if (status != 0)
        return status;
    progress_debug("arc centre (%f %f %f) radius (%f) start/end angle (%f %f)\n", arc.arc_center[0], arc.arc_center[1],
                   arc.arc_center[2], arc.radius, arc.start_angle, arc.end_angle);
    double A[9];
    status = UF_CSYS_ask_matrix_values(arc.matrix_tag, A);
    if (status != 0) {
        check_uf_status("UF_CSYS_ask_matrix_values", status);
        return status;
    }
    // The annotation normal (O's third column) against the arc's (A's
    // third row).
    double d = 0;
    for (int i = 0; i < 3; i++)
        d += O[3 * i + 2] * A[6 + i];
    dim2_graphics *g = nullptr;
    // d is the cosine of the angle between the two normals, so the 1e-4 margin lets through a tilt
    // of about 0.8 degrees. Both signs count as parallel; the sign decides the direction of the
    // sweep below.
    if (std::fabs(d + 1) < 1e-4 || std::fabs(d - 1) < 1e-4) {
        g = gdt_render_graphic(curve, DIM2_ARC);
        if (g) {
            // Centre and angles in the annotation frame, as the lines are:
            // NX gives the centre in model coordinates and the angles from
            // the arc's own X axis, which stands at angle t in the frame.
            dim2_arc &a = g->dim_graphics.dim_arc;
            double c[3] = {arc.arc_center[0], arc.arc_center[1], arc.arc_center[2]};
            gdt_to_frame(O, c);
            // The first row of A is the arc's X axis in model coordinates. It is a direction, but
            // gdt_to_frame only rotates, so it can go through the same call as the centre.
            double x_axis[3] = {A[0], A[1], A[2]};
            gdt_to_frame(O, x_axis);
            const double t = std::atan2(x_axis[1], x_axis[0]);
            a.origin = {c[0], c[1]};
            a.radius = arc.radius;
            // About the opposite normal the sweep runs the other way: the
            // arc's angle u is the frame's t - u.
            const bool opposite = std::fabs(d + 1) < 1e-4;
            // Start and end change places when the normals are opposite, which keeps the start
            // below the end. With t 1.5 and NX angles 0.2 to 1.0, the same normal gives 1.7 to 2.5
            // and the opposite one 0.5 to 1.3; the sweep is 0.8 both times.
            a.start_angle = opposite ? t - arc.end_angle : t + arc.start_angle;
            a.end_angle = opposite ? t - arc.start_angle : t + arc.end_angle;
        }
    } else {
        conic *c = nullptr;
        if (create_arc_conic(arc.start_angle, arc.end_angle, arc.arc_center, arc.radius, A, &c) != 0 || !c) {
            // Nothing is drawn for an arc that cannot be kept.
            progress_error("Error - no conic made of GD&T arc %d\n", (int)curve);
            return -1;
        }
        g = gdt_render_graphic(curve, DIM2_CONIC);
        if (!g) {
            // No graphic exists to hold the conic yet, so it has to be released here.
            free_conic(&c);
            return -1;
        }
        // Held until the stroke reader makes it an entry (no symbols).
        g->dim_graphics.dim_conic = -1;
        // The conic pointer travels in the term_symbols field, so for a DIM2_CONIC graphic with
        // dim_conic -1 that field must not be read as an array of integers. From here on
        // gdt_append_graphic is responsible for it, including its release when the record cannot
        // grow.
        g->term_symbols = reinterpret_cast<int32_t *>(c);
    }
    gdt_append_graphic(record, g);
    return status;
}

// 1 when the entry's record holds render graphics (type 11) already.
bool has_render_graphics(const gco_data *entries, int i)
{
    const dimension2 *d = static_cast<const dimension2 *>(entries[i].entity);
    for (int g = 0; d && g < d->ngraphics; g++)
        if (d->graphics[g] && d->graphics[g]->type == 11)
            return true;
    return false;
}

// Keeps a text's tag with its origin, so that one swap moves both while sorting.
struct text_at {
    tag_t tag;
    double org[3];
};

void list_texts(const std::vector<text_at> &t)
{
    for (size_t i = 0; i < t.size(); i++)
        progress_info("INFO : text_annot[%d] = %d, org (%f %f %f)\n", (int)i, (int)t[i].tag, t[i].org[0], t[i].org[1],
                      t[i].org[2]);
}

}  // namespace

// Puts texts in reading order: first by falling y, then by rising x among texts whose y differs by
// no more than 1e-6. Origins (3,4), (5,1), (0,1) come out as (3,4), (0,1), (5,1). When there are
// fewer origins than texts, only the leading texts that have one are sorted and the rest keep
// their places.
void order_gdt_texts(std::vector<tag_t> *texts, const std::vector<std::vector<double>> &origins)
{
    std::vector<text_at> t;
    for (size_t i = 0; i < texts->size() && i < origins.size(); i++)
        t.push_back({(*texts)[i], {origins[i][0], origins[i][1], origins[i][2]}});
    const size_t n = t.size();
    if (n < 2)
        return;
    // Selection sort with a strict comparison, so texts of equal y cause no swap by themselves.
    // The flag only decides whether the new order is logged.
    bool moved = false;
    for (size_t i = 0; i + 1 < n; i++) {
        size_t top = i;
        for (size_t j = i + 1; j < n; j++)
            if (t[j].org[1] > t[top].org[1])
                top = j;
        if (top != i) {
            progress_info("INFO : Re-ordering GDT texts for y coord\n");
            std::swap(t[i], t[top]);
            moved = true;
        }
    }
    if (moved)
        list_texts(t);
    moved = false;
    // Relies on the pass before: rows already stand from top to bottom, so a swap here stays
    // within one row and cannot undo the y order.
    for (size_t i = 0; i + 1 < n; i++) {
        size_t left = i;
        for (size_t j = i + 1; j < n; j++)
            if (std::fabs(t[j].org[1] - t[i].org[1]) <= 1e-6 && t[j].org[0] < t[left].org[0])
                left = j;
        if (left != i) {
            progress_info("INFO : Re-ordering GDT texts for x coord\n");
            std::swap(t[i], t[left]);
            moved = true;
        }
    }
    if (moved)
        list_texts(t);
    for (size_t i = 0; i < n; i++)
        (*texts)[i] = t[i].tag;
}

// Answers the origin turned by the object's matrix, so that x and y run along the text's own axes,
// as order_gdt_texts needs to compare them. When NX gives no origin for an occurrence, it is put
// together from the occurrence's transform and the first text of its prototype. Answers 0 or the
// first failure that remains; origin is written even when a failure is answered.
int get_gdt_text_origin(tag_t tag, double origin[3])
{
    origin[0] = origin[1] = origin[2] = 0;
    int status = UF_DRF_ask_origin(tag, origin);
    tag_t proto = NULL_TAG;
    double text_origin[3] = {0, 0, 0};
    if (status == 0) {
        if (qxl_debug_set)
            progress_debug("INFO : UF_DRF_ask_origin gives = (%f %f %f)\n", origin[0], origin[1], origin[2]);
    } else if (UF_ASSEM_is_occurrence(tag)) {
        // From here the failure of UF_DRF_ask_origin no longer counts: status is overwritten by
        // the queries on the prototype. A proto that is set also tells the end of the function to
        // add text_origin.
        proto = UF_ASSEM_ask_prototype_of_occ(tag);
        progress_debug("INFO : occurrence tag %d, proto tag %d\n", (int)tag, (int)proto);
        int type = 0, subtype = 0;
        status = check_uf_status("UF_OBJ_ask_type_and_subtype", UF_OBJ_ask_type_and_subtype(proto, &type, &subtype));
        progress_debug("dim tag %d is type %d, subtype %d\n", (int)proto, type, subtype);
        int n = 0;
        UF_DRF_draft_aid_text_info_t *info = nullptr;
        // The texts are asked for only when the type query worked. A prototype with no texts is no
        // failure; text_origin then stays zero.
        if (status == 0 && (status = UF_DRF_ask_draft_aid_text_info(proto, &n, &info)) == 0 && n > 0) {
            std::memcpy(text_origin, info[0].origin, sizeof text_origin);
            progress_debug("INFO : draft aid origin = (%f %f %f)\n", text_origin[0], text_origin[1], text_origin[2]);
        }
        if (info)
            UF_DRF_free_text(n, &info);
        double T[4][4];
        // Kept in its own variable so that a prototype failure in status is not lost; the
        // transform's failure is passed on only when status is still 0.
        const int t = check_uf_status("UF_ASSEM_ask_transform_of_occ", UF_ASSEM_ask_transform_of_occ(tag, T));
        if (t == 0) {
            progress_debug(" UF_ASSEM_ask_transform_of_occ gives :-\n");
            for (int r = 0; r < 4; r++)
                progress_debug("%f %f %f %f\n", T[r][0], T[r][1], T[r][2], T[r][3]);
            // The translation of the occurrence is the fourth column of the transform.
            for (int r = 0; r < 3; r++)
                origin[r] = T[r][3];
        }
        if (status == 0)
            status = t;
    } else {
        check_uf_status("UF_DRF_ask_origin", status);
        progress_warning("Warning - Failure to obtain 3D drafting object origin for tag %d\n", (int)tag);
    }
    // Without a matrix the origin stays as NX gave it (no rotation).
    tag_t matrix = NULL_TAG;
    double R[9];
    int m = UF_CSYS_ask_matrix_of_object(tag, &matrix);
    if (m != 0) {
        progress_warning("Warning - Failure to obtain 3D drafting object matrix tag for tag %d\n", (int)tag);
        gdt_warn_fail(m);
    } else if ((m = UF_CSYS_ask_matrix_values(matrix, R)) != 0) {
        progress_warning("Warning - Failure to obtain 3D drafting object matrix for tag %d\n", (int)tag);
        gdt_warn_fail(m);
    } else {
        if (qxl_debug_set) {
            progress_debug("rot_matrix for dim tag is\n");
            for (int r = 0; r < 3; r++)
                progress_debug("%f %f %f\n", R[3 * r], R[3 * r + 1], R[3 * r + 2]);
        }
        util_matrix3_times_vector(R, origin, origin);
    }
    // Added after the rotation, so only the occurrence's translation is turned and the prototype's
    // text origin goes in as read. The order of these two steps matters.
    if (proto != NULL_TAG)
        for (int k = 0; k < 3; k++)
            origin[k] += text_origin[k];
    if (qxl_debug_set)
        progress_debug("org for dim tag is\n%f %f %f\n", origin[0], origin[1], origin[2]);
    // A missing matrix is answered only when nothing failed before it.
    if (status == 0 && m != 0)
        status = m;
    return status;
}

// Draws lines and circular arcs into the record of entry `index`; curves of other types are only
// logged. The record must already hold a text block, since its first block gives the frame the
// curves are drawn in; without one the answer is -1 and nothing is added.
int add_gdt_curve_annotations(gco_data *entries, int index, int ncurves, const tag_t *curves)
{
    gco_data &e = entries[index];
    dimension2 *record = static_cast<dimension2 *>(e.entity);
    if (!record || record->ntext < 1 || !record->text || !record->text[0])
        return -1;
    const Gco_char_block2 *block = record->text[0];
    double O[9];
    std::memcpy(O, block->orient, sizeof O);
    // Each curve sets status anew, so the answer is that of the last curve, or 0 when there are
    // none. A curve that fails does not keep the later ones from being drawn.
    int status = 0;
    for (int i = 0; i < ncurves; i++) {
        int type = 0, subtype = 0;
        status = UF_OBJ_ask_type_and_subtype(curves[i], &type, &subtype);
        if (status != 0)
            continue;
        if (type == UF_line_type)
            status = gdt_curve_line(curves[i], record, O, block->origin[2]);
        else if (type == UF_circle_type)
            status = gdt_curve_arc(curves[i], record, O);
        else
            progress_debug("Unsupported curve type %d\n", type);
    }
    return status;
}

// Renders the texts of one display instance, each into its own DIMENSION2 entry, and raises *count
// past them. The frame curves go once, into the record of the first text that is rendered or found
// already read. The entry array may move while this runs when it belongs to a reading store, so a
// caller should fetch it from the store again.
int util_gdt_render_display_instance(tag_t instance, gco_data *entries, int *count)
{
    tag_t *curves = nullptr, *texts = nullptr;
    int ncurves = 0, ntexts = 0;
    int status = check_uf_status("UF_GDT_ask_tags", UF_GDT_ask_tags(instance, &curves, &ncurves, &texts, &ntexts));
    if (status != 0)
        return status;
    progress_debug("UF_GDT_ask_tags (util_gdt_render_display_instance) for tag %d returns %d curves, %d texts\n",
                   (int)instance, ncurves, ntexts);
    // Sorting is done on a copy; the NX array stays as it came, for the origin loop and for
    // UF_free.
    std::vector<tag_t> order(texts, texts + (ntexts > 0 ? ntexts : 0));
    // The order matters beyond the log: the text that comes first receives the frame curves.
    // Without pmi_attr the order NX gives is used.
    if (ntexts > 1 && translator_options.pmi_attr) {
        std::vector<std::vector<double>> origins;
        for (int i = 0; i < ntexts; i++) {
            double o[3];
            // The first failure ends the list. Since order_gdt_texts sorts only as many texts as
            // there are origins, this text and those after it keep their places at the end.
            if (get_gdt_text_origin(texts[i], o) != 0)
                break;
            progress_info("INFO : text %d tag %d has org (%f, %f %f)\n", i, (int)texts[i], o[0], o[1], o[2]);
            origins.push_back({o[0], o[1], o[2]});
        }
        order_gdt_texts(&order, origins);
    }
    std::vector<std::pair<tag_t, int>> kept;  // text, its reader (25 or 26)
    for (size_t i = 0; i < order.size(); i++) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(order[i], &type, &subtype);
        progress_debug("INFO : text %d tag %d is type, subtype (%d, %d)\n", (int)i, (int)order[i], type, subtype);
        if ((type == 25 && (subtype == 4 || subtype == 1 || subtype == 2)) || type == 26) {
            kept.push_back({order[i], type});
        } else if (type == 25 && subtype == 6) {
            // Texts of this subtype are only logged. They do not enter `kept`, so they get no
            // entry and cannot receive the frame curves.
            progress_debug("render_display_instance xhatch found\n");
            double distance = 0, angle = 0;
            if (UF_GDT_ask_target_area_xhatch(order[i], &distance, &angle) == 0)
                progress_debug("     xhatch dist %f angle %f\n", distance, angle);
            else
                progress_debug("     xhatch ask target area xhatch failed\n");
            UF_GDT_target_dia_area_t dia;
            if (UF_GDT_ask_target_dia_parms(order[i], &dia) == 0) {
                progress_debug("     xhatch dia area call successful\n");
                UF_GDT_free(UF_GDT_DIA_TARGET_RECORD, &dia);
            } else {
                progress_debug("     xhatch dia area call failed\n");
            }
        } else {
            progress_debug("render_display_instance type %d sub type %d not supported\n", type, subtype);
        }
    }
    gco_block *store = reading_store_of(entries);
    // The store can be grown only if the caller counts with the store's own counter. With any
    // other counter the entries are used as a plain array, and the caller must have left room for
    // what is added.
    if (store && count != &store->num_ents)
        store = nullptr;
    // The texts of a display instance are objects of the part too: the
    // object loop may have stroked them already, as drafting aids. Those
    // are not rendered again.
    std::unordered_map<int, int> held;
    {
        gco_data *E = store ? store->gco_data : entries;
        for (int i = 0; E && i < *count; i++)
            if (E[i].header && E[i].header->entity_type == DIMENSION2 && E[i].entity && E[i].he_id > 0)
                held.emplace(E[i].he_id, i);
    }
    bool first = true;
    for (const std::pair<tag_t, int> &k : kept) {
        auto h = held.find((int)k.first);
        if (h != held.end()) {
            progress_info("INFO : GDT text tag %d read already (gco id %d) - not rendered again\n", (int)k.first,
                          h->second);
            gco_data *E = store ? store->gco_data : entries;
            // An entry read earlier still receives the frame if it is the first text, but only
            // once: type 11 graphics already in its record mean the curves were drawn before.
            if (first && ncurves > 0 && !has_render_graphics(E, h->second))
                status = add_gdt_curve_annotations(E, h->second, ncurves, curves);
            first = false;
            continue;
        }
        // The reader puts its record past the count: that entry must exist.
        if (store && reserve_gco_entries(store, 1) != 0) {
            // With no room left, rendering stops. The entries counted so far stay, and the NX
            // arrays are still freed below.
            status = -1;
            break;
        }
        // Fetched only after the reservation, which may have moved the array.
        gco_data *E = store ? store->gco_data : entries;
        const int s = *count;
        // The reader advances this copy, and *count is raised only once the record is known to be
        // good. If s is 7 and the reader leaves `at` at 9, the count becomes 10; if it leaves 7,
        // the count becomes 8.
        int at = s;
        status = k.second == 25 ? RD_drafting_aid2_stroke_UG(k.first, 0, E, &at)
                                : RD_dimension2_stroke_UG(k.first, 0, E, &at);
        // Fetched again in case the store's array moved while the reader ran.
        E = store ? store->gco_data : entries;
        if (status != 0 || !E[s].entity) {
            // A reader that failed leaves nothing counted.
            if (E[s].entity)
                free_gco_entity(E, s);
            // A reader that reports success but leaves no record counts as failed.
            if (status == 0)
                status = -1;
            // `first` stays true here, so the frame curves pass to the next text that gives a
            // record.
            continue;
        }
        gco_data &e = E[s];
        if (!e.header)
            e.header = create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
        // The text's tag is what `held` is keyed on, so a later call on the same entries finds
        // this text and does not render it again.
        e.he_id = (int)k.first;
        // Pcurve entries the reader added after the record are counted.
        *count = (at > s ? at : s) + 1;
        if (first && ncurves > 0)
            status = add_gdt_curve_annotations(E, s, ncurves, curves);
        first = false;
        // Measured with the frame curves it now holds.
        if (translator_options.pmi_attr)
            put_pmi_polyline_attrs(E, s);
    }
    // Both arrays were allocated by UF_GDT_ask_tags and are the caller's to free.
    UF_free(curves);
    UF_free(texts);
    return status;
}

// Answers 1 when the PMI object behind the annotation is a tolerance feature instance. Having no
// such object, a failed type query and an exception all answer 0, so it can be asked of
// annotations that have nothing to do with GD&T.
int is_gdt_display_text(tag_t tag)
{
    try {
        const tag_t pmi = nx_open::pmi_of_annotation(tag);
        int type = 0, subtype = 0;
        return pmi != NULL_TAG && UF_OBJ_ask_type_and_subtype(pmi, &type, &subtype) == 0 &&
                       type == UF_tol_feature_instance_type
                   ? 1
                   : 0;
    } catch (...) {
        // Not a display instance of the PMI manager.
        return 0;
    }
}
