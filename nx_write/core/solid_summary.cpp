// The converter's progress file read into the run's own, the list of
// B-rep solids converted in a run with its summary, and the converter's
// exit code texts; see solid_converter.h.
#include "nx_write/core/nx_writer.h"
#include "nx_write/core/solid_converter.h"

#include "frame/log/child_process.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Head and tail are both null for an empty list; otherwise the tail's next is null. Append and
// clear keep the two in step, with no locking.
bsolid_summary_node *summary_head = nullptr;
// Its last node: a run of many solids appends without walking the list.
bsolid_summary_node *summary_tail = nullptr;

}  // namespace

bsolid_summary_node *bsolid_summary_list(void)
{
    return summary_head;
}

// Frees every node, so pointers obtained earlier from bsolid_summary_list or append_bsolid_summary
// are dead afterwards.
void clear_bsolid_summary(void)
{
    while (summary_head) {
        bsolid_summary_node *next = summary_head->next;
        std::free(summary_head);
        summary_head = next;
    }
    // Without this reset the next append would write through a freed node and leave the head null.
    summary_tail = nullptr;
}

bsolid_summary_node *append_bsolid_summary(int he_id, int gco_id)
{
    // calloc leaves success, the face counts and next at zero, so a node counts as failed in
    // print_solid_summary until its success is set. The list owns the node.
    auto *node = static_cast<bsolid_summary_node *>(std::calloc(1, sizeof(bsolid_summary_node)));
    if (!node)
        return nullptr;
    node->he_id = he_id;
    node->gco_id = gco_id;
    if (summary_tail)
        summary_tail->next = node;
    else
        summary_head = node;
    summary_tail = node;
    return node;
}

namespace {

// Writes a line of the converter's progress file into the run's own.
void put_line(const char *line)
{
    if (g_run_log.progress_file)
        std::fputs(line, g_run_log.progress_file);
}

// The integer at a fixed position of a line: false when the line is too
// short or holds no number there.
bool number_at(const char *line, size_t pos, int *out)
{
    size_t n = std::strlen(line);
    // Keeps strtol from starting beyond the terminator of a short line.
    if (pos >= n)
        return false;
    char *end = nullptr;
    long v = std::strtol(line + pos, &end, 10);
    // strtol skips leading blanks, so the number may begin after pos. On failure *out is left
    // alone, which is how the summary's -1 survives an unreadable column.
    if (end == line + pos || v < -2147483647L || v > 2147483647L)
        return false;
    *out = (int)v;
    return true;
}

}  // namespace

int read_converter_progress(const char *path, std::vector<std::string> *lines)
{
    // Cleared before the open, so a failed read leaves an empty list and not the lines of an
    // earlier file.
    lines->clear();
    FILE *in = std::fopen(path, "r");
    if (!in)
        return -1;
    // In pieces of at most 255 characters, as the copy has always taken them.
    char line[256];
    // fgets keeps the newline. A line of 300 characters, newline included, becomes two entries of
    // 255 and 45, so the from and to of copy_converter_lines count pieces, not lines.
    while (std::fgets(line, sizeof line, in))
        lines->push_back(line);
    std::fclose(in);
    return 0;
}

