// The held progress file: an unbuffered stream whose every write lands in
// one block of memory, written to the file in whole lines by the rules of
// progress_buffer.h. Every stdio call on the progress file (the run log's
// levels, the framing, the listing) goes through the same block, so the
// order of lines is the order of the calls.
#include "frame/log/progress_buffer.h"

#include "frame/log/run_log.h"
#include "frame/log/signal_recovery.h"
#include "platform/os/os_temp_files.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace {

const size_t HOLD_SIZE = 64 * 1024;
const long long WRITE_INTERVAL_NS = 200 * 1000 * 1000LL;
// Calls of levels that are off between two looks at the clock.
const unsigned QUIET_CLOCK_EVERY = 64;
// The longest urgent message kept to tell a repeat of it.
const size_t REPEAT_ROOM = 512;
// held_file::mark when the start of the current message is not in the block.
const size_t NO_MARK = ~size_t(0);

// Signals whose default action ends the process: with a held file open
// they remove the run's temporary files and write out what is held first.
const int ending_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGTERM};
// Of those, the ones another process sends: they wait while the block moves.
const int sent_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGTERM};

struct held_file {
    FILE *stream;
    int fd;
    // data[0, written) is in the file, data[written, used) is held. A
    // signal handler reads both, so they change only as whole values.
    volatile size_t written;
    volatile size_t used;
    long long offset;  // where data[written] goes in the file
    long long last_write_ns;
    int lost;              // the file refused bytes
    unsigned quiet_calls;  // calls of levels that are off (sync_quiet_progress_file)
    // data[mark, used) is the message put since the last sync_progress_file.
    size_t mark;
    // The last message that went out at once (last_size 0: none, or one
    // too long to keep).
    size_t last_size;
    char last[REPEAT_ROOM];
    char data[HOLD_SIZE];
};

held_file held = {nullptr, -1, 0, 0, 0, 0, 0, 0, 0, 0, {0}, {0}};
int exit_flush_registered = 0;

long long now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// write(2) of every byte (async-signal-safe): what the file took, all of
// them unless it refused the rest.
size_t write_taken(int fd, const char *data, size_t size)
{
    size_t taken = 0;
    while (taken < size) {
        ssize_t n = write(fd, data + taken, size - taken);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        taken += static_cast<size_t>(n);
    }
    return taken;
}

// The file's last bytes as written (up to TAIL_ROOM of them), for the note
// of a cut file.
const size_t TAIL_ROOM = 512;
char file_tail[TAIL_ROOM];
size_t file_tail_size = 0;

void keep_file_tail(const char *data, size_t size)
{
    if (size >= TAIL_ROOM) {
        memcpy(file_tail, data + size - TAIL_ROOM, TAIL_ROOM);
        file_tail_size = TAIL_ROOM;
        return;
    }
    const size_t kept = file_tail_size + size > TAIL_ROOM ? TAIL_ROOM - size : file_tail_size;
    memmove(file_tail, file_tail + file_tail_size - kept, kept);
    memcpy(file_tail + kept, data, size);
    file_tail_size = kept + size;
}

// The file has refused bytes (a full disk, the file-size limit) after it
// took `size` more of `data`: it is cut back to the last line it took whole
// and ends with a line saying that the rest is lost. Where the note does not
// fit after it, it is written over the last whole lines, which needs no room
// the file does not hold.
void end_cut_progress_file(const char *data, size_t size)
{
    held.lost = 1;
    keep_file_tail(data, size);
    static const char note[] = "*** Progress file incomplete: the disk took no more of its lines ***\n";
    const long long note_size = static_cast<long long>(sizeof note - 1);
    const long long end = held.offset;
    // Positioned writes from here on, also to a file opened for appending.
    const int flags = fcntl(held.fd, F_GETFL);
    if (flags == -1 || fcntl(held.fd, F_SETFL, flags & ~O_APPEND) != 0 ||
        ftruncate(held.fd, static_cast<off_t>(end)) != 0)
        return;
    if (pwrite(held.fd, note, sizeof note - 1, static_cast<off_t>(end)) == static_cast<ssize_t>(sizeof note - 1)) {
        held.offset = end + note_size;
        return;
    }
    if (ftruncate(held.fd, static_cast<off_t>(end)) != 0)
        return;
    // The start of the last line that begins at least the note's size
    // before the end (the file's start when it is that short).
    const long long from = end - static_cast<long long>(file_tail_size);
    long long start = -1;
    for (long long k = static_cast<long long>(file_tail_size) - note_size - 1; k >= -1 && start < 0; k--)
        if (k < 0 ? from == 0 : file_tail[k] == '\n')
            start = from + k + 1;
    if (start < 0)
        return;
    if (pwrite(held.fd, note, sizeof note - 1, static_cast<off_t>(start)) == static_cast<ssize_t>(sizeof note - 1) &&
        ftruncate(held.fd, static_cast<off_t>(start + note_size)) == 0)
        held.offset = start + note_size;
}

