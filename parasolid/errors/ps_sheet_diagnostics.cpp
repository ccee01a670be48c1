// Listings of SP-curve loops and of check faults of one-face sheets.
#include "parasolid/errors/ps_sheet_diagnostics.h"

#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"

#include <cstring>
#include <vector>

namespace {

// The tags of a tag list; the count through *count. The kernel's code.
int sheet_list_tags(int list, std::vector<int> *tags, const char *count_error, const char *read_error)
{
    // List positions count from 1, so start is 1 and the whole list is fetched with one call.
    int count = 0, ifail = 0, start = 1;
    COLIST(&list, &count, &ifail);
    if (ifail != 0) {
        progress_write_ents(count_error, ifail);
        return ifail;
    }
    // An empty list leaves tags empty and returns 0. The read is skipped then, because there is no
    // buffer to hand over. When the read fails, tags already has its full size, so callers must
    // test the returned code and not the vector.
    tags->assign(static_cast<size_t>(count > 0 ? count : 0), 0);
    if (count > 0)
        GTTGLI(&list, &start, &count, tags->data(), &ifail);
    if (ifail != 0)
        progress_write_ents(read_error, ifail);
    return ifail;
}

// The type codes of an entity written after `title`; 0 or the kernel's code.
int sheet_entity_types(int entity, const char *title, std::vector<int> *types)
{
    int codes[20] = {0}, room = 20, n = 0, ifail = 0;
    ENENTY(&entity, &room, codes, &n, &ifail);
    if (ifail != 0) {
        progress_write_ents("Error in edges ENENTY %d\n", ifail);
        return ifail;
    }
    // The codes go back to the caller as well as to the log, since dump_sp_curve_lists picks out
    // the trimmed curves by them.
    types->assign(codes, codes + n);
    progress_continue("%s", title);
    for (int t : *types)
        progress_continue("  %d", t);
    progress_continue(" \n");
    return 0;
}

// The reals of a real list; 0 or the kernel's code.
int sheet_list_reals(int list, int count, std::vector<double> *values)
{
    // A count of 0 or less gives an empty vector and success without a kernel call. The values are
    // handed on just as the kernel keeps them, so any scaling is left to the caller.
    values->assign(static_cast<size_t>(count > 0 ? count : 0), 0.0);
    int start = 1, ifail = 0;
    if (count > 0)
        GTRLLI(&list, &start, &count, values->data(), &ifail);
    return ifail;
}

// The SP-curve data of a trimmed curve's basis; -1 when it cannot be read.
int dump_trimmed_sp_curve(int curve)
{
    int basis = 0, ifail = 0;
    double ends[6] = {0}, parameters[2] = {0};
    // A trimmed curve is a basis curve plus two ends: ends holds the start point in its first
    // three values and the end point in the last three, and parameters holds the two matching
    // parameters.
    OUTRCU(&curve, &basis, ends, parameters, &ifail);
    if (ifail != 0) {
        progress_write_ents("Error in read of trimmed curve data\n");
        return -1;
    }
    std::vector<int> types;
    if (sheet_entity_types(basis, "Basis curve types", &types) != 0)
        return -1;
    int surface = 0, dimension = 0, order = 0, n = 0, poles = 0, knots = 0;
    // The call also serves as the test for an SP-curve: a basis of another kind makes it fail, and
    // the curve counts as unreadable after its types have been listed.
    OUSPCU(&basis, &surface, &dimension, &order, &n, &poles, &knots, &ifail);
    if (ifail != 0) {
        progress_write_ents("Error %d in read of sp curve data\n", ifail);
        return -1;
    }
    std::vector<double> pole_values, knot_values;
    int result = 0;
    // The kernel gives no periodic flag for an SP-curve: its knots say it.
    progress_continue("surface %d dim %d order %d nctrl %d per %d\n", surface, dimension, order, n, 0);
    // Poles lie one after another with dimension values each: with dimension 2, point 3 is at
    // indices 6 and 7. A failed read sets only the result, so that the trim data and the knots are
    // still listed.
    if (sheet_list_reals(poles, n * dimension, &pole_values) == 0) {
        for (int i = 0; i < n; i++) {
            progress_continue("point %d", i);
            for (int k = 0; k < dimension; k++)
                progress_continue(" %f", pole_values[i * dimension + k]);
            progress_continue("\n");
        }
    } else {
        result = -1;
    }
    progress_continue("trim points  %.8f %.8f %.8f  %.8f %.8f %.8f\n", ends[0], ends[1], ends[2], ends[3], ends[4],
                      ends[5]);
    progress_continue("trim parameters %f %f\n", parameters[0], parameters[1]);
    // A B-curve has order + n knots with repeats written out, so order 4 with 4 poles gives 8
    // lines.
    if (sheet_list_reals(knots, order + n, &knot_values) == 0) {
        for (int i = 0; i < order + n; i++)
            progress_continue("knot %d %f\n", i, knot_values[i]);
    } else {
        result = -1;
    }
    // The pole and knot lists were made by the enquiry for this caller and have to be deleted
    // here. The deletion code goes into a variable of its own so that it can't alter the result.
    int ignored = 0;
    DELENT(&poles, &ignored);
    DELENT(&knots, &ignored);
    return result;
}

}  // namespace

