// Kernel bodies read into store solids, open solids, curves and points.
#include "parasolid/read/ps_body_reader.h"

#include "brep/check/pole_splits.h"
#include "brep/split/topology_edits.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/pcurve_cache.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/records/surface_caches.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/read/ps_face_reader.h"
#include "parasolid/read/ps_face_definition.h"
#include "parasolid/read/ps_surface_check.h"
#include "parasolid/read/ps_read_store.h"
#include "parasolid/read/ps_read_validation.h"
#include "parasolid/read/ps_shell_reader.h"
#include "parasolid/read/ps_torus_band.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_face_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_regions.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The two codes number the attributes put on a solid entry. SOLID_MASK and FACE_MASK are indices
// into the option entity_mask, not bit values, and NX_SOURCE is compared with the store's
// source_system.
const int MPROPS_CODE = 80001;
const int DENSITY_CODE = 80002;
const int SOLID_MASK = 8;
const int FACE_MASK = 7;
const int NX_SOURCE = 5;

// Tag 0 stands for no list and is skipped, so callers can drop the results of a failed call
// without testing them. A failed deletion is ignored.
void drop(int list)
{
    int ignored = 0;
    if (list != 0)
        DELENT(&list, &ignored);
}

// Copies an array allocated by the kernel and frees it at once, so the callers' early returns have
// nothing to release. A null array gives an empty vector whatever n says.
std::vector<int> taken(int n, int *array)
{
    std::vector<int> v(array, array + (array != nullptr ? n : 0));
    PK_MEMORY_free(array);
    return v;
}

bool mask_on(int which)
{
    return translator_options.entity_mask[which] != 0;
}

// The body's label: the first integer of its "QUILLON_LABEL", else 0.
int body_label(int body)
{
    // The kernel takes the name with an explicit length, so this number must match the characters
    // of the string passed below.
    int length = 13, definition = 0, ifail = 0;
    ENDFNM(&length, "QUILLON_LABEL", &definition, &ifail);
    if (ifail != 0)
        return progress_error("Error %d reading attribute type for QUILLON_LABEL\n", ifail), 0;
    // No such attribute type in the session, which is normal for bodies that were not labelled; it
    // gives 0 without an error, as does a body lacking the attribute.
    if (definition == 0)
        return 0;
    int attribute = 0;
    IDATEN(&body, &definition, &attribute, &ifail);
    if (ifail != 0)
        return progress_error("Error %d reading QUILLON_LABEL attribute for body %d\n", ifail, body), 0;
    if (attribute == 0)
        return 0;
    int ints = 0, strings = 0, reals = 0;
    OUTATT(&attribute, &ints, &strings, &reals, &ifail);
    // The string and real lists are not needed and go before the status is tested, so the error
    // return does not leave them behind. The integer list stays until its first value has been
    // read.
    drop(strings);
    drop(reals);
    if (ifail != 0)
        return progress_error("Error %d outputting QUILLON_LABEL attribute for body %d\n", ifail, body), 0;
    int label = 0, start = 1, one = 1;
    GTINLI(&ints, &start, &one, &label, &ifail);
    drop(ints);
    if (ifail != 0)
        return progress_error("Error %d extracting QUILLON_LABEL attribute for body %d\n", ifail, body), 0;
    return label;
}

// The faces, vertices and curves of a solid entry marked as its own.
void mark_solid(gco_block *store, int solid_id)
{
    gco_data *e = store->gco_data;
    const brep *b = static_cast<const brep *>(e[solid_id].entity);
    int total = 0;
    // faceid is one flat list, shell after shell, so its length is the sum of the shell counts.
    for (int s = 0; s < b->nshells; s++)
        total += b->nfaces[s];
    for (int i = 0; i < total; i++) {
        int fid = b->faceid[i];
        // Entries that are out of range, empty or no longer faces are passed over.
        if (fid < 0 || fid >= store->num_ents || e[fid].header == nullptr || e[fid].header->entity_type != FACE)
            continue;
        face *f = static_cast<face *>(e[fid].entity);
        f->solid = solid_id;
        int at = 0;
        // The position runs on across the loops, because edgeptr holds the edges of all loops one
        // after another: with loops of 4 and 2 edges the second loop starts at position 4.
        for (int d = 0; d < f->ndom; d++)
            for (int k = 0; k < f->nedges[d]; k++, at++) {
                int x = f->edgeptr[at];
                // The sign tells what the reference is: a positive value is the entry of an edge,
                // a negative one the negated entry of a vertex, and 0 is nothing.
                if (x > 0) {
                    edge *g = static_cast<edge *>(e[x].entity);
                    for (int v : g->vertid)
                        if (v >= 0)
                            static_cast<vertex *>(e[v].entity)->solid = solid_id;
                    if (g->curvid >= 0)
                        e[g->curvid].header->usage = 'g';
                } else if (x < 0 && translator_options.prep_solid == 0) {
                    static_cast<vertex *>(e[-x].entity)->solid = solid_id;
                } else if (x < 0) {
                    // When solids are being prepared the vertex reference is cleared from the loop
                    // instead of the vertex being marked, so this function also edits the face.
                    f->edgeptr[at] = 0;
                }
            }
        if (f->surfid >= 0)
            e[f->surfid].header->usage = 'g';
    }
}

