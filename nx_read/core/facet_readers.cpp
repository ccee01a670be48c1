// NX facet models read as FCETSOL and FSOL2 records. NX hands every facet
// over with its own copies of its vertices; the copies that coincide are
// merged into one point so that the facets share their points.
#include "nx_read/core/facet_readers.h"

#include "brep/check/facet_point_matching.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_fsol.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "nx_read/core/curve_readers.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf_facet.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cstdlib>
#include <vector>

namespace {

// Code of the CGR_FLAG text attribute, which RD_facet_model_UG puts on an entry whose point array
// also holds the normals in its second half.
const int CGR_FLAG_CODE = 46238;

// The tolerance shrinks as the effective units factor grows: a factor of 1000 gives 1e-8. Both
// readers apply it to coordinates they have already multiplied by unit_conversion_factor().
double facet_point_tolerance(void)
{
    double units = translator_options.units_factor;
    return 1e-5 / effective_units_factor(units);
}

// Gives 0 when debugging is off or the debug value does not start with a number. The readers log
// single vertices and normals from level 2 up.
int facet_debug_level(void)
{
    return qxl_debug_set ? atoi(qxl_debug_value.c_str()) : 0;
}

// The vertices and normals of one facet, as many as the facet has (NX's
// own buffers are fixed; ours follow the facet).
struct facet_vertices {
    std::vector<double> xyz;
    std::vector<double> normals;
};

// The same struct is reused for facet after facet, so both buffers are refilled with zeros first:
// if NX fails to answer, the facet gets zeros and not the values of the one before. `nverts` must
// be NX's own count for this facet, since NX writes that many triples into the buffers. A failure
// is not passed back to the caller.
void ask_facet_vertices(tag_t model, int facet, int nverts, facet_vertices *out)
{
    out->xyz.assign((size_t)nverts * 3, 0.0);
    out->normals.assign((size_t)nverts * 3, 0.0);
    if (nverts <= 0)
        return;
    int n = 0;
    check_uf_status("UF_FACET_ask_vertices_of_facet",
                    UF_FACET_ask_vertices_of_facet(model, facet, &n, (double(*)[3])out->xyz.data()));
    check_uf_status("UF_FACET_ask_normals_of_facet",
                    UF_FACET_ask_normals_of_facet(model, facet, &n, (double(*)[3])out->normals.data()));
}

// The kept vertices numbered 0, 1, 2 ... in input order; every vertex
// gets the number of the point that stands for it.
int number_kept_points(const std::vector<int> &match, std::vector<int> *index)
{
    // Expects match[i] to be the position of the vertex that stands for i, with a kept vertex
    // matching itself. For match {0, 1, 0, 3} the first pass numbers vertices 0, 1 and 3 as 0, 1
    // and 2, the second gives index {0, 1, 0, 2}, and 3 is returned.
    int n = (int)match.size();
    index->assign((size_t)n, -1);
    int kept = 0;
    for (int i = 0; i < n; i++)
        if (match[(size_t)i] == i)
            (*index)[(size_t)i] = kept++;
    // One lookup is enough because match[i] is itself a kept vertex. As a separate pass it does
    // not depend on the kept vertex coming before its copies.
    for (int i = 0; i < n; i++)
        (*index)[(size_t)i] = (*index)[(size_t)match[(size_t)i]];
    return kept;
}

// Shared way out for a failed allocation, vertex matching or record creation. It marks the read as
// failed in the options and returns -1, so callers can return its result directly.
int memory_failure(void)
{
    progress_error("Memory allocation failure malloc'ing facet points\n");
    translator_options.read_status = 1;
    return -1;
}

// A facet's vertex list: its vertex count, then each vertex's point.
int32_t *facet_loop(const std::vector<int> &index, int first, int nverts)
{
    int32_t *loop = static_cast<int32_t *>(malloc(sizeof(int32_t) * (size_t)(nverts + 1)));
    if (!loop)
        return nullptr;
    // The count takes slot 0, hence the extra element in the allocation. With first = 6, nverts =
    // 3 and index[6..8] = 4, 5, 2 the list is {3, 4, 5, 2}.
    loop[0] = nverts;
    for (int v = 0; v < nverts; v++)
        loop[v + 1] = index[(size_t)(first + v)];
    return loop;
}

void log_facet_vertices(int facet, const facet_vertices &fv, int nverts)
{
    for (int v = 0; v < nverts; v++) {
        const double *p = &fv.xyz[(size_t)v * 3];
        if (v == 0)
            progress_debug("INFO : Facet %-8d Vertex %d: (%f %f %f)\n", facet, v, p[0], p[1], p[2]);
        else
            progress_debug("INFO :                Vertex %d: (%f %f %f)\n", v, p[0], p[1], p[2]);
    }
    for (int v = 0; v < nverts; v++) {
        const double *n = &fv.normals[(size_t)v * 3];
        progress_debug("INFO :                Normal %d: (%f %f %f)\n", v, n[0], n[1], n[2]);
    }
}

}  // namespace

