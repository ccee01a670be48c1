// The example part of PMI (nx_pmi_example.h).
#include "tests/support/nx/nx_pmi_example.h"

#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_holes.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cmath>
#include <cstdlib>

namespace {

// Builds a block with a hole in a new part and commits seven annotations tied to its faces and
// edges. Faces and edges are recognised by their bounding boxes, from lists that are copied to a
// vector and freed at once. The tags gather in a local result, which the annotation steps read and
// extend, so the geometry has to be complete before the first annotation. Failing UF calls return
// their status and a thrown nx_open exception returns its code.
std::vector<tag_t> list_tags(uf_list_p_t list)
{
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    std::vector<tag_t> out(n > 0 ? n : 0);
    for (int i = 0; i < n; i++)
        UF_MODL_ask_list_item(list, i, &out[i]);
    UF_MODL_delete_list(&list);
    return out;
}

// The tolerance is absolute, in part units. It is tiny against the block's 20, 10 and 5, so the
// planes at 0 and 5 cannot be mistaken for each other.
bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-3;  // boxes may hold the edges' tolerance (mm or in)
}

}  // namespace

int nxb_build_pmi_example(const std::string &path, int units, bool save, nxb_pmi_example *made)
{
    nxb_pmi_example m;
    tag_t part = NULL_TAG;
    int status = UF_PART_new(path.c_str(), units, &part);
    if (status != 0)
        return status;
    double corner[3] = {0, 0, 0};
    char x[] = "20", y[] = "10", z[] = "5";
    char *sizes[3] = {x, y, z};
    tag_t block = NULL_TAG;
    if ((status = UF_MODL_create_block1(UF_NULLSIGN, corner, sizes, &block)) != 0 ||
        (status = UF_MODL_ask_feat_body(block, &m.body)) != 0)
        return status;
    uf_list_p_t faces = nullptr;
    if ((status = UF_MODL_ask_body_faces(m.body, &faces)) != 0)
        return status;
    // A box holds the lowest x, y, z and then the highest. Only the top face has both z values at
    // 5: a side face runs from z = 0 to 5 and fails on box[2]. The hole below needs this face to
    // be placed on.
    for (tag_t f : list_tags(faces)) {
        double box[6];
        if (UF_MODL_ask_bounding_box(f, box) == 0 && near(box[2], 5) && near(box[5], 5))
            m.top_face = f;
    }
    uf_list_p_t edges = nullptr;
    if ((status = UF_MODL_ask_body_edges(m.body, &edges)) != 0)
        return status;
    // Both z values at 5 leave the four edges of the top face, and equal x values keep the two
    // that run along y. The one at x = 0 goes to slot 0, the one at x = 20 to slot 1.
    for (tag_t e : list_tags(edges)) {
        double box[6];
        if (UF_MODL_ask_bounding_box(e, box) != 0 || !near(box[2], 5) || !near(box[5], 5) || !near(box[0], box[3]))
            continue;
        m.edges[near(box[0], 0) ? 0 : 1] = e;
    }
    // The hole starts at the middle of the top face and runs down. Its depth of 10 exceeds the
    // block's 5, so it goes right through, and its radius of 3 keeps it within y = 2 to 8, clear
    // of the block's sides.
    double location[3] = {10, 5, 5}, direction[3] = {0, 0, -1};
    char diameter[] = "6", depth[] = "10", angle[] = "118";
    if ((status = UF_MODL_create_simple_hole(location, direction, diameter, depth, angle, m.top_face, NULL_TAG,
                                             &m.hole)) != 0)
        return status;
    // The hole made the block's faces and edges anew.
    faces = nullptr;
    if ((status = UF_MODL_ask_body_faces(m.body, &faces)) != 0)
        return status;
    // The top face, and the front face (y = 0), which the part
    // identification names too.
    tag_t front_face = NULL_TAG;
    // The pierced top face still has a flat box at z = 5. The hole's wall spans y = 2 to 8 and z =
    // 0 to 5, so it matches neither test.
    for (tag_t f : list_tags(faces)) {
        double box[6];
        if (UF_MODL_ask_bounding_box(f, box) != 0)
            continue;
        if (near(box[2], 5) && near(box[5], 5))
            m.top_face = f;
        if (near(box[1], 0) && near(box[4], 0))
            front_face = f;
    }
    edges = nullptr;
    if ((status = UF_MODL_ask_body_edges(m.body, &edges)) != 0)
        return status;
    // The hole's rim also lies at z = 5, but it spans x = 7 to 13 and drops out on the x test. The
    // annotations use the edges found in this pass.
    for (tag_t e : list_tags(edges)) {
        double box[6];
        if (UF_MODL_ask_bounding_box(e, box) != 0 || !near(box[2], 5) || !near(box[5], 5) || !near(box[0], box[3]))
            continue;
        m.edges[near(box[0], 0) ? 0 : 1] = e;
    }
    try {
        tag_t top = nx_open::find_modeling_view(part, "Top").tag;
        tag_t front = nx_open::find_modeling_view(part, "Front").tag;
        // The common start of the annotations: the plane of the top face, the origin, both views,
        // the texts and the values. The caller adds what is particular to its kind, then commits
        // the builder and destroys it.
        auto make = [&](int cls, const double origin[3], const std::vector<std::string> &texts,
                        const std::vector<nx_open::pmi_value> &values) {
            nx_open::pmi_builder b = nx_open::create_pmi_builder(part, cls, NULL_TAG);
            nx_open::pmi_builder_plane_from_face(b, m.top_face);
            for (int c = 0; c < 3; c++)
                b.data.origin[c] = origin[c];
            b.data.views = {top, front};
            b.data.texts = texts;
            b.data.values = values;
            return b;
        };
        // The note with its leader to the top face.
        double note_at[3] = {25, 15, 5}, on_top[3] = {15, 8, 5};
        nx_open::pmi_builder note = make(nx_open::PMI_NOTE, note_at, {"NOTE 1"}, {});
        // The leader and the associativity name the same point. It is 5 across and 3 up from the
        // hole's centre, about 5.8 away against a radius of 3, so it lies on the face and not over
        // the hole.
        nx_open::pmi_builder_add_leader(note, m.top_face, top, on_top);
        note.data.associativities.push_back({m.top_face, top, {15, 8, 5}});
        // Tags are appended as they are committed, so the order of these blocks is the order of
        // m.annotations, which the header promises to callers.
        m.annotations.push_back(nx_open::commit(note));
        nx_open::destroy(note);
        // The linear dimension of the top face's length, measured
        // horizontally.
        double dim_at[3] = {10, -5, 5};
        nx_open::pmi_builder dim = make(nx_open::PMI_LINEAR_DIMENSION, dim_at, {"20"}, {});
        dim.data.measurement_method = nx_open::PMI_METHOD_HORIZONTAL;
        // The number and the text "20" are both set by hand. They agree with the edges at x = 0
        // and x = 20 and have to change together with the block's length.
        dim.data.value = 20;
        dim.data.associativities.push_back({m.edges[0], top, {0, 5, 5}});
        dim.data.associativities.push_back({m.edges[1], top, {20, 5, 5}});
        // What it draws: the extension lines from the front edge's ends
        // down past the dimension line at y = -5, the dimension line and its
        // arrowheads pointing out to the extension lines.
        const double drawn[3][6] = {{0, 0, 5, 0, -6, 5}, {0, -5, 5, 20, -5, 5}, {20, 0, 5, 20, -6, 5}};
        // Each row is a start point followed by an end point, so e[k] and e[3 + k] are the same
        // axis of the two ends.
        for (const auto &e : drawn) {
            nx_open::pmi_line_component c;
            for (int k = 0; k < 3; k++)
                c.start[k] = e[k], c.end[k] = e[3 + k];
            dim.data.line_components.push_back(c);
        }
        // The last number of an arrow is its direction in radians: pi points to -x at the left
        // end, 0 to +x at the right.
        dim.data.arrow_components = {{0, {0, -5, 5}, 3.14159265358979323846}, {0, {20, -5, 5}, 0}};
        m.annotations.push_back(nx_open::commit(dim));
        nx_open::destroy(dim);
        // The hole callout: the hole's own diameter and depth.
        char *d = nullptr, *h = nullptr, *a = nullptr;
        int thru = 0;
        if ((status = UF_MODL_ask_simple_hole_parms(m.hole, 0, &d, &h, &a, &thru)) != 0)
            return status;
        // The texts are copied before UF_free releases the buffers that the call handed out.
        std::string dia = d, dep = h;
        UF_free(d);
        UF_free(h);
        UF_free(a);
        // The leader ends on the rim: the centre's x of 10 plus the radius of 3 gives 13.
        double hole_at[3] = {18, 12, 5}, rim[3] = {13, 5, 5};
        nx_open::pmi_builder hole = make(nx_open::PMI_HOLE_DIMENSION, hole_at, {"<O>" + dia, "DEPTH " + dep}, {});
        hole.data.value = std::atof(dia.c_str());
        nx_open::pmi_builder_hole_callout(hole, m.hole);
        // These lines index the callout directly, so they must follow pmi_builder_hole_callout and
        // count on it having filled in at least two parameters, the diameter first and the depth
        // second.
        hole.data.hole_callout[0].parameters[0].prefix = {"<O>"};
        hole.data.hole_callout[0].parameters[1].prefix = {"DEPTH "};
        nx_open::pmi_builder_add_leader(hole, m.top_face, top, rim);
        m.annotations.push_back(nx_open::commit(hole));
        nx_open::destroy(hole);
        // The surface finish on the top face.
        double finish_at[3] = {5, 5, 5};
        nx_open::pmi_builder finish = make(nx_open::PMI_SURFACE_FINISH, finish_at, {"1.6"}, {});
        finish.data.finish = 3;
        finish.data.e_text = "1.6";
        // The symbol's name names no standard: the reader asks the builder,
        // which gives ISO.
        finish.data.symbol_name = "SF1:std_surfin_all";
        finish.data.standard = 1;
        // Its symbol's texts: roughness, production method and lay.
        const char *finish_titles[] = {"Roughness", "Second Roughness", "Production Method", "Lay"};
        const char *finish_texts[] = {"Ra 1.6", "", "MILLED", "="};
        for (int i = 0; i < 4; i++) {
            nx_open::pmi_value v;
            v.title = finish_titles[i];
            // An empty text still adds its titled value, only without strings, so the list keeps
            // four entries and "Lay" stays at index 3.
            if (*finish_texts[i])
                v.strings = {finish_texts[i]};
            finish.data.values.push_back(v);
        }
        finish.data.associativities.push_back({m.top_face, top, {5, 5, 5}});
        m.annotations.push_back(nx_open::commit(finish));
        nx_open::destroy(finish);
        // The balloon.
        double balloon_at[3] = {-5, 12, 5};
        nx_open::pmi_builder balloon = make(nx_open::PMI_BALLOON_NOTE, balloon_at, {"12"}, {});
        balloon.data.values.clear();
        // Four blank values come first, so the titled balloon text sits at index 4.
        for (int i = 0; i < 5; i++) {
            nx_open::pmi_value v;
            v.title = i == 4 ? "Balloon Text" : "";
            if (i == 4)
                v.strings = {"12"};
            balloon.data.values.push_back(v);
        }
        m.annotations.push_back(nx_open::commit(balloon));
        nx_open::destroy(balloon);
        // The coordinate note at (10, 20, 0).
        double coord_at[3] = {10, 25, 5};
        nx_open::pmi_builder coord = make(nx_open::PMI_COORDINATE_NOTE, coord_at, {}, {});
        coord.data.point[0] = 10, coord.data.point[1] = 20, coord.data.point[2] = 0;
        coord.data.decimal_place = 2;
        const char *axes[3] = {"X ", "Y ", "Z "};
        for (int c = 0; c < 3; c++)
            coord.data.coordinate[c].prefix = axes[c];
        double at_point[3] = {10, 20, 0};
        // No face is given here: the point at y = 20 lies off the block, which ends at y = 10.
        nx_open::pmi_builder_add_leader(coord, NULL_TAG, top, at_point);
        nx_open::pmi_value cv;
        cv.title = "Coordinate Note";
        // Written out by hand as prefix plus coordinate, so "Y " and 20 give "Y 20". A change to
        // the point or the prefixes has to be repeated here.
        cv.strings = {"X 10", "Y 20", "Z 0"};
        coord.data.values = {cv};
        m.annotations.push_back(nx_open::commit(coord));
        nx_open::destroy(coord);
        // The part identification.
        double id_at[3] = {0, -10, 5};
        std::vector<nx_open::pmi_value> id_values;
        const char *titles[] = {"Part Name", "Part Number", "Revision", "Version", "Description"};
        const char *strings[] = {"ACME", "X1", "B", "C", "D"};
        // Titles and strings are paired by index, so both arrays need the five entries that the
        // loop counts.
        for (int i = 0; i < 5; i++) {
            nx_open::pmi_value v;
            v.title = titles[i];
            v.strings = {strings[i]};
            id_values.push_back(v);
        }
        nx_open::pmi_builder id = make(nx_open::PMI_PART_IDENTIFICATION, id_at, {}, id_values);
        // On two faces and an edge: the top, the front and the top's left edge.
        id.data.associativities.push_back({m.top_face, top, {10, 8, 5}});
        // The front face is tied in the Front view, the others in Top. The entry is left out if no
        // face was found at y = 0.
        if (front_face != NULL_TAG)
            id.data.associativities.push_back({front_face, front, {10, 0, 2}});
        id.data.associativities.push_back({m.edges[0], top, {0, 5, 5}});
        m.annotations.push_back(nx_open::commit(id));
        nx_open::destroy(id);
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    if (save && (status = UF_PART_save()) != 0)
        return status;
    // Filled in only after everything succeeded, so a failed build leaves the caller's struct as
    // it was. A null pointer is allowed.
    if (made != nullptr)
        *made = m;
    return 0;
}
