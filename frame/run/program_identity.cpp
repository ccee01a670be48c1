/*
 * Storage for the run's identity globals, zero or null at load.
 */
#include "frame/run/program_identity.h"

char program_code[11];
char source_id_label[9];
char *current_model_path;
