// Feature parameters as NX expression strings: a record's value and the
// expression text it came from become the text a feature call takes, so
// that a feature carries a named, editable expression where it can, refers
// to an expression an earlier feature made with the same value, and a
// plain number otherwise.
#include "nx_write/features/csg_writer.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "gco/transforms/expression_scaling.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl_feat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char *number_text(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.16g", value);
    return strdup(buffer);
}

// Gives NX's texts back.
void free_dissected(char *lhs, char *rhs)
{
    if (lhs)
        UF_free(lhs);
    if (rhs)
        UF_free(rhs);
}

}  // namespace

char *feature_exp_string_ug(const char *text, double value)
{
    const bool diags = translator_options.feat_diags != 0;
    if (diags) {
        if (text)
            progress_debug("<FEAT> : Desired expression string '%s' value %f \n", text, value);
        else
            progress_debug("<FEAT> : Desired expression string NULL value %f \n", value);
    }
    char *result = nullptr;
    if (!text || !text[0]) {
        result = number_text(value);
    } else if (!std::strchr(text, '=')) {
        // A formula alone names nothing: there is nothing to dissect.
        result = strdup(text);
    } else {
        char *lhs = nullptr, *rhs = nullptr;
        tag_t exp = NULL_TAG;
        int status =
            check_uf_status("Failure to dissect expression", UF_MODL_dissect_exp_string(text, &lhs, &rhs, &exp));
        if (status != 0 || !lhs || !lhs[0]) {
            result = strdup(text);
        } else {
            if (diags)
                progress_debug("<FEAT> : Dissected expression tag %d string '%s=%s'\n", static_cast<int>(exp), lhs,
                               rhs ? rhs : "");
            int deleted = 0;
            if (exp != NULL_TAG) {
                deleted = UF_MODL_delete_exp(lhs);
                if (diags)
                    check_uf_status("Failure to delete expression", deleted);
            }
            if (exp == NULL_TAG || deleted == 0) {
                result = strdup(text);
            } else {
                // The expression is in use by an earlier feature: refer to it
                // when it holds the value asked for.
                double held = 0.0;
                int asked = check_uf_status("Failure to ask expression value", UF_MODL_ask_exp_tag_value(exp, &held));
                if (asked == 0 && std::fabs(held - value) < 0.001)
                    result = strdup(lhs);
                else
                    result = number_text(value);
            }
        }
        free_dissected(lhs, rhs);
    }
    if (diags && result)
        progress_debug("<FEAT> : Computed expression string '%s'\n", result);
    return result;
}

char *create_scaled_exp_ug(const char *text, double value, double factor)
{
    char *scaled = scale_expression_string(text, value, factor);
    if (!scaled)
        return nullptr;
    tag_t exp = NULL_TAG;
    char *result = nullptr;
    if (check_uf_status("Failure to create expression", UF_MODL_create_exp_tag(scaled, &exp)) == 0)
        check_uf_status("Failure to ask expression tag string", UF_MODL_ask_exp_tag_string(exp, &result));
    if (translator_options.feat_diags && result)
        progress_debug("<FEAT> : Multiplied expression string '%s'\n", result);
    std::free(scaled);
    return result;
}

int delete_exp_string_ug(const char *text)
{
    if (!text || !text[0] || !std::strchr(text, '='))
        return 0;
    char *lhs = nullptr, *rhs = nullptr;
    tag_t exp = NULL_TAG;
    int status = check_uf_status("Failure to dissect expression", UF_MODL_dissect_exp_string(text, &lhs, &rhs, &exp));
    if (status == 0 && lhs && lhs[0] && exp != NULL_TAG) {
        status = check_uf_status("Failure to delete expression", UF_MODL_delete_exp(lhs));
        if (translator_options.feat_diags)
            progress_debug("<FEAT> : Deleted expression string '%s'\n", lhs);
    }
    free_dissected(lhs, rhs);
    return status;
}
