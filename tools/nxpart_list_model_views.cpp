// nxpart_list's lines for model views and cameras (class interface reads).
#include "tools/nxpart_list_model_views.h"

#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_drafting/nx_section_views.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Prints the indented detail lines for a model view, a camera or an explosion to standard output.
// The three public functions are independent and share no state; each reads its object through UF
// or nx_open calls and prints as it goes. put_model_view passes a lightweight section on to
// put_lw_settings and tries put_master_cut on the view whether or not it is a section.
// put_explosion collects the occurrences with occurrences_under before comparing positions. In
// put_model_view and put_camera an nx_open exception becomes an "unreadable" line, while a failing
// UF call mostly just leaves its detail out.
void put_reals(const double *v, int n)
{
    for (int i = 0; i < n; i++)
        std::printf(" %.17g", v[i]);
}

// Every part occurrence under a root, parents first.
void occurrences_under(tag_t occ, std::vector<tag_t> &out)
{
    // Depth first: a root with children A and B, where A holds A1, gives A, A1, B. The root itself
    // is not added, and out is appended to, not cleared.
    tag_t *children = nullptr;
    int n = UF_ASSEM_ask_part_occ_children(occ, &children);
    for (int i = 0; i < n; i++) {
        out.push_back(children[i]);
        occurrences_under(children[i], out);
    }
    UF_free(children);
}

// A lightweight section's kind, planes, thickness, cap and clip.
void put_lw_settings(tag_t view)
{
    // Indexed by s.type, so the order here has to follow the section type values.
    static const char *const kinds[3] = {"one plane", "two parallel planes", "box"};
    nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(view);
    // A reference into the builder, so b has to outlive each use of s.
    const nx_open::lw_section_settings &s = b.settings;
    std::printf("  lightweight section %s", kinds[s.type]);
    // Two parallel planes share one origin and normal and differ by the thickness, so only a box
    // has three planes to print.
    int planes = s.type == nx_open::LW_SECTION_BOX ? 3 : 1;
    for (int axis = 1; axis <= planes; axis++) {
        double at[3], n[3];
        // Selects the plane that the active_ calls below read, so it comes first in each pass;
        // axes count from 1.
        b.set_active_plane(axis);
        b.active_origin(at);
        b.active_normal(n);
        std::printf(" plane");
        put_reals(at, 3);
        std::printf(" /");
        put_reals(n, 3);
        if (s.type != nx_open::LW_SECTION_ONE_PLANE)
            std::printf(" thickness %.17g", b.active_thickness());
    }
    std::printf(" cap %s colour", s.show_cap ? "shown" : "hidden");
    put_reals(s.cap_color, 3);
    std::printf(" clip %s%s", s.show_clip ? "shown" : "hidden", s.clip_type == nx_open::LW_CLIP_SLICE ? " slice" : "");
    if (!s.cutting_text.empty())
        std::printf(" text '%s'", s.cutting_text.c_str());
    if (s.symbol_shown) {
        std::printf(" symbol arrows %d arrowhead %.17g lettering %.17g font %d direction", s.two_arrows ? 2 : 1,
                    s.arrowhead_length, s.lettering_size, s.lettering_font);
        put_reals(s.arrow_direction, 3);
    }
    std::printf("\n");
}

// The master cut a section view is made of: the cut feature named after
// the view, its targets and the body copy right after it.
void put_master_cut(tag_t view)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(view, name);
    const std::vector<nx_open::feature_entry> features = nx_open::work_part_features();
    // Testing k + 1 keeps features[k + 1] in range and, with an unsigned size, also copes with an
    // empty list. The "(" ends the name: a view "SEC" matches "SEC(4)" but not "SEC2(4)", and
    // rfind from position 0 accepts a match at the start only.
    for (size_t k = 0; k + 1 < features.size(); k++)
        if (features[k].type == "CUT" && features[k].name.rfind(std::string(name) + "(", 0) == 0 &&
            features[k + 1].type == "COPY_BODY_CUT") {
            nx_open::master_cut_builder b = nx_open::create_master_cut_builder(features[k].tag);
            std::printf("  master cut '%s' targets %zu copy '%s'\n", features[k].name.c_str(),
                        b.target_components.size(), features[k + 1].name.c_str());
            // Comes after the printing, which still reads the builder's targets.
            b.destroy();
        }
}

}  // namespace

