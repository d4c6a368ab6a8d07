/* A weston module for the end-to-end tests: a seat with a pointer and a
 * keyboard, driven through a control socket, for a compositor that has no
 * input devices of its own.
 *
 * Weston 10's headless backend creates no seat at all. GTK then logs
 * criticals at start-up, no window ever gets the keyboard, and a popup menu
 * cannot open: an xdg_popup grab needs the serial of an input event. Nor can
 * a script inject input from outside: weston offers no virtual keyboard or
 * pointer protocol (wtype fails), its own test protocol is not installed,
 * and the accessibility layer's key synthesis needs X. So this module
 * creates the seat and feeds it pointer and key events as a person's
 * devices would, through the same paths as libinput's events: the shell's
 * click-to-activate, focus, grabs and key repeat all see real input.
 *
 * Loaded with weston --modules=/path/weston_input.so. It listens on
 * $XDG_RUNTIME_DIR/korvanel-e2e-input (start_weston gives each compositor
 * a runtime folder of its own). One command per connection, one line; the
 * reply starts with "ok" or "error", then the connection is closed:
 *   windows              one line per mapped shell surface, top first
 *                        (an open popup menu too, untitled): ID X Y W H
 *                        TITLE, the window geometry (shadows left out) in
 *                        logical output coordinates
 *   move ID X Y          places that window's top-left corner at X Y
 *   motion X Y           pointer to X Y (logical output coordinates)
 *   button left|right|middle press|release
 *   click X Y [left|right|middle]   motion, press and release
 *   key COMBO...         e.g. "key ctrl+shift+e Down Return": each combo's
 *                        modifiers held down while its key is pressed
 *   type TEXT            the characters of TEXT, with Shift where the
 *                        keymap needs it
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <libweston/libweston.h>
#include <libweston-desktop/libweston-desktop.h>

/* Exported by libweston 10 but declared only in its private backend.h. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec, const char *seat_name);
void weston_seat_release(struct weston_seat *seat);
int weston_seat_init_pointer(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void notify_motion_absolute(struct weston_seat *seat, const struct timespec *time, double x, double y);
void notify_button(struct weston_seat *seat, const struct timespec *time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat *seat);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]);

struct e2e_input {
  struct weston_compositor *compositor;
  struct weston_seat seat;
  int listen_fd;
  char path[108];
  struct wl_event_source *listen_source;
  struct wl_listener destroy_listener;
};

struct e2e_client {
  struct e2e_input *input;
  int fd;
  struct wl_event_source *source;
  char line[4096];
  size_t len;
};

/* The reply being built for the current command. */
struct reply {
  char text[16384];
  size_t len;
};

