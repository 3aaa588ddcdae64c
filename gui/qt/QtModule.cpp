// The window module's entry point: the application object between start and
// stop, modal message boxes, and the main window run until the user closes it.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>
#include <cstring>

#include "gui/QtAbi.h"
#include "gui/qt/EventChooser.h"
#include "gui/qt/QtWindow.h"

namespace {

// Owned from start to stop. A plain pointer on purpose: a static owner would
// destroy the application in the exit handlers, after main's argc is gone and
// while Qt's own globals are being torn down.
QApplication* g_app = nullptr;
// The window shown meanwhile, for printing and closing it.
gui::qt::TQtForm* g_window = nullptr;

void Start(int* argc, char** argv, const char* platforms) {
  if (g_app) return;
  if (platforms) qputenv("QT_QPA_PLATFORM", platforms);
  g_app = new QApplication(*argc, argv);
  QApplication::setWindowIcon(gui::qt::AppIcon());
}

void Stop() {
  delete g_app;
  g_app = nullptr;
}

void MessageBox(const char* caption, const char* text, int error_icon) {
  QMessageBox box(error_icon ? QMessageBox::Critical : QMessageBox::NoIcon,
                  QString::fromUtf8(caption), QString::fromUtf8(text), QMessageBox::Ok);
  box.exec();
}

void ShowForm(const EvloraForm* form, const EvloraFormEvents* events) {
  gui::qt::TQtForm window(*form, events);
  g_window = &window;
  window.show();
  QApplication::exec();
  g_window = nullptr;
}

int AskSaveFileName(const char* caption, const char* suggested, char* path, int path_size) {
  const QByteArray chosen =
      QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromUtf8(caption),
                                   QString::fromUtf8(suggested), "RTF (*.rtf);;* (*)")
          .toUtf8();
  if (chosen.isEmpty() || chosen.size() >= path_size) return 0;
  std::memcpy(path, chosen.constData(), static_cast<std::size_t>(chosen.size()) + 1);
  return 1;
}

int AskOpenFileName(const char* caption, const char* folder, char* path, int path_size) {
  const QByteArray chosen =
      QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromUtf8(caption),
                                   QString::fromUtf8(folder),
                                   "Calendars (*.ics *.vcs *.ICS *.VCS);;* (*)")
          .toUtf8();
  if (chosen.isEmpty() || chosen.size() >= path_size) return 0;
  std::memcpy(path, chosen.constData(), static_cast<std::size_t>(chosen.size()) + 1);
  return 1;
}

int AskYesNoCancel(const char* caption, const char* text) {
  switch (QMessageBox::question(
      QApplication::activeWindow(), QString::fromUtf8(caption), QString::fromUtf8(text),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
      return 0;
    case QMessageBox::No:
      return 1;
    default:
      return 2;
  }
}

int AskEvent(const char* caption, const EvloraChoiceRow* rows, int count) {
  std::vector<gui::TChoiceRow> list;
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    list.push_back({rows[i].when, rows[i].title, rows[i].place, rows[i].organizer});
  }
  // Over the window it was chosen from, also when that is not active.
  QWidget* parent = QApplication::activeWindow() ? QApplication::activeWindow() : g_window;
  gui::qt::TEventChooser chooser(parent, QString::fromUtf8(caption), std::move(list));
  return chooser.exec() == QDialog::Accepted ? chooser.Chosen() : -1;
}

void PrintForm() {
  if (!g_window || g_window->TextEdits().empty()) return;
  QPrinter printer;
  QPrintDialog dialog(&printer, g_window);
  if (dialog.exec() != QDialog::Accepted) return;
  gui::qt::PrintDocument(*g_window->TextEdits().front()->document(), printer);
}

void CloseForm() {
  if (g_window) g_window->close();
}

const EvloraQtModule kModule = {EVLORA_QT_ABI_VERSION,
                                &Start,
                                &MessageBox,
                                &ShowForm,
                                &AskSaveFileName,
                                &AskYesNoCancel,
                                &AskOpenFileName,
                                &AskEvent,
                                &PrintForm,
                                &CloseForm,
                                &Stop};

}  // namespace

extern "C" __attribute__((visibility("default"))) const EvloraQtModule* evlora_qt_module() {
  return &kModule;
}