bool pole_surface(int type)
{
    return type == KI_surface_cone || type == KI_surface_sphere;
}

// The per-face edge processing of the faces of a solid; a face that fails
// leaves the solid, which opens. `only_multi_loop` limits it to faces of
// more than one loop. With `pole_splits` the cone and sphere faces taken
// have their edges split at the surface poles first, all before any face
// is defined (a split changes the loops of both faces of the edge), the
// splits stopping at the first failure. A torus face that passes gets the
// band re-trim. True when a face was removed.
bool process_solid_faces(gco_block *store, int solid_id, const std::vector<int> &types, bool only_multi_loop,
                         bool pole_splits)
{
    // A copy of the face list, because removing a failed face below changes the solid's own list.
    // The copy keeps position i in step with types[i].
    std::vector<int> faces;
    {
        const brep *b = static_cast<const brep *>(store->gco_data[solid_id].entity);
        int total = 0;
        for (int s = 0; s < b->nshells; s++)
            total += b->nfaces[s];
        faces.assign(b->faceid, b->faceid + total);
    }
    // Looks the face up through the store on each call instead of holding a pointer, as splitting
    // and defining faces work on the same store in between.
    auto taken = [&](size_t i) {
        const face *f = static_cast<const face *>(store->gco_data[faces[i]].entity);
        return !(only_multi_loop && f->ndom <= 1);
    };
    auto type_of = [&](size_t i) { return i < types.size() ? types[i] : 0; };
    if (pole_splits)
        for (size_t i = 0; i < faces.size(); i++)
            if (taken(i) && pole_surface(type_of(i)) && split_edges_at_surface_poles(store, faces[i]) != 0)
                break;
    bool removed = false;
    for (size_t i = 0; i < faces.size(); i++) {
        if (!taken(i))
            continue;
        int type = type_of(i);
        if (translator_options.read_diags)
            progress_read_ents("Process edges for face %d id %d\n", faces[i],
                               ps_identifier_of(store->gco_data[faces[i]].he_id));
        // A face is done when its definition succeeds and, for a torus, the band re-trim succeeds
        // too. Everything else falls through to the removal.
        if (define_face_ps(store, faces[i], type) == 0 &&
            (type != KI_surface_torus || retrim_torus_band_psurface(store, faces[i], type) == 0))
            continue;
        if (delete_face_from_solid(store->gco_data, store->num_ents, faces[i]) == 0)
            progress_error("INFO : removing failed face (%d) from brep %d\n", faces[i], solid_id);
        else
            progress_error("Error - removing failed face (%d) from brep %d\n", faces[i], solid_id);
        removed = true;
        // The solid is opened even if the removal itself reported an error: the entry type and the
        // complet flag change together, matching the 1 that create_bsolid is given for an open
        // solid.
        store->gco_data[solid_id].header->entity_type = OPENSOL;
        static_cast<brep *>(store->gco_data[solid_id].entity)->complet = 1;
    }
    return removed;
}

}  // namespace

double ps_mass_prop_accuracy(void)
{
    const char *text = std::getenv("QX_UG_MASS_PROP_ACC");
    double accuracy = 0.99;
    if (text != nullptr) {
        char *end = nullptr;
        // strtod sets errno on overflow but does not clear it on success, so an old value would
        // make a good number look bad.
        errno = 0;
        double value = std::strtod(text, &end);
        // Accepts the text only if something was converted, nothing follows it and it did not
        // overflow: "0.5" passes, while an empty text or "0.5x" gives the warning. A number
        // outside 0 to 1, such as 2, keeps 0.99 without a warning.
        bool number = end != text && *end == '\0' && errno == 0;
        if (!number)
            progress_warning("Warning - QX_UG_MASS_PROP_ACC \"%s\" is not a number - 0.99 used\n", text);
        else if (value >= 0 && value <= 1)
            accuracy = value;
    }
    progress_info("INFO : Using Accuracy of %f for Mass Props calculation\n", accuracy);
    return accuracy;
}

