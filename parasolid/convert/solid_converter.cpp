// The converter run: the dump read into a store, each solid written into
// the kernel under a signal recovery point, the bodies filed together in
// one transmit file, the summary written.
#include "parasolid/convert/solid_converter.h"

#include "brep/check/edge_lengths.h"
#include "brep/prep/brep_preparation.h"
#include "parasolid/write/ps_fixed_solid_check.h"
#include "frame/log/progress_buffer.h"
#include "frame/log/progress_file.h"
#include "frame/log/error_count.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/dump/dump_file.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/convert/csg_solid_conversion.h"
#include "parasolid/convert/facetted_solid_body.h"
#include "gco/records/rec_psol.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/sweeps/ps_offset_primitive.h"
#include "parasolid/sweeps/ps_primitive_bodies.h"
#include "parasolid/write/ps_body_geometry.h"
#include "parasolid/write/ps_brep_solid_writer.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "parasolid/write/ps_open_solid_writer.h"
#include "parasolid/write/ps_sheet_from_face.h"
#include "parasolid/write/ps_signal_handler.h"
#include "geometry/entity_ops/record_boxes.h"
#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const char *const kRoute = "SOLIDCONV";

int entry_type(const gco_block &store, int id)
{
    const gco_data &e = store.gco_data[id];
    return e.header != nullptr && e.he_id != -1 && e.he_id != -999 ? e.header->entity_type : -1;
}

int solid_face_count(const gco_block &store, int id)
{
    int type = entry_type(store, id);
    if (type != BREPSOL && type != OPENSOL)
        return 0;
    const brep *b = static_cast<const brep *>(store.gco_data[id].entity);
    int64_t n = 0;
    for (int s = 0; b != nullptr && b->nfaces != nullptr && s < b->nshells; s++)
        n += b->nfaces[s] > 0 ? b->nfaces[s] : 0;
    return n > INT32_MAX ? INT32_MAX : int(n);
}

// Room for the bodies of one solid, by the size of the store.
int tag_room(int num_ents)
{
    if (num_ents < 1000)
        return 20000;
    if (num_ents < 10000)
        return 10 * num_ents;
    if (num_ents < 50000)
        return 2 * num_ents;
    return num_ents;
}

struct converter_run {
    solid_converter_request request;
    gco_block store{};
    solid_converter_totals totals;
    std::vector<int> bodies;   // every body made, in solid order
    bool other_kinds = false;  // a facetted, primitive or CSG solid was asked for
    // The room for one solid's body tags, kept from solid to solid: each
    // solid clears only the slots it wrote, so a run of many small solids
    // does not zero a room the size of the store for each of them.
    std::vector<int> tag_slots;
};

// Whether any of the bodies is a solid body.
bool any_solid_body(const int *tags, int ntags)
{
    for (int k = 0; k < ntags; k++) {
        int type = 0, ifail = 0;
        ENBYTY(&tags[k], &type, &ifail);
        if (ifail == 0 && type == KI_body_solid)
            return true;
    }
    return false;
}

// The edges of the solid's faces that only one of its face uses bounds.
int count_open_edges(const gco_block &store, int id)
{
    const brep *b = static_cast<const brep *>(store.gco_data[id].entity);
    std::map<int, int> uses;
    int total = solid_face_count(store, id);
    for (int k = 0; k < total && b->faceid != nullptr; k++) {
        const int fid = b->faceid[k];
        if (entry_type(store, fid) != FACE)
            continue;
        const face *f = static_cast<const face *>(store.gco_data[fid].entity);
        for (int q = 0, n = face_entry_count(f); q < n; q++)
            if (f->edgeptr[q] > 0)
                uses[f->edgeptr[q]]++;
    }
    int open = 0;
    for (const auto &u : uses)
        open += u.second == 1;
    return open;
}

