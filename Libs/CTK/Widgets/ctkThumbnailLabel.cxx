/*
 * Lays a picture and a caption out in a three-by-three grid and draws a frame around them when
 * selected. Setters store their value in the private object and then refresh what depends on it:
 * the grid, the scaled picture or the frame. The full-size pixmap is kept apart from the scaled
 * one shown, so each resize or mode change scales again from the source. A mouse press selects the
 * widget and then emits a signal.
 */
#include "ctkThumbnailLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

class ctkThumbnailLabelPrivate
{
  Q_DECLARE_PUBLIC(ctkThumbnailLabel);

protected:
  ctkThumbnailLabel* const q_ptr;

public:
  explicit ctkThumbnailLabelPrivate(ctkThumbnailLabel& object)
    : q_ptr(&object)
  {
  }
  void init();
  void placeText();
  void updateThumbnail();

  QLabel* PixmapLabel = nullptr;
  QLabel* TextLabel = nullptr;
  QGridLayout* Layout = nullptr;
  QPixmap OriginalPixmap;
  Qt::Alignment TextPosition = Qt::AlignTop | Qt::AlignHCenter;
  Qt::TransformationMode TransformationMode = Qt::FastTransformation;
  bool Selected = false;
  // Starts as the palette's highlight colour, read once in init().
  QColor SelectedColor;
};

void ctkThumbnailLabelPrivate::init()
{
  Q_Q(ctkThumbnailLabel);
  Layout = new QGridLayout(q);
  Layout->setContentsMargins(2, 2, 2, 2);
  PixmapLabel = new QLabel(q);
  PixmapLabel->setObjectName(QStringLiteral("PixmapLabel"));
  PixmapLabel->setAlignment(Qt::AlignCenter);
  // With the Ignored policy the layout disregards the label's size hint, which would otherwise
  // follow the scaled pixmap and keep the widget from shrinking.
  PixmapLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  PixmapLabel->setMinimumSize(1, 1);
  TextLabel = new QLabel(q);
  TextLabel->setObjectName(QStringLiteral("TextLabel"));
  TextLabel->setAlignment(Qt::AlignCenter);
  SelectedColor = q->palette().color(QPalette::Highlight);
  placeText();
}

// The picture holds the centre cell (1, 1) and the flags move the caption off it. AlignTop |
// AlignHCenter gives row 0, column 1; AlignCenter matches no branch, so the caption shares the
// picture's cell, drawn on top because its label was created later. If opposite flags are both
// set, top wins over bottom and left over right.
void ctkThumbnailLabelPrivate::placeText()
{
  Layout->removeWidget(PixmapLabel);
  Layout->removeWidget(TextLabel);
  Layout->addWidget(PixmapLabel, 1, 1);
  int row = 1;
  int column = 1;
  if (TextPosition & Qt::AlignTop)
  {
    row = 0;
  }
  else if (TextPosition & Qt::AlignBottom)
  {
    row = 2;
  }
  if (TextPosition & Qt::AlignLeft)
  {
    column = 0;
  }
  else if (TextPosition & Qt::AlignRight)
  {
    column = 2;
  }
  Layout->addWidget(TextLabel, row, column);
}

void ctkThumbnailLabelPrivate::updateThumbnail()
{
  if (OriginalPixmap.isNull())
  {
    PixmapLabel->setPixmap(QPixmap());
    return;
  }
  // Enlargement stops at 16 times the source: a 10x10 pixmap in a 400x300 label is scaled to
  // 160x160. The lower bound of 1x1 avoids an empty target, for which scaled() returns a null
  // pixmap.
  const QSize size = PixmapLabel->size().boundedTo(OriginalPixmap.size() * 16);
  PixmapLabel->setPixmap(OriginalPixmap.scaled(size.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio, TransformationMode));
}

//-----------------------------------------------------------------------------
ctkThumbnailLabel::ctkThumbnailLabel(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkThumbnailLabelPrivate(*this))
{
  Q_D(ctkThumbnailLabel);
  d->init();
}

ctkThumbnailLabel::~ctkThumbnailLabel() = default;

void ctkThumbnailLabel::setText(const QString& text)
{
  Q_D(ctkThumbnailLabel);
  d->TextLabel->setText(text);
  // A hidden label takes no room in the layout, and the size hints leave it out.
  d->TextLabel->setVisible(!text.isEmpty());
}

