// Sheet bodies of CSG splitting surfaces; see ps_csg_sheets.h.
#include "parasolid/csg/ps_csg_sheets.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/kernels/surface_closure.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/errors/ps_sheet_diagnostics.h"
#include "parasolid/geometry/ps_lists.h"
#include "parasolid/geometry/ps_patches.h"
#include "parasolid/geometry/ps_surfaces.h"
#include "platform/kernel_ki/ki_bodies.h"
#include "platform/kernel_ki/ki_check.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cstdlib>
#include <vector>

namespace {

// The checker's fault when it could not check the body at all.
const int kCheckerFailure = 13829;

// Which layout a sheet is built in; the words differ in some messages.
enum sheet_variant { SHEET_OPEN, SHEET_VCLOSED, SHEET_UCLOSED, SHEET_DEGENERATE };

// The patch grid: nu x nv patches, closed in u (cu) or v (cv), d collapsed
// columns at u = umin. Rows and columns wrap where the surface is closed.
struct sheet_grid {
    // Everything below follows from these five numbers. nu and nv start at 0 and are filled in by
    // split_psurface_patches_ps, so the counts mean nothing before build_sheet has made that call.
    int nu, nv, cu, cv, d;
    // An open grid with nu = 2 and nv = 3 has 6 faces, 4 rows of u-edges (8 in all), 3 columns of
    // v-edges (9 in all) and 12 vertices. With the rubber face that gives 12 - 17 + 7 = 2, the
    // Euler count of a closed shell.
    int faces() const { return nu * nv; }
    int u_rows() const { return nv + 1 - cv; }
    int v_columns() const { return nu + 1 - cu - d; }
    int u_edges() const { return nu * u_rows(); }
    int v_edges() const { return nv * v_columns(); }
    // The collapsed column adds one vertex in place of one per row. For nu = 2, nv = 3, d = 1 and
    // no closure this is 1 + 4 * 2 = 9.
    int vertices() const { return d + u_rows() * (nu + 1 - cu - d); }
    // Indices from 0 within their block; -1 for a v-edge of a collapsed column.
    int u_edge(int m, int k) const { return (m == nv && cv ? 0 : m) * nu + k; }
    // The column wraps before it is tested for collapse. Callers must test for -1 before they add
    // an offset, because the sum would otherwise name a neighbouring entity.
    int v_edge(int w, int k) const
    {
        if (k == nu && cu)
            k = 0;
        return k < d ? -1 : w * v_columns() + k - d;
    }
    // All rows of a collapsed column share vertex 0, and the others follow from d on. With nu = 2
    // and d = 1, vertex (m = 1, k = 2) is 1 + 1 * 2 + 2 - 1 = 4.
    int vertex(int m, int k) const
    {
        if (m == nv && cv)
            m = 0;
        if (k == nu && cu)
            k = 0;
        return k < d ? 0 : d + m * (nu + 1 - cu - d) + k - d;
    }
};

// Tags 0 and -1 stand for no entity and are skipped. The kernel's code is not looked at, so one
// failed deletion does not keep the later tags from being tried.
void delete_entities(const std::vector<int> &tags)
{
    for (int tag : tags) {
        if (tag == 0 || tag == -1)
            continue;
        // DELENT takes a pointer to a modifiable tag, so it gets a copy and the caller's list
        // stays as it was.
        int t = tag, ifail = 0;
        DELENT(&t, &ifail);
    }
}

// The rubber face's loops as signed edge identifiers; `first_u` and
// `first_v` the identifiers of u-edge 0 and v-edge 0.
std::vector<std::vector<int>> rubber_loops(const sheet_grid &g, int first_u, int first_v)
{
    // The four sides in walking order: a up the u = umin side, b along the last row, c down the
    // far side, d back along row 0. Each edge has the opposite sign to the one lay_out gives it in
    // the neighbouring patch loop, since an edge of a closed shell is used once in each direction.
    std::vector<int> a, b, c, d;
    if (g.d == 0)
        for (int w = 0; w < g.nv; w++)
            a.push_back(first_v + g.v_edge(w, 0));
    if (!g.cv)
        for (int k = 0; k < g.nu; k++)
            b.push_back(first_u + g.u_edge(g.nv, k));
    if (!g.cu)
        for (int w = g.nv - 1; w >= 0; w--)
            c.push_back(-(first_v + g.v_edge(w, g.nu)));
    if (!g.cv)
        for (int k = g.nu - 1; k >= 0; k--)
            d.push_back(-(first_u + g.u_edge(0, k)));
    // A closed direction leaves two boundaries, each a loop of its own (a
    // collapsed one none).
    std::vector<std::vector<int>> loops;
    // The sides that meet at the seam are left empty above. A surface closed in v keeps only a and
    // c, one closed in u only b and d. The number of loops returned must equal n_rubber in
    // lay_out, which reserves their positions beforehand.
    if (g.cv || g.cu) {
        for (std::vector<int> *side :
             g.cv ? std::vector<std::vector<int> *>{&a, &c} : std::vector<std::vector<int> *>{&b, &d})
            if (!side->empty())
                loops.push_back(*side);
        return loops;
    }
    // An open grid gives a single loop. Joined as a, b, c, d, each side starts at the vertex where
    // the one before it ends; a collapsed a contributes nothing, because b then starts at the
    // shared vertex.
    std::vector<int> one = a;
    for (const std::vector<int> *side : {&b, &c, &d})
        one.insert(one.end(), side->begin(), side->end());
    return {one};
}

// The patch geometry of split_psurface_patches_ps in the order of the
// entity table: faces, u-edges, v-edges, vertices. Curves and points the
// layout leaves out (a collapsed column's) are deleted.
struct sheet_geometry {
    std::vector<int> faces, edges, vertices;
};

// Translates the splitter's slots, which know nothing of the collapsed column, into the numbering
// of sheet_grid. The tags are copied, so the caller can free the three arrays afterwards.
sheet_geometry order_geometry(const sheet_grid &g, const int *surfaces, const int *edges, const int *points)
{
    sheet_geometry out;
    out.faces.assign(surfaces, surfaces + g.faces());
    // The slots of split_psurface_patches_ps: u-edges row by row, then from B
    // the v-edges with nu + 1 - cu columns, points with nu + 1 - cu columns.
    const int columns = g.nu + 1 - g.cu, B = g.nu * g.u_rows();
    // The u-edges already stand in the order of u_edge(), so they are taken over as one block;
    // only v-edges and points have to be renumbered.
    out.edges.assign(edges, edges + g.u_edges());
    out.edges.resize(g.u_edges() + g.v_edges(), 0);
    out.vertices.assign(g.vertices(), 0);
    std::vector<int> unused;
    for (int w = 0; w < g.nv; w++)
        for (int k = 0; k < columns; k++) {
            // With nu = 2, nv = 3 and d = 1 the splitter has 3 columns and the layout 2. The slot
            // at B + w * 3 has no place and is dropped, while B + w * 3 + 1 goes to v-edge w * 2.
            int slot = edges[B + w * columns + k], at = g.v_edge(w, k);
            if (at < 0)
                unused.push_back(slot);
            else
                out.edges[g.u_edges() + at] = slot;
        }
    for (int m = 0; m < g.u_rows(); m++)
        for (int k = 0; k < columns; k++) {
            int slot = points[m * columns + k];
            int &target = out.vertices[g.vertex(m, k)];
            // Each row brings its own point for the collapsed column, but there is one vertex to
            // hold it. Row 0 supplies it and the points of the later rows are deleted.
            if (k < g.d && m > 0)
                unused.push_back(slot);
            else
                target = slot;
        }
    delete_entities(unused);
    return out;
}

// The entity table of the data model and its kernel lists.
struct sheet_table {
    std::vector<int> classes;
    std::vector<std::vector<int>> children;
    int rubber = 0;  // the rubber face's position from 0
    int first_edge = 0, first_vertex = 0;
};

// Positions are fixed by block: body, shell, patch faces, rubber face, patch loops, rubber loops,
// u-edges, v-edges, vertices. An open grid with nu = 2 and nv = 3 has the body at 1, the shell at
// 2, patches at 3 to 8, the rubber face at 9, loops at 10 to 16, u-edges from 17, v-edges from 25
// and vertices at 34 to 45. attach_geometry relies on this order.
sheet_table lay_out(const sheet_grid &g)
{
    sheet_table t;
    const int N = g.faces();
    std::vector<std::vector<int>> rubber;
    const int first_loop = N + 4;
    // Positions are 1-based identifiers; the rubber loops follow the patch
    // loops: one round an open grid, one per boundary left by a closed
    // direction (none for a collapsed side).
    int n_rubber = g.cv ? (g.d == 0) + !g.cu : g.cu ? 2 : 1;
    const int first_u = first_loop + N + n_rubber, first_v = first_u + g.u_edges();
    rubber = rubber_loops(g, first_u, first_v);
    // The fields of the table count from 0, to index the tags, while identifiers inside children
    // count from 1. Here first_u = 17 becomes first_edge = 16.
    t.first_edge = first_u - 1;
    t.first_vertex = first_v + g.v_edges() - 1;
    t.rubber = N + 2;
    const int n = t.first_vertex + g.vertices();
    // Each entry starts as a vertex without children and the loops below overwrite the others, so
    // the vertex block at the end needs no pass of its own.
    t.classes.assign(n, KI_class_vertex);
    t.children.assign(n, {});
    t.classes[0] = KI_class_body;
    t.children[0] = {2};
    t.classes[1] = KI_class_shell;
    // Runs to N inclusive: the last face is the rubber one, which lands at index N + 2.
    for (int f = 0; f <= N; f++) {
        t.classes[2 + f] = KI_class_face;
        t.children[1].push_back(3 + f);
    }
    for (int w = 0; w < g.nv; w++)
        for (int k = 0; k < g.nu; k++) {
            int f = w * g.nu + k, loop = first_loop + f;
            t.children[2 + f] = {loop};
            t.classes[loop - 1] = KI_class_loop;
            // The loop goes along row w, up column k + 1, back along row w + 1 and down column k;
            // a minus sign means the edge is used against its direction. Beside a collapsed column
            // the last edge is missing, which leaves a three-sided patch.
            std::vector<int> &edges = t.children[loop - 1];
            edges.push_back(first_u + g.u_edge(w, k));
            if (g.v_edge(w, k + 1) >= 0)
                edges.push_back(first_v + g.v_edge(w, k + 1));
            edges.push_back(-(first_u + g.u_edge(w + 1, k)));
            if (g.v_edge(w, k) >= 0)
                edges.push_back(-(first_v + g.v_edge(w, k)));
        }
    for (int r = 0; r < n_rubber; r++) {
        int loop = first_loop + N + r;
        t.classes[loop - 1] = KI_class_loop;
        t.children[t.rubber].push_back(loop);
        t.children[loop - 1] = rubber[r];
    }
    for (int m = 0; m < g.u_rows(); m++)
        for (int k = 0; k < g.nu; k++) {
            int e = first_u + g.u_edge(m, k);
            t.classes[e - 1] = KI_class_edge;
            // Edges run from lower to higher k, and the v-edges below from lower to higher w. The
            // signs in the patch and rubber loops assume these directions, so the three must
            // change together. At a seam vertex() wraps the end back to row or column 0.
            t.children[e - 1] = {t.first_vertex + 1 + g.vertex(m, k), t.first_vertex + 1 + g.vertex(m, k + 1)};
        }
    // Starts at column g.d because v_edge() answers -1 for a collapsed column, which would
    // overwrite the last u-edge.
    for (int w = 0; w < g.nv; w++)
        for (int k = g.d; k < g.nu + 1 - g.cu; k++) {
            int e = first_v + g.v_edge(w, k);
            t.classes[e - 1] = KI_class_edge;
            t.children[e - 1] = {t.first_vertex + 1 + g.vertex(w, k), t.first_vertex + 1 + g.vertex(w + 1, k)};
        }
    return t;
}

// Attaches in three runs over the tags, which must be in the order lay_out gave them. The rubber
// face lies just past the patches and gets no surface. The first failure ends the work, and
// build_sheet then deletes the body.
int attach_geometry(const sheet_table &t, const sheet_geometry &geo, const std::vector<int> &tags)
{
    int sense = 1, ifail = 0;
    for (size_t f = 0; f < geo.faces.size(); f++) {
        ATTGEO(&tags[2 + f], &geo.faces[f], &sense, &ifail);
        if (ifail != 0)
            return progress_error_ret_value("Error %d in attaching surface patch to face\n", ifail);
    }
    for (size_t e = 0; e < geo.edges.size(); e++) {
        ATTGEO(&tags[t.first_edge + e], &geo.edges[e], &sense, &ifail);
        if (ifail != 0)
            return progress_error_ret_value("Error %d in attaching curve to edge\n", ifail);
    }
    for (size_t v = 0; v < geo.vertices.size(); v++) {
        ATTGEO(&tags[t.first_vertex + v], &geo.vertices[v], &sense, &ifail);
        if (ifail != 0)
            return progress_error_ret_value("Error %d in attaching point to vertex\n", ifail);
    }
    return 0;
}

// The check of a finished sheet; the body tag -1 unless it passes or only
// the checker itself failed.
int check_sheet(sheet_variant variant, int *body)
{
    int checked = *body;
    int n_options = 0, tokens = 0, entities = 0, positions = 0, n_faults = 0, ifail = 0;
    // Positive fault counts come with three lists, and the first fault is read from the token list
    // before they are freed.
    CHCKEN(&checked, &n_options, nullptr, &tokens, &entities, &positions, &n_faults, &ifail);
    if (ifail != 0)
        return progress_error_ret_value("Sheet body creation - CHCKEN error %d\n", ifail);
    if (n_faults == 0)
        return 0;
    *body = -1;
    int first = 0, start = 1, one = 1;
    GTINLI(&tokens, &start, &one, &first, &ifail);
    free_chcken_fault_lists(tokens, entities, positions, n_faults);
    // More than one fault rejects the body whatever the first one is; the exception for the
    // checker's own failure applies to a lone fault.
    if (n_faults > 1)
        return progress_error_ret_value("Sheet body creation - CHCKEN gives %d errors \n", n_faults);
    if (ifail != 0)
        return progress_error_ret(variant == SHEET_DEGENERATE ? "Sheet body creation - CHCKEN gives error\n"
                                                              : "Sheet body creation - CHCKEN gives 1 error\n");
    if (first != kCheckerFailure)
        return progress_error_ret_value("Sheet body creation - CHCKEN gives error %d\n", first);
    // The checker could not judge the body: it is kept, and the run is told
    // that this leg did not go cleanly.
    progress_error("Error in checker for this sheet body - checker failure\n");
    progress_error("Continuing with processing for this sheet body ...\n");
    // The body is kept, so this status is the lasting sign that it was not judged.
    translator_options.write_status = 1;
    *body = checked;
    return 0;
}

// Each text must hold exactly one %d, as build_sheet uses it as a format for the kernel's code.
const char *pierce_message(sheet_variant variant)
{
    if (variant == SHEET_VCLOSED)
        return "Error %d in removing vclosed rubber face\n";
    if (variant == SHEET_UCLOSED)
        return "Error %d in removing uclosed rubber face\n";
    return "Error %d in removing rubber face\n";
}

// Checks the type before the cast, so callers can treat null as not a B-spline surface. The id
// must already be a valid index of entries.
psurface *surface_record(gco_data *entries, int id)
{
    const gco_data &e = entries[id];
    if (e.header == nullptr || e.entity == nullptr || e.header->entity_type != PSURFACE)
        return nullptr;
    return static_cast<psurface *>(e.entity);
}

// The patches of the surface laid out as the variant says and made a sheet.
int build_sheet(gco_data *entries, int surface_id, sheet_variant variant, int cu, int cv, int d, int *body)
{
    *body = -1;
    psurface *s = surface_record(entries, surface_id);
    if (s == nullptr)
        return progress_error_ret_value("Error - entity %d is not a B-spline surface\n", surface_id);
    sheet_grid g{0, 0, cu, cv, d};
    int *surfaces = nullptr, *edges = nullptr, *points = nullptr;
    if (split_psurface_patches_ps(s, cu, cv, &g.nu, &g.nv, &surfaces, &edges, &points) != 0)
        return progress_error_ret_value("Error in creation of surface patches for sheet surface id %d\n", surface_id);
    // A single patch can come back as a finished body: edges[0] then holds a status instead of a
    // curve and surfaces[0] the body tag. No topology is built and check_sheet is not run.
    if (g.nu == 1 && g.nv == 1 && edges[0] == KI_crtoby_ok) {
        *body = surfaces[0];
        std::free(surfaces);
        std::free(edges);
        std::free(points);
        return 0;
    }
    sheet_geometry geo = order_geometry(g, surfaces, edges, points);
    std::free(surfaces);
    std::free(edges);
    std::free(points);
    sheet_table t = lay_out(g);
    std::vector<int> tags;
    int result = create_ps_table_topology(KI_crtoby_sheet, t.classes, t.children, &tags);
    if (result == 0)
        result = attach_geometry(t, geo, tags);
    // tags may be empty when the topology itself failed. Otherwise tags[0] is the body, and
    // deleting it removes the half-finished topology beneath it.
    if (result != 0) {
        if (!tags.empty())
            delete_entities({tags[0]});
        return -1;
    }
    int ifail = 0;
    // Must follow the attachment of all geometry. Until here the shell is closed; taking the
    // rubber face away turns the edges in its loops into the free boundary of the sheet.
    PIERCE(&tags[t.rubber], &ifail);
    if (ifail != 0) {
        delete_entities({tags[0]});
        return progress_error_ret_value(pierce_message(variant), ifail);
    }
    *body = tags[0];
    if (translator_options.nocheck)
        return 0;
    return check_sheet(variant, body);
}

}  // namespace

