// How every member of the stand-in's object interface starts and fails:
// an armed failure under its NX Open name, then the session check; a
// failure is thrown with NX's message for its status.
#ifndef QX_PLATFORM_NX_CORE_NX_OPEN_ENTRY_H
#define QX_PLATFORM_NX_CORE_NX_OPEN_ENTRY_H

namespace nx_open {

[[noreturn]] void raise_status(int code);
void enter_call(const char *name);

}  // namespace nx_open

#endif
