// Kernel faces read into store faces.
#include "parasolid/read/ps_face_reader.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/surface_transformers.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/kernels/surface_closure.h"
#include "parasolid/read/ps_edge_reader.h"
#include "parasolid/read/ps_read_store.h"
#include "parasolid/read/ps_surface_readers.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Attribute code under which a B-spline face surface keeps the kernel surface type it was made
// from. The PSURFACE entry alone no longer shows whether it was a sphere, a torus or a blend.
const int PSSURFTYPE_CODE = 445610;
const int OPACITY_CODE = 99991006;

// Deletes a kernel list; tag 0 means no list. The error goes to a local of its own, so a cleanup
// call cannot overwrite the ifail that the caller is about to test.
void drop_list(int list)
{
    int ignored = 0;
    if (list != 0)
        DELENT(&list, &ignored);
}

// The first reals or integers of an entity's attribute by definition name;
// 0 found, -1 none or an error (reported with the words given).
int attribute_values(int entity, const char *name, const char *definition_error, int *integers_out,
                     std::vector<double> *reals)
{
    // The kernel takes its arguments by address and the name as characters with a length, so both
    // need variables here.
    int length = static_cast<int>(std::strlen(name)), definition = 0, ifail = 0;
    ENDFNM(&length, name, &definition, &ifail);
    if (ifail != 0)
        return progress_error(definition_error, ifail), -1;
    // No definition of that name is a plain "none": -1 without a message, as is an entity that
    // lacks the attribute.
    if (definition == 0)
        return -1;
    int attribute = 0;
    IDATEN(&entity, &definition, &attribute, &ifail);
    if (ifail != 0 || attribute == 0)
        return -1;
    // OUTATT hands over three lists that are this function's to delete. The integer list passes to
    // a caller who gave integers_out, who must then delete it, even if a later step here fails.
    int ints = 0, strings = 0, real_list = 0;
    OUTATT(&attribute, &ints, &strings, &real_list, &ifail);
    if (ifail != 0)
        return progress_error("Error %d outputting attribute\n", ifail), -1;
    if (integers_out != nullptr)
        *integers_out = ints;
    else
        drop_list(ints);
    drop_list(strings);
    int n = 0;
    COLIST(&real_list, &n, &ifail);
    if (ifail != 0) {
        drop_list(real_list);
        return progress_error("Error %d counting items in list\n", ifail), -1;
    }
    // The vector must have its full size before GTRLLI writes through data(). An empty list gives
    // an empty vector and still returns 0, so callers check the size before they index.
    reals->assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
    int start = 1;
    if (n > 0)
        GTRLLI(&real_list, &start, &n, reals->data(), &ifail);
    // Deleted before ifail is tested, so that the error return and the good one both leave no list
    // behind.
    drop_list(real_list);
    if (ifail != 0)
        return progress_error("Error %d getting real item from list\n", ifail), -1;
    return 0;
}

// True when a side of the B-spline shrinks to a point in u or in v, which is where a loop of a
// single vertex can lie.
bool psurface_collapses(psurface *s)
{
    int u = 0, v = 0;
    double box[4];
    check_psurface_degenerate_default(s, &u, &v, box);
    return u != 0 || v != 0;
}

}  // namespace

// Logs the overflow and marks the whole read through read_status. It returns -1 in each case, so a
// caller can return its result directly.
int report_entity_overflow(int capacity, int needed)
{
    progress_error("Error in entity input - %d allocated, %d input\n", capacity, needed);
    translator_options.read_status = 1;
    return -1;
}

// Makes room for count more entries on top of those already in the store. The failure message
// gives the total needed, not just the increase.
int reserve_ps_read_entries(gco_block *store, int count)
{
    if (reserve_gco_entries(store, count) == 0)
        return 0;
    return report_entity_overflow(store->capacity, store->num_ents + count);
}

// Packs the three colour reals into one integer, red highest. For 1, 0.5, 0 the parts are 255, 127
// and 0, giving 255 * 65536 + 127 * 256 = 16744192. Returns -1 for no colour, which stays distinct
// from black, 0.
int get_ps_colour(int entity_tag)
{
    std::vector<double> rgb;
    if (attribute_values(entity_tag, "SDL/TYSA_COLOUR", "Error %d attempting to get COLOUR attribute type tag\n",
                         nullptr, &rgb) != 0)
        return -1;
    if (rgb.size() < 3)
        return -1;
    // Truncates and does not round: 0.5 * 255 = 127.5 becomes 127. Values are not clamped, so the
    // packing counts on components from 0 to 1.
    auto part = [](double c) { return static_cast<int>(std::trunc(c * 255)); };
    return part(rgb[0]) * 65536 + part(rgb[1]) * 256 + part(rgb[2]);
}

