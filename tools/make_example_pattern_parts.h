// The --pattern-parts words of make_example_part.
#ifndef QX_TOOLS_MAKE_EXAMPLE_PATTERN_PARTS_H
#define QX_TOOLS_MAKE_EXAMPLE_PATTERN_PARTS_H

// argv[1] is "--pattern-parts"; the program's exit code.
int make_example_pattern_parts(int argc, char **argv);
// The exit code of a tool run that ended with an NX status: the failure
// message on stderr and 1, or 0 (tools/make_example_part.cpp).
int finish_example_part(int status);

#endif
