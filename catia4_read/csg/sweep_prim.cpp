// The sweep reader: the kind-14 sub-record and the INDEX pointers (plane,
// axis system, spine and profile curves), the reference plane and the axis
// system as entries, the profile's and the spine's curves read and placed,
// and the PRIMSOL entry.
#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/csg/sweep_prim.h"

#include "catia4_read/csg/basic_primitives.h"
#include "catia4_read/csg/contour_curves.h"
#include "catia4_read/csg/placement_plane.h"
#include "catia4_read/csg/prism_pyramid.h"
#include "catia4_read/csg/relimited_edges.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/decode_words.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/store_growth.h"
#include "catia4_read/wire/texts_axes.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {

// Turns one sweep primitive into store entries. The sub-record reader first yields element ids and
// two curve lists; the main reader then makes entries for the reference plane, the axis system,
// the profile curves and the spine curves, in that order, and ends by filing a PRIMSOL that refers
// to them by GCO id. One description buffer serves plane and axis in turn. Ids are kept across
// steps rather than entry pointers, because the store can grow while curves are read. Once the
// buffer is requested, failures leave through one cleanup lambda that also sets the status.
enum { SWEEP_DESC_SIZE = 500 };

// The element INDEX pointer k of the owner names (0 for none).
int pointer_element(int owner, int k)
{
    const int target = get_cat_index_ptr_n(owner, k);
    // A pointer that is zero or negative becomes element 0, which callers can test with a plain >
    // 0.
    return target > 0 ? cat_element_of_entry(target) : 0;
}

// The handle goes by address because it starts at 0: the first addition makes the list and stores
// its handle. The 4 is the item size in bytes.
void add_item(int *list, int element)
{
    cat_list_add(4, list, &element);
}

// The edge curves of the sweep's first end face, as a new list.
void end_face_profile(int primitive, int *list)
{
    int *faces = nullptr, count = 0, st = 0;
    const int at = cat_entry_of_element(primitive);  // the relimited-edge functions take INDEX offsets
    if (at < 0)
        return;
    get_cat_relimited_edge_faces(13, 1, at, &faces, &count, &st);
    if (st == 0 && count > 0 && faces) {
        // Only the first face counts. If it has no INDEX entry, n becomes 0 and the loop is
        // skipped, so the list stays as it was.
        const int entry = cat_entry_of_element(faces[0]);
        const int n = entry >= 0 ? get_cat_index_nptr(entry) : 0;
        for (int k = 1; k <= n; ++k) {
            int curve = 0, kind = 0, ier = 0;
            const int edge = pointer_element(entry, k);
            if (edge > 0)
                cirmnp(0, edge, &curve, &kind, &ier);
            // An edge without a readable curve is passed over and the remaining edges are still
            // tried, so the profile may hold fewer curves than the face has pointers.
            if (edge > 0 && ier == 0 && curve > 0)
                add_item(list, curve);
        }
    }
    free(faces);
}

// The element's identifier (at most 79 characters, trailing blanks off);
// "ERROR  S - getting <what> E ident" when it cannot be read.
void element_name(int model, int element, const char *what, char name[CAT_IDENT_SIZE])
{
    int length = 0, ier = 0;
    name[0] = '\0';
    get_ident(&model, &element, &length, name, &ier);
    // An unreadable name is not fatal: it is reported and becomes the empty string, and the caller
    // goes on.
    if (ier != 0) {
        progress_error("ERROR  %d - getting %s %d ident\n", ier, what, element);
        length = 0;
    }
    // The length is clamped to 0..79 so that the terminating zero still has its place: a reported
    // 85 becomes 79, a negative length 0.
    length = length < 0 ? 0 : length < 80 ? length : 79;
    while (length > 0 && name[length - 1] == ' ')
        --length;
    name[length] = '\0';
}

// The map is optional, and element ids outside 1..cat_id_bound are dropped rather than written.
void set_map(cat_id_map *ids_map, int element, int gco)
{
    if (ids_map && element > 0 && element <= cat_id_bound(ids_map))
        set_cat_id(ids_map, element, gco);
}

