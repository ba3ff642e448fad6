/*
 * Declares a range slider for double values whose two handles can each have their own palette. The
 * class keeps no state of its own: reads and writes of a palette go to the inner slider that its
 * constructor installs.
 */
#ifndef qKSDLDoubleRangeSlider_h
#define qKSDLDoubleRangeSlider_h

#include "qKSDLWidgetsExport.h"

#include <ctkDoubleRangeSlider.h>

#include <QPalette>

/// \brief Double range slider over a qKSDLRangeSlider, whose handle palettes
/// it forwards.
class QKSDLWIDGETS_EXPORT qKSDLDoubleRangeSlider : public ctkDoubleRangeSlider
{
  Q_OBJECT

public:
  typedef ctkDoubleRangeSlider Superclass;
  explicit qKSDLDoubleRangeSlider(QWidget* parent = nullptr);
  ~qKSDLDoubleRangeSlider() override;

  QPalette minimumHandlePalette() const;
  QPalette maximumHandlePalette() const;

public Q_SLOTS:
  void setMinimumHandlePalette(const QPalette& palette);
  void setMaximumHandlePalette(const QPalette& palette);

private:
  Q_DISABLE_COPY(qKSDLDoubleRangeSlider);
};

#endif
