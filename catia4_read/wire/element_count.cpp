// The entry count of a model before it is read: a walk of the workspace
// with the element scan that adds, per element, the entries its reader will
// make, descending into the details of dittos and draw dittos and the
// operands of CSG solids; and the workspace switches those walks use.
#include "catia4_read/wire/element_count.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/file/reader_services.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Makes a background plane current; the drafting reader provides it.
void cicbpl(const int *model, const int *plane, int *ier);

namespace {
// Status of the pipe count that count_ents_catia takes as nothing to add and not as an error, so
// that its walk goes on.
enum { PIPE_NOT_A_PIPE = 1001 };

// The details (and draw-ditto workspaces) being counted, outermost first:
// a ditto that places one of them again would count for ever.
std::vector<int> g_counting;

// One of the two mask entries at 1 is enough for elements of type 17 and 117 to be counted by
// their operands; otherwise they add nothing.
bool csg_counted(void)
{
    return ent_type_mask[8] == 1 || ent_type_mask[9] == 1;
}

// Walks the current workspace for the types, calling add for each element
// found until the end, an error or the round bound. Returns the error that
// ended the walk (0 at the end).
template <class Add>
int count_walk(int model, int *highest, int ntyp, const int *types, const char *debug_line, int *count, Add add)
{
    // The scan gets the same work array in each round, so it is cleared once. Being local, it lets
    // a nested walk run inside add without disturbing this one.
    int work[CAT_SCAN_TYPES_SIZE] = {0};
    int jadp = 0, jadf = 0, iend = 0, ier = 0;
    // jadp is the element found last, 0 at the start. With elements at 8 and 20 the rounds begin
    // at 0, 8 and 20, and the round that finds the end is the one that takes 20 into *highest.
    // Running into CAT_COUNT_ROUNDS ends the walk with status 0.
    for (int round = 0; round < CAT_COUNT_ROUNDS && !iend && ier == 0; ++round) {
        *highest = std::max(*highest, jadp);
        gisetl(&model, &ntyp, types, work, &jadp, &jadf, &iend, &ier);
        int ptype = 0, stype = 0, spare = 0;
        if (ier == 0 && !iend)
            cirtps(&model, &jadf, &ptype, &stype, &spare, &ier);
        // The caller's format must take six integers in this order.
        if (translator_options.debug_level == 5)
            progress_debug(debug_line, jadp, jadf, ier, *count, ptype, stype);
        // add may enter other workspaces but has to come back to this one, because the next round
        // goes on in whichever workspace is current.
        if (ier == 0 && !iend)
            ier = add(ptype, jadf, count);
        jadp = jadf;
    }
    return ier;
}

int fixed_count(int ptype)
{
    return ptype == 12 ? 4 : ptype == 6 ? 2 : 1;
}

// Adds a nested count, which is -1 when the nested detail failed.
void add_nested(int *count, int nested)
{
    if (nested > 0)
        *count += nested;
}

// 0 stands for the main workspace, here and in the return_wsp arguments.
void return_to(int wsp)
{
    int ier = 0;
    if (wsp == 0)
        enter_cat_main_wsp(0, &ier);
    else
        enter_cat_wsp(0, wsp, &ier);
}

// Enters a detail workspace unless it is being counted already; false
// (with an error line for a cycle) when it cannot be counted.
bool begin_detail(int wsp)
{
    // With 5 and 7 being counted, a ditto inside 7 that places 5 is refused, while two dittos of 7
    // side by side both count, since end_detail removes 7 between them. The size test puts a limit
    // on the recursion as well.
    if (std::find(g_counting.begin(), g_counting.end(), wsp) != g_counting.end() ||
        int(g_counting.size()) >= CAT_COUNT_DEPTH) {
        progress_error("Error: dittos of detail workspace %d place it inside itself\n", wsp);
        return false;
    }
    int ier = 0;
    enter_cat_wsp(0, wsp, &ier);
    if (ier != 0)
        return false;
    // Pushed after the workspace was entered, so a true result needs exactly one end_detail and a
    // false one needs none.
    g_counting.push_back(wsp);
    return true;
}

void end_detail(int return_wsp)
{
    g_counting.pop_back();
    return_to(return_wsp);
}

// On an error *count stays as it was and the status goes to the caller, which decides whether the
// walk ends.
int count_composite(int element, bool pipe, int *count)
{
    int n = 0, ier = 0;
    if (pipe)
        count_pipe_segments_catia(0, element, &n, &ier);
    else
        count_ccv_members_catia(0, element, &n, &ier);
    if (ier == 0)
        *count += n;
    return ier;
}

// Makes one background plane after another current until the draw ditto's transform can be read.
// On true that plane is left current, and cnt_ents_dditto depends on it.
bool draw_ditto_placed(int model, int dditto)
{
    const bool d4 = translator_options.debug_level == 4;
    int after = 0;
    for (int planes = 0; planes < cat_walk_bound() + 1; ++planes) {
        int plane = 0, end = 0, ier = 0;
        cisbpl(model, after, &plane, &end, &ier);
        if (d4)
            progress_debug("Debug: cisbpl nump %d numf %d iend %d ier1 %d\n", after, plane, end, ier);
        if (ier != 0 && d4)
            progress_debug("Error: finding next background plane %d\n", ier);
        if (ier != 0 || end)
            return false;
        cicbpl(&model, &plane, &ier);
        int ref = 0;
        double xform[6];
        get_cat_dditto_xform(model, dditto, &ref, xform, &ier);
        if (ier == 0)
            return true;
        after = plane;
    }
    return false;
}
}  // namespace

