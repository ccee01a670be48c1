// Geometry at leaf nodes: the dittos of a detail that also holds geometry
// move one level up, placed through the ditto of that detail; every other
// instance of the detail receives placed copies of them.
#include "nx_write/features/geometry_nodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"
#include "gco/transforms/store_scaling.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/detail_passes.h"

namespace {

// The entry must have a header of this type and a record too, so a caller may cast entity straight
// after a true result. Only the lower bound of id is tested: -1 gives false, but the caller has to
// know that id is below the entry count.
bool has_type(const gco_data *entries, int id, int type)
{
    return id >= 0 && entries[id].header && entries[id].header->entity_type == type && entries[id].entity;
}

// Types 1 to 3, 6 to 9, 22 and 25 to 30 count as geometry; 24, for example, reaches the default
// and gives false.
bool is_geometry_type(int type)
{
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 9:
    case 22:
        return true;
    default:
        return type >= 25 && type <= 30;
    }
}

// The "<DIAGS>" lines are written only when QXL_DEBUG is set.
bool diagnostics = false;

// The do/while makes the macro one statement, so it can stand as the body of an unbraced if or
// for. Its arguments are not evaluated while diagnostics is off, so they must have no side effects
// the code relies on.
#define DIAG(...)                        \
    do {                                 \
        if (diagnostics)                 \
            progress_debug(__VA_ARGS__); \
    } while (0)

// Does not test the diagnostics flag itself; the callers do. The break is left out after the last
// member: with per_line 10 and 20 members it comes after the 10th only.
void diag_members(const detail *d, int per_line, const char *format, const char *line_break)
{
    for (int m = 0; m < d->num_ents; m++) {
        progress_continue(format, d->ents[m]);
        if ((m + 1) % per_line == 0 && m + 1 < d->num_ents)
            progress_continue("%s", line_break);
    }
}

// Prints the 12 numbers as four rows of three: the 3x3 part, then the translation in t[9] to
// t[11].
void diag_transform(const char *title, const double t[12])
{
    if (!diagnostics)
        return;
    progress_debug("%s", title);
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 3; c++)
            progress_continue(" %f ", t[3 * r + c]);
        progress_continue("\n");
    }
}

// Unset, non-numeric, zero and negative values all give 1, so the room asked for is never less
// than the copies need.
int alloc_factor()
{
    const char *v = getenv("QXL_ALLOC_FACTOR");
    const int f = v ? atoi(v) : 1;
    return f < 1 ? 1 : f;
}

// Which details hold each ditto and which dittos place each detail, both in
// ascending entry order, made in one walk of the store and kept up to date
// by the moves, so that no ditto walks the store again.
struct node_index {
    // The block, its array and its entry count together tell which store state the lists describe;
    // nodes_of compares all three. The -1 keeps a fresh index from matching a real store.
    const gco_block *block = nullptr;
    const gco_data *data = nullptr;
    int num_ents = -1;
    std::vector<std::vector<int>> owners;      // per ditto: details holding it
    std::vector<std::vector<int>> placements;  // per detail: dittos placing it
};

node_index &index_of_nodes()
{
    static node_index x;
    return x;
}

void insert_sorted(std::vector<int> &v, int value)
{
    v.insert(std::lower_bound(v.begin(), v.end(), value), value);
}

// Hands back the kept index while block, array and count are unchanged, else rebuilds it. Editing
// a member list changes none of the three, so code that moves a ditto must update owners itself,
// or later lookups see the old owner.
node_index &nodes_of(const gco_block *block)
{
    node_index &x = index_of_nodes();
    if (x.block == block && x.data == block->gco_data && x.num_ents == block->num_ents)
        return x;
    x = node_index();
    x.block = block;
    x.data = block->gco_data;
    x.num_ents = block->num_ents;
    x.owners.resize((size_t)block->num_ents);
    x.placements.resize((size_t)block->num_ents);
    const gco_data *entries = block->gco_data;
    for (int i = 0; i < block->num_ents; i++) {
        if (has_type(entries, i, DETAIL)) {
            const detail *d = static_cast<const detail *>(entries[i].entity);
            for (int m = 0; d->ents && m < d->num_ents; m++) {
                const int id = d->ents[m];
                // A detail that lists the same id twice is recorded once: i only rises, so a
                // repeat can only be at the back of the list.
                if (id >= 0 && id < block->num_ents && (x.owners[id].empty() || x.owners[id].back() != i))
                    x.owners[id].push_back(i);
            }
        } else if (has_type(entries, i, DITTO)) {
            const int d = static_cast<const ditto *>(entries[i].entity)->detail_id;
            if (d >= 0 && d < block->num_ents)
                x.placements[d].push_back(i);
        }
    }
    return x;
}

