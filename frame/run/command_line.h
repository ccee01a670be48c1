// The command line of v4read_vo2406:
//   v4read_vo2406 CATIA_FILE NX_file_name [keyword [value]]...
// Keywords are bare words, most in lower or upper case, some followed by a
// value word. The environment is read first, so a keyword always wins over
// a variable; unknown words are ignored without a message.
#ifndef QX_FRAME_COMMAND_LINE_H
#define QX_FRAME_COMMAND_LINE_H

// Size of the caller's mask-file buffer (terminator included).
enum { MASK_FILE_NAME_SIZE = 1024 };

// Fills translator_options and the run-log levels from the environment and
// the words (word 0 the program, 1 the CATIA file, 2 the NX part, keywords
// from 3). mask_file (MASK_FILE_NAME_SIZE bytes) receives the "mask" file
// name. Returns 1 when there are fewer than three words, else 0: keyword
// errors print a message and may set read_status or write_status, but never
// change the result.
int parse_command_line(int count, char **words, char *mask_file);

// Messages of the parse that belong in the progress file (missing values of
// the run-control keywords); the progress file is not open while the command
// line is read, so they wait here. Writes them at the INFO level and forgets
// them.
void write_command_line_messages(void);

#endif
