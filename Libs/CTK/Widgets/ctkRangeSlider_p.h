/*
 * Keeps the state that a slider with two handles needs beyond its QSlider base. The value pair and
 * the position pair are stored apart, so a handle can move before its value follows.
 */
#ifndef ctkRangeSlider_p_h
#define ctkRangeSlider_p_h

// Internal to CTKWidgets: the private part of ctkRangeSlider.

#include "ctkRangeSlider.h"

#include <QStyle>

class QStylePainter;

class ctkRangeSliderPrivate
{
  Q_DECLARE_PUBLIC(ctkRangeSlider);

protected:
  ctkRangeSlider* const q_ptr;

public:
  // Each handle has its own bit, so a Handles value can hold both at once: 0x1 | 0x2 = 0x3.
  enum Handle
  {
    NoHandle = 0x0,
    MinimumHandle = 0x1,
    MaximumHandle = 0x2,
  };
  Q_DECLARE_FLAGS(Handles, Handle)

  explicit ctkRangeSliderPrivate(ctkRangeSlider& object);
  virtual ~ctkRangeSliderPrivate();
  void init();

  Handle handleAtPos(const QPoint& pos, QRect& handleRect) const;
  int pixelPosToRangeValue(int pos) const;
  int pixelPosFromRangeValue(int val) const;
  void drawMinimumSlider(QStylePainter* painter) const;
  void drawMaximumSlider(QStylePainter* painter) const;

  int MaximumValue = 100;
  int MinimumValue = 0;
  int MaximumPosition = 100;
  int MinimumPosition = 0;
  QStyle::SubControl MinimumSliderSelected = QStyle::SC_None;
  QStyle::SubControl MaximumSliderSelected = QStyle::SC_None;
  int SubclassClickOffset = 0;
  // Shared by both handles, unlike the paired fields above.
  int SubclassPosition = 0;
  float SubclassWidth = 0.f;
  Handles SelectedHandles = NoHandle;
  bool SymmetricMoves = false;
  QString HandleToolTip;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ctkRangeSliderPrivate::Handles)

#endif