// The store grew by our own hand: the index follows it.
void note_growth(node_index &x, const gco_block *block)
{
    // Growth may move the array. Without the new pointer and count here, the next nodes_of call
    // would take the store for another one and walk it all again. Existing lists survive the
    // resize and new entries start with empty ones.
    x.data = block->gco_data;
    x.num_ents = block->num_ents;
    x.owners.resize((size_t)block->num_ents);
    x.placements.resize((size_t)block->num_ents);
}

// The lists are ascending, so the front is the lowest id; if that is not below n, none is. Callers
// pass the entry count from before the copying, so that freshly appended dittos are not chosen.
int first_below(const std::vector<int> &v, int n)
{
    return !v.empty() && v.front() < n ? v.front() : -1;
}

// Room for `extra` more entries, grown to exactly that when short.
int room_for_copies(gco_block *block, int factor, int count)
{
    // With factor 2, 3 dittos to copy, 100 entries and a capacity of 102, need is 106 and the
    // block grows by 4. The factor has no effect while the capacity already suffices.
    const int need = factor * count + block->num_ents;
    if (block->capacity >= need)
        return 0;
    progress_warning("<WARNING> - attempting memory allocation for extra dittos\n");
    progress_info("   No of allocated entities = %d\n", block->capacity);
    progress_info("   No of actual    entities = %d\n", block->num_ents);
    progress_info("   No of dittos = %d\n", count);
    if (factor > 1)
        progress_info("   User supplied allocation factor = %d\n", factor);
    if (expand_gco_block(block, need - block->capacity) != 0) {
        progress_error("Fatal Error - Failure to allocate memory to copy dittos\n");
        screen_print("Fatal Error - Failure to allocate memory to copy dittos\n");
        return -1;
    }
    progress_info("Success - memory allocation completed\n");
    return 0;
}

// Appends a copy of ditto j (identities, header, relations, attributes and
// record); its id, or -1 when a copy could not be made.
int append_ditto_copy(gco_block *block, int j)
{
    gco_data &src = block->gco_data[j];
    const ditto *jd = static_cast<const ditto *>(src.entity);
    // The copy goes into the first unused slot, so the caller must have made room with
    // room_for_copies; src and e stay valid because nothing here grows the block.
    const int id = block->num_ents;
    gco_data &e = block->gco_data[id];
    e.he_id = src.he_id;
    e.tg_id = src.tg_id;
    e.header = copy_entity_header(&src.header);
    // Relations or attributes that do not pass the record check are left out of the copy and do
    // not make it fail; only the header and the ditto record are required.
    e.relations =
        src.relations && check_gco_record(RELATIONS, &src.relations) == 0 ? copy_relations(&src.relations) : nullptr;
    e.attributes = src.attributes && check_gco_record(ATTRIBUTES, &src.attributes) == 0
                       ? copy_attributes(&src.attributes)
                       : nullptr;
    e.entity = create_ditto(2710, jd->detail_id, jd->scale, &jd->matrix[0][0]);
    // num_ents has not been raised yet, so after clearing the slot the store is as it was before
    // the call.
    if (!e.header || !e.entity) {
        ditto *record = static_cast<ditto *>(e.entity);
        free_ditto(&record);
        free_entity_header(&e.header);
        free_relations(&e.relations);
        free_attributes(&e.attributes);
        e = gco_data{-1, -1, nullptr, nullptr, nullptr, nullptr};
        return -1;
    }
    block->num_ents++;
    DIAG("   <DIAGS> - creating ditto based on ditto %d\n", j);
    DIAG("           - detail index = %d\n", jd->detail_id);
    DIAG("           - creating ditto at gco id %d\n", id);
    return id;
}

// Changes the ditto record in place, so calling it twice on one ditto would apply the placement
// twice. A failure is logged and the move goes on.
void transform_moved(gco_data *entries, int id, const double t[12], const double r[12], double p)
{
    DIAG("   <DIAGS> - transforming ditto %d\n", id);
    const int status = scale_ditto(entries[id].entity, t, r, p);
    if (status != 0)
        progress_error("Error %d from transform_object_ditto\n", status);
}

