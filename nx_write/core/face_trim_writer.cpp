// A face of the store as an NX sheet trimmed to its loops: the edge curves
// and the surface written, the surface cut with uf5409 and the curves used
// for the cut deleted; when NX refuses the edge curves, a second attempt
// with curves made from the face's own u,v curves.
#include <cstdio>
#include <vector>

#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_topology.h"
#include "gco/services/edge_curve_pcurves.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/block_copy.h"
#include "gco/transforms/brep_transformers.h"
#include "geometry/entity_ops/surface_conversions.h"
#include "nx_write/core/curve_writers.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/surface_writers.h"
#include "nx_write/core/trimmed_faces.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"

namespace {

// Value that wr_face_opt2_ug leaves in its tag while its curves are not all made. NULL_TAG there
// means that the curves were made but the trim failed. write_trimmed_face prints a failure line
// only for this value, since a failed second trim has already been reported by then.
const tag_t CURVES_NOT_MADE = static_cast<tag_t>(-9999);
const int TRIM_STATUS_WARNING = 13;
// The one status that leads to the second attempt with curves from the face's u,v curves; the
// rejections 1 to 8 are reported and returned at once.
const int TRIM_STATUS_CURVES = 9;

// The curves of one trim: per loop its count and type, per curve its tag
// and direction.
struct trim_lists {
    // per_loop and types have one item per loop, curves and directions one per curve, loop after
    // loop without gaps. The counts split the curve arrays: with counts 4 and 2, items 0 to 3
    // belong to the outer loop and items 4 and 5 to the inner one.
    std::vector<int> per_loop, types, directions;
    std::vector<tag_t> curves;
};

// Empty lists for the face's loops: the first loop is the outer one (1),
// every other an inner one (2).
trim_lists lists_for(const face *f)
{
    trim_lists lists;
    lists.per_loop.assign((size_t)f->ndom, 0);
    lists.types.assign((size_t)f->ndom, 2);
    if (f->ndom > 0)
        lists.types[0] = 1;
    // Room for every edge slot of the face; the lists may end shorter, because a slot without an
    // edge adds no curve in the first attempt.
    const size_t slots = (size_t)face_entry_count(f);
    lists.curves.reserve(slots);
    lists.directions.reserve(slots);
    return lists;
}

bool entry_of_type(const gco_data *entries, int num_ents, int id, int type)
{
    // The bounds are tested before the entry is read, and a header without a record counts as no
    // entry. Id 0 can pass here, so a caller for which 0 means no edge must test for it first.
    return id >= 0 && id < num_ents && entries[id].header && entries[id].entity &&
           entries[id].header->entity_type == type;
}

bool is_face_surface(int type)
{
    // The types write_trimmed_face can turn into a sheet: PLANE through its own writer, PSURFACE
    // as it is, and the other two once convert_face_surface has converted them. A type added here
    // needs a path there as well.
    return type == PSURFACE || type == TCYLINDER || type == SREVOLUTION || type == PLANE;
}

// Every surface, edge and curve id the face names is checked before NX is
// called, so that a damaged face is refused whole: 0, or -1 after a line.
int check_face_references(const gco_data *entries, int num_ents, int id, const face *f)
{
    const int s = f->surfid;
    if (!(s >= 0 && s < num_ents && entries[s].header && entries[s].entity &&
          is_face_surface(entries[s].header->entity_type))) {
        progress_error("  Face %s %d - surface id %d is no surface of the store\n", source_id_label, entries[id].he_id,
                       s);
        return -1;
    }
    // A face without loops passes with null arrays; with loops, all three arrays must be there
    // before they are indexed. edgecurve is not required, because the first attempt does not read
    // it and the second takes a missing array as null curves.
    bool loops = f->ndom >= 0 && (f->ndom == 0 || (f->nedges && f->edgeptr && f->direction));
    // The counts are checked before face_entry_count is used as the bound for edgeptr.
    for (int d = 0; loops && d < f->ndom; d++)
        loops = f->nedges[d] >= 0;
    if (!loops) {
        progress_error("  Face %s %d - loop data missing\n", source_id_label, entries[id].he_id);
        return -1;
    }
    const int slots = face_entry_count(f);
    for (int k = 0; k < slots; k++) {
        const int e = f->edgeptr[k];
        if (e <= 0)
            continue;  // a vertex loop or an edge without geometry
        if (!entry_of_type(entries, num_ents, e, EDGE)) {
            progress_error("  Face %s %d, edge number %d - id %d is no edge of the store\n", source_id_label,
                           entries[id].he_id, k + 1, e);
            return -1;
        }
        // The edge is read only after its type has been confirmed, since the cast itself checks
        // nothing. Its curve is then tested against the three curve types accepted for a face.
        const int c = static_cast<const edge *>(entries[e].entity)->curvid;
        if (!entry_of_type(entries, num_ents, c, CONIC) && !entry_of_type(entries, num_ents, c, STRING) &&
            !entry_of_type(entries, num_ents, c, PCURVE)) {
            progress_error("  Face %s %d, edge number %d - curve id %d is no curve of the store\n", source_id_label,
                           entries[id].he_id, k + 1, c);
            return -1;
        }
    }
    return 0;
}

void delete_trim_curves(const trim_lists &lists, bool warn)
{
    // The tags stay in the lists after their objects are deleted, so the lists must not be used
    // for another trim.
    for (tag_t t : lists.curves) {
        UF_OBJ_delete_object(t);
        if (warn)
            progress_warning("Delete curve NX id %d ident ENT%d\n", (int)t, (int)t);
        else
            progress_write_ents("Delete curve NX id %d ident ENT%d\n", (int)t, (int)t);
    }
}

// A trim that made the sheet (status 0, or 13 with a curve off the sheet,
// which marks the run): its lines, then the curves deleted. False for any
// other status.
bool trim_made(int status, tag_t surface, const trim_lists &lists, bool name_sheet)
{
    if (status != 0 && status != TRIM_STATUS_WARNING)
        return false;
    // Both log functions have the same signature, so one pointer sends the lines to the entity log
    // after status 0 and to the warnings after status 13.
    int (*say)(const char *, ...) = status == 0 ? progress_write_ents : progress_warning;
    if (name_sheet)
        say("trimmed surface %d\n", (int)surface);
    if (status == 0) {
        say("Successful trim - delete curves used to trim the surface\n");
    } else {
        say("Successful trim but not all curves lay on the surface - warning only\n");
        say("                   delete curves used to trim the surface\n");
        translator_options.write_status = 1;
    }
    delete_trim_curves(lists, status != 0);
    return true;
}

int trim_sheet(tag_t surface, const trim_lists &lists, int ndom)
{
    // A fixed length divided by the units factor: with a factor of 25.4 it is about 0.0000394.
    // report_rejection works out the same value for its message, so the two must change together.
    double tol = 0.001 / translator_options.units_factor;
    // Starting at -1 makes the trim count as failed if the call leaves the status unset.
    int flag = 1, status = -1;
    uf5409(&surface, &tol, &flag, &ndom, lists.per_loop.data(), lists.types.data(), lists.curves.data(),
           lists.directions.data(), &status);
    return status;
}

// The messages of the trim's rejections 1 to 8; false for another status.
bool report_rejection(int status, tag_t surface, int surface_he_id)
{
    // Indexed directly by status, so the three null items hold the places of 0 to 2. Status 0 has
    // been taken by trim_made, and 1 and 2 have lines of their own because they print values.
    static const char *const texts[] = {nullptr,
                                        nullptr,
                                        nullptr,
                                        "Invalid trim flag\n",
                                        "Invalid count of loops\n",
                                        "Invalid count of edges in a loop\n",
                                        "Invalid loop type\n",
                                        "Invalid edge curve entity\n",
                                        "Invalid edge curve direction\n"};
    if (status == 1)
        progress_error("Invalid surface entity eid %d %s %d\n", (int)surface, source_id_label, surface_he_id);
    else if (status == 2)
        progress_error("Invalid tolerance %f\n", 0.001 / translator_options.units_factor);
    else if (status >= 3 && status <= 8)
        progress_error("%s", texts[status]);
    else
        return false;
    return true;
}

// How many live faces of the store use each surface; counted once per
// store and write.
struct surface_users_cache {
    const gco_data *entries = nullptr;
    int num_ents = -1;
    std::vector<int> users;
};
// Shared by all faces of one write, so that the store is scanned once and not again for each face.
// reset_face_writer_ug must clear it between writes, since a new store could have the same address
// and size as the last one.
surface_users_cache g_surface_users;

int surface_users(const gco_data *entries, int num_ents, int surface)
{
    surface_users_cache &c = g_surface_users;
    // The cache knows a store by address and entry count only, so the faces must keep their surfid
    // while the counts are in use.
    if (c.entries != entries || c.num_ents != num_ents) {
        c.entries = entries;
        c.num_ents = num_ents;
        c.users.assign((size_t)num_ents, 0);
        for (int i = 0; i < num_ents; i++) {
            const gco_data &e = entries[i];
            // A face with a negative he_id counts as dead and does not make its surface a shared
            // one.
            if (e.he_id < 0 || !e.header || e.header->entity_type != FACE || !e.entity)
                continue;
            const int s = static_cast<const face *>(e.entity)->surfid;
            if (s >= 0 && s < num_ents)
                c.users[(size_t)s]++;
        }
    }
    return surface >= 0 && surface < num_ents ? c.users[(size_t)surface] : 0;
}

// Replaces a surface of revolution or tabulated cylinder under a face by
// the psurface it converts to; after a failed conversion the entry keeps
// its record and its he_id becomes -1.
void convert_face_surface(gco_data *s)
{
    const int type = s->header->entity_type;
    // Planes and psurfaces are left alone, so a second face on a surface that is already converted
    // passes straight through.
    if (type != SREVOLUTION && type != TCYLINDER)
        return;
    const double tol = 1e-4 / translator_options.units_factor;
    psurface *ps = nullptr;
    int status = type == SREVOLUTION
                     ? convert_srevolution_to_psurface(static_cast<const srevolution *>(s->entity), tol, &ps)
                     : convert_tcylinder_to_psurface(static_cast<const tcylinder *>(s->entity), tol, &ps);
    const char *name = type == SREVOLUTION ? "srev" : "tcyl";
    if (status != 0 || !ps) {
        progress_error("%s conversion error - %s %d\n", name, source_id_label, s->he_id);
        s->he_id = -1;
        return;
    }
    // The old record is freed only once its replacement exists, and by the function for its own
    // type. Record and entity_type then change together, because the record is cast according to
    // that type.
    if (type == SREVOLUTION) {
        srevolution *old = static_cast<srevolution *>(s->entity);
        free_srevolution(&old);
    } else {
        tcylinder *old = static_cast<tcylinder *>(s->entity);
        free_tcylinder(&old);
    }
    s->entity = ps;
    s->header->entity_type = PSURFACE;
    progress_write_ents("*** %s converted to psurface\n", type == SREVOLUTION ? "srevolution" : "tcylinder");
}

// Steps 2 to 4 of the face: curves, surface, trim.
int write_trimmed_face(gco_data *entries, int num_ents, int id, tag_t *tag)
{
    face *f = static_cast<face *>(entries[id].entity);
    const int he = entries[id].he_id;
    int result = 0;
    // Curves and surface are all attempted even after an error, so that one run logs every one
    // that fails. The trim needs the complete set, so any error ends the function before it.
    trim_lists lists = lists_for(f);
    // k runs on through all loops, because edgeptr and direction are flat arrays: with loops of 4
    // and 2 edges, the second loop starts at k = 4.
    for (int d = 0, k = 0; d < f->ndom; d++)
        for (int j = 0; j < f->nedges[d]; j++, k++) {
            // A slot without an edge is neither counted nor listed, but k still moves past it.
            if (f->edgeptr[k] <= 0)
                continue;
            // Counted before the curve is written, so after a write error the count no longer fits
            // the list; this is why result must stop the trim.
            lists.per_loop[(size_t)d]++;
            const int c = static_cast<const edge *>(entries[f->edgeptr[k]].entity)->curvid;
            tag_t t = NULL_TAG;
            if (wr_curve_ug(&entries[c], &t) != 0) {
                progress_error("  Face creation - curve write error\n");
                progress_error("  Face %s %d, edge number %d curve %s %d\n", source_id_label, he, k + 1,
                               source_id_label, entries[c].he_id);
                result = -1;
                continue;
            }
            lists.curves.push_back(t);
            lists.directions.push_back(f->direction[k]);
            print_entity_written_ug(c, t, 0, "edge curve");
        }

    gco_data *s = &entries[f->surfid];
    tag_t surface = NULL_TAG;
    // A plane keeps its record in the store and only its NX sheet is a psurface, while
    // convert_face_surface changes the store entry itself.
    if (s->header->entity_type == PLANE) {
        if (wr_plane_as_psurface_ug(static_cast<const plane *>(s->entity), f, &surface) != 0) {
            progress_error("  Face creation - planar surface write error\n");
            progress_error("  Face %s %d, plane %s %d\n", source_id_label, he, source_id_label, s->he_id);
            result = -1;
        } else {
            progress_write_ents("*** plane converted to psurface\n");
            print_entity_written_ug(f->surfid, surface, 0, "planar surface");
        }
    } else {
        // s points at the store entry and not at the record, so it stays valid when the record
        // behind it is replaced.
        convert_face_surface(s);
        char kind[8];
        if (wr_face_surface_ug(s, kind, &surface) != 0) {
            progress_error("  Face creation - surface write error\n");
            progress_error("  Face %s %d, surface %s %d\n", source_id_label, he, source_id_label, s->he_id);
            result = -1;
        } else {
            print_entity_written_ug(f->surfid, surface, 0, kind);
        }
    }
    if (result != 0)
        return result;

    const int status = trim_sheet(surface, lists, f->ndom);
    if (trim_made(status, surface, lists, true)) {
        *tag = surface;
        return 0;
    }
    // A rejection returns the trim's own status, 1 to 8, so callers must test for nonzero and not
    // for a negative value.
    if (report_rejection(status, surface, s->he_id))
        return status;
    if (status == TRIM_STATUS_CURVES) {
        tag_t second = NULL_TAG;
        const int again = wr_face_opt2_ug(entries, num_ents, id, surface, &second);
        if (again == 0) {
            // Only the first set of curves is left to delete here; the second attempt has deleted
            // its own in trim_made.
            delete_trim_curves(lists, false);
            *tag = second;
        } else if (second == CURVES_NOT_MADE) {
            progress_error("Unsuccessful surface trim\n");
        }
        return again;
    }
    progress_error("Surface trim failed code %d\n", status);
    return -1;
}

}  // namespace

