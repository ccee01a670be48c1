// Object enumeration and counting: the walk over the part's objects pair by
// pair of NX type and subtype, the filter by kind, show state and layer,
// the weighted count and the entity list that sizes and feeds the store.
#include "nx_read/core/object_count.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/store/entity_header.h"
#include "nx_read/core/display_setup.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_surf.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

// The datum axis pair (196/0) stands once: a second position for it would
// hand every datum axis out twice.
const ug_type_pair ug_type_list[] = {
    {2, 2, 0},      {3, 3, 0},      {1994, 3, 1},   {1995, 3, 101}, {5, 5, 0},      {2002, 5, 1},   {6, 6, 0},
    {1998, 6, 2},   {1999, 6, 3},   {2000, 6, 4},   {8, 8, 0},      {9, 9, 0},      {1996, 9, 1},   {1997, 9, 101},
    {16, 16, 0},    {17, 17, 0},    {18, 18, 0},    {19, 19, 0},    {20, 20, 0},    {21, 21, 0},    {22, 22, 0},
    {23, 23, 0},    {24, 24, 0},    {43, 43, 0},    {46, 46, 0},    {2001, 46, 1},  {63, 63, 1},    {25, 25, 1},
    {2003, 25, 2},  {2030, 25, 3},  {2004, 25, 4},  {2031, 25, 10}, {2053, 25, 6},  {2056, 25, 7},  {2057, 25, 13},
    {2058, 25, 19}, {2059, 25, 5},  {2060, 25, 14}, {2061, 25, 15}, {2062, 25, 20}, {2063, 25, 21}, {2067, 25, 45},
    {2070, 25, 16}, {2033, 247, 0}, {2005, 251, 1}, {2032, 251, 0}, {2054, 251, 4}, {26, 26, 1},    {2006, 26, 2},
    {2007, 26, 3},  {2008, 26, 4},  {2009, 26, 5},  {2010, 26, 6},  {2011, 26, 7},  {2012, 26, 8},  {2013, 26, 9},
    {2014, 26, 10}, {2015, 26, 11}, {2016, 26, 12}, {2017, 26, 13}, {2018, 26, 14}, {2019, 26, 15}, {2020, 26, 16},
    {2021, 26, 20}, {45, 45, 0},    {155, 155, 0},  {2041, 155, 1}, {2042, 155, 2}, {2043, 155, 3}, {2044, 155, 4},
    {2045, 155, 5}, {2046, 155, 6}, {2047, 155, 7}, {158, 158, 0},  {2051, 158, 1}, {2052, 158, 2}, {139, 139, 0},
    {2055, 139, 3}, {2064, 151, 0}, {197, 197, 1},  {2065, 197, 0}, {164, 164, 0},  {2066, 164, 1}, {165, 165, 0},
    {2068, 165, 1}, {2069, 196, 0}, {70, 70, 0},
};
// Walks the part's objects type pair by type pair, decides which are to be read, and produces both
// the list of their tags and a weighted estimate of the store entries they need. count_ents_ug
// drives it: next_entity_ug yields the next object, filter_ug_entity applies kind, show state and
// layer, and further tests drop bodies, view-dependent objects and the parts of trimmed sheets.
// The walk resumes from the previous tag together with ug_type_position, so the two must move
// together. The options, the solids table and the PMI occurrence list are shared with the rest of
// the reader.
const int ug_type_count = (int)(sizeof ug_type_list / sizeof ug_type_list[0]);
// Index of the pair the walk stands at, kept between calls of next_entity_ug. It must be 0 when a
// walk starts; reaching the end of the last pair puts it back there.
int ug_type_position = 0;

