// A stand-in for the kernel's parallel-port driver, preloaded (LD_PRELOAD) into a loader under
// test.
//
// It answers open, ioctl and close on /dev/parportN and rewrites paths under /proc/sys/dev/parport
// to a fixture directory, so that the loader's real PpdevAdapter and its port search run unchanged.
// Behind the port sits the board latch: data latched as the address low byte on control 0EH, as the
// high byte on 08H, stored at the latched address on 0DH.
//
// Environment (nothing set: every call passes through untouched):
//   FAKE_PPDEV_DIR   the fixture: proc/parportN/base-addr (a parportN folder makes /dev/parportN
//                    exist; a base-addr without read permission cannot be read, as in /proc), and
//                    where the fake keeps board.bin (65,536 bytes, created filled with FFH) and
//                    ppdev.log (one line per driver event: "open /dev/parport1", "PPEXCL",
//                    "PPCLAIM", "C 0C", "D 34", "PPRELEASE", "close"; a failed call ends with its
//                    error name, "C 04 EIO"), and control (one byte: the control register's value
//                    as last written, kept current at every write, where the log is buffered: what
//                    a port holds while the loader is stopped).
//   FAKE_PPDEV_FAIL  failures on request, separated by commas: open=EACCES, open=ENOENT,
//                    excl=EBUSY, claim=EBUSY, write=EIO@N (register writes fail after N succeeded).
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/ioctl.h>  // the request numbers, without the C library's declaration of ioctl
#include <linux/ppdev.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t MemorySize = 65536;
constexpr int MaxFd = 4096;
constexpr const char* ProcRoot = "/proc/sys/dev/parport";
constexpr const char* DevicePrefix = "/dev/parport";

using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);
using FopenFn = FILE* (*)(const char*, const char*);
using OpendirFn = DIR* (*)(const char*);
using IoctlFn = int (*)(int, unsigned long, ...);
using CloseFn = int (*)(int);

// The C library's own function behind this one, looked up once.
template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
OpenFn realOpen() {
    static OpenFn f = next<OpenFn>("open");
    return f;
}
OpenatFn realOpenat() {
    static OpenatFn f = next<OpenatFn>("openat");
    return f;
}
IoctlFn realIoctl() {
    static IoctlFn f = next<IoctlFn>("ioctl");
    return f;
}
CloseFn realClose() {
    static CloseFn f = next<CloseFn>("close");
    return f;
}

struct Failures {
    int open = 0;
    int excl = 0;
    int claim = 0;
    int write = 0;
    long writesBeforeFailure = 0;
};

struct Port {
    bool open = false;
    bool exclusive = false;
    bool claimed = false;
};

struct Fake {
    bool active = false;
    std::string dir;
    Failures fail;
    Port ports[MaxFd];
    FILE* log = nullptr;
    unsigned char* memory = nullptr;
    unsigned char* control = nullptr;
    unsigned char data = 0;
    unsigned address = 0;
    long registerWrites = 0;
};

int errorNamed(const std::string& name) {
    if (name == "EACCES") return EACCES;
    if (name == "ENOENT") return ENOENT;
    if (name == "EBUSY") return EBUSY;
    if (name == "EIO") return EIO;
    if (name == "ENXIO") return ENXIO;
    return EIO;
}

const char* nameOf(int error) {
    switch (error) {
        case EACCES:
            return "EACCES";
        case ENOENT:
            return "ENOENT";
        case EBUSY:
            return "EBUSY";
        case EIO:
            return "EIO";
        case EINVAL:
            return "EINVAL";
        case ENXIO:
            return "ENXIO";
        default:
            return "E?";
    }
}

Failures parseFailures(const char* text) {
    Failures f;
    std::string rest = text != nullptr ? text : "";
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string item = rest.substr(0, comma);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        std::size_t equals = item.find('=');
        if (equals == std::string::npos) continue;
        std::string what = item.substr(0, equals);
        std::string error = item.substr(equals + 1);
        std::size_t at = error.find('@');
        long after = 0;
        if (at != std::string::npos) {
            after = std::strtol(error.c_str() + at + 1, nullptr, 10);
            error.resize(at);
        }
        int number = errorNamed(error);
        if (what == "open") f.open = number;
        if (what == "excl") f.excl = number;
        if (what == "claim") f.claim = number;
        if (what == "write") {
            f.write = number;
            f.writesBeforeFailure = after;
        }
    }
    return f;
}