QString ctkThumbnailLabel::text() const
{
  Q_D(const ctkThumbnailLabel);
  return d->TextLabel->text();
}

void ctkThumbnailLabel::setTextPosition(const Qt::Alignment& position)
{
  Q_D(ctkThumbnailLabel);
  d->TextPosition = position;
  d->placeText();
}

Qt::Alignment ctkThumbnailLabel::textPosition() const
{
  Q_D(const ctkThumbnailLabel);
  return d->TextPosition;
}

void ctkThumbnailLabel::setPixmap(const QPixmap& pixmap)
{
  Q_D(ctkThumbnailLabel);
  d->OriginalPixmap = pixmap;
  d->updateThumbnail();
  updateGeometry();
}

QPixmap ctkThumbnailLabel::pixmap() const
{
  Q_D(const ctkThumbnailLabel);
  return d->OriginalPixmap;
}

Qt::TransformationMode ctkThumbnailLabel::transformationMode() const
{
  Q_D(const ctkThumbnailLabel);
  return d->TransformationMode;
}

void ctkThumbnailLabel::setTransformationMode(Qt::TransformationMode mode)
{
  Q_D(ctkThumbnailLabel);
  d->TransformationMode = mode;
  d->updateThumbnail();
}

void ctkThumbnailLabel::setSelected(bool flag)
{
  Q_D(ctkThumbnailLabel);
  d->Selected = flag;
  update();
}

bool ctkThumbnailLabel::isSelected() const
{
  Q_D(const ctkThumbnailLabel);
  return d->Selected;
}

void ctkThumbnailLabel::setSelectedColor(const QColor& color)
{
  Q_D(ctkThumbnailLabel);
  d->SelectedColor = color;
  update();
}

QColor ctkThumbnailLabel::selectedColor() const
{
  Q_D(const ctkThumbnailLabel);
  return d->SelectedColor;
}

QSize ctkThumbnailLabel::minimumSizeHint() const
{
  Q_D(const ctkThumbnailLabel);
  // isVisibleTo() ignores whether this widget itself is shown, so the caption counts even before
  // the first show. The 4 pixels are the 2-pixel layout margins of both sides.
  return d->TextLabel->isVisibleTo(this) ? d->TextLabel->minimumSizeHint() + QSize(4, 4) : QSize(4, 4);
}

QSize ctkThumbnailLabel::sizeHint() const
{
  Q_D(const ctkThumbnailLabel);
  QSize hint = d->OriginalPixmap.isNull() ? QSize(64, 64) : d->OriginalPixmap.size();
  if (d->TextLabel->isVisibleTo(this))
  {
    hint.rheight() += d->TextLabel->sizeHint().height();
  }
  return hint + QSize(4, 4);
}

int ctkThumbnailLabel::heightForWidth(int width) const
{
  Q_D(const ctkThumbnailLabel);
  if (d->OriginalPixmap.isNull() || d->OriginalPixmap.width() == 0)
  {
    return QWidget::heightForWidth(width);
  }
  // Multiplying first matters in integer arithmetic: a width of 200 with a 400x300 pixmap gives
  // 150, whereas 300 / 400 alone would be 0.
  return width * d->OriginalPixmap.height() / d->OriginalPixmap.width();
}

void ctkThumbnailLabel::paintEvent(QPaintEvent* event)
{
  Q_D(ctkThumbnailLabel);
  QWidget::paintEvent(event);
  if (d->Selected && d->SelectedColor.alpha() > 0)
  {
    QPainter painter(this);
    QPen pen(d->SelectedColor);
    pen.setWidth(2);
    painter.setPen(pen);
    // The 2-pixel pen is centred one pixel inside the edge, so it stays within the layout margin,
    // where the child labels do not paint over it.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
  }
}

void ctkThumbnailLabel::mousePressEvent(QMouseEvent* event)
{
  QWidget::mousePressEvent(event);
  // Set before the signal so that receivers already see isSelected() as true.
  setSelected(true);
  emit selected(*this);
}

void ctkThumbnailLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
  // QWidget's handler calls mousePressEvent(), so selected() is emitted again before
  // doubleClicked().
  QWidget::mouseDoubleClickEvent(event);
  emit doubleClicked(*this);
}

void ctkThumbnailLabel::resizeEvent(QResizeEvent* event)
{
  Q_D(ctkThumbnailLabel);
  QWidget::resizeEvent(event);
  d->updateThumbnail();
}
