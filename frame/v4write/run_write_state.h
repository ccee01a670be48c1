// The CATIA V4 write state of a vo2406_v4write run: one state serves every
// model the run writes. It is made when the run first needs it, takes the
// run's options before each model, and is released when the run ends,
// taking with it whatever an unfinished model left (its work files and the
// output under its temporary name).
#ifndef QX_FRAME_V4WRITE_RUN_WRITE_STATE_H
#define QX_FRAME_V4WRITE_RUN_WRITE_STATE_H

struct cat_write_state;
struct cat_write_options;

// The run's state, made on the first call; null only when memory runs out.
cat_write_state *run_cat_write_state(void);
// The writer's options from the option state of the run.
void fill_cat_write_options(cat_write_options *options);
// Before a model: the options taken anew, and the run's start part
// reopened for the machine form in force now (the command line opened it
// before the form was settled) and handed to the state. The state, or null
// when it cannot be made.
cat_write_state *prepare_run_cat_write_state(void);
// Releases the state; the next model of another run starts a new one.
void release_run_cat_write_state(void);

// The path of work file T1 to T5 (index 0 to 4) of the model being written,
// or null when there is none.
const char *cat_work_file_path(int index);

#endif
