#include "gui/qt/EventChooser.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "gui/EventSearch.h"

namespace gui::qt {

// The rows as a table of start, title and place, of which those that match
// the search are shown. Each row's texts are folded once, for the search.
class TRowModel final : public QAbstractTableModel {
 public:
  TRowModel(QObject* parent, std::vector<TChoiceRow> rows)
      : QAbstractTableModel(parent), rows_(std::move(rows)), shown_(rows_.size()) {
    std::iota(shown_.begin(), shown_.end(), 0);
  }

  void Filter(const std::string& key) {
    // The texts folded once, when the search first needs them: the list
    // opens without that work.
    if (!key.empty() && keys_.empty()) {
      keys_.reserve(rows_.size());
      for (const TChoiceRow& row : rows_) {
        keys_.push_back({{}, SearchKey(row.Title), SearchKey(row.Place), SearchKey(row.Organizer)});
      }
    }
    beginResetModel();
    shown_.clear();
    if (key.empty()) {
      shown_.resize(rows_.size());
      std::iota(shown_.begin(), shown_.end(), 0);
    }
    for (std::size_t i = 0; i < keys_.size() && !key.empty(); ++i) {
      // The keys are folded already, and folding keeps a folded text.
      if (RowMatches(keys_[i], key)) shown_.push_back(static_cast<int>(i));
    }
    endResetModel();
  }

  [[nodiscard]] const std::vector<int>& Shown() const { return shown_; }
  [[nodiscard]] std::size_t Total() const { return rows_.size(); }

  [[nodiscard]] int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
  }
  [[nodiscard]] int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : 3;
  }
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid()) return {};
    const TChoiceRow& row = rows_[static_cast<std::size_t>(shown_[index.row()])];
    if (role == Qt::ToolTipRole) {
      return QString::fromUtf8(row.Organizer.empty() ? row.Title
                                                     : row.Title + "\n" + row.Organizer);
    }
    const std::string& text = index.column() == 0   ? row.When
                              : index.column() == 1 ? row.Title
                                                    : row.Place;
    return QString::fromUtf8(text);
  }
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kHeaders[] = {"Start", "Title", "Place"};
    return QString::fromUtf8(kHeaders[section]);
  }

 private:
  std::vector<TChoiceRow> rows_, keys_;
  std::vector<int> shown_;
};

TEventChooser::TEventChooser(QWidget* parent, const QString& caption, std::vector<TChoiceRow> rows)
    : QDialog(parent),
      model_(new TRowModel(this, std::move(rows))),
      search_(new QLineEdit(this)),
      list_(new QTableView(this)),
      count_(new QLabel(this)) {
  setWindowTitle(caption);
  search_->setPlaceholderText(QStringLiteral("Type part of a title, place or organizer"));
  search_->setClearButtonEnabled(true);
  search_->installEventFilter(this);
  list_->setModel(model_);
  list_->setShowGrid(false);
  list_->setWordWrap(false);
  list_->setAlternatingRowColors(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Rows of one height, without numbers: the table lays out thousands at once.
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->horizontalHeader()->setHighlightSections(false);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setFocusPolicy(Qt::NoFocus);  // typing always reaches the search field
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Show"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QTableView::doubleClicked, this, &QDialog::accept);
  connect(search_, &QLineEdit::textChanged, this, &TEventChooser::Filter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(search_);
  layout->addWidget(list_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(count_, 1);
  bottom->addWidget(buttons);
  layout->addLayout(bottom);
  // Wide enough for a date and a long title, never larger than the screen.
  QSize size(780, 520);
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    size = size.boundedTo(area.size() * 9 / 10);
    if (parent) {
      // Where the window it was called from is, within the screen: centred
      // on a smaller window, its title bar would be pushed off the top.
      const QPoint from = parent->window()->pos();
      move(std::clamp(from.x(), area.left(), std::max(area.left(), area.right() - size.width())),
           std::clamp(from.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
  }
  resize(size);
  const int when = fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00:00")) + 24;
  list_->setColumnWidth(0, when);
  list_->setColumnWidth(1, (size.width() - when) * 3 / 5);
  Filter({});
  search_->setFocus();
}

const std::vector<int>& TEventChooser::Shown() const { return model_->Shown(); }

void TEventChooser::Filter(const QString& text) {
  model_->Filter(SearchKey(text.toUtf8().toStdString()));
  if (model_->rowCount({}) > 0) list_->setCurrentIndex(model_->index(0, 0));
  count_->setText(QStringLiteral("%1 of %2 events")
                      .arg(model_->Shown().size())
                      .arg(static_cast<qulonglong>(model_->Total())));
}

void TEventChooser::accept() {
  const std::vector<int>& shown = model_->Shown();
  if (shown.empty()) return;  // nothing matches: nothing to choose
  const QModelIndex current = list_->currentIndex();
  chosen_ = shown[static_cast<std::size_t>(current.isValid() ? current.row() : 0)];
  QDialog::accept();
}

bool TEventChooser::eventFilter(QObject* watched, QEvent* event) {
  if (watched == search_ && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        // Moving is the list's: the search field keeps the focus.
        QCoreApplication::sendEvent(list_, event);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        accept();
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace gui::qt
