// Detail and ditto names, and the default view of a detail.
#include "catia4_write/entities/detail_names.h"

#include "catia4_write/elements/geometry_services.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_detail.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/placed_extents.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

namespace {
// Removes every character c met in one pass from the start until the
// excess is used up; the character that moves into a freed place is not
// looked at in this pass.
void remove_pass(std::string &s, char c, int *excess)
{
    // In "A  B" with an excess of 2, the first blank is erased, the second moves into its place
    // and is stepped over, leaving "A B" and an excess of 1.
    for (size_t i = 0; i < s.size() && *excess > 0; ++i) {
        if (s[i] == c) {
            s.erase(i, 1);
            *excess -= 1;
        }
    }
}

// blank_from: the 1-based position from which trailing blanks go.
void fit_name(char *name, int limit, int blank_from)
{
    // The name is rewritten in place and never grows, so the caller's buffer is large enough.
    // Names within the limit are only put in upper case.
    std::string s(name);
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (int(s.size()) > limit) {
        int excess = int(s.size()) - limit;
        // With a limit of 8 and "ABCDEFG" plus two blanks, blank_from 8 removes both blanks and
        // leaves 7 characters, while 9 stops at 8.
        while (!s.empty() && s.back() == ' ' && int(s.size()) >= blank_from) {
            s.pop_back();
            excess -= 1;
        }
        if (excess > 0)
            remove_pass(s, ' ', &excess);
        if (excess > 0)
            remove_pass(s, '_', &excess);
        // Cutting the tail comes last, after blanks and then underscores have been given up, to
        // keep as many of the other characters as possible.
        if (int(s.size()) > limit)
            s.resize(size_t(limit));
    }
    memcpy(name, s.c_str(), s.size() + 1);
}
}  // namespace

void fit_cat_detail_name(char *name)
{
    fit_name(name, CAT_DETAIL_NAME_MAX, CAT_DETAIL_NAME_MAX);
}

void fit_cat_ditto_name(char *name)
{
    fit_name(name, CAT_DITTO_NAME_MAX, CAT_DITTO_NAME_MAX + 1);
}

void calc_detail_view(const cat_write_state *ws, gco_data *entries, int count, int id, double view[4])
{
    // The box starts inside out, so that the first extents merged in replace these limits; still
    // being inverted later means that no member added any.
    double box[6] = {100000, 100000, 100000, -100000, -100000, -100000};
    const gco_data *e = id >= 0 && id < count ? &entries[id] : nullptr;
    if (e && e->header && e->header->entity_type == DETAIL && e->entity) {
        const detail *d = static_cast<const detail *>(e->entity);
        for (int i = 0; i < d->num_ents && d->ents; ++i) {
            const int m = d->ents[i];
            // A member id outside the model names no entity: it adds nothing.
            if (m < 0 || m >= count)
                continue;
            const gco_data &member = entries[m];
            if (!member.header || !member.entity)
                continue;
            // A nonzero result means the member is dealt with; the kinds below need the whole
            // entry array to resolve.
            if (calc_simple_entity_extents(&member, box))
                continue;
            switch (member.header->entity_type) {
            case BREPSOL:
            case OPENSOL:
                calc_brep_extents_in(entries, count, m, box);
                break;
            case DITTO:
                calc_ditto_extents_skip(entries, count, m, 0, box);
                break;
            default:
                break;
            }
        }
    }
    if (box[0] > box[3])
        for (int k = 0; k < 3; ++k) {
            box[k] = -10;
            box[k + 3] = 10;
        }
    const double units = effective_units_factor(ws->units);
    bool near = true;
    for (double v : box)
        near = near && std::fabs(v) <= 1000.0 / units;
    // A box with all its limits within 1000 / units of zero is stretched to take in the origin: 5
    // to 20 becomes 0 to 20.
    if (near)
        for (int k = 0; k < 3; ++k) {
            if (box[k] > 0)
                box[k] = 0;
            if (box[k + 3] < 0)
                box[k + 3] = 0;
        }
    double w = 0.866 * ((box[3] - box[0]) + (box[4] - box[1]));
    if (w < 10)
        w = 10;
    const double h = 0.5 * ((box[3] + box[4]) - (box[0] + box[1])) + (box[5] - box[2]);
    // The larger of the two estimates sets the scale, and the floor of 10 on w keeps the divisor
    // away from zero. For the default box of -10 to 10 and a factor of 1, w is 34.64 and h is 40,
    // so the scale is 6.25.
    view[0] = 250.0 / ((w > h ? w : h) * units);
    for (int k = 0; k < 3; ++k)
        view[k + 1] = (box[k] + box[k + 3]) / 2;
}

// Goes through the dittos in entry order, so the first to use a name keeps it and later ones get a
// suffix: three named PLATE become PLATE, PLATE-1 and PLATE-2 if the limit leaves room.
void make_ditto_names_unique(gco_data *entries, int count)
{
    std::unordered_set<std::string> used;
    for (int i = 0; i < count; ++i) {
        gco_data &e = entries[i];
        if (e.he_id < 0 || !e.header || e.header->entity_type != DITTO)
            continue;
        char *tag = get_tag_attribute(entries, i);
        if (!tag)
            continue;
        std::string whole(tag);
        free(tag);
        std::string fitted = whole;
        // The added terminator lets fit_cat_ditto_name work on the string as a C buffer; reading
        // back through c_str() then drops whatever lies behind the shortened name.
        fitted.push_back('\0');
        fit_cat_ditto_name(&fitted[0]);
        std::string unique = fitted.c_str();
        for (int k = 1; used.count(unique); ++k) {
            const std::string suffix = "-" + std::to_string(k);
            // Each try starts again from the fitted name, so suffixes do not pile up, and the stem
            // gives way so that the result stays within the limit.
            std::string stem = fitted.c_str();
            if (stem.size() + suffix.size() > size_t(CAT_DITTO_NAME_MAX))
                stem.resize(size_t(CAT_DITTO_NAME_MAX) - suffix.size());
            unique = stem + suffix;
        }
        used.insert(unique);
        // The comparison is with the tag as stored, so a name changed only by the upper-casing is
        // written back too.
        if (unique != whole)
            set_tag_attribute(entries, i, unique.c_str());
    }
}