// A solid whose faces the kernel found redundant, every edge shorter than
// its edge tolerance, is refused for its size: said with its extent and
// that tolerance, both in model units.
void say_when_too_small(converter_run &run, int id)
{
    const double tolerance = ps_redundant_face_tolerance() * translator_options.scale_factor;
    if (!(tolerance > 0))
        return;
    double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    calc_brep_extents_in(run.store.gco_data, run.store.num_ents, id, box);
    if (!(box[3] >= box[0] && box[4] >= box[1] && box[5] >= box[2]))
        return;
    progress_error(
        "ERROR : Solid %d (he_id %d) is too small for the kernel: its extent %g x %g x %g model units, its faces "
        "fall under the edge tolerance %g model units\n",
        id, run.store.gco_data[id].he_id, box[3] - box[0], box[4] - box[1], box[5] - box[2], tolerance);
}

// The kernel keeps every body at its default tolerance (1e-7 m) at least,
// a sphere of that radius about each vertex. An edge shorter than one and a
// half of them leaves the library too little room between its ends: a
// torus of 0.00035 mm with a 0.0000875 mm tube (its tube's quarter edges
// 1.37e-7 m long) came out as an open sheet of four faces and a sphere of
// 0.00005 mm (7.9e-8 m) as nothing, while the 0.0004 mm torus, the 0.0001 mm
// sphere and a 0.001 mm block with a 0.0001 mm hole (1.57e-7 m) came out
// right. Only solids that lie within a thousand of those tolerances are
// judged so: a short edge in a larger solid is a sliver the kernel takes in
// its stride.
const double KERNEL_TOLERANCE = 1e-7;                        // metres
const double LEAST_SOLID_EDGE = 1.5 * KERNEL_TOLERANCE;      // metres
const double LEAST_JUDGED_EXTENT = 1000 * KERNEL_TOLERANCE;  // metres

// The shortest edge of the solid's faces (model units) and its id; false
// when no edge could be measured.
bool shortest_edge(const gco_block &store, int id, double *length, int *edge_id)
{
    const brep *b = static_cast<const brep *>(store.gco_data[id].entity);
    bool found = false;
    for (int k = 0, total = solid_face_count(store, id); k < total && b->faceid != nullptr; k++) {
        const int fid = b->faceid[k];
        if (entry_type(store, fid) != FACE)
            continue;
        const face *f = static_cast<const face *>(store.gco_data[fid].entity);
        for (int q = 0, n = face_entry_count(f); q < n; q++) {
            const int e = f->edgeptr[q];
            double l = 0;
            if (e <= 0 || e >= store.num_ents || entry_type(store, e) != EDGE ||
                calc_edge_curve_length(store.gco_data, e, &l) != 0 || !(l > 0))
                continue;
            if (!found || l < *length)
                *length = l, *edge_id = e;
            found = true;
        }
    }
    return found;
}

// A solid too small for the kernel to keep right (see LEAST_SOLID_EDGE) is
// refused, said with its extent, its shortest edge and the kernel's
// tolerance; the caller lets its bodies go. True when it is refused.
bool refused_for_size(converter_run &run, int id)
{
    const double per_metre = translator_options.scale_factor;  // model units a metre
    const int type = entry_type(run.store, id);
    if (!(per_metre > 0) || (type != BREPSOL && type != OPENSOL))
        return false;
    double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    calc_brep_extents_in(run.store.gco_data, run.store.num_ents, id, box);
    if (!(box[3] >= box[0] && box[4] >= box[1] && box[5] >= box[2]))
        return false;
    const double extent = std::sqrt((box[3] - box[0]) * (box[3] - box[0]) + (box[4] - box[1]) * (box[4] - box[1]) +
                                    (box[5] - box[2]) * (box[5] - box[2]));
    double shortest = 0;
    int edge = 0;
    if (!(extent < LEAST_JUDGED_EXTENT * per_metre) || !shortest_edge(run.store, id, &shortest, &edge) ||
        !(shortest < LEAST_SOLID_EDGE * per_metre))
        return false;
    progress_error(
        "ERROR : Solid %d (he_id %d) is too small for the kernel: its extent %g x %g x %g model units, "
        "its shortest edge (gco id %d) %g model units, below %g model units (1.5 times the kernel's "
        "tolerance %g metres) - solid refused, no body filed\n",
        id, run.store.gco_data[id].he_id, box[3] - box[0], box[4] - box[1], box[5] - box[2], edge, shortest,
        LEAST_SOLID_EDGE * per_metre, KERNEL_TOLERANCE);
    return true;
}