// Works in two passes over the facets: the first counts vertices and collects facet ids, the
// second fetches coordinates and normals into flat arrays in the same order. The vertices are then
// merged, and the record is built from the kept ones. It goes into entries[count] only once
// complete, so a failed read leaves that entry's entity untouched.
int RD_facet_model_UG(tag_t model, int, gco_data *entries, int, int count)
{
    bool cgr = translator_options.fsol_cgr != 0;
    int nfac = 0;
    check_uf_status("UF_FACET_ask_n_facets_in_model", UF_FACET_ask_n_facets_in_model(model, &nfac));
    int total = 0;
    std::vector<int> facet_ids;
    // Cycling starts from the null id, and NX hands the null id back after the last facet. An
    // error ends the loop too, keeping the facets found so far.
    for (int facet = UF_FACET_NULL_FACET_ID;;) {
        if (UF_FACET_cycle_facets(model, &facet) != 0 || facet == UF_FACET_NULL_FACET_ID)
            break;
        int nverts = 0;
        check_uf_status("UF_FACET_ask_num_verts_in_facet", UF_FACET_ask_num_verts_in_facet(model, facet, &nverts));
        // One facet that is not a triangle turns the CGR form off for the whole model, and so does
        // a facet whose count cannot be asked, as its count stays 0.
        if (nverts != 3)
            cgr = false;
        total += nverts > 0 ? nverts : 0;
        facet_ids.push_back(facet);
    }
    // Unlike memory_failure, this way out leaves read_status alone: a model without vertices is
    // skipped, not reported as a failed read.
    if (total == 0) {
        progress_debug("INFO : No verts returned for facets - ignoring\n");
        return -1;
    }
    // NX's count is kept in the record; the facets beyond what cycling
    // gave (none in a sound model) stay empty.
    if (nfac < (int)facet_ids.size())
        nfac = (int)facet_ids.size();
    std::vector<double> xyz, normals;
    std::vector<int> counts, match;
    // The large buffers are claimed up front, so that running out of memory here becomes an
    // ordinary error return.
    try {
        xyz.reserve((size_t)total * 3);
        normals.reserve((size_t)total * 3);
        counts.reserve(facet_ids.size());
        match.assign((size_t)total, 0);
    } catch (...) {
        return memory_failure();
    }
    double scale = unit_conversion_factor();
    int debug = facet_debug_level();
    facet_vertices fv;
    for (int facet : facet_ids) {
        int nverts = 0;
        // A failed ask leaves the count at 0, and the facet then adds no vertices.
        UF_FACET_ask_num_verts_in_facet(model, facet, &nverts);
        nverts = nverts > 0 ? nverts : 0;
        ask_facet_vertices(model, facet, nverts, &fv);
        if (debug >= 2)
            log_facet_vertices(facet, fv, nverts);
        // Only positions are scaled to the target units; normals are directions and stay as NX
        // gave them.
        for (int v = 0; v < nverts * 3; v++) {
            xyz.push_back(fv.xyz[(size_t)v] * scale);
            normals.push_back(fv.normals[(size_t)v]);
        }
        // Pushed even when it is 0, so that counts[f] still belongs to the f-th facet and the
        // running vertex offset below stays right.
        counts.push_back(nverts);
    }
    int n = (int)xyz.size() / 3;
    // The normals get a positive tolerance only in the CGR form, where each kept point also stores
    // one normal. Otherwise the value passed is negative.
    if (match_points_and_normals(xyz.data(), normals.data(), n, facet_point_tolerance(), cgr ? 1e-4 : -1.0,
                                 match.data()) != 0)
        return memory_failure();
    std::vector<int> index;
    int kept = number_kept_points(match, &index);
    // In the CGR form the array is twice as long: points fill [0, kept) and their normals [kept, 2
    // * kept). With 8 kept points, the normal of point 3 is at 11.
    fsol *rd = create_fsol(FSOL_FULL, cgr ? 2 * kept : kept, nfac);
    if (!rd)
        return memory_failure();
    for (int i = 0; i < n; i++) {
        // Only the kept vertex writes its slot, so a merged point has exactly that vertex's
        // coordinates, not an average of the copies.
        if (match[(size_t)i] != i)
            continue;
        int k = index[(size_t)i];
        for (int c = 0; c < 3; c++) {
            rd->points[k][c] = xyz[(size_t)i * 3 + c];
            if (cgr)
                rd->points[kept + k][c] = normals[(size_t)i * 3 + c];
        }
    }
    int first = 0;
    for (size_t f = 0; f < counts.size() && (int)f < rd->nfac; f++) {
        int nverts = counts[f];
        Facet &out = rd->facets[f];
        // One vertex list is stored in either case, but a facet with more than three vertices
        // carries -2, so nloops cannot be read as a plain count.
        out.nloops = nverts > 3 ? -2 : 1;
        out.loops = facet_loop(index, first, nverts);
        if (!out.loops) {
            // The record is not yet in the entry, so it has to be freed here.
            free_fsol(&rd);
            return memory_failure();
        }
        // The facet's normal is the mean of its vertices' normals, each
        // taken at the point that stands for the vertex.
        for (int c = 0; c < 3; c++) {
            double sum = 0.0;
            for (int v = 0; v < nverts; v++)
                sum += normals[(size_t)match[(size_t)(first + v)] * 3 + c];
            // A facet without vertices gets a zero normal instead of a division by zero. The mean
            // is stored without rescaling: z components 1, 1 and 0.4 give 0.8.
            out.normal[c] = nverts > 0 ? sum / nverts : 0.0;
        }
        // The vertices of facet f are the range [first, first + nverts) of match, index and
        // normals. This holds only while facets are visited in the order in which they were
        // gathered.
        first += nverts;
    }
    entries[count].entity = rd;
    // If the flag cannot be added, the record is cut back to its plain points: npts drops to kept,
    // and the normals behind them no longer count.
    if (cgr && add_text_attribute(entries, count, CGR_FLAG_CODE, "CGR_FLAG", "CGR") != 0)
        rd->npts = kept;
    return 0;
}