static void say(struct reply *r, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static void say(struct reply *r, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = vsnprintf(r->text + r->len, sizeof r->text - r->len, fmt, ap);
  va_end(ap);
  if (n > 0) r->len += (size_t)n < sizeof r->text - r->len ? (size_t)n : sizeof r->text - r->len - 1;
}

static void now(struct timespec *ts) { weston_compositor_get_time(ts); }

/* --- windows ------------------------------------------------------------ */

/* The views of the shell's surfaces, in the compositor's stacking order
 * (top first), a view list the compositor rebuilds on every repaint. */
static void list_windows(struct e2e_input *in, struct reply *r) {
  struct weston_view *view;
  say(r, "ok\n");
  wl_list_for_each(view, &in->compositor->view_list, link) {
    struct weston_desktop_surface *ds = weston_surface_get_desktop_surface(view->surface);
    if (!ds || !weston_view_is_mapped(view)) continue;
    struct weston_geometry g = weston_desktop_surface_get_geometry(ds);
    const char *title = weston_desktop_surface_get_title(ds);
    /* A popup's view is placed relative to its parent's. */
    float x, y;
    weston_view_to_global_float(view, (float)g.x, (float)g.y, &x, &y);
    say(r, "%p %d %d %d %d %s\n", (void *)view, (int)x, (int)y, g.width, g.height, title ? title : "");
  }
}

static struct weston_view *view_by_id(struct e2e_input *in, const char *id) {
  struct weston_view *view;
  wl_list_for_each(view, &in->compositor->view_list, link) {
    char name[32];
    snprintf(name, sizeof name, "%p", (void *)view);
    if (strcmp(name, id) == 0 && weston_surface_get_desktop_surface(view->surface)) return view;
  }
  return NULL;
}

static void move_window(struct e2e_input *in, struct reply *r, const char *id, int x, int y) {
  struct weston_view *view = view_by_id(in, id);
  if (!view) {
    say(r, "error: no window %s\n", id);
    return;
  }
  struct weston_geometry g = weston_desktop_surface_get_geometry(weston_surface_get_desktop_surface(view->surface));
  weston_view_set_position(view, (float)(x - g.x), (float)(y - g.y));
  weston_view_update_transform(view);
  weston_compositor_schedule_repaint(in->compositor);
  say(r, "ok\n");
}

/* --- pointer ------------------------------------------------------------ */

static int button_code(const char *name) {
  if (!name || strcmp(name, "left") == 0) return BTN_LEFT;
  if (strcmp(name, "right") == 0) return BTN_RIGHT;
  if (strcmp(name, "middle") == 0) return BTN_MIDDLE;
  return -1;
}

static void motion(struct e2e_input *in, double x, double y) {
  struct timespec ts;
  now(&ts);
  notify_motion_absolute(&in->seat, &ts, x, y);
  notify_pointer_frame(&in->seat);
}

static void button(struct e2e_input *in, int code, enum wl_pointer_button_state state) {
  struct timespec ts;
  now(&ts);
  notify_button(&in->seat, &ts, code, state);
  notify_pointer_frame(&in->seat);
}

/* --- keyboard ----------------------------------------------------------- */

static void key(struct e2e_input *in, uint32_t evdev, enum wl_keyboard_key_state state) {
  struct timespec ts;
  now(&ts);
  notify_key(&in->seat, &ts, evdev, state, STATE_UPDATE_AUTOMATIC);
}

static void tap(struct e2e_input *in, uint32_t evdev) {
  key(in, evdev, WL_KEYBOARD_KEY_STATE_PRESSED);
  key(in, evdev, WL_KEYBOARD_KEY_STATE_RELEASED);
}

/* The evdev code of the key that gives the keysym on the first layout, and
 * the shift level it needs (0 plain, 1 Shift); -1 when no key gives it. */
static int find_key(struct e2e_input *in, xkb_keysym_t sym, int *level) {
  struct xkb_keymap *map = in->seat.keyboard_state->xkb_info->keymap;
  for (int lv = 0; lv < 2; lv++) {
    for (xkb_keycode_t kc = xkb_keymap_min_keycode(map); kc <= xkb_keymap_max_keycode(map); kc++) {
      const xkb_keysym_t *syms;
      int n = xkb_keymap_key_get_syms_by_level(map, kc, 0, (xkb_level_index_t)lv, &syms);
      for (int i = 0; i < n; i++) {
        if (syms[i] == sym) {
          *level = lv;
          return (int)kc - 8;
        }
      }
    }
  }
  return -1;
}

static int modifier_code(const char *name) {
  if (strcmp(name, "ctrl") == 0 || strcmp(name, "control") == 0) return KEY_LEFTCTRL;
  if (strcmp(name, "shift") == 0) return KEY_LEFTSHIFT;
  if (strcmp(name, "alt") == 0) return KEY_LEFTALT;
  if (strcmp(name, "super") == 0) return KEY_LEFTMETA;
  return -1;
}

/* One combo such as "ctrl+shift+e" or "Return": the modifiers pressed in
 * order, the key tapped, the modifiers released in reverse order. */
static int key_combo(struct e2e_input *in, struct reply *r, char *combo) {
  int mods[8], nmods = 0;
  char *part = combo, *plus;
  while ((plus = strchr(part, '+')) && plus[1] != '\0') {
    *plus = '\0';
    int code = modifier_code(part);
    if (code < 0 || nmods == 8) {
      say(r, "error: modifier %s\n", part);
      return -1;
    }
    mods[nmods++] = code;
    part = plus + 1;
  }
  xkb_keysym_t sym = xkb_keysym_from_name(part, XKB_KEYSYM_NO_FLAGS);
  if (sym == XKB_KEY_NoSymbol) sym = xkb_keysym_from_name(part, XKB_KEYSYM_CASE_INSENSITIVE);
  int level = 0, code = sym == XKB_KEY_NoSymbol ? -1 : find_key(in, sym, &level);
  if (code < 0) {
    say(r, "error: key %s\n", part);
    return -1;
  }
  for (int i = 0; i < nmods; i++) key(in, (uint32_t)mods[i], WL_KEYBOARD_KEY_STATE_PRESSED);
  if (level == 1) key(in, KEY_LEFTSHIFT, WL_KEYBOARD_KEY_STATE_PRESSED);
  tap(in, (uint32_t)code);
  if (level == 1) key(in, KEY_LEFTSHIFT, WL_KEYBOARD_KEY_STATE_RELEASED);
  for (int i = nmods - 1; i >= 0; i--) key(in, (uint32_t)mods[i], WL_KEYBOARD_KEY_STATE_RELEASED);
  return 0;
}

static void type_text(struct e2e_input *in, struct reply *r, const char *text) {
  for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
    /* The tests type ASCII: numbers, names and paths. */
    xkb_keysym_t sym = xkb_utf32_to_keysym(*p);
    int level = 0, code = find_key(in, sym, &level);
    if (code < 0) {
      say(r, "error: no key types '%c'\n", *p);
      return;
    }
    if (level == 1) key(in, KEY_LEFTSHIFT, WL_KEYBOARD_KEY_STATE_PRESSED);
    tap(in, (uint32_t)code);
    if (level == 1) key(in, KEY_LEFTSHIFT, WL_KEYBOARD_KEY_STATE_RELEASED);
  }
  say(r, "ok\n");
}

