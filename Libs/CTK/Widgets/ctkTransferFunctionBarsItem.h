#ifndef ctkTransferFunctionBarsItem_h
#define ctkTransferFunctionBarsItem_h

#include "ctkTransferFunctionItem.h"

#include <QColor>

class ctkTransferFunctionBarsItemPrivate;

/// \brief Draws a histogram (or any discrete function) as bars: one bar
/// per control point, as tall as its value relative to the largest one.
class CTKWIDGETS_EXPORT ctkTransferFunctionBarsItem : public ctkTransferFunctionItem
{
  Q_OBJECT
  Q_PROPERTY(qreal barWidth READ barWidth WRITE setBarWidth)
  Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor)
  Q_PROPERTY(LogMode logMode READ logMode WRITE setLogMode)

public:
  enum LogMode
  {
    NoLog = 0,
    UseLog = 1,
    /// Logarithmic when the largest value is more than 100 times the mean.
    AutoLog = 2,
  };
  Q_ENUM(LogMode)

  explicit ctkTransferFunctionBarsItem(QGraphicsItem* parent = nullptr);
  ctkTransferFunctionBarsItem(ctkTransferFunction* transferFunction, QGraphicsItem* parent = nullptr);
  ~ctkTransferFunctionBarsItem() override;

  /// Width of a bar as a fraction of the bin width (1: the bars touch).
  void setBarWidth(qreal newBarWidth);
  qreal barWidth() const;
  void setBarColor(const QColor& color);
  QColor barColor() const;
  void setLogMode(LogMode mode);
  LogMode logMode() const;

  /// The rectangle of bar index (empty for a zero value).
  QRectF barRect(int index) const;

  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget = nullptr) override;

protected:
  QScopedPointer<ctkTransferFunctionBarsItemPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkTransferFunctionBarsItem)
  Q_DISABLE_COPY(ctkTransferFunctionBarsItem)
};

#endif
