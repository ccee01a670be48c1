// The data package of a translated part: its files copied into a folder
// beside the output, packed by the installation's data-package tool
// ("createkbn", waited for), the copies removed, and the package uploaded
// ("uploadkbn", left running). Every child starts from its argument vector;
// the password reaches the tool on its standard input only.
#include "nx_read/core/output_packaging.h"

#include "frame/log/child_process.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_text.h"
#include "nx_read/core/reader_state.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The element standing for the password in the upload's argument vector:
// the tool reads the password from its standard input.
const char PASSWORD_FROM_INPUT[] = "-";

std::string env_text(const char *name, const char *fallback = "")
{
    const char *v = getenv(name);
    return v ? v : fallback;
}

// A QX_INTERNAL_ variable, gone from the environment once read.
std::string take_internal(const char *name)
{
    std::string v = env_text(name);
    unsetenv(name);
    return v;
}

bool exists(const std::string &path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// The directory part of a path ("" without a separator) and its last part.
std::string dir_of(const std::string &path)
{
    const char *name = util_path_file_name(path.c_str());
    if (name)
        return path.substr(0, (size_t)(name - path.c_str()) - 1);
    size_t sep = path.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : path.substr(0, sep);
}

std::string name_of(const std::string &path)
{
    const char *name = util_path_file_name(path.c_str());
    return name ? name : (path.find_last_of("/\\") == std::string::npos ? path : std::string());
}

bool same_directory(const std::string &a, const std::string &b)
{
    std::error_code ec;
    fs::path pa = fs::weakly_canonical(a.empty() ? "." : a, ec);
    if (ec)
        return a == b;
    fs::path pb = fs::weakly_canonical(b.empty() ? "." : b, ec);
    return ec ? a == b : pa == pb;
}

// The output folder or files folder, made when missing.
bool ensure_dir(const std::string &dir, const char *missing_line)
{
    if (exists(dir))
        return true;
    progress_info(missing_line, dir.c_str());
    qx_create_dir(dir.c_str());
    if (!exists(dir)) {
        progress_info("INFO : Failed to create directory\n");
        progress_info("INFO : KBN file not copied\n");
        return false;
    }
    progress_info("INFO : Directory has been created\n");
    return true;
}

std::vector<char *> words_of(std::vector<std::string> &elements)
{
    std::vector<char *> words;
    for (std::string &e : elements)
        words.push_back(&e[0]);
    words.push_back(nullptr);
    return words;
}

// Starts the upload without waiting; the password, when there is one,
// waits for the tool on its standard input.
int launch_upload(std::vector<std::string> &elements, const std::string &password)
{
    std::vector<char *> words = words_of(elements);
    if (password.empty())
        return launch_process_async(words.data());
    int fds[2];
    if (pipe(fds) != 0)
        return errno;
    std::string line = password + "\n";
    bool written = write(fds[1], line.data(), line.size()) == (ssize_t)line.size();
    close(fds[1]);
    if (!written) {
        close(fds[0]);
        return EIO;
    }
    // The child inherits standard input: for the start, it is the pipe.
    fflush(stdin);
    int saved = dup(0);
    int result = saved < 0 ? errno : 0;
    if (saved >= 0 && dup2(fds[0], 0) < 0)
        result = errno;
    close(fds[0]);
    if (result == 0)
        result = launch_process_async(words.data());
    if (saved >= 0) {
        dup2(saved, 0);
        close(saved);
    }
    return result;
}

void log_elements(const std::vector<std::string> &elements, int password_at)
{
    for (size_t i = 0; i < elements.size(); i++) {
        if ((int)i == password_at)
            progress_info("     : ******\n");
        else
            progress_info("     : %s\n", elements[i].c_str());
    }
}

}  // namespace

void read_kbn_server_settings(kbn_server_settings *s)
{
    s->server_url = take_internal("QX_INTERNAL_SERVER_URL");
    if (s->server_url.empty())
        s->server_url = env_text("QX_KBN_ServerUrl");
    s->user_email = take_internal("QX_INTERNAL_USER_EMAIL");
    s->user_password = take_internal("QX_INTERNAL_USER_PASSWORD");
    s->folder = env_text("QX_KBN_Folder", "Self");
    s->log_dir = take_internal("QX_INTERNAL_LOG_DIR");
    const char *log_name = getenv("QX_INTERNAL_LOG_FILE_NAME");
    std::string name = log_name ? log_name : "";
    unsetenv("QX_INTERNAL_LOG_FILE_NAME");
    s->has_log_file = log_name && !s->log_dir.empty();
    if (s->has_log_file) {
        char last = s->log_dir.back();
        s->log_file = s->log_dir + (last == '/' || last == '\\' ? "" : "/") + name;
    }
    s->project_name = take_internal("QX_INTERNAL_PROJECT_NAME");
    s->project_id = take_internal("QX_INTERNAL_PROJECT_ID");
    s->config_name = take_internal("QX_INTERNAL_CONFIG_NAME");
    s->use_log_dir = atoi(take_internal("QX_INTERNAL_USE_LOG_DIR").c_str());
    s->only_top_level = atoi(take_internal("QX_INTERNAL_ONLY_TOP_LEVEL").c_str());
    const char *formats = getenv("QX_INTERNAL_OUTPUT_FORMATS");
    if (formats) {
        std::string all = formats;
        size_t from = 0;
        for (;;) {
            size_t semi = all.find(';', from);
            s->output_formats.push_back(
                all.substr(from, semi == std::string::npos ? std::string::npos : semi - from).substr(0, 255));
            if (semi == std::string::npos)
                break;
            from = semi + 1;
        }
        unsetenv("QX_INTERNAL_OUTPUT_FORMATS");
    }
}

