/*
 * Extends the range widget with coloured handles and an options menu for the limits and symmetric
 * moves. The limits travel both ways: editing a limit spin box calls updateRange(), which sets the
 * range, and the slider's rangeChanged signal calls updateSpinBoxRange(), which writes the limits
 * back into the boxes with their signals blocked. The symmetric setting is mirrored in its menu
 * action in the same guarded way. The quantity and the scene are not stored here but read from the
 * minimum spin box, so both boxes must be given the same ones.
 */
#include "qKSDLRangeWidget.h"
#include "qKSDLDoubleRangeSlider.h"
#include "qKSDLSpinBox.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include <limits>

//-----------------------------------------------------------------------------
class qKSDLRangeWidgetPrivate
{
public:
  // These are owned by their Qt parents and set once in the constructor; the private object does
  // not delete them.
  qKSDLSpinBox* MinSpinBox = nullptr;
  qKSDLSpinBox* MaxSpinBox = nullptr;
  QAction* SymmetricAction = nullptr;
};

//-----------------------------------------------------------------------------
qKSDLRangeWidget::qKSDLRangeWidget(QWidget* parentWidget)
  : Superclass(parentWidget)
  , range_d_ptr(new qKSDLRangeWidgetPrivate)
{
  Q_D(qKSDLRangeWidget);
  qKSDLDoubleRangeSlider* doubleSlider = new qKSDLDoubleRangeSlider(this);
  // Replaces the base's slider with one that has handle palettes. It must precede the connection
  // to slider() further down, which would otherwise be made to the slider replaced here.
  this->setSlider(doubleSlider);

  // The limit boxes accept nearly any double, since they define the range instead of being bound
  // by it.
  const double largest = std::numeric_limits<double>::max();
  QWidget* rangeWidget = new QWidget(this);
  QHBoxLayout* rangeLayout = new QHBoxLayout;
  rangeWidget->setLayout(rangeLayout);
  rangeLayout->setContentsMargins(0, 0, 0, 0);

  d->MinSpinBox = new qKSDLSpinBox(rangeWidget);
  d->MinSpinBox->setPrefix("Min: ");
  d->MinSpinBox->setRange(-largest, largest);
  // Filled before its signal is connected: updateRange() reads both boxes, and the maximum box
  // does not exist yet.
  d->MinSpinBox->setValue(this->minimum());
  connect(d->MinSpinBox, SIGNAL(valueChanged(double)), this, SLOT(updateRange()));
  rangeLayout->addWidget(d->MinSpinBox);

  d->MaxSpinBox = new qKSDLSpinBox(rangeWidget);
  d->MaxSpinBox->setPrefix("Max: ");
  d->MaxSpinBox->setRange(-largest, largest);
  d->MaxSpinBox->setValue(this->maximum());
  connect(d->MaxSpinBox, SIGNAL(valueChanged(double)), this, SLOT(updateRange()));
  rangeLayout->addWidget(d->MaxSpinBox);

  // Keeps the menu current when the range is set from code, for example by setRange(-100, 100).
  connect(this->slider(), SIGNAL(rangeChanged(double, double)), this, SLOT(updateSpinBoxRange(double, double)));

  QWidgetAction* rangeAction = new QWidgetAction(this);
  // The action takes ownership of the widget and shows it as a menu entry, so the limits are
  // edited inside the open menu.
  rangeAction->setDefaultWidget(rangeWidget);

  d->SymmetricAction = new QAction(tr("Symmetric handles"), this);
  d->SymmetricAction->setCheckable(true);
  connect(d->SymmetricAction, SIGNAL(toggled(bool)), this, SLOT(updateSymmetricMoves(bool)));
  // If this checks the action, toggled leads to setSymmetricMoves() with the value already set,
  // which returns at once.
  d->SymmetricAction->setChecked(this->symmetricMoves());

  QMenu* optionsMenu = new QMenu(this);
  optionsMenu->addAction(rangeAction);
  optionsMenu->addAction(d->SymmetricAction);

  QToolButton* optionsButton = new QToolButton(this);
  optionsButton->setObjectName("OptionsButton");
  optionsButton->setIcon(QIcon(":Icons/SliceMoreOptions.png"));
  optionsButton->setMenu(optionsMenu);
  optionsButton->setPopupMode(QToolButton::InstantPopup);
  // The button takes row 0, column 3 of the base's grid; if the layout is not a grid, it is
  // created but never placed.
  if (QGridLayout* grid = qobject_cast<QGridLayout*>(this->layout()))
  {
    grid->addWidget(optionsButton, 0, 3);
  }
}

//-----------------------------------------------------------------------------
qKSDLRangeWidget::~qKSDLRangeWidget() = default;

//-----------------------------------------------------------------------------
QPalette qKSDLRangeWidget::minimumHandlePalette() const
{
  // The slider can be replaced through setSlider(), so its type is checked on each call; for
  // another type the getters return a default palette and the setters do nothing.
  qKSDLDoubleRangeSlider* doubleSlider = qobject_cast<qKSDLDoubleRangeSlider*>(this->slider());
  return doubleSlider ? doubleSlider->minimumHandlePalette() : QPalette();
}