int append_member(detail *d, int id)
{
    // The result goes to a separate pointer because a failed realloc leaves the old array valid:
    // the detail then keeps its members and count. Any pointer into ents taken earlier is stale
    // after a success.
    int32_t *grown = static_cast<int32_t *>(realloc(d->ents, sizeof(int32_t) * (size_t)(d->num_ents + 1)));
    if (!grown)
        return -1;
    d->ents = grown;
    d->ents[d->num_ents++] = id;
    return 0;
}

// 'n' marks a ditto placed in the top part, 'g' one that is held by a detail. The entry must have
// a header.
void set_usage(gco_data *entries, int id, char usage)
{
    if (usage == 'n')
        DIAG("   <DIAGS> - setting ditto %d to USAGE_NORMAL\n", id);
    entries[id].header->usage = usage;
}

// Copies of the moved dittos for every other instance k of the detail,
// each placed through k and put where k is. 0 or -1.
int copy_for_other_instances(gco_block *block, node_index &x, int detail_id, int pdit, int n,
                             const std::vector<int> &moved, int factor)
{
    // Taken by value: note_growth and the push_back below change placements, and a reference into
    // it could dangle in mid-loop.
    const std::vector<int> others = x.placements[detail_id];
    for (int k : others) {
        // Ids up to and including pdit, ids from n up (appended by this run of copying) and the
        // dittos being moved get no copies. With placements 4, 9 and 15, pdit 9 and n 20, only 15
        // is served.
        if (k >= n || k <= pdit || std::find(moved.begin(), moved.end(), k) != moved.end())
            continue;
        const ditto *kd = static_cast<const ditto *>(block->gco_data[k].entity);
        const int count = (int)moved.size();
        DIAG("\n   <DIAGS> - detail %d is used by another ditto (%d)\n", detail_id, k);
        DIAG("           - scale of ditto %d = %f\n", k, kd->scale);
        DIAG("   <DIAGS> - %d extra dittos to be created\n", count);
        if (room_for_copies(block, factor, count) != 0)
            return -1;
        note_growth(x, block);
        // Read through the block again, since making room may have moved the entry array.
        kd = static_cast<const ditto *>(block->gco_data[k].entity);
        double t[12], r[12], p = 0.0, det = 0.0;
        ditto_placement_transform(&kd->matrix[0][0], kd->scale, t, &p, r, &det);
        DIAG("   <DIAGS> - p_bscale = %f\n", p);
        diag_transform("   <DIAGS> - p_btransform is \n", t);
        const char k_usage = block->gco_data[k].header->usage;
        // A normal k lies in the top part, so its copies go there too. Otherwise they join the
        // lowest-numbered detail that holds k, even if several do; -1 sends them to the top part.
        const int f = k_usage == 'n' ? -1 : first_below(x.owners[k], n);
        if (k_usage != 'n') {
            DIAG("   <DIAGS WARNING> - ditto %d is a USAGE_GENERATOR\n", k);
            if (f < 0)
                progress_warning("   <Warning> - ditto %d is not referenced by any detail\n", k);
        }
        for (int j : moved) {
            // Copied from the original while that is still in the detail's own coordinates; only
            // the copy is then placed through k. room_for_copies above has reserved a slot for
            // each ditto in moved.
            const int c = append_ditto_copy(block, j);
            if (c < 0) {
                progress_error("Fatal Error - Failure to allocate memory to copy dittos\n");
                return -1;
            }
            note_growth(x, block);
            const int copied_detail = static_cast<const ditto *>(block->gco_data[c].entity)->detail_id;
            // c is the highest id so far, so appending keeps the placement list ascending, as
            // first_below needs.
            if (copied_detail >= 0 && copied_detail < block->num_ents)
                x.placements[copied_detail].push_back(c);
            transform_moved(block->gco_data, c, t, r, p);
            if (f < 0) {
                set_usage(block->gco_data, c, 'n');
                continue;
            }
            detail *fd = static_cast<detail *>(block->gco_data[f].entity);
            DIAG("   <DIAGS> - detail %d references ditto %d\n", f, k);
            DIAG("   <DIAGS> - detail %d currently has num_ents = %d\n", f, fd->num_ents);
            DIAG("           - incrementing detail %d gco_ids with id %d\n", f, c);
            if (append_member(fd, c) != 0) {
                progress_error("Fatal Error - Failure to allocate memory to copy dittos\n");
                return -1;
            }
            insert_sorted(x.owners[c], f);
            DIAG("   <DIAGS> - detail %d now has num_ents = %d\n", f, fd->num_ents);
            set_usage(block->gco_data, c, 'g');
        }
    }
    return 0;
}