// One forward pass over the pieces: each is folded into the read count, dropped, or copied to the
// run's progress file, and summary blocks are read on the way. *out is reset first, so nothing
// carries over from an earlier range.
void copy_converter_lines(const std::vector<std::string> &lines, size_t from, size_t to, bool brep,
                          solid_converter_summary *out, bool fold_read_lines)
{
    *out = solid_converter_summary{-1, -1, -1, 0, 0, false};
    // A range reaching past the end is cut to what was read; a from at or beyond to copies
    // nothing.
    if (to > lines.size())
        to = lines.size();
    const bool xml = g_run_log.progress_xml != 0;
    // With this false, lines are still copied, but *out keeps its starting values: -1 for the
    // summary counts and false for file_created.
    const bool summary = brep && translator_options.print_solid_summary;
    char line[256];
    int suppressed = 0;
    // Folding covers just the unbroken run of "gco id " lines at the start of the range. The first
    // other line ends it, and later "gco id " lines are copied as they are.
    bool suppressing = fold_read_lines;
    size_t at = from;
    auto take = [&](char *buf) {
        if (at >= to)
            return false;
        std::snprintf(buf, 256, "%s", lines[at++].c_str());
        return true;
    };
    // Used to look ahead inside a summary block. It copies what it takes, because those lines
    // never reach the put_line at the foot of the loop.
    auto next_line = [&](char *buf) {
        if (!take(buf))
            return false;
        put_line(buf);
        return true;
    };
    while (take(line)) {
        if (suppressing) {
            if (std::strstr(line, "gco id ")) {
                suppressed++;
                continue;
            }
            // The count is printed before the line that ended the run, which keeps the order of
            // the file. Three folded lines give one message with 3; none give no message.
            if (suppressed > 0)
                progress_info(xml ? "INFO : %d GCO Read messages have been suppressed \n"
                                  : "INFO : ........... %d GCO Read messages have been suppressed \n",
                              suppressed);
            suppressing = false;
        }
        if (summary && !xml && std::strstr(line, "Solid Processing Summary")) {
            put_line(line);
            char l[256] = "";
            bool ok = true;
            // The counts stand on the fourth line after the title; the three before it are only
            // copied. If the range ends early, ok turns false and the counts stay unread.
            for (int k = 0; k < 4 && ok; k++)
                ok = next_line(l);
            // The failures are read only when both earlier columns held numbers. Otherwise
            // failures stays -1 and the block below is skipped.
            if (ok && number_at(l, 1, &out->solids) && number_at(l, 16, &out->successes))
                number_at(l, 35, &out->failures);
            // Four lines further on comes the first failed solid's row, with its face counts at
            // columns 16 and 35. Rows after it are copied by the main loop without being read.
            if (ok && out->failures > 0) {
                for (int k = 0; k < 4 && ok; k++)
                    ok = next_line(l);
                if (ok) {
                    number_at(l, 16, &out->ok_faces);
                    number_at(l, 35, &out->failed_faces);
                }
            }
            // The title and the lines after it are already copied, so falling through would write
            // the title twice.
            continue;
        }
        if (summary && xml && std::strstr(line, "Solid_Processing_Summary")) {
            put_line(line);
            char a[256] = "", b[256] = "", c[256] = "";
            // In the XML form the three counts come on three lines of their own, each at a fixed
            // column. All three lines must be there before any is read.
            if (next_line(a) && next_line(b) && next_line(c)) {
                number_at(a, 53, &out->solids);
                number_at(b, 54, &out->successes);
                number_at(c, 50, &out->failures);
                char d[256] = "";
                // A fourth line is taken only when there are failures and the third also closes
                // the summary. Otherwise the following line is left to the main loop and its
                // filters.
                if (out->failures > 0 && std::strstr(c, "/Solid_Processing_Summary") && next_line(d) &&
                    std::strstr(d, "Solid_Processing_Failure")) {
                    char e[256] = "", f[256] = "";
                    if (next_line(e) && next_line(f)) {
                        number_at(e, 51, &out->ok_faces);
                        number_at(f, 53, &out->failed_faces);
                    }
                }
            }
            continue;
        }
        // Looked for in the plain text form only. In XML runs file_created stays false whatever
        // the converter wrote.
        if (summary && !xml && std::strstr(line, "ParaSolids file created"))
            out->file_created = true;
        if (xml) {
            // An XML declaration may stand only at the very start of a document, so the
            // converter's own is dropped when its lines go into the run's file.
            if (std::strstr(line, "xml version"))
                continue;
            if (std::strstr(line, "qx_progress")) {
                char *last = std::strrchr(line, '>');
                // Renames the converter's root element so that it can nest: "<qx_progress>"
                // becomes "<qx_progress_sub>", and the closing tag likewise. The text put in takes
                // 7 bytes with its terminator, so the last '>' may stand at offset 248 at most.
                if (last && (size_t)(last - line) + 7 < sizeof line)
                    std::strcpy(last, "_sub>\n");
            }
        }
        put_line(line);
    }
    // Reached with suppressing still set when the range held nothing but "gco id " lines; their
    // count would otherwise be lost.
    if (suppressing && suppressed > 0)
        progress_info(xml ? "INFO : %d GCO Read messages have been suppressed \n"
                          : "INFO : ........... %d GCO Read messages have been suppressed \n",
                      suppressed);
}

int copy_converter_progress(const char *path, bool brep, solid_converter_summary *out)
{
    *out = solid_converter_summary{-1, -1, -1, 0, 0, false};
    std::vector<std::string> lines;
    // *out is already reset here, so on -1 the caller finds unread counts and not old ones.
    if (read_converter_progress(path, &lines) != 0)
        return -1;
    copy_converter_lines(lines, 0, lines.size(), brep, out, true);
    return 0;
}

const char *solid_converter_exit_text(int code)
{
    // Paired cases share their low eight bits: 529 is 2*256 + 17 and 1052 is 4*256 + 28. A POSIX
    // exit status keeps only those bits, so either form gets the same text.
    switch (code) {
    case 1:
        return "Write errors";
    case 3:
        return "Number of Arguments is not 3";
    case 4:
        return "No applicable entities found";
    case SOLID_CONVERTER_NO_KERNEL:
        return "Modelling kernel cannot be loaded";
    case 17:
    case 529:
        return "SAVMOD - already_saved error";
    case 18:
    case 530:
        return "SAVMOD - key_in_use error";
    case 28:
    case 1052:
        return "SAVMOD - disc_full error";
    case 136:
    case 904:
        return "SAVMOD - modified_sub_part error";
    case 137:
    case 905:
        return "SAVMOD - part_not_isolated error";
    case 160:
    case 928:
        return "SAVMOD - cant_open_file error";
    case 163:
    case 931:
        return "STOMOD - modeller_not_started error";
    case 202:
    case 970:
        return "SAVMOD - schema_access_error";
    case 205:
    case 973:
        return "SAVMOD - file_access_error";
    case 255:
        return "Quillon Processing failure";
    default:
        return "Unidentified error";
    }
}