// Without checks ("nocheck") the writer heals every body it imports, and
// its heal checks the body first: the body's one check is made here, on the
// body as it is filed (the sewn solid, not its face sheets), so that the
// verdict filed with it spares the heal's. What the check finds is the
// heal's to say and mend; nothing is said here.
void check_once_for_heal(const int *bodies, int n)
{
    if (!translator_options.nocheck)
        return;
    for (int k = 0; k < n; k++) {
        ps_fault_lists f;
        check_ps_body(bodies[k], &f, "Error in clean up of the solid's check\n");
        free_ps_fault_lists(&f, "Error in clean up of the solid's check\n");
    }
}

// One B-rep or open solid. True when it went through without failure.
bool convert_solid(converter_run &run, int id)
{
    const solid_converter_request &q = run.request;
    bool failed = false;
    gco_data *entries = run.store.gco_data;
    int solid = id;
    gco_block prepared{nullptr, 0, 0, -1};
    if (q.brep_prep) {
        int new_block = 0;
        // In: the store's entries, against which the solid's ids are checked;
        // out: the entries of the prepared copy.
        prepared.num_ents = run.store.num_ents;
        if (prepare_brep(entries, id, &new_block, &prepared.gco_data, &prepared.num_ents, &prepared.capacity) != 0) {
            progress_error("ERROR : Preparation of solid %d failed - converting it unprepared\n", id);
            failed = true;
        } else if (new_block && prepared.gco_data != nullptr) {
            entries = prepared.gco_data;
            solid = 0;
        }
    }
    // The solid fixer runs on "heal" alone, once: here, on the prepared
    // copy, with the healing tolerance in model units; the writers below are
    // then told not to heal it again.
    const int heal = translator_options.heal;
    if (heal) {
        gco_block *target = entries == run.store.gco_data ? &run.store : &prepared;
        const double units = translator_options.units_factor;
        const double tol = q.heal_tol >= 0 ? q.heal_tol : 0.001 / units;
        // The accuracy aimed at is the kernel's own (2.5e-10 x scale_factor):
        // the healing tolerance only matches and solves surfaces.
        if (fix_brep_solid_kernel_checked(target, solid, target == &prepared ? 1 : 0, tol,
                                          2.5e-10 * translator_options.scale_factor) != 0) {
            progress_error("ERROR : Fixing of solid %d failed - converting it unfixed\n", id);
            failed = true;
        }
        entries = target->gco_data;
        translator_options.heal = 0;
    }
    int faces = solid_face_count(run.store, id);
    const size_t room = static_cast<size_t>(tag_room(run.store.num_ents));
    if (run.tag_slots.size() < room)
        run.tag_slots.resize(room, 0);
    int *const tags = run.tag_slots.data();
    const int capacity = static_cast<int>(room);
    int ntags = 0, face_bodies = 0, failed_faces = 0;
    ps_solid_error_flag = 0;
    reset_ps_redundant_face_tolerance();
    // Open solids go to the open solid writer, unless ps_fix_osol asks for
    // the B-rep writer (which the native 2D curves of ps_use2d rule out).
    bool open_writer =
        entry_type(run.store, id) == OPENSOL && !(translator_options.ps_fix_osol && !translator_options.ps_use2d);
    int status = open_writer ? put_open_solid_ps(entries, solid, tags, capacity, &ntags, &face_bodies, &failed_faces)
                             : put_brep_solid_ps(entries, solid, tags, capacity, &ntags, &face_bodies, &failed_faces);
    translator_options.heal = heal;
    // The slots this solid wrote are cleared when it is done, so the next
    // solid finds the room as a fresh one would be.
    const int written = ntags > 0 && ntags <= capacity ? ntags : 0;
    if (prepared.gco_data != nullptr)
        free_gco_block(&prepared);
    if (status != 0 || ntags == 0) {
        progress_error("ERROR : No body made for solid %d (he_id %d)\n", id, run.store.gco_data[id].he_id);
        say_when_too_small(run, id);
        failed = true;
        if (failed_faces == 0)
            failed_faces = faces;
    }
    if (failed_faces > 0 || ps_solid_error_flag)
        failed = true;
    // A body the kernel did make of a solid too small for it is let go.
    if (ntags > 0 && refused_for_size(run, id)) {
        for (int k = 0; k < ntags; k++) {
            int gone = 0;
            DELENT(&tags[k], &gone);
        }
        ntags = 0;
        failed = true;
        failed_faces = faces;
    }
    // A B-rep solid all of whose faces were made but that sewed into no
    // solid body does not close: it arrives as a sheet, and says so. (Faces
    // asked for apart, unsewn or split, are no such loss.)
    const bool sewn = translator_options.pssew != 0 && !translator_options.split_brep;
    if (!failed && sewn && ntags > 0 && entry_type(run.store, id) == BREPSOL && !any_solid_body(tags, ntags)) {
        progress_warning(
            "Warning - volume %d (he_id %d) does not close: it arrives as a sheet, %d of its edges "
            "bound one face only\n",
            id, run.store.gco_data[id].he_id, count_open_edges(run.store, id));
        failed = true;
    }
    check_once_for_heal(tags, ntags);
    for (int k = 0; k < ntags; k++)
        run.bodies.push_back(tags[k]);
    if (failed) {
        int bad = failed_faces < faces ? failed_faces : faces;
        run.totals.ok_faces += faces - bad;
        run.totals.failed_faces += bad;
    }
    progress_info("INFO : Solid %d (he_id %d): %d %s made%s\n", id, run.store.gco_data[id].he_id, ntags,
                  ntags == 1 ? "body" : "bodies", failed ? " with failures" : "");
    std::fill(tags, tags + written, 0);
    return !failed;
}

