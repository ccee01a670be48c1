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

// Whether the program's words ask for its usage, before anything else of
// the run happens (no progress file is opened or touched): 0 not at all;
// 1 when the first word after the program's name is --help or -h (the usage
// goes to standard output, and the program ends with code 0); 2 when there
// are fewer than `needed` words, the program's name included (the usage goes
// to standard error, and the program ends with its set-up failure code).
// `usage` is the program's own usage text.
int answer_usage_request(int count, char **words, int needed, const char *usage);

#endif
