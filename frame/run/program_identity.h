// Identity of the running translator, set once at start.
#ifndef QX_FRAME_PROGRAM_IDENTITY_H
#define QX_FRAME_PROGRAM_IDENTITY_H

// Ten-character program code; its seventh and eighth characters name the
// input and output systems in the default progress file name.
extern char program_code[11];
// How the readers name the identifier of a source element in messages.
extern char source_id_label[9];
// Path of the model file opened last by open_model_by_title (heap text).
extern char *current_model_path;

#endif
