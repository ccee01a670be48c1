// Expressions, the feature order, object lists and edges. Expressions are
// kept as their texts; the stand-in checks names and references but does
// not evaluate formulas.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace nx {

// A scan over the expressions of the part, comparing exactly and with case; callers trim the name
// first.
Object *find_expression(Part *part, const std::string &name)
{
    for (const auto &e : part->expressions)
        if (e.second.name == name)
            return object_at(part, e.first);
    return nullptr;
}

// Names come out in the order of the text, repeats included: "2*w + sin(a) - w" gives w, a, w.
std::vector<std::string> formula_names(const std::string &formula)
{
    std::vector<std::string> out;
    size_t i = 0, n = formula.size();
    while (i < n) {
        unsigned char c = (unsigned char)formula[i];
        if (std::isdigit(c) || c == '.') {
            // A number, its exponent included ("1.5e-3").
            while (i < n && (std::isalnum((unsigned char)formula[i]) || formula[i] == '.')) {
                // An "e" with a sign after it is stepped over together with the sign, so the
                // digits that follow still belong to the same number.
                bool exponent = (formula[i] == 'e' || formula[i] == 'E') && i + 1 < n &&
                                (formula[i + 1] == '+' || formula[i + 1] == '-');
                i += exponent ? 2 : 1;
            }
            continue;
        }
        if (std::isalpha(c) || c == '_') {
            size_t start = i;
            while (i < n && (std::isalnum((unsigned char)formula[i]) || formula[i] == '_'))
                i++;
            // Only a copy of the position looks ahead for "(". The scan goes on right after the
            // word, so the names inside a function's parentheses are still found.
            size_t after = i;
            while (after < n && formula[after] == ' ')
                after++;
            if (after >= n || formula[after] != '(')
                out.push_back(formula.substr(start, i - start));
            continue;
        }
        i++;
    }
    return out;
}

void add_feature(Part *part, Object *feature)
{
    part->feature_order.push_back(feature->index);
    // The set grows only while it was as large as the list before this push. A feature listed
    // twice leaves it smaller, and from then on the sizes stay different; UF_MODL_ask_next_feature
    // reads equal sizes as "no feature twice".
    if (part->ordered_features.size() + 1 == part->feature_order.size())
        part->ordered_features.insert(feature->index);
    Feature &f = part->features[feature->index];
    f.type = feature->subtype == 1 ? "SKETCH" : "COMPOSITE_CURVE";
    f.number = part->next_feature_number++;
}

}  // namespace nx

using namespace nx;

