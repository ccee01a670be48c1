// The solid summary of a converter run. The NX writer reads its numbers at
// fixed character positions, so each number is placed at its column.
#include "parasolid/convert/solid_converter.h"

#include "frame/log/run_log.h"

#include <cstdio>

namespace {

// Text with the number written from column `at` on (blanks before it).
std::string at_column(std::string text, size_t at, int number)
{
    if (text.size() < at)
        text.resize(at, ' ');
    text = text.substr(0, at) + std::to_string(number);
    return text;
}

std::vector<std::string> plain_lines(const solid_converter_totals &t)
{
    std::vector<std::string> l;
    l.push_back("Solid Processing Summary");
    l.push_back("========================");
    l.push_back(" Solids         Successes          Failures");
    l.push_back(" ------         ---------          --------");
    std::string counts = at_column("", 1, t.solids);
    counts = at_column(counts, 16, t.successes);
    l.push_back(at_column(counts, 35, t.failures));
    if (t.failures > 0) {
        l.push_back("Face Processing Summary of the failed solids");
        l.push_back("============================================");
        l.push_back("                Successful faces   Failed faces");
        std::string faces = at_column("", 16, t.ok_faces);
        l.push_back(at_column(faces, 35, t.failed_faces));
    }
    return l;
}

std::vector<std::string> xml_lines(const solid_converter_totals &t)
{
    std::vector<std::string> l;
    l.push_back("<Solid_Processing_Summary>");
    l.push_back(at_column("  <qx_solids>", 53, t.solids) + "</qx_solids>");
    l.push_back(at_column("  <qx_successes>", 54, t.successes) + "</qx_successes>");
    l.push_back(at_column("  <qx_failures>", 50, t.failures) + "</qx_failures></Solid_Processing_Summary>");
    if (t.failures > 0) {
        l.push_back("<Solid_Processing_Failure>");
        l.push_back(at_column("  <qx_ok_faces>", 51, t.ok_faces) + "</qx_ok_faces>");
        l.push_back(at_column("  <qx_failed_faces>", 53, t.failed_faces) + "</qx_failed_faces>");
        l.push_back("</Solid_Processing_Failure>");
    }
    return l;
}

}  // namespace

std::vector<std::string> solid_converter_summary_lines(const solid_converter_totals &totals, int xml)
{
    return xml ? xml_lines(totals) : plain_lines(totals);
}

void write_solid_converter_summary(const solid_converter_totals &totals, int xml)
{
    FILE *f = g_run_log.progress_file;
    if (f == nullptr)
        return;
    // The lines go in as they are, whatever the levels and form: the reader
    // of the summary relies on their layout.
    for (const std::string &line : solid_converter_summary_lines(totals, xml))
        std::fprintf(f, "%s\n", line.c_str());
    std::fflush(f);
}
