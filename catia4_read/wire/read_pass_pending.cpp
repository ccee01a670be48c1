// The reporters of read_pass_pending.h for readers that are not built yet.
// An element such a reader leaves unread gets one "not built yet" line
// naming it and counts as a read error, so that an element the run cannot
// translate is never dropped silently. Delete them when the last real
// reader lands.
#include "catia4_read/wire/read_pass_pending.h"

#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// The elements each reader not built yet left unread, by reader, in the
// order first met; reported and emptied by report_not_built_cat.
struct not_built_count {
    const char *reader;
    const char *plural;
    int count;
};
std::vector<not_built_count> g_not_built;

// The one line of an element that a reader not built yet leaves unread;
// the run then ends with read errors. reader names the reader ("CSG solid
// reader"), plural the elements it reads.
void element_not_read(const char *reader, const char *plural, int model, int jent)
{
    char text[81];
    if (get_cat_tag_text(model, jent, text) > 0)
        progress_error("Error: The %s is not built yet - catia id %d ident %s not read\n", reader, jent, text);
    else
        progress_error("Error: The %s is not built yet - catia id %d not read\n", reader, jent);
    translator_options.read_status = 1;
    for (not_built_count &c : g_not_built)
        if (strcmp(c.reader, reader) == 0) {
            c.count++;
            return;
        }
    g_not_built.push_back({reader, plural, 1});
}

}  // namespace

void report_not_built_cat(void)
{
    for (const not_built_count &c : g_not_built)
        progress_error("Error: %d %s not read - the %s is not built yet\n", c.count, c.plural, c.reader);
    g_not_built.clear();
}

void count_not_built_cat(const char *reader, const char *plural, int model, int jent)
{
    element_not_read(reader, plural, model, jent);
}
