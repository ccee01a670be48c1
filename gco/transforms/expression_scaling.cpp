// Scaling of NX expression strings by a factor, for feature values whose
// geometry has been scaled (units, details scaled into sub-parts, mirrors).
#include "gco/transforms/expression_scaling.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/log/run_log.h"

namespace {

char *new_text(const std::string &s)
{
    char *out = static_cast<char *>(malloc(s.size() + 1));
    if (out)
        memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

// The factor in the form that reads back as the same double: 25.4 stays
// "25.4", 1 / 25.4 keeps all its digits.
std::string number_text(double v)
{
    char buffer[40];
    snprintf(buffer, sizeof buffer, "%.16g", v);
    return buffer;
}

// Removes the first occurrence of `token` that no '*' precedes and whose
// next character is not one of the digits or of `also_refused`. true when
// one was removed.
bool cancel_token(std::string *s, const char *token, const char *also_refused)
{
    size_t n = strlen(token);
    for (size_t at = s->find(token); at != std::string::npos; at = s->find(token, at + 1)) {
        if (at > 0 && (*s)[at - 1] == '*')
            continue;
        if (at + n < s->size()) {
            char next = (*s)[at + n];
            if (isdigit((unsigned char)next) || strchr(also_refused, next))
                continue;
        }
        s->erase(at, n);
        return true;
    }
    return false;
}

}  // namespace

char *scale_expression_string(const char *expression, double value, double factor)
{
    bool debug = getenv("QXL_DEBUG") != nullptr;
    if (debug) {
        if (expression)
            progress_info("<FEAT> : Expression to be multiplied '%s' value %f factor %f \n", expression, value, factor);
        else
            progress_info("<FEAT> : Expression to be multiplied NULL value %f factor %f \n", value, factor);
    }
    std::string result;
    if (!expression || !*expression) {
        result = number_text(value * factor);
    } else {
        std::string copy = expression;
        bool cancelled = false;
        if (factor > 1.9999 && factor < 2.0001)
            cancelled = cancel_token(&copy, "*0.5", "");
        else if (factor > -1.0001 && factor < -0.9999)
            cancelled = cancel_token(&copy, "*-1", ",.");
        size_t eq = copy.find('=');
        if (eq != std::string::npos)
            result = cancelled ? copy.substr(eq + 1) : copy.substr(0, eq) + "*" + number_text(factor);
        else
            result = cancelled ? copy : "(" + copy + ")*" + number_text(factor);
    }
    if (debug)
        progress_info("<FEAT> : Multiplied expression string '%s'\n", result.c_str());
    return new_text(result);
}
