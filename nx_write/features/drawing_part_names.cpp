// Drawing ids of master-model drawing parts and the drawing prefix map.
#include "nx_write/features/drawing_part_names.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "frame/util/util_files.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Changes ASCII letters alone, whatever the locale, so an umlaut byte passes through unaltered.
// The text arrives by value, so the caller's string stays as it was.
std::string lower_az(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string upper_az(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The width is a minimum: 7 gives "07", 12 gives "12" and 123 gives "123", so numbers above 99 are
// not cut.
std::string two_digits(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The part's drawings in NX order, at most count. 0 or the failing status.
int fill_table(tag_t part, std::vector<dwg_id> *table, int count)
{
    // Entries of an earlier call are dropped first. With a count of 0 or less the loop makes no NX
    // call and the result is 0 with an empty table.
    table->clear();
    // The null tag starts the NX cycle, and NX hands it back after the last object. Both roles are
    // played by d, so it must not be changed between the calls.
    tag_t d = NULL_TAG;
    const char *label = "UF_OBJ_cycle_objs_in_part - first dwg count";
    while ((int)table->size() < count) {
        int status = check_uf_status(label, UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &d));
        label = "UF_OBJ_cycle_objs_in_part";
        if (status != 0)
            return status;
        if (d == NULL_TAG)
            break;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if ((status = check_uf_status("UF_OBJ_ask_name of dwg", UF_OBJ_ask_name(d, name))) != 0)
            return status;
        // A new entry starts with number -1 and an empty id. assign_dwg_ids relies on both to tell
        // which drawings still need a number or an id.
        dwg_id entry;
        entry.drawing = d;
        entry.name = name;
        table->push_back(entry);
    }
    return 0;
}

}  // namespace

int read_dwg_prefix_map_file(const char *path, std::vector<dwg_prefix_entry> *map)
{
    map->clear();
    // A null path never reaches the open call, so this start value sends it to the strerror text
    // below. As errno was cleared just before, that text is then the one for ENOENT and not a
    // leftover of some earlier call.
    int refusal = UTIL_OPEN_CANNOT;
    errno = 0;
    FILE *f = path != nullptr ? util_open_settings_file(path, &refusal) : nullptr;
    if (f == nullptr) {
        // A FIFO or a device under the name is refused before it is read.
        const char *why =
            refusal != UTIL_OPEN_CANNOT ? util_open_refusal(refusal) : std::strerror(errno != 0 ? errno : ENOENT);
        screen_print("Error opening user specified dwg prefix mapping file (%s)\n", path ? path : "");
        progress_error("Error opening user specified dwg prefix mapping file (%s)\n", path ? path : "");
        screen_print(" %s - prefix 'dr' assumed\n", why);
        progress_error(" %s - prefix 'dr' assumed\n", why);
        return -1;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, f) != nullptr) {
        if (buffer[0] == '#' || buffer[0] == '\n' || buffer[0] == '\r' || buffer[0] == '\0')
            continue;
        // The whole line is lowered, so the prefix and its source names are both kept in lower
        // case.
        const std::string line = lower_az(buffer);
        char word[256];
        int count = 0;
        // A line needs a word and an integer after it. This also guarantees at least two words
        // below, so words[0] exists and the number of further words cannot be negative.
        if (std::sscanf(line.c_str(), "%255s%d", word, &count) != 2)
            continue;
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        dwg_prefix_entry entry;
        entry.prefix = words[0];
        // The smaller of COUNT and the words present decides. "DR 2 PLAN VIEW EXTRA" has 3 further
        // words and a COUNT of 2, so plan and view are kept and extra is dropped. A mismatch is
        // logged at debug level, and the entry stays in the map.
        const int further = (int)words.size() - 2;
        for (int k = 0; k < further && k < count; k++)
            entry.sources.push_back(words[2 + k]);
        if (further != count && nx_writer.debug)
            progress_debug("<INFO> - Dwg prefix mis-match, nprefs = %d, j = %d\n", count, further);
        map->push_back(entry);
    }
    std::fclose(f);
    if (nx_writer.debug) {
        progress_debug("<INFO> - Dwg Prefix mappings :-\n");
        for (const dwg_prefix_entry &e : *map) {
            progress_debug("<INFO> - Prefix '%s' maps %d original prefixes\n", e.prefix.c_str(), (int)e.sources.size());
            for (const std::string &s : e.sources)
                progress_debug("%s ", s.c_str());
            progress_debug("\n");
        }
    }
    return 0;
}