// Whether every body a primitive or CSG solid gave passes the kernel's own
// check; a body it faults is said with its first fault and the solid's
// bodies are let go, so that no faulty body is filed under success.
bool bodies_pass_check(const char *kind, int id, int he_id, const std::vector<int> &bodies)
{
    for (size_t k = 0; k < bodies.size(); ++k) {
        ps_fault_lists f;
        const int ifail = check_ps_body(bodies[k], &f, "Error in clean up of the solid's check\n");
        if (ifail == 0 && f.n_faults == 0) {
            free_ps_fault_lists(&f, "Error in clean up of the solid's check\n");
            continue;
        }
        int token = 0, entity = 0, start = 1, one = 1, ignored = 0;
        if (f.n_faults > 0) {
            GTINLI(&f.tokens, &start, &one, &token, &ignored);
            GTINLI(&f.entities, &start, &one, &entity, &ignored);
        }
        progress_error(
            "ERROR : %s solid %d (he_id %d): body %d of %d fails the kernel's check (code %d, %d faults, "
            "the first %d on entity %d) - solid refused\n",
            kind, id, he_id, static_cast<int>(k + 1), static_cast<int>(bodies.size()), ifail, f.n_faults, token,
            entity);
        free_ps_fault_lists(&f, "Error in clean up of the solid's check\n");
        for (int b : bodies) {
            int gone = 0;
            DELENT(&b, &gone);
        }
        return false;
    }
    return true;
}

