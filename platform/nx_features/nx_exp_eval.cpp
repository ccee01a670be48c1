// Values of expressions: the evaluator of formulas (numbers, names of other
// expressions, + - * / and parentheses), the parameters that features make
// of their texts, and the enquiries of an expression's value and of a
// feature's expressions.
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace nx;

namespace {

// Names followed through other expressions before a formula is taken to
// refer round in a circle.
const int MAX_DEPTH = 64;

// A recursive descent parser over one formula text: sum calls product, product calls primary, and
// primary goes back to sum for parentheses or opens a second Parser for a name. The place in the
// text is kept in at, and ok turns false at the first failure and is not set back. The text is
// held by reference, so it must outlive the parser.
struct Parser {
    Part *part;
    const std::string &s;
    size_t at;
    int depth;
    bool ok;

    void blanks()
    {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t'))
            at++;
    }
    // The 0 returned is a placeholder that lets the callers unwind; the loops stop on ok, and the
    // result counts only while ok is true.
    double fail()
    {
        ok = false;
        return 0;
    }
    double number()
    {
        const char *begin = s.c_str() + at;
        char *end = nullptr;
        // strtod takes the longest number it can, exponent included, so the minus of "1.5e-3" is
        // not read as a subtraction. A lone "." converts nothing and fails.
        double v = std::strtod(begin, &end);
        if (end == begin)
            return fail();
        at += (size_t)(end - begin);
        return v;
    }
    double name()
    {
        size_t start = at;
        while (at < s.size() && (std::isalnum((unsigned char)s[at]) || s[at] == '_'))
            at++;
        std::string n = s.substr(start, at - start);
        blanks();
        if (at < s.size() && s[at] == '(')
            return fail();  // functions are not evaluated
        // A circle such as a=b, b=a has no end of its own; the depth limit is what stops it.
        Object *e = find_expression(part, n);
        if (e == nullptr || depth >= MAX_DEPTH)
            return fail();
        // The other formula gets its own parser and is valued as a unit, as if in parentheses:
        // with p1 = "1+2", "p1*2" gives 6, not 5.
        Parser inner{part, part->expressions[e->index].formula, 0, depth + 1, true};
        double v = inner.whole();
        return inner.ok ? v : fail();
    }
    double primary()
    {
        blanks();
        if (at >= s.size())
            return fail();
        char c = s[at];
        if (c == '(') {
            at++;
            double v = sum();
            blanks();
            if (at >= s.size() || s[at] != ')')
                return fail();
            at++;
            return v;
        }
        // The sign applies to the next primary, so it binds tighter than * and /, and signs may
        // follow one another: "2*-3" is -6 and "--2" is 2.
        if (c == '-' || c == '+') {
            at++;
            double v = primary();
            return c == '-' ? -v : v;
        }
        if (std::isdigit((unsigned char)c) || c == '.')
            return number();
        if (std::isalpha((unsigned char)c) || c == '_')
            return name();
        return fail();
    }
    double product()
    {
        double v = primary();
        while (ok) {
            blanks();
            if (at >= s.size() || (s[at] != '*' && s[at] != '/'))
                break;
            char op = s[at++];
            double w = primary();
            // Checked before dividing, so a zero divisor is an error of the formula and not an
            // infinity.
            if (op == '/' && w == 0)
                return fail();
            v = op == '*' ? v * w : v / w;
        }
        return v;
    }
    double sum()
    {
        // Products are taken whole before adding, and equal operators work from the left: "10-2*3"
        // is 4 and "10-2-3" is 5.
        double v = product();
        while (ok) {
            blanks();
            if (at >= s.size() || (s[at] != '+' && s[at] != '-'))
                break;
            char op = s[at++];
            double w = product();
            v = op == '+' ? v + w : v - w;
        }
        return v;
    }
    double whole()
    {
        double v = sum();
        blanks();
        // Text left over is an error: "2 3" stops at the 3. A value that overflowed, as "1e308*10"
        // does, is refused too.
        if (at != s.size() || !std::isfinite(v))
            return fail();
        return v;
    }
};

bool valid_name(const std::string &name)
{
    if (name.empty() || name.size() > NAME_MAX || !(std::isalpha((unsigned char)name[0]) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!(std::isalnum((unsigned char)c) || c == '_'))
            return false;
    return true;
}

// Takes off spaces and tabs at both ends; a text of blanks alone becomes empty, which callers test
// for.
std::string trimmed(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

namespace nx {

int eval_formula(Part *part, const std::string &formula, double *value)
{
    Parser p{part, formula, 0, 0, true};
    double v = p.whole();
    // The caller's value is written on success alone, so a default set beforehand survives a
    // failure.
    if (!p.ok)
        return NX_ERR_BAD_FORMULA;
    *value = v;
    return 0;
}

int make_parameter(Part *part, const char *text, uint32_t *slot, double *value)
{
    if (text == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::string t = text, name, formula;
    // The first "=" divides the text. In "a=b=2" the formula is "b=2", which the evaluator refuses
    // at the second "=".
    size_t eq = t.find('=');
    if (eq != std::string::npos) {
        name = trimmed(t.substr(0, eq));
        formula = trimmed(t.substr(eq + 1));
        if (name.empty())
            return NX_ERR_BAD_ARGUMENT;
        if (find_expression(part, name) != nullptr)
            return NX_ERR_EXISTS;
    } else {
        formula = trimmed(t);
    }
    if (formula.empty())
        return NX_ERR_BAD_ARGUMENT;
    int status = eval_formula(part, formula, value);
    if (status != 0)
        return status;
    if (name.empty()) {
        // The counter moves on past names already taken: at 3, with an expression p3 in the part,
        // the name becomes p4.
        do
            name = "p" + std::to_string(part->next_exp_number++);
        while (find_expression(part, name) != nullptr);
    }
    // Comes before create_checked, so a bad name leaves no object behind.
    if (!valid_name(name))
        return NX_ERR_BAD_ARGUMENT;
    Shape shape;
    shape.type = UF_expression_type;
    tag_t tag = NULL_TAG;
    status = create_checked(part, shape, &tag);
    if (status != 0)
        return status;
    *slot = find_object(tag)->index;
    // The record is keyed by the object's slot, the same key that Parser::name and the value
    // enquiry look up by.
    part->expressions[*slot] = {name, formula};
    return 0;
}

int make_parameters(Part *part, const std::vector<const char *> &texts, std::vector<uint32_t> *slots,
                    std::vector<double> *values)
{
    slots->clear();
    values->clear();
    // The texts are made in order, so a later one may name an earlier one: "w=5" then "w*2" gives
    // 5 and 10.
    for (const char *t : texts) {
        uint32_t slot = NO_OBJECT;
        double v = 0;
        int status = make_parameter(part, t, &slot, &v);
        if (status != 0) {
            drop_parameters(part, *slots);
            slots->clear();
            values->clear();
            return status;
        }
        slots->push_back(slot);
        values->push_back(v);
    }
    return 0;
}

void drop_parameters(Part *part, const std::vector<uint32_t> &slots)
{
    for (uint32_t s : slots) {
        Object *o = object_at(part, s);
        // The test for alive also lets a slot stand twice in the list without a second deletion.
        if (o->alive)
            delete_object(o);
    }
}

bool used_by_feature(const Part *part, uint32_t expression)
{
    // Parameters are held by slot, not by name, so a renamed expression still counts as used.
    // Records whose feature object is dead are passed over.
    for (const auto &f : part->features)
        for (uint32_t s : f.second.params)
            if (s == expression && object_at(part, f.first)->alive)
                return true;
    return false;
}

}  // namespace nx

extern "C" int UF_MODL_ask_exp_tag_value(tag_t exp, double *value)
{
    NX_ENTER_INIT("UF_MODL_ask_exp_tag_value");
    if (value == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *value = 0;
    Object *o;
    int status = typed_object(exp, UF_expression_type, &o);
    if (status != 0)
        return status;
    // The value is worked out from the text at the time of asking, so an edit of this expression,
    // or of one it names, shows at once. On a bad formula the value stays 0.
    return eval_formula(o->part, o->part->expressions[o->index].formula, value);
}

extern "C" int UF_MODL_ask_exps_of_feature(tag_t feature, int *number_of_exps, tag_t **exps)
{
    NX_ENTER_INIT("UF_MODL_ask_exps_of_feature");
    if (number_of_exps == nullptr || exps == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *number_of_exps = 0;
    *exps = nullptr;
    Object *o;
    Feature *f;
    int status = feature_record(feature, &o, &f);
    if (status != 0)
        return status;
    return tags_of(live_members(o->part, f->params), exps, number_of_exps);
}
