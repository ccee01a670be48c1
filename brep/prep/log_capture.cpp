// Log capture: each capture is a stream of its own whose bytes are held in
// memory and spill into a per-process temporary file only when they grow
// large, so that the many captures of a face that goes through quietly
// cost no file at all.
#include "brep/prep/log_capture.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "frame/util/util_temp.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>

namespace {

// Bytes a capture holds in memory before it moves to its file.
const size_t CAPTURE_MEMORY_LIMIT = 64 * 1024;

struct CaptureHeld {
  std::string name;    // "qxtmp<n>": the name of its file, should it need one
  std::string text;    // the bytes while in memory
  char *file_path = nullptr;
  FILE *file = nullptr; // the spill file once made
  bool failed = false;  // the spill file could not be made or written
};

int capture_serial = 0;
int captures_open = 0;
long long files_made = 0, bytes_kept = 0;
// The live captures by the text their callers hold as the path.
std::map<std::string, CaptureHeld *> &capture_table() {
  static std::map<std::string, CaptureHeld *> table;
  return table;
}

void capture_remove(const char *path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// Moves the held bytes into a new exclusive temporary file.
bool capture_spill(CaptureHeld *c) {
  c->file_path = util_process_temp_file_path(c->name.c_str(), nullptr);
  if (c->file_path == nullptr) return false;
  c->file = std::fopen(c->file_path, "w");
  if (c->file == nullptr) {
    capture_remove(c->file_path);
    std::free(c->file_path);
    c->file_path = nullptr;
    return false;
  }
  files_made++;
  bool ok = std::fwrite(c->text.data(), 1, c->text.size(), c->file) == c->text.size();
  c->text.clear();
  c->text.shrink_to_fit();
  return ok;
}

ssize_t capture_write(void *cookie, const char *data, size_t size) {
  CaptureHeld *c = static_cast<CaptureHeld *>(cookie);
  if (c->file != nullptr) {
    if (std::fwrite(data, 1, size, c->file) != size) c->failed = true;
    return static_cast<ssize_t>(size);
  }
  c->text.append(data, size);
  // Too much to hold: the rest goes to the file (what fails is kept in
  // memory rather than lost).
  if (c->text.size() > CAPTURE_MEMORY_LIMIT && !c->failed && !capture_spill(c)) c->failed = true;
  return static_cast<ssize_t>(size);
}

int capture_close(void *) { return 0; }

// Closes the capture stream that is the progress stream now; true when that
// succeeded.
bool capture_close_current(void) {
  FILE *current = g_run_log.progress_file;
  g_run_log.progress_file = nullptr;
  return current == nullptr || std::fclose(current) == 0;
}

void capture_restore(FILE *saved) {
  g_run_log.progress_file = saved;
  sync_progress_file(1);
}

// Ends the capture named by path; its bytes written into `saved` when
// keep is set.
void capture_end(FILE *saved, char *path, bool keep) {
  auto it = capture_table().find(path);
  bool closed = capture_close_current();
  if (it != capture_table().end() && closed) {
    CaptureHeld *c = it->second;
    if (keep && saved != nullptr) {
      if (c->file != nullptr) {
        std::fclose(c->file);
        c->file = nullptr;
        // Read back in pieces of a line at most 255 bytes long.
        if (FILE *in = std::fopen(c->file_path, "r")) {
          char line[256];
          while (std::fgets(line, sizeof line, in) != nullptr) {
            size_t n = std::strlen(line);
            progress_stream_write(saved, line, n);
            bytes_kept += static_cast<long long>(n);
          }
          std::fclose(in);
        }
      } else if (!c->text.empty()) {
        progress_stream_write(saved, c->text.data(), c->text.size());
        bytes_kept += static_cast<long long>(c->text.size());
      }
    }
    if (c->file != nullptr) std::fclose(c->file);
    if (c->file_path != nullptr) {
      capture_remove(c->file_path);
      std::free(c->file_path);
    }
    delete c;
    capture_table().erase(it);
    std::free(path);
    captures_open--;
  }
  capture_restore(saved);
}

} // namespace

int begin_log_capture(FILE **saved, char **path) {
  *saved = nullptr;
  *path = nullptr;
  CaptureHeld *c = new CaptureHeld;
  c->name = "qxtmp" + std::to_string(++capture_serial);
  cookie_io_functions_t io = {nullptr, capture_write, nullptr, capture_close};
  FILE *stream = fopencookie(c, "w", io);
  char *name = stream != nullptr ? strdup(c->name.c_str()) : nullptr;
  if (stream == nullptr || name == nullptr) {
    if (stream != nullptr) std::fclose(stream);
    delete c;
    return -1;
  }
  capture_table()[c->name] = c;
  // What the run log holds so far belongs before the captured lines.
  sync_progress_file(1);
  *saved = g_run_log.progress_file;
  *path = name;
  g_run_log.progress_file = stream;
  captures_open++;
  return 0;
}

int commit_log_capture(FILE *saved, char *path) {
  if (path == nullptr) return 0;
  capture_end(saved, path, true);
  return 0;
}

int discard_log_capture(FILE *saved, char *path) {
  if (path == nullptr) return 0;
  capture_end(saved, path, false);
  return 0;
}

int restart_log_capture(FILE **stream, const char *path) {
  if (stream == nullptr || *stream == nullptr || path == nullptr) return 0;
  auto it = capture_table().find(path);
  if (it == capture_table().end()) return 0;
  // What the stream still buffers belongs to the lines being dropped.
  std::fflush(*stream);
  CaptureHeld *c = it->second;
  c->text.clear();
  if (c->file != nullptr && std::freopen(c->file_path, "w", c->file) == nullptr) {
    c->file = nullptr;
    c->failed = true;
  }
  return 0;
}

int open_log_capture_count(void) { return captures_open; }
long long log_capture_files_made(void) { return files_made; }
long long log_capture_bytes_kept(void) { return bytes_kept; }