// The converter of a primitive kind that is handed over as a kernel body;
// null for a kind that has none here.
typedef int (*primitive_converter)(int, gco_data *, int *);
primitive_converter converter_of(const gco_block &store, int id)
{
    if (entry_type(store, id) != PRIMSOL || store.gco_data[id].entity == nullptr)
        return nullptr;
    switch (static_cast<const psol *>(store.gco_data[id].entity)->psol_type) {
    case 7:
        return pipe_primitive_to_ps;
    case 11:
        return close_primitive_to_ps;
    case 12:
        return offset_primitive_to_ps;
    case 13:
        return project_primitive_to_ps;
    default:
        return nullptr;
    }
}

// A pipe, close, offset or project primitive named by "from" / "to" as the one
// body its converter makes. True when the body was made.
bool convert_primitive(converter_run &run, int id)
{
    int body = 0;
    int status = converter_of(run.store, id)(id, run.store.gco_data, &body);
    int he_id = run.store.gco_data[id].he_id;
    if (status != 0 || body == 0 || body == -1) {
        progress_error("ERROR : No body made for primitive solid %d (he_id %d)\n", id, he_id);
        return false;
    }
    if (!bodies_pass_check("Primitive", id, he_id, std::vector<int>(1, body)))
        return false;
    run.bodies.push_back(body);
    progress_info("INFO : Primitive solid %d (he_id %d): 1 body made\n", id, he_id);
    return true;
}

// A facetted solid named by "from" / "to" as one solid body of planar
// faces, a face for each facet. True when the body was made.
bool convert_facetted(converter_run &run, int id)
{
    int body = 0;
    const int he_id = run.store.gco_data[id].he_id;
    if (facetted_solid_to_ps_body(run.store.gco_data, id, &body) != 0 || body == 0) {
        progress_error("ERROR : No body made for facetted solid %d (he_id %d)\n", id, he_id);
        return false;
    }
    run.bodies.push_back(body);
    progress_info("INFO : Facetted solid %d (he_id %d): 1 body made\n", id, he_id);
    return true;
}

// A CSG solid named by "from" / "to" as the bodies of its last step. True
// when they were made; a step that fails or leaves nothing leaves no body.
bool convert_csg(converter_run &run, int id)
{
    std::vector<int> bodies;
    const int he_id = run.store.gco_data[id].he_id;
    if (csg_solid_to_ps(run.store.gco_data, run.store.num_ents, id, &bodies) != 0 || bodies.empty()) {
        progress_error("ERROR : No body made for CSG solid %d (he_id %d)\n", id, he_id);
        return false;
    }
    if (!bodies_pass_check("CSG", id, he_id, bodies))
        return false;
    run.bodies.insert(run.bodies.end(), bodies.begin(), bodies.end());
    progress_info("INFO : CSG solid %d (he_id %d): %d %s made\n", id, he_id, static_cast<int>(bodies.size()),
                  bodies.size() == 1 ? "body" : "bodies");
    return true;
}

// A solid under a recovery point: a fault signal inside the kernel ends
// this solid as failed and the run goes on.
bool convert_solid_guarded(converter_run &run, int id, bool (*convert_one)(converter_run &, int))
{
    size_t bodies_before = run.bodies.size();
    volatile const int heal = translator_options.heal;
    install_ps_signal_handlers();
    int sig = SIGNAL_RECOVERY_MARK();
    int caught = sig;
    if (sig == 0) {
        bool ok = convert_one(run, id);
        caught = take_resumed_ps_signal();
        if (caught == 0) {
            remove_ps_signal_handlers();
            return ok;
        }
    } else {
        // The solid's captures and switched options are put back with it.
        on_ps_signal(sig, 0);
    }
    translator_options.heal = heal;
    // What the solid made after the aborted call is let go with it.
    for (size_t k = bodies_before; k < run.bodies.size(); k++) {
        int ifail = 0;
        DELENT(&run.bodies[k], &ifail);
    }
    run.bodies.resize(bodies_before);
    progress_error("ERROR : Signal %d caught while converting solid %d - solid failed\n", caught, id);
    run.totals.failed_faces += solid_face_count(run.store, id);
    return false;
}

