// The progress file and the framing of a run in it: its name and opening,
// the banner, the system information, the read and write legs, the final
// status box of a writer, the end of the XML document, and the confirm file
// that hands the completion code to whoever started the translator.
//
// Every attribute value and text of the XML form is escaped, so the XML
// progress file stays well-formed whatever the names and messages hold.
#ifndef QX_FRAME_PROGRESS_FILE_H
#define QX_FRAME_PROGRESS_FILE_H

#include <cstdio>

// Longest progress file name, and the longest temporary directory value
// that a default name is built from.
enum { PROGRESS_FILE_NAME_MAX = 32767, PROGRESS_TEMP_DIR_MAX = 32752 };

// Fills the run log's progress_file_name: QXC_PROG_FILE when it is 2 to
// 32767 characters long, else the temporary directory (QXC_TEMP_DIR, TEMP,
// TMP, else /tmp) with "qxcprogress", the input and output system codes and
// ".log" ("qxcprogress_<pid>.log" when a code is not a name character).
void make_progress_file_name(void);

// Opens the progress file for writing (the XML form gets its prologue at
// once) or, with append_progress, for appending. 0 when it is open, -1 after
// a message on the screen.
int open_progress_file(void);

// The banner box, the time and the input list, on standard output and at
// the HEADER level (the header section in XML form). Returns 0.
int print_banner(const char *input_name, const char *input_suffix, const char *output_name, const char *output_suffix,
                 const char *version, int count, const char *const *labels, const char *const *values);

// Two INFO lines naming the system the translator runs on, written even
// when INFO is off; on the screen without a progress file.
void print_system_info(void);

// XML framing; nothing in the other forms. Sections never nest: a begin
// function opens its section only while none is open.
void begin_read_leg(const char *name, const char *version);
void end_read_leg(void);
void begin_write_leg(const char *name, const char *version);
void end_write_leg(void);
// Closes a section left open and the qx_progress document.
void end_progress_xml(void);
// What runs when a module the run needs cannot be loaded and the run stops
// (os_modules.h), before the message that says so: a stage that holds lines
// meant for the progress file puts them out. One at a time; null for none.
void set_progress_stop_report(void (*report)(void));
// Says once on the screen (until the run's close) that the progress file
// is incomplete: the disk stopped taking its lines.
void tell_progress_file_incomplete(void);

// The last line of a run ("<route> returning completion code <code>" at the
// INFO level), the end of the XML document and the close of the file. The
// code the run ends with: `code`, or 1 for a code of 0 when the progress
// file refused some of its lines (a full disk): such a run did not end well.
int close_progress_run(const char *route, int code);

// The final status box of a writer (status codes: 0 incomplete, 1 created,
// 2 no data, 3 write failure, 4 solids may be open, -1 updated, -2
// incomplete update, -3 output with errors). Returns 0.
int print_final_status(const char *output_type, const char *output_version, const char *name, int number_of_parts,
                       int status);

// Appends the completion line to qx_confirm<n> in the TEMP directory; 0, or
// -1 when the file cannot be opened or the line cannot be written whole (a
// full disk): the file is then left as it was, the run's write status set
// and a final box saying the failure printed; nothing while the confirm
// number is not above 0.
int write_confirm_file(const char *message);
// The confirm file of a run that stops before its command line was read:
// takes the confirm number from the words "confirm <n>" when it is unset.
int write_early_confirm_file(int count, char **words, const char *message);

// The output the run writes: its type and version as its final box names
// them, and its name as the confirm line gives it. A run that cannot go on
// (a module it needs cannot be loaded) then writes its confirm line (code
// 13, as a failed set-up) and a box of a failed write before it ends.
void remember_run_output(const char *output_type, const char *output_version, const char *name);
void confirm_run_that_cannot_go_on(void);

// Writes the text and a newline.
void write_text_line(FILE *stream, const char *text);
// Closes a text file: 0, or -1 after "Error in close of text file".
int close_text_file(FILE *stream);

#endif
