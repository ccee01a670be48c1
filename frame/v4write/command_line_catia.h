// The command line of vo2406_v4write:
//   vo2406_v4write NX-FILE catia_file_name CATIA_TITLE [word [value]]...
// Option words are bare words, most in lower or upper case, some followed
// by a value. Each word passes through five passes of word tables in turn;
// a value word that a pass took is tested again by the later passes. No
// option word stops the parse; unknown words are ignored.
#ifndef QX_FRAME_V4WRITE_COMMAND_LINE_CATIA_H
#define QX_FRAME_V4WRITE_COMMAND_LINE_CATIA_H

#include <string>

// Fills translator_options and the run-log levels from the words (word 0
// the program, 1 the NX part, 2 the CATIA file, 3 the CATIA title, option
// words from 4). mask_file receives the file named by "mask" (empty when
// none). 0 when the command line was taken, 1 when it has fewer than four
// words (the usage line is printed).
int parse_command_line_catia(int count, char **words, std::string *mask_file);

// Writes the refusals of start parts that the command line named before
// the progress file was open (each has already made the run's outcome an
// error).
void report_start_part_refusals(void);

// 1 when the path names an existing directory, or does not exist but the
// part before its last separator ('\' or '/') is an existing directory.
int is_dir_or_parent_dir(const char *path);

// The directory bit (0x4000) of a file mode, as 0 or 1.
int mode_is_directory(unsigned int mode);

#endif
