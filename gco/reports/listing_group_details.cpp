// The primitive, CSG-solid and ditto blocks of the entity listing, and the
// member counts of a detail that the ditto block prints at level 2.
#include "gco/reports/listing_details.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_string.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Sorts the listing's nodes into groups and prints one line per group: primitives by type, CSG
// solids by operation count, dittos by the detail they place. Each block walks the node list once,
// passes over nodes of another kind or that fail detail_entity_ok, and prints its groups after the
// walk. From level 2 on the ditto block also takes each group's detail through init_detail_counts,
// count_detail_members, print_detail_counts and free_detail_counts, in that order, since the
// record owns a growing array of nested ditto ids.
const char *const rule = "      +----------------------------------+\n";

// Indexed by psol_type minus 1: type 1 is "Sphere", type 15 is "Isol". The last slot collects
// every type outside 1 to 15.
const char *const primitive_names[16] = {
    "Sphere",  "Ppiped", "Cylinder", "Cone",   "Torus",   "Vase",   "Pipe", "Prism",
    "Pyramid", "Plane",  "Close",    "Offset", "Project", "Volume", "Isol", "<unknown primitive type>"};

// Label k belongs to enumerator k of detail_member_kind, so both lists must keep the same order. A
// kind added to the enum without a label here leaves a null pointer for "%s".
const char *const member_labels[DM_KIND_COUNT] = {
    "Points",   "Strings",      "Lines",       "Conics",   "Arcs",       "Curves",     "Psurfaces", "Rsurfaces",
    "Planes",   "Bsolids",      "Open solids", "Fsolids",  "Primitives", "CSG Solids", "Faces",     "Edges",
    "Vertices", "Axis systems", "Srevs",       "Tcyls",    "Cones",      "Cylinders",  "Spheres",   "Torus",
    "Texts",    "Dimensions",   "Other Dim2",  "Drawings", "Views",      "Dim2+Xhatch"};

struct csg_group {
    int32_t operations;
    int32_t solids;
};

struct ditto_group {
    int32_t detail_id;
    // Comes from get_tag_attribute or from strdup; list_ditto_details frees it once all lines are
    // out.
    char *name;  // owned
    int32_t dittos;
    // The dittos of the group whose header usage is 'g'; they are included in the dittos count as
    // well.
    int32_t subordinate;
};

// The contents of one detail: its member counts above 0, then the gco ids
// of the dittos nested in it.
void print_detail_counts(const detail_counts &r)
{
    for (int k = 0; k < DM_KIND_COUNT; k++)
        if (r.count[k] > 0)
            print_detail_line("            %-14s%-8d\n", member_labels[k], r.count[k]);
    if (r.ndittos > 0) {
        print_detail_line("            %-14s%-8d\n", "Dittos", r.ndittos);
        for (int k = 0; k < r.ndittos; k++)
            print_detail_line("              Ditto gco id %d\n", r.dittos[k]);
    }
}

}  // namespace

void list_primitive_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int level)
{
    (void)level;
    int32_t counters[16] = {};
    print_detail_line("%s", rule);
    for (int i = 0; i < count; i++) {
        if (list[i].type != PRIMSOL || !detail_entity_ok(entries, num_ents, list[i].id, PRIMSOL, -1))
            continue;
        int32_t t = static_cast<const psol *>(entries[list[i].id].entity)->psol_type;
        // Type 1 lands in slot 0 and type 15 in slot 14; 0, a negative type or 16 goes to slot 15,
        // so a bad type cannot index outside the array.
        counters[t >= 1 && t <= 15 ? t - 1 : 15]++;
    }
    for (int k = 0; k < 16; k++)
        if (counters[k] > 0)
            print_detail_line("        %-7d Primitives  -  Type '%s'\n", counters[k], primitive_names[k]);
    print_detail_line("%s", rule);
    print_detail_line("\n");
}

void list_csg_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int level)
{
    // Kept in print order: a new operation count goes in front, as the
    // newest-first walk of the solids finds it.
    std::vector<csg_group> groups;
    // Summed in 64 bits so that adding many large counts does not overflow on the way.
    int64_t total = 0;
    int32_t solids = 0;
    for (int i = 0; i < count; i++) {
        if (list[i].type != CSGSOL || !detail_entity_ok(entries, num_ents, list[i].id, CSGSOL, -1))
            continue;
        int32_t ops = static_cast<const csol *>(entries[list[i].id].entity)->num_operations;
        total += ops;
        solids++;
        // Operation counts 3, 5, 3 give the groups {5, 1} and {3, 2}, printed in that order: 5 was
        // put in front of 3, and the second 3 raises its group without moving it.
        bool found = false;
        for (csg_group &g : groups)
            if (g.operations == ops) {
                g.solids++;
                found = true;
                break;
            }
        if (!found)
            groups.insert(groups.begin(), csg_group{ops, 1});
    }
    if (level == 1) {
        print_detail_line("        %-7d CSGsols  -  %-3d operations in total\n", solids, static_cast<int32_t>(total));
    } else {
        print_detail_line("%s", rule);
        for (const csg_group &g : groups)
            print_detail_line("        %-7d CSGsols  -  %-3d operations each\n", g.solids, g.operations);
    }
    print_detail_line("%s", rule);
    print_detail_line("\n");
}