// Writes the held bytes up to the last line end (all of them when `all`),
// then moves what is left to the front. Signals that write out the held
// bytes themselves wait meanwhile, so they never see a half-moved block.
void write_held(bool all)
{
    if (held.fd < 0 || held.used == held.written)
        return;
    sigset_t block, old;
    sigemptyset(&block);
    for (int s : sent_signals)
        sigaddset(&block, s);
    sigprocmask(SIG_BLOCK, &block, &old);
    size_t end = held.used;
    if (!all) {
        while (end > held.written && held.data[end - 1] != '\n')
            --end;
        // One line longer than the whole block cannot wait for its end.
        if (end == held.written && held.used == HOLD_SIZE)
            end = held.used;
    }
    if (end > held.written) {
        // A file that refuses bytes loses them: the run log never fails
        // its caller, and a full block must not stop the run. Once cut,
        // the file takes nothing more, so that it ends with the note.
        const long long before = held.offset;
        const char *from = held.data + held.written;
        if (held.lost)
            ;
        else if (write_progress_lines(held.fd, from, end - held.written, &held.offset) != 0)
            end_cut_progress_file(from, static_cast<size_t>(held.offset - before));
        else
            keep_file_tail(from, end - held.written);
        held.written = end;
    }
    size_t rest = held.used - held.written;
    if (held.written > 0) {
        // A message cut by this write can no longer be compared whole.
        held.mark = (held.mark != NO_MARK && held.mark >= held.written) ? held.mark - held.written : NO_MARK;
        memmove(held.data, held.data + held.written, rest);
        held.written = 0;
        held.used = rest;
    }
    held.last_write_ns = now_ns();
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

ssize_t held_write(void *, const char *data, size_t size)
{
    size_t left = size;
    while (left > 0) {
        if (held.used == HOLD_SIZE)
            write_held(false);
        size_t room = HOLD_SIZE - held.used;
        size_t n = left < room ? left : room;
        memcpy(held.data + held.used, data, n);
        held.used = held.used + n;
        data += n;
        left -= n;
    }
    return static_cast<ssize_t>(size);
}

int held_close(void *)
{
    write_held(true);
    int r = close(held.fd);
    held.fd = -1;
    held.stream = nullptr;
    held.written = held.used = 0;
    return r;
}

void flush_on_ending_signal(int signal)
{
    os_remove_listed_temps_at_signal();
    flush_progress_file_at_signal();
    // The signal now ends the process, also when another handler called
    // this one on its way.
    end_by_signal(signal);
}

// The kernel sends SIGXFSZ for the write past the limit as the process's
// own (SI_USER from its own id); that write then fails with EFBIG.
void on_file_size_signal(int signal, siginfo_t *info, void *)
{
    if (info && info->si_code == SI_USER && info->si_pid == getpid())
        return;
    flush_on_ending_signal(signal);
}

void install_ending_signal_handlers(void)
{
    // A file grown past the file-size limit is a write that fails (EFBIG),
    // as on a full disk: the run goes on to its failure box and confirm
    // file instead of ending by SIGXFSZ with neither. A SIGXFSZ another
    // process sends still ends the run like the signals below.
    struct sigaction size_limit;
    if (sigaction(SIGXFSZ, nullptr, &size_limit) == 0 && size_limit.sa_handler == SIG_DFL &&
        !(size_limit.sa_flags & SA_SIGINFO)) {
        struct sigaction action;
        memset(&action, 0, sizeof action);
        action.sa_sigaction = on_file_size_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigaction(SIGXFSZ, &action, nullptr);
    }
    for (int s : ending_signals) {
        struct sigaction old;
        if (sigaction(s, nullptr, &old) != 0 || old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction action;
        memset(&action, 0, sizeof action);
        action.sa_handler = flush_on_ending_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(s, &action, nullptr);
    }
}
}  // namespace

FILE *open_held_progress_stream(int fd)
{
    if (fd < 0)
        return nullptr;
    if (held.stream) {
        // One progress file at a time: the last one is closed first.
        if (g_run_log.progress_file == held.stream)
            g_run_log.progress_file = nullptr;
        fclose(held.stream);
    }
    cookie_io_functions_t io;
    memset(&io, 0, sizeof io);
    io.write = held_write;
    io.close = held_close;
    held.fd = fd;
    held.written = held.used = 0;
    held.mark = 0;
    held.last_size = 0;
    held.lost = 0;
    file_tail_size = 0;
    held.offset = lseek(fd, 0, SEEK_END);
    if (held.offset < 0)
        held.offset = 0;
    held.last_write_ns = now_ns();
    FILE *f = fopencookie(nullptr, "w", io);
    if (!f) {
        close(fd);
        held.fd = -1;
        return nullptr;
    }
    // Every stdio write goes straight into the block.
    setvbuf(f, nullptr, _IONBF, 0);
    held.stream = f;
    if (!exit_flush_registered) {
        atexit(flush_progress_file);
        exit_flush_registered = 1;
    }
    install_ending_signal_handlers();
    return f;
}

namespace {
// What plain_vformat gives when the text does not fit and when the format
// holds a conversion it leaves to the C library.
const long FORMAT_NO_ROOM = -1;
const long FORMAT_NOT_PLAIN = -2;

// Puts one conversion of a plain format (c: d, i, u, s, c, % or S for
// %.*s) with its argument at o, the terminator's place being last: the new
// end, or null when it does not fit (*not_plain set where the C library
// is left to write it: %.*s of a null text).
inline __attribute__((always_inline)) char *put_conversion(char *o, char *const last, char c, va_list *args,
                                                           bool *not_plain)
{
    if (c == 'd' || c == 'i' || c == 'u') {
        unsigned v;
        bool negative = false;
        if (c == 'u') {
            v = va_arg(*args, unsigned int);
        } else {
            int i = va_arg(*args, int);
            negative = i < 0;
            v = negative ? 0u - unsigned(i) : unsigned(i);
        }
        // Eleven characters at most; with room for sixteen they are
        // moved as one block, the bytes after them being overwritten
        // by what follows or left outside the message.
        char number[32];
        char *const end = number + 16;
        const char *first = progress_put_decimal(end, v, negative);
        size_t size = size_t(end - first);
        size_t left = size_t(last - o);
        if (left >= 16)
            memcpy(o, first, 16);
        else if (size <= left)
            memcpy(o, first, size);
        else
            return nullptr;
        return o + size;
    }
    if (c == 's' || c == 'S') {
        // %.*s: at most `precision` bytes, fewer at a terminator; a
        // negative precision is taken as none.
        const int precision = c == 'S' ? va_arg(*args, int) : -1;
        const char *text = va_arg(*args, const char *);
        if (!text && c == 'S') {
            *not_plain = true;  // the C library's own choice
            return nullptr;
        }
        if (!text)
            text = "(null)";
        size_t size = precision < 0 ? strlen(text) : strnlen(text, size_t(precision));
        if (size > size_t(last - o))
            return nullptr;
        memcpy(o, text, size);
        return o + size;
    }
    if (o == last)
        return nullptr;
    *o++ = c == '%' ? '%' : char(va_arg(*args, int));
    return o;
}

// The conversion a plain format holds at pc (a '%'), its code for
// put_conversion and its length in *size; 0 for any other.
char conversion_at(const char *pc, size_t *size)
{
    const char c = pc[1];
    *size = 2;
    if (c == 'd' || c == 'i' || c == 'u' || c == 's' || c == 'c' || c == '%')
        return c;
    if (c == '.' && pc[2] == '*' && pc[3] == 's') {
        *size = 4;
        return 'S';
    }
    return 0;
}

// A format that converts nothing but %d, %i, %u, %c, %s, %.*s and %%, with
// no flags, width or other precision (the conversions of nearly every
// message; %.*s prints the identifiers, which are not terminated texts),
// with its arguments into out (room bytes, terminator included), as
// vsnprintf writes it, in one walk over the format: the length,
// FORMAT_NO_ROOM when it does not fit, FORMAT_NOT_PLAIN at the first other
// conversion (out then holds a part of the text).
long plain_vformat(char *out, size_t room, const char *format, va_list *args)
{
    if (room == 0)
        return FORMAT_NO_ROOM;
    char *o = out;
    // Where the terminator goes when the text fills the room.
    char *const last = out + room - 1;
    for (const char *f = format;;) {
        const char *pc = strchrnul(f, '%');
        size_t literal = size_t(pc - f);
        if (literal > size_t(last - o))
            return FORMAT_NO_ROOM;
        memcpy(o, f, literal);
        o += literal;
        if (!*pc)
            break;
        size_t size = 0;
        const char c = conversion_at(pc, &size);
        if (c == 0)
            return FORMAT_NOT_PLAIN;
        f = pc + size;
        bool not_plain = false;
        o = put_conversion(o, last, c, args, &not_plain);
        if (o == nullptr)
            return not_plain ? FORMAT_NOT_PLAIN : FORMAT_NO_ROOM;
    }
    *o = '\0';
    return long(o - out);
}

// The formats of the messages, each split once into its literal texts and
// conversions: a run writes tens of thousands of lines through a few
// formats, and the walk that finds the conversions cost as much as the
// rest of the formatting. A format is kept by its address and its bytes
// (a format made at run time may be rewritten in place), in one of the two
// slots of its address's set; one too long or of too many conversions is
// walked as before. Two slots a set: the few formats of an element's lines
// alternate, and two of them in one slot split each other out at every
// line (two in five lines of a translation were split again).
const int KEPT_FORMAT_SETS_BITS = 7;  // the sets, by the top bits of a hash of the address
const int KEPT_FORMAT_WAYS = 2;
const size_t KEPT_FORMAT_TEXT = 192;  // the longest format kept, in bytes
const int KEPT_FORMAT_PIECES = 16;    // the most conversions of a format kept

struct format_piece {
    unsigned short at, size;  // the literal text before the conversion
    // The most bytes this piece's literal and conversion and every piece
    // after it put, their texts aside (the literals moved as blocks of 16,
    // each number at its widest): with that room before the terminator's
    // place, only the texts need a look at the room left.
    unsigned short most;
    char conversion;  // put_conversion's code; 0 after the last literal
};

struct kept_format {
    const char *format;  // null: the slot is empty
    bool plain;          // only the conversions plain_vformat writes
    bool fixed;          // in memory the program cannot write: its bytes need no look
    format_piece piece[KEPT_FORMAT_PIECES + 1];
    // The format's bytes, and room to copy 16 from any place in them.
    char text[KEPT_FORMAT_TEXT + 1 + 16];
};

kept_format kept_formats[size_t(1) << KEPT_FORMAT_SETS_BITS][KEPT_FORMAT_WAYS];
// Per set, the slot the next format split goes into.
unsigned char kept_format_next[size_t(1) << KEPT_FORMAT_SETS_BITS];

// The program's own segments that are not writable (its code and
// constants): a format in them, as the text of every message the program
// writes is, cannot be rewritten in place.
struct fixed_ranges {
    bool found;
    int count;
    uintptr_t from[8], to[8];
};
fixed_ranges fixed_memory = {false, 0, {0}, {0}};

int note_fixed_ranges(struct dl_phdr_info *info, size_t, void *)
{
    // The first object the loader reports is the program itself.
    for (int i = 0; i < int(info->dlpi_phnum) && fixed_memory.count < 8; i++) {
        const ElfW(Phdr) &h = info->dlpi_phdr[i];
        if (h.p_type != PT_LOAD || (h.p_flags & PF_W) != 0)
            continue;
        fixed_memory.from[fixed_memory.count] = uintptr_t(info->dlpi_addr + h.p_vaddr);
        fixed_memory.to[fixed_memory.count] = uintptr_t(info->dlpi_addr + h.p_vaddr + h.p_memsz);
        fixed_memory.count++;
    }
    return 1;
}

bool in_fixed_memory(const char *text, size_t size)
{
    if (!fixed_memory.found) {
        fixed_memory.found = true;
        dl_iterate_phdr(note_fixed_ranges, nullptr);
    }
    const uintptr_t at = reinterpret_cast<uintptr_t>(text);
    for (int i = 0; i < fixed_memory.count; i++)
        if (at >= fixed_memory.from[i] && at + size < fixed_memory.to[i])
            return true;
    return false;
}

// The kept split of a format, made now when it is not kept; null when it
// cannot be kept.
const kept_format *kept_format_of(const char *format)
{
    const size_t set =
        size_t((uint64_t(reinterpret_cast<uintptr_t>(format)) * 0x9E3779B97F4A7C15ull) >> (64 - KEPT_FORMAT_SETS_BITS));
    kept_format *const ways = kept_formats[set];
    for (int w = 0; w < KEPT_FORMAT_WAYS; w++)
        if (ways[w].format == format && (ways[w].fixed || strcmp(ways[w].text, format) == 0))
            return &ways[w];
    // An empty slot first, else the one split longest ago.
    int w = 0;
    while (w < KEPT_FORMAT_WAYS && ways[w].format != nullptr)
        w++;
    if (w == KEPT_FORMAT_WAYS) {
        w = kept_format_next[set];
        kept_format_next[set] = (unsigned char)((w + 1) % KEPT_FORMAT_WAYS);
    }
    kept_format &k = ways[w];
    const size_t length = strlen(format);
    if (length > KEPT_FORMAT_TEXT)
        return nullptr;
    k.format = nullptr;
    memcpy(k.text, format, length + 1);
    k.plain = true;
    int n = 0;
    for (const char *f = format;;) {
        const char *pc = strchrnul(f, '%');
        format_piece &p = k.piece[n];
        p.at = (unsigned short)(f - format);
        p.size = (unsigned short)(pc - f);
        p.conversion = 0;
        if (!*pc)
            break;
        size_t size = 0;
        p.conversion = conversion_at(pc, &size);
        if (p.conversion == 0) {
            k.plain = false;
            break;
        }
        if (++n > KEPT_FORMAT_PIECES)
            return nullptr;
        f = pc + size;
    }
    unsigned most = 0;
    for (int i = n; i >= 0; i--) {
        const format_piece &p = k.piece[i];
        const char c = p.conversion;
        most += (p.size < 16 ? 16u : p.size) + (c == 'd' || c == 'i' || c == 'u' ? 11u
                                                : c == 'c' || c == '%'           ? 1u
                                                                                 : 0u);
        k.piece[i].most = (unsigned short)most;
    }
    k.fixed = in_fixed_memory(format, length);
    k.format = format;
    return &k;
}

// The digits of v (two or more).
inline unsigned decimal_digits(unsigned v)
{
    static const unsigned powers[10] = {0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    // The bits of v times log10(2), which is the digits or one more.
    const unsigned t = ((32u - unsigned(__builtin_clz(v | 1u))) * 1233u) >> 12;
    return t + 1u - (v < powers[t] ? 1u : 0u);
}

// v in decimal at o, with a minus sign when negative: the end.
inline __attribute__((always_inline)) char *put_decimal_at(char *o, unsigned v, bool negative)
{
    if (negative)
        *o++ = '-';
    if (v < 10) {
        *o = char('0' + v);
        return o + 1;
    }
    char *const end = o + decimal_digits(v);
    char *e = end;
    while (v >= 100) {
        const unsigned pair = v % 100;
        v /= 100;
        e -= 2;
        memcpy(e, progress_line_digit_pairs + 2 * pair, 2);
    }
    if (v >= 10)
        memcpy(e - 2, progress_line_digit_pairs + 2 * v, 2);
    else
        e[-1] = char('0' + v);
    return end;
}

// plain_vformat of a kept plain format. With the room its pieces take at
// most (their texts aside) it writes without asking the room again but for
// the texts; from a text that leaves less it goes on as plain_vformat does.
long kept_vformat(char *out, size_t room, const kept_format &k, va_list *args)
{
    if (room == 0)
        return FORMAT_NO_ROOM;
    char *o = out;
    char *const last = out + room - 1;
    const format_piece *p = k.piece;
    if (size_t(last - o) >= p->most) {
        for (;; p++) {
            if (p->size <= 16)
                memcpy(o, k.text + p->at, 16);
            else
                memcpy(o, k.text + p->at, p->size);
            o += p->size;
            const char c = p->conversion;
            if (c == 'd' || c == 'i') {
                const int i = va_arg(*args, int);
                o = put_decimal_at(o, i < 0 ? 0u - unsigned(i) : unsigned(i), i < 0);
            } else if (c == 'u') {
                o = put_decimal_at(o, va_arg(*args, unsigned int), false);
            } else if (c == 's' || c == 'S') {
                const int precision = c == 'S' ? va_arg(*args, int) : -1;
                const char *text = va_arg(*args, const char *);
                if (!text && c == 'S')
                    return FORMAT_NOT_PLAIN;  // the C library's own choice
                if (!text)
                    text = "(null)";
                const size_t size = precision < 0 ? strlen(text) : strnlen(text, size_t(precision));
                // The room the pieces after this one take at most.
                const size_t after = p[1].most;
                const size_t left = size_t(last - o);
                if (size > left)
                    return FORMAT_NO_ROOM;
                memcpy(o, text, size);
                o += size;
                if (left - size < after) {
                    p++;
                    break;
                }
            } else if (c == 0) {
                *o = '\0';
                return long(o - out);
            } else {
                *o++ = c == '%' ? '%' : char(va_arg(*args, int));
            }
        }
    }
    for (;; p++) {
        const size_t left = size_t(last - o);
        if (p->size > left)
            return FORMAT_NO_ROOM;
        // A short literal is moved as one block of 16, as the numbers are.
        if (p->size <= 16 && left >= 16)
            memcpy(o, k.text + p->at, 16);
        else
            memcpy(o, k.text + p->at, p->size);
        o += p->size;
        if (p->conversion == 0)
            break;
        bool not_plain = false;
        o = put_conversion(o, last, p->conversion, args, &not_plain);
        if (o == nullptr)
            return not_plain ? FORMAT_NOT_PLAIN : FORMAT_NO_ROOM;
    }
    *o = '\0';
    return long(o - out);
}
}  // namespace

int progress_stream_vprintf(FILE *stream, const char *format, va_list args)
{
    if (stream == nullptr || stream != held.stream || held.fd < 0)
        return vfprintf(stream, format, args);
    // The stream is unbuffered, so nothing of it waits outside the block:
    // bytes put at its end keep the order of the calls. They count as held
    // only once whole, so a signal never writes a message cut short.
    const kept_format *kept = kept_format_of(format);
    bool plain = kept == nullptr || kept->plain;
    for (int attempt = 0; attempt < 2;) {
        size_t room = HOLD_SIZE - held.used;
        va_list copy;
        va_copy(copy, args);
        long n = !plain ? vsnprintf(held.data + held.used, room, format, copy)
                 : kept ? kept_vformat(held.data + held.used, room, *kept, &copy)
                        : plain_vformat(held.data + held.used, room, format, &copy);
        va_end(copy);
        if (plain && n == FORMAT_NOT_PLAIN) {
            plain = false;
            continue;
        }
        if (!plain && n < 0)
            return int(n);
        if (n >= 0 && static_cast<size_t>(n) < room) {
            held.used = held.used + static_cast<size_t>(n);
            return int(n);
        }
        write_held(false);
        ++attempt;
    }
    // Longer than the room a block has: in pieces, as any stdio write.
    return vfprintf(stream, format, args);
}

size_t progress_stream_put(FILE *stream, const char *data, size_t size)
{
    if (stream == nullptr || stream != held.stream || held.fd < 0)
        return fwrite(data, 1, size, stream);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (size < HOLD_SIZE - held.used) {
            memcpy(held.data + held.used, data, size);
            held.used = held.used + size;
            return size;
        }
        write_held(false);
    }
    // Longer than the room a block has: in pieces, as any stdio write.
    held_write(nullptr, data, size);
    return size;
}

size_t progress_stream_write(FILE *stream, const char *data, size_t size)
{
    if (stream == nullptr || stream != held.stream || held.fd < 0)
        return fwrite(data, 1, size, stream);
    held_write(nullptr, data, size);
    return size;
}

namespace {
// Whether the run log writes to the held stream; a stream the run log was
// given by others is flushed as it is instead.
bool run_log_holds_lines(void)
{
    FILE *f = g_run_log.progress_file;
    if (f == held.stream)
        return f != nullptr;
    if (f)
        fflush(f);
    return false;
}

void write_held_when_due(void)
{
    if (now_ns() - held.last_write_ns >= WRITE_INTERVAL_NS)
        write_held(false);
}

// Whether the message just put repeats, byte for byte, the last one that
// went out at once; a message that does not becomes that one.
bool repeats_last_urgent(void)
{
    if (held.mark == NO_MARK || held.mark > held.used)
        return false;
    const char *message = held.data + held.mark;
    const size_t size = held.used - held.mark;
    if (size > 0 && size == held.last_size && memcmp(message, held.last, size) == 0)
        return true;
    held.last_size = size <= REPEAT_ROOM ? size : 0;
    memcpy(held.last, message, held.last_size);
    return false;
}
}  // namespace

void sync_progress_file(int urgent)
{
    if (!run_log_holds_lines())
        return;
    // The first of a run of identical warnings goes out at once; its
    // repeats (thousands of the same warning from one writer) are held
    // like any other line, with the next urgent message that differs, the
    // interval, or the close.
    if (urgent && !(repeats_last_urgent() && urgent == PROGRESS_URGENT_UNLESS_REPEATED))
        write_held(false);
    else
        write_held_when_due();
    held.mark = held.used;
}

void sync_quiet_progress_file(void)
{
    if (!run_log_holds_lines())
        return;
    // Nothing came, so only held lines can be due; a level that is off is
    // called in inner loops, so the clock is asked every QUIET_CLOCK_EVERY
    // calls only, and not at all when nothing is held.
    if (held.used != held.written && ++held.quiet_calls % QUIET_CLOCK_EVERY == 0)
        write_held_when_due();
}

void flush_progress_file(void)
{
    write_held(true);
}

int progress_file_lost_lines(void)
{
    return held.lost;
}

void flush_progress_file_at_signal(void)
{
    int fd = held.fd;
    size_t from = held.written, to = held.used;
    if (fd < 0 || to <= from || held.lost)
        return;
    write_progress_lines(fd, held.data + from, to - from, &held.offset);
    held.written = to;
}

namespace {
// The end of the last line that ends within data[from, to), or `from` when
// none does.
size_t last_line_end(const char *data, size_t from, size_t to)
{
    while (to > from && data[to - 1] != '\n')
        --to;
    return to;
}
}  // namespace

int write_progress_lines(int fd, const char *data, size_t size, long long *offset)
{
    const size_t page = 4096;
    while (size > 0) {
        const size_t to_boundary = page - static_cast<size_t>(*offset % static_cast<long long>(page));
        size_t piece = size;
        // Where the line that crosses the boundary ends, when the piece
        // starts with it.
        size_t crossing_end = 0;
        if (size > to_boundary) {
            piece = last_line_end(data, 0, to_boundary);
            if (piece == 0) {
                // The first line crosses the boundary. The lines after it
                // that end before the next boundary go with it: a write
                // cut at a boundary it crosses then loses the tail of that
                // line and what follows it, never a line before it.
                piece = to_boundary + 1;
                while (piece < size && data[piece - 1] != '\n')
                    ++piece;
                crossing_end = piece;
                if (piece < size) {
                    const size_t next =
                        piece + page -
                        static_cast<size_t>((*offset + static_cast<long long>(piece)) % static_cast<long long>(page));
                    piece = size <= next ? size : last_line_end(data, piece, next);
                }
            }
        }
        const size_t taken = write_taken(fd, data, piece);
        if (taken < piece) {
            // The file's bytes count as taken up to where a write of the
            // crossing line alone would have ended.
            if (crossing_end > 0 && crossing_end < piece && taken >= crossing_end)
                *offset += static_cast<long long>(crossing_end);
            return -1;
        }
        data += piece;
        size -= piece;
        *offset += static_cast<long long>(piece);
    }
    return 0;
}
