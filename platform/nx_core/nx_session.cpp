// The stand-in's session: initialisation, release, memory hand-back, system
// log, customer defaults, environment, tags and the test hooks.
#include "platform/nx_core/nx_body_calls.h"
#include "platform/nx_core/nx_feat_calls.h"
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_syslog_test.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_core/nx_ui_test.h"
#include "platform/nx_ugopen/uf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace nx {

namespace {

// Tags start high, clear of the small marker values callers keep in tag
// fields, and stay below 2^31 so that they print as positive numbers.
const tag_t FIRST_TAG = 0x00100000u;
// The last tag handed out, so the first one new_tag gives is FIRST_TAG + 1, 0x00100001.
// nx_test_reset does not rewind it: a tag kept from before a reset is never given to another
// object.
tag_t last_tag = FIRST_TAG;

// One row of the table UF_get_customer_default searches in order. Both pointers name string
// literals, so callers are given a copy they can free, never the row's own text.
struct Default {
    const char *name;
    const char *value;
};

// The customer defaults the translators ask for, as a site would set them.
const Default customer_defaults[] = {
    {"UG_objectColor", "87"},
    {"UG_viewFittingOption", "0"},
    {"UG_layer", "1"},
    {"Assemblies_ModelReferenceSet", "MODEL"},
};

// The default system log text in UF_ask_syslog_filename spells the same release, 2406, on its own;
// change both together.
const char RELEASE[] = "NX V2406 (stand-in)";

}  // namespace

// The lambda runs once, at the first call, so the assembly options are set before anyone sees the
// session. The object is never deleted, which keeps it usable for code that runs while the program
// exits.
Session &session()
{
    static Session *s = [] {
        Session *fresh = new Session;
        init_assem_options(fresh->assem_options);
        return fresh;
    }();
    return *s;
}

// Further failures of an armed function after its first (nx_test_fail_times).
static std::map<std::string, int> fail_again;

// True exactly while fail_next holds an entry. Each place that adds to or removes from fail_next
// must set it again.
bool nx_failures_armed = false;

// Looks up the failure armed for a function and uses up one turn of it. 0 means carry on, which is
// why a status of 0 cannot be armed and nx_test_fail_after takes it as disarming.
int take_armed_failure(const char *function)
{
    Session &s = session();
    auto it = s.fail_next.find(function);
    if (it == s.fail_next.end())
        return 0;
    auto pass = s.fail_pass.find(function);
    // Passes are spent before the failure. Armed with passes = 2, the first two calls take the
    // count 2, 1, 0 and return 0; the third finds 0 and gets the status.
    if (pass != s.fail_pass.end() && pass->second > 0) {
        pass->second--;
        return 0;
    }
    int status = it->second;
    // fail_again counts the failures still due after this one. With nx_test_fail_times(f, 3,
    // status) it starts at 2: the first two failures lower it to 0 and keep the entry, the third
    // erases it.
    auto again = fail_again.find(function);
    if (again != fail_again.end() && again->second > 0)
        again->second--;
    else
        s.fail_next.erase(it);
    nx_failures_armed = !s.fail_next.empty();
    return status;
}

tag_t new_tag()
{
    // The highest tag given is 0x7ffffff0. After that each call returns NULL_TAG, so a caller must
    // check for it before it files an object.
    if (last_tag >= 0x7ffffff0u)
        return NULL_TAG;
    return ++last_tag;
}

// Cuts text that does not fit and terminates what it writes: with size 8, a text of 10 characters
// gives 7 and the terminator. A null or zero-sized buffer is left alone.
void copy_text(char *buffer, size_t size, const std::string &text)
{
    if (buffer == nullptr || size == 0)
        return;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// A session loads components fully from the parent part's directory.
void init_assem_options(UF_ASSEM_options_t &o)
{
    o = UF_ASSEM_options_t{};
    o.load_options = 0;
    o.load_components = 1;
    o.load_fully = 1;
    o.apply_to_all_levels = 0;
    o.load_wave_data = 0;
}

// The copy comes from malloc because callers hand it back through UF_free, which calls std::free;
// new[] here would not match. Null when memory runs out, which the calls below turn into
// NX_ERR_NO_MEMORY.
char *dup_text(const std::string &text)
{
    char *p = static_cast<char *>(std::malloc(text.size() + 1));
    if (p != nullptr)
        std::memcpy(p, text.c_str(), text.size() + 1);
    return p;
}

}  // namespace nx

using namespace nx;

extern "C" int UF_initialize(void)
{
    NX_ENTER("UF_initialize");
    session().initialized = true;
    return 0;
}

// Whether UF_terminate leaves the system log's file (nx_test_keep_syslog).
static bool g_keep_syslog = false;

