// Constraint detection of the solid fixer, one table per surface kind of
// the face on one skeleton.
#include "brep/prep/constraint_detection.h"

#include "brep/prep/constraint_common.h"
#include "brep/prep/surface_pair_matchers.h"
#include "brep/prep/surface_pair_tests.h"
#include "frame/log/run_log.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "geometry/entity_ops/plane_relations.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

// The first face row on each surface, for the face table last asked about.
struct cd_face_index {
    const gco_data *entries = nullptr;
    const face_data *faces = nullptr;
    int nfaces = -1;
    int first_id = 0, last_id = 0;
    std::unordered_map<int, int> first_row;
};

cd_face_index &cd_index()
{
    static cd_face_index index;
    return index;
}

// What one tangent edge tells about its face's surface S and the
// neighbour surface N.
struct cd_edge {
    const edge_data *row;
    int k;  // position of the edge in the face row
    int own_code, nb_code;
    double own_value, nb_value;
    int own_class, nb_class;
    int nb_surface;
    int found;        // the edge found in the neighbour face
    int nb_position;  // its position there
    double start[3];  // start vertex of the edge
    int v0, v1;       // GCO ids of the edge's vertices
};

const char *cd_kind_name(int kind)
{
    switch (kind) {
    case PSURFACE:
        return "psurf";
    case TCYLINDER:
        return "tcyl";
    case SREVOLUTION:
        return "srev";
    case PLANE:
        return "plane";
    case CYLINDER:
        return "cylinder";
    case CONE:
        return "cone";
    default:
        return "default";
    }
}

void cd_debug(const char *line)
{
    if (cc_debug())
        progress_debug("%s", line);
}

// The detection of one surface kind: its tangency test, its entry table
// and the words of its debug lines.
struct cd_kind {
    int surface_kind;
    const char *name;
    void (*fill)(gco_data *, int S, const cd_edge &, double tol, constraint_entry *);
};

constraint_entry cd_zero_entry()
{
    constraint_entry e;
    e.type = e.gco_id = e.face_id = e.iso_type = 0;
    e.value1 = e.value2 = e.value3 = 0;
    for (int x = 0; x < 3; x++)
        e.org[x] = e.vec[x] = 0;
    return e;
}

void cd_set_org(constraint_entry *e, const cd_edge &d)
{
    for (int x = 0; x < 3; x++)
        e->org[x] = d.start[x];
}

// psurf neighbour of an srev or tcyl face: along a constant-u line 6,
// along a constant-v line 5.
void cd_curved_psurf(const cd_edge &d, constraint_entry *e)
{
    const int N = d.own_class;
    e->type = N == 1 ? 6 : N == 2 ? 5 : 0;
    e->iso_type = N;
    e->value1 = d.own_value;
    e->value2 = d.nb_value;
}

bool cd_nb_v_line(const cd_edge &d)
{
    return d.nb_code == 3 || d.nb_code == 4 || d.nb_code == 6;
}

