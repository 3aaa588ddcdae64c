// The Qt widgets that display a form given as plain data (gui/QtAbi.h).
#pragma once

#include <QWidget>
#include <vector>

#include "gui/QtAbi.h"

class QTextEdit;

namespace gui::qt {

// The main window: a plain widget whose client area holds one text edit per
// rich-text control, kept at their distances to the anchored sides.
class TQtForm : public QWidget {
 public:
  explicit TQtForm(const EvloraForm& form);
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
  std::vector<QTextEdit*> edits_;
  std::vector<Placement> placements_;
};

// Fills a text edit's document with the paragraphs and runs of a control.
void FillDocument(QTextEdit& edit, const EvloraRichEdit& control);

// The application icon: a calendar page.
QIcon AppIcon();

}  // namespace gui::qt
