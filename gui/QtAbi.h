/* The plain C interface between the executable and its Qt window module:
   the module is loaded with dlopen, and its entry point EVLORA_QT_ENTRY gives
   a table of functions that take these plain data. Strings are UTF-8. */
#ifndef EVLORA_GUI_QTABI_H
#define EVLORA_GUI_QTABI_H

#ifdef __cplusplus
extern "C" {
#endif

#define EVLORA_QT_ABI_VERSION 5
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
  const char* link; /* the address the run links to; empty or NULL for text */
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

/* A command of the menu bar; its id is handed back when it is chosen. An
   empty caption is a separator line; shortcut is "Ctrl+O", or empty. */
typedef struct EvloraMenuItem {
  const char* caption;
  const char* shortcut;
  int id;
} EvloraMenuItem;

typedef struct EvloraMenu {
  const char* caption;
  const EvloraMenuItem* items;
  int item_count;
} EvloraMenu;

/* One event of the event chooser: what its row shows and typing searches. */
typedef struct EvloraChoiceRow {
  const char* when;
  const char* title;
  const char* place;
  const char* organizer;
} EvloraChoiceRow;

typedef struct EvloraForm {
  const char* caption;
  int client_width, client_height; /* the controls' area: menus and status add */
  int sizeable;
  const char* font_name;
  int font_size_pt;
  const EvloraRichEdit* controls;
  int control_count;
  const EvloraMenu* menus;
  int menu_count;
  int status_bar; /* a status line under the controls */
  const char* status_text;
  int modified;        /* the form counts the shown text as edited */
  int content_version; /* changes when the controls' content was replaced */
} EvloraForm;

/* What the shown window hands back to the executable. */
typedef struct EvloraFormEvents {
  void* context;
  /* The text of control `index` as the user sees it, edits included. */
  void (*update)(void* context, int index, const EvloraParagraph* paragraphs, int paragraph_count);
  /* Ctrl+S, after update for every control. */
  void (*save)(void* context);
  /* A local file dropped on the window, after update for every control:
     returns the form to show from then on (valid until the next call), or
     NULL to leave the window as it is. */
  const EvloraForm* (*drop_file)(void* context, const char* path, int modified);
  /* Menu item `id`, after update for every control; `modified` tells whether
     the user edited the text since it was last filled. Returns the form as it
     is now (valid until the next call). */
  const EvloraForm* (*command)(void* context, int id, int modified);
  /* The user closes the window (after update): nonzero lets it close. */
  int (*close_query)(void* context, int modified);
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
  /* A modal question with Yes, No and Cancel: 0 Yes, 1 No, 2 Cancel. */
  int (*ask_yes_no_cancel)(const char* caption, const char* text);
  /* A modal open dialog for calendars starting in `folder`; as
     ask_save_file_name. */
  int (*ask_open_file_name)(const char* caption, const char* folder, char* path, int path_size);
  /* The event chooser over `count` rows (TBackend::AskEvent): the index of
     the row chosen, or -1 when cancelled. */
  int (*ask_event)(const char* caption, const EvloraChoiceRow* rows, int count);
  /* The print dialog of the shown window, then its first control's text. */
  void (*print_form)(void);
  /* Closes the shown window as the user does. */
  void (*close_form)(void);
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
