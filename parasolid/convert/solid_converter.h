// The GCO-to-Parasolid converter (program solidconv361): a GCO dump file in,
// a kernel transmit file "<stem>.xmt_txt" and a progress file with a solid
// summary out. The NX writer starts it from an argument vector:
//   solidconv361 GCO_FILE STEM progress_file PROGRESS_FILE [option words]
// and reads the summary back at fixed character positions, so the layout
// of those lines is part of the interface.
#ifndef QX_PARASOLID_CONVERT_SOLID_CONVERTER_H
#define QX_PARASOLID_CONVERT_SOLID_CONVERTER_H

#include <string>
#include <utility>
#include <vector>

// Exit codes the NX writer knows.
enum {
    SOLIDCONV_OK = 0,
    SOLIDCONV_WRITE_ERRORS = 1,  // the transmit file was written, some solids failed
    SOLIDCONV_ARGUMENTS = 3,     // a fixed argument is missing
    SOLIDCONV_NO_SOLIDS = 4,     // no solid to convert in the dump
    SOLIDCONV_CANT_WRITE = 160,  // the transmit file cannot be written
    SOLIDCONV_FAILURE = 255      // anything else: damaged dump, nothing made
};

// What the command line asks beyond the translator options it sets.
struct solid_converter_request {
    std::string gco_file;
    std::string stem;
    std::string progress_file;
    int from = -1, to = -1;  // entry range named with "from" / "to"; -1 none
    // Every "from" / "to" pair in order: the writer names all the B-rep
    // solids of its model pass as one or a few ranges.
    std::vector<std::pair<int, int>> ranges;
    // "solid_files": each B-rep solid of the ranges is written on its own,
    // into "<stem>_<id>.xmt_txt", with a summary of its own, and its lines
    // stand between "SOLIDCONV solid <id> begin" and "SOLIDCONV solid <id>
    // end code <code>" (0 it went through, 1 it failed with its bodies
    // filed, 255 or 160 nothing filed), each put on the disc at once: the
    // writer takes each solid's lines at its turn, and a solid without its
    // end line was not finished.
    int solid_files = 0;
    int psver = 361;
    int brep_prep = 0;  // prepare each solid before writing it
    int fix_degen = 0;  // degenerate curves and pcurves are mended as the faces are written
    int heal = 0;       // "heal": the solid fixer runs on each solid
    double heal_tol = -1;
    int assoc = 0;  // "QXL/HE_ID" on faces and edges
    int progress_xml = 0;
    std::vector<std::string> warnings;  // unknown words and bad values
};

// Reads the argument vector (the program name first). One surrounding pair
// of double quotes is taken off each argument. Sets the translator options
// the words name. 0, or SOLIDCONV_ARGUMENTS when a fixed argument is
// missing.
int read_solid_converter_arguments(int argc, char *const *argv, solid_converter_request *request);

// Totals of one run for the summary.
struct solid_converter_totals {
    int solids = 0, successes = 0, failures = 0;
    int ok_faces = 0, failed_faces = 0;  // faces of the failed solids
};

// The "Solid Processing Summary" block into the progress file, plain or
// XML: the numbers of solids, successes and failures at positions 1, 16
// and 35 of its fourth line after the heading (XML: 53, 54 and 50), and
// for failures the face counts at 16 and 35 (XML: 51 and 53).
void write_solid_converter_summary(const solid_converter_totals &totals, int xml);
// The same lines as text (for tests).
std::vector<std::string> solid_converter_summary_lines(const solid_converter_totals &totals, int xml);

// The whole run; answers the exit code.
int run_solid_converter(int argc, char *const *argv);

#endif