/* --- commands ----------------------------------------------------------- */

static void run_command(struct e2e_input *in, char *line, struct reply *r) {
  char *rest = NULL;
  char *cmd = strtok_r(line, " ", &rest);
  double x, y;
  if (!cmd) {
    say(r, "error: empty command\n");
  } else if (strcmp(cmd, "windows") == 0) {
    list_windows(in, r);
  } else if (strcmp(cmd, "move") == 0) {
    char id[32];
    int ix, iy;
    if (sscanf(rest, "%31s %d %d", id, &ix, &iy) == 3)
      move_window(in, r, id, ix, iy);
    else
      say(r, "error: move ID X Y\n");
  } else if (strcmp(cmd, "motion") == 0) {
    if (sscanf(rest, "%lf %lf", &x, &y) == 2) {
      motion(in, x, y);
      say(r, "ok\n");
    } else {
      say(r, "error: motion X Y\n");
    }
  } else if (strcmp(cmd, "button") == 0) {
    char *name = strtok_r(NULL, " ", &rest), *state = strtok_r(NULL, " ", &rest);
    int code = button_code(name);
    if (code < 0 || !state || (strcmp(state, "press") != 0 && strcmp(state, "release") != 0)) {
      say(r, "error: button left|right|middle press|release\n");
    } else {
      button(in, code, strcmp(state, "press") == 0 ? WL_POINTER_BUTTON_STATE_PRESSED
                                                   : WL_POINTER_BUTTON_STATE_RELEASED);
      say(r, "ok\n");
    }
  } else if (strcmp(cmd, "click") == 0) {
    char name[16] = "left";
    int n = sscanf(rest, "%lf %lf %15s", &x, &y, name);
    int code = button_code(name);
    if (n < 2 || code < 0) {
      say(r, "error: click X Y [left|right|middle]\n");
    } else {
      motion(in, x, y);
      button(in, code, WL_POINTER_BUTTON_STATE_PRESSED);
      button(in, code, WL_POINTER_BUTTON_STATE_RELEASED);
      say(r, "ok\n");
    }
  } else if (strcmp(cmd, "key") == 0) {
    char *combo;
    while ((combo = strtok_r(NULL, " ", &rest)))
      if (key_combo(in, r, combo) < 0) return;
    say(r, "ok\n");
  } else if (strcmp(cmd, "type") == 0) {
    type_text(in, r, rest ? rest : "");
  } else {
    say(r, "error: unknown command %s\n", cmd);
  }
}

