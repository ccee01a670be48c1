// NX Manager's calls, answered from the table a test fills.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_ui_test.h"
#include "platform/nx_ugopen/uf_ugmgr.h"

#include <cstring>
#include <map>
#include <string>

namespace {

// What a test told of one part. The two flags keep a text that was not given apart from an empty
// one, since text_or_empty stores both as "". Revision, file type and file name have no flag and
// are answered as "" when they were not given.
struct ManagedPart {
    bool has_cli = false, has_number = false;
    std::string cli_name, part_number, revision, file_type, file_name;
    tag_t database_tag = NULL_TAG;
};

struct NameDesc {
    std::string name, description;
};

// The two tables are filled separately: a part's database_tag finds a name only if
// nx_test_add_ugmgr_name_desc was called with that same tag.
struct Manager {
    bool active = false;
    std::map<std::string, ManagedPart> parts;  // by specification
    std::map<tag_t, NameDesc> names;           // by database or part tag
};

Manager &manager()
{
    static Manager m;
    return m;
}

// The comparison is strict to leave room for the terminator: a buffer of 10 takes 9 characters.
// Null fits, as it is stored as "".
bool fits(const char *text, size_t bufsize)
{
    return text == nullptr || std::strlen(text) < bufsize;
}

std::string text_or_empty(const char *text)
{
    return text != nullptr ? text : "";
}

// The entry of a specification: 0, or the status the call answers.
int find_spec(const char *spec, const ManagedPart **part)
{
    // Being inactive is reported before anything else, even for a null specification. On each
    // failure *part is left as it was; on success it points into the map and holds until the entry
    // is removed.
    if (!manager().active)
        return NX_ERR_UGMGR_NOT_ACTIVE;
    if (spec == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    auto it = manager().parts.find(spec);
    if (it == manager().parts.end())
        return NX_ERR_NOT_FOUND;
    *part = &it->second;
    return 0;
}

}  // namespace

extern "C" int UF_is_ugmanager_active(logical *is_active)
{
    NX_ENTER_INIT("UF_is_ugmanager_active");
    if (is_active == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *is_active = manager().active ? TRUE : FALSE;
    return 0;
}

extern "C" int UF_UGMGR_convert_name_to_cli(const char *part_file_spec, char cli_name[MAX_FSPEC_BUFSIZE])
{
    NX_ENTER_INIT("UF_UGMGR_convert_name_to_cli");
    const ManagedPart *p = nullptr;
    // The lookup comes before the check of the buffer, so an unknown specification gives
    // NX_ERR_NOT_FOUND even when cli_name is null.
    int status = find_spec(part_file_spec, &p);
    if (status != 0)
        return status;
    if (cli_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // The part is known but was added without a cli name, which answers the same as an unknown
    // part.
    if (!p->has_cli)
        return NX_ERR_NOT_FOUND;
    nx::copy_text(cli_name, MAX_FSPEC_BUFSIZE, p->cli_name);
    return 0;
}

extern "C" int UF_UGMGR_decode_part_filename(const char *part_file_spec, char part_number[UF_UGMGR_PARTNO_BUFSIZE],
                                             char part_revision[UF_UGMGR_PARTREV_BUFSIZE],
                                             char part_file_type[UF_UGMGR_FTYPE_BUFSIZE],
                                             char part_file_name[UF_UGMGR_FNAME_BUFSIZE])
{
    NX_ENTER_INIT("UF_UGMGR_decode_part_filename");
    const ManagedPart *p = nullptr;
    int status = find_spec(part_file_spec, &p);
    if (status != 0)
        return status;
    // All four buffers are required, and none is written until every check has passed, so a failed
    // call leaves them untouched.
    if (part_number == nullptr || part_revision == nullptr || part_file_type == nullptr || part_file_name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (!p->has_number)
        return NX_ERR_NOT_FOUND;
    nx::copy_text(part_number, UF_UGMGR_PARTNO_BUFSIZE, p->part_number);
    nx::copy_text(part_revision, UF_UGMGR_PARTREV_BUFSIZE, p->revision);
    nx::copy_text(part_file_type, UF_UGMGR_FTYPE_BUFSIZE, p->file_type);
    nx::copy_text(part_file_name, UF_UGMGR_FNAME_BUFSIZE, p->file_name);
    return 0;
}

extern "C" int UF_UGMGR_ask_part_tag(const char *part_number, UF_UGMGR_tag_t *database_part_tag)
{
    NX_ENTER_INIT("UF_UGMGR_ask_part_tag");
    if (!manager().active)
        return NX_ERR_UGMGR_NOT_ACTIVE;
    if (part_number == nullptr || database_part_tag == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // The map is keyed by specification, so the number has to be searched for. If "a/1" and "a/2"
    // both carry the number "a", the tag of "a/1" is given, as the map is walked in key order.
    for (const auto &entry : manager().parts) {
        // Without the flag, an empty part_number would match parts that were added with no number.
        if (entry.second.has_number && entry.second.part_number == part_number) {
            *database_part_tag = entry.second.database_tag;
            return 0;
        }
    }
    return NX_ERR_NOT_FOUND;
}

extern "C" int UF_UGMGR_ask_part_name_desc(UF_UGMGR_tag_t database_part_tag, char part_name[UF_UGMGR_NAME_BUFSIZE],
                                           char part_desc[UF_UGMGR_DESC_BUFSIZE])
{
    NX_ENTER_INIT("UF_UGMGR_ask_part_name_desc");
    if (!manager().active)
        return NX_ERR_UGMGR_NOT_ACTIVE;
    if (part_name == nullptr || part_desc == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    auto it = manager().names.find(database_part_tag);
    if (it == manager().names.end())
        return NX_ERR_NOT_FOUND;
    nx::copy_text(part_name, UF_UGMGR_NAME_BUFSIZE, it->second.name);
    nx::copy_text(part_desc, UF_UGMGR_DESC_BUFSIZE, it->second.description);
    return 0;
}

extern "C" void nx_test_set_ugmanager_active(int active)
{
    // Only the switch changes; parts and names stay, and can be added while it is off.
    manager().active = active != 0;
}

extern "C" int nx_test_add_ugmgr_part(const nx_test_ugmgr_part_t *part)
{
    if (part == nullptr || part->specification == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // Texts are measured when added, against the sizes of the buffers they are later copied to, so
    // copy_text does not cut them in the answers. Change a size here and in the answering call
    // together.
    if (!fits(part->cli_name, MAX_FSPEC_BUFSIZE) || !fits(part->part_number, UF_UGMGR_PARTNO_BUFSIZE) ||
        !fits(part->revision, UF_UGMGR_PARTREV_BUFSIZE) || !fits(part->file_type, UF_UGMGR_FTYPE_BUFSIZE) ||
        !fits(part->file_name, UF_UGMGR_FNAME_BUFSIZE))
        return NX_ERR_NAME_TOO_LONG;
    ManagedPart p;
    p.has_cli = part->cli_name != nullptr;
    p.has_number = part->part_number != nullptr;
    p.cli_name = text_or_empty(part->cli_name);
    p.part_number = text_or_empty(part->part_number);
    p.revision = text_or_empty(part->revision);
    p.file_type = text_or_empty(part->file_type);
    p.file_name = text_or_empty(part->file_name);
    p.database_tag = part->database_tag;
    // Adding a specification again replaces the whole entry; fields left null the second time do
    // not keep their earlier values.
    manager().parts[part->specification] = p;
    return 0;
}

extern "C" int nx_test_add_ugmgr_name_desc(tag_t tag, const char *name, const char *description)
{
    if (name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // Only the description may be null, and is then stored as "". A second call for the same tag
    // replaces both texts.
    if (!fits(name, UF_UGMGR_NAME_BUFSIZE) || !fits(description, UF_UGMGR_DESC_BUFSIZE))
        return NX_ERR_NAME_TOO_LONG;
    manager().names[tag] = NameDesc{name, text_or_empty(description)};
    return 0;
}

// Goes back to the state of a first use: inactive, with both tables empty.
extern "C" void nx_test_clear_ugmgr(void)
{
    Manager &m = manager();
    m.active = false;
    m.parts.clear();
    m.names.clear();
}