// A table of n entries can occupy at most n of the numbers 1 to n + 1, so one of them is free and
// the search ends inside the vector. Larger numbers cannot matter and are ignored: 1, 2 and 40
// give 3. An empty table gives 1.
int next_free_dwg_number(const std::vector<dwg_id> &table)
{
    // One pass over the numbers taken instead of a pass per candidate.
    std::vector<bool> taken(table.size() + 2, false);
    for (const dwg_id &e : table)
        if (e.number >= 1 && e.number < (int)taken.size())
            taken[(size_t)e.number] = true;
    int n = 1;
    while (taken[(size_t)n])
        n++;
    return n;
}

// Works in passes whose order matters: numbers read from the names, then the auxiliary drawings,
// then free numbers for the rest, and the ids last. Each pass takes up just the entries the
// earlier ones left at -1 or without an id.
int assign_dwg_ids(tag_t part, std::vector<dwg_id> *table, int count, const std::vector<dwg_prefix_entry> *map,
                   const char *prefix)
{
    const char *aux = std::getenv("QX_AUX_DWG_PREFIX");
    const std::string aux_upper = aux ? upper_az(aux) : "";
    int status = fill_table(part, table, count);
    if (status != 0 && map == nullptr)
        return status;
    bool non_digit = false;
    for (dwg_id &e : *table) {
        if (e.name.empty() || e.name[0] != 'D')
            continue;
        const char *rest = e.name.c_str() + 1;
        // atoi stops at the first character that is no digit, so "D12" gives 12 and "D3A" gives 3.
        // The scan after it notes such a name, which matters just for a table of one drawing.
        e.number = std::atoi(rest);
        for (const char *c = rest; *c; c++)
            if (!std::isdigit(static_cast<unsigned char>(*c))) {
                if (nx_writer.debug)
                    progress_debug("<INFO> - Non-digit in dwg name '%s'\n", e.name.c_str());
                non_digit = true;
                break;
            }
    }
    // A lone drawing with such a name is simply the first one: "D3A" alone gets 1, not 3.
    if (table->size() == 1 && non_digit)
        (*table)[0].number = 1;
    // The name is compared with the upper-case prefix, while the id takes the prefix as the
    // variable spells it. With "ax", the drawings AX_A, AX_B and PLAN give ax00 and ax01. AX_B now
    // holds number 1, so PLAN gets 2 in the next pass.
    if (aux != nullptr) {
        int next_aux = 0;
        for (dwg_id &e : *table)
            if (e.number < 0 && e.name.compare(0, aux_upper.size(), aux_upper) == 0) {
                e.number = next_aux++;
                e.id = std::string(aux) + two_digits(e.number);
            }
    }
    // Each number is stored before the next search, so no two drawings get the same free one. D1,
    // PLAN, D3 and VIEW end as 1, 2, 3 and 4.
    for (dwg_id &e : *table)
        if (e.number < 0)
            e.number = next_free_dwg_number(*table);
    for (size_t i = 0; i < table->size(); i++) {
        dwg_id &e = (*table)[i];
        // Auxiliary drawings already have their id and keep it, but they still go through the
        // check for duplicates below.
        if (e.id.empty()) {
            std::string p = prefix ? prefix : "dr";
            if (map != nullptr)
                map_dwg_prefix(e.name.c_str(), map, &p);
            e.id = p + two_digits(e.number);
        }
        // A drawing whose id an earlier one has would overwrite that
        // drawing's part.
        const std::string base = e.id;
        // Comparing with earlier entries is enough, since their ids are final by now. At most i
        // ids are in use, so the loop ends after i + 1 candidates at the latest. D1, D01 and D001
        // become dr01, dr01_2 and dr01_3, as the suffix is put on the base and not on the last
        // attempt.
        for (int suffix = 2;; suffix++) {
            bool used = false;
            for (size_t k = 0; k < i && !used; k++)
                used = (*table)[k].id == e.id;
            if (!used)
                break;
            e.id = base + "_" + std::to_string(suffix);
        }
        if (e.id != base)
            progress_warning("Warning - drawing '%s' would share the drawing id '%s', given '%s'\n", e.name.c_str(),
                             base.c_str(), e.id.c_str());
    }
    if (nx_writer.debug) {
        progress_debug("<INFO> - Drawing ids assigned :-\n");
        for (const dwg_id &e : *table)
            progress_debug("<INFO> - '%s' ==> '%s'\n", e.name.c_str(), e.id.c_str());
    }
    return 0;
}

// All drawings share one id here, so neither numbering nor the duplicate check of assign_dwg_ids
// applies. When the filling fails, the drawings read before the failure still get their id.
int assign_dwg_ids_1part(tag_t part, std::vector<dwg_id> *table, int count, const char *prefix)
{
    int status = fill_table(part, table, count);
    for (dwg_id &e : *table)
        e.id = prefix ? prefix : "dr";
    if (nx_writer.debug) {
        progress_debug("<INFO> - Drawing ids read :-\n");
        for (const dwg_id &e : *table)
            progress_debug("<INFO> - '%s'\n", e.name.c_str());
    }
    return status;
}
