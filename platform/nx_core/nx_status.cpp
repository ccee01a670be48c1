// Texts of the stand-in's status codes.
#include "platform/nx_core/nx_part_rows.h"
#include "platform/nx_ugopen/nx_ui_codes.h"
#include "platform/nx_ugopen/uf.h"

#include <cstdio>
#include <cstring>

namespace {

// A status code and the sentence shown for it. UF_get_fail_message scans the rows and copies the
// text out, so the literals are never handed to a caller. A status code without a row is reported
// by number only.
struct StatusText {
    int code;
    const char *text;
};

// Rows may stand in any order, since the search compares each code in turn; were a code listed
// twice, the first row would win. The row for 0 lets a caller ask for the text of success as well.
const StatusText status_texts[] = {
    {0, "No error"},
    {NX_ERR_NOT_INITIALIZED, "NX Open is not initialized"},
    {NX_ERR_BAD_TAG, "Invalid object tag"},
    {NX_ERR_WRONG_TYPE, "The object is of the wrong type for this operation"},
    {NX_ERR_BAD_ARGUMENT, "Invalid argument"},
    {NX_ERR_NO_MEMORY, "Out of memory"},
    {NX_ERR_NOT_SUPPORTED, "Operation not supported by the NX stand-in"},
    {NX_ERR_NO_PART, "There is no work part"},
    {NX_ERR_FILE_NOT_FOUND, "File not found"},
    {NX_ERR_NOT_A_PART_FILE, "File is not a part file of this system"},
    {NX_ERR_DAMAGED_PART_FILE, "Part file is damaged or incomplete"},
    {NX_ERR_NEWER_VERSION, "Part file was written by a newer version"},
    {NX_ERR_WRITE_FAILED, "Cannot write the part file"},
    {NX_ERR_BODIES_LEFT_OUT, "The part file was saved without bodies that could not be filed"},
    {NX_ERR_PART_LOADED, "A part of this name is already loaded"},
    {NX_ERR_NAME_TOO_LONG, "Name is too long"},
    {NX_ERR_NO_ATTRIBUTE, "Attribute not found"},
    {NX_ERR_BAD_LAYER, "Invalid layer number or status"},
    {NX_ERR_BAD_COLOR, "Invalid colour number"},
    {NX_ERR_NOT_FOUND, "No object or value of that name"},
    {NX_ERR_BAD_FILE_NAME, "Invalid part file name"},
    {NX_ERR_BAD_GEOMETRY, "Invalid or degenerate curve data"},
    {NX_ERR_READ_FAILED, "Cannot read the part file"},
    {NX_ERR_BAD_STATE, "The operation is not possible in the current state"},
    {NX_ERR_EXISTS, "File already exists"},
    {NX_ERR_NO_NAME, "Object has no name"},
    {NX_ERR_ATTR_LOCKED, "The attribute is locked"},
    {NX_ERR_EMPTY_GROUP, "A group cannot be created without members"},
    {NX_ERR_KNOTS_DECREASE, "Knot values must not decrease"},
    {NX_ERR_BAD_WEIGHT, "Pole weights must be greater than zero"},
    {NX_ERR_NO_DRAWING, "There is no current drawing"},
    {NX_ERR_UNKNOWN_FONT, "The font is not known to this session"},
    {NX_ERR_TEXT_TOO_LONG, "A line of the text is too long"},
    {NX_ERR_OPEN_BOUNDARY, "A crosshatch boundary is not a closed chain of lines and arcs"},
    {NX_ERR_BAD_TRANSMIT_FILE, "File is not a readable transmit file"},
    {NX_ERR_KERNEL_FAILED, "The modelling kernel failed on the body"},
    {NX_ERR_BODY_DAMAGED, "The body is damaged in its part file and was not loaded"},
    {NX_ERR_ATTR_TITLE_EXISTS, "An attribute of this title exists already"},
    {NX_ERR_ATTR_RESERVED_TITLE, "The title is reserved for NX attributes"},
    {NX_ERR_NO_ANSWER, "No answer was given for the dialog"},
    {NX_ERR_BAD_ANSWER, "The answer names none of the dialog's buttons"},
    {NX_ERR_UGMGR_NOT_ACTIVE, "NX Manager is not active"},
    {NX_ERR_BAD_FORMULA, "The expression cannot be evaluated"},
    {NX_ERR_TOOL_OUTSIDE_TARGET, "Tool body completely outside target body"},
    {NX_ERR_NO_LOCATION, "The feature has no location"},
    {NX_ERR_NO_DIRECTION, "The feature has no direction"},
    {NX_ERR_UNITE_REFUSED, "The bodies cannot be united in this order"},
    {NX_ERR_SO_NOT_XFORM, "The object is not a smart transform"},
};

}  // namespace

// The size in the parameter is only a promise by the caller, as an array parameter is a plain
// pointer: the buffer must really hold UF_UI_MAX_STRING_BUFSIZE bytes. Each snprintf below is held
// to that size, so a longer message is cut and still terminated.
extern "C" int UF_get_fail_message(int fail_code, char message[UF_UI_MAX_STRING_BUFSIZE])
{
    // The one case that writes no message.
    if (message == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    for (const StatusText &s : status_texts) {
        if (s.code == fail_code) {
            // A damaged part says what the open found damaged, when a check
            // named it.
            const char *detail = fail_code == NX_ERR_DAMAGED_PART_FILE ? nx::part_file_damage_detail() : "";
            // The detail is read without a null check, so part_file_damage_detail has to give ""
            // when there is nothing to add. With a detail of "x" the message reads "Part file is
            // damaged or incomplete (x)". It is passed as an argument, not as the format, so a
            // percent sign in it prints as it stands.
            if (detail[0] != 0)
                std::snprintf(message, UF_UI_MAX_STRING_BUFSIZE, "%s (%s)", s.text, detail);
            else
                std::snprintf(message, UF_UI_MAX_STRING_BUFSIZE, "%s", s.text);
            // 0 says that the code was found, even when the code itself stands for an error.
            return 0;
        }
    }
    // A caller that prints the buffer anyway still says something true.
    std::snprintf(message, UF_UI_MAX_STRING_BUFSIZE, "Unknown NX status code %d", fail_code);
    // The buffer is filled here too, so this status only tells that the code has no row.
    return NX_ERR_NOT_FOUND;
}
