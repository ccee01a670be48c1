// What a CATIA model's writing left undone, told in a few lines and the
// run's final status box; and the clean-up of the work files after a
// trapped signal.
#ifndef QX_FRAME_V4WRITE_WRITE_ERRORS_H
#define QX_FRAME_V4WRITE_WRITE_ERRORS_H

// Write status codes the summary names.
enum { CAT_WRITE_DISK_ERROR = 4, CAT_WRITE_PART_FULL = 7 };

// The messages and the final status box for the title or model name:
// elements created, the write status of the writing step (0 or its
// failure), the outcome (0 normal, nonzero cut short), write errors
// counted, and 1 when an existing model was updated. Returns 0.
int report_write_errors_catia(const char *name, int elements, int write_status, int outcome, int errors, int updated);
// The code of the final status box for those inputs (1, -1, 0, -2, 2 or 3).
int write_status_box_code(int elements, int write_status, int outcome, int errors, int updated);

// Removes the work files T1 to T5 of the current model unless
// keep_tmp_files is on: 0, or 98 when one could not be removed.
int remove_cat_work_files(void);
// The same for the files named (null or empty names skipped; a file that
// is not there is not a failure).
int remove_work_file_set(const char *const *paths, int count);

#endif
