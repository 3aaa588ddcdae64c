/*
 * Turns a form given as plain data into Qt widgets and hands the user's text back as plain data.
 * TQtForm builds one TDropEdit per control, and FillDocument fills it from the control's
 * paragraphs and runs before MarkLinks styles its addresses as links. Saving, dropping a file, a
 * menu command and closing all call HandBack first, which turns each document into a TDocumentData
 * with ReadDocument and passes it to events_->update. Only then do they call the matching event,
 * passing whether any edit was modified. A form returned by an event goes to Apply, which refills
 * the edits only when its content_version differs from the one shown.
 */
#include "gui/qt/QtWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <functional>

namespace gui::qt {
namespace {

// How long a failure of xdg-open still counts as the link not opening.
constexpr qint64 kOpenerWaitMs = 10'000;

// Builds the format FillDocument gives a run or paragraph mark; each EVLORA_* style bit sets the
// matching font attribute and the size is in points.
QTextCharFormat CharFormat(const char* font_name, int size_pt, unsigned style) {
  QTextCharFormat format;
  format.setFontFamilies({QString::fromUtf8(font_name)});
  format.setFontPointSize(size_pt);
  format.setFontWeight((style & EVLORA_BOLD) ? QFont::Bold : QFont::Normal);
  format.setFontItalic(style & EVLORA_ITALIC);
  format.setFontUnderline(style & EVLORA_UNDERLINE);
  format.setFontStrikeOut(style & EVLORA_STRIKEOUT);
  return format;
}

// True gives bars that appear as needed; false hides them entirely.
Qt::ScrollBarPolicy Policy(bool on) { return on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff; }

// Set on the text of a link, which the view underlines: whether the text
// itself was underlined.
constexpr int kUnderlinedBeforeLink = QTextFormat::UserProperty + 1;
// The address a run of the control links to, handed back with its text.
constexpr int kRunLink = QTextFormat::UserProperty + 2;

// The inverse of CharFormat. Any weight from DemiBold up counts as bold. Where MarkLinks recorded
// the underline from before the link, that value wins, so the underline the view adds to links is
// never reported as the user's style.
unsigned StyleOf(const QTextCharFormat& format) {
  unsigned style = 0;
  if (format.fontWeight() >= QFont::DemiBold) style |= EVLORA_BOLD;
  if (format.fontItalic()) style |= EVLORA_ITALIC;
  const bool underlined = format.hasProperty(kUnderlinedBeforeLink)
                              ? format.boolProperty(kUnderlinedBeforeLink)
                              : format.fontUnderline();
  if (underlined) style |= EVLORA_UNDERLINE;
  if (format.fontStrikeOut()) style |= EVLORA_STRIKEOUT;
  return style;
}

// An unset point size reads as zero or below and yields the fallback; other sizes are rounded, so
// 10.6 gives 11.
int SizeOf(const QTextCharFormat& format, int fallback) {
  const double size = format.fontPointSize();
  return size > 0 ? qRound(size) : fallback;
}

// The first local file among dropped or pasted data; empty when none.
QString LocalFile(const QMimeData* source) {
  // Null data and data without URLs both give an empty string, so callers fall back to Qt's own
  // handling.
  if (!source || !source->hasUrls()) return {};
  for (const QUrl& url : source->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

// A text edit that hands a local file dropped on it to on_drop_file instead
// of inserting its name, once the drop has finished, and opens the web
// address a click (not a drag) lands on.
class TDropEdit final : public QTextEdit {
 public:
  using QTextEdit::QTextEdit;
  // Left empty when the form has no events, so drops then insert as a plain QTextEdit would.
  std::function<void(const QString&)> on_drop_file;

 protected:
  // The base handler runs first so the cursor and selection reflect this click. A press-and-drag
  // leaves a selection and so opens nothing.
  void mouseReleaseEvent(QMouseEvent* event) override {
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || textCursor().hasSelection()) return;
    // Only web addresses open: a link of the file may name any program.
    const QString link = anchorAt(event->position().toPoint());
    if (link.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        link.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
      OpenLink(this, link);
    }
  }
  // Accepts the drag when there is a local file and someone to hand it to; otherwise Qt decides as
  // usual.
  [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override {
    return (on_drop_file && !LocalFile(source).isEmpty()) ||
           QTextEdit::canInsertFromMimeData(source);
  }
  // Only the first local file is handed over; data without one is inserted as text.
  void insertFromMimeData(const QMimeData* source) override {
    const QString file = on_drop_file ? LocalFile(source) : QString();
    if (file.isEmpty()) {
      QTextEdit::insertFromMimeData(source);
      return;
    }
    // Queued so the drop completes before the callback runs, since the callback may refill this
    // very edit through Apply.
    QMetaObject::invokeMethod(
        this, [this, file] { on_drop_file(file); }, Qt::QueuedConnection);
  }
};

}  // namespace

std::vector<std::pair<int, int>> LinkRanges(const QString& text) {
  static const QRegularExpression kLink(QStringLiteral("https?://[^\\s<>\"]+"),
                                        QRegularExpression::CaseInsensitiveOption);
  std::vector<std::pair<int, int>> ranges;
  for (auto it = kLink.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    QStringView link = match.capturedView();
    // Punctuation that ends a sentence is no part of the address.
    while (!link.isEmpty() && QStringLiteral(".,;:!?)]'").contains(link.back())) link.chop(1);
    // Starts and lengths count UTF-16 code units of the QString, the same units as block
    // positions.
    if (!link.isEmpty()) ranges.emplace_back(match.capturedStart(), static_cast<int>(link.size()));
  }
  return ranges;
}

// Returns the first range holding `position`, whose end is exclusive: with start 4 and length 13,
// positions 4 through 16 hit and 17 does not.
QString LinkAt(const QString& text, int position) {
  for (const auto& [start, length] : LinkRanges(text)) {
    if (position >= start && position < start + length) return text.mid(start, length);
  }
  return {};
}

// Every piece is recorded before any is changed, because merging a format splits fragments and
// would invalidate the iteration.
void MarkLinks(QTextDocument& document, const QColor& color) {
  // Fragment by fragment, each keeping its own underline for the save; all
  // are read before the first is changed, which splits fragments.
  struct Piece {
    int from, to;
    bool underlined;
    QString address;
  };
  std::vector<Piece> pieces;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const std::vector<std::pair<int, int>> ranges = LinkRanges(block.text());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat format = fragment.charFormat();
      const int begin = fragment.position(), end = begin + fragment.length();
      // A run that carries its own link address is linked as a whole with that address, and no
      // text addresses are looked for inside it.
      if (format.hasProperty(kRunLink)) {
        pieces.push_back({begin, end, format.fontUnderline(), format.stringProperty(kRunLink)});
        continue;
      }
      // Each address range is clipped to the fragment, so an address spanning two fragments
      // becomes two pieces, each keeping its own underline. With a block at 100, range (5, 10) and
      // a fragment 100..110, the piece is 100+5=105 to 110.
      for (const auto& [start, length] : ranges) {
        const int from = std::max(begin, block.position() + start);
        const int to = std::min(end, block.position() + start + length);
        if (from < to) {
          pieces.push_back({from, to, format.fontUnderline(), block.text().mid(start, length)});
        }
      }
    }
  }
  for (const Piece& piece : pieces) {
    // Merged rather than set, so the run's font, size and other styles survive and only colour,
    // underline and anchor are added.
    QTextCharFormat format;
    format.setForeground(color);
    format.setFontUnderline(true);
    format.setAnchor(true);
    format.setAnchorHref(piece.address);
    format.setProperty(kUnderlinedBeforeLink, piece.underlined);
    QTextCursor cursor(&document);
    cursor.setPosition(piece.from);
    cursor.setPosition(piece.to, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
  }
}

// Uses xdg-open when it can be found on the path; only without it does Qt's opener decide whether
// to show the failure message.
void OpenLink(QWidget* parent, const QString& link) {
  // xdg-open says by its exit code when no browser could be started; Qt's
  // own opener only knows whether it could start xdg-open.
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    if (!QDesktopServices::openUrl(QUrl(link))) ShowUnopenedLink(parent, link);
    return;
  }
  // Parented to `parent` so it cannot outlive the window, and released with deleteLater from
  // whichever handler ends it.
  auto* process = new QProcess(parent);
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  QElapsedTimer started;
  started.start();
  QObject::connect(
      process, &QProcess::finished, parent,
      [parent, process, link, started](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        // A browser that xdg-open waited for may end with any code
        // long after it opened the page.
        if ((status != QProcess::NormalExit || code != 0) && started.elapsed() < kOpenerWaitMs) {
          ShowUnopenedLink(parent, link);
        }
      });
  QObject::connect(process, &QProcess::errorOccurred, parent,
                   [parent, process, link](QProcess::ProcessError error) {
                     // Other errors such as a crash also end in finished, which reports them; a
                     // process that never started emits no finished, so it is reported and
                     // released here.
                     if (error != QProcess::FailedToStart) return;
                     process->deleteLater();
                     ShowUnopenedLink(parent, link);
                   });
  process->start(opener, {link});
}

// Uses the parent window's title as caption. The address is selectable, and the extra button
// copies it to the clipboard after the box closes.
void ShowUnopenedLink(QWidget* parent, const QString& link) {
  QMessageBox box(QMessageBox::Warning, parent ? parent->window()->windowTitle() : QString(),
                  QStringLiteral("The link could not be opened: no web browser could be "
                                 "started.\n\n%1\n\nCopy the address to open it elsewhere.")
                      .arg(link),
                  QMessageBox::Ok, parent);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPushButton* copy = box.addButton(QStringLiteral("&Copy address"), QMessageBox::ActionRole);
  box.exec();
  if (box.clickedButton() == copy) QGuiApplication::clipboard()->setText(link);
}

void PrintDocument(const QTextDocument& document, QPrinter& printer) {
  // Prints a clone, leaving the shown document untouched.
  std::unique_ptr<QTextDocument> copy(document.clone());
  copy->print(&printer);
}

// Resets `data`, then gives one paragraph per block, with its break size and style taken from the
// block's char format, and one run per fragment. Run and paragraph pointers point into `data`
// itself, so they stay valid only while `data` lives unchanged.
void ReadDocument(const QTextDocument& document, TDocumentData& data) {
  data = {};
  struct Piece {
    std::size_t paragraph;
    int size;
    unsigned style;
  };
  std::vector<QByteArray>& links = data.links;
  std::vector<Piece> pieces;
  // Used for any fragment or block without an explicit point size.
  const int fallback = document.defaultFont().pointSize();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextCharFormat mark = block.charFormat();
    const bool page_break =
        (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) != 0;
    // Runs stay null with a count of zero here; the last loop points them into data.runs.
    data.paragraphs.push_back(
        {nullptr, 0, SizeOf(mark, fallback), StyleOf(mark), page_break ? 1 : 0});
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      data.texts.push_back(fragment.text().toUtf8());
      // Fragments without a link address give an empty string, so texts, links and pieces stay
      // index-aligned.
      links.push_back(fragment.charFormat().stringProperty(kRunLink).toUtf8());
      pieces.push_back({data.paragraphs.size() - 1, SizeOf(fragment.charFormat(), fallback),
                        StyleOf(fragment.charFormat())});
    }
  }
  // The texts no longer move: the runs can point into them.
  data.runs.resize(data.paragraphs.size());
  // Index i of pieces matches texts[i] and links[i], since all three grew together.
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    data.runs[pieces[i].paragraph].push_back(
        {data.texts[i].constData(), pieces[i].size, pieces[i].style, links[i].constData()});
  }
  for (std::size_t p = 0; p < data.paragraphs.size(); ++p) {
    data.paragraphs[p].runs = data.runs[p].data();
    data.paragraphs[p].run_count = static_cast<int>(data.runs[p].size());
  }
}