namespace {

// One face of the re-facetted solid: its facet-model id, the id its facets
// carry (the store's FACE when the solid was read before), its colour and
// its facets in cycle order.
struct facet_face {
    // Used for asking NX about the facet model; face_id below is the one written to the record.
    // The two differ once the face is found in the store.
    int model_face = 0;
    int face_id = 0;
    int rgb = FACET_COLOUR_DEFAULT;
    std::vector<int> facets;
};

// The solid's own B-rep entry, or -1.
int find_solid_entry(const gco_data *entries, int capacity, tag_t solid)
{
    // The scan covers the whole capacity and not just the entries in use, so the header has to be
    // tested before its type is read.
    for (int i = 0; i < capacity; i++) {
        const gco_data &e = entries[i];
        if (e.he_id >= 0 && e.header && (e.header->entity_type == BREPSOL || e.header->entity_type == OPENSOL) &&
            e.he_id == (int32_t)solid)
            return i;
    }
    return -1;
}

// The last FACE entry carrying the NX face tag, or -1.
int find_face_entry(const gco_data *entries, int capacity, tag_t face)
{
    int found = -1;
    for (int i = 0; i < capacity; i++)
        if (entries[i].header && entries[i].header->entity_type == FACE && entries[i].he_id == (int32_t)face)
            found = i;
    return found;
}

// Facets the solid again with the face links kept and facets of up to 30
// edges; the parameters become the session's defaults.
tag_t refacet_solid(tag_t solid)
{
    UF_FACET_parameters_t p;
    // The current defaults are asked first, so that only the two fields set below change.
    UF_FACET_ask_default_parameters(&p);
    p.max_facet_edges = 30;
    // collect_facet_faces relies on this link when it asks for the model's face id of a solid
    // face.
    p.store_face_tags = true;
    UF_FACET_set_default_parameters(&p);
    tag_t model = NULL_TAG;
    if (check_uf_status("calling UF_FACET_facet_solid to re-facet solid", UF_FACET_facet_solid(solid, &p, &model)) != 0)
        return NULL_TAG;
    return model;
}

// The faces of the solid with their facets; the vertex total, or -1 when a
// face's facet count cannot be asked.
int collect_facet_faces(tag_t model, tag_t solid, const gco_data *entries, int capacity, std::vector<facet_face> *faces,
                        int *nfacets)
{
    uf_list_p_t list = nullptr;
    // Gives 0 and not -1, so the caller goes on to its "No verts" error and sets read_status. The
    // -1 further down is returned by the caller without touching it.
    if (check_uf_status("calling UF_MODL_ask_body_faces", UF_MODL_ask_body_faces(solid, &list)) != 0)
        return 0;
    // Asked once for the solid: if its B-rep is not among the entries, no FACE is searched for and
    // the facets keep the model's own face ids.
    bool in_store = find_solid_entry(entries, capacity, solid) >= 0;
    int nfaces = 0;
    check_uf_status("calling UF_MODL_ask_list_count", UF_MODL_ask_list_count(list, &nfaces));
    progress_debug("INFO solid tag has %d faces\n", nfaces);
    int total = 0;
    for (int i = 0; i < nfaces; i++) {
        tag_t face = NULL_TAG;
        check_uf_status("UF_MODL_ask_list_item", UF_MODL_ask_list_item(list, i, &face));
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (UF_OBJ_ask_name(face, name) != 0)
            name[0] = '\0';
        int type, subtype, layer, show, colour, font, width;
        get_ug_display_info(face, &type, &subtype, &layer, &show, &colour, &font, &width);
        progress_debug("INFO : face colour index %d, type %d, stype %d\n", colour, type, subtype);
        facet_face ff;
        // The colour is asked of the solid's face and later copied to each of that face's facets.
        ff.rgb = get_ug_colour_rgb(colour);
        check_uf_status("UF_FACET_ask_face_id_of_solid_face",
                        UF_FACET_ask_face_id_of_solid_face(model, face, &ff.model_face));
        int count = 0;
        if (UF_FACET_ask_num_facets_in_face(model, ff.model_face, &count) != 0) {
            progress_error("ERROR: from UF_FACET_ask_num_facets_in_face\n");
            progress_error("     :  facet (%d) processing aborted \n", (int)model);
            UF_MODL_delete_list(&list);
            return -1;
        }
        progress_debug("INFO :   face %d ('%s') has %d facets\n", ff.model_face, name, count);
        // The model's face id is the fallback. If the face with model id 3 was read before as
        // entry 57, its facets carry 57, otherwise 3.
        ff.face_id = ff.model_face;
        if (in_store) {
            int k = find_face_entry(entries, capacity, face);
            if (k >= 0) {
                progress_debug("INFO : Facet face id (%d), tag (%d) is gco id %d\n", ff.model_face, (int)face, k);
                ff.face_id = k;
            }
        }
        for (int facet = UF_FACET_NULL_FACET_ID;;) {
            if (UF_FACET_cycle_facets_in_face(model, ff.model_face, &facet) != 0 || facet == UF_FACET_NULL_FACET_ID)
                break;
            int nverts = 0;
            // If the count cannot be asked, the facet adds no vertices to the total but is still
            // kept in the list.
            UF_FACET_ask_num_verts_in_facet(model, facet, &nverts);
            total += nverts > 0 ? nverts : 0;
            ff.facets.push_back(facet);
            progress_debug("INFO :     >> Facet (%d) id %d, has %d vertices\n", *nfacets, facet, nverts);
            (*nfacets)++;
        }
        faces->push_back(std::move(ff));
    }
    UF_MODL_delete_list(&list);
    return total;
}

}  // namespace

