// nxpart_list's lines for views and for objects' per-view states.
#include "tools/nxpart_list_views.h"
#include "tools/nxpart_list_model_views.h"

#include "platform/nx_core/nx_test.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Prints the view lines that belong under an object's own line, picked by the object's type.
// Views, section lines and section segments are read here, while cameras, explosions and the model
// view part go to functions declared elsewhere. Each block asks for its main values before it
// prints, so a failed query drops the whole line rather than leaving half of one.
void put_reals(const double *v, int n)
{
    for (int i = 0; i < n; i++)
        std::printf(" %.17g", v[i]);
}

// A failed query gives "?", while an object whose name reads as empty gives the empty string.
std::string name_of(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(object, name) != 0)
        return "?";
    return name;
}

// Writes the orientation line for a view of whatever type, then the member line for drawing member
// views only.
void put_view(tag_t view)
{
    std::string name = name_of(view);
    double m[9], centre[3], scale = 0, distance[2], ref[2], draw_scale = 0;
    int status[2];
    // The uc calls take the view by name and the UF calls by tag, which is why the name is looked
    // up first. All three have to succeed before anything is printed.
    if (UF_VIEW_ask_view_matrix(view, m) != 0 || uc6430(name.c_str(), centre, &scale) != 0 ||
        uc6436(name.c_str(), status, distance) != 0)
        return;
    std::printf("  view orientation");
    put_reals(m, 9);
    std::printf(" centre");
    put_reals(centre, 3);
    std::printf(" scale %.17g clip %d %d", scale, status[0], status[1]);
    put_reals(distance, 2);
    std::printf("\n");
    UF_VIEW_type_t type = 0;
    UF_VIEW_subtype_t subtype = 0;
    if (UF_VIEW_ask_type(view, &type, &subtype) != 0 || type != UF_VIEW_DRAWING_MEMBER_TYPE)
        return;
    // The member view's drawing is the one whose views hold it.
    int n = 0;
    // Each drawing's views are searched for this tag; the name stays "?" when no drawing holds it
    // or the drawings cannot be read.
    tag_t *drawings = nullptr;
    std::string drawing = "?";
    if (UF_DRAW_ask_drawings(&n, &drawings) == 0)
        for (int i = 0; i < n; i++) {
            int nv = 0;
            tag_t *views = nullptr;
            if (UF_DRAW_ask_views(drawings[i], &nv, &views) == 0)
                for (int k = 0; k < nv; k++)
                    if (views[k] == view)
                        drawing = name_of(drawings[i]);
            UF_free(views);
        }
    UF_free(drawings);
    if (uc6442(name.c_str(), ref, &draw_scale) != 0)
        return;
    std::printf("  member of '%s' at", drawing.c_str());
    put_reals(ref, 2);
    std::printf(" scale %.17g", draw_scale);
    double angle = 0;
    // A view turned on its sheet says by how much (degrees).
    if (UF_DRAW_ask_view_angle(view, &angle) == 0 && angle != 0)
        std::printf(" angle %.17g", angle);
    double rect[4];
    // The comma operator keeps both prints under the one condition.
    if (UF_DRAW_ask_view_borders(view, rect) == 0)
        std::printf(" rect"), put_reals(rect, 4);
    // The starting values are the ordinary state, and the words appear only when a query succeeds
    // and reports the other one.
    logical stale = false, automatic = true;
    if (UF_DRAW_is_object_out_of_date(view, &stale) == 0 && stale)
        std::printf(" out of date");
    if (UF_DRAW_ask_auto_update(view, &automatic) == 0 && !automatic)
        std::printf(" manual update");
    std::printf("\n");
}

}  // namespace

