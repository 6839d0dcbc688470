// A small X client that looks at a program's real window, for the window tests and the launch
// benchmark:
//   xframe shot WINDOW OUT.png             writes what the window shows as a PNG
//   xframe compare WINDOW SCREEN.png [--timeout MS]
//                                          waits until the window shows SCREEN.png (the
//                                          program's own screenshot) scaled by a whole number
//                                          and centred, black around it; exit 0 when it does,
//                                          1 (with what differs) when the time ran out
//   xframe launch [--expect SCREEN.png [--strict] | --settle MS] [--timeout MS] [--keep]
//                 -- PROGRAM ARGS
//                                          starts PROGRAM and reports, in milliseconds from
//                                          the start, when its first window was mapped and when
//                                          its pixels were first right (--expect: equal to the
//                                          screen; --settle: the last change before MS without
//                                          one), and the program's peak resident memory then;
//                                          --strict fails when the window showed anything but
//                                          black or the screen before; --keep leaves the
//                                          program running and prints its window and pid
// WINDOW is an X window id (decimal or 0x hex), as xdotool prints it. The window's pixels are
// read with the shared-memory extension where the server has it, so a check of a full window
// takes about a millisecond and the launch times are not dominated by the reading.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <png.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB
    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

bool readPng(const char* path, Picture& picture) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height, 0);
    for (int y = 0; y < picture.height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; x < picture.width; ++x)
            picture.rgb[static_cast<size_t>(y) * picture.width + x] =
                (uint32_t{row[x * 3]} << 16) | (uint32_t{row[x * 3 + 1]} << 8) | row[x * 3 + 2];
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

bool writePng(const char* path, const Picture& picture) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(picture.width) * 3);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t c = picture.at(x, y);
            row[x * 3] = static_cast<png_byte>(c >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(c >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// Reads a window's pixels, through shared memory when the server offers it.
class Grabber {
public:
    explicit Grabber(Display* display) : display_(display) {
        int major = 0, minor = 0;
        Bool pixmaps = False;
        shm_ = XShmQueryVersion(display_, &major, &minor, &pixmaps) == True;
    }
    ~Grabber() { release(); }
    Grabber(const Grabber&) = delete;
    Grabber& operator=(const Grabber&) = delete;

    // False when the window is gone or not viewable.
    bool grab(Window window, Picture& out) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, window, &attributes) ||
            attributes.map_state != IsViewable || attributes.width <= 0 || attributes.height <= 0)
            return false;
        const int w = attributes.width, h = attributes.height;
        XImage* image = nullptr;
        bool ok = false;
        if (shm_ && attributes.depth == 24) {
            if (!image_ || image_->width != w || image_->height != h) {
                release();
                image_ = XShmCreateImage(display_, attributes.visual, 24, ZPixmap, nullptr, &info_,
                                         w, h);
                if (image_) {
                    info_.shmid = shmget(
                        IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height,
                        IPC_CREAT | 0600);
                    info_.shmaddr = image_->data =
                        static_cast<char*>(shmat(info_.shmid, nullptr, 0));
                    info_.readOnly = False;
                    XShmAttach(display_, &info_);
                    XSync(display_, False);
                    shmctl(info_.shmid, IPC_RMID, nullptr);
                }
            }
            if (image_) {
                ok = XShmGetImage(display_, window, image_, 0, 0, AllPlanes);
                image = image_;
            }
        }
        XImage* plain = nullptr;
        if (!ok) {
            plain = XGetImage(display_, window, 0, 0, w, h, AllPlanes, ZPixmap);
            if (!plain) return false;
            image = plain;
        }
        out.width = w;
        out.height = h;
        out.rgb.resize(static_cast<size_t>(w) * h);
        const bool plainRgb = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                              image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                              image->blue_mask == 0xFF;
        for (int y = 0; y < h; ++y) {
            uint32_t* row = out.rgb.data() + static_cast<size_t>(y) * w;
            if (plainRgb) {
                // The usual 24-bit visual: the pixels are 0x..RRGGBB words already.
                std::memcpy(row, image->data + static_cast<size_t>(y) * image->bytes_per_line,
                            static_cast<size_t>(w) * 4);
                for (int x = 0; x < w; ++x) row[x] &= 0xFFFFFFu;
            } else {
                for (int x = 0; x < w; ++x)
                    row[x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
            }
        }
        if (plain) XDestroyImage(plain);
        return true;
    }

private:
    void release() {
        if (!image_) return;
        XShmDetach(display_, &info_);
        XSync(display_, False);
        shmdt(info_.shmaddr);
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
    }

    Display* display_;
    bool shm_ = false;
    XImage* image_ = nullptr;
    XShmSegmentInfo info_{};
};

