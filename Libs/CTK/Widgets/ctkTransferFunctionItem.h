#ifndef ctkTransferFunctionItem_h
#define ctkTransferFunctionItem_h

#include "ctkWidgetsExport.h"

#include <QGraphicsObject>
#include <QScopedPointer>

class ctkTransferFunction;
class ctkTransferFunctionItemPrivate;

/// \brief Base of the graphics items that draw a transfer function in a
/// rectangle of a ctkTransferFunctionScene; it repaints when the function
/// changes.
class CTKWIDGETS_EXPORT ctkTransferFunctionItem : public QGraphicsObject
{
  Q_OBJECT
  Q_PROPERTY(QRectF rect READ rect WRITE setRect)

public:
  explicit ctkTransferFunctionItem(QGraphicsItem* parent = nullptr);
  ctkTransferFunctionItem(ctkTransferFunction* transferFunction, QGraphicsItem* parent = nullptr);
  ~ctkTransferFunctionItem() override;

  /// Not owned; forgotten when destroyed.
  void setTransferFunction(ctkTransferFunction* transferFunction);
  ctkTransferFunction* transferFunction() const;

  void setRect(const QRectF& newRect);
  QRectF rect() const;
  QRectF boundingRect() const override;

  /// The x position in the rectangle of a position of the function.
  qreal posX(qreal pos) const;

protected:
  QScopedPointer<ctkTransferFunctionItemPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkTransferFunctionItem)
  Q_DISABLE_COPY(ctkTransferFunctionItem)
};

#endif
