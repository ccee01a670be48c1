// The drafting preference listing.
#include "nx_write/dimensions/drf_pref_listing.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_write/core/nx_writer.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Prints the 95 integer and 52 real drafting preferences of an object, or of the defaults, one row
// each, to the screen or the progress log. Each integer row is written in two pieces: number, name
// and value first, then a meaning looked up as a colour, a named value or nothing. The tables are
// in preference order, with row n at index n - 1. The wording of this table also steers the
// lookup: names containing "Colour", "Density" or "Font" choose how a value is explained, so
// rewording an entry can change the output of its row.
const char *const int_names[95] = {"Text/Arrow Placement",
                                   "Leader Orientation",
                                   "Extension Line Display",
                                   "Dimension Value Decimal Places",
                                   "Tolerance Value Decimal Places",
                                   "Common Fraction Denominator",
                                   "Tolerance Type",
                                   "Text Entry Mode",
                                   "Appended Text Site",
                                   "Text Orientation",
                                   "Horizontal Text Justification",
                                   "Diameter/Radius Site",
                                   "Tolerance Site",
                                   "Linear Units",
                                   "Fraction Type",
                                   "Angular Units",
                                   "Decimal Point",
                                   "Radius Symbol",
                                   "Diameter Symbol",
                                   "Dual Method",
                                   "Dual Linear Units",
                                   "Dual Fraction Type",
                                   "Dual Dimension Value Decimal Places",
                                   "Dual Tolerance Value Decimal Places",
                                   "Dual Common Frction Denominator",
                                   "Line,Arrow,Character Size relationship",
                                   "",
                                   "",
                                   "Line Width",
                                   "Arrowhead 1 Type",
                                   "Entity Site",
                                   "Cross Hatch Material",
                                   "Arrow Display",
                                   "GD&T Composite Frame",
                                   "GD&T All Around Symbol",
                                   "GD&T Runout Arrow Filled",
                                   "Arc Length Symbol",
                                   "Arrowhead 2 Type",
                                   "Radius Dimension Display- To Arc Centre",
                                   "Filled Arrowhead Control",
                                   "Vertical Text Justification",
                                   "Extension Line 1 Colour",
                                   "Extension Line 1 Font",
                                   "Extension Line 1 Density",
                                   "Extension Line 2 Colour",
                                   "Extension Line 2 Font",
                                   "Extension Line 2 Density",
                                   "Arrow Line 1 Colour",
                                   "Arrow Line 1 Font",
                                   "Arrow Line 1 Density",
                                   "Arrow Line 2 Colour",
                                   "Arrow Line 2 Font",
                                   "Arrow Line 2 Density",
                                   "Arrow Head 1 Colour",
                                   "Arrow Head 1 Font",
                                   "Arrow Head 1 Density",
                                   "Arrow Head 2 Colour",
                                   "Arrow Head 2 Font",
                                   "Arrow Head 2 Density",
                                   "ID Symbol Colour",
                                   "ID Symbol Font",
                                   "ID Symbol Density",
                                   "GD&T Symbol Colour",
                                   "GD&T Symbol Font",
                                   "GD&T Symbol Density",
                                   "Centreline Colour",
                                   "Centreline Density",
                                   "Crosshatching Colour",
                                   "Crosshatching Density",
                                   "Intersection Colour",
                                   "Intersection Font",
                                   "Intersection Density",
                                   "Target Point Colour",
                                   "Target Point Font",
                                   "Target Point Density",
                                   "User-defined Symbol Colour",
                                   "User-defined Symbol Font",
                                   "User-defined Symbol Density",
                                   "Dimension Text Colour",
                                   "Dimension Text Character Font(1-14)",
                                   "Dimension Text Density",
                                   "Tolerance Text Colour",
                                   "Tolerance Text Character Font(1-14)",
                                   "Tolerance Text Density",
                                   "Appended Text Colour",
                                   "Appended Text Character Font(1-14)",
                                   "Appended Text Density",
                                   "Drafting Aid Text Colour",
                                   "Drafting Aid Text Character Font(1-14)",
                                   "Drafting Aid Text Density",
                                   "Suppress Trailing Zeros",
                                   "Line Between Arrows",
                                   "Area Fill/Solid Fill Material",
                                   "",
                                   "Angular Dimension Move"};