int create_ps_sheet_body_vclosed(gco_data *entries, int surface_id, int *body)
{
    return build_sheet(entries, surface_id, SHEET_VCLOSED, 0, 1, 0, body);
}

int create_ps_sheet_body_uclosed(gco_data *entries, int surface_id, int *body)
{
    return build_sheet(entries, surface_id, SHEET_UCLOSED, 1, 0, 0, body);
}

int create_ps_sheet_body_degenerate(gco_data *entries, int surface_id, int degenerate_code, int closed_u, int closed_v,
                                    int *body)
{
    *body = -1;
    // Only the collapsed u = umin boundary is laid out; the dispatcher asks
    // for nothing else.
    if (degenerate_code != 1 || closed_u)
        return progress_error_ret_value("Error - degenerate code %d has no sheet layout\n", degenerate_code);
    return build_sheet(entries, surface_id, SHEET_DEGENERATE, 0, closed_v ? 1 : 0, 1, body);
}

int create_ps_sheet_body(gco_data *entries, int surface_id, int *body)
{
    *body = -1;
    psurface *s = surface_record(entries, surface_id);
    if (s == nullptr)
        return progress_error_ret_value("Error - entity %d is not a B-spline surface\n", surface_id);
    // In each direction a single Bezier segment has one pole more than its degree, for example 4
    // by 4 poles for a bicubic patch. There are no interior knots to split at. If the direct way
    // fails, the patch layouts below are tried.
    if (s->ncols == s->degree_u + 1 && s->nrows == s->degree_v + 1) {
        int surface = 0, sheet = 0;
        if (create_ps_bsurface(s, &surface) == 0 && create_ps_surface_sheet(surface, &sheet) == 0) {
            *body = sheet;
            return 0;
        }
    }
    int uclosed = 0, vclosed = 0, ucode = 0, vcode = 0;
    double box[4];
    // A surface closed both ways is laid out as closed in v, with its u seam left as two
    // boundaries. The degeneracy test is reached only by surfaces open in both directions, so
    // uclosed and vclosed are 0 there.
    check_psurface_closed(s, &uclosed, &vclosed, box);
    if (vclosed)
        return create_ps_sheet_body_vclosed(entries, surface_id, body);
    if (uclosed)
        return create_ps_sheet_body_uclosed(entries, surface_id, body);
    check_psurface_degenerate(s, 1e-7, &ucode, &vcode, box);
    if (ucode == 1)
        return create_ps_sheet_body_degenerate(entries, surface_id, 1, uclosed, vclosed, body);
    return build_sheet(entries, surface_id, SHEET_OPEN, 0, 0, 0, body);
}

