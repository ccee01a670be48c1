// Every detail gets a name, and the names of the details are made distinct:
// they become NX part, component and instance names.
#include "nx_write/features/detail_parts.h"

#include "frame/log/run_log.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "nx_write/core/nx_writer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// The TAG text of an entry; false when it has none.
bool tag_of(gco_block *store, int id, std::string *name)
{
    // The text belongs to the caller, so it is copied and then freed; without a TAG the output
    // string stays untouched.
    char *text = get_tag_attribute(store->gco_data, id);
    if (!text)
        return false;
    *name = text;
    free(text);
    return true;
}

bool is_detail(const gco_data &e)
{
    // The header is tested before its type is read, and an entry with a negative he_id is passed
    // over.
    return e.he_id >= 0 && e.header && e.header->entity_type == DETAIL;
}

// The names of every named detail, sorted, so that the names beginning
// with a text are found without a walk over all details.
struct detail_name_index {
    // A multiset, because several details may share a name until they are renamed and each needs
    // its own entry.
    std::multiset<std::string> names;
};

void index_detail_names(gco_block *store, detail_name_index *index)
{
    for (int i = 0; i < store->num_ents; i++)
        if (is_detail(store->gco_data[i])) {
            std::string name;
            if (tag_of(store, i, &name))
                index->names.insert(name);
        }
}

bool some_name_begins_with(const detail_name_index &index, const char *text)
{
    // Names starting with text sort together from its lower bound, so testing that single name is
    // enough: with "Bolt" and "Bolt::1" stored, "Bolt::" lands on "Bolt::1".
    auto it = index.names.lower_bound(text);
    return it != index.names.end() && it->compare(0, strlen(text), text) == 0;
}

// Lengthens candidate by ':' until no name begins with it; -1 when it
// reaches limit characters first.
int check_prefix(const detail_name_index &index, char *candidate, int limit)
{
    // The buffer must hold limit + 1 characters, as the last colon may go to index limit - 1 and
    // the NUL to limit. With "Inst::4" stored, "Inst::" grows to "Inst:::". After a -1 the
    // candidate keeps its lengthened text.
    while (some_name_begins_with(index, candidate)) {
        size_t n = strlen(candidate);
        if (static_cast<int>(n) >= limit)
            return -1;
        candidate[n] = ':';
        candidate[n + 1] = '\0';
    }
    return 0;
}

// Renames one detail and keeps the index in step with the store.
void rename_detail(gco_block *store, detail_name_index *index, int id, const std::string &name)
{
    // The old name has to be read before the store is changed, since it is the key of the index
    // entry to drop.
    std::string was;
    bool old = tag_of(store, id, &was);
    if (set_tag_attribute(store->gco_data, id, name.c_str()) != 0) {
        progress_error("Error in attempt to make instance name unique\n");
        return;
    }
    // Erasing through the iterator removes one occurrence; erasing by value would also drop the
    // details still sharing that name.
    auto it = index->names.find(was);
    if (old && it != index->names.end())
        index->names.erase(it);
    index->names.insert(name);
}

const char *const unnamed_prefixes[] = {"Inst::", "Insta:", "Instance:", "Node::", "Node-:"};
enum { UNNAMED_PREFIX_LIMIT = 40 };
}  // namespace

int check_detail_name_prefix(gco_block *store, int, char *candidate, int limit)
{
    detail_name_index index;
    index_detail_names(store, &index);
    return check_prefix(index, candidate, limit);
}