// Labels for the real preferences, again with row n at index n - 1. Entries marked as not used
// keep their places, because dropping one would shift every later label onto the wrong value.
const char *const real_names[52] = {"Oblique Extension Line Angle (Degrees)",
                                    "Upper Tolerance",
                                    "Lower Tolerance",
                                    "Text Angle (Degrees)",
                                    "Not Used",
                                    "Arrow Size",
                                    "Text to Dim Line Distance",
                                    "Position to Extension Line 1 Distance",
                                    "Line Past Arrow Distance",
                                    "Stubb Size",
                                    "ID Symbol Size",
                                    "Cross Hatch Angle(Degrees)",
                                    "Cross Hatch Distance",
                                    "Cross Hatch Tolerance",
                                    "GD&T Symbol Frame Size",
                                    "GD&T Runout Arrow Filled Distance",
                                    "Position to Extension Line 2 Distance",
                                    "Centreline Extension Line Distance",
                                    "Centreline Gap",
                                    "Centreline Cross Size",
                                    "Centreline Angle(Degrees)",
                                    "Intersection Extension Line Length",
                                    "Target Point Size",
                                    "Target Point Angle",
                                    "Upper Tolerance - Metric",
                                    "Lower Tolerance - Metric",
                                    "Arrowhead Filled Distance",
                                    "Arrowhead Included Angle",
                                    "Dot Arrowhead Diameter",
                                    "Not Used",
                                    "Not Used",
                                    "Not Used",
                                    "Dimension Text Size",
                                    "Dimension Text Aspect Ratio",
                                    "Dimension Text Gap Factor",
                                    "Dimension Text Line Spacing",
                                    "Tolerance Text Size",
                                    "Tolerance Text Aspect Ratio",
                                    "Tolerance Text Gap Factor",
                                    "Tolerance Text Line Spacing",
                                    "Appended Text Size",
                                    "Appended Text Aspect Ratio",
                                    "Appended Text Gap Factor",
                                    "Appended Text Line Spacing",
                                    "Draft Aid Text Size",
                                    "Draft Aid Text Aspect Ratio",
                                    "Draft Aid Text Gap Factor",
                                    "Draft Aid Text Line Spacing",
                                    "Distance Between Dim Text And Symbol",
                                    "Area Fill Angle",
                                    "Area Fill Scale",
                                    "Area Fill Tolerance"};

// Line font names in value order, starting at value 1, so index 0 belongs to value 1. They are
// shared by the line font rows.
const char *const line_fonts[] = {"Solid",  "Dashed",      "Phantom",      "Centre Line",
                                  "Dotted", "Long Dashed", "Dotted Dashed"};

