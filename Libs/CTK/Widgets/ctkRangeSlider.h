#ifndef ctkRangeSlider_h
#define ctkRangeSlider_h

#include "ctkWidgetsExport.h"

#include <QSlider>
#include <QScopedPointer>

class QStyleOptionSlider;
class ctkRangeSliderPrivate;

/// \brief An integer slider with two handles, bounding a minimum and a
/// maximum value (minimumValue <= maximumValue).
///
/// Dragging a handle moves its position; dragging the span between the
/// handles moves both. With tracking on, values follow positions at once.
class CTKWIDGETS_EXPORT ctkRangeSlider : public QSlider
{
  Q_OBJECT
  Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue NOTIFY minimumValueChanged)
  Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue NOTIFY maximumValueChanged)
  Q_PROPERTY(int minimumPosition READ minimumPosition WRITE setMinimumPosition NOTIFY minimumPositionChanged)
  Q_PROPERTY(int maximumPosition READ maximumPosition WRITE setMaximumPosition NOTIFY maximumPositionChanged)
  Q_PROPERTY(bool symmetricMoves READ symmetricMoves WRITE setSymmetricMoves)
  Q_PROPERTY(QString handleToolTip READ handleToolTip WRITE setHandleToolTip)

public:
  explicit ctkRangeSlider(Qt::Orientation o, QWidget* parent = nullptr);
  explicit ctkRangeSlider(QWidget* parent = nullptr);
  ~ctkRangeSlider() override;

  int minimumValue() const;
  int maximumValue() const;
  int minimumPosition() const;
  int maximumPosition() const;
  void setMinimumPosition(int min);
  void setMaximumPosition(int max);
  void setPositions(int min, int max);
  /// Moving one handle moves the other the opposite way.
  void setSymmetricMoves(bool symmetry);
  bool symmetricMoves() const;
  QString handleToolTip() const;
  void setHandleToolTip(const QString& toolTip);

Q_SIGNALS:
  void minimumValueChanged(int min);
  void maximumValueChanged(int max);
  void valuesChanged(int min, int max);
  void minimumPositionChanged(int min);
  void maximumPositionChanged(int max);
  void positionsChanged(int min, int max);

public Q_SLOTS:
  void setMinimumValue(int min);
  void setMaximumValue(int max);
  void setValues(int min, int max);

protected Q_SLOTS:
  void onRangeChanged(int minimum, int maximum);

protected:
  ctkRangeSlider(ctkRangeSliderPrivate* impl, Qt::Orientation o, QWidget* parent);
  ctkRangeSlider(ctkRangeSliderPrivate* impl, QWidget* parent);

  void mousePressEvent(QMouseEvent* ev) override;
  void mouseMoveEvent(QMouseEvent* ev) override;
  void mouseReleaseEvent(QMouseEvent* ev) override;
  void paintEvent(QPaintEvent* ev) override;
  bool event(QEvent* event) override;

  /// The style options of each handle; subclasses may change them (e.g.
  /// their palettes).
  virtual void initMinimumSliderStyleOption(QStyleOptionSlider* option) const;
  virtual void initMaximumSliderStyleOption(QStyleOptionSlider* option) const;

  QScopedPointer<ctkRangeSliderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkRangeSlider)
  Q_DISABLE_COPY(ctkRangeSlider)
};

#endif