void report_solid_converter_exit_code(int code)
{
    // Zero and negative codes print nothing.
    if (code > 0)
        progress_error("%s number %d in SOLIDCONV for solid conversion\n", solid_converter_exit_text(code), code);
}

int link_ps_lists_to_block(gco_data *entries, int num_ents)
{
    if (!summary_head)
        return 0;
    // The first B-rep entry of each he_id, found in one pass over the store.
    std::unordered_map<int32_t, int> first;
    for (int i = 0; i < num_ents; i++)
        if (entries[i].header && entries[i].header->entity_type == BREPSOL)
            first.emplace(entries[i].he_id, i);
    for (bsolid_summary_node *n = summary_head; n; n = n->next) {
        auto at = first.find(n->he_id);
        // A node whose he_id has no B-rep entry keeps the gco_id it had. Failed solids are printed
        // by gco_id, so this belongs before print_solid_summary whenever indexes may have changed.
        if (at != first.end())
            n->gco_id = at->second;
    }
    return 0;
}

// The open solids written in process: how many, and their faces made and
// failed.
static void print_open_solid_summary(void)
{
    int o = nx_writer.open_solid_count;
    // Prints nothing at all when no open solid was counted, in either form.
    if (o <= 0)
        return;
    if (g_run_log.progress_xml) {
        progress_info("<Open_Solid_Process_Status>\n");
        progress_continue("<Open_Solid Description=\"Number of Open Solids processed\"> %d </Open_Solid>\n", o);
        progress_continue("<Open_Solid Description=\"Number of Successful Faces\"> %d </Open_Solid>\n",
                          nx_writer.open_solid_ok_faces);
        progress_continue("<Open_Solid Description=\"Number of Failed Faces\"> %d </Open_Solid>\n",
                          nx_writer.open_solid_failed_faces);
        progress_continue("</Open_Solid_Process_Status>\n");
        return;
    }
    progress_info("| Open Solids | Successful Faces | Failed Faces  |\n");
    progress_continue("|------------------------------------------------|\n");
    progress_continue("|%7d      |%7d           |%7d        |\n", o, nx_writer.open_solid_ok_faces,
                      nx_writer.open_solid_failed_faces);
    progress_continue("--------------------------------------------------\n");
}

void print_solid_summary(void)
{
    int solids = 0, ok = 0, failed = 0;
    for (bsolid_summary_node *n = summary_head; n; n = n->next) {
        solids++;
        (n->success ? ok : failed)++;
    }
    // Without B-rep solids their table is left out, but open solids are still reported.
    if (solids == 0) {
        print_open_solid_summary();
        return;
    }
    if (g_run_log.progress_xml) {
        // Here the counts are attributes of a single element, unlike the separate lines that
        // copy_converter_lines reads by column.
        progress_info("<Solid_Processing_Summary solids=\"%d\" successes=\"%d\" failures=\"%d\">\n", solids, ok,
                      failed);
        for (bsolid_summary_node *n = summary_head; n; n = n->next)
            if (!n->success)
                progress_continue(
                    "<Solid_Processing_Failure gco_id=\"%d\" ok_faces=\"%d\" "
                    "failed_faces=\"%d\"/>\n",
                    n->gco_id, n->ok_faces, n->failed_faces);
        progress_continue("</Solid_Processing_Summary>\n");
        print_open_solid_summary();
        return;
    }
    // The layout the converter's own summary has: counts at columns 1, 16, 35.
    progress_info(" --------------------------------------------------\n");
    progress_continue(" Solid Processing Summary\n");
    progress_continue(" --------------------------------------------------\n");
    progress_continue(" No. Solids     No. Successful     No. Failed\n");
    // The widths produce the columns: one blank, then 1 + 14 + 1 = 16 and 16 + 18 + 1 = 35,
    // counted from zero.
    progress_continue(" %-14d %-18d %d\n", solids, ok, failed);
    if (failed > 0) {
        progress_continue(" Failed solids\n");
        progress_continue(" --------------------------------------------------\n");
        progress_continue(" Gco Id         Faces OK           Faces Failed\n");
        for (bsolid_summary_node *n = summary_head; n; n = n->next)
            if (!n->success)
                progress_continue(" %-14d %-18d %d\n", n->gco_id, n->ok_faces, n->failed_faces);
    }
    progress_continue(" --------------------------------------------------\n");
    print_open_solid_summary();
}
