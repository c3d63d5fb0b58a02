/* A preloaded measuring shim for the real-window benchmarks, never linked
 * into the program. It notes, on the process's main thread:
 *   P <ns> <mallocs> <band>
 *                     each return from SDL_RenderPresent,
 *                     SDL_UpdateWindowSurface or ...Rects, or from
 *                     glXCopySubBufferMESA (looked up through SDL's
 *                     SDL_GL_GetProcAddress), with the heap
 *                     allocations made on the main thread since the previous
 *                     one and the rows sent with it (updated or locked in a
 *                     texture, updated in the window) in thousandths of the
 *                     target's height;
 *   S <ns> <deadline> <called>
 *                     each return from an absolute CLOCK_MONOTONIC sleep
 *                     (the end of a paced frame), with the deadline it
 *                     slept to and when the sleep was called.
 * Times are CLOCK_MONOTONIC nanoseconds. The notes are gathered in a small
 * fixed buffer and appended to $REPORT_BENCH_LOG whenever it fills and when
 * the process exits normally, so the shim's own memory does not grow with
 * the length of a run; the time of the first present goes at once to
 * $REPORT_BENCH_LOG.first. Built with PRESENT_SHIM_NO_HEAP_COUNT it leaves
 * the heap alone (and so can join a program built with the address
 * sanitizer); the allocation counts are then 0. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

enum { MAX_NOTES = 4096 };
struct note {
  char kind;
  long long ns;
  long long value;  /* P: heap allocations since the last present; S: the deadline */
  long long detail; /* P: the rows sent, thousandths of the height; S: when the sleep was called */
};
static struct note notes[MAX_NOTES];
static long note_count;
static long mallocs_since_present;
/* The rows sent since the last present, [band_top, band_end) of band_height. */
static int band_top, band_end, band_height;
static __thread int thread_kind; /* 0 unknown, 1 main, 2 other */

#ifndef PRESENT_SHIM_NO_HEAP_COUNT
extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);
extern void __libc_free(void*);
#endif

static int on_main_thread(void) {
  if (thread_kind == 0) thread_kind = syscall(SYS_gettid) == getpid() ? 1 : 2;
  return thread_kind == 1;
}

static long long now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000ll + t.tv_nsec;
}

static void write_notes(void);

static void add_note(char kind, long long value, long long detail) {
  if (note_count == MAX_NOTES) write_notes();
  if (note_count < MAX_NOTES) {
    notes[note_count].kind = kind;
    notes[note_count].ns = now_ns();
    notes[note_count].value = value;
    notes[note_count].detail = detail;
    ++note_count;
  }
}

/* Rows [top, top + rows) of a target `height` rows high were sent. */
static void add_band(int top, int rows, int height) {
  if (rows <= 0 || height <= 0) return;
  if (band_top >= band_end) {
    band_top = top;
    band_end = top + rows;
  } else {
    if (top < band_top) band_top = top;
    if (top + rows > band_end) band_end = top + rows;
  }
  band_height = height;
}

#ifndef PRESENT_SHIM_NO_HEAP_COUNT
static void count_malloc(void) {
  if (on_main_thread()) ++mallocs_since_present;
}