void cd_fill_srev(gco_data *E, int S, const cd_edge &d, double tol, constraint_entry *e)
{
    const int N = d.own_class, nk = cc_kind(E, d.nb_surface);
    srevolution *s = cc_record<srevolution>(E, S, SREVOLUTION);
    char line[96];
    if (nk == PSURFACE) {
        cd_curved_psurf(d, e);
    } else if (nk == TCYLINDER) {
        double tp = 0, sp = 0;
        const int R = match_tcyl_srev(cc_record<tcylinder>(E, d.nb_surface, TCYLINDER), s, tol, &tp, &sp);
        e->iso_type = N;
        const bool iso_found = (N == 1 || N == 2) && d.found;
        switch (R) {
        case 1:
            e->type = 7;
            e->value1 = iso_found ? d.own_value : 0;
            e->value2 = iso_found ? d.nb_value : 0;
            break;
        case 2:
            e->type = 6, e->value1 = sp, e->value2 = tp;
            if (N != 1)
                cd_debug("Error in srev-tcyl type 2 match\n");
            break;
        case 3:
        case 4:
            e->type = 5, e->value1 = sp, e->value2 = tp;
            if (N != 2)
                cd_debug(R == 3 ? "Error in srev-tcyl type 3 match\n" : "Error in srev-tcyl type 4 match\n");
            break;
        case 5:
            if (cc_line_generator(E, d.nb_surface)) {
                e->type = 5, e->iso_type = 1, e->value1 = sp;
            } else {
                e->type = 10;
                e->value2 = cd_nb_v_line(d) ? d.nb_value : 0;
            }
            break;
        case 6:
            e->type = 0, e->value1 = sp, e->value2 = tp;
            cd_debug("Error in srev-tcyl type 6 match\n");
            break;
        case 7:
            e->type = 11, e->value1 = d.own_value;
            e->value2 = cd_nb_v_line(d) ? d.nb_value : 0;
            break;
        case 0:
            e->iso_type = 0;
            cd_debug("Error in match of srev and tcyl\n");
            break;
        default:
            e->iso_type = 0;
            std::snprintf(line, sizeof line, "Error in srev-tcyl type %d match\n", R);
            cd_debug(line);
        }
    } else if (nk == SREVOLUTION) {
        srevolution *n = cc_record<srevolution>(E, d.nb_surface, SREVOLUTION);
        double a = 0, b = 0;
        const int R = match_srev_srev(s, n, tol, &a, &b);
        e->iso_type = N;
        const bool iso_found = (N == 1 || N == 2) && d.found;
        if (R == 1 || R == 2) {
            e->type = R;
            e->value1 = iso_found ? d.own_value : 0;
            e->value2 = iso_found ? d.nb_value : 0;
        } else if (R == 3) {
            e->type = 3, e->value1 = d.own_value, e->value2 = d.nb_value;
        } else if (R == 4 || (R == 14 && N == 1)) {
            double r = 0;
            const bool fillet = (srev_cylinder_radius(s, tol, &r) == 0 && cc_conic_generator(E, d.nb_surface)) ||
                                (srev_cylinder_radius(n, tol, &r) == 0 && cc_conic_generator(E, S));
            e->type = fillet ? 10 : 4;
            e->value1 = d.own_value, e->value2 = d.nb_value;
        } else if (R == 5 && (N == 1 || N == 2)) {
            e->type = 7, e->value1 = a, e->value2 = b;
        } else if (R == 5) {
            e->iso_type = 0;
            cd_debug("Error in srev-srev type 5 match iso\n");
        } else if (R == 6 || R == 7) {
            e->type = 10, e->value1 = a, e->value2 = b;
        } else if (R == 14) {
            e->type = 14, e->value1 = d.own_value, e->value2 = d.nb_value;
        } else if (R == 0) {
            e->iso_type = 0;
            cd_debug("Error in match of srev vs srev\n");
        } else {
            e->iso_type = 0;
            std::snprintf(line, sizeof line, "Error in srev-srev type %d match\n", R);
            cd_debug(line);
        }
    } else if (nk == PLANE) {
        if ((N == 1 || N == 2) && d.found) {
            e->type = 5, e->iso_type = N;
            e->value1 = d.own_value;
            e->value2 = double(d.nb_position);
            cd_set_org(e, d);
        } else {
            double sp = 0;
            const int R = match_srev_plane(s, cc_record<plane>(E, d.nb_surface, PLANE), tol, &sp);
            if (R == 1 || R == 2) {
                e->type = 5, e->iso_type = R == 1 ? 2 : 1, e->value1 = sp;
            } else if (R == 0) {
                cd_debug("Error in srev-plane p-edge\n");
            }
        }
    }
}

