// The readers of circular and linear instance sets: an instance primitive
// (28) describing the pattern, the set's master feature noted in the
// row's `tool_ref`.
#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "gco/records/rec_psol.h"
#include "nx_read/core/reader_state.h"
#include "nx_read/features/feature_helpers.h"
#include "nx_read/features/feature_parameters.h"
#include "nx_read/features/feature_readers.h"
#include "nx_read/features/reader_entries.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl_iset.h"

#include <string>

namespace {

// Reads a circular or linear pattern of instances into one stored record. Each reader asks NX for
// the parameter texts, evaluates them in the owning part, cuts the counts to whole numbers and
// lays everything out in the arrays that make_pattern passes to the record. The two kinds share
// one record layout and fill different slots of it. Once the table row has been updated by
// note_master, the reader returns the status of the pattern itself.
const int INSTANCE_KIND = 28;
const int LINEAR_PATTERN = 1;
const int CIRCULAR_PATTERN = 2;

// Takes over NX's buffer: the text is copied, then released, so the pointer passed in must not be
// used or freed again.
std::string take_text(char *text, const char *missing)
{
    std::string s = text != nullptr ? text : missing;
    UF_free(text);
    return s;
}

// The master of the set's first instance becomes the row's tool_ref (0
// for a set without instances); an enquiry that fails leaves it.
void note_master(feat_reader_args *a)
{
    // Without a valid row there is nowhere to keep the master, so NX is not asked at all.
    if (face_feature_mode || a->feats == nullptr || a->row < 0 || a->row >= a->count)
        return;
    tag_t master = NULL_TAG;
    if (get_iset_master_ug(a->tag, &master) == 0)
        a->feats[a->row].tool_ref = (int)master;
}

// The pattern's entry with the placement in its feature information.
int make_pattern(feat_reader_args *a, bool with_y, int kind, const int counts[3], const std::string count_texts[3],
                 const double values[4], const std::string value_texts[4])
{
    if (qxl_debug_set)
        progress_debug("<FEAT> -    creating pinst prim at gco id %d\n", *a->next_gco_id);
    feature_info *info = placed_feature_info(a, with_y);
    if (info == nullptr)
        return feature_reader_made_nothing(a);
    // Slot layout: counts[0] is the circular number, counts[1] and counts[2] the X and Y numbers;
    // values[0] and values[1] are radius and angle, values[2] and values[3] the X and Y offsets.
    // Each text must sit at the index of its value.
    pinst *p =
        create_pinst(PSOL_FULL, info, kind, counts[0], count_texts[0].c_str(), counts[1], count_texts[1].c_str(),
                     counts[2], count_texts[2].c_str(), values[0], value_texts[0].c_str(), values[1],
                     value_texts[1].c_str(), values[2], value_texts[2].c_str(), values[3], value_texts[3].c_str());
    free_feature_info(&info);
    if (p == nullptr)
        return feature_reader_made_nothing(a);
    // A failed add has already dealt with the record, so it is not freed here; its status is
    // replaced by the reader's own failure code.
    return add_primitive_entry(a, INSTANCE_KIND, p) == 0 ? 0 : feature_reader_made_nothing(a);
}

}  // namespace

int RD_circular_iset_feature_UG(feat_reader_args *a)
{
    // Null from the start, so the failure branch can hand all three to UF_free whatever the
    // enquiry managed to set.
    char *radius = nullptr, *number = nullptr, *angle = nullptr;
    if (UF_MODL_ask_circular_iset_parms(a->tag, 1, &radius, &number, &angle) != 0) {
        UF_free(radius);
        UF_free(number);
        UF_free(angle);
        progress_debug("<FEAT> - Error obtaining CIRC_ISET parameters for entity %d\n", (int)a->tag);
        // The master is noted even though no pattern is made, so the row's tool_ref does not
        // depend on the parameters being readable.
        note_master(a);
        return feature_reader_made_nothing(a);
    }
    const std::string r = take_text(radius, "0.0"), n = take_text(number, "0.0"), t = take_text(angle, "0.0");
    const tag_t part = feature_owner_part(a->tag);
    const double count = eval_feature_parameter_expression(n.c_str(), part);
    const double rv = eval_feature_parameter_expression(r.c_str(), part);
    const double av = eval_feature_parameter_expression(t.c_str(), part);
    const int instances = (int)count;  // truncated towards zero
    if (qxl_debug_set) {
        progress_debug("<FEAT> -   No of instances = %s Value %d\n", n.c_str(), instances);
        progress_debug("<FEAT> -   Circ iset radius = %s Value %f\n", r.c_str(), rv);
        progress_debug("<FEAT> -   Circ iset angle = %s Value %f\n", t.c_str(), av);
    }
    // A circular set uses the first count and the first two values; the linear slots are zero.
    const int counts[3] = {instances, 0, 0};
    const std::string count_texts[3] = {n, "0.0", "0.0"};
    const double values[4] = {rv, av, 0.0, 0.0};
    const std::string value_texts[4] = {r, t, "0.0", "0.0"};
    // The status is held back so that note_master runs whether or not the entry was made.
    int status = make_pattern(a, false, CIRCULAR_PATTERN, counts, count_texts, values, value_texts);
    note_master(a);
    return status;
}

int RD_linear_iset_feature_UG(feat_reader_args *a)
{
    // NX's order is X number, Y number, X offset, Y offset; the indices below rely on it.
    char *t[4] = {nullptr, nullptr, nullptr, nullptr};
    if (UF_MODL_ask_linear_iset_parms(a->tag, 1, &t[0], &t[1], &t[2], &t[3]) != 0) {
        for (char *s : t)
            UF_free(s);
        progress_debug("<FEAT> - Error obtaining LINEAR_ISET parameters for entity %d\n", (int)a->tag);
        note_master(a);
        return feature_reader_made_nothing(a);
    }
    std::string text[4];
    for (int i = 0; i < 4; i++)
        text[i] = take_text(t[i], "0.0");
    const tag_t part = feature_owner_part(a->tag);
    double v[4];
    for (int i = 0; i < 4; i++)
        v[i] = eval_feature_parameter_expression(text[i].c_str(), part);
    // The fraction is dropped, so 3.7 gives 3, while the record still receives the full expression
    // text.
    const int nx = (int)v[0], ny = (int)v[1];
    if (qxl_debug_set) {
        progress_debug("<FEAT> -   No of X instances = %s Value %d\n", text[0].c_str(), nx);
        progress_debug("<FEAT> -   No of Y instances = %s Value %d\n", text[1].c_str(), ny);
        progress_debug("<FEAT> -   X offset dist = %s Value %f\n", text[2].c_str(), v[2]);
        progress_debug("<FEAT> -   Y offset dist = %s Value %f\n", text[3].c_str(), v[3]);
    }
    // A linear set leaves the circular slots at zero. For 4 by 3 instances at offsets 25 and 40
    // the counts are {0, 4, 3} and the values {0, 0, 25, 40}.
    const int counts[3] = {0, nx, ny};
    const std::string count_texts[3] = {"", text[0], text[1]};
    const double values[4] = {0.0, 0.0, v[2], v[3]};
    const std::string value_texts[4] = {"", "", text[2], text[3]};
    // Passes true for the Y direction, since the second row of instances needs it; the circular
    // reader passes false.
    int status = make_pattern(a, true, LINEAR_PATTERN, counts, count_texts, values, value_texts);
    note_master(a);
    return status;
}
