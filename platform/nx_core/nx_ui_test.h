// What a host program or a test does in place of the user at NX's screen:
// answers for the dialogs with buttons, where the dialogs' lines go, the
// table NX Manager's calls answer from, and a displayed part with changes.
#ifndef QX_PLATFORM_NX_CORE_NX_UI_TEST_H
#define QX_PLATFORM_NX_CORE_NX_UI_TEST_H

#include <cstdio>

#include "platform/nx_ugopen/uf_defs.h"

#ifdef __cplusplus
extern "C" {
#endif

// Queues the answer (a button label such as "Yes") the next dialog with
// buttons takes; answers are taken in the order queued.
void nx_test_queue_answer(const char *label);
// Answers queued and not yet taken.
int nx_test_answers_left(void);
// Dialogs that found no answer, or one that named none of their buttons.
int nx_test_unanswered_dialogs(void);
// Each dialog's line is also written (and flushed) to the stream; null: none.
void nx_test_set_dialog_stream(FILE *stream);
// The dialogs shown since the session's reset, oldest first: their count and
// the line of one (null past the end). A line is the kind, the title in
// double quotes, a colon and the lines joined by " | "; with buttons, the
// labels in brackets joined by '/' and "->" with the answer taken, or
// "-> no answer".
int nx_test_dialog_count(void);
const char *nx_test_dialog_line(int index);

// Sets whether NX Manager is active.
void nx_test_set_ugmanager_active(int active);
// What NX Manager answers for one part file specification. A null text
// makes its call fail: cli_name UF_UGMGR_convert_name_to_cli, part_number
// UF_UGMGR_decode_part_filename (the other decoded texts may be null for
// empty) and UF_UGMGR_ask_part_tag of that number, which answers
// database_tag (0 allowed).
typedef struct nx_test_ugmgr_part_s {
    const char *specification;
    const char *cli_name;
    const char *part_number;
    const char *revision;
    const char *file_type;
    const char *file_name;
    tag_t database_tag;
} nx_test_ugmgr_part_t;
// Adds (or replaces, by specification) an entry: 0, NX_ERR_BAD_ARGUMENT
// without a specification, NX_ERR_NAME_TOO_LONG when a text does not fit
// the callers' buffers.
int nx_test_add_ugmgr_part(const nx_test_ugmgr_part_t *part);
// What UF_UGMGR_ask_part_name_desc answers for a tag (a database tag or a
// part's): 0, NX_ERR_BAD_ARGUMENT or NX_ERR_NAME_TOO_LONG as above.
int nx_test_add_ugmgr_name_desc(tag_t tag, const char *name, const char *description);

// Empties the table and makes NX Manager inactive.
void nx_test_clear_ugmgr(void);

// Marks a loaded part as changed since it was last saved (what an
// interactive user's edits do): 0, or NX_ERR_BAD_TAG.
int nx_test_mark_part_modified(tag_t part);

// Forgets the answers, dialogs, stream and NX Manager table (nx_test_reset
// calls it).
void nx_ui_reset(void);

#ifdef __cplusplus
}
#endif

#endif