// The first real of the attribute, or -1 when it is absent, empty or unreadable. rd_face acts on
// values above 0, so -1 and 0 both leave the face without a material.
double get_ps_translucency(int entity_tag)
{
    std::vector<double> t;
    if (attribute_values(entity_tag, "SDL/TYSA_TRANSLUCENCY",
                         "Error %d attempting to get TRANSLUCENCY attribute type tag\n", nullptr, &t) != 0 ||
        t.empty())
        return -1;
    return t[0];
}

// Asks the type of the face's surface and nothing more; the position, direction and radii that
// OUTSUR returns are dropped. The type is 0 after a failure.
int rd_face_surf_ps(int face_tag, int *surface_type)
{
    int id = ps_identifier_of(face_tag), surface = 0, sense = 0, ifail = 0;
    *surface_type = 0;
    IDSOFF(&face_tag, &surface, &sense, &ifail);
    // A face may have topology but no geometry, which gets a message of its own instead of a bare
    // error number.
    if (ifail == KI_missing_geom)
        return progress_error("Error - missing surface (rubber face) - accessing surface of face id %d\n", id), -1;
    if (ifail != 0)
        return progress_error("Error %d in accessing surface of face id %d\n", ifail, id), -1;
    double p[3], d[3], r[2];
    int type = 0, flag = 0;
    OUTSUR(&surface, &type, p, d, r, &flag, &ifail);
    if (ifail != 0)
        return progress_error("Error %d in reading surface data for face id %d\n", ifail, id), -1;
    *surface_type = type;
    return 0;
}