// Reads the faces of a shell one by one, without making a solid of them. It is also the fallback
// of solid_region when a solid cannot be read. An empty shell gives -2, a failed face query -1.
int RD_shell_faces(int shell_tag, gco_block *store)
{
    int id = ps_identifier_of(shell_tag);
    ps_read_trace("   RD_shell_faces id %d\n", id);
    std::vector<int> faces;
    int ifail = ps_connected_tags(shell_tag, KI_class_face, &faces);
    if (ifail != 0)
        return progress_error("Error %d in identifying face list for shell id %d\n", ifail, id), -1;
    if (faces.empty())
        return progress_info("Shell has no faces \n"), -2;
    int result = 0;
    for (size_t i = 0; i < faces.size(); i++) {
        int face = faces[i], surface = 0, sense = 0;
        IDSOFF(&face, &surface, &sense, &ifail);
        // A face without a surface is not counted as a failure: it is traced and skipped, and
        // read_status stays as it was.
        if (ifail == KI_missing_geom) {
            ps_read_trace("      rd_face id %d (tag %d)\n", ps_identifier_of(face), face);
            ps_read_trace("      face id %d (tag %d) has no geometry - rubber face\n \n", ps_identifier_of(face), face);
            continue;
        }
        // A face that cannot be read sets read_status, and the loop goes on so that the remaining
        // faces are still stored.
        if (rd_single_face_ps(face, store) != 0) {
            translator_options.read_status = 1;
            if (i + 1 == faces.size() && ifail != 0)
                result = ifail;
        }
    }
    return result;
}

int RD_wire_shell(int body_tag, int shell_tag, gco_block *store)
{
    std::vector<int> faces;
    int ifail = ps_connected_tags(shell_tag, KI_class_face, &faces);
    if (ifail != 0)
        return progress_error("Error %d in identifying face list for shell %d\n", ifail, shell_tag), -1;
    // A shell with no face is accepted as well as one with a single face; more than one is refused
    // without a message.
    if (faces.size() > 1)
        return -1;
    // The wire's one face holds its edges in its loops; the shell's edges
    // are the same edges.
    return rd_wire_shell_edges(body_tag, shell_tag, store);
}

int RD_minimal_shell(int body_tag, int shell_tag, gco_block *store)
{
    ps_read_trace("   RD_minimal_shell id %d\n", ps_identifier_of(shell_tag));
    std::vector<int> vertices, points;
    int ifail = ps_connected_tags(shell_tag, KI_class_vertex, &vertices);
    if (ifail != 0)
        return progress_error("Error %d in identifying vertex list for shell %d\n", ifail, shell_tag), -1;
    // A minimal body is a single point in space, so its shell must hold exactly one vertex.
    if (vertices.size() != 1)
        return progress_error("Error - %d vertices found for minimal body\n", static_cast<int>(vertices.size())), -1;
    int point = 0;
    IDPOFV(&vertices[0], &point, &ifail);
    if (ifail != 0)
        return progress_error("Error %d in identifying point list for vertex %d\n", ifail, vertices[0]), -1;
    if (point == 0)
        return progress_error("Error - %d points found for minimal body vertex\n", 0), -1;
    // Room for the point's entry has to be reserved before rd_point writes it.
    if (reserve_ps_read_entries(store, 1) != 0)
        return -1;
    int r = rd_point(point, store);
    if (r == 0) {
        // The colour is asked of the vertex, not of the point, and put on the last entry of the
        // store, which is the point just written. A negative value means there is no colour to
        // add.
        int colour = get_ps_colour(vertices[0]);
        if (colour >= 0)
            add_colour_attribute_k_u(store->gco_data, store->num_ents - 1, 100, colour, 'u');
        progress_read_ents("INFO : PS body tag %d Stored as GCO object %d type point\n", body_tag, store->num_ents - 1);
    }
    return r;
}

// Reports the kernel's own check of the body. It returns nothing: a fault sets read_status and is
// logged, but RD_body goes on to read the body all the same.
void check_read_body(int body_tag)
{
    int none = 0, tokens = 0, entities = 0, positions = 0, n = 0, ifail = 0;
    CHCKEN(&body_tag, &none, nullptr, &tokens, &entities, &positions, &n, &ifail);
    if (ifail != 0) {
        progress_error("Error %d in attempt to check validity of the body\n", ifail);
        translator_options.read_status = 1;
        return;
    }
    if (n == 0) {
        progress_info("Body check : body to be read is valid\n");
        return;
    }
    translator_options.read_status = 1;
    progress_error("Error - body to be read is invalid\n");
    progress_error("Error report follows ------------------------------\n");
    // The two lists run in parallel: entry i of codes is the fault and entry i of named the entity
    // it was found on.
    std::vector<int> codes(static_cast<size_t>(n)), named(static_cast<size_t>(n));
    // Positions in kernel lists count from 1.
    int start = 1;
    GTINLI(&tokens, &start, &n, codes.data(), &ifail);
    GTTGLI(&entities, &start, &n, named.data(), &ifail);
    for (int i = 0; i < n; i++) {
        // A tag of 0 names no entity, so no identifier is asked for; the messages below leave the
        // id out when it is 0.
        int tag = named[static_cast<size_t>(i)], id = tag != 0 ? ps_identifier_of(tag) : 0;
        switch (codes[static_cast<size_t>(i)]) {
        case 13801:
            progress_error("Body is inside out\n");
            break;
        case 13818:
            progress_error("Vertex not on curve");
            progress_continue(id ? "for edge tag %d id %d\n" : "for edge tag %d\n", tag, id);
            break;
        case 13822:
            progress_error("Vertex not on surface");
            progress_continue(id ? "for face tag %d id %d\n" : "for face tag %d\n", tag, id);
            break;
        case 13823:
            progress_error("Edge not on surface");
            progress_continue(id ? "for face tag %d id %d\n" : "for face tag %d\n", tag, id);
            break;
        default:
            progress_error("CHCKEN error %d", codes[static_cast<size_t>(i)]);
            if (tag == 0)
                progress_continue(" \n");
            else
                progress_continue(id ? " tag %d id %d\n" : " tag %d\n", tag, id);
        }
    }
    progress_error("Error report ends ---------------------------------\n");
    // positions is a list of lists. Its inner tags must be fetched before the outer list is
    // dropped, or they could no longer be reached for deletion; drop passes over the zero ones.
    std::vector<int> point_lists(static_cast<size_t>(n));
    GTTGLI(&positions, &start, &n, point_lists.data(), &ifail);
    for (int l : point_lists)
        drop(l);
    drop(tokens);
    drop(entities);
    drop(positions);
}