bool in_range(const solid_converter_request &q, int id)
{
    if (q.ranges.size() > 1) {
        for (const std::pair<int, int> &r : q.ranges)
            if (id >= r.first && id <= r.second)
                return true;
        return false;
    }
    if (q.from < 0 && q.to < 0)
        return true;
    int lo = q.from >= 0 ? q.from : 0, hi = q.to >= 0 ? q.to : 2147483647;
    return id >= lo && id <= hi;
}

// A line as it stands, whatever the levels, put on the disc at once: the
// writer finds each solid's lines by these, and what a converter that dies
// has written of its finished solids stays readable.
void put_marker(bool end, int id, int code)
{
    FILE *f = g_run_log.progress_file;
    if (f == nullptr)
        return;
    char line[96];
    if (end)
        std::snprintf(line, sizeof line, "SOLIDCONV solid %d end code %d", id, code);
    else
        std::snprintf(line, sizeof line, "SOLIDCONV solid %d begin", id);
    std::fprintf(f, "%s\n", line);
    flush_progress_file();
}

// How an entry of the ranges is converted. A B-rep or open solid always; a
// primitive, CSG, facetted or other primitive solid only when the writer
// named it with "from" / "to" (the last is counted and refused).
enum solid_road { ROAD_NONE, ROAD_BREP, ROAD_PRIMITIVE, ROAD_CSG, ROAD_FACETTED, ROAD_REFUSED };

solid_road road_of(const converter_run &run, int id, bool named)
{
    const int type = entry_type(run.store, id);
    if (type == BREPSOL || type == OPENSOL)
        return ROAD_BREP;
    if (!named)
        return ROAD_NONE;
    if (converter_of(run.store, id) != nullptr)
        return ROAD_PRIMITIVE;
    if (type == CSGSOL)
        return ROAD_CSG;
    if (type == FCETSOL)
        return ROAD_FACETTED;
    if (type == PRIMSOL)
        return ROAD_REFUSED;
    return ROAD_NONE;
}

// One solid on its road, counted in the totals. True when it went through.
bool convert_on_road(converter_run &run, int id, solid_road road)
{
    run.totals.solids++;
    bool ok = false;
    const long errors_before = progress_errors_reported();
    switch (road) {
    case ROAD_BREP:
        ok = convert_solid_guarded(run, id, convert_solid);
        break;
    case ROAD_PRIMITIVE:
        ok = convert_solid_guarded(run, id, convert_primitive);
        break;
    case ROAD_CSG:
        ok = convert_solid_guarded(run, id, convert_csg);
        break;
    case ROAD_FACETTED:
        ok = convert_solid_guarded(run, id, convert_facetted);
        break;
    default:
        run.other_kinds = true;
        progress_error("ERROR : %s solid %d is not converted yet\n", "Primitive", id);
        break;
    }
    const long errors = progress_errors_reported() - errors_before;
    if (ok && errors > 0) {
        // An error met on the way (an edge not read back, a face left out)
        // is a fault of this solid, whatever body it gave.
        progress_error("ERROR : Solid %d (he_id %d) failed: %ld error %s while it was converted\n", id,
                       run.store.gco_data[id].he_id, errors, errors == 1 ? "line" : "lines");
        ok = false;
    }
    if (ok)
        run.totals.successes++;
    else
        run.totals.failures++;
    return ok;
}

