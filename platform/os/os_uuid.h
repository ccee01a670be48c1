// Operating-system layer: new universally unique identifiers, for the
// identifiers of bodies (`new_moniker_uuid`).
#ifndef QX_PLATFORM_OS_UUID_H
#define QX_PLATFORM_OS_UUID_H

#ifdef __cplusplus
extern "C" {
#endif

// Writes a new random identifier (version 4, from the system's random
// source) into `text` as 36 lower-case characters, "xxxxxxxx-xxxx-4xxx-
// yxxx-xxxxxxxxxxxx", and a closing null. Returns 0, or the system's error
// code (errno value) when no random bytes can be had; `text` is then empty.
int os_new_uuid(char text[37]);

// Makes the next `count` calls of os_new_uuid fail with EIO, as a system
// without a random source would (0 stops it).
void os_test_fail_uuid(int count);

#ifdef __cplusplus
}
#endif

#endif