// The element's description into buffer; the size line or the block line
// names it by what. 0, or the status with its line.
int element_desc(int model, int element, const char *what, double **buffer, int *size, int *lmat)
{
    int ier = 0;
    // The size comes first because the block read needs lmat. Buffer and size go on by address, so
    // after the call the caller must use and free the pointer as it then stands.
    cirsiz(0, element, lmat, &ier);
    if (ier != 0) {
        progress_error("ERROR  : %d getting description block size for %s %d\n", ier, what, element);
        return ier;
    }
    ier = get_cat_ent_desc_buf(model, element, *lmat, buffer, size);
    if (ier != 0)
        progress_error("ERROR  : %d getting description block for %s %d\n", ier, what, element);
    return ier;
}

// How the lines name the reference plane and the axis system: in the type
// line, the identifier line, the debug line and the description lines.
struct guide_words {
    const char *type;
    const char *ident;
    const char *debug;
    const char *desc;
};

// The element's type and name (debug line) and its description into
// buffer. 0, or the status that ends the reader with its line.
int open_guide_element(int model, int element, const guide_words &w, double **buffer, int *size, int *lmat)
{
    int type = 0, subtype = 0, spare = 0, ier = 0;
    // Type and subtype serve the debug line alone, yet failing to get them ends the reader, unlike
    // a name that cannot be read.
    cirtps(&model, &element, &type, &subtype, &spare, &ier);
    if (ier != 0) {
        progress_error("ERROR  %d getting type for %s %d\n", ier, w.type, element);
        return ier;
    }
    char name[CAT_IDENT_SIZE];
    element_name(model, element, w.ident, name);
    if (debug21())
        progress_debug("<FEAT> : sweep data : %s element name = %s type = %d %d \n", w.debug, name, type, subtype);
    return element_desc(model, element, w.desc, buffer, size, lmat);
}

// The entry at id placed by traspa then trasfc; a failure is named and
// passed over.
void place_entry(gco_data *e, int id, const char *what, const double traspa[12], const double trasfc[12])
{
    // The order matters, as transforms do not commute in general: the parent's comes first, then
    // the primitive's. The second is tried even when the first has failed.
    if (transform_entity(e, traspa) != 0)
        progress_error("ERROR : applying parent transform to %s %d\n", what, id);
    if (transform_entity(e, trasfc) != 0)
        progress_error("ERROR : applying primitive transform to %s %d\n", what, id);
}

// The list's items into ids (malloc'd) with the list freed; 0, or the
// status with its line (what: "contour" or "spine").
int take_list(int list, const char *what, int32_t **ids, int *count)
{
    int size = 0, n = 0, ier = 0;
    cat_list_info(list, &size, &n, &ier);
    if (ier != 0) {
        progress_error("ERROR  %d getting No. of curves in sweep %s\n", ier, what);
        return ier;
    }
    *ids = static_cast<int32_t *>(malloc(size_t(n > 0 ? n : 1) * sizeof(int32_t)));
    // Room for at least one item is requested, since malloc(0) may return null and an empty list
    // would then look like a lack of memory.
    if (!*ids)
        return -1;
    // List items count from 1 and the array from 0, so item k lands in slot k - 1.
    for (int k = 1; k <= n; ++k) {
        int32_t item = 0;
        cat_list_get(list, k, &item, &ier);
        if (ier != 0) {
            progress_error("ERROR  %d getting curve item %d in sweep %s\n", ier, k, what);
            free(*ids);
            *ids = nullptr;
            // The list itself is not freed on this path: the caller's handle is still set, and its
            // cleanup releases the list.
            return ier;
        }
        (*ids)[k - 1] = item;
        if (debug21())
            progress_debug("<FEAT> : sweep data : %s curve %d = %d \n", what, k, item);
    }
    cat_list_free(list, &ier);
    *count = n;
    return 0;
}

// The two arrays run in parallel: ids[k] is the id in its current form and orig[k] the element it
// came from.
void list_curves(const char *what, const char *stage, const int32_t *ids, const int32_t *orig, int count)
{
    if (!debug21())
        return;
    progress_debug("<FEAT> : sweep data : No. of curves in %s (%s) = %d \n", what, stage, count);
    for (int k = 0; k < count; ++k)
        progress_debug("<FEAT> : sweep data : %s curve %d gco id = %d jele = %d\n", what, k + 1, ids[k], orig[k]);
}