void list_ditto_details(gco_data *entries, int num_ents, const listed_entity *list, int count, int level)
{
    std::vector<ditto_group> groups;  // print order, newest group first
    // One subordinate ditto anywhere switches every line of the block to the wide form. Lines of
    // groups without one are then padded by the width of "(n sub)", which keeps the word Dittos in
    // one column.
    bool subordinate_form = false;
    for (int i = 0; i < count; i++) {
        if (list[i].type != DITTO || !detail_entity_ok(entries, num_ents, list[i].id, DITTO, -1))
            continue;
        const gco_data &e = entries[list[i].id];
        int32_t detail_id = static_cast<const ditto *>(e.entity)->detail_id;
        bool sub = e.header->usage == 'g';
        subordinate_form = subordinate_form || sub;
        // Points into the vector, which the insert below may reallocate. That is harmless because
        // a found group ends the turn with continue before the insert is reached.
        ditto_group *g = nullptr;
        for (ditto_group &d : groups)
            if (d.detail_id == detail_id) {
                g = &d;
                break;
            }
        if (g) {
            g->dittos++;
            g->subordinate += sub;
            continue;
        }
        char *name = nullptr;
        // Reached once per distinct detail id, as later dittos of the same detail join the
        // existing group. The ditto is passed as owner so that the error line can say who named
        // the bad id.
        if (detail_entity_ok(entries, num_ents, detail_id, DETAIL, list[i].id))
            name = get_tag_attribute(entries, detail_id);
        if (!name) {
            screen_print("Error getting gco detail name for gco id %d\n", detail_id);
            // A heap copy rather than the literal, because the names of all groups are released
            // with free at the end.
            name = strdup("BLANK");
        }
        groups.insert(groups.begin(), ditto_group{detail_id, name, 1, sub ? 1 : 0});
    }
    print_detail_line("%s", rule);
    for (const ditto_group &g : groups) {
        // The name is null here if strdup had no memory.
        const char *name = g.name ? g.name : "BLANK";
        if (!subordinate_form)
            print_detail_line("        %-7d Dittos  -  Detail '%s'\n", g.dittos, name);
        else if (g.subordinate > 0)
            print_detail_line("        %-7d (%-3d sub) Dittos  -  Detail '%s'\n", g.dittos, g.subordinate, name);
        else
            print_detail_line("        %-7d           Dittos  -  Detail '%s'\n", g.dittos, name);
    }
    if (level > 1 && !groups.empty()) {
        for (const ditto_group &g : groups) {
            print_detail_line("\n          Detail '%s' -\n", g.name ? g.name : "BLANK");
            // Each detail gets a fresh record, so nothing carries over between groups. When the
            // count returns -1 the heading stands without counts, and the record is freed all the
            // same.
            detail_counts r;
            init_detail_counts(&r);
            if (count_detail_members(entries, num_ents, g.detail_id, &r) == 0)
                print_detail_counts(r);
            free_detail_counts(&r);
        }
    }
    print_detail_line("%s", rule);
    for (ditto_group &g : groups)
        free(g.name);
}

void init_detail_counts(detail_counts *record)
{
    // Leaves dittos null and capacity 0, the state from which the first nested ditto allocates.
    // Calling this on a record that still holds ids would lose them; use free_detail_counts there.
    memset(record, 0, sizeof *record);
}

void free_detail_counts(detail_counts *record)
{
    free(record->dittos);
    // With the pointer null again, the record can be filled anew or freed a second time without
    // harm.
    init_detail_counts(record);
}

int count_detail_members(gco_data *entries, int num_ents, int32_t detail_id, detail_counts *record)
{
    if (!detail_entity_ok(entries, num_ents, detail_id, DETAIL, -1))
        return -1;
    const detail *d = static_cast<const detail *>(entries[detail_id].entity);
    // A member needs a header to be counted, not a record: only one that
    // names nothing of the store is reported.
    for (int k = 0; d->ents && k < d->num_ents; k++)
        if (count_detail_member(entries, num_ents, d->ents[k], record) != 0)
            detail_entity_ok(entries, num_ents, d->ents[k], 0, detail_id);
    // Success means that the detail itself was readable. A member that could not be counted does
    // not stop the loop or change the result.
    return 0;
}