namespace {

// What the B-spline enquiries return: list tags for the poles, the knots and the properties, with
// the dimension, orders and counts that go with them. All three extraction paths fill the same
// record, so the code that builds the psurface need not know which one ran.
struct SplineOut {
    int poles = 0, dim = 0, uo = 0, vo = 0, nu = 0, nv = 0, uk = 0, vk = 0, props = 0, np = 0;
};

// B-spline of the face's surface with the extent left to the kernel. surface_bspline takes an
// explicit uv box instead, and read_face_surface must remember which was used, because a boxed
// result may be reversed afterwards.
void face_bspline(int face, double tol, SplineOut *o, int *ifail)
{
    OUBSFA(&face, &tol, &o->poles, &o->dim, &o->uo, &o->vo, &o->nu, &o->nv, &o->uk, &o->vk, &o->props, &o->np, ifail);
}

void surface_bspline(int surface, const double box[4], double tol, SplineOut *o, int *ifail)
{
    OUBSSU(&surface, box, &tol, &o->poles, &o->dim, &o->uo, &o->vo, &o->nu, &o->nv, &o->uk, &o->vk, &o->props, &o->np,
           ifail);
}

// Mode 2: the face's box widened by the factor on each side that stays
// strictly inside the surface's box. 0 and the box, or the code of the
// failed enquiry (*surface_failed when it was the surface's box).
int extended_face_box(int face, int surface, double factor, double box[4], bool *surface_failed)
{
    // Boxes are {umin, vmin, umax, vmax}, so the u sides are at 0 and 2 and the v sides at 1 and
    // 3.
    double whole[4];
    *surface_failed = false;
    int code = PK_SURF_ask_uvbox(surface, whole);
    if (code != 0) {
        *surface_failed = true;
        return code;
    }
    code = PK_FACE_find_uvbox(face, box);
    if (code != 0)
        return code;
    // Both steps are taken from the box before any side moves; otherwise widening the low side
    // would lengthen the step of the high side.
    double du = factor * std::fabs(box[2] - box[0]), dv = factor * std::fabs(box[3] - box[1]);
    struct Side {
        int at;
        double step;
        bool low;
        const char *moved, *kept;
    } sides[4] = {{0, du, true, "INFO : Face u[0] <<extended from %f to ", "INFO : Face u[0] not <<extended\n"},
                  {2, du, false, "INFO : Face u[2] extended>> from %f to ", "INFO : Face u[2] not extended>>\n"},
                  {1, dv, true, "INFO : Face v[1] <<extended from %f to ", "INFO : Face v[1] not <<extended \n"},
                  {3, dv, false, "INFO : Face v[3] extended>> from %f to ", "INFO : Face v[3] not extended>>\n"}};
    for (const Side &s : sides) {
        // With u from 0 to 2 and factor 0.1 the step is 0.2. On a surface running from -1 to 2.1
        // the low side moves to -0.2, but 2.2 lies outside, so the high side stays at 2 and is not
        // clipped to 2.1.
        double moved = s.low ? box[s.at] - s.step : box[s.at] + s.step;
        bool inside = s.low ? moved > whole[s.at] : moved < whole[s.at];
        if (inside) {
            progress_debug(s.moved, box[s.at]);
            progress_continue("%f\n", moved);
            box[s.at] = moved;
        } else {
            progress_debug("%s", s.kept);
        }
    }
    return 0;
}

// The types for which read_face_surface retries with looser tolerances when no B-spline can be
// made, where other types fall back to the native reading.
bool procedural(int type)
{
    return type == KI_surface_blend || type == KI_surface_offset || type == KI_surface_swept ||
           type == KI_surface_swung;
}

const char *procedural_word(int type)
{
    // The last case stands for any type not named, so the word is right only after procedural()
    // has said yes.
    switch (type) {
    case KI_surface_blend:
        return "blend";
    case KI_surface_offset:
        return "offset";
    case KI_surface_swept:
        return "swept";
    default:
        return "swung";
    }
}

// The native reading of a face's surface, with the plane's reversal.
int native_surface(int face_tag, int id, gco_block *store, int *dirn)
{
    // *dirn is written only when it becomes -1, so the caller must set it to 1 first.
    int surface = 0, sense = 0, ifail = 0, flag = 1;
    IDSOFF(&face_tag, &surface, &sense, &ifail);
    if (ifail != 0)
        return progress_error("Error %d in read of surface for face id %d\n", ifail, id), -1;
    if (rd_surface(surface, store, &flag) != 0)
        return -1;
    // Relies on rd_surface having added the surface as the last entry of the store.
    gco_data *e = &store->gco_data[store->num_ents - 1];
    // The face runs against the surface as read (sense 1: along the kernel
    // surface, which rd_surface reversed when its flag was 0): a plane is
    // turned to the face, any other surface keeps its normal and the face
    // its sense.
    const bool against = (sense == 1 && flag == 0) || (sense == 0 && flag == 1);
    if (e->header->entity_type == PLANE) {
        // Turning the plane itself absorbs the opposition, so *dirn stays 1 for a plane, while a
        // cylinder in the same position gives -1.
        if (against)
            reverse_gco_surface(e);
    } else if (against) {
        *dirn = -1;
    }
    return 0;
}

// rd_face_surface, and in *side the face's normal against the normal of
// the surface entry read: 1 along it, -1 against it, on every path. A
// native surface tells it by *dirn; a B-spline of the kernel surface (its
// parametrisation kept) by the face's sense and the reversal of a boxed
// conversion.
int read_face_surface(int face_tag, int surface_type, gco_block *store, int *dirn, int *side)
{
    const translator_option_state &o = translator_options;
    // Mode 0 converts the surface over its own box, mode 1 lets the kernel trim to the face, and
    // mode 2 uses the face's box widened by factor.
    int mode = o.trim_face_surfs;
    double factor = o.trim_face_tol;
    // These types can run on without end, so a limit of their own replaces mode 0. A negative
    // trim_infinite_tol switches this off, and an explicit mode 1 or 2 is kept.
    if (mode == 0 && o.trim_infinite_tol >= 0 &&
        (surface_type == KI_surface_cylinder || surface_type == KI_surface_cone || surface_type == KI_surface_swept)) {
        mode = 2;
        factor = o.trim_infinite_tol;
    }
    int id = ps_identifier_of(face_tag);
    ps_read_trace("      rd_face_surface id %d", id);
    if (procedural(surface_type))
        ps_read_trace(";      %s surface\n",
                      surface_type == KI_surface_offset ? "offest" : procedural_word(surface_type));
    else
        ps_read_trace(";      surface type %d\n", surface_type);
    double tol;
    // The user's tolerance applies when surf_tol_given holds this marker, and then just to types
    // from bspline to swung in the order of the constants. Other types get 1e-6 even when one is
    // given.
    if (o.surf_tol_given == 210597)
        tol = surface_type >= KI_surface_bspline && surface_type <= KI_surface_swung ? o.surf_tol : 1e-6;
    else
        tol = surface_type == KI_surface_blend ? 5e-5 : 1e-6;
    *dirn = 1;
    *side = 1;
    if (surface_type == KI_surface_plane) {
        // A native reading that fails does not end the face: control falls through to the B-spline
        // conversion below.
        if (native_surface(face_tag, id, store, dirn) == 0)
            return *side = *dirn, 0;
    } else if (!o.read_nurbs && surface_type >= KI_surface_cylinder && surface_type <= KI_surface_torus) {
        // With read_nurbs set this branch is skipped, and cylinders, cones, spheres and tori
        // become B-splines too. Planes stay native either way.
        if (native_surface(face_tag, id, store, dirn) == 0)
            return *side = *dirn, 0;
        *dirn = 1;
    }
    // The native fallbacks below say the side by *dirn.
    auto native = [&]() {
        const int r = native_surface(face_tag, id, store, dirn);
        *side = *dirn;
        return r;
    };
    int surface = 0, sense = 0, ifail = 0;
    IDSOFF(&face_tag, &surface, &sense, &ifail);
    if (ifail != 0)
        return progress_error("Error %d in read of surface for face id %d\n", ifail, id), -1;
    bool boxed = false;
    SplineOut out;
    // Mode 2 with a factor too small to widen anything bounds the B-spline
    // by the surface's box as mode 0 does.
    if (mode == 2 && !(std::fabs(factor) > 1e-4))
        mode = 0;
    bool surface_path = mode == 0;
    if (mode == 1) {
        face_bspline(face_tag, tol, &out, &ifail);
        if (ifail != 0) {
            progress_error("Error %d calling OUBSFA\n", ifail);
            double box[4];
            // -1 stands for "box not asked". When the kernel says it can't make a B-spline, the
            // face's box is not worth asking for and the surface's own box is tried next.
            int code = ifail != KI_cant_make_bspline ? PK_FACE_find_uvbox(face_tag, box) : -1;
            if (ifail != KI_cant_make_bspline && code == 0) {
                boxed = true;
                surface_bspline(surface, box, tol, &out, &ifail);
            } else {
                if (ifail != KI_cant_make_bspline)
                    progress_error("Error %d calling 'PK_FACE_find_uvbox', uvbox of surface will be used\n", code);
                surface_path = true;
            }
        }
    } else if (mode == 2) {
        double box[4];
        bool surface_failed = false;
        int code = extended_face_box(face_tag, surface, factor, box, &surface_failed);
        if (code == 0) {
            boxed = true;
            // This overwrites ifail, as does each later conversion, so the tests further down see
            // the result of the last attempt alone.
            surface_bspline(surface, box, tol, &out, &ifail);
        } else if (surface_failed) {
            progress_error("Error %d calling 'PK_SURF_find_uvbox', trimming to face (no tol)\n", code);
            face_bspline(face_tag, tol, &out, &ifail);
        } else {
            progress_error("Error %d calling 'PK_FACE_find_uvbox', uvbox of surface will be used\n", code);
            surface_path = true;
        }
    }
    // Reached by mode 0 and by the fallbacks of modes 1 and 2. If even the surface's box is
    // unknown, the kernel chooses the extent from the face.
    if (surface_path) {
        double box[4];
        int code = PK_SURF_ask_uvbox(surface, box);
        if (code == 0) {
            boxed = true;
            surface_bspline(surface, box, tol, &out, &ifail);
        } else {
            progress_error("Error %d calling 'PK_SURF_ask_uvbox'\n", code);
            face_bspline(face_tag, tol, &out, &ifail);
        }
    }
    if (ifail == KI_invalid_surface)
        return native();
    if (ifail == KI_cant_make_bspline) {
        if (!procedural(surface_type))
            return native();
        progress_error("Parasolid can't make a bspline surface for %s surface\n", procedural_word(surface_type));
        // With the default tolerances a blend is tried again at 5e-4 and 1e-3, the other
        // procedural types at 1e-5 and 5e-5. An error other than KI_cant_make_bspline stops the
        // retries and is reported after them.
        tol *= 10;
        for (int attempt = 0; attempt < 2 && ifail == KI_cant_make_bspline; attempt++) {
            progress_error("Trying again with tolerance of %f\n", tol);
            face_bspline(face_tag, tol, &out, &ifail);
            tol *= surface_type == KI_surface_blend ? 2 : 5;
        }
        if (ifail == KI_cant_make_bspline) {
            progress_error("Parasolid still can't make a bspline surface for the surface\n");
            double b[6];
            int code = 0;
            // The box goes to the log so that the user can find the face in the model; the reading
            // fails whatever this call returns.
            ENBXEN(&face_tag, b, &code);
            if (code != 0) {
                progress_error("Error getting box coordinates - %d\n", code);
            } else {
                progress_error("BOX Surrounding this surface is :- \n");
                progress_error("BOX Corner 1 : X = %f , Y = %f, Z = %f \n", b[0], b[1], b[2]);
                progress_error("BOX Corner 2 : X = %f , Y = %f, Z = %f \n", b[3], b[4], b[5]);
                progress_error("BOX Centre   : X = %f , Y = %f, Z = %f \n", (b[0] + b[3]) / 2, (b[1] + b[4]) / 2,
                               (b[2] + b[5]) / 2);
            }
            return -1;
        }
        // The retries used face_bspline, so the reversal meant for boxed conversions must not be
        // applied, even if the first attempt had a box.
        boxed = false;
    }
    if (ifail != 0)
        return progress_error("Error %d in read of surface for face id %d\n", ifail, id), -1;
    std::vector<int> properties(static_cast<size_t>(out.np > 0 ? out.np : 0));
    int start = 1;
    if (out.np > 0)
        GTINLI(&out.props, &start, &out.np, properties.data(), &ifail);
    drop_list(out.props);
    // Periodicity comes as entries in the property list, not as arguments. It is gathered here
    // because the psurface builder needs both flags.
    bool up = false, vp = false;
    for (int p : properties) {
        up = up || p == KI_property_u_periodic;
        vp = vp || p == KI_property_v_periodic;
    }
    psurface *s = nullptr;
    int bad = 0;
    // bad tells which part failed: 1 the poles, 2 the knots, 4 and 5 the trims in u and v. Any
    // other failure shows as a null surface.
    ps_bsurface_lists_to_psurface(out.poles, out.dim, out.uo, out.vo, out.nu, out.nv, out.uk, out.vk, up, vp, &s, &bad,
                                  &ifail);
    if (bad == 1)
        return progress_error("Error %d in reading control points for surface id %d\n", ifail, id), -1;
    if (bad == 2)
        return progress_error("Error %d in reading knot values for surface id %d\n", ifail, id), -1;
    if (bad == 4)
        return progress_error("Error in u parameter trim of surface id %d\n", id), -1;
    if (bad == 5)
        return progress_error("Error in v parameter trim of surface id %d\n", id), -1;
    if (s == nullptr)
        return -1;
    if (o.read_nurbs && reduce_psurface_multiple_knots(s, 1e-4) != 0) {
        // The psurface is not yet in the store, so it has to be freed here.
        free_psurface(&s);
        return progress_error("Error in multiple knot check surface id %d\n", id), -1;
    }
    if (surface_type >= KI_surface_cylinder && surface_type <= KI_surface_torus) {
        // Where the analytic surface closes, the B-spline closes exactly.
        int uc = 0, vc = 0;
        double box[4];
        check_psurface_closed(s, &uc, &vc, box);
        if (uc != 0 || vc != 0)
            close_psurface_poles(s, uc, vc);
    }
    int entry = add_ps_read_entry(store, PSURFACE, s, 'n', id);
    if (entry < 0)
        return -1;
    add_int_attribute_k_u(store->gco_data, entry, PSSURFTYPE_CODE, "PSSURFTYPE", surface_type, 'u');
    *side = sense == 1 ? 1 : -1;
    // Along the surface (sense 1) a boxed conversion is reversed and *side goes from 1 to -1; with
    // sense 0 the entry is left as it is and *side is -1 already. *dirn stays 1 for B-splines in
    // both cases.
    if (boxed && sense == 1) {
        reverse_gco_surface(&store->gco_data[entry]);
        *side = -*side;
    }
    ps_read_trace("      rd_face_surface end\n");
    trace_ps_entity(entry, "face surface", face_tag);
    return 0;
}

}  // namespace