// One chain of element ids expanded and read into the store; the GCO ids
// in *ids, *count of them. 0 or -1.
int read_sweep_chain(int model, const char *what, int32_t **ids, int *count, cat_id_map *ids_map, gco_block *store,
                     int *status)
{
    // The extra slot keeps the request above zero bytes when the chain is empty.
    int32_t *orig = static_cast<int32_t *>(malloc(size_t(*count + 1) * sizeof(int32_t)));
    if (!orig)
        return -1;
    // Both arrays start out with the same element ids. Reading then turns ids into GCO ids, while
    // orig keeps the element behind each curve.
    memcpy(orig, *ids, size_t(*count) * sizeof(int32_t));
    // A chain is handled as a single contour, hence one count. The expansion may change it, so
    // from here on counts[0] holds the length and *count is updated only on success.
    int counts[1] = {*count};
    if (expand_contour_composites(model, 1, counts, ids, &orig, status) != 0) {
        // Only orig is released here. The ids array stays with the caller, whose cleanup frees it.
        free(orig);
        return -1;
    }
    list_curves(what, "after CCV expansion", *ids, orig, counts[0]);
    const int st = read_contour_curves_catia(model, 1, counts, ids, &orig, ids_map, store, status);
    free(orig);
    if (st != 0)
        return -1;
    *count = counts[0];
    return 0;
}

void list_read_curves(const char *what, const gco_block *store, const int32_t *ids, int count)
{
    std::vector<int32_t> he(size_t(count > 0 ? count : 1), 0);
    // This lookup runs with debugging off as well, so the ids must be valid entries of the store
    // in either case.
    for (int k = 0; k < count; ++k)
        he[size_t(k)] = store->gco_data[ids[k]].he_id;
    list_curves(what, "after CCV dr_cat_contr", ids, he.data(), count);
}

}  // namespace

int read_sweep_data_catia(int primitive, sweep_data *out)
{
    *out = sweep_data{};
    // The mere presence of the variable switches the mode; its value is not looked at.
    const bool end_face = getenv("QX_USE_END_FACE_FOR_SWEEP") != nullptr;
    contour_sub14 v;
    const int st = open_contour_sub14(primitive, &v);
    if (st != 0)
        return st;
    out->ref_plane = pointer_element(v.owner, 1);
    out->axis = pointer_element(v.owner, 2);
    out->plane_flag = v.half(32);
    const int skip = v.half(34);
    const int spines = v.half(38);
    out->spine_closed = v.half(48);
    const int profiles = v.half(50);
    // One test covers the half-word reads above, and it comes before any of the counts is used.
    if (!v.ok)
        return CSG_PRIM_CUT_SHORT;
    // The status is 0 even when the face gives no curve; profile_list is then still 0.
    if (end_face) {
        end_face_profile(primitive, &out->profile_list);
        return 0;
    }
    // Pointers 1 and 2 are the plane and the axis, then come the skipped ones, the spine and the
    // profile. With skip 1, spines 2 and profiles 3 the total is 8: the spine takes pointers 4 and
    // 5, the profile 6 to 8.
    const int total = skip + spines + profiles + 2;
    // Counts that are negative or exceed the pointers present return 0 with both lists unmade, so
    // a 0 status does not promise a profile.
    if (skip < 0 || spines < 0 || profiles < 0 || get_cat_index_nptr(v.owner) < total)
        return 0;
    // A pointer that names no element still adds an item, 0, so the list keeps the length the
    // record gives.
    for (int k = 0; k < spines; ++k)
        add_item(&out->spine_list, pointer_element(v.owner, skip + 3 + k));
    for (int k = 0; k < profiles; ++k)
        add_item(&out->profile_list, pointer_element(v.owner, skip + spines + 3 + k));
    return 0;
}

int place_sweep_curves(gco_data *entries, const int32_t *ids, int count, const double placement[9],
                       const double traspa[12], const double trasfc[12], double plane[12])
{
    // Curves are changed in place, so each id should occur once: a repeated one would be
    // transformed twice. A failure stops at once and leaves the curves before it transformed.
    for (int k = 0; k < count; ++k)
        if (transform_entity(&entries[ids[k]], traspa) != 0)
            return -1;
    for (int k = 0; k < count; ++k)
        if (transform_entity(&entries[ids[k]], trasfc) != 0)
            return -1;
    // The plane is computed last, so a failure among the curves leaves the caller's plane array
    // untouched.
    double p[12];
    if (make_placement_plane(placement, p) != 0 || transform_placement_plane(trasfc, p, plane) != 0)
        return -1;
    return 0;
}