void cd_fill_tcyl(gco_data *E, int S, const cd_edge &d, double tol, constraint_entry *e)
{
    const int N = d.own_class, nk = cc_kind(E, d.nb_surface);
    tcylinder *t = cc_record<tcylinder>(E, S, TCYLINDER);
    char line[96];
    if (nk == PSURFACE) {
        cd_curved_psurf(d, e);
    } else if (nk == TCYLINDER) {
        if (!d.found) {
            cd_debug("Error in tcyl-tcyl p-edge\n");
            return;
        }
        tcylinder *n = cc_record<tcylinder>(E, d.nb_surface, TCYLINDER);
        double first = 0, second = 0;
        int R = match_tcyl_tcyl(t, n, tol);
        if (R == 0)
            R = match_tcyl_tcyl_generators(t, n, tol, &first, &second);
        if (R == 0 && N == 1 && d.nb_class == 1) {
            R = match_tcyl_tcyl_offset(t, n, tol, d.own_value, d.nb_value);
            first = d.own_value, second = d.nb_value;
        }
        const bool iso = N == 1 || N == 2;
        if (R >= 1 && R <= 3) {
            e->type = R, e->iso_type = N;
            e->value1 = iso ? d.own_value : 0;
            e->value2 = iso ? d.nb_value : 0;
        } else if (R == 4 && N == 1 && d.nb_class == 1) {
            e->type = 4, e->iso_type = 1, e->value1 = d.own_value, e->value2 = d.nb_value;
            cd_set_org(e, d);
        } else if ((R == 5 || R == 6) && N == 1) {
            e->type = R == 5 ? 6 : 12, e->iso_type = 1, e->value1 = first, e->value2 = second;
        } else if (R == 7) {
            e->type = 12, e->iso_type = N == 1 ? 1 : 0;
            e->value1 = N == 1 ? first : 0, e->value2 = second;
        } else {
            std::snprintf(line, sizeof line, "Error in tcyl-tcyl type %d match\n", R);
            cd_debug(line);
        }
    } else if (nk == SREVOLUTION) {
        double tp = 0, sp = 0;
        const int R = match_tcyl_srev(t, cc_record<srevolution>(E, d.nb_surface, SREVOLUTION), tol, &tp, &sp);
        e->iso_type = N;
        const bool iso = N == 1 || N == 2;
        switch (R) {
        case 1:
            e->type = 7, e->value1 = iso ? tp : 0, e->value2 = iso ? sp : 0;
            break;
        case 2:
        case 3:
        case 4: {
            e->type = R == 2 ? 5 : 6, e->value1 = tp, e->value2 = sp;
            const int want = R == 3 ? 1 : 2;
            if (N != want) {
                std::snprintf(line, sizeof line, "Error in tcyl-srev type %d match\n", R);
                cd_debug(line);
            }
            break;
        }
        case 5:
            if (N == 2) {
                e->type = 10, e->iso_type = 2, e->value1 = d.own_value;
            } else if (cc_line_generator(E, S)) {
                e->type = 5, e->value2 = sp;
            } else {
                e->iso_type = 0;
                cd_debug("Error in tcyl-srev type 5 match\n");
            }
            break;
        case 7:
            e->type = 11, e->value1 = d.own_value, e->value2 = d.nb_value;
            if (N != 2)
                cd_debug("Error in tcyl-srev type 7 match\n");
            break;
        case 0:
            e->iso_type = 0;
            cd_debug("Error in match of tcyl and srev\n");
            break;
        default:
            e->iso_type = 0;
            std::snprintf(line, sizeof line, "Error in tcyl-srev type %d match\n", R);
            cd_debug(line);
        }
    } else if (nk == PLANE) {
        double tp = 0;
        e->type = 6;
        if (N == 1) {
            e->iso_type = 1, e->value1 = d.own_value;
        } else if (N == 0 &&
                   match_tcyl_plane(t, cc_record<plane>(E, d.nb_surface, PLANE), tol, E, d.v0, d.v1, &tp) == 1) {
            e->iso_type = 1, e->value1 = tp;
        } else {
            cd_debug("Error in tcyl-plane fpedge\n");
        }
    }
}

