// The writer's environment variables, read once at the start of each run,
// and the run's error indicator.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/dim2_graphics_count.h"
#include "nx_write/core/nx_writer.h"

// Turns environment strings into fields of the shared nx_writer state and records failures in two
// places, a status flag in translator_options and a count in nx_writer. The limit message depends
// on the debug field, so read_writer_environment has to run before it can print.
void set_write_error_indicator(void)
{
    translator_options.write_status = 1;
}

// Unset and "3" both give 1, and "1" gives 2; other text, including words atoi reads as 0, gives
// 0.
int projection_angle_code(const char *value)
{
    if (!value)
        return 1;
    int v = atoi(value);
    if (v == 1)
        return 2;
    if (v == 3)
        return 1;
    return 0;
}

char default_char_of(const char *value)
{
    if (!value || !value[0])
        return '$';
    bool digits = true;
    for (const char *c = value; *c; c++)
        if (!isdigit((unsigned char)*c))
            digits = false;
    // All digits mean a decimal code: "65" gives 'A' and "7" gives code 7, while "6x" gives '6'.
    if (digits) {
        long code = strtol(value, nullptr, 10);
        // A code outside one byte cannot stand for a character.
        return (code > 0 && code < 256) ? (char)code : '$';
    }
    return value[0];
}

void read_writer_environment(void)
{
    const char *debug = getenv("QXL_DEBUG");
    nx_writer.debug = debug != nullptr;
    // Debug needs the variable merely set, even to "0"; trace needs 2 or more.
    nx_writer.trace = debug != nullptr && atoi(debug) > 1;
    set_dim2_graphics_count_trace(nx_writer.debug);
    nx_writer.proj_angle = projection_angle_code(getenv("QX_DEF_PROJ_ANGLE"));
    nx_writer.proj_angle_second = 0;
    const char *dc = getenv("QX_DEFAULT_CHAR");
    nx_writer.default_char = default_char_of(dc);
    if (nx_writer.debug && dc)
        progress_debug("<INFO> - Any invalid char is mapped to '%c' '%d'\n", nx_writer.default_char,
                       (int)(unsigned char)nx_writer.default_char);
}

bool writer_at_error_limit(void)
{
    // A limit of 0 is reached before any error.
    return nx_writer.write_error_count >= translator_options.max_nerr;
}

void writer_count_status(int status)
{
    if (status != 0)
        nx_writer.write_error_count++;
}

int writer_total_errors(int counted)
{
    // The flag counts only when nothing else did: 0 becomes 1, 3 stays 3.
    return counted + (counted == 0 && translator_options.write_status != 0 ? 1 : 0);
}

void writer_limit_message(const char *where)
{
    // Only prints; stopping is left to the caller.
    if (nx_writer.debug && writer_at_error_limit())
        progress_error("<ERROR-%s> - Max number of errors (%d) encountered - aborting\n", where,
                       nx_writer.write_error_count);
}
