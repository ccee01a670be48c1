// Geometry onto a kernel topology made in one piece, and the finishing
// steps of such a body.
#include "parasolid/write/ps_body_geometry.h"

#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/surface_transformers.h"
#include "geometry/entity_ops/surface_trims.h"
#include "geometry/kernels/plane_fitting.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/geometry/ps_curves.h"
#include "parasolid/geometry/ps_entries.h"
#include "parasolid/write/ps_repairs.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <utility>
#include <vector>

namespace {

// This is the one ATTGEO code that opens the psurface refits and the lines about failed geometry
// checks. After any other code the attachment gets its repair and the general message alone.
const int ATTGEO_REFUSED = 999;

// A negative id, or an entry without header or record, gives 0, so callers can compare types
// without testing first. The upper end of the store is not checked: id must be below the number of
// entries.
int bg_type(const gco_data *entries, int id)
{
    return id >= 0 && entries[id].header != nullptr && entries[id].entity != nullptr ? entries[id].header->entity_type
                                                                                     : 0;
}

// The types whose direction ps_face_sense_flag expresses by the flag alone, without asking for the
// store surface to be turned.
bool bg_quadric(int type)
{
    return type == CYLINDER || type == CONE || type == SPHERE || type == TORUS;
}

// Used when the kernel refuses a curve. Types other than these three print nothing.
void bg_print_curve(const gco_data *entries, int id)
{
    switch (bg_type(entries, id)) {
    case CONIC:
        print_conic(static_cast<const conic *>(entries[id].entity));
        break;
    case STRING:
        print_string(static_cast<const string *>(entries[id].entity));
        break;
    case PCURVE:
        print_pcurve(static_cast<const pcurve *>(entries[id].entity));
        break;
    default:
        break;
    }
}

// The surface of the entry made in the kernel, turned for the conversion
// when asked and put back right after.
int bg_convert_surface(gco_data *entries, int id, bool turn, char *name, int *tag)
{
    if (turn)
        reverse_gco_surface(&entries[id]);
    // The code is kept and the surface turned back before anyone looks at it, so a failed
    // conversion leaves the store entry the right way round too.
    int r = create_ps_surface(entries, id, name, tag);
    if (turn)
        reverse_gco_surface(&entries[id]);
    return r;
}

// ATTGEO takes its arguments by address; this wrapper lets callers pass plain values such as the
// constant sense 1 of edges and vertices. The result is the kernel's code, 0 when attached.
int bg_attach(int topology, int geometry, int sense)
{
    int ifail = 0;
    ATTGEO(&topology, &geometry, &sense, &ifail);
    return ifail;
}

// A refused psurface that is flat attached as its plane; the store entry
// is the psurface again afterwards.
int bg_attach_as_plane(gco_data *entries, int s, int face_tag, int flag, bool turn, ps_attach_record *record,
                       bool *tried)
{
    *tried = false;
    plane *pl = nullptr;
    const psurface *ps = static_cast<const psurface *>(entries[s].entity);
    // The tolerance is in model units: 0.0025 with units_factor 1, about 0.0001 with 25.4. When no
    // plane fits, tried stays false, nothing has been rolled back, and the caller goes on to
    // trimming.
    if (fit_plane_to_psurface_poles(ps, 0.0025 / translator_options.units_factor, &pl) != 0)
        return -1;
    *tried = true;
    // Goes back to the mark attach_ps_face_surface set before its first attachment, so the plane
    // meets the face as it was then. That is why both refits need style.refit_surfaces.
    int ifail = 0;
    ROLBLM(&ifail);
    void *kept = entries[s].entity;
    // Record and header type have to agree while the entry is converted, so they are exchanged
    // together and put back together.
    entries[s].entity = pl;
    entries[s].header->entity_type = PLANE;
    char name[PS_KIND_WORD_SIZE] = " ";
    int tag = 0;
    int r = bg_convert_surface(entries, s, turn, name, &tag);
    // Put back before the plane is freed and before r is tested, so the entry never points at a
    // freed record, whichever return follows.
    entries[s].entity = kept;
    entries[s].header->entity_type = PSURFACE;
    free_plane(&pl);
    if (r != 0)
        return -1;
    // Recorded before the attachment, because the geometry exists in the kernel even if ATTGEO
    // then refuses it.
    record->created.push_back(tag);
    return bg_attach(face_tag, tag, flag);
}

// A refused closed psurface trimmed to the face's first loop in each
// closed direction where that is strictly shorter, and attached again.
int bg_attach_trimmed(gco_data *entries, int s, const face *f, int face_tag, int flag, bool turn,
                      ps_attach_record *record, bool *tried)
{
    *tried = false;
    // Both boxes run u low, v low, u high, v high: indices 0 and 2 are the u range, 1 and 3 the v
    // range.
    int uc = 0, vc = 0;
    double box[4], fbox[4];
    if (check_gco_surface_closed(entries, s, &uc, &vc, box) != 0 || (uc != 1 && vc != 1))
        return -1;
    if (calc_face_domain_uv_box(f, 0, fbox) != 0)
        return -1;
    *tried = true;
    int ifail = 0;
    ROLBLM(&ifail);
    psurface *ps = static_cast<psurface *>(entries[s].entity);
    // The face's range must lie inside the surface's and be shorter. With a surface u of 0 to 10,
    // a face from 2 to 7 trims it to 2 to 7; a face from 0 to 10 or from -1 to 7 leaves it alone.
    // Unlike the plane refit, the trim stays on the store entry.
    if (uc == 1 && fbox[0] >= box[0] && fbox[2] <= box[2] && fbox[2] - fbox[0] < box[2] - box[0])
        trim_psurface_u(ps, fbox[0], fbox[2]);
    if (vc == 1 && fbox[1] >= box[1] && fbox[3] <= box[3] && fbox[3] - fbox[1] < box[3] - box[1])
        trim_psurface_v(ps, fbox[1], fbox[3]);
    char name[PS_KIND_WORD_SIZE] = " ";
    int tag = 0;
    if (bg_convert_surface(entries, s, turn, name, &tag) != 0)
        return -1;
    record->created.push_back(tag);
    return bg_attach(face_tag, tag, flag);
}

}  // namespace

