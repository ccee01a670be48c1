// The count of error lines asked of the run log (progress_error and
// progress_error_ret), written or not: a stage compares the count before
// and after its work to learn whether the work reported an error.
#ifndef QX_FRAME_ERROR_COUNT_H
#define QX_FRAME_ERROR_COUNT_H

// Error lines asked for since the process began.
long progress_errors_reported(void);

#endif