// Clears the edit and rebuilds it, then marks links, moves the cursor to the start and clears the
// modified flag. From then on isModified reports only the user's edits.
void FillDocument(QTextEdit& edit, const EvloraRichEdit& control) {
  edit.clear();
  QTextCursor cursor(edit.document());
  for (int p = 0; p < control.paragraph_count; ++p) {
    const EvloraParagraph& paragraph = control.paragraphs[p];
    const QTextCharFormat mark =
        CharFormat(control.font_name, paragraph.break_size_pt, paragraph.break_style);
    QTextBlockFormat block;
    if (paragraph.page_break) block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    // clear() leaves one empty block; reusing it for the first paragraph avoids an extra empty
    // paragraph at the top.
    if (p == 0) {
      cursor.setBlockFormat(block);
      cursor.setBlockCharFormat(mark);
    } else {
      cursor.insertBlock(block, mark);
    }
    for (int r = 0; r < paragraph.run_count; ++r) {
      const EvloraRun& run = paragraph.runs[r];
      QTextCharFormat format = CharFormat(control.font_name, run.size_pt, run.style);
      // A null or empty link means the run links nowhere.
      if (run.link && run.link[0]) format.setProperty(kRunLink, QString::fromUtf8(run.link));
      cursor.insertText(QString::fromUtf8(run.text), format);
    }
  }
  MarkLinks(*edit.document(), edit.palette().color(QPalette::Link));
  edit.moveCursor(QTextCursor::Start);
  edit.document()->setModified(false);
}