int create_ps_analytic_body(gco_data *entries, int surface_id, int *body)
{
    *body = -1;
    const gco_data &e = entries[surface_id];
    // A missing header or entity gives type 0, which falls to the default case and returns -1
    // without a message.
    int type = e.header != nullptr && e.entity != nullptr ? e.header->entity_type : 0;
    int surface = 0, result = -1;
    switch (type) {
    case CYLINDER:
        result = create_ps_cylinder(static_cast<const cylinder *>(e.entity), &surface);
        break;
    case CONE:
        result = create_ps_cone(static_cast<const cone *>(e.entity), &surface);
        break;
    case SPHERE:
        result = create_ps_sphere(static_cast<const sphere *>(e.entity), &surface);
        break;
    case TORUS:
        result = create_ps_torus(static_cast<const torus *>(e.entity), &surface);
        break;
    default:
        return -1;
    }
    if (result != 0)
        return result;
    int option = 0, made = 0, ifail = 0;
    // The kernel makes the sheet from the surface alone, with no patches or rubber face. *body is
    // set only after this succeeds, so it stays -1 on each earlier return.
    CRBYGE(&surface, &option, &made, &ifail);
    if (ifail != 0) {
        progress_error("Error %d in creating body from analytic surface\n", ifail);
        translator_options.write_status = 1;
        return ifail;
    }
    *body = made;
    return 0;
}