// With nocheck off nothing is read or changed and set stays false, which makes the destructor do
// nothing.
ps_nocheck_guard::ps_nocheck_guard(const char *apply_failed, const char *reset) : reset_failed(reset)
{
    if (!translator_options.nocheck)
        return;
    const int p12 = 12, p10 = 10;
    int c12 = 0, c10 = 0;
    OUINTP(&p12, &kept12, &real12, &c12);
    OUINTP(&p10, &kept10, &real10, &c10);
    // The parameters are switched only when both old values were read, since otherwise there would
    // be nothing to put back.
    if (c12 == 0 && c10 == 0) {
        const int one = 1, zero = 0;
        SEINTP(&p12, &one, &real12, &c12);
        SEINTP(&p10, &zero, &real10, &c10);
        // Set even if one of the two SEINTP calls failed, so that the destructor restores the one
        // that did change.
        set = true;
    }
    if (c12 + c10 != 0)
        progress_error(apply_failed, c12, c10);
}

// Both parameters get the integer and real values read by the constructor. A failure can only be
// logged here, as a destructor has no result to give.
ps_nocheck_guard::~ps_nocheck_guard()
{
    if (!set)
        return;
    const int p12 = 12, p10 = 10;
    int c12 = 0, c10 = 0;
    SEINTP(&p12, &kept12, &real12, &c12);
    SEINTP(&p10, &kept10, &real10, &c10);
    if (c12 + c10 != 0)
        progress_error(reset_failed, c12, c10);
}

// Worked cases for dirn -1: a cylinder gives flag 1 and no turn, a plane flag 1 and a turn, an
// SREVOLUTION flag 0 and a turn. For dirn 1 the flags are 0, 1 and 0, and nothing is turned.
int ps_face_sense_flag(gco_data *entries, int face_id, bool *turn_surface)
{
    const face *f = static_cast<const face *>(entries[face_id].entity);
    *turn_surface = false;
    if (bg_quadric(bg_type(entries, f->surfid)))
        return f->dirn > 0 ? 0 : 1;
    *turn_surface = f->dirn < 0;
    // The kernel's swung surface runs its u round the axis and its v along
    // the generator, so its normal is the opposite of the store's Pu x Pv
    // (u along the generator, v the angle): a face along the store surface
    // runs against the kernel's.
    return bg_type(entries, f->surfid) == SREVOLUTION ? 0 : 1;
}