// Walks three levels: the outer list gives loops, a loop gives curves, and a trimmed curve goes to
// dump_trimmed_sp_curve. Only an unreadable outer list ends the walk. Lower failures set the
// result to -1 and the walk goes on with the next loop or curve, so one bad curve doesn't hide the
// others.
int dump_sp_curve_lists(int loop_lists)
{
    std::vector<int> loops;
    if (sheet_list_tags(loop_lists, &loops, "Error in COLIST %d\n", "Error in lists GTTGLI %d\n") != 0)
        return -1;
    progress_write_ents("%d domain lists\n", static_cast<int>(loops.size()));
    int result = 0;
    for (int loop : loops) {
        std::vector<int> curves;
        if (sheet_list_tags(loop, &curves, "Error in lists COLIST %d\n", "Error in edges GTTGLI %d\n") != 0) {
            result = -1;
            continue;
        }
        for (int curve : curves) {
            std::vector<int> types;
            if (sheet_entity_types(curve, "Curve types", &types) != 0) {
                result = -1;
                continue;
            }
            // An entity can have several type codes, so the whole set is searched for the trimmed
            // one and not just the first.
            bool trimmed = false;
            for (int t : types)
                trimmed = trimmed || t == KI_curve_trimmed;
            // A curve that isn't trimmed is noted and passed over. It does not count as a failure,
            // so the result stays as it was.
            if (!trimmed) {
                progress_info("TYCUTR not found\n");
                continue;
            }
            if (dump_trimmed_sp_curve(curve) != 0)
                result = -1;
        }
    }
    return result;
}

// Reads the three lists into arrays that share one index: fault k has its code in token[k], its
// entity in entity[k] and its position list in position[k]. The lists stay alive, and
// free_chcken_fault_lists deletes them afterwards.
int report_chcken_faults(int tokens, int entities, int positions, int n_faults)
{
    // strnlen gives the full array size only when the label has no terminator inside its array.
    // Emptying it makes it a valid string again for code that reads it as text.
    if (strnlen(source_id_label, sizeof source_id_label) >= sizeof source_id_label)
        source_id_label[0] = '\0';
    if (n_faults <= 0)
        return 0;
    // All three arrays start as zeros, so a list passed as 0 leaves its array meaning "no entity"
    // or "no position" for each fault.
    std::vector<int> token(static_cast<size_t>(n_faults), 0), entity(token), position(token);
    int start = 1, ifail = 0, count = n_faults;
    GTINLI(&tokens, &start, &count, token.data(), &ifail);
    if (entities != 0)
        GTTGLI(&entities, &start, &count, entity.data(), &ifail);
    if (positions != 0)
        GTTGLI(&positions, &start, &count, position.data(), &ifail);
    // Adds the position to the error line just written, so it must be called straight after it. It
    // writes nothing when the fault has no position or the list can't be read. Kernel metres
    // become model units: 0.025 with a scale factor of 1000 prints as 25.
    auto location = [&](int k) {
        std::vector<double> xyz;
        if (position[k] == 0 || sheet_list_reals(position[k], 3, &xyz) != 0)
            return;
        double s = translator_options.scale_factor;
        progress_continue(" in region of X %.9f Y %.9f Z %.9f\n", xyz[0] * s, xyz[1] * s, xyz[2] * s);
    };
    for (int k = 0; k < n_faults; k++) {
        switch (token[k]) {
        case 13801:
            progress_error("Body is inside out - tag %d\n", entity[k]);
            break;
        case 13804:
        case 13805:
            progress_error("Error - geometry self intersects\n");
            location(k);
            break;
        case 13822:
            progress_error("Vertex not on surface\n");
            break;
        case 13823:
            progress_error("Edge not on surface\n");
            break;
        case 13825:
            progress_error("Missing vertex at surface singularity\n");
            location(k);
            break;
        case 13826:
            progress_error("Loops inconsistent\n");
            break;
        // An unlisted code is still reported by its number. The error text has no line end here,
        // so both branches below must finish the line, with the tag or without it.
        default:
            progress_error("CHCKEN error %d", token[k]);
            if (entity[k] > 0)
                progress_continue(" tag %d\n", entity[k]);
            else
                progress_continue(" \n");
            break;
        }
    }
    return 0;
}

void free_chcken_fault_lists(int tokens, int entities, int positions, int n_faults)
{
    int ignored = 0;
    // The position lists can be reached only through the outer list, so they are read out and
    // deleted before it. Deleting the outer list first would lose their tags.
    if (positions != 0 && n_faults > 0) {
        std::vector<int> lists(static_cast<size_t>(n_faults), 0);
        int start = 1, count = n_faults;
        GTTGLI(&positions, &start, &count, lists.data(), &ignored);
        // A 0 marks a fault without a position and has nothing to delete.
        for (int l : lists)
            if (l > 0)
                DELENT(&l, &ignored);
    }
    // Codes are ignored, so a list that can't be deleted doesn't keep the next one from being
    // tried.
    for (int l : {tokens, entities, positions})
        if (l > 0)
            DELENT(&l, &ignored);
}