// Deletes the file and forgets its path, so the next UF_ask_syslog_filename writes a new one. Does
// nothing when no log was asked for.
static void remove_syslog()
{
    Session &s = session();
    if (!s.syslog.empty()) {
        std::remove(s.syslog.c_str());
        s.syslog.clear();
    }
}

extern "C" int UF_terminate(void)
{
    NX_ENTER("UF_terminate");
    Session &s = session();
    // The loop ends only because destroy_part takes the part out of s.parts; the list must not be
    // walked with an iterator here.
    while (!s.parts.empty())
        destroy_part(s.parts.back());
    // A kept file stays on disk but its path is forgotten, so nx_test_syslog_path gives "" after
    // this. Ask for the path before ending the session.
    if (g_keep_syslog)
        s.syslog.clear();
    else
        remove_syslog();
    s.initialized = false;
    return 0;
}

extern "C" int UF_is_initialized(void)
{
    return session().initialized ? 1 : 0;
}

extern "C" void UF_free(void *data)
{
    std::free(data);
}

// Frees each string, then the array that holds them. Null entries do no harm, as std::free ignores
// null.
extern "C" void UF_free_string_array(int count, char **strings)
{
    if (strings == nullptr)
        return;
    for (int i = 0; i < count; i++)
        std::free(strings[i]);
    std::free(strings);
}

extern "C" void *UF_allocate_memory(unsigned int nbytes, int *error_code)
{
    // malloc(0) may return null, which would read as out of memory, so a request for nothing gets
    // one byte.
    void *data = std::malloc(nbytes > 0 ? nbytes : 1);
    if (error_code != nullptr)
        *error_code = data != nullptr ? 0 : NX_ERR_NO_MEMORY;
    return data;
}

