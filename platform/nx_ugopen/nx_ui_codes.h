// Status codes of the stand-in's dialogs and NX Manager calls (beside those
// of nx_codes.h; UF_get_fail_message gives each its text).
#ifndef QX_PLATFORM_NX_UGOPEN_NX_UI_CODES_H
#define QX_PLATFORM_NX_UGOPEN_NX_UI_CODES_H

enum {
    NX_ERR_NO_ANSWER = 1081,         // a dialog with buttons and no answer queued
    NX_ERR_BAD_ANSWER = 1082,        // the queued answer names none of the dialog's buttons
    NX_ERR_UGMGR_NOT_ACTIVE = 1083,  // an NX Manager call while NX Manager is not active
};

#endif