// Returns the entries the model will make and raises *highest over this walk and those of the
// dittos it enters. After an error the count reached so far is still returned, with read_status
// set to 1.
int count_ents_catia(int model, int *highest)
{
    int types[CAT_SCAN_TYPES_SIZE], work[CAT_SCAN_TYPES_SIZE];
    int ntyp = get_cat_scan_types(translator_options.draft_mode, types, work);
    if (translator_options.debug_level == 5)
        progress_debug("Debug: in count_ents_catia ntyp %d\n", ntyp);
    int count = 0;
    *highest = 0;
    std::vector<int> counted;  // detail workspaces counted once while dittos stay structure
    auto add = [&](int ptype, int jent, int *c) {
        int ier = 0;
        switch (ptype) {
        case 28:
            // With offditto at 1 a detail adds its entries at its first ditto alone: three dittos
            // of a detail that counts 7 add 7, not 21.
            if (translator_options.offditto == 1) {
                int wsp = 0;
                unsigned char matrix[CAT_DITTO_MATRIX_BYTES];
                get_cat_ditto_wsp(&model, &jent, &wsp, matrix, &ier);
                if (ier == 0 && std::find(counted.begin(), counted.end(), wsp) != counted.end())
                    break;
                if (ier == 0)
                    counted.push_back(wsp);
                // An unreadable ditto does not end the walk; count_ents_ditto meets the same
                // failure and returns -1, which adds nothing.
                ier = 0;
            }
            add_nested(c, count_ents_ditto(model, highest, jent, 0, 0));
            break;
        case 90:
            add_nested(c, cnt_ents_dditto(model, highest, jent, 0));
            break;
        case 17:
        case 117:
            if (csg_counted())
                add_nested(c, count_ents_csg(model, jent, 0));
            break;
        case 24:
            // The status is not used, so a failed member count adds nothing and the walk goes on.
            count_composite(jent, false, c);
            break;
        case 163:
            ier = count_composite(jent, true, c);
            if (ier == PIPE_NOT_A_PIPE)
                ier = 0;
            break;
        default:
            *c += fixed_count(ptype);
        }
        return ier;
    };
    int ier = count_walk(model, highest, ntyp, types,
                         "Debug: count_ents_catia jadp %d jadf %d ier %d count %d ptype %d stype %d\n", &count, add);
    if (ier != 0) {
        progress_error("Error: unexpected end of entity count - ier %d\n", ier);
        translator_options.read_status = 1;
    }
    return count;
}

// Counts 1 for the ditto itself plus the contents of its detail, or returns -1 when the detail
// cannot be found or entered. A detail with one type 12 and one type 6 element gives 1 + 4 + 2 =
// 7.
int count_ents_ditto(int model, int *highest, int ditto, int, int return_wsp)
{
    int wsp = 0, ier = 0;
    unsigned char matrix[CAT_DITTO_MATRIX_BYTES];
    get_cat_ditto_wsp(&model, &ditto, &wsp, matrix, &ier);
    if (ier != 0 || !begin_detail(wsp))
        return -1;
    if (translator_options.debug_level == 5)
        progress_debug("Debug: count_ents_ditto detail wsp %d\n", wsp);
    int types[CAT_SCAN_TYPES_SIZE], work[CAT_SCAN_TYPES_SIZE];
    int ntyp = get_cat_scan_types(0, types, work);
    int count = 1;
    auto add = [&](int ptype, int jent, int *c) {
        switch (ptype) {
        case 28:
            // wsp is the return workspace of the nested ditto, so its count ends back in this
            // detail and the walk can go on.
            add_nested(c, count_ents_ditto(model, highest, jent, 0, wsp));
            return 0;
        case 17:
        case 117:
            if (csg_counted())
                add_nested(c, count_ents_csg(model, jent, wsp));
            return 0;
        case 24:
        case 163:
            return count_composite(jent, ptype == 163, c);
        default:
            *c += fixed_count(ptype);
            return 0;
        }
    };
    ier = count_walk(model, highest, ntyp, types,
                     "Debug: count_ents_ditto jadp %d jadf %d ier %d count %d ptype %d stype %d\n", &count, add);
    if (ier != 0)
        progress_error("Error: unexpected end of entity count - ier %d\n", ier);
    // Reached after a failed walk too, so the current workspace and the list of open details stay
    // in step; what was counted before the error is kept.
    end_detail(return_wsp);
    return count;
}

