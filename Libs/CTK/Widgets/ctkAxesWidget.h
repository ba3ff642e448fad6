#ifndef ctkAxesWidget_h
#define ctkAxesWidget_h

#include "ctkWidgetsExport.h"

#include <QMetaType>
#include <QStringList>
#include <QWidget>
#include <QScopedPointer>

class ctkAxesWidgetPrivate;

/// \brief Six anatomical axes drawn around a centre; clicking an axis label
/// makes it the current axis (the centre means none).
///
/// With autoReset, the current axis goes back to None right after
/// currentAxisChanged() has been emitted, so the same axis can be chosen
/// again.
class CTKWIDGETS_EXPORT ctkAxesWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(Axis currentAxis READ currentAxis WRITE setCurrentAxis NOTIFY currentAxisChanged)
  Q_PROPERTY(bool autoReset READ autoReset WRITE setAutoReset)
  Q_PROPERTY(QStringList axesLabels READ axesLabels WRITE setAxesLabels)

public:
  enum Axis
  {
    None = 0,
    Right,
    Left,
    Superior,
    Inferior,
    Anterior,
    Posterior,
  };
  Q_ENUM(Axis)

  explicit ctkAxesWidget(QWidget* parent = nullptr);
  ~ctkAxesWidget() override;

  Axis currentAxis() const;
  bool autoReset() const;
  void setAutoReset(bool reset);
  /// Six labels, in the order Right, Left, Superior, Inferior, Anterior,
  /// Posterior; other sizes are refused.
  QStringList axesLabels() const;
  void setAxesLabels(const QStringList& labels);

  /// The axis whose label is nearest to pos, None at the centre or far away.
  Axis axisAtPos(QPoint pos) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

public Q_SLOTS:
  void setCurrentAxis(ctkAxesWidget::Axis axis);

Q_SIGNALS:
  void currentAxisChanged(ctkAxesWidget::Axis axis);

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* mouseEvent) override;
  void mouseMoveEvent(QMouseEvent* mouseEvent) override;
  void mouseReleaseEvent(QMouseEvent* mouseEvent) override;

  QScopedPointer<ctkAxesWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkAxesWidget)
  Q_DISABLE_COPY(ctkAxesWidget)
};

Q_DECLARE_METATYPE(ctkAxesWidget::Axis)

#endif
