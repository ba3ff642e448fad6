/*
 * Wraps Qt's fusion style in a proxy that supplies its own palettes and changes a few of the
 * answers given to widgets. Both palettes come from one table, which makePalette() lays over the
 * superclass's colours; the two subclasses at the end differ in which palette standardPalette()
 * returns. The const overrides answer their own cases and pass the rest to the superclass. Wheel
 * handling has two parts that rely on each other: polish() stops the wheel from giving focus, and
 * eventFilter() uses the focus to decide who gets the wheel.
 */
#include "qTarnelStyle.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QVariant>
#include <QWidget>

namespace
{
// One row of the palette table. A row with DisabledOnly false sets its role for all colour groups,
// so a role's disabled row has to come after its general row; in the other order the general row
// would overwrite it.
struct PaletteEntry
{
  QPalette::ColorRole Role;
  bool DisabledOnly;
  QColor Light;
  QColor Dark;
};

/// The colours of the two palettes, set in this order.
const PaletteEntry* paletteEntries(int& count)
{
  static const PaletteEntry entries[] = {
    { QPalette::Window, false, Qt::white, QColor("#323232") },
    { QPalette::WindowText, false, Qt::black, Qt::white },
    { QPalette::WindowText, true, QColor("#bebebe"), QColor("#6d6d6d") },
    { QPalette::Base, false, Qt::white, QColor("#1e1e1e") },
    { QPalette::Base, true, Qt::white, QColor("#1e1e1e") },
    { QPalette::AlternateBase, false, QColor("#e4e4fe"), QColor("#323232") },
    { QPalette::ToolTipBase, false, QColor("#ffffdc"), Qt::white },
    { QPalette::ToolTipText, false, Qt::black, QColor("#323232") },
    { QPalette::Text, false, Qt::black, Qt::white },
    { QPalette::PlaceholderText, false, Qt::darkGray, Qt::lightGray },
    { QPalette::Text, true, QColor("#bebebe"), QColor("#6d6d6d") },
    { QPalette::Button, false, QColor("#fcfcfc"), QColor("#323232") },
    { QPalette::ButtonText, false, Qt::black, Qt::white },
    { QPalette::ButtonText, true, QColor("#bebebe"), QColor("#b4b4b4") },
    { QPalette::BrightText, false, Qt::red, QColor("#ff4444") },
    { QPalette::Light, false, QColor("#c8c8c8"), QColor("#828284") },
    { QPalette::Midlight, false, QColor("#e6e6e6"), QColor("#5a5a5b") },
    { QPalette::Dark, false, QColor("#aaaaaa"), QColor("#232323") },
    { QPalette::Mid, false, QColor("#c8c8c8"), QColor("#2b2b2b") },
    { QPalette::Shadow, false, QColor("#5a5a5a"), QColor("#141414") },
    { QPalette::Highlight, false, QColor("#308cc6"), QColor("#3ca4ff") },
    { QPalette::Highlight, true, QColor("#919191"), QColor("#505050") },
    { QPalette::HighlightedText, false, Qt::white, Qt::white },
    { QPalette::HighlightedText, true, Qt::white, QColor("#6d6d6d") },
    { QPalette::Link, false, QColor("#0000ff"), QColor("#3ca4ff") },
  };
  // The division works only where the array itself is in scope; on the returned pointer it would
  // not give the number of rows.
  count = static_cast<int>(sizeof(entries) / sizeof(entries[0]));
  return entries;
}

// Works on its own copy of the palette; roles without a row keep the colours they came with. For
// the dark palette, Highlight first becomes #3ca4ff in all groups, then its second row changes the
// disabled group alone to #505050.
QPalette makePalette(QPalette palette, bool dark)
{
  int count = 0;
  const PaletteEntry* entries = paletteEntries(count);
  for (int i = 0; i < count; ++i)
  {
    const PaletteEntry& entry = entries[i];
    const QBrush brush(dark ? entry.Dark : entry.Light);
    if (entry.DisabledOnly)
    {
      palette.setBrush(QPalette::Disabled, entry.Role, brush);
    }
    else
    {
      palette.setBrush(entry.Role, brush);
    }
  }
  return palette;
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelStyle::qTarnelStyle()
  : Superclass(QStyleFactory::create("fusion"))
{
  // The fusion style is owned by the proxy and goes with it.
  if (this->baseStyle())
  {
    this->baseStyle()->setParent(this);
  }
}

qTarnelStyle::~qTarnelStyle() = default;

QPalette qTarnelStyle::standardLightPalette() const
{
  // The qualified call bypasses virtual dispatch: a plain standardPalette() would land in the
  // override that calls this method and recurse without end.
  return makePalette(this->Superclass::standardPalette(), false);
}

QPalette qTarnelStyle::standardDarkPalette() const
{
  return makePalette(this->Superclass::standardPalette(), true);
}

QPalette qTarnelStyle::standardPalette() const
{
  return this->standardLightPalette();
}

QStyle::SubControl qTarnelStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
  const QPoint& position, const QWidget* widget) const
{
  if (control != CC_Slider)
  {
    return this->Superclass::hitTestComplexControl(control, option, position, widget);
  }
  const QStyleOptionSlider* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (!slider)
  {
    return SC_None;
  }
  // The handle is tested first because the enlarged groove area below covers it too; tested
  // second, it could not be grabbed.
  const QRect handle = this->proxy()->subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
  if (handle.isValid() && handle.contains(position))
  {
    return SC_SliderHandle;
  }
  const QRect groove = this->proxy()->subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
  QRect area;
  if (slider->orientation == Qt::Horizontal)
  {
    const int thickness = widget ? widget->height() : this->pixelMetric(PM_SliderThickness, option, widget);
    area = QRect(0, 0, groove.width(), thickness);
  }
  else
  {
    const int thickness = widget ? widget->width() : this->pixelMetric(PM_SliderThickness, option, widget);
    area = QRect(0, 0, thickness, groove.height());
  }
  // Centres the enlarged area on the drawn groove. With a 200 by 4 groove at (0, 8) in a widget 20
  // high, the centre is (100, 10) and the 200 by 20 area moves to (0, 0), so a click at (50, 2)
  // beside the handle counts as a groove click.
  const QPoint grooveCentre(groove.x() + groove.width() / 2, groove.y() + groove.height() / 2);
  area.moveTopLeft(QPoint(grooveCentre.x() - area.width() / 2, grooveCentre.y() - area.height() / 2));
  return (area.isValid() && area.contains(position)) ? SC_SliderGroove : SC_None;
}

int qTarnelStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
  switch (metric)
  {
    case PM_SliderLength: return 12;
    case PM_ButtonIconSize: return 24;
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin: return (widget && widget->inherits("ctkCollapsibleButton")) ? 4 : 6;
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing: return 3;
    default: return this->Superclass::pixelMetric(metric, option, widget);
  }
}

int qTarnelStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
  QStyleHintReturn* returnData) const
{
  switch (hint)
  {
    case SH_ComboBox_Popup: return 0;
    case SH_ItemView_ActivateItemOnSingleClick:
    {
      // A view opts in through a dynamic property named after the hint; without the property, or
      // without a widget, the answer is 0.
      const QVariant value = widget ? widget->property("SH_ItemView_ActivateItemOnSingleClick") : QVariant();
      return value.isValid() ? value.toBool() : 0;
    }
    default: return this->Superclass::styleHint(hint, option, widget, returnData);
  }
}

void qTarnelStyle::polish(QWidget* widget)
{
  this->Superclass::polish(widget);
  // Passing over a control with the wheel does not make it the one that
  // takes the wheel: a spin box or combo box gets the focus by a click or a
  // key, as a slider does.
  if (widget && widget->focusPolicy() == Qt::WheelFocus)
  {
    // A control focused by the wheel would fail the !hasFocus() test in eventFilter() and keep the
    // wheel. StrongFocus still accepts Tab and clicks.
    widget->setFocusPolicy(Qt::StrongFocus);
  }
}

bool qTarnelStyle::eventFilter(QObject* watched, QEvent* event)
{
  // The filter sees every event of the application, some sent to objects
  // that are only partly built or already partly destroyed (a new child
  // tells its parent): only a wheel event's receiver is looked at.
  QWidget* widget = event->type() == QEvent::Wheel ? qobject_cast<QWidget*>(watched) : nullptr;
  // Scroll areas and scroll bars use the wheel themselves. The test on the parent lets through the
  // direct children of a scroll area, its viewport among them.
  if (widget && !widget->hasFocus() && !qobject_cast<QAbstractScrollArea*>(widget) &&
      !qobject_cast<QScrollBar*>(widget) && !qobject_cast<QAbstractScrollArea*>(widget->parentWidget()))
  {
    for (QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
    {
      QAbstractScrollArea* area = qobject_cast<QAbstractScrollArea*>(ancestor);
      // An area with an empty range has nowhere to scroll, so the search goes on outwards. For a
      // spin box in an area ranging from 0 to 0 inside one ranging from 0 to 300, the outer area
      // settles it; if no ancestor can scroll, the event takes its normal way.
      if (area && area->verticalScrollBar()->minimum() != area->verticalScrollBar()->maximum())
      {
        // The widget does not get the wheel unless the user chose it (it
        // has the focus): Qt passes it on to its parents, so the area
        // scrolls.
        event->ignore();
        return true;
      }
    }
  }
  return this->Superclass::eventFilter(watched, event);
}

//-----------------------------------------------------------------------------
qTarnelLightStyle::qTarnelLightStyle() = default;

qTarnelLightStyle::~qTarnelLightStyle() = default;

QPalette qTarnelLightStyle::standardPalette() const
{
  return this->standardLightPalette();
}

//-----------------------------------------------------------------------------
qTarnelDarkStyle::qTarnelDarkStyle() = default;

qTarnelDarkStyle::~qTarnelDarkStyle() = default;

QPalette qTarnelDarkStyle::standardPalette() const
{
  return this->standardDarkPalette();
}