int cnt_ents_dditto(int model, int *highest, int dditto, int return_wsp)
{
    if (translator_options.debug_level == 25)
        progress_debug("Debug: in cnt_ents_dditto\n");
    // Has to come before the transform is read for wsp below, because it selects the background
    // plane on which that call succeeds.
    if (!draw_ditto_placed(model, dditto))
        return -1;
    int wsp = 0, ier = 0;
    double xform[6];
    get_cat_dditto_xform(model, dditto, &wsp, xform, &ier);
    if (ier != 0 || !begin_detail(wsp))
        return -1;
    static const int k_types[] = {90,  80,  81,  82,  83,  84, 85, 86, 87,  88,  89,  92, 93,
                                  100, 101, 102, 104, 110, 91, 99, 98, 182, 186, 187, 188};
    const int ntyp = int(sizeof k_types / sizeof k_types[0]);
    int count = 1;
    auto add = [&](int ptype, int jent, int *c) {
        if (ptype == 90)
            add_nested(c, cnt_ents_dditto(model, highest, jent, wsp));
        else
            *c += 1;
        return 0;
    };
    ier = count_walk(model, highest, ntyp, k_types,
                     "Debug: cnt_ents_dditto jadp %d jadf %d ier %d count %d ptype %d stype %d\n", &count, add);
    if (ier != 0)
        progress_error("Error: unexpected end of entity count - ier %d\n", ier);
    end_detail(return_wsp);
    return count;
}

// Adds up the operands of a solid; the solid itself adds nothing. wsp is the workspace to return
// to when an operand leads into a detail.
int count_ents_csg(int model, int solid, int wsp)
{
    int n = 0, ier = 0;
    get_cat_csg_count(model, solid, &n, &ier);
    int count = 0;
    std::vector<int> list;
    if (n > 0 && ier == 0) {
        // The loop below uses the first 3n integers: with n = 2 the buffer has 16, and the entries
        // start at 0 and 3.
        list.assign(size_t(7) * size_t(n) + 2, 0);
        const int elements[2] = {solid, 0};
        get_cat_csg_list(model, elements, n, list.data(), &ier);
    }
    // Without a readable operand list the bodies of the whole solid are counted instead.
    if (n <= 0 || ier != 0) {
        count = count_cat_solid_bodies(model, solid, 0);
    } else {
        for (int i = 0; i < n; ++i) {
            const int *entry = &list[size_t(3 * i)];
            // An entry whose first value is 6 or more adds nothing; in the others the second and
            // third values name operands when positive.
            if (entry[0] >= 6)
                continue;
            for (int k = 1; k <= 2; ++k) {
                if (entry[k] <= 0)
                    continue;
                int c = 0, st = 0;
                count_csg_operand(model, solid, entry[k], wsp, &c, &st);
                if (st == 0)
                    count += c;
            }
        }
    }
    if (translator_options.debug_level == 5)
        progress_debug("Debug: count_ents_csg count %d\n", count);
    return count;
}

// An operand that cannot be read, or whose kind has no case below, counts as one entry and is not
// reported as an error.
void count_csg_operand(int model, int solid, int operand, int wsp, int *count, int *ier)
{
    *ier = 0;
    *count = 1;
    int kind = 0, colour = 0, st = 0;
    double desc[12], placement[12];
    get_cat_prim_desc(model, 0, operand, &kind, &colour, desc, placement, &st);
    if (st != 0)
        return;
    switch (kind) {
    case 0:
        *count = count_cat_solid_bodies(model, solid, operand);
        break;
    case 24:
    case 25:
    case 32:
    case 40: {
        int n = 0, f1 = 0, f2 = 0;
        double frame[9];
        // A readable profile gives 11 entries for each unit of n, so n = 4 makes 44.
        get_cat_profile_def(model, 0, operand, &n, frame, &f1, &f2, &st);
        *count = st == 0 ? 11 * n : 1;
        break;
    }
    case 52:
        *count = 16;
        break;
    case 100: {
        // The operand is counted as a ditto. Its highest element goes into a local and does not
        // reach the caller, and a refused detail (-1) still counts as 1.
        int unkept = 0;
        int c = count_ents_ditto(model, &unkept, operand, 0, wsp);
        *count = c > 1 ? c : 1;
        break;
    }
    default:
        break;
    }
}