void cd_fill_plane(gco_data *E, int S, const cd_edge &d, double tol, constraint_entry *e)
{
    const int w = d.nb_code, nk = cc_kind(E, d.nb_surface);
    const plane *p = cc_record<plane>(E, S, PLANE);
    const bool v_line = w == 3 || w == 4 || w == 6, u_line = w == 1 || w == 2 || w == 5;
    if (nk == PSURFACE) {
        e->type = 7, e->iso_type = w, e->value2 = d.nb_value;
    } else if (nk == TCYLINDER) {
        double tp = 0;
        if (v_line && cc_line_generator(E, d.nb_surface))
            e->type = 5, e->value2 = d.nb_value;
        else if (v_line)
            progress_error("Error in plane tcyl type 5 constraint\n");
        else if (u_line)
            e->type = 6, e->value2 = d.nb_value;
        else if (w == 0) {
            if (match_tcyl_plane(cc_record<tcylinder>(E, d.nb_surface, TCYLINDER), p, tol, E, d.v0, d.v1, &tp) == 1)
                e->type = 6, e->value2 = tp;
        } else {
            progress_error("Error in plane tcyl constraint\n");
        }
    } else if (nk == SREVOLUTION) {
        if (v_line) {
            if (!cc_line_generator(E, d.nb_surface))
                progress_error("Error in plane srev type 5 constraint\n");
            else if (d.found)
                e->type = 5, e->value2 = d.nb_value;
        } else if (u_line) {
            if (d.found) {
                e->type = 6, e->value2 = d.nb_value;
                cd_set_org(e, d);
            }
        } else {
            double sp = 0;
            const int R = match_srev_plane(cc_record<srevolution>(E, d.nb_surface, SREVOLUTION), p, tol, &sp);
            if (R == 1 || R == 2)
                e->type = R == 1 ? 5 : 6, e->value2 = sp;
            else if (R == 0)
                progress_error("Error in plane srev constraint\n");
        }
    } else if (nk == PLANE) {
        e->type = check_planes_coincident(cc_record<plane>(E, d.nb_surface, PLANE), p, tol);
        if (e->type == 0)
            progress_error("Error in plane-plane compare\n");
    }
}

void cd_fill_psurf(gco_data *E, int S, const cd_edge &d, double tol, constraint_entry *e)
{
    const int J = d.own_code, I = d.nb_code, nk = cc_kind(E, d.nb_surface);
    e->iso_type = J;
    if (nk == PSURFACE) {
        const int R = match_psurf_psurf(cc_record<psurface>(E, S, PSURFACE),
                                        cc_record<psurface>(E, d.nb_surface, PSURFACE), J, I, tol);
        e->type = R;
        e->value1 = R ? d.own_value : 0;
        e->value2 = R ? d.nb_value : 0;
        e->value3 = I;
    } else if (nk == TCYLINDER || nk == SREVOLUTION) {
        e->type = I == 1 || I == 2 || I == 5 ? 6 : I == 3 || I == 4 || I == 6 ? 5 : 0;
        e->value1 = d.own_value, e->value2 = d.nb_value;
    } else if (nk == PLANE) {
        e->type = 7, e->value1 = d.own_value;
    } else {
        e->iso_type = 0;
    }
}

// Whether the edge is a tangent edge of a face of the kind.
bool cd_tangent(int face_kind, const cd_edge &d, int nb_kind)
{
    const int form = d.row->form;
    if (form == 0)
        return true;
    if (form != 1)
        return false;
    const bool nb_bound = nb_kind == PSURFACE && d.nb_code >= 1 && d.nb_code <= 4;
    if (face_kind == PSURFACE)
        return (d.own_code >= 1 && d.own_code <= 4) || nb_bound;
    return nb_bound;
}