int wr_face_opt2_ug(gco_data *entries, int num_ents, int id, tag_t surface, tag_t *tag)
{
    *tag = CURVES_NOT_MADE;
    if (!entry_of_type(entries, num_ents, id, FACE))
        return -1;
    face *f = static_cast<face *>(entries[id].entity);
    gco_data *s = &entries[f->surfid];
    const double tol = 1e-4 / translator_options.units_factor;
    int result = 0;
    // The surface entry is used as the first attempt left it, converted where that was needed, and
    // the NX surface passed in is the one already written. Unlike the first attempt, every slot
    // must give a curve, even one whose edge id is 0 or less.
    trim_lists lists = lists_for(f);
    for (int d = 0, k = 0; d < f->ndom; d++)
        for (int j = 0; j < f->nedges[d]; j++, k++) {
            lists.per_loop[(size_t)d]++;
            pcurve *pc = nullptr;
            const pcurve *uvc = f->edgecurve ? f->edgecurve[k] : nullptr;
            // One slot that gives no pcurve ends the attempt at once, with the tag still
            // CURVES_NOT_MADE.
            if (uv_curve_to_pcurve(uvc, s, tol, &pc) != 0 || !pc)
                return -1;
            tag_t t = NULL_TAG;
            const int written = wr_spline_ug(pc, &t);
            // The pcurve is needed only for writing the spline, so it is freed whether or not the
            // write worked.
            free_pcurve(&pc);
            if (written != 0) {
                progress_error("  Face opt 2 creation - curve write error\n");
                result = -1;
                continue;
            }
            lists.curves.push_back(t);
            // Each curve made from the face's own u,v curves is passed as forward; the first
            // attempt takes the directions from the face instead.
            lists.directions.push_back(1);
            print_entity_written_ug(0, t, 0, "created edge curve");
        }
    if (result != 0)
        return result;
    *tag = NULL_TAG;
    const int status = trim_sheet(surface, lists, f->ndom);
    if (trim_made(status, surface, lists, false)) {
        *tag = surface;
        return 0;
    }
    if (!report_rejection(status, surface, s->he_id)) {
        if (status == TRIM_STATUS_CURVES)
            progress_error("Unsuccessful surface trim.\n");
        else
            progress_error("Surface trim failed - code %d\n", status);
    }
    return status;
}