// Each placement stores the control's distances to all four sides of the designed client area.
// With client_width 400, left 10 and width 300, the right distance is 400-10-300=90.
TQtForm::TQtForm(const EvloraForm& form, const EvloraFormEvents* events) : events_(events) {
  setWindowTitle(QString::fromUtf8(form.caption));
  setWindowIcon(AppIcon());
  QFont font(QString::fromUtf8(form.font_name));
  font.setPointSize(form.font_size_pt);
  setFont(font);
  for (int i = 0; i < form.control_count; ++i) {
    const EvloraRichEdit& control = form.controls[i];
    auto* edit = new TDropEdit(this);
    // Drops are handed over only when there are events to receive them.
    if (events_) edit->on_drop_file = [this](const QString& path) { DropFile(path); };
    QFont edit_font(QString::fromUtf8(control.font_name));
    edit_font.setPointSize(control.font_size_pt);
    edit->setFont(edit_font);
    edit->setReadOnly(control.read_only);
    edit->setAcceptRichText(true);
    edit->setLineWrapMode(control.word_wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Policy(control.scroll_bars & 1));
    edit->setVerticalScrollBarPolicy(Policy(control.scroll_bars & 2));
    edit->setGeometry(control.left, control.top, control.width, control.height);
    FillDocument(*edit, control);
    edits_.push_back(edit);
    placements_.push_back({edit, control.anchors, control.left, control.top,
                           form.client_width - control.left - control.width,
                           form.client_height - control.top - control.height, control.width,
                           control.height});
  }
  // The menu bar pushes every edit down by its height, and the status bar height is added to each
  // bottom distance. Anchored edits thus keep clear of both bars, and the window grows by both
  // heights.
  int top = 0, bottom = 0;
  if (form.menu_count > 0) {
    menu_bar_ = new QMenuBar(this);
    BuildMenus(form);
    top = menu_bar_->sizeHint().height();
  }
  if (form.status_bar) {
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    status_->showMessage(QString::fromUtf8(form.status_text ? form.status_text : ""));
    bottom = status_->sizeHint().height();
  }
  content_version_ = form.content_version;
  for (Placement& p : placements_) p.top += top;
  for (Placement& p : placements_) p.edit->move(p.edit->x(), p.edit->y() + top);
  for (Placement& p : placements_) p.bottom += bottom;
  resize(form.client_width, form.client_height + top + bottom);
  if (!form.sizeable) setFixedSize(form.client_width, form.client_height + top + bottom);
  if (!edits_.empty()) edits_.front()->setFocus();
  // Ctrl+S is wired here only for forms without menus.
  if (events_ && form.menu_count == 0) {
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, [this] { Save(); });
  }
}

