// Log capture: each capture is a stream of its own whose bytes are held in
// memory, beside the run log's own buffer, until the attempt's outcome is
// known. Nothing is written to a file: a capture that is thrown away leaves
// no trace, and no other process can read or replace a capture on its way
// back into the progress file.
#include "brep/prep/log_capture.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/types.h>

namespace {

struct CaptureHeld {
    std::string name;        // "qxtmp<n>": what the caller holds as the capture's path
    std::string text;        // the captured bytes
    int serial = 0;          // order of beginning: the newest is the innermost
    FILE *saved = nullptr;   // the stream current before it
    char *handed = nullptr;  // the path its caller holds
};

int capture_serial = 0;
int captures_open = 0;
long long bytes_kept = 0;
// The live captures by the text their callers hold as the path.
std::map<std::string, CaptureHeld *> &capture_table()
{
    static std::map<std::string, CaptureHeld *> table;
    return table;
}

ssize_t capture_write(void *cookie, const char *data, size_t size)
{
    static_cast<CaptureHeld *>(cookie)->text.append(data, size);
    return static_cast<ssize_t>(size);
}

int capture_close(void *)
{
    return 0;
}

// Closes the capture stream that is the progress stream now; true when that
// succeeded.
bool capture_close_current(void)
{
    FILE *current = g_run_log.progress_file;
    g_run_log.progress_file = nullptr;
    return current == nullptr || std::fclose(current) == 0;
}

void capture_restore(FILE *saved)
{
    g_run_log.progress_file = saved;
    sync_progress_file(1);
}

// Ends the capture named by path; its bytes written into `saved` (the
// enclosing capture's stream or the progress file) when keep is set.
void capture_end(FILE *saved, char *path, bool keep)
{
    auto it = capture_table().find(path);
    bool closed = capture_close_current();
    if (it != capture_table().end() && closed) {
        CaptureHeld *c = it->second;
        if (keep && saved != nullptr && !c->text.empty()) {
            progress_stream_write(saved, c->text.data(), c->text.size());
            bytes_kept += static_cast<long long>(c->text.size());
        }
        delete c;
        capture_table().erase(it);
        std::free(path);
        captures_open--;
    }
    capture_restore(saved);
}

}  // namespace

int begin_log_capture(FILE **saved, char **path)
{
    *saved = nullptr;
    *path = nullptr;
    CaptureHeld *c = new CaptureHeld;
    c->name = "qxtmp" + std::to_string(++capture_serial);
    cookie_io_functions_t io = {nullptr, capture_write, nullptr, capture_close};
    FILE *stream = fopencookie(c, "w", io);
    char *name = stream != nullptr ? strdup(c->name.c_str()) : nullptr;
    if (stream == nullptr || name == nullptr) {
        if (stream != nullptr)
            std::fclose(stream);
        delete c;
        return -1;
    }
    // Unbuffered: each write goes straight into the held text, so the stream
    // takes no buffer of its own. A stdio buffer is a large allocation, and
    // made once a capture (dozens a solid, after the kernel's many small
    // frees) it made the allocator gather its free lists every time.
    setvbuf(stream, nullptr, _IONBF, 0);
    c->serial = capture_serial;
    c->handed = name;
    capture_table()[c->name] = c;
    // What the run log holds so far belongs before the captured lines.
    sync_progress_file(1);
    *saved = g_run_log.progress_file;
    c->saved = *saved;
    *path = name;
    g_run_log.progress_file = stream;
    captures_open++;
    return 0;
}

int commit_log_capture(FILE *saved, char *path)
{
    if (path == nullptr)
        return 0;
    capture_end(saved, path, true);
    return 0;
}

int discard_log_capture(FILE *saved, char *path)
{
    if (path == nullptr)
        return 0;
    capture_end(saved, path, false);
    return 0;
}

int restart_log_capture(FILE **stream, const char *path)
{
    if (stream == nullptr || *stream == nullptr || path == nullptr)
        return 0;
    auto it = capture_table().find(path);
    if (it == capture_table().end())
        return 0;
    // What the stream still buffers belongs to the lines being dropped.
    std::fflush(*stream);
    it->second->text.clear();
    return 0;
}

int unwind_log_captures(int level)
{
    while (captures_open > level && !capture_table().empty()) {
        CaptureHeld *newest = nullptr;
        for (const auto &held : capture_table())
            if (newest == nullptr || held.second->serial > newest->serial)
                newest = held.second;
        int before = captures_open;
        capture_end(newest->saved, newest->handed, true);
        if (captures_open == before)
            break;  // its stream would not close
    }
    return 0;
}

int open_log_capture_count(void)
{
    return captures_open;
}
long long log_capture_files_made(void)
{
    return 0;
}
long long log_capture_bytes_kept(void)
{
    return bytes_kept;
}