// The dittos of the detail of pdit that holds geometry move out of it:
// placed through pdit and put where pdit is. 0 or -1.
int move_dittos_up(gco_block *block, node_index &x, int gdit, int pdit, int detail_id, const char *name)
{
    gco_data *entries = block->gco_data;
    detail *d = static_cast<detail *>(entries[detail_id].entity);
    std::vector<int> moved, kept;
    for (int m = 0; m < d->num_ents; m++) {
        const int id = d->ents[m];
        if (id >= 0 && id < block->num_ents && has_type(entries, id, DITTO))
            moved.push_back(id);
        else
            kept.push_back(id);
    }
    if (moved.empty())
        return 0;
    // Set only once there is something to move, so a detail without dittos leaves the flag alone.
    leaf_geometry_modified = true;
    DIAG("\n   >>>> - Detail %s, id %d has geometry and children \n", name, detail_id);
    DIAG("             ndittos = %d\n", (int)moved.size());
    for (int j : moved)
        DIAG("   <DIAGS> - ditto gco id %d to be <<MOVED>> from detail %d\n", j, detail_id);

    // The count before copying is the line between the original instances and the copies about to
    // be appended.
    const int n = block->num_ents;
    if (copy_for_other_instances(block, x, detail_id, pdit, n, moved, alloc_factor()) != 0)
        return -1;
    // The copying may have grown the block, so the earlier array pointer can no longer be used.
    entries = block->gco_data;
    d = static_cast<detail *>(entries[detail_id].entity);

    // The detail keeps what is not a ditto.
    d->num_ents = (int)kept.size();
    // kept is never longer than the old list, so it fits into the existing array, which is not
    // shrunk.
    if (!kept.empty())
        memcpy(d->ents, kept.data(), sizeof(int32_t) * kept.size());
    for (int j : moved) {
        // The kept index does not notice edits to member lists, so the old owner is struck out by
        // hand; the new one is entered further down.
        std::vector<int> &o = x.owners[j];
        o.erase(std::remove(o.begin(), o.end(), detail_id), o.end());
    }
    if (diagnostics) {
        progress_debug("   <DIAGS> - detail %d has %d gco ids \n", detail_id, d->num_ents);
        diag_members(d, 10, " %d", "\n");
        progress_continue("\n");
    }

    const ditto *pd = static_cast<const ditto *>(entries[pdit].entity);
    double t[12], r[12], p = 0.0, det = 0.0;
    ditto_placement_transform(&pd->matrix[0][0], pd->scale, t, &p, r, &det);
    DIAG("   <DIAGS> - bscale = %f\n", p);
    diag_transform("   <DIAGS> - btransform is \n", t);
    for (int j : moved)
        transform_moved(entries, j, t, r, p);

    // The new owner is the detail placed by the grandparent ditto, since that is where pdit sits.
    // Without a usable gdit this is -1, which has_type turns down in the test below.
    const int g_detail =
        gdit >= 0 && has_type(entries, gdit, DITTO) ? static_cast<const ditto *>(entries[gdit].entity)->detail_id : -1;
    if (entries[pdit].header->usage == 'n' || !has_type(entries, g_detail, DETAIL)) {
        // Dittos whose new owner is not known go to the top part rather
        // than nowhere.
        if (entries[pdit].header->usage != 'n') {
            progress_debug("   <DIAGS WARNING> - ditto %d is a USAGE_GENERATOR", pdit);
            progress_continue(" and grandparent ditto is not supplied\n");
            progress_warning("<WARNING> - the dittos moved out of detail %d are placed in the top part\n", detail_id);
        }
        for (int j : moved)
            set_usage(entries, j, 'n');
        return 0;
    }
    // In a nested call this is the detail whose members the calling level is still walking. The
    // dittos appended here therefore come up later in that walk and are processed in their turn.
    detail *gd = static_cast<detail *>(entries[g_detail].entity);
    for (int j : moved) {
        if (append_member(gd, j) != 0) {
            progress_error("Fatal Error - Failure to allocate memory to copy dittos\n");
            return -1;
        }
        insert_sorted(x.owners[j], g_detail);
    }
    if (diagnostics) {
        progress_debug("   <DIAGS> - gparent detail %d has %d gco ids\n", g_detail, gd->num_ents);
        diag_members(gd, 10, " %d", "\n");
        progress_continue("\n");
    }
    return 0;
}

}  // namespace