// The update for each control always runs; update is called before the || check, so earlier
// modified controls do not stop later ones from being handed back. The paragraph data handed over
// is local to each iteration and gone after the call.
bool TQtForm::HandBack() {
  bool modified = false;
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    TDocumentData data;
    ReadDocument(*edits_[i]->document(), data);
    events_->update(events_->context, static_cast<int>(i), data.paragraphs.data(),
                    static_cast<int>(data.paragraphs.size()));
    modified = modified || edits_[i]->document()->isModified();
  }
  return modified;
}

// Saves whether or not anything was edited.
void TQtForm::Save() {
  HandBack();
  events_->save(events_->context);
}

void TQtForm::DropFile(const QString& path) {
  const bool modified = HandBack();
  const EvloraForm* form =
      events_->drop_file(events_->context, path.toUtf8().constData(), modified);
  if (form) Apply(*form);
}

void TQtForm::Command(int id) {
  const bool modified = HandBack();
  const EvloraForm* form = events_->command(events_->context, id, modified);
  if (form) Apply(*form);
}

// A new content_version refills at most as many edits as both sides have, and FillDocument clears
// their modified flags. With an unchanged version and the form no longer modified, only the flags
// are cleared and the user's text stays.
void TQtForm::Apply(const EvloraForm& form) {
  if (form.content_version != content_version_) {
    content_version_ = form.content_version;
    for (std::size_t i = 0; i < edits_.size() && static_cast<int>(i) < form.control_count; ++i) {
      FillDocument(*edits_[i], form.controls[i]);
    }
  } else if (!form.modified) {
    for (QTextEdit* edit : edits_) edit->document()->setModified(false);
  }
  if (menu_bar_) BuildMenus(form);
  if (status_) status_->showMessage(QString::fromUtf8(form.status_text ? form.status_text : ""));
}

