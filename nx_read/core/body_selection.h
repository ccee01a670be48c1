// Which solid bodies are copies of others, for the feature history road:
// promoted and WAVE-linked bodies have their features suppressed while the
// parent body is rebuilt (and brought back once it is), EXTRACT_BODY
// features are listed for the detail their body becomes.
#ifndef QX_NX_READ_CORE_BODY_SELECTION_H
#define QX_NX_READ_CORE_BODY_SELECTION_H

#include "platform/nx_ugopen/uf_defs.h"

#include <string>
#include <vector>

// A promoted or linked body: its features and what this reader did to
// each (0 active, 1 suppressed here, 2 suppressed before the read).
struct promote_body {
    tag_t body_tag = NULL_TAG;
    tag_t parent_body_tag = NULL_TAG;  // the body it copies; 0 until known
    int suppress_flag = 0;             // 1 while features suppressed here are not restored
    std::vector<tag_t> feat_tags;
    std::vector<std::string> feat_types;
    std::vector<int> suppressed;
};

// A link feature (EXTRACT_BODY, PROMOTION or LINKED_BODY) and the detail
// made of its parent body: one list for the body selection, the feature
// history and the assembly walk. The body selection lists the EXTRACT_BODY
// features with their parent negated; the feature history takes a record
// in hand (the parent positive) and fills the copied features.
struct extract_body {
    tag_t extract_tag = NULL_TAG;
    std::string extract_name;
    int detail_id = -1;
    int ditto_id = -1;
    int parent_body_id = -1;   // -1 unknown; the parent body's tag negated when found here
    tag_t body_id = NULL_TAG;  // the body holding the feature
    // The parent's features up to the link, in history order, with their
    // names (nx_read/views/link_features.cpp).
    std::vector<tag_t> feat_tags;
    std::vector<std::string> feat_names;
};

// Both lists are emptied at the start and end of every read.
extern std::vector<promote_body> feature_promote_bodies;
extern std::vector<extract_body> feature_extract_bodies;
void clear_body_selection_lists(void);
// DEBUG lines of every link record.
void print_extract_body_info(void);

// How a feature's reference role names its parent (the feature history's
// parent types); 1 is a tool body. Without it no role is a tool body.
typedef int (*parent_role_classifier_t)(const char *role);
void set_parent_role_classifier(parent_role_classifier_t classify);

// 1 a promotion (or already listed), 0 none, -1 dead body or NX failure.
int check_promote_body_ug(tag_t prototype, tag_t body);
// 0 (also without EXTRACT_BODY features), -1 dead prototype.
int check_extract_body_ug(tag_t prototype, tag_t body);
// The number of LINKED_BODY features of the body; 0 when none or a link
// source cannot be asked; -1 dead body or NX failure.
int check_link_body_ug(tag_t prototype, tag_t body);
// The owning component of a body occurrence into *component (left as it
// is for a body that is no occurrence). Always 0.
int ask_component_of_body_occ(tag_t body, tag_t *component);
// Once the body named as a parent has been read: the features suppressed
// here of the bodies copying it are unsuppressed. Their number.
int unsuppress_promoted_parent_feats(tag_t parent);

#endif