void put_model_view(tag_t view)
{
    double zoom = 1;
    // The zoom query doubles as the test for a model view; when it fails, nothing at all is
    // printed.
    if (UF_VIEW_ask_zoom_scale(view, &zoom) != 0)
        return;  // a drawing's sheet or member view
    try {
        tag_t camera = nx_open::view_camera(view);
        bool synchronised = nx_open::view_synchronize(view);
        double box[4];
        bool fitted = nx_open::fitted_box(view, box);
        UF_VIEW_type_t type = 0;
        UF_VIEW_subtype_t subtype = 0;
        // The subtype counts only if the type query succeeded.
        bool section = UF_VIEW_ask_type(view, &type, &subtype) == 0 && subtype == UF_VIEW_LIGHTWEIGHT_SECTION_SUBTYPE;
        // A view as a new part has it gets no line.
        if (zoom != 1 || camera != 0 || synchronised || fitted || section) {
            std::printf("  model view zoom %.17g", zoom);
            if (camera != 0)
                std::printf(" camera '%s'", nx_open::camera_values(camera).name.c_str());
            if (synchronised)
                std::printf(" synchronised");
            if (fitted)
                std::printf(" fitted"), put_reals(box, 4);
            std::printf("\n");
        }
        // Starts as 1 so that only a reported 2 prints the eye distance. This and the lines below
        // are outside the test above, so a view without a zoom line can still get them.
        int projection = 1;
        double eye = 0;
        if (UF_VIEW_ask_perspective(view, &projection, &eye) == 0 && projection == 2)
            std::printf("  perspective eye distance %.17g\n", eye);
        if (section) {
            nx_open::lightweight_section_builder b = nx_open::create_lightweight_section_builder(view);
            std::printf("  section plane origin");
            put_reals(b.origin, 3);
            std::printf(" normal");
            put_reals(b.normal, 3);
            std::printf(" cuts %zu bodies, no section geometry\n", b.objects.size());
            put_lw_settings(view);
        }
        put_master_cut(view);
        tag_t explosion = NULL_TAG;
        if (UF_ASSEM_ask_view_explosion(view, &explosion) == 0 && explosion != NULL_TAG) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(explosion, name);
            std::printf("  explosion '%s'\n", name);
        }
        for (tag_t c : nx_open::hidden_components(view)) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(c, name);
            std::printf("  hidden component '%s'\n", name);
        }
    } catch (const nx_open::exception &e) {
        // Lines printed before the exception stay; the remaining details of this view are dropped.
        std::printf("  model view unreadable (%d)\n", e.code);
    }
}

void put_camera(tag_t camera)
{
    try {
        // Read in full before the first printf, so a failing read prints the unreadable line
        // alone.
        nx_open::camera_data c = nx_open::camera_values(camera);
        std::printf("  camera position");
        put_reals(c.position, 3);
        std::printf(" target");
        put_reals(c.target, 3);
        std::printf(" magnification %.17g angle %.17g\n", c.magnification, c.field_of_view);
    } catch (const nx_open::exception &e) {
        std::printf("  camera unreadable (%d)\n", e.code);
    }
}

void put_explosion(tag_t explosion)
{
    tag_t part = NULL_TAG;
    if (UF_OBJ_ask_owning_part(explosion, &part) != 0)
        return;
    std::vector<tag_t> occs;
    // Without a root occurrence occs stays empty, but the views showing the explosion are still
    // listed below.
    tag_t root = UF_ASSEM_ask_root_part_occ(part);
    if (root != NULL_TAG)
        occurrences_under(root, occs);
    for (tag_t occ : occs) {
        double at[4][4], placed[4][4];
        // Both positions are needed for the comparison; an occurrence lacking either is passed
        // over.
        if (UF_ASSEM_ask_comp_position(explosion, occ, at) != 0 || UF_ASSEM_ask_transform_of_occ(occ, placed) != 0)
            continue;
        // The occurrence's transform holds its axes as rows, a position as
        // columns.
        for (int r = 0; r < 3; r++)
            for (int c = r + 1; c < 3; c++)
                std::swap(placed[r][c], placed[c][r]);
        // Compares all sixteen values bit for bit with no tolerance, so the transpose above has to
        // come first; otherwise a merely rotated component would count as moved.
        if (std::memcmp(at, placed, sizeof at) == 0)
            continue;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(occ, name);
        std::printf("  exploded component '%s' transform", name);
        // Row by row, the first three rows of four; the fourth is left out.
        put_reals(&at[0][0], 12);
        std::printf("\n");
    }
    // The cycle call advances v itself, which is why the loop has no step; it starts from NULL_TAG
    // and ends when NULL_TAG comes back or the call fails.
    for (tag_t v = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_view_type, &v) == 0 && v != NULL_TAG;) {
        tag_t shown = NULL_TAG;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (UF_ASSEM_ask_view_explosion(v, &shown) == 0 && shown == explosion && UF_OBJ_ask_name(v, name) == 0)
            std::printf("  shown in view '%s'\n", name);
    }
}
