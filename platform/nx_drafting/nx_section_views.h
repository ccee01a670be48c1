// Section views of a master cut: a model view whose cut is kept among the
// work part's features as a "CUT" feature named after the view, followed
// right away by "COPY_BODY_CUT", the copy of the cut bodies the view
// shows. The view's information listing says "SECTION VIEW INPUT =
// PARAMETERS"; the class interface walks the features, finds them by name
// and hands out a master cut's target components.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_SECTION_VIEWS_H
#define QX_PLATFORM_NX_DRAFTING_NX_SECTION_VIEWS_H

#include "platform/nx_ugopen/uf.h"

#include <string>
#include <vector>

namespace nx {
struct Object;
// The listing lines of a master-cut section view ("" for any other view).
std::string master_cut_listing(const Object *view);
}  // namespace nx

namespace nx_open {

// A feature of the work part as the feature collection walks it: its type
// and its name ("SECT(3)", "COPY_BODY_CUT(4)").
struct feature_entry {
    tag_t tag = 0;
    std::string type, name;
};
// The work part's live features in model order; raises NX_ERR_NO_PART.
std::vector<feature_entry> work_part_features();
// The work part's feature of that name; "MASTER_CUT(n)" names the master
// cut whose copy is "COPY_BODY_CUT(n)". Raises NX_ERR_NOT_FOUND.
tag_t find_feature(const std::string &name);

// The master-cut builder: the solid bodies the cut's section view cuts.
struct master_cut_builder {
    tag_t feature = 0;
    std::vector<tag_t> target_components;
    bool destroyed = false;
    void destroy();
};
// Raises NX_ERR_WRONG_TYPE for a feature that is not a master cut.
master_cut_builder create_master_cut_builder(tag_t feature);

}  // namespace nx_open

// Makes the work part's model view `view_name` a section view of a master
// cut of `body`: the cut feature, then the copy of the body (same layer and
// colour). 0, or NX_ERR_BAD_ARGUMENT, NX_ERR_NOT_FOUND (no such model
// view), NX_ERR_EXISTS (it has a master cut already), the body's status.
int nx_section_create_master_cut(const char *view_name, tag_t body, tag_t *cut, tag_t *copy);

#endif
