// The framing of a run in the progress file: banner, system information,
// the read and write legs, the final status box of a writer and the end of
// the XML document.
#include "frame/log/progress_file.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {
// The maker's notice line of the banner box.
const char *const maker_notice = "Quillon CAD data translators - CATIA V4 and Siemens NX";

// The system the translator runs on, as the system information names it.
const char *const system_name = "Linux";

// The helpers below use progress_file without a null check of their own, so this test has to pass
// before put_text or a direct fprintf is reached.
bool xml_form(void)
{
    return g_run_log.progress_xml && g_run_log.progress_file;
}

// Puts the text as it stands, markup included, so values from outside go through
// progress_xml_escaped instead. The file must be open.
void put_text(const char *text)
{
    fputs(text, g_run_log.progress_file);
}

// A printf-style text, however long.
std::string format_text(const char *format, ...) QX_PRINTF(1, 2);
// Formats twice: the first pass only measures, the second writes into a string of that size. An
// empty result or a formatting error gives an empty string.
std::string format_text(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    // The measuring pass uses up the list it is given, so it works on a copy and leaves ap intact
    // for the second pass.
    va_list copy;
    va_copy(copy, ap);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string s;
    if (n > 0) {
        // vsnprintf needs room for its closing zero byte: a text of 10 bytes is formatted into 11
        // and then cut back to 10, so the zero does not become part of the string.
        s.resize(static_cast<size_t>(n) + 1);
        vsnprintf(&s[0], s.size(), format, ap);
        s.resize(static_cast<size_t>(n));
    }
    va_end(ap);
    return s;
}

// A box of lines "  * text   *", all as wide as the widest text.
struct star_box {
    size_t width = 0;
    // The width is counted in bytes. A text that is passed to line() but not listed here does not
    // widen the box.
    explicit star_box(const std::vector<std::string> &texts)
    {
        for (const auto &t : texts)
            width = std::max(width, t.size());
    }
    std::string stars() const { return "  " + std::string(width + 4, '*') + "\n"; }
    std::string line(const std::string &text) const
    {
        // The closing star is right-aligned in a field of pad characters. With width 20 and a text
        // of 15, pad is 7, six spaces and the star, so the row has 2 + 15 + 7 = 24 characters
        // after its indent, as many as stars() draws. A text wider than the box gets a pad of 1:
        // its star follows at once, and the field width never turns negative.
        int pad = static_cast<int>(width) - static_cast<int>(text.size()) + 2;
        return format_text("  * %s%*c\n", text.c_str(), pad > 1 ? pad : 1, '*');
    }
};

// Both outputs of a banner or status line: the screen and a level of the log.
void both(int (*level)(const char *, ...), const std::string &line)
{
    // The finished line is passed as an argument, not as the format, so a percent sign in a file
    // name or value prints as itself.
    screen_print("%s", line.c_str());
    level("%s", line.c_str());
}

// Does nothing while another section is open. The section is recorded so that close_section writes
// an end tag only for the section that is really open.
void open_leg(const char *tag, int section, const char *name, const char *version)
{
    if (!xml_form() || g_run_log.xml_section != XML_SECTION_NONE)
        return;
    fprintf(g_run_log.progress_file, "<%s Name=\"", tag);
    progress_xml_escaped(name ? name : "");
    put_text("\" Version=\"");
    progress_xml_escaped(version ? version : "");
    put_text("\">\n");
    g_run_log.xml_section = section;
}

void close_section(const char *tag, int section)
{
    if (!xml_form() || g_run_log.xml_section != section)
        return;
    fprintf(g_run_log.progress_file, "</%s>\n", tag);
    g_run_log.xml_section = XML_SECTION_NONE;
}
}  // namespace