// What the window must show: the screen scaled by the largest whole number that fits,
// centred, with black around it. Made once per window size, so that a check is one pass.
class Expected {
public:
    explicit Expected(const Picture& screen) : screen_(screen) {}

    // The number of differing pixels (-1 when the window is smaller than the screen), with
    // the scale and the first difference where asked for.
    long differences(const Picture& window, int* scale = nullptr, int* firstX = nullptr,
                     int* firstY = nullptr, uint32_t* seen = nullptr, uint32_t* wanted = nullptr) {
        if (window.width != picture_.width || window.height != picture_.height) make(window);
        if (scale) *scale = scale_;
        if (scale_ < 1) return -1;
        long count = 0;
        const size_t n = window.rgb.size();
        for (size_t i = 0; i < n; ++i) {
            if (window.rgb[i] == picture_.rgb[i]) continue;
            if (count++ == 0) {
                if (firstX) *firstX = static_cast<int>(i % window.width);
                if (firstY) *firstY = static_cast<int>(i / window.width);
                if (seen) *seen = window.rgb[i];
                if (wanted) *wanted = picture_.rgb[i];
            }
        }
        return count;
    }

private:
    void make(const Picture& window) {
        picture_.width = window.width;
        picture_.height = window.height;
        picture_.rgb.assign(window.rgb.size(), 0);
        scale_ = std::min(window.width / screen_.width, window.height / screen_.height);
        if (scale_ < 1) return;
        const int left = (window.width - screen_.width * scale_) / 2;
        const int top = (window.height - screen_.height * scale_) / 2;
        for (int y = 0; y < screen_.height * scale_; ++y)
            for (int x = 0; x < screen_.width * scale_; ++x)
                picture_.rgb[static_cast<size_t>(top + y) * window.width + left + x] =
                    screen_.at(x / scale_, y / scale_);
    }

    const Picture& screen_;
    Picture picture_;
    int scale_ = 0;
};

// Says what differs, for a failing check.
void describe(const Picture& window, Expected& expected) {
    int scale = 0, x = 0, y = 0;
    uint32_t seen = 0, wanted = 0;
    const long count = expected.differences(window, &scale, &x, &y, &seen, &wanted);
    if (count < 0) {
        std::printf("the window (%d x %d) is smaller than the screen\n", window.width,
                    window.height);
        return;
    }
    std::printf(
        "%ld of %d x %d window pixels differ at scale %d; the first at (%d, %d): %06X "
        "instead of %06X\n",
        count, window.width, window.height, scale, x, y, seen, wanted);
}

Window parseWindow(const char* text) {
    return static_cast<Window>(std::strtoul(text, nullptr, 0));
}

long elapsedMs(Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since).count() /
           1000;
}

double elapsedMsExact(Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since).count() /
           1000.0;
}

// The program's high-water mark of resident memory so far, in KiB (0 when unknown).
long peakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// A viewable window that belongs to the process (_NET_WM_PID), searched from the root down.
Window findWindowOf(Display* display, Window parent, Atom pidAtom, pid_t pid) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data && items == 1 && format == 32 &&
            static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                found = children[i];
        }
        if (data) XFree(data);
        if (!found) found = findWindowOf(display, children[i], pidAtom, pid);
    }
    if (children) XFree(children);
    return found;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;  // windows come and go while we look at them
}

int usage() {
    std::fprintf(stderr,
                 "usage: xframe shot WINDOW OUT.png\n"
                 "       xframe compare WINDOW SCREEN.png [--timeout MS]\n"
                 "       xframe launch [--expect SCREEN.png [--strict] | --settle MS] "
                 "[--timeout MS] [--keep] -- PROGRAM ARGS...\n");
    return 2;
}

