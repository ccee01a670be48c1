// CSG UNTIL operations rewritten as holes, prisms and plain booleans.
#include "brep/primitives/csg_untils.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "brep/primitives/cylinder_prism.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/surface_projection.h"
#include "geometry/entity_ops/vector_matrix.h"

namespace {

enum { PSOL_CYLINDER = 3, PSOL_PRISM = 8, PSOL_HOLE = 16 };

// An operand below 0 names the result of an earlier operation: -1 the
// first.
int result_ref(int op)
{
    return -(op + 1);
}

gco_data *live_entry(gco_block *block, int id, int type)
{
    if (id < 0 || id >= block->num_ents)
        return nullptr;
    gco_data *e = &block->gco_data[id];
    if (e->he_id < 0 || !e->header || !e->entity || e->header->entity_type != type)
        return nullptr;
    return e;
}

// The first operation after `op` that uses its result (-1 when none) and
// how many do.
int first_user(const csol *rd, int op, int *users)
{
    int first = -1;
    *users = 0;
    for (int c = op + 1; c < rd->num_operations; c++) {
        if (rd->operations[c][1] == result_ref(op) || rd->operations[c][2] == result_ref(op)) {
            if (first < 0)
                first = c;
            (*users)++;
        }
    }
    return first;
}

// Operation r leaves the history; the later ones and their status move
// down, and every reference to a result past r follows its operation.
// References to r itself must have been replaced by the caller.
void remove_operation(csol *rd, int r)
{
    for (int j = r; j + 1 < rd->num_operations; j++) {
        for (int k = 0; k < 3; k++)
            rd->operations[j][k] = rd->operations[j + 1][k];
        if (rd->op_status)
            rd->op_status[j] = rd->op_status[j + 1];
    }
    rd->num_operations--;
    for (int j = 0; j < rd->num_operations; j++)
        for (int k = 1; k < 3; k++) {
            int op = rd->operations[j][k];
            if (op < 0 && -op - 1 > r)
                rd->operations[j][k] = op + 1;
        }
}

// What the primitive's until list holds: its planes in list order (a
// face stands for its surface), whether a face is among the entries.
struct until_list {
    int has_face = 0;
    int nplanes = 0;
    int plane_slot[2] = {-1, -1};  // positions in the list of the first two
    const plane *planes[2] = {nullptr, nullptr};
};

until_list survey_until_list(gco_block *block, const feature_info *info)
{
    until_list u;
    for (int k = 0; info && info->face_ids && k < info->num_faces; k++) {
        int id = info->face_ids[k];
        int surface = id;
        if (gco_data *f = live_entry(block, id, FACE)) {
            u.has_face = 1;
            surface = static_cast<const face *>(f->entity)->surfid;
        }
        gco_data *s = live_entry(block, surface, PLANE);
        if (!s)
            continue;
        if (u.nplanes < 2) {
            u.plane_slot[u.nplanes] = k;
            u.planes[u.nplanes] = static_cast<const plane *>(s->entity);
        }
        u.nplanes++;
    }
    return u;
}

// 1 when the plane lies across the axis and P1 is the nearer end, 2 when
// P2 is, 0 when the plane is not perpendicular to the axis.
int plane_side(const plane *p, const prot *cyl)
{
    double n[3], axis[3];
    util_cross_vectors(p->uvec, p->vvec, n);
    util_subtract_vectors(cyl->point2, cyl->point1, axis);
    if (util_normalise_vector(n) != 0 || util_normalise_vector(axis) != 0)
        return 0;
    double c = std::fabs(util_dot_vector_point(n, axis));
    if (!(c > 0.999999 && c < 1.000001))
        return 0;
    double foot1[9], foot2[9], uv[2], d1, d2;
    if (project_point_to_plane(cyl->point1, p, foot1, uv) != 0 ||
        project_point_to_plane(cyl->point2, p, foot2, uv) != 0)
        return 0;
    util_point_distance(cyl->point1, foot1, &d1);
    util_point_distance(cyl->point2, foot2, &d2);
    return d2 < d1 ? 2 : 1;
}

// The cylinder becomes a hole from its end next to the plane (side 1: P1,
// side 2: P2) into the cylinder, through to a second plane when `through`.
// 0, or -1 with the primitive unchanged.
int make_hole_primitive(psol *ps, int side, int through)
{
    prot *cyl = static_cast<prot *>(ps->prim);
    feature_info *info = cyl->info;
    const double *from = side == 1 ? cyl->point1 : cyl->point2;
    const double *to = side == 1 ? cyl->point2 : cyl->point1;
    double dir[3];
    util_subtract_vectors(to, from, dir);
    if (util_normalise_vector(dir) != 0)
        return -1;
    for (int k = 0; k < 3; k++) {
        info->location[k] = from[k];
        info->x_direction[k] = dir[k];
        info->y_direction[k] = 0.0;
    }
    // A cylinder's first value is its inner radius (0 when solid); the hole
    // takes the cylinder's own radius, the second.
    char diameter_text[32], depth_text[32];
    snprintf(diameter_text, sizeof diameter_text, "%g", 2.0 * cyl->radius2);
    snprintf(depth_text, sizeof depth_text, "%g", cyl->height);
    phole *hole = create_phole(PSOL_FULL, info, 1, 2.0 * cyl->radius2, diameter_text, cyl->height, depth_text, 0.0, "0",
                               through, 0.0, "0", 0.0, "0", 0.0, "0", 0.0, "0");
    if (!hole)
        return -1;
    free_psol_body_common(&cyl);
    ps->prim = hole;
    ps->psol_type = PSOL_HOLE;
    return 0;
}

// The cylinder w of UNTIL operation i as a hole, folded with the
// subtraction c that used it: (100, base, w) takes the subtraction's
// place and the UNTIL leaves. 1 when rewritten, 0 when it is not a hole.
int try_hole(csol *rd, int i, int c, int users, int w, psol *ps, until_list u, int diag)
{
    feature_info *info = static_cast<prot *>(ps->prim)->info;
    if (u.nplanes < 1 || u.nplanes > 2 || !u.has_face)
        return 0;
    const prot *cyl = static_cast<const prot *>(ps->prim);
    int side[2] = {plane_side(u.planes[0], cyl), u.planes[1] ? plane_side(u.planes[1], cyl) : 0};
    if (u.nplanes == 2 && side[0] == 0 && side[1] > 0) {
        // The perpendicular plane leads the list: the hole runs up to it.
        int a = u.plane_slot[0], b = u.plane_slot[1];
        int id = info->face_ids[a];
        info->face_ids[a] = info->face_ids[b];
        info->face_ids[b] = id;
        if (info->face_flags) {
            int flag = info->face_flags[a];
            info->face_flags[a] = info->face_flags[b];
            info->face_flags[b] = flag;
        }
        side[0] = side[1];
        side[1] = 0;
    }
    // Only Subtract(base, UNTIL) is a hole in the base; the UNTIL's result
    // must have no other use, since it no longer exists afterwards.
    if (side[0] <= 0 || rd->operations[c][0] != CSG_OP_SUBTRACT || rd->operations[c][2] != result_ref(i) ||
        rd->operations[c][1] == result_ref(i) || users != 1)
        return 0;
    if (make_hole_primitive(ps, side[0], side[1] > 0 ? 1 : 0) != 0)
        return 0;
    if (diag == 1)
        progress_debug("<FEAT> : Until changed - new HOLE %d \n", w);
    rd->operations[c][0] = CSG_OP_ADD_HOLE;
    rd->operations[c][2] = w;
    remove_operation(rd, i);
    return 1;
}

}  // namespace