extern "C" int UF_get_release(char **release)
{
    NX_ENTER_INIT("UF_get_release");
    if (release == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    const std::string &own = session().release;
    *release = dup_text(own.empty() ? std::string(RELEASE) : own);
    return *release ? 0 : NX_ERR_NO_MEMORY;
}

// The system log is written when first asked for: a file of our own in the
// temporary directory, created exclusively, removed when the session ends.
extern "C" int UF_ask_syslog_filename(char **filename)
{
    NX_ENTER_INIT("UF_ask_syslog_filename");
    if (filename == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Session &s = session();
    if (s.syslog.empty()) {
        const char *dir = std::getenv("TMPDIR");
        std::string path = std::string(dir && *dir ? dir : "/tmp") + "/nx_syslog_XXXXXX";
        // mkstemp writes the real name over the six X characters, so it needs a writable,
        // terminated buffer of its own.
        std::vector<char> buf(path.begin(), path.end());
        buf.push_back('\0');
        int fd = mkstemp(buf.data());
        if (fd < 0)
            return NX_ERR_WRITE_FAILED;
        std::string text = s.syslog_text.empty() ? "NX session log\nUGII_MAJOR_VERSION 2406\nUGII_MINOR_VERSION 0\n"
                                                   "UGII_SUBMINOR_VERSION 0\n"
                                                 : s.syslog_text;
        ssize_t n = write(fd, text.data(), text.size());
        close(fd);
        // A short write counts as failure too. The path is stored only after a full write, so a
        // failed call leaves no file behind and the next one starts again.
        if (n != (ssize_t)text.size()) {
            unlink(buf.data());
            return NX_ERR_WRITE_FAILED;
        }
        s.syslog = buf.data();
    }
    *filename = dup_text(s.syslog);
    return *filename ? 0 : NX_ERR_NO_MEMORY;
}

extern "C" int UF_get_customer_default(const char *name, int units, char **value)
{
    (void)units;
    NX_ENTER_INIT("UF_get_customer_default");
    if (name == nullptr || value == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *value = nullptr;
    // Values set in the session come before the built-in table. An entry holding an empty text
    // still counts as set, unlike the release, where empty means the built-in one.
    auto set = session().customer_defaults.find(name);
    if (set != session().customer_defaults.end()) {
        *value = dup_text(set->second);
        return *value ? 0 : NX_ERR_NO_MEMORY;
    }
    for (const Default &d : customer_defaults) {
        if (std::strcmp(d.name, name) == 0) {
            *value = dup_text(d.value);
            return *value ? 0 : NX_ERR_NO_MEMORY;
        }
    }
    return NX_ERR_NOT_FOUND;
}

// The translation points into the process environment and must not go to UF_free, unlike the text
// of UF_get_customer_default. A variable that is not set gives status 0 and a null translation.
extern "C" int UF_translate_variable(const char *variable, char **translation)
{
    NX_ENTER("UF_translate_variable");
    if (variable == nullptr || translation == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *translation = std::getenv(variable);
    return 0;
}

// Puts the fields back one by one in the same Session object, so references to it stay good. A new
// field of Session needs its own line here, or its value leaks into the next test.
extern "C" void nx_test_reset(void)
{
    Session &s = session();
    while (!s.parts.empty())
        destroy_part(s.parts.back());
    remove_syslog();
    s.initialized = false;
    s.display = s.work = nullptr;
    // Swapping with an empty vector gives the storage back as well; clear() would keep its
    // capacity.
    std::vector<Object *>().swap(s.by_tag);
    s.tag_base = 0;
    init_assem_options(s.assem_options);
    s.display_state = 1;
    s.fail_next.clear();
    nx_failures_armed = false;
    s.fail_pass.clear();
    // Kept outside Session, so it has to be emptied by itself.
    fail_again.clear();
    s.allow_multiple_displayed = true;
    s.update_pending = true;
    s.application = "UG_APP_MODELING";
    s.undo_marks.clear();
    s.customer_defaults.clear();
    s.release.clear();
    s.syslog_text.clear();
    s.next_load_status.clear();
    s.sketch_open = false;
    s.active_sketch = NULL_TAG;
    s.sketch_name.clear();
    s.text_mode = 0;
    s.test_fonts = false;
    s.known_fonts.clear();
    nx_ui_reset();
    forget_feature_history();
    forget_consumed();
}

extern "C" void nx_test_set_release(const char *release)
{
    session().release = release != nullptr ? release : "";
}

extern "C" void nx_test_set_syslog(const char *text)
{
    // Dropping the present file makes the next UF_ask_syslog_filename write one with the new text.
    remove_syslog();
    session().syslog_text = text != nullptr ? text : "";
}

extern "C" void nx_test_keep_syslog(int keep)
{
    g_keep_syslog = keep != 0;
}

// The pointer is into the session's own string: use it before the log is next made, removed or
// forgotten.
extern "C" const char *nx_test_syslog_path(void)
{
    return session().syslog.c_str();
}

extern "C" void nx_test_add_load_status(const char *file_name, int status)
{
    if (file_name != nullptr)
        session().next_load_status.emplace_back(file_name, status);
}

extern "C" int nx_test_create_feature(const char *type, int n, const tag_t *objects, tag_t *feature)
{
    if (type == nullptr || *type == '\0' || feature == nullptr || n < 0 || (n > 0 && objects == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    *feature = NULL_TAG;
    Part *p = work_part();
    if (!session().initialized || p == nullptr)
        return NX_ERR_NO_PART;
    std::vector<Object *> members;
    // All members are checked before the feature is made, so a bad one changes nothing. Each must
    // be a live object of the work part and not itself a feature.
    for (int i = 0; i < n; i++) {
        Object *o = find_object(objects[i]);
        if (o == nullptr || o->part != p || o->type == FEATURE_TYPE)
            return NX_ERR_BAD_ARGUMENT;
        members.push_back(o);
    }
    Object *f = create_feature(p, type, members);
    if (f == nullptr)
        return NX_ERR_NO_MEMORY;
    *feature = f->tag;
    return 0;
}

extern "C" void nx_test_fail_next(const char *function, int status)
{
    nx_test_fail_after(function, 0, status);
}

extern "C" void nx_test_fail_after(const char *function, int passes, int status)
{
    if (function == nullptr)
        return;
    // Old pass and repeat counts go first, so arming a function again starts afresh.
    session().fail_pass.erase(function);
    fail_again.erase(function);
    if (status == 0) {
        session().fail_next.erase(function);
        // Other functions may still be armed, so the flag follows the map and is not simply set to
        // false.
        nx_failures_armed = !session().fail_next.empty();
        return;
    }
    session().fail_next[function] = status;
    nx_failures_armed = true;
    if (passes > 0)
        session().fail_pass[function] = passes;
}

extern "C" void nx_test_fail_times(const char *function, int times, int status)
{
    // This call erases the repeat count, so the count must be set after it. The first failure
    // comes from fail_next, hence times - 1.
    nx_test_fail_after(function, 0, status);
    if (function != nullptr && status != 0 && times > 1)
        fail_again[function] = times - 1;
}

extern "C" long long nx_ask_persistent_id(tag_t object)
{
    Object *o = find_object(object);
    return o == nullptr ? 0 : o->pid;
}

extern "C" long long nx_test_lines_copied(tag_t part)
{
    const nx::Part *p = nx::find_part(part);
    return p == nullptr ? -1 : (long long)p->lines_copied;
}
