// The window module's entry point: a QApplication created on first use, modal
// message boxes, and the main window run until the user closes it.
#include <QApplication>
#include <QMessageBox>
#include <memory>

#include "gui/QtAbi.h"
#include "gui/qt/QtWindow.h"

namespace {

int* g_argc = nullptr;
char** g_argv = nullptr;

QApplication& App() {
  static std::unique_ptr<QApplication> app;
  if (!app) {
    app = std::make_unique<QApplication>(*g_argc, g_argv);
    QApplication::setWindowIcon(gui::qt::AppIcon());
  }
  return *app;
}

void MessageBox(const char* caption, const char* text, int error_icon) {
  App();
  QMessageBox box(error_icon ? QMessageBox::Critical : QMessageBox::NoIcon,
                  QString::fromUtf8(caption), QString::fromUtf8(text), QMessageBox::Ok);
  box.exec();
}

void ShowForm(const EvloraForm* form) {
  QApplication& app = App();
  gui::qt::TQtForm window(*form);
  window.show();
  app.exec();
}

const EvloraQtModule kModule = {EVLORA_QT_ABI_VERSION, &MessageBox, &ShowForm};

}  // namespace

extern "C" __attribute__((visibility("default"))) const EvloraQtModule* evlora_qt_module(
    int* argc, char** argv) {
  g_argc = argc;
  g_argv = argv;
  return &kModule;
}
