// The event chooser of the Qt window: a search field over the list of every
// event, filtered at each keystroke.
#pragma once

#include <QDialog>
#include <vector>

#include "gui/Backend.h"

class QLineEdit;
class QTableView;
class QLabel;

namespace gui::qt {

class TRowModel;

// A search field with the focus over the rows, in their order: typing
// filters them at once (RowMatches), Up, Down and the page keys move in the
// list, Enter or a double click chooses the current row (the first one
// shown while none is), Esc cancels.
class TEventChooser final : public QDialog {
 public:
  TEventChooser(QWidget* parent, const QString& caption, std::vector<TChoiceRow> rows);
  // The index into the rows of the row chosen; -1 until one is.
  [[nodiscard]] int Chosen() const { return chosen_; }
  [[nodiscard]] QLineEdit* Search() const { return search_; }
  [[nodiscard]] QTableView* List() const { return list_; }
  // The rows shown, as indices into the rows.
  [[nodiscard]] const std::vector<int>& Shown() const;

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Filter(const QString& text);

  TRowModel* model_;
  QLineEdit* search_;
  QTableView* list_;
  QLabel* count_;
  int chosen_ = -1;
};

}  // namespace gui::qt
