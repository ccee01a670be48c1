// The word tables of the vo2406_v4write command line, in the passes that
// test a word. The plug-in's CATIA V4 read-leg parser runs the same rows in
// its own sequences, so that both legs read one argument vector alike.
#ifndef QX_FRAME_V4WRITE_OPTION_WORDS_H
#define QX_FRAME_V4WRITE_OPTION_WORDS_H

#include "frame/run/option_words.h"

#include <cstddef>
#include <string>

// The passes of the word loop, in the order they test a word.
int catia_pass_1(cl_pass *p);
int catia_pass_2(cl_pass *p);
int catia_pass_3(cl_pass *p);
int catia_pass_4(cl_pass *p);
int catia_pass_5(cl_pass *p);

// The word tables of the NX read leg and of the CATIA V4 output.
int read_leg_pass_2(cl_pass *p);
int read_leg_pass_3(cl_pass *p);
int read_leg_pass_4(cl_pass *p);
int catia_output_pass_5(cl_pass *p);

// The rows of the passes. The progress rows and cl_level_keyword open
// pass 2 before the read-leg rows; the model rows open pass 4.
option_word_rows catia_pass_1_rows(void);
option_word_rows catia_progress_rows(void);
option_word_rows catia_model_rows(void);
option_word_rows read_leg_pass_2_rows(void);
option_word_rows read_leg_pass_3_rows(void);
option_word_rows read_leg_pass_4_rows(void);
option_word_rows catia_output_rows(void);

// The mask file path of the parse in progress.
std::string *catia_mask_path(void);

// Messages on standard output only while screen printing is on.
void show(const char *text);

#endif