// Writes one store solid from a group of shells: it counts the faces, reads them shell by shell,
// makes the solid entry, then defines the faces' edges and marks what belongs to the solid.
// Returns 0, -1 on failure, or -2 when the shells have no faces. A solid that had to be opened
// still returns 0, with read_status set.
int rd_shells_to_solid(int body_tag, int nshells, const int *shells, int body_type, gco_block *store, double area,
                       double volume, const double centre[3])
{
    const translator_option_state &o = translator_options;
    // Taken before anything is written, so that the validation below knows where this solid's
    // entries begin.
    const int first_entry = store->num_ents;
    int total = 0;
    // This first pass only counts. The counts size the arrays that RD_shell fills and later show
    // whether a shell lost faces.
    std::vector<int> counts(static_cast<size_t>(nshells));
    for (int s = 0; s < nshells; s++) {
        std::vector<int> faces;
        int ifail = ps_connected_tags(shells[s], KI_class_face, &faces);
        if (ifail != 0)
            return progress_error("Error %d in identifying face list for shell %d\n", ifail, shells[s]), -1;
        counts[static_cast<size_t>(s)] = static_cast<int>(faces.size());
        total += static_cast<int>(faces.size());
    }
    // Left before anything is stored; solid_region does not treat -2 as a failure.
    if (total == 0)
        return progress_info(nshells == 1 ? "Shell has no faces \n" : "Body has no faces \n"), -2;
    std::vector<int> ids(static_cast<size_t>(total)), types(static_cast<size_t>(total));
    std::vector<int32_t> nfaces(static_cast<size_t>(nshells));
    // One index serves all shells of the group and is freed once the last of them has been read.
    ps_read_index *index = create_ps_read_index();
    if (index == nullptr)
        return -1;
    int stored = 0, type = body_type;
    for (int s = 0; s < nshells; s++) {
        int n = 0;
        // The outcome is judged by the number of faces delivered, not by a return value. With
        // shells of 6 and 2 faces where one face of the first is lost, nfaces becomes 5 and 2, the
        // ids stay packed without a gap, and the solid is stored as open.
        RD_shell(shells[s], store, index, &n, ids.data() + stored, types.data() + stored);
        if (n < counts[static_cast<size_t>(s)])
            type = KI_body_sheet;
        nfaces[static_cast<size_t>(s)] = n;
        stored += n;
    }
    free_ps_read_index(&index);
    // Cuts off the unused tail, so that ids and types hold just the faces that were read and still
    // match by position.
    ids.resize(static_cast<size_t>(stored));
    types.resize(static_cast<size_t>(stored));
    if (reserve_ps_read_entries(store, 1) != 0)
        return -1;
    bool closed = type == KI_body_solid;
    std::vector<int32_t> faceid(ids.begin(), ids.end());
    brep *b = create_bsolid(2400, closed ? 0 : 1, nshells, nfaces.data(), faceid.data());
    if (b == nullptr)
        return -1;
    int sid = add_ps_read_entry(store, closed ? BREPSOL : OPENSOL, b, 'n', body_tag);
    if (sid < 0)
        return -1;
    if (o.mprops == 11295) {
        // Turns kernel units back into store units, with the factor cubed for the volume, squared
        // for the area and plain for the centre. With a factor of 1000 a volume of 0.002 is stored
        // as 2000000.
        double s = o.scale_factor;
        double values[5] = {volume * s * s * s, area * s * s, centre[0] * s, centre[1] * s, centre[2] * s};
        add_double_arr_attribute_k_u(store->gco_data, sid, MPROPS_CODE, "MPROPS", 5, values, 'u');
    }
    double density = 0;
    if (o.density == 1 && read_ps_density(body_tag, &density) == 0)
        add_double_attribute_k_u(store->gco_data, sid, DENSITY_CODE, "DENSITY", density, 'u');
    // The faces name their solid before they are processed. mark_solid sets this again afterwards
    // for the faces still in the solid.
    for (int fid : ids)
        static_cast<face *>(store->gco_data[fid].entity)->solid = sid;
    bool lost = false;
    // With preparation on, poles are split in any case and all faces are processed if read_nurbs
    // is set, otherwise just those with several loops. With it off, just the faces with several
    // loops are processed, and poles are split if read_nurbs is not set. Validation is skipped
    // once a face has been lost, since the solid is then already open.
    if (o.prep_solid != 0) {
        lost = process_solid_faces(store, sid, types, !o.read_nurbs, true);
        if (!lost && validate_read_solid_faces(store, sid, first_entry) != 0)
            translator_options.read_status = 1;
    } else {
        lost = process_solid_faces(store, sid, types, true, !o.read_nurbs);
    }
    // Must follow the processing, which can split edges and take faces out of the solid; marking
    // earlier would miss the new edges.
    mark_solid(store, sid);
    // The message goes by the body's original type: a sheet body is expected to give an open
    // solid, whereas a solid body that ends up open is reported as an error.
    if (body_type == KI_body_sheet)
        progress_read_ents("INFO : PS body tag %d Stored as GCO object %d type open solid\n", body_tag, sid);
    else if (lost || type != KI_body_solid) {
        progress_read_ents("ERROR: PS Solid body tag %d Stored as GCO object %d type open solid\n", body_tag, sid);
        translator_options.read_status = 1;
    } else {
        progress_read_ents("INFO : PS body tag %d Stored as GCO object %d type brep solid\n", body_tag, sid);
    }
    return 0;
}