// Looks at direct members only; geometry inside details placed by its dittos does not count. No
// entry count is passed in, so detail_id and the non-negative member ids must be within the store.
int detail_has_geometry(gco_data *entries, int detail_id)
{
    if (!entries || !has_type(entries, detail_id, DETAIL))
        return 0;
    const detail *d = static_cast<const detail *>(entries[detail_id].entity);
    for (int m = 0; d->ents && m < d->num_ents; m++) {
        if (d->ents[m] < 0)
            continue;
        const gco_data &e = entries[d->ents[m]];
        if (e.header && is_geometry_type(e.header->entity_type)) {
            if (getenv("QXL_DEBUG"))
                progress_debug("   <DIAGS> - detail %d has attached geometry\n", detail_id);
            return 1;
        }
    }
    return 0;
}

// The lowest-numbered detail that lists id, or -1, also for a null store. Each call walks the
// store; it does not use the node index.
int find_detail_of_entity(gco_data *entries, int n, int id)
{
    for (int i = 0; entries && i < n; i++) {
        if (!has_type(entries, i, DETAIL))
            continue;
        const detail *d = static_cast<const detail *>(entries[i].entity);
        for (int m = 0; d->ents && m < d->num_ents; m++)
            if (d->ents[m] == id)
                return i;
    }
    return -1;
}

// When several dittos place the detail, the one with the lowest id is returned; -1 if there is
// none.
int find_ditto_of_detail(gco_data *entries, int n, int detail_id)
{
    for (int i = 0; entries && i < n; i++)
        if (has_type(entries, i, DITTO) && static_cast<const ditto *>(entries[i].entity)->detail_id == detail_id)
            return i;
    return -1;
}

void ditto_placement_transform(const double matrix[12], double scale, double transform[12], double *factor,
                               double rotation[12], double *determinant)
{
    // The scale multiplies the 3x3 part only; the translation is copied as it is.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            transform[3 * i + j] = matrix[3 * i + j] * scale;
    for (int j = 0; j < 3; j++)
        transform[9 + j] = matrix[9 + j];
    // The factor is the length of the first column after scaling, which stands for all three only
    // if the columns are equally long. An identity matrix with scale 2 gives factor 2 and an
    // identity rotation; with scale -2 the factor is still 2 and the sign stays in the rotation.
    const double p = std::sqrt(transform[0] * transform[0] + transform[3] * transform[3] + transform[6] * transform[6]);
    // A zero factor gives an all-zero rotation, which avoids dividing by zero.
    for (int k = 0; k < 9; k++)
        rotation[k] = p > 0.0 ? transform[k] / p : 0.0;
    rotation[9] = rotation[10] = rotation[11] = 0.0;
    *factor = p;
    util_matrix3_determinant(transform, determinant);
}

void reset_geometry_node_index(void)
{
    // Needed when details or dittos were changed elsewhere while block, array and count stayed the
    // same: nodes_of would then hand back the outdated lists.
    index_of_nodes() = node_index();
}

// The details being processed, outermost first: a detail reached again
// through its own dittos is not entered twice.
static std::vector<int> &details_on_the_way()
{
    // One list shared by all levels of the recursion; each push has to be matched by a pop, or a
    // detail would stay barred in later calls.
    static std::vector<int> v;
    return v;
}

