// Message dialogs of the NX stand-in. There is no screen: a dialog is one
// line that the session keeps (and prints where its host asks), and a
// dialog with buttons takes the next answer a host or test queued
// (nx_ui_test.h).
#ifndef QX_PLATFORM_NX_UGOPEN_UF_UI_H
#define QX_PLATFORM_NX_UGOPEN_UF_UI_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/nx_codes.h"
#include "platform/nx_ugopen/nx_ui_codes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum UF_UI_MESSAGE_DIALOG_TYPE_e {
    UF_UI_MESSAGE_ERROR = 0,
    UF_UI_MESSAGE_WARNING = 1,
    UF_UI_MESSAGE_INFORMATION = 2,
    UF_UI_MESSAGE_QUESTION = 3
} UF_UI_MESSAGE_DIALOG_TYPE;

// The response of a dialog shown without buttons of the caller's (its one
// OK button): the stand-in's own number.
#define UF_UI_OK 3

// Up to three buttons: each one shown when its flag is TRUE, with its label,
// answering its response.
typedef struct UF_UI_message_buttons_s {
    logical button1;
    logical button2;
    logical button3;
    char *label1;
    char *label2;
    char *label3;
    int response1;
    int response2;
    int response3;
} UF_UI_message_buttons_t, *UF_UI_message_buttons_p_t;

// Shows a modal message dialog: the title, the kind, num_messages lines (a
// null line shows empty). translate_messages is ignored: the stand-in has no
// translations. Without buttons the dialog has its OK button and *response
// (when given) is UF_UI_OK; with buttons the next queued answer must be the
// label of one shown, and *response is its response. NX_ERR_NO_ANSWER when
// no answer is queued and NX_ERR_BAD_ANSWER when the answer names no button
// (the answer is used up, *response untouched; the dialog was shown all the
// same); NX_ERR_BAD_ARGUMENT for an unknown kind, lines missing or buttons
// that show none.
int UF_UI_message_dialog(char *title, UF_UI_MESSAGE_DIALOG_TYPE dialog_type, char **messages, int num_messages,
                         logical translate_messages, UF_UI_message_buttons_p_t buttons, int *response);

#ifdef __cplusplus
}
#endif

#endif