// Tries in order: the surface as converted, the surface after repair_ps_surface, then with
// refit_surfaces the plane or the trimmed psurface. The face's surfid must be a valid entry, as it
// is used as an index at once.
int attach_ps_face_surface(gco_data *entries, int face_id, int face_tag, int solid_id, const ps_attach_style &style,
                           ps_attach_record *record)
{
    const face *f = static_cast<const face *>(entries[face_id].entity);
    const int s = f->surfid, he = entries[s].he_id;
    bool turn = false;
    const int flag = ps_face_sense_flag(entries, face_id, &turn);
    char name[PS_KIND_WORD_SIZE] = " ";
    int tag = 0;
    if (bg_convert_surface(entries, s, turn, name, &tag) != 0) {
        progress_error("Error in creation of surface id %d he-id [%d] for original solid %d\n", s, he, solid_id);
        return -1;
    }
    record->created.push_back(tag);
    if (translator_options.tolm_diags)
        print_gco_tag_map(s, he, tag, 0, name);
    // The mark comes after the surface is created, so a roll-back by a refit undoes the attachment
    // and repair but not that first surface.
    int ifail = 0;
    if (style.refit_surfaces)
        ROLSMK(&ifail);
    ifail = bg_attach(face_tag, tag, flag);
    if (ifail != 0) {
        int before = tag;
        // The repair may hand back a different tag, which is then recorded beside the refused one.
        // If the repair itself fails, ifail keeps the code of the first attachment.
        if (repair_ps_surface(&tag) == 0) {
            if (tag != before)
                record->created.push_back(tag);
            ifail = bg_attach(face_tag, tag, flag);
        }
    }
    if (ifail == ATTGEO_REFUSED && style.refit_surfaces && bg_type(entries, s) == PSURFACE) {
        bool tried = false;
        int r = bg_attach_as_plane(entries, s, face_tag, flag, turn, record, &tried);
        // Trimming is tried only when no plane fitted; a plane that fitted but was refused ends
        // the refits.
        if (!tried) {
            r = bg_attach_trimmed(entries, s, f, face_tag, flag, turn, record, &tried);
            if (tried && r == 0)
                progress_info("INFO : Attachment ok after fix close\n");
            else if (tried)
                print_face(f);
        }
        // If neither refit applied, ifail is still 999 and the lines below explain the refusal.
        // Otherwise the refit's result replaces it, with 0 meaning attached.
        if (tried)
            ifail = r;
    }
    if (ifail != 0) {
        progress_info("INFO : A problem (%d) occurred attaching surface %d %s %d to solid %d topology\n", ifail, s,
                      source_id_label, he, solid_id);
        if (ifail == ATTGEO_REFUSED) {
            progress_info("INFO : ... The Surface Geometry does not pass Parasolid's checks\n");
            progress_info("INFO : ... The body will be created by sewing\n");
            print_gco_surface(entries, s);
        }
        return -1;
    }
    // The record takes the topology tag here and geometry tags in created. Attributes follow only
    // once the face has its surface.
    record->attached.push_back(face_tag);
    progress_debug("INFO : attaching face %d to surface %d\n", face_tag, tag);
    attach_ps_attributes(entries, face_id, face_tag);
    return 0;
}

// Same course as for a face, but with one repair and no refit, and no roll-back mark is set.
int attach_ps_edge_curve(gco_data *entries, int edge_id, int edge_tag, int solid_id, const ps_attach_style &style,
                         ps_attach_record *record)
{
    const edge *e = static_cast<const edge *>(entries[edge_id].entity);
    // A negative curvid must not index the store, so the source id printed for it is -1.
    const int c = e->curvid, he = c >= 0 ? entries[c].he_id : -1;
    char name[PS_KIND_WORD_SIZE] = " ";
    int tag = 0;
    if (create_ps_curve(entries, c, 1, name, &tag) != 0) {
        progress_error(style.curve_failed, c, he, solid_id);
        return -1;
    }
    record->created.push_back(tag);
    if (translator_options.tolm_diags)
        print_gco_tag_map(c, he, tag, 0, name);
    int ifail = bg_attach(edge_tag, tag, 1);
    if (translator_options.tolm_diags)
        progress_info("TOL_MOD : Curve tag %d attached to PS EDGE tag %d \n", tag, edge_tag);
    if (ifail != 0) {
        int before = tag;
        if (repair_ps_curve(&tag) == 0) {
            if (tag != before)
                record->created.push_back(tag);
            ifail = bg_attach(edge_tag, tag, 1);
        }
    }
    if (ifail != 0) {
        progress_info("INFO : A problem (%d) occurred attaching curve %d %s %d to solid %d topology\n", ifail, c,
                      source_id_label, he, solid_id);
        if (ifail == ATTGEO_REFUSED) {
            progress_info("INFO : ... The Curve Geometry does not pass Parasolid's checks\n");
            progress_info("INFO : ... The body will be created by sewing\n");
            bg_print_curve(entries, c);
        }
        return -1;
    }
    record->attached.push_back(edge_tag);
    attach_ps_attributes(entries, edge_id, edge_tag);
    return 0;
}

// A point has no repair step: the first refusal by the kernel ends the attempt.
int attach_ps_vertex_point(gco_data *entries, int vertex_id, int vertex_tag, int solid_id, const ps_attach_style &style,
                           ps_attach_record *record)
{
    const vertex *v = static_cast<const vertex *>(entries[vertex_id].entity);
    const int he = entries[vertex_id].he_id;
    int tag = 0;
    if (create_ps_vertex_point(v, &tag) != 0) {
        progress_error("Error in creation of vertex point id %d he-id [%d] for original solid %d\n", vertex_id, he,
                       solid_id);
        return -1;
    }
    record->created.push_back(tag);
    if (translator_options.tolm_diags)
        print_gco_tag_map(vertex_id, he, tag, 0, "vertex point");
    int ifail = bg_attach(vertex_tag, tag, 1);
    if (translator_options.tolm_diags)
        progress_info("TOL_MOD : Point tag %d attached to PS VERTEX tag %d \n", tag, vertex_tag);
    if (ifail != 0) {
        progress_error(style.vertex_failed, ifail);
        return -1;
    }
    record->attached.push_back(vertex_tag);
    if (style.vertex_attributes)
        attach_ps_attributes(entries, vertex_id, vertex_tag);
    return 0;
}