// With operand 0 the element holds the bodies itself; otherwise the operand is first resolved to
// the element that does. A failure in either step counts as one body.
int count_cat_solid_bodies(int model, int element, int operand)
{
    int holder = element, ier = 0;
    if (operand != 0)
        get_cat_isol_ref(model, 0, operand, &holder, &ier);
    int n = 0;
    if (ier == 0)
        count_isol_bodies_catia(model, holder, &n, &ier);
    return ier == 0 ? n : 1;
}

void count_pipe_segments_catia(int context, int element, int *count, int *ier)
{
    count_cat_contour_members(context, element, count, ier);
}

// Identifier of INDEX entry n, counted from 1, as a terminated string. text needs room for
// CAT_IDENT_SIZE characters; on an error it is empty and *length is 0.
void get_cat_index_ident(int context, int n, int *length, char *text, int *ier)
{
    *length = 0;
    text[0] = '\0';
    // The upper limit keeps (n - 1) * 8 within int; n = 3 gives byte offset 16.
    if (n < 1 || n > INT32_MAX / 8) {
        *ier = CAT_COUNT_NO_INDEX;
        return;
    }
    int element = cat_element_of_entry((n - 1) * 8);
    read_cat_ident(context, element, length, text, ier);
    if (*ier != 0 || *length <= 0)
        *length = 0;
    // Cut before the conversion and the terminator, so that both stay inside text.
    if (*length > CAT_IDENT_SIZE - 1)
        *length = CAT_IDENT_SIZE - 1;
    if (translator_options.mvs && *length > 0)
        util_ebcdic_ascii(text, *length, EBCDIC_TO_ASCII);
    text[*length] = '\0';
}

void enter_cat_wsp(int, int wsp, int *ier)
{
    *ier = 0;
    // A workspace that names no INDEX entry is not entered.
    int head = cat_wsp_word(wsp);
    if (head < 0 || get_cat_ent_type(head) == -9999) {
        *ier = CAT_REL_NO_POINTER;
        return;
    }
    // Reached once the workspace has passed the check, so a refused one leaves the current
    // workspace and plane unchanged. A workspace without a background plane keeps the plane that
    // was current.
    set_cat_cur_wsp(&wsp);
    int plane = 0;
    get_cat_wsp_bpln(wsp, &plane);
    if (plane != 0)
        set_cat_cur_bpln(&plane);
}

void enter_cat_main_wsp(int, int *ier)
{
    *ier = 0;
    int32_t master = 0;
    // The master workspace was checked when the model was opened; a value
    // that names no INDEX entry is not made current.
    if (cat_read_word(CAT_BLOCK_MODEL, 648, &master) != 0 || cat_wsp_word(master) < 0) {
        *ier = CAT_REL_NO_POINTER;
        return;
    }
    // Changes the workspace alone; the current background plane stays as it was.
    set_cat_cur_wsp(&master);
}

// Gives the number of the first type 83 entry on the chain from the workspace's head, or 0 when
// there is none or the chain cannot be read.
void get_cat_wsp_bpln(int wsp, int *plane)
{
    *plane = 0;
    int head = cat_wsp_word(wsp);
    if (head < 0 || get_cat_ent_type(head) != 0)
        return;
    int at = head;
    int bound = cat_walk_bound();
    // The bound ends a damaged chain that loops without coming to a type 0 entry.
    for (int steps = 0; steps < bound; ++steps) {
        at = get_cat_ent_ptr(at, 7);
        if (at < 0)
            return;
        int type = get_cat_ent_type(at);
        // A type 0 entry is a head again, so the chain has been followed to its end without a
        // plane.
        if (type == 0)
            return;
        if (type == 83) {
            int32_t number = 0;
            // at counts 4-byte words, hence the factor: word 10 has its number at byte 46.
            if (cat_read_half(CAT_BLOCK_INDEX, int64_t(at) * 4 + 6, &number) != 0 || number < 0)
                return;
            *plane = number;
            return;
        }
    }
}

// Takes the end of the data as the highest element, without a walk.
void get_cat_last_jent(int *highest)
{
    get_cat_data_end(highest);
}