void* malloc(size_t size) {
  count_malloc();
  return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
  count_malloc();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
  count_malloc();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  count_malloc();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size) {
  void* p = memalign(alignment, size);
  if (p == NULL) return 12; /* ENOMEM */
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
#endif

static void note_first_present(void) {
  const char* path = getenv("REPORT_BENCH_LOG");
  if (path == NULL) return;
  char name[4096];
  snprintf(name, sizeof name, "%s.first", path);
  FILE* file = fopen(name, "w");
  if (file == NULL) return;
  fprintf(file, "%lld\n", notes[note_count - 1].ns);  // once, at the first present
  fclose(file);
}

static void note_present(void) {
  if (!on_main_thread()) return;
  static int presented;
  long band = band_top < band_end && band_height > 0 ? (long)(band_end - band_top) * 1000 / band_height : 0;
  add_note('P', mallocs_since_present, band > 1000 ? 1000 : band);
  mallocs_since_present = 0;
  band_top = band_end = 0;
  if (!presented++ && note_count > 0) note_first_present();
}

int SDL_RenderPresent(void* renderer) {
  static int (*real)(void*);
  if (real == NULL) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  int result = real(renderer);
  note_present();
  return result;
}

/* A send of part of an OpenGL back buffer to its window, which the
 * program looks up through SDL rather than links. */
typedef void (*copy_sub_buffer)(void*, unsigned long, int, int, int, int);
static copy_sub_buffer real_copy_sub_buffer;

static void noted_copy_sub_buffer(void* display, unsigned long drawable, int x, int y, int w, int h) {
  real_copy_sub_buffer(display, drawable, x, y, w, h);
  note_present();
}

void* SDL_GL_GetProcAddress(const char* name) {
  static void* (*real)(const char*);
  if (real == NULL) real = (void* (*)(const char*))dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress");
  void* function = real(name);
  if (function == NULL || strcmp(name, "glXCopySubBufferMESA") != 0) return function;
  real_copy_sub_buffer = (copy_sub_buffer)function;
  return (void*)noted_copy_sub_buffer;
}

/* SDL's rectangle, as SDL_rect.h lays it out. */
struct rect {
  int x, y, w, h;
};

/* The height of a window, as its surface has it in full screen. */
static int window_height(void* window) {
  static void (*size)(void*, int*, int*);
  if (size == NULL) size = (void (*)(void*, int*, int*))dlsym(RTLD_DEFAULT, "SDL_GetWindowSize");
  int width = 0, height = 0;
  if (size != NULL) size(window, &width, &height);
  return height;
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (real == NULL) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  int result = real(window);
  if (on_main_thread()) add_band(0, 1, 1);
  note_present();
  return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const struct rect* rects, int count) {
  static int (*real)(void*, const struct rect*, int);
  if (real == NULL) real = (int (*)(void*, const struct rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  int result = real(window, rects, count);
  if (on_main_thread()) {
    int height = window_height(window);
    for (int i = 0; i < count; ++i) add_band(rects[i].y, rects[i].h, height);
  }
  note_present();
  return result;
}

/* Rows [rect] of a texture (all of it for no rect) are part of the band sent. */
static void add_texture_band(void* texture, const struct rect* rect) {
  static int (*query)(void*, unsigned*, int*, int*, int*);
  if (query == NULL) query = (int (*)(void*, unsigned*, int*, int*, int*))dlsym(RTLD_DEFAULT, "SDL_QueryTexture");
  int height = 0;
  if (!on_main_thread() || query == NULL || query(texture, NULL, NULL, NULL, &height) != 0) return;
  if (rect == NULL)
    add_band(0, height, height);
  else
    add_band(rect->y, rect->h, height);
}

/* An upload into a streaming texture: its rows are the band sent. */
int SDL_UpdateTexture(void* texture, const struct rect* rect, const void* pixels, int pitch) {
  static int (*real)(void*, const struct rect*, const void*, int);
  if (real == NULL) real = (int (*)(void*, const struct rect*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateTexture");
  int result = real(texture, rect, pixels, pitch);
  add_texture_band(texture, rect);
  return result;
}

/* Rows locked in a streaming texture are the rows sent on its unlock. */
int SDL_LockTexture(void* texture, const struct rect* rect, void** pixels, int* pitch) {
  static int (*real)(void*, const struct rect*, void**, int*);
  if (real == NULL) real = (int (*)(void*, const struct rect*, void**, int*))dlsym(RTLD_NEXT, "SDL_LockTexture");
  int result = real(texture, rect, pixels, pitch);
  if (result == 0) add_texture_band(texture, rect);
  return result;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* until, struct timespec* left) {
  static int (*real)(clockid_t, int, const struct timespec*, struct timespec*);
  if (real == NULL)
    real = (int (*)(clockid_t, int, const struct timespec*, struct timespec*))dlsym(RTLD_NEXT, "clock_nanosleep");
  long long called = now_ns();
  int result = real(clock, flags, until, left);
  if (result == 0 && clock == CLOCK_MONOTONIC && (flags & TIMER_ABSTIME) && on_main_thread())
    add_note('S', until->tv_sec * 1000000000ll + until->tv_nsec, called);
  return result;
}

// Appends the gathered notes to the log with plain system calls (no stdio,
// no heap), then empties the buffer.
static void write_notes(void) {
  static int log_fd = -1;
  const char* path = getenv("REPORT_BENCH_LOG");
  if (path == NULL) return;
  if (log_fd < 0) log_fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log_fd < 0) return;
  static char text[MAX_NOTES * 64];
  size_t length = 0;
  for (long i = 0; i < note_count; ++i)
    length += (size_t)snprintf(text + length, sizeof text - length, "%c %lld %lld %lld\n", notes[i].kind, notes[i].ns,
                               notes[i].value, notes[i].detail);
  for (size_t done = 0; done < length;) {
    ssize_t n = write(log_fd, text + done, length - done);
    if (n <= 0) break;
    done += (size_t)n;
  }
  note_count = 0;
}

__attribute__((destructor)) static void write_remaining_notes(void) { write_notes(); }
