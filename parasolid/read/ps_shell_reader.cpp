// Kernel shells, single faces, wire edges and points read into the store.
#include "parasolid/read/ps_shell_reader.h"

#include "brep/check/pole_splits.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_conversions.h"
#include "geometry/entity_ops/line_pcurves.h"
#include "parasolid/read/ps_edge_curves.h"
#include "parasolid/read/ps_face_reader.h"
#include "parasolid/read/ps_face_definition.h"
#include "parasolid/read/ps_sphere_poles.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/kernel_ki/ki_attributes.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

int shell_tags(int entity, int klass, std::vector<int> *tags, int *list_code)
{
    int list = 0, count = 0, ifail = 0, start = 1, ignored = 0;
    tags->clear();
    *list_code = 0;
    IDCOEN(&entity, &klass, &list, &count, &ifail);
    if (ifail != 0)
        return ifail;
    if (count > 0) {
        tags->resize(static_cast<size_t>(count));
        GTTGLI(&list, &start, &count, tags->data(), list_code);
    }
    if (list != 0)
        DELENT(&list, &ignored);
    return 0;
}

// Frees the entries from `first` on and sets num_ents back to it.
void drop_entries_from(gco_block *store, int first)
{
    while (store->num_ents > first)
        drop_last_ps_read_entry(store);
}

// Takes the edges made from `first` on off the lists of the vertices made
// before it.
void unhook_edges(gco_block *store, int first)
{
    for (int id = first; id < store->num_ents; id++) {
        gco_data &e = store->gco_data[id];
        if (e.header == nullptr || e.header->entity_type != EDGE)
            continue;
        const edge *x = static_cast<const edge *>(e.entity);
        for (int end = 0; end < 2; end++) {
            int v = x->vertid[end];
            if (v < 0 || v >= first || store->gco_data[v].header == nullptr ||
                store->gco_data[v].header->entity_type != VERTEX)
                continue;
            vertex *vx = static_cast<vertex *>(store->gco_data[v].entity);
            int kept = 0;
            for (int k = 0; k < vx->ncurves; k++)
                if (vx->edgelist[k] != id)
                    vx->edgelist[kept++] = vx->edgelist[k];
            for (int k = kept; k < vx->ncurves; k++)
                vx->edgelist[k] = -1;
            vx->ncurves = kept;
        }
    }
}

}  // namespace

int RD_shell(int shell_tag, gco_block *store, ps_read_index *index, int *nfaces, int *face_ids, int *surface_types)
{
    *nfaces = 0;
    int id = ps_identifier_of(shell_tag);
    ps_read_trace("   RD_shell id %d\n", id);
    std::vector<int> faces;
    int list_code = 0;
    int ifail = shell_tags(shell_tag, KI_class_face, &faces, &list_code);
    if (ifail != 0)
        return progress_error("Error %d in identifying face list for shell id %d\n", ifail, id), -1;
    if (list_code != 0)
        return progress_error("Error %d in identifying faces for shell id %d\n", list_code, id), -1;
    int result = 0;
    for (int &tag : faces) {
        int first = store->num_ents, face_id = -1, type = 0;
        int r = rd_face(tag, store, index, &face_id, &type);
        if (r == 0) {
            face_ids[*nfaces] = face_id;
            surface_types[*nfaces] = type;
            (*nfaces)++;
            if (type == KI_surface_sphere)
                tilt_sphere_face_away_from_pole(face_id, store);
            continue;
        }
        unhook_edges(store, first);
        drop_entries_from(store, first);
        forget_ps_read_entries_from(index, first);
        result += r;
        tag = -tag;
    }
    for (int tag : faces)
        if (tag < 0)
            rd_single_face_ps(-tag, store);
    return result;
}

int rd_single_face_ps(int face_tag, gco_block *store)
{
    int first = store->num_ents, face_id = -1, type = 0;
    ps_read_index *index = create_ps_read_index();
    int r = index != nullptr ? rd_face(face_tag, store, index, &face_id, &type) : -1;
    free_ps_read_index(&index);
    auto fail = [&]() {
        unhook_edges(store, first);
        drop_entries_from(store, first);
        return -1;
    };
    if (r != 0) {
        progress_error("Error in creating single face - face_id %d (tag %d)\n", ps_identifier_of(face_tag), face_tag);
        return fail();
    }
    if (type == KI_surface_sphere && split_edges_at_surface_poles(store, face_id) != 0)
        return fail();
    if (define_face_ps(store, face_id, type) != 0) {
        progress_error("Error in processing single face edges - face id %d\n", face_id);
        return fail();
    }
    int32_t one = 1, ids[1] = {face_id};
    brep *solid = create_bsolid(2400, 1, 1, &one, ids);
    if (solid == nullptr)
        return fail();
    int sid = add_ps_read_entry(store, OPENSOL, solid, 'n', ps_identifier_of(face_tag));
    if (sid < 0)
        return fail();
    face *f = static_cast<face *>(store->gco_data[face_id].entity);
    f->solid = sid;
    int at = 0;
    for (int d = 0; d < f->ndom; d++)
        for (int k = 0; k < f->nedges[d]; k++, at++) {
            if (f->edgeptr[at] < 1) {
                f->edgeptr[at] = 0;
                continue;
            }
            edge *x = static_cast<edge *>(store->gco_data[f->edgeptr[at]].entity);
            for (int v : x->vertid)
                if (v >= 0)
                    static_cast<vertex *>(store->gco_data[v].entity)->solid = sid;
            if (x->curvid >= 0)
                store->gco_data[x->curvid].header->usage = 'g';
        }
    store->gco_data[f->surfid].header->usage = 'g';
    return 0;
}

