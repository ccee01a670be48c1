// Assembly script mode: instead of reading the assembly, the reader writes
// a shell script that translates every (part, reference set) pair of it by
// a run of its own and ends with a structure read of the top part.
#ifndef QX_NX_READ_VIEWS_ASSEMBLY_SCRIPT_H
#define QX_NX_READ_VIEWS_ASSEMBLY_SCRIPT_H

#include <string>

// The script at script_path from the option state and valid_refsets;
// always 0 (what went wrong is said in the progress file).
int write_assembly_script(const char *script_path);

// Whether a text may stand in the script: quoted (inside double quotes) or
// as bare words. A text that holds a quote, '$', '`', '\', ';', '&', '|',
// '<', '>', a bracket or a control character never may; bare words may
// hold no glob or comment character either.
bool script_text_is_safe(const std::string &text, bool quoted);

#endif
