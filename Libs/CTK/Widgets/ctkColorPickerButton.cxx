/*
 * Draws a push button with a colour swatch and a label, and opens a colour dialog when it is
 * clicked. A click checks the button, the toggled signal leads to changeColor(), and the chosen
 * colour and name pass through the setters, which request a repaint, drop the cached size and emit
 * the change signals. Painting and the cached size hint take their text from the same private
 * helper, so the label measured is the one drawn.
 */
#include "ctkColorPickerButton.h"

#include "ctkColorDialog.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

class ctkColorPickerButtonPrivate
{
  Q_DECLARE_PUBLIC(ctkColorPickerButton);

protected:
  ctkColorPickerButton* const q_ptr;

public:
  explicit ctkColorPickerButtonPrivate(ctkColorPickerButton& object)
    : q_ptr(&object)
  {
  }
  void init();
  void computeButtonIcon();
  QString text() const;

  QColor Color = Qt::black;
  QString ColorName;
  bool DisplayColorName = true;
  ctkColorPickerButton::ColorDialogOptions DialogOptions;
  QIcon Icon;
  // Filled in by the const sizeHint(); an invalid size means it has to be measured again.
  mutable QSize CachedSizeHint;
};

void ctkColorPickerButtonPrivate::init()
{
  Q_Q(ctkColorPickerButton);
  q->setCheckable(true);
  QObject::connect(q, &QPushButton::toggled, q, &ctkColorPickerButton::onToggled);
  computeButtonIcon();
}

void ctkColorPickerButtonPrivate::computeButtonIcon()
{
  Q_Q(ctkColorPickerButton);
  const int extent = q->style()->pixelMetric(QStyle::PM_SmallIconSize);
  QPixmap pix(extent, extent);
  pix.fill(Color.isValid() ? q->palette().color(QPalette::Button) : Qt::transparent);
  QPainter p(&pix);
  p.setPen(QPen(Qt::gray));
  p.setBrush(Color.isValid() ? QBrush(Color) : QBrush(Qt::NoBrush));
  // With a 16 pixel icon this is drawRect(2, 2, 11, 11): the one pixel outline covers pixels 2 to
  // 13, leaving two free on every side.
  p.drawRect(2, 2, pix.width() - 5, pix.height() - 5);
  Icon = QIcon(pix);
}

// The label to draw, which can differ from the button's text property: with names shown, the
// colour name wins, then the hex form, such as #000000 for the initial black. With names off it is
// the button's own text.
QString ctkColorPickerButtonPrivate::text() const
{
  Q_Q(const ctkColorPickerButton);
  if (!DisplayColorName)
  {
    return q->text();
  }
  if (!ColorName.isEmpty())
  {
    return ColorName;
  }
  return Color.name();
}

//-----------------------------------------------------------------------------
ctkColorPickerButton::ctkColorPickerButton(QWidget* parent)
  : QPushButton(parent)
  , d_ptr(new ctkColorPickerButtonPrivate(*this))
{
  Q_D(ctkColorPickerButton);
  d->init();
}

ctkColorPickerButton::ctkColorPickerButton(const QString& text, QWidget* parent)
  : QPushButton(text, parent)
  , d_ptr(new ctkColorPickerButtonPrivate(*this))
{
  Q_D(ctkColorPickerButton);
  d->init();
}

ctkColorPickerButton::ctkColorPickerButton(const QColor& color, const QString& text, QWidget* parent)
  : QPushButton(text, parent)
  , d_ptr(new ctkColorPickerButtonPrivate(*this))
{
  Q_D(ctkColorPickerButton);
  d->init();
  setColor(color);
}

ctkColorPickerButton::~ctkColorPickerButton() = default;

QColor ctkColorPickerButton::color() const
{
  Q_D(const ctkColorPickerButton);
  return d->Color;
}

QString ctkColorPickerButton::colorName() const
{
  Q_D(const ctkColorPickerButton);
  return d->ColorName;
}

bool ctkColorPickerButton::displayColorName() const
{
  Q_D(const ctkColorPickerButton);
  return d->DisplayColorName;
}

void ctkColorPickerButton::setDialogOptions(const ColorDialogOptions& options)
{
  Q_D(ctkColorPickerButton);
  d->DialogOptions = options;
}