static void client_close(struct e2e_client *c) {
  wl_event_source_remove(c->source);
  close(c->fd);
  free(c);
}

/* Reads the client's line; once it is complete, runs it and answers. */
static int client_readable(int fd, uint32_t mask, void *data) {
  struct e2e_client *c = data;
  (void)mask;
  ssize_t n = read(fd, c->line + c->len, sizeof c->line - 1 - c->len);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  if (n > 0) c->len += (size_t)n;
  c->line[c->len] = '\0';
  char *nl = strchr(c->line, '\n');
  if (!nl && n > 0 && c->len < sizeof c->line - 1) return 0;
  if (nl) *nl = '\0';
  struct reply *r = calloc(1, sizeof *r);
  if (r) {
    run_command(c->input, c->line, r);
    /* Replies are short; the client waits for them with a blocking read. */
    const char *p = r->text;
    size_t left = r->len;
    while (left > 0) {
      ssize_t w = write(fd, p, left);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      p += w;
      left -= (size_t)w;
    }
    free(r);
  }
  client_close(c);
  return 0;
}

static int listen_readable(int fd, uint32_t mask, void *data) {
  struct e2e_input *in = data;
  (void)mask;
  int cfd = accept4(fd, NULL, NULL, SOCK_CLOEXEC);
  if (cfd < 0) return 0;
  struct e2e_client *c = calloc(1, sizeof *c);
  if (!c) {
    close(cfd);
    return 0;
  }
  c->input = in;
  c->fd = cfd;
  c->source = wl_event_loop_add_fd(wl_display_get_event_loop(in->compositor->wl_display), cfd, WL_EVENT_READABLE,
                                   client_readable, c);
  if (!c->source) {
    close(cfd);
    free(c);
  }
  return 0;
}

static void input_destroy(struct wl_listener *listener, void *data) {
  struct e2e_input *in = wl_container_of(listener, in, destroy_listener);
  (void)data;
  wl_list_remove(&in->destroy_listener.link);
  wl_event_source_remove(in->listen_source);
  close(in->listen_fd);
  unlink(in->path);
  weston_seat_release(&in->seat);
  free(in);
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]) {
  (void)argc;
  (void)argv;
  const char *dir = getenv("XDG_RUNTIME_DIR");
  if (!dir) {
    weston_log("e2e input: no XDG_RUNTIME_DIR\n");
    return -1;
  }
  struct e2e_input *in = calloc(1, sizeof *in);
  if (!in) return -1;
  in->compositor = compositor;
  struct sockaddr_un addr = {.sun_family = AF_UNIX};
  int n = snprintf(in->path, sizeof in->path, "%s/korvanel-e2e-input", dir);
  if (n < 0 || (size_t)n >= sizeof in->path || (size_t)n >= sizeof addr.sun_path) {
    weston_log("e2e input: runtime folder path too long\n");
    free(in);
    return -1;
  }
  memcpy(addr.sun_path, in->path, (size_t)n + 1);

  weston_seat_init(&in->seat, compositor, "e2e");
  weston_seat_init_pointer(&in->seat);
  if (weston_seat_init_keyboard(&in->seat, NULL) < 0) {
    weston_log("e2e input: no keymap\n");
    weston_seat_release(&in->seat);
    free(in);
    return -1;
  }

  unlink(in->path);
  in->listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (in->listen_fd < 0 || bind(in->listen_fd, (struct sockaddr *)&addr, sizeof addr) < 0 ||
      listen(in->listen_fd, 8) < 0) {
    weston_log("e2e input: %s: %s\n", in->path, strerror(errno));
    if (in->listen_fd >= 0) close(in->listen_fd);
    weston_seat_release(&in->seat);
    free(in);
    return -1;
  }
  in->listen_source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), in->listen_fd,
                                           WL_EVENT_READABLE, listen_readable, in);
  weston_compositor_add_destroy_listener_once(compositor, &in->destroy_listener, input_destroy);
  weston_log("e2e input: seat \"e2e\", commands on %s\n", in->path);
  return 0;
}
