/*
 * Paints the two handles of a range slider in separate palettes. The setters store a palette and
 * ask for a repaint; while painting, the base slider calls the two style option overrides, one per
 * handle, and each swaps in its stored palette. The rest of the slider keeps the widget's own
 * palette.
 */
#include "qKSDLRangeSlider.h"

#include <QStyleOptionSlider>

//-----------------------------------------------------------------------------
class qKSDLRangeSliderPrivate
{
public:
  QPalette MinimumPalette;
  QPalette MaximumPalette;
};

//-----------------------------------------------------------------------------
qKSDLRangeSlider::qKSDLRangeSlider(QWidget* parent)
  : Superclass(parent)
  , slider_d_ptr(new qKSDLRangeSliderPrivate)
{
}

//-----------------------------------------------------------------------------
qKSDLRangeSlider::~qKSDLRangeSlider() = default;

//-----------------------------------------------------------------------------
QPalette qKSDLRangeSlider::minimumHandlePalette() const
{
  Q_D(const qKSDLRangeSlider);
  return d->MinimumPalette;
}

//-----------------------------------------------------------------------------
QPalette qKSDLRangeSlider::maximumHandlePalette() const
{
  Q_D(const qKSDLRangeSlider);
  return d->MaximumPalette;
}

//-----------------------------------------------------------------------------
void qKSDLRangeSlider::setMinimumHandlePalette(const QPalette& palette)
{
  Q_D(qKSDLRangeSlider);
  d->MinimumPalette = palette;
  // Only schedules a repaint; the new palette is read when the style option is next filled.
  this->update();
}

//-----------------------------------------------------------------------------
void qKSDLRangeSlider::setMaximumHandlePalette(const QPalette& palette)
{
  Q_D(qKSDLRangeSlider);
  d->MaximumPalette = palette;
  this->update();
}

//-----------------------------------------------------------------------------
void qKSDLRangeSlider::initMinimumSliderStyleOption(QStyleOptionSlider* option) const
{
  Q_D(const qKSDLRangeSlider);
  this->initStyleOption(option);
  // Must follow initStyleOption(), which fills the option with the widget's own palette and would
  // overwrite this one.
  option->palette = d->MinimumPalette;
}

//-----------------------------------------------------------------------------
void qKSDLRangeSlider::initMaximumSliderStyleOption(QStyleOptionSlider* option) const
{
  Q_D(const qKSDLRangeSlider);
  this->initStyleOption(option);
  // Same order as for the minimum handle: the general option first, then the palette that replaces
  // its own.
  option->palette = d->MaximumPalette;
}
