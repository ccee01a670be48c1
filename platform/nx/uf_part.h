// Parts of the NX stand-in: creation, opening, saving, closing, names, units.
// A part lives in a file of our own format (JSON Lines, extension ".prt"
// compared without case); '\' in a name is taken as '/'.
#ifndef QX_PLATFORM_NX_UF_PART_H
#define QX_PLATFORM_NX_UF_PART_H

#include "platform/nx/uf_defs.h"
#include "platform/nx/nx_codes.h"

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

#ifdef __cplusplus
}
#endif

#endif
