// Loading our own shared modules on their first call: the module beside the
// program's file, its functions into the stubs' table, and a clear end of
// the run when it cannot be had.
#include "platform/os/os_modules.h"

#include "platform/os/os_temp_files.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {
os_module_failure_report failure_report = nullptr;
std::mutex loading;

// The directory of the running program's file with its final '/', "" when
// the system cannot say.
std::string program_dir(void)
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof path - 1))
        return "";
    path[n] = '\0';
    char *slash = strrchr(path, '/');
    if (!slash)
        return "";
    slash[1] = '\0';
    return path;
}

int module_exit_code = OS_MODULE_LOAD_FAILED;

[[noreturn]] void fail(const os_lazy_module *module, const std::string &path, const char *why)
{
    std::string text = std::string("Error: cannot load ") + module->what + " (" +
                       (path.empty() ? std::string(module->file_name) : path) + "): " + (why ? why : "unknown reason") +
                       " - the run stops\n";
    os_stop_for_missing_module(text.c_str());
}
}  // namespace

void os_stop_for_missing_module(const char *text)
{
    fflush(stdout);
    fputs(text, stderr);
    if (failure_report)
        failure_report(text);
    // Like a run that a signal ends, it leaves nothing half-written behind.
    os_remove_listed_temps_at_signal();
    exit(module_exit_code);
}

void os_set_module_failure_report(os_module_failure_report report)
{
    failure_report = report;
}

void os_set_module_exit_code(int code)
{
    module_exit_code = code;
}

int os_program_directory(char *dir, size_t size)
{
    if (size == 0)
        return -1;
    dir[0] = '\0';
    const std::string found = program_dir();
    if (found.empty() || found.size() >= size)
        return -1;
    memcpy(dir, found.c_str(), found.size() + 1);
    return 0;
}

void os_load_lazy_module(const os_lazy_module *module)
{
    // Two threads that meet an empty table at once both come here; the
    // second finds the module loaded and writes the same addresses again.
    std::lock_guard<std::mutex> hold(loading);
    const std::string dir = program_dir();
    if (dir.empty())
        fail(module, "", "the program's own directory is unknown");
    const std::string path = dir + module->file_name;
    // Every reference resolved now: a module that does not fit the program
    // is refused here, not at some later call.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        fail(module, path, dlerror());
    for (int i = 0; i < module->count; ++i) {
        void *f = dlsym(handle, module->names[i]);
        if (!f)
            fail(module, path, (std::string("it has no function ") + module->names[i]).c_str());
        module->table[i] = f;
    }
}
