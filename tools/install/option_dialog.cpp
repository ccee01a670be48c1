// An option dialog library of the test installation (linked four times, as
// nx_export_dialog.so, nx_import_dialog.so, nx_p3dwrite_dialog.so and
// nx_MWR_dialog.so; NAME below is the library's file name without ".so").
// Its `ufsta` plays the
// user at the panel: it reads the loadOptions file it is given, records its
// lines, and answers as the environment says:
//   QX_DIALOG_STATUS   the status to return (a number; 0 when unset)
//   QX_DIALOG_OPTIONS  with status 0, the options file copied to the path
//                      on the loadOptions file's line 2
//   QX_DIALOG_LOG      a file that gets the line "NAME ufsta PATH" and each
//                      loadOptions line as "NAME line N: TEXT"
// With status 0 the copy's own failures give the dialog's statuses: 1 the
// loadOptions file cannot be opened, 3 line 2 is empty, 4 the options file
// cannot be read or written, 5 line 1 names no directory. Either file is
// read only when it is a regular file of at most 16 MiB.
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Far more than an options file holds.
const off_t k_options_bytes = off_t(16) << 20;

// Whether the path names a regular file of at most the bound, found
// without blocking (a FIFO without a writer would hold NX at the panel)
// and without reading a device that never ends.
bool small_regular_file(const char *path)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= k_options_bytes;
    close(fd);
    return ok;
}

std::vector<std::string> read_lines(std::ifstream &in)
{
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The library's own name: its file's, without the folder and ".so".
std::string library_name()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&library_name), &info) == 0 || info.dli_fname == nullptr)
        return "option_dialog";
    return std::filesystem::path(info.dli_fname).stem().string();
}

void record(const std::string &path, const std::vector<std::string> &lines)
{
    const char *log = std::getenv("QX_DIALOG_LOG");
    if (log == nullptr || *log == '\0')
        return;
    const std::string name = library_name();
    std::ofstream out(log, std::ios::app);
    out << name << " ufsta " << path << '\n';
    for (size_t i = 0; i < lines.size(); i++)
        out << name << " line " << i + 1 << ": " << lines[i] << '\n';
}

int copy_options(const std::vector<std::string> &lines)
{
    if (lines.size() < 2 || lines[1].empty())
        return 3;
    std::error_code ec;
    if (!lines[0].empty() && !std::filesystem::is_directory(lines[0], ec))
        return 5;
    const char *options = std::getenv("QX_DIALOG_OPTIONS");
    if (options == nullptr || *options == '\0' || !small_regular_file(options))
        return 4;
    std::ifstream in(options, std::ios::binary);
    if (!in)
        return 4;
    std::ofstream out(lines[1], std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out.close();
    return out ? 0 : 4;
}

}  // namespace

extern "C" void ufsta(char *param, int *retcode, int param_len)
{
    if (retcode == nullptr)
        return;
    std::string path = param != nullptr && param_len > 0 ? std::string(param, param_len) : "";
    path = path.c_str();  // up to its first zero
    std::ifstream in;
    if (small_regular_file(path.c_str()))
        in.open(path);
    if (!in.is_open() || !in) {
        record(path, {});
        *retcode = 1;
        return;
    }
    std::vector<std::string> lines = read_lines(in);
    record(path, lines);
    const char *status = std::getenv("QX_DIALOG_STATUS");
    int answer = status != nullptr && *status != '\0' ? std::atoi(status) : 0;
    *retcode = answer != 0 ? answer : copy_options(lines);
}