namespace {

// Erases the solid entries of the body written from `first` on (marked
// free), as a failed region's read gives way to its faces read alone.
void invalidate_breps(gco_block *store, int first, int body_tag)
{
    for (int id = first; id < store->num_ents; id++) {
        gco_data &e = store->gco_data[id];
        // The tag test limits this to entries that came from the same body.
        if (e.header == nullptr || e.he_id != body_tag)
            continue;
        // Faces, edges and geometry are left alone; just the solid entries give way.
        if (e.header->entity_type != BREPSOL && e.header->entity_type != OPENSOL)
            continue;
        // The entry keeps its header and record and is merely marked free, so later loops over the
        // store have to test he_id, as RD_body and regroup_liteprep_open_solids do.
        e.he_id = GCO_ID_FREE;
        progress_debug("INFO : invalidated gco brep %d (tag %d)\n", id, body_tag);
    }
}

// Reads the shells of one region into store solids, with mass properties if asked for. A sheet
// body gives one open solid per shell; in a solid body an external shell and the voids that follow
// it form one solid. If that fails while solids are being prepared, the shells' faces are read
// singly and the solid entries are freed.
int solid_region(int body_tag, int body_type, int region, int nth, const std::vector<int> &shells, gco_block *store,
                 int body_first)
{
    const translator_option_state &o = translator_options;
    double amount = 0, area = 0, centre[3] = {0, 0, 0};
    // A solid body is evaluated region by region. Other bodies are evaluated as a whole, so the
    // first region read is enough.
    if (o.mprops == 11295 && (body_type == KI_body_solid || nth == 0)) {
        double accuracy = ps_mass_prop_accuracy();
        PK_TOPOL_eval_mass_props_o_t options{};
        options.o_t_version = 7;
        options.mass = 14003;
        options.periphery = 14006;
        options.bound = 14007;
        int reserved[11] = {0, 0, 25083, 25083, 0, 26570, 27270, 0, 0, 26960, 0};
        std::memcpy(options.reserved, reserved, sizeof reserved);
        int topol = body_type == KI_body_solid ? region : body_tag;
        double mass = 0;
        int code = PK_TOPOL_eval_mass_props(1, &topol, accuracy, &options, &amount, &mass, centre, nullptr, &area);
        if (code != 0) {
            progress_error("ERROR %d evaluating mass properties for region %d.\n", code, region);
            // A failed evaluation does not stop the read; volume and area go on as 0.
            amount = area = 0;
        } else {
            progress_info("INFO : Body tag %d Region %d volume %.10f m**3 surface area %.8f m**2\n", body_tag, region,
                          body_type == KI_body_solid ? amount : 0.0, body_type == KI_body_solid ? area : amount);
            progress_info("INFO : Body tag %d Region %d centre of gravity(m) x = %.6f y = %.6f z = %.6f\n", body_tag,
                          region, centre[0], centre[1], centre[2]);
        }
        // For a sheet the kernel's amount is its area, so it is moved over and the volume becomes
        // 0: an amount of 0.5 turns into area 0.5, volume 0.
        if (body_type != KI_body_solid)
            area = amount, amount = 0;
    }
    if (body_type == KI_body_sheet) {
        progress_debug("INFO : Reading %d shell(s) for open region %d\n", static_cast<int>(shells.size()), region);
        int result = 0;
        for (int s : shells) {
            // Remembered per shell, so that a fallback for this shell leaves the solids of the
            // shells before it in place.
            int first = store->num_ents;
            int r = rd_shells_to_solid(body_tag, 1, &s, body_type, store, area, amount, centre);
            if (r == 0 || r == -2)
                continue;
            result = r;
            // Without preparation there is no fallback: the failure is kept as the result and the
            // next shell is read.
            if (o.prep_solid == 0)
                continue;
            progress_error("Error in reading shell %d region %d for body %d\n", s, region, body_tag);
            translator_options.read_status = 1;
            if (mask_on(FACE_MASK)) {
                progress_error("Reprocess body and read shell faces independently ...\n");
                // The solid entries are freed only after the single faces have been read
                // successfully; until then the partial solid remains the best result.
                if (RD_shell_faces(s, store) == 0) {
                    result = 0;
                    invalidate_breps(store, first, body_tag);
                }
            }
        }
        return result;
    }
    // A solid body: external shells start groups that take in the voids after them.
    std::vector<int> kept, signs;
    for (size_t i = 0; i < shells.size(); i++) {
        int sign = 0;
        int code = PK_SHELL_find_sign(shells[i], &sign);
        if (code != 0) {
            progress_error("ERROR %d finding sign for shell %d.\n", code, shells[i]);
            // When the sign cannot be found, a shell after the first is left out, while the first
            // one is taken as external so that the region still has a shell to start from.
            if (shells.size() > 1 && i > 0)
                continue;
            sign = KI_shell_external;
        }
        if (sign == KI_shell_external)
            progress_debug("External Shell %d in region %d \n", shells[i], region);
        else if (sign == KI_shell_void)
            progress_debug("Void Shell %d in region %d \n", shells[i], region);
        else {
            progress_error("Open Shell %d in region %d ignored \n", shells[i], region);
            continue;
        }
        // kept and signs grow together and are indexed together below; open shells are in neither.
        kept.push_back(shells[i]);
        signs.push_back(sign);
    }
    int outer = 0, inner = 0;
    for (int s : signs)
        (s == KI_shell_external ? outer : inner)++;
    // Several outer shells are reported but still read, each starting a solid of its own.
    if (outer > 1) {
        progress_error("ERROR : inconsistent shells in region %d for body %d\n", region, body_tag);
        progress_error("ERROR : %d Outer shells and %d Inner shells \n", outer, inner);
    }
    int result = 0;
    int before = store->num_ents;
    for (size_t i = 0; i < kept.size();) {
        // A lone shell starts a group even if it is a void; otherwise voids ahead of the first
        // external shell are passed over. Signs of external, void, void, external give two groups,
        // of three shells and of one.
        bool starts = signs[i] == KI_shell_external || kept.size() == 1;
        if (!starts) {
            i++;
            continue;
        }
        std::vector<int> group = {kept[i]};
        size_t j = i + 1;
        while (j < kept.size() && signs[j] == KI_shell_void)
            group.push_back(kept[j++]);
        progress_debug("INFO : Reading %d shell(s) for solid region %d\n", static_cast<int>(group.size()), region);
        // Each group is given the mass properties of the whole region, as they were evaluated once
        // above.
        int r = rd_shells_to_solid(body_tag, static_cast<int>(group.size()), group.data(), body_type, store, area,
                                   amount, centre);
        if (r != 0 && r != -2)
            result = r;
        i = j;
    }
    if (result != 0 && o.prep_solid != 0) {
        progress_error("Error in reading region %d for body %d\n", region, body_tag);
        translator_options.read_status = 1;
        if (mask_on(FACE_MASK)) {
            progress_error("Reprocess body and read shell faces independently ...\n");
            // Marks where the faces read singly begin, so that the regrouping below touches just
            // those entries.
            int start = store->num_ents;
            bool any = false;
            // Goes through all shells of the region, including those left out of kept. The call
            // stands before the || so that a success on one shell does not stop the next from
            // being read.
            for (int s : shells)
                any = RD_shell_faces(s, store) == 0 || any;
            if (any) {
                result = 0;
                // Reaches back to the first entry of the body, so solid entries from its earlier
                // regions are freed as well.
                invalidate_breps(store, body_first, body_tag);
                if (o.prep_solid == 2)
                    regroup_liteprep_open_solids(store->gco_data, start, store->num_ents);
            }
        }
    }
    (void)before;
    return result;
}

}  // namespace