// With the option off the caller's code passes through unchanged. With it on, the result is
// SIMPEN's code alone, whatever code was handed in.
int simplify_ps_body(int body, int code)
{
    if (translator_options.pssimp != 140598)
        return code;
    int token = 13681, count = 0, ifail = 0;
    SIMPEN(&body, &token, &count, &ifail);
    if (ifail != 0)
        progress_error("Error %d trying to Simplify Body Tag %d\n", ifail, body);
    else if (count > 0)
        progress_info("%d Geometry Items Simplified in Body tag %d\n", count, body);
    return ifail;
}

void print_ps_body_mass(int body)
{
    if (translator_options.mprops != 11295)
        return;
    double density = 1, accuracy = 0.95, area = 0, volume = 0;
    int selector = 14002, lists[5] = {0}, ifail = 0;
    MASSPR(&body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    if (ifail == 0) {
        int start = 1, one = 1, f1 = 0, f2 = 0;
        GTRLLI(&lists[0], &start, &one, &area, &f1);
        GTRLLI(&lists[1], &start, &one, &volume, &f2);
        // A failed read of either list makes this non-zero, so no line is printed from half a
        // result.
        ifail = f1 + f2;
    }
    // Runs after a failure too, since some lists may have been made; those still 0 were not. The
    // deletion code goes to its own variable so that it cannot hide ifail.
    for (int list : lists)
        if (list != 0) {
            int ignored = 0;
            DELENT(&list, &ignored);
        }
    if (ifail == 0)
        print_ps_mass_values(area, volume);
}

// Both limits must be met for the small units. Area 5e-5 with volume 1e-7 prints as 50 mm**2 and
// 100 mm**3; the same area with volume 2e-6 prints in metres.
void print_ps_mass_values(double area, double volume)
{
    if (area < 1e-4 && volume < 1e-6)
        progress_info("Body mass properties surface area %.10f mm**2 volume %.10f mm**3\n", area * 1e6, volume * 1e9);
    else
        progress_info("Body mass properties surface area %.10f m**2 volume %.10f m**3\n", area, volume);
}

void delete_ps_fault_lists(int tokens, int entities, int positions, int n_faults, const char *failed)
{
    int ifail = 0;
    for (int list : {tokens, entities})
        if (list > 0)
            DELENT(&list, &ifail);
    // Lists made after a mark are gone once the kernel went back to it.
    int types[3], n = 0, room = 3;
    // ENENTY serves as a test of existence: if it fails the list has gone, and the function leaves
    // without a message.
    if (positions > 0)
        ENENTY(&positions, &room, types, &n, &ifail);
    if (positions <= 0 || ifail != 0)
        return;
    std::vector<int> points(n_faults > 0 ? n_faults : 0);
    ifail = 0;
    if (n_faults > 0) {
        int start = 1, count = n_faults;
        GTTGLI(&positions, &start, &count, points.data(), &ifail);
    }
    // When the points cannot be read, the text is written and the list itself is still deleted
    // below.
    if (ifail != 0) {
        progress_error("%s", failed);
    } else {
        for (int p : points) {
            if (p <= 0)
                continue;
            // The first failed deletion ends the loop, but not the deletion of the list that held
            // the points.
            DELENT(&p, &ifail);
            if (ifail != 0)
                break;
        }
    }
    DELENT(&positions, &ifail);
}

// Clearing the structure makes a second call harmless: with the three tags at 0 there is nothing
// to delete.
void free_ps_fault_lists(ps_fault_lists *f, const char *failed)
{
    if (f->tokens != 0 || f->entities != 0 || f->positions != 0)
        delete_ps_fault_lists(f->tokens, f->entities, f->positions, f->n_faults, failed);
    *f = ps_fault_lists{};
}

// The earlier lists go first because CHCKEN writes over their tags. The result is the code of the
// call; the faults found are counted in n_faults, and the caller frees the lists when done with
// them.
int check_ps_body(int body, ps_fault_lists *f, const char *failed)
{
    free_ps_fault_lists(f, failed);
    int zero = 0, ifail = 0;
    CHCKEN(&body, &zero, nullptr, &f->tokens, &f->entities, &f->positions, &f->n_faults, &ifail);
    return ifail;
}