int cd_vertex_nsurf(const vertex_data *verts, int row)
{
    return row >= 0 ? verts[row].nsurf : 0;
}

void cd_report_vertices(int face_kind, int S, const edge_data &E, const vertex_data *verts, bool tangent)
{
    if (!cc_debug())
        return;
    for (int j = 0; j < 2; j++) {
        const int n = cd_vertex_nsurf(verts, E.vrow[j]);
        if (n <= 3)
            continue;
        if (tangent)
            progress_debug("parallel edge vertex has %d surfaces\n", n);
        else if (face_kind == PSURFACE)
            progress_debug("surface %d edge %d non-parallel edge vertex %d has %d surfaces\n", S, E.id,
                           verts[E.vrow[j]].id, n);
        else
            progress_debug("non-parallel edge vertex has %d surfaces\n", n);
    }
}

void cd_append_group(int *group, int *ngroup, int nfaces, int row)
{
    if (row < 0 || *ngroup >= nfaces || cc_in_list(group, *ngroup, row))
        return;
    group[(*ngroup)++] = row;
}

int cd_detect(const cd_kind &kind, gco_data *E, int face_gco_id, double tol, constraint *record, edge_data *edges,
              vertex_data *verts, face_data *faces, int nfaces, face_data *fe, int *group, int *ngroup)
{
    const face *f = cc_record<face>(E, face_gco_id, FACE);
    record->nconstraint = record->fconstraint = record->pconstraint = 0;
    record->nbefore = record->nafter = 0;
    if (!f || !fe)
        return 0;
    const int S = f->surfid;
    int nb = 0, sb = 0;
    count_face_branch_vertices(E, face_gco_id, &nb, &sb);
    std::vector<int> neighbours;
    neighbours.reserve(size_t(sb + fe->nedges));
    for (int k = 0; k < fe->nedges; k++) {
        const int r = fe->edge_rows[k];
        if (r < 0)
            continue;
        const edge_data &row = edges[r];
        cd_edge d{};
        d.row = &row;
        d.k = k;
        const int own = row.surf1 == S ? 0 : 1;
        d.own_code = own == 0 ? row.bnd1 : row.bnd2;
        d.nb_code = own == 0 ? row.bnd2 : row.bnd1;
        d.own_value = own == 0 ? row.iso1 : row.iso2;
        d.nb_value = own == 0 ? row.iso2 : row.iso1;
        d.own_class = cc_iso_class(d.own_code);
        d.nb_class = cc_iso_class(d.nb_code);
        d.nb_surface = own == 0 ? row.surf2 : row.surf1;
        const int nk = cc_kind(E, d.nb_surface);
        const bool tangent = cd_tangent(kind.surface_kind, d, nk);
        cd_report_vertices(kind.surface_kind, S, row, verts, tangent);
        if (!tangent || d.nb_surface < 0 || d.nb_surface == S ||
            std::find(neighbours.begin(), neighbours.end(), d.nb_surface) != neighbours.end())
            continue;
        neighbours.push_back(d.nb_surface);
        const edge *er = cc_record<edge>(E, row.id, EDGE);
        d.v0 = er ? er->vertid[0] : -1;
        d.v1 = er ? er->vertid[1] : -1;
        const vertex *vs = er ? cc_record<vertex>(E, er->vertid[0], VERTEX) : nullptr;
        for (int x = 0; x < 3; x++)
            d.start[x] = vs ? vs->org[x] : 0;
        int nbf = -1;
        d.found = find_edge_in_neighbour_face(E, face_gco_id, k, &nbf, &d.nb_position) == 0;
        constraint_entry e = cd_zero_entry();
        e.gco_id = d.nb_surface;
        e.face_id = find_surface_face_row(E, faces, nfaces, d.nb_surface);
        cd_append_group(group, ngroup, nfaces, e.face_id);
        kind.fill(E, S, d, tol, &e);
        if (cc_debug())
            progress_debug("parallel int type %d of %s %d with %s %d form %d %d error %.10f\n", e.type, kind.name, S,
                           cd_kind_name(nk), d.nb_surface, d.own_code, d.nb_code, row.gap2);
        add_constraint_entry(record, &e);
    }
    record->fconstraint = record->nconstraint;
    if (kind.surface_kind != PSURFACE) {
        int count = record->nconstraint;
        add_vertex_constraints(E, record, edges, verts, faces, nfaces, fe, group, ngroup, &count);
    }
    record->pconstraint = record->nconstraint - record->fconstraint;
    return 0;
}

