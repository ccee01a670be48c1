// The IUA session procedures of session output: run inside CATIA, they
// read the top model and every detail sub-model into one session, each
// placed by its ditto, optionally make or update solides, and report the
// counts in a panel. The progress file gets the table of the dittos and
// the sub-models they use.
#ifndef QX_FRAME_V4WRITE_IUA_SESSION_H
#define QX_FRAME_V4WRITE_IUA_SESSION_H

#include "frame/v4write/detail_list.h"

#include <cstdio>

struct gco_block;
struct gco_data;

// Results of write_iua_session_catia.
enum { IUA_SESSION_DONE = 0, IUA_SESSION_FAILED = 1, IUA_SESSION_NO_MEMORY = 2 };

// Every procedure and panel file and the session construction file for the
// CATIA output file and the store: IUA_SESSION_*. models, elements and
// updated are not used (the per-part driver hands every step the same
// counters); errors is the run's error count, read against max_nerr.
int write_iua_session_catia(const char *catia_file, char *title, int models, gco_block *store,
                            detail_file_record *details, int *elements, int *errors, int *updated);

// One model block: instance 1 the master model, 0 a detail instance;
// placement the twelve XMAT values (three rotation rows, the translation).
// The separator line carries *model_number, which then goes up by one.
// *status 0, or -1 (nothing written) when the path is 122 characters or
// more or its title holds a character an IUA text cannot hold.
void write_iua_model_lines(FILE *session, int instance, const char *model_path, const double placement[12],
                           int *model_number, int *status);

// The block of one placed detail's sub-model and, below it, those of the
// dittos inside the detail: 0 when added or skipped, else the failure.
int add_detail_to_iua_session(FILE *session, int *model_number, const char *catia_file, gco_data *entries, int num_ents,
                              int detail_id, const double placement[12], double scale, detail_file_record **details);

// Index of the last '.' after the last separator ('\' or '/'); -1 when
// there is none or the path is null.
int find_extension_dot(const char *path);

// Placement of a nested ditto: nested times parent (translation included),
// each rotation row then made of length 1.
void compose_ditto_transform_cat(const double parent[12], const double nested[12], double result[12]);

// The fixed texts (iua_texts.cpp). update: solide or solidv asked for.
void write_iua_session_header(FILE *f, int update);
void write_iua_session_end(FILE *f);
void write_iua_read_procedure(FILE *f);    // "QXCSAD.iuaproc"
void write_iua_report_panel(FILE *f);      // "QXCOUT.iuapanel"
void write_iua_solide_procedure(FILE *f);  // "SOLIDE.iuaproc"
void write_iua_update_procedure(FILE *f);  // "UPDATE.iuaproc"

#endif