namespace {

// The sampling caches that the read built on the body's new curves and
// surfaces are released once the body is read: the writers build again
// what they need, one body at a time, instead of the whole part's caches
// staying for the run.
void drop_evaluation_caches(gco_block *store, int first)
{
    for (int id = first; id < store->num_ents; id++) {
        gco_data &e = store->gco_data[id];
        if (!e.header || !e.entity)
            continue;
        // Just the caches hanging on the records are released; the curves and surfaces themselves
        // stay in the store.
        if (e.header->entity_type == PCURVE)
            free_pcurve_cache(&static_cast<pcurve *>(e.entity)->cache);
        else if (e.header->entity_type == PSURFACE)
            free_psurface_cache(&static_cast<psurface *>(e.entity)->cache);
    }
}

}  // namespace

bool rd_body_merges(const gco_block *store)
{
    // A body of an NX part is merged only when dittos are exploded: kept
    // dittos leave the part's bodies, and the faces its annotations name,
    // as they are (offditto 0 asks for the explosion).
    const translator_option_state &o = translator_options;
    // A store that did not come from NX is merged whatever offditto says. For an NX store offditto
    // 1 prevents the merge and 0 allows it. In both cases mergen must be 1 and draft_mode
    // negative.
    return o.draft_mode < 0 && o.mergen == 1 && (o.offditto == 0 || store->source_system != NX_SOURCE);
}

