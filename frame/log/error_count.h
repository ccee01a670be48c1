// The count of error messages a run asked for: a stage that wants to know
// whether one of its elements met an error reads it before and after.
#ifndef QX_FRAME_ERROR_COUNT_H
#define QX_FRAME_ERROR_COUNT_H

// How many error messages (progress_error, progress_error_ret) were asked
// for since the process began, whether the error level was on or not.
long progress_error_calls(void);

#endif
