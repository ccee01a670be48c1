// Parts of the NX stand-in: creation, opening, saving, closing, names, units.
// A part lives in a file of our own format (JSON Lines, extension ".prt"
// compared without case); '\' in a name is taken as '/'.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_PART_H
#define QX_PLATFORM_NX_UGOPEN_UF_PART_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UF_PART_METRIC 1   // millimetres
#define UF_PART_ENGLISH 2  // inches

// What an open reports about the files it tried. On failure `failed` is
// TRUE and each entry names a file with the status that refused it (a code
// for UF_get_fail_message). Released with UF_PART_free_load_status.
typedef struct UF_PART_load_status_s {
    logical failed;
    int n_parts;
    char **file_names;
    int *statuses;
} UF_PART_load_status_t, *UF_PART_load_status_p_t;

// A new empty part in the session, made the work and display part. Nothing
// is written until UF_PART_save. NX_ERR_EXISTS when the file exists,
// NX_ERR_PART_LOADED when a part of that name is loaded.
int UF_PART_new(const char *part_name, int units, tag_t *part);
// Opens a part file and makes it the work and display part; a part already
// loaded under that name is handed back as it is. The load status is
// always filled (free it with UF_PART_free_load_status).
int UF_PART_open(const char *part_name, tag_t *part, UF_PART_load_status_t *error_status);
// Same as UF_PART_open; the stand-in has no dialogs to keep quiet.
int UF_PART_open_quiet(const char *part_name, tag_t *part, UF_PART_load_status_t *error_status);
int UF_PART_free_load_status(UF_PART_load_status_t *error_status);
// Saves the work part to its file: a temporary file in the same directory
// renamed over the old one, so that a failed save leaves the old file whole.
// A part not modified since this session saved it to that file, which
// still exists, is not written again.
int UF_PART_save(void);
// Saves the work part under a new name, which becomes the part's name.
int UF_PART_save_as(const char *new_part_name);
// Renames a loaded part in the session: the next save writes the file of
// the new name, the old file is left as it is; components that refer to
// the part refer to it by the new name. NX_ERR_PART_LOADED when another
// loaded part has that name.
int UF_PART_rename(tag_t part, const char *new_name);
// Unloads a part without saving. scope and mode are accepted for their
// NX meaning (whole assembly, unload when modified); the stand-in has no
// assemblies and always unloads.
int UF_PART_close(tag_t part, int scope, int mode);
int UF_PART_close_all(void);
// The part's file name as the stand-in uses it ('/' separators, ".prt").
int UF_PART_ask_part_name(tag_t part, char part_fspec[MAX_FSPEC_BUFSIZE]);
// The loaded part of that name (compared as a file name), or NULL_TAG.
tag_t UF_PART_ask_part_tag(const char *part_name);
tag_t UF_PART_ask_display_part(void);
// Makes a loaded part the display and work part.
int UF_PART_set_display_part(tag_t part);
int UF_PART_ask_units(tag_t part, int *part_units);
// 0 not loaded, 1 fully loaded (the stand-in never loads partially).
int UF_PART_is_loaded(const char *part_name);
// TRUE when the part changed since it was opened or last saved.
logical UF_PART_is_modified(tag_t part);

// How UF_PART_import brings a part in (our own layout of the fields the
// callers set): the layer, group, coordinate-system, parts-list and
// expression modes, and the view, CAM and search-directory flags. The
// stand-in imports solid bodies only and acts on none of these.
typedef struct UF_import_part_modes_s {
    int layer_mode;
    int group_mode;
    int csys_mode;
    int plist_mode;
    int expression_mode;
    logical view_mode;
    logical cam_mode;
    logical use_search_dirs;
} UF_import_part_modes_t, *UF_import_part_modes_p_t;
// Copies the solid bodies of a part file (loaded now when it is not; it
// stays loaded) into the work part, each placed by the destination axes
// (X then Y, unit and square) at the destination point (work part units),
// as new bodies without features, gathered in a new group. A scale other
// than 1 is not served (NX_ERR_NOT_SUPPORTED); a part without solids
// answers NX_ERR_NOT_FOUND and imports nothing.
int UF_PART_import(const char *part_name, UF_import_part_modes_p_t modes, double dest_csys[6], double dest_point[3],
                   double scale, tag_t *group);

// Exporting objects of the work part into another part. The modes are
// NX's: parameters 0 removed, 1 kept, 2 all kept; expressions 0 copied
// shallowly, 1 deeply. The stand-in transfers no features or expressions,
// so it checks the modes and acts on neither.
#define UF_PART_EXPORT_PARAMS_REMOVE 0
#define UF_PART_EXPORT_PARAMS_MAINTAIN 1
#define UF_PART_EXPORT_PARAMS_MAINTAIN_ALL 2
#define UF_PART_EXPORT_EXP_SHALLOW 0
#define UF_PART_EXPORT_EXP_DEEP 1
typedef struct UF_PART_export_options_s {
    logical new_part;  // TRUE: the part is made; FALSE: it exists
    int params_mode;
    int expression_mode;
} UF_PART_export_options_t, *UF_PART_export_options_p_t;
// Some listed objects are of a type that cannot be transferred
// (UF_OBJ_is_type_transferable); the others were exported.
#define UF_PART_EXPORT_NOT_TRANSFERABLE 641075
// Copies the listed objects of the work part into the part `part_name`
// (".prt" added when missing): made new, or loaded or read from its file,
// and saved. A drawing brings its sheet and member views, a member view its
// drawing, a group its members, every object its matrix; references to
// objects left outside the export are dropped (a member view's modelling
// view goes to the target's view of that name). The work part is not
// changed. NX_ERR_EXISTS when a drawing or view name is taken in the
// target (nothing is copied), NX_ERR_NOT_SUPPORTED when the units differ,
// UF_PART_EXPORT_NOT_TRANSFERABLE when objects were left behind.
int UF_PART_export_with_options(const char *part_name, int n_objects, const tag_t *objects,
                                const UF_PART_export_options_t *options);

#ifdef __cplusplus
}
#endif

#endif