// Reads one body: label, optional check and merge, type, then region by region through the reader
// that suits the type, and finally the surface check and the release of caches. merge_status stays
// 1 when no merge was tried and otherwise holds the MERGEN code. Failures set read_status, even
// where the read goes on.
int RD_body(int body_tag, gco_block *store, int *merge_status)
{
    translator_option_state &o = translator_options;
    // Everything from this entry on belongs to this body; the fallback, the surface check and the
    // cache release all rely on it, so it must be taken before the first write.
    int first_new = store->num_ents;
    int label = body_label(body_tag);
    // Done before the merge, so the report describes the body as it was received.
    if (o.checksol == 1)
        check_read_body(body_tag);
    *merge_status = 1;
    if (rd_body_merges(store)) {
        int ifail = 0;
        MERGEN(&body_tag, &ifail);
        *merge_status = ifail;
        // None of the outcomes stops the read; a body that could not be merged is read as it
        // stands.
        if (ifail == 0)
            ps_read_trace("Entities merged via MERGEN on tag %d\n", body_tag);
        else if (ifail == KI_nothing_merged)
            ps_read_trace("No entities merged via MERGEN on tag %d\n", body_tag);
        else
            progress_error("Error %d in MERGEN call for BODY tag %d\n", ifail, body_tag);
    }
    int ident = 0, ifail = 0;
    OUIDEN(&body_tag, &ident, &ifail);
    // These lines are left without a line end, because the body type is added to them below. The
    // four forms cover whether an identifier and a label are available.
    if (ifail == 0 && label != 0)
        progress_read_ents("INFO : Parasolid body id %d (tag %d) QUILLON_LABEL = %d ", ident, body_tag, label);
    else if (ifail == 0)
        progress_read_ents("INFO : Parasolid body id %d (tag %d) ", ident, body_tag);
    else if (label != 0)
        progress_read_ents("INFO : Parasolid body tag %d QUILLON_LABEL = %d ", body_tag, label);
    else
        progress_read_ents("INFO : Parasolid body tag %d ", body_tag);
    int type = 0;
    ENBYTY(&body_tag, &type, &ifail);
    if (ifail != 0) {
        progress_error("Error %d in determination of body %d type\n", ifail, body_tag);
        o.read_status = 1;
        return -1;
    }
    switch (type) {
    case KI_body_solid:
        progress_continue("type SOLID body\n");
        break;
    case KI_body_sheet:
        progress_continue("type SHEET body\n");
        break;
    case KI_body_wire:
        progress_continue("type WIRE body\n");
        break;
    case KI_body_minimum:
        progress_continue("type MINIMUM body\n");
        break;
    default:
        break;
    }
    int n = 0, *array = nullptr;
    int code = PK_BODY_ask_regions(body_tag, &n, &array);
    if (code != 0) {
        progress_error("ERROR %d retrieving regions for body %d\n", code, body_tag);
        o.read_status = 1;
        return -1;
    }
    std::vector<int> regions = taken(n, array);
    int result = 0, nth = 0;
    for (int region : regions) {
        int solid = 0;
        code = PK_REGION_is_solid(region, &solid);
        if (code != 0) {
            progress_error("ERROR %d getting sense for region %d.\n", code, region);
            o.read_status = 1;
            return -1;
        }
        // In a solid body the regions that are not solid are the empty space around and inside it.
        // They are skipped before nth is raised, so nth counts just the regions that were read.
        if (!solid && type == KI_body_solid) {
            progress_debug("INFO : Body %d Region %d with negative sense ignored\n", body_tag, region);
            continue;
        }
        code = PK_REGION_ask_shells(region, &n, &array);
        if (code != 0) {
            progress_error("ERROR %d asking shells for region %d.\n", code, region);
            o.read_status = 1;
            return -1;
        }
        std::vector<int> shells = taken(n, array);
        if (type == KI_body_solid || type == KI_body_sheet) {
            // The solid mask takes precedence; the face mask alone reads loose faces. With both
            // off nothing is read and the result stays 0.
            if (mask_on(SOLID_MASK)) {
                result = solid_region(body_tag, type, region, nth, shells, store, first_new);
            } else if (mask_on(FACE_MASK)) {
                // One shell with readable faces is enough for success, and the call comes first in
                // the expression so that every shell is tried.
                bool any = false;
                for (int s : shells)
                    any = RD_shell_faces(s, store) == 0 || any;
                result = any ? 0 : -1;
            }
        } else if (type == KI_body_wire && shells.size() == 1) {
            result = RD_wire_shell(body_tag, shells[0], store);
        } else if (type == KI_body_minimum && shells.size() == 1) {
            result = RD_minimal_shell(body_tag, shells[0], store);
        }
        nth++;
    }
    if (result != 0)
        o.read_status = 1;
    if (o.surf_check == 1)
        for (int id = first_new; id < store->num_ents; id++) {
            gco_data &e = store->gco_data[id];
            // Entries marked free are passed over here, such as those given up by a regrouping.
            if (e.header != nullptr && e.he_id != GCO_ID_FREE && e.header->entity_type == FACE)
                surf_check_face_ps(store->gco_data, id);
        }
    // Comes after the surface check, so that whatever the check caches on the new records is
    // released too.
    drop_evaluation_caches(store, first_new);
    return result;
}