// The reading without the side, for callers that need no more than the surface entry and *dirn.
int rd_face_surface(int face_tag, int surface_type, gco_block *store, int *dirn)
{
    int side = 1;
    return read_face_surface(face_tag, surface_type, store, dirn, &side);
}

// Fills the slots from offset on with the edges of one loop and their directions. *count comes in
// as the number of edge_tags and goes out as the number of slots used, which can be 0 once doubled
// edges are gone.
int rd_loop_edges_ps(int face_tag, int loop_tag, int *count, const int *edge_tags, int offset, gco_block *store,
                     ps_read_index *index, face *f)
{
    int id = ps_identifier_of(face_tag);
    std::vector<int> edges(edge_tags, edge_tags + *count), fins;
    // Fins are matched to edges by position, so they are used only if there are as many of them as
    // edges.
    bool have_fins = ps_connected_tags(loop_tag, KI_class_fin, &fins) == 0 && fins.size() == edges.size();
    // A pair of equal edges running one after the other goes.
    for (size_t k = 0; k + 1 < edges.size();) {
        // After a removal k stays, since the next edges slide down to it: A A B B C leaves C. The
        // fins are cut at the same places to keep fins[k] the partner of edges[k].
        if (edges[k] == edges[k + 1]) {
            edges.erase(edges.begin() + static_cast<long>(k), edges.begin() + static_cast<long>(k) + 2);
            if (have_fins)
                fins.erase(fins.begin() + static_cast<long>(k), fins.begin() + static_cast<long>(k) + 2);
        } else {
            k++;
        }
    }
    *count = static_cast<int>(edges.size());
    for (size_t k = 0; k < edges.size(); k++) {
        int edge_id = -1;
        if (rd_edge_ps(edges[k], store, index, &edge_id) != 0)
            return -1;
        size_t at = static_cast<size_t>(offset) + k;
        f->edgeptr[at] = edge_id;
        // No uv curve yet; the first pass of define_face_ps makes one for each slot.
        f->edgecurve[at] = nullptr;
        std::vector<int> loops;
        if (ps_connected_tags(edges[k], KI_class_loop, &loops) != 0)
            return progress_error("Error in edge direction processing for face id %d\n", id), -1;
        // An edge between two different loops is told apart by the loop. With one loop, or the
        // same loop on both sides of a seam, the loop says nothing, and the fin has to decide the
        // direction.
        bool seam_or_single = loops.size() == 1 || (loops.size() == 2 && loops[0] == loop_tag && loops[1] == loop_tag);
        if (seam_or_single) {
            if (!have_fins)
                return progress_error("Error in loop - fin processing for face id %d\n", id), -1;
            std::vector<int> edge_fins;
            if (ps_connected_tags(edges[k], KI_class_fin, &edge_fins) != 0)
                return progress_error("Error in fin list processing for face id %d\n", id), -1;
            // For a seam the two slots hold different fins of the same edge: the first fin listed
            // gives 1, the second -1. An edge with a single loop needs the further check below.
            if (loops.size() == 1 && !edge_fins.empty() && edge_fins[0] == fins[k]) {
                // A sheet's edge has one fin, which may run against it: the
                // fin answers its edge's sense turned then.
                int c = 0, t = 0, se = 1, sf = 1, e2 = 0;
                double pr[2], en[6];
                OUGEEF(&edges[k], &c, &t, &se, pr, en, &e2);
                int e3 = 0;
                OUGEEF(&fins[k], &c, &t, &sf, pr, en, &e3);
                // If either enquiry fails the direction is taken as 1.
                f->direction[at] = (e2 == 0 && e3 == 0 && se != sf) ? -1 : 1;
            } else if (!edge_fins.empty() && edge_fins[0] == fins[k])
                f->direction[at] = 1;
            else if (edge_fins.size() > 1 && edge_fins[1] == fins[k])
                f->direction[at] = -1;
            else
                return progress_error("Error in edge direction processing for face id %d\n", id), -1;
        } else {
            // The first loop listed for an edge runs along it, the other one against it. The two
            // faces sharing the edge thus get opposite directions.
            f->direction[at] = !loops.empty() && loops[0] == loop_tag ? 1 : -1;
        }
    }
    return 0;
}

