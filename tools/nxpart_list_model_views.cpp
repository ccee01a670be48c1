// nxpart_list's lines for model views and cameras (class interface reads).
#include "tools/nxpart_list_model_views.h"

#include "platform/nx/nx_open_lw_sections.h"
#include "platform/nx/nx_open_views.h"
#include "platform/nx/uf_obj.h"
#include "platform/nx/uf_view.h"

#include <cstdio>

namespace {

void put_reals(const double *v, int n)
{
    for (int i = 0; i < n; i++)
        std::printf(" %.17g", v[i]);
}

// A lightweight section's kind, planes, thickness, cap and clip.
void put_lw_settings(tag_t view)
{
    static const char *const kinds[3] = {"one plane", "two parallel planes", "box"};
    nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(view);
    const nx_open::lw_section_settings &s = b.settings;
    std::printf("  lightweight section %s", kinds[s.type]);
    int planes = s.type == nx_open::LW_SECTION_BOX ? 3 : 1;
    for (int axis = 1; axis <= planes; axis++) {
        double at[3], n[3];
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
    std::printf("\n");
}

}  // namespace

void put_model_view(tag_t view)
{
    double zoom = 1;
    if (UF_VIEW_ask_zoom_scale(view, &zoom) != 0)
        return;  // a drawing's sheet or member view
    try {
        tag_t camera = nx_open::view_camera(view);
        bool synchronised = nx_open::view_synchronize(view);
        double box[4];
        bool fitted = nx_open::fitted_box(view, box);
        UF_VIEW_type_t type = 0;
        UF_VIEW_subtype_t subtype = 0;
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
        for (tag_t c : nx_open::hidden_components(view)) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(c, name);
            std::printf("  hidden component '%s'\n", name);
        }
    } catch (const nx_open::exception &e) {
        std::printf("  model view unreadable (%d)\n", e.code);
    }
}

void put_camera(tag_t camera)
{
    try {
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
