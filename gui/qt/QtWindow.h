// The Qt widgets that display a form given as plain data (gui/QtAbi.h).
#pragma once

#include <QByteArray>
#include <QWidget>
#include <vector>

#include "gui/QtAbi.h"

class QTextEdit;
class QTextDocument;

namespace gui::qt {

// The main window: a plain widget whose client area holds one text edit per
// rich-text control, kept at their distances to the anchored sides. With
// events, Ctrl+S hands the text as shown back and saves, and a local file
// dropped on it is handed over and the form it gives shown.
class TQtForm : public QWidget {
 public:
  explicit TQtForm(const EvloraForm& form, const EvloraFormEvents* events = nullptr);
  [[nodiscard]] const std::vector<QTextEdit*>& TextEdits() const { return edits_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Placement {
    QTextEdit* edit;
    unsigned anchors;
    int left, top, right, bottom;  // distances to the client area's sides
    int width, height;             // size at design time
  };
  void Save();
  void DropFile(const QString& path);

  std::vector<QTextEdit*> edits_;
  std::vector<Placement> placements_;
  const EvloraFormEvents* events_;
};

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