namespace {

// Upper bound on the passes of count_ents_ug, so that a walk that never reports its end still
// stops.
const int WALK_LIMIT = 5000000;
// The entity list starts with room for this many tags and grows by LIST_STEP.
const int LIST_FIRST = 20000;
const int LIST_STEP = 5000;

bool env_set(const char *name)
{
    // Only presence counts: a variable set to 0 or to an empty value is set all the same.
    return getenv(name) != nullptr;
}

// The loop curves each trimmed sheet of the work part holds: they bound the
// sheet and are read with it, never as curves of their own. Its B-surface
// is the surface of its sheet body, which the body read carries; a
// B-surface whose trim has no sheet body (the loops bound no face on it) is
// kept apart.
std::unordered_set<tag_t> trimmed_sheet_curves(std::unordered_map<tag_t, tag_t> *sheets)
{
    std::unordered_set<tag_t> held;
    tag_t feature = NULL_TAG;
    // NX uses the tag passed in as the cursor: a null tag asks for the first feature, the last one
    // found asks for the one after it, and a null answer ends the loop.
    while (UF_MODL_ask_object(UF_feature_type, UF_feature_trimmed_subtype, &feature) == 0 && feature != NULL_TAG) {
        int count = 0;
        tag_t *members = nullptr;
        if (UF_MODL_ask_feat_object(feature, &count, &members) == 0)
            held.insert(members, members + count);
        UF_free(members);
        tag_t sheet = NULL_TAG;
        double tolerance = 0;
        int loops = 0, *per_loop = nullptr, *types = nullptr, *directions = nullptr;
        tag_t body = NULL_TAG;
        if (nx_ask_trimmed_sheet(feature, &sheet, &tolerance, &loops, &per_loop, &types, &directions) == 0 &&
            sheet != NULL_TAG && UF_MODL_ask_feat_body(feature, &body) == 0)
            (*sheets)[sheet] = body;
        UF_free(per_loop);
        UF_free(types);
        UF_free(directions);
    }
    return held;
}

std::string name_of(tag_t tag)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (UF_OBJ_ask_name(tag, name) != 0)
        name[0] = '\0';
    return name;
}

// Appends an occurrence of a PMI object and its prototype.
void add_pmi_occurrence(tag_t tag, tag_t prototype)
{
    // Grows while one row is still spare: the first call makes 10 rows, and the call that finds 9
    // in use makes 20.
    if (pmi_occurrence_count >= pmi_occurrence_capacity - 1) {
        int capacity = pmi_occurrence_capacity == 0 ? 10 : pmi_occurrence_capacity + 10;
        void *grown = realloc(pmi_occurrence_list, (size_t)capacity * sizeof pmi_occurrence_list[0]);
        // The list and its capacity are changed only after the reallocation succeeded, so on
        // failure the old rows stay valid and just this occurrence is left out.
        if (!grown) {
            progress_error("Error in data reallocation for PMI occurrence list\n");
            return;
        }
        pmi_occurrence_list = (tag_t(*)[2])grown;
        pmi_occurrence_capacity = capacity;
    }
    pmi_occurrence_list[pmi_occurrence_count][0] = tag;
    pmi_occurrence_list[pmi_occurrence_count][1] = prototype;
    pmi_occurrence_count++;
}

void note_pmi_occurrence(tag_t tag, int type)
{
    // With the option on, this lets through occurrences of the types map_ug_type_to_gco turns into
    // DIMENSION2: 25, 26, 151 and 158.
    if (!translator_options.read_assy_pmi || map_ug_type_to_gco(type) != DIMENSION2 || !UF_ASSEM_is_occurrence(tag))
        return;
    tag_t prototype = UF_ASSEM_ask_prototype_of_occ(tag);
    progress_debug("INFO : PMI tag %d is an occurrence with  prototype  tag = %d\n", (int)tag, (int)prototype);
    add_pmi_occurrence(tag, prototype);
}

// Every object of the part by type and subtype 0 to 254, for the
// QXL_LIST_ALL_TYPES listing.
void list_all_types(void)
{
    // 255 types by 255 subtypes make 65,025 pairs, each asked at least once, which is why it runs
    // only on request.
    for (int type = 0; type <= 254; type++)
        for (int subtype = 0; subtype <= 254; subtype++) {
            int count = 0;
            tag_t t = NULL_TAG;
            while (UF_MODL_ask_object(type, subtype, &t) == 0 && t != NULL_TAG) {
                progress_info("Ptype %d  Stype %d Id %d\n", type, subtype, (int)t);
                count++;
            }
            if (count > 0)
                progress_info("---Ptype %d  Stype %d Count %d\n", type, subtype, count);
        }
}

