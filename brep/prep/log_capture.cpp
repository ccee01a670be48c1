// Log capture through per-process temporary files.
#include "brep/prep/log_capture.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "frame/util/util_temp.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int capture_serial = 0;
int captures_open = 0;
long long files_made = 0, bytes_kept = 0;

void capture_remove(const char *path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// Closes the capture file that is the progress stream now; true when that
// succeeded (the file may then be read back or deleted).
bool capture_close_current(void) {
  FILE *current = g_run_log.progress_file;
  g_run_log.progress_file = nullptr;
  return current == nullptr || std::fclose(current) == 0;
}

// The saved stream current again, written out as the run log does it.
void capture_restore(FILE *saved) {
  g_run_log.progress_file = saved;
  sync_progress_file(1);
}

} // namespace

int begin_log_capture(FILE **saved, char **path) {
  *saved = nullptr;
  *path = nullptr;
  std::string name = "qxtmp" + std::to_string(++capture_serial);
  char *made = util_process_temp_file_path(name.c_str(), nullptr);
  if (made == nullptr) return -1;
  FILE *file = std::fopen(made, "w");
  if (file == nullptr) {
    capture_remove(made);
    std::free(made);
    return -1;
  }
  // What the run log holds so far belongs before the captured lines.
  sync_progress_file(1);
  *saved = g_run_log.progress_file;
  *path = made;
  g_run_log.progress_file = file;
  captures_open++;
  files_made++;
  return 0;
}

int commit_log_capture(FILE *saved, char *path) {
  if (path == nullptr) return 0;
  if (capture_close_current()) {
    if (FILE *in = std::fopen(path, "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, in) != nullptr)
        if (saved != nullptr) {
          size_t n = std::strlen(line);
          progress_stream_write(saved, line, n);
          bytes_kept += static_cast<long long>(n);
        }
      std::fclose(in);
    }
    capture_remove(path);
    std::free(path);
    captures_open--;
  }
  capture_restore(saved);
  return 0;
}

int discard_log_capture(FILE *saved, char *path) {
  if (path == nullptr) return 0;
  if (capture_close_current()) {
    capture_remove(path);
    std::free(path);
    captures_open--;
  }
  capture_restore(saved);
  return 0;
}

int restart_log_capture(FILE **stream, const char *path) {
  if (stream == nullptr || *stream == nullptr || path == nullptr) return 0;
  std::fflush(*stream);
  std::fclose(*stream);
  *stream = std::fopen(path, "w");
  return 0;
}

int open_log_capture_count(void) { return captures_open; }
long long log_capture_files_made(void) { return files_made; }
long long log_capture_bytes_kept(void) { return bytes_kept; }