//-----------------------------------------------------------------------------
QPalette qKSDLRangeWidget::maximumHandlePalette() const
{
  qKSDLDoubleRangeSlider* doubleSlider = qobject_cast<qKSDLDoubleRangeSlider*>(this->slider());
  return doubleSlider ? doubleSlider->maximumHandlePalette() : QPalette();
}

//-----------------------------------------------------------------------------
void qKSDLRangeWidget::setMinimumHandlePalette(const QPalette& palette)
{
  if (qKSDLDoubleRangeSlider* doubleSlider = qobject_cast<qKSDLDoubleRangeSlider*>(this->slider()))
  {
    doubleSlider->setMinimumHandlePalette(palette);
  }
}

//-----------------------------------------------------------------------------
void qKSDLRangeWidget::setMaximumHandlePalette(const QPalette& palette)
{
  if (qKSDLDoubleRangeSlider* doubleSlider = qobject_cast<qKSDLDoubleRangeSlider*>(this->slider()))
  {
    doubleSlider->setMaximumHandlePalette(palette);
  }
}

//-----------------------------------------------------------------------------
QString qKSDLRangeWidget::quantity() const
{
  Q_D(const qKSDLRangeWidget);
  return d->MinSpinBox->quantity();
}

//-----------------------------------------------------------------------------
void qKSDLRangeWidget::setQuantity(const QString& newQuantity)
{
  Q_D(qKSDLRangeWidget);
  // The minimum box stands for both, which holds as long as the quantity is changed only through
  // this method.
  if (newQuantity == d->MinSpinBox->quantity())
  {
    return;
  }
  d->MinSpinBox->setQuantity(newQuantity);
  d->MaxSpinBox->setQuantity(newQuantity);
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLRangeWidget::ksdlScene() const
{
  Q_D(const qKSDLRangeWidget);
  return d->MinSpinBox->ksdlScene();
}

//-----------------------------------------------------------------------------
void qKSDLRangeWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLRangeWidget);
  // Passing the scene already held returns here, so the enabled state is left alone as well.
  if (scene == d->MinSpinBox->ksdlScene())
  {
    return;
  }
  d->MinSpinBox->setKSDLScene(scene);
  d->MaxSpinBox->setKSDLScene(scene);
  this->setEnabled(scene != nullptr && this->isEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLRangeWidget::setSymmetricMoves(bool symmetry)
{
  Q_D(qKSDLRangeWidget);
  // Ends the round trip from the menu action: a repeated value stops here.
  if (symmetry == this->symmetricMoves())
  {
    return;
  }
  this->Superclass::setSymmetricMoves(symmetry);
  // The action is only brought in line with the setting; with its signals on, toggled would call
  // updateSymmetricMoves() and come back here.
  const bool wasBlocked = d->SymmetricAction->blockSignals(true);
  d->SymmetricAction->setChecked(symmetry);
  d->SymmetricAction->blockSignals(wasBlocked);
}

//-----------------------------------------------------------------------------
void qKSDLRangeWidget::updateSymmetricMoves(bool symmetric)
{
  // A click in the menu arrives here with the action already checked or unchecked, so the
  // setChecked() made by setSymmetricMoves() changes nothing.
  this->setSymmetricMoves(symmetric);
}

//-----------------------------------------------------------------------------
void qKSDLRangeWidget::updateRange()
{
  Q_D(qKSDLRangeWidget);
  // Both ends are sent even if one box changed. The slider's rangeChanged then brings the accepted
  // limits back to the boxes through updateSpinBoxRange().
  this->setRange(d->MinSpinBox->value(), d->MaxSpinBox->value());
}

//-----------------------------------------------------------------------------
void qKSDLRangeWidget::updateSpinBoxRange(double min, double max)
{
  Q_D(qKSDLRangeWidget);
  // Both boxes are blocked before either is written. Going from 0..10 to 20..30, an unblocked
  // minimum box would call updateRange() with the new 20 and the old 10, a reversed range.
  const bool minBlocked = d->MinSpinBox->blockSignals(true);
  const bool maxBlocked = d->MaxSpinBox->blockSignals(true);
  // With two decimals, an end of 0.126 is held as 0.13, and the setRange() below moves the range
  // to 0.13. Rounding 0.13 again gives 0.13, so a further pass through this slot changes nothing.
  d->MinSpinBox->setValue(min);
  d->MaxSpinBox->setValue(max);
  // The earlier blocking state is restored instead of plain unblocking, so a block set by a caller
  // stays in force.
  d->MinSpinBox->blockSignals(minBlocked);
  d->MaxSpinBox->blockSignals(maxBlocked);
  // The spin boxes hold the ends rounded to their decimals and kept within
  // their limits: that is the range.
  this->setRange(d->MinSpinBox->value(), d->MaxSpinBox->value());
}