ctkColorPickerButton::ColorDialogOptions ctkColorPickerButton::dialogOptions() const
{
  Q_D(const ctkColorPickerButton);
  return d->DialogOptions;
}

void ctkColorPickerButton::setColor(const QColor& newColor)
{
  Q_D(ctkColorPickerButton);
  if (newColor == d->Color)
  {
    return;
  }
  d->Color = newColor;
  d->computeButtonIcon();
  d->CachedSizeHint = QSize();
  updateGeometry();
  update();
  emit colorChanged(d->Color);
}

void ctkColorPickerButton::setColorName(const QString& newName)
{
  Q_D(ctkColorPickerButton);
  if (newName == d->ColorName)
  {
    return;
  }
  d->ColorName = newName;
  d->CachedSizeHint = QSize();
  updateGeometry();
  update();
  emit colorNameChanged(d->ColorName);
}

void ctkColorPickerButton::setDisplayColorName(bool displayColorName)
{
  Q_D(ctkColorPickerButton);
  d->DisplayColorName = displayColorName;
  d->CachedSizeHint = QSize();
  updateGeometry();
  update();
}

void ctkColorPickerButton::changeColor()
{
  Q_D(ctkColorPickerButton);
  QColorDialog::ColorDialogOptions options;
  // The button's flags are a separate type, so each is translated by hand; UseCTKColorDialog has
  // no QColorDialog counterpart and only selects the branch below.
  if (d->DialogOptions & ShowAlphaChannel)
  {
    options |= QColorDialog::ShowAlphaChannel;
  }
  if (d->DialogOptions & NoButtons)
  {
    options |= QColorDialog::NoButtons;
  }
  if (d->DialogOptions & DontUseNativeDialog)
  {
    options |= QColorDialog::DontUseNativeDialog;
  }
  QColor newColor;
  QString newColorName;
  // An installed provider answers even without UseCTKColorDialog, so that no dialog opens.
  if ((d->DialogOptions & UseCTKColorDialog) || ctkColorDialog::colorProvider())
  {
    newColor = ctkColorDialog::getColor(d->Color, this, QString(), options);
    newColorName = ctkColorDialog::getColorName();
  }
  else
  {
    newColor = QColorDialog::getColor(d->Color, this, QString(), options);
  }
  if (!newColor.isValid())
  {
    // Cancelled: nothing changes.
    return;
  }
  // Colour goes before name, so a slot on colorChanged still reads the previous name. The standard
  // dialog supplies no name, so an earlier one is cleared here, and the name is updated even when
  // the colour is unchanged.
  setColor(newColor);
  setColorName(newColorName);
}

void ctkColorPickerButton::onToggled(bool change)
{
  if (change)
  {
    changeColor();
    // Pops the button up again. This re-enters with false and does nothing more; left checked, the
    // next click would only uncheck it and open no dialog.
    setChecked(false);
  }
}

void ctkColorPickerButton::paintEvent(QPaintEvent*)
{
  Q_D(ctkColorPickerButton);
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // Replaced in the style option only; the button's text and icon properties stay untouched.
  option.text = d->text();
  option.icon = d->Icon;
  p.drawControl(QStyle::CE_PushButton, option);
}

QSize ctkColorPickerButton::sizeHint() const
{
  Q_D(const ctkColorPickerButton);
  if (!d->DisplayColorName && text().isEmpty())
  {
    QStyleOptionButton option;
    option.initFrom(this);
    option.icon = d->Icon;
    option.iconSize =
      QSize(style()->pixelMetric(QStyle::PM_SmallIconSize), style()->pixelMetric(QStyle::PM_SmallIconSize));
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, option.iconSize, this);
  }
  if (d->CachedSizeHint.isValid())
  {
    return d->CachedSizeHint;
  }
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text = d->text();
  option.icon = d->Icon;
  const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize);
  const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, option.text);
  // Icon and label side by side with 4 pixels added: a 60 by 14 text and a 16 pixel icon give 80
  // by 16, which the style then turns into a full button size.
  QSize contents(textSize.width() + extent + 4, qMax(textSize.height(), extent));
  d->CachedSizeHint = style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this);
  return d->CachedSizeHint;
}
