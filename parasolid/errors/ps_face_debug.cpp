// The face debug print at a kernel fault position.
#include "parasolid/errors/ps_face_debug.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cstdlib>

namespace {

// The attribute code under which print_edge looks for an edge's offset value.
const int EDGE_TOL_CODE = 5001;

// The two vertices of an edge, each with its point and tolerance.
void print_edge_vertices(int edge_tag)
{
    int list = 0, count = 0, ifail = 0, klass = KI_class_vertex;
    IDCOEN(&edge_tag, &klass, &list, &count, &ifail);
    // Both vertices are required: an edge with one or none, such as a closed one, is reported as a
    // trace error and its vertices are not printed.
    if (ifail != 0 || count != 2) {
        progress_error("Edge trace error for vertices\n");
        if (list != 0)
            DELENT(&list, &ifail);
        return;
    }
    int vertices[2] = {0, 0}, start = 1;
    // The check above guarantees a count of 2, so the array is exactly large enough.
    GTTGLI(&list, &start, &count, vertices, &ifail);
    // The deletion gets its own code variable, so that the result of reading the list is still
    // there to be tested afterwards.
    int ignored = 0;
    DELENT(&list, &ignored);
    if (ifail != 0) {
        progress_error("Vertex trace error for vertex list\n");
        return;
    }
    // Kernel lengths are multiplied by this for printing only; the values handed back to the
    // kernel stay unscaled.
    double s = translator_options.scale_factor;
    for (int v : vertices) {
        int point = 0;
        IDPOFV(&v, &point, &ifail);
        // A failure at one vertex moves on to the next instead of ending the print.
        if (ifail != 0) {
            progress_error("Point trace error for vertex\n");
            continue;
        }
        double xyz[3];
        OUTPOI(&point, xyz, &ifail);
        if (ifail != 0) {
            progress_error("Point coords read error for vertex\n");
            continue;
        }
        progress_debug("      Vertex tag %d coords X %.4f Y %.4f Z %.4f\n", v, xyz[0] * s, xyz[1] * s, xyz[2] * s);
        double tolerance = 0;
        OUTLEN(&v, &tolerance, &ifail);
        if (ifail == 0)
            progress_debug("             defined tolerance %f\n", tolerance * s);
    }
}

// Prints the stored offset, the kernel tolerance, the distance from the fault position and the two
// vertices. Each part stands alone, so a failed enquiry drops its own line and the rest still
// appears.
void print_edge(gco_data *entries, int edge_id, int edge_tag, const double position[3])
{
    double s = translator_options.scale_factor;
    Gco_attribute *offset = find_attribute_item(entries, edge_id, EDGE_TOL_CODE, 0, 1);
    int row = 0, n = 1;
    double value = 0;
    // The row must be found before the value can be read, so the order of these calls matters. The
    // value is printed as stored, without the scale applied to the tolerance below.
    if (offset != nullptr && get_attribute_index(entries, edge_id, EDGE_TOL_CODE, &row) == 0 &&
        get_attribute_double_values(entries, edge_id, row, &n, &value) == 0)
        progress_debug("   Edge %d offset attribute %f\n", edge_id, value);
    double tolerance = 0;
    int ifail = 0;
    OUTLEN(&edge_tag, &tolerance, &ifail);
    if (ifail == 0)
        progress_debug("   Edge tag %d defined tolerance %f\n", edge_tag, tolerance * s);
    // The closest point enquiry takes a list, so the single edge is put into one. From here each
    // step runs only if the one before succeeded.
    int list = 0, start = 1, one = 1;
    int type = KI_list_tag;
    CRLIST(&type, &list, &ifail);
    if (ifail == 0)
        PTTGLI(&list, &start, &one, &edge_tag, &ifail);
    double closest[3] = {0, 0, 0}, params[2], distance = 0;
    int nearest = 0;
    if (ifail == 0)
        CLPTEN(&list, position, closest, params, &distance, &nearest, &ifail);
    if (ifail == 0)
        progress_debug("   Offset of error point to edge %f at X %.4f Y %.4f Z %.4f\n", distance * s, closest[0] * s,
                       closest[1] * s, closest[2] * s);
    else if (ifail == KI_not_implemented_in_standin)
        progress_debug("   Offset of error point to edge not available (no closest point enquiry)\n");
    int ignored = 0;
    if (nearest != 0)
        DELENT(&nearest, &ignored);
    // Done whatever ifail says, because the list may exist even though filling it or the enquiry
    // failed.
    if (list != 0)
        DELENT(&list, &ignored);
    print_edge_vertices(edge_tag);
}

}  // namespace

void print_ps_face_debug_info(int face_tag, const double position[3], gco_data *entries, int solid_id, const int *tags,
                              int face_offset, int face_count, int edge_offset, int edge_count, const int *edge_ids)
{
    // The environment variable only has to exist; its value is not read.
    if (std::getenv("DEBUG_PRINT_FACE") == nullptr || face_count <= 0)
        return;
    const gco_data &solid = entries[solid_id];
    if (solid.entity == nullptr)
        return;
    // The entity is cast without a test of its type, so solid_id must name a brep.
    const brep *b = static_cast<const brep *>(solid.entity);
    // faceid runs through the faces of all shells in one sequence, so its length is the sum. With
    // shells of 6 and 4 faces the loop below stops at 10 even if face_count is larger.
    int total = 0;
    for (int i = 0; i < b->nshells; i++)
        total += b->nfaces[i];
    double s = translator_options.scale_factor;
    for (int k = 0; k < face_count && k < total; k++) {
        // Face k of the brep is matched with tag face_offset + k, so the tags must have been made
        // in the order of faceid.
        if (tags[face_offset + k] != face_tag)
            continue;
        int face_id = b->faceid[k];
        progress_debug("Debug face info for face %d\n", face_id);
        progress_debug(" in region of X %.9f Y %.9f Z %.9f\n", position[0] * s, position[1] * s, position[2] * s);
        const face *f = static_cast<const face *>(entries[face_id].entity);
        if (f == nullptr)
            continue;
        // These two printers are called only while debug output is on, as the test here is what
        // holds them back.
        if (g_run_log.progress_debug_enabled) {
            print_face(f);
            print_gco_surface(entries, f->surfid);
        }
        int entries_of_face = face_entry_count(f);
        for (int j = 0; j < entries_of_face; j++) {
            int edge_id = f->edgeptr[j];
            if (edge_id <= 0)
                continue;
            // edge_ids and the tags from edge_offset on run in parallel, so the index of the id
            // leads to the tag. An edge not in the list is passed over, and one the face uses
            // twice is printed twice.
            for (int i = 0; i < edge_count; i++)
                if (edge_ids[i] == edge_id) {
                    print_edge(entries, edge_id, tags[edge_offset + i], position);
                    break;
                }
        }
    }
}
