// The run's list of detail sub-parts: what the component writers look up
// for each ditto, the search for parts that already exist, and the
// "Part Processing Summary".
#include "nx_write/features/detail_parts.h"

#include "frame/log/run_log.h"
#include "frame/log/search_paths.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
// Keeps one heap record per detail part in a linked list, in creation order, which the summary
// prints. Two maps hold raw pointers to the same records, so that lookups by detail or by ditto
// avoid the list. The list owns the records: the maps must gain an entry with every record or
// ditto added and be emptied whenever the records are freed. The part search is separate and keeps
// its own cached directory list.
sub_part *g_head = nullptr;
sub_part *g_tail = nullptr;

search_path_list g_search = {0, 0, nullptr};
// Set at the first search even when reading the paths fails, so that a failure is not retried
// until reset_part_search_path.
bool g_search_read = false;

enum { SUB_PART_SLOTS = 10 };

// The records of each detail, and each ditto's places in the records
// (record, slot): every ditto of a large assembly finds its part without
// walking the whole list.
std::unordered_map<int, std::vector<sub_part *>> g_by_detail;
std::unordered_map<int, std::vector<std::pair<sub_part *, int>>> g_by_ditto;

// Null text becomes an empty string, so a null result can only mean that memory ran out.
char *copy_text(const char *text)
{
    return strdup(text ? text : "");
}

bool is_regular_file(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const char *state_name(const sub_part *r)
{
    // Records come zeroed from calloc, so a part counts as "New" until its part_state is set to 1.
    return r->part_state == 1 ? "Old" : "New";
}

// Also takes a half-built record: ditto_count is still 0 then, so the loop never touches a null
// instance_names, and free accepts null.
void free_record(sub_part *r)
{
    for (int i = 0; i < r->ditto_count; i++)
        free(r->instance_names[i]);
    free(r->instance_names);
    free(r->ditto_ids);
    free(r->part_path);
    free(r);
}
}  // namespace

sub_part *sub_part_list_head(void)
{
    return g_head;
}

sub_part *find_sub_part(int detail_id, double scale, int mirror)
{
    auto found = g_by_detail.find(detail_id);
    if (found == g_by_detail.end())
        return nullptr;
    // The scale is compared by absolute difference here, but by ratio in find_ditto_sub_part. For
    // a part scale of 1000, a request for 1000.0005 fails here (0.0005 > 1e-7) and matches there
    // (5e-7 < 1e-6).
    for (sub_part *r : found->second)
        if (r->mirror == mirror && std::fabs(r->part_scale - scale) <= 1e-7)
            return r;
    return nullptr;
}

// On a match *slot is the ditto's index in the record's ditto_ids and instance_names; without one
// it is left as it was.
const sub_part *find_ditto_sub_part(int ditto_id, double scale, int mirror, int *slot)
{
    auto found = g_by_ditto.find(ditto_id);
    if (found == g_by_ditto.end())
        return nullptr;
    for (const auto &place : found->second) {
        const sub_part *r = place.first;
        // The zero test comes first because the scale is divided by part_scale.
        if (r->part_scale != 0.0 && std::fabs(scale / r->part_scale - 1.0) < 1e-6 && r->mirror == mirror) {
            *slot = place.second;
            return r;
        }
    }
    return nullptr;
}

// Does not look for an existing record of the same detail, scale and mirror. If one exists,
// find_sub_part goes on returning the older, which stands first in its vector. Null means that
// nothing was added to the list.
sub_part *add_sub_part(int ditto_id, int detail_id, double scale, int mirror, const char *path, const char *instance)
{
    sub_part *r = static_cast<sub_part *>(calloc(1, sizeof(sub_part)));
    if (!r)
        return nullptr;
    r->slot_count = SUB_PART_SLOTS;
    r->ditto_ids = static_cast<int32_t *>(calloc(SUB_PART_SLOTS, sizeof(int32_t)));
    r->instance_names = static_cast<char **>(calloc(SUB_PART_SLOTS, sizeof(char *)));
    r->part_path = copy_text(path);
    char *name = copy_text(instance);
    if (!r->ditto_ids || !r->instance_names || !r->part_path || !name) {
        // The name is not in the record yet, so free_record would miss it.
        free(name);
        free_record(r);
        return nullptr;
    }
    r->ditto_count = 1;
    r->ditto_ids[0] = ditto_id;
    r->instance_names[0] = name;
    r->detail_id = detail_id;
    r->part_scale = scale;
    r->mirror = mirror;
    // The maps are filled before the record is linked, so a failed allocation leaves the list as
    // it was.
    try {
        g_by_detail[detail_id].push_back(r);
        g_by_ditto[ditto_id].push_back({r, 0});
    } catch (...) {
        auto &records = g_by_detail[detail_id];
        // The ditto entry is pushed last and needs no undoing. The detail entry is there only if
        // the first push succeeded, hence the test of the last element before it is removed.
        if (!records.empty() && records.back() == r)
            records.pop_back();
        free_record(r);
        return nullptr;
    }
    if (g_tail)
        g_tail->next = r;
    else
        g_head = r;
    g_tail = r;
    return r;
}