// Whether the walk takes an occurrence (assembly read only).
bool occurrence_found(tag_t tag, int type)
{
    translator_option_state *o = &translator_options;
    // An object that is no occurrence belongs to the part itself and is taken without further
    // tests.
    if (!UF_ASSEM_is_occurrence(tag))
        return true;
    tag_t prototype = UF_ASSEM_ask_prototype_of_occ(tag);
    progress_debug("INFO : obj tag %d is an occurrence with  prototype  tag = %d\n", (int)tag, (int)prototype);
    // Noted here because a PMI occurrence is turned down further on and so does not reach
    // count_ents_ug, which notes the ones the walk does hand out. An occurrence is thus noted once
    // in a walk.
    note_pmi_occurrence(tag, type);
    // Type 63 must be let through before the component_mode test, which turns down all other
    // occurrences when the mode is 1.
    if (type == 63)
        return true;
    if (o->component_mode == 1)
        return false;
    if (type != 70) {
        if (env_set("QXL_CODE_DEBUG"))
            progress_debug("<INFO> - occurence  - ignoring ent '%d', type %d\n", (int)tag, type);
        return false;
    }
    if (env_set("QXL_CODE_DEBUG"))
        progress_debug("<FEAT> - body_proto = %d, jadf = %d\n", (int)prototype, (int)tag);
    // The assembly reader's part list is not kept yet: no body is marked
    // as read through another part.
    if (UF_OBJ_is_object_a_promotion(prototype))
        return true;
    if (qxl_debug_set)
        progress_debug("<FEAT> - solid - ent '%d' (proto %d) is an occurrence - processed elsewhere\n", (int)tag,
                       (int)prototype);
    return false;
}

// Whether a body the solids table knows is to be read.
bool body_required_by_table(tag_t tag, int m, bool required)
{
    // The filter's answer stands unless some row for this body says not required. A row matches
    // here by its own tag or by its occurrence tag.
    bool known_not_required = false;
    for (int i = 0; i < m; i++)
        if (((tag_t)solid_table[i].tag == tag || (tag_t)solid_table[i].sol_occ == tag) && !solid_table[i].required)
            known_not_required = true;
    if (!known_not_required)
        return required;
    // One body can stand in several rows. With two rows of the same sol_occ, one required and one
    // not, the body is read; this answer replaces the filter's, whichever way that went.
    bool some = false;
    for (int i = 0; i < m; i++)
        if ((tag_t)solid_table[i].sol_occ == tag && solid_table[i].required)
            some = true;
    if (some)
        progress_info("<INFO> - Solid '%d' - some instances are required\n", (int)tag);
    else
        progress_info("<INFO> - NOT required (e.g. blanked etc) => Solid '%d' ignored\n", (int)tag);
    return some;
}

// The view-dependence test of an object to read: false when it is dropped.
// A failing NX call sets the walk's error flag.
bool view_test(tag_t tag, int type, int subtype, int *error)
{
    translator_option_state *o = &translator_options;
    int view_dep = 0;
    char view_name[UF_OBJ_NAME_BUFSIZE] = "";
    // If the view dependence cannot be asked, the object counts as not view-dependent and is kept.
    if (uc6409(tag, &view_dep, view_name) != 0)
        view_dep = 0;
    if (type == 70)
        progress_debug("Body %d has view_dep = %d\n", (int)tag, view_dep);
    if (!view_dep)
        return true;
    if (o->draft_mode > 0 || env_set("QX_NO_MODEL_VIEW_ENTS"))
        return false;
    tag_t view = NULL_TAG;
    *error = check_uf_status("UF_VIEW_ask_tag_of_view_name", UF_VIEW_ask_tag_of_view_name(view_name, &view));
    // A null view without an error drops just this object, while an error also ends the walk, as
    // count_ents_ug tests the flag on each pass.
    if (*error || view == NULL_TAG)
        return false;
    int view_type = 0, view_subtype = 0;
    *error = check_uf_status("UF_VIEW_ask_type", UF_VIEW_ask_type(view, &view_type, &view_subtype));
    if (*error)
        return false;
    if (view_type != 0) {
        if (env_set("QXL_CODE_DEBUG"))
            progress_debug("ignore view dep ent %d (type %d, %d), view type (%d) - not model realm\n", (int)tag, type,
                           subtype, view_type);
        return false;
    }
    // Without this variable, an object that depends on any view of type 0 is kept; with it, only
    // those of the work view, compared by name.
    if (!env_set("QX_ONLY_WORK_VIEW_ENTS"))
        return true;
    tag_t work = NULL_TAG;
    *error = check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work));
    if (*error)
        return false;
    char work_name[UF_OBJ_NAME_BUFSIZE] = "";
    *error = check_uf_status("UF_OBJ_ask_name for work view", UF_OBJ_ask_name(work, work_name));
    if (*error)
        return false;
    progress_debug("Entity %d, view dep in view '%s', work_view = '%s'\n", (int)tag, view_name, work_name);
    if (strcmp(view_name, work_name) == 0)
        return true;
    if (qxl_debug_set)
        progress_debug("<DEBUG> - ignoring ent %d (type %d, stype %d) - view dep in '%s' (work view = '%s')\n",
                       (int)tag, type, subtype, view_name, work_name);
    return false;
}

}  // namespace

