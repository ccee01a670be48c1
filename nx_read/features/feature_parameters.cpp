/*
 * Turns a parameter text into a number by trying the cheapest source first: the part's own
 * expressions, then a plain number, then an evaluation by NX. The expressions of a part are read
 * on its first use and stay in a file-wide cache until the reset function clears it, so
 * expressions changed in between are not seen. Evaluation by NX adds an expression to the work
 * part for a moment and removes it again.
 */
#include "nx_read/features/feature_parameters.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_part.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// One part's expressions: the tag of the first expression of each full
// text and of each right-hand side.
struct part_expressions {
    std::unordered_map<std::string, tag_t> by_text;
    std::unordered_map<std::string, tag_t> by_rhs;
};

std::unordered_map<tag_t, part_expressions> cache;

const part_expressions &expressions_of(tag_t part)
{
    auto found = cache.find(part);
    if (found != cache.end())
        return found->second;
    // The entry is made before NX is asked. If the request fails, the empty entry stays and the
    // part is not asked again until the cache is reset.
    part_expressions &e = cache[part];
    int n = 0;
    tag_t *exps = nullptr;
    if (check_uf_status("Getting expressions of part", UF_MODL_ask_exps_of_part(part, &n, &exps)) != 0)
        return e;
    e.by_text.reserve((size_t)n);
    e.by_rhs.reserve((size_t)n);
    for (int i = 0; i < n; i++) {
        char *s = nullptr;
        if (exps[i] == NULL_TAG || UF_MODL_ask_exp_tag_string(exps[i], &s) != 0 || s == nullptr)
            continue;
        if (qxl_debug_set)
            progress_debug("<FEAT> - exp[%d] string = '%s'\n", i, s);
        e.by_text.emplace(s, exps[i]);
        // The key is what follows the last "=": "p5=10" is filed under "10". A later expression
        // with the same right-hand side does not replace the first.
        const char *eq = std::strrchr(s, '=');
        if (eq != nullptr)
            e.by_rhs.emplace(eq + 1, exps[i]);
        UF_free(s);
    }
    UF_free(exps);
    return e;
}

// The whole text as a number: true with the value, false when anything
// but a number is in it.
bool whole_number(const char *text, double *value)
{
    char *end = nullptr;
    *value = std::strtod(text, &end);
    if (end == text)
        return false;
    // Trailing blanks are accepted and nothing else is: "10 " is a number, while "10*p3" stops at
    // the "*" and is not.
    while (*end == ' ')
        end++;
    return *end == '\0';
}

// NX's value of a formula: a temporary expression of the work part made,
// its value asked and the expression deleted. 0 or the NX status.
int nx_formula_value(const char *formula, double *value)
{
    // The counter runs on across calls, so each try uses a new name. A name already taken in the
    // part costs one of the 100 tries.
    static int serial = 0;
    tag_t exp = NULL_TAG;
    std::string name;
    int status = 0;
    for (int tries = 0; tries < 100; tries++) {
        name = "qx_parameter_value_" + std::to_string(++serial);
        status = UF_MODL_create_exp_tag((name + "=" + formula).c_str(), &exp);
        if (status != NX_ERR_EXISTS)
            break;
    }
    if (status != 0)
        return status;
    status = UF_MODL_ask_exp_tag_value(exp, value);
    // The temporary expression is deleted even when its value could not be asked.
    UF_MODL_delete_exp(name.c_str());
    return status;
}

}  // namespace

void reset_feature_parameter_cache(void)
{
    cache.clear();
}

double eval_feature_parameter_expression(const char *text, tag_t part)
{
    if (text == nullptr || text[0] == '\0') {
        if (qxl_debug_set)
            progress_debug("<FEAT> - NULL or zero length parameter expression evaluated to 0.0\n");
        return 0.0;
    }
    if (part == NULL_TAG)
        part = UF_PART_ask_display_part();
    const part_expressions &e = expressions_of(part);
    double value = 0.0;
    // A match whose value NX cannot give is not final: the search goes on with the right-hand
    // sides and then the formula.
    auto exact = e.by_text.find(text);
    if (exact != e.by_text.end() && UF_MODL_ask_exp_tag_value(exact->second, &value) == 0) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - Parameter expression %s matches part expression %d\n", text, (int)exact->second);
        return value;
    }
    auto rhs = e.by_rhs.find(text);
    if (rhs != e.by_rhs.end() && UF_MODL_ask_exp_tag_value(rhs->second, &value) == 0) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - Parameter expression matches rhs of part expression %d %s\n", (int)rhs->second,
                           text);
        return value;
    }
    const char *eq = std::strrchr(text, '=');
    const char *formula = eq != nullptr ? eq + 1 : text;
    if (!whole_number(formula, &value)) {
        // The temporary expression is made in the work part, so a formula of another part is not
        // evaluated there and counts as not found.
        int status = part == UF_ASSEM_ask_work_part() ? nx_formula_value(formula, &value) : NX_ERR_NOT_FOUND;
        if (status != 0) {
            progress_warning("<FEAT> - parameter expression '%s' cannot be evaluated (status %d) - taken as 0.0\n",
                             text, status);
            // The number test may have left a leading number behind, such as 10 from "10*p3", so
            // the value is cleared.
            value = 0.0;
        }
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> - Parameter expression %s evaluated to %f\n", text, value);
    return value;
}
