// Part names under NX Manager: a '%' specification of the displayed part is
// replaced by the name of a part file the translators can open, chosen
// from what NX Manager and NX answer for it.
#include "plugin/launch/launch.h"

#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ugmgr.h"
#include "platform/os/os_files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// One candidate name: whether NX gave it, whether it is fully loaded and
// whether a file of that name exists (0, as access() answers, else -1).
struct candidate {
    char name[MAX_FSPEC_BUFSIZE];
    int given;
    int load_status;
    int access;
};

int file_access(const char *name)
{
    return name[0] && os_exists(name) == 1 && os_is_directory(name) != 1 ? 0 : -1;
}

void note(candidate *c)
{
    c->given = 1;
    c->load_status = UF_PART_is_loaded(c->name);
    c->access = file_access(c->name);
}

bool loaded_and_there(const candidate &c)
{
    return c.given && c.load_status == 1 && c.access == 0;
}

void take(char name[MAX_FSPEC_BUFSIZE], const char *chosen)
{
    snprintf(name, MAX_FSPEC_BUFSIZE, "%s", chosen);
}

// The name of a part tag when NX gives one and a file of it exists.
bool existing_part_name(tag_t tag, char out[MAX_FSPEC_BUFSIZE])
{
    int status = UF_PART_ask_part_name(tag, out);
    if (status != 0) {
        print_nx_error("UF_PART_ask_part_name", status, nullptr);
        return false;
    }
    diag("INFO : UF_PART_ask_part_name for tag %u gives '%s'\n", (unsigned)tag, out);
    return file_access(out) == 0;
}

// Mode 0: which name the environment asks for (1 command line, 2
// description, 3 part number), the command-line name first; 0 none.
int mode_from_environment(void)
{
    if (getenv("QX_USE_CLI_NAME"))
        return 1;
    if (getenv("QX_USE_UGM_NAME"))
        return 2;
    if (getenv("QX_USE_UGM_NUM"))
        return 3;
    return 0;
}
}  // namespace

int resolve_nx_manager_part_name(char name[MAX_FSPEC_BUFSIZE], tag_t part, int *kind, int mode)
{
    logical active = FALSE;
    int status = UF_is_ugmanager_active(&active);
    print_nx_error("UF_is_ugmanager_active", status, nullptr);
    diag("INFO : UG manager active status = %d\n", (int)active);
    if (name[0] != '%')
        return status;
    if (!active) {
        fprintf(stderr, "<WARNING> - suspicious looking filename (%s) and UG Manager not active\n", name);
        diag("<WARNING> - suspicious looking filename (%s) and UG Manager not active\n", name);
    }

    candidate cli = {}, number = {}, description = {};
    char revision[UF_UGMGR_PARTREV_BUFSIZE] = "", file_type[UF_UGMGR_FTYPE_BUFSIZE] = "";
    char file_name[UF_UGMGR_FNAME_BUFSIZE] = "", part_desc[UF_UGMGR_DESC_BUFSIZE] = "";

    int cli_status = UF_UGMGR_convert_name_to_cli(name, cli.name);
    if (cli_status == 0) {
        note(&cli);
        diag("<INFO> - UG Manager command line name = '%s', load_status = %d, access = %d\n", cli.name, cli.load_status,
             cli.access);
    } else {
        print_nx_error("UF_UGMGR_convert_name_to_cli", cli_status, nullptr);
    }

    char number_buffer[UF_UGMGR_PARTNO_BUFSIZE] = "";
    status = UF_UGMGR_decode_part_filename(name, number_buffer, revision, file_type, file_name);
    if (status == 0) {
        take(number.name, number_buffer);
        note(&number);
        diag("INFO : UG Manager decoded values are:\n");
        diag("INFO : part_number = '%s',load_status = %d, access = %d\n", number.name, number.load_status,
             number.access);
        diag("INFO : part_rev   = '%s'\n", revision);
        diag("INFO : part_ftype = '%s'\n", file_type);
        diag("INFO : part_name  = '%s', load_status = %d, access = %d\n", file_name, UF_PART_is_loaded(file_name),
             file_access(file_name));

        UF_UGMGR_tag_t database = NULL_TAG;
        int tag_status = UF_UGMGR_ask_part_tag(number.name, &database);
        print_nx_error("UF_UGMGR_ask_part_tag", tag_status, nullptr);
        if (tag_status == 0 && database != NULL_TAG) {
            diag("INFO : db_tag from 'UF_UGMGR_ask_part_tag' = %u\n", (unsigned)database);
            char database_name[MAX_FSPEC_BUFSIZE] = "";
            if (existing_part_name(database, database_name)) {
                take(name, database_name);
                *kind = 8;
                return 0;
            }
        } else {
            database = part;
        }
        char desc_name[UF_UGMGR_NAME_BUFSIZE] = "";
        status = UF_UGMGR_ask_part_name_desc(database, desc_name, part_desc);
        if (status == 0) {
            take(description.name, desc_name);
            note(&description);
            diag("INFO : UF_UGMGR_ask_part_name_desc gives part_name = '%s', part_desc = '%s'\n", description.name,
                 part_desc);
            diag("INFO : load_status of %s = %d, access = %d\n", description.name, description.load_status,
                 description.access);
        } else {
            print_nx_error("UF_UGMGR_ask_part_name_desc", status, nullptr);
        }
    } else {
        print_nx_error("UF_UGMGR_decode_part_filename", status, nullptr);
    }

    tag_t displayed = UF_PART_ask_display_part();
    char displayed_name[MAX_FSPEC_BUFSIZE] = "";
    if (displayed != NULL_TAG && displayed != part && existing_part_name(displayed, displayed_name)) {
        take(name, displayed_name);
        return 0;
    }

    int wanted = mode == 0 ? mode_from_environment() : mode;
    if (loaded_and_there(cli)) {
        take(name, cli.name);
        *kind = 4;
    } else if (loaded_and_there(number)) {
        take(name, number.name);
        *kind = 5;
    } else if (loaded_and_there(description) && file_name[0]) {
        take(name, file_name);
        *kind = 6;
    } else if (wanted == 1 && cli.given) {
        take(name, cli.name);
        *kind = 1;
    } else if (wanted == 2 && description.given) {
        take(name, description.name);
        *kind = 2;
    } else if (wanted == 3 && number.given) {
        take(name, number.name);
        *kind = 3;
    }
    tag_t new_tag = UF_PART_ask_part_tag(name);
    diag("INFO : file_spec = '%s', <new?> tag = %u\n", name, (unsigned)new_tag);
    diag("INFO : UF_PART_ask_part_tag for name '%s' gives tag %u\n", name, (unsigned)new_tag);
    return status;
}