const cd_kind kSrev = {SREVOLUTION, "srev", cd_fill_srev};
const cd_kind kTcyl = {TCYLINDER, "tcyl", cd_fill_tcyl};
const cd_kind kPlane = {PLANE, "plane", cd_fill_plane};
const cd_kind kPsurf = {PSURFACE, "psurf", cd_fill_psurf};

}  // namespace

int detect_srev_constraints(gco_data *entries, int face_gco_id, double tol, constraint *record, edge_data *edges,
                            vertex_data *verts, face_data *faces, int nfaces, face_data *face_entry, int *group,
                            int *ngroup)
{
    return cd_detect(kSrev, entries, face_gco_id, tol, record, edges, verts, faces, nfaces, face_entry, group, ngroup);
}

int detect_tcyl_constraints(gco_data *entries, int face_gco_id, double tol, constraint *record, edge_data *edges,
                            vertex_data *verts, face_data *faces, int nfaces, face_data *face_entry, int *group,
                            int *ngroup)
{
    return cd_detect(kTcyl, entries, face_gco_id, tol, record, edges, verts, faces, nfaces, face_entry, group, ngroup);
}

int detect_plane_constraints(gco_data *entries, int face_gco_id, double tol, constraint *record, edge_data *edges,
                             vertex_data *verts, face_data *faces, int nfaces, face_data *face_entry, int *group,
                             int *ngroup)
{
    return cd_detect(kPlane, entries, face_gco_id, tol, record, edges, verts, faces, nfaces, face_entry, group, ngroup);
}

int detect_psurf_constraints(gco_data *entries, int face_gco_id, double tol, constraint *record, edge_data *edges,
                             vertex_data *verts, face_data *faces, int nfaces, face_data *face_entry, int *group,
                             int *ngroup)
{
    return cd_detect(kPsurf, entries, face_gco_id, tol, record, edges, verts, faces, nfaces, face_entry, group, ngroup);
}

int count_face_branch_vertices(gco_data *entries, int face_gco_id, int *count, int *sum)
{
    *count = *sum = 0;
    const face *f = cc_record<face>(entries, face_gco_id, FACE);
    if (!f)
        return -1;
    int total = 0;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    for (int k = 0; k < total; k++) {
        const edge *e = f->edgeptr[k] > 0 ? cc_record<edge>(entries, f->edgeptr[k], EDGE) : nullptr;
        if (!e)
            continue;
        const int vid = f->direction[k] >= 1 ? e->vertid[0] : e->vertid[1];
        const vertex *v = cc_record<vertex>(entries, vid, VERTEX);
        if (v && v->ncurves > 3) {
            (*count)++;
            *sum += v->ncurves - 2;
        }
    }
    return 0;
}

int find_edge_in_neighbour_face(gco_data *entries, int face_gco_id, int k, int *neighbour_face, int *position)
{
    const face *f = cc_record<face>(entries, face_gco_id, FACE);
    if (!f || k < 0)
        return -1;
    int total = 0, seen = 0, edge_id = -1;
    for (int d = 0; d < f->ndom; d++)
        total += f->nedges[d];
    for (int i = 0; i < total && edge_id < 0; i++)
        if (f->edgeptr[i] > 0 && seen++ == k)
            edge_id = f->edgeptr[i];
    const edge *e = edge_id > 0 ? cc_record<edge>(entries, edge_id, EDGE) : nullptr;
    if (!e || e->nface != 2)
        return -1;
    const int other = e->faceid[0] == face_gco_id ? e->faceid[1] : e->faceid[0];
    const face *g = cc_record<face>(entries, other, FACE);
    if (!g || g->ndom < 1)
        return -1;
    int gtotal = 0;
    for (int d = 0; d < g->ndom; d++)
        gtotal += g->nedges[d];
    for (int i = 0; i < gtotal; i++)
        if (g->edgeptr[i] == edge_id) {
            *neighbour_face = other;
            *position = i;
            return 0;
        }
    return -1;
}