// Continues from the previous object within the current type pair and moves on to the next pair
// when that one is used up, until an object passes the tests or the pairs run out. A null previous
// tag asks for the first object of the current pair. At the end the tag is null and the end flag
// is 1.
void next_entity_ug(tag_t previous, tag_t *tag, int *type, int *subtype, int *layer, int *show, int *end, int *error)
{
    translator_option_state *o = &translator_options;
    *tag = previous;
    *end = 0;
    *error = 0;
    *type = *subtype = *layer = *show = 0;
    int found = 0;
    bool diags = o->ugdiags == 1;
    if (diags)
        progress_debug("next_entity call jadp %d type index %d type %d, name '%s'\n", (int)previous,
                       ug_type_position + 1, ug_type_list[ug_type_position].code, name_of(previous).c_str());
    // Occurrences are tested when read_dittos is 1, or when it is 0 and no reference set is given.
    // Otherwise the walk hands them out like any other object.
    bool occurrences = o->read_dittos == 1 || (o->read_dittos == 0 && !o->ref_set);
    // A rejected object stays in the tag as the cursor, so the next pass asks for the one after it
    // instead of the same one again.
    while ((*tag == NULL_TAG || *tag == previous || !found) && !*end) {
        const ug_type_pair &pair = ug_type_list[ug_type_position];
        tag_t t = *tag;
        // A failing enquiry is treated as the end of the pair, so one type NX refuses does not
        // stop the walk.
        if (UF_MODL_ask_object(pair.type, pair.subtype, &t) != 0)
            t = NULL_TAG;
        *tag = t;
        if (diags)
            progress_debug("   loop type %d jadf %d \n", pair.code, (int)t);
        if (t == NULL_TAG) {
            if (ug_type_position == ug_type_count - 1) {
                *end = 1;
                ug_type_position = 0;
                if (diags)
                    progress_debug("   loop jadf = 0, type index %d end\n", ug_type_count);
                if (env_set("QXL_LIST_ALL_TYPES"))
                    list_all_types();
            } else {
                if (diags)
                    progress_debug("   loop jadf = 0, type index %d ", ug_type_position + 1);
                // The tag is null at this point, so the next pass starts at the first object of
                // the new pair.
                ug_type_position++;
                if (diags)
                    progress_continue(" next type %d\n", ug_type_list[ug_type_position].code);
            }
            continue;
        }
        int colour, font, width;
        get_ug_display_info(t, type, subtype, layer, show, &colour, &font, &width);
        // The layer doubles as the found flag: an object reported on layer 0 is passed over,
        // except for type 251, which is taken and marked as shown.
        found = *layer;
        if (pair.type == 251 && *layer == 0) {
            found = 1;
            *show = 1;
        }
        if (diags)
            progress_debug("  read entity jadf %d ptype %d stype %d layer %d show %d\n", (int)t, *type, *subtype,
                           *layer, *show);
        // Objects found under the body pair may report a face type, 16 to 22, 43 or 46, and are
        // accepted with it. Any other difference between the reported type and the pair's type
        // passes the object over.
        bool body_face = pair.type == 70 && ((*type >= 16 && *type <= 22) || *type == 43 || *type == 46);
        if (*type != pair.type && !body_face)
            found = 0;
        if (found && occurrences && !occurrence_found(t, *type))
            found = 0;
    }
    if (diags)
        progress_debug("  end next entity jadf %d ptype %d stype %d layer %d show %d\n", (int)*tag, *type, *subtype,
                       *layer, *show);
}

