// Body records of the feature audit file: one line per solid history a
// translation handles, opened by the reader and finished in place by the
// writer. The open line carries a pad of blanks after its "#" so that the
// finished line fits over it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/log/run_log.h"
#include "gco/reports/csg_reports.h"
#include "gco/store/feature_audit_file.h"

namespace {

const char record_mark[] = "#BODY_RECORD ";
const int pad_length = 255;
const int line_room = 1024;  // at most 1023 characters and the newline

// The file name without its directory.
const char *base_name(const char *path)
{
    if (!path)
        return "";
    const char *base = path;
    for (const char *p = path; *p; p++)
        if (*p == '/' || *p == '\\')
            base = p + 1;
    return base;
}

}  // namespace

int write_body_record(int finished, const char *file_name, int body_id, long seconds, int count1, int count2,
                      int count3, int count4, int count5)
{
    FILE *f = feature_audit_stream();
    if (!f)
        return 0;
    const int status = fseek(f, 0, SEEK_END);
    if (status != 0)
        return status;
    // The name is cut so that the open line and its pad fit in one line of
    // the file; a longer name could never be found again to be finished.
    std::string name = base_name(file_name);
    const size_t name_room = line_room - 1 - pad_length - sizeof record_mark - 8 * 12 - 32;
    if (name.size() > name_room) {
        progress_warning("WARNING : Feature audit file name %s cut to %d characters\n", name.c_str(),
                         static_cast<int>(name_room));
        name.resize(name_room);
    }
    if (finished)
        fprintf(f, "%s,%d,%ld,%d,%d,%d,%d,%d,0,1,NA,NA,NA%*s\n", name.c_str(), body_id, seconds, count1, count2, count3,
                count4, count5, pad_length, "");
    else
        fprintf(f, "%s%s,%d,%ld,%d,%d,%d,%d,%d#%*s\n", record_mark, name.c_str(), body_id, seconds, count1, count2,
                count3, count4, count5, pad_length, "");
    fflush(f);
    return 0;
}

int update_body_record(int he_id, long elapsed_seconds, int succeeded, int failed, double volume_diff, double area_diff,
                       double cog_distance)
{
    FILE *f = feature_audit_stream();
    if (!f)
        return 0;
    int status = fseek(f, 0, SEEK_SET);
    if (status != 0)
        return status;
    char line[line_room + 1];
    for (;;) {
        const long start = ftell(f);
        if (!fgets(line, sizeof line, f))
            break;
        const char *mark = std::strstr(line, record_mark);
        if (!mark)
            continue;
        // The fields after the mark: name, id, seconds, five counts. The id
        // and seconds are the second and third fields from the end of the
        // counts, so a comma within the name cannot shift them.
        const char *data = mark + sizeof record_mark - 1;
        const char *end = std::strrchr(data, '#');
        if (!end)
            continue;
        const char *commas[8];
        int found = 0;
        for (const char *p = end; p > data && found < 7; p--)
            if (p[-1] == ',')
                commas[found++] = p - 1;
        if (found < 7)
            continue;
        // commas[6] precedes the id, commas[5] the seconds.
        const char *id_field = commas[6] + 1;
        if (std::atoi(id_field) != he_id)
            continue;
        const long old_seconds = std::atol(commas[5] + 1);
        std::string finished(data, commas[5] + 1);
        finished += std::to_string(old_seconds + elapsed_seconds);
        finished.append(commas[4], end);
        char tail[128];
        if (volume_diff > -1.0)
            snprintf(tail, sizeof tail, ",%d,%d,%-7.4f,%-7.4f,%-7.4f", succeeded, failed, volume_diff, area_diff,
                     cog_distance);
        else
            snprintf(tail, sizeof tail, ",%d,%d,NA,NA,NA", succeeded, failed);
        finished += tail;
        size_t old_length = std::strlen(line);
        if (old_length > 0 && line[old_length - 1] == '\n')
            old_length--;
        if (finished.size() > old_length) {
            progress_warning("WARNING : Feature audit record of body %d does not fit its line - left open\n", he_id);
            return 0;
        }
        finished.append(old_length - finished.size(), ' ');
        status = fseek(f, start, SEEK_SET);
        if (status != 0)
            return status;
        fputs(finished.c_str(), f);
        fputc('\n', f);
        fflush(f);
        return 0;
    }
    return 0;
}