int add_vertex_constraints(gco_data *entries, constraint *record, edge_data *edges, vertex_data *verts,
                           face_data *faces, int nfaces, face_data *face_entry, int *group, int *ngroup,
                           int *entry_count)
{
    for (int k = 0; face_entry && k < face_entry->nedges; k++) {
        const int r = face_entry->edge_rows[k];
        if (r < 0)
            continue;
        for (int j = 0; j < 2; j++) {
            const int V = edges[r].vrow[j];
            if (V < 0)
                continue;
            const vertex_data &vd = verts[V];
            int analytic = 0;
            for (int s = 0; s < vd.nsurf; s++)
                analytic += cc_kind(entries, vd.surfids[s]) != PSURFACE;
            if (vd.nsurf <= 3 || analytic <= 3)
                continue;
            bool known = false;
            for (int i = record->fconstraint; i < record->nconstraint && !known; i++)
                known = record->constraints[i].type == 9 && record->constraints[i].face_id == V;
            if (known)
                continue;
            for (int s = 0; s < vd.nsurf; s++) {
                const int surf = vd.surfids[s];
                if (cc_kind(entries, surf) == PSURFACE)
                    continue;
                bool member = false;
                for (int g = 0; g < *ngroup && !member; g++)
                    member = cc_row_surface(entries, faces, nfaces, group[g]) == surf;
                if (member)
                    continue;
                const int before = *ngroup;
                cd_append_group(group, ngroup, nfaces, find_surface_face_row(entries, faces, nfaces, surf));
                if (*ngroup > before && cc_debug())
                    progress_debug("Add vertex face surface %d constraint to face list\n", surf);
            }
            if (cc_debug())
                progress_debug("Add vertex %d constraint(%d) to face %d\n", vd.id, record->nconstraint, record->gco_id);
            constraint_entry e = cd_zero_entry();
            e.type = 9;
            e.gco_id = vd.id;
            e.face_id = V;
            add_constraint_entry(record, &e);
        }
    }
    *entry_count = record->nconstraint;
    return 0;
}

int find_surface_face_row(gco_data *entries, const face_data *faces, int nfaces, int surface)
{
    if (!faces || nfaces <= 0 || surface < 0)
        return -1;
    cd_face_index &x = cd_index();
    // A table rebuilt in the same memory is known by its ends; a row that no
    // longer lies on the surface, or a surface not in the index, asks for a
    // new index (a surface without faces is not asked about by the
    // detection).
    const bool same = x.entries == entries && x.faces == faces && x.nfaces == nfaces && x.first_id == faces[0].id &&
                      x.last_id == faces[nfaces - 1].id;
    auto hit = same ? x.first_row.find(surface) : x.first_row.end();
    if (same && hit != x.first_row.end() && cc_row_surface(entries, faces, nfaces, hit->second) == surface)
        return hit->second;
    x.entries = entries, x.faces = faces, x.nfaces = nfaces;
    x.first_id = faces[0].id, x.last_id = faces[nfaces - 1].id;
    x.first_row.clear();
    for (int r = 0; r < nfaces; r++)
        x.first_row.emplace(cc_row_surface(entries, faces, nfaces, r), r);
    hit = x.first_row.find(surface);
    return hit == x.first_row.end() ? -1 : hit->second;
}