int read_kbn_settings_file(const char *path, kbn_server_settings *s)
{
    std::ifstream in(path ? path : "");
    std::string line;
    for (int n = 1; std::getline(in, line); n++) {
        if (line.size() > 260)
            line.resize(260);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        switch (n) {
        case 1:
            break;
        case 2:
            s->log_dir = line;
            break;
        case 3: {
            char last = s->log_dir.empty() ? '/' : s->log_dir.back();
            s->log_file = s->log_dir + (last == '/' || last == '\\' ? "" : "/") + line;
            s->has_log_file = true;
            break;
        }
        case 4:
            s->use_log_dir = atoi(line.c_str());
            break;
        case 5:
            s->project_name = line;
            break;
        case 6:
            s->project_id = line;
            break;
        case 7:
            s->config_name = line;
            break;
        case 8:
            s->only_top_level = atoi(line.c_str());
            break;
        case 9:
            s->server_url = line;
            break;
        case 10:
            s->user_email = line;
            break;
        case 11:
            s->user_password = line;
            break;
        default:
            s->output_formats.push_back(line);
            break;
        }
    }
    return 0;
}

void free_kbn_copy_info(kbn_copy_info *info)
{
    *info = kbn_copy_info();
}

void free_kbn_server_settings(kbn_server_settings *s)
{
    // The password does not stay in memory longer than it is used.
    std::fill(s->user_password.begin(), s->user_password.end(), '\0');
    *s = kbn_server_settings();
}

int prepare_kbn_copy_dirs(const char *top_part, const char *output_dir, kbn_copy_info *info, int *status)
{
    std::string top = top_part ? top_part : "";
    if (top.empty()) {
        progress_info("INFO : Invalid top level part '%s' - no files copied\n", top.c_str());
        *status = -1;
        return 1;
    }
    info->input_dir = dir_of(top);
    std::string out = output_dir ? output_dir : "";
    if (out.empty()) {
        progress_info("INFO : Output file name not given - no files copied\n");
        *status = -1;
        return 1;
    }
    while (out.size() > 1 && (out.back() == '/' || out.back() == '\\'))
        out.pop_back();
    info->output_dir = out;
    if (same_directory(info->input_dir, out)) {
        progress_info("ERROR: KBN File Copy Failed\n");
        progress_info("     : Input directory is same as output directory - Can't copy files to same location\n");
        *status = -1;
        return 1;
    }
    if (!ensure_dir(out, "INFO : Output directory '%s' does not exist\n")) {
        *status = -1;
        return 1;
    }
    char seconds[32];
    get_time_string(seconds, sizeof seconds);
    info->files_dir = out + "/files_" + seconds;
    if (!ensure_dir(info->files_dir, "INFO : Output Files directory '%s' does not exist\n")) {
        *status = -1;
        return 1;
    }
    progress_info("INFO : Output File directory '%s' specified for KBN file copy\n", info->files_dir.c_str());
    return 0;
}

int copy_part_files_kbn(const char *top_part, kbn_copy_info *info, int only_top, int *copied, int *failed)
{
    std::string top = top_part ? top_part : "";
    if (!only_top) {
        // The parts the structure read met.
        for (const struct_part &part : struct_parts) {
            progress_debug("INFO : Part name '%s', detail id = %d, occ_tag = %d\n", part.part_name.c_str(),
                           part.gco_detail_id, part.occ_tag);
            if (part.part_name == top)
                continue;
            std::string name = name_of(part.part_name);
            std::string destination = info->files_dir + "/" + name;
            if (part.part_name.empty() || name.empty() || exists(destination))
                continue;
            progress_info("INFO : Copying '%s' to '%s'\n", part.part_name.c_str(), destination.c_str());
            if (qx_copy_file(part.part_name.c_str(), destination.c_str()) != 0) {
                progress_info("INFO : Failed to Copy file \n");
                (*failed)++;
            } else {
                progress_info("INFO : Copy File OK\n");
                (*copied)++;
                info->copied_count++;
                info->copied_files.push_back(destination);
            }
        }
    }
    // The top part: a name without a folder is a file of the current one.
    std::string root_name = name_of(top);
    info->kbn_name = root_name;
    for (char &c : info->kbn_name)
        if (c == '.')
            c = '_';
    info->kbn_name += ".kbn";
    info->root_copy = info->files_dir + "/" + root_name;
    progress_info("INFO : Copying '%s' to '%s'\n", top.c_str(), info->root_copy.c_str());
    if (qx_copy_file(top.c_str(), info->root_copy.c_str()) != 0) {
        progress_info("INFO : Failed to Copy Root file \n");
        return 1;
    }
    progress_info("INFO : Copy Root File OK\n");
    info->copied_count++;
    info->copied_files.push_back(info->root_copy);
    return 0;
}