void read_sweep_catia(int model, int solid, int primitive, const double trasfc[12], const double traspa[12],
                      cat_id_map *ids_map, gco_block *store, int *status)
{
    const int layer = csg_solid_layer(model, solid);
    // Without a profile definition the profile is one closed contour on
    // the XY plane.
    int count = 0, closed = 1, ncont = 1;
    // The values run by coordinate, each triple holding origin, first axis and second axis. The x
    // triple 0, 1, 0 and the y triple 0, 0, 1 give the origin at zero and the axes (1, 0, 0) and
    // (0, 1, 0).
    double placement[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    if (contour_profile_of(model, solid, primitive, &count, placement, &closed, &ncont) != 0) {
        progress_error("ERROR  : reading sweep contour data - solid %d\n", solid);
        // The failed call may have written some of its outputs, so the defaults are set again. A
        // count of 0 later means the whole profile list.
        count = 0, closed = 1, ncont = 1;
        const double xy[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
        memcpy(placement, xy, sizeof xy);
    } else {
        if (debug21())
            progress_debug("<FEAT> : sweep contour data : nbct = %d iclos = %d nbdom = %d\n", count, closed, ncont);
        if (ncont < 1) {
            progress_warning("<WARNING> : nbdom = %d - changed to 1\n", ncont);
            ncont = 1;
        }
    }
    sweep_data d;
    int st = read_sweep_data_catia(primitive, &d);
    if (st != 0) {
        progress_error("ERROR  : reading sweep data - solid %d\n", solid);
        *status = st;
        // A plain return is enough here: no buffer exists yet, and the sub-record reader makes its
        // lists only on paths that return 0.
        return;
    }
    if (debug21()) {
        progress_debug("<FEAT> : sweep data : jprof = %d jspin = %d iplan = %d\n", d.profile_list, d.spine_list,
                       d.plane_flag);
        progress_debug("<FEAT> : sweep data : iclos = %d jref = %d jaxis = %d\n", d.spine_closed, d.ref_plane, d.axis);
    }
    int size = SWEEP_DESC_SIZE, lmat = 0;
    double *buffer = static_cast<double *>(calloc(size_t(size), sizeof(double)));
    int32_t *profile = nullptr, *spine = nullptr;
    int plane_id = 0, axis_id = 0, nprofile = 0, nspine = 0;
    double contour_plane[12] = {0}, axis_values[12] = {0};
    // Can run at any stage, because arrays not yet made are null and list handles already used up
    // are 0. It also turns a code of 0 into -1, so a failure does not read as success.
    auto fail = [&](int code) {
        free(buffer);
        free(profile);
        free(spine);
        int ier2 = 0;
        if (d.profile_list > 0)
            cat_list_free(d.profile_list, &ier2);
        if (d.spine_list > 0)
            cat_list_free(d.spine_list, &ier2);
        *status = code != 0 ? code : -1;
    };
    if (!buffer)
        return fail(-1);

    // The reference plane.
    const guide_words plane_words = {"reference element", "reference plane", "reference", "reference plane"};
    if ((st = open_guide_element(model, d.ref_plane, plane_words, &buffer, &size, &lmat)) != 0)
        return fail(st);
    plane *pl = nullptr;
    // A plane that cannot be decoded does not end the sweep; plane_id stays 0 and the record is
    // made without it. Only an element that cannot be opened is fatal.
    if (dr_cat_plane(buffer, lmat, &pl) == 0 && pl) {
        const int id = append_cat_record(store, PLANE, layer, 'y', 'g', pl, d.ref_plane);
        if (id < 0) {
            // The store did not take the record, so it is still owned here.
            free_plane(&pl);
        } else {
            plane_id = id;
            set_map(ids_map, d.ref_plane, id);
            place_entry(&store->gco_data[id], id, "plane", traspa, trasfc);
        }
    }

    // The axis system.
    const guide_words axis_words = {"sweep axis", "sweep axis", "axis", "axis"};
    if ((st = open_guide_element(model, d.axis, axis_words, &buffer, &size, &lmat)) != 0)
        return fail(st);
    // The axis is read straight into a reserved slot. The entry count is raised only after a good
    // read, so a failed one leaves the slot outside the store's range.
    const int id = reserve_cat_entry(store);
    if (id >= 0) {
        // The address is taken after the reservation, which may move the entry array.
        gco_data *e = &store->gco_data[id];
        *e = gco_data{GCO_ID_FREE, 0, nullptr, nullptr, nullptr, nullptr};
        const int r = dr_cat_axis(model, d.axis, buffer, lmat, layer, 'g', e);
        if (r != 0 || !e->header) {
            e->he_id = GCO_ID_FREE;
            progress_error("ERROR  : %d reading axis %d for sweep feature\n", r, d.axis);
        } else {
            e->he_id = d.axis;
            e->tg_id = 0;
            store->num_ents = id + 1;
            axis_id = id;
            set_map(ids_map, d.axis, id);
            if (debug21())
                progress_debug("<FEAT> : axis espace created = %d \n", id);
            place_entry(e, id, "axis", traspa, trasfc);
        }
    }
    // These values feed the debug lines below and nothing else; a shorter description leaves them
    // zero.
    if (lmat >= 12)
        cat_desc_doubles(buffer, 0, 12, axis_values);

    // The profile.
    if ((st = take_list(d.profile_list, "contour", &profile, &nprofile)) != 0)
        return fail(st);
    // take_list has freed the list, so the handle is cleared to keep the cleanup from freeing it
    // again.
    d.profile_list = 0;
    if (count == 0)
        count = nprofile;
    // The count may select the front of the list: with 5 curves, 3 takes the first three, 0 has
    // become 5, and 6 is refused. An empty list is refused too.
    if (count < 1 || count > nprofile) {
        progress_error("ERROR  : reading sweep data - solid %d\n", solid);
        return fail(CSG_PRIM_BAD_COUNTS);
    }
    if (debug21())
        progress_debug("<FEAT> : sweep data : No. of curves in contour = %d \n", count);
    if (read_sweep_chain(model, "contour", &profile, &count, ids_map, store, status) != 0)
        return fail(*status);
    if (debug21()) {
        const double *w = axis_values;
        progress_debug("<FEAT> : sweep data : Contour plane org %g %g %g\n", w[9], w[10], w[11]);
        progress_debug("<FEAT> :                           uvec %g %g %g\n", w[0], w[1], w[2]);
        progress_debug("<FEAT> :                           Rvvec%g %g %g\n", w[3], w[4], w[5]);
    }
    list_read_curves("contour", store, profile, count);
    // The entry array is fetched from the store anew, since reading the curves may have moved it.
    place_sweep_curves(store->gco_data, profile, count, placement, traspa, trasfc, contour_plane);

    // The spine.
    if ((st = take_list(d.spine_list, "spine", &spine, &nspine)) != 0)
        return fail(st);
    d.spine_list = 0;
    if (debug21())
        progress_debug("<FEAT> : sweep data : No. of curves in spine = %d \n", nspine);
    if (read_sweep_chain(model, "spine", &spine, &nspine, ids_map, store, status) != 0)
        return fail(*status);
    list_read_curves("spine", store, spine, nspine);
    // Receives a result that is not used further: the call is made to place the spine curves, and
    // the record takes the contour plane.
    double spine_plane[12];
    place_sweep_curves(store->gco_data, spine, nspine, placement, traspa, trasfc, spine_plane);

    // The records.
    int counts[1] = {count};
    // The count is the one after composite expansion, matching the GCO ids now in profile.
    cont_def *contour = build_cont_def(1, counts, profile, closed, contour_plane);
    // Each step runs only if the one before gave a result, so the single test of r below covers
    // all three.
    feature_info *info = contour ? create_feature_info(0) : nullptr;
    pswgd *r = info ? create_pswgd(PSOL_FULL, info, contour, 0.0, "0.0", 0.0, "0.0", 0.0, "0.0", nspine, spine,
                                   plane_id, axis_id)
                    : nullptr;
    free_feature_info(&info);
    free_cont_def(&contour);
    // A failure here does not take back the plane, axis and curve entries already added to the
    // store.
    if (!r || file_csg_primsol(store, PSOL_SWEEP, r, layer, solid) != 0)
        return fail(-1);
    free(buffer);
    free(profile);
    free(spine);
    *status = 0;
}