// The facets of the given model are not read themselves. The solid behind it is facetted again,
// and faces, colours and vertices come from that new model. Without an available solid nothing is
// collected and the function ends in the "No verts" error. As in RD_facet_model_UG, the record
// reaches entries[count] only when complete.
int RD_facetted_body_UG(tag_t model, int, gco_data *entries, int capacity, int count)
{
    int nfaces = 0;
    if (check_uf_status("UF_FACET_ask_num_faces", UF_FACET_ask_num_faces(model, &nfaces)) == 0)
        progress_debug("INFO : Facetted body (tag %d) has %d faces\n", (int)model, nfaces);
    tag_t solid = NULL_TAG;
    int asked = check_uf_status("UF_FACET_ask_available_solid", UF_FACET_ask_available_solid(model, &solid));
    if (asked == 0) {
        if (solid != NULL_TAG)
            progress_debug("INFO : Facetted body (tag %d) has available solid (tag %d)\n", (int)model, (int)solid);
        else
            progress_debug("INFO : Facetted body (tag %d) has NO available solid\n", (int)model);
    }
    std::vector<facet_face> faces;
    int total = 0, nfacets = 0;
    if (asked == 0 && solid != NULL_TAG) {
        int type, subtype, layer, show, colour, font, width;
        get_ug_display_info(solid, &type, &subtype, &layer, &show, &colour, &font, &width);
        progress_debug("body id (%d) has colour (%d), ptype (%d), stype (%d)\n", (int)solid, colour, type, subtype);
        tag_t refacetted = refacet_solid(solid);
        if (refacetted != NULL_TAG) {
            // The facet and face ids collected next belong to the new model, so the later vertex
            // questions must go to it as well.
            model = refacetted;
            total = collect_facet_faces(model, solid, entries, capacity, &faces, &nfacets);
            if (total < 0)
                return -1;
            progress_debug("INFO : Total facets in %d faces = %d\n", nfaces, nfacets);
        }
    }
    if (total > 0)
        progress_debug("INFO : Total verts read (incl duplicates) = %d\n", total);
    // Reached when there is no available solid, when facetting it again failed, when its faces
    // could not be listed, or when no facet had vertices.
    if (total == 0) {
        progress_error("No verts returned for facets\n");
        translator_options.read_status = 1;
        return -1;
    }
    std::vector<double> xyz, normals;
    std::vector<int> counts, match;
    try {
        xyz.reserve((size_t)total * 3);
        normals.reserve((size_t)total * 3);
        counts.reserve((size_t)nfacets);
        match.assign((size_t)total, 0);
    } catch (...) {
        return memory_failure();
    }
    double scale = unit_conversion_factor();
    int debug = facet_debug_level();
    facet_vertices fv;
    // Going face by face fixes the global facet numbers: position g in counts is facet g of the
    // record, and the filling loop below has to follow the same order.
    for (const facet_face &ff : faces) {
        progress_debug("INFO :   face %d has %d facets\n", ff.model_face, (int)ff.facets.size());
        for (int facet : ff.facets) {
            int nverts = 0;
            UF_FACET_ask_num_verts_in_facet(model, facet, &nverts);
            nverts = nverts > 0 ? nverts : 0;
            ask_facet_vertices(model, facet, nverts, &fv);
            progress_debug("INFO :     >> Facet (%d) id %d\n", (int)counts.size(), facet);
            for (int v = 0; v < nverts; v++) {
                if (debug >= 2) {
                    const double *p = &fv.xyz[(size_t)v * 3], *n = &fv.normals[(size_t)v * 3];
                    progress_debug("INFO :       Vertex %d: (%f %f %f)\n", v, p[0], p[1], p[2]);
                    progress_debug("INFO :       Normal %d: (%f %f %f)\n", v, n[0], n[1], n[2]);
                }
                for (int c = 0; c < 3; c++) {
                    xyz.push_back(fv.xyz[(size_t)v * 3 + c] * scale);
                    normals.push_back(fv.normals[(size_t)v * 3 + c]);
                }
            }
            counts.push_back(nverts);
        }
        progress_debug("INFO : Total facets in face %d = %d\n", ff.model_face, (int)ff.facets.size());
    }
    int n = (int)xyz.size() / 3;
    // The normals always get a positive tolerance here, whatever the CGR option says, because this
    // record stores one normal with each kept point.
    if (match_points_and_normals(xyz.data(), normals.data(), n, facet_point_tolerance(), 1e-4, match.data()) != 0)
        return memory_failure();
    std::vector<int> index;
    int kept = number_kept_points(match, &index);
    progress_debug("INFO : populating point/normal array (%d of each)\n", kept);
    fsol2 *rd = create_fsol2(FSOL2_FULL, kept, (int)counts.size());
    if (!rd)
        return memory_failure();
    for (int i = 0; i < n; i++) {
        if (match[(size_t)i] != i)
            continue;
        int k = index[(size_t)i];
        if (debug >= 2)
            progress_debug("INFO : i = %d, j = %d\n", i, k);
        // Points and normals sit in two separate arrays paired by k, not in one doubled array as
        // in the CGR form.
        rd->points[k] = {xyz[(size_t)i * 3], xyz[(size_t)i * 3 + 1], xyz[(size_t)i * 3 + 2]};
        rd->normals[k] = {normals[(size_t)i * 3], normals[(size_t)i * 3 + 1], normals[(size_t)i * 3 + 2]};
    }
    // At least one slot is asked for, so that a null result can only mean failure. The slots start
    // out null, which marks faces not reached if the loop below stops early.
    rd->ffac = static_cast<Face_facets **>(calloc(faces.size() ? faces.size() : 1, sizeof(Face_facets *)));
    bool ok = rd->ffac != nullptr;
    rd->nfaces = ok ? (int)faces.size() : 0;
    int global = 0, first = 0;
    for (size_t f = 0; ok && f < faces.size(); f++) {
        const facet_face &ff = faces[f];
        Face_facets *out = static_cast<Face_facets *>(calloc(1, sizeof(Face_facets)));
        // Stored before it is checked or filled, so that it can be reached from the record when
        // free_fsol2 is called.
        rd->ffac[f] = out;
        int nf = (int)ff.facets.size();
        // A face without facets keeps a null facet_ids and is no error; malloc is not called for
        // zero bytes, as it may then return null.
        if (!out || (nf > 0 && !(out->facet_ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * (size_t)nf))))) {
            ok = false;
            break;
        }
        out->face_id = ff.face_id;
        out->nfacets = nf;
        // `global` and `first` run on across faces. If the first face has 2 facets and the second
        // has 3, the second face's facet_ids are 2, 3 and 4.
        for (int j = 0; j < nf && ok; j++, global++) {
            out->facet_ids[j] = global;
            Facet2 &fc = rd->facets[global];
            int nverts = counts[(size_t)global];
            fc.facet_type = nverts > 3 ? 3 : 2;
            // Stays 1 for larger facets too, unlike in the fsol record; here facet_type tells them
            // apart.
            fc.nloops = 1;
            fc.face_id = ff.face_id;
            fc.colour = ff.rgb;
            fc.loops = facet_loop(index, first, nverts);
            // A failed list ends both loops through `ok`, and the cleanup for all failures is done
            // once after them.
            ok = fc.loops != nullptr;
            first += nverts;
        }
    }
    if (!ok) {
        free_fsol2(&rd);
        return memory_failure();
    }
    entries[count].entity = rd;
    return 0;
}
