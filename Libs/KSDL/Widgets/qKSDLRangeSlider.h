#ifndef qKSDLRangeSlider_h
#define qKSDLRangeSlider_h

#include "qKSDLWidgetsExport.h"

#include <ctkRangeSlider.h>

#include <QPalette>

class qKSDLRangeSliderPrivate;

/// \brief Range slider whose two handles are painted each with a palette of
/// its own (usually through the palette's button color). Both palettes start
/// as the application palette.
class QKSDLWIDGETS_EXPORT qKSDLRangeSlider : public ctkRangeSlider
{
  Q_OBJECT

public:
  typedef ctkRangeSlider Superclass;
  explicit qKSDLRangeSlider(QWidget* parent = nullptr);
  ~qKSDLRangeSlider() override;

  QPalette minimumHandlePalette() const;
  QPalette maximumHandlePalette() const;

public Q_SLOTS:
  void setMinimumHandlePalette(const QPalette& palette);
  void setMaximumHandlePalette(const QPalette& palette);

protected:
  void initMinimumSliderStyleOption(QStyleOptionSlider* option) const override;
  void initMaximumSliderStyleOption(QStyleOptionSlider* option) const override;

  QScopedPointer<qKSDLRangeSliderPrivate> slider_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(slider_d_ptr, qKSDLRangeSlider);
  Q_DISABLE_COPY(qKSDLRangeSlider);
};

#endif