// Returns 0 both when the ditto is added and when the record already has it, in which case the
// first instance name stays. On -1 the record keeps its dittos unchanged.
int add_sub_part_ditto(sub_part *r, int ditto_id, const char *instance)
{
    std::vector<std::pair<sub_part *, int>> &places = g_by_ditto[ditto_id];
    for (const auto &place : places)
        if (place.first == r)
            return 0;
    // Slots grow by ten: the eleventh ditto finds 10 of 10 used and makes room for 20.
    if (r->ditto_count >= r->slot_count) {
        int slots = r->slot_count + SUB_PART_SLOTS;
        int32_t *ids = static_cast<int32_t *>(realloc(r->ditto_ids, slots * sizeof(int32_t)));
        if (!ids)
            return -1;
        // Stored at once, since realloc may have freed the old array. If the second realloc fails,
        // slot_count still holds the old size, which both arrays satisfy.
        r->ditto_ids = ids;
        char **names = static_cast<char **>(realloc(r->instance_names, slots * sizeof(char *)));
        if (!names)
            return -1;
        r->instance_names = names;
        r->slot_count = slots;
    }
    char *name = copy_text(instance);
    if (!name)
        return -1;
    try {
        // The place is the ditto_count before the increment, the very index written below.
        places.push_back({r, r->ditto_count});
    } catch (...) {
        free(name);
        return -1;
    }
    r->ditto_ids[r->ditto_count] = ditto_id;
    r->instance_names[r->ditto_count] = name;
    r->ditto_count++;
    return 0;
}

// Every sub_part pointer handed out earlier is dead after this. The tail and both maps are reset
// too, or the next add_sub_part would write through a freed record.
void clear_sub_part_list(void)
{
    while (g_head) {
        sub_part *next = g_head->next;
        free_record(g_head);
        g_head = next;
    }
    g_tail = nullptr;
    g_by_detail.clear();
    g_by_ditto.clear();
}

void reset_part_search_path(void)
{
    free_search_paths(&g_search);
    g_search_read = false;
}

// Only the file name of the path is looked for in the directories, in their order, and the first
// hit wins. *found is a heap copy that the caller frees. Without a hit it is the path as given,
// and the result tells whether a regular file is there.
int find_part_in_search_path(const char *path, char **found)
{
    *found = nullptr;
    if (!g_search_read) {
        g_search_read = true;
        if (get_search_paths("QX_UG_SEARCH_PATH", &g_search) < 0)
            free_search_paths(&g_search);
    }
    const char *base = detail_path_base(path);
    std::string name = base, ext;
    // Splits at the last dot: "bracket.v2.prt" gives the name "bracket.v2" and the extension
    // "prt", joined again for each candidate.
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        ext = name.substr(dot + 1);
        name.resize(dot);
    }
    for (int i = 0; i < g_search.count; i++) {
        std::string dir = g_search.items[i];
        std::string candidate = dir;
        if (!dir.empty() && dir.back() != '/' && dir.back() != '\\')
            candidate += "/";
        candidate += name + (dot != std::string::npos ? "." + ext : "");
        if (is_regular_file(candidate)) {
            *found = copy_text(candidate.c_str());
            return 1;
        }
    }
    if (g_search.count > 0) {
        progress_info("INFO : Cannot find Unigraphics Part %s.%s in Search Path\n", name.c_str(), ext.c_str());
        progress_debug("        Looking in Current directory\n");
    }
    *found = copy_text(path);
    return is_regular_file(path) ? 1 : 0;
}

void print_part_processing_summary(void)
{
    // An empty list prints nothing, not even the table's heading.
    if (!g_head)
        return;
    if (g_run_log.progress_xml) {
        // Names come from the model: escaped, so that the summary stays XML.
        FILE *out = g_run_log.progress_file;
        if (!out)
            return;
        fprintf(out, "<Part_Processing_Summary>\n");
        for (const sub_part *r = g_head; r; r = r->next) {
            fprintf(out, "<PPS Ditto_ID= \"%d\" Detail_ID= \"%d\" State= \"%s\" UG_Instance_Name= \"", r->ditto_ids[0],
                    r->detail_id, state_name(r));
            progress_xml_escaped(r->instance_names[0]);
            fprintf(out, "\" > ");
            progress_xml_escaped(detail_path_base(r->part_path));
            fprintf(out, " </PPS>\n");
            // Slot 0 was written with the part's own data; further dittos of the part give only
            // their id and instance name.
            for (int i = 1; i < r->ditto_count; i++) {
                fprintf(out, "<PPS Ditto_ID= \"%d\" UG_Instance_Name= \"", r->ditto_ids[i]);
                progress_xml_escaped(r->instance_names[i]);
                fprintf(out, "\" > </PPS>\n");
            }
        }
        fprintf(out, "</Part_Processing_Summary>\n");
        return;
    }
    // The bar is 96 characters wide with its two ends, as is a row: columns of 10, 11, 7, 31 and
    // 31 plus six separators. Names over 30 characters are not cut and push the row wider.
    const std::string bar = "|" + std::string(94, '-') + "|\n";
    progress_info("\n");
    progress_info("%s", bar.c_str());
    progress_info("|     Part Processing Summary                                                                  |\n");
    progress_info("%s", bar.c_str());
    progress_info("| Ditto id | Detail id | State | NX Part File Name             | NX Instance Name              |\n");
    progress_info("%s", bar.c_str());
    for (const sub_part *r = g_head; r; r = r->next) {
        progress_info("|%7d   |%7d    | %-6s| %-30s| %-30s|\n", r->ditto_ids[0], r->detail_id, state_name(r),
                      detail_path_base(r->part_path), r->instance_names[0]);
        for (int i = 1; i < r->ditto_count; i++)
            progress_info("|%7d   |           |       |                               | %-30s|\n", r->ditto_ids[i],
                          r->instance_names[i]);
        progress_info("%s", bar.c_str());
    }
    progress_info("\n");
}