// Puts a loop made of one vertex into the slot at offset. Returns 0 when stored, -2 on a B-spline
// without a collapsed side, -3 on a plane or cylinder, and -1 for an error; rd_face decides
// whether -2 may be ignored.
int rd_vertex_loop_ps(int face_tag, int loop_tag, int offset, gco_block *store, face *f)
{
    int id = ps_identifier_of(face_tag);
    std::vector<int> vertices;
    if (ps_connected_tags(loop_tag, KI_class_vertex, &vertices) != 0)
        return progress_error("Error in loop vertex processing for face id %d\n", id), -1;
    if (vertices.size() != 1)
        return progress_error("Error in null edge loop with %d vertices for face id %d\n",
                              static_cast<int>(vertices.size()), id),
               -1;
    gco_data *surface = &store->gco_data[f->surfid];
    // The choice goes by the entry as read, not by the kernel type: a sphere converted to a
    // B-spline is tested for collapsed sides like any other psurface. Where the vertex lies is not
    // tested here; that is left to build_face_edge_uv_curves.
    switch (surface->header->entity_type) {
    case PSURFACE:
        if (!psurface_collapses(static_cast<psurface *>(surface->entity)))
            return -2;
        break;
    case PLANE:
    case CYLINDER:
        return -3;
    case CONE:
    case SPHERE:
    case TORUS:
        break;
    default:
        return progress_error("Error in surface type for vertex loop processing for face id %d\n", id), -1;
    }
    int point = 0, ifail = 0;
    IDPOFV(&vertices[0], &point, &ifail);
    if (ifail != 0)
        return progress_error("Error %d retrieving point id for loop vertex for face id %d\n", ifail, id), -1;
    double xyz[3];
    OUTPOI(&point, xyz, &ifail);
    if (ifail != 0)
        return progress_error("Error %d retrieving point data for loop vertex for face id %d\n", ifail, id), -1;
    // Kernel coordinates are brought to the scale of the store.
    for (double &c : xyz)
        c *= translator_options.scale_factor;
    vertex *v = create_vertex(2300, xyz, -1, 0, static_cast<const int32_t *>(nullptr));
    if (v == nullptr)
        return -1;
    int entry = add_ps_read_entry(store, VERTEX, v, 'g', ps_identifier_of(vertices[0]));
    if (entry < 0)
        return -1;
    trace_ps_entity(entry, "vertex", vertices[0]);
    // A negative entry marks a vertex slot: vertex entry 57 is stored as -57. Code that walks
    // edgeptr must check the sign before using it as an edge index.
    f->edgeptr[offset] = -entry;
    f->direction[offset] = 1;
    return 0;
}

