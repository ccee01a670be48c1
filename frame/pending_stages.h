// Stages of the translation road that other folders will provide. Until a
// stage is built, frame/pending_stages.cpp holds a stand-in of the same
// name that says in the progress file that the stage is not built yet; it
// is removed when the real one lands (the real definition also takes
// precedence at link time). Include the owning folder's header instead of
// this one as soon as it exists.
#ifndef QX_FRAME_PENDING_STAGES_H
#define QX_FRAME_PENDING_STAGES_H

// Selection masks and their name lists (CATIA V4 access, catia4_read/).
extern int noshow_mode;
void add_set_mask_cat(const char *name, int value);
void add_tag_mask_cat(const char *name, int value);
void set_set_mask_all(int value);
void set_tag_mask_all(int value);


// Run log settings (frame/run_log.h of the run-log work).
void set_progress_file_name(const char *name);
void read_run_log_environment(void);
void run_log_set_all_levels(int on);
void run_log_set_summary_levels(void);

#endif