int print_banner(const char *input_name, const char *input_suffix, const char *output_name, const char *output_suffix,
                 const char *version, int count, const char *const *labels, const char *const *values)
{
    auto text = [](const char *s) { return s ? s : ""; };
    const int viewer = translator_options.viewer;
    std::string translator;
    // With viewer set only one side is named: the output side for an input named GCO, the input
    // side for others. Without it both are named.
    if (viewer && strcmp(text(input_name), "GCO") == 0)
        translator = format_text("%s%s Write Version %s", text(output_name), text(output_suffix), text(version));
    else if (viewer)
        translator = format_text("%s%s Read Version %s", text(input_name), text(input_suffix), text(version));
    else
        translator = format_text("%s%s - %s%s Trannex Version %s", text(input_name), text(input_suffix),
                                 text(output_name), text(output_suffix), text(version));

    star_box box({maker_notice, translator});
    const std::string box_lines[] = {"\n",        box.stars(), box.line(maker_notice), box.line(translator),
                                     box.stars(), "\n"};
    for (const auto &l : box_lines)
        screen_print("%s", l.c_str());

    time_t now = time(nullptr);
    // Holds the time with its newline, or stays empty when the local time cannot be had; the XML
    // attribute below takes it without the newline.
    char when[64] = "";
    struct tm local;
    if (localtime_r(&now, &local))
        strftime(when, sizeof when, "%a %b %e %H:%M:%S %Y\n", &local);

    if (xml_form()) {
        // Recorded before the tag is put out, so that end_progress_xml can close the header if the
        // run stops before the inputs are listed.
        g_run_log.xml_section = XML_SECTION_HEADER;
        std::string time_only(when, strcspn(when, "\n"));
        put_text("<qx_header Translator=\"");
        progress_xml_escaped(translator.c_str());
        put_text("\" Time=\"");
        progress_xml_escaped(time_only.c_str());
        put_text("\">\n");
        sync_progress_file(1);
    } else {
        for (const auto &l : box_lines)
            progress_header("%s", l.c_str());
        progress_header("  %s", when);
        progress_header(" \n");
    }
    screen_print("  %s", when);
    screen_print(" \n");

    // 13 is the length of "Progress File", the label of the last row. Starting there keeps the
    // subtraction for that row from going below zero.
    size_t width = 13;
    for (int i = 0; i < count; i++)
        width = std::max(width, strlen(text(labels[i])));
    both(progress_header, "  Input \n");
    for (int i = 0; i < count; i++) {
        const char *label = text(labels[i]);
        if (viewer && strstr(label, "GCO"))
            continue;
        // Colons line up: with width 13, the label "Model" gets a field of 13 - 5 + 2 = 10, which
        // puts its colon in column 4 + 5 + 10 = 19. The Progress File row prints one space and
        // then its colon, in column 19 too.
        both(progress_header,
             format_text("    %s%*c %s\n", label, static_cast<int>(width - strlen(label) + 2), ':', text(values[i])));
    }
    if (!viewer)
        both(progress_header,
             format_text("    Progress File%*c: %s\n", static_cast<int>(width - strlen("Progress File") + 1), ' ',
                         text(g_run_log.progress_file_name)));
    both(progress_header, " \n");
    if (xml_form()) {
        put_text("</qx_header>\n");
        sync_progress_file(1);
        g_run_log.xml_section = XML_SECTION_NONE;
    }
    fflush(stdout);
    return 0;
}

void print_system_info(void)
{
    const std::string line = std::string("  System Information   : ") + system_name + "\n";
    if (!g_run_log.progress_file) {
        screen_print("\n");
        screen_print("%s", line.c_str());
        return;
    }
    // The level is switched on just for these two lines and then put back to what the caller had.
    int was = g_run_log.progress_info_enabled;
    g_run_log.progress_info_enabled = 1;
    progress_info("\n");
    progress_info("%s", line.c_str());
    g_run_log.progress_info_enabled = was;
}

// The legs are the stages of a run: what is held goes out at their start
// and end, in every form.
void begin_read_leg(const char *name, const char *version)
{
    open_leg("qx_read_leg", XML_SECTION_READ, name, version);
    sync_progress_file(1);
}

void end_read_leg(void)
{
    close_section("qx_read_leg", XML_SECTION_READ);
    sync_progress_file(1);
}

void begin_write_leg(const char *name, const char *version)
{
    open_leg("qx_write_leg", XML_SECTION_WRITE, name, version);
    sync_progress_file(1);
}

void end_write_leg(void)
{
    close_section("qx_write_leg", XML_SECTION_WRITE);
    sync_progress_file(1);
}

void end_progress_xml(void)
{
    if (!xml_form())
        return;
    // A run that stopped inside a section still leaves a whole document.
    static const struct {
        int section;
        const char *tag;
    } sections[] = {{XML_SECTION_HEADER, "qx_header"},
                    {XML_SECTION_OPTIONS, "qx_options"},
                    {XML_SECTION_READ, "qx_read_leg"},
                    {XML_SECTION_WRITE, "qx_write_leg"}};
    // xml_section holds one value, so at most one of these calls writes an end tag; the others
    // return without output.
    for (const auto &s : sections)
        close_section(s.tag, s.section);
    // reopen_xml_document in progress_file.cpp compares the end of the file with this same text,
    // byte for byte, before it appends a run. The two must change together.
    put_text("</qx_progress>\n");
    sync_progress_file(1);
}

