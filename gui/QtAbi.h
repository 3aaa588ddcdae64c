/* The plain C interface between the executable and its Qt window module:
   the module is loaded with dlopen, and its entry point EVLORA_QT_ENTRY gives
   a table of functions that take these plain data. Strings are UTF-8. */
#ifndef EVLORA_GUI_QTABI_H
#define EVLORA_GUI_QTABI_H

#ifdef __cplusplus
extern "C" {
#endif

#define EVLORA_QT_ABI_VERSION 3
#define EVLORA_QT_ENTRY "evlora_qt_module"

enum { EVLORA_BOLD = 1, EVLORA_ITALIC = 2, EVLORA_UNDERLINE = 4, EVLORA_STRIKEOUT = 8 };
enum {
  EVLORA_ANCHOR_LEFT = 1,
  EVLORA_ANCHOR_TOP = 2,
  EVLORA_ANCHOR_RIGHT = 4,
  EVLORA_ANCHOR_BOTTOM = 8
};

typedef struct EvloraRun {
  const char* text;
  int size_pt;
  unsigned style;
} EvloraRun;

typedef struct EvloraParagraph {
  const EvloraRun* runs;
  int run_count;
  int break_size_pt; /* size and style of the paragraph break */
  unsigned break_style;
  int page_break; /* the break begins a new page */
} EvloraParagraph;

typedef struct EvloraRichEdit {
  int left, top, width, height;
  unsigned anchors;
  const char* font_name;
  int font_size_pt;
  int read_only;
  int word_wrap;
  int scroll_bars; /* 0 none, 1 horizontal, 2 vertical, 3 both */
  const EvloraParagraph* paragraphs;
  int paragraph_count;
} EvloraRichEdit;

typedef struct EvloraForm {
  const char* caption;
  int client_width, client_height;
  int sizeable;
  const char* font_name;
  int font_size_pt;
  const EvloraRichEdit* controls;
  int control_count;
} EvloraForm;

/* What the shown window hands back to the executable. */
typedef struct EvloraFormEvents {
  void* context;
  /* The text of control `index` as the user sees it, edits included. */
  void (*update)(void* context, int index, const EvloraParagraph* paragraphs, int paragraph_count);
  /* Ctrl+S, after update for every control. */
  void (*save)(void* context);
  /* A local file dropped on the window: returns the form to show from then
     on (valid until the next call), or NULL to leave the window as it is. */
  const EvloraForm* (*drop_file)(void* context, const char* path);
} EvloraFormEvents;

typedef struct EvloraQtModule {
  int abi_version;
  /* Creates the application object. argc and argv reach it and must stay valid
     until stop(); platforms, unless NULL, is the list of Qt platforms to try
     (separated by ';', as QT_QPA_PLATFORM takes it). */
  void (*start)(int* argc, char** argv, const char* platforms);
  /* A modal message box with one OK button. */
  void (*message_box)(const char* caption, const char* text, int error_icon);
  /* Shows the window and returns when the user has closed it; events, unless
     NULL, receive Ctrl+S and dropped files meanwhile. */
  void (*show_form)(const EvloraForm* form, const EvloraFormEvents* events);
  /* A modal save dialog proposing `suggested`, which asks before replacing a
     file: writes the chosen path (UTF-8, NUL-terminated) into `path` and
     returns 1, or returns 0 when cancelled or the path does not fit. */
  int (*ask_save_file_name)(const char* caption, const char* suggested, char* path, int path_size);
  /* Destroys the application object; the caller does this before main
     returns, so that nothing of Qt is left for the exit handlers. */
  void (*stop)(void);
} EvloraQtModule;

/* The entry point: the module's function table; starts nothing. */
typedef const EvloraQtModule* (*EvloraQtEntry)(void);

#ifdef __cplusplus
}
#endif

#endif