// "solid_files": one solid of the ranges after the other (B-rep, primitive,
// CSG or facetted; open solids are not the writer's to batch), each with
// its own lines, summary and transmit file, its bodies then let go, so that
// a long run holds one solid's bodies at a time. Each solid ends as a run
// of it alone ends: a refused kind with no transmit file and no line of its
// own, a solid that made no body with "No body was made".
void convert_solid_files(converter_run &run)
{
    const solid_converter_request &q = run.request;
    kernel_transmit_set_schema(q.psver);
    // Each solid's file is read by the writer that started the run as soon
    // as the run ends, and removed: nothing is gained by waiting for the
    // disc at every solid.
    kernel_transmit_set_scratch(1);
    // The writer heals what it imports; a body found sound here is not
    // checked there again.
    kernel_transmit_set_verdicts(1);
    for (int id = 0; id < run.store.num_ents; id++) {
        if (entry_type(run.store, id) == OPENSOL || !in_range(q, id))
            continue;
        const solid_road road = road_of(run, id, true);
        if (road == ROAD_NONE)
            continue;
        put_marker(false, id, 0);
        const solid_converter_totals before = run.totals;
        const size_t first = run.bodies.size();
        const bool ok = convert_on_road(run, id, road);
        solid_converter_totals own;
        own.solids = 1;
        own.successes = ok ? 1 : 0;
        own.failures = ok ? 0 : 1;
        own.ok_faces = run.totals.ok_faces - before.ok_faces;
        own.failed_faces = run.totals.failed_faces - before.failed_faces;
        write_solid_converter_summary(own, q.progress_xml);
        std::vector<int> bodies(run.bodies.begin() + static_cast<long>(first), run.bodies.end());
        run.bodies.resize(first);
        int code = ok ? SOLIDCONV_OK : SOLIDCONV_WRITE_ERRORS;
        if (road == ROAD_REFUSED) {
            code = SOLIDCONV_FAILURE;
        } else if (!bodies.empty()) {
            std::string path = q.stem + "_" + std::to_string(id) + ".xmt_txt";
            int filed = kernel_transmit(path.c_str(), static_cast<int>(bodies.size()), bodies.data());
            if (filed != 0) {
                progress_error("ERROR : Transmit file %s not written: %s\n", path.c_str(), kernel_failure_text());
                code = filed == KI_transmit_file_unwritable ? SOLIDCONV_CANT_WRITE : SOLIDCONV_FAILURE;
            } else {
                progress_info("INFO : ParaSolids file created - %s\n", path.c_str());
            }
            for (int b : bodies) {
                int ifail = 0;
                DELENT(&b, &ifail);
            }
        } else {
            progress_error("ERROR : No body was made - no transmit file written\n");
            code = SOLIDCONV_FAILURE;
        }
        put_marker(true, id, code);
    }
}

void convert_solids(converter_run &run)
{
    const solid_converter_request &q = run.request;
    if (q.solid_files) {
        convert_solid_files(run);
        return;
    }
    bool named = q.from >= 0 || q.to >= 0;
    for (int id = 0; id < run.store.num_ents; id++) {
        if (!in_range(q, id))
            continue;
        const solid_road road = road_of(run, id, named);
        if (road != ROAD_NONE)
            convert_on_road(run, id, road);
    }
}

// Files the bodies; 0 or the exit code of a failure.
int file_bodies(const converter_run &run)
{
    std::string path = run.request.stem + ".xmt_txt";
    kernel_transmit_set_schema(run.request.psver);
    kernel_transmit_set_verdicts(1);
    int code = kernel_transmit(path.c_str(), static_cast<int>(run.bodies.size()), run.bodies.data());
    if (code != 0) {
        progress_error("ERROR : Transmit file %s not written: %s\n", path.c_str(), kernel_failure_text());
        return code == KI_transmit_file_unwritable ? SOLIDCONV_CANT_WRITE : SOLIDCONV_FAILURE;
    }
    progress_info("INFO : ParaSolids file created - %s\n", path.c_str());
    return 0;
}