// Works in two passes: nameless details first get a free prefix plus their id, then each group of
// equal names is numbered from 1. The index follows every change, so later prefix tests see the
// names already given.
int make_detail_names_unique(gco_block *store)
{
    std::vector<int> named;
    std::vector<int> unnamed;
    detail_name_index index;
    try {
        named.reserve(store->num_ents > 0 ? store->num_ents : 0);
        for (int i = 0; i < store->num_ents; i++) {
            if (!is_detail(store->gco_data[i]))
                continue;
            std::string name;
            if (tag_of(store, i, &name)) {
                progress_info("Detail id %d name %s\n", i, name.c_str());
                named.push_back(i);
                index.names.insert(name);
            } else {
                unnamed.push_back(i);
            }
        }
    } catch (const std::bad_alloc &) {
        set_write_error_indicator();
        progress_error("Failure in memory allocation for unique detail name check\n");
        return -1;
    }
    if (named.empty() && unnamed.empty())
        return 0;

    if (!unnamed.empty()) {
        progress_info("Uniqueness check : not all details have names\n");
        // Room for 40 characters and the NUL.
        char prefix[UNNAMED_PREFIX_LIMIT + 2] = "";
        bool found = false;
        for (const char *p : unnamed_prefixes) {
            // Each try starts from a fresh text, because a failed check leaves the previous one
            // lengthened.
            snprintf(prefix, sizeof prefix, "%s", p);
            if (check_prefix(index, prefix, UNNAMED_PREFIX_LIMIT) == 0) {
                found = true;
                break;
            }
        }
        if (!found)
            return -1;
        for (int id : unnamed) {
            // No stored name begins with the prefix and ids differ, so prefix "Inst::" and id 12
            // give "Inst::12", which cannot match another name.
            std::string name = prefix + std::to_string(id);
            // A failure sets the error indicator but does not keep the other details from being
            // named.
            if (add_tag_attribute(store->gco_data, id, name.c_str()) != 0) {
                set_write_error_indicator();
                progress_error("Error : Failure to add tag name to detail %d\n", id);
                continue;
            }
            index.names.insert(name);
        }
    } else {
        progress_info("Uniqueness check : all details have names\n");
    }

    // The details of each name, in store order; a group of two or more is
    // renamed as a whole when its first detail is met.
    std::unordered_map<std::string, std::vector<int>> groups;
    for (int id : named) {
        std::string name;
        tag_of(store, id, &name);
        groups[name].push_back(id);
    }
    for (int d : named) {
        std::string s;
        // The name is read again because an earlier turn may have renamed this detail.
        tag_of(store, d, &s);
        auto group = groups.find(s);
        if (group == groups.end() || group->second.size() < 2 || group->second.front() != d)
            continue;
        const std::vector<int> &same = group->second;
        progress_info("Duplicate names for id %d and id %d : %s\n", d, same[1], s.c_str());
        std::vector<char> candidate;
        try {
            candidate.assign(s.size() + 20, '\0');
        } catch (const std::bad_alloc &) {
            set_write_error_indicator();
            progress_error("Failure in memory allocation to create unique detail name\n");
            return -1;
        }
        // The tail takes two characters, which leaves up to eight colons to add; the buffer of
        // size + 20 covers this and the NUL.
        int limit = static_cast<int>(s.size()) + 10;
        bool usable = false;
        for (const char *tail : {"::", "|:", ":|"}) {
            snprintf(candidate.data(), candidate.size(), "%s%s", s.c_str(), tail);
            progress_info("Try %s\n", candidate.data());
            if (check_prefix(index, candidate.data(), limit) == 0) {
                usable = true;
                break;
            }
            progress_info("%s not ok\n", candidate.data());
        }
        // The buffer still holds the last failed try, so the text is rebuilt from the name.
        if (!usable)
            snprintf(candidate.data(), candidate.size(), "%s::", s.c_str());
        progress_info("Using %s\n", candidate.data());
        // Details 4, 7 and 9, all named "Bolt", become "Bolt::1", "Bolt::2" and "Bolt::3" when
        // "Bolt::" is free.
        std::string base = candidate.data();
        rename_detail(store, &index, same[1], base + "2");
        for (size_t k = 2; k < same.size(); k++) {
            progress_info("Further match found %s : count %d\n", s.c_str(), static_cast<int>(k + 1));
            rename_detail(store, &index, same[k], base + std::to_string(k + 1));
        }
        rename_detail(store, &index, d, base + "1");
        // Must come last, since same refers to the vector inside this group.
        groups.erase(group);
    }
    return 0;
}