int rd_point(int point_tag, gco_block *store)
{
    int id = ps_identifier_of(point_tag), ifail = 0;
    ps_read_trace("      rd_point id %d\n", id);
    double xyz[3];
    OUTPOI(&point_tag, xyz, &ifail);
    if (ifail != 0)
        return progress_error("  Error %d in read of PS point id %d\n", ifail, id), -1;
    for (double &c : xyz)
        c *= translator_options.scale_factor;
    point *p = create_point(101, xyz);
    if (p == nullptr)
        return -1;
    int entry = add_ps_read_entry(store, POINT, p, 'n', id);
    if (entry < 0)
        return -1;
    ps_read_trace("      rd_point end\n");
    trace_ps_entity(entry, "point", point_tag);
    return 0;
}

int rd_wire_shell_edges(int body_tag, int shell_tag, gco_block *store)
{
    int id = ps_identifier_of(shell_tag);
    ps_read_trace("   RD_wire_shell id %d\n", id);
    std::vector<int> edges;
    int list_code = 0;
    if (shell_tags(shell_tag, KI_class_edge, &edges, &list_code) != 0)
        return progress_error("Error in edge count for face %id d\n", id), -1;
    if (reserve_ps_read_entries(store, static_cast<int>(edges.size())) != 0)
        return -1;
    if (list_code != 0)
        return progress_error("Error in edge processing for shell id %d\n", id), -1;
    if (edges.size() == 2 && edges[0] == edges[1])
        edges.pop_back();
    int first = store->num_ents;
    const char *word = "pcurve";
    for (int e : edges) {
        int curve = 0, ifail = 0;
        IDCOFE(&e, &curve, &ifail);
        if (ifail != 0) {
            progress_error("Error %d in identifying curve for wire body edge id %d\n", ifail, ps_identifier_of(e));
            drop_entries_from(store, first);
            return progress_error("Error in reading data for wire body shell id %d\n", id), -1;
        }
        if (rd_edge_curve_ps(e, store, nullptr) != 0) {
            drop_entries_from(store, first);
            return progress_error("Error in reading data for wire body shell id %d\n", id), -1;
        }
        int entry = store->num_ents - 1;
        gco_data &g = store->gco_data[entry];
        g.header->usage = 'n';
        g.he_id = curve;
        word = "pcurve";
        if (g.header->entity_type == PCURVE) {
            int type = 0, sense = 0;
            double p[3], d1[3], d2[3], r[2];
            OUTCUR(&curve, &type, p, d1, d2, r, &ifail);
            pcurve *pc = static_cast<pcurve *>(g.entity);
            if (type == KI_curve_circle) {
                conic *arc = nullptr;
                if (convert_pcurve_to_arc(pc, 1e-7, &arc) == 0 && arc != nullptr) {
                    free_pcurve(&pc);
                    g.entity = arc;
                    g.header->entity_type = CONIC;
                    word = "conic arc";
                }
            } else if (type == KI_curve_line) {
                string *line = nullptr;
                if (simplify_string_to_line(pc, 1e-7, &line) == 0 && line != nullptr) {
                    free_pcurve(&pc);
                    g.entity = line;
                    g.header->entity_type = STRING;
                    word = "line";
                }
            }
            (void)sense;
        }
        int colour = get_ps_colour(e);
        if (colour >= 0)
            add_colour_attribute_k_u(store->gco_data, entry, 100, colour, 'u');
    }
    if (store->num_ents - first == 1)
        progress_read_ents("INFO : PS body tag %d Stored as GCO object %d type %s\n", body_tag, first, word);
    else if (store->num_ents > first)
        progress_read_ents("INFO : PS body tag %d Stored as GCO objects %d to %d type wireframe\n", body_tag, first,
                           store->num_ents - 1);
    return 0;
}

int read_ps_density(int body_tag, double *density)
{
    *density = 0;
    const char *name = "SDL/TYSA_DENSITY";
    int length = static_cast<int>(std::strlen(name)), definition = 0, ifail = 0;
    ENDFNM(&length, name, &definition, &ifail);
    if (ifail != 0 || definition == 0)
        return progress_error("Error %d - no density attribute definition\n", ifail), -1;
    int attribute = 0;
    IDATEN(&body_tag, &definition, &attribute, &ifail);
    if (ifail != 0 || attribute == 0)
        return -1;
    int ints = 0, strings = 0, reals = 0, ignored = 0;
    OUTATT(&attribute, &ints, &strings, &reals, &ifail);
    if (ifail != 0)
        return progress_error("Error %d outputting attribute\n", ifail), -1;
    for (int l : {ints, strings})
        if (l != 0)
            DELENT(&l, &ignored);
    int n = 0;
    COLIST(&reals, &n, &ifail);
    if (ifail != 0) {
        DELENT(&reals, &ignored);
        return progress_error("Error %d counting items in list\n", ifail), -1;
    }
    double value = 0;
    int start = 1, one = 1;
    if (n > 0)
        GTRLLI(&reals, &start, &one, &value, &ifail);
    DELENT(&reals, &ignored);
    if (ifail != 0 || n < 1)
        return progress_error("Error %d getting real item from list\n", ifail), -1;
    // Kilograms per cubic metre to the mass per cubic model unit: pounds
    // (2.205 to the kilogram) per cubic inch in an inch model.
    double s = translator_options.scale_factor;
    if (units_are_inches(translator_options.units_factor, 0.001))
        *density = value * 2.205 / (s * s * s);
    else
        *density = value / (s * s * s);
    return 0;
}
