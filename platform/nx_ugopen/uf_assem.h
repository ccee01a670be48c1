// Assemblies of the NX stand-in: the session's load options; component
// instances (type 68) kept in their parent part and saved with it; part
// occurrences (type 63, subtype 1) made in the session for the tree under a
// part's root occurrence; reference sets (type 64) with their members,
// origin and matrix; arrangements. Components load from the assembly's
// folder.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_ASSEM_H
#define QX_PLATFORM_NX_UGOPEN_UF_ASSEM_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/uf_part.h"

#ifdef __cplusplus
extern "C" {
#endif

// Assembly load options, all 32-bit integers in this order.
typedef struct UF_ASSEM_options_s {
    int load_options;         // 1: 0 from the parent's directory, 1 search directories
    int parts_list;           // 2
    int emphasize;            // 3
    int emphasize_color;      // 4
    int maintain_work_part;   // 5
    int update;               // 6
    int load_latest;          // 7
    int load_substitution;    // 8
    int load_components;      // 9
    int load_fully;           // 10
    int use_partial_fail;     // 11
    int load_interpart_data;  // 12
    int apply_to_all_levels;  // 13
    int load_wave_data;       // 14
    int load_wave_parents;    // 15
    int failure_action;       // 16
} UF_ASSEM_options_t, *UF_ASSEM_options_p_t;

int UF_ASSEM_ask_assem_options(UF_ASSEM_options_t *options);
int UF_ASSEM_set_assem_options(const UF_ASSEM_options_t *options);
// Reads a load options file: 1 when it does not exist, 2 when it cannot be
// read or is empty. The stand-in keeps the options it has (it does not
// interpret the file's settings).
int UF_ASSEM_restore_load_options(const char *options_file);
// No search directories: count 0, null lists.
int UF_ASSEM_ask_search_directories(int *count, char ***dir_list, logical **sub_dir);
#define UF_reference_set_type 64
#define UF_occ_instance_type 68
#define UF_arrangement_type 194  // the stand-in's own number
#define UF_part_occurrence_subtype 1

// Adds a component to a loaded parent part: the file (loaded, or loaded
// now from the parent's folder, where it must lie), the reference set
// (null or "" for "None"), the instance name, the origin and the first two
// rows of the component's matrix (its X and Y axes), and the layer (-1 the
// component's objects keep their layers, 0 the work layer, 1-256 that
// layer). The load status is filled as by UF_PART_open.
int UF_ASSEM_add_part_to_assembly(tag_t parent_part, const char *part_to_add, const char *refset_name,
                                  const char *instance_name, double origin[3], double csys_matrix[6], int layer,
                                  tag_t *instance, UF_PART_load_status_t *error_status);
// The part's instances in creation order, from NULL_TAG; NULL_TAG at the end.
tag_t UF_ASSEM_cycle_inst_of_part(tag_t part, tag_t instance);
int UF_ASSEM_remove_instance(tag_t instance);
// The part that holds the instance, and the component part (NULL_TAG while
// it is not loaded).
tag_t UF_ASSEM_ask_parent_of_instance(tag_t instance);
tag_t UF_ASSEM_ask_child_of_instance(tag_t instance);
// Loads the instance's component when it is not loaded; a failure is the
// open's status, with the file in the load status (always filled).
int UF_ASSEM_ensure_child_loaded(tag_t instance, UF_PART_load_status_t *load_status);
// TRUE for a part occurrence; the prototype of a part occurrence is its
// part (NULL_TAG while not loaded), of anything else the object itself.
logical UF_ASSEM_is_occurrence(tag_t object);
tag_t UF_ASSEM_ask_prototype_of_occ(tag_t occurrence);
// The part occurrence of an object occurrence. The stand-in makes no
// object occurrences, so every tag answers NULL_TAG (nx_feat_enquiries.cpp).
tag_t UF_ASSEM_ask_part_occurrence(tag_t object_occurrence);
// The object occurrences of a part occurrence, one a call from NULL_TAG;
// NULL_TAG at the end. The stand-in makes no object occurrences, so it
// answers NULL_TAG at once for every tag (nx_assem_occ_ents.cpp).
tag_t UF_ASSEM_cycle_ents_in_part_occ(tag_t part_occur, tag_t entity);
// The root part occurrence of a part that holds instances, else NULL_TAG.
tag_t UF_ASSEM_ask_root_part_occ(tag_t part);
// The child part occurrences of a part occurrence (a heap array for
// UF_free, null for none); the result is their count, -1 for a bad tag.
int UF_ASSEM_ask_part_occ_children(tag_t part_occur, tag_t **child_part_occs);
// Every part occurrence of an instance in the trees made so far; as above.
int UF_ASSEM_ask_part_occs_of_inst(tag_t instance, tag_t **part_occs);
tag_t UF_ASSEM_ask_inst_of_part_occ(tag_t part_occur);
// The occurrence of the instance under a part occurrence (NULL_TAG: under
// the display part's root occurrence).
tag_t UF_ASSEM_ask_part_occ_of_inst(tag_t parent_part_occ, tag_t instance);
// Of an instance: its placement in its parent. Of a part occurrence: its
// placement in the tree's root part (origin in the root's units). The
// part name is the component's file; the transform holds the matrix rows
// in its first three columns and the origin in the fourth.
int UF_ASSEM_ask_component_data(tag_t component, char part_name[MAX_FSPEC_BUFSIZE],
                                char refset_name[MAX_ENTITY_NAME_SIZE + 1],
                                char instance_name[MAX_ENTITY_NAME_SIZE + 1], double origin[3], double csys_matrix[9],
                                double transform[4][4]);
int UF_ASSEM_ask_transform_of_occ(tag_t occurrence, double transform[4][4]);
// The work part: the stand-in keeps it with the display part's.
int UF_ASSEM_set_work_part(tag_t part);
tag_t UF_ASSEM_ask_work_part(void);
// Reference sets of the work part: a name (not "None", "Empty" or "Entire
// Part", and not taken), an origin, a matrix (rows) and members of the part.
int UF_ASSEM_create_ref_set(const char *ref_set_name, double origin[3], double matrix[9], tag_t *members,
                            int member_count, tag_t *ref_set);
int UF_ASSEM_add_ref_set_members(tag_t ref_set, int member_count, tag_t *members);
// The members (a heap array for UF_free, null for none).
int UF_ASSEM_ask_ref_set_members(tag_t ref_set, int *member_count, tag_t **members);
// The reference sets an object belongs to (a heap array, null for none).
int UF_ASSEM_ask_ref_sets(tag_t object, int *num_ref_sets, tag_t **ref_sets);
// The origin and matrix (rows) of a reference set.
int UF_ASSEM_ask_orientation(tag_t ref_set, double origin[3], double csys_matrix[9]);
// Arrangements. Each part may hold named arrangements (objects of the
// stand-in's own type 194): a default one, which a new parent uses, and an
// active one, in which the part shows its components when it is the root
// of the tree. A component may have a position of its own in each
// arrangement of its parent (UF_ASSEM_reposition_instance sets the one of
// the active arrangement; a part without arrangements keeps one position
// per component). A component of an assembly is shown in an arrangement
// of its own part, its used arrangement (the part's default unless one was
// set); UF_ASSEM_ask_component_data and UF_ASSEM_ask_transform_of_occ
// answer the positions of the arrangements in use. A part without
// arrangements answers NULL_TAG for its default and active one, a
// component of such a part NULL_TAG for its used one.
int UF_ASSEM_ask_default_arrangement(tag_t part, tag_t *arrangement);
int UF_ASSEM_set_default_arrangement(tag_t arrangement);
int UF_ASSEM_ask_active_arrangement(tag_t part, tag_t *arrangement);
int UF_ASSEM_set_active_arrangement(tag_t arrangement);
// `component` is a part occurrence (or an instance). Setting takes only an
// arrangement of the component's part; on a component of the root's
// instances it is kept with the instance (and saved with the root part),
// deeper in the tree with the occurrence for the session.
int UF_ASSEM_ask_used_arrangement(tag_t component, tag_t *arrangement);
int UF_ASSEM_set_used_arrangement(tag_t component, tag_t arrangement);
// The part's arrangements in creation order (a heap array for UF_free,
// null for none).
int UF_ASSEM_ask_arrangements_in_part(tag_t part, int *n_arrangements, tag_t **arrangements);
// The name, a heap text for UF_free.
int UF_ASSEM_ask_name_of_arrangement(tag_t arrangement, char **name);
// Moves an instance in its parent's active arrangement (origin, then the
// first two rows of the matrix).
int UF_ASSEM_reposition_instance(tag_t instance, double new_origin[3], double new_csys_matrix[6]);
// The stand-in's own (NX makes arrangements through its class interface):
// a new arrangement of a part, with a unique name of at most 128
// characters, holding the positions of the active one; the part's first
// becomes its default and active one.
int nx_assem_create_arrangement(tag_t part, const char *name, tag_t *arrangement);
// The position of an instance in an arrangement of its parent (NULL_TAG:
// the position of arrangements without one of their own), and whether the
// arrangement holds one of its own.
int nx_assem_ask_instance_position(tag_t instance, tag_t arrangement, double origin[3], double csys_matrix[9],
                                   logical *own);

// Explosions (objects of the stand-in's own type 198, named): a part's
// model views may each show one, in which components stand at positions of
// their own. Positions are 4x4 transforms in the part's space, rows, the
// rotation in the first three columns and the translation (part units) in
// the fourth, the last row 0 0 0 1. UF_ASSEM_create_explosion: a new one of
// a part holding components, named (1 to UF_OBJ_NAME_NCHARS characters,
// NX_ERR_EXISTS when the part has one of that name). The part's explosions
// in creation order (a heap array for UF_free, null for none).
#define UF_explosion_type 198
int UF_ASSEM_create_explosion(tag_t part, const char *name, tag_t *explosion);
int UF_ASSEM_ask_explosions(tag_t part, int *n_explosions, tag_t **explosions);
// Shows an explosion in a model view of its part (NULL_TAG: the view shows
// none); the view it shows (NULL_TAG: none). A drawing's views
// NX_ERR_WRONG_TYPE.
int UF_ASSEM_set_view_explosion(tag_t view, tag_t explosion);
int UF_ASSEM_ask_view_explosion(tag_t view, tag_t *explosion);
// Moves a component (a part occurrence under the explosion's part's root
// occurrence) to a rigid position (NX_ERR_BAD_ARGUMENT otherwise), and its
// position in the explosion: its own, else its assembly position
// (UF_ASSEM_ask_transform_of_occ with its 3x3 turned so that, as in a
// moved position, the columns are the axes). A component of another part
// NX_ERR_WRONG_TYPE.
int UF_ASSEM_explode_component(tag_t explosion, tag_t component, double transform[4][4]);
int UF_ASSEM_ask_comp_position(tag_t explosion, tag_t component, double transform[4][4]);
// The parent of a component: of a part occurrence the part occurrence
// above it (NULL_TAG for a root occurrence), of an object occurrence its
// part occurrence. Another object NX_ERR_WRONG_TYPE.
int UF_ASSEM_ask_parent_component(tag_t component, tag_t *parent);

// The model reference set of a part is of this subtype: one made under the
// name the customer default Assemblies_ModelReferenceSet gives (other
// reference sets are subtype 0).
#define UF_reference_design_model_subtype 5
// A reference set's name, origin, matrix (rows) and members (a heap array
// for UF_free, null for none).
int UF_ASSEM_ask_ref_set_data(tag_t ref_set, char ref_set_name[MAX_ENTITY_NAME_SIZE + 1], double origin[3],
                              double matrix[9], int *num_members, tag_t **members);
// Whether a live object belongs to at least one reference set of its part.
int UF_ASSEM_is_ref_set_member(tag_t object, logical *result);
// The components hidden in a model view (NULL_TAG: the work view), as part
// occurrences under its part's root occurrence; the array (null when
// there are none) is for UF_free. A drawing's views NX_ERR_WRONG_TYPE.
int UF_ASSEM_ask_hidden_comps(tag_t view, tag_p_t *components, int *count);

#ifdef __cplusplus
}
#endif

#endif
