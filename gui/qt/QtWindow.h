// The Qt widgets that display a form given as plain data (gui/QtAbi.h).
#pragma once

#include <QByteArray>
#include <QWidget>
#include <vector>

#include "gui/QtAbi.h"

class QTextEdit;
class QTextDocument;
class QMenuBar;
class QStatusBar;
class QPrinter;

namespace gui::qt {

// The main window: a plain widget whose client area holds one text edit per
// rich-text control, kept at their distances to the anchored sides. With
// events, Ctrl+S hands the text as shown back and saves, and a local file
// dropped on it is handed over and the form it gives shown. The form's menus
// form a menu bar above the text and its status text a status bar below;
// both add to the designed client area. A chosen command and closing the
// window hand the text as shown back first. A click on an http or https
// address in the text opens it in the browser.
class TQtForm : public QWidget {
 public:
  explicit TQtForm(const EvloraForm& form, const EvloraFormEvents* events = nullptr);
  [[nodiscard]] const std::vector<QTextEdit*>& TextEdits() const { return edits_; }
  [[nodiscard]] QMenuBar* MenuBar() const { return menu_bar_; }
  [[nodiscard]] QStatusBar* StatusBar() const { return status_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Placement {
    QTextEdit* edit;
    unsigned anchors;
    int left, top, right, bottom;  // distances to the client area's sides
    int width, height;             // size at design time
  };
  void Save();
  void DropFile(const QString& path);
  // Hands each control's text as shown back; true when the user edited one.
  bool HandBack();
  void Command(int id);
  // Shows what the form changed: content, edited state, menus, status.
  void Apply(const EvloraForm& form);
  void BuildMenus(const EvloraForm& form);

  std::vector<QTextEdit*> edits_;
  std::vector<Placement> placements_;
  const EvloraFormEvents* events_;
  QMenuBar* menu_bar_ = nullptr;
  QStatusBar* status_ = nullptr;
  int content_version_ = 0;
};

// The text of `document` on `printer`, page breaks kept, within the
// printer's margins.
void PrintDocument(const QTextDocument& document, QPrinter& printer);

// The http or https address at character `position` of `text`; empty when
// there is none.
QString LinkAt(const QString& text, int position);

// Fills a text edit's document with the paragraphs and runs of a control.
void FillDocument(QTextEdit& edit, const EvloraRichEdit& control);

// A document's text as paragraphs of runs, the strings of `texts` holding
// the runs' text; the inverse of FillDocument.
struct TDocumentData {
  std::vector<QByteArray> texts;
  std::vector<std::vector<EvloraRun>> runs;
  std::vector<EvloraParagraph> paragraphs;
};
void ReadDocument(const QTextDocument& document, TDocumentData& data);

// The application icon: a calendar page.
QIcon AppIcon();

}  // namespace gui::qt
