// The --pattern-parts words of make_example_part.
#ifndef QX_TOOLS_MAKE_EXAMPLE_PATTERN_PARTS_H
#define QX_TOOLS_MAKE_EXAMPLE_PATTERN_PARTS_H

// argv[1] is "--pattern-parts"; the program's exit code.
int make_example_pattern_parts(int argc, char **argv);

#endif
