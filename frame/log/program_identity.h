// Identity of the running translator, set once at start.
#ifndef QX_FRAME_PROGRAM_IDENTITY_H
#define QX_FRAME_PROGRAM_IDENTITY_H

// Ten-character program code; its seventh and eighth characters name the
// input and output systems in the default progress file name.
extern char program_code[11];
// How the readers name the identifier of a source element in messages.
extern char source_id_label[20];
// Path of the model file opened last by open_model_by_title (heap text).
extern char *current_model_path;

// Names of the source and target systems of the running program, chosen
// from its program code by get_translator_names (seventh character the
// source, eighth the target: 'c' CATIA, 'u' Siemens NX); "" until then.
extern const char *translator_source_name;
extern const char *translator_target_name;
void get_translator_names(const char *code);

#endif
