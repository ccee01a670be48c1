// The assembly script: per (part, reference set) pair an echo line and the
// command that translates the pair alone ("component this_part"), then the
// echo line and the structure read of the top part. An update file names
// the pairs to translate again (the others are commented) and adds
// options per part.
//
// The script is shell text made of part paths, reference-set names,
// options and update-file lines. A text that could change what the shell
// does (a quote, '$', '`', '\', ';', '&', '|', '<', '>', a bracket, a
// control character; in bare words also a glob or comment character) is
// never pasted: the record's line is written as a comment that names the
// field, and the progress file gets a warning naming the text.
//
// vo2406_v4write takes the CATIA title as its third word: every command
// gives the output's name as its title, so that the options after it are
// read as options.
#include "nx_read/views/assembly_script.h"

#include "frame/log/progress_file.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"
#include "nx_read/core/output_packaging.h"
#include "nx_read/views/valid_refsets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {
enum { NAME_LIMIT = 127, UPDATE_LINE_SIZE = 1024 };

// An option value: empty when absent, a leading double quote dropped and
// then a trailing one.
std::string option_text(const char *value)
{
    std::string text = value ? value : "";
    if (!text.empty() && text[0] == '"') {
        text.erase(0, 1);
        if (!text.empty() && text.back() == '"')
            text.pop_back();
    }
    return text;
}

std::string quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

std::string join(const std::vector<std::string> &fields)
{
    std::string line;
    for (size_t k = 0; k < fields.size(); k++)
        line += (k ? " " : "") + fields[k];
    return line;
}

std::string after_separator(const std::string &path)
{
    size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// What one line of the script needs that is not common to all.
struct script_record {
    std::string part, refset, name;
    std::string update;  // the update options
    bool named = false;  // by the update file
};

// The first field of a record that may not stand in the script, with its
// text; empty when all may.
struct refusal {
    std::string field, text;
};

refusal unsafe_field(const std::vector<std::pair<std::string, std::pair<std::string, bool>>> &fields)
{
    for (const auto &f : fields)
        if (!script_text_is_safe(f.second.first, f.second.second))
            return {f.first, f.second.first};
    return {};
}

void read_update_file(const std::string &path, std::vector<script_record> &records, bool *in_use)
{
    *in_use = false;
    // An update file is a small regular file: a FIFO or a device under its
    // name would hold or flood the run.
    int why = UTIL_OPEN_CANNOT;
    FILE *f = util_open_settings_file(path.c_str(), &why);
    if (!f) {
        if (why == UTIL_OPEN_CANNOT)
            progress_error("Error opening assembly script update file %s\n", path.c_str());
        else
            progress_error("Error - assembly script update file %s %s - not read\n", path.c_str(),
                           util_open_refusal(why));
        return;
    }
    *in_use = true;
    char line[UPDATE_LINE_SIZE];
    while (fgets(line, sizeof line, f)) {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        for (script_record &r : records) {
            size_t at = r.part.empty() ? std::string::npos : text.find(r.part);
            if (at == std::string::npos)
                continue;
            std::string rest = text.substr(at + r.part.size());
            for (char &c : rest)
                if (c == ';')
                    c = ' ';
            r.named = true;
            r.update = rest;
        }
    }
    fclose(f);
}
}  // namespace

bool script_text_is_safe(const std::string &text, bool quoted_text)
{
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || strchr("\"'$`\\;&|<>()", c))
            return false;
        if (!quoted_text && strchr("*?[]{}~#!", c))
            return false;
    }
    return true;
}