// Clears and rebuilds every menu from the form; an item whose caption is empty becomes a
// separator.
void TQtForm::BuildMenus(const EvloraForm& form) {
  menu_bar_->clear();
  for (int m = 0; m < form.menu_count; ++m) {
    const EvloraMenu& source = form.menus[m];
    QMenu* menu = menu_bar_->addMenu(QString::fromUtf8(source.caption));
    for (int i = 0; i < source.item_count; ++i) {
      const EvloraMenuItem& item = source.items[i];
      if (!item.caption[0]) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QString::fromUtf8(item.caption));
      if (item.shortcut[0]) {
        // Qt names Page Down "PgDown".
        QString keys = QString::fromUtf8(item.shortcut);
        keys.replace(QStringLiteral("PgDn"), QStringLiteral("PgDown"));
        // WindowShortcut lets the key work from any edit in the window, not only while the menu
        // has focus.
        action->setShortcut(QKeySequence(keys));
        action->setShortcutContext(Qt::WindowShortcut);
      }
      const int id = item.id;
      // Queued: the command may build these menus anew.
      connect(action, &QAction::triggered, this, [this, id] {
        QMetaObject::invokeMethod(
            this, [this, id] { Command(id); }, Qt::QueuedConnection);
      });
    }
  }
}

// The close is refused only when close_query exists and returns false; without events or
// close_query the window simply closes.
void TQtForm::closeEvent(QCloseEvent* event) {
  if (events_ && events_->close_query) {
    const bool modified = HandBack();
    if (!events_->close_query(events_->context, modified)) {
      event->ignore();
      return;
    }
  }
  QWidget::closeEvent(event);
}

// Positions the bars and edits by hand, since the widget has no layout. With width 600, left 10,
// right 90 and both horizontal anchors, w = 600-10-90 = 500; with only the right anchor, x =
// 600-90-300 = 210.
void TQtForm::resizeEvent(QResizeEvent* event) {
  const QSize size = event->size();
  if (menu_bar_) menu_bar_->setGeometry(0, 0, size.width(), menu_bar_->sizeHint().height());
  if (status_) {
    const int height = status_->sizeHint().height();
    status_->setGeometry(0, size.height() - height, size.width(), height);
  }
  for (const Placement& p : placements_) {
    // A control anchored to both opposite sides stretches; to the far side
    // alone it moves; otherwise it stays.
    int x = p.left, w = p.width, y = p.top, h = p.height;
    if (p.anchors & EVLORA_ANCHOR_RIGHT) {
      if (p.anchors & EVLORA_ANCHOR_LEFT) {
        w = size.width() - p.left - p.right;
      } else {
        x = size.width() - p.right - p.width;
      }
    }
    if (p.anchors & EVLORA_ANCHOR_BOTTOM) {
      if (p.anchors & EVLORA_ANCHOR_TOP) {
        h = size.height() - p.top - p.bottom;
      } else {
        y = size.height() - p.bottom - p.height;
      }
    }
    // Clamped so a window shrunk below the design size gives empty edits rather than negative
    // sizes.
    p.edit->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
  }
  QWidget::resizeEvent(event);
}

// The same calendar page as icons/evlora.svg, painted on a 256-unit canvas so
// that the module needs no image plugin.
QIcon AppIcon() {
  // Paints one pixmap per listed size, scaling the painter so all coordinates below are in the
  // 256-unit canvas.
  QIcon icon;
  for (int size : {16, 24, 32, 48, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);
    const QPen outline(QColor(0x4a, 0x4a, 0x4a), 8);
    painter.setPen(outline);
    painter.setBrush(QColor(0xfd, 0xfd, 0xfb));
    painter.drawRoundedRect(QRectF(24, 36, 208, 196), 18, 18);
    QPainterPath header;
    // The added plain rectangle squares off the bottom corners of the rounded header, leaving only
    // its top corners round; simplified() merges both into one outline.
    header.addRoundedRect(QRectF(24, 36, 208, 52), 18, 18);
    header.addRect(QRectF(24, 62, 208, 26));
    painter.setBrush(QColor(0xc8, 0x37, 0x2d));
    painter.drawPath(header.simplified());
    painter.setPen(QPen(QColor(0x4a, 0x4a, 0x4a), 6));
    painter.setBrush(QColor(0x7a, 0x7a, 0x7a));
    painter.drawRoundedRect(QRectF(70, 16, 18, 44), 9, 9);
    painter.drawRoundedRect(QRectF(168, 16, 18, 44), 9, 9);
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 4; ++col) {
        // One cell of the 3×4 grid is left empty and one is drawn in a different colour.
        if (row == 2 && col == 3) continue;
        const bool marked = row == 1 && col == 1;
        painter.setBrush(marked ? QColor(0x2d, 0x6f, 0xc8) : QColor(0x9a, 0xa3, 0xad));
        painter.drawRoundedRect(QRectF(48 + 42 * col, 108 + 38 * row, 28, 24), 4, 4);
      }
    }
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace gui::qt