int filter_ug_entity(tag_t tag, int *type, int *layer, int *show)
{
    translator_option_state *o = &translator_options;
    const int *em = o->entity_mask;
    // Blanked objects end here unless noshow is set. Type 251 is exempt.
    if (!o->noshow && *show == 0 && *type != 251)
        return 0;
    if (*type == 196 && !o->read_datum_axis)
        return 0;
    int result = 0;
    // Marks the kinds that are still read on a layer whose mask is 2; it has no effect on other
    // layers.
    bool view_kind = false;
    switch (*type) {
    case 2:
        result = em[1];
        break;
    case 3:
        result = em[2];
        break;
    case 5:
        result = em[3];
        break;
    case 6:
        result = em[4];
        break;
    case 8:
    case 9:
        result = em[5];
        break;
    case 22:
        result = em[7];
        break;
    case 43:
    case 46:
        result = em[6];
        break;
    case 45:
    case 196:
    case 197:
        result = em[10];
        break;
    case 13:
        result = em[26];
        break;
    case 25:
    case 151:
    case 165:
        result = em[26], view_kind = true;
        break;
    case 26:
        result = em[24], view_kind = true;
        break;
    case 158:
    case 251:
        result = 1, view_kind = true;
        break;
    case 10:
    case 63:
    case 139:
    case 164:
    case 202:
        result = 1;
        break;
    case 70: {
        int body_type = 0;
        // A solid needs entity mask 8 and a sheet needs mask 6. A body of neither type is taken.
        if (UF_MODL_ask_body_type(tag, &body_type) == 0) {
            result = 1;
            if ((body_type == UF_MODL_SOLID_BODY && !em[8]) || (body_type == UF_MODL_SHEET_BODY && !em[6]))
                result = 0;
        } else {
            // Reached when the body type cannot be asked. Mask 8 keeps the object as type 70;
            // failing that, mask 7 with value 1 changes the caller's type to 201, which
            // count_ents_ug still weighs as a body but no longer checks against the solids table.
            result = em[8];
            if (result == 0) {
                result = em[7];
                if (em[7] == 1)
                    *type = 201;
            }
        }
        break;
    }
    default:
        result = 0;
        break;
    }
    // The layer mask can only narrow a result of 1 on layers 1 to 1024; other results and layers
    // pass through unchanged. On a layer with mask 2, a point (type 2) gives 0 and a type 25
    // object gives 1.
    if (result == 1 && *layer >= 1 && *layer <= 1024) {
        int mask = o->layer_mask[*layer];
        switch (mask) {
        case 0:
            return 0;
        case 1:
            return 1;
        // A layer that is not active but that a 3D view shows: only what a
        // view shows there (drafting, dimensions, notes, PMI) is read.
        case 2:
            return view_kind ? 1 : 0;
        default:
            return mask;
        }
    }
    return result;
}

// Types without a counterpart here, such as 8 or 43, give -1. Several NX types share one result,
// so the mapping cannot be turned round.
int map_ug_type_to_gco(int nx_type)
{
    switch (nx_type) {
    case 2:
        return POINT;
    case 3:
    case 196:
        return STRING;
    case 5:
    case 6:
        return CONIC;
    case 9:
        return PCURVE;
    case 25:
    case 26:
    case 151:
    case 158:
        return DIMENSION2;
    case 45:
        return ESPACE;
    case 46:
    case 197:
        return PLANE;
    case 63:
        return DITTO;
    case 70:
        return BREPSOL;
    case 139:
        return translator_options.use_fsol2 ? FSOL2 : FCETSOL;
    default:
        return -1;
    }
}

// A body's reader appends its entries and grows the table as it goes, so
// the table holds what the bodies use: sized for their weights, a part of
// a thousand boxes made free at once seven times the 45,000 entries it
// filled (12 MB of the run's 100 MB peak).
int entity_table_count(int n, int body_share, int bodies)
{
    // A share that is not positive or exceeds the total cannot be taken off, so the full count is
    // used. Otherwise each body counts as one entry: n = 1000 with a share of 900 and 3 bodies
    // gives 103.
    if (body_share <= 0 || body_share > n)
        return n;
    return n - body_share + (bodies > 0 ? bodies : 0);
}