void print_current_time(void)
{
    time_t now = time(nullptr);
    struct tm local;
    char text[64];
    if (localtime_r(&now, &local) && asctime_r(&local, text))
        progress_info("  %s", text);
    else
        progress_info("  (time not known)\n");
}

int convert_csg_solid_untils(gco_block *block, int index, int diag)
{
    gco_data *entry = live_entry(block, index, CSGSOL);
    if (!entry)
        return -1;
    if (diag == 1) {
        progress_debug("<FEAT> : Begin CSG search for UNTILs\n");
        print_current_time();
    }
    csol *rd = static_cast<csol *>(entry->entity);
    const int start_count = rd->num_operations;
    // A cylinder made a prism appends its profile: two entries per
    // operation are room enough for every one of them.
    int status = reserve_gco_entries(block, 2 * (start_count > 0 ? start_count : 0));
    if (status != 0) {
        progress_error("ERROR : unable to extend storage - no memory\n");
        return status;
    }
    int result = 0;
    int i = 0;
    while (rd->operations && i < rd->num_operations - 1) {
        const int w = rd->operations[i][1];
        if (rd->operations[i][0] != CSG_OP_UNTIL || w <= 0) {
            i++;
            continue;
        }
        int users = 0;
        const int c = first_user(rd, i, &users);
        if (c < 0 || rd->operations[c][0] == -1)
            break;
        gco_data *prim = live_entry(block, w, PRIMSOL);
        psol *ps = prim ? static_cast<psol *>(prim->entity) : nullptr;
        if (!ps || !ps->prim || (ps->psol_type != PSOL_CYLINDER && ps->psol_type != PSOL_PRISM)) {
            i++;
            continue;
        }
        // The prot and the plswp both begin with their feature_info.
        const feature_info *info = *static_cast<feature_info *const *>(ps->prim);
        until_list u = survey_until_list(block, info);
        if (ps->psol_type == PSOL_CYLINDER && info && info->num_faces > 0) {
            if (diag == 1)
                progress_debug("<FEAT> : Until Cylinder found\n");
            if (try_hole(rd, i, c, users, w, ps, u, diag))
                continue;  // the next operation now sits at i
            if (diag == 1)
                progress_debug("<FEAT> : Changing CYLINDER to EXTRUDE to allow trimming\n");
            int made = convert_cylinder_to_prism(block, w);
            if (made != 0)
                result = made;
            // The prism may have appended entries: the array may have moved.
            prim = live_entry(block, w, PRIMSOL);
            ps = prim ? static_cast<psol *>(prim->entity) : nullptr;
            rd = static_cast<csol *>(block->gco_data[index].entity);
        }
        if (ps && ps->psol_type == PSOL_PRISM && u.has_face) {
            const int other = rd->operations[c][1] == result_ref(i) ? rd->operations[c][2] : rd->operations[c][1];
            if (diag == 1) {
                progress_debug("<FEAT> : Until Prism found - changing \n");
                progress_debug("<FEAT> : Until changed - operation %d removed\n", i + 1);
                progress_debug("<FEAT> : Operation %d changed to boolean %d and %d\n", c + 1, other, w);
            }
            // The trimmed prism stands for the UNTIL's result wherever it
            // was used.
            for (int j = i + 1; j < rd->num_operations; j++)
                for (int k = 1; k < 3; k++)
                    if (rd->operations[j][k] == result_ref(i))
                        rd->operations[j][k] = w;
            remove_operation(rd, i);
            continue;
        }
        i++;
    }
    if (rd->num_operations != start_count && diag == 1)
        progress_debug("<FEAT> : CSG change completed\n");
    return result;
}

int convert_csg_untils(gco_block *block, int diag)
{
    if (!block || !block->gco_data)
        return 0;
    int failed = 0;
    // The store may grow while a solid is converted; its count is read
    // afresh, and the entries it appends are profiles, never CSG solids.
    for (int i = 0; i < block->num_ents; i++) {
        if (!live_entry(block, i, CSGSOL))
            continue;
        if (diag == 1)
            progress_debug("<FEAT> : CSG found - checking for untils\n");
        if (convert_csg_solid_untils(block, i, diag) != 0)
            failed++;
    }
    if (diag == 1) {
        progress_debug("<FEAT> : After CSG search for UNTILS\n");
        print_current_time();
    }
    return failed;
}
