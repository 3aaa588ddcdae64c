// The Qt widgets that display a form given as plain data (gui/QtAbi.h).
#pragma once

#include <QByteArray>
#include <QWidget>
#include <utility>
#include <vector>

#include "gui/QtAbi.h"

class QTextEdit;
class QTextDocument;
class QMenuBar;
class QStatusBar;
class QPrinter;
class QColor;

namespace gui::qt {

// The main window: a plain widget whose client area holds one text edit per
// rich-text control, kept at their distances to the anchored sides. With
// events, Ctrl+S hands the text as shown back and saves, and a local file
// dropped on it is handed over and the form it gives shown. The form's menus
// form a menu bar above the text and its status text a status bar below;
// both add to the designed client area. A chosen command and closing the
// window hand the text as shown back first. The http and https addresses in
// the text look like links; a click on one opens it in the browser, or says
// that it cannot.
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
// Where `text` holds such addresses: start and length of each.
std::vector<std::pair<int, int>> LinkRanges(const QString& text);
// Shows the addresses in `document`, and the runs that link somewhere, as
// links: in `color`, underlined, and anchors to their address. The look is
// the view's alone: ReadDocument hands the text back with the underline it
// had before.
void MarkLinks(QTextDocument& document, const QColor& color);
// Opens `link` in the user's browser; when no browser can be started, says
// so in a message that shows the address (ShowUnopenedLink).
void OpenLink(QWidget* parent, const QString& link);
void ShowUnopenedLink(QWidget* parent, const QString& link);

// Fills a text edit's document with the paragraphs and runs of a control,
// its addresses shown as links (MarkLinks).
void FillDocument(QTextEdit& edit, const EvloraRichEdit& control);

// A document's text as paragraphs of runs, the strings of `texts` and
// `links` holding the runs' text and link; the inverse of FillDocument.
struct TDocumentData {
  std::vector<QByteArray> texts, links;
  std::vector<std::vector<EvloraRun>> runs;
  std::vector<EvloraParagraph> paragraphs;
};
void ReadDocument(const QTextDocument& document, TDocumentData& data);

// The application icon: a calendar page.
QIcon AppIcon();

}  // namespace gui::qt