int estimate_body_entries_ug(tag_t body)
{
    int factor = 1;
    const char *fac = getenv("QX_XSEC_GCO_FAC");
    // The factor is taken from the environment only when there are section views. A text that is
    // no number gives 0, which body_weight_ug ignores like any factor up to 1.
    if (section_view_count != 0 && fac)
        factor = atoi(fac);
    int failed = 0, k = 0;
    uf6546(&body, &failed, &k);
    // A body whose size cannot be asked weighs 0 but stays in the entity list.
    if (failed)
        return 0;
    return body_weight_ug(k, section_view_count, factor);
}

int body_weight_ug(int k, int section_views, int factor)
{
    // For k = 6 the weight is 301. A factor of 3 makes it 903 for any nonzero number of section
    // views; without a factor, 11 section views make it 901 and 10 leave it at 301.
    int weight = 50 * k + 1;
    if (section_views != 0) {
        if (factor > 1)
            weight *= factor;
        else if (section_views > 10)
            weight = 150 * k + 1;
    }
    return weight;
}

int estimate_boundary_entries_ug(tag_t object)
{
    // Stands when the object gives no boundaries to count, and leads to an estimate of 12 * 4 + 9
    // = 57.
    int k = 4;
    if (uf5411(&object) == 0) {
        int c = 0, flag = 0;
        uf5363(&object, &c, &flag);
        if (c != 0) {
            k = 0;
            // The index passed to uf5364 starts at 1. Two boundaries of 4 and 6 with flag 0 give k
            // = 4 + 6 + 4 = 14 and an estimate of 177.
            for (int i = 1; i <= c; i++) {
                int n = 0;
                uf5364(&object, &i, &n);
                k += n;
            }
            if (flag == 0)
                k += 4;
        }
    }
    return 12 * k + 9;
}

namespace {
// Blanked objects the walk leaves out for their show state alone (the
// filter would read them shown), counted by kind and said once.
struct noshow_left_out {
    std::map<std::string, int> kinds;
    void note(tag_t tag, int type, int layer, int show)
    {
        // Bodies are left out of this tally; the solids table test writes its own line for them.
        if (translator_options.noshow || show != 0 || type == 70)
            return;
        // Asks the filter again as if the object were shown. Only a result of 1 means that the
        // show state alone kept it out, so objects dropped for their kind or layer are not
        // counted. Type and layer are copies, so the caller's values do not change.
        int shown = 1;
        if (filter_ug_entity(tag, &type, &layer, &shown) != 1)
            return;
        const char *word = type == 2    ? "points"
                           : type == 3  ? "lines"
                           : type == 5  ? "arcs"
                           : type == 6  ? "conics"
                           : type == 9  ? "splines"
                           : type == 43 ? "b-surfaces"
                           : type == 46 ? "planes"
                           : type == 45 ? "coordinate systems"
                                        : "other objects";
        kinds[word]++;
    }
    void report() const
    {
        for (const auto &k : kinds)
            progress_info("Info: %d blanked %s not read - the word read_blank reads them\n", k.second, k.first.c_str());
    }
};
}  // namespace