// Gathers the small open solids in the range first to end, end not included, into the first of
// them. That one takes over the faces of the others, whose entries are then marked free. Solids
// with more than two faces in their first shell stay as they are.
void regroup_liteprep_open_solids(gco_data *entries, int first, int end)
{
    if (first >= end)
        return;
    progress_error("LITEPREP - Regroup OPEN solids with 1 or 2 faces - range %d-%d\n", first, end);
    int kept = -1;
    std::vector<int32_t> collected;
    for (int id = first; id < end; id++) {
        gco_data &e = entries[id];
        if (e.header == nullptr || e.he_id == GCO_ID_FREE)
            continue;
        if (e.header->entity_type != BREPSOL && e.header->entity_type != OPENSOL)
            continue;
        brep *b = static_cast<brep *>(e.entity);
        if (b->nshells < 1)
            continue;
        int n = b->nfaces[0];
        if (n < 1 || n > 2) {
            progress_error("LITEPREP - OPEN solids %d multiple faces - ignored\n", id);
            continue;
        }
        for (int k = 0; k < n; k++)
            collected.push_back(b->faceid[k]);
        // The first solid that qualifies becomes the collector. Its faces already name it, so they
        // need no change.
        if (kept < 0) {
            kept = id;
            continue;
        }
        // The faces of an erased solid name the kept one.
        for (int k = 0; k < n; k++)
            static_cast<face *>(entries[b->faceid[k]].entity)->solid = kept;
        // Marked free only after its faces have been collected and renamed; its record is not
        // released here.
        e.he_id = GCO_ID_FREE;
    }
    if (kept < 0)
        return;
    progress_error("LITEPREP - OPEN solids %d face count %d\n", kept, static_cast<int>(collected.size()));
    brep *b = static_cast<brep *>(entries[kept].entity);
    // The collector may have further shells. Their faces must stay behind the enlarged first
    // shell, because faceid is read shell by shell: shells of 2 and 3 faces plus one collected
    // face become shells of 3 and 3.
    int rest = 0;
    for (int s = 1; s < b->nshells; s++)
        rest += b->nfaces[s];
    std::vector<int32_t> ids = collected;
    // Still uses the old nfaces[0] to find where the second shell starts, so that count may be
    // replaced only at the end.
    ids.insert(ids.end(), b->faceid + b->nfaces[0], b->faceid + b->nfaces[0] + rest);
    // Allocated with malloc because the brep's face list is released with free, as just below. The
    // size is at least one element, since malloc(0) may return null.
    int32_t *fresh = static_cast<int32_t *>(std::malloc(sizeof(int32_t) * (ids.size() ? ids.size() : 1)));
    if (fresh == nullptr)
        return;
    std::memcpy(fresh, ids.data(), sizeof(int32_t) * ids.size());
    // The old list can go now, as its remaining faces were copied into ids before.
    std::free(b->faceid);
    b->faceid = fresh;
    b->nfaces[0] = static_cast<int32_t>(collected.size());
}