int count_detail_member(gco_data *entries, int num_ents, int32_t id, detail_counts *r)
{
    // The record pointer is not tested here, so the cases below that look into e.entity have to
    // allow for null.
    if (!entries || id < 0 || id >= num_ents || !entries[id].header || entries[id].he_id < 0)
        return -1;
    const gco_data &e = entries[id];
    int32_t *n = r->count;
    switch (e.header->entity_type) {
    case POINT:
        n[DM_POINTS]++;
        break;
    case STRING: {
        const string *s = static_cast<const string *>(e.entity);
        // One section of exactly two points is a line. Two sections of two points each, or a
        // missing record, count as a string.
        bool line = s && s->nsections == 1 && s->sections && s->sections[0].npoints == 2;
        n[line ? DM_LINES : DM_STRINGS]++;
        break;
    }
    case CONIC: {
        const conic *c = static_cast<const conic *>(e.entity);
        n[c && c->type == 'a' ? DM_ARCS : DM_CONICS]++;
        // A conic is counted twice, as an arc or conic and again as a curve, so the counts of a
        // detail can add up to more than its members.
        n[DM_CURVES]++;
        break;
    }
    case PCURVE:
        n[DM_CURVES]++;
        break;
    case PSURFACE:
        n[DM_PSURFACES]++;
        break;
    case RSURFACE:
        n[DM_RSURFACES]++;
        break;
    case PLANE:
        n[DM_PLANES]++;
        break;
    case BREPSOL:
        n[DM_BSOLIDS]++;
        break;
    case OPENSOL:
        n[DM_OPEN_SOLIDS]++;
        break;
    case FCETSOL:
        n[DM_FSOLIDS]++;
        break;
    case PRIMSOL:
        n[DM_PRIMITIVES]++;
        break;
    case CSGSOL:
        n[DM_CSG_SOLIDS]++;
        break;
    case FACE:
        n[DM_FACES]++;
        break;
    case EDGE:
        n[DM_EDGES]++;
        break;
    case VERTEX:
        n[DM_VERTICES]++;
        break;
    case ESPACE:
        n[DM_AXES]++;
        break;
    case SREVOLUTION:
        n[DM_SREVS]++;
        break;
    case TCYLINDER:
        n[DM_TCYLS]++;
        break;
    case CONE:
        n[DM_CONES]++;
        break;
    case CYLINDER:
        n[DM_CYLINDERS]++;
        break;
    case SPHERE:
        n[DM_SPHERES]++;
        break;
    case TORUS:
        n[DM_TORI]++;
        break;
    case TEXT:
        n[DM_TEXTS]++;
        break;
    case DIMENSION:
        n[DM_DIMENSIONS]++;
        break;
    case DRAWING:
        n[DM_DRAWINGS]++;
        break;
    case VIEW:
        n[DM_VIEWS]++;
        break;
    case X_HATCH:
        n[DM_DIM2_XHATCH]++;
        break;
    case DIMENSION2: {
        const dimension2 *d = static_cast<const dimension2 *>(e.entity);
        // A missing record gets -1, which matches neither range below and falls to Other Dim2.
        int32_t t = d ? d->dim_type : -1;
        // Types 9 and 10 are counted as texts, 0 to 8 and 16 as dimensions, the rest, such as 11,
        // as Other Dim2. Each of them also adds to the Dim2+Xhatch total, which it shares with
        // X_HATCH members.
        if (t == 9 || t == 10)
            n[DM_TEXTS]++;
        else if ((t >= 0 && t <= 8) || t == 16)
            n[DM_DIMENSIONS]++;
        else
            n[DM_OTHER_DIM2]++;
        n[DM_DIM2_XHATCH]++;
        break;
    }
    case DITTO: {
        // The array grows to 8, 16, 32 and so on. The result of realloc is held in ids first, so
        // that on failure the record still owns its old block and free_detail_counts can release
        // it.
        if (r->ndittos == r->capacity) {
            int32_t room = r->capacity > 0 ? 2 * r->capacity : 8;
            int32_t *ids = static_cast<int32_t *>(realloc(r->dittos, sizeof(int32_t) * static_cast<size_t>(room)));
            if (!ids) {
                screen_print("Error malloc'ing nested dittos in gco list entities routine\n");
                return -1;
            }
            r->dittos = ids;
            r->capacity = room;
        }
        // Only the id is kept; the nested ditto's own detail is not entered, so the counts cover
        // one level of nesting.
        r->dittos[r->ndittos++] = id;
        break;
    }
    // A kind without a counter is still a success, so the caller does not report it.
    default:
        break;
    }
    return 0;
}