int shot(Display* display, int argc, char** argv) {
    if (argc != 4) return usage();
    Grabber grabber(display);
    Picture picture;
    if (!grabber.grab(parseWindow(argv[2]), picture)) {
        std::printf("the window cannot be read\n");
        return 1;
    }
    if (!writePng(argv[3], picture)) {
        std::printf("cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}

int compareCommand(Display* display, int argc, char** argv) {
    if (argc != 4 && !(argc == 6 && std::strcmp(argv[4], "--timeout") == 0)) return usage();
    const long timeout = argc == 6 ? std::strtol(argv[5], nullptr, 10) : 5000;
    Picture screen;
    if (!readPng(argv[3], screen)) {
        std::printf("cannot read %s\n", argv[3]);
        return 2;
    }
    const Window window = parseWindow(argv[2]);
    Grabber grabber(display);
    Picture seen;
    Expected expected(screen);
    bool grabbed = false;
    const auto start = Clock::now();
    do {
        if (grabber.grab(window, seen)) {
            grabbed = true;
            int scale = 0;
            if (expected.differences(seen, &scale) == 0) {
                std::printf("the window shows the screen at scale %d (%d x %d)\n", scale,
                            seen.width, seen.height);
                return 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (elapsedMs(start) < timeout);
    if (!grabbed) {
        std::printf("the window cannot be read\n");
    } else {
        describe(seen, expected);
        const char* keep = std::getenv("XFRAME_KEEP");
        if (keep && *keep && writePng(keep, seen)) std::printf("the window is kept in %s\n", keep);
    }
    return 1;
}

int launch(Display* display, int argc, char** argv) {
    const char* expectPath = nullptr;
    long settleMs = 0;
    long timeout = 10000;
    bool keep = false;
    bool strict = false;
    int i = 2;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--expect") == 0 && i + 1 < argc) {
            expectPath = argv[++i];
        } else if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc) {
            settleMs = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            timeout = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--strict") == 0) {
            strict = true;
        } else if (std::strcmp(argv[i], "--keep") == 0) {
            keep = true;
        } else {
            return usage();
        }
    }
    if (i + 1 >= argc || (!expectPath && settleMs <= 0)) return usage();
    Picture screen;
    if (expectPath && !readPng(expectPath, screen)) {
        std::printf("cannot read %s\n", expectPath);
        return 2;
    }
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const Window root = DefaultRootWindow(display);
    Grabber grabber(display);
    Expected expected(screen);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        // The program's output goes where ours for errors goes: a caller that reads our
        // report through a pipe must not wait for a program it asked us to keep running.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[i + 1], argv + i + 1);
        std::_Exit(127);
    }
    Window window = 0;
    double mappedMs = -1, rightMs = -1;
    long peak = 0;
    Picture seen, previous;
    double changedMs = -1;
    bool ended = false;
    bool wrongFirst = false;
    int status = 0;
    while (elapsedMs(start) < timeout) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        if (!window) {
            window = findWindowOf(display, root, pidAtom, pid);
            if (!window) {
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                continue;
            }
            mappedMs = elapsedMsExact(start);
        }
        const double now = elapsedMsExact(start);
        if (!grabber.grab(window, seen)) {
            window = 0;  // unmapped again (a window manager reparenting it, a mode change)
            continue;
        }
        if (expectPath) {
            if (expected.differences(seen) == 0) {
                rightMs = now;
                peak = peakKiB(pid);
                break;
            }
            const bool black =
                std::all_of(seen.rgb.begin(), seen.rgb.end(), [](uint32_t c) { return c == 0; });
            if (strict && !black) {
                std::printf("a wrong frame came first, at %.1f ms: ", now);
                describe(seen, expected);
                const char* keepPath = std::getenv("XFRAME_KEEP");
                if (keepPath && *keepPath && writePng(keepPath, seen))
                    std::printf("the window is kept in %s\n", keepPath);
                wrongFirst = true;
                break;
            }
        } else {
            if (seen.width != previous.width || seen.height != previous.height ||
                seen.rgb != previous.rgb) {
                changedMs = now;
                peak = peakKiB(pid);
                std::swap(previous, seen);
            } else if (now - changedMs >= static_cast<double>(settleMs)) {
                rightMs = changedMs;
                peak = std::max(peak, peakKiB(pid));
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (!ended && (!keep || rightMs < 0)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    if (mappedMs >= 0) std::printf("mapped_ms %.1f\n", mappedMs);
    if (wrongFirst) return 1;
    if (rightMs < 0) {
        if (ended)
            std::printf("the program ended (status %d) before its window was right\n",
                        WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        else if (expectPath && window && grabber.grab(window, seen))
            describe(seen, expected);
        else
            std::printf("no right frame within %ld ms\n", timeout);
        return 1;
    }
    std::printf("first_frame_ms %.1f\npeak_rss_kib %ld\n", rightMs, peak);
    if (keep)
        std::printf("window %lu\npid %d\n", static_cast<unsigned long>(window),
                    static_cast<int>(pid));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::printf("cannot open the X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const std::string command = argv[1];
    int result = 2;
    if (command == "shot")
        result = shot(display, argc, argv);
    else if (command == "compare")
        result = compareCommand(display, argc, argv);
    else if (command == "launch")
        result = launch(display, argc, argv);
    else
        result = usage();
    XCloseDisplay(display);
    return result;
}