Fake& fake() {
    static Fake* instance = [] {
        auto* f = new Fake;
        if (const char* dir = std::getenv("FAKE_PPDEV_DIR"); dir != nullptr && *dir != '\0') {
            f->active = true;
            f->dir = dir;
            f->fail = parseFailures(std::getenv("FAKE_PPDEV_FAIL"));
        }
        return f;
    }();
    return *instance;
}

// The driver log, opened at its first line; null when it cannot be had.
FILE* logFile() {
    Fake& f = fake();
    if (f.log == nullptr) {
        std::string path = f.dir + "/ppdev.log";
        int fd = realOpen()(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return nullptr;
        f.log = fdopen(fd, "a");
        if (f.log != nullptr) setvbuf(f.log, nullptr, _IOFBF, 1 << 16);
    }
    return f.log;
}

void logLine(const char* format, ...) {
    FILE* log = logFile();
    if (log == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(log, format, args);
    va_end(args);
    std::fputc('\n', log);
}

// The line of a register write that went through, without formatting: a download writes hundreds
// of thousands of them.
void logRegister(char kind, unsigned char value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    FILE* log = logFile();
    if (log == nullptr) return;
    const char line[] = {kind, ' ', digits[value >> 4], digits[value & 15], '\n'};
    fwrite_unlocked(line, 1, sizeof line, log);
}

void flushLog() {
    if (fake().log != nullptr) std::fflush(fake().log);
}

// The fixture file `name` of `size` bytes, shared with the test; `fill` where it is new.
unsigned char* mapFile(const char* name, std::size_t size, unsigned char fill) {
    std::string path = fake().dir + "/" + name;
    int fd = realOpen()(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    bool fresh = fstat(fd, &info) == 0 && info.st_size == 0;
    if (fresh && ftruncate(fd, static_cast<off_t>(size)) != 0) {
        realClose()(fd);
        return nullptr;
    }
    void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    realClose()(fd);
    if (map == MAP_FAILED) return nullptr;
    if (fresh) std::memset(map, fill, size);
    return static_cast<unsigned char*>(map);
}

bool mapMemory() {
    Fake& f = fake();
    if (f.memory == nullptr) f.memory = mapFile("board.bin", MemorySize, 0xFF);
    // Claiming a port sets its control register to 0CH.
    if (f.control == nullptr) f.control = mapFile("control", 1, 0x0C);
    return f.memory != nullptr && f.control != nullptr;
}

// The fixture path that stands for a path under /proc/sys/dev/parport; empty for any other path.
std::string fixturePath(const char* path) {
    Fake& f = fake();
    if (!f.active || path == nullptr) return {};
    std::size_t n = std::strlen(ProcRoot);
    if (std::strncmp(path, ProcRoot, n) != 0 || (path[n] != '\0' && path[n] != '/')) return {};
    return f.dir + "/proc" + (path + n);
}

// A /proc file without read permission cannot be read, root or not.
bool unreadable(const std::string& fixture) {
    struct stat info {};
    return stat(fixture.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0444) == 0;
}

bool isDevicePath(const char* path) {
    return fake().active && path != nullptr &&
           std::strncmp(path, DevicePrefix, std::strlen(DevicePrefix)) == 0;
}

int fail(int error) {
    errno = error;
    return -1;
}

int openDevice(const char* path, int flags) {
    Fake& f = fake();
    std::string number = path + std::strlen(DevicePrefix);
    struct stat info {};
    std::string folder = f.dir + "/proc/parport" + number;
    int error = 0;
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
        stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = ENOENT;
    } else if (f.fail.open != 0) {
        error = f.fail.open;
    }
    if (error != 0) {
        logLine("open %s %s", path, nameOf(error));
        flushLog();
        return fail(error);
    }
    int fd = realOpen()("/dev/null", (flags & O_CLOEXEC) | O_RDWR);
    if (fd < 0 || fd >= MaxFd || !mapMemory()) return fail(EIO);
    f.ports[fd] = Port{true, false, false};
    logLine("open %s", path);
    return fd;
}

int openPath(const char* path, int flags, mode_t mode, bool at, int dirfd) {
    if (isDevicePath(path)) return openDevice(path, flags);
    std::string fixture = fixturePath(path);
    if (!fixture.empty()) {
        if (unreadable(fixture)) return fail(EACCES);
        return realOpen()(fixture.c_str(), flags, mode);
    }
    if (at) return realOpenat()(dirfd, path, flags, mode);
    return realOpen()(path, flags, mode);
}

mode_t modeArgument(int flags, va_list args) {
    bool takesMode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return takesMode ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

int registerWrite(Port& port, char kind, unsigned char value) {
    Fake& f = fake();
    if (!port.claimed) {
        logLine("%c %02X EINVAL", kind, value);
        return fail(EINVAL);
    }
    if (f.fail.write != 0 && f.registerWrites >= f.fail.writesBeforeFailure) {
        logLine("%c %02X %s", kind, value, nameOf(f.fail.write));
        flushLog();
        return fail(f.fail.write);
    }
    ++f.registerWrites;
    logRegister(kind, value);
    if (kind == 'D') {
        f.data = value;
        return 0;
    }
    *f.control = value;
    switch (value & 0x0F) {  // the driver writes bits 0 to 3 of the control register
        case 0x0E:
            f.address = (f.address & 0xFF00) | f.data;
            break;
        case 0x08:
            f.address = (f.address & 0x00FF) | (static_cast<unsigned>(f.data) << 8);
            break;
        case 0x0D:
            f.memory[f.address] = f.data;
            break;
        default:
            break;
    }
    return 0;
}

int portIoctl(Port& port, unsigned long request, void* argument) {
    Fake& f = fake();
    switch (request) {
        case PPEXCL:
            if (port.claimed) {
                logLine("PPEXCL EINVAL");
                return fail(EINVAL);
            }
            if (f.fail.excl != 0) {
                logLine("PPEXCL %s", nameOf(f.fail.excl));
                return fail(f.fail.excl);
            }
            port.exclusive = true;
            logLine("PPEXCL");
            return 0;
        case PPCLAIM:
            if (port.claimed) {
                logLine("PPCLAIM EINVAL");
                return fail(EINVAL);
            }
            if (f.fail.claim != 0) {
                logLine("PPCLAIM %s", nameOf(f.fail.claim));
                return fail(f.fail.claim);
            }
            port.claimed = true;
            logLine(port.exclusive ? "PPCLAIM" : "PPCLAIM shared");
            return 0;
        case PPRELEASE:
            if (!port.claimed) {
                logLine("PPRELEASE EINVAL");
                return fail(EINVAL);
            }
            port.claimed = false;
            logLine("PPRELEASE");
            flushLog();
            return 0;
        case PPWDATA:
            return registerWrite(port, 'D', *static_cast<unsigned char*>(argument));
        case PPWCONTROL:
            return registerWrite(port, 'C', *static_cast<unsigned char*>(argument));
        default:
            logLine("ioctl %#lx ENOTTY", request);
            return fail(ENOTTY);
    }
}

Port* portOf(int fd) {
    Fake& f = fake();
    if (!f.active || fd < 0 || fd >= MaxFd || !f.ports[fd].open) return nullptr;
    return &f.ports[fd];
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openPath(path, flags, mode, false, AT_FDCWD);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openPath(path, flags, mode, false, AT_FDCWD);
}

int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openPath(path, flags, mode, true, dirfd);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openPath(path, flags, mode, true, dirfd);
}

// The checked forms that _FORTIFY_SOURCE builds call.
int __open_2(const char* path, int flags) {
    return openPath(path, flags, 0, false, AT_FDCWD);
}
int __open64_2(const char* path, int flags) {
    return openPath(path, flags, 0, false, AT_FDCWD);
}
int __openat_2(int dirfd, const char* path, int flags) {
    return openPath(path, flags, 0, true, dirfd);
}
int __openat64_2(int dirfd, const char* path, int flags) {
    return openPath(path, flags, 0, true, dirfd);
}

// glibc's fopen (and so std::ifstream) opens its file inside the C library, past open above.
static FILE* fopenPath(const char* name, const char* path, const char* mode) {
    std::string fixture = fixturePath(path);
    if (!fixture.empty()) {
        if (unreadable(fixture)) {
            errno = EACCES;
            return nullptr;
        }
        return next<FopenFn>(name)(fixture.c_str(), mode);
    }
    return next<FopenFn>(name)(path, mode);
}

FILE* fopen(const char* path, const char* mode) {
    return fopenPath("fopen", path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    return fopenPath("fopen64", path, mode);
}

DIR* opendir(const char* path) {
    std::string fixture = fixturePath(path);
    return next<OpendirFn>("opendir")(fixture.empty() ? path : fixture.c_str());
}

int ioctl(int fd, unsigned long request, ...) {
    va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (Port* port = portOf(fd)) return portIoctl(*port, request, argument);
    return realIoctl()(fd, request, argument);
}

int close(int fd) {
    if (Port* port = portOf(fd)) {
        // The kernel releases a port that is still claimed when its file closes; the log shows it.
        logLine(port->claimed ? "close claimed" : "close");
        flushLog();
        *port = Port{};
    }
    return realClose()(fd);
}

}  // extern "C"