namespace {

std::string trimmed(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Letters, digits and "_" with no digit in front, so that formula_names can tell a name from a
// number: "w_1" passes, "1w" does not.
bool valid_name(const std::string &name)
{
    if (name.empty() || !(std::isalpha((unsigned char)name[0]) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!(std::isalnum((unsigned char)c) || c == '_'))
            return false;
    return name.size() <= NAME_MAX;
}

// "name=formula" split and checked.
bool split(const char *text, std::string *name, std::string *formula)
{
    if (text == nullptr)
        return false;
    std::string s = text;
    size_t eq = s.find('=');
    if (eq == std::string::npos)
        return false;
    *name = trimmed(s.substr(0, eq));
    *formula = trimmed(s.substr(eq + 1));
    // The two strings are filled before this check, so after a false answer their contents must
    // not be used.
    return valid_name(*name) && !formula->empty();
}

// Every name of the formula is an expression of the part.
bool names_known(Part *p, const std::string &formula)
{
    // A formula of numbers alone has no names and passes.
    for (const std::string &n : formula_names(formula))
        if (find_expression(p, n) == nullptr)
            return false;
    return true;
}

// Whether `name` is reached from `formula` through the references.
bool reaches(Part *p, const std::string &formula, const std::string &name, std::set<std::string> &seen)
{
    for (const std::string &n : formula_names(formula)) {
        // Tested before the set of seen names, so a direct reference is found at once. Example:
        // setting a to "b+1" while b is "a*2" goes from b into its formula, meets a and answers
        // true.
        if (n == name)
            return true;
        // A name already followed is not followed again, which ends the recursion on circles and
        // saves repeated work where two formulas share a name.
        if (!seen.insert(n).second)
            continue;
        Object *o = find_expression(p, n);
        if (o != nullptr && reaches(p, p->expressions[o->index].formula, name, seen))
            return true;
    }
    return false;
}

// Another expression or a dimensional constraint uses the expression.
bool in_use(Part *p, Object *exp)
{
    const std::string &name = p->expressions[exp->index].name;
    for (const auto &e : p->expressions) {
        // The expression's own formula is no use by another.
        if (e.first == exp->index)
            continue;
        std::vector<std::string> names = formula_names(e.second.formula);
        if (std::find(names.begin(), names.end(), name) != names.end())
            return true;
    }
    // Constraints hold the expression's slot among their parents, while formulas hold its name,
    // hence the two kinds of search.
    for (const auto &l : p->object_lists) {
        Object *owner = object_at(p, l.first);
        if (owner->alive && owner->type == UF_sketch_constraint_type &&
            std::find(l.second.parents.begin(), l.second.parents.end(), exp->index) != l.second.parents.end())
            return true;
    }
    return used_by_feature(p, exp->index);
}

// The formula with every reference to `from` named `to`.
std::string renamed(const std::string &formula, const std::string &from, const std::string &to)
{
    // Copies the text and swaps whole words only: renaming w to h turns "w*w1" into "h*w1".
    std::string out;
    size_t i = 0, n = formula.size();
    while (i < n) {
        if (std::isalpha((unsigned char)formula[i]) || formula[i] == '_') {
            size_t start = i;
            while (i < n && (std::isalnum((unsigned char)formula[i]) || formula[i] == '_'))
                i++;
            std::string word = formula.substr(start, i - start);
            // A word directly after a digit is part of a number: the "e5" of "2e5" stays even when
            // an expression named e5 is renamed.
            bool number_exponent = start > 0 && std::isdigit((unsigned char)formula[start - 1]);
            out += (word == from && !number_exponent) ? to : word;
            continue;
        }
        out += formula[i++];
    }
    return out;
}

// Null covers both an unknown tag and an object of another type; callers that must tell them apart
// ask find_object again.
Object *feature_object(tag_t tag)
{
    Object *o = find_object(tag);
    return o != nullptr && o->type == UF_feature_type ? o : nullptr;
}

}  // namespace

// The first node is a header that carries no item; the items start at its next. A new list is thus
// a header alone, and the caller's pointer stays the same as items are added.
extern "C" int UF_MODL_create_list(uf_list_p_t *list)
{
    if (list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *list = static_cast<uf_list_p_t>(std::calloc(1, sizeof(uf_list_t)));
    return *list == nullptr ? NX_ERR_NO_MEMORY : 0;
}

extern "C" int UF_MODL_put_list_item(uf_list_p_t list, tag_t item)
{
    if (list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    uf_list_p_t last = list;
    // Walks to the end on each call to keep the items in the order they were put, so filling a
    // long list costs time by the square of its length.
    while (last->next != nullptr)
        last = last->next;
    // The zeroed node has a null next and so ends the list. Without memory the list is left as it
    // was.
    last->next = static_cast<uf_list_p_t>(std::calloc(1, sizeof(uf_list_t)));
    if (last->next == nullptr)
        return NX_ERR_NO_MEMORY;
    last->next->eid = item;
    return 0;
}

extern "C" int UF_MODL_ask_list_count(uf_list_p_t list, int *count)
{
    if (list == nullptr || count == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *count = 0;
    // Starts after the header, so a new list counts 0.
    for (uf_list_p_t n = list->next; n != nullptr; n = n->next)
        ++*count;
    return 0;
}

extern "C" int UF_MODL_ask_list_item(uf_list_p_t list, int index, tag_t *item)
{
    if (list == nullptr || item == nullptr || index < 0)
        return NX_ERR_BAD_ARGUMENT;
    *item = NULL_TAG;
    uf_list_p_t n = list->next;
    // Index 0 is the first node after the header. With two items, index 2 walks off the end and is
    // a bad argument, the item staying NULL_TAG.
    for (int i = 0; n != nullptr && i < index; i++)
        n = n->next;
    if (n == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *item = n->eid;
    return 0;
}

extern "C" int UF_MODL_delete_list(uf_list_p_t *list)
{
    if (list == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // The header is freed with the items. The next pointer is read before its node is freed, and
    // the caller's pointer is cleared, so deleting again does nothing.
    for (uf_list_p_t n = *list; n != nullptr;) {
        uf_list_p_t next = n->next;
        std::free(n);
        n = next;
    }
    *list = nullptr;
    return 0;
}

extern "C" int UF_MODL_create_exp_tag(const char *expression, tag_t *exp_tag)
{
    NX_ENTER_PART("UF_MODL_create_exp_tag", p);
    if (exp_tag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *exp_tag = NULL_TAG;
    std::string name, formula;
    // A null text fails this test and goes on to split, which refuses it.
    if (expression != nullptr && std::strchr(expression, '=') == nullptr) {
        // A bare formula: NX names the expression itself, as a feature's
        // parameters are named.
        formula = trimmed(expression);
        if (formula.empty() || !names_known(p, formula))
            return NX_ERR_BAD_ARGUMENT;
        // Uses the same counter as make_parameter, so the names of feature parameters and of bare
        // formulas come from one series.
        do
            name = "p" + std::to_string(p->next_exp_number++);
        while (find_expression(p, name) != nullptr);
    } else if (!split(expression, &name, &formula))
        return NX_ERR_BAD_ARGUMENT;
    if (find_expression(p, name) != nullptr)
        return NX_ERR_EXISTS;
    // What the formula names must exist already: "b=a*2" before a is made gives NX_ERR_NOT_FOUND.
    if (!names_known(p, formula))
        return NX_ERR_NOT_FOUND;
    std::vector<std::string> refs = formula_names(formula);
    if (std::find(refs.begin(), refs.end(), name) != refs.end())
        return NX_ERR_BAD_STATE;
    Shape shape;
    shape.type = UF_expression_type;
    int status = create_checked(p, shape, exp_tag);
    if (status != 0)
        return status;
    // The text is stored after the object exists, because the object's slot is its key.
    p->expressions[find_object(*exp_tag)->index] = {name, formula};
    return 0;
}

extern "C" int UF_MODL_ask_exp_tag_string(tag_t exp_tag, char **expression)
{
    NX_ENTER_INIT("UF_MODL_ask_exp_tag_string");
    if (expression == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *expression = nullptr;
    Object *o;
    int status = typed_object(exp_tag, UF_expression_type, &o);
    if (status != 0)
        return status;
    // The text is put together from the stored parts, so blanks around the name and the formula
    // are gone: " w = 5 " comes back as "w=5". A bare formula comes back with its made-up name.
    const Expression &e = o->part->expressions[o->index];
    *expression = dup_text(e.name + "=" + e.formula);
    return *expression == nullptr ? NX_ERR_NO_MEMORY : 0;
}

extern "C" int UF_MODL_dissect_exp_string(const char *expression, char **lhs, char **rhs, tag_t *exp_tag)
{
    NX_ENTER_INIT("UF_MODL_dissect_exp_string");
    if (lhs == nullptr || rhs == nullptr || exp_tag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *lhs = *rhs = nullptr;
    *exp_tag = NULL_TAG;
    std::string name, formula;
    if (!split(expression, &name, &formula))
        return NX_ERR_BAD_ARGUMENT;
    *lhs = dup_text(name);
    *rhs = dup_text(formula);
    if (*lhs == nullptr || *rhs == nullptr)
        return NX_ERR_NO_MEMORY;
    // The tag is an extra: with no work part, or no expression of that name, it stays NULL_TAG and
    // the call still succeeds.
    Part *p = work_part();
    Object *o = p != nullptr ? find_expression(p, name) : nullptr;
    if (o != nullptr)
        *exp_tag = o->tag;
    return 0;
}

extern "C" int UF_MODL_delete_exp(const char *name)
{
    NX_ENTER_PART("UF_MODL_delete_exp", p);
    if (name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o = find_expression(p, trimmed(name));
    if (o == nullptr)
        return NX_ERR_NOT_FOUND;
    // Refuses while something refers to it: with "h=w*2" in the part, w cannot be deleted until h
    // is deleted or edited.
    if (in_use(p, o))
        return NX_ERR_BAD_STATE;
    delete_object(o);
    return 0;
}

extern "C" int UF_MODL_rename_exp(const char *old_name, const char *new_name)
{
    NX_ENTER_PART("UF_MODL_rename_exp", p);
    if (old_name == nullptr || new_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::string from = trimmed(old_name), to = trimmed(new_name);
    if (!valid_name(to))
        return NX_ERR_BAD_ARGUMENT;
    Object *o = find_expression(p, from);
    if (o == nullptr)
        return NX_ERR_NOT_FOUND;
    // Must come before the check for a taken name, which would otherwise find the expression
    // itself. Nothing changes, so the part is not marked.
    if (from == to)
        return 0;
    if (find_expression(p, to) != nullptr)
        return NX_ERR_EXISTS;
    // Formulas refer by name, so their texts have to change together with the record's name.
    // Features and constraints refer by slot and need nothing.
    for (auto &e : p->expressions)
        e.second.formula = renamed(e.second.formula, from, to);
    p->expressions[o->index].name = to;
    part_changed(p);
    return 0;
}

extern "C" int UF_MODL_edit_exp(const char *expression)
{
    NX_ENTER_PART("UF_MODL_edit_exp", p);
    std::string name, formula;
    if (!split(expression, &name, &formula))
        return NX_ERR_BAD_ARGUMENT;
    Object *o = find_expression(p, name);
    if (o == nullptr)
        return NX_ERR_NOT_FOUND;
    if (!names_known(p, formula))
        return NX_ERR_NOT_FOUND;
    std::set<std::string> seen;
    // Covers the direct case as well: "w=w+1" is refused, since w is met in the new formula
    // itself. The old formula is still in place on this and the earlier failures.
    if (reaches(p, formula, name, seen))
        return NX_ERR_BAD_STATE;
    // Only the text is replaced; the object keeps its tag and slot, so what refers to it by either
    // still does.
    p->expressions[o->index].formula = formula;
    part_changed(p);
    return 0;
}

extern "C" int UF_MODL_update(void)
{
    NX_ENTER_PART("UF_MODL_update", p);
    (void)p;
    return 0;
}

extern "C" int UF_MODL_ask_next_feature(tag_t feature, tag_t *next)
{
    NX_ENTER_PART("UF_MODL_ask_next_feature", p);
    if (next == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *next = NULL_TAG;
    const std::vector<uint32_t> &order = p->feature_order;
    // The order may hold slots of dead features, or slots beyond the part's count; the walk skips
    // both. The count is compared first, before object_at is called.
    auto live_at = [&](size_t i) -> Object * {
        Object *o = order[i] < p->count ? object_at(p, order[i]) : nullptr;
        return o != nullptr && o->alive ? o : nullptr;
    };
    size_t from = 0;
    if (feature != NULL_TAG) {
        Object *f = feature_object(feature);
        if (f == nullptr)
            return find_object(feature) == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
        // The feature's place: where the last answer was, else a search.
        // A walk usually starts at a recent feature, so the search runs
        // from the end when no feature is listed twice (the set of the
        // listed ones is as large as the list).
        size_t at = p->next_feature_hint;
        // A hint that still points at this feature is kept, which also carries a walk past a
        // feature listed twice: in A B A C, after the second A it goes on to C, not back to B. The
        // backward search turns its distance into an index: place 3 of 5 is at distance 1, and
        // 5-1-1 is 3. A feature not found gives 5-5-1, which wraps to a huge number and is caught
        // by the range check below.
        if ((at >= order.size() || order[at] != f->index) && p->ordered_features.size() == order.size())
            at = order.size() - (std::find(order.rbegin(), order.rend(), f->index) - order.rbegin()) - 1;
        else if (at >= order.size() || order[at] != f->index)
            at = std::find(order.begin(), order.end(), f->index) - order.begin();
        // A feature that is not in the order, or not alive, has no next one: status 0 with
        // NULL_TAG, the same answer as at the end of the order.
        if (at >= order.size() || !live_at(at))
            return 0;
        from = at + 1;
    }
    for (size_t i = from; i < order.size(); i++)
        if (Object *o = live_at(i)) {
            *next = o->tag;
            // The place of the answer is kept because a walk passes this feature in on its next
            // call. A stale hint does no harm, being compared with the order before use.
            p->next_feature_hint = i;
            return 0;
        }
    return 0;
}

extern "C" int UF_MODL_ask_feat_relatives(tag_t feature, int *num_parents, tag_t **parents, int *num_children,
                                          tag_t **children)
{
    NX_ENTER_INIT("UF_MODL_ask_feat_relatives");
    if (num_parents == nullptr || parents == nullptr || num_children == nullptr || children == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *num_parents = *num_children = 0;
    *parents = *children = nullptr;
    Object *f = feature_object(feature);
    if (f == nullptr)
        return find_object(feature) == nullptr ? NX_ERR_BAD_TAG : NX_ERR_WRONG_TYPE;
    Part *p = f->part;
    // The objects each feature made (its members, and a sketch's geometry).
    auto made_by = [p](Object *feat) {
        // A solid feature names the features it was made from as parents.
        std::set<uint32_t> made = {feat->index};
        for (Object *m : live_members(p, list_of(feat)->members)) {
            made.insert(m->index);
            // Parents may name a sketch's curve and not the sketch. For a feature whose sketch
            // holds line L, an extrusion with parent L is found as its child because L is in this
            // set.
            if (m->type == UF_sketch_type)
                for (Object *g : live_members(p, list_of(m)->members))
                    made.insert(g->index);
        }
        return made;
    };
    std::set<uint32_t> mine = made_by(f);
    std::vector<Object *> before, after;
    // Relations are not stored between features but worked out here, both ways: the other is a
    // child when one of its parents is in this feature's set, and a parent when its own set holds
    // one of this feature's parents. The breaks keep a feature from being listed twice on one
    // side.
    for (Object *other : live_members(p, p->feature_order)) {
        if (other == f)
            continue;
        for (uint32_t parent : list_of(other)->parents)
            if (mine.count(parent)) {
                after.push_back(other);
                break;
            }
        std::set<uint32_t> theirs = made_by(other);
        for (uint32_t parent : list_of(f)->parents)
            if (theirs.count(parent)) {
                before.push_back(other);
                break;
            }
    }
    int status = tags_of(before, parents, num_parents);
    return status != 0 ? status : tags_of(after, children, num_children);
}

extern "C" int UF_MODL_reorder_feature(tag_t target, uf_list_p_t features, int method)
{
    NX_ENTER_INIT("UF_MODL_reorder_feature");
    Object *t = feature_object(target);
    if (t == nullptr || features == nullptr || (method != 1 && method != 2))
        return NX_ERR_BAD_ARGUMENT;
    Part *p = t->part;
    std::vector<uint32_t> moving;
    // The whole list is checked before the order is touched, so a bad item changes nothing. The
    // target may not be among the moved: it would be taken out and its place lost.
    for (uf_list_p_t n = features->next; n != nullptr; n = n->next) {
        Object *f = feature_object(n->eid);
        if (f == nullptr || f->part != p || f == t)
            return NX_ERR_BAD_ARGUMENT;
        moving.push_back(f->index);
    }
    std::vector<uint32_t> &order = p->feature_order;
    // The moved features are taken out first and the target looked up afterwards, since erasing
    // shifts places and invalidates iterators. Example: A B C D with target B, list D, A and
    // method 2 becomes B C, then B D A C; method 1 gives D A B C.
    for (uint32_t m : moving)
        order.erase(std::remove(order.begin(), order.end(), m), order.end());
    auto at = std::find(order.begin(), order.end(), t->index);
    if (method == 2 && at != order.end())
        ++at;
    // The moved features stand together in the order of the caller's list, not in their former
    // order.
    order.insert(at, moving.begin(), moving.end());
    part_changed(p);
    return 0;
}

extern "C" int UF_MODL_ask_edge_type(tag_t edge, int *edge_type)
{
    NX_ENTER_INIT("UF_MODL_ask_edge_type");
    if (edge_type == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *edge_type = 0;
    Object *o;
    int status = live_object(edge, &o);
    // A tag that live_object refuses gives its status; a live object gives NX_ERR_WRONG_TYPE, with
    // the type left at 0.
    return status != 0 ? status : NX_ERR_WRONG_TYPE;
}