int write_assembly_script(const char *script_path)
{
    const translator_option_state &o = translator_options;
    const bool debug = getenv("QXL_DEBUG") != nullptr;
    const std::string command = option_text(o.as_command);
    const std::string out_dir = option_text(o.as_out_dir);
    const std::string type = option_text(o.as_out_type);
    const std::string leaf_args = option_text(o.as_leaf_node_args);
    const std::string top_args = option_text(o.as_top_level_args);
    if (debug) {
        progress_debug("INFO : Assy script\n");
        progress_debug("     : Command name '%s'\n", command.c_str());
        progress_debug("     : Output type '%s'\n", type.c_str());
        progress_debug("     : Output Dir '%s'\n", out_dir.c_str());
        progress_debug("     : leaf_node_args '%s'\n", leaf_args.c_str());
        progress_debug("     : top_level_args '%s'\n", top_args.c_str());
    }
    const int n = static_cast<int>(valid_refsets.size());
    if (n == 0)
        return 0;
    // Shell syntax: no call word, "#" comments.
    const std::string call = "";
    const std::string comment = "#";
    const std::string dot = type.empty() ? "" : ".";
    const std::string header = type == "stp" ? "default_header" : "";
    // Output and progress files join the folder and the name with '/'; no
    // folder is the current one.
    const std::string folder = out_dir.empty() ? "" : out_dir + "/";

    std::vector<script_record> records(static_cast<size_t>(n));
    std::vector<bool> too_long(static_cast<size_t>(n), false);
    for (int j = 0; j < n; j++) {
        script_record &r = records[size_t(j)];
        r.part = valid_refsets[size_t(j)].part_name;
        r.refset = valid_refsets[size_t(j)].refset_name;
        std::string base = after_separator(r.part);
        if (base.size() >= 4 && base.compare(base.size() - 4, 4, ".prt") == 0)
            base.resize(base.size() - 4);
        if (o.ref_set && o.ref_set_part_name && r.refset != "None")
            base += "_" + r.refset;
        if (base.size() > NAME_LIMIT)
            too_long[size_t(j)] = true;
        char *mapped = map_output_name(base.c_str());
        r.name = mapped ? mapped : base;
        free(mapped);
        if (j == n - 1 && o.as_top_level_name && o.as_top_level_name[0])
            r.name = o.as_top_level_name;
    }
    bool update_in_use = false;
    if (o.as_update_file && o.as_update_file[0])
        read_update_file(o.as_update_file, records, &update_in_use);

    FILE *f = fopen(script_path ? script_path : "", "w");
    if (!f) {
        progress_error("Error opening assembly script file '%s'\n", script_path ? script_path : "");
        return 0;
    }
    auto echo = [&](int j) { fprintf(f, "echo \"Executing translation ..... %d of %d \"\n", j, n + 1); };
    for (int j = 0; j < n; j++) {
        const script_record &r = records[size_t(j)];
        echo(j + 1);
        const std::string output = folder + r.name + dot + type;
        const std::string progress = folder + r.name + ".log";
        std::error_code failed;
        if (too_long[size_t(j)]) {
            fprintf(f, "%s .......Part Name refused: its name holds more than %d characters\n", comment.c_str(),
                    NAME_LIMIT);
            progress_warning("Warning: the assembly script leaves out %s - its name holds more than %d characters\n",
                             r.part.c_str(), NAME_LIMIT);
            continue;
        }
        refusal bad = unsafe_field({{"part path", {r.part, true}},
                                    {"reference set", {r.refset, true}},
                                    {"output name", {r.name, true}},
                                    {"translator command", {command, true}},
                                    {"output folder", {out_dir, true}},
                                    {"leaf node options", {leaf_args, false}},
                                    {"update options", {r.update, false}}});
        if (!bad.field.empty()) {
            fprintf(f, "%s .......Part Name refused: its %s holds a character the script cannot quote\n",
                    comment.c_str(), bad.field.c_str());
            progress_warning(
                "Warning: the assembly script leaves out a part - its %s '%s' holds a character the "
                "script cannot quote\n",
                bad.field.c_str(), bad.text.c_str());
            continue;
        }
        if (!std::filesystem::exists(r.part, failed)) {
            fprintf(f, "%s .......Part Name %s Component name %s instanced with ref_set %s IS MISSING \n",
                    comment.c_str(), r.part.c_str(), r.name.c_str(), r.refset.c_str());
            continue;
        }
        const std::string prefix = update_in_use && !r.named ? comment : "";
        if (!o.ref_set || r.refset == "None") {
            fprintf(f, "%s\n",
                    join({prefix, call, quoted(command), quoted(r.part), quoted(output), quoted(r.name), header,
                          "component this_part", leaf_args, r.update, "progress_file", quoted(progress)})
                        .c_str());
        } else if (r.refset != "Empty") {
            fprintf(
                f, "%s\n",
                join({prefix, call, quoted(command), quoted(r.part), quoted(output), quoted(r.name), header, "ref_sets",
                      quoted(r.refset), "component this_part", leaf_args, r.update, "progress_file", quoted(progress)})
                    .c_str());
        } else {
            fprintf(f, "%s .......Part Name %s Component name %s instanced with ref_set %s progress_file %s\n",
                    comment.c_str(), r.part.c_str(), r.name.c_str(), r.refset.c_str(), quoted(progress).c_str());
        }
    }
    const script_record &top = records.back();
    echo(n + 1);
    std::string options = o.ref_set ? "ref_set" : "";
    if (!o.ref_set_part_name)
        options += " noref_set_part_name";
    const std::string top_output = folder + top.name + (type == "zym" ? "_sr" : "") + dot + type;
    const std::string top_progress = folder + top.name + ".log_sr";
    refusal bad = unsafe_field({{"part path", {top.part, true}},
                                {"output name", {top.name, true}},
                                {"translator command", {command, true}},
                                {"output folder", {out_dir, true}},
                                {"top level options", {top_args, false}}});
    if (!bad.field.empty() || too_long.back()) {
        fprintf(f, "%s .......Structure read refused: its %s holds a character the script cannot quote\n",
                comment.c_str(), bad.field.empty() ? "name" : bad.field.c_str());
        progress_warning(
            "Warning: the assembly script leaves out the structure read - its %s '%s' cannot stand "
            "in the script\n",
            bad.field.empty() ? "name" : bad.field.c_str(), bad.text.c_str());
    } else {
        fprintf(f, "%s\n",
                join({call, quoted(command), quoted(top.part), quoted(top_output), quoted(top.name), header, options,
                      "struct_read", top_args, "progress_file", quoted(top_progress)})
                    .c_str());
    }
    if (fclose(f) != 0)
        progress_error("Error writing assembly script file '%s'\n", script_path);
    if (debug)
        progress_debug("<INFO> - Assy script processing complete - exiting\n");
    screen_print("\n  Parts Processed  : %-8d\n\n", n + 1);
    print_final_status("Assembly Script", "", script_path, 1, 1);
    return 0;
}
