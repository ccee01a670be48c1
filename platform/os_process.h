// Operating-system layer: process identity.
#ifndef QX_PLATFORM_OS_PROCESS_H
#define QX_PLATFORM_OS_PROCESS_H

// The id of the running process.
int os_process_id(void);

#endif