// The names of the values of listing row `row` (from 1); false for a row
// without value names.
bool names_of(int row, int *lowest, std::vector<const char *> *names)
{
    // The row must lie between 1 and 95, since it indexes the table without a check.
    std::string name = int_names[row - 1];
    *lowest = 1;
    // The caller passes the same vector for row after row, so it is emptied here; a row that
    // returns false then leaves no names from the row before.
    names->clear();
    // Fills both outputs and returns true, which lets each case below be a single return
    // statement. `low` is the preference value that the first name in the list stands for.
    auto set = [&](int low, std::initializer_list<const char *> list) {
        *lowest = low;
        // Only pointers are copied. They point to string literals, which live as long as the
        // program, so the vector stays usable after the temporary list is gone.
        names->assign(list.begin(), list.end());
        return true;
    };
    // Every density row is caught by its name and needs no case of its own; row 29, the line
    // width, uses the same three names and is added by number.
    if (name.find("Density") != std::string::npos || row == 29)
        return set(1, {"Normal", "Heavy", "Thin"});
    // Rows 80, 83, 86 and 89 are character fonts numbered 1 to 14, not line fonts. They skip this
    // list, find no case in the switch and so print as bare numbers. Row 43, a line font, shows
    // "Dashed" for the value 2.
    if (name.find("Font") != std::string::npos && row != 80 && row != 83 && row != 86 && row != 89)
        return set(1, {line_fonts[0], line_fonts[1], line_fonts[2], line_fonts[3], line_fonts[4], line_fonts[5],
                       line_fonts[6]});
    // The remaining rows are chosen by number, so moving an entry in int_names means changing its
    // case label too. The order of names within a list matters as well, because a name's position
    // gives its value.
    switch (row) {
    case 1:
        return set(1, {"Automatic", "Manual,Arrows In", "Manual,Arrows Out"});
    case 2:
        return set(1, {"Leader From Left", "Leader From Right"});
    case 3:
        // The value 4, no extension lines, is the one reapply_drf_prefs_ug switches to for a
        // moment before it restores the old value.
        return set(1, {"Display Both", "Display First", "Display second", "No Extension Lines"});
    case 7:
        return set(1, {"No Tolerance", "Limit,1 Line", "Limit,2 Lines", "Bilateral,1 Line", "Bilateral,2 lines",
                       "Unilateral,Above", "Unilateral,Below", "Basic", "Reference", "Limit,Larger First",
                       "Limit,Larger Below"});
    case 8:
        return set(1, {"Only Automatic Text", "Automatic Text,Appended", "Only Manual Text", "Manual Text,Appended"});
    case 9:
        return set(1, {"Below", "After", "Above", "Before", "Before and After"});
    case 10:
        return set(1, {"Horizontal", "Aligned", "Over Dimension Line", "By Angle", "Perpendicular"});
    case 11:
        return set(1, {"Left", "Centre", "Right"});
    case 12:
        return set(1, {"Below", "After", "Above", "Before", "Omitted"});
    case 13:
        return set(1, {"Below", "After", "Above"});
    // The main and the dual linear units share one list, as do the two fraction types below.
    case 14:
    case 21:
        return set(1, {"Millimetres", "Metres", "Inches", "Architect Feet/Inches", "Engineer Feet/Inches"});
    case 15:
    case 22:
        return set(1,
                   {"Decimal", "2/3 Size Common Fractions", "3/4 Size Common Fractions", "Full Size Common Fractions"});
    case 16:
        return set(1, {"Fractional Degrees", "Whole Degrees", "Degrees,Minutes", "Degrees,Minutes,Seconds"});
    case 17:
        return set(1, {"Period", "Comma"});
    case 18:
        return set(1, {"R", "RAD", "User Defined", "Special"});
    case 19:
        return set(1, {"DIA", "DIA Sym", "User Defined", "Spherical"});
    case 20:
        return set(1, {"Below", "After", "Above", "Before", "Non-dual"});
    case 26:
        return set(1, {"Related", "Independent"});
    // Rows 30 and 38 are the first and second arrowhead, which take the same types.
    case 30:
    case 38:
        return set(1, {"Closed", "Open", "Arch Cross", "Dot", "Origin Sym", "None"});
    case 31:
        return set(1, {"Top Left", "Top Centre", "Top Right", "Mid Left", "Mid Centre", "Mid Right", "Bottom Left",
                       "Bottom Centre", "Bottom Right"});
    case 32:
        return set(1, {"Iron/General Use", "Steel", "Brass/Copper", "Rubber/Plastic", "Refractory",
                       "Marble/Slate/Glass", "Lead", "Aluminium/Magnesium"});
    case 33:
        return set(1, {"Display Both", "Display Only First", "Display Only Second", "No Arrows"});
    case 34:
    // These four display switches count from 0, so 0 means no display. With a lowest value of 1
    // the names would be off by one and 0 would be reported as out of range.
    case 35:
    case 36:
    case 37:
        return set(0, {"No Display", "Display"});
    // Here 1 is yes and 2 is no, unlike the 0 and 1 switches. Row 39 is the entry
    // radius_to_centre_pref_ug reads and sets.
    case 39:
    case 40:
        return set(1, {"Yes", "No"});
    case 41:
        return set(1, {"Top", "Middle", "Bottom"});
    case 91:
        return set(0, {"Do not suppress trailing zeros", "Suppress trailing zeros"});
    case 92:
        return set(0, {"No Line Between Arrows", "Line Between Arrows"});
    case 93:
        return set(1, {"Cork/Felt/Fibre", "Sound Insulation", "Concrete", "Earth", "Rock", "Sand", "Liquids",
                       "Wood Across Grain", "Wood Along Grain", "Solid Fill"});
    case 95:
        return set(0, {"Extension lines can flip", "Extension lines cannot flip"});
    default:
        // Reached by rows that hold plain counts, such as decimal places, by the rows with an
        // empty label and by the character fonts. The caller then ends the row after its number.
        return false;
    }
}