// The store's unit is the dump's: its header gives millimetres per store
// unit, and the kernel's metre is 1000 / units store units. A factor that
// is not a positive finite number is taken as millimetres.
void set_converter_units(double units)
{
    if (!(units > 0) || !std::isfinite(units)) {
        progress_warning("Warning: GCO file units factor %g is not usable - millimetres assumed\n", units);
        units = 1.0;
    }
    translator_options.units_factor = units;
    translator_options.scale_factor = 1000.0 / units;
}

int convert(converter_run &run)
{
    const solid_converter_request &q = run.request;
    progress_info("INFO : SOLIDCONV converting %s into %s.xmt_txt (Parasolid version %d)\n", q.gco_file.c_str(),
                  q.stem.c_str(), q.psver);
    init_gco_block(&run.store, 0);
    double units = 1.0;
    if (get_gco_file(q.gco_file.c_str(), &run.store, nullptr, nullptr, nullptr, &units) != 0) {
        progress_error("ERROR : GCO file %s could not be read - nothing converted\n", q.gco_file.c_str());
        return SOLIDCONV_FAILURE;
    }
    set_converter_units(units);
    if (translator_options.heal)
        progress_info(
            "INFO : Solids are healed by the solid fixer (healing tolerance %g model units)\n",
            translator_options.heal_tol >= 0 ? translator_options.heal_tol : 0.001 / translator_options.units_factor);
    else
        progress_info("INFO : Solids are not healed (no heal option)\n");
    reset_ps_kernel_environment();
    define_ps_attribute_tags();
    // Without "assoc" the store identities stay off the kernel entities.
    if (!q.assoc)
        ps_attribute_definitions.entity_id = 0;
    convert_solids(run);
    if (run.totals.solids == 0) {
        progress_error("ERROR : No applicable entities found in %s\n", q.gco_file.c_str());
        return SOLIDCONV_NO_SOLIDS;
    }
    // Each solid has filed its own bodies and summary.
    if (q.solid_files)
        return run.totals.failures > 0 ? SOLIDCONV_WRITE_ERRORS : SOLIDCONV_OK;
    write_solid_converter_summary(run.totals, q.progress_xml);
    if (run.other_kinds)
        return SOLIDCONV_FAILURE;
    if (run.bodies.empty()) {
        progress_error("ERROR : No body was made - no transmit file written\n");
        return SOLIDCONV_FAILURE;
    }
    int code = file_bodies(run);
    if (code != 0)
        return code;
    return run.totals.failures > 0 ? SOLIDCONV_WRITE_ERRORS : SOLIDCONV_OK;
}

bool open_converter_progress(const solid_converter_request &q)
{
    // The file the writer names is a side file of its run: never written
    // through a link, nor a FIFO that would hold the converter; a regular
    // file, a new one, or a device such as /dev/null.
    struct stat st;
    if (lstat(q.progress_file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))
        return false;
    reset_run_log_state();
    g_run_log.screen_print_enabled = 0;
    g_run_log.progress_xml = q.progress_xml;
    set_progress_file_name(q.progress_file.c_str());
    return open_progress_file() == 0;
}

}  // namespace

int run_solid_converter(int argc, char *const *argv)
{
    set_default_translator_options();
    translator_options.quiet = 1;
    // Millimetres until the dump's header says otherwise (set_converter_units).
    translator_options.scale_factor = 1000;
    translator_options.units_factor = 1;
    converter_run run;
    if (read_solid_converter_arguments(argc, argv, &run.request) != 0) {
        std::fprintf(stderr, "usage: solidconv361 GCO_FILE STEM progress_file PROGRESS_FILE [options]\n");
        return SOLIDCONV_ARGUMENTS;
    }
    if (!open_converter_progress(run.request)) {
        std::fprintf(stderr, "solidconv361: progress file %s cannot be opened\n", run.request.progress_file.c_str());
        return SOLIDCONV_FAILURE;
    }
    for (const std::string &w : run.request.warnings)
        progress_warning("%s", w.c_str());
    install_signal_handlers();
    int code = convert(run);
    free_gco_block(&run.store);
    return close_progress_run(kRoute, code);
}