int run_kbn_tool(const kbn_server_settings *s, kbn_copy_info *info, int *status)
{
    std::string inst = env_text("QX_INST");
    std::string tool;
    if (!inst.empty()) {
        char last = inst.back();
        tool = inst + (last == '/' || last == '\\' ? "" : "/") + "bin/Ferrymark";
    }
    if (tool.empty() || !exists(tool)) {
        progress_debug("<ERROR> - uploadKBN '%s' does not exist\n", tool.c_str());
        *status = -2;
        return 1;
    }
    std::string package = info->output_dir + "/" + info->kbn_name;
    std::vector<std::string> create = {
        tool, "createkbn", package, info->files_dir, "rootfile", info->root_copy, "deleterootfolder", "deleterootfile"};
    progress_info("INFO : Creating .kbn\n");
    log_elements(create, -1);
    std::vector<char *> words = words_of(create);
    int code = g_run_log.progress_debug_enabled ? run_command_line(words.data()) : launch_converter(words.data());
    report_translator_exit_code(code);
    if (code != 0) {
        if (!exists(package)) {
            *status = -3;
            return 1;
        }
        progress_debug("INFO : Error from 'createkbn' process, but KBN file created - continue\n");
    }
    for (const std::string &file : info->copied_files) {
        if (!exists(file))
            continue;
        progress_debug("INFO : deleting '%s'\n", file.c_str());
        std::error_code ec;
        if (!fs::remove(file, ec))
            progress_debug("INFO : Failed to delete '%s', errno = %d\n", file.c_str(), ec.value());
    }
    if (!exists(package)) {
        progress_info("<ERROR> - uploadKBN file '%s' not created\n", package.c_str());
        *status = -3;
        return 1;
    }
    if (s->server_url.empty()) {
        progress_debug("<ERROR> - Env 'QX_KBN_ServerUrl' not set\n");
        *status = -4;
        return 1;
    }
    std::vector<std::string> upload = {tool, "uploadkbn", package, s->server_url};
    int password_at = -1;
    bool with_password = !s->user_email.empty() && !s->user_password.empty();
    if (with_password) {
        progress_info("INFO : Uploading KBN - User ID + Password supplied\n");
        upload.push_back(s->user_email);
        password_at = (int)upload.size();
        upload.push_back(PASSWORD_FROM_INPUT);
        if (!s->project_name.empty()) {
            if (s->project_name == "Common" || s->project_name == "Self") {
                upload.push_back(s->project_name);
            } else {
                upload.push_back("Project");
                upload.push_back(s->project_id);
            }
        } else {
            upload.push_back(s->folder);
        }
    } else {
        progress_info("INFO : Uploading KBN - Using Windows Credentials\n");
        upload.push_back(s->folder);
    }
    if (!getenv("QX_KBN_KEEP"))
        upload.push_back("deletekbn");
    if (!s->config_name.empty()) {
        upload.push_back("/Config");
        upload.push_back(s->config_name);
    }
    for (const std::string &format : s->output_formats)
        if (!format.empty()) {
            upload.push_back("/Output");
            upload.push_back(format);
        }
    log_elements(upload, password_at);
    int started = launch_upload(upload, with_password ? s->user_password : std::string());
    int result = 0;
    if (started != 1) {
        *status = -4;
        result = 1;
    }
    const char *progress = g_run_log.progress_file_name;
    if (s->use_log_dir != 0 && s->has_log_file && progress && exists(progress)) {
        if (g_run_log.progress_file)
            fflush(g_run_log.progress_file);
        std::error_code ec;
        if (fs::copy_file(progress, s->log_file, fs::copy_options::overwrite_existing, ec) && !ec)
            progress_info("INFO : Progress file copied to %s\n", s->log_dir.c_str());
        else
            progress_info("INFO : Failed to copy progress file to %s\n", s->log_dir.c_str());
    }
    return result;
}

int process_kbn_upload(const char *top_part, const char *output_dir)
{
    kbn_server_settings settings;
    read_kbn_server_settings(&settings);
    kbn_copy_info info;
    int status = 0;
    if (prepare_kbn_copy_dirs(top_part, output_dir, &info, &status) == 0) {
        int copied = 0, failed = 0;
        if (copy_part_files_kbn(top_part, &info, settings.only_top_level, &copied, &failed) != 0) {
            // Without the top part there is no package: the files that
            // failed to copy, the top part with them, say so.
            status = failed + 1;
        } else {
            bool go = failed == 0 || (copied > 0 && !getenv("QX_IGNORE_DR_COPY_ERRORS"));
            if (go) {
                if (failed > 0)
                    translator_options.read_status = failed;
                run_kbn_tool(&settings, &info, &status);
            } else {
                progress_info("ERROR: copy errors, upload aborted\n");
                status = failed;
            }
        }
    }
    free_kbn_copy_info(&info);
    free_kbn_server_settings(&settings);
    return status;
}