// Reads the surface, then the loops with their edges, then adds the face itself, since the face
// refers to the others by entry number. The slot arrays hold all loops end to end, and nedges says
// where each one stops.
int rd_face(int face_tag, gco_block *store, ps_read_index *index, int *face_id, int *surface_type)
{
    *face_id = -1;
    *surface_type = 0;
    int id = ps_identifier_of(face_tag);
    ps_read_trace("      rd_face id %d (tag %d)\n", id, face_tag);
    std::vector<int> loops, edges;
    if (ps_connected_tags(face_tag, KI_class_loop, &loops) != 0)
        return progress_error("Error in domain count for face id %d\n", id), -1;
    if (ps_connected_tags(face_tag, KI_class_edge, &edges) != 0)
        return progress_error("Error in edge count for face %id d\n", id), -1;
    int n_edges = static_cast<int>(edges.size()), n_loops = static_cast<int>(loops.size());
    // Room for three entries per edge plus the surface and the face: 14 for a face with 4 edges.
    if (reserve_ps_read_entries(store, 3 * n_edges + 2) != 0)
        return -1;
    if (rd_face_surf_ps(face_tag, surface_type) != 0)
        return -1;
    // A face without loops must close on itself. The types from plane to cone do not, so that is
    // an error for them, while a whole sphere or torus goes on.
    if (n_loops == 0 && *surface_type >= KI_surface_plane && *surface_type <= KI_surface_cone)
        return progress_error("Error in domain count for face id %d\n", id), -1;
    int dirn = 1, side = 1;
    if (read_face_surface(face_tag, *surface_type, store, &dirn, &side) != 0)
        return -1;
    // The surface is the last entry at this point. The number is taken now because the edges read
    // below add entries of their own.
    int surface_id = store->num_ents - 1;
    store->gco_data[surface_id].header->usage = 'g';
    // A vertex loop has no edge but takes a slot, hence the loops are counted as well.
    int room = n_edges + n_loops;
    face *f = create_face(2100, 0, surface_id, n_loops, room, dirn);
    if (f == nullptr)
        return -1;
    // The record's arrays as a run of `room` entries; grown when a loop needs more.
    auto grow = [&](int need) {
        if (need <= room)
            return true;
        // Each new pointer is stored as soon as its realloc succeeds, because the old block is
        // then gone. If another one fails, the face still holds valid arrays for give_up to free.
        int32_t *ptr = static_cast<int32_t *>(std::realloc(f->edgeptr, sizeof(int32_t) * need));
        if (ptr != nullptr)
            f->edgeptr = ptr;
        int32_t *dir = static_cast<int32_t *>(std::realloc(f->direction, sizeof(int32_t) * need));
        if (dir != nullptr)
            f->direction = dir;
        pcurve **uv = static_cast<pcurve **>(std::realloc(f->edgecurve, sizeof(pcurve *) * need));
        if (uv != nullptr)
            f->edgecurve = uv;
        if (ptr == nullptr || dir == nullptr || uv == nullptr)
            return false;
        for (int k = room; k < need; k++)
            f->edgeptr[k] = 0, f->direction[k] = 1, f->edgecurve[k] = nullptr;
        room = need;
        return true;
    };
    // Frees a face that is not yet in the store, wrapped in a temporary entry because
    // free_gco_entity works on entries. It must not be used once the face has been added. The
    // surface and edges already read stay in the store.
    auto give_up = [&]() {
        gco_data temporary = {};
        temporary.header = create_entity_header(HEADER_FIELDS, FACE, 1, 'm', 'y', 'y', 'g');
        temporary.entity = f;
        if (temporary.header != nullptr)
            free_gco_entity(&temporary, 0);
        free_entity_header(&temporary.header);
        return -1;
    };
    int offset = 0;
    std::vector<int> kept_counts;
    for (int l = 0; l < n_loops; l++) {
        std::vector<int> loop_edges;
        if (ps_connected_tags(loops[static_cast<size_t>(l)], KI_class_edge, &loop_edges) != 0) {
            progress_error("Error in edge processing for face id %d\n", id);
            return give_up();
        }
        int count = static_cast<int>(loop_edges.size());
        // A loop without edges is a vertex loop. If it is ignored, count stays 0, offset does not
        // move, and the next loop takes the slot.
        if (count == 0) {
            if (!grow(offset + 1))
                return give_up();
            int r = rd_vertex_loop_ps(face_tag, loops[static_cast<size_t>(l)], offset, store, f);
            if (r == 0) {
                count = 1;
            } else if (r == -2) {
                // Ignoring the loop is accepted on a sphere or torus, which can stand without one,
                // or when the face has other loops. Otherwise the face would lose its only loop,
                // so the reading stops.
                if (*surface_type != KI_surface_sphere && *surface_type != KI_surface_torus && n_loops < 2) {
                    progress_error("Error in processing for vertex loop - unable to continue for face id %d\n", id);
                    return give_up();
                }
                progress_warning("Warning - Vertex loop not at degenerate point - ignored\n");
            } else if (r == -3) {
                progress_warning("Warning - Vertex loop on plane surface - ignored\n");
            } else {
                return give_up();
            }
        } else {
            // Beyond this loop's edges n_loops slots are kept spare: at offset 4 with 3 edges and
            // 2 loops, 9 slots are asked for.
            if (!grow(offset + count + n_loops))
                return give_up();
            if (rd_loop_edges_ps(face_tag, loops[static_cast<size_t>(l)], &count, loop_edges.data(), offset, store,
                                 index, f) != 0)
                return give_up();
        }
        // A loop emptied by the removal of doubled edges is dropped here just like an ignored
        // vertex loop.
        if (count > 0)
            kept_counts.push_back(count);
        offset += count;
    }
    // ndom was created as n_loops and now shrinks to the loops kept, with nedges closed up so that
    // no domain is empty.
    f->ndom = static_cast<int32_t>(kept_counts.size());
    for (size_t l = 0; l < kept_counts.size(); l++)
        f->nedges[l] = kept_counts[l];
    // A face that no edge bounds (a whole sphere or torus, a void's wall)
    // has no loop to show which side of its surface it faces: its sense
    // does, or an inner shell's face would turn out of its void.
    bool bounded = false;
    // Vertex slots are negative and do not count, so a sphere with just a pole vertex is still
    // unbounded.
    for (int k = 0; k < offset && !bounded; k++)
        bounded = f->edgeptr[k] > 0;
    if (!bounded) {
        dirn = side;
        f->dirn = side;
    }
    // A face against its surface has its loops turned. Edges 5 6 7 with directions 1 1 -1 become 7
    // 6 5 with 1 -1 -1: the order is reversed within the loop, then each sign. The middle slot of
    // an odd loop keeps its place but changes sign. edgecurve is not swapped, as the edges have no
    // uv curves yet.
    if (dirn == -1) {
        int at = 0;
        for (int n : kept_counts) {
            for (int k = 0; k < n / 2; k++) {
                std::swap(f->edgeptr[at + k], f->edgeptr[at + n - 1 - k]);
                std::swap(f->direction[at + k], f->direction[at + n - 1 - k]);
            }
            for (int k = 0; k < n; k++)
                f->direction[at + k] = -f->direction[at + k];
            at += n;
        }
    }
    int entry = add_ps_read_entry(store, FACE, f, 'g', face_tag);
    if (entry < 0)
        return -1;
    // Black is a colour too.
    int colour = get_ps_colour(face_tag);
    if (colour >= 0)
        add_colour_attribute_k_u(store->gco_data, entry, 100, colour, 'k');
    double translucency = get_ps_translucency(face_tag);
    // The store keeps opacity, so a translucency of 0.3 is written as 0.7.
    if (translucency > 0)
        add_material_attribute(store->gco_data, entry, 0, 1 - translucency, OPACITY_CODE, 'k');
    *face_id = entry;
    trace_ps_entity(entry, "face", face_tag);
    // Links the edges back to the face, which has to wait until the face has an entry number. A
    // seam edge fills two slots and so gets this face twice.
    for (int k = 0; k < offset; k++) {
        int e = f->edgeptr[k];
        if (e <= 0)
            continue;
        edge *x = static_cast<edge *>(store->gco_data[e].entity);
        // An edge holds two face uses at most, so a third one is an error and not a write past
        // faceid.
        if (x->nface >= 2)
            return progress_error("Error in number of faces for gco edge id %d\n", e), -1;
        x->faceid[x->nface++] = entry;
    }
    return 0;
}