// Returns the weighted number of entries, not the number of objects, which goes through listed.
// The list is allocated with malloc and passes to the caller, also when the walk ends with a
// negative result; only when memory runs out does it stay null, with -1 returned.
int count_ents_ug(tag_t **list, int *listed, int *solids)
{
    // The solids table is searched over the larger of the two counts.
    int m = num_occurrences > num_solids ? num_occurrences : num_solids;
    *list = nullptr;
    *listed = 0;
    *solids = 0;
    int capacity = LIST_FIRST;
    tag_t *tags = (tag_t *)malloc((size_t)capacity * sizeof(tag_t));
    if (!tags) {
        progress_error("Error in data allocation for entity list\n");
        return -1;
    }
    bool code_debug = env_set("QXL_CODE_DEBUG");
    int count = 0, n = 0, nsol = 0, end = 0, error = 0;
    counted_body_entries = 0;
    tag_t previous = NULL_TAG;
    std::unordered_map<tag_t, tag_t> trimmed_sheets;
    // Collected before the walk, since a curve or B-surface may come up in it before its trimmed
    // sheet is known.
    const std::unordered_set<tag_t> held = trimmed_sheet_curves(&trimmed_sheets);
    noshow_left_out left_out;
    for (int walked = 0; walked < WALK_LIMIT && !end && !error; walked++) {
        tag_t tag = NULL_TAG;
        int type = 0, subtype = 0, layer = 0, show = 0;
        next_entity_ug(previous, &tag, &type, &subtype, &layer, &show, &end, &error);
        // At the end or after an error there is no object to judge, so the filter is not asked.
        int required = (end || error) ? 0 : filter_ug_entity(tag, &type, &layer, &show);
        if (!required && !end && !error)
            left_out.note(tag, type, layer, show);
        if (!end && !error && type == 70 && subtype == 0) {
            progress_debug("INFO : Checking body tag %d '%s', layer %d\n", (int)tag, name_of(tag).c_str(), layer);
            // The table comes after the filter and can overrule it in both directions, so a body
            // the filter dropped may be required again here.
            required = body_required_by_table(tag, m, required != 0) ? 1 : 0;
            if (code_debug) {
                UF_OBJ_disp_props_t props{};
                UF_OBJ_ask_display_properties(tag, &props);
                progress_debug("Object %d is a solid body (blank_status = %d, show = %d, req = %d)\n", (int)tag,
                               props.blank_status, show, required);
            }
            if (required) {
                nsol++;
                if (code_debug) {
                    int occ = UF_ASSEM_is_occurrence(tag);
                    progress_debug("Occurrence status of solid %d = %d\n", (int)tag, occ);
                    if (occ)
                        progress_debug("body_proto for body %d = %d\n", (int)tag,
                                       (int)UF_ASSEM_ask_prototype_of_occ(tag));
                }
            }
        } else if (!end && !error) {
            note_pmi_occurrence(tag, type);
        }
        // Asked only for objects still required. It may set the error flag, which the tests below
        // check again before they use the object.
        if (required && !end && !error && !view_test(tag, type, subtype, &error))
            required = 0;
        auto trimmed = type == UF_bsurface_type ? trimmed_sheets.find(tag) : trimmed_sheets.end();
        if (required && !end && !error && trimmed != trimmed_sheets.end()) {
            // A sheet with a body is dropped quietly because the body read brings its surface. One
            // without a body is lost to the result, so it also marks the read as failed.
            if (trimmed->second != NULL_TAG) {
                progress_debug("INFO : b-surface tag %d is the surface of trimmed sheet body %d - read with it\n",
                               (int)tag, (int)trimmed->second);
            } else {
                // Read as a plain surface it would come back whole.
                progress_error(
                    "ERROR : Trimmed b-surface %d has no sheet body (its loops bound no face on it) - "
                    "not read, as it would lose its trim\n",
                    (int)tag);
                translator_options.read_status = 1;
            }
            required = 0;
        }
        if (required && !end && !error && held.count(tag) != 0) {
            progress_debug("INFO : curve tag %d bounds a trimmed sheet - not read on its own\n", (int)tag);
            required = 0;
        }
        // Grows before storing, with about ten places in hand: at n = 19,991 the first 20,000
        // places become 25,000.
        if (capacity - 10 < n) {
            tag_t *grown = (tag_t *)realloc(tags, ((size_t)capacity + LIST_STEP) * sizeof(tag_t));
            if (!grown) {
                progress_error("Error in data reallocation for entity list\n");
                free(tags);
                return -1;
            }
            tags = grown;
            capacity += LIST_STEP;
        }
        if (required && !end && !error) {
            tags[n++] = tag;
            // Only the estimate depends on the type; each required object takes one place in the
            // list. Bodies are also summed in counted_body_entries, so that their share of the
            // total can be told apart.
            if ((type >= 16 && type <= 20) || type == 43 || type == 46 || type == 200)
                count += estimate_boundary_entries_ug(tag);
            else if (type == 70 || type == 201) {
                const int weight = estimate_body_entries_ug(tag);
                count += weight;
                counted_body_entries += weight;
            } else
                count += 1;
        }
        // Moves on for dropped objects too, as the walk would otherwise return the same object
        // again.
        if (!end && !error)
            previous = tag;
    }
    left_out.report();
    // Neither flag set means that the pass limit ended the loop. That gives -1 and an NX error
    // gives -2, in place of the weighted count.
    if (!end && !error) {
        progress_error("Error - maximum number of entities exceeded \n");
        count = -1;
    } else if (error) {
        progress_error("Error on entity count error code - %d \n", error);
        count = -2;
    }
    *list = tags;
    *listed = n;
    *solids = nsol;
    return count;
}