int print_final_status(const char *output_type, const char *output_version, const char *name, int number_of_parts,
                       int status)
{
    const char *type = output_type ? output_type : "";
    const char *version = output_version ? output_version : "";
    const bool read_errors = translator_options.read_status != 0;
    // A progress file the disk stopped taking makes the run a failed one:
    // its box says so, not success, and the confirm code and the
    // completion code follow the write status set here.
    sync_progress_file(1);
    // The sync comes first so that lines still held are counted if the file refuses them. Only
    // statuses 1 and -1 are changed, as their texts would otherwise report plain success or just
    // read errors.
    const bool cut = progress_file_lost_lines() != 0 && (status == 1 || status == -1);
    if (cut) {
        tell_progress_file_incomplete();
        // A write status that is already set is kept; only 0 becomes 1.
        translator_options.write_status = translator_options.write_status ? translator_options.write_status : 1;
    }
    // Every format chosen below must take exactly two strings, type and then version, because one
    // shared call fills it in.
    const char *message_format;
    switch (status) {
    case 0:
        message_format = "Incomplete %s%s file created";
        break;
    case 2:
        message_format = "No data written to %s%s file";
        break;
    case 3:
        message_format = "Failure to write file data to %s%s";
        break;
    case 4:
        message_format = "Complete %s%s file created but some solids may be open";
        break;
    case -1:
        message_format = cut           ? "%s%s file updated - progress file incomplete"
                         : read_errors ? "%s%s file updated - read errors in translation"
                                       : "%s%s file successfully updated";
        break;
    case -2:
        message_format = "Incomplete %s%s file updated";
        break;
    case -3:
        message_format = "%s%s file output with errors found";
        break;
    // Takes status 1 and any value not listed above. A cut progress file outranks read errors, and
    // read errors go unmentioned for the types GCO and ZYM unless viewer is set.
    default: {
        bool dump_type = strcmp(type, "GCO") == 0 || strcmp(type, "ZYM") == 0;
        bool report_errors = read_errors && !(dump_type && !translator_options.viewer);
        message_format = cut             ? "%s%s file created - progress file incomplete"
                         : report_errors ? "%s%s file created - read errors in translation"
                                         : "%s%s file successfully created";
    }
    }
    const std::string message = format_text(message_format, type, version);
    const bool show_name = name && *name && status != 2 && status != 3;
    std::vector<std::string> texts = {message};
    if (show_name)
        texts.push_back(name);
    star_box box(texts);

    std::vector<std::string> lines = {box.stars(), box.line(message)};
    if (show_name)
        lines.push_back(box.line(name));
    // This line is not among the texts that set the box width; line() copes if it is the longer
    // one.
    if (number_of_parts >= 2)
        lines.push_back(box.line(format_text("%d Files created", number_of_parts)));
    lines.push_back(box.stars());

    for (const auto &l : lines)
        screen_print("%s", l.c_str());
    // The box of an output not written whole is an error of the screen:
    // standard error has it too.
    const bool failed = status == 0 || status == 2 || status == 3 || status == -2 || status == -3;
    // Switching the screen output off silences this copy as well.
    if (failed && g_run_log.screen_print_enabled) {
        for (const auto &l : lines)
            fputs(l.c_str(), stderr);
        fflush(stderr);
    }
    // The XML form writes its element directly rather than through progress_footer, so it has to
    // test the footer level itself.
    if (!g_run_log.progress_xml) {
        for (const auto &l : lines)
            progress_footer("%s", l.c_str());
    } else if (g_run_log.progress_file && g_run_log.progress_footer_enabled) {
        FILE *f = g_run_log.progress_file;
        put_text("<qx_foot Output_type=\"");
        progress_xml_escaped(type);
        put_text("\" Version=\"");
        progress_xml_escaped(version);
        // The leading quote in both branches closes the Version attribute opened above.
        if (number_of_parts >= 2)
            fprintf(f, "\" No_of_parts=\"%d\" \n", number_of_parts);
        else
            put_text("\" \n");
        // Unlike the box, the element carries the name for statuses 2 and 3 too, and even when it
        // is empty.
        if (name) {
            put_text("  Name=\"");
            progress_xml_escaped(name);
            put_text("\"\n");
        }
        put_text("  Message=\"");
        progress_xml_escaped(message.c_str());
        put_text("\"/>\n");
        sync_progress_file(1);
    }
    fflush(stdout);
    return 0;
}

namespace {
// The screen has been told of this run's cut progress file.
int told_incomplete = 0;
}  // namespace

void tell_progress_file_incomplete(void)
{
    if (told_incomplete)
        return;
    told_incomplete = 1;
    const char *name = g_run_log.progress_file_name ? g_run_log.progress_file_name : "(unnamed)";
    screen_print("  Error - the progress file %s is incomplete: the disk took no more of its lines\n", name);
}

// The order matters: the last line and the end tags need the open file, and closing it writes out
// what is still held.
int close_progress_run(const char *route, int code)
{
    progress_info("%s returning completion code %d\n", route, code);
    end_progress_xml();
    bool failed = false;
    if (g_run_log.progress_file) {
        failed = fclose(g_run_log.progress_file) != 0;
        g_run_log.progress_file = nullptr;
    }
    // Asked after the close, so that a refusal of the very last lines counts too.
    failed = failed || progress_file_lost_lines();
    if (failed)
        tell_progress_file_incomplete();
    // Lets a later run in the same process give its own message.
    told_incomplete = 0;
    // A lost line turns code 0 into 1, while a code such as 13 is returned unchanged.
    return failed && code == 0 ? 1 : code;
}
