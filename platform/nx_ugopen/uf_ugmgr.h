// NX Manager calls of the stand-in. NX Manager is not here: its answers come
// from a table that a test fills (nx_ui_test.h). While it is not active
// every UF_UGMGR_ call answers NX_ERR_UGMGR_NOT_ACTIVE; a name or tag the
// table does not hold answers NX_ERR_NOT_FOUND, never an invented name.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_UGMGR_H
#define QX_PLATFORM_NX_UGOPEN_UF_UGMGR_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/nx_ui_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

// A tag of NX Manager's database (the stand-in's: any number a test chose).
typedef tag_t UF_UGMGR_tag_t;

// Buffers the callers give for the decoded parts of a name.
#define UF_UGMGR_PARTNO_BUFSIZE 129
#define UF_UGMGR_PARTREV_BUFSIZE 129
#define UF_UGMGR_FTYPE_BUFSIZE 129
#define UF_UGMGR_FNAME_BUFSIZE 129
#define UF_UGMGR_NAME_BUFSIZE 129
#define UF_UGMGR_DESC_BUFSIZE 241

// Whether NX Manager is active (TRUE or FALSE in *is_active).
int UF_is_ugmanager_active(logical *is_active);
// The command-line name of a part file specification.
int UF_UGMGR_convert_name_to_cli(const char *part_file_spec, char cli_name[MAX_FSPEC_BUFSIZE]);
// The part number, revision, file type and file name of a specification.
int UF_UGMGR_decode_part_filename(const char *part_file_spec, char part_number[UF_UGMGR_PARTNO_BUFSIZE],
                                  char part_revision[UF_UGMGR_PARTREV_BUFSIZE],
                                  char part_file_type[UF_UGMGR_FTYPE_BUFSIZE],
                                  char part_file_name[UF_UGMGR_FNAME_BUFSIZE]);
// The database tag of a part number.
int UF_UGMGR_ask_part_tag(const char *part_number, UF_UGMGR_tag_t *database_part_tag);
// The name and description NX Manager keeps for a database (or part) tag.
int UF_UGMGR_ask_part_name_desc(UF_UGMGR_tag_t database_part_tag, char part_name[UF_UGMGR_NAME_BUFSIZE],
                                char part_desc[UF_UGMGR_DESC_BUFSIZE]);

#ifdef __cplusplus
}
#endif

#endif
