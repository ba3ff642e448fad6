#ifndef qTarnelStyle_h
#define qTarnelStyle_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkProxyStyle.h>

/// \brief The application's style: Qt's "fusion" style with the
/// application's light palette, a few pixel metrics and style hints of its
/// own, slider grooves that take clicks over the slider's whole thickness,
/// and, installed as the application's event filter, mouse-wheel events that
/// go to the enclosing scrollable area instead of the slider, spin box or
/// combo box under the pointer, unless that control has the focus. The wheel
/// never gives a control the focus.
///
/// The style factory offers it as "Tarnel"; qTarnelLightStyle ("Light
/// Tarnel") and qTarnelDarkStyle ("Dark Tarnel") differ only by their
/// standard palette.
class QTARNELBASEQTGUI_EXPORT qTarnelStyle : public ctkProxyStyle
{
  Q_OBJECT
public:
  typedef ctkProxyStyle Superclass;
  qTarnelStyle();
  ~qTarnelStyle() override;

  QPalette standardLightPalette() const;
  QPalette standardDarkPalette() const;

  bool eventFilter(QObject* watched, QEvent* event) override;
  using Superclass::polish;
  void polish(QWidget* widget) override;
  QPalette standardPalette() const override;
  SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& position,
    const QWidget* widget = nullptr) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
    const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
    QStyleHintReturn* returnData = nullptr) const override;
};

/// \brief The application's style with the light palette.
class QTARNELBASEQTGUI_EXPORT qTarnelLightStyle : public qTarnelStyle
{
  Q_OBJECT
public:
  qTarnelLightStyle();
  ~qTarnelLightStyle() override;
  QPalette standardPalette() const override;
};

/// \brief The application's style with the dark palette.
class QTARNELBASEQTGUI_EXPORT qTarnelDarkStyle : public qTarnelStyle
{
  Q_OBJECT
public:
  qTarnelDarkStyle();
  ~qTarnelDarkStyle() override;
  QPalette standardPalette() const override;
};

#endif