int wr_face_ug(gco_data *entries, int num_ents, int id, tag_t *tag)
{
    *tag = NULL_TAG;
    if (!entry_of_type(entries, num_ents, id, FACE)) {
        progress_error("  Face %s %d - no face record\n", source_id_label,
                       id >= 0 && id < num_ents ? entries[id].he_id : id);
        return -1;
    }
    face *f = static_cast<face *>(entries[id].entity);
    if (check_face_references(entries, num_ents, id, f) != 0)
        return -1;
    // A reversed face on a surface that other faces use too is written from
    // its own reversed copy; the store is put back afterwards, so that the
    // other faces keep the surface as it was.
    const int surface = f->surfid;
    face *kept_face = nullptr;
    gco_data kept_surface{};
    // A reversed face whose surface has no other user is reversed in the store itself and stays
    // that way after the write.
    if (f->dirn < 0) {
        if (surface_users(entries, num_ents, surface) > 1) {
            // The copy is taken before the reversal and holds the original state. The face already
            // in the store is the one reversed and written; the copy takes its place at the end.
            kept_face = copy_face(&f);
            // The entry is moved out and its slot blanked, so that kept_surface alone holds the
            // original records while the slot receives the copy.
            kept_surface = entries[surface];
            entries[surface] = gco_data{};
            if (!kept_face || copy_gco_data_entity(&kept_surface, 0, entries, surface) != 0) {
                progress_error("  Face %s %d - no copy of its shared surface %s %d\n", source_id_label,
                               entries[id].he_id, source_id_label, kept_surface.he_id);
                free_face(&kept_face);
                // What was copied is deleted before the saved entry goes back; in the other order
                // the original surface would be deleted.
                delete_gco_entity(entries, surface);
                entries[surface] = kept_surface;
                return -1;
            }
        }
        reverse_face(entries, id);
        progress_write_ents("*** face %d and surface %d reversed\n", id, surface);
    }
    const int result = write_trimmed_face(entries, num_ents, id, tag);
    // kept_face is set only when the surface was shared, so it also tells that there is something
    // to restore. This runs after a failed write too, as the other faces still need the unreversed
    // surface.
    if (kept_face) {
        delete_gco_entity(entries, surface);
        entries[surface] = kept_surface;
        free_face(&f);
        entries[id].entity = kept_face;
    }
    return result;
}

int put_trimmed_surface_ug(gco_data *entries, int num_ents, int index, tag_t *tag)
{
    *tag = NULL_TAG;
    // The header is read before wr_face_ug checks the entry, so index must name an entry that has
    // one. The layer is set first so that it is the work layer while the sheet is made.
    set_work_layer_ug(entries[index].header->layer_number);
    return wr_face_ug(entries, num_ents, index, tag);
}

void reset_face_writer_ug(void)
{
    g_surface_users = surface_users_cache();
}
