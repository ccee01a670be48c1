// Reporting services of the Parasolid interface: the kernel's error names,
// the run's list of kernel issues, and the report-and-fail helpers of the
// routines that make kernel geometry and topology.
#ifndef QX_PARASOLID_ERRORS_PS_ERRORS_H
#define QX_PARASOLID_ERRORS_PS_ERRORS_H

// The token name of a kernel error code ("KI_bad_knots"), or
// "PS code <code> - needs mapping to string!" for a code the table does not
// hold (0 among them). The text lives in one buffer of this module, valid
// until the next call.
const char *ki_error_name(int code);

// The issue list: while the option report_issues is on, each issue with a
// message is kept as "message [name] GCO ID id PS TAG tag" (the ids that are
// known, a negative one being unknown), up to 255 lines and then the line
// "Max PS Issues Found !"; the count counts every issue reported while the
// list is on.
enum { PS_ISSUE_SLOTS = 256 };
void report_ps_issue(const char *message, int gco_id, int ps_tag, int code);
int ps_issue_count(void);
// The text of slot i (from 0), null when empty or out of range.
const char *ps_issue_text(int i);
// Empties the list (each run starts with it empty).
void clear_ps_issues(void);

// The solid error flag: 1 once anything failed while the current store
// solid is written into the kernel (its writers save, clear and restore it
// around each solid; the geometry creators only set it).
extern int ps_solid_error_flag;

// Writes the message through progress_error with one or two values and
// returns -1.
int progress_error_ret_value(const char *format, int value);
int progress_error_ret_values(const char *format, int value1, int value2);

#endif
