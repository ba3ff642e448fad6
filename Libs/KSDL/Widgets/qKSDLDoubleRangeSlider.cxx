/*
 * Puts a qKSDLRangeSlider inside a ctkDoubleRangeSlider and passes handle palettes through to it.
 * The palettes live in the inner slider, so each access looks it up again.
 */
#include "qKSDLDoubleRangeSlider.h"
#include "qKSDLRangeSlider.h"

//-----------------------------------------------------------------------------
qKSDLDoubleRangeSlider::qKSDLDoubleRangeSlider(QWidget* parent)
  : Superclass(parent)
{
  // Has to be a qKSDLRangeSlider, since the palette methods below find nothing to work on in
  // another type.
  this->setSlider(new qKSDLRangeSlider(this));
}

//-----------------------------------------------------------------------------
qKSDLDoubleRangeSlider::~qKSDLDoubleRangeSlider() = default;

//-----------------------------------------------------------------------------
QPalette qKSDLDoubleRangeSlider::minimumHandlePalette() const
{
  // The cast gives null if the slider was replaced by another type, and the caller then gets a
  // default palette.
  qKSDLRangeSlider* rangeSlider = qobject_cast<qKSDLRangeSlider*>(this->slider());
  return rangeSlider ? rangeSlider->minimumHandlePalette() : QPalette();
}

//-----------------------------------------------------------------------------
QPalette qKSDLDoubleRangeSlider::maximumHandlePalette() const
{
  qKSDLRangeSlider* rangeSlider = qobject_cast<qKSDLRangeSlider*>(this->slider());
  return rangeSlider ? rangeSlider->maximumHandlePalette() : QPalette();
}

//-----------------------------------------------------------------------------
void qKSDLDoubleRangeSlider::setMinimumHandlePalette(const QPalette& palette)
{
  // With another type of slider the palette is dropped and not kept for later.
  if (qKSDLRangeSlider* rangeSlider = qobject_cast<qKSDLRangeSlider*>(this->slider()))
  {
    rangeSlider->setMinimumHandlePalette(palette);
  }
}

//-----------------------------------------------------------------------------
void qKSDLDoubleRangeSlider::setMaximumHandlePalette(const QPalette& palette)
{
  if (qKSDLRangeSlider* rangeSlider = qobject_cast<qKSDLRangeSlider*>(this->slider()))
  {
    rangeSlider->setMaximumHandlePalette(palette);
  }
}
