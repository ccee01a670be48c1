// The check of NX call results shared by every NX-facing stage.
#ifndef QX_FRAME_UF_CHECK_H
#define QX_FRAME_UF_CHECK_H

// 0 for a status of 0. Otherwise writes "ERROR : <context> - <NX's text of
// the status>" through the run log and returns the status. context is by
// convention the name of the NX call.
int check_uf_status(const char *context, int status);

#endif