// Sends one piece of text to the chosen output. `first` matters only for the log, where it
// separates the start of an entry from its continuation; on the screen the pieces simply follow
// one another.
void put(bool screen, bool first, const std::string &text)
{
    // fputs adds no line end, so the text must bring its own.
    if (screen)
        fputs(text.c_str(), stdout);
    else if (first)
        progress_info("%s", text.c_str());
    else
        progress_continue("%s", text.c_str());
}

}  // namespace

// `id` appears only in the error message; `tag` alone decides whose preferences are listed.
int print_drf_prefs_ug(int id, tag_t tag, int screen)
{
    // The loops below read 95 integers and 52 reals, so the two array sizes must not be smaller
    // than that.
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    int status = tag != NULL_TAG ? UF_DRF_ask_object_preferences(tag, mpi, mpr, radius, diameter)
                                 : UF_DRF_ask_preferences(mpi, mpr, radius, diameter);
    if (status != 0) {
        // An object's preferences that cannot be read are not listed either.
        progress_error("Error in getting default drafting parameters for dimension %d\n", id);
        // Besides the message, the failure is recorded for the whole write, and the function
        // leaves before any row is printed from unfilled arrays.
        set_write_error_indicator();
        return -1;
    }
    // snprintf never writes past this buffer; a longer row would be cut, not overflow.
    char line[160];
    std::vector<const char *> names;
    for (int row = 1; row <= 95; row++) {
        int value = mpi[row - 1];
        // No line end here: the second piece, `rest`, closes the row.
        snprintf(line, sizeof line, "MPI[%2d] %-40s = %3d", row, int_names[row - 1], value);
        put(screen != 0, true, line);
        int lowest = 1;
        // The default for a row without named values is just the line end.
        std::string rest = "\n";
        // Colour rows are tested first and get their text from NX, because names_of has no entries
        // for them.
        if (std::string(int_names[row - 1]).find("Colour") != std::string::npos) {
            // Starts as null so that the test below can tell when no name was delivered, even if
            // the call reports success.
            char *colour = nullptr;
            double rgb[3];
            int st = check_uf_status("Getting UG colour name", UF_DISP_ask_color(value, 0, &colour, rgb));
            // The name is copied into `rest` before the memory from NX is released on the next
            // line; swapping the two would read freed memory.
            rest = std::string(" - ") + (st == 0 && colour ? colour : "Invalid Colour") + "\n";
            UF_free(colour);
        } else if (names_of(row, &lowest, &names)) {
            // Turns the value into an index. In row 7, which counts from 1, the value 5 gives
            // index 4, "Bilateral,2 lines"; in row 91, which counts from 0, the value 0 gives
            // index 0.
            int at = value - lowest;
            // Both ends are checked before the list is indexed. Row 17 has two names, so a value
            // of 3 gives index 2 and the out-of-range text, as does 0 with index -1.
            rest = at >= 0 && at < (int)names.size() ? std::string(" - ") + names[(size_t)at] + "\n"
                                                     : " - Error - value out of range\n";
        }
        // Passed as a continuation, so that in the log the meaning joins the row begun above.
        put(screen != 0, false, rest);
    }
    for (int row = 1; row <= 52; row++) {
        // Real values have no named meanings, so the row is complete in one piece and carries its
        // own line end.
        snprintf(line, sizeof line, "MPR[%2d] %-40s = %g\n", row, real_names[row - 1], mpr[row - 1]);
        put(screen != 0, true, line);
    }
    return 0;
}
