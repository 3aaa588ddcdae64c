#include "gui/qt/QtWindow.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace gui::qt {
namespace {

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

Qt::ScrollBarPolicy Policy(bool on) { return on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff; }

}  // namespace

void FillDocument(QTextEdit& edit, const EvloraRichEdit& control) {
  edit.clear();
  QTextCursor cursor(edit.document());
  for (int p = 0; p < control.paragraph_count; ++p) {
    const EvloraParagraph& paragraph = control.paragraphs[p];
    const QTextCharFormat mark =
        CharFormat(control.font_name, paragraph.break_size_pt, paragraph.break_style);
    if (p == 0) {
      cursor.setBlockCharFormat(mark);
    } else {
      cursor.insertBlock(QTextBlockFormat(), mark);
    }
    for (int r = 0; r < paragraph.run_count; ++r) {
      const EvloraRun& run = paragraph.runs[r];
      cursor.insertText(QString::fromUtf8(run.text),
                        CharFormat(control.font_name, run.size_pt, run.style));
    }
  }
  edit.moveCursor(QTextCursor::Start);
}

TQtForm::TQtForm(const EvloraForm& form) {
  setWindowTitle(QString::fromUtf8(form.caption));
  setWindowIcon(AppIcon());
  QFont font(QString::fromUtf8(form.font_name));
  font.setPointSize(form.font_size_pt);
  setFont(font);
  for (int i = 0; i < form.control_count; ++i) {
    const EvloraRichEdit& control = form.controls[i];
    auto* edit = new QTextEdit(this);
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
  resize(form.client_width, form.client_height);
  if (!form.sizeable) setFixedSize(form.client_width, form.client_height);
  if (!edits_.empty()) edits_.front()->setFocus();
}

void TQtForm::resizeEvent(QResizeEvent* event) {
  const QSize size = event->size();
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
    p.edit->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
  }
  QWidget::resizeEvent(event);
}

// The same calendar page as icons/evlora.svg, painted on a 256-unit canvas so
// that the module needs no image plugin.
QIcon AppIcon() {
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
