// The feature-to-face report of B-rep solids.
#include "gco/records/feature_faces.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"

namespace {

struct feature_group {
    int32_t feature;
    std::string tag;
    int order;
    std::vector<int32_t> faces;
};

int clamped_int(const char *digits)
{
    errno = 0;
    long value = strtol(digits, nullptr, 10);
    if (value > INT_MAX || (errno == ERANGE && value > 0))
        return INT_MAX;
    if (value < INT_MIN || (errno == ERANGE && value < 0))
        return INT_MIN;
    return (int)value;
}

bool is_entry_of(const gco_data *entries, int count, int id, int type)
{
    return id >= 0 && id < count && entries[id].header && entries[id].header->entity_type == type && entries[id].entity;
}

// The TAG text of a feature ("" without one, or for an id outside the walk).
std::string feature_tag(gco_data *entries, int count, int32_t feature)
{
    if (feature < 0 || feature >= count)
        return std::string();
    char *tag = get_tag_attribute(entries, feature);
    std::string text = tag ? tag : "";
    free(tag);
    return text;
}

// The feature ids of a face's FACE_FEATURE_ATTR; false (reported) when the
// attribute cannot be read, or when the face has none.
bool read_face_features(gco_data *entries, int face_id, std::vector<int32_t> *features)
{
    int row = 0;
    if (get_attribute_index(entries, face_id, ATTR_FACE_FEATURE, &row) != 0)
        return false;
    const int32_t solid = static_cast<const face *>(entries[face_id].entity)->solid;
    int n = 0;
    if (get_attribute_value_count(entries, face_id, row, &n) != 0 || n < 0) {
        progress_error("<ERROR> : Face id %d Solid %d : Feature Attributes Size Error\n", face_id, solid);
        return false;
    }
    features->assign((size_t)n, 0);
    if (get_int_arr_attribute(entries, face_id, row, &n, features->data()) != 0) {
        progress_error("<ERROR> : Face id %d Solid %d : Feature Attribute Array Error\n", face_id, solid);
        return false;
    }
    return true;
}

void print_groups(int solid, const std::vector<feature_group> &groups, const char *when)
{
    progress_debug(
        "<FEAT> : Solid %d : Feature attribute information (%s): %d primitives "
        "stored \n",
        solid, when, (int)groups.size());
    for (const feature_group &g : groups) {
        std::string line = "<FEAT> : Primitive gco id : " + std::to_string(g.feature) + " (" + g.tag + ") : Faces :";
        for (int32_t f : g.faces)
            line += " " + std::to_string(f);
        progress_debug("%s\n", line.c_str());
    }
}

// Ascending order numbers: the group with the largest number among the
// first k (the first of equal ones) changes place with the k-th, k from the
// end down to 2; once the largest left is negative the rest stays as it is.
void sort_groups(std::vector<feature_group> *groups)
{
    std::vector<feature_group> &g = *groups;
    for (size_t k = g.size(); k >= 2; k--) {
        size_t largest = 0;
        for (size_t j = 1; j < k; j++)
            if (g[j].order > g[largest].order)
                largest = j;
        if (g[largest].order < 0)
            break;
        if (largest != k - 1)
            std::swap(g[largest], g[k - 1]);
    }
}

void report_solid(gco_data *entries, int count, int solid_id, int report)
{
    const brep *solid = static_cast<const brep *>(entries[solid_id].entity);
    if (!solid->nfaces || !solid->faceid)
        return;
    std::vector<feature_group> groups;
    std::unordered_map<int32_t, size_t> group_of;
    std::vector<int32_t> features;
    for (int s = 0, at = 0; s < solid->nshells; s++) {
        const int n = solid->nfaces[s] > 0 ? solid->nfaces[s] : 0;
        for (int k = 0; k < n; k++, at++) {
            const int32_t face_id = solid->faceid[at];
            if (!is_entry_of(entries, count, face_id, FACE) || !read_face_features(entries, face_id, &features) ||
                !report)
                continue;
            const face *f = static_cast<const face *>(entries[face_id].entity);
            std::string line =
                "<FEAT> : Face id " + std::to_string(face_id) + " Solid " + std::to_string(f->solid) + " Feature(s) :";
            for (int32_t feature : features) {
                auto found = group_of.find(feature);
                if (found == group_of.end()) {
                    std::string tag = feature_tag(entries, count, feature);
                    int order = feature_order_number(tag.c_str());
                    found = group_of.emplace(feature, groups.size()).first;
                    groups.push_back({feature, tag, order, {}});
                }
                feature_group &g = groups[found->second];
                g.faces.push_back(face_id);
                line += " " + std::to_string(feature) + " (" + g.tag + ")";
            }
            progress_debug("%s\n", line.c_str());
        }
    }
    if (!report)
        return;
    print_groups(solid_id, groups, "pre-sort");
    if (groups.size() >= 2)
        sort_groups(&groups);
    print_groups(solid_id, groups, "post-sort");
}

}  // namespace

int feature_order_number(const char *tag)
{
    if (!tag)
        return 0;
    if (strchr(tag, ')')) {
        const char *open = strrchr(tag, '(');
        return open ? clamped_int(open + 1) : -1;
    }
    const char *end = tag + strlen(tag);
    const char *digits = end;
    while (digits > tag && isdigit((unsigned char)digits[-1]))
        digits--;
    return digits == end ? 0 : clamped_int(digits);
}

int collect_solid_feature_faces(gco_data *entries, int count, int report)
{
    for (int i = 0; entries && i < count; i++)
        if (entries[i].he_id >= 0 && is_entry_of(entries, count, i, BREPSOL))
            report_solid(entries, count, i, report);
    return count;
}