// Works from the top down: the dittos of this detail move up first if it also holds geometry, then
// the dittos it still has are processed with pdit as their grandparent. Returns 0 when pdit is no
// ditto or places no detail, and non-zero once a move or a nested call fails.
int process_geometry_nodes(int gdit, int pdit, gco_block *block)
{
    if (!block || !block->gco_data || pdit >= block->num_ents || !has_type(block->gco_data, pdit, DITTO))
        return 0;
    diagnostics = getenv("QXL_DEBUG") != nullptr;
    node_index &x = nodes_of(block);
    const int n = block->num_ents;
    DIAG("   <DIAGS> - num_ents in gco_data (in process_geometry_nodes) = %d\n", n);
    gco_data *entries = block->gco_data;
    const int detail_id = static_cast<const ditto *>(entries[pdit].entity)->detail_id;
    if (detail_id < 0 || detail_id >= n || !has_type(entries, detail_id, DETAIL))
        return 0;
    char *tag = get_tag_attribute(entries, detail_id);
    // The name is copied so that the returned string can be freed at once; a detail without a tag
    // gets an empty name.
    const std::string name = tag ? tag : "";
    free(tag);
    const int geometry = detail_has_geometry(entries, detail_id);
    const detail *d = static_cast<const detail *>(entries[detail_id].entity);
    int dittos = 0;
    for (int m = 0; m < d->num_ents; m++)
        dittos += d->ents[m] < n && has_type(entries, d->ents[m], DITTO) ? 1 : 0;
    if (diagnostics) {
        progress_debug("   <DIAGS> - parent ditto id = %d\n", pdit);
        progress_debug("   <DIAGS> - grandparent ditto id = %d\n", gdit);
        progress_debug(
            geometry ? "   <DIAGS> - Geometry exists for detail (%s)\n" : "   <DIAGS> - NO Geometry for detail (%s)\n",
            name.c_str());
        progress_debug("   <DIAGS> - Detail %d contains %d entities\n", detail_id, d->num_ents);
        progress_debug("           - gco ids (");
        diag_members(d, 10, "%d ", "\n                      ");
        progress_continue(")\n");
    }
    const char usage = entries[pdit].header->usage;
    // A caller that does not know the grandparent passes -1. It is then looked up as the lowest
    // ditto placing the lowest detail that holds pdit, and stays -1 if either is not found.
    if (gdit == -1 && usage == 'g' && dittos > 0) {
        const int e = first_below(x.owners[pdit], n);
        DIAG("   <DIAGS> - detail (%d) has ditto (%d)\n", e, pdit);
        if (e >= 0) {
            gdit = first_below(x.placements[e], n);
            DIAG("   <DIAGS> - gdit (%d) found for pdit (%d)\n", gdit, pdit);
        }
    }
    // Moving needs both geometry and dittos in the detail, and a known place to go: the
    // grandparent's detail, or the top part when pdit is normal.
    if ((gdit >= 0 || usage == 'n') && d->num_ents > 0 && geometry && dittos > 0) {
        if (move_dittos_up(block, x, gdit, pdit, detail_id, name.c_str()) != 0)
            return -1;
        entries = block->gco_data;
    } else if (gdit < 0 && usage != 'n') {
        DIAG("   <DIAGS> - gdit = %d\n", gdit);
        DIAG("   <DIAGS> - pdit (%d) has usage = '%c'\n", pdit, usage);
    }

    d = static_cast<const detail *>(entries[detail_id].entity);
    DIAG("   <DIAGS> - Processing any DITTOs found in current detail\n");
    DIAG("           - current detail %d has %d num_ents\n", detail_id, d->num_ents);
    // The member list may grow under the nested calls: read it afresh.
    for (int m = 0; m < d->num_ents; m++) {
        const int member = d->ents[m];
        if (member < 0 || member >= block->num_ents || !has_type(entries, member, DITTO))
            continue;
        const ditto *md = static_cast<const ditto *>(entries[member].entity);
        DIAG("   <DIAGS> - DITTO found GCO id %d , detail %d , scale %g\n", member, md->detail_id, md->scale);
        DIAG("   <DIAGS> - calling process_geometry_nodes for gdit=%d, pdit=%d\n", pdit, member);
        const int nested_detail = md->detail_id;
        std::vector<int> &way = details_on_the_way();
        // detail_id joins the list only after this test, hence the separate comparison. If detail
        // 10 places 11 and 11 places 10 again, the list holds 10 while 11 is processed, so the
        // second 10 is skipped. Two sibling dittos of one detail are both followed, since the
        // entry is popped in between.
        if (std::find(way.begin(), way.end(), nested_detail) != way.end() || nested_detail == detail_id)
            continue;  // a detail placing itself would never end
        way.push_back(detail_id);
        const int status = process_geometry_nodes(pdit, member, block);
        way.pop_back();
        diagnostics = getenv("QXL_DEBUG") != nullptr;
        // The nested call may have grown the block and added members to this detail, so both
        // pointers are fetched again before the loop goes on.
        entries = block->gco_data;
        d = static_cast<const detail *>(entries[detail_id].entity);
        // Tested after the pop, so the list of open details is back in order when the failure is
        // handed up.
        if (status != 0) {
            progress_error("Error processing geometry nodes \n");
            return status;
        }
        if (diagnostics)
            screen_print("calling process_geometry_nodes for detail %d\n", nested_detail);
    }
    DIAG("   <DIAGS> - Any DITTOs found in current detail are now processed\n");
    return 0;
}