// "  section line KIND in 'VIEW' arrow ... step ... arrowheads ... segments N
// section view 'NAME'...", and a segment's type and curve.
static void put_section_line(tag_t line)
{
    int kind = 0;
    UF_DRAW_sxline_prfs_t prefs{};
    if (UF_DRAW_ask_sxline_type(line, &kind) != 0 || UF_DRAW_ask_sxline_display(line, &prefs) != 0)
        return;
    // The four ask functions share one signature, so a single pointer serves the call below. A
    // kind that matches none of the first three is asked as a half section line.
    auto ask = kind == UF_DRAW_SIMPLE_SXLINE     ? UF_DRAW_ask_simple_sxline
               : kind == UF_DRAW_STEPPED_SXLINE  ? UF_DRAW_ask_stepped_sxline
               : kind == UF_DRAW_REVOLVED_SXLINE ? UF_DRAW_ask_revolved_sxline
                                                 : UF_DRAW_ask_half_sxline;
    double arrow[3], step[3];
    tag_t parent = NULL_TAG, *views = nullptr, *segments = nullptr;
    int nv = 0, ns = 0;
    if (ask(line, arrow, &parent, &nv, &views, &ns, &segments) != 0 || UF_DRAW_ask_sxline_step(line, step) != 0)
        return;
    // Indexed by the kind code, so the order of the words has to follow the codes; slot 0 is a
    // blank filler.
    static const char *kinds[] = {"", "simple", "stepped", "revolved", "half"};
    std::printf("  section line %s in '%s' arrow", kinds[kind], name_of(parent).c_str());
    put_reals(arrow, 3);
    std::printf(" step");
    put_reals(step, 3);
    std::printf(" arrowheads %.17g %.17g style %d segments %d", prefs.arrowhead_length, prefs.arrowhead_angle,
                prefs.arrowhead_style, ns);
    for (int i = 0; i < nv; i++)
        std::printf(" section view '%s'", name_of(views[i]).c_str());
    std::printf("\n");
    // Both arrays came from the ask call; of the segments only the count was printed.
    UF_free(views);
    UF_free(segments);
}

static void put_section_segment(tag_t segment)
{
    UF_DRAW_sxseg_info_t info{};
    tag_t curve = NULL_TAG, *objects = nullptr;
    int n = 0;
    if (UF_DRAW_ask_sxline_sxseg(segment, &info, &curve, &n, &objects) != 0)
        return;
    // The objects are not listed, so the array is released before the line is printed.
    UF_free(objects);
    static const char *types[] = {"", "arrow", "cut", "bend"};
    std::printf("  section segment %s curve %lld\n", types[info.sxseg_type], nx_ask_persistent_id(curve));
}

// Prints nothing when the layout cannot be read; otherwise the work view line always follows,
// whatever the layout.
void put_layout()
{
    char layout[UF_OBJ_NAME_BUFSIZE], work[UF_OBJ_NAME_BUFSIZE];
    if (uc6466(layout, work) != 0)
        return;
    // "L1" shows the work view only.
    if (std::strcmp(layout, "L1") != 0)
        std::printf("layout '%s' showing '%s'\n", layout, work);
    std::printf("work view '%s' (layout %s)\n", work, layout);
}

// Views, cameras and explosions are finished by their own branch and return. Section lines and
// segments print their line and then go on, like other objects, to the dependency and the per-view
// edits.
void put_view_state(tag_t object, int type)
{
    if (type == UF_view_type) {
        put_view(object);
        put_model_view(object);
        return;
    }
    if (type == UF_camera_type) {
        put_camera(object);
        return;
    }
    if (type == UF_explosion_type) {
        put_explosion(object);
        return;
    }
    if (type == UF_section_line_type)
        put_section_line(object);
    if (type == UF_section_segment_type)
        put_section_segment(object);
    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    // A note names its view on its own line.
    if (type != UF_drafting_entity_type && uc6409(object, &dependent, view) == 0 && dependent)
        std::printf("  dependent in view '%s'\n", view);
    int n = 0;
    UF_VIEW_vde_data_t *edits = nullptr;
    if (UF_VIEW_ask_vde_data(object, &n, &edits) != 0)
        return;
    for (int i = 0; i < n; i++) {
        const UF_VIEW_vde_data_t &e = edits[i];
        std::string in = name_of(e.view_tag);
        // An edit that spans the whole range 0 to 1 with font 0 and colour and width -1 is told as
        // an erasure. The same values over 0.25 to 0.5 would be printed as a stretch.
        if (e.font == 0 && e.start_parameter == 0 && e.end_parameter == 1 && e.color == -1 && e.width == -1)
            std::printf("  erased in view '%s'\n", in.c_str());
        else
            std::printf("  stretch %.17g %.17g in view '%s' colour %d font %d width %d\n", e.start_parameter,
                        e.end_parameter, in.c_str(), e.color, e.font, e.width);
    }
    UF_free(edits);
}
