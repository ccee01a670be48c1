// Test hooks of the NX stand-in: start from a clean session, and make the next
// call of a named UF function fail with a chosen status. The hooks whose
// bodies are in the rooms above are in their test headers: nx_feat_test.h
// of platform/nx_features, nx_drf_test.h of platform/nx_drafting and
// nx_assem_test.h of platform/nx_assemblies.
#ifndef QX_PLATFORM_NX_CORE_NX_TEST_H
#define QX_PLATFORM_NX_CORE_NX_TEST_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

#ifdef __cplusplus
extern "C" {
#endif

// Closes every part without saving and ends the session; the next call starts
// from a session that is not initialised. Tags already handed out stay unused.
void nx_test_reset(void);
// The next call of `function` (its exact name, "UF_PART_save") returns `status`
// without doing anything. Several functions may be armed at once; arming one
// again replaces its status. A status of 0 disarms it.
void nx_test_fail_next(const char *function, int status);
// As nx_test_fail_next, after `passes` calls of `function` that still succeed.
void nx_test_fail_after(const char *function, int passes, int status);
// As nx_test_fail_next, for the next `times` calls of `function`.
void nx_test_fail_times(const char *function, int times, int status);
// Besides the UF names, "nx_part_file_write" makes the next part file
// write fail half way, after the part record (the save then fails), and
// "nx_part_file_map" makes the next part file load read the file instead
// of mapping it (any non-zero status; the load itself goes on), and
// "nx_part_file_copy" makes the memory for that read copy not be had.
// "nx_sweep_sheet" makes the next sweep along a guide
// (UF_MODL_create_extrusion_path1) give a sheet body, as NX does for a
// profile it cannot close.

// The release text UF_get_release gives (null or "": the stand-in's own).
void nx_test_set_release(const char *release);
// The text of the system log written at the next UF_ask_syslog_filename
// (null or "": the stand-in's own, which names NX 2406).
void nx_test_set_syslog(const char *text);
// An entry the next UF_PART_open or UF_PART_open_quiet reports in its load
// status besides its own (a component file and its status), as NX lists
// components it could not load.
void nx_test_add_load_status(const char *file_name, int status);
// Makes a feature of any type over objects of the work part, which leave
// the features that made them: a datum axis that a datum csys owns, say.
int nx_test_create_feature(const char *type, int n_objects, const tag_t *objects, tag_t *feature);
// Locks the attributes of the title on the object (or part): their values
// can no longer be changed. 0, or NX_ERR_NO_ATTRIBUTE.
int nx_test_lock_attribute(tag_t object, const char *title);

// The persistent id of an object inside its part file (kept across saves and
// opens, unlike tags); 0 for a tag that names no live object.
long long nx_ask_persistent_id(tag_t object);
// How many object lines the part's last save took from the file the save
// before it wrote, rather than making them (-1 for no part).
long long nx_test_lines_copied(tag_t part);

#ifdef __cplusplus
}
#endif

#endif
